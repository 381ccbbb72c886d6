// Fan laws, air density, dynamic pressure and the point picked on a chart,
// against values computed here from the physics.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "Calcolo2.h"

namespace {

// Standard atmosphere: pressure by the barometric formula with lapse rate
// 0.0065 K/m, g 9.807 and R 287.055 in the exponent; density with the
// system's gas constant 287.5.
double isaDensity(double t, double h) {
    // The exponent is g / (lapse rate * R) with R 287.055, while the density divides by the gas
    // constant 287.5. Traced at h = 0 the power is 1, so at 15 C the density is 101325 / (287.5 *
    // 288.15) ≈ 1.22309, the first of the known values below.
    const double pressure = 101325.0 * std::pow(1.0 - 0.0065 * h / 288.15, 9.807 / (0.0065 * 287.055));
    return pressure / (287.5 * (t + 273.15));
}

// The name is copied without its terminator into a field already filled with blanks, so it must be
// no longer than nome. The rest of the record stays zero except the values below, which the
// fan-law tests scale.
FanRecord fan(const char* name, float speed) {
    FanRecord r;
    std::memset(&r, 0, sizeof r);
    std::memset(r.nome, ' ', sizeof r.nome);
    std::memcpy(r.nome, name, std::strlen(name));
    r.giri = speed;
    r.portata = 12000.0f;
    r.pressione_totale = 950.0f;
    r.pressione_statica = 800.0f;
    r.pressione_dinamica = 150.0f;
    r.potenza = 4.2f;
    r.rendimento = 0.78f;
    r.lwa_mandata = 88.5f;
    r.lwa_aspirazione = 84.0f;
    return r;
}

}  // namespace

// The tolerance is relative, one part in a million of the expected density, so cold, hot and
// high-altitude cases are held to the same precision.
TEST(DensitaAria, FollowsTheStandardAtmosphere) {
    const struct {
        float t, h;
    } cases[] = {{15, 0}, {20, 0}, {20, 1000}, {0, 0}, {-30, 0}, {40, 2500}, {120, 300}, {15, 5000}, {-50, 11000}};
    for (const auto& c : cases) {
        const auto rho = charts::densita_aria(c.t, c.h);
        ASSERT_TRUE(rho.has_value()) << c.t << " C, " << c.h << " m";
        EXPECT_NEAR(*rho, isaDensity(c.t, c.h), 1e-6 * isaDensity(c.t, c.h)) << c.t << " C, " << c.h << " m";
    }
}

TEST(DensitaAria, KnownValues) {
    const struct {
        float t, h;
        double rho;
    } cases[] = {{15, 0, 1.22309}, {20, 0, 1.20223}, {20, 1000, 1.06637}, {0, 0, 1.29026}};
    for (const auto& c : cases) EXPECT_NEAR(*charts::densita_aria(c.t, c.h), c.rho, 5e-6) << c.t << ", " << c.h;
    // The reference density is 15 C at sea level.
    EXPECT_NEAR(*charts::densita_aria(15, 0), charts::kDensitaRiferimento, 1e-7);
}

TEST(DensitaAria, NothingOutsideTheAtmosphere) {
    const struct {
        float t, h;
    } cases[] = {{-273.16f, 0}, {-300, 0}, {15, 44331}, {15, 50000}, {NAN, 0}, {15, NAN}};
    // 44331 m is about where 0.0065 * h reaches 288.15 and the barometric base falls to zero,
    // while 44000 still gives a value. -273.16 C lies below absolute zero, and NaN in either input
    // gives no value.
    for (const auto& c : cases) EXPECT_FALSE(charts::densita_aria(c.t, c.h).has_value()) << c.t << ", " << c.h;
    EXPECT_TRUE(charts::densita_aria(15, 44000).has_value());
}

TEST(ScalaGiri, FanLawsForAChangeOfSpeed) {
    const FanRecord base = fan("AB 400 2", 1450.0f);
    for (int16_t n : {1450, 2900, 725, 1987, 300}) {
        // For 2900 the ratio is 2, so flow doubles, the pressures rise four times and power eight
        // times, while efficiency stays as recorded.
        const double r = n / 1450.0;
        const charts::PuntoTrasmissione p = charts::scala_giri(base, n);
        EXPECT_EQ(p.giri, n);
        EXPECT_NEAR(p.portata, 12000.0 * r, 1e-6 * 12000.0 * r) << n;
        EXPECT_NEAR(p.pressione_totale, 950.0 * r * r, 1e-6 * 950.0 * r * r) << n;
        EXPECT_NEAR(p.pressione_statica, 800.0 * r * r, 1e-6 * 800.0 * r * r) << n;
        EXPECT_NEAR(p.pressione_dinamica, 150.0 * r * r, 1e-6 * 150.0 * r * r) << n;
        EXPECT_NEAR(p.potenza, 4.2 * r * r * r, 1e-6 * 4.2 * r * r * r) << n;
        EXPECT_FLOAT_EQ(p.rendimento, 0.78f);
        EXPECT_NEAR(p.rumore, 88.5 + 49.9 * std::log10(r), 1e-4) << n;
    }
    // Twice the speed: +15.02 dB.
    EXPECT_NEAR(charts::scala_giri(base, 2900).rumore - 88.5, 15.02, 0.005);
    // At its own speed the point is the record's.
    const charts::PuntoTrasmissione same = charts::scala_giri(base, 1450);
    // Exact equality: at ratio 1 the scaling must introduce no rounding at all.
    EXPECT_EQ(same.portata, base.portata);
    EXPECT_EQ(same.potenza, base.potenza);
    EXPECT_EQ(same.rumore, base.lwa_mandata);
}

// The cube-root law applies only when the name's first word is exactly QM or QN, in capitals and
// followed by a blank or the end. A lower-case letter, an extra letter, a leading blank or no
// blank all fall back to the logarithmic law.
TEST(ScalaGiri, SoundLawByTheNamesFirstWord) {
    const struct {
        const char* name;
        bool cubeRoot;
    } cases[] = {{"QM 500 4", true}, {"QN 315", true}, {"Qm 500 4", false}, {"QMX 500", false},
                 {" QM 500", false}, {"QM500", false},  {"QN", true},       {"AB 400", false}};
    for (const auto& c : cases) {
        const charts::PuntoTrasmissione p = charts::scala_giri(fan(c.name, 1000.0f), 2000);
        const double expected = c.cubeRoot ? 88.5 * std::cbrt(2.0) : 88.5 + 49.9 * std::log10(2.0);
        EXPECT_NEAR(p.rumore, expected, 1e-4) << c.name;
    }
    // cbrt(2) ≈ 1.25992, so the level itself is multiplied rather than raised by a number of
    // decibels.
    EXPECT_NEAR(charts::scala_giri(fan("QM 500", 1000.0f), 2000).rumore / 88.5, 1.25992, 1e-5);
}

// An outlet level of zero or less makes the scaling use the inlet level, 84 dB.
TEST(ScalaGiri, InletLevelWhenTheOutletHasNone) {
    for (float outlet : {0.0f, -3.0f}) {
        FanRecord r = fan("AB 400", 1000.0f);
        r.lwa_mandata = outlet;
        EXPECT_NEAR(charts::scala_giri(r, 1000).rumore, 84.0, 1e-5);
        EXPECT_NEAR(charts::scala_giri(r, 1500).rumore, 84.0 + 49.9 * std::log10(1.5), 1e-4);
    }
}

// Either speed zero, negative or NaN leaves every scaled value at zero, but the requested speed is
// still reported.
TEST(ScalaGiri, NoRatioWithoutTwoPositiveSpeeds) {
    const struct {
        float recordSpeed;
        int16_t speed;
    } cases[] = {{1450, 0}, {1450, -100}, {0, 1450}, {-5, 1450}, {NAN, 1450}};
    for (const auto& c : cases) {
        const charts::PuntoTrasmissione p = charts::scala_giri(fan("AB 400", c.recordSpeed), c.speed);
        EXPECT_EQ(p.giri, c.speed);
        for (float v : {p.portata, p.pressione_totale, p.pressione_statica, p.pressione_dinamica, p.potenza, p.rumore})
            EXPECT_EQ(v, 0.0f);
    }
}

// For zero, negative or NaN input the result is log10(FLT_MIN), about -37.93, finite rather than
// infinite or NaN.
TEST(LogaritmoDecimale, BaseTenAndAFloorForNoLogarithm) {
    const struct {
        double v, log;
    } cases[] = {{1000, 3}, {0.01, -2}, {2, 0.30102999566398120}, {1, 0}, {12000, 4.0791812460476248}};
    for (const auto& c : cases) EXPECT_NEAR(charts::logaritmo_decimale(c.v), c.log, 1e-12) << c.v;
    for (double v : {0.0, -5.0, double(NAN)}) {
        const double l = charts::logaritmo_decimale(v);
        EXPECT_TRUE(std::isfinite(l)) << v;
        EXPECT_NEAR(l, std::log10(double(FLT_MIN)), 1e-9) << v;
    }
}

TEST(PressioneDinamica, OutletVelocityPressureAtReferenceDensity) {
    const struct {
        double fans, area, factor, q;
    } cases[] = {{1, 1, 1, 3600}, {1, 1, 1, 0}, {2, 0.25, 1, 9000}, {1, 0.08, 0.7, 5400}, {4, 0.5, 1.3, 40000}};
    for (const auto& c : cases) {
        charts::StatoGrafico s;
        s.n_ventole = c.fans;
        s.area_uscita = c.area;
        s.fattore_pd = c.factor;
        // With 9000 m3/h through two fans of 0.25 m2, this gives 2.5 / 0.5 = 5 m/s.
        const double v = c.q / 3600.0 / (c.fans * c.area);
        EXPECT_NEAR(charts::pressione_dinamica(s, c.q), 0.5 * 1.22309485549 * v * v * c.factor, 1e-9) << c.q;
    }
    charts::StatoGrafico one;
    one.n_ventole = 1;
    one.area_uscita = 1;
    one.fattore_pd = 1;
    // 3600 m3/h through 1 m2 is 1 m/s, so the pressure is 0.5 * 1.22309485549 = 0.611547427745 Pa.
    EXPECT_NEAR(charts::pressione_dinamica(one, 3600), 0.611547427745, 1e-12);
    // A fan without outlet area (or none charted yet) has no dynamic pressure.
    charts::StatoGrafico none;
    EXPECT_EQ(charts::pressione_dinamica(none, 3600), 0.0);
    none.n_ventole = 1;
    // A negative outlet area also gives zero.
    none.area_uscita = -0.2;
    EXPECT_EQ(charts::pressione_dinamica(none, 3600), 0.0);
}

// The callback receives a copy in which slots 0, 5, 6 and 7 are overwritten and every other slot
// is taken from the input. The caller's array is left unchanged, while the record goes by
// reference, so the callback's edit reaches rec.
TEST(PuntoDaGrafico, RecalculatesOnACopyOfTheInputs) {
    double input[13];
    for (int i = 0; i < 13; ++i) input[i] = 10.0 + i;
    double before[13];
    std::memcpy(before, input, sizeof input);

    FanRecord rec = fan("AB 400 2", 1450.0f);
    std::string seenName;
    double seen[13] = {};
    charts::punto_da_grafico(8000.0, 640.0, rec, input, [&](const std::string& nome, const double* v, FanRecord& r) {
        seenName = nome;
        std::memcpy(seen, v, sizeof seen);
        r.portata = 8000.0f;
    });
    // The name arrives with the record's blank padding still on it.
    EXPECT_EQ(seenName, std::string("AB 400 2          "));
    EXPECT_EQ(seen[0], 2.0);
    EXPECT_EQ(seen[5], 8000.0);
    EXPECT_EQ(seen[6], 0.0);
    EXPECT_EQ(seen[7], 640.0);
    for (int i : {1, 2, 3, 4, 8, 9, 10, 11, 12}) EXPECT_EQ(seen[i], before[i]) << i;
    EXPECT_EQ(std::memcmp(input, before, sizeof input), 0);
    EXPECT_EQ(rec.portata, 8000.0f);
}
