// The performance-curve chart and its axes: the scale rules, the mapping of
// the secondary curves onto the pressure frame, the axis ticks, labels and
// grid lines, and the tables the chart must survive.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Assi2.h"
#include "Calcolo2_curve.h"
#include "PainterCanvas.h"
#include "RecordingCanvas.h"
#include "TextLayout.h"

using charts::CanvasOp;
using charts::RecordingCanvas;

namespace {

const QColor kTotale(205, 133, 63), kNero(0, 0, 0), kBlu(0, 0, 255), kVerde(50, 205, 50), kRosso(255, 0, 0),
    kOliva(128, 128, 0), kGrigio(192, 192, 192);

// A table of 20 points with simple values: air volume 1000..20000 m3/h, total
// pressure falling from 1000 Pa, power up to 8 kW, efficiency 40..80 %,
// sound 70..89 dB(A).
charts::PuntiCurva semplice() {
    charts::PuntiCurva t{};
    for (int i = 0; i < 20; ++i) {
        PuntoCurva& p = t[i];
        p.portata = 1000.0f * (i + 1);
        p.pressione_totale = 1000.0f - 2.0f * i * i;
        p.pressione_dinamica = 0.5f * i * i;
        p.pressione_statica = p.pressione_totale - p.pressione_dinamica;
        p.potenza = 8.0f - 0.25f * (19 - i);
        p.rendimento = 80.0f - 0.4f * (i - 10) * (i - 10);
        p.rumore = 70.0f + i;
    }
    return t;
}

FanRecord duty(const charts::PuntiCurva& t, int riga) {
    FanRecord rec{};
    rec.portata = t[riga - 1].portata;
    rec.pressione_statica = t[riga - 1].pressione_statica;
    rec.pressione_totale = t[riga - 1].pressione_totale;
    return rec;
}

std::vector<CanvasOp> lines(const RecordingCanvas& c, const QColor& colour, int width) {
    std::vector<CanvasOp> out;
    for (const CanvasOp& op : c.ops(CanvasOp::Kind::Line))
        if (op.colour == colour && op.lineWidth == width) out.push_back(op);
    return out;
}

std::size_t drawnIn(const RecordingCanvas& c, const QColor& colour) {
    std::size_t n = 0;
    for (const CanvasOp& op : c.ops())
        if (op.kind != CanvasOp::Kind::Scale && op.kind != CanvasOp::Kind::Clear && op.colour == colour) ++n;
    return n;
}

std::vector<std::string> texts(const RecordingCanvas& c) {
    std::vector<std::string> out;
    for (const CanvasOp& op : c.ops(CanvasOp::Kind::Text)) out.push_back(op.text.toStdString());
    return out;
}

void expectAllFinite(const RecordingCanvas& c) {
    for (const CanvasOp& op : c.ops()) {
        EXPECT_TRUE(std::isfinite(op.deviceFrom.x()) && std::isfinite(op.deviceFrom.y()));
        EXPECT_TRUE(std::isfinite(op.deviceTo.x()) && std::isfinite(op.deviceTo.y()));
    }
}

}  // namespace

// ---- scale rules ------------------------------------------------------------------

TEST(PassoAssi, RoundsToAboutTheWantedCount) {
    struct Case {
        double massimo;
        int n, count;
        double step, top;
    } cases[] = {
        {10000, 40, 51, 200, 10200}, {12345, 40, 25, 500, 12500}, {850, 40, 43, 20, 860},
        {999, 40, 50, 20, 1000},     {1000, 40, 51, 20, 1020},    {3.7, 40, 38, 0.1, 3.8},
        {1050, 40, 53, 20, 1060},    {20000, 40, 41, 500, 20500},
        // Nothing to divide: one interval of 1.
        {0, 40, 1, 1, 1},            {-5, 40, 1, 1, 1},           {100, 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        int16_t count = -7;
        double step = -7, top = -7;
        charts::passo_assi(c.massimo, static_cast<int16_t>(c.n), count, step, top);
        EXPECT_EQ(count, c.count) << c.massimo;
        EXPECT_NEAR(step, c.step, 1e-12 * c.step) << c.massimo;
        EXPECT_NEAR(top, c.top, 1e-9 * c.top) << c.massimo;
        if (c.massimo > 0 && c.n > 0) {
            EXPECT_GT(top, c.massimo) << c.massimo;
        }
    }
}

TEST(ScalaAssi, CoversTheRangeInExactlyNIntervals) {
    struct Case {
        double massimo, minimo;
        int n;
        double start, step, top;
        int code;
    } cases[] = {
        {85, 20, 13, 20, 5, 85, 0},       {95, 15, 12, 10, 10, 130, 0}, {78.3, 61.2, 13, 60, 2, 86, 0},
        {7.5, 0, 31, 0, 0.5, 15.5, 0},    {8, 0, 53, 0, 0.2, 10.6, 0},  {80, 40, 24, 40, 2, 88, 0},
        {89, 70, 24, 70, 1, 94, 0},
        // No step of the decade of d / n reaches the maximum (d / n just
        // under a power of ten, the range straddling a step): those of the
        // next decades. Sound levels of 74.195 to 76.176 dB(A) on 20
        // intervals, efficiencies of 51.5 to 68.1 % on 17, single intervals.
        {76.176, 74.195, 20, 74, 0.2, 78, 0},
        {68.1, 51.5, 17, 50, 2, 84, 0},
        {10.05, 0.1, 10, 0, 2, 20, 0},
        {14.99, 5, 1, 0, 20, 20, 0},
        {104, 96, 1, 0, 200, 200, 0},
        {-9.5, -10.5, 1, -20, 20, 0, 0},
        {5, -5, 1, 3, 3, 3, 3},         // one interval across 0: none covers it
        {HUGE_VAL, 0, 10, 3, 3, 3, 3},  // nothing finite to divide
        {5, 5, 10, 1, 1, 1, 1},     // no range
        {0, 0, 10, 1, 1, 1, 1},     // a table without sound
        {9, 5, 0, 2, 2, 2, 2},      // no interval
    };
    for (const Case& c : cases) {
        double top = 0, start = 0, step = 0;
        int16_t code = 0;
        charts::scala_assi(c.massimo, c.minimo, static_cast<int16_t>(c.n), top, start, step, code);
        EXPECT_EQ(code, c.code) << c.massimo << " " << c.minimo;
        EXPECT_NEAR(start, c.start, 1e-9) << c.massimo;
        EXPECT_NEAR(step, c.step, 1e-12) << c.massimo;
        EXPECT_NEAR(top, c.top, 1e-9) << c.massimo;
        if (code == 0) {
            EXPECT_LE(start, c.minimo) << c.massimo;
            EXPECT_GE(top, c.massimo) << c.massimo;
        }
    }
}

TEST(MinMax, MinimumFromTheLastValueMaximumFromZero) {
    double mn = 1, mx = 1;
    const double negativi[] = {-5, -3};
    charts::min_max(negativi, 2, mn, mx);
    EXPECT_EQ(mn, -5);
    EXPECT_EQ(mx, 0);
    const double positivi[] = {4, 9, 2, 7};
    charts::min_max(positivi, 4, mn, mx);
    EXPECT_EQ(mn, 2);
    EXPECT_EQ(mx, 9);
    charts::min_max(positivi, 0, mn, mx);
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(mx, 0);
}

TEST(ScaleCurve, AxesOfTheChart) {
    // Air volumes 2000..10000: 51 x 200, lengthened by the 10 steps below 2000.
    // Total pressures up to 136 Pa: 29 x 5. Efficiencies 15..95 on 12
    // intervals: 10..130 by 10, lowered to -20..100, raised to 0..100 on 10.
    std::array<double, 20> portate{};
    charts::ValoriCurva valori{};
    for (int i = 0; i < 20; ++i) {
        portate[i] = 2000.0 + 8000.0 * i / 19.0;
        valori[i][charts::kCurvaTotale] = 136.0 - 3.0 * i;
        valori[i][charts::kCurvaPotenza] = 1.0 + 0.1 * i;
        valori[i][charts::kCurvaRendimento] = 15.0 + 80.0 * i / 19.0;
        valori[i][charts::kCurvaRumore] = 80.0 + i;
    }
    const charts::ScaleCurve s = charts::scale_curve(portate, valori);
    EXPECT_EQ(s.q_conteggio, 61);
    EXPECT_DOUBLE_EQ(s.q_passo, 200);
    EXPECT_DOUBLE_EQ(s.q_cima, 12200);
    EXPECT_EQ(s.p_conteggio, 29);
    EXPECT_DOUBLE_EQ(s.p_passo, 5);
    EXPECT_DOUBLE_EQ(s.p_cima, 145);
    ASSERT_TRUE(s.con_rendimento);
    EXPECT_EQ(s.n_rendimento, 10);
    EXPECT_DOUBLE_EQ(s.e_inizio, 0);
    EXPECT_DOUBLE_EQ(s.e_cima, 100);
    EXPECT_DOUBLE_EQ(s.e_passo, 10);
    // The sound axis: 15 pressure intervals up, the remaining 14 intervals.
    ASSERT_TRUE(s.con_rumore);
    EXPECT_EQ(s.n_rumore, 14);
    // The power scale starts at 0 whatever the smallest power.
    ASSERT_TRUE(s.con_potenza);
    EXPECT_DOUBLE_EQ(s.pw_inizio, 0);
}

// ---- the drawing --------------------------------------------------------------------

namespace {

// The user-to-device mapping of the pressure frame of the simple table,
// worked out by hand: air volume 0..21500 (43 x 500), pressure 0..1060
// (53 x 20); 600 x 600 device units.
constexpr double kQ = 21500, kP = 1060, kSize = 600;
double deviceX(double q) {
    const double l = -kQ / 9, r = kQ + kQ / 4.25;
    return (q - l) / (r - l) * kSize;
}
double deviceY(double pressure) {
    const double t = kP + kP / 8.25, b = -kP / 8;
    return (t - pressure) / (t - b) * kSize;
}

// Each vertex of a curve, in device units, from its 19 segments.
std::vector<QPointF> vertices(const std::vector<CanvasOp>& segments) {
    std::vector<QPointF> v;
    if (segments.empty()) return v;
    v.push_back(segments.front().deviceFrom);
    for (const CanvasOp& s : segments) v.push_back(s.deviceTo);
    return v;
}

}  // namespace

TEST(DisegnaCurve, SecondaryCurvesStandLevelWithTheirAxes) {
    const charts::PuntiCurva t = semplice();
    RecordingCanvas c(QSizeF(kSize, kSize));
    charts::disegna_curve(c, t, 12, duty(t, 12), charts::IngressiCurve{});

    // Height in pressure units of each quantity, from its own scale:
    // power 0..10.6 kW over the whole frame; efficiency from 40 % by 2 %
    // per pressure interval; sound from 41 dB by 1 dB per interval (its axis
    // 70..94 on the top 24 intervals).
    struct Curve {
        const char* name;
        QColor colour;
        double (*height)(const PuntoCurva&);
    } curves[] = {
        {"total pressure", kTotale, [](const PuntoCurva& p) { return double(p.pressione_totale); }},
        {"power", kBlu, [](const PuntoCurva& p) { return p.potenza / 10.6 * kP; }},
        {"efficiency", kVerde, [](const PuntoCurva& p) { return (p.rendimento - 40.0) / 2.0 * 20.0; }},
        {"sound", kRosso, [](const PuntoCurva& p) { return (p.rumore - 41.0) * 20.0; }},
    };
    for (const Curve& curve : curves) {
        const std::vector<QPointF> v = vertices(lines(c, curve.colour, 2));
        ASSERT_EQ(v.size(), 20u) << curve.name;
        for (int i = 0; i < 20; ++i) {
            EXPECT_NEAR(v[i].x(), deviceX(t[i].portata), 1e-6) << curve.name << " " << i;
            EXPECT_NEAR(v[i].y(), deviceY(curve.height(t[i])), 1e-6) << curve.name << " " << i;
        }
    }

    // The duty point: a vertical line over the frame and two filled dots.
    const double qd = t[11].portata;
    const std::vector<CanvasOp> circles = c.ops(CanvasOp::Kind::Circle);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_NEAR(circles[0].deviceFrom.y(), deviceY(t[11].pressione_totale), 1e-6);
    EXPECT_NEAR(circles[1].deviceFrom.y(), deviceY(t[11].pressione_statica), 1e-6);
    for (const CanvasOp& dot : circles) {
        EXPECT_NEAR(dot.deviceFrom.x(), deviceX(qd), 1e-6);
        EXPECT_DOUBLE_EQ(dot.radius, kQ / 100);
        EXPECT_EQ(dot.fill, kNero);
    }
    bool vertical = false;
    for (const CanvasOp& l : lines(c, kNero, 1))
        vertical |= l.from == QPointF(qd, 0) && l.to == QPointF(qd, kP);
    EXPECT_TRUE(vertical);

    // Labels of the axes: air volume in thousands, pressure as it is, power
    // every 5 steps of 0.2 kW, efficiency every 10 %, sound every 5 dB.
    const std::vector<std::string> s = texts(c);
    for (const char* label : {"x1000", "[m³/h]", "[Pa]", "[kW]", "[%]", "[dBA]", "P.Tot", "P.Stat", "P.Dyn", "Power",
                              "Effic.", "LwiA", "A.Vol.", "20", "0.5", "1", "10", "50", "90", "75"})
        EXPECT_NE(std::find(s.begin(), s.end(), label), s.end()) << label;
    expectAllFinite(c);
}

TEST(DisegnaCurve, SystemParabolaThroughTheDutyPoint) {
    const charts::PuntiCurva t = semplice();
    const FanRecord rec = duty(t, 12);
    const double kp = double(rec.pressione_statica) / (double(rec.portata) * rec.portata);
    RecordingCanvas c(QSizeF(kSize, kSize));
    charts::disegna_curve(c, t, 12, rec, charts::IngressiCurve{});
    const std::vector<CanvasOp> parabola = lines(c, kOliva, 2);
    ASSERT_FALSE(parabola.empty());
    EXPECT_EQ(parabola.front().from, QPointF(0, 0));
    for (std::size_t i = 0; i + 1 < parabola.size(); ++i) {
        const QPointF p = parabola[i].to;
        EXPECT_NEAR(p.x(), 500.0 * (i + 1), 1e-9);
        EXPECT_NEAR(p.y(), kp * p.x() * p.x(), 1e-9);
    }
    // It leaves the frame through its top.
    EXPECT_NEAR(parabola.back().to.x(), std::sqrt(kP / kp), 1e-9);
    EXPECT_NEAR(parabola.back().to.y(), kP, 1e-9);

    // A duty point without static pressure: along the axis to the frame's end.
    FanRecord flat = rec;
    flat.pressione_statica = 0;
    c.forget();
    charts::disegna_curve(c, t, 12, flat, charts::IngressiCurve{});
    const std::vector<CanvasOp> axis = lines(c, kOliva, 2);
    ASSERT_EQ(axis.size(), 44u);
    for (const CanvasOp& l : axis) EXPECT_EQ(l.to.y(), 0);
    EXPECT_EQ(axis.back().to, QPointF(kQ, 0));
}

TEST(DisegnaCurve, ElementsWithoutDataAreLeftOut) {
    const charts::PuntiCurva base = semplice();
    struct Case {
        const char* name;
        void (*change)(charts::PuntiCurva&, FanRecord&, int&);
        QColor missing;
        std::size_t circles;
    } cases[] = {
        {"no sound", [](charts::PuntiCurva& t, FanRecord&, int&) { for (auto& p : t) p.rumore = 0; }, kRosso, 2},
        {"no power", [](charts::PuntiCurva& t, FanRecord&, int&) { for (auto& p : t) p.potenza = 0; }, kBlu, 2},
        {"no duty air volume", [](charts::PuntiCurva&, FanRecord& r, int&) { r.portata = 0; }, kOliva, 2},
        {"duty row 0", [](charts::PuntiCurva&, FanRecord&, int& row) { row = 0; }, QColor(), 0},
        {"duty row 21", [](charts::PuntiCurva&, FanRecord&, int& row) { row = 21; }, QColor(), 0},
        {"duty row 301", [](charts::PuntiCurva&, FanRecord&, int& row) { row = 301; }, QColor(), 0},
    };
    for (const Case& k : cases) {
        charts::PuntiCurva t = base;
        FanRecord rec = duty(t, 12);
        int row = 12;
        k.change(t, rec, row);
        RecordingCanvas c(QSizeF(kSize, kSize));
        charts::disegna_curve(c, t, static_cast<int16_t>(row), rec, charts::IngressiCurve{});
        if (k.missing.isValid()) {
            EXPECT_EQ(drawnIn(c, k.missing), 0u) << k.name;
        }
        EXPECT_EQ(c.ops(CanvasOp::Kind::Circle).size(), k.circles) << k.name;
        // The pressure curves stay.
        EXPECT_EQ(lines(c, kTotale, 2).size(), 19u) << k.name;
        expectAllFinite(c);
    }
    // Without a power axis the frame still has its right edge.
    charts::PuntiCurva t = base;
    for (auto& p : t) p.potenza = 0;
    RecordingCanvas c(QSizeF(kSize, kSize));
    charts::disegna_curve(c, t, 12, duty(t, 12), charts::IngressiCurve{});
    bool edge = false;
    for (const CanvasOp& l : lines(c, kNero, 1)) edge |= l.from == QPointF(kQ, 0) && l.to == QPointF(kQ, kP);
    EXPECT_TRUE(edge);

    // A table of zeros draws a finite chart.
    RecordingCanvas z(QSizeF(kSize, kSize));
    charts::disegna_curve(z, charts::PuntiCurva{}, 1, FanRecord{}, charts::IngressiCurve{});
    expectAllFinite(z);
}

// A table whose last rows the curve export left empty (as the caller cleared
// them): the curves join the written points alone, none runs back to the
// origin, the scales are those the written points give (the same as with
// every empty row holding the last point again), and the duty point is drawn
// only on a written row.
TEST(DisegnaCurve, OnlyThePointsTheExportWroteAreDrawn) {
    const QColor curve[] = {kTotale, kNero, QColor(255, 0, 255), kBlu, kVerde, kRosso};
    for (const int n : {19, 12, 2}) {
        SCOPED_TRACE(n);
        charts::PuntiCurva t = semplice(), ripetuta = semplice();
        for (int i = n; i < 20; ++i) {
            t[i] = PuntoCurva{};
            ripetuta[i] = ripetuta[n - 1];
        }
        EXPECT_EQ(charts::punti_scritti(t), n);
        RecordingCanvas c(QSizeF(kSize, kSize)), r(QSizeF(kSize, kSize));
        charts::disegna_curve(c, t, static_cast<int16_t>(n), duty(t, n), charts::IngressiCurve{});
        charts::disegna_curve(r, ripetuta, static_cast<int16_t>(n), duty(t, n), charts::IngressiCurve{});
        for (const QColor& colour : curve) {
            const std::vector<CanvasOp> segmenti = lines(c, colour, 2);
            ASSERT_EQ(segmenti.size(), std::size_t(n - 1)) << colour.name().toStdString();
            for (std::size_t i = 0; i < segmenti.size(); ++i) {
                EXPECT_EQ(segmenti[i].from.x(), t[i].portata);
                EXPECT_EQ(segmenti[i].to.x(), t[i + 1].portata);
            }
        }
        const std::vector<CanvasOp> scale = c.ops(CanvasOp::Kind::Scale), attese = r.ops(CanvasOp::Kind::Scale);
        ASSERT_EQ(scale.size(), attese.size());
        for (std::size_t i = 0; i < scale.size(); ++i) {
            EXPECT_EQ(scale[i].from, attese[i].from) << i;
            EXPECT_EQ(scale[i].to, attese[i].to) << i;
        }
        EXPECT_EQ(texts(c), texts(r));
        EXPECT_EQ(c.ops(CanvasOp::Kind::Circle).size(), 2u);

        // A duty row the export left empty is no duty point.
        c.forget();
        charts::disegna_curve(c, t, static_cast<int16_t>(n + 1), duty(t, n), charts::IngressiCurve{});
        EXPECT_EQ(c.ops(CanvasOp::Kind::Circle).size(), 0u);
    }
}

TEST(DisegnaCurve, DisplayUnits) {
    // cfm and in wg, power in hp: the chart shows what the factors give.
    const charts::PuntiCurva t = semplice();
    charts::IngressiCurve in;
    in.fattore_portata = 0.5;
    in.fattore_pressione = 0.5;
    in.unita_imperiali = true;
    in.nome_portata = QStringLiteral("cfm");
    in.nome_pressione = QStringLiteral("in wg");
    RecordingCanvas c(QSizeF(kSize, kSize));
    charts::disegna_curve(c, t, 12, duty(t, 12), in);
    const std::vector<std::string> s = texts(c);
    for (const char* label : {"[cfm]", "[in wg]", "[hp]"})
        EXPECT_NE(std::find(s.begin(), s.end(), label), s.end()) << label;
    // Air volume to 10000 (top 10750), pressure to 500 (top 530).
    const std::vector<CanvasOp> total = lines(c, kTotale, 2);
    ASSERT_EQ(total.size(), 19u);
    EXPECT_DOUBLE_EQ(total.front().from.x(), 500);
    EXPECT_DOUBLE_EQ(total.front().from.y(), 500);
    EXPECT_DOUBLE_EQ(c.ops(CanvasOp::Kind::Scale).front().from.y(), 530 + 530 / 8.25);
}

// The axis labels write decimals with the user's separator, as the window
// and the page show them: in wg and hp give labels such as 0,5 and 2,25.
TEST(DisegnaCurve, AxisLabelsUseTheUsersDecimalSeparator) {
    const charts::PuntiCurva t = semplice();
    const QRegularExpression numero(QStringLiteral("^-?\\d+([.,]\\d+)?$"));
    for (const QChar separatore : {QLatin1Char(','), QLatin1Char('.')}) {
        charts::IngressiCurve in;
        in.fattore_pressione = 1 / 249.089;
        in.nome_pressione = QStringLiteral("in wg");
        in.unita_imperiali = true;
        in.separatore = separatore;
        RecordingCanvas c(QSizeF(kSize, kSize));
        charts::disegna_curve(c, t, 12, duty(t, 12), in);
        int decimali = 0;
        for (const CanvasOp& op : c.ops(CanvasOp::Kind::Text)) {
            const QRegularExpressionMatch m = numero.match(op.text);
            if (!m.hasMatch() || m.captured(1).isEmpty()) continue;
            ++decimali;
            EXPECT_EQ(m.captured(1).at(0), separatore) << op.text.toStdString();
        }
        EXPECT_GE(decimali, 3) << QString(separatore).toStdString();
    }
}

// The curves window's box in cfm: air-volume labels every 250 cfm (0.25,
// 0.5, ...) would run together, so every second is written; the unit text and
// its multiplier stay whole inside the box; no text is written over another.
TEST(DisegnaCurve, CrowdedLabelsThinnedAndAxisTextsInsideTheBox) {
    const charts::PuntiCurva t = semplice();
    charts::IngressiCurve in;
    in.fattore_portata = 0.09;  // 90 .. 1800
    in.nome_portata = QStringLiteral("cfm");
    const std::vector<std::string> every = {"0", "0.25", "0.5", "0.75", "1", "1.25", "1.5", "1.75"};
    const std::vector<std::string> second = {"0", "0.5", "1", "1.5"};
    const struct {
        QSizeF size;
        std::vector<std::string> labels;  // none: any that keep apart
    } cases[] = {{QSizeF(300, 420), second}, {QSizeF(369, 384), {}}, {QSizeF(2000, 2100), every}};
    for (const auto& k : cases) {
        const QSizeF size = k.size;
        SCOPED_TRACE(size.width());
        RecordingCanvas c(size);
        charts::disegna_curve(c, t, 12, duty(t, 12), in);
        EXPECT_EQ(text_layout::faults(c, RecordingCanvas::kCharWidth), std::vector<std::string>{});
        // The labels under the air-volume axis, left to right.
        const double p_top = c.ops(CanvasOp::Kind::Scale).front().from.y() * 8.25 / 9.25;
        const double row = c.ops(CanvasOp::Kind::Scale).front().deviceFrom.y() +
                           (p_top + p_top / 8.25 + 0.0275 * p_top) / (p_top / 8.25 + p_top + p_top / 8) * size.height();
        std::vector<std::string> labels;
        for (const CanvasOp& op : c.ops(CanvasOp::Kind::Text))
            if (std::fabs(op.deviceFrom.y() - row) < 1e-6) labels.push_back(op.text.toStdString());
        if (!k.labels.empty()) {
            EXPECT_EQ(labels, k.labels);
        }
        for (const char* text : {"[cfm]", "x1000"}) {
            const std::vector<std::string> all = texts(c);
            EXPECT_NE(std::find(all.begin(), all.end(), text), all.end()) << text;
        }
    }
}

// ---- the axes ---------------------------------------------------------------------------

namespace {

struct Tick {
    double at, length;
};

// Ticks of a horizontal axis at y = 0 (hanging below) or of a vertical axis
// at x = x0, with grid lines and labels.
struct Axis {
    std::vector<Tick> ticks;
    std::vector<double> grid;
    std::vector<std::pair<std::string, QPointF>> labels;
};

Axis readAxis(const RecordingCanvas& c, bool vertical, double x0) {
    Axis a;
    for (const CanvasOp& op : c.ops(CanvasOp::Kind::Line)) {
        if (op.colour == kGrigio) {
            a.grid.push_back(vertical ? op.from.y() : op.from.x());
        } else if (!vertical && op.from.x() == op.to.x() && op.from.y() == 0 && op.to.y() < 0) {
            a.ticks.push_back({op.from.x(), -op.to.y()});
        } else if (vertical && op.from.y() == op.to.y() && op.from.x() == x0 && op.to.x() != x0) {
            a.ticks.push_back({op.from.y(), std::fabs(op.to.x() - x0)});
        }
    }
    for (const CanvasOp& op : c.ops(CanvasOp::Kind::Text)) a.labels.push_back({op.text.toStdString(), op.from});
    return a;
}

// A large picture with the chart's margins around a plot of q_top by p_top:
// room for every text, as on the chart.
constexpr QSizeF kRoom(3000, 2000);
void frame(RecordingCanvas& c, double q_top, double p_top) {
    c.setScale(-q_top / 9, p_top + p_top / 8.25, q_top + q_top / 4.25, -p_top / 8);
}

charts::AsseCurva horizontal() {
    charts::AsseCurva a;
    a.fine_asse = 10000;
    a.passo_tacche = 200;
    a.n_intervalli = 50;
    a.ampiezza_altro = 1000;
    a.titolo = QStringLiteral("A.Vol.");
    a.testo_unita = QStringLiteral("[m³/h]");
    a.passo_valori = 200;
    return a;
}

}  // namespace

TEST(AsseXCurve, LongLabelledTicksEveryFiveDivisionsAndGridLines) {
    for (int divisor : {1, 1000}) {
        RecordingCanvas c(kRoom);
        frame(c, 10000, 1000);
        charts::AsseCurva a = horizontal();
        a.divisore = static_cast<int16_t>(divisor);
        charts::asse_x_curve(c, a);
        const Axis axis = readAxis(c, false, 0);
        ASSERT_EQ(axis.ticks.size(), 51u);
        for (std::size_t i = 0; i < axis.ticks.size(); ++i) {
            EXPECT_DOUBLE_EQ(axis.ticks[i].at, 200.0 * i);
            // 1.5 x 1.75 % and 1.75 % of the other extent.
            EXPECT_NEAR(axis.ticks[i].length, i % 5 == 0 ? 26.25 : 17.5, 1e-9) << i;
        }
        ASSERT_EQ(axis.grid.size(), 9u);
        for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(axis.grid[i], 1000.0 * (i + 1));

        // Title, unit, multiplier, then the labels 0, 1000, ... 10000.
        std::vector<std::string> labels;
        for (const auto& [text, at] : axis.labels) labels.push_back(text);
        std::vector<std::string> expected = {"A.Vol.", "[m³/h]"};
        if (divisor > 1) expected.push_back("x1000");
        for (int k = 0; k <= 10; ++k) expected.push_back(std::to_string(divisor > 1 ? k : k * 1000));
        EXPECT_EQ(labels, expected);
        EXPECT_NEAR(axis.labels[0].second.x(), 8000, 1e-9);
        EXPECT_NEAR(axis.labels[1].second.x(), 9800, 1e-9);
        if (divisor > 1) {
            EXPECT_NEAR(axis.labels[2].second.x(), 11200, 1e-9);
            EXPECT_NEAR(axis.labels[2].second.y(), -70, 1e-9);
        }
        // The label "2000" (4 characters, long tick) 40/1000 of the axis
        // left of its division, "2" 10/1000.
        const auto& two = axis.labels[expected.size() - 9];
        EXPECT_NEAR(two.second.x(), 2000 - (divisor > 1 ? 100 : 400), 1e-9);
        EXPECT_NEAR(two.second.y(), -27.5, 1e-9);
    }
}

TEST(AsseXCurve, LabelPlacementAndWithoutTicks) {
    RecordingCanvas c(kRoom);
    frame(c, 10000, 1000);
    // A six-character label starts at its division.
    charts::tacca_x(c, 500, 0, 1.75, 10000, 1000, false, 123456, true, true);
    charts::tacca_x(c, 500, 0, 1.75, 10000, 1000, false, 12, false, true);
    const std::vector<CanvasOp> t = c.ops(CanvasOp::Kind::Text);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, "123456");
    EXPECT_DOUBLE_EQ(t[0].from.x(), 500);
    EXPECT_DOUBLE_EQ(t[1].from.x(), 500 - 220);

    // Without ticks: the axis line and its texts only.
    RecordingCanvas bare(kRoom);
    frame(bare, 10000, 1000);
    charts::AsseCurva a = horizontal();
    a.senza_tacche = true;
    charts::asse_x_curve(bare, a);
    const Axis axis = readAxis(bare, false, 0);
    EXPECT_TRUE(axis.ticks.empty());
    EXPECT_TRUE(axis.grid.empty());
    EXPECT_EQ(axis.labels.size(), 2u);
    EXPECT_EQ(bare.ops(CanvasOp::Kind::Line).size(), 50u);
}

TEST(AsseYCurve, TicksLabelsAndGridByMode) {
    // A pressure axis 0..1060 by 20: labels every 100, grid lines inside.
    RecordingCanvas c(kRoom);
    frame(c, 21500, 1060);
    charts::AsseCurva a;
    a.fine_asse = 1060;
    a.passo_tacche = 20;
    a.n_intervalli = 53;
    a.ampiezza_altro = 21500;
    a.passo_valori = 20;
    a.modo_asse = charts::kAssePressione;
    a.titolo = QStringLiteral("P.Tot");
    a.testo_unita = QStringLiteral("[Pa]");
    a.divisore = 1000;
    charts::asse_y_curve(c, a);
    Axis axis = readAxis(c, true, 0);
    ASSERT_EQ(axis.ticks.size(), 54u);
    // The first division at 0: a label, but a short tick.
    EXPECT_NEAR(axis.ticks[0].length, 0.0175 * 21500, 1e-9);
    EXPECT_NEAR(axis.ticks[5].length, 0.02625 * 21500, 1e-9);
    ASSERT_EQ(axis.grid.size(), 10u);
    EXPECT_DOUBLE_EQ(axis.grid.front(), 100);
    EXPECT_DOUBLE_EQ(axis.grid.back(), 1000);
    std::vector<std::string> labels;
    for (const auto& [text, at] : axis.labels) labels.push_back(text);
    const std::vector<std::string> expected = {"P.Tot", "", "", "[Pa]", "x1000", "0",   "0.1", "0.2", "0.3",
                                               "0.4",   "0.5", "0.6", "0.7", "0.8", "0.9", "1"};
    EXPECT_EQ(labels, expected);
    // The legend swatches in the colours of the three pressure curves.
    std::vector<QColor> swatches;
    for (const CanvasOp& op : c.ops(CanvasOp::Kind::Line))
        if (op.lineWidth == 3) swatches.push_back(op.colour);
    EXPECT_EQ(swatches, (std::vector<QColor>{kTotale, kNero, QColor(255, 0, 255)}));

    // A sound axis from 80: labels every 2 dB with steps of 0.5, every 5 dB
    // with steps of 1; no grid lines off the pressure axis.
    struct Case {
        double step;
        std::vector<std::string> labels;
    } cases[] = {{0.5, {"80", "82", "84", "86"}}, {1.0, {"80", "85", "90"}}};
    for (const Case& k : cases) {
        RecordingCanvas s(kRoom);
        frame(s, 21500, 240);
        charts::AsseCurva b;
        b.origine_x = 24000;
        b.fine_asse = 240;
        b.passo_tacche = 20;
        b.n_intervalli = 12;
        b.ampiezza_altro = 21500;
        b.valore_iniziale = 80;
        b.passo_valori = k.step;
        b.modo_asse = charts::kAsseRumore;
        charts::asse_y_curve(s, b);
        Axis sound = readAxis(s, true, 24000);
        EXPECT_TRUE(sound.grid.empty());
        std::vector<std::string> got;
        for (std::size_t i = 2; i < sound.labels.size(); ++i) got.push_back(sound.labels[i].first);
        EXPECT_EQ(got, k.labels) << k.step;
        // Ticks point right, labels right of them.
        EXPECT_GT(s.ops(CanvasOp::Kind::Line)[0].to.x(), 24000);
        EXPECT_NEAR(sound.labels[2].second.x(), 24000 + 0.025 * 21500, 1e-9);
    }
}

// In the curves window's box: a power label stands beside its tick even where
// another axis' text held its place, and a title set over a label moves, with
// its unit, to where both keep a digit beside and a sixth of a line above and
// below every label, inside the picture.
TEST(AsseYCurve, LabelsKeepTheirPlacesTextsGiveWay) {
    RecordingCanvas c(QSizeF(368, 384));
    frame(c, 10000, 1000);
    charts::AsseCurva a;
    a.origine_x = 10000;
    a.fine_asse = 1000;
    a.passo_tacche = 20;
    a.n_intervalli = 50;
    a.ampiezza_altro = 10000;
    a.passo_valori = 0.05;
    a.modo_asse = charts::kAssePotenza;
    a.titolo = QStringLiteral("Power");
    a.testo_unita = QStringLiteral("[kW]");
    const std::vector<charts::TestoAsse> etichette = charts::etichette_scritte_y(c, a);
    ASSERT_EQ(etichette.size(), 11u);
    const charts::TestoAsse& sotto = etichette[5];
    EXPECT_EQ(sotto.testo, "1.25");
    c.reserve(sotto.x, sotto.y, QStringLiteral("Effic."));
    charts::asse_y_curve(c, a);
    std::vector<std::pair<std::string, QPointF>> scritte;
    for (const CanvasOp& op : c.ops(CanvasOp::Kind::Text)) scritte.push_back({op.text.toStdString(), op.from});
    for (const charts::TestoAsse& e : etichette)
        EXPECT_NE(std::find(scritte.begin(), scritte.end(), std::pair{e.testo.toStdString(), QPointF(e.x, e.y)}),
                  scritte.end())
            << e.testo.toStdString();

    std::vector<charts::TestoAsse> testi{{sotto.x, sotto.y, QStringLiteral("Effic.")},
                                         {sotto.x, sotto.y - 1.1 * c.textHeight(QStringLiteral("0")), QStringLiteral("[%]")}};
    ASSERT_TRUE(charts::testi_liberi(c, testi, etichette));
    const double largo = RecordingCanvas::kCharWidth, lead = RecordingCanvas::kTextHeight / 6;
    for (const charts::TestoAsse& t : testi) {
        const QRectF r = c.inkRect(t.x, t.y, t.testo);
        EXPECT_TRUE(QRectF(0, 0, 368, 384).contains(r)) << t.testo.toStdString();
        for (const charts::TestoAsse& e : etichette)
            EXPECT_FALSE(r.adjusted(-largo, -lead, largo, lead).intersects(c.inkRect(e.x, e.y, e.testo)))
                << t.testo.toStdString() << " and " << e.testo.toStdString();
    }
    EXPECT_LT(testi[1].y, testi[0].y);  // the unit still under its title
}

// The pressure axis, its top division labelled (4.5 in wg): the unit text,
// which that label pushes from its place, and the multiplier find room clear
// of the axis' line and ticks, the plot, the legend's lines and the labels,
// inside the picture, as does the title. In the curves window's box the
// nearest room clear of the label is beside it. In a picture as tall and
// wider it is under the label, across the axis' ticks and line (the
// multiplier on the plot); in a wider and lower one it is up beside the
// title, on the total pressure's legend line: there only the places the axis
// reserves for its line and for the legend's keep the texts off.
TEST(AsseYCurve, PressureUnitKeepsClearOfItsAxis) {
    const QSizeF box(368, 384), wider(600, 384), lower(736, 300);
    struct Case {
        QSizeF picture;
        double top, step;
        int divisor;
        const char* unit;
    } cases[] = {{box, 4.5, 0.1, 1, "[in wg]"},   {box, 2.25, 0.05, 1, "[in wg]"},   {box, 45, 1, 1, "[mm wg]"},
                 {box, 125, 5, 1, "[mm wg]"},     {box, 1250, 50, 1000, "[Pa]"},
                 {wider, 4.5, 0.1, 1, "[in wg]"}, {wider, 2.25, 0.05, 1, "[in wg]"}, {wider, 45, 1, 1, "[mm wg]"},
                 {wider, 125, 5, 1, "[mm wg]"},   {wider, 1250, 50, 1000, "[Pa]"},
                 {lower, 4.5, 0.1, 1, "[in wg]"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.unit << " up to " << k.top << ", " << k.picture.width() << " x "
                                        << k.picture.height());
        RecordingCanvas c(k.picture);
        const double q = 7500;
        frame(c, q, k.top);
        charts::AsseCurva a;
        a.fine_asse = k.top;
        a.passo_tacche = k.step;
        a.n_intervalli = static_cast<int16_t>(std::lround(k.top / k.step));
        a.ampiezza_altro = q;
        a.passo_valori = k.step;
        a.divisore = static_cast<int16_t>(k.divisor);
        a.modo_asse = charts::kAssePressione;
        a.titolo = QStringLiteral("P.Tot");
        a.testo_unita = QString::fromUtf8(k.unit);
        a.legenda_statica = QStringLiteral("P.Stat");
        a.legenda_dinamica = QStringLiteral("P.Dyn");
        charts::asse_y_curve(c, a);

        // The axis with its ticks and the plot; the legend's lines.
        const double tick = 1.5 * charts::kTaccaCurve / 100 * q;
        std::vector<QRectF> lines{QRectF(c.toDevice(-tick, 0), c.toDevice(q, k.top)).normalized()};
        for (const CanvasOp& op : c.ops(CanvasOp::Kind::Line))
            if (op.lineWidth == 3)
                lines.push_back(QRectF(op.deviceFrom, op.deviceTo).normalized().adjusted(0, -1.5, 0, 1.5));
        ASSERT_EQ(lines.size(), 4u);
        std::vector<QRectF> labels;
        for (const charts::TestoAsse& e : charts::etichette_scritte_y(c, a))
            labels.push_back(c.inkRect(e.x, e.y, e.testo));
        ASSERT_FALSE(labels.empty());
        // A digit beside and a sixth of a line above and below the top label.
        const QRectF clear = labels.back().adjusted(-RecordingCanvas::kCharWidth, -RecordingCanvas::kTextHeight / 6,
                                                    RecordingCanvas::kCharWidth, RecordingCanvas::kTextHeight / 6);
        EXPECT_TRUE(clear.intersects(text_layout::ink(c.toDevice(-0.105 * q, 1.07 * k.top), a.testo_unita)))
            << "the top label leaves the unit text its place";

        std::vector<std::string> seen;
        for (const CanvasOp& op : c.ops(CanvasOp::Kind::Text)) {
            const QString t = op.text.trimmed();
            if (t != a.testo_unita && t != "x1000" && t != a.titolo) continue;
            seen.push_back(t.toStdString());
            const QRectF r = text_layout::ink(op.deviceFrom, op.text);
            EXPECT_TRUE(QRectF(QPointF(), k.picture).contains(r)) << t.toStdString();
            for (const QRectF& l : lines) EXPECT_FALSE(r.intersects(l)) << t.toStdString() << " crosses a line";
            for (const QRectF& l : labels) EXPECT_FALSE(r.intersects(l)) << t.toStdString() << " over a label";
        }
        EXPECT_EQ(seen.size(), k.divisor > 1 ? 3u : 2u);
    }
}

TEST(AsseCurve, DegenerateSteps) {
    // A step of zero: the axis line and texts, no ticks.
    for (bool vertical : {false, true}) {
        RecordingCanvas c(kRoom);
        vertical ? frame(c, 1000, 10000) : frame(c, 10000, 1000);
        charts::AsseCurva a = horizontal();
        a.passo_valori = 0;
        a.modo_asse = charts::kAssePotenza;
        vertical ? charts::asse_y_curve(c, a) : charts::asse_x_curve(c, a);
        const Axis axis = readAxis(c, vertical, 0);
        EXPECT_TRUE(axis.ticks.empty()) << vertical;
        EXPECT_TRUE(axis.grid.empty()) << vertical;
        EXPECT_EQ(axis.labels.size(), 2u) << vertical;
        expectAllFinite(c);
    }
    // An axis from -1000 reaches 0 on a division: 0 is a whole multiple.
    RecordingCanvas c(kRoom);
    frame(c, 10000, 1000);
    charts::AsseCurva a = horizontal();
    a.valore_iniziale = -1000;
    charts::asse_x_curve(c, a);
    std::vector<std::string> labels;
    for (const auto& [text, at] : readAxis(c, false, 0).labels) labels.push_back(text);
    const std::vector<std::string> expected = {"A.Vol.", "[m³/h]", "-1000", "0",    "1000", "2000",
                                               "3000",   "4000",   "5000",  "6000", "7000", "8000", "9000"};
    EXPECT_EQ(labels, expected);

    struct Multiple {
        double v, step;
        bool whole;
    } cases[] = {{0, 1, true},      {1000, 200, true},  {1200, 200, false}, {-1000, 200, true},
                 {-300, 200, false}, {0.3, 0.06, true}, {5, 0, false},      {0, 0, false}};
    for (const Multiple& m : cases)
        EXPECT_EQ(charts::multiplo_intero(m.v, m.step, 5), m.whole) << m.v << " " << m.step;
}

TEST(TestoEtichetta, ShortestFormWithZeroBeforeTheSeparator) {
    EXPECT_EQ(charts::testo_etichetta(0.5, QLatin1Char(',')), "0,5");
    EXPECT_EQ(charts::testo_etichetta(0.1 + 0.2, QLatin1Char('.')), "0.3");
    EXPECT_EQ(charts::testo_etichetta(10200, QLatin1Char('.')), "10200");
    EXPECT_EQ(charts::testo_etichetta(-0.0, QLatin1Char('.')), "0");
    EXPECT_EQ(charts::testo_etichetta(-2.5, QLatin1Char('.')), "-2.5");
}

// ---- a whole chart on the screen surface --------------------------------------------

namespace {

// A backward-curved centrifugal fan of 500 mm at 1450 rpm by the fan laws:
// pressure coefficient falling from 1.0 to 0.4, efficiency peaking at 0.82
// near a flow coefficient of 0.2, sound from air volume and pressure.
charts::PuntiCurva ventola() {
    const double pi = 3.14159265358979, rho = 1.2, d = 0.5, giri = 1450, area_uscita = 0.16;
    const double u = pi * d * giri / 60.0, a = pi * d * d / 4.0;
    charts::PuntiCurva t{};
    for (int i = 0; i < 20; ++i) {
        const double phi = 0.05 + 0.25 * i / 19.0;
        const double psi = 1.0 - 6.67 * (phi - 0.05) * (phi - 0.05);
        const double eta = 0.82 - 8.0 * (phi - 0.2) * (phi - 0.2);
        const double q = phi * a * u;  // m3/s
        const double pt = psi * rho * u * u / 2.0;
        const double v = q / area_uscita;
        const double pd = rho * v * v / 2.0;
        PuntoCurva& p = t[i];
        p.portata = static_cast<float>(q * 3600.0);
        p.pressione_totale = static_cast<float>(pt);
        p.pressione_dinamica = static_cast<float>(pd);
        p.pressione_statica = static_cast<float>(pt - pd);
        p.potenza = static_cast<float>(q * pt / eta / 1000.0);
        p.rendimento = static_cast<float>(eta * 100.0);
        p.rumore = static_cast<float>(10.0 * std::log10(q * 3600.0) + 20.0 * std::log10(pt) - 10.0);
    }
    return t;
}

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "test_curve";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

}  // namespace

TEST(DisegnaCurve, PaintsAFanIntoAnImage) {
    application();
    const charts::PuntiCurva t = ventola();
    const int riga = 12;
    // The curves window's picture box, twice its size in pixels.
    QImage image(738, 770, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 7));
        charts::PainterCanvas canvas(painter, QRectF(0, 0, 738, 770));
        charts::disegna_curve(canvas, t, riga, duty(t, riga), charts::IngressiCurve{});
    }
    QDir().mkpath(QStringLiteral(SOFFIL_TEST_TMP));
    const QString path = QStringLiteral(SOFFIL_TEST_TMP "/charts_performance_curves.png");
    ASSERT_TRUE(image.save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);
    // Something of every curve colour reached the image.
    for (const QColor& colour : {kTotale, kBlu, kVerde, kRosso, kOliva}) {
        bool found = false;
        for (int y = 0; y < image.height() && !found; ++y)
            for (int x = 0; x < image.width() && !found; ++x) found = image.pixelColor(x, y) == colour;
        EXPECT_TRUE(found) << colour.name().toStdString();
    }
}
