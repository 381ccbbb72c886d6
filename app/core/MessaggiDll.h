// The texts of the library failure messages, read from the text tables of the
// current language. An index outside its table gives an empty text.
#pragma once

#include <QString>

namespace soffil {

struct Stato;

QString testo_errore_dll(const Stato& s, int i);    // testi_errori_dll
QString titolo_errore_dll(const Stato& s, int i);   // titoli_errori_dll
QString testo_errore_cinghie(const Stato& s, int i);  // testi_errori_cinghie

// A duty point picked on a chart that the library's one-fan calculation
// refused with codice: the fan's name with the library's text of the code
// (101 to 105), or that no result came (any other code), and that the data
// sheet shows the selection's working point again; titled as the library's
// code (the warning's title for another code).
struct MessaggioDll {
    QString testo;
    QString titolo;
};
MessaggioDll messaggio_punto_rifiutato(const Stato& s, const QString& ventola, double codice);

}  // namespace soffil
