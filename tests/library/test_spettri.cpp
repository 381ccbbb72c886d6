// Octave-band spectra: interpolation in K and frequency, level laws, duct-end
// corrections, A-weighting, codes and the cache. Expected values are worked
// out here from tables that are linear in K and in the frequency axis, where
// straight-line interpolation is exact.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "Spettri.h"

using namespace orvesta;

namespace {

const double kFrequenze[8] = {63, 125, 250, 500, 1000, 2000, 4000, 8000};
const double kPesi[8] = {-25.5, -15.5, -8.5, -3, 0, 1, 1, -1};
const double kBanda[8] = {45, 90, 175, 355, 690, 1400, 2800, 5600};

// Fills a block: K values down column 1 (for .nse both halves), the frequency
// axis along row 1, and each half's value from a function of (K, axis).
template <typename Blocco>
void riempi(Blocco& b, const std::vector<float>& k, const std::vector<float>& asse,
            const std::function<float(float, float)>& primo, const std::function<float(float, float)>& secondo = {}) {
    const int m = static_cast<int>(k.size());
    const int c = static_cast<int>(asse.size());
    b.n_righe = static_cast<std::int16_t>(secondo ? 2 * m + 1 : m + 1);
    b.n_colonne = static_cast<std::int16_t>(c + 1);
    for (int j = 0; j < c; ++j) b.T(1, j + 2) = asse[static_cast<std::size_t>(j)];
    for (int i = 0; i < m; ++i) {
        const float ki = k[static_cast<std::size_t>(i)];
        b.T(i + 2, 1) = ki;
        if (secondo) b.T(m + i + 2, 1) = ki;
        for (int j = 0; j < c; ++j) {
            const float x = asse[static_cast<std::size_t>(j)];
            b.T(i + 2, j + 2) = primo(ki, x);
            if (secondo) b.T(m + i + 2, j + 2) = secondo(ki, x);
        }
    }
}

const std::vector<float> kK = {1, 2, 4, 8};
const std::vector<float> kAsseNse = {-1, -0.5, 0, 0.5, 1, 1.5, 2, 2.5, 3};
const std::vector<float> kAsseNsa = {20, 25, 30, 35, 40, 45, 50};

double livelloA(double k, double x) {
    return 30 + 1.5 * k - 6 * x;
}
double terminiGiri(double k, double x) {
    return 50 + 0.2 * k + 1 * x;
}
double livelloC(double k, double x) {
    return 10 + 0.5 * k - 0.3 * x;
}

RumoreNse recordNse() {
    RumoreNse r;
    for (int b = 1; b <= 4; ++b)
        riempi(
            r.blocco(b), kK, kAsseNse, [](float k, float x) { return static_cast<float>(livelloA(k, x)); },
            [](float k, float x) { return static_cast<float>(terminiGiri(k, x)); });
    return r;
}

RumoreNsa recordNsa() {
    RumoreNsa r;
    for (int b = 1; b <= 4; ++b)
        riempi(r.blocco(b), kK, kAsseNsa, [](float k, float x) { return static_cast<float>(livelloC(k, x)); });
    return r;
}

// A flat .nse table: every band 80 dB at any speed.
RumoreNse recordPiatto() {
    RumoreNse r;
    for (int b = 1; b <= 4; ++b)
        riempi(
            r.blocco(b), kK, kAsseNse, [](float, float) { return 80.f; }, [](float, float) { return 0.f; });
    return r;
}

double energia(const std::vector<double>& bande, bool pesata) {
    double s = 0;
    for (std::size_t k = 0; k < 8; ++k) s += std::pow(10.0, (bande[k] + (pesata ? kPesi[k] : 0)) / 10);
    return 10 * std::log10(s);
}

std::vector<double> bandeBs848(double k, double giri) {
    const double r = giri / 60;
    std::vector<double> l;
    for (double f : kFrequenze) {
        const double x = std::log10(f / r);
        l.push_back(livelloA(k, x) + terminiGiri(k, x) * std::log10(r));
    }
    return l;
}

std::vector<double> bandeAmca301(double k, double giri) {
    const double r = giri / 60;
    std::vector<double> l;
    for (std::size_t i = 0; i < 8; ++i) {
        const double x = 10 * std::log10(kFrequenze[i] / r) + 20;
        l.push_back(40 * std::log10(r) + livelloC(k, x) + 10 * std::log10(kBanda[i]));
    }
    return l;
}

void attendiLato(const SpettroLato& s, const std::vector<double>& bande, double tolleranza = 0.005) {
    for (std::size_t k = 0; k < 8; ++k) EXPECT_NEAR(s[kPrimaBanda + k], bande[k], tolleranza) << "band " << k;
    EXPECT_NEAR(s[kTotaleLineare], energia(bande, false), tolleranza);
    EXPECT_NEAR(s[kTotaleA], energia(bande, true), tolleranza);
}

bool tuttiZero(const SpettroLato& s) {
    for (float v : s)
        if (v != 0.f) return false;
    return true;
}

SpettroLato pieno(float v) {
    SpettroLato s;
    s.fill(v);
    return s;
}

}  // namespace

TEST(OctaveSpectra, AWeightedTotalOfAFlatSpectrum) {
    // Eight bands of 80 dB: 80 + 10·log10(8) linear; with the weights
    // -25.5 ... -1 the energy sum of 10^(w/10) is 4.98562, so 86.977 dB(A).
    RumoreNse r = recordPiatto();
    SpettroLato s1, s2;
    CacheSpettro cache;
    ASSERT_EQ(SPETTRO_BS848(3.f, 0, 0, 1500.f, r, s1, s2, 0.2f, cache), kRumoreOk);
    for (const SpettroLato& s : {s1, s2}) {
        for (std::size_t k = 0; k < 8; ++k) EXPECT_NEAR(s[kPrimaBanda + k], 80.0, 1e-4);
        EXPECT_NEAR(s[kTotaleLineare], 89.0309, 0.001);
        EXPECT_NEAR(s[kTotaleA], 86.977, 0.001);
    }
}

TEST(OctaveSpectra, Bs848InterpolatesInKAndFrequencyAndAddsTheSpeedTerm) {
    const RumoreNse r = recordNse();
    struct Caso {
        float k;
        float giri;
    };
    // Between rows, on the first and last K, and at speeds that move the bands along the axis.
    for (const Caso c :
         {Caso{3.f, 1500.f}, Caso{1.f, 1500.f}, Caso{8.f, 1500.f}, Caso{5.5f, 900.f}, Caso{2.25f, 2900.f}}) {
        SpettroLato s1, s2;
        CacheSpettro cache;
        ASSERT_EQ(SPETTRO_BS848(c.k, 0, 0, c.giri, r, s1, s2, 0.2f, cache), kRumoreOk) << c.k;
        attendiLato(s1, bandeBs848(c.k, c.giri));
        attendiLato(s2, bandeBs848(c.k, c.giri));
    }
}

TEST(OctaveSpectra, Amca301InterpolatesAndAddsSpeedAndBandwidthTerms) {
    // With installation 2 the ducted outlet (block 4) is the one side left
    // without the end correction: it is the table's own level.
    const RumoreNsa r = recordNsa();
    for (const float k : {3.f, 1.f, 8.f, 6.f}) {
        SpettroLato s1, s2;
        CacheSpettro cache;
        ASSERT_EQ(SPETTRO_AMCA301(k, 2, 2, 1500.f, r, s1, s2, 0.2f, 0.3f, cache), kRumoreOk);
        EXPECT_TRUE(tuttiZero(s1));
        attendiLato(s2, bandeAmca301(k, 1500.f));
    }
}

TEST(OctaveSpectra, DuctEndCorrections) {
    // Corrections for an opening of 0.19635 m² (0.5 m diameter), worked out
    // by hand to the precision given.
    struct Riga {
        double bs848, amca301, precisione;
    };
    const Riga attese[8] = {{10.5, 8.9, 0.05}, {5.8, 4.6, 0.05},    {2.5, 1.8, 0.05},    {0.8, 0.6, 0.05},
                            {0.2, 0.16, 0.05}, {0.07, 0.04, 0.005}, {0.02, 0.01, 0.005}, {0.005, 0.003, 0.0005}};
    const float area = 0.19635f;

    // BS 848, ducted outlet: only the outlet bands lose the correction.
    {
        RumoreNse r = recordPiatto();
        SpettroLato ingresso, uscita;
        CacheSpettro cache;
        ASSERT_EQ(SPETTRO_BS848(3.f, 2, 0, 1500.f, r, ingresso, uscita, area, cache), kRumoreOk);
        std::vector<double> bande;
        for (std::size_t k = 0; k < 8; ++k) {
            EXPECT_NEAR(ingresso[kPrimaBanda + k], 80.0, 1e-4);
            EXPECT_NEAR(80.0 - uscita[kPrimaBanda + k], attese[k].bs848, attese[k].precisione) << k;
            bande.push_back(uscita[kPrimaBanda + k]);
        }
        // Totals come from the lowered bands.
        EXPECT_NEAR(uscita[kTotaleLineare], energia(bande, false), 0.001);
        EXPECT_NEAR(uscita[kTotaleA], energia(bande, true), 0.001);
        // A free outlet has no correction on either side.
        ASSERT_EQ(SPETTRO_BS848(3.f, 0, 0, 1500.f, r, ingresso, uscita, area, cache), kRumoreOk);
        EXPECT_NEAR(uscita[kPrimaBanda], 80.0, 1e-4);
    }

    // AMCA 301: the ducted inlet with the inlet area, the free outlet with the
    // outlet area, the free inlet with the inlet area; the ducted outlet none.
    {
        const RumoreNsa r = recordNsa();
        const auto grezze = bandeAmca301(3.0, 1500.f);
        CacheSpettro cache;
        SpettroLato ingresso, uscita;
        ASSERT_EQ(SPETTRO_AMCA301(3.f, 2, 0, 1500.f, r, ingresso, uscita, 5.f, area, cache), kRumoreOk);
        for (std::size_t k = 0; k < 8; ++k) {
            EXPECT_NEAR(grezze[k] - ingresso[kPrimaBanda + k], attese[k].amca301, attese[k].precisione) << k;
            EXPECT_NEAR(uscita[kPrimaBanda + k], grezze[k], 0.005);
        }
        ASSERT_EQ(SPETTRO_AMCA301(3.f, 0, 0, 1500.f, r, ingresso, uscita, area, area, cache), kRumoreOk);
        for (std::size_t k = 0; k < 8; ++k) {
            EXPECT_NEAR(grezze[k] - ingresso[kPrimaBanda + k], attese[k].amca301, attese[k].precisione) << k;
            EXPECT_NEAR(grezze[k] - uscita[kPrimaBanda + k], attese[k].amca301, attese[k].precisione) << k;
        }
    }
}

TEST(OctaveSpectra, SideSelectionAndEmptyBlocks) {
    RumoreNse r = recordNse();
    r.blocco(2).n_righe = 99;  // never read when only the inlet is asked for
    r.blocco(4).n_righe = 99;
    SpettroLato s1 = pieno(7), s2 = pieno(7);
    CacheSpettro cache;
    ASSERT_EQ(SPETTRO_BS848(3.f, 0, 1, 1500.f, r, s1, s2, 0.2f, cache), kRumoreOk);
    attendiLato(s1, bandeBs848(3, 1500));
    EXPECT_TRUE(tuttiZero(s2));

    r = recordNse();
    r.blocco(1).n_righe = 99;
    s1 = pieno(7);
    ASSERT_EQ(SPETTRO_BS848(3.f, 0, 2, 1500.f, r, s1, s2, 0.2f, cache), kRumoreOk);
    EXPECT_TRUE(tuttiZero(s1));
    attendiLato(s2, bandeBs848(3, 1500));

    // An empty block gives ten zeros for its side; the other side is computed.
    r = recordNse();
    r.blocco(1).n_righe = 0;
    ASSERT_EQ(SPETTRO_BS848(3.f, 0, 0, 1500.f, r, s1, s2, 0.2f, cache), kRumoreOk);
    EXPECT_TRUE(tuttiZero(s1));
    attendiLato(s2, bandeBs848(3, 1500));
}

TEST(OctaveSpectra, FailureCodes) {
    struct Caso {
        const char* cosa;
        std::function<void(RumoreNse&)> guasto;
        float k;
        float giri;
        std::int16_t installazione;
        std::int16_t codice;
    };
    const auto nessuno = [](RumoreNse&) {};
    const Caso casi[] = {
        {"K below the first row", nessuno, 0.99f, 1500.f, 0, kKSottoTabella},
        {"K above the last row", nessuno, 8.01f, 1500.f, 0, kKSopraTabella},
        {"63 Hz below the axis (fast fan)", nessuno, 3.f, 60000.f, 0, kBandaSottoTabella},
        {"8 kHz above the axis (slow fan)", nessuno, 3.f, 30.f, 0, kBandaSopraTabella},
        {"equal K in neighbouring rows", [](RumoreNse& r) { r.blocco(2).T(3, 1) = 1.f; }, 1.f, 1500.f, 0,
         kInterpolazioneVuota},
        {"equal frequency values around the 63 Hz band",
         // At 3780 rpm the 63 Hz band sits at exactly 0 on the axis.
         [](RumoreNse& r) {
             r.blocco(1).T(1, 2) = 0.f;
             r.blocco(1).T(1, 3) = 0.f;
         },
         3.f, 3780.f, 0, kInterpolazioneVuota},
        {"a K value that is not a number", [](RumoreNse& r) { r.blocco(1).T(3, 1) = std::nanf(""); }, 3.f, 1500.f, 0,
         kInterpolazioneVuota},
        {"a frequency value that is not a number", [](RumoreNse& r) { r.blocco(2).T(1, 4) = std::nanf(""); }, 3.f,
         1500.f, 0, kInterpolazioneVuota},
        {"a single K row",
         [](RumoreNse& r) {
             r.blocco(1).n_righe = 3;
             r.blocco(1).T(2, 1) = 3.f;
         },
         3.f, 1500.f, 0, kInterpolazioneVuota},
        {"counts beyond the table", [](RumoreNse& r) { r.blocco(2).n_colonne = 31; }, 3.f, 1500.f, 0,
         kRumoreIllegibile},
        {"no columns in use", [](RumoreNse& r) { r.blocco(2).n_colonne = 0; }, 3.f, 1500.f, 0, kInterpolazioneVuota},
        {"an installation other than 0 or 2", nessuno, 3.f, 1500.f, 1, kRumoreIllegibile},
        {"an installation far beyond the blocks", nessuno, 3.f, 1500.f, 3000, kRumoreIllegibile},
    };
    for (const Caso& c : casi) {
        RumoreNse r = recordNse();
        c.guasto(r);
        SpettroLato s1 = pieno(7), s2 = pieno(7);
        CacheSpettro cache;
        EXPECT_EQ(SPETTRO_BS848(c.k, c.installazione, 0, c.giri, r, s1, s2, 0.2f, cache), c.codice) << c.cosa;
        // Neither side is written on a failure, even when side 1 was computed.
        EXPECT_EQ(s1, pieno(7)) << c.cosa;
        EXPECT_EQ(s2, pieno(7)) << c.cosa;
    }

    // The AMCA 301 routine: equal K rows are caught before the fraction is formed.
    RumoreNsa a = recordNsa();
    a.blocco(1).T(3, 1) = 1.f;
    SpettroLato s1, s2;
    CacheSpettro cache;
    EXPECT_EQ(SPETTRO_AMCA301(1.f, 0, 0, 1500.f, a, s1, s2, 0.2f, 0.2f, cache), kInterpolazioneVuota);
    EXPECT_EQ(SPETTRO_AMCA301(0.5f, 0, 0, 1500.f, recordNsa(), s1, s2, 0.2f, 0.2f, cache), kKSottoTabella);
    EXPECT_EQ(SPETTRO_AMCA301(3.f, 0, 0, 30000.f, recordNsa(), s1, s2, 0.2f, 0.2f, cache), kBandaSottoTabella);
}

TEST(OctaveSpectra, BandOnTheEndOfTheAxisIsInside) {
    // At 480 rpm the 8 kHz band sits at log10(1000) = 3, the axis' last value.
    const RumoreNse r = recordNse();
    SpettroLato s1, s2;
    CacheSpettro cache;
    ASSERT_EQ(SPETTRO_BS848(3.f, 0, 0, 480.f, r, s1, s2, 0.2f, cache), kRumoreOk);
    attendiLato(s1, bandeBs848(3, 480));
}

TEST(OctaveSpectra, InterpLin) {
    float y = 5.f;
    EXPECT_EQ(INTERP_LIN(1.f, 10.f, 3.f, 20.f, 2.5f, y), kRumoreOk);
    EXPECT_FLOAT_EQ(y, 17.5f);
    y = 5.f;
    EXPECT_EQ(INTERP_LIN(2.f, 10.f, 2.f, 20.f, 2.f, y), kInterpolazioneVuota);
    EXPECT_EQ(y, 5.f);
}

TEST(OctaveSpectra, CacheReusesNearbyKUntilCleared) {
    const RumoreNse originale = recordNse();
    RumoreNse alzato = recordNse();
    for (int b = 1; b <= 4; ++b)
        for (int i = 2; i <= 5; ++i)
            for (int j = 2; j <= 10; ++j) alzato.blocco(b).T(i, j) += 10.f;  // level term 10 dB up

    CacheSpettro cache;
    SpettroLato a1, a2, b1, b2;
    ASSERT_EQ(SPETTRO_BS848(3.f, 0, 0, 1500.f, originale, a1, a2, 0.2f, cache), kRumoreOk);
    // 0.005 away: the columns kept for K = 3 serve, whatever the record.
    ASSERT_EQ(SPETTRO_BS848(3.005f, 0, 0, 1500.f, alzato, b1, b2, 0.2f, cache), kRumoreOk);
    EXPECT_EQ(b1, a1);
    EXPECT_EQ(b2, a2);
    // Cleared: the raised table is interpolated.
    cache.svuota();
    ASSERT_EQ(SPETTRO_BS848(3.005f, 0, 0, 1500.f, alzato, b1, b2, 0.2f, cache), kRumoreOk);
    EXPECT_NEAR(b1[kPrimaBanda] - a1[kPrimaBanda], 10.0, 0.01);
    // 0.02 away is no longer near.
    cache.svuota();
    ASSERT_EQ(SPETTRO_BS848(3.f, 0, 0, 1500.f, originale, a1, a2, 0.2f, cache), kRumoreOk);
    ASSERT_EQ(SPETTRO_BS848(3.02f, 0, 0, 1500.f, alzato, b1, b2, 0.2f, cache), kRumoreOk);
    EXPECT_NEAR(b1[kPrimaBanda] - a1[kPrimaBanda], 10.0, 0.05);
}

TEST(OctaveSpectra, ClearedCacheNeverServesASmallK) {
    // K at or below 0.01 right after clearing must be interpolated, not taken
    // from an empty cache.
    RumoreNse r;
    for (int b = 1; b <= 4; ++b)
        riempi(
            r.blocco(b), {0.001f, 0.01f, 0.1f}, kAsseNse, [](float k, float x) { return 50 + 100 * k - 6 * x; },
            [](float, float) { return 50.f; });
    CacheSpettro cache;
    SpettroLato s1, s2;
    ASSERT_EQ(SPETTRO_BS848(0.005f, 0, 0, 1500.f, r, s1, s2, 0.2f, cache), kRumoreOk);
    const double x = std::log10(63 / 25.0);
    EXPECT_NEAR(s1[kPrimaBanda], 50 + 0.5 - 6 * x + 50 * std::log10(25.0), 0.005);
}

TEST(OctaveSpectra, FailedCallLeavesTheCacheAsItWas) {
    // A call that computes the inlet at a new K and then fails on the outlet
    // must not leave the inlet's new columns behind for the old K.
    const RumoreNse buono = recordNse();
    RumoreNse rotto = recordNse();
    rotto.blocco(2).T(5, 1) = 4.5f;  // outlet table ends at K = 4.5

    CacheSpettro cache;
    SpettroLato a1, a2, s1, s2;
    ASSERT_EQ(SPETTRO_BS848(3.f, 0, 0, 1500.f, buono, a1, a2, 0.2f, cache), kRumoreOk);
    ASSERT_EQ(SPETTRO_BS848(6.f, 0, 0, 1500.f, rotto, s1, s2, 0.2f, cache), kKSopraTabella);
    ASSERT_EQ(SPETTRO_BS848(3.005f, 0, 0, 1500.f, buono, s1, s2, 0.2f, cache), kRumoreOk);
    EXPECT_EQ(s1, a1);
    EXPECT_EQ(s2, a2);
}

namespace {

// A table that is not linear in K or in the axis: each cell its own value.
float cella(int i, int j) {
    return static_cast<float>(50 + (7 * i + 3 * j * j) % 11) + 0.25f * static_cast<float>(j % 3);
}

// Bilinear interpolation worked out here: rows (K) first, then the axis.
double bilineare(const std::vector<float>& ks, const std::vector<float>& asse, int riga0, double k, double x) {
    std::size_t r = 0, j = 0;
    while (r + 2 < ks.size() && k > ks[r + 1]) ++r;
    while (j + 2 < asse.size() && x > asse[j + 1]) ++j;
    const double tk = (k - ks[r]) / (ks[r + 1] - ks[r]);
    auto inK = [&](std::size_t col) {
        const int c = static_cast<int>(col) + 2;
        const double a = cella(riga0 + static_cast<int>(r), c), b = cella(riga0 + static_cast<int>(r) + 1, c);
        return a + tk * (b - a);
    };
    const double tx = (x - asse[j]) / (asse[j + 1] - asse[j]);
    return inK(j) + tx * (inK(j + 1) - inK(j));
}

}  // namespace

TEST(OctaveSpectra, IrregularTablesAgainstHandBilinearInterpolation) {
    const std::vector<float> ks = {1, 2, 4, 8};
    struct Caso {
        float k, giri;
    };
    const Caso casi[] = {{1.f, 1500.f}, {3.f, 1500.f}, {5.5f, 900.f}, {8.f, 2900.f}, {2.f, 1200.f}};
    // AMCA 301, ducted outlet (block 4, no end correction).
    RumoreNsa a;
    for (int b = 1; b <= 4; ++b) riempi(a.blocco(b), ks, kAsseNsa, [](float, float) { return 0.f; });
    for (int i = 2; i <= 5; ++i)
        for (int j = 2; j <= 8; ++j) a.blocco(4).T(i, j) = cella(i, j);
    // BS 848, inlet of a ducted installation (block 3, no end correction):
    // level rows 2..5 irregular, speed rows 6..9 irregular too.
    RumoreNse n = recordNse();
    for (int i = 2; i <= 9; ++i)
        for (int j = 2; j <= 10; ++j) n.blocco(3).T(i, j) = cella(i, j) / (i >= 6 ? 2.f : 1.f);
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.k << " " << c.giri);
        const double rps = c.giri / 60.0;
        std::vector<double> attesoA, attesoN;
        for (std::size_t b = 0; b < 8; ++b) {
            const double xa = 10 * std::log10(kFrequenze[b] / rps) + 20;
            attesoA.push_back(40 * std::log10(rps) + bilineare(ks, kAsseNsa, 2, c.k, xa) + 10 * std::log10(kBanda[b]));
            const double xn = std::log10(kFrequenze[b] / rps);
            attesoN.push_back(bilineare(ks, kAsseNse, 2, c.k, xn) +
                              bilineare(ks, kAsseNse, 6, c.k, xn) / 2 * std::log10(rps));
        }
        SpettroLato s1, s2;
        CacheSpettro cache;
        ASSERT_EQ(SPETTRO_AMCA301(c.k, 2, 2, c.giri, a, s1, s2, 0.2f, 0.2f, cache), kRumoreOk);
        attendiLato(s2, attesoA, 0.01);
        cache.svuota();
        ASSERT_EQ(SPETTRO_BS848(c.k, 2, 1, c.giri, n, s1, s2, 0.2f, cache), kRumoreOk);
        attendiLato(s1, attesoN, 0.01);
    }
}

TEST(OctaveSpectra, AOneOffCacheGivesTheSameBitsAndIsLeftAsItWas) {
    // The selection's cache serves one call and is dropped: only the columns
    // the bands read are interpolated. Every band, total and code must be
    // those of a full interpolation, bit for bit, for irregular tables,
    // both methods, both installations, all sides and K and speeds across the
    // table (and past its ends).
    RumoreNse n = recordNse();
    RumoreNsa a = recordNsa();
    for (int b = 1; b <= 4; ++b) {
        for (int i = 2; i <= 9; ++i)
            for (int j = 2; j <= 10; ++j) n.blocco(b).T(i, j) = cella(i + b, j) / (i >= 6 ? 2.f : 1.f);
        for (int i = 2; i <= 5; ++i)
            for (int j = 2; j <= 8; ++j) a.blocco(b).T(i, j) = cella(i, j + b);
    }
    int confronti = 0, riusciti = 0;
    for (float k = 0.5f; k <= 9.f; k += 0.37f)
        for (float giri = 300.f; giri <= 6000.f; giri *= 1.31f)
            for (const std::int16_t installazione : {0, 2})
                for (const std::int16_t lato : {0, 1, 2}) {
                    SCOPED_TRACE(testing::Message() << k << " " << giri << " " << installazione << " " << lato);
                    SpettroLato p1 = pieno(1.f), p2 = pieno(2.f), u1 = pieno(1.f), u2 = pieno(2.f);
                    CacheSpettro piena, monouso;
                    monouso.monouso = true;
                    const auto codiceN = SPETTRO_BS848(k, installazione, lato, giri, n, p1, p2, 0.2f, piena);
                    ASSERT_EQ(SPETTRO_BS848(k, installazione, lato, giri, n, u1, u2, 0.2f, monouso), codiceN);
                    EXPECT_EQ(std::memcmp(&p1, &u1, sizeof p1), 0);
                    EXPECT_EQ(std::memcmp(&p2, &u2, sizeof p2), 0);
                    piena.svuota();
                    const auto codiceA = SPETTRO_AMCA301(k, installazione, lato, giri, a, p1, p2, 0.2f, 0.15f, piena);
                    ASSERT_EQ(SPETTRO_AMCA301(k, installazione, lato, giri, a, u1, u2, 0.2f, 0.15f, monouso),
                              codiceA);
                    EXPECT_EQ(std::memcmp(&p1, &u1, sizeof p1), 0);
                    EXPECT_EQ(std::memcmp(&p2, &u2, sizeof p2), 0);
                    // Nothing kept for a later call.
                    EXPECT_FALSE(monouso.lati[0].valido || monouso.lati[1].valido);
                    confronti += 2;
                    riusciti += (codiceN == kRumoreOk) + (codiceA == kRumoreOk);
                }
    EXPECT_GT(riusciti, confronti / 3);
    EXPECT_LT(riusciti, confronti);
}
