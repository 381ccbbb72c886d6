// The program's start-up after the splash has appeared: settings or the
// first-start dialogs, texts, catalogue index, default duty point and the
// main window.
#pragma once

#include <memory>

#include "Avvio.h"
#include "Global.h"

namespace soffil {

class MDIfrm;
struct Stato;

// The state the program starts from, before any file is read.
void stato_iniziale(Stato& s);

// Runs the start-up in s.cartella_programma (the current folder when empty)
// and returns the main window, placed but not shown. Null when the program
// must end: the reason has been shown already.
std::unique_ptr<MDIfrm> avvia_programma(Stato& s, const DialoghiAvvio& d);

// Runs the event loop until the main window closes, and returns the exit
// code. Hidden windows that live for the run, or a window that will not
// close, never keep the program alive once the main window has gone. The
// settings of s that a save could not write yet are written at the end.
// SIGTERM and SIGHUP (a logout, a shutdown) end it the same way, whatever
// dialog or question is open, and ask nothing at the end.
int esegui_programma(MDIfrm& principale, Stato& s = stato());

}  // namespace soffil
