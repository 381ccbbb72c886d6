// Operating point of one fan at a duty point, by the fan laws, from the
// polynomials its archive record holds for the reference speed and density.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "orvesta.h"

namespace orvesta {

// Air density at 15 °C and altitude 0, kg/m³: the density the archive's
// pressure and power polynomials refer to.
constexpr double kDensitaRiferimento = 1.22309485549;

// Air density in kg/m³ from the temperature in °C and the altitude in m.
// Zero where the formula has no real, positive value (above about 44 km, or
// at or below absolute zero).
double densitaAria(double temperatura, double altitudine);

// RENDIMENTO: air volume (m³/h) × total pressure (Pa) / power (kW) / 3600000.
double RENDIMENTO(double portata, double pressione_totale, double potenza);

enum class TipoPressione { Statica, Totale };

// The duty point going in and the operating point coming out, all of one fan
// of the unit. Units: m³/h, Pa, °C, m, kg/m³, rpm, kW, m/s, dB.
struct PuntoLavoro {
    double portata = 0;            // air volume of one fan
    double pressione_statica = 0;  // in with TipoPressione::Statica, out with Totale
    double pressione_totale = 0;   // in with TipoPressione::Totale, out with Statica
    double temperatura = 0;
    double altitudine = 0;
    double densita = 0;  // 0 asks for it from temperature and altitude; written back
    double rendimento = 0;
    double potenza = 0;  // shaft power
    double giri = 0;     // written before the speed limits are tested
    double velocita_uscita = 0;
    double pressione_dinamica = 0;
    double livello_sonoro = 0;  // -9999 when the series has a noise archive
};

// Which noise archives the fan's series has.
struct ArchiviRumorePresenti {
    bool nse = false;
    bool nsa = false;
};

// Sound level that tells the selection to take its levels from the noise
// archive instead of the sound polynomial.
constexpr double kLivelloDaArchivioRumore = -9999.0;

// PUNTO_FUNZIONAMENTO: true when the fan has an operating point at the duty
// point; false otherwise, and then only the density output is meaningful.
// area_uscita is the outlet area of one fan in m², already adjusted by the
// caller for a free outlet.
bool PUNTO_FUNZIONAMENTO(PuntoLavoro& punto, const ArchivioRecord& ventola, double area_uscita, TipoPressione tipo,
                         ArchiviRumorePresenti rumore);

// PORTATA_STANDARD: air volume in m³/h at the reference speed where the
// pressure curve meets the system parabola through (portata, pressione
// ridotta); 0 where it meets it nowhere in the fan's range.
double PORTATA_STANDARD(double portata, double pressione_ridotta, double portata_min, double portata_max,
                        const std::array<double, 7>& coeff_pressione);

// ROOTS: real roots of a polynomial in [x_min, x_max], found by scanning the
// interval in steps and refining each candidate (at most 30 steps). The
// coefficient of x^k is coefficienti[k]; at most degree 8. Accepted roots are
// not tested against the interval again. At most 50 roots.
constexpr std::size_t kRadiciMax = 50;
std::vector<double> ROOTS(std::span<const double> coefficienti, double tolleranza, double passo, double x_min,
                          double x_max);

// Copies of the archive's packed polynomial fields, so no unaligned reference
// to them is ever formed.
std::array<double, 7> coeffPressione(const ArchivioRecord& record);
std::array<double, 5> coeffPotenza(const ArchivioRecord& record);
std::array<double, 3> coeffRumore(const ArchivioRecord& record);

}  // namespace orvesta
