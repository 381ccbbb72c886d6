// Windows of the data-sheet area that the main windows open. The data-sheet
// area fills these slots when the program starts (registra_finestre_scheda);
// a command whose slot is empty stays disabled, never a button that does
// nothing.
#pragma once

#include <functional>

namespace soffil {

struct Stato;

struct FinestreCollegate {
    // The data sheet of risultati[indice], modal.
    std::function<void(Stato&, int indice)> scheda;
    // For the fan or series chosen in the catalogue: its certification text,
    // dimension drawing and family chart.
    std::function<void(Stato&)> certificazione;
    std::function<void(Stato&)> disegno_catalogo;
    std::function<void(Stato&)> grafico_catalogo;
};

FinestreCollegate& finestre_collegate();

}  // namespace soffil
