// The data side of the catalogue window: the tree of ranges, series and fans
// built from the catalogue index, node keys, certification labels, the
// description and picture files of ranges and series, the standard-data row
// and the accessory list of a fan. No widgets: the window turns these into
// its controls.
#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "orvesta.h"

namespace soffil {

class CellaCatalogo;
struct Stato;

// ---- tree ------------------------------------------------------------------

// Node images: the root, a closed range or series, an opened one, a fan.
enum ImmagineNodo { IMG_RADICE = 1, IMG_CHIUSO = 2, IMG_APERTO = 3, IMG_VENTOLA = 4 };

inline const QString CHIAVE_RADICE = QStringLiteral("Root");

struct NodoCatalogo {
    QString chiave;
    QString testo;
    int immagine = IMG_CHIUSO;
    std::vector<NodoCatalogo> figli;
};

// "V" g "-" v "-" k.
QString chiave_nodo(int g, int v, int k);
// Splits a node key; false (and zeros) for a text that is not one.
bool leggi_chiave_nodo(const QString& chiave, std::int16_t& g, std::int16_t& v, std::int16_t& k);

// The index of testi_catalogo that labels a series or a fan certification
// code, 0 for none.
int etichetta_serie(int codice);
int etichetta_ventola(int codice);
// A catalogue code cell as an integer (an empty cell counts as 0).
int codice_certificazione(const CellaCatalogo& cella);

// The designation of a fan cell (before its first ","), and its code (after it).
QString designazione(const QString& cella);
QString codice_prodotto(const QString& cella);

// The node texts in the current language.
QString testo_serie(const Stato& s, int g, int v);
QString testo_ventola(const Stato& s, int g, int v, int k);

// The whole tree under its root, with the product subset in force; without
// ventole, the series nodes are left without their fans.
NodoCatalogo albero_catalogo(const Stato& s, bool ventole = true);
// The number of fans of series (g, v), and their nodes.
int numero_ventole(const Stato& s, int g, int v);
std::vector<NodoCatalogo> ventole_serie(const Stato& s, int g, int v);

// ---- description panes ---------------------------------------------------------

// The range name shown for range g (trimmed), and the series key range "-" version.
QString nome_gamma(const Stato& s, int g);
QString chiave_serie(const Stato& s, int g, int v);

// The description file of a range or series (nome & "_" & LNG & ".txt") in
// the archive folder, with the English file for the custom language; nothing
// when missing or when the name would leave the folder.
std::optional<QString> file_descrizione(const Stato& s, const QString& nome);
// The series picture (chiave & ".bmp"), and the maker's logo.
std::optional<QString> file_immagine_serie(const Stato& s, const QString& chiave);
std::optional<QString> file_logo(const Stato& s);
// A plain single-byte text file found by the lookups above, read through
// the confined open (LetturaFile.h), its lines ended by LF whether the file
// ends them with CR LF, CR or LF; empty when unreadable.
QString leggi_descrizione(const QString& percorso);
// A picture found by the lookups above, read the same way; a null image when
// unreadable.
QImage leggi_immagine(const QString& percorso);

// ---- standard data --------------------------------------------------------------

// The library's 16-byte fan name: the designation, one NUL, blanks.
std::array<char, ORV_NAME_LEN> nome_ventola(const QString& designazione);

// Standard data of a fan (GET_STANDARDS_FANALONE), rounded to 3 decimals in
// dati_standard(2..13). False when the library could not give them (missing
// library, archive or fan): dati_standard is then left as it was.
bool leggi_dati_standard(Stato& s, const QString& designazione);

// The text of value column 2..13 for a value v in calculation units, in the
// unit system in force: metric as it is; imperial converted and rounded half
// up to the column's decimals.
QString valore_standard(const Stato& s, int colonna, double v);

// Decimals kept in imperial units by value column 2..13.
int decimali_imperiali(int colonna);

// Row-0 unit label of value column 2..13.
QString etichetta_unita(int colonna, bool imperiali);

// ---- accessories ----------------------------------------------------------------

struct Accessorio {
    QString testo;
    QString codice;
    QString numero;
};

// The items of the library's accessory text: its first line dropped, then
// one item per CR-ended line (name, code, text, number); the rest ignored.
std::vector<Accessorio> dividi_accessori(const QString& testo);
// GET_ACCESSORY for the designation in the current language, into buffer_dll.
std::vector<Accessorio> leggi_accessori(Stato& s, const QString& designazione);

}  // namespace soffil
