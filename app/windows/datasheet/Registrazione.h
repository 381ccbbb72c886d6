// Hands the data-sheet windows to the main windows (FinestreCollegate) and
// lists them with the program's windows (ElencoFinestre).
#pragma once

namespace soffil {

void registra_finestre_scheda();

}  // namespace soffil
