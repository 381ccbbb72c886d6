#include "MessaggiDll.h"

#include "Global.h"

namespace soffil {
namespace {

QString voce(const TabellaTesti& tabella, int i) { return tabella.contiene(i) ? tabella[i] : QString(); }

}  // namespace

QString testo_errore_dll(const Stato& s, int i) { return voce(s.testi.testi_errori_dll, i); }
QString titolo_errore_dll(const Stato& s, int i) { return voce(s.testi.titoli_errori_dll, i); }
QString testo_errore_cinghie(const Stato& s, int i) { return voce(s.testi.testi_errori_cinghie, i); }

}  // namespace soffil
