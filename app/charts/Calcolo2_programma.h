// The family chart as the program's chart windows draw it: the chart
// module's one state, the inputs taken from the shared state and the
// library's constant-sound export bound by name.
#pragma once

#include "Calcolo2.h"

namespace soffil {
struct Stato;
struct FanRecord;
}

namespace charts {

class Canvas;

// The chart module's state for the whole run.
StatoGrafico& stato_grafico();

// Chart inputs from the shared state: unit factors of the selection window's
// unit choices (dati_input(0, 1), (1, 1)), the chart mode and the outlet.
IngressiGrafico ingressi_programma(const soffil::Stato& s, bool bilog, bool totale, bool uscita_libera);
// Unit indexes and names, imperial display and the decimal separator.
UnitaGrafico unita_programma(const soffil::Stato& s);
// POINTS_DB_CONST of libOrvesta.so; a missing library gives no lines.
PuntiDbConst punti_db_libreria();

// disegna_grafico for a chart window: with s.ricalcola_famiglie set it reads
// the fan's archive record into s.record_dat first (storing its record
// number in scheda). False when there is nothing to chart.
bool disegna_grafico(Canvas& grafico, soffil::Stato& s, bool bilog, bool totale, soffil::FanRecord& scheda,
                     bool uscita_libera);

}  // namespace charts
