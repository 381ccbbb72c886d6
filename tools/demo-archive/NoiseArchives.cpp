// Writes the noise archives: <series>.nse (BS 848 tables) and <series>.nsa
// (AMCA 301 tables) beside the fan archives, for the series of ORV_INI.INI
// that have them. Both kinds carry the same spectrum shape of the series
// (SoundSpectrum.h) over the dimensionless frequency axis, linear in K, and
// are levelled block by block on the same A-weighted sound power at one
// speed, so a .nse series and its .nsa sibling agree; README.md gives the
// formulas.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Archivi_rumore.h"
#include "DemoWriters.h"
#include "Get_ini.h"
#include "SoundSpectrum.h"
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
// dB added to the tables of blocks 1 to 4: free inlet, free outlet, ducted
// inlet, ducted outlet.
constexpr std::array<double, 4> kBlockOffset = {-3, 0, -2, 1};
constexpr double kKRise = 4.0;          // dB from the first to the last K row
constexpr double kNseSpeedTerm = 50.0;  // B, dB per decade of revolutions per second
constexpr double kFirstAxisStep = 0.1;  // decades; widened until the axis fits the table
constexpr double kReferenceDensity = 1.22309485549;
constexpr double kLevellingSpeed = 1450.0;  // rpm at which every fan's tables are levelled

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
    std::vector<double> k;      // K rows, increasing
    std::vector<double> axis;   // x = log10(f / r) columns, increasing
    std::vector<double> shape;  // S(x) of the series at each column, dB
    double level = 0;                   // a: A = a + offset + g(K) + S(x)
    std::array<double, 4> levelNsa{};   // c per block: C = c + offset + g(K) + S(x) - x'

    // S between the columns, as the library's interpolation reads it.
    double shapeAt(double x) const {
        std::size_t j = 1;
        while (j + 1 < axis.size() && axis[j] < x) ++j;
        const double t = (x - axis[j - 1]) / (axis[j] - axis[j - 1]);
        return shape[j - 1] + t * (shape[j] - shape[j - 1]);
    }
};

double kRise(const FanNoise& n, double k) {
    return kKRise * (k - n.k.front()) / (n.k.back() - n.k.front());
}

// 10 log10 of the A-weighted sum of the bands of the shape at r revolutions
// per second, less a correction per band: what a BS 848 table of level 0
// gives, before the level and the speed term.
template <typename Correction>
double weightedShape(const FanNoise& n, double r, Correction correction) {
    double sum = 0;
    for (std::size_t b = 0; b < 8; ++b) {
        const double f = orvesta::kFrequenzeOttava[b];
        sum += std::pow(10.0, (n.shapeAt(std::log10(f / r)) + orvesta::kPesiA[b] - correction(b)) / 10.0);
    }
    return 10.0 * std::log10(sum);
}

// The same for an AMCA 301 table of level 0: its columns carry the shape
// less the axis value, the method adds the bandwidth terms.
template <typename Correction>
double weightedNsa(const FanNoise& n, double r, Correction correction) {
    return weightedShape(n, r, [&](std::size_t b) {
        return 20.0 + 10.0 * std::log10(static_cast<double>(orvesta::kFrequenzeOttava[b])) -
               static_cast<double>(orvesta::kLarghezzeBanda[b]) + correction(b);
    });
}

// Nothing for a fan whose data give no usable table (it then gets a record
// with empty blocks).
std::optional<FanNoise> planFan(const ArchivioRecord& fan, const SoundSpectrum& spectrum) {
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
    if (!(kLow > 0 && kHigh > kLow && std::isfinite(kHigh)) || !(fan.giri_rif > 0)) return std::nullopt;
    for (int i = 0; i < kKRows; ++i) {
        const double k = roundSignificant(kLow * std::pow(kHigh / kLow, i / double(kKRows - 1)), 3);
        if (!n.k.empty() && k <= n.k.back()) return std::nullopt;
        n.k.push_back(k);
    }

    // The axis covers every band at every speed the library may ask for: the
    // accepted speeds, and 20 rpm below them for the constant-sound search.
    const double factor = fan.parametri_archivio[7] > 0 ? fan.parametri_archivio[7] : 1.0;
    const double rLow = (fan.giri_min - 20.0) * std::min(1.0, factor) / 60.0;
    const double rHigh = fan.giri_max * std::max(1.0, factor) / 60.0;
    if (!(rLow > 0 && rHigh > rLow && std::isfinite(rHigh))) return std::nullopt;
    // A fine axis, so that the blade-passing hump keeps its shape.
    for (double step = kFirstAxisStep; n.axis.empty(); step += 0.025) {
        const double lo = std::floor((std::log10(63.0 / rHigh) - 0.05) / step) * step;
        const double hi = std::ceil((std::log10(8000.0 / rLow) + 0.05) / step) * step;
        const double count = std::round((hi - lo) / step) + 1;
        if (count > orvesta::RumoreNse::Blocco::kColonne - 1) continue;
        for (int j = 0; j < static_cast<int>(count); ++j) n.axis.push_back(lo + j * step);
    }
    const int blades = static_cast<int>(std::lround(fan.valori_standard[5]));
    for (const double x : n.axis) n.shape.push_back(spectrum.level(x, blades));

    // Levels. The free outlet's A-weighted total, as BS 848 reports it, at
    // the middle of the range equals the fan archive's sound polynomial
    // there (the level the program shows for a fan without noise archive),
    // moved by the fan laws to one speed for every fan: two fans of one size
    // and shape then sound alike at the same duty point whatever their
    // catalogue speeds.
    const double qMid = (fan.portata_min + fan.portata_max) / 2;
    const double rLevel = kLevellingSpeed * factor / 60.0;
    const double target = poly(e, 3, qMid / 1000.0) + 50.0 * std::log10(kLevellingSpeed / fan.giri_rif);
    const double base = target - kRise(n, kAt(qMid)) - 50.0 * std::log10(rLevel);
    n.level = base - weightedShape(n, rLevel, [](std::size_t) { return 0.0; });

    // AMCA 301 tables, block by block, report at that speed what the BS 848
    // tables report there. The two methods take the duct-end
    // correction off different sides: AMCA 301 off the inlets (inlet area)
    // and the free outlet (outlet area over the root of the free-outlet
    // factor, as the selection passes it), BS 848 off the ducted outlet only;
    // so those AMCA 301 blocks lie that much higher. The ducted outlet is
    // the one side the two methods report at different places, BS 848 at
    // the duct's end and AMCA 301 in the duct, and the selection lists each
    // as the fan's outlet level: its AMCA 301 table lies halfway between the
    // two, so both the listed level and the data sheet's two outlet rows
    // agree between the methods.
    const double freeOutlet = fan.parametri_archivio[9] > 0
                                  ? fan.area_uscita / std::sqrt(static_cast<double>(fan.parametri_archivio[9]))
                                  : fan.area_uscita;
    const double inlet = fan.parametri_archivio[74];
    const auto endCorrection = [](double c0, double area) {
        return [c0, area](std::size_t b) {
            return area > 0 ? orvesta::correzioneTerminale(c0, area, static_cast<double>(orvesta::kFrequenzeOttava[b]),
                                                           3.14159265)
                            : 0.0;
        };
    };
    const auto none = [](std::size_t) { return 0.0; };
    const double nseAtRef = weightedShape(n, rLevel, none);
    const double nseDuctEnd =
        weightedShape(n, rLevel, endCorrection(static_cast<double>(orvesta::kC0Bs848), fan.area_uscita));
    const double amca = static_cast<double>(orvesta::kC0Amca301);
    const double nsaInlet = weightedNsa(n, rLevel, endCorrection(amca, inlet));
    n.levelNsa = {n.level + nseAtRef - nsaInlet,
                  n.level + nseAtRef - weightedNsa(n, rLevel, endCorrection(amca, freeOutlet)),
                  n.level + nseAtRef - nsaInlet,
                  n.level + (nseAtRef + nseDuctEnd) / 2 - weightedNsa(n, rLevel, none)};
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
                const double shape = n.shape[static_cast<std::size_t>(j)];
                if (nse) {
                    t.T(i + 2, j + 2) = static_cast<float>(n.level + offset + kRise(n, k) + shape);
                    t.T(m + i + 2, j + 2) = static_cast<float>(kNseSpeedTerm);
                } else {
                    t.T(i + 2, j + 2) =
                        static_cast<float>(n.levelNsa[static_cast<std::size_t>(b - 1)] + offset + kRise(n, k) +
                                           shape - (10.0 * x + 20.0));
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

// Points the library at the folder being written and back to where it
// pointed before, so a test that writes fixtures keeps its own data folder.
class DataFolderFor {
public:
    explicit DataFolderFor(std::filesystem::path folder) : before_(orvesta::dataFolder()) {
        if (!folder.has_filename()) folder = folder.parent_path();
        orvesta::setDataFolder(folder.parent_path().string());
        std::error_code ec;
        if (!std::filesystem::equivalent(orvesta::dataFolder(), folder, ec)) {
            restore();
            throw std::runtime_error("the noise archives need the archive folder to be called Orvesta_it");
        }
    }
    ~DataFolderFor() { restore(); }
    DataFolderFor(const DataFolderFor&) = delete;
    DataFolderFor& operator=(const DataFolderFor&) = delete;

private:
    void restore() {
        constexpr std::string_view kArchiveFolder = "Orvesta_it/";
        if (before_.size() >= kArchiveFolder.size())
            orvesta::setDataFolder(before_.substr(0, before_.size() - kArchiveFolder.size()));
        else
            orvesta::resetDataFolder();
    }
    std::string before_;
};

void writeNoiseArchives(const std::filesystem::path& folder) {
    // The fan archives written before are read back through the library.
    const DataFolderFor dataFolder(folder);
    orvesta::NomiArchivi names;
    const int count = orvesta::GET_INI(names);
    for (int s = 0; s < count; ++s) {
        const std::string series = orvesta::rtrim(names[static_cast<std::size_t>(s)]);
        const auto kinds = kKinds.find(series);
        if (kinds == kKinds.end() || (!kinds->second.nse && !kinds->second.nsa)) continue;
        const auto path = orvesta::findDataFile(series + ".DAT");
        orvesta::FanArchive archive;
        if (!path || !archive.open(*path) || archive.count() < 2) continue;  // no fans, no noise

        const SoundSpectrum* spectrum = soundSpectrumOf(series);
        if (!spectrum) continue;
        std::string nse, nsa;
        ArchivioRecord record;
        for (std::int32_t k = 1; archive.read(k, record); ++k) {
            auto e = namedRecord<orvesta::RumoreNse>(record);
            auto a = namedRecord<orvesta::RumoreNsa>(record);
            if (k > 1) {  // the header's noise record holds no table
                if (const auto plan = planFan(record, *spectrum)) {
                    fillBlocks(e, *plan, true);
                    fillBlocks(a, *plan, false);
                }
            }
            nse += recordBytes(e);
            nsa += recordBytes(a);
        }
        if (kinds->second.nse) writeFile(folder / (series + ".nse"), nse);
        if (kinds->second.nsa) writeFile(folder / (series + ".nsa"), nsa);
    }
}

const bool registered = registerWriter(20, "noise archives", &writeNoiseArchives);

}  // namespace
}  // namespace demo
