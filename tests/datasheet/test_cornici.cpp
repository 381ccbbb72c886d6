// The frames of every top-level window of the program as a window manager
// gets them: each carries the program's icon; one that has no minimise or
// maximise button carries none in its flags, keeps its size where it is a
// fixed window (so no manager maximises it), and comes back at once where a
// manager minimises it all the same (some give every dialog that button): a
// modal window never hides behind the program it blocks.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <functional>

#include "Filmato.h"
#include "Finestre.h"
#include "Logo.h"
#include "MDIfrm.h"
#include "SchedaFixture.h"
#include "frmAbout.h"
#include "frmCertificazione.h"
#include "frmConferma.h"
#include "frmCustom.h"
#include "frmDettRum.h"
#include "frmDisegno.h"
#include "frmGrafico.h"
#include "frmGraphOptions.h"
#include "frmLanguage.h"
#include "frmSoffil_info.h"
#include "frmSplash.h"
#include "frmSubset.h"
#include "frmTesto.h"
#include "frmTrasmiss.h"
#include "frmUnitsData.h"
#include "frmUserData.h"
#include "frmVcurves2.h"
#include "frm_griglia_about.h"
#include "frm_printbox.h"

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
    const Finestra finestre[] = {
        {"MDIfrm", Cornice::Principale, [&] { return new soffil::MDIfrm(st); }},
        {"frmTesto", Cornice::Principale, [] { return new soffil::frmTesto; }},
        {"frmSplash", Cornice::Fissa, [] { return new soffil::frmSplash; }},
        {"Filmato", Cornice::Fissa, [] { return new soffil::Filmato; }},
        {"frmLanguage", Cornice::Fissa, [&] { return new soffil::frmLanguage(st); }},
        {"frmUserData", Cornice::Fissa, [&] { return new soffil::frmUserData(st); }},
        {"frmUnitsData", Cornice::Fissa, [&] { return new soffil::frmUnitsData(st); }},
        {"frmGraphOptions", Cornice::Fissa, [&] { return new soffil::frmGraphOptions(st); }},
        {"frmAbout", Cornice::Fissa, [&] { return new soffil::frmAbout(st); }},
        {"frmSubset", Cornice::Estensibile, [&] { return new soffil::frmSubset(st); }},
        {"frm_griglia_about", Cornice::Estensibile, [&] { return new soffil::frm_griglia_about(st); }},
        {"frmConferma", Cornice::Fissa, [&] { return new soffil::frmConferma(st); }},
        {"frmSoffil", Cornice::Fissa, [&] { return new soffil::frmSoffil(st); }},
        {"frmDettRum", Cornice::Fissa, [] { return new soffil::frmDettRum; }},
        {"frmSoffil_info", Cornice::Fissa, [&] { return new soffil::frmSoffil_info(st, false, QStringLiteral("Exit")); }},
        {"frmCertificazione", Cornice::Fissa, [&] { return new soffil::frmCertificazione(st); }},
        {"frmCustom", Cornice::Fissa, [&] { return new soffil::frmCustom(st); }},
        {"frmDisegno", Cornice::Fissa, [&] { return new soffil::frmDisegno(st); }},
        {"frmTrasmiss", Cornice::Fissa, [&] { return new soffil::frmTrasmiss(st, QStringLiteral("SPA"), QStringLiteral("Data Sheet")); }},
        {"frmVcurves2", Cornice::Fissa, [&] { return new soffil::frmVcurves2(st, soffil::DaScheda{1, 0}); }},
        {"frmGrafico", Cornice::Fissa, [&] { return new soffil::frmGrafico(st); }},
        {"frm_printbox", Cornice::Fissa, [&] { return new soffil::frm_printbox(soffil::PaginaStampa{}, st); }},
        {"QMessageBox", Cornice::Fissa, [] { return new QMessageBox(QMessageBox::Warning, "WARNING!", "Text"); }},
    };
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
