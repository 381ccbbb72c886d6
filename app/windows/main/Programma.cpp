#include "Programma.h"

#include "frmExplore.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

#include "Catalogo.h"
#include "Finestre.h"
#include "Global.h"
#include "MDIfrm.h"
#include "Subset.h"

namespace soffil {

void stato_iniziale(Stato& s) {
    s.primo_avvio = false;
    s.avvio_in_corso = true;
    s.unita_imperiali = false;
    s.opzioni_grafico.bilog = true;
    s.opzioni_grafico.totale = true;
    s.subset_corrente = 0;
    s.separatore_decimale = leggi_separatori(QLocale());
}

std::unique_ptr<MDIfrm> avvia_programma(Stato& s, const DialoghiAvvio& d) {
    if (s.cartella_programma.isEmpty()) s.cartella_programma = QDir::currentPath();
    carica_subset(s, s.cartella_programma);
    if (!inizializza_configurazione(s, d)) return nullptr;
    if (!carica_archivi(s, s.cartella_programma)) return nullptr;

    s.n_selezionati = 0;
    s.valori_default = {10000, 500, 20.544, 0, 1.2, 0, 85, 15};

    auto principale = std::make_unique<MDIfrm>(s);
    if (classe_schermo() <= 1) principale->setWindowState(Qt::WindowMaximized);
    centra_form(principale.get());
    // >>> The catalogue window (with its tree), the selection window and the
    // offer-request window are loaded here, in this order.
    auto* catalogo = new frmExplore(s);
    principale->aggiungi_figlia(catalogo);
    catalogo->riempi_albero();
    principale->imposta_catalogo(catalogo);
    return principale;
}

int esegui_programma(MDIfrm& principale) {
    // The program's end is the main window's: no count of open windows decides it.
    const bool prima = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    const QMetaObject::Connection fine = QObject::connect(
        &principale, &MDIfrm::programma_chiuso, qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    const int codice = QApplication::exec();
    QObject::disconnect(fine);
    QApplication::setQuitOnLastWindowClosed(prima);
    return codice;
}

}  // namespace soffil
