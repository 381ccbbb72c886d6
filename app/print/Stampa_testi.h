// Placing one text on a page surface: at a point, right-aligned or centred in
// a box, or word-wrapped into a column. Each prints its text as complete
// lines: afterwards CurrentX = 0 and CurrentY lies one line height below the
// last printed line (the table printer and the pages continue from there).
// All measures in millimetres, in the surface's current font.
#pragma once

#include <QString>
#include <QStringView>

namespace soffil {

class Superficie;

// The text unchanged with its top-left corner at (x, y).
void stampa_xy(Superficie& s, double x, double y, const QString& testo);
// The text unchanged, placed so that its form without leading and trailing
// blanks ends at x + w (never starting left of x).
void stampa_destra(Superficie& s, double x, double y, double w, const QString& testo);
// The text unchanged, blanks included, centred between x and x + w (never
// starting left of x).
void stampa_centrato(Superficie& s, double x, double y, double w, const QString& testo);

// What stampa_a_capo does with a word wider than the column.
enum class ParolaLunga {
    intera,   // on a line of its own, running past the column
    spezzata  // broken inside the column: after its last hyphen or slash
              // that fits, else between characters
};

// How many characters of testo, from its start, fit in larghezza in the
// current font (0 when not even the first does). Measures a few starts of
// the text, the longest about twice the answer: a long text costs no more
// than a short one.
qsizetype caratteri_che_entrano(const Superficie& s, QStringView testo, double larghezza);

// The text word-wrapped in the column from x, lines starting at y, each at
// most w - 1 wide. CR LF, a lone CR and a lone LF each end a paragraph; an
// empty paragraph is an empty line. Breaks fall after a blank, which stays on
// its line; continuation lines lose their leading blanks, a paragraph's first
// line keeps them. A word wider than the column is broken inside it unless
// lunga says otherwise. Returns the number of lines printed (an empty text
// prints one empty line). Each line costs about the same however long the
// text: a long text takes time in proportion to its length.
int stampa_a_capo(Superficie& s, double x, double y, double w, const QString& testo,
                  ParolaLunga lunga = ParolaLunga::spezzata);

}  // namespace soffil
