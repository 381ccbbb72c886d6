// The program's entry: start-up configuration, the main window, the event
// loop until the main window closes.
#include <QApplication>
#include <QDir>
#include <QPointer>

#include "Avvio.h"
#include "Finestre.h"
#include "Global.h"
#include "Libreria.h"
#include "MDIfrm.h"
#include "Catalogo.h"
#include "Subset.h"
#include "ServiziDesktop.h"
#include "Versione.h"
#include "frmExplore.h"
#include "frmSplash.h"

using namespace soffil;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(versione::titolo);
    QApplication::setApplicationVersion(versione::numeri());
    ServiziDesktop desktop;
    impostaServizi(&desktop);
    Libreria::istanza().impostaCartella(QCoreApplication::applicationDirPath());

    Stato& s = stato();
    s.primo_avvio = false;
    s.avvio_in_corso = true;
    s.unita_imperiali = false;
    s.opzioni_grafico.bilog = true;
    s.opzioni_grafico.totale = true;
    s.subset_corrente = 0;
    s.separatore_decimale = leggi_separatori(QLocale());
    s.cartella_programma = QDir::currentPath();

    QPointer<frmSplash> splash = new frmSplash;
    mostra_form(splash, 0);
    QApplication::processEvents();

    carica_subset(s, s.cartella_programma);
    // The first-start dialogs must not end the program when they close.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!inizializza_configurazione(s, dialoghi_desktop())) return 1;
    if (!carica_archivi(s, s.cartella_programma)) return 1;

    s.n_selezionati = 0;
    s.valori_default = {10000, 500, 20.544, 0, 1.2, 0, 85, 15};

    MDIfrm principale(s);
    const std::int16_t classe = classe_schermo();
    if (classe <= 1) principale.setWindowState(Qt::WindowMaximized);
    centra_form(&principale);
    // >>> The catalogue window (with its tree), the selection window and the
    // offer-request window are loaded here, in this order.
    auto* catalogo = new frmExplore(s);
    principale.aggiungi_figlia(catalogo);
    catalogo->riempi_albero();
    principale.imposta_catalogo(catalogo);
    principale.show();
    if (splash) splash->close();
    s.avvio_in_corso = false;

    QApplication::setQuitOnLastWindowClosed(true);
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    const int esito = app.exec();
    impostaServizi(nullptr);
    return esito;
}
