/*
 * Holds the program's text tables and fills them for one built-in language. TabellaTesti maps
 * fixed indices, some negative or starting at 200, onto a zero-based vector by subtracting the
 * first index. testo_singolo and tabella_di turn a TabellaId into a member of Testi, so voce can
 * address any entry by table and index, with nullptr for anything outside the bounds. carica_testi
 * writes in layers, each able to overwrite the last: language codes and offices, the common
 * certification statements, the language's own statements, the shared English texts, the
 * language's own wording, and finally the program title in testi_menu(31).
 */
#include "Testi.h"

#include "TestiLingue.h"

#include <stdexcept>
#include <string>

namespace soffil {

// The size is ultimo - primo + 1, so {-3, 40} holds 44 elements with index -3 in slot 0.
TabellaTesti::TabellaTesti(int primo, int ultimo)
    : primo_(primo), voci_(static_cast<std::size_t>(ultimo - primo + 1)) {}

// The bounds check comes before the subtraction, so the slot is always inside the vector; in the
// {200, 223} table, index 200 is slot 0.
QString& TabellaTesti::operator[](int indice) {
    if (!contiene(indice)) throw std::out_of_range("text table index " + std::to_string(indice));
    return voci_[static_cast<std::size_t>(indice - primo_)];
}

const QString& TabellaTesti::operator[](int indice) const {
    if (!contiene(indice)) throw std::out_of_range("text table index " + std::to_string(indice));
    return voci_[static_cast<std::size_t>(indice - primo_)];
}

namespace {

// Gives the member only for the three single texts and nullptr for every table; voce uses that
// nullptr to choose its table branch.
QString* testo_singolo(Testi& t, TabellaId tabella) {
    switch (tabella) {
    case TabellaId::titolo_avviso: return &t.titolo_avviso;
    case TabellaId::testo_fuori_limiti: return &t.testo_fuori_limiti;
    case TabellaId::titolo_catalogo: return &t.titolo_catalogo;
    default: return nullptr;
    }
}

// The single texts give nullptr here, which is why primo_indice and ultimo_indice report 0 to 0
// for them.
TabellaTesti* tabella_di(Testi& t, TabellaId tabella) {
    switch (tabella) {
    case TabellaId::titolo_avviso:
    case TabellaId::testo_fuori_limiti:
    case TabellaId::titolo_catalogo: return nullptr;
    case TabellaId::codici_lingua: return &t.codici_lingua;
    case TabellaId::nomi_sedi: return &t.nomi_sedi;
    case TabellaId::indirizzi_sedi: return &t.indirizzi_sedi;
    case TabellaId::testi_menu: return &t.testi_menu;
    case TabellaId::testi_unita: return &t.testi_unita;
    case TabellaId::testi_utente: return &t.testi_utente;
    case TabellaId::testi_catalogo: return &t.testi_catalogo;
    case TabellaId::testi_dati_standard: return &t.testi_dati_standard;
    case TabellaId::testi_conferma: return &t.testi_conferma;
    case TabellaId::testi_messaggi: return &t.testi_messaggi;
    case TabellaId::testi_selezione: return &t.testi_selezione;
    case TabellaId::testi_scheda: return &t.testi_scheda;
    case TabellaId::testi_errori_dll: return &t.testi_errori_dll;
    case TabellaId::titoli_errori_dll: return &t.titoli_errori_dll;
    case TabellaId::testi_trasmissione: return &t.testi_trasmissione;
    case TabellaId::testi_cinghie: return &t.testi_cinghie;
    case TabellaId::testi_custom: return &t.testi_custom;
    case TabellaId::testi_curve: return &t.testi_curve;
    case TabellaId::testi_diagramma: return &t.testi_diagramma;
    case TabellaId::testi_disegno: return &t.testi_disegno;
    case TabellaId::testi_ordine: return &t.testi_ordine;
    case TabellaId::testi_errori_cinghie: return &t.testi_errori_cinghie;
    case TabellaId::testi_grafico: return &t.testi_grafico;
    case TabellaId::testi_opzioni_stampa: return &t.testi_opzioni_stampa;
    case TabellaId::testi_stampa: return &t.testi_stampa;
    case TabellaId::testi_subset: return &t.testi_subset;
    }
    // Reached only by a value that is none of the enumerators.
    return nullptr;
}

// Tables as declared, for their bounds; never written.
Testi& testi_modello() {
    // Built once on first call; its bounds come from the member initialisers of Testi, so they are
    // known before any language is loaded.
    static Testi modello;
    return modello;
}

}  // namespace

const char* nome_tabella(TabellaId tabella) {
    switch (tabella) {
    case TabellaId::titolo_avviso: return "titolo_avviso";
    case TabellaId::testo_fuori_limiti: return "testo_fuori_limiti";
    case TabellaId::titolo_catalogo: return "titolo_catalogo";
    case TabellaId::codici_lingua: return "codici_lingua";
    case TabellaId::nomi_sedi: return "nomi_sedi";
    case TabellaId::indirizzi_sedi: return "indirizzi_sedi";
    case TabellaId::testi_menu: return "testi_menu";
    case TabellaId::testi_unita: return "testi_unita";
    case TabellaId::testi_utente: return "testi_utente";
    case TabellaId::testi_catalogo: return "testi_catalogo";
    case TabellaId::testi_dati_standard: return "testi_dati_standard";
    case TabellaId::testi_conferma: return "testi_conferma";
    case TabellaId::testi_messaggi: return "testi_messaggi";
    case TabellaId::testi_selezione: return "testi_selezione";
    case TabellaId::testi_scheda: return "testi_scheda";
    case TabellaId::testi_errori_dll: return "testi_errori_dll";
    case TabellaId::titoli_errori_dll: return "titoli_errori_dll";
    case TabellaId::testi_trasmissione: return "testi_trasmissione";
    case TabellaId::testi_cinghie: return "testi_cinghie";
    case TabellaId::testi_custom: return "testi_custom";
    case TabellaId::testi_curve: return "testi_curve";
    case TabellaId::testi_diagramma: return "testi_diagramma";
    case TabellaId::testi_disegno: return "testi_disegno";
    case TabellaId::testi_ordine: return "testi_ordine";
    case TabellaId::testi_errori_cinghie: return "testi_errori_cinghie";
    case TabellaId::testi_grafico: return "testi_grafico";
    case TabellaId::testi_opzioni_stampa: return "testi_opzioni_stampa";
    case TabellaId::testi_stampa: return "testi_stampa";
    case TabellaId::testi_subset: return "testi_subset";
    }
    return "";
}

// The model is read rather than a live Testi because the bounds are the same for every instance.
int primo_indice(TabellaId tabella) {
    const TabellaTesti* t = tabella_di(testi_modello(), tabella);
    return t ? t->primo() : 0;
}

int ultimo_indice(TabellaId tabella) {
    const TabellaTesti* t = tabella_di(testi_modello(), tabella);
    return t ? t->ultimo() : 0;
}

// A single text accepts index 0 only, so titolo_avviso with index 1 gives nullptr. Tables check
// contiene, so callers such as assegna skip entries outside the bounds instead of throwing.
QString* voce(Testi& testi, TabellaId tabella, int indice) {
    if (QString* singolo = testo_singolo(testi, tabella)) return indice == 0 ? singolo : nullptr;
    TabellaTesti* t = tabella_di(testi, tabella);
    return t && t->contiene(indice) ? &(*t)[indice] : nullptr;
}

const QString* voce(const Testi& testi, TabellaId tabella, int indice) {
    // The non-const overload only looks the entry up, and the pointer goes back out as const.
    return voce(const_cast<Testi&>(testi), tabella, indice);
}

// testi_messaggi[indice] throws std::out_of_range outside 0 to 69. With a loaded message "File %1
// missing" and primo "x.ini" the result is "File x.ini missing"; with the message empty it is
// "x.ini", or "x.ini: y" when secondo is "y".
QString testo_messaggio(const Testi& testi, int indice, const QString& primo, const QString& secondo) {
    const QString& testo = testi.testi_messaggi[indice];
    if (testo.isEmpty()) return secondo.isEmpty() ? primo : QStringLiteral("%1: %2").arg(primo, secondo);
    return secondo.isEmpty() ? testo.arg(primo) : testo.arg(primo, secondo);
}

QStringList righe_indirizzo(const QString& indirizzo) {
    QString t = indirizzo;
    // CR LF must be replaced first; the lone-CR step alone would make "\r\n" into "\n\n" and an
    // extra empty line. "A\r\nB\rC" gives "A", "B", "C".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

QStringList sede_centrale_in_breve(const Testi& testi) {
    // The name is trimmed; mid(0, 2) keeps at most the first two address lines, fewer if the block
    // is shorter.
    QStringList righe{testi.nomi_sedi[kSedeCentrale].trimmed()};
    righe += righe_indirizzo(testi.indirizzi_sedi[kSedeCentrale]).mid(0, 2);
    return righe;
}

namespace {

using namespace testi_dati;

// One row per built-in language, read by carica_testi to decide which layers to apply.
struct LinguaIncorporata {
    const std::span<const VoceTesto>* voci;  // the language's own wording
    const Frasi* frasi;                      // sentences of its certification statements
    const std::span<const FormulaCertificazione>* formule_proprie;  // its own arrangements
    bool inglese_condiviso;                  // shows the shared English texts
    bool titolo_dopo_about;                  // testi_menu(31) ends with the program title
};

const LinguaIncorporata* lingua_incorporata(int lingua) {
    static const LinguaIncorporata lingue[] = {
        {&voci_DEU, &frasi_ENU, nullptr, true, true},
        {&voci_ENU, &frasi_ENU, nullptr, true, true},
        {&voci_ESP, &frasi_ENU, &formule_certificazione_ESP, true, true},
        {&voci_FRA, &frasi_ENU, nullptr, true, false},
        {&voci_ITA, &frasi_ITA, nullptr, false, true},
    };
    // Any other number (the custom language, or a damaged setting) gets
    // English: the custom file then overwrites what it labels, and no table
    // is ever left empty.
    if (lingua < 1 || lingua > 5) return &lingue[1];
    return &lingue[lingua - 1];
}

void assegna(Testi& testi, std::span<const VoceTesto> voci) {
    for (const VoceTesto& v : voci) {
        // Entries whose table or index voce rejects are skipped without any notice.
        if (QString* dove = voce(testi, v.tabella, v.indice)) *dove = QString::fromUtf8(v.testo);
    }
}

void assegna_formule(Testi& testi, std::span<const FormulaCertificazione> formule, Frasi frasi) {
    for (const FormulaCertificazione& f : formule) {
        // If the target is out of bounds or the formula cannot be composed with these sentences,
        // the entry keeps its previous text.
        QString* dove = voce(testi, f.tabella, f.indice);
        const std::optional<QString> testo = componi_formula(f.formula, frasi);
        if (dove && testo) *dove = *testo;
    }
}

}  // namespace

void carica_testi(int lingua, const QString& titolo_programma, Testi& testi) {
    static const char* const codici[] = {"DEU", "ENU", "ESP", "FRA", "ITA", "CUS"};
    // Slots 1 to 6 get the codes in language order; slot 0 is never written here.
    for (int i = 0; i < 6; ++i) testi.codici_lingua[i + 1] = QString::fromLatin1(codici[i]);

    for (std::size_t i = 0; i < nomi_sedi_dati.size(); ++i) {
        // Office i goes to index i; more than 12 offices would make operator[] throw.
        testi.nomi_sedi[static_cast<int>(i)] = QString::fromUtf8(nomi_sedi_dati[i]);
        testi.indirizzi_sedi[static_cast<int>(i)] = QString::fromUtf8(indirizzi_sedi_dati[i]);
    }

    const LinguaIncorporata* scelta = lingua_incorporata(lingua);

    // The common statements go first so that the Spanish ones, applied next, replace testi_scheda
    // 67 and 68.
    assegna_formule(testi, formule_certificazione, *scelta->frasi);
    if (scelta->formule_proprie) assegna_formule(testi, *scelta->formule_proprie, *scelta->frasi);
    // The shared English texts precede the language's own wording, so any entry the language words
    // itself wins.
    if (scelta->inglese_condiviso) assegna(testi, voci_inglesi_condivise);
    assegna(testi, *scelta->voci);
    // Appended last, after the language's wording has set the word for "about".
    if (scelta->titolo_dopo_about) testi.testi_menu[31] += titolo_programma;
}

}  // namespace soffil
