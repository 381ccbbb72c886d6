/*
 * Key filters built in a chain: the sign filter adds minus to the decimal one, which adds the
 * separator to the integer one, and each hands back the key code or 0.
 */
#include "FiltriTasti.h"

namespace soffil {

int filtro_tasto_intero(int codice_tasto) {
    const bool cifra = codice_tasto >= '0' && codice_tasto <= '9';
    return cifra || codice_tasto == TASTO_BACKSPACE || codice_tasto == TASTO_TAB ? codice_tasto : 0;
}

int filtro_tasto_decimale(int codice_tasto, int separatore_decimale) {
    // A separator of 0 admits nothing more, so key 0 still comes back 0.
    if (codice_tasto != 0 && codice_tasto == separatore_decimale) return codice_tasto;
    return filtro_tasto_intero(codice_tasto);
}

int filtro_tasto_segno(int codice_tasto, int separatore_decimale) {
    if (codice_tasto == TASTO_MENO) return codice_tasto;
    return filtro_tasto_decimale(codice_tasto, separatore_decimale);
}

}  // namespace soffil
