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
    case TestoStampa::file_non_creato: return QStringLiteral("no file can be made in the folder \"%1\" (%2)");
    case TestoStampa::file_incompleto: return QStringLiteral("the file could not be written completely (%1)");
    case TestoStampa::file_non_sostituito: return QStringLiteral("the file could not take the place of the old one (%1)");
    case TestoStampa::stampante_ferma: return QStringLiteral("the printer is stopped %1");
    case TestoStampa::stampante_non_accetta: return QStringLiteral("the printer does not accept jobs");
    case TestoStampa::stampante_assente: return QStringLiteral("the printer is no longer in the print system");
    case TestoStampa::sistema_assente: return QStringLiteral("the print system cannot be reached (%1)");
    case TestoStampa::lavoro_rifiutato: return QStringLiteral("the print system refused the document (%1)");
    case TestoStampa::lavoro_annullato: return QStringLiteral("the print system cancelled the document");
    case TestoStampa::link_altrui:
        return QStringLiteral("\"%1\" is another user's link in a folder that everyone may write to; it is not followed");
    case TestoStampa::link_vuoto: return QStringLiteral("the link \"%1\" leads to \"%2\", which does not exist");
    case TestoStampa::non_file_cartella: return QStringLiteral("\"%1\" is a folder, not a file");
    case TestoStampa::non_file_pipe: return QStringLiteral("\"%1\" is a named pipe, not a file");
    case TestoStampa::non_file_dispositivo: return QStringLiteral("\"%1\" is a device, not a file");
    case TestoStampa::non_file_socket: return QStringLiteral("\"%1\" is a socket, not a file");
    case TestoStampa::file_irraggiungibile: return QStringLiteral("\"%1\" cannot be reached (%2)");
    case TestoStampa::link_altrui_condivisa:
        return QStringLiteral(
            "\"%1\" is another user's link in a folder that other users may write to; it is not followed");
    }
    return {};
}

QString testo_stampa(TestoStampa t) { return testo_stampa(t, stato()); }

QString testo_temporaneo_sostituito(const QString& temporaneo) {
    const TabellaTesti& tabella = stato().testi.testi_messaggi;
    constexpr int kIndice = 49;
    const QString testo = tabella.contiene(kIndice) && !tabella[kIndice].isEmpty()
                              ? tabella[kIndice]
                              : QStringLiteral("its temporary file \"%1\" was replaced by another file meanwhile");
    return testo.arg(temporaneo);
}

}  // namespace soffil
