// The octave spectrum of a demo fan's sound power: one shape per impeller
// type over the dimensionless frequency x = log10(f / r) (r the speed in
// revolutions per second), so the spectrum moves with the speed as a fan's
// does. Broad-band noise peaks below the blade-passing frequency,
// falls steadily above it and gently below it; the blade-passing band
// (x = log10 of the blade count) carries a hump.
#pragma once

#include <array>
#include <string>

namespace demo {

struct SoundSpectrum {
    double peak;       // x of the broad-band peak
    double fallAbove;  // dB per octave above the peak
    double fallBelow;  // dB per octave below it
    double hump;       // dB at the blade-passing frequency
    double humpWidth;  // decades

    // Relative band level (dB) at x for an impeller of so many blades.
    double level(double x, int blades) const;
};

// The shape of a demo series by its name (CBR-S, DDM-TW, ...); nullptr for
// an unknown series.
const SoundSpectrum* soundSpectrumOf(const std::string& series);

// Octave corrections for the bands 63 Hz .. 8 kHz of a fan whose sound comes
// from its archive's polynomial: the shape at the given speed, shifted so
// that the bands' A-weighted total equals the polynomial's level.
std::array<float, 8> octaveCorrections(const SoundSpectrum& s, int blades, double rpm);

}  // namespace demo
