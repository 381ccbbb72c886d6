#include "Programma.h"

#include "frmConferma.h"
#include "frmExplore.h"
#include "frmSelezione.h"
#include "frmOrdine.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "Catalogo.h"
#include "Finestre.h"
#include "FinestreCollegate.h"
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
    // >>> The catalogue window (with its tree), the selection window and the
    // offer-request window are loaded here, in this order.
    auto* catalogo = new frmExplore(s);
    if (const auto& disegno = finestre_collegate().disegno_catalogo)
        catalogo->apri_disegno = [&s, disegno] { disegno(s); };
    if (const auto& certificazione = finestre_collegate().certificazione)
        catalogo->apri_certificazione = [&s, certificazione] { certificazione(s); };
    if (const auto& grafico = finestre_collegate().grafico_catalogo)
        catalogo->apri_grafico = [&s, grafico] { grafico(s); };
    principale->aggiungi_figlia(catalogo);
    catalogo->riempi_albero();
    principale->imposta_catalogo(catalogo);
    auto* selezione = new frmSelezione(s);
    principale->aggiungi_figlia(selezione);
    principale->imposta_selezione(selezione);
    // Add, a right click or Enter on a fan opens the list window on it.
    MDIfrm* finestra = principale.get();
    catalogo->apri_lista = [&s, catalogo, finestra] {
        frmConferma lista(s, frmConferma::accessori_da(catalogo->ListAccessori), finestra);
        mostra_form(&lista, 1);
    };
    auto* ordine = new frmOrdine(s);
    principale->aggiungi_figlia(ordine);
    principale->imposta_ordine(ordine);
    // The program starts with the catalogue in front, every child window
    // whole in the main window where the screen allows.
    principale->area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(catalogo->parentWidget()));
    principale->contieni_figlie();
    return principale;
}

int esegui_programma(MDIfrm& principale, Stato& s) {
    // The program's end is the main window's: no count of open windows decides it.
    const bool prima = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    const QMetaObject::Connection fine = QObject::connect(
        &principale, &MDIfrm::programma_chiuso, qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    const int codice = QApplication::exec();
    QObject::disconnect(fine);
    QApplication::setQuitOnLastWindowClosed(prima);
    salva_impostazioni_al_termine(s);
    return codice;
}

}  // namespace soffil
