// Fan selection: the engine through its two exports, on the demo archive and
// on small archives made here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ArchiveFixture.h"
#include "NoiseFixture.h"
#include "Get_ini.h"
#include "Scelta_soffilatore.h"
#include "Spettri.h"
#include "VentolaProva.h"
#include "orvesta.h"

namespace {

// Density the expected shaft power is scaled against: the demo test multiplies the archive power
// by rho / kRhoRif, and the curve test scales pressure and power by kRho / kRhoRif.
constexpr double kRhoRif = 1.22309485549;

// Horner evaluation of the n coefficients c[0..n-1], with c[0] as the constant term. For example,
// c = {10, 0, -1}, n = 3, x = 2 gives v = -1, then -2, then 6, which is 10 − 2².
double poli(const double* c, int n, double x) {
    double v = 0;
    for (int k = n; k-- > 0;) v = v * x + c[k];
    return v;
}

// Names and status marks are fixed-width char arrays with no terminator assumed, so the whole
// array is copied and then trimmed by orvesta::rtrim before being compared with plain strings.
std::string nomeDi(const FanRecord& f) { return orvesta::rtrim(std::string(f.nome, sizeof f.nome)); }
std::string statoDi(const FanRecord& f) { return orvesta::rtrim(std::string(f.stato, sizeof f.stato)); }

// Fixture for the demo archives shipped in the build directory. SetUp points the engine's data
// folder there, and TearDown restores it so later tests start from the default folder.
struct DemoArchive : ::testing::Test {
    void SetUp() override { orvesta::setDataFolder(SOFFIL_BIN_DIR); }
    void TearDown() override { orvesta::resetDataFolder(); }

    // Scans records from index 2 upward until read fails and returns the first one whose trimmed
    // name matches. On a miss it adds a failure and returns the zeroed record, so the calling test
    // goes on with zeros rather than crashing.
    ArchivioRecord leggi(const std::string& serie, const std::string& nome) {
        orvesta::FanArchive a;
        EXPECT_TRUE(a.open(std::string(SOFFIL_BIN_DIR) + "/Orvesta_it/" + serie + ".DAT"));
        ArchivioRecord r{};
        for (std::int32_t k = 2; a.read(k, r); ++k)
            if (orvesta::rtrim(std::string(r.nome, sizeof r.nome)) == nome) return r;
        ADD_FAILURE() << nome;
        return r;
    }
};

// vettore_input: total pressure, ducted outlet, density given.
std::vector<double> ingresso(double portata, double pt, double rho, double temperatura = 15) {
    // Thirteen input slots, all zero unless set. Slots 0 and 1 select the pressure kind and outlet
    // kind, 2 is density, 3 temperature, 5 air volume and 7 total pressure. Slot 6 holds the
    // static pressure when slot 0 is 1, and slot 12 is read as a motor factor.
    std::vector<double> v(13, 0.0);
    v[0] = 2;
    v[1] = 2;
    v[2] = rho;
    v[3] = temperatura;
    v[5] = portata;
    v[7] = pt;
    return v;
}

}  // namespace

// For each fan, a duty point taken from the fan's own pressure polynomial at mid-range must come
// back at exactly the archive's reference speed, with the power, efficiency, static pressure and
// air volume that the archive coefficients give.
TEST_F(DemoArchive, FanOnItsReferenceCurveIsSelectedAtReferenceSpeed) {
    struct Caso {
        const char* serie;
        const char* ventola;
    };
    for (const Caso c : {Caso{"CBR-S", "CBR 400 S"}, Caso{"DDM-S", "DDM 12-12 S"}, Caso{"DDM-TW", "DDM 10-10 TW"}}) {
        SCOPED_TRACE(c.ventola);
        const ArchivioRecord r = leggi(c.serie, c.ventola);
        // The whole part of p(5) multiplies the air volume sent in, while the efficiency below
        // uses qFan alone, so each of the n fans carries qFan.
        const double n = std::trunc(r.parametri_archivio[5]);
        const double qFan = (r.portata_min + r.portata_max) / 2;
        // The polynomials take air volume in thousands of m³/h, and the pressure polynomial
        // returns hundreds of Pa, hence the factor 100.
        const double x = qFan / 1000;
        double cp[7], cw[5];
        std::memcpy(cp, r.coeff_pressione, sizeof cp);
        std::memcpy(cw, r.coeff_potenza, sizeof cw);
        const double pt = 100 * poli(cp, 5, x);
        // The density is kRhoRif rounded to float, so rho / kRhoRif in the expected power is the
        // slightly-off-one ratio that the rounded value gives.
        const double rho = static_cast<float>(kRhoRif);
        // Expected shaft power: p(6) times the power polynomial, scaled by the density ratio, plus
        // p(72) divided by 1000.
        const double potenza = r.parametri_archivio[6] * poli(cw, 4, x) * rho / kRhoRif +
                               r.parametri_archivio[72] / 1000.0;
        const auto in = ingresso(qFan * n, pt, rho);
        std::vector<FanRecord> righe(100);
        double codice = -1;
        GET_CALCULATION_MULTIFANS(nullptr, nullptr, in.data(), fixture::Name(c.serie), nullptr, nullptr, &codice,
                                  righe.data());
        ASSERT_EQ(codice, 0);
        const FanRecord* trovata = nullptr;
        for (const FanRecord& f : righe)
            if (nomeDi(f) == c.ventola) trovata = &f;
        ASSERT_NE(trovata, nullptr);
        EXPECT_NEAR(trovata->giri, r.giri_rif, 1e-4 * r.giri_rif);
        EXPECT_NEAR(trovata->potenza, potenza, 1e-4 * potenza);
        // Unit air volume with unit power: one fan's share with one fan's power.
        const double eta = qFan * pt / (potenza * 3600000.0);
        EXPECT_NEAR(trovata->rendimento, eta, 1e-4 * eta);
        EXPECT_LT(trovata->rendimento, 1.0);
        // Outlet velocity in m/s from m³/h over the outlet area. The static pressure expected is
        // the total minus rho·v²/2.
        const double v = qFan / 3600.0 / r.area_uscita;
        EXPECT_NEAR(trovata->pressione_statica, pt - rho * v * v / 2, 1e-3 * pt);
        // The row reports the whole air volume, qFan·n, stored as a float.
        EXPECT_FLOAT_EQ(trovata->portata, static_cast<float>(qFan * n));
        // Sorted by efficiency.
        for (std::size_t i = 1; i < righe.size() && righe[i].nome[0] != '\0'; ++i)
            EXPECT_GE(righe[i - 1].rendimento, righe[i].rendimento);
    }
}

// Every demo fan at the middle of its range and its reference speed, free and
// ducted: inlet and outlet carry sound, each side's A-weighted level is the
// A-weighted sum of its own bands and lies 1 to 15 dB below its linear total
// (which is the plain sum of the bands), as a fan's spectrum gives.
TEST_F(DemoArchive, EveryFanHasInletAndOutletSpectraWithAWeightingBelowLinear) {
    // A-weighting corrections for the eight octave bands, added to each band before the energy
    // sum.
    const double pesi[8] = {-25.5, -15.5, -8.5, -3, 0, 1, 1, -1};
    // Energy sum of the eight bands in dB. A null weight gives the linear total: eight bands at 65
    // dB sum to 65 + 10·log10(8) ≈ 74.03.
    auto somma = [](const float* bande, const double* peso) {
        double e = 0;
        for (int b = 0; b < 8; ++b) e += std::pow(10.0, (bande[b] + (peso ? peso[b] : 0.0)) / 10.0);
        return 10.0 * std::log10(e);
    };
    int controllate = 0;
    // Every record of the six demo series is visited, starting at index 2 as in leggi.
    for (const char* serie : {"CBR-S", "CBR-HT", "DDM-S", "DDM-T", "DDM-TW", "PLR-S"}) {
        orvesta::FanArchive a;
        ASSERT_TRUE(a.open(std::string(SOFFIL_BIN_DIR) + "/Orvesta_it/" + serie + ".DAT"));
        ArchivioRecord r{};
        for (std::int32_t k = 2; a.read(k, r); ++k) {
            const std::string nome = orvesta::rtrim(std::string(r.nome, sizeof r.nome));
            SCOPED_TRACE(nome);
            const double n = std::trunc(r.parametri_archivio[5]);
            const double q = (r.portata_min + r.portata_max) / 2;
            double cp[7];
            std::memcpy(cp, r.coeff_pressione, sizeof cp);
            // Outlet kind 1 is a free outlet and 2 a ducted one, so each fan is selected both
            // ways.
            for (const double uscita : {1.0, 2.0}) {
                // Density rounded to float, as in the reference-curve test.
                auto in = ingresso(q * n, 100 * poli(cp, 5, q / 1000), static_cast<float>(kRhoRif));
                in[1] = uscita;
                std::vector<FanRecord> righe(100);
                double codice = -1;
                GET_CALCULATION_MULTIFANS(nullptr, nullptr, in.data(), fixture::Name(serie), nullptr, nullptr,
                                          &codice, righe.data());
                // Any non-negative code is accepted here, unlike the zero required in the
                // reference-curve test.
                ASSERT_GE(codice, 0);
                const FanRecord* f = nullptr;
                for (const FanRecord& riga : righe)
                    if (nomeDi(riga) == nome) f = &riga;
                ASSERT_NE(f, nullptr);
                // The outlet and inlet triples are checked alike. bande decays to a pointer into
                // the row, so it can be compared with f->spettro_mandata to name the side.
                for (const auto& [lwa, lw, bande] :
                     {std::tuple{f->lwa_mandata, f->lw_mandata_tot, f->spettro_mandata},
                      std::tuple{f->lwa_aspirazione, f->lw_aspirazione_tot, f->spettro_aspirazione}}) {
                    SCOPED_TRACE(testing::Message() << "outlet " << uscita
                                                    << (bande == f->spettro_mandata ? " outlet side" : " inlet side"));
                    EXPECT_GT(lwa, 40.f);
                    EXPECT_NEAR(lw, somma(bande, nullptr), 0.05);
                    EXPECT_NEAR(lwa, somma(bande, pesi), 0.1);
                    // A-weighted lies 1 to 15 dB below linear; equality at either bound passes.
                    EXPECT_GE(lw - lwa, 1.0);
                    EXPECT_LE(lw - lwa, 15.0);
                }
                ++controllate;
            }
        }
    }
    // Twenty-nine fans across the six series, each counted once per outlet kind.
    EXPECT_EQ(controllate, 2 * 29);
}

// ---- small archives made here -----------------------------------------------

namespace {

// Every fan: p = 100·(10 − x²) Pa at 1000 rpm, so 2000 m³/h meet 600 Pa at
// the reference speed; the power is constant, so the efficiency there is
// 2000·600 / 3600000 / potenza.
constexpr double kQ = 2000, kPt = 600;
// Constant power giving efficiency eta at the duty point. For eta 0.6 this is 2000·600 / 3600000 /
// 0.6 ≈ 0.5556 kW.
double potenzaPer(double eta) { return kQ * kPt / 3600000.0 / eta; }

// Coefficients 10 at index 0 and −1 at index 2 give p = 100·(10 − x²), so x = 2 meets 600 Pa. Only
// coefficient 0 of the power polynomial is set, so power is constant. The range end of 3000 is set
// after fixture::ventolaAccettata, so it is the value written.
ArchivioRecord ventola(const std::string& nome, double eta) {
    ArchivioRecord r = fixture::fanRecord(nome);
    r.coeff_pressione[0] = 10;
    r.coeff_pressione[2] = -1;
    r.coeff_potenza[0] = potenzaPer(eta);
    fixture::ventolaAccettata(r);
    r.portata_max = 3000;
    return r;
}

// Fixture that writes its own archive into a temporary folder made the data folder. scrivi must
// run before multi, since the archive is read at selection time.
struct Serie : ::testing::Test {
    fixture::TempFolder tmp;
    void SetUp() override { orvesta::setDataFolder(tmp.path().string()); }
    void TearDown() override { orvesta::resetDataFolder(); }
    void scrivi(const std::vector<ArchivioRecord>& ventole) {
        // The archive always starts with a record named HDR V1, ahead of the given fans.
        std::vector<ArchivioRecord> tutte{fixture::fanRecord("HDR V1")};
        tutte.insert(tutte.end(), ventole.begin(), ventole.end());
        fixture::writeRecords(tmp.archive() / "TST.DAT", tutte);
    }
    // Rows filled with a mark, so rows left alone can be told apart.
    std::vector<FanRecord> righe = std::vector<FanRecord>(130);
    // Refills every byte of every row with 0x5A before each call, so a row is known to be written
    // only by this call. Returns the result code.
    double multi(const std::vector<double>& in, const char* nome = "tst") {
        for (FanRecord& f : righe) std::memset(&f, 0x5A, sizeof f);
        double codice = -1;
        GET_CALCULATION_MULTIFANS(nullptr, nullptr, in.data(), fixture::Name(nome), nullptr, nullptr, &codice,
                                  righe.data());
        return codice;
    }
    // A row counts as untouched when the first name byte and all four bytes of n_record still hold
    // the mark.
    static bool intatta(const FanRecord& f) { return f.nome[0] == 0x5A && f.n_record == 0x5A5A5A5A; }
};

const double kRho = static_cast<float>(kRhoRif);

}  // namespace

// Rows are ordered by efficiency, and ties keep whatever order the swaps leave. With A 0.5, C 0.5,
// B 0.6 in the archive, B comes first and then C before A. With A and C alone, their order stays
// A, C.
TEST_F(Serie, EqualEfficienciesKeepTheOrderTheExchangesLeave) {
    struct Caso {
        std::vector<std::pair<const char*, double>> ventole;
        std::vector<std::string> attesi;
    };
    const Caso casi[] = {
        {{{"TST A", 0.5}, {"TST C", 0.5}, {"TST B", 0.6}}, {"TST B", "TST C", "TST A"}},
        {{{"TST A", 0.5}, {"TST C", 0.5}}, {"TST A", "TST C"}},
    };
    for (const Caso& c : casi) {
        std::vector<ArchivioRecord> v;
        for (auto [nome, eta] : c.ventole) v.push_back(ventola(nome, eta));
        scrivi(v);
        ASSERT_EQ(multi(ingresso(kQ, kPt, kRho)), 0);
        for (std::size_t i = 0; i < c.attesi.size(); ++i) {
            EXPECT_EQ(nomeDi(righe[i]), c.attesi[i]);
            // Fans within all limits get twelve blanks as their status mark.
            EXPECT_EQ(std::string(righe[i].stato, 12), std::string(12, ' '));
            // The reserved bytes keep the 0x5A mark after selection.
            EXPECT_EQ(righe[i].riservato[0], 0x5A);  // never written
        }
        // The row right after the last fan is left as the caller had it.
        EXPECT_TRUE(intatta(righe[c.attesi.size()]));
        EXPECT_NEAR(righe[0].rendimento, c.ventole.size() == 3 ? 0.6 : 0.5, 1e-5);
    }
}

TEST_F(Serie, StatusMarks) {
    // k of the system at the duty point, as the limits p(70), p(71) are given.
    const double k = kPt / std::pow(kQ / 3600, 2);
    struct Caso {
        int parametro;
        float valore;
        const char* stato;
    };
    // A limit equal to the duty value is within, one unit past it is out: temperature 15 against
    // 14, and speed 1000 against 999.
    const Caso casi[] = {
        {3, 15, ""},               // temperature equal to the highest: within
        {3, 14, "OUT OF LIMIT"},   // below the duty temperature
        {2, 16, "OUT OF LIMIT"},
        {1, 1000, ""},             // speed equal to the largest
        {1, 999, "OUT OF LIMIT"},
        {4, 1001, "OUT OF LIMIT"},
        {0, 0.01f, "OUT OF LIMIT"},  // motor power above the largest
        {70, static_cast<float>(k * 0.9), "TOO LEFT"},
        {71, static_cast<float>(k * 1.1), "TOO RIGHT"},
        {70, 0, ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << "p(" << c.parametro << ") = " << c.valore);
        ArchivioRecord r = ventola("TST 1", 0.6);
        // Only one archive parameter differs from the accepted fan per case, so the mark comes
        // from that parameter alone.
        r.parametri_archivio[c.parametro] = c.valore;
        scrivi({r});
        ASSERT_EQ(multi(ingresso(kQ, kPt, kRho)), 0);
        EXPECT_EQ(statoDi(righe[0]), c.stato);
        // The selection point is the same whatever the mark, so marks do not move the speed.
        EXPECT_NEAR(righe[0].giri, 1000, 0.01);

        // One fan: marked fans come back, fans out of their limits do not.
        std::vector<double> out(32, -7.0);
        const auto in = ingresso(kQ, kPt, kRho);
        // The lower-case name still finds TST 1.
        GET_CALCULATION_FANALONE(nullptr, nullptr, in.data(), fixture::Name("tst 1"), nullptr, nullptr, out.data());
        const bool fuori = std::string(c.stato) == "OUT OF LIMIT";
        // The multi-fan call lists an OUT OF LIMIT fan with its mark, while the single-fan call
        // rejects it with 105 and leaves slot 1 unwritten. TOO LEFT and TOO RIGHT fans still
        // succeed, with the speed in slot 8.
        EXPECT_EQ(out[0], fuori ? 105 : 0);
        EXPECT_EQ(out[1], fuori ? -7.0 : 2.0);
        if (!fuori) {
            EXPECT_NEAR(out[8], 1000, 0.01);
        }
    }
}

TEST_F(Serie, ResultCodes) {
    ArchivioRecord r = ventola("TST 1", 0.6);
    // The coldest duty temperature tried, −273, must pass the fan's low-temperature limit so that
    // only the input check decides.
    r.parametri_archivio[2] = -300;  // so that the coldest duty point is within limits
    scrivi({r});
    // Returns a copy of v with one slot replaced, so cases can be built from base by nesting
    // calls.
    auto con = [](std::vector<double> v, int slot, double valore) {
        v[static_cast<std::size_t>(slot)] = valore;
        return v;
    };
    const auto base = ingresso(kQ, kPt, kRho);
    // Static-pressure input: selector 1 with 500 Pa in slot 6.
    auto statica = con(con(base, 0, 1), 6, 500);
    struct Caso {
        std::vector<double> in;
        const char* nome;
        double codice;
    };
    // 101 rejects the selectors in slots 0 and 1; 102 rejects values out of range, including
    // non-finite ones and ones beyond float range. 103 is an unknown series, 104 an unknown fan
    // and 105 a fan that cannot meet the duty. Boundaries traced: temperature −273 passes and
    // −273.5 fails, density 0 passes and −0.1 fails.
    const Caso casi[] = {
        {con(con(base, 0, 3), 5, 0), "TST", 102},  // air volume tested first
        {con(base, 0, 3), "TST", 101},
        {con(statica, 1, 0), "TST", 101},
        {con(base, 0, 2.7), "TST", 0},
        {con(statica, 0, 1.9), "TST", 0},
        {con(base, 3, -273), "TST", 0},
        {con(base, 3, -273.5), "TST", 102},
        {con(base, 2, 0), "TST", 0},
        {con(base, 2, -0.1), "TST", 102},
        {con(base, 7, 0), "TST", 102},
        {con(statica, 6, 0), "TST", 102},
        // Values that are not numbers, infinite, or beyond a 4-byte float.
        {con(base, 0, std::nan("")), "TST", 101},
        {con(base, 0, HUGE_VAL), "TST", 101},
        {con(base, 0, 1e300), "TST", 101},
        {con(base, 1, std::nan("")), "TST", 101},
        {con(base, 1, -HUGE_VAL), "TST", 101},
        {con(base, 1, 4294967298.0), "TST", 101},
        {con(base, 5, std::nan("")), "TST", 102},
        {con(base, 5, HUGE_VAL), "TST", 102},
        {con(base, 5, 1e300), "TST", 102},
        {con(base, 2, std::nan("")), "TST", 102},
        {con(base, 2, HUGE_VAL), "TST", 102},
        {con(base, 3, std::nan("")), "TST", 102},
        {con(base, 3, HUGE_VAL), "TST", 102},
        {con(base, 4, std::nan("")), "TST", 102},
        {con(base, 4, -1e300), "TST", 102},
        {con(base, 7, std::nan("")), "TST", 102},
        {con(base, 7, 1e39), "TST", 102},
        {con(statica, 6, HUGE_VAL), "TST", 102},
        {con(base, 12, std::nan("")), "TST", 102},
        {con(base, 12, HUGE_VAL), "TST", 102},
        {con(base, 6, std::nan("")), "TST", 0},  // the pressure of the other kind is not read
        {base, "NOPE", 103},
        {base, "tst 9", 104},
        {con(base, 5, 90000), "TST", 105},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.nome << " " << c.in[0] << " " << c.in[1] << " " << c.in[3]);
        EXPECT_EQ(multi(c.in, c.nome), c.codice);
        // A failed multi-fan call writes no row at all.
        if (c.codice != 0) {
            EXPECT_TRUE(intatta(righe[0]));
        }
        std::vector<double> out(32, -7.0);
        // The single-fan call needs a fan name, so the series name TST is replaced by tst 1. The
        // other names go as given, so the unknown-series and unknown-fan cases are tried on both
        // calls.
        GET_CALCULATION_FANALONE(nullptr, nullptr, c.in.data(), fixture::Name(std::string(c.nome) == "TST" ? "tst 1" : c.nome),
                                 nullptr, nullptr, out.data());
        EXPECT_EQ(out[0], c.codice);
        if (c.codice != 0) {
            EXPECT_EQ(out[1], -7.0);
        }
    }
}

TEST_F(Serie, AtMostOneHundredRowsTheFirstFansKept) {
    // 120 fans reach the duty point, the later ones more efficient.
    std::vector<ArchivioRecord> v;
    // Efficiency rises with the index, from 0.3 to 0.776.
    for (int i = 0; i < 120; ++i) v.push_back(ventola("TST " + std::to_string(i), 0.3 + 0.004 * i));
    scrivi(v);
    ASSERT_EQ(multi(ingresso(kQ, kPt, kRho)), 0);
    // Only the first 100 fans read are ranked, so the more efficient fans 100 to 119 never appear,
    // and TST 99 leads. Rows 100 onward keep the mark.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(nomeDi(righe[static_cast<std::size_t>(i)]), "TST " + std::to_string(99 - i));
    for (std::size_t i = 100; i < righe.size(); ++i) EXPECT_TRUE(intatta(righe[i])) << i;
}

TEST_F(Serie, MotorPowerAndSoundFromThePolynomial) {
    const double potenza = potenzaPer(0.6);  // 0.5556 kW, above p(65) = 0.5
    struct Caso {
        double fattore;
        float p66;
        double motore;
    };
    // Traced cases: a slot-12 factor of 1.1 gives 1.1 times the shaft power. With the factor 0,
    // p(66) = 0 or 0.6 gives 1.2 times, and p(66) = 0.55, below the 0.5556 kW shaft power, gives
    // 1.1 times.
    const Caso casi[] = {{1.1, 0, 1.1 * potenza}, {0, 0, 1.2 * potenza}, {0, 0.55f, 1.1 * potenza},
                         {0, 0.6f, 1.2 * potenza}};
    for (const Caso& c : casi) {
        ArchivioRecord r = ventola("TST 1", 0.6);
        r.parametri_archivio[66] = c.p66;
        scrivi({r});
        auto in = ingresso(kQ, kPt, kRho);
        in[12] = c.fattore;
        ASSERT_EQ(multi(in), 0);
        EXPECT_NEAR(righe[0].potenza, potenza, 1e-5);
        EXPECT_NEAR(righe[0].potenza_motore, c.motore, 1e-5);
        // p(11) = −9999: the polynomial level; bands 5 dB below it.
        EXPECT_NEAR(righe[0].lwa_mandata, 70, 1e-4);
        for (float b : righe[0].spettro_mandata) EXPECT_NEAR(b, 65, 1e-4);
        // Eight bands at 65 dB sum linearly to 65 + 10·log10(8) ≈ 74.03.
        EXPECT_NEAR(righe[0].lw_mandata_tot, 65 + 10 * std::log10(8.0), 1e-4);
        // p(20) = 0: no inlet level.
        EXPECT_EQ(righe[0].lwa_aspirazione, 0);
        EXPECT_EQ(righe[0].lw_aspirazione_tot, 0);
        EXPECT_NEAR(righe[0].velocita_periferica, 1000.0 / 60 * 400 / 2 / 1000, 1e-4);
    }
}

TEST_F(DemoArchive, SoundFromTheNsaArchiveWhenBothArchivesExist) {
    // CBR-HT has a .nse and a .nsa archive: the spectra are the AMCA 301 ones
    // at the fan's specific-sound coefficient and outlet area.
    const ArchivioRecord r = leggi("CBR-HT", "CBR 400 HT");
    const double q = (r.portata_min + r.portata_max) / 2, x = q / 1000;
    double cp[7];
    std::memcpy(cp, r.coeff_pressione, sizeof cp);
    const double pt = 100 * poli(cp, 5, x);
    auto in = ingresso(q, pt, kRho);
    in[1] = 1;  // free outlet
    std::vector<double> out(32, -7.0);
    GET_CALCULATION_FANALONE(nullptr, nullptr, in.data(), fixture::Name("cbr 400 ht"), nullptr, nullptr, out.data());
    ASSERT_EQ(out[0], 0);

    orvesta::FoundFan fan;
    ASSERT_EQ(orvesta::findFanStandard(fixture::Name("CBR 400 HT"), fan), orvesta::Lookup::Found);
    orvesta::RumoreNsa rec;
    ASSERT_EQ(orvesta::APRI_NSA(std::string(SOFFIL_BIN_DIR) + "/Orvesta_it/CBR-HT.nsa", fan.number,
                                std::string_view(r.nome, sizeof r.nome), rec),
              0);
    const double d = r.parametri_archivio[31] / 1000.0;
    // Specific-sound coefficient from the single-fan outputs: the fourth power of the diameter
    // p(31)/1000 times slot 7, over slot 2 times the squared air volume in m³/s.
    const float ks = static_cast<float>(d * d * d * d * out[7] / (out[2] * std::pow(q / 3600, 2)));
    orvesta::SpettroLato asp{}, mand{};
    orvesta::CacheSpettro cache;
    // The outlet area is divided by the square root of p(9) before it is passed to
    // SPETTRO_AMCA301.
    const float area = static_cast<float>(r.area_uscita / std::sqrt(static_cast<double>(r.parametri_archivio[9])));
    ASSERT_EQ(orvesta::SPETTRO_AMCA301(ks, 0, 0, static_cast<float>(out[8]), rec, asp, mand, area,
                                       r.parametri_archivio[74], cache),
              0);
    // The single-fan slots must match the spectra computed directly: slot 11 is outlet A-weighted,
    // 31 inlet A-weighted, 12 outlet linear, and 14 to 21 the outlet bands.
    EXPECT_NEAR(out[11], mand[orvesta::kTotaleA], 0.05);
    EXPECT_NEAR(out[31], asp[orvesta::kTotaleA], 0.05);
    EXPECT_NEAR(out[12], mand[orvesta::kTotaleLineare], 0.05);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[14 + i], mand[orvesta::kPrimaBanda + static_cast<std::size_t>(i)], 0.05);
    EXPECT_GT(out[11], 30);
}

TEST_F(Serie, PerformanceCurveAroundTheDutyPoint) {
    scrivi({ventola("TST 1", 0.6)});
    ASSERT_EQ(multi(ingresso(kQ, kPt, kRho)), 0);
    PuntoCurva punti[21];
    std::memset(punti, 0x5A, sizeof punti);
    std::int16_t riga = 0;
    // Builds the curve table for the selected row. riga returns the 1-based position of the duty
    // point.
    GET_PCURVES(&righe[0], punti, &riga);
    // Grid 500 + i·2500/18 m³/h; the duty point (2000) goes before 2027.8.
    ASSERT_EQ(riga, 12);
    EXPECT_FLOAT_EQ(punti[11].portata, 2000.f);
    // The table gives efficiency in percent.
    EXPECT_NEAR(punti[11].rendimento, 60, 1e-3);
    const double rd = kRho / kRhoRif;
    // r runs over table rows and skips the duty row at 11, while i runs over the 19 grid points.
    // The last grid point is set to exactly 3000.
    for (int i = 0, r = 0; i < 19; ++i, ++r) {
        if (r == 11) ++r;
        SCOPED_TRACE(i);
        const double q = i == 18 ? 3000 : 500 + i * 2500.0 / 18;
        const double x = q / 1000, pt = rd * 100 * (10 - x * x), p = rd * potenzaPer(0.6);
        EXPECT_NEAR(punti[r].portata, q, 1e-3);
        EXPECT_NEAR(punti[r].pressione_totale, pt, 1e-3);
        EXPECT_NEAR(punti[r].potenza, p, 1e-5);
        EXPECT_NEAR(punti[r].rendimento, 100 * q * pt / (p * 3600000), 1e-3);
        // Outlet area 0.1 m², so 2000 m³/h gives 5.56 m/s.
        const double v = q / 3600 / 0.1;
        EXPECT_NEAR(punti[r].pressione_dinamica, kRho * v * v / 2, 1e-3);
        EXPECT_NEAR(punti[r].rumore, 70, 1e-4);
    }
    // Only the first byte of the 21st row is checked, showing nothing is written past 20 rows.
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&punti[20])[0], 0x5A);  // never past 20 rows

    FanRecord altro = righe[0];
    // The archive holds only the header and one fan, so record 9 does not exist and the call
    // returns 301.
    altro.n_record = 9;
    riga = 0;
    GET_PCURVES(&altro, punti, &riga);
    EXPECT_EQ(riga, 301);
}

// A duty point at the end of the fan's range: exactly at it, or a little
// past it, where the root scan of a fifth-degree pressure curve (steps of a
// hundredth of the range, the last one beyond its end) still finds the
// operating point. It is not below any grid point, yet the table holds it:
// as its 20th row after the 19 grid points, or in place of the 20th grid
// point of a range of 18 m³/h or less. No row is left as the caller had it.
TEST_F(Serie, DutyPointAtTheEndOfTheRangeClosesTheCurveTable) {
    struct Caso {
        const char* cosa;
        bool quinto_grado;
        double portata_min, portata_max, portata;
    };
    // The root scan steps a hundredth of the range. For 500 to 3000 that is 25, so half a step
    // past the end is 3012.5. For a range of 18 it is 0.18, so half a step past is 3000.09.
    const Caso casi[] = {
        {"at the end of the range", false, 500, 3000, 3000},
        {"half a scan step past it", true, 500, 3000, 3012.5},
        {"half a scan step past a range of 18 m3/h", true, 2982, 3000, 3000.09},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        ArchivioRecord r = ventola("TST 1", 0.6);
        r.portata_min = c.portata_min;
        r.portata_max = c.portata_max;
        if (c.quinto_grado) {
            // Fifth-degree pressure curve in place of the quadratic one.
            const double k[6] = {10, 0.1, -1, 0.01, 0.001, 0.0001};
            std::memcpy(r.coeff_pressione, k, sizeof k);
        }
        scrivi({r});
        double cp[7];
        std::memcpy(cp, r.coeff_pressione, sizeof cp);
        // Six coefficients are evaluated, so the fifth-degree term counts. The pressure is read
        // off the fan's own curve, so the duty point sits on the reference speed.
        ASSERT_EQ(multi(ingresso(c.portata, 100 * poli(cp, 6, c.portata / 1000), kRho)), 0);
        const FanRecord& f = righe[0];
        ASSERT_NEAR(f.portata, c.portata, 1e-3);
        ASSERT_NEAR(f.giri, 1000, 1e-2);  // the reference speed: the grid is the range itself

        PuntoCurva punti[20];
        std::memset(punti, 0x5A, sizeof punti);
        std::int16_t riga = 0;
        GET_PCURVES(&f, punti, &riga);
        ASSERT_EQ(riga, 20);
        // Exact float equality: the table row carries the selected row's values unchanged.
        EXPECT_EQ(punti[19].portata, f.portata);
        EXPECT_EQ(punti[19].pressione_totale, f.pressione_totale);
        EXPECT_EQ(punti[19].potenza, f.potenza);
        EXPECT_FLOAT_EQ(punti[19].rendimento, f.rendimento * 100);
        EXPECT_NEAR(punti[0].portata, c.portata_min, 1e-3);
        EXPECT_NEAR(punti[18].portata, c.portata_max, 1e-3);  // the 19th grid point ends the range
        // Air volume never falls along the table, including the final duty row.
        for (int i = 1; i < 20; ++i) EXPECT_GE(punti[i].portata, punti[i - 1].portata) << i;
    }
}

// ---- noise failures, passed-in records -------------------------------------

namespace {

// A .nse record whose tables cover K from kMin to kMax and the whole
// frequency axis, every band at 60 dB with no speed term.
fixture::NoiseRecord rumoreNse(const std::string& nome, float kMin, float kMax) {
    // Cells are filled from row i and column j: the K bounds sit in column 1 (rows 2 and 4 kMin,
    // others kMax), rows up to 3 hold 60 dB and the rest 0. The same table is used four times in
    // the record.
    fixture::NoiseTable t{5, 3, [=](int i, int j) -> float {
                              if (i == 1) return j == 2 ? -5.f : 5.f;
                              if (j == 1) return (i == 2 || i == 4) ? kMin : kMax;
                              return i <= 3 ? 60.f : 0.f;
                          }};
    return {nome, {t, t, t, t}};
}

}  // namespace

TEST_F(Serie, NoiseFailureForOneFanLeavesItsRowWithoutSoundAndTheOthersComplete) {
    // The middle fan's noise record belongs to another fan.
    scrivi({ventola("TST 1", 0.7), ventola("TST 2", 0.6), ventola("TST 3", 0.5)});
    // The third noise record is named OTHER, so TST 2 finds no noise record of its own.
    const auto nse = fixture::noiseArchiveBytes(
        fixture::kNse, {rumoreNse("HDR V1", 0, 1e6), rumoreNse("TST 1", 0, 1e6), rumoreNse("OTHER", 0, 1e6),
                        rumoreNse("TST 3", 0, 1e6)});
    fixture::writeBytes(tmp.archive() / "TST.nse", nse.data(), nse.size());

    ASSERT_EQ(multi(ingresso(kQ, kPt, kRho)), 0);
    const char* nomi[] = {"TST 1", "TST 2", "TST 3"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const FanRecord& f = righe[i];
        EXPECT_EQ(nomeDi(f), nomi[i]);
        // Efficiencies 0.7, 0.6 and 0.5 keep the fans in archive order, so row i is TST i+1.
        EXPECT_NEAR(f.rendimento, 0.7 - 0.1 * static_cast<double>(i), 1e-5);
        // The fan whose noise failed still gets the same bearing exponent as the others.
        EXPECT_EQ(f.esponente_cuscinetto, righe[0].esponente_cuscinetto);
        if (i == 1) {
            EXPECT_EQ(f.lwa_mandata, 0);
            EXPECT_EQ(f.lwa_aspirazione, 0);
            EXPECT_EQ(f.lw_mandata_tot, 0);
            EXPECT_EQ(f.lw_aspirazione_tot, 0);
            for (int k = 0; k < 8; ++k) {
                EXPECT_EQ(f.spettro_mandata[k], 0);
                EXPECT_EQ(f.spettro_aspirazione[k], 0);
            }
        } else {
            // Free-field inlet at 60 dB per band.
            EXPECT_NEAR(f.spettro_aspirazione[0], 60, 1e-3);
            // Eight bands at 60 dB sum to 60 + 10·log10(8) ≈ 69.03.
            EXPECT_NEAR(f.lw_aspirazione_tot, 60 + 10 * std::log10(8.0), 1e-3);
            EXPECT_GT(f.lwa_mandata, 0);
        }
    }
    // Only three rows are written. The fourth keeps the mark.
    EXPECT_TRUE(intatta(righe[3]));

    // The single fan: success with zero sound values.
    std::vector<double> out(32, -7.0);
    const auto in = ingresso(kQ, kPt, kRho);
    GET_CALCULATION_FANALONE(nullptr, nullptr, in.data(), fixture::Name("tst 2"), nullptr, nullptr, out.data());
    ASSERT_EQ(out[0], 0);
    EXPECT_NEAR(out[10], 0.6, 1e-5);
    // Result code 0 and efficiency are written, but slots 11 to 29 and 31 are all zero.
    for (int i = 11; i <= 29; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i)], 0) << i;
    EXPECT_EQ(out[31], 0);
}

TEST_F(Serie, CurveTableGoesOnWithZeroSoundWherTheNoiseTableEnds) {
    // K rises toward small air volumes: the table covers K up to 100, so the
    // first grid points (K about 1000 at 500 m³/h) lie above it.
    scrivi({ventola("TST 1", 0.6)});
    const auto nse = fixture::noiseArchiveBytes(fixture::kNse, {rumoreNse("HDR V1", 0, 100), rumoreNse("TST 1", 0, 100)});
    fixture::writeBytes(tmp.archive() / "TST.nse", nse.data(), nse.size());
    ASSERT_EQ(multi(ingresso(kQ, kPt, kRho)), 0);
    PuntoCurva punti[20];
    std::memset(punti, 0x5A, sizeof punti);
    // A riga of −1 on entry selects the inlet side. On return it holds the duty row's position, as
    // before.
    std::int16_t riga = -1;  // inlet
    GET_PCURVES(&righe[0], punti, &riga);
    ASSERT_EQ(riga, 12);
    const double d4 = std::pow(0.4, 4);
    int senza = 0, con = 0;
    for (int r = 0; r < 20; ++r) {
        SCOPED_TRACE(r);
        if (r == 11) continue;
        const double u = punti[r].portata / 3600.0;
        // K of each point with diameter 0.4 m. At 500 m³/h, pt ≈ 975 Pa and u ≈ 0.139 m³/s, so K ≈
        // 975·0.0256 / (1.223·0.0193) ≈ 1058, above the table's 100.
        const double k = punti[r].pressione_totale * d4 / (kRho * u * u);
        EXPECT_NEAR(punti[r].portata, (r == 19 ? 3000 : 500 + (r < 11 ? r : r - 1) * 2500.0 / 18), 1e-2);
        // Points within 0.01 of the bound are skipped, so rounding at the table edge decides
        // nothing.
        if (k > 100.01) {
            EXPECT_EQ(punti[r].rumore, 0);
            ++senza;
        } else if (k < 99.99) {
            // Eight 60 dB bands, A-weighted and summed.
            EXPECT_NEAR(punti[r].rumore, 60 + 10 * std::log10([] {
                                             double s = 0;
                                             for (double w : {-25.5, -15.5, -8.5, -3.0, 0.0, 1.0, 1.0, -1.0})
                                                 s += std::pow(10, w / 10);
                                             return s;
                                         }()),
                        1e-3);
            ++con;
        }
    }
    // More than two points fall on each side, so both branches are really exercised.
    EXPECT_GT(senza, 2);
    EXPECT_GT(con, 2);
}

TEST_F(Serie, PassedInFanRecordIsCheckedBeforeUse) {
    scrivi({ventola("TST 1", 0.6)});
    ASSERT_EQ(multi(ingresso(kQ, kPt, kRho)), 0);
    // A record known to work, from a real selection, which each case then spoils in one field.
    const FanRecord buono = righe[0];
    struct Caso {
        const char* cosa;
        std::function<void(FanRecord&)> guasto;
    };
    const float nan = std::nanf(""), inf = HUGE_VALF;
    // Each case breaks one check: record number, fan count, outlet velocity, speeds, air volume,
    // density, or the name (blank, NUL-containing or with a control character).
    const Caso casi[] = {
        {"record number 0", [](FanRecord& f) { f.n_record = 0; }},
        {"negative record number", [](FanRecord& f) { f.n_record = -5; }},
        {"fan count not a number", [=](FanRecord& f) { f.n_ventole = nan; }},
        {"fan count 0", [](FanRecord& f) { f.n_ventole = 0; }},
        {"fan count beyond any integer", [](FanRecord& f) { f.n_ventole = 1e30f; }},
        {"fan count infinite", [=](FanRecord& f) { f.n_ventole = inf; }},
        {"outlet velocity 0", [](FanRecord& f) { f.velocita_uscita = 0; }},
        {"outlet velocity not a number", [=](FanRecord& f) { f.velocita_uscita = nan; }},
        {"outlet velocity infinite", [=](FanRecord& f) { f.velocita_uscita = inf; }},
        {"speed not a number", [=](FanRecord& f) { f.giri = nan; }},
        {"base speed not a number", [=](FanRecord& f) { f.giri_base = nan; }},
        {"reference speed 0", [](FanRecord& f) { f.giri_rif = 0; }},
        {"air volume infinite", [=](FanRecord& f) { f.portata = inf; }},
        {"density negative", [](FanRecord& f) { f.densita = -1; }},
        {"blank name", [](FanRecord& f) { std::memset(f.nome, ' ', sizeof f.nome); }},
        {"name with a NUL", [](FanRecord& f) { f.nome[3] = '\0'; }},
        {"name with a control character", [](FanRecord& f) { f.nome[1] = '\n'; }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        FanRecord f = buono;
        c.guasto(f);
        PuntoCurva punti[20];
        std::memset(punti, 0x5A, sizeof punti);
        std::int16_t riga = 0;
        GET_PCURVES(&f, punti, &riga);
        // Every spoiled record is refused with 301, and the table's first byte keeps the mark, so
        // no row is written.
        EXPECT_EQ(riga, 301);
        EXPECT_EQ(reinterpret_cast<const unsigned char*>(punti)[0], 0x5A);
    }
}
