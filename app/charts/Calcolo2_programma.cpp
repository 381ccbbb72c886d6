/*
 * Builds the chart inputs and units from the program's shared soffil::Stato, draws the family
 * chart through the chart module's single StatoGrafico, and copies the charted fan's values back
 * into the shared state. When the shared state asks for the families to be recalculated, the fan's
 * record is read before drawing. The constant-sound points come from a library routine that is
 * looked up by name each time it is called.
 */
#include "Calcolo2_programma.h"

#include <algorithm>

#include "Global.h"
#include "Libreria.h"
#include "RecordDat.h"

namespace charts {

namespace {
// Truncates the stored unit choice and keeps it in 0..3. For example, 2.9 gives 2, 5.7 gives 3 and
// -1 gives 0.
int indice_unita(double valore) { return std::clamp(static_cast<int>(valore), 0, 3); }
}  // namespace

// The static local is built on the first call and then shared by every chart for the rest of the
// run.
StatoGrafico& stato_grafico() {
    static StatoGrafico stato;
    return stato;
}

IngressiGrafico ingressi_programma(const soffil::Stato& s, bool bilog, bool totale, bool uscita_libera) {
    IngressiGrafico in;
    in.bilog = bilog;
    in.totale = totale;
    in.uscita_libera = uscita_libera;
    // Row 0 of the conversion table holds the flow factors and row 1 the pressure factors, each
    // picked by the clamped unit index.
    in.fattore_portata = s.conversioni[0][0][indice_unita(s.dati_input[0][1])];
    in.fattore_pressione = s.conversioni[1][0][indice_unita(s.dati_input[1][1])];
    return in;
}

UnitaGrafico unita_programma(const soffil::Stato& s) {
    UnitaGrafico u;
    u.indice_portata = indice_unita(s.dati_input[0][1]);
    u.indice_pressione = indice_unita(s.dati_input[1][1]);
    u.nome_portata = s.nomi_portata[u.indice_portata];
    u.nome_pressione = s.nomi_pressione[u.indice_pressione];
    u.unita_imperiali = s.unita_imperiali;
    u.fattore_hp = s.fattori_imperiali[3];
    u.separatore = QChar(static_cast<char16_t>(s.separatore_decimale));
    return u;
}

PuntiDbConst punti_db_libreria() {
    return [](const char* nome, const float* db, float* q_inizio, const float* q_fine, float* pressioni,
              float* portate, const int16_t* n, const int16_t* installazione, const int16_t* lato,
              const float* densita, int16_t* codice) {
        // When the routine is not found, codice is set to 1 and no points are written.
        if (auto f = ORV_ROUTINE(POINTS_DB_CONST))
            f(nome, db, q_inizio, q_fine, pressioni, portate, n, installazione, lato, densita, codice);
        else
            *codice = 1;
    };
}

bool disegna_grafico(Canvas& grafico, soffil::Stato& s, bool bilog, bool totale, soffil::FanRecord& scheda,
                     bool uscita_libera) {
    StatoGrafico& g = stato_grafico();
    // Passed to the module as -1 when set and 0 when not.
    g.ricalcola_famiglie = s.ricalcola_famiglie ? -1 : 0;
    // Must come before drawing, so that s.record_dat already holds this fan's record.
    if (s.ricalcola_famiglie) soffil::leggi_record_dat(s, scheda);
    const bool fatto = disegna_grafico(grafico, g, ingressi_programma(s, bilog, totale, uscita_libera),
                                       unita_programma(s), soffil::toLibrary(scheda), s.record_dat, punti_db_libreria());
    // The shared copies of the charted fan's values, for pressione_dinamica's callers.
    s.densita_grafico = g.densita_grafico;
    // Taken from the module state after drawing, so they describe the chart just drawn.
    s.area_uscita = g.area_uscita;
    s.n_ventole = g.n_ventole;
    s.fattore_pd = g.fattore_pd;
    s.pmin_curve = g.pmin_curve;
    return fatto;
}

}  // namespace charts
