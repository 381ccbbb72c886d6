// The frames of every top-level window of the program as a window manager
// gets them: each carries the program's icon; one that has no minimise or
// maximise button carries none in its flags, keeps its size where it is a
// fixed window (so no manager maximises it), and comes back at once where a
// manager minimises it all the same (some give every dialog that button): a
// modal window never hides behind the program it blocks. A window opened by
// a child window of the main window carries the program's icon as well.
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <functional>

#include "FinestreProgramma.h"
#include "Finestre.h"
#include "Logo.h"
#include "MDIfrm.h"
#include "frmOrdine.h"
#include "SchedaFixture.h"
#include "frmAbout.h"

namespace {

using Cornici = fixture::Scheda;

enum class Cornice {
    Principale,  // minimise and maximise buttons, sizable
    Fissa,       // neither button, its size fixed
    Estensibile  // neither button, sizable
};

struct Finestra {
    const char* nome;
    Cornice cornice;
    std::function<QWidget*()> crea;
};

// The text viewer is a main window of its own; the subset choice and the
// archive versions may be sized; every other window has a fixed size.
Cornice cornice(const std::string& nome) {
    if (nome == "frmTesto") return Cornice::Principale;
    if (nome == "frmSubset" || nome == "frm_griglia_about") return Cornice::Estensibile;
    return Cornice::Fissa;
}

QImage immagine(const QIcon& i) { return i.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32); }

// Lets the queued work of a state change run.
void attendi() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QTest::qWait(1);
    }
}

}  // namespace

TEST_F(Cornici, EveryWindowCarriesTheIconAndOnlyTheButtonsItHas) {
    soffil::prepara_applicazione();
    ASSERT_TRUE(scegli_ventola(QStringLiteral("CBR 400 S")));
    const soffil::FanRecord ventola = seleziona_ventola(QStringLiteral("CBR-S"), QStringLiteral("CBR 400 S"));
    carica_curve_scheda(ventola);
    auto& st = s;
    std::vector<Finestra> finestre{{"MDIfrm", Cornice::Principale, [&] { return new soffil::MDIfrm(st); }}};
    for (const fixture::FinestraProgramma& f : fixture::finestre_programma(s))
        finestre.push_back({f.nome.c_str(), cornice(f.nome), f.crea});
    const QImage icona = immagine(soffil::icona_programma());
    ASSERT_FALSE(icona.isNull());
    for (const Finestra& f : finestre) {
        SCOPED_TRACE(f.nome);
        std::unique_ptr<QWidget> w(f.crea());
        soffil::centra_form(w.get());
        w->show();
        attendi();
        ASSERT_TRUE(w->isWindow());
        EXPECT_EQ(immagine(w->windowIcon()), icona);

        const Qt::WindowFlags flags = w->windowFlags();
        const bool principale = f.cornice == Cornice::Principale;
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), principale);
        EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), principale);
        EXPECT_EQ(w->minimumSize() == w->maximumSize(), f.cornice == Cornice::Fissa)
            << w->minimumSize().width() << "x" << w->minimumSize().height() << " to "
            << w->maximumSize().width() << "x" << w->maximumSize().height();

        // Minimised by a window manager.
        w->setWindowState(Qt::WindowMinimized);
        attendi();
        EXPECT_EQ(w->isMinimized(), principale);
        w->setWindowState(Qt::WindowNoState);
        attendi();
        // Maximised: only a window that can grow.
        w->setWindowState(Qt::WindowMaximized);
        attendi();
        EXPECT_EQ(w->isMaximized(), f.cornice != Cornice::Fissa);
        w->hide();
    }

    // The main window minimised by its own button while a dialog of its own
    // is open: the dialog goes with it (brought back alone, the window
    // manager would bring the main window back too) and returns with it.
    soffil::MDIfrm principale(st);
    principale.show();
    auto* about = new soffil::frmAbout(st, &principale);
    about->show();
    attendi();
    principale.setWindowState(Qt::WindowMinimized);
    about->setWindowState(Qt::WindowMinimized);
    attendi();
    EXPECT_TRUE(principale.isMinimized());
    EXPECT_TRUE(about->isMinimized());
    principale.setWindowState(Qt::WindowNoState);
    attendi();
    EXPECT_FALSE(about->isMinimized());
    // Minimised alone, it still comes back at once.
    about->setWindowState(Qt::WindowMinimized);
    attendi();
    EXPECT_FALSE(about->isMinimized());
}

// A window that a child window of the main window opens (the offer request's
// print dialog, list window and user data) carries the program's icon too,
// not the blank one of the child window's title bar: each is caught as it
// shows, over the offer request placed in the main window as the program
// places it, and its icon is the one the window manager gets.
TEST_F(Cornici, WindowsOpenedByAChildWindowCarryTheProgramsIcon) {
    soffil::prepara_applicazione();
    const QImage icona = immagine(soffil::icona_programma());
    soffil::MDIfrm principale(s);
    auto* ordine = new soffil::frmOrdine(s);
    principale.aggiungi_figlia(ordine);
    principale.imposta_ordine(ordine);
    principale.show();
    attendi();
    struct Caso {
        const char* nome;
        std::function<void()> apri;
    };
    const Caso casi[] = {
        {"print dialog", [ordine] { ordine->Command3_Click(); }},
        {"list window", [ordine] { ordine->Command2_Click(); }},
        {"user data", [ordine] { ordine->Command4_Click(); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        int mostrate = 0;
        script.rispostaModale = [&](QDialog* d) {
            ++mostrate;
            d->show();
            attendi();
            EXPECT_EQ(immagine(d->windowIcon()), icona);
            EXPECT_TRUE(d->windowHandle());
            if (d->windowHandle()) {
                EXPECT_EQ(immagine(d->windowHandle()->icon()), icona);
            }
            d->hide();
            return 0;
        };
        c.apri();
        EXPECT_EQ(mostrate, 1);
    }
    script.rispostaModale = {};
}
