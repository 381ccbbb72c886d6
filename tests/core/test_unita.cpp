// Unit tables against the units' own definitions, computed here.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Global.h"
#include "Unita.h"

namespace soffil {
namespace {

// Definitions: international foot and pound, standard gravity, water column.
constexpr double kFoot = 0.3048;                   // m
// Exact definitions. The expected values below are built from these, not copied from the tables.
constexpr double kInch = 0.0254;                   // m
constexpr double kPound = 0.45359237;              // kg
constexpr double kGravity = 9.80665;               // m/s2
// 0.3048³ m³ per minute times 60 gives about 1.699 m³/h per cfm, the value the table keeps for
// conversioni[0][3][0].
constexpr double kCfm = kFoot * kFoot * kFoot * 60;  // m3/h in 1 ft3/min
constexpr double kHp = 745.69987158227022;         // W in one mechanical horsepower

// Each test gets a fresh Stato. c(q, f, t) reads the factor from unit f to unit t of quantity q.
class UnitTables : public ::testing::Test {
protected:
    std::unique_ptr<Stato> s = std::make_unique<Stato>();
    double c(int q, int f, int t) const { return s->conversioni[q][f][t]; }
};

// The test passes when |valore − atteso| ≤ tolleranza·|atteso|. A tolerance of 0 demands an exact
// match, and an expected 0 accepts only 0.
void expectRelative(double atteso, double valore, double tolleranza) {
    EXPECT_LE(std::fabs(valore - atteso), tolleranza * std::fabs(atteso)) << "expected " << atteso << ", got " << valore;
}

// Quantity indices: 0 air volume, 1 pressure, 2 temperature, 3 length, 4 density. Air volume units
// run m³/h, m³/s, l/s, cfm, so c(0, 0, 2) is 1000 l over 3600 s, that is 1000/3600.
TEST_F(UnitTables, ConversionsAgreeWithTheUnitDefinitions) {
    struct Caso {
        int q, f, t;
        double atteso;     // independent value
        double tolleranza; // relative; the table rounds a few definitions
    };
    const Caso casi[] = {
        {0, 0, 1, 1 / 3600.0, 1e-15},        {0, 0, 2, 1000 / 3600.0, 1e-15},
        {0, 0, 3, 1 / kCfm, 1e-10},          {0, 3, 0, kCfm, 1e-10},
        {0, 1, 3, 3600 / kCfm, 1e-10},
        {0, 3, 2, kCfm / 3.6, 1e-10},        {0, 2, 0, 3.6, 1e-15},
        {0, 1, 2, 1000, 1e-15},              {0, 2, 1, 0.001, 1e-15},
        {1, 0, 1, 1, 0},                     {1, 2, 0, kGravity, 1e-15},
        {1, 3, 0, kInch * 1000 * kGravity, 5e-6},  // 249.0889 Pa, the table keeps 249.089
        {1, 3, 2, 25.4, 1e-15},              {1, 0, 3, 1 / (kInch * 1000 * kGravity), 5e-6},
        {3, 1, 0, kFoot, 1e-15},             {3, 0, 1, 1 / kFoot, 1e-15},
        {4, 1, 0, kPound / (kFoot * kFoot * kFoot), 5e-5},  // 16.0185, the table keeps 16.018
        {4, 0, 1, kFoot * kFoot * kFoot / kPound, 5e-5},
        {2, 0, 1, 1.8, 1e-15},               {2, 1, 0, 1 / 1.8, 1e-15},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(testing::Message() << "conversioni(" << k.q << ", " << k.f << ", " << k.t << ")");
        // The trace names the failing cell, since the loop shares one line for every case.
        expectRelative(k.atteso, c(k.q, k.f, k.t), k.tolleranza);
    }
    // 1 m3/h is 0.588578 cfm.
    EXPECT_NEAR(c(0, 0, 3), 0.588578, 5e-7);
}

// The loop counts nonzero cells over the full 5×6×6 grid, so any stray factor outside the listed
// units raises the count.
TEST_F(UnitTables, SameUnitIsExactlyOneAndUnlistedCellsAreZero) {
    int nonZero = 0;
    for (int q = 0; q < 5; ++q)
        for (int f = 0; f < 6; ++f)
            for (int t = 0; t < 6; ++t)
                if (c(q, f, t) != 0) ++nonZero;
    // 16 air volume, 16 pressure, 4 + 2 offsets temperature, 4 length, 4 density.
    EXPECT_EQ(nonZero, 46);
    // Only the first N_UNITA[q] units of each quantity are checked on the diagonal.
    for (int q = 0; q < 5; ++q)
        for (int u = 0; u < N_UNITA[q]; ++u) EXPECT_EQ(c(q, u, u), 1.0) << q << " " << u;
    // Temperature keeps an offset in the slot t = 2. From °C to °F the value is multiplied by 1.8
    // and then 32 is added: 20 becomes 68. From °F to °C, 32 is taken off and the result is
    // divided by 1.8: 68 becomes 20.
    EXPECT_EQ(c(2, 0, 2), 32);
    EXPECT_EQ(c(2, 1, 2), -32);
}

TEST_F(UnitTables, WorkedConversions) {
    EXPECT_DOUBLE_EQ(converti(*s, PORTATA, 0, 1, 10000), 10000 / 3600.0);
    EXPECT_DOUBLE_EQ(converti(*s, PORTATA, 0, 2, 10000), 10000 / 3.6);
    const double cfm = converti(*s, PORTATA, 0, 3, 10000);
    EXPECT_NEAR(cfm, 10000 / kCfm, 1e-6);
    // The display factor is rounded to 0.58858, so 10000 m³/h shows as 5885.8 cfm, while the exact
    // table gives about 5885.78.
    const double cfmMostrati = 10000 * s->fattori_imperiali[0];
    EXPECT_NEAR(cfmMostrati, 5885.8, 1e-9);
    // The two tables differ in the first decimal.
    EXPECT_NE(std::floor(cfm * 10), std::floor(cfmMostrati * 10));

    EXPECT_NEAR(converti(*s, TEMPERATURA, 0, 1, 20), 68, 1e-12);
    EXPECT_NEAR(converti(*s, TEMPERATURA, 1, 0, 68), 20, 1e-12);
    EXPECT_NEAR(converti(*s, TEMPERATURA, 1, 0, 32), 0, 1e-12);
    EXPECT_EQ(converti(*s, TEMPERATURA, 1, 1, 68), 68);

    // 500 Pa divided by 9.80665 gives 50.986 mm wg. Divided by 249.089 it gives 2.0073 in wg.
    EXPECT_NEAR(converti(*s, PRESSIONE, 0, 2, 500), 500 / kGravity, 1e-9);  // 50.986 mm wg
    EXPECT_NEAR(converti(*s, PRESSIONE, 0, 2, 500), 50.986, 1e-3);
    EXPECT_NEAR(converti(*s, PRESSIONE, 0, 3, 500), 2.0073, 1e-4);
    // 1000 ft at 0.3048 m each is 304.8 m.
    EXPECT_NEAR(converti(*s, LUNGHEZZA, 1, 0, 1000), 304.8, 1e-9);

    // For the same unit the value must come back unchanged, not multiplied by a 1.0 that could
    // round.
    for (int q = 0; q < 5; ++q)
        for (int u = 0; u < N_UNITA[q]; ++u) EXPECT_EQ(converti(*s, q, u, u, 123.456), 123.456);
}

// The display factors are indexed 0 to 15. Factors 2 and 5 are exactly 1, and 13 to 15 stay 0.
TEST_F(UnitTables, ImperialDisplayFactors) {
    const auto& f = s->fattori_imperiali;
    struct Caso {
        int indice;
        double atteso;
        double tolleranza;
    };
    const Caso casi[] = {
        {0, 1 / kCfm, 5e-5},                             // m3/h -> cfm, kept as 0.58858
        {1, 1 / (kInch * 1000 * kGravity), 5e-3},        // Pa -> in wg, kept as 0.0040264
        {2, 1, 0},
        {3, 1000 / kHp, 5e-4},                           // kW -> hp, kept as 1.341
        {4, 1 / (kPound * kFoot * kFoot), 5e-5},         // kg m2 -> lb ft2
        {5, 1, 0},
        {6, 1 / kPound, 5e-5},                           // kg -> lb
        {7, 1 / 25.4, 1e-15}, {8, 1 / 25.4, 1e-15}, {9, 1 / 25.4, 1e-15}, {10, 1 / 25.4, 1e-15},
        {11, 1 / (kPound * kGravity), 5e-5},             // N -> lbf
        {12, 60 / kFoot, 5e-5},                          // m/s -> ft/min
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.indice);
        expectRelative(k.atteso, f[k.indice], k.tolleranza);
    }
    // Exact equality pins the rounded values the table stores, which the tolerances above alone
    // would let drift.
    EXPECT_EQ(f[0], 0.58858);
    EXPECT_EQ(f[1], 0.0040264);
    EXPECT_EQ(f[13], 0);
    EXPECT_EQ(f[14], 0);
    EXPECT_EQ(f[15], 0);
}

TEST_F(UnitTables, UnitNames) {
    EXPECT_EQ(s->nomi_portata[0], QString::fromUtf8("m\xC2\xB3/h"));
    // The single UTF-16 unit at this position is checked on its own, apart from the whole string.
    EXPECT_EQ(s->nomi_portata[0].at(1).unicode(), 0x00B3);
    EXPECT_EQ(s->nomi_portata[1], QString::fromUtf8("m\xC2\xB3/s"));
    EXPECT_EQ(s->nomi_portata[2], "l/s");
    EXPECT_EQ(s->nomi_portata[3], "cfm");
    EXPECT_EQ(s->nomi_pressione[0], "Pa");
    EXPECT_EQ(s->nomi_pressione[1].at(3).unicode(), 0x00B2);
    EXPECT_EQ(s->nomi_pressione[1], QString::fromUtf8("N/m\xC2\xB2"));
    EXPECT_EQ(s->nomi_pressione[2], "mm wg");
    EXPECT_EQ(s->nomi_pressione[3], "in wg");
    EXPECT_EQ(s->nomi_temperatura[0], QString::fromUtf8("\xC2\xB0" "C"));
    EXPECT_EQ(s->nomi_temperatura[1].at(0).unicode(), 0x00B0);
    EXPECT_EQ(s->nomi_temperatura[1], QString::fromUtf8("\xC2\xB0" "F"));
    EXPECT_EQ(s->nome_mm, "mm");
    EXPECT_EQ(s->nome_kw, "kW");
    EXPECT_EQ(s->nome_ms, "m/s");
    EXPECT_EQ(s->nome_rpm, "rpm");
    EXPECT_EQ(s->nome_dba, "dBA");
    EXPECT_EQ(s->nome_db, "dB");
    EXPECT_EQ(s->nome_hz, "Hz");
    EXPECT_EQ(s->nome_sfp, QString::fromUtf8("kW/(m\xC2\xB3/s)"));
    EXPECT_EQ(s->nome_ore, "h");
    EXPECT_EQ(s->nome_newton, "N");
}

}  // namespace
}  // namespace soffil
