// The printed fan data sheet: one portrait page with the header band (logo,
// head office, the print dialog's header fields), the fan's name with its unit
// and outlet, the family chart, the certification statement, the working
// point with the specific fan power and FEG, the operational limits, the
// sound power spectra, the user's notes and the dimension drawing with its
// dimensions.
//
// The page prints one PaginaScheda, filled by pagina_scheda() from the
// snapshots of the data sheet, the selection window and the drawing window;
// it never reads a window. Blocks keep their fixed places and move down only
// when a longer text above them (a translation, a wrapped name) needs the
// room; nothing is cut without the print dialog saying so.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "DatiDisegno.h"
#include "Struttura_Archivio.h"
#include "frm_printbox.h"

class QWidget;

namespace charts {
class Canvas;
}

namespace soffil {

struct Stato;
struct DatiScheda;
class TabellaTesti;

// One row of the working-point, SFP and limits tables: name, value, unit.
using RigaScheda = std::array<QString, 3>;

struct PaginaScheda {
    // Header band: the head office (entry 0 of the office table).
    QString nome_sede;
    QString indirizzo_sede;  // lines separated by CR LF

    // Title: the fan's name; the unit and the outlet ("Single Unit - Ducted Outlet").
    QString nome_ventola;
    QString unita_e_uscita;

    // The family chart, drawn again as vectors; false when there is nothing
    // to chart. Without it (or when it draws nothing) the window's picture.
    std::function<bool(charts::Canvas&)> grafico;
    QImage immagine_grafico;

    // The certification statement under the chart; empty for a fan without one.
    QString certificazione;

    // Working point (14 rows), specific fan power and FEG (2 rows), limits (4 rows).
    QString titolo_punto_lavoro;
    std::array<RigaScheda, 14> punto_lavoro;
    std::array<RigaScheda, 2> sfp_feg;
    QString titolo_limiti;
    std::array<RigaScheda, 4> limiti;

    // Under the limits: the maker's legal line, the disclaimer and the
    // version line, which ends with the moment of printing.
    QString riga_legale;
    QString avvertenza;
    QString versione;             // "Version 3.3.0 - <comments>"
    QString stampato, alle;       // "printed", "at"
    QDateTime momento;

    // Sound: the heading and five rows of thirteen cells (the band
    // frequencies, then the four spectra with their totals and units).
    QString titolo_rumore;  // "Sound Power Level [dB]"
    std::array<std::array<QString, 13>, 5> rumore;

    // The drawing block.
    DisegnoVentola disegno;
};

// ---- what the page takes from the tables ----------------------------------------

// The statement text (index of testi_curve) for a certification code and the
// outlet; 0 for a code without a statement (below 1 or above 5).
int indice_certificazione(int codice, bool uscita_canalizzata);

// The unit text of the number of fans of the unit (the archive's parameter):
// testi_stampa(1..3) trimmed for 1, 2 or 3 fans; empty for any other value.
QString testo_unita(const TabellaTesti& testi_stampa, float n_ventole);

// The title's second line: the unit text and the outlet text, trimmed and
// joined by " - "; a missing one leaves no separator behind.
QString riga_unita_uscita(const QString& unita, const QString& uscita);

// The air density as the page prints it: the selection window's text read as
// a number under the locale's separator, kept to 3 decimals in kg/m3 (unit
// index 0) or 5 in lbm/ft3, in its shortest form. A text that does not read
// as a number prints as shown (trimmed).
QString testo_densita(const QString& testo, int indice_unita, std::int16_t separatore_decimale);

// ---- the page -------------------------------------------------------------------------------

// Everything the page prints, from the data sheet's snapshot, the selection
// window's (s.vista_selezione), the drawing window's content and the fan's
// archive record; versione is "Version 3.3.0 - <comments>" without the moment.
PaginaScheda pagina_scheda(const Stato& s, const DatiScheda& scheda, const DisegnoVentola& disegno,
                           const ArchivioRecord& archivio, const QString& versione);

// What the page did with the notes: their wrapped lines and how many fit.
struct EsitoScheda {
    int righe_note = 0;
    int righe_stampate = 0;
    double fondo = 0;  // the frame's foot, in the page's millimetres
    bool note_intere() const { return righe_stampate >= righe_note; }
};

// Prints the page (portrait) on s; the caller ends the document. The page is
// laid out first and then printed at the largest scale (at most 1) at which
// it fits the printable height. Notes take the room down to the same place
// on every sheet; notes that do not fit stop at the last line that does,
// which ends in "...".
EsitoScheda stampa_scheda(Superficie& s, const PaginaScheda& pagina, const CampiStampa& campi);

// The print dialog's check: empty when the notes fit on the page laid out
// with the measures of misure, else the message that says so.
QString controllo_note_scheda(Superficie& misure, const PaginaScheda& pagina, const CampiStampa& campi,
                              const Stato& s);

// The print dialog for the data sheet over padre: prints the page on the
// application's printer with the moment of printing, after checking the
// notes. True when a page was printed.
bool apri_stampa_scheda(std::shared_ptr<const PaginaScheda> pagina, QWidget* padre, Stato& s);

}  // namespace soffil
