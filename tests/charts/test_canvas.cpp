// The drawing surfaces: user-to-device mapping, the one current position,
// colours, printed numbers, and a chart rendered through QPainter.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "Assi2.h"
#include "Canvas.h"
#include "PainterCanvas.h"
#include "RecordingCanvas.h"

using charts::CanvasOp;
using charts::RecordingCanvas;
using Kind = CanvasOp::Kind;

namespace {

constexpr double kEps = 1e-9;

// A 600 x 400 surface with x from -1 to 9 and y from -1 up to 11.
struct Surface : ::testing::Test {
    RecordingCanvas c{QSizeF(600.0, 400.0)};
    void SetUp() override { c.setScale(-1.0, 11.0, 9.0, -1.0); }
    // Device point computed here from the corner values.
    static QPointF device(double x, double y) {
        return QPointF((x - -1.0) / (9.0 - -1.0) * 600.0, (y - 11.0) / (-1.0 - 11.0) * 400.0);
    }
};

void expectPoint(const QPointF& got, const QPointF& want) {
    EXPECT_NEAR(got.x(), want.x(), kEps);
    EXPECT_NEAR(got.y(), want.y(), kEps);
}

}  // namespace

TEST_F(Surface, MapsUserCornersToDeviceWithYUp) {
    const struct {
        double x, y;
    } cases[] = {{-1, 11}, {9, -1}, {0, 0}, {4, 5}, {8.5, 10.25}};
    for (const auto& p : cases) {
        c.point(p.x, p.y);
        const CanvasOp op = c.ops().back();
        expectPoint(op.from, QPointF(p.x, p.y));
        expectPoint(op.deviceFrom, device(p.x, p.y));
    }
    // A larger y lies higher on the surface.
    EXPECT_LT(c.toDevice(0, 10).y(), c.toDevice(0, 1).y());
    const CanvasOp scale = c.ops(Kind::Scale).back();
    expectPoint(scale.from, QPointF(-1, 11));
    expectPoint(scale.to, QPointF(9, -1));
}

TEST_F(Surface, PointLineAndTextShareOneCurrentPosition) {
    c.point(1, 2, charts::paletteColour(13));
    c.lineTo(3, 4, charts::paletteColour(9));
    c.lineTo(5, 1);
    c.line(0, 0, 2, 7);
    c.print("abc");  // at (2, 7), the end of the last line
    c.lineTo(6, 6);  // from the start of the next text line

    const auto lines = c.ops(Kind::Line);
    ASSERT_EQ(lines.size(), 4u);
    expectPoint(lines[0].from, QPointF(1, 2));
    expectPoint(lines[0].to, QPointF(3, 4));
    EXPECT_EQ(lines[0].colour, QColor(0, 0, 255));
    expectPoint(lines[1].from, QPointF(3, 4));
    EXPECT_EQ(lines[1].colour, QColor(Qt::black));  // fore colour
    expectPoint(lines[2].from, QPointF(0, 0));

    const auto texts = c.ops(Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    expectPoint(texts[0].from, QPointF(2, 7));
    expectPoint(texts[0].deviceFrom, device(2, 7));  // its top-left corner

    // After the text: the scale's left edge, one text height lower on the surface.
    const double lineHeight = RecordingCanvas::kTextHeight / (400.0 / 12.0);
    expectPoint(lines[3].from, QPointF(-1, 7 - lineHeight));
    EXPECT_NEAR(c.toDevice(lines[3].from.x(), lines[3].from.y()).y() - device(2, 7).y(),
                RecordingCanvas::kTextHeight, kEps);
}

TEST_F(Surface, BoxCircleAndSettingsAreRecorded) {
    c.setLineWidth(2);
    c.box(0, 0, 4, 5, charts::paletteColour(0));
    c.setForeColour(charts::paletteColour(12));
    c.setFillColour(QColor(0, 0, 0));
    c.circle(2, 3, 0.5);
    c.setBold(true);
    c.setPosition(1, 1);
    c.print("B");

    const CanvasOp box = c.ops(Kind::Box).at(0);
    expectPoint(box.deviceFrom, device(0, 0));
    expectPoint(box.deviceTo, device(4, 5));
    EXPECT_EQ(box.lineWidth, 2);

    const CanvasOp circle = c.ops(Kind::Circle).at(0);
    expectPoint(circle.deviceFrom, device(2, 3));
    EXPECT_NEAR(circle.deviceRadius, 0.5 * 600.0 / 10.0, kEps);  // horizontal units
    EXPECT_EQ(circle.colour, QColor(255, 0, 0));
    ASSERT_TRUE(circle.fill.has_value());
    EXPECT_EQ(*circle.fill, QColor(0, 0, 0));
    expectPoint(QPointF(c.currentX(), c.currentY()), QPointF(-1, 1 - 13.0 / (400.0 / 12.0)));

    EXPECT_TRUE(c.ops(Kind::Text).at(0).bold);
    EXPECT_NEAR(c.textWidth("abcd"), 4 * 7.0 / 60.0, kEps);
    EXPECT_NEAR(c.textHeight("abcd"), 13.0 * 12.0 / 400.0, kEps);
}

TEST_F(Surface, ClearReturnsToOrigin) {
    c.point(3, 3);
    c.clear();
    EXPECT_EQ(c.currentX(), 0.0);
    EXPECT_EQ(c.currentY(), 0.0);
    EXPECT_EQ(c.ops().back().kind, Kind::Clear);
}

TEST_F(Surface, DegenerateScaleAndPointsWithoutValueAreLeftOut) {
    const std::size_t before = c.ops().size();
    c.setScale(2, 5, 2, 1);  // no width
    c.setScale(0, NAN, 5, 1);
    EXPECT_EQ(c.ops().size(), before);
    expectPoint(c.toDevice(0, 0), device(0, 0));  // old scale kept

    c.point(1, 1);
    c.lineTo(INFINITY, 2);
    c.point(NAN, 3);
    c.circle(1, 1, NAN);
    c.setPosition(NAN, 0);
    EXPECT_EQ(c.ops().size(), before + 1);
    EXPECT_EQ(c.leftOutCount(), 5);  // the scale of NaN and the four operations
    EXPECT_EQ(c.currentX(), 1.0);
    EXPECT_EQ(c.currentY(), 1.0);
}

// 60 device units to one x unit, 400/12 to one y unit; 7 x 13 to a character.
TEST_F(Surface, LabelsKeepClearOfEveryTextAndInsideTheSurface) {
    const double character = 7.0 / 60.0, line = 13.0 / (400.0 / 12.0);
    c.setPosition(1, 5);
    c.print("55 ");
    struct Case {
        double x, y;
        const char* text;
        bool written;
    } cases[] = {
        {1 + 2 * character, 5, "60 ", false},         // right after the first: "5560"
        {1 + 3 * character, 5, "60 ", true},          // a blank between them
        {1, 5 - line, "65", true},                    // the line below
        {1, 5 - 0.5 * line, "70", false},             // half over two of them
        {9 - 3 * character, 8, "1780", false},        // cut by the right edge
        {9 - 4 * character, 8, "1780", true},         // just inside
        {-1, 11 + 0.1 * line, "2", false},            // above the top
        {4, 8, "   ", true},                          // blanks take no place
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        c.setPosition(k.x, k.y);
        const std::size_t before = c.ops(Kind::Text).size();
        EXPECT_EQ(c.printLabel(k.text), k.written);
        EXPECT_EQ(c.ops(Kind::Text).size(), before + (k.written ? 1 : 0));
        // The position moves on the same whether written or not.
        EXPECT_NEAR(c.currentX(), -1, kEps);
        EXPECT_NEAR(c.currentY(), k.y - line, kEps);
    }
    // With a lead, lines keep that much apart: the line right below the
    // first is too close, a sixth of a line further it is clear.
    c.clear();
    c.setLead(1.0 / 6.0);
    c.setPosition(1, 5);
    c.print("55 ");
    c.setPosition(1, 5 - line);
    EXPECT_FALSE(c.printLabel("75"));
    c.setPosition(1, 5 - 1.2 * line);
    EXPECT_TRUE(c.printLabel("75"));
    c.setLead(0.0);
    // A reserved place is kept for its text, and for it alone: two texts of
    // one width at one place are one over the other.
    c.reserve(5, 3, "Lws");
    EXPECT_TRUE(c.fits(5, 3, "Lws"));
    c.setPosition(5, 3);
    c.print("Lws");
    EXPECT_FALSE(c.fits(5, 3, "dBA"));
    c.clear();
    // A reserved place is kept for its text; a clear frees every place.
    c.reserve(5, 3, "Lws");
    EXPECT_FALSE(c.fits(5 + character, 3, "80"));
    c.clear();
    EXPECT_TRUE(c.fits(5 + character, 3, "80"));
    EXPECT_TRUE(c.fits(1 + 2 * character, 5, "60 "));
    // Axis texts move inside from either edge, and stay where they fit.
    EXPECT_NEAR(c.xInside(8.5, 5, "[m3/h]"), 9 - 6 * character, kEps);
    EXPECT_NEAR(c.xInside(-1.5, 5, " x1000"), -1 - character, kEps);
    EXPECT_NEAR(c.xInside(2, 5, "[rpm]"), 2, kEps);
}

TEST(Palette, SixteenColoursByIndex) {
    const int rgb[16][3] = {{0, 0, 0},       {0, 0, 128},     {0, 128, 0},   {0, 128, 128},
                            {128, 0, 0},     {128, 0, 128},   {128, 128, 0}, {192, 192, 192},
                            {128, 128, 128}, {0, 0, 255},     {0, 255, 0},   {0, 255, 255},
                            {255, 0, 0},     {255, 0, 255},   {255, 255, 0}, {255, 255, 255}};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(charts::paletteColour(i), QColor(rgb[i][0], rgb[i][1], rgb[i][2])) << i;
    EXPECT_EQ(charts::paletteColour(-1), QColor(0, 0, 0));
    EXPECT_EQ(charts::paletteColour(16), QColor(0, 0, 0));
}

TEST(PrintedNumber, AsAPictureBoxPrintsIt) {
    const struct {
        double value;
        char separator;
        const char* text;
    } cases[] = {
        {0.5, '.', " .5"},        {-0.5, '.', "-.5"},   {0.0, '.', " 0"},        {-0.0, '.', " 0"},
        {10.0, '.', " 10"},       {-12.0, '.', "-12"},  {1.5, ',', " 1,5"},      {0.1 + 0.2, '.', " .3"},
        {1.0 / 3.0, '.', " .333333333333333"},          {123456.789, '.', " 123456.789"},
        {1e20, '.', " 1E+20"},    {0.00001, '.', " 1E-05"}, {2.25, ',', " 2,25"},
        // A damaged archive's curve parameter labels nothing.
        {std::nan(""), '.', ""},  {-std::nan(""), '.', ""}, {HUGE_VAL, '.', ""}, {-HUGE_VAL, ',', ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(charts::printedNumber(c.value, QLatin1Char(c.separator)), QString::fromLatin1(c.text)) << c.value;
    for (const double v : {std::nan(""), HUGE_VAL, -HUGE_VAL}) EXPECT_EQ(charts::textNumber(v), QString()) << v;
}

// ---- the QPainter surface ---------------------------------------------------------

namespace {

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "test_canvas";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

// The frame and the two axes of a family chart, as the chart lays them out.
void drawLogChart(charts::Canvas& c) {
    const double qa = 150, qb = 12000, pa = 40, pb = 3000;
    const double ax = std::log10(qb / qa), ay = std::log10(pb / pa);
    c.clear();
    c.setScale(std::log10(qa) - ax / 8, std::log10(pb) + ay / 8.5, std::log10(qb) + ax / 8, std::log10(pa) - ay / 8.5);
    c.setLineWidth(1);
    c.box(std::log10(qa), std::log10(pa), std::log10(qb), std::log10(pb), charts::paletteColour(0));
    charts::AsseLog x;
    x.origine_x = std::log10(qa);
    x.origine_y = std::log10(pa);
    x.valore_min = qa;
    x.valore_max = qb;
    x.tacca = 2;
    x.ampiezza_altro = ay;
    x.testo_unita = QString::fromUtf8("[m³/h]");
    x.divisore = 1000;
    x.decimali = 1;
    x.fine_griglia = std::log10(pb);
    charts::asse_x_log(c, x);
    charts::AsseLog y = x;
    y.valore_min = pa;
    y.valore_max = pb;
    y.tacca = 1;
    y.ampiezza_altro = ax;
    y.testo_unita.clear();
    y.divisore = 1;
    y.decimali = 0;
    y.fine_griglia = std::log10(qb);
    charts::asse_y_log(c, y);
    // One constant-speed curve and a duty point.
    c.setLineWidth(2);
    c.point(std::log10(qa), std::log10(2500), charts::paletteColour(0));
    for (int k = 1; k <= 60; ++k) {
        const double q = qa * std::pow(qb / qa, k / 60.0);
        c.lineTo(std::log10(q), std::log10(2500 - 1.5e-5 * q * q > 30 ? 2500 - 1.5e-5 * q * q : 30));
    }
    c.setForeColour(charts::paletteColour(12));
    c.circle(std::log10(6000), std::log10(2000), (c.scaleRight() - c.scaleLeft()) / 80 / 3);
}

void drawLinearChart(charts::Canvas& c) {
    const double qa = 1200, qb = 15000, pa = 80, pb = 2400;
    c.clear();
    c.setScale(-qb / 8, pb / 8.5 + pb, qb / 8 + qb, -pb / 8.5);
    c.setLineWidth(1);
    c.box(0, 0, qb, pb, charts::paletteColour(0));
    charts::AsseLin x;
    x.valore_min = qa;
    x.valore_max = qb;
    x.tacca = 2;
    x.ampiezza_altro = pb - pa;
    x.testo_unita = QString::fromUtf8("[m³/h]");
    x.divisore = 1000;
    x.fine_griglia = pb;
    charts::asse_x_lin(c, x);
    charts::AsseLin y = x;
    y.valore_min = pa;
    y.valore_max = pb;
    y.tacca = 1;
    y.ampiezza_altro = qb - qa;
    y.testo_unita.clear();
    y.divisore = 1;
    y.fine_griglia = qb;
    charts::asse_y_lin(c, y);
}

QString renderToFile(void (*draw)(charts::Canvas&), const char* file) {
    application();
    QImage image(640, 480, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
        charts::PainterCanvas canvas(painter, QRectF(0, 0, 640, 480));
        draw(canvas);
    }
    QDir().mkpath(QStringLiteral(SOFFIL_TEST_TMP));
    const QString path = QStringLiteral(SOFFIL_TEST_TMP "/") + QLatin1String(file);
    image.save(path);
    return path;
}

}  // namespace

TEST(PainterCanvas, RendersAxisPairsIntoImages) {
    for (auto [draw, file] : {std::pair{&drawLogChart, "charts_log_axes.png"},
                              std::pair{&drawLinearChart, "charts_linear_axes.png"}}) {
        const QString path = renderToFile(draw, file);
        EXPECT_GT(QFileInfo(path).size(), 0) << path.toStdString();
    }
}

TEST(PainterCanvas, MapsAsTheRecordingSurfaceDoes) {
    application();
    QImage image(300, 200, QImage::Format_ARGB32);
    QPainter painter(&image);
    charts::PainterCanvas painted(painter, QRectF(20, 10, 260, 180));
    RecordingCanvas recorded(QSizeF(260, 180));
    for (charts::Canvas* c : {static_cast<charts::Canvas*>(&painted), static_cast<charts::Canvas*>(&recorded)})
        c->setScale(-2, 5, 3, -1);
    const QPointF offset(20, 10);
    for (double x : {-2.0, 0.0, 1.5, 3.0})
        for (double y : {-1.0, 2.0, 5.0}) expectPoint(painted.toDevice(x, y), recorded.toDevice(x, y) + offset);
    EXPECT_GT(painted.textHeight("Ag"), 0.0);
    EXPECT_GT(painted.textWidth("Ag"), painted.textWidth("A"));
}
