// Octave-band sound power spectra of a fan at one operating point from one
// noise record: SPETTRO_BS848 for .nse tables, SPETTRO_AMCA301 for .nsa.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "Archivi_rumore.h"

namespace orvesta {

// Octave bands 63 Hz to 8 kHz and the system's A-weights.
constexpr std::array<float, 8> kFrequenzeOttava = {63.f, 125.f, 250.f, 500.f, 1000.f, 2000.f, 4000.f, 8000.f};
constexpr std::array<float, 8> kPesiA = {-25.5f, -15.5f, -8.5f, -3.f, 0.f, 1.f, 1.f, -1.f};
// 10·log10 of the bandwidths 45, 90, 175, 355, 690, 1400, 2800, 5600 Hz.
constexpr std::array<float, 8> kLarghezzeBanda = {16.532125f, 19.542425f, 22.430380f, 25.502283f,
                                                  28.388491f, 31.461279f, 34.471581f, 37.481880f};

// Duct-end correction constants: as the spectrum routines hold them (4-byte)
// and as the noise export holds them (8-byte).
constexpr float kC0Bs848 = 108.97173f;
constexpr float kC0Amca301 = 87.177383f;
constexpr double kC0Bs848Esteso = 108.97173432360542;
constexpr double kC0Amca301Esteso = 87.17738875792864;

// Duct-end correction in dB of a band: 10·log10(1 + (c0 / (D·f))^1.88), D the
// diameter of the circle of the opening's area.
template <typename T>
T correzioneTerminale(T c0, T area, T frequenza, T pi) {
    const T diametro = std::sqrt(T(4) * area / pi);
    return T(10) * std::log10(T(1) + std::pow(c0 / (diametro * frequenza), T(1.88f)));
}

// 10·log10 of the energy sum of eight band levels, each plus its weight.
template <typename T, typename W>
T sommaLivelli(const std::array<T, 8>& bande, const std::array<W, 8>& pesi) {
    T somma = 0;
    for (std::size_t k = 0; k < 8; ++k) somma += std::pow(T(10), (bande[k] + T(pesi[k])) / T(10));
    return T(10) * std::log10(somma);
}
template <typename T>
T sommaLivelli(const std::array<T, 8>& bande) {
    return sommaLivelli(bande, std::array<T, 8>{});
}

// spettro_lato: one side's result.
using SpettroLato = std::array<float, 10>;
constexpr std::size_t kTotaleLineare = 0;  // linear total
constexpr std::size_t kTotaleA = 1;        // A-weighted total
constexpr std::size_t kPrimaBanda = 2;     // bands 63 Hz..8 kHz at 2..9

// The table columns interpolated at K for each side, kept so that repeated
// calls at (nearly) the same K skip that step. The caller owns it and
// clears it whenever a fresh interpolation is wanted; a value within 0.01 of
// the K a side was interpolated at reuses that side, whatever the record.
struct CacheSpettro {
    struct Lato {
        bool valido = false;
        float k = 0;
        std::array<float, 32> primo{};    // by column j: level term (.nse) or level (.nsa)
        std::array<float, 32> secondo{};  // by column j: speed term (.nse)
    };
    std::array<Lato, 2> lati{};
    // Set by a caller that drops the cache after one call: only the columns
    // that call reads are interpolated, and the cache is left as it was.
    bool monouso = false;
    void svuota() { lati = {}; }
};

// INTERP_LIN: y at x on the straight line through (x1, y1), (x2, y2); code
// 112 with y unchanged when x1 equals x2.
std::int16_t INTERP_LIN(float x1, float y1, float x2, float y2, float x, float& y);

// lato 1 computes the inlet only, 2 the outlet only, any other value both;
// the side not computed comes back as ten zeros, as does a side whose block
// is empty. On a code other than 0 neither spectrum is written and the cache
// keeps what it held. installazione must be 0 (free) or 2 (ducted outlet).
std::int16_t SPETTRO_BS848(float coefficiente_k, std::int16_t installazione, std::int16_t lato, float giri,
                           const RumoreNse& record_rumore, SpettroLato& spettro_1, SpettroLato& spettro_2,
                           float area_uscita, CacheSpettro& cache);
std::int16_t SPETTRO_AMCA301(float coefficiente_k, std::int16_t installazione, std::int16_t lato, float giri,
                             const RumoreNsa& record_rumore, SpettroLato& spettro_1, SpettroLato& spettro_2,
                             float area_uscita, float area_ingresso, CacheSpettro& cache);

// The same on a record used in place in its archive's bytes.
std::int16_t SPETTRO_BS848(float coefficiente_k, std::int16_t installazione, std::int16_t lato, float giri,
                           const VistaNse& record_rumore, SpettroLato& spettro_1, SpettroLato& spettro_2,
                           float area_uscita, CacheSpettro& cache);
std::int16_t SPETTRO_AMCA301(float coefficiente_k, std::int16_t installazione, std::int16_t lato, float giri,
                             const VistaNsa& record_rumore, SpettroLato& spettro_1, SpettroLato& spettro_2,
                             float area_uscita, float area_ingresso, CacheSpettro& cache);

}  // namespace orvesta
