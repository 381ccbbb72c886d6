// The program's entry: start-up configuration, the main window, the event
// loop until the main window closes.
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "FineDopoAvvio.h"
#include "Finestre.h"
#include "Global.h"
#include "Libreria.h"
#include "MDIfrm.h"
#include "Processo.h"
#include "Programma.h"
#include "Registrazione.h"
#include "ServiziDesktop.h"
#include "Versione.h"
#include "frmSplash.h"

using namespace soffil;

namespace {

// The desktop services stay installed exactly as long as they live.
struct ServiziInstallati {
    ServiziDesktop desktop;
    ServiziInstallati() { impostaServizi(&desktop); }
    ~ServiziInstallati() { impostaServizi(nullptr); }
};

}  // namespace

int main(int argc, char** argv) {
    prepara_processo();
    QApplication app(argc, argv);
    QApplication::setApplicationName(versione::titolo);
    QApplication::setApplicationVersion(versione::numeri());
    prepara_applicazione();
    ServiziInstallati servizi_desktop;
    Libreria::istanza().impostaCartella(QCoreApplication::applicationDirPath());
    registra_finestre_scheda();

    Stato& s = stato();
    stato_iniziale(s);
    s.cartella_programma = QDir::currentPath();

    // The splash closes itself at a key or a click; whatever is left of it
    // goes when start-up ends, one way or the other.
    QPointer<frmSplash> splash = new frmSplash;
    mostra_form(splash, 0);
    QApplication::processEvents();

    // The first-start dialogs must not end the program when they close.
    QApplication::setQuitOnLastWindowClosed(false);
    const std::unique_ptr<MDIfrm> principale = avvia_programma(s, dialoghi_desktop());
    if (!principale) {
        delete splash.data();
        return 1;
    }
    std::unique_ptr<FineDopoAvvio> fine;
    if (const char* f = std::getenv("SOFFIL_FINE_DOPO_AVVIO"); f && f[0] == '1') {
        fine = std::make_unique<FineDopoAvvio>(principale.get());
        app.installEventFilter(fine.get());
    }
    principale->show();
    if (splash) splash->close();
    s.avvio_in_corso = false;

    return esegui_programma(*principale, s);
}
