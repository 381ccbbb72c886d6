// Lines of constant sound power.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "ArchiveFixture.h"
#include "Get_ini.h"
#include "NoiseFixture.h"

namespace {

using fixture::Name;

// Fan polynomials of the fixture: p = 100 (10 - x) Pa, L = 80 + 2 x dB, x in
// thousands of m³/h, range 1000..5000 m³/h at 1000 rpm.
double pRif(double q) { return 100.0 * (10.0 - q / 1000.0); }
double lRif(double q) { return 80.0 + 2.0 * q / 1000.0; }
constexpr double kQmin = 1000, kQmax = 5000, kGiriRif = 1000;

ArchivioRecord ventola(const char* nome, float p5, float p8, double giri_curva) {
    auto r = fixture::fanRecord(nome);
    r.coeff_pressione[0] = 10;
    r.coeff_pressione[1] = -1;
    r.coeff_rumore[0] = 80;
    r.coeff_rumore[1] = 2;
    r.portata_min = kQmin;
    r.portata_max = kQmax;
    r.giri_rif = kGiriRif;
    r.giri_min = 250;
    r.giri_max = 2000;
    r.parametri_archivio[5] = p5;
    r.parametri_archivio[7] = 1;
    r.parametri_archivio[8] = p8;
    r.curve_giri[0].parametro = giri_curva;
    return r;
}

struct Linea {
    std::int16_t codice = -1;
    float portata_iniziale = 0;
    std::array<float, 120> pressioni{};
    std::array<float, 120> portate{};
    int n() const { return static_cast<int>(pressioni[0]); }
};

Linea linea(const char* nome, float livello, std::int16_t n_punti, float portata_iniziale = 0,
            std::int16_t installazione = 2, std::int16_t lato = 1, float densita = 1.2f) {
    Linea l;
    l.pressioni.fill(-7.f);
    l.portate.fill(-7.f);
    l.portata_iniziale = portata_iniziale;
    const float fine = 0;
    POINTS_DB_CONST(Name(nome), &livello, &l.portata_iniziale, &fine, l.pressioni.data(), l.portate.data(), &n_punti,
                    &installazione, &lato, &densita, &l.codice);
    return l;
}

class DbConst : public ::testing::Test {
protected:
    void SetUp() override {
        const auto header = fixture::fanRecord("HEADER");
        fixture::writeRecords(tmp.archive() / "AB-C.DAT",
                              std::vector<ArchivioRecord>{header, ventola("AB 1 C", 1, 0, 300),
                                                          ventola("AB 2 C", 1, 0, 400), ventola("AB 3 C", 2, 3, 300),
                                                          ventola("AB 4 C", 1, 0, 399.5 + 1)});
        fixture::writeRecords(tmp.archive() / "QN-X.DAT",
                              std::vector<ArchivioRecord>{header, ventola("QN 1 X", 1, 0, 300)});
        auto rotta = ventola("AB 9 D", 1, 0, 300);
        rotta.parametri_archivio[7] = 0;  // no speed factor
        rotta.giri_rif = 0;
        fixture::writeRecords(tmp.archive() / "AB-D.DAT", std::vector<ArchivioRecord>{header, rotta});
        orvesta::setDataFolder(tmp.path().string());
    }
    void TearDown() override { orvesta::resetDataFolder(); }
    fixture::TempFolder tmp;
};

// Speed ratio the sound law needs at reference air volume q.
double rapporto(double q, double livello, bool cubica) {
    return cubica ? std::pow(livello / lRif(q), 3.0) : std::pow(10.0, (livello - lRif(q)) / 49.9);
}

TEST_F(DbConst, PointsLieOnTheLevelByTheFanLaws) {
    struct Caso {
        const char* nome;
        float livello;
        bool cubica;
        double n_ventole;
        double livello_ventola;  // target of one fan of the unit
    };
    for (const Caso c : {Caso{"AB 1 C", 85, false, 1, 85}, Caso{"AB 1 C", 95, false, 1, 95},
                         Caso{"QN 1 X", 85, true, 1, 85}, Caso{"AB 3 C", 88, false, 2, 85}}) {
        SCOPED_TRACE(c.nome);
        const Linea l = linea(c.nome, c.livello, 20);
        ASSERT_EQ(l.codice, 0);
        ASSERT_EQ(l.n(), 20);
        EXPECT_EQ(l.portate[0], c.livello);
        for (int i = 1; i <= 20; ++i) {
            const double q = kQmin + (i - 1) * (kQmax - kQmin) / 19;
            const double r = rapporto(q, c.livello_ventola, c.cubica);
            EXPECT_NEAR(l.portate[i], q * r * c.n_ventole, 1e-3 * q) << i;
            EXPECT_NEAR(l.pressioni[i], pRif(q) * r * r, 1e-3 * pRif(q)) << i;
            // Back from the point: the level at its speed is the target.
            const double giri = kGiriRif * l.portate[i] / (q * c.n_ventole);
            const double livello = c.cubica ? lRif(q) * std::cbrt(giri / kGiriRif)
                                            : lRif(q) + 49.9 * std::log10(giri / kGiriRif);
            EXPECT_NEAR(livello, c.livello_ventola, 1e-3) << i;
        }
        EXPECT_EQ(l.pressioni[21], -7.f);
    }
}

TEST_F(DbConst, ShortLineIsRefinedUntilFifteenPoints) {
    // Speed 399 rpm or less ends the line (curve speed 400).
    const float livello = 67;
    const Linea l = linea("AB 2 C", livello, 20);
    ASSERT_EQ(l.codice, 0);
    int s = 19, atteso = 0;
    for (;; ++s) {
        atteso = 0;
        for (int i = 0; i <= s; ++i)
            if (kGiriRif * rapporto(kQmin + i * (kQmax - kQmin) / s, livello, false) > 399) ++atteso;
            else break;
        if (atteso >= 15) break;
    }
    ASSERT_GT(s, 19);
    ASSERT_EQ(l.n(), atteso);
    for (int i = 1; i <= atteso; ++i) {
        const double q = kQmin + (i - 1) * (kQmax - kQmin) / s;
        EXPECT_NEAR(l.portate[i], q * rapporto(q, livello, false), 1e-3 * q) << i;
    }
}

TEST_F(DbConst, RefinedShortGridIsClosedAtTheEndOfTheRange) {
    // 10 points are fewer than 15: the grid of 10 steps has 11 points, and
    // the last one stored is moved to the end of the range.
    const Linea l = linea("AB 1 C", 85, 10);
    ASSERT_EQ(l.codice, 0);
    ASSERT_EQ(l.n(), 10);
    for (int i = 1; i <= 10; ++i) {
        const double q = i < 10 ? kQmin + (i - 1) * (kQmax - kQmin) / 10 : kQmax;
        EXPECT_NEAR(l.portate[i], q * rapporto(q, 85, false), 1e-3 * q) << i;
    }
    EXPECT_EQ(l.portate[11], -7.f);
}

TEST_F(DbConst, RefinementGivesUp) {
    // Only the first grid point runs fast enough, however fine the grid.
    const float livello = static_cast<float>(lRif(kQmin) + 49.9 * std::log10(0.4000));
    const Linea l = linea("AB 4 C", livello, 20);
    EXPECT_EQ(l.codice, 3);
    EXPECT_EQ(l.n(), 0);  // a failure leaves no line
}

TEST_F(DbConst, StartingAirVolumeMovesTheFirstPoint) {
    const float livello = 85;
    const Linea ref = linea("AB 1 C", livello, 20);
    ASSERT_EQ(ref.n(), 20);
    // Between the third and fourth points: three dropped, the fourth moved.
    const float inizio = (ref.portate[3] + ref.portate[4]) / 2;
    const Linea l = linea("AB 1 C", livello, 20, inizio);
    ASSERT_EQ(l.codice, 0);
    ASSERT_EQ(l.n(), 17);
    EXPECT_EQ(l.portata_iniziale, inizio);
    EXPECT_EQ(l.portate[1], inizio);
    EXPECT_NEAR(l.pressioni[1], (ref.pressioni[3] + ref.pressioni[4]) / 2, 0.5);
    for (int i = 2; i <= 17; ++i) EXPECT_FLOAT_EQ(l.portate[i], ref.portate[i + 3]);
    // Below the first point: moved down along a line through the origin.
    const float sotto = ref.portate[1] / 2;
    const Linea b = linea("AB 1 C", livello, 20, sotto);
    ASSERT_EQ(b.n(), 20);
    EXPECT_EQ(b.portate[1], sotto);
    EXPECT_NEAR(b.pressioni[1], ref.pressioni[1] / 2, 0.01);
}

TEST_F(DbConst, FailuresAndBounds) {
    // Failures leave a count of 0 with their code, whatever the arrays held.
    struct Caso {
        const char* nome;
        std::int16_t n_punti, codice;
    };
    for (const Caso c : {Caso{"ZZ 1 C", 20, 1}, Caso{"AB 7 C", 20, 2}, Caso{"../AB 1 C", 20, 1}, Caso{"AB 1 C", 0, 4},
                         Caso{"AB 1 C", 1, 4}, Caso{"AB 1 C", -4, 4}, Caso{"AB 1 C", 101, 4},
                         Caso{"AB 1 C", 500, 4}, Caso{"ZZ 1 C", 500, 4}}) {
        const Linea l = linea(c.nome, 85, c.n_punti);
        EXPECT_EQ(l.codice, c.codice) << c.nome << " " << c.n_punti;
        EXPECT_EQ(l.n(), 0) << c.nome << " " << c.n_punti;
        EXPECT_EQ(l.portate[0], 85.f) << c.nome << " " << c.n_punti;
        for (std::size_t i = 1; i < l.portate.size(); ++i) EXPECT_EQ(l.portate[i], -7.f) << c.nome << " " << i;
    }
    // The arrays hold 100 points: a grid of 100 fills them to the end.
    const Linea l = linea("AB 1 C", 85, 100);
    EXPECT_EQ(l.codice, 0);
    EXPECT_EQ(l.n(), 100);
    EXPECT_NEAR(l.portate[100], kQmax * rapporto(kQmax, 85, false), 1e-3 * kQmax);
    for (std::size_t i = 101; i < l.portate.size(); ++i) EXPECT_EQ(l.portate[i], -7.f);
    // Bad numbers give no points and no NaN.
    for (const auto& [nome, livello] : {std::pair{"AB 1 C", std::numeric_limits<float>::quiet_NaN()},
                                        std::pair{"AB 9 D", 85.f}}) {
        const Linea x = linea(nome, livello, 20);
        EXPECT_EQ(x.codice, 0);
        EXPECT_EQ(x.n(), 0);
        for (std::size_t i = 1; i < x.pressioni.size(); ++i) EXPECT_FALSE(std::isnan(x.pressioni[i]));
    }
}

}  // namespace

namespace {

class DbConstNoise : public ::testing::Test {
protected:
    void SetUp() override { orvesta::setDataFolder(SOFFIL_BIN_DIR); }
    void TearDown() override { orvesta::resetDataFolder(); }
};

TEST_F(DbConstNoise, PointsLieWhereTheSelectionHearsTheLevel) {
    // Each point of a line lies where the fan, selected there on its own
    // (the selection computes its speed and spectra by another path), emits
    // the line's level on the side asked for: here the ducted inlet. A line
    // 5 dB louder moves every grid point along its system parabola: air
    // volume by the speed ratio, pressure by its square.
    for (const char* nome : {"CBR 400 S", "DDM 9-9 S", "PLR 500 S"}) {
        SCOPED_TRACE(nome);
        const Linea a = linea(nome, 80, 20, 500.f);
        const Linea b = linea(nome, 85, 20, 500.f);
        ASSERT_EQ(a.codice, 0);
        ASSERT_EQ(b.codice, 0);
        EXPECT_EQ(a.portata_iniziale, 0.f);
        ASSERT_EQ(a.n(), 20);
        ASSERT_EQ(b.n(), 20);
        int sentiti = 0;
        for (const auto& [l, livello] : {std::pair{&a, 80.0}, std::pair{&b, 85.0}})
            for (int i = 1; i <= 20; ++i) {
                std::vector<double> in(13, 0.0);
                in[0] = 2;  // total pressure
                in[1] = 2;  // ducted outlet
                in[2] = 1.2;
                in[3] = 15;
                in[5] = l->portate[i];
                in[7] = l->pressioni[i];
                std::vector<double> out(32, 0.0);
                GET_CALCULATION_FANALONE(nullptr, nullptr, in.data(), Name(nome), nullptr, nullptr, out.data());
                if (out[0] != 0) continue;  // outside the fan's limits there
                EXPECT_NEAR(out[31], livello, 0.1) << i;
                ++sentiti;
            }
        EXPECT_GE(sentiti, 20);
        for (int i = 1; i <= 20; ++i) {
            const double r = b.portate[i] / a.portate[i];
            EXPECT_GT(r, 1.0) << i;
            EXPECT_NEAR(b.pressioni[i] / a.pressioni[i], r * r, 0.01 * r * r) << i;
            if (i > 1) {
                EXPECT_GT(a.portate[i] / a.pressioni[i], a.portate[i - 1] / a.pressioni[i - 1]) << i;
            }
        }
        // The density scales the pressures only; the short export is the ducted inlet at 1.2.
        const Linea c = linea(nome, 80, 20, 0, 2, 1, 1.0f);
        Linea d;
        d.pressioni.fill(-7.f);
        d.portate.fill(-7.f);
        const float livello = 80, fine = 0;
        const std::int16_t n = 20;
        PRESS_DB_CONST(Name(nome), &livello, &d.portata_iniziale, &fine, d.pressioni.data(), d.portate.data(), &n,
                       &d.codice);
        EXPECT_EQ(d.codice, 0);
        for (int i = 0; i <= 20; ++i) {
            EXPECT_EQ(c.portate[i], a.portate[i]);
            if (i > 0) {
                EXPECT_NEAR(c.pressioni[i], a.pressioni[i] / 1.2, 1e-4 * a.pressioni[i]) << i;
            }
            EXPECT_EQ(d.pressioni[i], a.pressioni[i]);
            EXPECT_EQ(d.portate[i], a.portate[i]);
        }
    }
}

}  // namespace

namespace {

TEST_F(DbConst, NoiseSearchFailuresEndTheLine) {
    // AB-C gets a noise archive: record 2 belongs to another fan, record 3
    // has an empty ducted-inlet block, record 4 is past the end.
    const fixture::NoiseTable piena{3, 3, [](int i, int j) { return static_cast<float>(i + j); }};
    fixture::NoiseRecord altra{"XY 1 C", {piena, piena, piena, piena}};
    fixture::NoiseRecord vuota{"AB 2 C", {piena, piena, {}, piena}};
    const auto bytes = fixture::noiseArchiveBytes(fixture::kNse, {fixture::NoiseRecord{"HEADER", {}}, altra, vuota});
    fixture::writeBytes(tmp.archive() / "AB-C.nse", bytes.data(), bytes.size());
    struct Caso {
        const char* nome;
        std::int16_t installazione, lato, codice;
    };
    for (const Caso c : {Caso{"AB 1 C", 2, 1, 111}, Caso{"AB 2 C", 2, 1, 106}, Caso{"AB 2 C", 1, 1, 106},
                         Caso{"AB 2 C", 2, 3, 106}, Caso{"AB 3 C", 2, 1, 114}}) {
        const Linea l = linea(c.nome, 85, 20, 100.f, c.installazione, c.lato);
        EXPECT_EQ(l.codice, c.codice) << c.nome << " " << c.installazione << " " << c.lato;
        EXPECT_EQ(l.n(), 0);
        EXPECT_EQ(l.pressioni[1], -7.f);
    }
}

}  // namespace
