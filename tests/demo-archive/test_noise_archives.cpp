// The demo archive's noise archives: which series have them, that each
// record belongs to the fan of the same record of the fan archive, and that
// the spectra the library draws from them follow the shape the README gives:
// at 1450 rpm and mid-range every side's A-weighted total, as each method
// reports it, is the fan's sound polynomial moved there by the fan laws plus
// the side's offset, the spectrum moves with the speed (a
// band at twice the speed is the band an octave lower, 50 dB per decade
// louder), 4 dB from the first to the last K row, fixed offsets per block,
// no range failure anywhere a fan can run; and that the spectra look like a
// fan's: A-weighted levels several dB below linear ones, falling towards
// 8 kHz, the two archive kinds of one series agreeing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Archivi_rumore.h"
#include "Get_ini.h"
#include "Spettri.h"
#include "orvesta.h"
#include "platform/ConfinedFolder.h"

using namespace orvesta;

namespace {

const platform::ConfinedFolder kFolder(std::string(SOFFIL_BIN_DIR) + "/Orvesta_it");

struct Series {
    const char* name;
    bool nse, nsa;
};
const Series kSeries[] = {{"CBR-S", true, false}, {"CBR-HT", true, true},   {"DDM-S", false, true},
                          {"DDM-T", true, false}, {"DDM-TW", false, false}, {"PLR-S", false, true}};

std::vector<ArchivioRecord> records(const std::string& series) {
    std::vector<ArchivioRecord> out;
    const auto path = kFolder.find(series + ".DAT");
    FanArchive archive;
    if (!path || !archive.open(*path)) return out;
    ArchivioRecord r;
    for (std::int32_t k = 1; archive.read(k, r); ++k) out.push_back(r);
    return out;
}

std::string nameOf(const ArchivioRecord& r) {
    return std::string(r.nome, sizeof r.nome);
}

double poly(const std::vector<double>& c, double x) {
    double v = 0;
    for (std::size_t i = c.size(); i-- > 0;) v = v * x + c[i];
    return v;
}

// A polynomial field of the packed record, copied element by element (its
// doubles are not aligned).
template <std::size_t N>
std::vector<double> coefficients(const double (*field)[N]) {
    std::vector<double> c(N);
    std::memcpy(c.data(), field, sizeof(double) * N);
    return c;
}

// Linear or A-weighted total of a side's bands.
double total(const SpettroLato& s, bool weighted) {
    double sum = 0;
    for (std::size_t b = 0; b < 8; ++b) sum += std::pow(10.0, (s[kPrimaBanda + b] + (weighted ? kPesiA[b] : 0)) / 10);
    return 10 * std::log10(sum);
}

// One fan's noise record and what the library makes of it.
struct Fan {
    ArchivioRecord dat;
    RumoreNse nse;
    RumoreNsa nsa;
    bool bs848 = true;

    std::int16_t spectra(float k, float giri, std::int16_t installazione, SpettroLato& inlet,
                         SpettroLato& outlet) const {
        CacheSpettro cache;
        const float outletArea = static_cast<float>(this->outletArea());
        return bs848 ? SPETTRO_BS848(k, installazione, 0, giri, nse, inlet, outlet, outletArea, cache)
                     : SPETTRO_AMCA301(k, installazione, 0, giri, nsa, inlet, outlet, outletArea,
                                       dat.parametri_archivio[74], cache);
    }
    // The outlet area the selection passes: AMCA 301 corrects the free outlet
    // with the area over the root of the free-outlet factor.
    double outletArea() const {
        return bs848 ? dat.area_uscita : dat.area_uscita / std::sqrt(static_cast<double>(dat.parametri_archivio[9]));
    }
    // K of the unit at a fan air volume, reference speed and density.
    double kAt(double q) const {
        const double d = dat.parametri_archivio[31] / 1000.0;
        const double unit = std::trunc(dat.parametri_archivio[5]) * q / 3600.0;
        return 100.0 * poly(coefficients(&dat.coeff_pressione), q / 1000.0) * std::pow(d, 4) /
               (1.22309485549 * unit * unit);
    }
    float firstK() const { return bs848 ? nse.blocco(2).T(2, 1) : nsa.blocco(2).T(2, 1); }
    float lastK() const {
        return bs848 ? nse.blocco(2).T((nse.blocco(2).n_righe - 1) / 2 + 1, 1)
                     : nsa.blocco(2).T(nsa.blocco(2).n_righe, 1);
    }
};

std::vector<Fan> noiseFans() {
    std::vector<Fan> fans;
    for (const Series& s : kSeries) {
        const auto dat = records(s.name);
        for (bool bs848 : {true, false}) {
            if (!(bs848 ? s.nse : s.nsa)) continue;
            const auto path = kFolder.find(std::string(s.name) + (bs848 ? ".nse" : ".nsa"));
            if (!path) continue;
            for (std::size_t k = 2; k <= dat.size(); ++k) {
                Fan f;
                f.dat = dat[k - 1];
                f.bs848 = bs848;
                const std::int16_t code = bs848 ? APRI_NSE(*path, static_cast<std::int32_t>(k), nameOf(f.dat), f.nse)
                                                : APRI_NSA(*path, static_cast<std::int32_t>(k), nameOf(f.dat), f.nsa);
                EXPECT_EQ(code, kRumoreOk) << s.name << " record " << k;
                fans.push_back(f);
            }
        }
    }
    return fans;
}

}  // namespace

TEST(DemoNoiseArchives, SeriesHaveTheirArchivesRecordForRecord) {
    for (const Series& s : kSeries) {
        EXPECT_EQ(kFolder.exists(std::string(s.name) + ".nse"), s.nse) << s.name;
        EXPECT_EQ(kFolder.exists(std::string(s.name) + ".nsa"), s.nsa) << s.name;
        const std::size_t fans = records(s.name).size();
        ASSERT_GT(fans, 1u) << s.name;
        for (const auto& [ext, length] : {std::pair{".nse", 12041u}, std::pair{".nsa", 6489u}}) {
            const auto path = kFolder.find(std::string(s.name) + ext);
            if (path) {
                EXPECT_EQ(std::filesystem::file_size(*path), fans * length) << s.name << ext;
            }
        }
    }
    // The numbers of fan and noise records being equal, every fan record is read and matched.
    EXPECT_EQ(noiseFans().size(), 9u + 4u + 4u + 5u + 3u + 5u);
}

// Every fan is levelled at 1450 rpm: at mid-range the free outlet's
// A-weighted total, as each method reports it, is the sound polynomial moved
// there by the fan laws (P); the inlets lie 3 dB (free) and 2 dB (ducted)
// below it. The ducted outlet lies 1 dB above it in the duct; BS 848 reports
// it at the duct's end, AMCA 301 halfway between the two.
TEST(DemoNoiseArchives, EverySideLevelledOnTheSoundPolynomialAt1450Rpm) {
    constexpr float kGiri = 1450;
    for (const Fan& f : noiseFans()) {
        SCOPED_TRACE(nameOf(f.dat) + (f.bs848 ? " .nse" : " .nsa"));
        const double qMid = (f.dat.portata_min + f.dat.portata_max) / 2;
        const double level = poly(coefficients(&f.dat.coeff_rumore), qMid / 1000) +
                             50 * std::log10(double(kGiri) / f.dat.giri_rif);
        const float k = static_cast<float>(f.kAt(qMid));
        SpettroLato inlet, outlet;
        ASSERT_EQ(f.spectra(k, kGiri, 0, inlet, outlet), kRumoreOk);
        EXPECT_NEAR(outlet[kTotaleA], level, 0.01);
        EXPECT_NEAR(inlet[kTotaleA], level - 3, 0.01);
        ASSERT_EQ(f.spectra(k, kGiri, 2, inlet, outlet), kRumoreOk);
        EXPECT_NEAR(inlet[kTotaleA], level - 2, 0.01);
        // The duct end's correction of BS 848, taken off or put back.
        SpettroLato other = outlet;
        for (std::size_t b = 0; b < 8; ++b)
            other[kPrimaBanda + b] += static_cast<float>((f.bs848 ? 1 : -1) * correzioneTerminale(
                108.97173, f.dat.area_uscita, double(kFrequenzeOttava[b]), 3.14159265));
        const double inDuct = f.bs848 ? total(other, true) : outlet[kTotaleA];
        const double ductEnd = f.bs848 ? outlet[kTotaleA] : total(other, true);
        EXPECT_NEAR(inDuct, f.bs848 ? level + 1 : level + 1 - (inDuct - ductEnd) / 2, f.bs848 ? 0.01 : 0.1);
    }
}

TEST(DemoNoiseArchives, BandsFollowSpeedKBlockAndEndCorrections) {
    for (const Fan& f : noiseFans()) {
        SCOPED_TRACE(nameOf(f.dat) + (f.bs848 ? " .nse" : " .nsa"));
        const float k1 = f.firstK(), km = f.lastK();
        const float n = static_cast<float>(f.dat.giri_rif);
        SpettroLato i1, o1, i2, o2;
        // Twice the speed: each band reads the table where the band an
        // octave lower read it, 50·log10(2) louder. BS 848: its free outlet;
        // AMCA 301: its ducted outlet (both free of duct-end corrections),
        // whose bands carry their bandwidths. (63 Hz is not half of 125 Hz:
        // that pair is left out.)
        const std::int16_t senzaCorrezione = f.bs848 ? 0 : 2;
        const float lento = static_cast<float>(f.dat.giri_min);
        ASSERT_EQ(f.spectra(k1, lento, senzaCorrezione, i1, o1), kRumoreOk);
        ASSERT_EQ(f.spectra(k1, 2 * lento, senzaCorrezione, i2, o2), kRumoreOk);
        for (std::size_t b = 1; b + 1 < 8; ++b) {
            const double larghezze = f.bs848 ? 0.0 : kLarghezzeBanda[b + 1] - kLarghezzeBanda[b] -
                                                         10 * std::log10(2.0);
            EXPECT_NEAR(o2[kPrimaBanda + b + 1] - o1[kPrimaBanda + b], 50 * std::log10(2.0) + larghezze, 0.01) << b;
        }
        ASSERT_EQ(f.spectra(k1, n, 0, i1, o1), kRumoreOk);
        // Last K row: 4 dB up; a quarter of the way: 1 dB up.
        ASSERT_EQ(f.spectra(km, n, 0, i2, o2), kRumoreOk);
        for (std::size_t b = kPrimaBanda; b < 10; ++b) EXPECT_NEAR(o2[b] - o1[b], 4.0, 0.01);
        ASSERT_EQ(f.spectra(k1 + (km - k1) / 4, n, 0, i2, o2), kRumoreOk);
        for (std::size_t b = kPrimaBanda; b < 10; ++b) EXPECT_NEAR(o2[b] - o1[b], 1.0, 0.01);

        // Block offsets -3 free inlet, 0 free outlet, -2 ducted inlet, +1
        // ducted outlet; each method then takes off its duct-end corrections:
        // BS 848 on the ducted outlet only, AMCA 301 on every side but that.
        // An AMCA 301 table lies higher by its side's correction at the
        // levelling speed: a level per block, the same in every band.
        ASSERT_EQ(f.spectra(k1, n, 2, i2, o2), kRumoreOk);
        double firstOutletOverInlet = 0, firstDuctOverFree = 0;
        for (std::size_t b = 0; b < 8; ++b) {
            const double freq = kFrequenzeOttava[b];
            const double inletArea = f.dat.parametri_archivio[74];
            const std::size_t at = kPrimaBanda + b;
            if (f.bs848) {
                const double end = correzioneTerminale(108.97173, f.dat.area_uscita, freq, 3.14159265);
                EXPECT_NEAR(o1[at] - i1[at], 3.0, 0.01);
                EXPECT_NEAR(i2[at] - i1[at], 1.0, 0.01);
                EXPECT_NEAR(o2[at] - o1[at], 1.0 - end, 0.01);
            } else {
                const double endOutlet = correzioneTerminale(87.177383, f.outletArea(), freq, 3.14159265);
                const double endInlet = correzioneTerminale(87.177383, inletArea, freq, 3.14159265);
                const double outletOverInlet = o1[at] - i1[at] - (3.0 - endOutlet + endInlet);
                const double ductOverFree = o2[at] - o1[at] - (1.0 + endOutlet);
                if (b == 0) {
                    firstOutletOverInlet = outletOverInlet;
                    firstDuctOverFree = ductOverFree;
                }
                EXPECT_NEAR(outletOverInlet, firstOutletOverInlet, 0.01) << b;
                EXPECT_NEAR(i2[at] - i1[at], 1.0, 0.01);
                EXPECT_NEAR(ductOverFree, firstDuctOverFree, 0.01) << b;
            }
        }
    }
}

TEST(DemoNoiseArchives, TablesCoverEveryAcceptedSpeedAndTheWholeRange) {
    for (const Fan& f : noiseFans()) {
        SCOPED_TRACE(nameOf(f.dat) + (f.bs848 ? " .nse" : " .nsa"));
        const double kRight = f.kAt(f.dat.portata_max), kLeft = f.kAt(f.dat.portata_min);
        for (const double k : {kRight, kLeft})
            for (const double n : {f.dat.giri_min - 20, f.dat.giri_min, f.dat.giri_rif, f.dat.giri_max})
                for (const std::int16_t installazione : {0, 2}) {
                    SpettroLato inlet, outlet;
                    EXPECT_EQ(f.spectra(static_cast<float>(k), static_cast<float>(n), installazione, inlet, outlet),
                              kRumoreOk)
                        << k << " " << n;
                }
    }
}

// The sound power the fan gives into the duct or room at its side, before the
// duct end reflects part of it back (what each method subtracts for it).
SpettroLato senzaFineCondotto(const Fan& f, SpettroLato s, bool uscita, std::int16_t installazione) {
    const bool corretto = f.bs848 ? (uscita && installazione == 2) : !(uscita && installazione == 2);
    if (!corretto) return s;
    const double c0 = f.bs848 ? 108.97173 : 87.177383;
    const double area = uscita ? f.outletArea() : f.dat.parametri_archivio[74];
    for (std::size_t b = 0; b < 8; ++b)
        s[kPrimaBanda + b] +=
            static_cast<float>(correzioneTerminale(c0, area, double(kFrequenzeOttava[b]), 3.14159265));
    s[kTotaleLineare] = static_cast<float>(total(s, false));
    s[kTotaleA] = static_cast<float>(total(s, true));
    return s;
}

// Where a fan runs (its K range, its accepted speeds, both installations),
// every side's spectrum peaks at or below 1 kHz, falls to 8 kHz by at least
// 8 dB, and its A-weighted total lies 2 to 15 dB below its linear one. The
// duct end takes low bands off what it radiates (most for a small outlet at
// a high speed); at the reference speed, where the catalogue rates a fan,
// the A-weighted level stays at least 1 dB below the linear one even so.
TEST(DemoNoiseArchives, SpectraLookLikeAFans) {
    for (const Fan& f : noiseFans()) {
        SCOPED_TRACE(nameOf(f.dat) + (f.bs848 ? " .nse" : " .nsa"));
        for (const float k : {f.firstK(), (f.firstK() + f.lastK()) / 2, f.lastK()})
            for (const double n : {f.dat.giri_min, f.dat.giri_rif, f.dat.giri_max})
                for (const std::int16_t installazione : {0, 2}) {
                    SpettroLato inlet, outlet;
                    ASSERT_EQ(f.spectra(k, static_cast<float>(n), installazione, inlet, outlet), kRumoreOk);
                    for (const bool uscita : {false, true}) {
                        SCOPED_TRACE(testing::Message() << "K " << k << " n " << n << " installation "
                                                        << installazione << (uscita ? " outlet" : " inlet"));
                        const SpettroLato& dato = uscita ? outlet : inlet;
                        EXPECT_NEAR(dato[kTotaleLineare], total(dato, false), 0.01);
                        EXPECT_NEAR(dato[kTotaleA], total(dato, true), 0.01);
                        if (n == f.dat.giri_rif) {
                            EXPECT_GE(dato[kTotaleLineare] - dato[kTotaleA], 1.0);
                        }
                        const SpettroLato s = senzaFineCondotto(f, dato, uscita, installazione);
                        const double lineare = s[kTotaleLineare], pesato = s[kTotaleA];
                        EXPECT_GE(lineare - pesato, 2.0);
                        EXPECT_LE(lineare - pesato, 15.0);
                        std::size_t picco = 0;
                        for (std::size_t b = 1; b < 8; ++b)
                            if (s[kPrimaBanda + b] > s[kPrimaBanda + picco]) picco = b;
                        EXPECT_LE(kFrequenzeOttava[picco], 1000.f);
                        EXPECT_LE(s[kPrimaBanda + 7], s[kPrimaBanda + picco] - 8.0);
                    }
                }
    }
}

// A series with both archive kinds (CBR-HT): at the same fan, duty and speed
// the two methods give A-weighted levels within 2 dB on every side. For a
// ducted outlet AMCA 301 reports the level in the duct, BS 848 the level the
// duct end radiates; the data sheet adds the duct end's correction to the
// latter for its duct row, and so does this comparison.
TEST(DemoNoiseArchives, BothKindsOfOneSeriesAgree) {
    const std::vector<Fan> fans = noiseFans();
    int pairs = 0;
    for (const Fan& e : fans) {
        if (!e.bs848) continue;
        for (const Fan& a : fans) {
            if (a.bs848 || nameOf(a.dat) != nameOf(e.dat)) continue;
            SCOPED_TRACE(nameOf(e.dat));
            ++pairs;
            for (const double share : {0.1, 0.5, 0.9}) {
                const double q = e.dat.portata_min + share * (e.dat.portata_max - e.dat.portata_min);
                const float k = static_cast<float>(e.kAt(q));
                for (const double n : {e.dat.giri_min, e.dat.giri_rif, e.dat.giri_max})
                    for (const std::int16_t installazione : {0, 2}) {
                        SCOPED_TRACE(testing::Message() << share << " " << n << " " << installazione);
                        SpettroLato ie, oe, ia, oa;
                        ASSERT_EQ(e.spectra(k, static_cast<float>(n), installazione, ie, oe), kRumoreOk);
                        ASSERT_EQ(a.spectra(k, static_cast<float>(n), installazione, ia, oa), kRumoreOk);
                        if (installazione == 2) {
                            for (std::size_t b = 0; b < 8; ++b)
                                oe[kPrimaBanda + b] += static_cast<float>(correzioneTerminale(
                                    108.97173, e.dat.area_uscita, double(kFrequenzeOttava[b]), 3.14159265));
                            oe[kTotaleA] = static_cast<float>(total(oe, true));
                        }
                        EXPECT_NEAR(ie[kTotaleA], ia[kTotaleA], 2.0);
                        EXPECT_NEAR(oe[kTotaleA], oa[kTotaleA], 2.0);
                    }
            }
        }
    }
    EXPECT_EQ(pairs, 4);
}
