// Start-up of the program: the configuration that runs before any main
// window exists (archive installer, settings file or first-start dialogs,
// texts), the text building shared with the language dialog, and the end of
// the program after a fatal start-up error.
#pragma once

#include <QString>
#include <functional>

namespace soffil {

struct Stato;

// The steps of start-up that show a window. The program shows its real
// windows; tests script them.
struct DialoghiAvvio {
    std::function<void()> licenza;             // the licence text, not waited for
    std::function<void()> lingua;              // modal language dialog
    std::function<void()> utente;              // modal user-data dialog
    std::function<void()> unita;               // modal units dialog (primo_avvio is set meanwhile)
    std::function<void()> subset;              // modal subset dialog
    // Busy indicator while the archive installer runs: on (true), with what
    // closing it does (it asks whether to stop waiting; the indicator stays
    // until the installer has ended), and off (false).
    std::function<void(bool, std::function<void()>)> installatore;
};
// The program's own windows for these steps.
DialoghiAvvio dialoghi_desktop();

// cartella_programma/Orvesta_it/OrvPack_Setup.exe, found ignoring letter
// case; only a regular file inside the archive folder (a link that leads out
// of it is none). Empty when there is none.
QString percorso_installatore(const QString& cartella_programma);

// Runs the archive installer when the archive folder holds it: starts it
// with "/Y" in the archive folder in a process group of its own, asks the
// user to confirm and waits until no process of its group is left (the busy
// indicator playing, the windows served). Closing the busy indicator asks
// whether to stop waiting; yes ends the group. An installer that exits with
// 0 has its file deleted (given up after `tentativi` failed deletions: the
// file may be read-only); one that failed, was killed or was stopped is
// reported and keeps its file for the next start. False, after its message,
// when the installer runs already (a start before this one left it running):
// the program must end.
bool esegui_installatore(Stato& s, const DialoghiAvvio& d, int tentativi = 600);

// Sets cartella_programma (the current folder) and lingua_custom_presente,
// runs the installer, then reads the settings or, on the first start or
// after an unreadable settings file, asks for them; builds the texts.
// False when the program must end (the message has been shown).
bool inizializza_configurazione(Stato& s, const DialoghiAvvio& d);

// Builds the text tables of s.lingua (the custom language from orv_lang.ini).
// False after the message when the custom-language file is damaged or gone;
// s.testi is then left as it was.
bool costruisci_testi(Stato& s);

// Writes the settings, never waiting; a failure is reported, the program
// goes on. A settings file made read-only, or its folder, one the run may
// not read and another user's link in its place are said once in the run; a
// save that another run's save kept waiting is said once until a save gets
// through, and is tried again from the event loop (the windows live on
// meanwhile) until it does. Other failures wait for the next save.
void salva_default_segnalando(Stato& s);

// At the program's end: writes the settings that a save could not write
// yet, waiting a moment for another run's save under way. While that save
// keeps them waiting it asks whether to try again; any other failure is
// reported as a save reports it. At an end by a signal (s.fine_per_segnale,
// also when it comes while the question is shown) they are tried once and
// nothing is asked.
void salva_impostazioni_al_termine(Stato& s);

// Ends the program after a fatal message while its windows are open: every
// event loop stops and the program's entry returns with a failure. The caller
// returns at once and changes nothing more.
void termina_programma();

}  // namespace soffil
