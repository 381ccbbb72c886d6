/*
 * Reads library failure texts from the current language's tables and builds the message for a duty
 * point the library refused.
 */
#include "MessaggiDll.h"

#include "Global.h"

namespace soffil {
namespace {

QString voce(const TabellaTesti& tabella, int i) { return tabella.contiene(i) ? tabella[i] : QString(); }

}  // namespace

QString testo_errore_dll(const Stato& s, int i) { return voce(s.testi.testi_errori_dll, i); }
QString titolo_errore_dll(const Stato& s, int i) { return voce(s.testi.titoli_errori_dll, i); }
QString testo_errore_cinghie(const Stato& s, int i) { return voce(s.testi.testi_errori_cinghie, i); }

MessaggioDll messaggio_punto_rifiutato(const Stato& s, const QString& ventola, double codice) {
    const TabellaTesti& m = s.testi.testi_messaggi;
    // The comparison on the double is exact: 103 picks entry 3 of both tables, while 103.5 or any
    // other code takes text 37 and the warning's title.
    const bool noto = codice == 101 || codice == 102 || codice == 103 || codice == 104 || codice == 105;
    const int i = noto ? static_cast<int>(codice) - 100 : 0;
    const QString perche = noto ? testo_errore_dll(s, i) : m[37];
    return {ventola.trimmed() + QStringLiteral(" - ") + perche + QStringLiteral("\r\n") + m[35],
            noto ? titolo_errore_dll(s, i) : s.testi.titolo_avviso};
}

}  // namespace soffil
