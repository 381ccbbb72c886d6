// Every top-level window of the program on the screens it meets, in every
// language: its frame opens inside the screen's free area, and each of its
// buttons can be reached (in view, or by scrolling the window's content where
// the window had to be cut). Where a window fits it opens as it is.
#include <QApplication>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "Filmato.h"
#include "Finestre.h"
#include "SchedaFixture.h"
#include "SchermiProva.h"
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

class FinestreSchermi : public fixture::Scheda, public ::testing::WithParamInterface<fixture::Schermo> {
protected:
    void SetUp() override {
        sullo_schermo = fixture::schermo_di_prova(GetParam());
        fixture::Scheda::SetUp();
    }
    bool sullo_schermo = false;
};

struct Finestra {
    const char* nome;
    std::function<QWidget*()> crea;
};

TEST_P(FinestreSchermi, EveryWindowOpensWholeWithItsButtonsWithinReach) {
    if (!sullo_schermo) GTEST_SKIP() << "this process's screen is another's; CTest runs each test alone";
    const fixture::Schermo& schermo = GetParam();
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(schermo.larghezza, schermo.altezza));
    const bool grande = schermo.larghezza >= 1280;
    soffil::prepara_applicazione();
    ASSERT_TRUE(scegli_ventola(QStringLiteral("CBR 400 S")));
    const soffil::FanRecord ventola = seleziona_ventola(QStringLiteral("CBR-S"), QStringLiteral("CBR 400 S"));
    carica_curve_scheda(ventola);
    auto& st = s;
    const Finestra finestre[] = {
        {"frmTesto", [] { return new soffil::frmTesto; }},
        {"frmSplash", [] { return new soffil::frmSplash; }},
        {"Filmato", [] { return new soffil::Filmato; }},
        {"frmLanguage", [&] { return new soffil::frmLanguage(st); }},
        {"frmUserData", [&] { return new soffil::frmUserData(st); }},
        {"frmUnitsData", [&] { return new soffil::frmUnitsData(st); }},
        {"frmGraphOptions", [&] { return new soffil::frmGraphOptions(st); }},
        {"frmAbout", [&] { return new soffil::frmAbout(st); }},
        {"frmSubset", [&] { return new soffil::frmSubset(st); }},
        {"frm_griglia_about", [&] { return new soffil::frm_griglia_about(st); }},
        {"frmConferma", [&] { return new soffil::frmConferma(st); }},
        {"frmSoffil", [&] { return new soffil::frmSoffil(st); }},
        {"frmDettRum", [] { return new soffil::frmDettRum; }},
        {"frmSoffil_info", [&] { return new soffil::frmSoffil_info(st, false, QStringLiteral("Exit")); }},
        {"frmCertificazione", [&] { return new soffil::frmCertificazione(st); }},
        {"frmCustom", [&] { return new soffil::frmCustom(st); }},
        {"frmDisegno", [&] { return new soffil::frmDisegno(st); }},
        {"frmTrasmiss", [&] { return new soffil::frmTrasmiss(st, QStringLiteral("SPA"), QStringLiteral("FAN TYPE")); }},
        {"frmVcurves2", [&] { return new soffil::frmVcurves2(st, soffil::DaScheda{1, 0}); }},
        {"frmGrafico", [&] { return new soffil::frmGrafico(st); }},
        {"frm_printbox", [&] { return new soffil::frm_printbox(soffil::PaginaStampa{}, st); }},
        {"QMessageBox", [] { return new QMessageBox(QMessageBox::Warning, "WARNING!", "Text"); }},
    };
    const QRect libera = QGuiApplication::primaryScreen()->availableGeometry();
    for (int lingua = 1; lingua <= 5; ++lingua) {
        this->lingua(lingua);
        for (const Finestra& f : finestre) {
            SCOPED_TRACE(testing::Message() << schermo.nome << " language " << lingua << " " << f.nome);
            std::unique_ptr<QWidget> w(f.crea());
            soffil::centra_form(w.get());
            const QSize propria = w->size();
            w->show();
            QApplication::processEvents();
            const QRect cornice = w->frameGeometry();
            EXPECT_TRUE(libera.contains(cornice))
                << cornice.x() << "," << cornice.y() << " " << cornice.width() << "x" << cornice.height();
            fixture::pulsanti_raggiungibili(w.get());
            // A message box takes its size as it shows.
            if (!qobject_cast<QMessageBox*>(w.get())) {
                const QSize intera = propria + (cornice.size() - w->size());
                if (intera.width() <= libera.width() && intera.height() <= libera.height()) {
                    EXPECT_EQ(w->size(), propria);
                    EXPECT_EQ(soffil::scorrimento(w.get()), nullptr);
                } else {
                    EXPECT_NE(w->size(), propria);
                }
            }
            if (grande) {
                EXPECT_EQ(soffil::scorrimento(w.get()), nullptr);
            }
            // Shown again, it opens the same way.
            const QSize prima = w->size();
            w->hide();
            w->show();
            QApplication::processEvents();
            EXPECT_TRUE(libera.contains(w->frameGeometry()));
            EXPECT_EQ(w->size(), prima);
            fixture::pulsanti_raggiungibili(w.get());
        }
    }
    // The data sheet is wider than 800 pixels: there it scrolls, every
    // button within reach.
    if (schermo.larghezza == 800) {
        soffil::frmSoffil scheda(st);
        scheda.show();
        QApplication::processEvents();
        QScrollArea* scorre = soffil::scorrimento(&scheda);
        ASSERT_NE(scorre, nullptr);
        EXPECT_GT(scorre->horizontalScrollBar()->maximum(), 0);
        EXPECT_TRUE(libera.contains(scheda.frameGeometry()));
        fixture::pulsanti_raggiungibili(&scheda);
    }
}

INSTANTIATE_TEST_SUITE_P(Schermi, FinestreSchermi, ::testing::ValuesIn(fixture::kSchermi), fixture::NomeSchermo());

}  // namespace
