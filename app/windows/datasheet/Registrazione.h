// Hands the data-sheet windows to the main windows (FinestreCollegate).
#pragma once

namespace soffil {

void registra_finestre_scheda();

}  // namespace soffil
