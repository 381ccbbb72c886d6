// The data of the family chart from a hand-made archive record: sampling,
// closure at the curves' ends, density scaling, ranges, units and the system
// curves, checked against values computed here.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "Calcolo2.h"
#include "ChartFixture.h"

namespace {

using namespace chart_fixture;

// Twin fan, outlet 0.25 m2 each, free-outlet factor 0.8.
struct Archive {
    ArchivioRecord rec;
    Archive() {
        // Zeroing first leaves every curve slot not set below with zero parameter, range and
        // coefficients, so each family ends after the curves this constructor fills.
        std::memset(&rec, 0, sizeof rec);
        std::memcpy(rec.nome, "AB 400 2          ", 18);
        rec.area_uscita = 0.25;
        rec.parametri_archivio[5] = 2.0f;
        // Free-outlet factor: CalcolaFamiglie expects s.fattore_pd to take this value, 0.8 as a
        // float, only when the inputs ask for a free outlet, and 1.0 otherwise.
        rec.parametri_archivio[9] = 0.8f;
        // Three speed curves at n = 1000, 1400 and 1800, each valid from 1.5 n to 9 n: 1500–9000,
        // 2100–12600 and 2700–16200. The outer ends give the chart's air-volume range of
        // 1500–16200.
        for (int i = 0; i < 3; ++i) {
            const double n = 1000.0 + 400.0 * i;
            setCurve(rec.curve_giri[i], n, speedCurve(n), 1.5 * n, 9.0 * n);
        }
        setCurve(rec.curve_potenza[0], 2.2, {1400, -0.1, 0, 0, 0, 0}, 3000, 12000);
        setCurve(rec.curve_potenza[1], 5.5, {1800, -0.1, 0, 0, 0, 0}, 5000, 15000);
        setCurve(rec.curve_rumore[0], 80, {}, 100, 30000);  // never sets the chart's range
        setCurve(rec.curve_rumore[1], 85, {}, 100, 30000);
        // Rising 100 + 5e-6 q², so its lowest value is at its start: 100 + 5e-6 × 2000² = 120.
        // Several tests use this as the chart's bottom.
        setCurve(rec.curve_rendimento[0], 0.75, {100, 0, 5e-6, 0, 0, 0}, 2000, 14000);
    }
    // Copies the six coefficients of one stored curve. Family 0 holds speeds, 1 power, 2 noise and
    // 3 efficiency, as the cases in CampoCurve show.
    Coefficients coefficients(int family, int curve) const {
        const CurvaRecord& r = charts::blocco_famiglia(rec, family)[curve];
        Coefficients c;
        for (int i = 0; i < 6; ++i) c[i] = r.coeff[i];
        return c;
    }
};

// The fan record is zeroed, so air volume and pressure stay 0 unless a test sets them. The density
// scales the chart's pressures by density / kRef.
FanRecord catalogueFan(float density = 1.2f) {
    FanRecord f;
    std::memset(&f, 0, sizeof f);
    std::memcpy(f.nome, "AB 400 2          ", 18);
    f.densita = density;
    return f;
}

// cq and cp multiply air volumes and pressures for display; 1 keeps the record's own units.
charts::IngressiGrafico inputs(bool bilog, bool totale, double cq = 1.0, double cp = 1.0, bool free = false) {
    charts::IngressiGrafico in;
    in.bilog = bilog;
    in.totale = totale;
    in.uscita_libera = free;
    in.fattore_portata = cq;
    in.fattore_pressione = cp;
    return in;
}

// One of 61 sample positions, k = 0..60, between qa and qb: geometric on a bilog chart, even steps
// otherwise. For 1500–16200 at k = 30 this is 1500 × √10.8 ≈ 4929 on the log chart and 8850 on the
// linear one.
double sampleQ(bool bilog, double qa, double qb, int k) {
    return bilog ? qa * std::pow(qb / qa, k / 60.0) : qa + (qb - qa) * k / 60.0;
}

// Dynamic pressure of the twin fan at the reference density.
double dynamic(double q, double factor) {
    // Converts m³/h to m³/s and divides by both outlets' area. For example, q = 9000 gives 2.5 /
    // 0.5 = 5 m/s and a dynamic pressure of 12.5 kRef × factor.
    const double v = q / 3600.0 / (2 * 0.25);
    return 0.5 * kRef * v * v * factor;
}

void expectAllFinite(const charts::GraficoDati& d) {
    // Family 2, the noise curves, is skipped. It never takes part in the pressure samples checked
    // here.
    for (int f : {0, 1, 3})
        for (int j = 0; j <= d.ultima_curva[f]; ++j) {
            EXPECT_TRUE(std::isfinite(d.portata_min_curva[f][j]) && std::isfinite(d.portata_max_curva[f][j]));
            for (float v : d.valori_curva[f][j]) EXPECT_TRUE(std::isfinite(v)) << f << "/" << j;
        }
    for (double v : {d.portata_min_grafico, d.portata_max_grafico, d.pressione_min_grafico, d.pressione_max_grafico})
        EXPECT_TRUE(std::isfinite(v));
}

}  // namespace

TEST(CampoCurve, LastCurveAndRangeOfEachFamily) {
    Archive a;
    // With the noise curves cleared, family 2 has no curve. Its range keeps the untouched start
    // values 1e8 and 0, as the case table expects.
    std::memset(&a.rec.curve_rumore, 0, sizeof a.rec.curve_rumore);
    // Fifteen efficiency curves with ranges narrowing by 1 m³/h each. The family range comes from
    // the widest, j = 0: 1000–8000.
    for (int j = 0; j < 15; ++j) setCurve(a.rec.curve_rendimento[j], 0.5 + j / 100.0, {100, 0, 0, 0, 0, 0}, 1000 + j, 8000 - j);
    a.rec.curve_potenza[1].parametro = 0.0;  // ends the family; what follows is ignored
    setCurve(a.rec.curve_potenza[2], 9.9, {}, 10, 99999);

    charts::GraficoDati d;
    const struct {
        int family;
        int last;
        double qmin, qmax;
    } cases[] = {{0, 2, 1500, 16200}, {1, 0, 3000, 12000}, {2, -1, 1e8, 0}, {3, 14, 1000, 8000}};
    for (const auto& c : cases) {
        EXPECT_EQ(charts::campo_curve(d, c.family, charts::blocco_famiglia(a.rec, c.family)), c.last) << c.family;
        EXPECT_EQ(d.portata_min_famiglia[c.family], c.qmin) << c.family;
        EXPECT_EQ(d.portata_max_famiglia[c.family], c.qmax) << c.family;
    }
    // The middle speed curve keeps its own range, 1.5 × 1400 to 9 × 1400.
    EXPECT_EQ(d.portata_min_curva[0][1], 2100.0);
    EXPECT_EQ(d.portata_max_curva[0][1], 12600.0);
}

// Codes and closures on a linear chart from 0 to 6000 m3/h: sample k lies at 100 k.
TEST(CampionaFamiglia, CodesAndClosureAtTheCurvesEnds) {
    Archive a;
    // Falling pressure 1000 − 1e-5 q², which is 990 at q = 1000 and 750 at q = 5000.
    const Coefficients c = {1000, 0, -1e-5, 0, 0, 0};
    setCurve(a.rec.curve_giri[0], 1, c, 1050, 4950);  // between samples
    setCurve(a.rec.curve_giri[1], 2, c, 1000, 5000);  // on samples
    a.rec.curve_giri[2].parametro = 0.0;

    charts::StatoGrafico s;
    // At the reference density there is no scaling, so the samples equal the raw polynomial
    // values.
    s.densita_grafico = kRef;
    // Starts high so that the sampling can only lower it to the smallest value met.
    s.pmin_curve = 1e8;
    charts::GraficoDati& d = s.dati_grafico;
    d.portata_min_grafico = 0;
    d.portata_max_grafico = 6000;
    d.ultima_curva[0] = charts::campo_curve(d, 0, a.rec.curve_giri);
    ASSERT_EQ(d.ultima_curva[0], 1);
    charts::campiona_famiglia(s, false, true, 0, a.rec.curve_giri, 60);

    const float* between = d.valori_curva[0][0];
    // Samples before a curve's start hold −100 and samples after its end hold −200.
    for (int k = 0; k <= 9; ++k) EXPECT_EQ(between[k], -100.0f) << k;
    EXPECT_FLOAT_EQ(between[10], float(poly(c, 1050)));  // the start value
    for (int k = 11; k <= 49; ++k) EXPECT_FLOAT_EQ(between[k], float(poly(c, 100.0 * k))) << k;
    EXPECT_FLOAT_EQ(between[50], float(poly(c, 4950)));  // the end value
    for (int k = 51; k <= 60; ++k) EXPECT_EQ(between[k], -200.0f) << k;

    // Starting on sample 10, it has that sample as first value; the sample
    // before carries the start value as well, as for any curve.
    const float* on = d.valori_curva[0][1];
    EXPECT_EQ(on[8], -100.0f);
    // q = 900 lies before the start of 1000, yet this sample carries the start value. The closure
    // always sits one sample ahead of the first sample inside the range.
    EXPECT_FLOAT_EQ(on[9], float(poly(c, 1000)));
    for (int k = 10; k <= 50; ++k) EXPECT_FLOAT_EQ(on[k], float(poly(c, 100.0 * k))) << k;
    // Sample 50 at q = 5000 is itself inside the range, so the end value moves on to sample 51.
    EXPECT_FLOAT_EQ(on[51], float(poly(c, 5000)));  // first sample past the end
    EXPECT_EQ(on[52], -200.0f);

    // The family's range: curve ends, raw values at the reference density.
    EXPECT_FLOAT_EQ(float(d.pressione_max_famiglia[0]), float(poly(c, 1000)));
    EXPECT_FLOAT_EQ(float(d.pressione_min_famiglia[0]), float(poly(c, 5000)));
    EXPECT_FLOAT_EQ(float(s.pmin_curve), float(poly(c, 5000)));
}

// Every curve of the sampled families on both spacings and both pressures.
TEST(CalcolaFamiglie, SamplesFollowThePolynomialsAtTheChartDensity) {
    const Archive a;
    for (bool bilog : {true, false})
        for (bool totale : {true, false})
            for (bool free : {false, true}) {
                SCOPED_TRACE(testing::Message() << "bilog " << bilog << " totale " << totale << " free " << free);
                charts::StatoGrafico s;
                ASSERT_TRUE(charts::calcola_famiglie(s, inputs(bilog, totale, 1, 1, free), catalogueFan(1.2f), a.rec));
                const charts::GraficoDati& d = s.dati_grafico;
                EXPECT_EQ(d.portata_min_grafico, 1500.0);
                EXPECT_EQ(d.portata_max_grafico, 16200.0);
                // The free-outlet factor is stored as a float, hence the float-to-double
                // comparison.
                EXPECT_EQ(s.fattore_pd, free ? double(0.8f) : 1.0);
                const double scale = 1.2 / kRef;
                const double factor = free ? double(0.8f) : 1.0;
                for (int f : {0, 1, 3})
                    for (int j = 0; j <= d.ultima_curva[f]; ++j) {
                        const Coefficients c = a.coefficients(f, j);
                        const double qmin = charts::blocco_famiglia(a.rec, f)[j].portata_min;
                        const double qmax = charts::blocco_famiglia(a.rec, f)[j].portata_max;
                        // The static pressure is the total minus the dynamic pressure at the
                        // reference density. The whole difference is then scaled to the fan's
                        // density.
                        auto value = [&](double q) { return (poly(c, q) - (totale ? 0.0 : dynamic(q, factor))) * scale; };
                        int inside = 0;
                        for (int k = 0; k <= 60; ++k) {
                            const double q = sampleQ(bilog, 1500, 16200, k);
                            // Samples on or just past the range ends are skipped. Those hold
                            // closure values, not the polynomial at their own q.
                            if (q < qmin * (1 + 1e-12) || q > qmax * (1 - 1e-12)) continue;
                            ++inside;
                            if (value(q) < d.pressione_min_grafico) {  // below the chart
                                // A sample below the chart's bottom is pinned just under it, at
                                // the bottom minus 0.00001.
                                EXPECT_EQ(d.valori_curva[f][j][k], float(d.pressione_min_grafico - 0.00001));
                                continue;
                            }
                            // The relative tolerance covers the rounding to float in valori_curva.
                            EXPECT_NEAR(d.valori_curva[f][j][k], value(q), 2e-6 * std::fabs(value(q))) << f << j << k;
                        }
                        // Each curve must have at least six samples inside its range, so a case
                        // cannot pass with almost nothing checked.
                        EXPECT_GT(inside, 5);
                    }
            }
}

TEST(CalcolaFamiglie, ClosedCurvesAndOffChartMarksOnTheLogChart) {
    const Archive a;
    charts::StatoGrafico s;
    ASSERT_TRUE(charts::calcola_famiglie(s, inputs(true, true), catalogueFan(0.0f), a.rec));
    const charts::GraficoDati& d = s.dati_grafico;
    EXPECT_EQ(s.densita_grafico, kRef);  // no density: the reference one
    const float off = float(d.pressione_min_grafico - 0.00001);
    // The iso-power curve from 5000 to 15000 m3/h.
    const Coefficients c = a.coefficients(1, 1);
    // On this log chart the first sample at or past 5000 is k = 31 (about 5129), and the last at
    // or before 15000 is k = 58 (about 14964).
    int first = -1, last = -1;
    for (int k = 0; k <= 60; ++k) {
        const double q = sampleQ(true, 1500, 16200, k);
        if (q >= 5000 && first < 0) first = k;
        if (q <= 15000) last = k;
    }
    for (int k = 0; k < first - 1; ++k) EXPECT_EQ(d.valori_curva[1][1][k], off) << k;
    // Closures sit at k = 30 and k = 59 and hold the curve's end values, 900 and −100. They are
    // not replaced by the off-chart mark, even where they fall below the chart.
    EXPECT_FLOAT_EQ(d.valori_curva[1][1][first - 1], float(poly(c, 5000)));
    EXPECT_FLOAT_EQ(d.valori_curva[1][1][last + 1], float(poly(c, 15000)));
    for (int k = last + 2; k <= 60; ++k) EXPECT_EQ(d.valori_curva[1][1][k], off) << k;
}

TEST(CalcolaFamiglie, ChartRangesFromTheCurvesEnds) {
    const Archive a;
    const double scale = 1.2 / kRef;
    // The top: the highest speed at its first sample inside its range (the
    // start value before it sets no maximum); the bottom: the start value of
    // the rising iso-efficiency curve.
    const double bottom = poly(a.coefficients(3, 0), 2000);
    for (bool bilog : {true, false}) {
        // The first sample at or past 2700 is k = 15 on the log chart and k = 5 (2725) on the
        // linear one.
        int first = 0;
        while (sampleQ(bilog, 1500, 16200, first) < 2700) ++first;
        const double top = poly(speedCurve(1800), sampleQ(bilog, 1500, 16200, first));
        charts::StatoGrafico s;
        ASSERT_TRUE(charts::calcola_famiglie(s, inputs(bilog, true), catalogueFan(1.2f), a.rec));
        EXPECT_NEAR(s.dati_grafico.pressione_max_grafico, top * scale, 1e-3);
        EXPECT_NEAR(s.dati_grafico.pressione_min_grafico, bottom * scale, 1e-4);
        // The label start is 0 only on the bilog chart with a closed outlet. Both the linear chart
        // and the free outlet give −1.
        EXPECT_EQ(s.dati_grafico.etichetta_giri_inizio, bilog ? 0 : -1);
        EXPECT_TRUE(s.famiglie_pronte);
    }
    // Static on the logarithmic chart: down to the smallest raw total value met.
    charts::StatoGrafico s;
    ASSERT_TRUE(charts::calcola_famiglie(s, inputs(true, false, 1, 1, true), catalogueFan(1.2f), a.rec));
    EXPECT_NEAR(s.dati_grafico.pressione_min_grafico, bottom, 1e-4);
    EXPECT_NEAR(s.pmin_curve, bottom, 1e-4);
    EXPECT_EQ(s.dati_grafico.etichetta_giri_inizio, -1);  // free outlet
}

TEST(CalcolaFamiglie, DisplayUnitsScaleRangesAndSamples) {
    const Archive a;
    // Each display factor must multiply every range and sample. The looser sample tolerance allows
    // for float storage.
    const double cq = 1.0 / 3600.0, cp = 1.0 / 249.089;
    for (bool bilog : {true, false}) {
        charts::StatoGrafico si, shown;
        ASSERT_TRUE(charts::calcola_famiglie(si, inputs(bilog, true), catalogueFan(), a.rec));
        ASSERT_TRUE(charts::calcola_famiglie(shown, inputs(bilog, true, cq, cp), catalogueFan(), a.rec));
        const charts::GraficoDati &d0 = si.dati_grafico, &d1 = shown.dati_grafico;
        EXPECT_NEAR(d1.portata_min_grafico, d0.portata_min_grafico * cq, 1e-12);
        EXPECT_NEAR(d1.portata_max_grafico, d0.portata_max_grafico * cq, 1e-12);
        EXPECT_NEAR(d1.pressione_min_grafico, d0.pressione_min_grafico * cp, 1e-12);
        EXPECT_NEAR(d1.pressione_max_grafico, d0.pressione_max_grafico * cp, 1e-12);
        for (int f : {0, 1, 3}) {
            EXPECT_NEAR(d1.portata_max_famiglia[f], d0.portata_max_famiglia[f] * cq, 1e-12);
            for (int j = 0; j <= d0.ultima_curva[f]; ++j) {
                EXPECT_NEAR(d1.portata_min_curva[f][j], d0.portata_min_curva[f][j] * cq, 1e-12);
                for (int k = 0; k <= 60; ++k)
                    EXPECT_NEAR(d1.valori_curva[f][j][k], d0.valori_curva[f][j][k] * cp, 2e-5) << f << j << k;
            }
        }
    }
}

TEST(CurveImpianto, ParabolaThroughTheDutyPointAndTheLimits) {
    Archive a;
    // 129.6 / 3600² = 1e-5, so this constant is in m³/s and converted here to m³/h.
    a.rec.parametri_archivio[71] = 129.6f;  // k = 1e-5 in m3/h and Pa
    FanRecord fan = catalogueFan(1.2f);
    fan.portata = 6000.0f;
    fan.pressione_totale = 1200.0f;
    charts::StatoGrafico s;
    ASSERT_TRUE(charts::calcola_famiglie(s, inputs(false, true), fan, a.rec));
    charts::calcola_curve_impianto(s, inputs(false, true), fan, a.rec);
    const charts::GraficoDati& d = s.dati_grafico;
    const double pa = d.pressione_min_grafico, pb = d.pressione_max_grafico;

    // System curves form family 4 with three slots. Only the duty point and the archive constant
    // are filled; the third slot stays absent.
    EXPECT_EQ(d.ultima_famiglia, 4);
    EXPECT_EQ(d.ultima_curva[4], 2);
    ASSERT_EQ(d.sistema_presente[0], 1);
    ASSERT_EQ(d.sistema_presente[1], 1);
    EXPECT_EQ(d.sistema_presente[2], 0);
    // The duty-point curve p = k q² through 6000 m³/h and 1200 Pa gives k = 1200 / 36e6 ≈ 3.33e-5.
    const double k0 = 1200.0 / 6000.0 / 6000.0;
    EXPECT_NEAR(d.k_sistema[0], k0, 1e-15);
    EXPECT_NEAR(d.k_sistema[1], 129.6 / 3600.0 / 3600.0, 1e-12);

    // Enters at the bottom and leaves at the top at the exact crossings.
    EXPECT_NEAR(d.portata_min_curva[4][0], std::sqrt(pa / k0), 1e-6);
    EXPECT_NEAR(d.portata_max_curva[4][0], std::sqrt(pb / k0), 1e-6);
    int entry = -1, exit = -1;
    for (int k = 0; k <= 60; ++k) {
        // q is rounded to float to match the precision the stored sample positions are evaluated
        // at.
        const double q = float(sampleQ(false, 1500, 16200, k));
        const double v = q * q * k0;
        if (entry < 0 && v >= pa) entry = k;
        if (v >= pb) {
            exit = k;
            break;
        }
        if (entry >= 0) EXPECT_NEAR(d.valori_curva[4][0][k], v, 1e-3) << k;
        else EXPECT_FLOAT_EQ(d.valori_curva[4][0][k], float(pa)) << k;
    }
    ASSERT_GT(entry, 0);
    ASSERT_GT(exit, entry);
    EXPECT_FLOAT_EQ(d.valori_curva[4][0][entry - 1], float(pa));
    // The first sample past the top holds the top plus 0.1, so the drawn line leaves the chart
    // there.
    EXPECT_FLOAT_EQ(d.valori_curva[4][0][exit], float(pb + 0.1));

    // The limit stays below the top: it runs to the chart's right end.
    EXPECT_NEAR(d.portata_min_curva[4][1], std::sqrt(pa / 1e-5), 1e-3);
    // With k = 1e-5 the curve stays below the top up to 16200, so its range ends at the chart's
    // right end.
    EXPECT_EQ(d.portata_max_curva[4][1], d.portata_max_grafico);
}

TEST(CurveImpianto, StaticChartSubtractsTheDynamicPressure) {
    const Archive a;
    FanRecord fan = catalogueFan(1.2f);
    fan.portata = 6000.0f;
    fan.pressione_totale = 1200.0f;
    charts::StatoGrafico s;
    ASSERT_TRUE(charts::calcola_famiglie(s, inputs(false, false), fan, a.rec));
    charts::calcola_curve_impianto(s, inputs(false, false), fan, a.rec);
    const charts::GraficoDati& d = s.dati_grafico;
    const double k0 = 1200.0 / 6000.0 / 6000.0;
    for (int k = 0; k <= 60; ++k) {
        const double q = float(sampleQ(false, 1500, 16200, k));
        // The system pressure is rounded to float before the dynamic pressure is subtracted,
        // matching how the sample is expected to be stored. The free-outlet factor does not apply
        // here.
        const double v = double(float(q * q * k0)) - dynamic(q, 1.0);
        // Samples off the chart are pinned or marked, so only those strictly inside it are
        // compared.
        if (v <= d.pressione_min_grafico || v >= d.pressione_max_grafico) continue;
        EXPECT_NEAR(d.valori_curva[4][0][k], v, 1e-3) << k;
    }
}

// ---- damaged or odd archive records ------------------------------------------------

TEST(FamiglieDifettose, AnEmptyFamilyContributesNothing) {
    for (int empty : {0, 1, 3}) {
        SCOPED_TRACE(empty);
        Archive a;
        // blocco_famiglia returns a const block, so the cast lets the test clear all 15 curves of
        // one family in place.
        CurvaRecord* block = const_cast<CurvaRecord*>(charts::blocco_famiglia(a.rec, empty));
        std::memset(block, 0, 15 * sizeof(CurvaRecord));
        charts::StatoGrafico s;
        ASSERT_TRUE(charts::calcola_famiglie(s, inputs(true, true), catalogueFan(), a.rec));
        const charts::GraficoDati& d = s.dati_grafico;
        EXPECT_EQ(d.ultima_curva[empty], -1);
        // Its lowest pressure, the drop-out level of the curves, is the chart's.
        EXPECT_EQ(d.pressione_min_famiglia[empty], d.pressione_min_grafico);
        // The other two families must still give the chart a positive pressure span.
        EXPECT_LT(d.pressione_min_grafico, d.pressione_max_grafico);
        expectAllFinite(d);
    }
}

TEST(FamiglieDifettose, NothingToChart) {
    struct Case {
        const char* what;
        // Each case damages one copy of the record. The noise family stays intact, yet it alone
        // must not produce a chart.
        void (*damage)(ArchivioRecord&);
        bool bilog;
    };
    const Case cases[] = {
        {"no curve", [](ArchivioRecord& r) {
             std::memset(r.curve_giri, 0, sizeof r.curve_giri);
             std::memset(r.curve_potenza, 0, sizeof r.curve_potenza);
             std::memset(r.curve_rendimento, 0, sizeof r.curve_rendimento);
         }, true},
        {"zero air-volume range", [](ArchivioRecord& r) {
             for (auto* block : {r.curve_giri, r.curve_potenza, r.curve_rendimento})
                 for (int j = 0; j < 15; ++j) block[j].portata_min = block[j].portata_max = 5000;
         }, false},
        {"no positive air volume", [](ArchivioRecord& r) {
             for (auto* block : {r.curve_giri, r.curve_potenza, r.curve_rendimento})
                 for (int j = 0; j < 15; ++j) block[j].portata_min = block[j].portata_max = 0;
         }, true},
        {"flat zero pressures", [](ArchivioRecord& r) {
             for (auto* block : {r.curve_giri, r.curve_potenza, r.curve_rendimento})
                 for (int j = 0; j < 15; ++j) std::memset(block[j].coeff, 0, sizeof block[j].coeff);
         }, true},
    };
    for (const Case& c : cases) {
        Archive a;
        c.damage(a.rec);
        charts::StatoGrafico s;
        // Set beforehand so the test sees the failure clear this flag.
        s.famiglie_pronte = true;
        EXPECT_FALSE(charts::calcola_famiglie(s, inputs(c.bilog, true), catalogueFan(), a.rec)) << c.what;
        EXPECT_FALSE(s.famiglie_pronte) << c.what;
    }
}

TEST(FamiglieDifettose, LogChartOfACurveFromZeroAirVolume) {
    Archive a;
    // A log axis cannot reach zero, so the chart's minimum is limited to three decades below its
    // maximum of 16200.
    a.rec.curve_rendimento[0].portata_min = 0.0;
    charts::StatoGrafico s;
    ASSERT_TRUE(charts::calcola_famiglie(s, inputs(true, true), catalogueFan(), a.rec));
    const charts::GraficoDati& d = s.dati_grafico;
    EXPECT_NEAR(d.portata_min_grafico, 16200.0 / 1000.0, 1e-9);  // three decades
    for (int f : {0, 1, 3})
        for (int j = 0; j <= d.ultima_curva[f]; ++j) EXPECT_GE(d.portata_min_curva[f][j], d.portata_min_grafico);
    expectAllFinite(d);
}

TEST(FamiglieDifettose, LogStaticChartOfCurvesBelowZero) {
    Archive a;
    // −50 + 1e-6 × 2000² = −46 at its start, a negative static pressure that has no logarithm.
    setCurve(a.rec.curve_rendimento[1], 0.6, {-50, 0, 1e-6, 0, 0, 0}, 2000, 6000);  // negative at its start
    charts::StatoGrafico s;
    ASSERT_TRUE(charts::calcola_famiglie(s, inputs(true, false), catalogueFan(), a.rec));
    const charts::GraficoDati& d = s.dati_grafico;
    EXPECT_LT(s.pmin_curve, 0.0);
    // The chart's bottom falls back to three decades below its top rather than following the
    // negative minimum.
    EXPECT_NEAR(d.pressione_min_grafico, d.pressione_max_grafico / 1000.0, 1e-9);
    for (int f : {0, 1, 3})
        for (int j = 0; j <= d.ultima_curva[f]; ++j)
            for (float v : d.valori_curva[f][j]) EXPECT_GT(v, 0.0f);  // every sample has a logarithm
    expectAllFinite(d);
}

TEST(FamiglieDifettose, NoOutletAreaAndUnusableSystemCurves) {
    Archive a;
    a.rec.area_uscita = 0.0;
    // A negative constant, zero outlet area and zero duty pressure must each leave all three
    // system slots empty without producing NaN.
    a.rec.parametri_archivio[71] = -40.0f;
    FanRecord fan = catalogueFan();
    fan.portata = 5000.0f;
    fan.pressione_totale = 0.0f;
    charts::StatoGrafico s;
    ASSERT_TRUE(charts::calcola_famiglie(s, inputs(false, false), fan, a.rec));
    expectAllFinite(s.dati_grafico);
    charts::calcola_curve_impianto(s, inputs(false, false), fan, a.rec);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(s.dati_grafico.sistema_presente[j], 0) << j;

    // Before any chart was computed there is no chart density.
    charts::StatoGrafico fresh;
    a.rec.parametri_archivio[71] = 129.6f;
    // Even with a usable constant, a state that has never been through calcola_famiglie yields no
    // system curve.
    charts::calcola_curve_impianto(fresh, inputs(false, true), catalogueFan(), a.rec);
    EXPECT_EQ(fresh.dati_grafico.sistema_presente[1], 0);
}

TEST(FamiglieDifettose, ACurveWithoutNumbersLiesOffTheChart) {
    Archive a;
    // One NaN coefficient makes the whole curve unusable. Every one of its samples must carry the
    // off-chart mark while all other values stay finite.
    a.rec.curve_potenza[1].coeff[2] = NAN;
    charts::StatoGrafico s;
    ASSERT_TRUE(charts::calcola_famiglie(s, inputs(true, true), catalogueFan(), a.rec));
    const charts::GraficoDati& d = s.dati_grafico;
    for (float v : d.valori_curva[1][1]) EXPECT_EQ(v, float(d.pressione_min_grafico - 0.00001));
    expectAllFinite(d);
}
