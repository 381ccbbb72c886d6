// What a screen reader reads of the program's windows over the
// accessibility bus: the names of the controls, the labels as they show, and
// the control that has the focus.
#pragma once

#include <QString>

class QWidget;

namespace soffil {

// Names campo on the bus with the caption that names it on the screen (its
// label's, its frame's, its window's title), as the user reads it: a caption
// made of several lines or with a mnemonic's mark reads as one line of words.
// A window that changes language names its controls again.
void nomina(QWidget* campo, const QString& didascalia);

// Set once for the program: every label of its own reads as what it shows
// (its text, or the name given to it), and one that shows no text reads as
// nothing, never as the title of the frame it lies in; and where the focus,
// come to a window or a frame, goes on at once to one of its controls, the
// bus hears last of the control that has it.
void bus_accessibile();

}  // namespace soffil
