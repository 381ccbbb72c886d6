// The family chart drawn on the recording surface: curve points against the
// polynomials and fan laws computed here, labels, titles, duty-point marks
// and the lines of constant sound power from a scripted library call.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Calcolo2.h"
#include "ChartFixture.h"
#include "Calcolo2_programma.h"
#include "Global.h"
#include "PainterCanvas.h"
#include "RecordDat.h"
#include "RecordingCanvas.h"
#include "TextLayout.h"
#include "Unita.h"

namespace {

using charts::CanvasOp;
using Kind = CanvasOp::Kind;
using namespace chart_fixture;

struct Archive {
    ArchivioRecord rec;
    Archive() {
        std::memset(&rec, 0, sizeof rec);
        std::memcpy(rec.nome, "AB 400 2          ", 18);
        rec.area_uscita = 0.25;
        rec.parametri_archivio[5] = 2.0f;
        rec.parametri_archivio[9] = 0.8f;
        for (int i = 0; i < 3; ++i) {
            const double n = 1000.0 + 400.0 * i;
            setCurve(rec.curve_giri[i], n, speedCurve(n), 1.5 * n, 9.0 * n);
        }
        setCurve(rec.curve_potenza[0], 7.5, {1400, -0.1, 0, 0, 0, 0}, 3000, 12000);
        setCurve(rec.curve_rumore[0], 80, {}, 100, 30000);
        setCurve(rec.curve_rendimento[0], 0.75, {100, 0, 5e-6, 0, 0, 0}, 2000, 14000);
    }
    Coefficients speed(int j) const {
        Coefficients c;
        for (int i = 0; i < 6; ++i) c[i] = rec.curve_giri[j].coeff[i];
        return c;
    }
};

FanRecord fan(float portata = 0, float pt = 0, float ps = 0) {
    FanRecord f;
    std::memset(&f, 0, sizeof f);
    std::memcpy(f.nome, "AB 400 2          ", 18);
    f.densita = 1.2f;
    f.portata = portata;
    f.pressione_totale = pt;
    f.pressione_statica = ps;
    return f;
}

charts::IngressiGrafico inputs(bool bilog, bool totale, double cq = 1.0, double cp = 1.0) {
    charts::IngressiGrafico in;
    in.bilog = bilog;
    in.totale = totale;
    in.fattore_portata = cq;
    in.fattore_pressione = cp;
    return in;
}

charts::UnitaGrafico units(int uq = 0, int up = 0, bool imperial = false) {
    static const char* flows[] = {"m3/h", "m3/s", "l/s", "cfm"};
    static const char* pressures[] = {"Pa", "N/m2", "mm wg", "in wg"};
    charts::UnitaGrafico u;
    u.indice_portata = uq;
    u.indice_pressione = up;
    u.nome_portata = QString::fromLatin1(flows[uq]);
    u.nome_pressione = QString::fromLatin1(pressures[up]);
    u.unita_imperiali = imperial;
    return u;
}

// What the scripted library call received and what it answers.
struct FakeLibrary {
    float count = 0;
    int16_t status = 0;
    std::vector<std::pair<float, float>> points;  // (air volume m3/h, pressure Pa)
    std::string name;
    float level = 0, density = 0;
    int16_t steps = 0, installation = 0, side = 0;
    int calls = 0;

    charts::PuntiDbConst fn() {
        return [this](const char* nome, const float* db, float*, const float*, float* p, float* q, const int16_t* n,
                      const int16_t* inst, const int16_t* lato, const float* rho, int16_t* codice) {
            ++calls;
            name = std::string(nome, strnlen(nome, 16));
            level = *db;
            steps = *n;
            installation = *inst;
            side = *lato;
            density = *rho;
            p[0] = count;
            for (std::size_t i = 0; i < points.size() && i < 100; ++i) {
                q[i + 1] = points[i].first;
                p[i + 1] = points[i].second;
            }
            *codice = status;
        };
    }
};

struct Drawn {
    charts::RecordingCanvas canvas{QSizeF(800, 600)};
    charts::StatoGrafico state;
    bool ok = false;
    Drawn(const Archive& a, const charts::IngressiGrafico& in, const FanRecord& f,
          const charts::PuntiDbConst& lib = {}, const charts::UnitaGrafico& u = units()) {
        state.ricalcola_famiglie = -1;
        ok = charts::disegna_grafico(canvas, state, in, u, f, a.rec, lib);
    }
    const charts::GraficoDati& d() const { return state.dati_grafico; }
    std::vector<CanvasOp> lines(const QColor& c, int width) const {
        std::vector<CanvasOp> found;
        for (const CanvasOp& op : canvas.ops())
            if ((op.kind == Kind::Line || op.kind == Kind::Point) && op.colour == c && op.lineWidth == width)
                found.push_back(op);
        return found;
    }
    std::vector<CanvasOp> texts(const QString& t) const {
        std::vector<CanvasOp> found;
        for (const CanvasOp& op : canvas.ops(Kind::Text))
            if (op.text == t) found.push_back(op);
        return found;
    }
};

bool hasEnd(const std::vector<CanvasOp>& ops, double x, double y, double tol) {
    for (const CanvasOp& op : ops)
        if (std::fabs(op.to.x() - x) <= tol * std::max(1.0, std::fabs(x)) &&
            std::fabs(op.to.y() - y) <= tol * std::max(1.0, std::fabs(y)))
            return true;
    return false;
}

QColor pal(int i) { return charts::paletteColour(i); }

}  // namespace

TEST(DisegnaGrafico, ConstantSpeedCurvesFollowThePolynomialsOnTheChartsScale) {
    struct Case {
        bool bilog;
        double cq, cp;
    };
    const Case cases[] = {{false, 1.0, 1.0}, {true, 1.0, 1.0}, {false, 1.0 / 3600.0, 1.0 / 9.80665},
                          {true, 1.0 / 1.6990107955, 1.0 / 249.089}};
    const Archive a;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bilog " << c.bilog << " cq " << c.cq << " cp " << c.cp);
        const Drawn drawn(a, inputs(c.bilog, true, c.cq, c.cp), fan());
        ASSERT_TRUE(drawn.ok);
        // The chart's air-volume range: the constant-speed curves' ends (the widest family here).
        const double qa = 1500.0, qb = 9.0 * 1800.0;
        const auto speed = drawn.lines(pal(0), 2);
        auto axis = [&](double v) { return c.bilog ? std::log10(v) : v; };
        int checked = 0;
        for (int j = 0; j < 3; ++j) {
            const double n = 1000.0 + 400.0 * j;
            const Coefficients coef = a.speed(j);
            for (int k = 0; k <= 60; ++k) {
                const double q = c.bilog ? std::pow(10.0, std::log10(qa) + std::log10(qb / qa) / 60 * k)
                                         : qa + (qb - qa) / 60 * k;
                if (q <= 1.5 * n * 1.0001 || q >= 9.0 * n * 0.9999) continue;
                const double p = poly(coef, q) * 1.2 / kRef;
                EXPECT_TRUE(hasEnd(speed, axis(q * c.cq), axis(p * c.cp), 1e-5)) << "curve " << j << " sample " << k;
                ++checked;
            }
            // Its own start point and end point.
            EXPECT_TRUE(hasEnd(speed, axis(1.5 * n * c.cq), axis(poly(coef, 1.5 * n) * 1.2 / kRef * c.cp), 1e-5));
            EXPECT_TRUE(hasEnd(speed, axis(9.0 * n * c.cq), axis(poly(coef, 9.0 * n) * 1.2 / kRef * c.cp), 1e-5));
        }
        EXPECT_GT(checked, 60);
        // The frame: the data area of the stored range.
        const auto boxes = drawn.canvas.ops(Kind::Box);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NEAR(boxes[0].from.x(), c.bilog ? axis(qa * c.cq) : 0.0, 1e-9);
        EXPECT_NEAR(boxes[0].to.x(), axis(qb * c.cq), 1e-9);
    }
}

TEST(DisegnaGrafico, ScaleMarginsAndTitles) {
    const Archive a;
    for (bool bilog : {true, false})
        for (bool totale : {true, false}) {
            SCOPED_TRACE(testing::Message() << "bilog " << bilog << " totale " << totale);
            const Drawn drawn(a, inputs(bilog, totale), fan(), {}, units(0, 0, true));
            ASSERT_TRUE(drawn.ok);
            const auto& d = drawn.d();
            const double qa = d.portata_min_grafico, qb = d.portata_max_grafico;
            const double pa = d.pressione_min_grafico, pb = d.pressione_max_grafico;
            const auto scales = drawn.canvas.ops(Kind::Scale);
            ASSERT_EQ(scales.size(), 1u);
            const double x1 = bilog ? std::log10(qa) - std::log10(qb / qa) / 8 : -qb / 8;
            const double x2 = bilog ? std::log10(qb) + std::log10(qb / qa) / 8 : qb + qb / 8;
            const double y1 = bilog ? std::log10(pa) - std::log10(pb / pa) / 8.5 : -pb / 8.5;
            const double y2 = bilog ? std::log10(pb) + std::log10(pb / pa) / 8.5 : pb + pb / 8.5;
            EXPECT_NEAR(scales[0].from.x(), x1, 1e-4 * std::max(1.0, std::fabs(x1)));
            EXPECT_NEAR(scales[0].from.y(), y2, 1e-4 * std::max(1.0, std::fabs(y2)));
            EXPECT_NEAR(scales[0].to.x(), x2, 1e-4 * std::max(1.0, std::fabs(x2)));
            EXPECT_NEAR(scales[0].to.y(), y1, 1e-4 * std::max(1.0, std::fabs(y1)));
            EXPECT_EQ(drawn.texts(totale ? " Ptot [Pa]" : " Pstat [Pa]").size(), 1u);
            EXPECT_EQ(drawn.texts("     [rpm]").size(), 1u);
            const auto hp = drawn.texts(" [hp]");
            ASSERT_EQ(hp.size(), 1u);
            EXPECT_EQ(hp[0].colour, pal(9));
            EXPECT_EQ(drawn.texts(bilog ? " Lws [dB(A)]" : "Lws [dB(A)]").size(), 1u);
            EXPECT_EQ(drawn.canvas.ops().front().kind, Kind::Clear);
        }
}

TEST(DisegnaGrafico, CurveLabels) {
    const Archive a;
    // Logarithmic ducted chart: the other families' labels.
    {
        const Drawn drawn(a, inputs(true, true), fan(), {}, units(0, 0, true));
        // 7.5 kW in hp with one decimal: 7.5 x 1.341 = 10.0575.
        const auto power = drawn.texts("10.1");
        ASSERT_EQ(power.size(), 1u);
        EXPECT_EQ(power[0].colour, pal(9));
        EXPECT_EQ(drawn.texts("0.75 ").size(), 1u);  // efficiency, with its 0
    }
    {
        const Drawn drawn(a, inputs(false, true), fan());
        EXPECT_EQ(drawn.texts("7.5").size(), 1u);
    }
}

// A label whose place is taken moves along its own curve, the first kept
// where it belongs: three efficiency curves end at the chart's top, two of
// them a hair apart, on the data sheet's small box and on a big one. Every
// label stays inside the data area, none over another.
TEST(DisegnaGrafico, CrowdedLabelsKeepTheFirstAndMoveTheOverlapAlongItsCurve) {
    Archive a;
    setCurve(a.rec.curve_rendimento[1], 0.8, {100, 0, 5e-6, 0, 0, 0}, 2000, 13900);
    setCurve(a.rec.curve_rendimento[2], 0.85, {100, 0, 5e-6, 0, 0, 0}, 2000, 9000);
    for (const QSizeF size : {QSizeF(352, 309), QSizeF(1400, 1000)}) {
        SCOPED_TRACE(size.width());
        for (bool bilog : {true, false}) {
            charts::RecordingCanvas canvas(size);
            charts::StatoGrafico state;
            state.ricalcola_famiglie = -1;
            ASSERT_TRUE(charts::disegna_grafico(canvas, state, inputs(bilog, true), units(), fan(), a.rec, {}));
            auto count = [&](const char* text) {
                int n = 0;
                for (const CanvasOp& op : canvas.ops(Kind::Text)) n += op.text == QLatin1String(text);
                return n;
            };
            EXPECT_EQ(count("0.75 "), 1) << bilog;
            EXPECT_EQ(count("0.8 "), 1) << bilog;  // its place at the top taken by 0.75
            EXPECT_EQ(count("0.85 "), 1) << bilog;
            EXPECT_EQ(text_layout::faults(canvas, charts::RecordingCanvas::kCharWidth), std::vector<std::string>{});
            const CanvasOp frame = canvas.ops(Kind::Box).front();
            const QRectF area = QRectF(frame.deviceFrom, frame.deviceTo).normalized();
            for (const text_layout::Placed& p : text_layout::placedTexts(canvas))
                if (p.text.rfind("0.", 0) == 0) {
                    EXPECT_TRUE(area.contains(p.ink)) << p.text;
                }
        }
    }
}

// Speed labels: at the curve's left end on a linear chart or with a free
// outlet (when the curve starts between two samples), else at its right end;
// a curve that reaches the chart's last sample is labelled there in every case.
// The speed curves run from 1.5 n to 9 n for n = 1000, 1400 and 1800 rpm, so
// the chart spans 1500..16200 m3/h: the 1000 rpm curve starts on the first
// sample and ends inside, the 1400 rpm curve starts and ends between samples,
// the 1800 rpm curve starts between samples and reaches the last one.
TEST(DisegnaGrafico, SpeedLabelsAtBothEnds) {
    const Archive a;
    const double qa = 1500.0, qb = 9.0 * 1800.0;
    for (bool bilog : {true, false})
        for (bool libera : {false, true}) {
            SCOPED_TRACE(testing::Message() << "bilog " << bilog << " free outlet " << libera);
            charts::IngressiGrafico in = inputs(bilog, true);
            in.uscita_libera = libera;
            const Drawn drawn(a, in, fan());
            ASSERT_TRUE(drawn.ok);
            auto axis = [&](double v) { return bilog ? std::log10(v) : v; };
            const double edge = axis(qb);
            const bool a_sinistra = !bilog || libera;
            auto campione = [&](int k) { return bilog ? qa * std::pow(qb / qa, k / 60.0) : qa + (qb - qa) * k / 60.0; };
            auto su_campione = [&](double q) {
                for (int k = 0; k <= 60; ++k)
                    if (std::fabs(campione(k) - q) < 1e-6 * q) return true;
                return false;
            };
            // Where each curve's leaders must start: (x, y) on the chart's scale.
            std::vector<std::pair<double, double>> attesi;
            for (int j = 0; j < 3; ++j) {
                const double n = 1000.0 + 400.0 * j, q1 = 1.5 * n, q2 = 9.0 * n;
                const Coefficients coef = a.speed(j);
                const bool fino_al_bordo = q2 >= qb * (1 - 1e-9);
                std::size_t numero = 0;
                if (a_sinistra && !su_campione(q1)) {
                    // Anchored at the start air volume, at the first sample's pressure inside the curve.
                    int k = 0;
                    while (campione(k) < q1) ++k;
                    const double q = campione(k);
                    attesi.emplace_back(axis(q1), axis(poly(coef, q) * 1.2 / kRef));
                    ++numero;
                }
                if (fino_al_bordo || !a_sinistra) {
                    attesi.emplace_back(axis(q2), axis(poly(coef, q2) * 1.2 / kRef));
                    ++numero;
                }
                const QString t = QString::number(n) + QLatin1Char(' ');
                const auto labels = drawn.texts(t);
                EXPECT_EQ(labels.size(), numero) << "curve " << n;
                for (const CanvasOp& op : labels) EXPECT_NEAR(op.from.x(), edge, 1e-6);
            }
            // The green leaders start at the anchors and run to the frame's right edge.
            const auto leaders = drawn.lines(pal(10), 1);
            ASSERT_EQ(leaders.size(), attesi.size());
            for (const auto& [x, y] : attesi) {
                bool trovato = false;
                for (const CanvasOp& op : leaders)
                    if (std::fabs(op.from.x() - x) <= 1e-4 * std::max(1.0, std::fabs(x)) &&
                        std::fabs(op.from.y() - y) <= 1e-4 * std::max(1.0, std::fabs(y)) &&
                        std::fabs(op.to.x() - edge) <= 1e-6 * std::max(1.0, std::fabs(edge)))
                        trovato = true;
                EXPECT_TRUE(trovato) << "leader from " << x << ", " << y;
            }
        }
}

// A speed curve that starts exactly on the first sample and ends on the last
// one gets no start label anywhere, and its end label on every chart kind.
TEST(DisegnaGrafico, SpeedCurveFromFirstToLastSampleIsLabelledAtItsEnd) {
    Archive a;
    std::memset(&a.rec.curve_giri[1], 0, 2 * sizeof(CurvaRecord));
    std::memset(a.rec.curve_potenza, 0, sizeof a.rec.curve_potenza);
    std::memset(a.rec.curve_rumore, 0, sizeof a.rec.curve_rumore);
    std::memset(a.rec.curve_rendimento, 0, sizeof a.rec.curve_rendimento);
    for (bool bilog : {true, false})
        for (bool libera : {false, true}) {
            SCOPED_TRACE(testing::Message() << "bilog " << bilog << " free outlet " << libera);
            charts::IngressiGrafico in = inputs(bilog, true);
            in.uscita_libera = libera;
            const Drawn drawn(a, in, fan());
            ASSERT_TRUE(drawn.ok);
            ASSERT_NEAR(drawn.d().portata_min_grafico, 1500.0, 1e-6);
            ASSERT_NEAR(drawn.d().portata_max_grafico, 9000.0, 1e-6);
            EXPECT_EQ(drawn.texts("1000 ").size(), 1u);
            const auto leaders = drawn.lines(pal(10), 1);
            ASSERT_EQ(leaders.size(), 1u);
            EXPECT_NEAR(leaders[0].from.x(), bilog ? std::log10(9000.0) : 9000.0, 1e-4);
        }
}

TEST(DisegnaGrafico, DutyPointMarks) {
    const Archive a;
    // Duty point on the 1400 rpm curve at 8000 m3/h.
    const double q = 8000.0;
    const double pt = poly(a.speed(1), q) * 1.2 / kRef;
    struct Case {
        bool bilog;
        double ps;  // static pressure of the duty point
        bool staticMarks;
    };
    const Case cases[] = {{false, pt - 150.0, true}, {true, pt - 150.0, true}, {true, 0.0, false},
                          {true, -20.0, false}, {false, -20.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bilog " << c.bilog << " ps " << c.ps);
        const Drawn drawn(a, inputs(c.bilog, true), fan(q, pt, c.ps));
        ASSERT_TRUE(drawn.ok);
        auto axis = [&](double v) { return c.bilog ? std::log10(v) : v; };
        const double left = c.bilog ? std::log10(drawn.d().portata_min_grafico) : 0.0;
        const double bottom = c.bilog ? std::log10(drawn.d().pressione_min_grafico) : 0.0;
        const double x = axis(q), t = axis(pt);
        const auto magenta = drawn.lines(pal(13), 2);
        const auto blue = drawn.lines(pal(9), 2);
        // The total point: horizontal from the left edge, and the vertical's continuation.
        EXPECT_TRUE(hasEnd(blue, left, t, 1e-6));
        EXPECT_TRUE(hasEnd(blue, x, t, 1e-6));
        EXPECT_TRUE(hasEnd(magenta, x, bottom, 1e-6));  // the vertical starts at the bottom
        std::vector<CanvasOp> red, darkBlue;
        for (const CanvasOp& op : drawn.canvas.ops(Kind::Circle)) (op.colour == pal(12) ? red : darkBlue).push_back(op);
        ASSERT_EQ(darkBlue.size(), 5u);
        const double step = drawn.d().passo_x;
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(darkBlue[i].radius, step / (3.0 + 0.5 * i), 1e-6 * step);
            EXPECT_NEAR(darkBlue[i].from.x(), x, 1e-6 * std::fabs(x));  // centred on the duty point
            EXPECT_NEAR(darkBlue[i].from.y(), t, 1e-6 * std::fabs(t));
        }
        if (c.staticMarks) {
            const double s = axis(c.ps);
            EXPECT_TRUE(hasEnd(magenta, left, s, 1e-6));
            EXPECT_TRUE(hasEnd(magenta, x, s, 1e-6));
            ASSERT_EQ(red.size(), 5u);
            for (const CanvasOp& ring : red) {
                EXPECT_NEAR(ring.from.x(), x, 1e-6 * std::fabs(x));
                EXPECT_NEAR(ring.from.y(), s, 1e-6 * std::max(1.0, std::fabs(s)));
            }
        } else {
            // No logarithm: no static cross-hair and no rings, nothing off at the far bottom.
            EXPECT_TRUE(red.empty());
            for (const CanvasOp& op : magenta) EXPECT_GE(op.to.y(), bottom - 1e-9);
        }
        // The system curve through the duty point, in olive: p = pt (Q / q)^2 inside the chart.
        const auto olive = drawn.lines(pal(6), 2);
        ASSERT_GT(olive.size(), 10u);
        int inside = 0;
        for (const CanvasOp& op : olive) {
            const double qx = c.bilog ? std::pow(10.0, op.to.x()) : op.to.x();
            const double py = c.bilog ? std::pow(10.0, op.to.y()) : op.to.y();
            if (py <= drawn.d().pressione_min_grafico * 1.0001 || py >= drawn.d().pressione_max_grafico) continue;
            EXPECT_NEAR(py, pt * (qx / q) * (qx / q), 1e-4 * py);
            ++inside;
        }
        EXPECT_GT(inside, 5);
        if (c.bilog) {
            // On the logarithmic total chart: a straight line of slope 2
            // through the duty point, vertex after vertex inside the frame.
            int segmenti = 0;
            for (std::size_t i = 1; i < olive.size(); ++i) {
                const QPointF a = olive[i].from, b = olive[i].to;
                if (b.x() - a.x() < 1e-9) continue;
                if (std::min(a.y(), b.y()) <= bottom + 1e-9) continue;
                if (std::max(a.y(), b.y()) >= std::log10(drawn.d().pressione_max_grafico) - 1e-9) continue;
                EXPECT_NEAR((b.y() - a.y()) / (b.x() - a.x()), 2.0, 1e-4) << i;  // drawn in single precision
                EXPECT_NEAR(b.y() - t, 2.0 * (b.x() - x), 1e-5) << i;
                ++segmenti;
            }
            EXPECT_GT(segmenti, 5);
        }
    }
    // No duty point: no marks, no system curve.
    const Drawn none(a, inputs(true, true), fan());
    EXPECT_TRUE(none.canvas.ops(Kind::Circle).empty());
    EXPECT_TRUE(none.lines(pal(6), 2).empty());
}

TEST(DisegnaGrafico, NothingToChartClearsTheSurface) {
    // A fan drawn first, then one with no curves at all on the same surface:
    // the surface is cleared, the first fan's chart does not stay.
    Archive empty;
    for (int i = 0; i < 3; ++i) empty.rec.curve_giri[i].parametro = 0;
    empty.rec.curve_potenza[0].parametro = 0;
    empty.rec.curve_rumore[0].parametro = 0;
    empty.rec.curve_rendimento[0].parametro = 0;
    Drawn drawn(Archive(), inputs(true, true), fan());
    ASSERT_TRUE(drawn.ok);
    drawn.canvas.forget();
    drawn.state.ricalcola_famiglie = -1;
    EXPECT_FALSE(charts::disegna_grafico(drawn.canvas, drawn.state, inputs(true, true), units(), fan(), empty.rec, {}));
    ASSERT_EQ(drawn.canvas.ops().size(), 1u);
    EXPECT_EQ(drawn.canvas.ops().front().kind, Kind::Clear);

    // A redraw without any recalculation before it has nothing to draw either.
    charts::RecordingCanvas canvas;
    charts::StatoGrafico state;
    EXPECT_FALSE(charts::disegna_grafico(canvas, state, inputs(true, true), units(), fan(), Archive().rec, {}));
    ASSERT_EQ(canvas.ops().size(), 1u);
    EXPECT_EQ(canvas.ops().front().kind, Kind::Clear);
}

TEST(DisegnaGrafico, ADamagedNegativeRangeStartStaysOnTheLinearChart) {
    // A damaged archive can give the chart's air volume or pressure range a
    // start far below 0 (a few thousand, or 1e297 from curves of 1e-62 rpm
    // and 1e58 coefficients). The linear axes run from the origin; no text or
    // line may land at an infinite place on the surface.
    struct Case {
        double q0, p0;
    };
    for (const Case c : {Case{-8e297, 0}, Case{0, -8e297}, Case{-1e4, -1e4}}) {
        Drawn drawn(Archive(), inputs(false, true), fan());
        ASSERT_TRUE(drawn.ok);
        drawn.state.dati_grafico.portata_min_grafico = c.q0;
        drawn.state.dati_grafico.pressione_min_grafico = c.p0;
        drawn.canvas.forget();
        drawn.state.ricalcola_famiglie = 0;  // a repaint: the damaged range is drawn as it stands
        ASSERT_TRUE(charts::disegna_grafico(drawn.canvas, drawn.state, inputs(false, true), units(), fan(),
                                            Archive().rec, {}));
        EXPECT_FALSE(drawn.texts(QStringLiteral("[m3/h]")).empty());
        const QRectF surface = QRectF(0, 0, 800, 600).adjusted(-800, -600, 800, 600);
        for (const CanvasOp& op : drawn.canvas.ops()) {
            if (op.kind != Kind::Text && op.kind != Kind::Line) continue;
            EXPECT_TRUE(surface.contains(op.deviceFrom) && surface.contains(op.deviceTo))
                << c.q0 << "/" << c.p0 << " kind " << int(op.kind) << " [" << op.text.toStdString() << "] at "
                << op.deviceFrom.x() << ", " << op.deviceFrom.y();
        }
    }
}

TEST(DisegnaGrafico, RedrawForANewDutyPointKeepsTheCurves) {
    const Archive a;
    Drawn drawn(a, inputs(true, true), fan());
    const auto before = drawn.lines(pal(0), 2);
    drawn.state.ricalcola_famiglie = 0;
    drawn.canvas.forget();
    const double q = 8000.0, pt = poly(a.speed(1), q) * 1.2 / kRef;
    ASSERT_TRUE(charts::disegna_grafico(drawn.canvas, drawn.state, inputs(true, true), units(), fan(q, pt, pt - 100),
                                        a.rec, {}));
    const auto after = drawn.lines(pal(0), 2);
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].to, after[i].to);
    EXPECT_EQ(drawn.canvas.ops(Kind::Circle).size(), 10u);
}

// A redraw draws the constant-sound lines the library gave at the last
// recalculation without asking it again; a recalculation asks again.
TEST(ConstantSound, RedrawReusesTheLinesUntilTheNextRecalculation) {
    const Archive a;
    FakeLibrary lib;
    lib.points = {{4000, 900}, {6000, 700}, {9000, 400}};
    lib.count = 3;
    Drawn drawn(a, inputs(false, true), fan(), lib.fn());
    ASSERT_TRUE(drawn.ok);
    ASSERT_EQ(lib.calls, 1);
    const auto first = drawn.lines(pal(12), 1);
    ASSERT_FALSE(first.empty());

    const auto ridisegna = [&](int16_t ricalcola) {
        drawn.canvas.forget();
        drawn.state.ricalcola_famiglie = ricalcola;
        return charts::disegna_grafico(drawn.canvas, drawn.state, inputs(false, true), units(), fan(), a.rec, lib.fn());
    };
    lib.points = {{5000, 800}, {7000, 600}, {9000, 300}};  // what a second call would answer
    ASSERT_TRUE(ridisegna(0));
    EXPECT_EQ(lib.calls, 1);
    const auto again = drawn.lines(pal(12), 1);
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(again[i].to, first[i].to);

    ASSERT_TRUE(ridisegna(-1));
    EXPECT_EQ(lib.calls, 2);
    EXPECT_NE(drawn.lines(pal(12), 1).back().to, first.back().to);

    // Another fan of the same chart state is never drawn with the first one's lines.
    Archive other;
    std::memcpy(other.rec.nome, "AB 500 2          ", 18);
    drawn.canvas.forget();
    drawn.state.ricalcola_famiglie = 0;
    ASSERT_TRUE(charts::disegna_grafico(drawn.canvas, drawn.state, inputs(false, true), units(), fan(), other.rec,
                                        lib.fn()));
    EXPECT_EQ(lib.calls, 3);
}

TEST(ConstantSound, LinesFromTheLibraryInDisplayUnits) {
    const Archive a;
    FakeLibrary lib;
    // Points in m3/h and Pa; the last two fall below the chart on a static chart.
    lib.points = {{4000, 900}, {6000, 700}, {9000, 400}, {12000, 5}, {14000, 1}};
    lib.count = 5;
    const double cq = 1.0 / 3600.0, cp = 1.0 / 9.80665;
    for (bool totale : {true, false}) {
        SCOPED_TRACE(testing::Message() << "totale " << totale);
        lib.calls = 0;
        const Drawn drawn(a, inputs(false, totale, cq, cp), fan(), lib.fn(), units(1, 2));
        ASSERT_TRUE(drawn.ok);
        EXPECT_EQ(lib.calls, 1);
        EXPECT_EQ(lib.name, "AB 400 2");
        EXPECT_EQ(lib.level, 80.0f);
        EXPECT_EQ(lib.steps, 20);
        EXPECT_EQ(lib.installation, 2);
        EXPECT_EQ(lib.side, 1);
        EXPECT_FLOAT_EQ(lib.density, 1.2f);
        const auto red = drawn.lines(pal(12), 1);
        ASSERT_EQ(red.size(), 5u);  // the first point and four lines
        EXPECT_EQ(red[0].kind, Kind::Point);
        const double bottom = drawn.d().pressione_min_grafico;
        for (std::size_t i = 0; i < lib.points.size(); ++i) {
            const double q = lib.points[i].first;
            double p = lib.points[i].second;
            if (!totale) {
                // Outlet velocity of two fans of 0.25 m2, ducted.
                const double v = q / 3600.0 / 0.5;
                p = (p - v * v * kRef / 2) * cp;
                if (p < bottom) p = bottom;  // the first point too
            } else {
                p *= cp;
            }
            EXPECT_NEAR(red[i].to.x(), q * cq, 1e-6) << i;
            EXPECT_NEAR(red[i].to.y(), p, 1e-3) << i;
        }
        // At the line's end (its top-left corner there), or right beside it
        // where that would leave the data area, as at the end on the
        // total-pressure chart's bottom edge.
        const auto label = drawn.texts("80 ");
        ASSERT_EQ(label.size(), 1u);
        const QPointF end = red.back().to;
        const double h = drawn.canvas.textHeight("80");
        EXPECT_NEAR(label[0].from.x(), end.x(), drawn.canvas.textGap());
        EXPECT_NEAR(label[0].from.y(), end.y(), 1.5 * h);
        const CanvasOp frame = drawn.canvas.ops(Kind::Box).front();
        const QRectF area = QRectF(frame.deviceFrom, frame.deviceTo).normalized();
        for (const text_layout::Placed& p : text_layout::placedTexts(drawn.canvas))
            if (p.text == "80") {
                EXPECT_TRUE(area.contains(p.ink));
            }
    }
}

TEST(ConstantSound, BadCountsAndStatusDrawNoLine) {
    const Archive a;
    struct Case {
        float count;
        int16_t status;
        std::size_t drawn;  // red points and lines of the line
    };
    const Case cases[] = {
        {3, 0, 3},        {3, 2, 0},  // a fan not found: nothing, whatever the count says
        {3, 3, 0},        {0, 0, 0},   {-4, 0, 0},
        {101, 0, 0},      {1e9f, 0, 0}, {std::nanf(""), 0, 0},
        {80, 0, 60},  // more than the chart keeps: the first 60
        {2.5f, 0, 2},     {3.5f, 0, 4},  // halves to even
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " status " << c.status);
        FakeLibrary lib;
        lib.count = c.count;
        lib.status = c.status;
        for (int i = 0; i < 100; ++i) lib.points.push_back({3000.0f + 100.0f * i, 1500.0f - 10.0f * i});
        const Drawn drawn(a, inputs(true, true), fan(), lib.fn());
        ASSERT_TRUE(drawn.ok);
        EXPECT_EQ(drawn.lines(pal(12), 1).size(), c.drawn);
        EXPECT_EQ(drawn.texts("80 ").size(), c.drawn > 0 ? 1u : 0u);
    }
    // Without a library binding there are no lines and the rest is drawn.
    const Drawn unbound(a, inputs(true, true), fan(), {});
    EXPECT_TRUE(unbound.ok);
    EXPECT_TRUE(unbound.lines(pal(12), 1).empty());
}

TEST(ValoriDaPunto, DeviceToChartValues) {
    charts::RecordingCanvas canvas(QSizeF(400, 300));
    canvas.setScale(2.0, 4.0, 5.0, 1.0);  // decades 100..100000 m3/h, 10..10000 Pa
    const auto scale = canvas.userScale();
    const auto log = charts::valori_da_punto(scale, true, canvas.toDevice(3.0, 2.0));
    ASSERT_TRUE(log);
    EXPECT_NEAR(log->first, 1000.0, 1e-6);
    EXPECT_NEAR(log->second, 100.0, 1e-9);
    const auto lin = charts::valori_da_punto(scale, false, QPointF(400, 0));
    ASSERT_TRUE(lin);
    EXPECT_NEAR(lin->first, 5.0, 1e-12);
    EXPECT_NEAR(lin->second, 4.0, 1e-12);
}

namespace {

// A constant-sound line by the demo archive's sound rule Lw = 10 log Q + 20 log p + C,
// with C from the archive's own record (its first sound curve passes the chart's middle).
struct DemoSound {
    double constant = 0;
    double qmin = 0, qmax = 0, pmax = 0;  // the fan's field: points outside are left out
    void operator()(const char*, const float* db, float*, const float*, float* p, float* q, const int16_t* n,
                    const int16_t*, const int16_t*, const float*, int16_t* codice) const {
        const int steps = *n;
        int count = 0;
        for (int i = 0; i <= steps; ++i) {
            const double flow = qmin * std::pow(qmax / qmin, double(i) / steps);
            const double pressure = std::pow(10.0, (*db - constant - 10.0 * std::log10(flow)) / 20.0);
            if (pressure > pmax || pressure < pmax / 50) continue;
            ++count;
            q[count] = float(flow);
            p[count] = float(pressure);
        }
        p[0] = float(count);
        *codice = 0;
    }
};

}  // namespace

TEST(DemoArchive, RendersAFamilyChart) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    QGuiApplication app(argc, argv);
    auto s = std::make_unique<soffil::Stato>();
    s->cartella_archivi = QStringLiteral(SOFFIL_BIN_DIR "/Orvesta_it");
    soffil::inizializza_conversioni(*s);
    s->nomi_portata = {"m³/h", "m³/s", "l/s", "cfm"};
    s->nomi_pressione = {"Pa", "N/m²", "mm wg", "in wg"};
    soffil::FanRecord scheda;
    scheda.nome = QStringLiteral("CBR 400 S");
    scheda.densita = 1.2f;
    soffil::leggi_record_dat(*s, scheda);
    ASSERT_GT(scheda.n_record, 0) << "demo fan missing";
    const ArchivioRecord& rec = s->record_dat;
    ASSERT_NE(+rec.curve_giri[0].parametro, 0.0);

    for (bool bilog : {true, false}) {
        charts::StatoGrafico state;
        state.ricalcola_famiglie = -1;
        FanRecord lib = soffil::toLibrary(scheda);
        // A duty point on the middle speed curve.
        const CurvaRecord& mid = rec.curve_giri[1];
        const double q = std::sqrt(mid.portata_min * mid.portata_max);
        double p = 0, qn = 1;
        for (int i = 0; i < 6; ++i) p += mid.coeff[i] * qn, qn *= q;
        lib.portata = float(q);
        lib.pressione_totale = float(p * 1.2 / kRef);
        lib.pressione_statica = float(p * 1.2 / kRef * 0.8);
        DemoSound sound;
        sound.qmin = rec.curve_giri[0].portata_min;
        for (const CurvaRecord& c : rec.curve_giri)
            if (c.parametro != 0) {
                sound.qmax = std::max(sound.qmax, c.portata_max);
                sound.pmax = std::max(sound.pmax, c.coeff[0]);
            }
        sound.constant = rec.curve_rumore[0].parametro - 10.0 * std::log10(q) - 20.0 * std::log10(p * 0.6);

        QImage image(900, 680, QImage::Format_ARGB32);
        image.fill(Qt::white);
        bool ok = false;
        {
            QPainter painter(&image);
            painter.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
            charts::PainterCanvas canvas(painter, QRectF(0, 0, 900, 680));
            ok = charts::disegna_grafico(canvas, state, charts::ingressi_programma(*s, bilog, true, false),
                                         charts::unita_programma(*s), lib, rec, sound);
        }
        ASSERT_TRUE(ok);
        QDir().mkpath(QStringLiteral(SOFFIL_TEST_TMP));
        const QString path = QStringLiteral(SOFFIL_TEST_TMP "/") +
                             (bilog ? QStringLiteral("family_chart_log.png") : QStringLiteral("family_chart_lin.png"));
        ASSERT_TRUE(image.save(path));
        EXPECT_GT(QFileInfo(path).size(), 0);
    }
}
