// The program's list of its windows: every window and dialog it can open,
// each made as the command that opens it makes it, over the window it opens
// from. What must hold for every window (its keys, its place on the screen)
// is tested over this list, so a window joins those tests by its entry. The
// main area's windows are listed in ElencoFinestre.cpp; the data-sheet area
// adds its own when it hands its windows over (registra_finestre_scheda).
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace soffil {

struct Stato;

struct FinestraElencata {
    QString nome;   // the window's class; for a message, what it asks
    QString sopra;  // the entry it opens from; "MDIfrm" the main window, empty a window of the start-up
    // A child window of the main window: apri brings it up in the main
    // window's area through its command, sotto being the main window.
    bool figlia = false;
    // Makes the window as its command does, over sotto (a window of the
    // entry sopra, or none), and returns it; not yet shown but for a child
    // window. Null where the command would open nothing.
    std::function<QWidget*(Stato& s, QWidget* sotto)> apri;
};

// Lists f, in place of the entry of the same window opened from the same one.
void elenca_finestra(FinestraElencata f);
// Every window listed, the main area's first.
const QList<FinestraElencata>& finestre_elencate();

}  // namespace soffil
