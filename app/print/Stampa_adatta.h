// Keeping texts in their places on the pages: a text, a block of lines or a
// table that would run past its box prints in a smaller font instead, down to
// a floor that stays readable; and the lines that every page shares.
#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

#include "Stampa_tabella.h"

namespace soffil {

class Superficie;

// The smallest font size a page falls back to for a long text.
constexpr double kPuntiMinimi = 5.0;

// The largest size, from the current font's size down to minimo in half
// points, at which testo (without blanks around it) is at most larghezza
// wide. The current font is left as it was.
double punti_adatti(Superficie& s, const QString& testo, double larghezza, double minimo = kPuntiMinimi);

// Prints testo on one line at (x, y), or centred over x to x + w, in the
// current font or the largest smaller size down to minimo at which it is at
// most w wide; a text still wider there is cut to end in "..." within w, so
// that nothing runs past its box. The font is left as it was.
void stampa_in_larghezza(Superficie& s, double x, double y, double w, const QString& testo, bool centrato = false,
                         double minimo = kPuntiMinimi);

// The room a cell's text leaves free across its column: a centred text keeps
// just off the rules, the others keep their padding.
double margine_cella(const TabellaStampa& t, std::size_t colonna);

// Sets the current font's size so that every cell of the table fits its
// column with its padding (never below minimo).
void adatta_tabella(Superficie& s, const TabellaStampa& t, double minimo = kPuntiMinimi);

// The lines of a text block: CR LF, a lone CR and a lone LF each end a line
// (no character is lost), and a line wider than larghezza is wrapped at its
// blanks; a word wider than the box is broken between characters.
QStringList righe_blocco(Superficie& s, const QString& testo, double larghezza);

// Prints a text block in the box, lines passo times the line height apart,
// in the current font or, when the block would pass the box's foot or sides,
// in the largest smaller size (down to minimo) at which it fits; lines that
// still find no room are left out rather than printed over the next block.
// Returns the foot of the last line printed (the box's top when none was).
// The font is left as it was.
double stampa_blocco(Superficie& s, const QRectF& box, const QString& testo, double passo = 1.0,
                     double minimo = kPuntiMinimi);

// The program's version line of the page footers: title, " Ver. ",
// major.minor.revision, " - ", the build comment.
QString riga_versione();

}  // namespace soffil

namespace charts {
class Canvas;
}

namespace soffil {

// A chart drawn as vectors into area (mm) of the page, its texts in Arial of
// the given size; the drawing's answer (false: nothing drawn).
bool stampa_grafico_vettoriale(Superficie& s, const QRectF& area, const std::function<bool(charts::Canvas&)>& disegno,
                               double punti = 8.0);

}  // namespace soffil
