// Writes the noise archives: <series>.nse (BS 848 tables) and <series>.nsa
// (AMCA 301 tables) beside the fan archives, for the series of ORV_INI.INI
// that have them. The tables are linear in K and in the frequency axis, so
// the spectra the library interpolates from them follow closed formulas;
// tools/demo-archive/README.md gives them.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Archivi_rumore.h"
#include "DemoWriters.h"
#include "Get_ini.h"
#include "Spettri.h"
#include "orvesta.h"

namespace demo {
namespace {

struct NoiseKinds {
    bool nse;
    bool nsa;
};

// Which series have which archive: .nse, .nsa, both (the selection then reads
// the .nsa), and one with none (its sound comes from the fan archive).
const std::map<std::string, NoiseKinds> kKinds = {
    {"CBR-S", {true, false}}, {"CBR-HT", {true, true}},   {"DDM-S", {false, true}},
    {"DDM-T", {true, false}}, {"DDM-TW", {false, false}}, {"PLR-S", {false, true}},
};

constexpr int kKRows = 8;  // K rows of every table
constexpr std::array<double, 4> kBlockOffset = {-3, 0, -2,
                                                1};  // dB: free inlet, free outlet, ducted inlet, ducted outlet
constexpr double kKRise = 4.0;                       // dB from the first to the last K row
constexpr double kNseSpeedTerm = 40.0;               // B, dB per decade of revolutions per second
constexpr double kReferenceDensity = 1.22309485549;

double poly(const double* c, int terms, double x) {
    double v = 0;
    for (int i = terms; i-- > 0;) v = v * x + c[i];
    return v;
}

double roundSignificant(double v, int digits) {
    const double scale = std::pow(10.0, digits - 1 - static_cast<int>(std::floor(std::log10(v))));
    return std::round(v * scale) / scale;
}

// What the tables of one fan are built from.
struct FanNoise {
    std::vector<double> k;     // K rows, increasing
    std::vector<double> axis;  // x = log10(f / r) columns, increasing
    double level = 0;          // a: A = a + offset + g(K) - 10 x
    double levelNsa = 0;       // c: C = c + offset + g(K) - x'
};

double kRise(const FanNoise& n, double k) {
    return kKRise * (k - n.k.front()) / (n.k.back() - n.k.front());
}

FanNoise planFan(const ArchivioRecord& fan) {
    const double d = fan.parametri_archivio[31] / 1000.0;
    const double fans = std::max(1.0, std::trunc(static_cast<double>(fan.parametri_archivio[5])));
    double c[7], e[3];
    for (int i = 0; i < 7; ++i) c[i] = fan.coeff_pressione[i];
    for (int i = 0; i < 3; ++i) e[i] = fan.coeff_rumore[i];
    // K of the unit at a fan air volume, at the reference speed and density.
    auto kAt = [&](double q) {
        const double unit = fans * q / 3600.0;
        return 100.0 * poly(c, 7, q / 1000.0) * std::pow(d, 4) / (kReferenceDensity * unit * unit);
    };

    FanNoise n;
    const double kLow = kAt(fan.portata_max) / 2, kHigh = kAt(fan.portata_min) * 2;
    for (int i = 0; i < kKRows; ++i) {
        const double k = roundSignificant(kLow * std::pow(kHigh / kLow, i / double(kKRows - 1)), 3);
        if (!n.k.empty() && k <= n.k.back()) throw std::runtime_error("noise K rows do not increase");
        n.k.push_back(k);
    }

    // The axis covers every band at every speed the library may ask for: the
    // accepted speeds, and 20 rpm below them for the constant-sound search.
    const double factor = fan.parametri_archivio[7] > 0 ? fan.parametri_archivio[7] : 1.0;
    const double rLow = (fan.giri_min - 20.0) * std::min(1.0, factor) / 60.0;
    const double rHigh = fan.giri_max * std::max(1.0, factor) / 60.0;
    double step = 0.25;
    for (;; step *= 2) {
        const double lo = std::floor((std::log10(63.0 / rHigh) - 0.05) / step) * step;
        const double hi = std::ceil((std::log10(8000.0 / rLow) + 0.05) / step) * step;
        const int count = static_cast<int>(std::lround((hi - lo) / step)) + 1;
        if (count > orvesta::RumoreNse::Blocco::kColonne - 1) continue;
        for (int j = 0; j < count; ++j) n.axis.push_back(lo + j * step);
        break;
    }

    // Levels: the free outlet's linear total at the reference speed and the
    // middle of the range equals the fan archive's sound polynomial there.
    const double qMid = (fan.portata_min + fan.portata_max) / 2;
    const double target = poly(e, 3, qMid / 1000.0);
    const double base = target - kRise(n, kAt(qMid)) - 50.0 * std::log10(fan.giri_rif * factor / 60.0);
    double perHz = 0, perBand = 0;
    for (std::size_t b = 0; b < 8; ++b) {
        const double f = orvesta::kFrequenzeOttava[b];
        perHz += 1.0 / f;
        perBand += std::pow(10.0, orvesta::kLarghezzeBanda[b] / 10.0) / f;
    }
    n.level = base - 10.0 * std::log10(perHz);
    n.levelNsa = base + 20.0 - 10.0 * std::log10(perBand);
    return n;
}

template <typename Record>
void fillBlocks(Record& r, const FanNoise& n, bool nse) {
    for (int b = 1; b <= 4; ++b) {
        auto& t = r.blocco(b);
        const int m = static_cast<int>(n.k.size());
        const int c = static_cast<int>(n.axis.size());
        t.n_righe = static_cast<std::int16_t>(nse ? 2 * m + 1 : m + 1);
        t.n_colonne = static_cast<std::int16_t>(c + 1);
        const double offset = kBlockOffset[static_cast<std::size_t>(b - 1)];
        for (int j = 0; j < c; ++j) {
            const double x = n.axis[static_cast<std::size_t>(j)];
            t.T(1, j + 2) = static_cast<float>(nse ? x : 10.0 * x + 20.0);
        }
        for (int i = 0; i < m; ++i) {
            const double k = n.k[static_cast<std::size_t>(i)];
            t.T(i + 2, 1) = static_cast<float>(k);
            if (nse) t.T(m + i + 2, 1) = static_cast<float>(k);
            for (int j = 0; j < c; ++j) {
                const double x = n.axis[static_cast<std::size_t>(j)];
                if (nse) {
                    t.T(i + 2, j + 2) = static_cast<float>(n.level + offset + kRise(n, k) - 10.0 * x);
                    t.T(m + i + 2, j + 2) = static_cast<float>(kNseSpeedTerm);
                } else {
                    t.T(i + 2, j + 2) = static_cast<float>(n.levelNsa + offset + kRise(n, k) - (10.0 * x + 20.0));
                }
            }
        }
    }
}

// The bytes of a record as the archive holds it: the name, then per block its
// two counts and its table, row index fastest.
template <typename Record>
std::string recordBytes(const Record& r) {
    std::string bytes(r.nome.data(), r.nome.size());
    for (int b = 1; b <= 4; ++b) {
        const auto& t = r.blocco(b);
        bytes.append(reinterpret_cast<const char*>(&t.n_righe), 2);
        bytes.append(reinterpret_cast<const char*>(&t.n_colonne), 2);
        bytes.append(reinterpret_cast<const char*>(t.tabella.data()), t.tabella.size() * sizeof(float));
    }
    if (bytes.size() != Record::kLunghezza) throw std::logic_error("noise record length");
    return bytes;
}

template <typename Record>
Record namedRecord(const ArchivioRecord& fan) {
    Record r;
    r.nome.fill(' ');
    const std::string name = orvesta::rtrim(std::string_view(fan.nome, sizeof fan.nome));
    std::memcpy(r.nome.data(), name.data(), std::min(name.size(), r.nome.size()));
    return r;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writeNoiseArchives(const std::filesystem::path& folder) {
    // The fan archives written before are read back through the library.
    orvesta::setDataFolder(folder.parent_path().string());
    std::error_code ec;
    if (!std::filesystem::equivalent(orvesta::dataFolder(), folder, ec))
        throw std::runtime_error("the noise archives need the archive folder to be called Orvesta_it");
    orvesta::NomiArchivi names;
    const int count = orvesta::GET_INI(names);
    for (int s = 0; s < count; ++s) {
        const std::string series = orvesta::rtrim(names[static_cast<std::size_t>(s)]);
        const auto kinds = kKinds.find(series);
        if (kinds == kKinds.end() || (!kinds->second.nse && !kinds->second.nsa)) continue;
        const auto path = orvesta::findDataFile(series + ".DAT");
        orvesta::FanArchive archive;
        if (!path || !archive.open(*path)) continue;  // no fans, no noise

        std::string nse, nsa;
        ArchivioRecord record;
        for (std::int32_t k = 1; archive.read(k, record); ++k) {
            auto e = namedRecord<orvesta::RumoreNse>(record);
            auto a = namedRecord<orvesta::RumoreNsa>(record);
            if (k > 1) {  // the header's noise record holds no table
                const FanNoise plan = planFan(record);
                fillBlocks(e, plan, true);
                fillBlocks(a, plan, false);
            }
            nse += recordBytes(e);
            nsa += recordBytes(a);
        }
        if (kinds->second.nse) writeFile(folder / (series + ".nse"), nse);
        if (kinds->second.nsa) writeFile(folder / (series + ".nsa"), nsa);
    }
    orvesta::resetDataFolder();
}

const bool registered = registerWriter(20, "noise archives", &writeNoiseArchives);

}  // namespace
}  // namespace demo
