// The table printer: fixed column widths, one alignment per column, an
// optional header row, one row in red, rows as tall as their text and a
// choice of rules. Every cell is placed with the text routines.
#pragma once

#include <QString>
#include <vector>

namespace soffil {

class Superficie;

struct TabellaStampa {
    double x0 = 0;   // left edge (mm)
    double y0 = 0;   // top edge (mm)
    double pad = 0;  // cell padding (mm)
    // The column widths; their number is the number of columns.
    std::vector<double> larghezze;
    // The rows top to bottom, the header row first when there is one; a
    // missing cell is empty.
    std::vector<std::vector<QString>> celle;
    // Per column: -1 left, 0 centred, 1 right, 2 word-wrapped; any other
    // value leaves that column empty in the body. A missing entry is -1.
    std::vector<int> allinea;
    // The row printed in red, counted from 1 = celle[0]; the header row is
    // never red; 0 (or any number that is no body row) colours nothing.
    int riga_rossa = 0;
    // celle[0] is a header row.
    bool intestazione = false;
    // Per column: the header cell is word-wrapped (else centred); missing: centred.
    std::vector<bool> a_capo_intestazione;
    // Per column: a centred cell (a centred header cell too) that does not fit
    // its column within pad / 2 of each rule, as the other cells keep, takes
    // the largest smaller size at which it fits, down to 7
    // point, centred on the row's line; one too wide even then is word-wrapped
    // in the row's size, each line centred, a word wider than the column
    // broken (a code after its hyphen), and counts as a wrapped cell for the
    // row's height. Missing: one line, centred.
    std::vector<bool> adatta_centrate;
    // The rules: 0 none, 1 full grid, 2 outer frame (and the top rule of the
    // first row), 3 frame and column rules, any other value frame without
    // column rules; with 3 and others the top edge is drawn only with a header.
    int griglia = 0;
};

// Prints the table and returns its bottom edge. Each text starts pad below
// its row's top; a row of one-line cells is one line height + 2 pad tall; a
// row whose tallest wrapped cell has m >= 2 lines is followed by a gap of
// 2 pad m after where its last printed cell ended, and never less than pad
// below the foot of its tallest cell. Words wider than a wrapped cell are
// broken between characters. Afterwards the print position is (right edge,
// bottom edge) with rules, or (0, the foot of the last row's tallest cell)
// without; the colour is as before.
double stampa_tabella(Superficie& s, const TabellaStampa& t);

}  // namespace soffil
