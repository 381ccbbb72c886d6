#include "TestiStampa.h"

#include "Global.h"

namespace soffil {

QString testo_stampa(TestoStampa t, const Stato& s) {
    const int i = static_cast<int>(t);
    const TabellaTesti& tabella = s.testi.testi_opzioni_stampa;
    if (tabella.contiene(i) && !tabella[i].isEmpty()) return tabella[i];
    switch (t) {
    case TestoStampa::scegli: return QStringLiteral("Select");
    case TestoStampa::pagina_mancante: return QStringLiteral("This page cannot be printed yet.");
    case TestoStampa::stampa_fallita: return QStringLiteral("Printing on \"%1\" failed: %2.");
    case TestoStampa::inizio_fallito: return QStringLiteral("the document could not be started");
    case TestoStampa::pagina_fallita: return QStringLiteral("a new page could not be started");
    case TestoStampa::fine_fallita: return QStringLiteral("the document could not be completed");
    case TestoStampa::file_pdf: return QStringLiteral("PDF file");
    case TestoStampa::note_troppo_lunghe:
        return QStringLiteral("The notes are too long for the data sheet: %1 lines, room for %2. Please shorten them.");
    }
    return {};
}

QString testo_stampa(TestoStampa t) { return testo_stampa(t, stato()); }

}  // namespace soffil
