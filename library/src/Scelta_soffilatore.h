// Fan selection: one named fan or every fan of a series at one duty point,
// with status, powers, motor power and sound, written as FanRecord rows.
#pragma once

#include <cstdint>
#include <string>

#include "orvesta.h"

namespace orvesta {

// Rows the selection ranks at most; further fans that reach the duty point
// are left out (archive order decides which are kept).
constexpr std::int32_t kRigheSelezioneMax = 100;

// Engine status codes besides the success values.
constexpr std::int32_t kSceltaArchivioMancante = -3;
constexpr std::int32_t kSceltaVentolaAssente = -4;
constexpr std::int32_t kSceltaNessunaVentola = -5;

struct PuntoRichiesto {
    bool uscita_libera = false;
    float densita = 0;  // 0: from temperature and altitude
    float portata = 0;  // of the whole unit, m³/h
    float pressione = 0;
    bool pressione_totale = false;  // false: static pressure given
    float temperatura = 0;
    float altitudine = 0;
    float fattore_motore = 0;  // > 0: motor power = factor × shaft power
};

// SCELTA_SOFFILATORE: nome is the 15-character name, upper case and
// left-adjusted; a name with an inner blank designates one fan, otherwise a
// series. Writes at most min(max_righe, kRigheSelezioneMax) rows from
// righe[0]. Returns the index of the last row written (series), 0 (one fan)
// or one of the negative codes above.
std::int32_t SCELTA_SOFFILATORE(const std::string& nome, const PuntoRichiesto& punto, FanRecord* righe,
                                std::int32_t max_righe);

// A fan name: not blank, no control characters.
bool nomeFanRecordValido(const FanRecord& f);

// A FanRecord that a caller passes back is checked before it is used: its
// name, record number (1 or more), fan count (1 to 1000) and the speeds,
// velocities, air volume and density the selection writes (finite, above 0).
bool fanRecordUsabile(const FanRecord& f);

// The specific sound coefficient of a unit's duty point as the selection
// gives it to the spectrum routines: D⁴ p_t / (ρ (Q / 3600)²), D the impeller
// diameter p(31) in metres, Q the unit's air volume in m³/h.
float coefficienteSonoro(const ArchivioRecord& r, float pressione_totale, float densita, float portata);

struct RigaSelezione {
    float valori[12];
    std::int32_t n_record;
    char nome[20];
};

// ORDINA_ARRAY: descending by efficiency (valori[0]) by pairwise exchange;
// equal efficiencies are never exchanged with each other.
void ORDINA_ARRAY(std::int32_t ultimo, RigaSelezione* righe);

}  // namespace orvesta
