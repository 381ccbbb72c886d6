#include "Programma.h"

#include "frmConferma.h"
#include "frmExplore.h"
#include "frmOrdine.h"

#include <QDir>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>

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
    // Add, a right click or Enter on a fan opens the list window on it.
    MDIfrm* finestra = principale.get();
    catalogo->apri_lista = [&s, catalogo, finestra] {
        frmConferma lista(s, frmConferma::accessori_da(catalogo->ListAccessori), finestra);
        mostra_form(&lista, 1);
    };
    auto* ordine = new frmOrdine(s);
    principale->aggiungi_figlia(ordine);
    principale->imposta_ordine(ordine);
    // The program starts with the catalogue in front.
    principale->area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(catalogo->parentWidget()));
    return principale;
}

}  // namespace soffil
