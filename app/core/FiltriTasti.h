// Key filters of the numeric text boxes: each returns the key code when the
// key is allowed, else 0, which the box's key-press handler then discards.
// They judge one key at a time; how many separators or minus signs a text
// holds, and where, is for the window to check.
#pragma once

namespace soffil {

constexpr int TASTO_BACKSPACE = 8;
constexpr int TASTO_TAB = 9;
constexpr int TASTO_MENO = 45;

// Digits, Backspace, Tab.
int filtro_tasto_intero(int codice_tasto);
// Digits, the decimal separator, Backspace, Tab.
int filtro_tasto_decimale(int codice_tasto, int separatore_decimale);
// Digits, the decimal separator, the minus sign, Backspace, Tab.
int filtro_tasto_segno(int codice_tasto, int separatore_decimale);

}  // namespace soffil
