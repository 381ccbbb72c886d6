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

#include "FinestreProgramma.h"
#include "Finestre.h"
#include "SchedaFixture.h"
#include "SchermiProva.h"

namespace {

class FinestreSchermi : public fixture::Scheda, public ::testing::WithParamInterface<fixture::Schermo> {
protected:
    void SetUp() override {
        sullo_schermo = fixture::schermo_di_prova(GetParam());
        fixture::Scheda::SetUp();
    }
    bool sullo_schermo = false;
};

TEST_P(FinestreSchermi, EveryWindowOpensWholeWithItsButtonsWithinReach) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    const fixture::Schermo& schermo = GetParam();
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(schermo.larghezza, schermo.altezza));
    const bool grande = schermo.larghezza >= 1280;
    soffil::prepara_applicazione();
    ASSERT_TRUE(scegli_ventola(QStringLiteral("CBR 400 S")));
    const soffil::FanRecord ventola = seleziona_ventola(QStringLiteral("CBR-S"), QStringLiteral("CBR 400 S"));
    carica_curve_scheda(ventola);
    const auto finestre = fixture::finestre_programma(s);
    const QRect libera = QGuiApplication::primaryScreen()->availableGeometry();
    for (int lingua = 1; lingua <= 5; ++lingua) {
        this->lingua(lingua);
        for (const fixture::FinestraProgramma& f : finestre) {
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
        soffil::frmSoffil scheda(s);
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
