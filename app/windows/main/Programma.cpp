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
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <functional>

#include "Catalogo.h"
#include "Finestre.h"
#include "FinestreCollegate.h"
#include "Global.h"
#include "MDIfrm.h"
#include "Subset.h"

namespace soffil {
namespace {

// The write end of the pipe that the handler of the ending signals writes to.
int fine_scrittura = -1;

void segnale_di_fine(int numero) {
    const int errore = errno;
    const auto byte = static_cast<unsigned char>(numero);
    if (::write(fine_scrittura, &byte, 1) < 0) {
        // Full: an ending is on its way already.
    }
    errno = errore;
}

// SIGTERM and SIGHUP (a logout, a shutdown) end the program as its Exit does,
// from the event loop: the handler only writes to a pipe, which a notifier
// of the main thread reads. A signal that the program was started with
// ignored (nohup) stays ignored. A program started from here gets both at
// their defaults (a caught signal is reset at every start) and never the
// pipe.
class FineSuSegnale {
public:
    explicit FineSuSegnale(std::function<void()> fine) {
        int via[2];
        if (::pipe2(via, O_CLOEXEC | O_NONBLOCK) != 0) return;
        lettura_ = via[0];
        fine_scrittura = via[1];
        notifica_ = std::make_unique<QSocketNotifier>(lettura_, QSocketNotifier::Read);
        QObject::connect(notifica_.get(), &QSocketNotifier::activated, notifica_.get(), [this, fine = std::move(fine)] {
            unsigned char letti[16];
            while (::read(lettura_, letti, sizeof letti) > 0) {
            }
            fine();
        });
        struct sigaction azione {};
        azione.sa_handler = segnale_di_fine;
        sigemptyset(&azione.sa_mask);
        azione.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < kSegnali.size(); ++i) {
            if (::sigaction(kSegnali[i], nullptr, &precedenti_[i]) != 0 || precedenti_[i].sa_handler == SIG_IGN) continue;
            presi_[i] = ::sigaction(kSegnali[i], &azione, nullptr) == 0;
        }
    }
    ~FineSuSegnale() {
        for (std::size_t i = 0; i < kSegnali.size(); ++i)
            if (presi_[i]) ::sigaction(kSegnali[i], &precedenti_[i], nullptr);
        notifica_.reset();
        if (lettura_ < 0) return;
        ::close(lettura_);
        ::close(fine_scrittura);
        fine_scrittura = -1;
    }
    FineSuSegnale(const FineSuSegnale&) = delete;
    FineSuSegnale& operator=(const FineSuSegnale&) = delete;

private:
    static constexpr std::array<int, 2> kSegnali{SIGTERM, SIGHUP};
    int lettura_ = -1;
    std::unique_ptr<QSocketNotifier> notifica_;
    std::array<struct sigaction, 2> precedenti_{};
    std::array<bool, 2> presi_{};
};

}  // namespace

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
    // The window state once the window lies on the primary screen: a window
    // maximised where it was made would be maximised on the screen under
    // its first place, whatever place it took afterwards.
    if (classe_schermo() <= 1) principale->setWindowState(Qt::WindowMaximized);
    return principale;
}

int esegui_programma(MDIfrm& principale, Stato& s) {
    // The program's end is the main window's: no count of open windows decides it.
    const bool prima = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    const QMetaObject::Connection fine = QObject::connect(
        &principale, &MDIfrm::programma_chiuso, qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    // An ending signal stops every event loop, a dialog's and the question
    // of the end's too, and ends as Exit does.
    const FineSuSegnale segnale([&s] {
        s.fine_per_segnale = true;
        QCoreApplication::exit(0);
    });
    const int codice = QApplication::exec();
    QObject::disconnect(fine);
    QApplication::setQuitOnLastWindowClosed(prima);
    salva_impostazioni_al_termine(s);
    return codice;
}

}  // namespace soffil
