// The texts of the fan data sheet worked out from a fan record and the shared
// state, without any window: working point and limits with their rounding,
// the sound method, the sound rows and the keyboard copies.
#pragma once

#include <QString>
#include <cstdint>

#include "DatiScheda.h"

namespace soffil {

struct Stato;

// The noise archive of the fan's series: 3 AMCA 301 (".NSA"), 2 BS 848
// (".NSE"), 1 none; an .NSA wins over an .NSE. Found in the archive folder
// through the same case-insensitive lookup the library uses.
std::int16_t metodo_rumore(const Stato& s, const QString& nome_ventola);
// Decimals of the sound values: AMCA 301 data are whole decibels while
// flag_round is set, everything else shows one decimal.
std::int16_t decimali_rumore(std::int16_t metodo, std::int16_t flag_round);

// A single-precision value as text, as many digits as it holds (7 at most);
// empty when it is not a number.
QString testo_singolo(float x, std::int16_t separatore_decimale);

// The working point, the limits and their marks of record in the units in
// force: values, unit names and the out-of-limits text. A quotient by zero
// or any value that is not a number shows empty.
void valori_punto_lavoro(const Stato& s, const FanRecord& record, DatiScheda& d);

// The air temperature of the duty point in degC as the limits compare it.
float temperatura_aria(const Stato& s);

// The sound rows from the four spectra of the last sound call (s.rumore_*),
// with d.decimali_rumore decimals: totals of the data sheet and the cells of
// the noise detail. A row whose linear total is not above 0 is empty.
void valori_rumore(const Stato& s, DatiScheda& d);

// Names, tool tips and units of the sound rows and the noise detail's texts,
// by the outlet kind d.installazione and the rows that hold data.
void testi_rumore(const Stato& s, DatiScheda& d);

// Ctrl+C: the working point and the sound table, TAB between fields, CR LF
// between lines, no line end after the last. Ctrl+N: the sound table's numbers.
QString testo_copia(const DatiScheda& d);
QString testo_numeri(const DatiScheda& d);

}  // namespace soffil
