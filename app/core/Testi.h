// Text tables of the program: captions, column titles, tooltips and messages
// in the current language, the language codes and the maker's branch offices.
// The built-in languages are loaded by carica_testi, the custom language by
// carica_testi_custom from orv_lang.ini in the program folder.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace soffil {

// One table of texts addressed by the fixed numbers that the windows use;
// several tables start below 0 or at 200. Every element starts empty and the
// bounds never change.
class TabellaTesti {
public:
    TabellaTesti(int primo, int ultimo);

    int primo() const { return primo_; }
    int ultimo() const { return primo_ + static_cast<int>(voci_.size()) - 1; }
    bool contiene(int indice) const { return indice >= primo() && indice <= ultimo(); }

    // An index outside the bounds is a programming error: std::out_of_range.
    QString& operator[](int indice);
    const QString& operator[](int indice) const;

private:
    int primo_;
    std::vector<QString> voci_;
};

// Every text table by name. The first three are single texts (index 0 only).
enum class TabellaId {
    titolo_avviso,
    testo_fuori_limiti,
    titolo_catalogo,
    codici_lingua,
    nomi_sedi,
    indirizzi_sedi,
    testi_menu,
    testi_unita,
    testi_utente,
    testi_catalogo,
    testi_dati_standard,
    testi_conferma,
    testi_messaggi,
    testi_selezione,
    testi_scheda,
    testi_errori_dll,
    titoli_errori_dll,
    testi_trasmissione,
    testi_cinghie,
    testi_custom,
    testi_curve,
    testi_diagramma,
    testi_disegno,
    testi_ordine,
    testi_errori_cinghie,
    testi_grafico,
    testi_opzioni_stampa,
    testi_stampa,
    testi_subset,
};
constexpr int kNumeroTabelle = static_cast<int>(TabellaId::testi_subset) + 1;

struct Testi {
    QString titolo_avviso;       // title of warning message boxes
    QString testo_fuori_limiti;  // out-of-limits mark of the data sheet
    QString titolo_catalogo;     // caption of the catalogue window, root of its tree

    TabellaTesti codici_lingua{0, 6};  // file-name suffix per language, 1 DEU .. 6 CUS
    TabellaTesti nomi_sedi{0, 11};     // branch offices, 0 the head office
    TabellaTesti indirizzi_sedi{0, 11};

    TabellaTesti testi_menu{0, 40};
    TabellaTesti testi_unita{0, 5};
    TabellaTesti testi_utente{-1, 9};
    TabellaTesti testi_catalogo{-1, 20};
    TabellaTesti testi_dati_standard{-1, 11};
    TabellaTesti testi_conferma{-1, 12};
    TabellaTesti testi_messaggi{0, 69};
    TabellaTesti testi_selezione{-3, 40};
    TabellaTesti testi_scheda{-1, 75};
    TabellaTesti testi_errori_dll{0, 10};
    TabellaTesti titoli_errori_dll{0, 10};
    TabellaTesti testi_trasmissione{-5, 10};
    TabellaTesti testi_cinghie{-4, 30};
    TabellaTesti testi_custom{-2, 10};
    TabellaTesti testi_curve{-2, 20};
    TabellaTesti testi_diagramma{0, 28};
    TabellaTesti testi_disegno{-1, 4};
    TabellaTesti testi_ordine{-2, 24};
    TabellaTesti testi_errori_cinghie{200, 223};
    TabellaTesti testi_grafico{-2, 11};
    TabellaTesti testi_opzioni_stampa{-1, 39};
    TabellaTesti testi_stampa{0, 11};
    TabellaTesti testi_subset{0, 5};
};

// The table's name as the code spells it ("testi_menu").
const char* nome_tabella(TabellaId tabella);
// Declared bounds of a table; the single texts are 0 to 0.
int primo_indice(TabellaId tabella);
int ultimo_indice(TabellaId tabella);
// The element of a table, or nullptr when the index lies outside its bounds.
QString* voce(Testi& testi, TabellaId tabella, int indice);
const QString* voce(const Testi& testi, TabellaId tabella, int indice);
// Message indice of testi with its arguments ("%1", "%2"); before any
// language is loaded (the message empty), the arguments alone.
QString testo_messaggio(const Testi& testi, int indice, const QString& primo, const QString& secondo = {});

// The head office among the branch offices: it heads every printed page, is
// the offer request's receiver until the user picks another, and is the
// maker's address of the About box.
constexpr int kSedeCentrale = 0;
// An address block, one line per CR LF, lone CR or lone LF.
QStringList righe_indirizzo(const QString& indirizzo);
// The head office as the About box shows it: its name, its street, and its
// post code with town and country; the first lines of the block the pages
// print.
QStringList sede_centrale_in_breve(const Testi& testi);

// Languages: 1 German, 2 English, 3 Spanish, 4 French, 5 Italian, 6 custom.
constexpr int kLinguaCustom = 6;

// Sets the language codes and the branch offices, then, for languages 1 to 5,
// every text of that language; testi_menu(31) gets the program title after
// the word for "about" (not in French). Any other language number, the
// custom one included, gets the English texts, so that no table is left empty
// and the custom file's labels overwrite an English base. Entries are
// overwritten, never cleared.
void carica_testi(int lingua, const QString& titolo_programma, Testi& testi);

// ---- custom language ---------------------------------------------------

inline constexpr int kEtichetteCustom = 401;

// Outcome of reading orv_lang.ini. On any failure the tables are left exactly
// as they were; the caller shows messaggio() with titolo() and ends the program.
struct EsitoLinguaCustom {
    enum class Stato {
        caricato,     // all 401 labels stored
        fine_file,    // the file ended before the 401st label
        errore_file,  // the file could not be opened or read
    };
    Stato stato = Stato::caricato;
    int etichette_lette = 0;   // labels read before the file ended
    int numero_errore = 0;     // errore_file: 53 not found, 75 access, 57 read
    QString sorgente;          // errore_file: the component that failed
    QString descrizione;       // errore_file: what failed

    bool ok() const { return stato == Stato::caricato; }
    static QString titolo() { return QStringLiteral("Error"); }
    QString messaggio() const;
};

// The custom-language file of a program folder, its name found ignoring
// letter case; nothing when it is missing. Start-up uses it to know whether
// the custom language is offered.
std::optional<QString> percorso_lingua_custom(const QString& cartella_programma);

// Reads the 401 labels of orv_lang.ini in their fixed order into the tables.
// Touches neither the language codes nor the branch offices, nor the entries
// that only the built-in languages fill. The file is Windows-1252 (UTF-8 when
// it starts with a UTF-8 byte-order mark).
EsitoLinguaCustom carica_testi_custom(const QString& cartella_programma, Testi& testi);

// "\n" becomes CR LF, then "\t" a Tab; exact, left to right, no overlap.
QString decodifica_escape(const QString& testo);

// Target of one label of orv_lang.ini, by position (0 is the first label).
struct EtichettaCustom {
    TabellaId tabella;
    int indice;
    bool escape;      // passes through decodifica_escape
    bool riga_intera; // takes the rest of the line, commas and quotes included
};
const std::vector<EtichettaCustom>& ordine_etichette_custom();

}  // namespace soffil
