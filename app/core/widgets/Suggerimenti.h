// Every tooltip of the program inside the screen that shows it. Qt breaks a
// tooltip's lines only between words: a text with a long word (a file's
// name, a path of folders) shows on one line, and where it is wider than the
// screen its end is never in view. Here a tooltip wider or taller than its
// screen has its lines broken within the screen's width, after a "/" or a
// blank where the line has one, else between characters; one that would
// still be taller than the screen is shortened in the middle (its start and
// its end kept). Each window and each table sets its tooltips as it always
// did: the rule acts where Qt shows them.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QFontMetrics;

namespace soffil {

// The lines of testo, each at most larghezza wide in metriche: a line break
// of the text ends a line; a line too wide is broken after its last "/" or
// blank that leaves the line at least a third of the width, else between
// characters (a character of two code units stays whole).
QStringList righe_suggerimento(const QString& testo, const QFontMetrics& metriche, int larghezza);

// testo laid out for a tooltip whose text has room spazio: its lines (above),
// as few of them as fit spazio's height, the text shortened in the middle
// where it needs more; rich text that shows each line as it is.
QString suggerimento_nello_spazio(const QString& testo, const QFontMetrics& metriche, QSize spazio);

// Puts the rule on the program's tooltips (once; prepara_applicazione).
void suggerimenti_nello_schermo();

}  // namespace soffil
