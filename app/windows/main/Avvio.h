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
    std::function<void(bool)> installatore;    // busy indicator on (true) / off (false)
};
// The program's own windows for these steps.
DialoghiAvvio dialoghi_desktop();

// cartella_programma/Orvesta_it/OrvPack_Setup.exe, found ignoring letter
// case; only a regular file inside the archive folder (a link that leads out
// of it is none). Empty when there is none.
QString percorso_installatore(const QString& cartella_programma);

// Runs the archive installer when the archive folder holds it: starts it
// with "/Y" in the archive folder, asks the user to confirm, waits for its
// process to end (the busy indicator playing, the windows served) and then
// deletes its file. Gives up after `tentativi` failed deletions (the file may
// be read-only) instead of waiting for ever.
void esegui_installatore(Stato& s, const DialoghiAvvio& d, int tentativi = 600);

// Sets cartella_programma (the current folder) and lingua_custom_presente,
// runs the installer, then reads the settings or, on the first start or
// after an unreadable settings file, asks for them; builds the texts.
// False when the program must end (the message has been shown).
bool inizializza_configurazione(Stato& s, const DialoghiAvvio& d);

// Builds the text tables of s.lingua (the custom language from orv_lang.ini).
// False after the message when the custom-language file is damaged or gone;
// s.testi is then left as it was.
bool costruisci_testi(Stato& s);

// Writes the settings; a failure is reported, the program goes on.
void salva_default_segnalando(Stato& s);

// Ends the program after a fatal message while its windows are open: every
// event loop stops and the program's entry returns with a failure. The caller
// returns at once and changes nothing more.
void termina_programma();

}  // namespace soffil
