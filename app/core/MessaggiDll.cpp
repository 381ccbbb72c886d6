#include "MessaggiDll.h"

#include "Global.h"

namespace soffil {

QString testo_errore_dll(const Stato&, int) { return {}; }
QString titolo_errore_dll(const Stato&, int) { return {}; }
QString testo_errore_cinghie(const Stato&, int) { return {}; }

}  // namespace soffil
