// The catalogue index: ranges, their series and the fans of each series, read
// once at start-up from the archive list, the product archives and the fan
// archives, into the catalogue cells of the shared state.
#pragma once

#include <QString>
#include <QStringList>

namespace soffil {

struct Stato;

// Catalogue bounds: cells and lists are never written past them; an archive
// that exceeds one stops start-up with a message.
constexpr int MAX_VOCI_INI = 150;
constexpr int MAX_GAMME = 50;
constexpr int MAX_SERIE_GAMMA = 50;
constexpr int MAX_SERIE = 150;
constexpr int MAX_CELLE_VENTOLE = 50;  // fan cells 1..50 of a series
constexpr int MAX_VENTOLE_SERIE = 48;  // with a fan archive: the series' certification code goes to cell n + 2 <= 50
constexpr int MAX_RECORD_DAT = 51;     // header and 50 fans
constexpr int LUNGHEZZA_VOCE_INI = 10;
constexpr int LUNGHEZZA_PRODOTTO = 30;  // designation 20, code 10

// The items of a free-format text: an item ends at a comma or at the end of
// a line; a quoted item may hold commas; blanks before an item are skipped,
// blanks after an unquoted one dropped.
QStringList voci_testo_libero(const QString& testo);

// One accepted item of the archive list, as a 10-character fixed text, split
// into its range and its version.
struct VoceArchivio {
    QString gamma;
    QString versione;
    bool ha_versione = false;
};
VoceArchivio dividi_voce(const QString& voce);

// Builds the catalogue index from the archive folder cartella_corrente/Orvesta_it
// (the current folder when none is given). False when start-up must end: the
// reason has been shown already.
bool carica_archivi(Stato& s);
bool carica_archivi(Stato& s, const QString& cartella_corrente);

// Fills the fans and certification codes of series (g, v) from its product
// archive nome_file (series name & ".PRD") and its fan archive. False when
// start-up must end, after the message.
bool carica_serie(Stato& s, const QString& nome_file, int g, int v);

}  // namespace soffil
