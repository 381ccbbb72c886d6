// Qt's own windows (the printer, page set-up and file dialogs, the standard
// buttons) in the program's language.
#pragma once

namespace soffil {

// Puts Qt's translations of the language (1 DEU, 3 ESP, 4 FRA, 5 ITA) in
// place of the ones before; English and the custom language (2, 6) take Qt's
// own English texts. False when the translations of that language are not
// installed: Qt's dialogs then speak English.
bool carica_traduzioni_qt(int lingua);

}  // namespace soffil
