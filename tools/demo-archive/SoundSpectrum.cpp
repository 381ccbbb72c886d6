/*
 * Maps each demo series name to one of three spectrum shapes and turns a shape into eight
 * octave-band corrections. octaveCorrections evaluates the shape at each band's dimensionless
 * frequency for the fan's speed, sums the bands' A-weighted energies and subtracts that total from
 * every band. The corrections are therefore relative to the spectrum's own A-weighted level.
 */
#include "SoundSpectrum.h"

#include <cmath>
#include <map>

#include "Spettri.h"

namespace demo {
namespace {

// Dividing a distance in decades by this constant gives octaves.
constexpr double kOctave = 0.30102999566398120;  // log10(2)

//                                       peak  above below hump width
// The high-temperature version has the same impeller, so the same sound.
constexpr SoundSpectrum kBackwardCurved{0.6, 4.0, 0.0, 2.0, 0.10};
constexpr SoundSpectrum kForwardCurved{1.0, 4.5, 1.0, 3.0, 0.10};
constexpr SoundSpectrum kPlugFan{1.0, 3.5, 1.0, 4.0, 0.10};

const std::map<std::string, const SoundSpectrum*> kSeries = {
    {"CBR-S", &kBackwardCurved}, {"CBR-HT", &kBackwardCurved}, {"DDM-S", &kForwardCurved},
    {"DDM-T", &kForwardCurved},  {"DDM-TW", &kForwardCurved},  {"PLR-S", &kPlugFan},
};

}  // namespace

double SoundSpectrum::level(double x, int blades) const {
    // At x == peak the lower branch applies and gives 0 dB. For example, backward-curved (peak
    // 0.6, fallAbove 4) at x = 0.9 gives -(0.3 / 0.301) * 4, about -4 dB.
    const double broad = x > peak ? -(x - peak) / kOctave * fallAbove : -(peak - x) / kOctave * fallBelow;
    // A blade count of zero or less is taken as 1, which puts the hump at x = 0.
    const double bpf = std::log10(static_cast<double>(blades > 0 ? blades : 1));
    const double d = (x - bpf) / humpWidth;
    return broad + hump * std::exp(-d * d);
}

const SoundSpectrum* soundSpectrumOf(const std::string& series) {
    const auto it = kSeries.find(series);
    // Lookup is by exact, case-sensitive name.
    return it == kSeries.end() ? nullptr : it->second;
}

std::array<float, 8> octaveCorrections(const SoundSpectrum& s, int blades, double rpm) {
    std::array<double, 8> band{};
    double weighted = 0;
    for (std::size_t k = 0; k < 8; ++k) {
        // rpm / 60 gives revolutions per second, so x = log10(f / r).
        band[k] = s.level(std::log10(orvesta::kFrequenzeOttava[k] / (rpm / 60.0)), blades);
        weighted += std::pow(10.0, (band[k] + orvesta::kPesiA[k]) / 10.0);
    }
    const double aTotal = 10.0 * std::log10(weighted);
    std::array<float, 8> out{};
    // Each band is rounded to one decimal, e.g. 2.34 becomes 2.3.
    for (std::size_t k = 0; k < 8; ++k) out[k] = static_cast<float>(std::round((band[k] - aTotal) * 10.0) / 10.0);
    return out;
}

}  // namespace demo
