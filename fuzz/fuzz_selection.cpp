// The selection engine and the exports that read a series' fan and noise
// archives together: the selection, one fan at a duty point, performance
// curves, noise data and lines of constant sound power. The input is one flag
// byte, a fan archive of up to three records (header and two fans) and a
// noise archive (.nse or .nsa, by the flag) after it; both are written under
// the series name that the first fan's designation gives, as the exports look
// them up.
#include <cmath>
#include <vector>

#include "FuzzArchive.h"
#include "platform/ConfinedFolder.h"

namespace {

constexpr size_t kDatBytes = 3 * sizeof(ArchivioRecord);

// Flag bits: 1 the .nsa archive, 2 static pressure (else total), 4 free
// outlet (else ducted), 8 density from temperature and altitude; bits 4-5
// the installation and 6-7 the side of the noise calls.
std::vector<double> dutyPoint(double flow, double pressure, uint8_t flags) {
    std::vector<double> v(13, 0.0);
    const bool statica = flags & 2;
    v[0] = statica ? 1 : 2;
    v[1] = flags & 4 ? 1 : 2;
    if (flags & 8) {
        v[3] = 20;
        v[4] = 300;
    } else {
        v[2] = 1.2;
    }
    v[5] = flow;
    v[statica ? 6 : 7] = pressure;
    return v;
}

// A duty point on the first fan's own curve, where the selection finds it.
bool pointOnCurve(const uint8_t* dat, size_t size, double& flow, double& pressure) {
    if (size < 2 * sizeof(ArchivioRecord)) return false;
    ArchivioRecord r;
    std::memcpy(&r, dat + sizeof(ArchivioRecord), sizeof r);
    const double n = std::trunc(r.parametri_archivio[5]);
    const double q = (r.portata_min + r.portata_max) / 2;
    double p = 0, x = 1;
    for (int i = 0; i <= 5; ++i, x *= q / 1000) p += r.coeff_pressione[i] * x;
    flow = q * n;
    pressure = 100 * p;
    return std::isfinite(flow) && std::isfinite(pressure) && flow > 0 && pressure > 0 && flow < 1e9 && pressure < 1e7;
}

void removeSeries(const std::string& base) {
    std::error_code ec;
    for (const char* ext : {".DAT", ".nse", ".nsa"}) std::filesystem::remove(fuzz::folder() / "Orvesta_it" / (base + ext), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz::folder();
    const uint8_t flags = data[0];
    ++data;
    --size;
    const size_t datSize = std::min(size, kDatBytes);

    // The series name from the first fan's designation ("CBR 250 S" gives CBR-S).
    std::string base;
    if (datSize >= sizeof(ArchivioRecord) + ORV_NAME_LEN) {
        std::string designation(reinterpret_cast<const char*>(data) + sizeof(ArchivioRecord), ORV_NAME_LEN - 1);
        designation += '\0';
        std::string fileBase;
        orvesta::NOMEFILE(orvesta::ltrim(designation), "DAT", fileBase);
        base = orvesta::rtrim(fileBase);
    }
    if (base.empty() || base.size() > 14 || !platform::isSafeFileName(base + ".DAT")) base = "FZ";
    static std::string previous;
    if (!previous.empty() && previous != base) removeSeries(previous);
    previous = base;

    const bool amca = flags & 1;
    fuzz::writeFile(base + ".DAT", data, datSize);
    fuzz::writeFile(base + (amca ? ".nsa" : ".nse"), data + datSize, size - datSize);
    std::error_code ec;
    std::filesystem::remove(fuzz::folder() / "Orvesta_it" / (base + (amca ? ".nse" : ".nsa")), ec);

    std::vector<std::vector<double>> points;
    double flow = 0, pressure = 0;
    if (pointOnCurve(data, datSize, flow, pressure)) points.push_back(dutyPoint(flow, pressure, flags));
    if (size >= 16) {
        std::memcpy(&flow, data + size - 16, 8);
        std::memcpy(&pressure, data + size - 8, 8);
        points.push_back(dutyPoint(flow, pressure, flags));
    }

    // Every duty point through the selection; the first fan found then
    // through the exports that take a selected fan.
    const fuzz::Name series(base);
    static FanRecord rows[ORV_MAX_SELECTED];
    FanRecord chosen{};
    const std::vector<double>* chosenPoint = nullptr;
    for (const auto& in : points) {
        std::memset(rows, 0, sizeof rows);
        double code = -1;
        GET_CALCULATION_MULTIFANS(nullptr, nullptr, in.data(), series.bytes, nullptr, nullptr, &code, rows);
        if (!chosenPoint && rows[0].nome[0] != '\0') {
            chosen = rows[0];
            chosenPoint = &in;
        }
    }
    if (!chosenPoint) return 0;

    PuntoCurva curve[ORV_CURVE_POINTS + 1];
    int16_t row = 0;
    GET_PCURVES(&chosen, curve, &row);

    float spectra[4][10];
    float reserved[10];
    const int16_t installation = static_cast<int16_t>(flags >> 4 & 3);
    for (int16_t i : {int16_t(0), installation}) {
        int16_t noiseCode = -1;
        GET_NOISE_DATA(spectra[0], spectra[1], spectra[2], spectra[3], reserved, &i, &noiseCode, &chosen);
    }

    const fuzz::Name fan(std::string(chosen.nome, strnlen(chosen.nome, sizeof chosen.nome)));
    double out[ORV_OUTPUT_VECTOR];
    GET_CALCULATION_FANALONE(nullptr, nullptr, chosenPoint->data(), fan.bytes, nullptr, nullptr, out);

    float pressures[ORV_DB_POINTS], flows[ORV_DB_POINTS];
    const float level = std::isfinite(chosen.lwa_mandata) ? chosen.lwa_mandata : 80.f;
    const float end = 0, density = 1.2f;
    const int16_t count = 20;
    const int16_t side = static_cast<int16_t>(flags >> 6 & 3);
    float start = 0;
    int16_t dbCode = -1;
    POINTS_DB_CONST(fan.bytes, &level, &start, &end, pressures, flows, &count, &installation, &side, &density, &dbCode);
    start = 0;
    PRESS_DB_CONST(fan.bytes, &level, &start, &end, pressures, flows, &count, &dbCode);
    return 0;
}
