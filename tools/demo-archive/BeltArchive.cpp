// Writes the demo belt archive. Each section is derived from a few section
// properties by the usual V-belt relations:
// - pulley datum diameters from the R40 preferred numbers for the small
//   pulleys and R20 above them; the small pulleys are the first catalogue
//   rows, so row i of the catalogue is small diameter i;
// - standard datum lengths from the R40 numbers over the section's range;
// - power per belt P = v (A - B/d - m v^2), with v = pi d n / 60000: the
//   allowed effective pull A less the bending loss B/d less the centrifugal
//   tension m v^2, which is exactly a polynomial of degree 3 in n and d;
// - highest speed of each small pulley from the belt-speed limit;
// - arc factor 1 at 180 degrees falling to 0.82 at 120 degrees, length
//   factor 1 at the section's reference length, both logarithmic.
#include "BeltArchive.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "DemoWriters.h"

namespace demo {
namespace {

using orvesta::cinghie::CinghieRecord;

constexpr double kPi = 3.14159265358979;
constexpr int kBeltSpeedLimit = 40;  // m/s, narrow wedge belts

// Preferred numbers of the R40 series within one decade.
constexpr int kR40[] = {100, 106, 112, 118, 125, 132, 140, 150, 160, 170, 180, 190, 200, 212,
                        224, 236, 250, 265, 280, 300, 315, 335, 355, 375, 400, 425, 450, 475,
                        500, 530, 560, 600, 630, 670, 710, 750, 800, 850, 900, 950};

// R40 (step 1) or R20 (step 2) numbers from `from` to `to`, both included.
std::vector<int> preferred(int from, int to, int step) {
    std::vector<int> out;
    for (int scale = 1; scale <= 100; scale *= 10) {
        for (std::size_t k = 0; k < std::size(kR40); k += static_cast<std::size_t>(step)) {
            const int value = kR40[k] * scale / 10;
            if (value >= from && value <= to) out.push_back(value);
        }
    }
    return out;
}

struct Section {
    const char* name;
    int smallFrom, smallTo, largeTo;  // small pulleys R40, larger ones R20
    int lengthFrom, lengthTo;         // datum lengths, mm
    int referenceLength;              // length factor 1, mm
    int lowestSpeed, highestSpeed;    // rpm the rating covers
    double pull;                      // A, N
    double bending;                   // B, N mm
    double mass;                      // m, kg/m
    double extraPower;                // additional power at the top ratio, kW per 1000 rpm
    int singleGrooveTo;               // pulleys up to here offer few grooves
    int fewGrooves;                   // their largest groove count
    int firstGroove;                  // smallest groove count offered
    int eightFrom, tenFrom;           // pulleys from here also offer 8 and 10 grooves
};

constexpr Section kSections[] = {
    {"SPZ ", 63, 180, 630, 630, 3550, 1600, 200, 6000, 420, 15000, 0.07, 0.14, 112, 3, 1, 200, 0},
    {"SPA ", 90, 250, 900, 800, 4500, 2500, 200, 5000, 710, 36000, 0.12, 0.27, 100, 4, 1, 200, 0},
    {"SPB ", 140, 400, 1250, 1250, 8000, 3550, 100, 4000, 1310, 107000, 0.19, 0.56, 160, 5, 1, 180, 315},
    {"SPC ", 224, 500, 2000, 2000, 12500, 5600, 100, 3000, 2530, 343000, 0.36, 1.6, 0, 6, 3, 224, 400},
};

// Speed-ratio bands: lower limit and share of the top additional power.
constexpr double kRatioBands[10][2] = {{1.00, 0.0}, {1.02, 0.1}, {1.06, 0.2},  {1.12, 0.3}, {1.19, 0.4},
                                       {1.27, 0.5}, {1.39, 0.6}, {1.58, 0.75}, {1.95, 0.9}, {3.39, 1.0}};

// Arc factor k0 + k1 ln(degrees / 1000): 1 at 180, 0.82 at 120 degrees.
constexpr double kArcSlope = 0.18 / 0.405465108;  // ln(180 / 120)
const double kArcBase = 1.0 - kArcSlope * std::log(0.18);
constexpr double kLengthSlope = 0.17;

CinghieRecord makeSection(const Section& s) {
    CinghieRecord r;
    std::memset(&r, 0, sizeof r);
    std::memcpy(r.sezione, s.name, 4);
    std::memset(r.riservato_1220, ' ', sizeof r.riservato_1220);

    std::vector<int> pulleys = preferred(s.smallFrom, s.smallTo, 1);
    const std::size_t smalls = pulleys.size();
    for (int d : preferred(s.smallTo + 1, s.largeTo, 2)) pulleys.push_back(d);
    if (pulleys.size() > std::size(r.catalogo_pulegge) || smalls > std::size(r.diametri_piccoli))
        throw std::logic_error("belt section lists too long");
    r.n_pulegge = static_cast<std::int16_t>(pulleys.size());
    for (std::size_t i = 0; i < pulleys.size(); ++i) {
        const int d = pulleys[i];
        auto& row = r.catalogo_pulegge[i];
        row[0] = static_cast<std::int16_t>(d);
        const int most = d <= s.singleGrooveTo ? s.fewGrooves : 6;
        std::size_t place = 1;
        for (int z = s.firstGroove; z <= most; ++z) row[place++] = static_cast<std::int16_t>(z);
        if (d >= s.eightFrom) row[place++] = 8;
        if (s.tenFrom > 0 && d >= s.tenFrom) row[place++] = 10;
    }

    r.limiti_cinghia[0] = kBeltSpeedLimit;
    r.n_diametri_piccoli = static_cast<std::int16_t>(smalls);
    r.giri_min_cinghia = static_cast<std::int16_t>(s.lowestSpeed);
    for (std::size_t i = 0; i < smalls; ++i) {
        const int d = pulleys[i];
        r.diametri_piccoli[i] = static_cast<std::int16_t>(d);
        const int bySpeed = static_cast<int>(kBeltSpeedLimit * 60000.0 / (kPi * d) / 100.0) * 100;
        r.giri_max_diametro[i] = static_cast<std::int16_t>(std::min(s.highestSpeed, bySpeed));
    }

    r.coeff_fattori[2] = static_cast<float>(kArcBase);
    r.coeff_fattori[3] = static_cast<float>(kArcSlope);
    r.coeff_fattori[6] = static_cast<float>(1.0 - kLengthSlope * std::log(s.referenceLength / 1000.0));
    r.coeff_fattori[7] = static_cast<float>(kLengthSlope);

    // P in kW with x = n / 1000 and y = d / 100: v = (pi 100000 / 60000) x y.
    const double k = kPi * 100000.0 / 60000.0;
    r.n_coeff = 16;  // degree 3
    r.coeff_potenza_cinghia[1 * 4 + 1] = static_cast<float>(k * s.pull / 1000.0);
    r.coeff_potenza_cinghia[1 * 4 + 0] = static_cast<float>(-k * s.bending / 100.0 / 1000.0);
    r.coeff_potenza_cinghia[3 * 4 + 3] = static_cast<float>(-s.mass * k * k * k / 1000.0);

    r.n_fasce = 10;
    for (std::size_t b = 0; b < 10; ++b) {
        r.fasce_rapporto[b][0] = static_cast<float>(kRatioBands[b][0]);
        r.fasce_rapporto[b][1] = 0.0f;
        r.fasce_rapporto[b][2] = static_cast<float>(kRatioBands[b][1] * s.extraPower / 1000.0);
    }

    const std::vector<int> lengths = preferred(s.lengthFrom, s.lengthTo, 1);
    if (lengths.size() > std::size(r.lunghezze_std)) throw std::logic_error("belt length list too long");
    r.n_lunghezze = static_cast<std::int16_t>(lengths.size());
    for (std::size_t i = 0; i < lengths.size(); ++i) r.lunghezze_std[i] = static_cast<std::int16_t>(lengths[i]);
    return r;
}

void writeDemo(const std::filesystem::path& folder) { writeBeltArchive(folder, beltSections()); }

const bool registered = registerWriter(30, "belt archive", &writeDemo);

}  // namespace

std::vector<CinghieRecord> beltSections() {
    std::vector<CinghieRecord> out;
    for (const Section& s : kSections) out.push_back(makeSection(s));
    return out;
}

void writeBeltArchive(const std::filesystem::path& folder, const std::vector<CinghieRecord>& sections) {
    std::ofstream out(folder / orvesta::cinghie::kNomeArchivio, std::ios::binary | std::ios::trunc);
    for (const CinghieRecord& r : sections)
        out.write(reinterpret_cast<const char*>(&r), static_cast<std::streamsize>(sizeof r));
    if (!out) throw std::runtime_error("cannot write the belt archive in " + folder.string());
}

}  // namespace demo
