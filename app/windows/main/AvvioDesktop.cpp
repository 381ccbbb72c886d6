// The start-up steps that show the program's own windows.
#include <QApplication>
#include <QPointer>

#include "Avvio.h"
#include "Filmato.h"
#include "Finestre.h"
#include "Global.h"
#include "frmLanguage.h"
#include "frmSubset.h"
#include "frmTesto.h"
#include "frmUnitsData.h"
#include "frmUserData.h"

namespace soffil {

// Each dialog hook makes its window as a local of the lambda, on the current state from stato().
// The window is destroyed when the lambda returns, after mostra_form.
DialoghiAvvio dialoghi_desktop() {
    DialoghiAvvio d;
    d.licenza = [] { mostra_licenza(stato().cartella_programma); };
    d.lingua = [] {
        frmLanguage dialogo(stato());
        mostra_form(&dialogo, 1);
    };
    d.utente = [] {
        frmUserData dialogo(stato());
        mostra_form(&dialogo, 1);
    };
    d.unita = [] {
        frmUnitsData dialogo(stato());
        mostra_form(&dialogo, 1);
    };
    d.subset = [] {
        frmSubset dialogo(stato());
        mostra_form(&dialogo, 1);
    };
    d.installatore = [](bool acceso, std::function<void()> chiusura) {
        // The static pointer keeps the busy window between the call that shows it and the later
        // call that hides it. The window deletes itself when it closes, and QPointer then reads
        // null, so the hiding call checks it first.
        static QPointer<Filmato> filmato;
        if (acceso) {
            // This wait cursor stays set until the hiding branch below restores it.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            filmato = new Filmato;
            filmato->setAttribute(Qt::WA_DeleteOnClose);
            // The question gets the ordinary pointer: its buttons are to be clicked.
            filmato->alla_chiusura = [chiusura] {
                // The arrow cursor is pushed over the wait cursor for the question only. The
                // restore below pops just that one, so the wait cursor is back afterwards.
                QApplication::setOverrideCursor(Qt::ArrowCursor);
                chiusura();
                QApplication::restoreOverrideCursor();
            };
            mostra_form(filmato, 0);
            // Lets the busy window show before the caller goes on with its work.
            QApplication::processEvents();
        } else {
            if (filmato) {
                // Clearing the hook first makes close() really close the window instead of asking
                // the question again.
                filmato->alla_chiusura = nullptr;
                filmato->close();
            }
            QApplication::restoreOverrideCursor();
        }
    };
    return d;
}

}  // namespace soffil
