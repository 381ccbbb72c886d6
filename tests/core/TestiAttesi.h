// Entries that the built-in languages fill, written out by table as the
// program's documentation lists them; the oracle of the text-table tests.
#pragma once

#include "Testi.h"

#include <initializer_list>
#include <set>
#include <utility>

namespace soffil::test {

using Chiave = std::pair<TabellaId, int>;
using Chiavi = std::set<Chiave>;

struct Intervallo {
    int primo;
    int ultimo;
};

inline void aggiungi(Chiavi& c, TabellaId t, std::initializer_list<Intervallo> intervalli) {
    for (const Intervallo& i : intervalli)
        for (int n = i.primo; n <= i.ultimo; ++n) c.insert({t, n});
}

// The 513 entries of every built-in language.
inline Chiavi voci_incorporate() {
    using T = TabellaId;
    Chiavi c;
    aggiungi(c, T::titolo_avviso, {{0, 0}});
    aggiungi(c, T::testo_fuori_limiti, {{0, 0}});
    aggiungi(c, T::titolo_catalogo, {{0, 0}});
    aggiungi(c, T::testi_menu, {{0, 3}, {10, 13}, {20, 25}, {30, 31}, {33, 39}});
    aggiungi(c, T::testi_unita, {{0, 3}});
    aggiungi(c, T::testi_utente, {{-1, 9}});
    aggiungi(c, T::testi_catalogo, {{-1, -1}, {1, 19}});
    aggiungi(c, T::testi_dati_standard, {{0, 11}});
    aggiungi(c, T::testi_conferma, {{-1, 12}});
    aggiungi(c, T::testi_messaggi, {{1, 29}});
    aggiungi(c, T::testi_messaggi, {{30, 31}});  // the automatic density's range
    aggiungi(c, T::testi_messaggi, {{35, 37}});  // a duty point picked on the data sheet's chart
    aggiungi(c, T::testi_messaggi, {{32, 34}});  // a web address that could not be opened
    aggiungi(c, T::testi_messaggi, {{58, 59}});  // a web address that is none
    aggiungi(c, T::testi_messaggi, {{38, 38}});  // no number in a box that takes a minus
    aggiungi(c, T::testi_messaggi, {{45, 45}});
    aggiungi(c, T::testi_messaggi, {{46, 49}});  // the settings folder and lock, a print's temporary file
    aggiungi(c, T::testi_messaggi, {{50, 52}});  // a failed settings save, an unreadable settings file, a link
    aggiungi(c, T::testi_messaggi, {{53, 54}});  // a settings folder kept append-only, a save's file that stays
    aggiungi(c, T::testi_messaggi, {{55, 57}});  // a save without a turn, and why
    aggiungi(c, T::testi_messaggi, {{62, 63}});  // no place for the turns, none that all runs share
    aggiungi(c, T::testi_messaggi, {{60, 61}});  // a folder of his left as it is, no /proc
    aggiungi(c, T::testi_messaggi, {{64, 65}});  // the settings file not locked, another's read lock
    aggiungi(c, T::testi_messaggi, {{68, 68}});  // a place that does not answer
    aggiungi(c, T::testi_messaggi, {{66, 67}});  // an empty settings file that stays, no nameless file there
    aggiungi(c, T::testi_selezione, {{-3, 28}, {30, 38}});
    aggiungi(c, T::testi_scheda, {{-1, 75}});
    aggiungi(c, T::testi_errori_dll, {{1, 5}});
    aggiungi(c, T::titoli_errori_dll, {{1, 5}});
    aggiungi(c, T::testi_trasmissione, {{-5, 7}});
    aggiungi(c, T::testi_cinghie, {{-4, 28}});
    aggiungi(c, T::testi_custom, {{-2, 10}});
    aggiungi(c, T::testi_curve, {{-2, 20}});
    aggiungi(c, T::testi_diagramma, {{0, 28}});
    aggiungi(c, T::testi_disegno, {{-1, 4}});
    aggiungi(c, T::testi_ordine, {{-2, 17}, {19, 24}});
    aggiungi(c, T::testi_errori_cinghie, {{200, 206}, {210, 223}});
    aggiungi(c, T::testi_grafico, {{-2, 11}});
    aggiungi(c, T::testi_opzioni_stampa, {{-1, 39}});
    aggiungi(c, T::testi_stampa, {{0, 11}});
    aggiungi(c, T::testi_subset, {{0, 4}});
    return c;
}

// The 112 of them that the custom-language file does not hold.
inline Chiavi voci_solo_incorporate() {
    using T = TabellaId;
    Chiavi c;
    aggiungi(c, T::testi_catalogo, {{13, 14}, {18, 19}});
    aggiungi(c, T::testi_scheda, {{61, 75}});
    aggiungi(c, T::testi_curve, {{17, 20}});
    aggiungi(c, T::testi_grafico, {{10, 11}});
    aggiungi(c, T::testi_opzioni_stampa, {{8, 39}});
    aggiungi(c, T::testi_conferma, {{11, 12}});
    aggiungi(c, T::testi_messaggi, {{10, 31}});
    aggiungi(c, T::testi_messaggi, {{35, 37}});
    aggiungi(c, T::testi_messaggi, {{32, 34}});
    aggiungi(c, T::testi_messaggi, {{58, 59}});
    aggiungi(c, T::testi_messaggi, {{38, 38}});
    aggiungi(c, T::testi_messaggi, {{45, 45}});
    aggiungi(c, T::testi_messaggi, {{46, 49}});
    aggiungi(c, T::testi_messaggi, {{50, 52}});
    aggiungi(c, T::testi_messaggi, {{53, 54}});
    aggiungi(c, T::testi_messaggi, {{55, 57}});
    aggiungi(c, T::testi_messaggi, {{62, 63}});
    aggiungi(c, T::testi_messaggi, {{60, 61}});
    aggiungi(c, T::testi_messaggi, {{64, 65}});
    aggiungi(c, T::testi_messaggi, {{68, 68}});
    aggiungi(c, T::testi_messaggi, {{66, 67}});
    return c;
}

// The certification statements: English in German, Spanish and French.
inline Chiavi voci_certificazione() {
    using T = TabellaId;
    Chiavi c;
    aggiungi(c, T::testi_scheda, {{39, 42}, {47, 50}, {53, 54}, {61, 70}, {72, 75}});
    aggiungi(c, T::testi_curve, {{10, 13}, {15, 20}});
    aggiungi(c, T::testi_grafico, {{5, 5}, {8, 11}});
    return c;
}

// Every element of every table whose text is not empty, language codes and
// branch offices left out.
inline Chiavi voci_piene(const Testi& testi) {
    Chiavi c;
    for (int n = 0; n < kNumeroTabelle; ++n) {
        const auto t = static_cast<TabellaId>(n);
        if (t == TabellaId::codici_lingua || t == TabellaId::nomi_sedi || t == TabellaId::indirizzi_sedi) continue;
        for (int i = primo_indice(t); i <= ultimo_indice(t); ++i)
            if (!voce(testi, t, i)->isEmpty()) c.insert({t, i});
    }
    return c;
}

inline QString testo(const Testi& testi, Chiave k) { return *voce(testi, k.first, k.second); }

}  // namespace soffil::test
