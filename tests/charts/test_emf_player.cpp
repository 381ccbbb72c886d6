// The metafile player: a demo drawing and composed drawings played onto a
// recording paint device, whose lines and texts land where the frame-to-
// target mapping puts them; an image for clipping; damaged files.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "EmfPlayer.h"
#include "platform/emf/EmfWriter.h"

namespace emf = platform::emf;
namespace fs = std::filesystem;

namespace {

QGuiApplication& appGui() {
    static int argc = 1;
    static char nome[] = "test";
    static char* argv[] = {nome, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

struct Linea {
    QPolygonF punti;  // device coordinates
};
struct Testo {
    QString testo;
    QPointF base;       // baseline origin, device coordinates
    double em = 0;      // font size in device pixels
};

// A paint engine that keeps what is drawn, mapped to device coordinates.
class Registratore : public QPaintEngine {
public:
    Registratore() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& s) override {
        if (s.state() & DirtyTransform) t_ = s.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF* points, int n, PolygonDrawMode) override {
        Linea l;
        for (int i = 0; i < n; ++i) l.punti << t_.map(points[i]);
        linee.push_back(l);
    }
    void drawPath(const QPainterPath& path) override {
        for (const QPolygonF& p : path.toSubpathPolygons(t_)) linee.push_back({p});
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const double scala = std::sqrt(std::abs(t_.determinant()));
        testi.push_back({item.text(), t_.map(p), item.font().pixelSize() * scala});
    }

    std::vector<Linea> linee;
    std::vector<Testo> testi;

private:
    QTransform t_;
};

class Dispositivo : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &motore; }
    mutable Registratore motore;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: case PdmHeight: return 2000;
        case PdmWidthMM: case PdmHeightMM: return 500;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return 1 * QPaintDevice::devicePixelRatioFScale();
        default: return 0;
        }
    }
};

fs::path demo() { return fs::path(SOFFIL_BIN_DIR) / "Orvesta_it"; }

void expectNear(QPointF a, QPointF b, double tol, const char* what) {
    EXPECT_NEAR(a.x(), b.x(), tol) << what;
    EXPECT_NEAR(a.y(), b.y(), tol) << what;
}

struct Player : ::testing::Test {
    void SetUp() override { appGui(); }
};

// The demo drawing of a belt-driven series: a border of 600 x 280 units from
// the origin, its frame the same (0.25 mm a unit). Played into a target of
// 1200 x 560 at (10, 20), every unit becomes 2 device pixels.
TEST_F(Player, DemoDrawingLinesAndTextsWhereTheFrameMapsThem) {
    const emf::Metafile m = emf::Metafile::load((demo() / "CBR-S.EMF").string());
    ASSERT_EQ(m.header().frame, (emf::Rect{0, 0, 600 * 25, 280 * 25}));
    EXPECT_NEAR(charts::dimensione_emf_mm(m).width(), 150.0, 1e-9);

    Dispositivo d;
    {
        QPainter p(&d);
        charts::disegna_emf(p, m, QRectF(10, 20, 1200, 560));
    }
    const Registratore& r = d.motore;
    ASSERT_FALSE(r.linee.empty());
    // The border, first line of the drawing.
    const QPolygonF bordo = r.linee.front().punti;
    ASSERT_EQ(bordo.size(), 5);
    expectNear(bordo[0], {10, 20}, 1e-6, "top left");
    expectNear(bordo[2], {1210, 580}, 1e-6, "bottom right");

    // Every line and text of the file in the same order, each point mapped.
    std::vector<emf::Poly> linee;
    std::vector<emf::TextRecord> testi;
    for (std::size_t i = 0; i < m.recordCount(); ++i) {
        const emf::RecordView rec = m.record(i);
        if (emf::isPoly(rec.type)) linee.push_back(emf::decodePoly(rec));
        if (rec.type == emf::EMR_EXTTEXTOUTW) testi.push_back(emf::decodeText(rec));
    }
    ASSERT_EQ(r.linee.size(), linee.size());
    for (std::size_t i = 0; i < linee.size(); ++i) {
        ASSERT_EQ(r.linee[i].punti.size(), static_cast<qsizetype>(linee[i].points.size())) << i;
        for (std::size_t k = 0; k < linee[i].points.size(); ++k)
            expectNear(r.linee[i].punti[static_cast<qsizetype>(k)],
                       {10 + 2.0 * linee[i].points[k].x, 20 + 2.0 * linee[i].points[k].y}, 1e-6, "line point");
    }

    // Texts are drawn a character at a time at the file's advances; the
    // series name stands first, its top-left corner at (8, 6). The font's
    // cell is 16 units: Arial Bold's ascent is 1854 / 2288 of it, 12.96.
    std::size_t n = 0;
    for (const auto& t : testi) n += t.text.size();
    ASSERT_EQ(r.testi.size(), n);
    ASSERT_EQ(testi.front().text, u"CBR-S");
    const double ascent = 16.0 * 1854 / 2288;
    double x = 8;
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(r.testi[i].testo, QString(QChar(testi.front().text[i])));
        expectNear(r.testi[i].base, {10 + 2 * x, 20 + 2 * (6 + ascent)}, 1.0, "series name");
        x += testi.front().dx[i];
    }
    // Em of a 16-unit cell: 16 x 2048 / 2288 = 14.3 units, 28.6 pixels here.
    EXPECT_NEAR(r.testi.front().em, 2 * 16.0 * 2048 / 2288, 0.2);
}

// The library composes a drawing by playing metafiles into others (saved
// state, advanced mode, world transform, restored state): a copy played below
// the original lands one drawing height lower, and the state after it is the
// metafile's own again.
TEST_F(Player, PlayedMetafilesFollowTheirWorldTransform) {
    const emf::Metafile m = emf::Metafile::load((demo() / "PLR-S.EMF").string());
    emf::Writer w;
    w.setMapMode(emf::MM_TEXT);
    w.play(m, {0, 0, 600, 280});
    w.play(m, {0, 280, 300, 420});  // half size, below
    const emf::Point after[] = {{0, 0}, {100, 100}};
    w.polyline(after);
    const emf::Metafile both = emf::Metafile::parse(w.finish());

    Dispositivo d;
    {
        QPainter p(&d);
        charts::disegna_emf(p, both, QRectF(0, 0, 600, 420));
    }
    const auto& l = d.motore.linee;
    ASSERT_EQ(l.size() % 2, 1u);
    const std::size_t half = l.size() / 2;
    for (std::size_t i = 0; i < half; ++i) {
        ASSERT_EQ(l[i].punti.size(), l[half + i].punti.size());
        for (qsizetype k = 0; k < l[i].punti.size(); ++k)
            expectNear(l[half + i].punti[k], l[i].punti[k] / 2 + QPointF(0, 280), 1e-3, "copy below");
    }
    expectNear(l.back().punti[1], {100, 100}, 1e-6, "after the played metafiles");
}

// On an image: the border's pixels are dark, the inside stays white, and
// nothing is drawn outside the target rectangle however the drawing lies.
TEST_F(Player, ImageShowsTheBorderAndNothingOutsideTheTarget) {
    const emf::Metafile m = emf::Metafile::load((demo() / "DDM-S.EMF").string());
    QImage img(700, 400, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        charts::disegna_emf(p, m, QRectF(50, 50, 600, 280));
    }
    EXPECT_LT(qGray(img.pixel(300, 50)), 128);   // top border
    EXPECT_LT(qGray(img.pixel(50, 200)), 128);   // left border
    EXPECT_EQ(img.pixel(320, 180), qRgb(255, 255, 255));  // empty between the views

    emf::Writer w;
    w.setFrame({0, 0, 2500, 2500});  // 100 x 100 units
    const emf::Point far[] = {{-500, 50}, {500, 50}};
    w.polyline(far);
    QImage clip(300, 300, QImage::Format_RGB32);
    clip.fill(Qt::white);
    {
        QPainter p(&clip);
        charts::disegna_emf(p, emf::Metafile::parse(w.finish()), QRectF(100, 100, 100, 100));
    }
    EXPECT_LT(qGray(clip.pixel(150, 150)), 128);
    EXPECT_EQ(clip.pixel(50, 150), qRgb(255, 255, 255));
    EXPECT_EQ(clip.pixel(250, 150), qRgb(255, 255, 255));
}

// Text squeezed flat, mirrored or huge (a template played into a rectangle of
// another shape) is filled as outlines: the font rasteriser fails on such
// glyphs and must not be given them. Upright text stays text.
TEST_F(Player, SqueezedMirroredAndHugeTextDrawsWithoutFault) {
    const emf::Metafile m = emf::Metafile::load((demo() / "CBR-S.EMF").string());
    const emf::Rect places[] = {{0, 0, 600, 1}, {600, 0, 0, 280}, {0, 0, 600000, 280000}, {0, 0, 1, 280}};
    for (const emf::Rect& place : places) {
        emf::Writer w;
        w.setFrame(m.header().frame);
        w.play(m, place);
        const emf::Metafile squeezed = emf::Metafile::parse(w.finish());
        QImage img(300, 140, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        charts::disegna_emf(p, squeezed, QRectF(0, 0, 300, 140));
        Dispositivo d;
        QPainter r(&d);
        charts::disegna_emf(r, squeezed, QRectF(0, 0, 300, 140));
        EXPECT_TRUE(d.motore.testi.empty()) << place.right << " x " << place.bottom;
    }
}

// A line from the reference point, then a text there in a font turned by
// `escapement` tenths of a degree.
std::vector<std::uint8_t> testo_girato(std::int32_t escapement, emf::Point riferimento) {
    emf::Writer w;
    w.setFrame({0, 0, 5000, 5000});
    const emf::Point linea[] = {riferimento, {riferimento.x + 1, riferimento.y}};
    w.polyline(linea);
    emf::LogFont font;
    font.height = -12;
    font.escapement = escapement;
    font.faceName = u"Arial";
    w.selectObject(w.createFont(font));
    const std::int32_t passi[] = {8, 8, 8};
    w.textOut(riferimento, u"HLT", passi, 12);
    return w.finish();
}

// Text in a turned font turns about its reference point by the escapement,
// whatever the file's integers: the most negative escapement (which has no
// positive counterpart among them) turns it as its equivalent angle does, and
// text at the most negative reference point has the shape it has anywhere
// else. The outlines, taken from the reference point, match those of the
// same text at the origin turned by the escapement's equivalent in 0..3599.
TEST_F(Player, TurnedTextOfAnyEscapementAndReferencePoint) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const struct {
        const char* cosa;
        std::int32_t escapement;
        emf::Point riferimento;
    } casi[] = {
        {"a quarter turn", 900, {100, 50}},
        {"the most negative escapement", kMin, {100, 50}},
        {"the largest escapement", kMax, {100, 50}},
        {"the most negative reference point", 900, {kMin, kMin}},
        {"both", kMin, {kMin, kMin}},
    };
    const auto contorni = [](const std::vector<std::uint8_t>& file) {
        Dispositivo d;
        {
            QPainter p(&d);
            charts::disegna_emf(p, emf::Metafile::parse(file), QRectF(0, 0, 400, 400));
        }
        std::vector<QPointF> punti;
        EXPECT_GT(d.motore.linee.size(), 1u);
        if (d.motore.linee.empty()) return punti;
        // Each point from the reference point, where the line starts.
        const QPointF origine = d.motore.linee.front().punti.front();
        for (std::size_t i = 1; i < d.motore.linee.size(); ++i)
            for (const QPointF& q : d.motore.linee[i].punti) punti.push_back(q - origine);
        return punti;
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cosa);
        const std::int32_t equivalente = static_cast<std::int32_t>(((std::int64_t{c.escapement} % 3600) + 3600) % 3600);
        const std::vector<QPointF> girati = contorni(testo_girato(c.escapement, c.riferimento));
        const std::vector<QPointF> attesi = contorni(testo_girato(equivalente, {0, 0}));
        ASSERT_EQ(girati.size(), attesi.size());
        ASSERT_FALSE(attesi.empty());
        for (std::size_t i = 0; i < attesi.size(); ++i) expectNear(girati[i], attesi[i], 1e-3, "outline point");
    }
}

// Every seed of the metafile fuzz target (the demo drawings and pictures) and
// damaged copies of a drawing: what the reader takes, the player draws
// without a fault; an empty frame or target draws nothing.
TEST_F(Player, DemoFilesAndDamagedCopiesPlayWithoutFault) {
    std::vector<std::vector<std::uint8_t>> files;
    for (const auto& e : fs::directory_iterator(demo())) {
        const std::string ext = e.path().extension().string();
        if (ext != ".EMF" && ext != ".BMP") continue;
        std::ifstream in(e.path(), std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GE(files.size(), 6u);
    // The inputs that once found a fault in the metafile reader's fuzz target.
    std::size_t regressions = 0;
    for (const auto& e : fs::directory_iterator(fs::path(SOFFIL_FUZZ_REGRESSIONS) / "fuzz_emf_reader")) {
        std::ifstream in(e.path(), std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ++regressions;
    }
    EXPECT_GE(regressions, 1u);
    std::ifstream drawing(demo() / "CBR-S.EMF", std::ios::binary);
    const std::vector<std::uint8_t> base{std::istreambuf_iterator<char>(drawing), std::istreambuf_iterator<char>()};
    for (std::size_t at = 0; at < base.size(); at += 7) {
        std::vector<std::uint8_t> f = base;
        f[at] ^= 0xA5;
        files.push_back(f);
        files.emplace_back(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(at));
    }
    QImage img(200, 120, QImage::Format_RGB32);
    int played = 0;
    for (const auto& f : files) {
        try {
            const emf::Metafile m = emf::Metafile::parse(f);
            QPainter p(&img);
            charts::disegna_emf(p, m, QRectF(0, 0, 200, 120));
            charts::disegna_emf(p, m, QRectF());
            ++played;
        } catch (const platform::FormatError&) {
        }
    }
    EXPECT_GT(played, 50);  // flipped coordinates and colours still read
}

}  // namespace

namespace {

// The lengths of the dark and light runs along one pixel row, from its first
// dark pixel on.
std::vector<int> runs(const QImage& img, int y) {
    std::vector<int> out;
    int x = 0;
    while (x < img.width() && qGray(img.pixel(x, y)) >= 128) ++x;
    bool dark = true;
    int length = 0;
    for (; x < img.width(); ++x) {
        if ((qGray(img.pixel(x, y)) < 128) == dark) {
            ++length;
            continue;
        }
        out.push_back(length);
        dark = !dark;
        length = 1;
    }
    if (dark && length > 0) out.push_back(length);
    return out;
}

// One line of each pen style, from both pen records, cosmetic and geometric:
// a cosmetic pen drawn 4 pixels wide, as a printer draws a thin line, a
// geometric one as wide as its width at one pixel a logical unit. The runs of
// dark and light pixels along each line follow the style's dashes, dots and
// gaps in line widths (Qt's patterns), a user style's lengths in logical units
// (a cosmetic pen's in line widths). A geometric pen's end caps, unless flat,
// lengthen each dash (a solid line too) by half a line width at either end,
// and shorten each gap by as much; a thin line's dashes have none.
TEST_F(Player, PenStylesDrawTheirDashesDotsAndGaps) {
    constexpr int kLeft = 20, kRight = 380, kRow = 20;
    enum class Record { Pen, ExtPen };
    struct Case {
        const char* name;
        Record record;
        std::uint32_t style;
        std::int32_t width;
        std::vector<std::uint32_t> entries;
        std::vector<double> pattern;  // dark, light, ... in line widths; empty: nothing drawn; {0}: solid
        double line;                  // the line's width on the image
        bool caps = false;            // each dash capped beyond its ends
    };
    using R = Record;
    const std::uint32_t geo = emf::PS_GEOMETRIC;
    const std::vector<std::uint32_t> tooMany(17, 2);
    const std::vector<double> dash{4, 2}, dot{1, 2}, dashDot{4, 2, 1, 2}, dashDotDot{4, 2, 1, 2, 1, 2};
    const std::vector<Case> cases = {
        {"pen solid", R::Pen, emf::PS_SOLID, 0, {}, {0}, 4, true},
        {"pen dash", R::Pen, emf::PS_DASH, 0, {}, dash, 4},
        {"pen dot", R::Pen, emf::PS_DOT, 1, {}, dot, 4},
        {"pen dash-dot", R::Pen, emf::PS_DASHDOT, 0, {}, dashDot, 4},
        {"pen dash-dot-dot", R::Pen, emf::PS_DASHDOTDOT, 0, {}, dashDotDot, 4},
        {"pen null", R::Pen, emf::PS_NULL, 0, {}, {}, 4},
        {"pen inside frame", R::Pen, emf::PS_INSIDEFRAME, 0, {}, {0}, 4, true},
        {"wide pen dash, round caps", R::Pen, emf::PS_DASH, 6, {}, dash, 6, true},
        {"wide pen solid, round caps", R::Pen, emf::PS_SOLID, 6, {}, {0}, 6, true},
        {"cosmetic ext pen dash-dot", R::ExtPen, emf::PS_COSMETIC | emf::PS_DASHDOT, 1, {}, dashDot, 4},
        {"cosmetic ext pen alternate", R::ExtPen, emf::PS_ALTERNATE, 1, {}, {1, 1}, 4},
        {"cosmetic ext pen null", R::ExtPen, emf::PS_NULL, 1, {}, {}, 4},
        {"cosmetic user style in line widths", R::ExtPen, emf::PS_USERSTYLE, 1, {3, 1}, {3, 1}, 4},
        {"geometric dash-dot-dot", R::ExtPen, geo | emf::PS_ENDCAP_FLAT | emf::PS_DASHDOTDOT, 6, {}, dashDotDot, 6},
        {"geometric dot, square caps", R::ExtPen, geo | emf::PS_ENDCAP_SQUARE | emf::PS_DOT, 6, {}, dot, 6, true},
        {"geometric solid, flat", R::ExtPen, geo | emf::PS_ENDCAP_FLAT, 6, {}, {0}, 6, false},
        {"geometric solid, square", R::ExtPen, geo | emf::PS_ENDCAP_SQUARE | emf::PS_JOIN_MITER, 6, {}, {0}, 6, true},
        {"geometric user style", R::ExtPen, geo | emf::PS_ENDCAP_FLAT | emf::PS_USERSTYLE, 6, {18, 6, 6, 6},
         {3, 1, 1, 1}, 6},
        {"geometric user style, odd count", R::ExtPen, geo | emf::PS_ENDCAP_FLAT | emf::PS_USERSTYLE, 6, {12, 6, 6},
         {2, 1, 1, 2, 1, 1}, 6},
        // Two units wide, drawn as a thin line of 4 pixels: its lengths still in units.
        {"thin geometric user style", R::ExtPen, geo | emf::PS_USERSTYLE, 2, {16, 8}, {4, 2}, 4},
        {"user style of too many entries", R::ExtPen, geo | emf::PS_USERSTYLE, 6, tooMany, {0}, 6, true},
    };

    emf::Writer w;
    const int height = kRow * static_cast<int>(cases.size() + 1);
    w.setFrame({0, 0, 400 * 25, height * 25});  // one unit a pixel on a 400-pixel target
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::uint32_t pen = c.record == R::Pen ? w.createPen(c.style, c.width, 0x000000)
                                                     : w.createExtPen(c.style, c.width, 0x000000, c.entries);
        w.selectObject(pen);
        const int y = kRow * static_cast<int>(i + 1);
        const emf::Point line[] = {{kLeft, y}, {kRight, y}};
        w.polyline(line);
    }
    const emf::Metafile m = emf::Metafile::parse(w.finish());
    QImage img(400, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        charts::disegna_emf(p, m, QRectF(0, 0, 400, height), {4.0});
    }

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::vector<int> got = runs(img, kRow * static_cast<int>(i + 1) - 1);
        std::string seen;
        for (const int n : got) seen += std::to_string(n) + " ";
        SCOPED_TRACE(c.name + std::string(", runs: ") + seen);
        if (c.pattern.empty()) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        if (c.pattern == std::vector<double>{0}) {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_NEAR(got[0], kRight - kLeft + (c.caps ? c.line : 0), 1);
            continue;
        }
        // Every whole run but the last, which the line's end may cut.
        ASSERT_GT(got.size(), 2 * c.pattern.size());
        for (std::size_t k = 0; k + 1 < got.size(); ++k) {
            const double cap = c.caps ? (k % 2 == 0 ? c.line : -c.line) : 0.0;
            EXPECT_NEAR(got[k], c.pattern[k % c.pattern.size()] * c.line + cap, 1) << "run " << k;
        }
    }
}

}  // namespace
