// Every window and dialog of the program, taken from the program's own list
// of its windows (ElencoFinestre), each opened as its command opens it over
// the window it opens from, on the screens the program meets and in every
// language, by real key events to the control that has the focus:
// - it opens with the focus on one of its controls, inside the screen, a
//   child window inside the main window's area with its title bar in view;
//   a child window's Open after another's gives the focus back where it was;
// - Tab and Shift+Tab visit every enabled control once, each group of
//   controls in the order the window shows them, and leave every table;
// - Enter on a focused button presses it, Enter in a multi-line box starts a
//   line, Escape does what the window does;
// - a key pressed in a dialog does nothing in the window under it when its
//   release comes there, the dialog having closed at the press;
// - the child windows stay inside the area, laid out as an Open lays them
//   out, after the main window's maximise, restore and resize and after a
//   change of language (as a fresh start in that language lays them out).
// The main window is shown, maximised and restored as an X11 window manager
// does it (GestoreFinestre.h), and looked at once the program is idle.
// Each case runs on one screen in a process of its own, over the five
// languages; a failure names the window, the language, the screen and what.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ElencoFinestre.h"
#include "Finestre.h"
#include "GestoreFinestre.h"
#include "Global.h"
#include "LibreriaDemo.h"
#include "MDIfrm.h"
#include "ProgrammaSuSchermo.h"
#include "Registrazione.h"
#include "SchermiProva.h"
#include "frmExplore.h"
#include "frmLanguage.h"
#include "frmOrdine.h"
#include "frmSelezione.h"

using namespace soffil;
using fixture::eventi;
using fixture::testo;

namespace {

constexpr fixture::Schermo kSchermi[] = {{"800x600", 800, 600}, {"1024x768", 1024, 768}, {"1280x800", 1280, 800}};
const char* const kLingue[] = {"", "de", "en", "es", "fr", "it"};

// The dialogs where Escape does not close: those that only their OK ends,
// and the list window, which keeps the quantities typed, give the warning
// sound of a refused close. Every other dialog closes, every other window
// stays.
const QStringList kEscRifiutato = {"frmLanguage", "frmUnitsData", "frmUserData", "frmGraphOptions", "frmAbout",
                                   "frmConferma"};

QString nome_di(const QWidget* w) {
    if (!w) return QStringLiteral("nothing");
    QString nome = w->objectName();
    if (nome.isEmpty()) nome = QString::fromLatin1(w->metaObject()->className());
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        nome += QStringLiteral(" \"") + b->text().simplified() + QLatin1Char('"');
    return nome;
}

// The controls of window content w that Tab stops at: shown, enabled, taking
// the focus from the keyboard, in w itself (no window of their own).
std::vector<QWidget*> fermate(QWidget* w) {
    std::vector<QWidget*> elenco;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(w) || !c->isEnabled() || !(c->focusPolicy() & Qt::TabFocus) || c->focusProxy()) continue;
        if (c->window() != w->window()) continue;
        // The scroll bars of a scrolled view are its own.
        if (qobject_cast<QScrollBar*>(c)) continue;
        elenco.push_back(c);
    }
    return elenco;
}

bool dentro(const QWidget* w, const QWidget* c) { return c && (c == w || w->isAncestorOf(c)); }

// The place of c in the window, for the order in which the window shows it.
QRect posto(const QWidget* c) { return QRect(c->mapTo(c->window(), QPoint(0, 0)), c->size()); }

// a above b in one column: a ends before b begins, and each one's middle
// lies within the other's width. a left of b in one row: the same across.
bool sopra(const QRect& a, const QRect& b) {
    return a.bottom() < b.top() && a.left() <= b.center().x() && b.center().x() <= a.right() &&
           b.left() <= a.center().x() && a.center().x() <= b.right();
}
bool a_sinistra(const QRect& a, const QRect& b) {
    return a.right() < b.left() && a.top() <= b.center().y() && b.center().y() <= a.bottom() &&
           b.top() <= a.center().y() && a.center().y() <= b.bottom();
}

// The key's press and then its release, each to the control that has the
// focus at that moment, as the keyboard sends them.
void premi(Qt::Key tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
    if (QWidget* f = QApplication::focusWidget()) QTest::keyPress(f, tasto, modificatori);
    QApplication::processEvents();
}
void rilascia(Qt::Key tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
    if (QWidget* f = QApplication::focusWidget()) QTest::keyRelease(f, tasto, modificatori);
    QApplication::processEvents();
}
void tasto(Qt::Key t, Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
    premi(t, modificatori);
    rilascia(t, modificatori);
}

QMdiSubWindow* cornice_figlia(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* f = qobject_cast<QMdiSubWindow*>(p)) return f;
    return nullptr;
}

class OgniFinestra : public fixture::ProgrammaSuSchermo {
protected:
    void SetUp() override {
        ProgrammaSuSchermo::SetUp();
        // The calculation library on the program's copy of the archive.
        ASSERT_TRUE(fixture::libreriaDemo(cartella_programma));
        prepara_applicazione();
        registra_finestre_scheda();
        // A dialog that a command runs modally is answered at once; every
        // window the program opens must be on its list.
        registrati.rispostaModale = [this](QDialog* d) {
            aperte.insert(QString::fromLatin1(d->metaObject()->className()).section(QStringLiteral("::"), -1));
            return 0;
        };
        osservatore_ = std::make_unique<Osservatore>(aperte);
        qApp->installEventFilter(osservatore_.get());
    }
    void TearDown() override {
        if (sullo_schermo) tutte_elencate();
        qApp->removeEventFilter(osservatore_.get());
        principale.reset();
        ProgrammaSuSchermo::TearDown();
    }

    const fixture::Schermo& schermo() const { return GetParam(); }

    // The program started in lingua on a copy of the demo archive, its main
    // window shown as the window manager shows it; a selection run in the
    // selection window (a result row current) and a fan chosen in the
    // catalogue.
    void avvia_in(int lingua) {
        principale.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        lingua_ = lingua;
        principale = avvia(lingua);
        ASSERT_NE(principale, nullptr);
        fixture::mostra_dal_gestore(*principale);
        avvio->avvio_in_corso = false;
        eventi();
        frmSelezione* selezione = principale->selezione();
        selezione->ListSoffil->setCurrentRow(0);
        selezione->ListSoffil_Click();
        selezione->Command_Start_Click();
        ASSERT_GE(avvio->ultimo_risultato, 0) << registrati.messaggi.value(0).testo.toStdString();
        frmExplore* catalogo = principale->catalogo();
        QTreeWidgetItem* ventola = catalogo->nodo(QStringLiteral("V1-1-2"));
        ASSERT_NE(ventola, nullptr);
        catalogo->tvSoffil->setCurrentItem(ventola);
        catalogo->tvSoffil_NodeClick(ventola);
        principale->activateWindow();
        eventi();
        registrati.messaggi.clear();
    }

    // The program's language changed through the language dialog's OK.
    void cambia_lingua(int lingua) {
        frmLanguage dialogo(*avvio, principale.get());
        dialogo.Option1[static_cast<std::size_t>(lingua - 1)]->click();
        dialogo.Command1->click();
        lingua_ = lingua;
        eventi();
    }

    // "frmOrdine it 800x600" and what follows.
    std::string chi(const QString& nome) const {
        return nome.toStdString() + " " + kLingue[lingua_] + " " + schermo().nome + dopo_;
    }

    const FinestraElencata* voce(const QString& nome) const {
        for (const FinestraElencata& f : finestre_elencate())
            if (f.nome == nome) return &f;
        return nullptr;
    }

    // Shows a window made by its entry as the program shows it: centred,
    // active.
    static void mostra(QWidget* w) {
        centra_form(w);
        w->show();
        w->raise();
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w, 1000);
        QApplication::processEvents();
    }

    // Opens the windows under f (the window it opens from, each one over its
    // own, kept open meanwhile) and hands fn the one f opens over.
    void sotto_a(const FinestraElencata& f, const std::function<void(QWidget* sotto)>& fn) {
        if (f.sopra.isEmpty()) return fn(nullptr);
        if (f.sopra == QStringLiteral("MDIfrm")) return fn(principale.get());
        const FinestraElencata* sotto = voce(f.sopra);
        if (!sotto) {
            ADD_FAILURE() << chi(f.nome) << ": opens from " << f.sopra.toStdString() << ", which is not listed";
            return;
        }
        sotto_a(*sotto, [&](QWidget* suo) {
            const QPointer<QWidget> w = apri(*sotto, suo);
            if (w) fn(w);
            chiudi(*sotto, w);
        });
    }
    // f over sotto, shown as the program shows it; none, after a failure,
    // where its command opens nothing.
    QPointer<QWidget> apri(const FinestraElencata& f, QWidget* sotto) {
        // A command of the main window comes from its menu, in the active window.
        if (f.figlia) {
            principale->activateWindow();
            (void)QTest::qWaitForWindowActive(principale.get(), 1000);
        }
        const QPointer<QWidget> w = f.apri(*avvio, sotto);
        if (!w) {
            ADD_FAILURE() << chi(f.nome) << ": its command opens nothing";
            return w;
        }
        if (!f.figlia) mostra(w);
        eventi();
        return w;
    }
    // The window opened for f goes; a child window stays in the main window.
    static void chiudi(const FinestraElencata& f, const QPointer<QWidget>& w) {
        if (!f.figlia && w) delete w.data();
        QApplication::processEvents();
    }
    // f opened over its own, handed to prova, closed.
    void con_finestra(const FinestraElencata& f, const std::function<void(QWidget* w)>& prova) {
        sotto_a(f, [&](QWidget* sotto) {
            const QPointer<QWidget> w = apri(f, sotto);
            if (w) prova(w);
            chiudi(f, w);
        });
    }
    // f over its own, kept open for one check after the other on each of its
    // controls: prova(w, k) checks control k of window w; a window that a
    // check closed opens again for the next one. Windows that a check opened
    // besides go after it.
    void per_ogni_controllo(const FinestraElencata& f, const std::function<void(QWidget* w, std::size_t k)>& prova) {
        sotto_a(f, [&](QWidget* sotto) {
            QPointer<QWidget> w = apri(f, sotto);
            const std::size_t n = w ? fermate(w).size() : 0;
            for (std::size_t k = 0; k < n; ++k) {
                if (!w || !w->isVisible()) {
                    chiudi(f, w);
                    w = apri(f, sotto);
                    if (!w) return;
                }
                // The window is the active one, as when the user goes on in it.
                if (QApplication::activeWindow() != w->window()) {
                    w->window()->activateWindow();
                    (void)QTest::qWaitForWindowActive(w->window(), 1000);
                }
                QList<QPointer<QWidget>> prima;
                for (QWidget* t : QApplication::topLevelWidgets())
                    if (t->isVisible()) prima.append(t);
                prova(w, k);
                for (QWidget* t : QApplication::topLevelWidgets())
                    if (t->isVisible() && !prima.contains(t) && t != w) t->close();
                QApplication::processEvents();
            }
            chiudi(f, w);
        });
    }

    // Every window of the list, over its own.
    void per_ogni_finestra(const std::function<void(const FinestraElencata& f, QWidget* w)>& prova) {
        for (const FinestraElencata& f : finestre_elencate()) con_finestra(f, [&](QWidget* w) { prova(f, w); });
    }

    // What a command does that can be seen from outside: messages, dialogs
    // run, sounds, copies, programs started, windows shown.
    struct Traccia {
        qsizetype messaggi, modali, segnali, programmi, copie, file;
        QString appunti;
        QSet<QWidget*> finestre;
    };
    Traccia traccia() const {
        Traccia t{registrati.messaggi.size(),  registrati.dialoghiModali, registrati.segnali,
                  registrati.programmiAvviati.size(), registrati.formatiCopiati.size(), registrati.fileProposti.size(),
                  registrati.appunti, {}};
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) t.finestre.insert(w);
        return t;
    }
    static std::string differenza(const Traccia& prima, const Traccia& dopo) {
        std::ostringstream o;
        if (dopo.messaggi != prima.messaggi) o << " a message;";
        if (dopo.modali != prima.modali) o << " a dialog;";
        if (dopo.segnali != prima.segnali) o << " the warning sound;";
        if (dopo.programmi != prima.programmi) o << " a program started;";
        if (dopo.copie != prima.copie || dopo.appunti != prima.appunti) o << " a copy;";
        if (dopo.file != prima.file) o << " a file question;";
        for (QWidget* w : dopo.finestre)
            if (!prima.finestre.contains(w)) o << " the window " << nome_di(w).toStdString() << " opened;";
        for (QWidget* w : prima.finestre)
            if (!dopo.finestre.contains(w)) o << " a window closed;";
        return o.str();
    }

    // Every window of the program's own shown or run modally while the case
    // ran is listed (Qt's printer dialog, which Printer SetUp runs, is Qt's).
    void tutte_elencate() const {
        QSet<QString> elencate = {QStringLiteral("MDIfrm")};
        for (const FinestraElencata& f : finestre_elencate()) elencate.insert(f.nome.section(' ', 0, 0));
        for (const QString& a : aperte)
            if (!elencate.contains(a) && !a.startsWith(QLatin1Char('Q')))
                ADD_FAILURE() << a.toStdString() << " " << schermo().nome
                              << ": the program opened it, but it is not in its list of windows";
    }

    // Window w, opened for f, has the focus on one of its controls: as it
    // opens (come "opens with"), or as the user goes on in it ("has").
    void col_fuoco_su_un_controllo(const FinestraElencata& f, QWidget* w, const char* come = "opens with") const {
        const std::vector<QWidget*> controlli = fermate(w);
        QWidget* fuoco = QApplication::focusWidget();
        if (!controlli.empty() && !(dentro(w, fuoco) && std::find(controlli.begin(), controlli.end(), fuoco) !=
                                                            controlli.end()))
            ADD_FAILURE() << chi(f.nome) << ": " << come << " the focus on " << nome_di(fuoco).toStdString()
                          << (!fuoco ? "" : dentro(w, fuoco) ? ", which is none of its controls" : ", outside it");
    }

    // The main window's frame on the screen, its child windows shown inside
    // its area's view.
    void figlie_dentro() {
        for (const fixture::FuoriPosto& f : fixture::fuori_posto(*principale))
            ADD_FAILURE() << chi(f.finestra) << ": " << f.cosa;
    }

    // The size of each child window shown, by its name.
    std::map<QString, QSize> figlie() const {
        std::map<QString, QSize> dimensioni;
        for (QMdiSubWindow* f : principale->area->subWindowList())
            if (f->isVisible() && !f->isMaximized() && !f->isMinimized()) dimensioni[nome_di(f->widget())] = f->size();
        return dimensioni;
    }

    std::unique_ptr<MDIfrm> principale;
    int lingua_ = 2;
    std::string dopo_;  // the event after which a check runs, in its message
    QSet<QString> aperte;

private:
    class Osservatore : public QObject {
    public:
        explicit Osservatore(QSet<QString>& aperte) : aperte_(aperte) {}
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
            auto* w = static_cast<QWidget*>(o);
            if (!w->isWindow()) return false;
            const Qt::WindowType tipo = w->windowType();
            if (tipo == Qt::Window || tipo == Qt::Dialog || tipo == Qt::SplashScreen)
                aperte_.insert(QString::fromLatin1(w->metaObject()->className()).section(QStringLiteral("::"), -1));
            return false;
        }

    private:
        QSet<QString>& aperte_;
    };
    std::unique_ptr<Osservatore> osservatore_;
};

#define SU_SCHERMO()                                                       \
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam()); \
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(GetParam().larghezza, GetParam().altezza))

// ---- opening ------------------------------------------------------------------

TEST_P(OgniFinestra, OpensWithTheFocusOnAControlInsideTheScreenAndTheArea) {
    SU_SCHERMO();
    const auto prova = [this](const FinestraElencata& f, QWidget* w) {
        col_fuoco_su_un_controllo(f, w);
        if (f.figlia) {
            figlie_dentro();
            // Each child window shown keeps its title bar in view of the
            // windows in front of it.
            const QList<QMdiSubWindow*> pila = principale->area->subWindowList(QMdiArea::StackingOrder);
            for (qsizetype i = 0; i < pila.size(); ++i) {
                QMdiSubWindow* g = pila[i];
                if (!g->isVisible() || g->isMinimized()) continue;
                const int alta = g->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, g);
                QRegion titolo(QRect(g->pos(), QSize(g->width(), alta)));
                bool sotto_massimizzata = false;
                for (qsizetype k = i + 1; k < pila.size(); ++k)
                    if (pila[k]->isVisible()) {
                        titolo -= pila[k]->geometry();
                        sotto_massimizzata = sotto_massimizzata || pila[k]->isMaximized();
                    }
                if (!sotto_massimizzata && titolo.isEmpty())
                    ADD_FAILURE() << chi(f.nome) << ": after its Open the title bar of "
                                  << nome_di(g->widget()).toStdString() << " is hidden by the windows in front of it";
            }
        } else {
            const QRect libera = w->screen()->availableGeometry();
            if (!libera.contains(w->frameGeometry()))
                ADD_FAILURE() << chi(f.nome) << ": lies at " << testo(w->frameGeometry()) << ", outside the screen "
                              << testo(libera);
        }
    };
    for (int lingua = 1; lingua <= 5; ++lingua) {
        avvia_in(lingua);
        if (HasFatalFailure()) return;
        dopo_.clear();
        per_ogni_finestra(prova);
        // Once more in the language that follows, reached by a change of
        // language in the running program.
        const int altra = lingua % 5 + 1;
        cambia_lingua(altra);
        dopo_ = std::string(" (after a change of language from ") + kLingue[lingua] + ")";
        per_ogni_finestra(prova);
        dopo_.clear();
    }
}

// Each child window's Open right after the Open of each other one: the focus
// goes back to the control of it that had it (where its own Open put it),
// whatever the other window's Open left maximised, moved or scrolling.
TEST_P(OgniFinestra, AnOpenAfterAnotherGivesTheFocusBackWhereItWas) {
    SU_SCHERMO();
    std::vector<const FinestraElencata*> figlie;
    for (const FinestraElencata& f : finestre_elencate())
        if (f.figlia) figlie.push_back(&f);
    for (int lingua = 1; lingua <= 5; ++lingua) {
        avvia_in(lingua);
        if (HasFatalFailure()) return;
        for (const FinestraElencata* f : figlie)
            for (const FinestraElencata* g : figlie) {
                if (g == f || !apri(*f, principale.get())) continue;
                const QPointer<QWidget> prima = QApplication::focusWidget();
                apri(*g, principale.get());
                apri(*f, principale.get());
                QWidget* ora = QApplication::focusWidget();
                if (ora != prima)
                    ADD_FAILURE() << chi(f->nome) << " (opened again after " << g->nome.toStdString()
                                  << "): its Open gives the focus to " << nome_di(ora).toStdString()
                                  << ", where it was on " << nome_di(prima).toStdString();
            }
    }
}

// ---- Tab and Shift+Tab ---------------------------------------------------------

TEST_P(OgniFinestra, TabAndShiftTabVisitEveryControlOnceInTheOrderShown) {
    SU_SCHERMO();
    const auto prova = [this](const FinestraElencata& f, QWidget* w) {
        const std::vector<QWidget*> controlli = fermate(w);
        if (controlli.empty()) return;
        QWidget* inizio = QApplication::focusWidget();
        if (!dentro(w, inizio) || std::find(controlli.begin(), controlli.end(), inizio) == controlli.end()) {
            // Its focus at opening is another case's; the walk starts at its first control.
            controlli.front()->setFocus(Qt::TabFocusReason);
            inizio = QApplication::focusWidget();
        }
        // One walk each way, until the focus is back where it started; an
        // empty walk where it stopped before (the failure said where). A
        // window of one control keeps Tab there.
        if (controlli.size() == 1) return;
        const auto giro = [&](Qt::KeyboardModifiers verso) {
            std::vector<QWidget*> visitati{inizio};
            const char* nome_tasto = verso == Qt::ShiftModifier ? "Shift+Tab" : "Tab";
            for (std::size_t k = 0; k < controlli.size() + 2; ++k) {
                QWidget* da = QApplication::focusWidget();
                tasto(Qt::Key_Tab, verso);
                QWidget* a = QApplication::focusWidget();
                if (!w || !w->isVisible()) {
                    ADD_FAILURE() << chi(f.nome) << ": " << nome_tasto << " from " << nome_di(da).toStdString()
                                  << " closes the window";
                    return std::vector<QWidget*>{};
                }
                if (a == da) {
                    ADD_FAILURE() << chi(f.nome) << ": " << nome_tasto << " from " << nome_di(da).toStdString()
                                  << " stays in " << nome_di(a).toStdString();
                    // The walk goes on from the control that Tab would reach
                    // next, to see the rest of the order.
                    QWidget* dopo = da;
                    do
                        dopo = verso == Qt::ShiftModifier ? dopo->previousInFocusChain() : dopo->nextInFocusChain();
                    while (dopo != da && std::find(controlli.begin(), controlli.end(), dopo) == controlli.end());
                    dopo->setFocus(verso == Qt::ShiftModifier ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                    QApplication::processEvents();
                    a = QApplication::focusWidget();
                }
                if (!dentro(w, a)) {
                    ADD_FAILURE() << chi(f.nome) << ": " << nome_tasto << " from " << nome_di(da).toStdString()
                                  << " leaves the window for " << nome_di(a).toStdString();
                    return std::vector<QWidget*>{};
                }
                if (a == inizio) return visitati;
                visitati.push_back(a);
            }
            ADD_FAILURE() << chi(f.nome) << ": " << nome_tasto << " never comes back to "
                          << nome_di(inizio).toStdString();
            return std::vector<QWidget*>{};
        };
        const std::vector<QWidget*> avanti = giro(Qt::NoModifier);
        if (!avanti.empty()) {
            for (QWidget* c : controlli)
                if (std::count(avanti.begin(), avanti.end(), c) == 0)
                    ADD_FAILURE() << chi(f.nome) << ": Tab never reaches " << nome_di(c).toStdString();
            for (QWidget* c : avanti)
                if (std::count(avanti.begin(), avanti.end(), c) > 1) {
                    ADD_FAILURE() << chi(f.nome) << ": Tab visits " << nome_di(c).toStdString() << " more than once";
                    break;
                }
            // The order shown, frame by frame: Tab goes round a frame's
            // controls from one of them so that no control comes after one
            // that the window shows below it in the same column, or right of
            // it in the same row.
            std::map<QWidget*, std::vector<QWidget*>> cornici;
            for (QWidget* c : avanti) cornici[c->parentWidget()].push_back(c);
            // y, which Tab takes after x, is shown above or left of x.
            const auto prima = [](QWidget* x, QWidget* y) {
                return sopra(posto(y), posto(x)) || a_sinistra(posto(y), posto(x));
            };
            for (auto& [cornice, giro_cornice] : cornici) {
                const std::size_t n = giro_cornice.size();
                if (n < 2) continue;
                // The walk round the frame starts where it steps back.
                std::size_t inizio_giro = 0, indietro = 0;
                for (std::size_t i = 0; i < n; ++i)
                    if (prima(giro_cornice[i], giro_cornice[(i + 1) % n])) {
                        ++indietro;
                        inizio_giro = (i + 1) % n;
                    }
                std::rotate(giro_cornice.begin(), giro_cornice.begin() + static_cast<std::ptrdiff_t>(inizio_giro),
                            giro_cornice.end());
                bool in_ordine = indietro <= 1;
                for (std::size_t i = 0; i < n && in_ordine; ++i)
                    for (std::size_t j = i + 1; j < n && in_ordine; ++j)
                        in_ordine = !prima(giro_cornice[i], giro_cornice[j]);
                if (in_ordine) continue;
                std::vector<QWidget*> mostrati = giro_cornice;
                std::sort(mostrati.begin(), mostrati.end(), [](QWidget* x, QWidget* y) {
                    const QRect px = posto(x), py = posto(y);
                    return std::pair(px.top(), px.left()) < std::pair(py.top(), py.left());
                });
                std::string presi, visti;
                for (QWidget* c : giro_cornice) presi += " " + nome_di(c).toStdString();
                for (QWidget* c : mostrati) visti += " " + nome_di(c).toStdString();
                ADD_FAILURE() << chi(f.nome) << ": Tab takes the controls of " << nome_di(cornice).toStdString()
                              << " as" << presi << "; the window shows them as" << visti;
            }
        }
        // Shift+Tab from the same start: the same controls the other way round.
        if (!w) return;
        inizio->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const std::vector<QWidget*> indietro = giro(Qt::ShiftModifier);
        if (avanti.empty() || indietro.empty()) return;
        std::vector<QWidget*> atteso{inizio};
        atteso.insert(atteso.end(), avanti.rbegin(), avanti.rend() - 1);
        for (std::size_t i = 1; i < std::min(atteso.size(), indietro.size()); ++i)
            if (indietro[i] != atteso[i]) {
                ADD_FAILURE() << chi(f.nome) << ": Shift+Tab from " << nome_di(indietro[i - 1]).toStdString()
                              << " goes to " << nome_di(indietro[i]).toStdString() << ", where Tab comes from "
                              << nome_di(atteso[i]).toStdString();
                return;
            }
        if (indietro.size() != atteso.size())
            ADD_FAILURE() << chi(f.nome) << ": Shift+Tab visits " << indietro.size() << " controls, Tab "
                          << atteso.size();
    };
    for (int lingua = 1; lingua <= 5; ++lingua) {
        avvia_in(lingua);
        if (HasFatalFailure()) return;
        per_ogni_finestra(prova);
    }
}

// ---- Enter and Escape ------------------------------------------------------------

TEST_P(OgniFinestra, EnterPressesTheFocusedButtonAndStartsALineInAMultiLineBox) {
    SU_SCHERMO();
    for (int lingua = 1; lingua <= 5; ++lingua) {
        avvia_in(lingua);
        if (HasFatalFailure()) return;
        for (const FinestraElencata& f : finestre_elencate())
            per_ogni_controllo(f, [&](QWidget* w, std::size_t k) {
                QWidget* controllo = fermate(w)[k];
                auto* pulsante = qobject_cast<QAbstractButton*>(controllo);
                if (pulsante && pulsante->isCheckable()) pulsante = nullptr;
                auto* righe = qobject_cast<QPlainTextEdit*>(controllo);
                auto* righe_ricche = qobject_cast<QTextEdit*>(controllo);
                if (righe && righe->isReadOnly()) righe = nullptr;
                if (righe_ricche && righe_ricche->isReadOnly()) righe_ricche = nullptr;
                if (!pulsante && !righe && !righe_ricche) return;
                const std::string nome = nome_di(controllo).toStdString();
                controllo->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                if (pulsante) {
                    int premuto = 0;
                    QObject::connect(pulsante, &QAbstractButton::clicked, pulsante, [&premuto] { ++premuto; });
                    tasto(Qt::Key_Return);
                    if (premuto != 1)
                        ADD_FAILURE() << chi(f.nome) << ": Enter on the focused button " << nome
                                      << (premuto == 0 ? " does not press it" : " presses it more than once");
                    return;
                }
                const auto blocchi = [&] {
                    return righe ? righe->blockCount() : righe_ricche->document()->blockCount();
                };
                const int prima = blocchi();
                if (righe) righe->moveCursor(QTextCursor::End);
                if (righe_ricche) righe_ricche->moveCursor(QTextCursor::End);
                const QPointer<QWidget> vivo(controllo);
                tasto(Qt::Key_Return);
                if (!vivo || !w || !w->isVisible())
                    ADD_FAILURE() << chi(f.nome) << ": Enter in the multi-line box " << nome << " closes the window";
                else if (blocchi() != prima + 1)
                    ADD_FAILURE() << chi(f.nome) << ": Enter in the multi-line box " << nome << " starts no line";
            });
    }
}

TEST_P(OgniFinestra, EscapeDoesWhatTheWindowDoes) {
    SU_SCHERMO();
    for (int lingua = 1; lingua <= 5; ++lingua) {
        avvia_in(lingua);
        if (HasFatalFailure()) return;
        for (const FinestraElencata& f : finestre_elencate()) {
            const QString classe = f.nome.section(' ', 0, 0);
            per_ogni_controllo(f, [&](QWidget* w, std::size_t k) {
                QWidget* controllo = fermate(w)[k];
                const std::string da = " from " + nome_di(controllo).toStdString();
                const bool dialogo = qobject_cast<QDialog*>(w) != nullptr;
                controllo->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                const QPointer<QWidget> vivo(w);
                const int segnali = registrati.segnali;
                tasto(Qt::Key_Escape);
                const bool aperta = vivo && vivo->isVisible();
                if (kEscRifiutato.contains(classe)) {
                    if (!aperta) ADD_FAILURE() << chi(f.nome) << ": Escape" << da << " closes it, which only its buttons may";
                    else if (registrati.segnali != segnali + 1)
                        ADD_FAILURE() << chi(f.nome) << ": Escape" << da
                                      << " gives no warning sound, as a refused close does";
                } else if (!dialogo) {
                    if (!aperta) ADD_FAILURE() << chi(f.nome) << ": Escape" << da << " closes it";
                } else if (aperta) {
                    ADD_FAILURE() << chi(f.nome) << ": Escape" << da << " leaves it open";
                }
            });
        }
    }
}

// ---- a dialog's key in the window under it ---------------------------------------------

TEST_P(OgniFinestra, AKeyPressedInADialogDoesNothingInTheWindowUnderIt) {
    SU_SCHERMO();
    const FinestraElencata* messaggio = voce(QStringLiteral("QMessageBox"));
    ASSERT_NE(messaggio, nullptr);
    for (int lingua = 1; lingua <= 5; ++lingua) {
        avvia_in(lingua);
        if (HasFatalFailure()) return;
        for (const FinestraElencata& f : finestre_elencate())
            for (const Qt::Key chiave : {Qt::Key_Return, Qt::Key_Space})
                per_ogni_controllo(f, [&](QWidget* w, std::size_t k) {
                    QWidget* controllo = fermate(w)[k];
                    controllo->setFocus(Qt::TabFocusReason);
                    QApplication::processEvents();
                    int premuti = 0;
                    QObject contatore;
                    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                        QObject::connect(b, &QAbstractButton::clicked, &contatore, [&premuti] { ++premuti; });
                    // A message over the window: the key pressed on its OK closes it.
                    std::unique_ptr<QWidget> scatola(messaggio->apri(*avvio, w->window()));
                    mostra(scatola.get());
                    premi(chiave);
                    if (scatola->isVisible()) {
                        // Space presses a button at its release: the dialog closes then.
                        rilascia(chiave);
                        return;
                    }
                    // The window manager gives the focus back to the window under it.
                    if (QApplication::activeWindow() != w->window()) {
                        w->window()->activateWindow();
                        QApplication::processEvents();
                    }
                    const Traccia prima = traccia();
                    const QPointer<QWidget> vivo(w);
                    QWidget* riceve = QApplication::focusWidget();
                    const std::string nome_riceve = nome_di(riceve).toStdString();
                    rilascia(chiave);
                    const std::string accade = differenza(prima, traccia());
                    const bool chiusa = !vivo || !vivo->isVisible();
                    if (!accade.empty() || premuti > 0 || chiusa)
                        ADD_FAILURE() << chi(f.nome) << ": the release of "
                                      << (chiave == Qt::Key_Return ? "Enter" : "Space")
                                      << " pressed in a message over it reaches " << nome_riceve << ", and there:"
                                      << accade << (premuti > 0 ? " a button pressed;" : "")
                                      << (chiusa ? " the window closed;" : "");
                });
    }
}

// ---- the main window's size and language -------------------------------------------------

TEST_P(OgniFinestra, ChildWindowsStayInsideTheAreaAfterTheMainWindowsMaximiseRestoreAndResize) {
    SU_SCHERMO();
    // Each child window opened last, then what the user and the window
    // manager do to the main window's size: its frame on the screen, the
    // child windows inside its area, each where an Open of that window then
    // lays it out; the window in front keeps the focus on one of its
    // controls, and that Open gives it to one.
    for (int lingua = 1; lingua <= 5; ++lingua)
        for (const FinestraElencata& f : finestre_elencate()) {
            if (!f.figlia) continue;
            for (const fixture::GestoPrincipale& g : fixture::gesti_principale()) {
                avvia_in(lingua);
                if (HasFatalFailure()) return;
                MDIfrm& m = *principale;
                const QPointer<QWidget> davanti = f.apri(*avvio, &m);
                ASSERT_NE(davanti, nullptr);
                eventi();
                g.fai(m);
                eventi();
                dopo_ = std::string(" (after the main window's ") + g.nome + " with " + f.nome.toStdString() +
                        " opened last)";
                figlie_dentro();
                if (davanti) col_fuoco_su_un_controllo(f, davanti, "has");
                const std::map<QString, std::string> lasciate = fixture::disposizione(m);
                QWidget* w = f.apri(*avvio, &m);
                eventi();
                if (w) col_fuoco_su_un_controllo(f, w);
                for (const auto& [nome, aperta] : fixture::disposizione(m)) {
                    const auto lasciata = lasciate.find(nome);
                    if (lasciata != lasciate.end() && lasciata->second != aperta)
                        ADD_FAILURE() << chi(nome) << ": it lies at " << lasciata->second << " where an Open of "
                                      << f.nome.toStdString() << " lays it out at " << aperta;
                }
                dopo_.clear();
            }
        }
}

TEST_P(OgniFinestra, ChildWindowsAfterAChangeOfLanguageLieAsAtAFreshStartInThatLanguage) {
    SU_SCHERMO();
    // Every child window opened by its command, one after the other: the
    // size of each after its Open.
    const auto apri_tutte = [this](std::map<QString, QSize>* dopo) {
        for (const FinestraElencata& f : finestre_elencate())
            if (f.figlia) {
                QWidget* w = f.apri(*avvio, principale.get());
                eventi();
                if (QMdiSubWindow* g = cornice_figlia(w); dopo && g && !g->isMaximized()) (*dopo)[f.nome] = g->size();
            }
    };
    // The child windows of a fresh start in each language: as it shows them,
    // after each one's Open, once every one has been opened, and after each
    // one's Open once more then.
    std::map<int, std::map<QString, QSize>> come_avviate, dopo_open, dopo_tutte, dopo_open_ancora;
    for (int lingua = 1; lingua <= 5; ++lingua) {
        avvia_in(lingua);
        if (HasFatalFailure()) return;
        come_avviate[lingua] = figlie();
        apri_tutte(&dopo_open[lingua]);
        dopo_tutte[lingua] = figlie();
        apri_tutte(&dopo_open_ancora[lingua]);
    }
    const auto confronta = [this](const std::map<QString, QSize>& fresche, const char* quando) {
        for (const auto& [nome, dimensione] : figlie()) {
            const auto fresca = fresche.find(nome);
            if (fresca != fresche.end() && dimensione != fresca->second)
                ADD_FAILURE() << chi(nome) << ": " << quando << " it is " << dimensione.width() << "x"
                              << dimensione.height() << " where a fresh start in that language makes it "
                              << fresca->second.width() << "x" << fresca->second.height();
        }
    };
    // Every change between two languages: at once after the start, and with
    // every child window opened first; then each child window's Open, as
    // after the same Opens at a fresh start in the new language.
    for (int lingua = 1; lingua <= 5; ++lingua)
        for (int altra = 1; altra <= 5; ++altra) {
            if (altra == lingua) continue;
            for (const bool aperte_prima : {false, true}) {
                avvia_in(lingua);
                if (HasFatalFailure()) return;
                if (aperte_prima) apri_tutte(nullptr);
                cambia_lingua(altra);
                dopo_ = std::string(" (after a change of language from ") + kLingue[lingua] +
                        (aperte_prima ? ", every child window opened before)" : ")");
                figlie_dentro();
                confronta(aperte_prima ? dopo_tutte[altra] : come_avviate[altra], "as the change leaves it");
                const std::map<QString, QSize>& fresche = aperte_prima ? dopo_open_ancora[altra] : dopo_open[altra];
                for (const FinestraElencata& f : finestre_elencate())
                    if (f.figlia) {
                        QWidget* w = f.apri(*avvio, principale.get());
                        eventi();
                        figlie_dentro();
                        QMdiSubWindow* g = cornice_figlia(w);
                        const auto fresca = fresche.find(f.nome);
                        if (g && !g->isMaximized() && fresca != fresche.end() && g->size() != fresca->second)
                            ADD_FAILURE() << chi(f.nome) << ": its Open makes it " << g->width() << "x" << g->height()
                                          << " where at a fresh start in that language it makes it "
                                          << fresca->second.width() << "x" << fresca->second.height();
                    }
                dopo_.clear();
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Schermi, OgniFinestra, ::testing::ValuesIn(kSchermi), fixture::NomeSchermo());

}  // namespace
