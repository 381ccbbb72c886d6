#include "TestiStampa.h"

#include "Global.h"

namespace soffil {

namespace {

// The built-in English texts, for a table of the current language that is
// not loaded: each English text stands once, in the English table.
const Testi& testi_inglesi() {
    static const Testi testi = [] {
        Testi t;
        carica_testi(2, QString(), t);
        return t;
    }();
    return testi;
}

// Text indice of the table that tabella picks, in the current language where
// it has one, else in English.
template <typename Tabella>
QString testo(const Testi& lingua, Tabella tabella, int indice) {
    const TabellaTesti& corrente = lingua.*tabella;
    if (corrente.contiene(indice) && !corrente[indice].isEmpty()) return corrente[indice];
    const TabellaTesti& inglese = testi_inglesi().*tabella;
    return inglese.contiene(indice) ? inglese[indice] : QString();
}

}  // namespace

QString testo_stampa(TestoStampa t, const Stato& s) {
    return testo(s.testi, &Testi::testi_opzioni_stampa, static_cast<int>(t));
}

QString testo_stampa(TestoStampa t) { return testo_stampa(t, stato()); }

QString testo_temporaneo_sostituito(const QString& temporaneo) {
    return testo(stato().testi, &Testi::testi_messaggi, 49).arg(temporaneo);
}

}  // namespace soffil
