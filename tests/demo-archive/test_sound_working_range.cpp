// The demo fans' sound as the program shows it, over each fan's whole working
// range and not only at its rating point: every duty point of a grid from its
// lowest to its largest admissible speed and across its air-volume range is
// selected through the library, whose four spectra (inlet and outlet, free
// and in the duct) then read as a fan's: on every side that has sound the
// A-weighted level lies at least 2 dB below the linear one. Fans of one size
// whose series differ only in version (CBR 315 S and CBR 315 HT, ...) carry
// their sound in the two archive kinds (BS 848 and AMCA 301); at a duty point
// both can run, their A-weighted levels lie within 3 dB of each other on
// every side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Get_ini.h"
#include "Scelta_soffilatore.h"
#include "orvesta.h"
#include "platform/ConfinedFolder.h"

using namespace orvesta;

namespace {

const platform::ConfinedFolder kFolder(std::string(SOFFIL_BIN_DIR) + "/Orvesta_it");
constexpr double kDensitaArchivio = 1.22309485549;

struct Fan {
    std::string series;
    ArchivioRecord dat;
    std::string name() const { return rtrim(std::string(dat.nome, sizeof dat.nome)); }
    // The pressure polynomial (hundreds of Pa, air volume in thousands of
    // m3/h) at the reference speed and density.
    double pressure(double q) const {
        double v = 0;
        for (int i = 7; i-- > 0;) v = v * (q / 1000) + dat.coeff_pressione[i];
        return 100 * v;
    }
};

std::vector<Fan> fans(const char* series) {
    std::vector<Fan> out;
    const auto path = kFolder.find(std::string(series) + ".DAT");
    FanArchive archive;
    if (!path || !archive.open(*path)) return out;
    Fan f;
    f.series = series;
    for (std::int32_t k = 2; archive.read(k, f.dat); ++k) out.push_back(f);
    return out;
}

// A duty point of the unit: air volume m3/h, total pressure Pa, outlet.
struct Duty {
    double q, p;
    bool free;
};

// The four spectra the data sheet shows (bands, linear total, A-weighted
// total): inlet free, inlet in duct, outlet free, outlet in duct.
struct Sound {
    bool ok = false;
    std::string status;
    float sides[4][ORV_SPECTRUM] = {};
};

Sound sound(const Fan& f, const Duty& d) {
    Sound s;
    PuntoRichiesto punto;
    punto.uscita_libera = d.free;
    punto.densita = 1.2f;
    punto.portata = static_cast<float>(d.q);
    punto.pressione = static_cast<float>(d.p);
    punto.pressione_totale = true;
    punto.temperatura = 20;
    FanRecord rows[31] = {};
    std::string name = f.name();
    name.resize(15, ' ');
    if (SCELTA_SOFFILATORE(name, punto, rows, 31) != 0) return s;
    s.status = rtrim(std::string(rows[0].stato, sizeof rows[0].stato));
    const std::int16_t installazione = d.free ? 0 : 2;
    std::int16_t codice = -1;
    GET_NOISE_DATA(s.sides[0], s.sides[1], s.sides[2], s.sides[3], nullptr, &installazione, &codice, &rows[0]);
    s.ok = codice == 0;
    return s;
}

// A grid over the fan's working range: speeds from its lowest to its largest
// admissible one, at each the air volumes across its curve (fan laws), in
// both outlets; the pressure is that of its own curve at 1.2 kg/m3.
std::vector<Duty> grid(const Fan& f) {
    std::vector<Duty> out;
    const double n_ref = f.dat.giri_rif;
    const double n_min = std::max<double>(f.dat.parametri_archivio[4], f.dat.giri_min);
    const double n_max = std::min<double>(f.dat.parametri_archivio[1], f.dat.giri_max);
    const double units = std::trunc(static_cast<double>(f.dat.parametri_archivio[5]));
    for (int i = 0; i <= 6; ++i) {
        const double n = n_min * std::pow(n_max / n_min, i / 6.0) * 0.999;
        for (int j = 0; j <= 8; ++j) {
            const double q_ref = f.dat.portata_min + (0.02 + 0.96 * j / 8.0) * (f.dat.portata_max - f.dat.portata_min);
            const double q = q_ref * n / n_ref;
            const double p = f.pressure(q_ref) * (n / n_ref) * (n / n_ref) * 1.2 / kDensitaArchivio;
            for (bool free : {false, true}) out.push_back({units * q, p, free});
        }
    }
    return out;
}

const char* const kSides[4] = {"inlet free", "inlet in duct", "outlet free", "outlet in duct"};

}  // namespace

class DemoSoundWorkingRange : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { setDataFolder(SOFFIL_BIN_DIR); }
    void TearDown() override { resetDataFolder(); }
};

TEST_P(DemoSoundWorkingRange, AWeightedLevelsLieAtLeast2dBBelowLinearOnEverySide) {
    int sides = 0;
    for (const Fan& f : fans(GetParam())) {
        for (const Duty& d : grid(f)) {
            const Sound s = sound(f, d);
            if (!s.ok || s.status == "OUT OF LIMIT") continue;
            for (int side = 0; side < 4; ++side) {
                const float* v = s.sides[side];
                if (v[8] == 0) continue;  // no sound on that side
                ++sides;
                EXPECT_LE(v[9], v[8] - 2.0f) << f.name() << " at " << d.q << " m3/h, " << d.p << " Pa, "
                                              << (d.free ? "free" : "ducted") << " outlet, " << kSides[side]
                                              << ": linear " << v[8] << ", A " << v[9];
            }
        }
    }
    EXPECT_GT(sides, 100);
}

INSTANTIATE_TEST_SUITE_P(EverySeries, DemoSoundWorkingRange,
                         ::testing::Values("CBR-S", "CBR-HT", "DDM-S", "DDM-T", "DDM-TW", "PLR-S"),
                         [](const testing::TestParamInfo<const char*>& i) {
                             std::string n = i.param;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

// CBR-S carries its sound in BS 848 tables, CBR-HT in AMCA 301 ones: the same
// size at the same duty point, where both run within their limits.
TEST(DemoSoundSiblings, SameSizeWithin3dBAAtTheSameDutyPoint) {
    setDataFolder(SOFFIL_BIN_DIR);
    std::map<std::string, Fan> ht;
    for (const Fan& f : fans("CBR-HT")) ht[f.name().substr(0, f.name().rfind(' '))] = f;
    int compared = 0, pairs = 0;
    for (const Fan& s : fans("CBR-S")) {
        const auto it = ht.find(s.name().substr(0, s.name().rfind(' ')));
        if (it == ht.end()) continue;
        ++pairs;
        std::vector<Duty> duties = grid(s);
        const std::vector<Duty> other = grid(it->second);
        duties.insert(duties.end(), other.begin(), other.end());
        for (const Duty& d : duties) {
            const Sound a = sound(s, d), b = sound(it->second, d);
            if (!a.ok || !b.ok || a.status == "OUT OF LIMIT" || b.status == "OUT OF LIMIT") continue;
            for (int side = 0; side < 4; ++side) {
                if (a.sides[side][8] == 0 || b.sides[side][8] == 0) continue;
                ++compared;
                EXPECT_NEAR(a.sides[side][9], b.sides[side][9], 3.0)
                    << s.name() << " and " << it->second.name() << " at " << d.q << " m3/h, " << d.p << " Pa, "
                    << (d.free ? "free" : "ducted") << " outlet, " << kSides[side];
            }
        }
    }
    resetDataFolder();
    EXPECT_EQ(pairs, 4);
    EXPECT_GT(compared, 100);
}
