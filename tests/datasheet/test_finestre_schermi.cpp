// Every top-level window of the program on the screens it meets, in every
// language: its frame opens inside the screen's free area, and each of its
// buttons can be reached (in view, or by scrolling the window's content where
// the window had to be cut). Where a window fits it opens as it is.
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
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
    // The program set up as at its start, with a demo fan's data sheet open.
    void apri_ventola() {
        soffil::prepara_applicazione();
        ASSERT_TRUE(scegli_ventola(QStringLiteral("CBR 400 S")));
        carica_curve_scheda(seleziona_ventola(QStringLiteral("CBR-S"), QStringLiteral("CBR 400 S")));
    }
    bool sullo_schermo = false;
};

TEST_P(FinestreSchermi, EveryWindowOpensWholeWithItsButtonsWithinReach) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    const fixture::Schermo& schermo = GetParam();
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(schermo.larghezza, schermo.altezza));
    const bool grande = schermo.larghezza >= 1280;
    ASSERT_NO_FATAL_FAILURE(apri_ventola());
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
                    // As it is; a window whose title needs more than the
                    // screen is as wide as the screen, its frame known once
                    // shown.
                    if (w->frameGeometry().width() == libera.width() && w->width() > propria.width()) {
                        EXPECT_EQ(w->height(), propria.height());
                    } else {
                        EXPECT_EQ(w->size(), propria);
                    }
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
    // The data sheet, the widest window, opens whole on 800 pixels too.
    if (schermo.larghezza == 800) {
        soffil::frmSoffil scheda(s);
        scheda.show();
        QApplication::processEvents();
        EXPECT_EQ(soffil::scorrimento(&scheda), nullptr);
        EXPECT_TRUE(libera.contains(scheda.frameGeometry()));
        fixture::pulsanti_raggiungibili(&scheda);
    }
}

// The width a window manager's title bar needs to show a title whole: the
// title in the program's font made bold and a fifth larger, as title bars
// draw it, beside the window's icon and the frame's buttons with their
// padding, 120 pixels in all.
int larghezza_barra(const QString& titolo) {
    QFont f = QApplication::font();
    f.setBold(true);
    if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * 1.2);
    else f.setPixelSize(f.pixelSize() * 6 / 5);
    return QFontMetrics(f).horizontalAdvance(titolo) + 120;
}

// Every dialog of the program with a title (its own dialogs, the busy
// indicator and the message boxes), in every language, shows as wide as its
// title needs in the
// title bar; where the screen's free area is narrower (a custom language's
// long title), as wide as that area less the frame's side borders (4 pixels
// each before a window manager tells its own), its frame inside the area.
TEST_P(FinestreSchermi, EveryDialogIsAsWideAsItsTitleNeeds) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    ASSERT_NO_FATAL_FAILURE(apri_ventola());
    const auto finestre = fixture::finestre_programma(s);
    const QRect libera = QGuiApplication::primaryScreen()->availableGeometry();
    const auto guarda = [&](const fixture::FinestraProgramma& f) {
        std::unique_ptr<QWidget> w(f.crea());
        if (w->windowType() != Qt::Dialog) return false;
        // A message box shows as the services show it; any other dialog as
        // its command shows it.
        if (!qobject_cast<QMessageBox*>(w.get())) soffil::centra_form(w.get());
        w->show();
        QApplication::processEvents();
        // The information window shows no title.
        const QString titolo = w->windowTitle();
        if (titolo.isEmpty()) return false;
        const int bordi = std::max(8, w->frameGeometry().width() - w->width());
        EXPECT_GE(w->width(), std::min(larghezza_barra(titolo), libera.width() - bordi))
            << titolo.toStdString() << ", " << larghezza_barra(titolo) << " pixels";
        EXPECT_TRUE(libera.contains(w->frameGeometry()));
        return true;
    };
    int dialoghi = 0;
    for (int lingua = 1; lingua <= 5; ++lingua) {
        this->lingua(lingua);
        dialoghi = 0;
        for (const fixture::FinestraProgramma& f : finestre) {
            SCOPED_TRACE(testing::Message() << "language " << lingua << " " << f.nome);
            if (guarda(f)) ++dialoghi;
        }
    }
    EXPECT_GE(dialoghi, 15);
    // Titles longer than any screen is wide, as a custom language may have
    // them: a dialog placed by hand at a fixed size, one whose layout fixes
    // its size, one the user may size.
    const QString lungo = QStringLiteral("Benutzerdaten f\u00FCr die Riemenauslegung ").repeated(8);
    s.testi.testi_custom[-1] = lungo;
    s.testi.testi_opzioni_stampa[-1] = lungo;
    s.testi.testi_conferma[-1] = lungo;
    int lunghi = 0;
    for (const fixture::FinestraProgramma& f : finestre)
        for (const char* nome : {"frmCustom", "frm_printbox", "frmConferma"})
            if (f.nome.rfind(nome, 0) == 0) {
                SCOPED_TRACE(testing::Message() << f.nome << ", a title longer than the screen");
                if (guarda(f)) ++lunghi;
            }
    EXPECT_EQ(lunghi, 4);
}

INSTANTIATE_TEST_SUITE_P(Schermi, FinestreSchermi, ::testing::ValuesIn(fixture::kSchermi), fixture::NomeSchermo());

}  // namespace
