// The texts of the library failure messages, read from the text tables of the
// current language. An index outside its table gives an empty text.
#pragma once

#include <QString>

namespace soffil {

struct Stato;

QString testo_errore_dll(const Stato& s, int i);    // testi_errori_dll
QString titolo_errore_dll(const Stato& s, int i);   // titoli_errori_dll
QString testo_errore_cinghie(const Stato& s, int i);  // testi_errori_cinghie

}  // namespace soffil
