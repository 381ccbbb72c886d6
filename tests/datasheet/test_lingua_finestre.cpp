// The windows that stay open through a change of language (the catalogue,
// the selection and the offer request; the list and the data sheet with its
// windows are modal, so the language menu cannot be reached while they are
// open) on the screens the program meets: after the change, made through the
// language dialog, each lays itself out as on a fresh start in the new
// language followed by the same commands (its frame, captions, frames and
// column widths), every column of
// its grids inside the grid's view, every grid and frame inside its
// container, no caption cut. In the five languages and a custom language file.
// A window that the user sized keeps his size, grown only where the new
// language needs more room; maximised, minimised and restored it is no more
// sized by him than before.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComplex>
#include <QStyleOptionTitleBar>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AppQt.h"
#include "ArchiveFixture.h"
#include "Finestre.h"
#include "GestoreFinestre.h"
#include "Global.h"
#include "Impostazioni.h"
#include "MDIfrm.h"
#include "Notifiche.h"
#include "Programma.h"
#include "ProgrammaSuSchermo.h"
#include "SchermiProva.h"
#include "Servizi.h"
#include "TestiInteri.h"
#include "frmExplore.h"
#include "frmLanguage.h"
#include "frmOrdine.h"
#include "frmSelezione.h"

using namespace soffil;
namespace fs = std::filesystem;

namespace {

class LinguaFinestre : public fixture::ProgrammaSuSchermo {
protected:
    // Started and shown, as the user meets it.
    std::unique_ptr<MDIfrm> avvia(int lingua) {
        auto m = ProgrammaSuSchermo::avvia(lingua);
        if (!m) return m;
        m->show();
        QApplication::processEvents();
        return m;
    }
    // The user picks another language in the language dialog.
    void scegli_lingua(int lingua) {
        avvio->avvio_in_corso = false;
        frmLanguage dialogo(*avvio);
        dialogo.Option1_Click(lingua - 1);
        dialogo.Command1_Click();
        EXPECT_EQ(avvio->lingua, lingua);
        QApplication::processEvents();
    }
};

QMdiSubWindow* cornice(QWidget* figlia) {
    for (QWidget* w = figlia; w; w = w->parentWidget())
        if (auto* f = qobject_cast<QMdiSubWindow*>(w)) return f;
    return nullptr;
}

// How a child window is laid out: its frame's size (its content scrolling
// or not), the captions of its
// controls, the place of its frames and grids, the widths of their columns.
struct Disegno {
    std::string cornice;
    std::map<std::string, std::string> voci;
    bool operator==(const Disegno&) const = default;
};

Disegno disegno(QWidget* finestra) {
    Disegno d;
    const QSize f = cornice(finestra)->size();
    d.cornice = std::to_string(f.width()) + "x" + std::to_string(f.height()) +
                (scorrimento(finestra) ? " scrolling" : "");
    const auto voce = [&](const QWidget* w, const char* cosa, const QString& valore) {
        d.voci[w->objectName().toStdString() + " " + cosa] = valore.toStdString();
    };
    const auto posto = [&](const QWidget* w) {
        const QRect r(w->mapTo(finestra, QPoint(0, 0)), w->size());
        voce(w, "at", QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
    };
    for (const QWidget* w : finestra->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(finestra) || w->objectName().isEmpty()) continue;
        if (auto* l = qobject_cast<const QLabel*>(w)) voce(w, "text", l->text());
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) voce(w, "text", b->text());
        if (auto* g = qobject_cast<const QGroupBox*>(w)) {
            voce(w, "title", g->title());
            posto(w);
        }
        if (auto* v = qobject_cast<const QAbstractItemView*>(w)) {
            posto(w);
            const QHeaderView* h = nullptr;
            if (auto* t = qobject_cast<const QTableView*>(v)) h = t->horizontalHeader();
            if (auto* t = qobject_cast<const QTreeView*>(v)) h = t->header();
            QStringList colonne;
            for (int c = 0; h && c < h->count(); ++c) colonne << QString::number(h->sectionSize(c));
            voce(w, "columns", colonne.join(QLatin1Char(' ')));
        }
    }
    return d;
}

// Every column of the window's grids inside the grid's view (no last column
// cut), every grid and frame inside the control that holds it (no border
// hidden), no caption cut.
void disposta_intera(QWidget* finestra) {
    for (const QWidget* w : finestra->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(finestra)) continue;
        const std::string nome = w->objectName().toStdString();
        if (qobject_cast<const QGroupBox*>(w) || qobject_cast<const QAbstractItemView*>(w)) {
            const QWidget* p = w->parentWidget();
            EXPECT_TRUE(p->rect().contains(w->geometry()))
                << nome << " " << w->x() << "," << w->y() << " " << w->width() << "x" << w->height() << " in "
                << p->objectName().toStdString() << " " << p->width() << "x" << p->height();
        }
        if (auto* t = qobject_cast<const QTableView*>(w)) {
            const QHeaderView* h = t->horizontalHeader();
            int colonne = 0;
            for (int c = 0; c < h->count(); ++c)
                if (!h->isSectionHidden(c)) colonne += h->sectionSize(c);
            EXPECT_LE(colonne, t->viewport()->width()) << nome;
        }
    }
    for (const std::string& t : fixture::testi_tagliati(*finestra, false)) ADD_FAILURE() << "cut: " << t;
}

TEST_P(LinguaFinestre, OpenWindowsLayThemselvesOutAsOnAFreshStartInTheNewLanguage) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    prepara_applicazione();
    ASSERT_FALSE(fixture::file_lingua_custom(cartella_programma).isEmpty());
    const auto figlie = [](MDIfrm& m) {
        return std::vector<std::pair<const char*, QWidget*>>{
            {"catalogue", m.catalogo()}, {"selection", m.selezione()}, {"offer request", m.ordine()}};
    };
    // Each language reached from another whose captions differ in length.
    const std::pair<int, int> cambi[] = {{2, 1}, {1, 2}, {2, 3}, {2, 4}, {3, 4}, {4, 5}, {1, 5}, {2, kLinguaCustom}};
    // The windows open at the change, or hidden by Close All and brought back by their commands after it.
    for (const bool nascoste : {false, true}) {
        for (const auto& [da, a] : cambi) {
            SCOPED_TRACE(testing::Message() << GetParam().nome << ", language " << da << " to " << a
                                            << (nascoste ? ", windows hidden" : ", windows open"));
            // The commands of the user, in the language of the start or with
            // a change of language among them.
            const auto comandi = [nascoste](MDIfrm& m, const std::function<void()>& cambio) {
                m.mnu_Ordine_Click();
                QApplication::processEvents();
                if (nascoste) m.mnu_CloseAll_Click();
                cambio();
                if (nascoste) {
                    m.mnu_Scelta_Click();
                    m.mnu_Ordine_Click();
                    m.mnu_Catalogo_Click();
                    QApplication::processEvents();
                }
            };
            std::map<std::string, Disegno> nuovo;
            {
                const auto m = avvia(a);
                ASSERT_NE(m, nullptr);
                comandi(*m, [] {});
                for (const auto& [nome, w] : figlie(*m)) nuovo[nome] = disegno(w);
                m->close();
            }
            const auto m = avvia(da);
            ASSERT_NE(m, nullptr);
            comandi(*m, [&] {
                avvio->avvio_in_corso = false;
                frmLanguage dialogo(*avvio);
                dialogo.Option1_Click(a - 1);
                dialogo.Command1_Click();
                EXPECT_EQ(avvio->lingua, a);
                QApplication::processEvents();
            });
            ASSERT_EQ(avvio->lingua, a);
            for (const auto& [nome, w] : figlie(*m)) {
                SCOPED_TRACE(nome);
                QMdiSubWindow* f = cornice(w);
                ASSERT_NE(f, nullptr);
                EXPECT_TRUE(f->isVisible());
                const Disegno d = disegno(w);
                EXPECT_EQ(d.cornice, nuovo[nome].cornice);
                for (const auto& [chi, valore] : nuovo[nome].voci)
                    EXPECT_EQ(d.voci.count(chi) ? d.voci.at(chi) : "(none)", valore) << chi;
                disposta_intera(w);
                fixture::pulsanti_raggiungibili(w);
            }
            m->close();
        }
    }
}

// The user drags the bottom right corner of child window f by spostamento
// with the mouse.
void trascina_angolo(QMdiSubWindow* f, QPoint spostamento) {
    const auto topo = [f](QEvent::Type tipo, QPoint p, Qt::MouseButton pulsante, Qt::MouseButtons premuti) {
        QMouseEvent e(tipo, p, f->mapToGlobal(p), pulsante, premuti, Qt::NoModifier);
        QApplication::sendEvent(f, &e);
    };
    const QPoint angolo(f->width() - 2, f->height() - 2);
    // The pointer comes over the corner, then drags it.
    topo(QEvent::MouseMove, angolo, Qt::NoButton, Qt::NoButton);
    topo(QEvent::MouseButtonPress, angolo, Qt::LeftButton, Qt::LeftButton);
    topo(QEvent::MouseMove, angolo + spostamento, Qt::NoButton, Qt::LeftButton);
    topo(QEvent::MouseButtonRelease, angolo + spostamento, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
}

// A window that the user sized keeps his size through a change of language,
// larger only where its content in the new language needs more room, and
// stays inside the area at its place.
TEST_P(LinguaFinestre, AWindowTheUserSizedKeepsItsSizeGrownOnlyWhereTheNewLanguageNeedsIt) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    prepara_applicazione();
    ASSERT_FALSE(fixture::file_lingua_custom(cartella_programma).isEmpty());
    struct Caso {
        const char* finestra;
        int da, a;
        QPoint trascina;  // the user's drag of the corner
    };
    // As small as the window goes.
    const QPoint piu_piccola(-3000, -3000);
    const Caso casi[] = {
        {"selection", 2, 1, {108, 40}},         {"offer request", 2, 1, {59, 40}},
        {"selection", 1, 2, {60, 30}},          {"selection", 2, 4, {-40, -20}},
        {"selection", 2, 1, piu_piccola},       {"selection", 1, 2, piu_piccola},
        {"selection", 2, 5, piu_piccola},       {"offer request", 2, 1, piu_piccola},
        {"offer request", 5, 2, piu_piccola},   {"offer request", 2, kLinguaCustom, piu_piccola},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << GetParam().nome << ", " << c.finestra << ", language " << c.da << " to "
                                        << c.a << ", dragged by " << c.trascina.x() << "," << c.trascina.y());
        const auto m = avvia(c.da);
        ASSERT_NE(m, nullptr);
        m->mnu_Ordine_Click();
        QWidget* w = std::string(c.finestra) == "selection" ? static_cast<QWidget*>(m->selezione()) : m->ordine();
        QMdiSubWindow* f = cornice(w);
        ASSERT_NE(f, nullptr);
        m->area->setActiveSubWindow(f);
        QApplication::processEvents();
        const QRect vista(QPoint(0, 0), m->area->maximumViewportSize());
        // No further than the area: the pointer stays on it. A window whose
        // content scrolls already goes as small as the user likes: he takes
        // a little off it.
        const QPoint spazio = vista.bottomRight() - f->geometry().bottomRight();
        QPoint trascina(std::min(c.trascina.x(), spazio.x()), std::min(c.trascina.y(), spazio.y()));
        if (scorrimento(w) && trascina == piu_piccola) trascina = QPoint(-100, -60);
        const QSize prima = f->size();
        trascina_angolo(f, trascina);
        const QRect utente = f->geometry();
        if (trascina.x() != 0 && trascina.y() != 0) {
            ASSERT_NE(utente.size(), prima) << "not sized";
        }

        avvio->avvio_in_corso = false;
        frmLanguage dialogo(*avvio);
        dialogo.Option1_Click(c.a - 1);
        dialogo.Command1_Click();
        ASSERT_EQ(avvio->lingua, c.a);
        QApplication::processEvents();

        const QSize serve = scorrimento(w) ? QSize(0, 0) : f->minimumSizeHint();
        const QSize attesa = utente.size().expandedTo(serve).boundedTo(vista.size());
        EXPECT_EQ(f->size(), attesa) << "the user's " << utente.width() << "x" << utente.height() << ", needed "
                                     << serve.width() << "x" << serve.height() << ", now " << f->width() << "x"
                                     << f->height();
        EXPECT_TRUE(vista.contains(f->geometry()));
        if (vista.contains(QRect(utente.topLeft(), attesa))) {
            EXPECT_EQ(f->pos(), utente.topLeft());
        }
        disposta_intera(w);
        fixture::pulsanti_raggiungibili(w);
        m->close();
    }
}

// A child window of the main window as the main window makes one, in the
// frame every child window starts with (minimise, maximise and close buttons),
// small enough for the window area of every screen: its one caption is the
// names of two menu commands in the language in force, so its own size
// follows the language. Its caption changes before the main window lays it
// out again, as with the program's own windows.
QMdiSubWindow* figlia_piccola(MDIfrm& m, const Stato& s) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("piccola"));
    w->setWindowTitle(QStringLiteral("Soffil"));
    auto* testo = new QLabel(w);
    testo->setObjectName(QStringLiteral("testo"));
    (new QVBoxLayout(w))->addWidget(testo);
    const auto didascalia = [testo, &s] {
        testo->setText(s.testi.testi_menu[2] + QLatin1Char(' ') + s.testi.testi_menu[3]);
    };
    didascalia();
    QObject::connect(&Notifiche::istanza(), &Notifiche::testi_cambiati, testo, didascalia);
    m.aggiungi_figlia(w);
    QApplication::processEvents();
    return cornice(w);
}

// A cascade (an Open command, the Info command too) gives every window its
// own size again: a window the user had sized then lays itself out at a
// change of language as one he never sized, and keeps no size that a wider
// language gave it. The selection and offer-request windows are larger than
// the area of a small screen, and there take the area's size sized or not; a
// small window shows it on every screen.
TEST_P(LinguaFinestre, AfterACascadeAWindowOnceSizedLaysItselfOutAsOneNeverSized) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    prepara_applicazione();
    const std::pair<const char*, void (MDIfrm::*)()> comandi[] = {{"Order", &MDIfrm::mnu_Ordine_Click},
                                                                  {"Info", &MDIfrm::mnu_WebInfo_Click}};
    for (const auto& [comando, cascata] : comandi) {
        for (const std::string finestra : {"selection", "offer request", "small window"}) {
            SCOPED_TRACE(testing::Message() << GetParam().nome << ", " << finestra << ", cascaded by " << comando);
            // English, the cascade, then German, Italian, Spanish and English
            // again: with the user's drag before the cascade, and without.
            std::vector<QSize> dopo[2];
            for (const bool trascinata : {false, true}) {
                const auto m = avvia(2);
                ASSERT_NE(m, nullptr);
                QMdiSubWindow* piccola = finestra == "small window" ? figlia_piccola(*m, *avvio) : nullptr;
                m->mnu_Ordine_Click();
                QMdiSubWindow* f = finestra == "selection"       ? cornice(m->selezione())
                                   : finestra == "offer request" ? cornice(m->ordine())
                                                                 : piccola;
                ASSERT_NE(f, nullptr);
                m->area->setActiveSubWindow(f);
                QApplication::processEvents();
                if (trascinata) {
                    const QSize prima = f->size();
                    const QRect vista(QPoint(0, 0), m->area->maximumViewportSize());
                    const QPoint spazio = vista.bottomRight() - f->geometry().bottomRight();
                    // Larger where the area has room, else a little smaller.
                    const bool spazio_libero = spazio.x() > 0 && spazio.y() > 0;
                    trascina_angolo(f, spazio_libero ? QPoint(std::min(60, spazio.x()), std::min(40, spazio.y()))
                                                     : QPoint(-40, -20));
                    ASSERT_NE(f->size(), prima) << "not sized";
                }
                (m.get()->*cascata)();
                QApplication::processEvents();
                for (const int lingua : {1, 5, 3, 2}) {
                    scegli_lingua(lingua);
                    dopo[trascinata ? 1 : 0].push_back(f->size());
                }
                m->close();
            }
            ASSERT_EQ(dopo[1].size(), dopo[0].size());
            for (std::size_t i = 0; i < dopo[0].size(); ++i)
                EXPECT_EQ(dopo[1][i], dopo[0][i])
                    << "after language change " << i + 1 << ": sized once " << dopo[1][i].width() << "x"
                    << dopo[1][i].height() << ", never sized " << dopo[0][i].width() << "x" << dopo[0][i].height();
        }
    }
}

// The user clicks at p in widget w, the pointer coming over it first.
void clic(QWidget* w, QPoint p) {
    const auto topo = [w](QEvent::Type tipo, QPoint p, Qt::MouseButton pulsante, Qt::MouseButtons premuti) {
        QMouseEvent e(tipo, p, w->mapToGlobal(p), pulsante, premuti, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    topo(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    topo(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    topo(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
}

// The centre of button b in the title bar of child window f, where the
// window's style draws it.
QPoint nel_titolo(const QMdiSubWindow* f, QStyle::SubControl b) {
    QStyleOptionTitleBar o;
    o.initFrom(f);
    o.subControls = QStyle::SC_All;
    o.titleBarFlags = f->windowFlags();
    o.titleBarState = f->windowState() | QStyle::State_Active;
    o.state |= QStyle::State_Active;
    const int bordo = f->style()->styleHint(QStyle::SH_TitleBar_NoBorder, &o, f) ? 0 : 4;
    const int altezza = f->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, f) +
                        (bordo ? (f->isMinimized() ? 8 : 4) : 0) - (f->isMinimized() ? 2 * bordo : bordo);
    o.rect = QRect(bordo, bordo, f->width() - 2 * bordo, altezza);
    return f->style()->subControlRect(QStyle::CC_TitleBar, &o, b, f).center();
}

// The centre of button b among pulsanti, the buttons that a maximised child
// window shows in the main window's menu bar.
QPoint nella_barra(QWidget* pulsanti, QStyle::SubControl b) {
    QStyleOptionComplex o;
    o.initFrom(pulsanti);
    o.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    return pulsanti->style()->subControlRect(QStyle::CC_MdiControls, &o, b, pulsanti).center();
}

// The user sizes child window f with the keys, through its menu's Size: the
// arrow keys given, then Enter.
void dimensiona_con_tasti(QMdiSubWindow* f, std::initializer_list<Qt::Key> frecce) {
    QAction* dimensione = nullptr;
    for (QAction* a : f->systemMenu()->actions())
        if (a->text() == QMdiSubWindow::tr("&Size")) dimensione = a;
    ASSERT_NE(dimensione, nullptr);
    ASSERT_TRUE(dimensione->isVisible() && dimensione->isEnabled());
    dimensione->trigger();
    for (Qt::Key tasto : frecce) {
        QKeyEvent premuto(QEvent::KeyPress, tasto, Qt::ShiftModifier);
        QApplication::sendEvent(f, &premuto);
    }
    QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f, &invio);
    QApplication::processEvents();
}

// Maximised, minimised or restored by its buttons, a window is no more sized
// by the user than before: at a change of language it lays itself out as one
// never sized, side by side with its twin that nobody touched. A drag of its
// frame, by the mouse or the keys, still makes the size his, kept as far as
// the new language allows.
TEST_P(LinguaFinestre, AWindowMaximisedMinimisedOrRestoredIsNoMoreSizedByTheUser) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    prepara_applicazione();
    const struct {
        const char* gesto;
        std::function<void(QMdiSubWindow*)> fai;
        bool dell_utente;
    } casi[] = {
        {"maximised by its button, restored by its button in the menu bar",
         [](QMdiSubWindow* f) {
             clic(f, nel_titolo(f, QStyle::SC_TitleBarMaxButton));
             ASSERT_TRUE(f->isMaximized());
             QWidget* pulsanti = f->maximizedButtonsWidget();
             ASSERT_NE(pulsanti, nullptr);
             clic(pulsanti, nella_barra(pulsanti, QStyle::SC_MdiNormalButton));
             ASSERT_FALSE(f->isMaximized());
         },
         false},
        {"minimised by its button, restored by its button",
         [](QMdiSubWindow* f) {
             clic(f, nel_titolo(f, QStyle::SC_TitleBarMinButton));
             ASSERT_TRUE(f->isMinimized());
             clic(f, nel_titolo(f, QStyle::SC_TitleBarNormalButton));
             ASSERT_FALSE(f->isMinimized());
         },
         false},
        // Wider than any language needs.
        {"its corner dragged by the mouse", [](QMdiSubWindow* f) { trascina_angolo(f, QPoint(200, 40)); },
         true},
        {"sized by the keys through its menu",
         [](QMdiSubWindow* f) {
             dimensiona_con_tasti(f, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
                                      Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
                                      Qt::Key_Down, Qt::Key_Down});
         },
         true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << GetParam().nome << ", " << c.gesto);
        const auto m = avvia(2);
        ASSERT_NE(m, nullptr);
        QMdiSubWindow* f = figlia_piccola(*m, *avvio);
        QMdiSubWindow* gemella = figlia_piccola(*m, *avvio);
        ASSERT_NE(f, nullptr);
        ASSERT_NE(gemella, nullptr);
        ASSERT_EQ(f->size(), gemella->size());
        m->area->setActiveSubWindow(f);
        QApplication::processEvents();
        const QSize propria = f->size();
        c.fai(f);
        if (testing::Test::HasFatalFailure()) return;
        QApplication::processEvents();
        const QSize utente = f->size();
        if (c.dell_utente) {
            ASSERT_NE(utente, propria) << "not sized";
        } else {
            ASSERT_EQ(utente, propria);
        }
        // French, the widest, then German and English.
        for (const int lingua : {4, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "language " << lingua);
            scegli_lingua(lingua);
            const QSize attesa = c.dell_utente ? utente : gemella->size();
            EXPECT_EQ(f->size(), attesa) << "now " << f->width() << "x" << f->height() << ", expected "
                                         << attesa.width() << "x" << attesa.height() << ", never sized "
                                         << gemella->width() << "x" << gemella->height();
        }
        m->close();
    }
}

INSTANTIATE_TEST_SUITE_P(Schermi, LinguaFinestre, ::testing::ValuesIn(fixture::kSchermi), fixture::NomeSchermo());

// The screens on which the program starts maximised.
constexpr fixture::Schermo kSchermiMassimizzata[] = {{"800x600", 800, 600}, {"1024x768", 1024, 768}};

class LinguaGestore : public LinguaFinestre {
protected:
    // Started and shown as an X11 window manager shows a window that asks
    // to be maximised.
    std::unique_ptr<MDIfrm> avvia_dal_gestore(int lingua) {
        auto m = ProgrammaSuSchermo::avvia(lingua);
        if (m) fixture::mostra_dal_gestore(*m);
        return m;
    }
};

// However the window manager maximised the main window at start, every child
// window lies after a change of language as at a fresh start in the new
// language: at the size its content asks for, as large as the area allows.
TEST_P(LinguaGestore, AfterAChangeOfLanguageEveryWindowLiesAsAtAFreshStartThatTheWindowManagerMaximised) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    prepara_applicazione();
    for (const auto& [da, a] : {std::pair{2, 1}, std::pair{1, 2}, std::pair{2, 4}}) {
        SCOPED_TRACE(testing::Message() << GetParam().nome << ", language " << da << " to " << a);
        std::map<std::string, Disegno> nuovo;
        {
            const auto m = avvia_dal_gestore(a);
            ASSERT_NE(m, nullptr);
            for (QMdiSubWindow* f : m->area->subWindowList()) nuovo[f->widget()->objectName().toStdString()] = disegno(f->widget());
            m->close();
        }
        const auto m = avvia_dal_gestore(da);
        ASSERT_NE(m, nullptr);
        scegli_lingua(a);
        const QRect vista = m->area->viewport()->rect();
        for (QMdiSubWindow* f : m->area->subWindowList()) {
            const std::string nome = f->widget()->objectName().toStdString();
            SCOPED_TRACE(nome);
            const Disegno d = disegno(f->widget());
            EXPECT_EQ(d.cornice, nuovo[nome].cornice);
            for (const auto& [chi, valore] : nuovo[nome].voci)
                EXPECT_EQ(d.voci.count(chi) ? d.voci.at(chi) : "(none)", valore) << chi;
            EXPECT_TRUE(vista.contains(f->geometry()));
        }
        m->close();
    }
}

INSTANTIATE_TEST_SUITE_P(SchermiMassimizzata, LinguaGestore, ::testing::ValuesIn(kSchermiMassimizzata),
                         fixture::NomeSchermo());

}  // namespace
