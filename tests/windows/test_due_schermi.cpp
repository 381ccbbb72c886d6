// The main window on a desktop of two screens, side by side, one above the
// other, the second one left of or above the primary, each window framed
// with a title bar as a window manager frames it: where the program starts,
// where a move may take the window, where a restore or a resize leaves it,
// and where its windows go when a screen is unplugged while it runs.
//
// The promise, as the user meets it: the main window's title bar is within
// the mouse's reach on the desktop (all the screens together), that is some
// column of the title bar (the frame's top rows, 24 here), every
// point of it, lies on the free area of a screen. A window may lie across two
// screens as long as that holds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "AppQt.h"
#include "ArchiveFixture.h"
#include "Finestre.h"
#include "GestoreFinestre.h"
#include "Global.h"
#include "Impostazioni.h"
#include "MDIfrm.h"
#include "PiattaformaProva.h"
#include "Programma.h"
#include "Servizi.h"
#include "frmAbout.h"

// A point as the failures name it.
void PrintTo(const QPoint& p, std::ostream* o) { *o << p.x() << "," << p.y(); }

using namespace soffil;
using fixture::eventi;
using fixture::testo;
using Monitor = piattaforma_prova::Schermo;
namespace fs = std::filesystem;

namespace {

// A 1280 x 1024 primary at p with the manager's panel, 32 px high, along its
// bottom: the main window starts on it in the normal state.
Monitor primario(QPoint p) { return {QStringLiteral("P"), QRect(p, QSize(1280, 1024)), QRect(p, QSize(1280, 992))}; }

struct Disposizione {
    const char* nome;
    QList<Monitor> monitor;  // the first is the primary
};
// The second screen above the primary: the desktop from y = 0 to 1823, the
// primary's free area from 800 to 1791.
const Disposizione kSopra{"a screen above", {primario({0, 800}), {QStringLiteral("S"), QRect(0, 0, 1280, 800)}}};
// The second screen right of the primary and lower: nothing lies right of
// x = 1279 below y = 767.
const Disposizione kAccanto{"a screen beside", {primario({0, 0}), {QStringLiteral("S"), QRect(1280, 0, 1024, 768)}}};
// The second screen left of the primary: nothing lies left of x = 1024 below
// y = 767.
const Disposizione kSinistra{"a screen to the left", {primario({1024, 0}), {QStringLiteral("S"), QRect(0, 0, 1024, 768)}}};
// One screen as the program has always met it.
const Disposizione kSolo{"800x600 alone", {{QStringLiteral("P"), QRect(0, 0, 800, 600)}}};

// The platform of this test program, on one screen until a case lays out its
// own; the manager's title bar is 24 px high, its borders 4.
const QMargins kCorniceGestore{4, 24, 4, 4};
const bool kPiattaforma = (piattaforma_prova::usa(kSolo.monitor, kCorniceGestore), true);

// The promise, pixel by pixel: a column of the title bar whose every point
// lies on some screen's free area.
bool titolo_a_portata(const QRect& cornice) {
    const QList<QScreen*> schermi = QGuiApplication::screens();
    for (int x = cornice.left(); x <= cornice.right(); ++x) {
        bool colonna = true;
        for (int y = cornice.top(); y < cornice.top() + kCorniceGestore.top() && colonna; ++y) {
            bool su_uno = false;
            for (const QScreen* s : schermi) su_uno = su_uno || s->availableGeometry().contains(x, y);
            colonna = su_uno;
        }
        if (colonna) return true;
    }
    return false;
}

class DueSchermi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kPiattaforma);
        fixture::appQt();
        ASSERT_TRUE(piattaforma_prova::in_uso()) << "not on the tests' window system";
        prepara_applicazione();
        precedenti = impostaServizi(&registrati);
        fs::copy(fs::path(SOFFIL_BIN_DIR) / "Orvesta_it", cartella.archive(), fs::copy_options::recursive);
    }
    void TearDown() override {
        if (principale) principale->close();
        principale.reset();
        eventi();
        impostaServizi(precedenti);
        piattaforma_prova::imposta_schermi(kSolo.monitor);
        eventi();
    }

    // The program started on the desktop d and shown, the window manager
    // placing it where the program asks.
    MDIfrm* avvia_su(const Disposizione& d) {
        piattaforma_prova::imposta_schermi(d.monitor);
        eventi();
        Stato impostazioni;
        stato_iniziale(impostazioni);
        impostazioni.cartella_programma = QString::fromStdString(cartella.path().string());
        impostazioni.lingua = 2;
        impostazioni.subset_corrente = 10;
        EXPECT_TRUE(salva_default(impostazioni));
        avvio = std::make_unique<Stato>();
        stato_iniziale(*avvio);
        avvio->cartella_programma = impostazioni.cartella_programma;
        principale = avvia_programma(*avvio, DialoghiAvvio{});
        if (!principale) return nullptr;
        principale->show();
        eventi();
        return principale.get();
    }
    // The main window in the normal state at a size of its own (its frame
    // 608 x 448), its frame's top left corner at p: what the user's drag of
    // its title bar leaves.
    static void porta(MDIfrm& m, QPoint p) {
        if (m.isMaximized()) m.showNormal();
        eventi();
        m.resize(600, 420);
        eventi();
        m.move(p);
        eventi();
    }

    fixture::TempFolder cartella;
    std::unique_ptr<Stato> avvio;
    std::unique_ptr<MDIfrm> principale;
    ServiziRegistrati registrati;
    Servizi* precedenti = nullptr;
};

// The user drags the main window by its title bar from the primary: it
// stays where he leaves it, on another screen or across two, while its title
// bar is within reach; else it stops at the nearest place where it is.
TEST_F(DueSchermi, AMoveKeepsTheTitleBarWithinReachOnTheWholeDesktop) {
    const struct {
        const Disposizione& d;
        QPoint verso;   // where the drag leaves the frame's top left corner
        QPoint finale;  // where it lies once the program is idle
    } casi[] = {
        // Up towards the screen above: the title bar across the two, or on the upper one.
        {kSopra, {100, 790}, {100, 790}},
        {kSopra, {100, 700}, {100, 700}},
        {kSopra, {100, 300}, {100, 300}},
        // Above the desktop's top edge: down to it.
        {kSopra, {100, -40}, {100, 0}},
        // Onto the screen beside, and across the two.
        {kAccanto, {1400, 100}, {1400, 100}},
        {kAccanto, {900, 400}, {900, 400}},
        // Below the screen beside, where no screen is: up to its bottom edge
        // (768 - 24), the nearest place where the title bar shows.
        {kAccanto, {1400, 800}, {1400, 744}},
        // Onto the screen to the left, and below it, where no screen is.
        {kSinistra, {100, 100}, {100, 100}},
        {kSinistra, {100, 780}, {100, 744}},
        {kSinistra, {300, -30}, {300, 0}},
        // One screen: above its top edge the window comes down to it; the
        // user may take it past the sides.
        {kSolo, {50, -30}, {50, 0}},
        {kSolo, {-300, 100}, {-300, 100}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << c.d.nome << ", dragged to " << c.verso.x() << "," << c.verso.y());
        MDIfrm* m = avvia_su(c.d);
        ASSERT_NE(m, nullptr);
        porta(*m, c.verso);
        EXPECT_EQ(testo(m->frameGeometry()), testo(QRect(c.finale, QSize(608, 448))));
        EXPECT_TRUE(titolo_a_portata(m->frameGeometry())) << "its frame lies at " << testo(m->frameGeometry());
        principale->close();
        principale.reset();
    }
}

// Restored or resized, a window whose frame lies on the desktop across two
// screens stays as it is; one whose frame reaches where no screen is comes
// back inside its screen.
TEST_F(DueSchermi, ARestoreOrResizeLeavesAWindowAcrossTwoScreensWhereItIs) {
    const struct {
        const char* nome;
        const Disposizione& d;
        QPoint posto;     // where the user left its frame
        QSize dimensione; // the size he gives it
        bool maximise;    // maximised and restored afterwards
        QRect finale;     // its frame once the program is idle
    } casi[] = {
        {"across the screens beside, resized", kAccanto, {900, 100}, {820, 520}, false, {900, 100, 828, 548}},
        {"across the screens beside, maximised and restored", kAccanto, {900, 100}, {800, 600}, true,
         {900, 100, 808, 628}},
        {"across the screens above, resized", kSopra, {100, 500}, {900, 700}, false, {100, 500, 908, 728}},
        {"across the screens above, maximised and restored", kSopra, {100, 500}, {800, 600}, true,
         {100, 500, 808, 628}},
        // Its bottom where no screen is: up inside the screen beside.
        {"on the screen beside, resized below it", kAccanto, {1400, 100}, {800, 700}, false, {1400, 40, 808, 728}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        MDIfrm* m = avvia_su(c.d);
        ASSERT_NE(m, nullptr);
        porta(*m, c.posto);
        ASSERT_EQ(m->frameGeometry().topLeft(), c.posto);
        m->resize(c.dimensione);
        eventi();
        if (c.maximise) {
            m->showMaximized();
            eventi();
            m->showNormal();
            eventi();
        }
        EXPECT_EQ(testo(m->frameGeometry()), testo(c.finale));
        principale->close();
        principale.reset();
    }
}

// The program starts on the primary screen, wherever the other one lies: in
// the normal state centred on its free area, or maximised on a small one.
TEST_F(DueSchermi, TheProgramStartsOnThePrimaryScreen) {
    const Disposizione kPiccoloSotto{
        "a 1024x768 primary below another", {{QStringLiteral("P"), QRect(0, 800, 1024, 768), QRect(0, 800, 1024, 736)},
                                             {QStringLiteral("S"), QRect(0, 0, 1280, 800)}}};
    const Disposizione kPiccoloDestra{
        "a 1024x768 primary right of another", {{QStringLiteral("P"), QRect(1280, 0, 1024, 768), QRect(1280, 0, 1024, 736)},
                                                {QStringLiteral("S"), QRect(0, 0, 1280, 1024)}}};
    for (const Disposizione* d : {&kSopra, &kSinistra, &kAccanto, &kPiccoloSotto, &kPiccoloDestra}) {
        SCOPED_TRACE(d->nome);
        MDIfrm* m = avvia_su(*d);
        ASSERT_NE(m, nullptr);
        const QRect libera = d->monitor.first().libera;
        const bool piccolo = d->monitor.first().geometria.width() <= 1024;
        EXPECT_EQ(m->isMaximized(), piccolo);
        EXPECT_TRUE(libera.contains(m->frameGeometry()))
            << "its frame lies at " << testo(m->frameGeometry()) << ", the primary's free area at " << testo(libera);
        if (!piccolo) {
            // Centred as far as the frame was known before the window was
            // first shown.
            EXPECT_LE(std::abs(m->frameGeometry().center().x() - libera.center().x()), kCorniceGestore.top());
            EXPECT_LE(std::abs(m->frameGeometry().center().y() - libera.center().y()), kCorniceGestore.top());
        }
        principale->close();
        principale.reset();
    }
}

// A screen unplugged while the program runs: the main window and a dialog
// that lay on it come back inside the screen that remains; a window on that
// screen stays where it was.
TEST_F(DueSchermi, WindowsOnAScreenThatGoesComeBackOntoOneThatRemains) {
    const struct {
        const char* nome;
        const Disposizione& d;
        QPoint principale;  // where the main window's frame lies
        QPoint dialogo;     // and the About box's
        QList<Monitor> restano;
    } casi[] = {
        {"the screen beside goes", kAccanto, {1400, 100}, {1500, 200}, {kAccanto.monitor[0]}},
        {"the screen to the left goes", kSinistra, {100, 50}, {200, 100}, {kSinistra.monitor[0]}},
        {"the primary below goes", kSopra, {100, 900}, {300, 1000}, {kSopra.monitor[1]}},
        {"the screen above goes, the windows on the primary", kSopra, {100, 900}, {300, 1000}, {kSopra.monitor[0]}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        MDIfrm* m = avvia_su(c.d);
        ASSERT_NE(m, nullptr);
        porta(*m, c.principale);
        ASSERT_EQ(m->frameGeometry().topLeft(), c.principale);
        m->mnu_HelpAbout_Click();
        eventi();
        QPointer<QWidget> about = m->findChild<frmAbout*>();
        ASSERT_NE(about, nullptr);
        ASSERT_TRUE(about->isVisible());
        about->move(c.dialogo);
        eventi();
        ASSERT_EQ(about->frameGeometry().topLeft(), c.dialogo);

        piattaforma_prova::imposta_schermi(c.restano);
        eventi();
        const QRect libera = c.restano.first().libera.isEmpty() ? c.restano.first().geometria : c.restano.first().libera;
        for (const QWidget* w : {static_cast<QWidget*>(m), about.data()}) {
            SCOPED_TRACE(w->objectName().toStdString());
            if (libera.contains(QRect(w == m ? c.principale : c.dialogo, w->frameGeometry().size()))) {
                EXPECT_EQ(w->frameGeometry().topLeft(), w == m ? c.principale : c.dialogo);
            }
            EXPECT_TRUE(libera.contains(w->frameGeometry()))
                << "its frame lies at " << testo(w->frameGeometry()) << ", the free area at " << testo(libera);
        }
        principale->close();
        principale.reset();
        eventi();
    }
}

}  // namespace
