// The demo fans' sound as the program shows it, over each fan's whole working
// range and not only at its rating point: every duty point of a grid from its
// lowest to its largest admissible speed and across its air-volume range is
// selected through the library, whose four spectra (inlet and outlet, free
// and in the duct) then read as a fan's: on every side that has sound the
// A-weighted level lies at least 2 dB below the linear one. Fans of one size
// in two series of a range (CBR 315 S and CBR 315 HT, DDM 10-10 T and
// DDM 10-10 S, ...) carry their sound in the two archive kinds (BS 848 and
// AMCA 301); at every duty point both can run, anywhere in the range either
// reaches, the A-weighted levels the program shows for them (the selection
// list's and the data sheet's) lie within 3 dB of each other.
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
    float lwa_mandata = 0, lwa_aspirazione = 0;  // the selection list's levels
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
    s.lwa_mandata = rows[0].lwa_mandata;
    s.lwa_aspirazione = rows[0].lwa_aspirazione;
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

// Fans of one size in two series of a range, one series with BS 848 tables
// (.nse), the other with AMCA 301 ones (.nsa, which the selection reads when
// both exist): CBR 315 S and CBR 315 HT, DDM 10-10 T and DDM 10-10 S, ...
struct Sibling {
    Fan nse, nsa;
};

std::vector<Sibling> siblings() {
    NomiArchivi names;
    const int count = GET_INI(names);
    std::map<std::string, std::vector<Fan>> nseOnly, nsaRead;  // by range
    for (int i = 0; i < count; ++i) {
        const std::string series = rtrim(names[static_cast<std::size_t>(i)]);
        const std::string range = series.substr(0, series.find('-'));
        if (kFolder.find(series + ".nsa"))
            nsaRead[range] = fans(series.c_str());
        else if (kFolder.find(series + ".nse"))
            nseOnly[range] = fans(series.c_str());
    }
    const auto size = [](const Fan& f) { return f.name().substr(0, f.name().rfind(' ')); };
    std::vector<Sibling> out;
    for (const auto& [range, withNse] : nseOnly)
        for (const Fan& a : withNse)
            for (const Fan& b : nsaRead[range])
                if (size(a) == size(b)) out.push_back({a, b});
    return out;
}

// Unit air volume and total pressure at 1.2 kg/m3 of a fan at speed n and a
// point of its curve (t from 0 at portata_min to 1 at portata_max).
Duty onCurve(const Fan& f, double n, double t) {
    const double q_ref = f.dat.portata_min + t * (f.dat.portata_max - f.dat.portata_min);
    const double units = std::trunc(static_cast<double>(f.dat.parametri_archivio[5]));
    const double ratio = n / f.dat.giri_rif;
    return {units * q_ref * ratio, f.pressure(q_ref) * ratio * ratio * 1.2 / kDensitaArchivio, false};
}

// Duty points over everything either fan of a pair reaches from its lowest
// to its largest admissible speed, air volume and pressure on a fine
// logarithmic grid, and the points where the two were once found apart.
std::vector<Duty> commonRange(const Sibling& pair) {
    double q_lo = 1e30, q_hi = 0, p_lo = 1e30, p_hi = 0;
    for (const Fan* f : {&pair.nse, &pair.nsa}) {
        const double n_lo = std::max<double>(f->dat.parametri_archivio[4], f->dat.giri_min);
        const double n_hi = std::min<double>(f->dat.parametri_archivio[1], f->dat.giri_max);
        for (const double n : {n_lo, n_hi})
            for (const double t : {0.0, 1.0}) {
                const Duty d = onCurve(*f, n, t);
                q_lo = std::min(q_lo, d.q), q_hi = std::max(q_hi, d.q);
                p_lo = std::min(p_lo, d.p), p_hi = std::max(p_hi, d.p);
            }
    }
    std::vector<Duty> out = {{1000, 200, false}, {3000, 200, false}, {3000, 500, false}};
    constexpr int kSteps = 36;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j)
            out.push_back({q_lo * std::pow(q_hi / q_lo, i / double(kSteps)),
                           p_lo * std::pow(p_hi / p_lo, j / double(kSteps)), false});
    return out;
}

// The worst disagreement of one level of a pair over its common range.
struct Worst {
    double diff = 0;
    Duty duty{};
    float nse = 0, nsa = 0;
    int compared = 0;
    void add(const Duty& d, float a, float b) {
        ++compared;
        if (std::abs(a - b) > diff) *this = {std::abs(a - b), d, a, b, compared};
    }
};

}  // namespace

// At every duty point both fans of a pair run at, the A-weighted levels the
// program shows agree within 3 dB: the outlet and inlet levels of the
// selection list and the four rows of the data sheet, free and ducted outlet.
TEST(DemoSoundSiblings, SameSizeWithin3dBAOverTheWholeCommonRange) {
    setDataFolder(SOFFIL_BIN_DIR);
    const std::vector<Sibling> pairs = siblings();
    std::vector<std::string> names;
    for (const Sibling& pair : pairs) {
        names.push_back(pair.nse.name() + " / " + pair.nsa.name());
        const char* const kLevels[] = {"listed outlet", "listed inlet", kSides[0], kSides[1], kSides[2], kSides[3]};
        Worst worst[2][6];  // free, ducted outlet
        for (Duty d : commonRange(pair))
            for (const bool free : {false, true}) {
                d.free = free;
                const Sound a = sound(pair.nse, d), b = sound(pair.nsa, d);
                if (!a.ok || !b.ok) continue;  // one of them does not run there
                Worst* w = worst[free ? 0 : 1];
                w[0].add(d, a.lwa_mandata, b.lwa_mandata);
                w[1].add(d, a.lwa_aspirazione, b.lwa_aspirazione);
                for (int side = 0; side < 4; ++side)
                    if (a.sides[side][8] != 0 || b.sides[side][8] != 0)
                        w[2 + side].add(d, a.sides[side][9], b.sides[side][9]);
            }
        for (int outlet = 0; outlet < 2; ++outlet)
            for (int level = 0; level < 6; ++level) {
                const Worst& w = worst[outlet][level];
                if (level != 3 && (outlet == 1 || level != 5)) {
                    EXPECT_GT(w.compared, 100) << names.back();
                }
                EXPECT_LE(w.diff, 3.0) << names.back() << ", " << (outlet ? "ducted" : "free") << " outlet, "
                                       << kLevels[level] << ": " << w.nse << " and " << w.nsa << " dB(A) at "
                                       << w.duty.q << " m3/h, " << w.duty.p << " Pa";
            }
    }
    resetDataFolder();
    EXPECT_EQ(names, (std::vector<std::string>{"CBR 315 S / CBR 315 HT", "CBR 400 S / CBR 400 HT",
                                               "CBR 500 S / CBR 500 HT", "CBR 630 S / CBR 630 HT",
                                               "DDM 9-9 T / DDM 9-9 S", "DDM 10-10 T / DDM 10-10 S",
                                               "DDM 12-12 T / DDM 12-12 S"}));
}
