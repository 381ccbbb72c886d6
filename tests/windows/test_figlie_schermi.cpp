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
#include <QMouseEvent>
#include <QScreen>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "AppQt.h"
#include "ArchiveFixture.h"
#include "Finestre.h"
#include "GestoreFinestre.h"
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
using fixture::eventi;
namespace fs = std::filesystem;

namespace {

class FiglieSchermi : public fixture::ProgrammaSuSchermo {};

QMdiSubWindow* cornice(QWidget* figlia) {
    for (QWidget* w = figlia; w; w = w->parentWidget())
        if (auto* f = qobject_cast<QMdiSubWindow*>(w)) return f;
    return nullptr;
}

// The main window's frame on the screen, every child window shown inside
// the area's view: the area shows no scroll bars.
void dentro_area(const MDIfrm& m) {
    for (const fixture::FuoriPosto& f : fixture::fuori_posto(m))
        ADD_FAILURE() << f.finestra.toStdString() << ": " << f.cosa;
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

// The screens whose main window's area the user changes: 800 x 600 and
// 1024 x 768 start maximised, 1280 x 800 in the normal state.
constexpr fixture::Schermo kSchermiArea[] = {{"800x600", 800, 600}, {"1024x768", 1024, 768}, {"1280x800", 1280, 800}};

class AreaCambiata : public fixture::ProgrammaSuSchermo {
protected:
    void SetUp() override {
        ProgrammaSuSchermo::SetUp();
        if (sullo_schermo) prepara_applicazione();
    }
    // Started and shown as the window manager shows it.
    std::unique_ptr<MDIfrm> mostra() {
        auto m = avvia(2);
        if (m) fixture::mostra_dal_gestore(*m);
        return m;
    }
};

// The commands that bring a child window up, and with it cascade the others.
// What must hold after the main window's maximise, restore and resize is
// tested over every child window of the program's list, in every language
// (the every-window test).
struct Comando {
    const char* nome;
    void (MDIfrm::*comando)();
};
constexpr Comando kComandi[] = {{"Catalog", &MDIfrm::mnu_Catalogo_Click},
                                {"Selection", &MDIfrm::mnu_Scelta_Click},
                                {"Order", &MDIfrm::mnu_Ordine_Click},
                                {"Info", &MDIfrm::mnu_WebInfo_Click}};

// The user's size of a child window stays through the main window's changes
// of size: the window shrinks (its content scrolling) and moves into a
// smaller area, and takes his size back when the area has room again.
TEST_P(AreaCambiata, AWindowTheUserSizedKeepsHisSizeAsFarAsTheAreaAllows) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    // The catalogue keeps its size: its frame has no sizing border.
    for (const Comando& c : {kComandi[1], kComandi[2]}) {
        SCOPED_TRACE(testing::Message() << GetParam().nome << ", " << c.nome);
        const auto m = mostra();
        ASSERT_NE(m, nullptr);
        m->showNormal();
        eventi();
        m->resize(m->screen()->availableGeometry().size() * 9 / 10);
        eventi();
        (m.get()->*c.comando)();
        eventi();
        QMdiSubWindow* f = m->area->activeSubWindow();
        ASSERT_NE(f, nullptr);
        // The user drags its bottom right corner up and left.
        const QSize prima = f->size();
        const QPoint angolo(f->width() - 2, f->height() - 2);
        for (const auto& [tipo, p, pulsanti] :
             {std::tuple{QEvent::MouseMove, angolo, Qt::MouseButtons(Qt::NoButton)},
              std::tuple{QEvent::MouseButtonPress, angolo, Qt::MouseButtons(Qt::LeftButton)},
              std::tuple{QEvent::MouseMove, angolo - QPoint(30, 20), Qt::MouseButtons(Qt::LeftButton)},
              std::tuple{QEvent::MouseButtonRelease, angolo - QPoint(30, 20), Qt::MouseButtons(Qt::NoButton)}}) {
            QMouseEvent e(tipo, p, f->mapToGlobal(p),
                          tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, pulsanti, Qt::NoModifier);
            QApplication::sendEvent(f, &e);
        }
        eventi();
        const QSize utente = f->size();
        ASSERT_NE(utente, prima) << "not sized";
        ASSERT_TRUE(m->area->viewport()->rect().contains(f->geometry()));
        m->resize(400, 300);
        eventi();
        dentro_area(*m);
        EXPECT_EQ(f->size(), utente.boundedTo(m->area->viewport()->size()));
        m->resize(m->screen()->availableGeometry().size() * 9 / 10);
        eventi();
        dentro_area(*m);
        EXPECT_EQ(f->size(), utente);
        m->close();
    }
}

// The cascade of every command gives each window its own place, one step
// further down and right than the window behind it, every title bar showing:
// the information page too, and on a screen where the windows do not fit
// there at their own size. A window that would scroll at its step, but
// that the area holds whole, lies whole nearer the top left corner; of the
// title bar behind it half a step still shows, at its left or along its top.
TEST_P(AreaCambiata, EveryCascadedWindowHasItsOwnPlaceAndItsTitleBarShows) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    for (const bool informazioni : {false, true}) {
        for (const Comando& c : {kComandi[0], kComandi[1], kComandi[2]}) {
            SCOPED_TRACE(testing::Message() << GetParam().nome << ", " << c.nome
                                            << (informazioni ? " after Info" : ""));
            const auto m = mostra();
            ASSERT_NE(m, nullptr);
            if (informazioni) m->mnu_WebInfo_Click();
            (m.get()->*c.comando)();
            eventi();
            dentro_area(*m);
            QList<QMdiSubWindow*> pila;
            for (QMdiSubWindow* f : m->area->subWindowList(QMdiArea::StackingOrder))
                if (f->isVisible()) pila.append(f);
            ASSERT_EQ(pila.size(), informazioni ? 4 : 3);
            for (qsizetype i = 0; i < pila.size(); ++i) {
                const int passo = MDIfrm::passo_cascata(pila[i]);
                const int titolo = passo - 4;
                const QRect barra(pila[i]->x(), pila[i]->y(), pila[i]->width(), titolo);
                QRegion mostrata(barra);
                for (qsizetype j = i + 1; j < pila.size(); ++j) mostrata -= pila[j]->geometry();
                const auto mostra = [&](const QRect& parte) { return QRegion(parte).subtracted(mostrata).isEmpty(); };
                if (!mostra(QRect(barra.topLeft(), QSize(passo / 2, titolo))) &&
                    !mostra(QRect(barra.topLeft(), QSize(barra.width(), passo / 2))))
                    ADD_FAILURE() << pila[i]->widget()->objectName().toStdString() << "'s title bar at " << barra.x()
                                  << "," << barra.y() << " is hidden by the windows in front of it";
                // Above its step only to lie whole.
                if (i > 0 && pila[i]->y() < pila[i - 1]->y() + passo && scorrimento(pila[i]->widget()))
                    ADD_FAILURE() << pila[i]->widget()->objectName().toStdString() << " at " << pila[i]->x() << ","
                                  << pila[i]->y() << ", above its step, is not whole: its content scrolls";
            }
            m->close();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SchermiArea, AreaCambiata, ::testing::ValuesIn(kSchermiArea), fixture::NomeSchermo());

}  // namespace
