// The main window and its child windows on the screens the program meets, in
// every language: at start the main window holds every child window whole at
// the place the cascade of its command gives it (the screen allowing); on a
// screen too small for that, a child window opens inside the area, its content
// scrolling, every button within reach. The user's size of the main window
// stays whatever window a command brings up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>

#include <filesystem>
#include <map>

#include "AppQt.h"
#include "ArchiveFixture.h"
#include "Finestre.h"
#include "Global.h"
#include "Impostazioni.h"
#include "MDIfrm.h"
#include "Programma.h"
#include "ProgrammaSuSchermo.h"
#include "SchermiProva.h"
#include "Servizi.h"
#include "frmExplore.h"
#include "frmOrdine.h"
#include "frmSelezione.h"

using namespace soffil;
namespace fs = std::filesystem;

namespace {

class FiglieSchermi : public fixture::ProgrammaSuSchermo {};

QMdiSubWindow* cornice(QWidget* figlia) {
    for (QWidget* w = figlia; w; w = w->parentWidget())
        if (auto* f = qobject_cast<QMdiSubWindow*>(w)) return f;
    return nullptr;
}

// Every child window shown lies inside the area's view: the area shows no
// scroll bars.
void dentro_area(const MDIfrm& m) {
    const QRect vista = m.area->viewport()->rect();
    for (QMdiSubWindow* f : m.area->subWindowList()) {
        if (!f->isVisible()) continue;
        EXPECT_TRUE(vista.contains(f->geometry()))
            << f->widget()->objectName().toStdString() << " at " << f->x() << "," << f->y() << " " << f->width()
            << "x" << f->height() << " in " << vista.width() << "x" << vista.height();
    }
    EXPECT_EQ(m.area->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(m.area->verticalScrollBar()->maximum(), 0);
}

TEST_P(FiglieSchermi, EveryChildWindowOpensInsideTheAreaInEveryLanguage) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    const fixture::Schermo& schermo = GetParam();
    // 1280 x 1024 starts in the normal state, the smaller screens maximised.
    const bool grande = schermo.larghezza >= 1280;
    prepara_applicazione();
    for (int lingua = 1; lingua <= 5; ++lingua) {
        SCOPED_TRACE(testing::Message() << schermo.nome << " language " << lingua);
        const auto principale = avvia(lingua);
        ASSERT_NE(principale, nullptr);
        MDIfrm& m = *principale;
        std::map<QWidget*, QSize> proprie;
        for (QWidget* w : {static_cast<QWidget*>(m.catalogo()), static_cast<QWidget*>(m.selezione()),
                           static_cast<QWidget*>(m.ordine())})
            proprie[w] = cornice(w)->size();
        m.show();
        QApplication::processEvents();
        EXPECT_EQ(m.isMaximized(), !grande);
        EXPECT_TRUE(m.screen()->availableGeometry().contains(m.frameGeometry()));
        dentro_area(m);

        const struct {
            const char* nome;
            void (MDIfrm::*comando)();
            QWidget* figlia;
        } comandi[] = {{"Selection", &MDIfrm::mnu_Scelta_Click, m.selezione()},
                       {"Order", &MDIfrm::mnu_Ordine_Click, m.ordine()},
                       {"Catalog", &MDIfrm::mnu_Catalogo_Click, m.catalogo()}};
        for (const auto& c : comandi) {
            SCOPED_TRACE(c.nome);
            (m.*c.comando)();
            QApplication::processEvents();
            QMdiSubWindow* davanti = cornice(c.figlia);
            ASSERT_NE(davanti, nullptr);
            EXPECT_EQ(m.area->activeSubWindow(), davanti);
            dentro_area(m);
            fixture::pulsanti_raggiungibili(c.figlia);
            const QSize vista = m.area->viewport()->size();
            const QSize propria = proprie[c.figlia];
            const int passo = MDIfrm::passo_cascata(davanti);
            if (propria.width() + 2 * passo <= vista.width() && propria.height() + 2 * passo <= vista.height()) {
                // Whole at its own size, last in the cascade: one step
                // further down and right than the window before it.
                EXPECT_EQ(davanti->size(), propria);
                EXPECT_EQ(scorrimento(c.figlia), nullptr);
                EXPECT_EQ(davanti->pos(), QPoint(2 * passo, 2 * passo));
            } else if (propria.width() <= vista.width() && propria.height() <= vista.height()) {
                // Whole at its own size, moved in from its place.
                EXPECT_EQ(davanti->size(), propria);
                EXPECT_EQ(scorrimento(c.figlia), nullptr);
            } else {
                EXPECT_NE(davanti->size(), propria);
            }
            // The screen allowing, the main window holds every child
            // window at its place.
            if (grande) {
                EXPECT_EQ(davanti->pos(), QPoint(2 * passo, 2 * passo));
            }
        }

        // The user's size stays, whatever window a command brings up.
        m.showNormal();
        QApplication::processEvents();
        const QSize utente(560, 400);
        m.resize(utente);
        QApplication::processEvents();
        for (const auto& c : comandi) {
            (m.*c.comando)();
            QApplication::processEvents();
            EXPECT_EQ(m.size(), utente) << c.nome;
        }
        m.close();
    }
}

INSTANTIATE_TEST_SUITE_P(Schermi, FiglieSchermi, ::testing::ValuesIn(fixture::kSchermi), fixture::NomeSchermo());

}  // namespace
