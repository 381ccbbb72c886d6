// Every window and dialog the user meets, found as the toolkit shows it while
// the user's commands run (every top-level window shown, never a list the
// program keeps), each told by the command that brought it up (menu item,
// button) and the window that command was given in: the program's own
// windows, the message boxes, Qt's printer and file dialogs as the print
// reaches them on a machine without a printer, the print box over every
// window that prints, the first start's dialogs as the start opens them. On
// the screens the program meets and in every language (Qt's dialogs in two),
// by keys delivered as the window system delivers them to the window that
// has the focus:
// - each window opens with the focus on one of its controls, inside the
//   screen (a child window inside the main window's area, its title bar in
//   view; a window of its own whole, its content not scrolling), as wide as
//   its title needs in the title bar;
// - Tab and Shift+Tab visit every enabled control once, each group of
//   controls in the order the window shows them, and leave every table;
// - Enter on a focused button presses it, Enter in a multi-line box starts a
//   line, Escape does what the window does;
// - a key pressed in a window over it does nothing in the window under it
//   when its release comes there, the window having closed at the press; a
//   release whose press went to another program does nothing, whatever key
//   reached the control before, nor do the repeats of a key held down there
//   while the focus comes back;
// - every table scrolled to its end still shows its title rows;
// - with the longest values the program takes (a file name of 255 bytes deep
//   in a long path, full user data and notes) each window lies inside the
//   screen with its buttons in reach, a message box's text within its edges;
// - an Open gives the focus back to the control that had it in that window;
// - the child windows stay inside the area, laid out as an Open lays them
//   out, after the main window's maximise, restore and resize and after a
//   change of language (as a fresh start in that language lays them out).
// On two screens side by side and one above the other, framed as a window
// manager frames them, the main window's moves, maximise and restore keep its
// title bar on the desktop, twenty rounds of the window manager's maximise
// and restore give it back where the user left it, and a screen removed
// gives its windows back to one that remains.
// Each case runs on one screen (layout) in a process of its own; a failure
// names the window, the command, the language, the screen and what happened.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWindow>
#include <QtPlugin>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../print/PdfCheck.h"
#include "Avvio.h"
#include "CasellaLimitata.h"
#include "EditorGriglia.h"
#include "FinestreTrovate.h"
#include "GestoreFinestre.h"
#include "Global.h"
#include "Libreria.h"
#include "LettoreSchermo.h"
#include "LibreriaDemo.h"
#include "MDIfrm.h"
#include "PiattaformaProva.h"
#include "Programma.h"
#include "ProgrammaSuSchermo.h"
#include "Registrazione.h"
#include "SchermiProva.h"
#include "ServiziComeUtente.h"
#include "ServiziDesktop.h"
#include "Stampante.h"
#include "TastiSistema.h"
#include "frmBrowser.h"
#include "frmExplore.h"
#include "frmLanguage.h"
#include "frmSelezione.h"
#include "frm_printbox.h"

using namespace soffil;
using fixture::Comparsa;
using fixture::eventi;
using fixture::testo;

namespace {

constexpr fixture::Schermo kSchermi[] = {{"800x600", 800, 600}, {"1024x768", 1024, 768}, {"1280x800", 1280, 800}};
const char* const kLingue[] = {"", "de", "en", "es", "fr", "it"};
// Qt's own dialogs are gone over in these languages: their layout is Qt's,
// their texts the program's language.
bool con_dialoghi_qt(int lingua) { return lingua == 1 || lingua == 2; }

// The dialogs where Escape does not close: those that only their OK ends,
// and the list window, which keeps the quantities typed, give the warning
// sound of a refused close. Every other dialog closes, every other window
// stays.
const QStringList kEscRifiutato = {"frmLanguage",     "frmUnitsData", "frmUserData",
                                   "frmGraphOptions", "frmAbout",     "frmConferma"};

QString classe_di(const QObject* o) {
    return QString::fromLatin1(o->metaObject()->className()).section(QStringLiteral("::"), -1);
}

QString nome_di(const QWidget* w) {
    if (!w) return QStringLiteral("nothing");
    QString nome = w->objectName();
    if (nome.isEmpty()) nome = classe_di(w);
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

// The key's press and then its release, each delivered by the window system
// to the window that has the focus at that moment.
void tasto(Qt::Key t, Qt::KeyboardModifiers modificatori = Qt::NoModifier) { fixture::batti_tasto(t, modificatori); }

QMdiSubWindow* cornice_figlia(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* f = qobject_cast<QMdiSubWindow*>(p)) return f;
    return nullptr;
}

// w's window is the active one, as when the user goes on in it: the window
// manager gives it the focus (the toolkit counts a dialog active already
// while the window it belongs to is: the window system's focus tells).
void attiva(QWidget* w) {
    QWindow* f = w ? w->window()->windowHandle() : nullptr;
    if (!f || QGuiApplication::focusWindow() == f) return;
    fixture::fuoco_di_ritorno(f);
}

// A menu command of the main window m given from the keyboard, as the user
// at the keyboard gives it: Alt and its release put the menu bar in charge
// of the keys, the arrows reach the menu and its item, Enter gives it.
void menu_da_tastiera(QMainWindow& m, QAction* azione) {
    QMenuBar* barra = m.menuBar();
    QMenu* menu = nullptr;
    for (QMenu* x : barra->findChildren<QMenu*>())
        if (x->actions().contains(azione)) menu = x;
    if (!menu) return ADD_FAILURE() << "no menu holds " << azione->objectName().toStdString(), void();
    attiva(&m);
    tasto(Qt::Key_Alt);
    const QList<QAction*> menu_barra = barra->actions();
    for (qsizetype i = 0; i < menu_barra.indexOf(menu->menuAction()); ++i) tasto(Qt::Key_Right);
    tasto(Qt::Key_Down);
    for (int k = 0; k < menu->actions().size() && menu->activeAction() != azione; ++k) tasto(Qt::Key_Down);
    if (menu->activeAction() != azione) {
        ADD_FAILURE() << "the keys never reach the menu item " << azione->text().toStdString();
        tasto(Qt::Key_Escape);
        tasto(Qt::Key_Escape);
        return;
    }
    tasto(Qt::Key_Return);
    eventi();
}

// A click of the user's on the node chiave of the catalogue's tree, on its
// label's start (long labels run past the tree's right edge).
void clic_nodo(frmExplore& catalogo, const char* chiave) {
    QTreeWidgetItem* nodo = catalogo.nodo(QString::fromLatin1(chiave));
    if (!nodo) return ADD_FAILURE() << "the catalogue shows no " << chiave, void();
    catalogo.tvSoffil->scrollToItem(nodo);
    const QRect r = catalogo.tvSoffil->visualItemRect(nodo);
    QTest::mouseClick(catalogo.tvSoffil->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
    eventi();
}

// A click of the user's on the button nome of window in.
void clic(QWidget* in, const char* nome) {
    auto* b = in ? in->findChild<QAbstractButton*>(QString::fromLatin1(nome)) : nullptr;
    if (!b) {
        ADD_FAILURE() << nome_di(in).toStdString() << " has no button " << nome;
        return;
    }
    if (!b->isVisible() || !b->isEnabled()) {
        ADD_FAILURE() << nome_di(in).toStdString() << ": its button " << nome_di(b).toStdString()
                      << (b->isVisible() ? " is disabled" : " is hidden");
        return;
    }
    attiva(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

// A command of the user's: its name as the user finds it, the command whose
// window it is given in (empty: the main window), how he gives it.
struct Comando {
    QString nome;
    QString in;
    std::function<void(QWidget* in)> fai;
    bool figlia = false;  // it brings a child window of the main window to the front
    bool di_qt = false;   // it opens a dialog of Qt's own
    // Whether the window in offers it now (a button that the fan's data
    // shows); offered always where none.
    std::function<bool(QWidget* in)> offerto = {};
    // What the user does in the window first (a fan chosen), none of the
    // command's own.
    std::function<void(QWidget* in)> prima = {};
};

// The title bar as a window manager draws it: the title in a bold face of
// the desktop's font, the window's icon before it and three buttons after.
int larghezza_barra_titolo(const QString& titolo) {
    QFont grassetto = QApplication::font();
    grassetto.setBold(true);
    constexpr int kIconaEPulsanti = 16 + 3 * 18 + 16;
    return QFontMetrics(grassetto).horizontalAdvance(titolo) + kIconaEPulsanti;
}

// The texts a table shows at the top as its titles: its column header where
// shown, and its top rows drawn as a header is (in the button colour) or that
// no key can make current. Empty texts left out.
QStringList titoli_tabella(const QTableView* t, std::vector<int>* righe = nullptr) {
    QStringList titoli;
    const QAbstractItemModel* m = t->model();
    if (!m) return titoli;
    if (!t->horizontalHeader()->isHidden())
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString h = m->headerData(c, Qt::Horizontal).toString().simplified();
            if (!h.isEmpty()) titoli << h;
        }
    const QColor pulsante = t->palette().color(QPalette::Button);
    for (int r = 0; r < m->rowCount(); ++r) {
        // A hidden row shows nothing.
        if (t->isRowHidden(r)) continue;
        bool titolo = m->columnCount() > 0;
        bool testo = false;
        for (int c = 0; c < m->columnCount() && titolo; ++c) {
            const QModelIndex i = m->index(r, c);
            const QVariant sfondo = m->data(i, Qt::BackgroundRole);
            const bool come_testata = sfondo.canConvert<QBrush>() && sfondo.value<QBrush>().color() == pulsante;
            titolo = come_testata || !(m->flags(i) & Qt::ItemIsEnabled);
            testo = testo || !m->data(i).toString().trimmed().isEmpty();
        }
        if (!titolo || !testo) break;
        if (righe) righe->push_back(r);
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString x = m->data(m->index(r, c)).toString().simplified();
            if (!x.isEmpty()) titoli << x;
        }
    }
    return titoli;
}

// The texts the table's area shows now: its header where shown, its rows in
// view, and whatever else lies over its area (a title kept still over it).
QStringList testi_in_vista(const QTableView* t) {
    QStringList testi;
    const QAbstractItemModel* m = t->model();
    const QRect vista = t->viewport()->rect();
    if (!t->horizontalHeader()->isHidden())
        for (int c = 0; c < m->columnCount(); ++c) testi << m->headerData(c, Qt::Horizontal).toString().simplified();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c) {
            const QModelIndex i = m->index(r, c);
            if (t->isRowHidden(r) || !vista.intersects(t->visualRect(i))) continue;
            testi << m->data(i).toString().simplified();
        }
    const QRect area(t->mapTo(t->window(), QPoint(0, 0)), t->size());
    for (QWidget* altro : t->window()->findChildren<QWidget*>()) {
        if (altro == t || t->isAncestorOf(altro) || !altro->isVisible()) continue;
        if (!area.intersects(QRect(altro->mapTo(t->window(), QPoint(0, 0)), altro->size()))) continue;
        if (auto* v = qobject_cast<QTableView*>(altro); v && v->model())
            for (int r = 0; r < v->model()->rowCount(); ++r)
                for (int c = 0; c < v->model()->columnCount(); ++c)
                    testi << v->model()->data(v->model()->index(r, c)).toString().simplified();
        if (auto* h = qobject_cast<QHeaderView*>(altro); h && h->model())
            for (int c = 0; c < h->model()->columnCount(); ++c)
                testi << h->model()->headerData(c, h->orientation()).toString().simplified();
        if (auto* l = qobject_cast<QLabel*>(altro)) testi << l->text().simplified();
    }
    return testi;
}

// The program on one screen (or a desktop of several) as its user meets it;
// the test's commands, and the windows each one brings up.
template <typename Schermi>
class OgniFinestraSu : public fixture::ProgrammaSu<Schermi> {
protected:
    using Base = fixture::ProgrammaSu<Schermi>;
    using Base::avvia;
    using Base::avvio;
    using Base::cartella;
    using Base::cartella_programma;
    using Base::sullo_schermo;

    void SetUp() override {
        Base::SetUp();
        if (!sullo_schermo) return;
        // The user's own folders (documents, Qt's dialog settings) lie in the
        // test's folder; no printer is installed: every print goes to a PDF
        // file, whose name the file dialog asks for.
        casa_prima_ = qgetenv("HOME");
        cups_prima_ = qgetenv("CUPS_SERVER");
        const std::filesystem::path casa = cartella.path() / "home";
        std::filesystem::create_directories(casa / "Documents");
        qputenv("HOME", QByteArray::fromStdString(casa.string()));
        qputenv("CUPS_SERVER", QByteArray::fromStdString((cartella.path() / "no-cups.sock").string()));
        // The calculation library on the program's copy of the archive.
        ASSERT_TRUE(fixture::libreriaDemo(cartella_programma));
        prepara_applicazione();
        registra_finestre_scheda();
        impostaServizi(&utente);
        trovate = std::make_unique<fixture::FinestreTrovate>();
        comandi_ = fai_comandi();
    }
    void TearDown() override {
        principale.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        trovate.reset();
        qputenv("HOME", casa_prima_);
        if (cups_prima_.isEmpty()) qunsetenv("CUPS_SERVER");
        else qputenv("CUPS_SERVER", cups_prima_);
        Base::TearDown();
    }

    // The program started in lingua on a copy of the demo archive, its main
    // window shown as the window manager shows it; a selection run in the
    // selection window (a result row current) and a fan chosen in the
    // catalogue.
    void avvia_in(int lingua) {
        principale.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        lingua_ = lingua;
        principale = avvia(lingua, impostazioni_);
        ASSERT_NE(principale, nullptr);
        fixture::mostra_dal_gestore(*principale);
        avvio->avvio_in_corso = false;
        eventi();
        frmSelezione* selezione = principale->selezione();
        selezione->ListSoffil->setCurrentRow(0);
        selezione->ListSoffil_Click();
        selezione->Command_Start_Click();
        ASSERT_GE(avvio->ultimo_risultato, 0) << utente.messaggi.value(0).testo.toStdString();
        frmExplore* catalogo = principale->catalogo();
        QTreeWidgetItem* ventola = catalogo->nodo(QStringLiteral("V1-1-2"));
        ASSERT_NE(ventola, nullptr);
        catalogo->tvSoffil->setCurrentItem(ventola);
        catalogo->tvSoffil_NodeClick(ventola);
        attiva(principale.get());
        eventi();
        utente.messaggi.clear();
    }

    // The program's language changed through the language dialog's OK.
    void cambia_lingua(int lingua) {
        frmLanguage dialogo(*avvio, principale.get());
        dialogo.Option1[static_cast<std::size_t>(lingua - 1)]->click();
        dialogo.Command1->click();
        lingua_ = lingua;
        eventi();
    }

    // "frmTrasmiss (Data sheet: Standard) de 800x600" and what follows.
    std::string chi(const Comparsa& c) const {
        return c.classe.toStdString() + " (" +
               (c.comando.isEmpty() ? std::string("no command") : c.comando.toStdString()) + ") " + kLingue[lingua_] +
               " " + nome_schermo() + dopo_;
    }
    std::string chi(const QString& nome) const {
        return nome.toStdString() + " " + kLingue[lingua_] + " " + nome_schermo() + dopo_;
    }
    std::string nome_schermo() const { return this->GetParam().nome; }

    // ---- the user's commands ---------------------------------------------------------------

    std::vector<Comando> fai_comandi() {
        const auto menu = [this](QAction* MDIfrm::*azione) {
            return [this, azione](QWidget*) {
                attiva(principale.get());
                (principale.get()->*azione)->trigger();
            };
        };
        const auto pulsante = [](const char* nome) { return [nome](QWidget* in) { clic(in, nome); }; };
        // A fan of a certified series chosen in the catalogue's tree: the
        // user clicks its range and its series where they are closed, then
        // the fan.
        const auto ventola = [this](QWidget*) {
            frmExplore& catalogo = *principale->catalogo();
            for (const char* chiave : {"V1-0-0", "V1-1-0", "V1-1-2"}) {
                QTreeWidgetItem* nodo = catalogo.nodo(QString::fromLatin1(chiave));
                if (nodo && !nodo->isExpanded()) clic_nodo(catalogo, chiave);
            }
        };
        const auto se_mostrato = [](const char* nome) {
            return [nome](QWidget* in) {
                auto* b = in ? in->findChild<QAbstractButton*>(QString::fromLatin1(nome)) : nullptr;
                return b && b->isVisible() && b->isEnabled();
            };
        };
        std::vector<Comando> c = {
            // The main window's menus.
            {"View > Catalogue", "", menu(&MDIfrm::mnu_Catalogo), true},
            {"View > Selection", "", menu(&MDIfrm::mnu_Scelta), true},
            {"View > Offer request", "", menu(&MDIfrm::mnu_Ordine), true},
            {"View > Info", "", menu(&MDIfrm::mnu_WebInfo), true},
            {"File > Printer Setup", "", menu(&MDIfrm::mnu_PrinterSet), false, true},
            {"Tools > Language", "", menu(&MDIfrm::mnu_Lingua)},
            {"Tools > Units", "", menu(&MDIfrm::mnu_units)},
            {"Tools > User data", "", menu(&MDIfrm::mnu_Utente)},
            {"Tools > Chart options", "", menu(&MDIfrm::mnu_plot)},
            {"Help > About", "", menu(&MDIfrm::mnu_HelpAbout)},
            {"About: Licence", "Help > About", pulsante("Command1")},
            {"About: Versions", "Help > About", pulsante("Command2")},
            // The catalogue, a fan chosen.
            {"Catalogue: Add", "View > Catalogue", pulsante("Command3"), false, false, {}, ventola},
            {"Catalogue: Chart", "View > Catalogue", pulsante("Command2"), false, false, {}, ventola},
            {"Chart: Print", "Catalogue: Chart", pulsante("Command2")},
            {"Catalogue: Drawing", "View > Catalogue", pulsante("Command1"), false, false, {}, ventola},
            {"Catalogue drawing: Print", "Catalogue: Drawing", pulsante("Command3")},
            {"Catalogue: a certified series opened", "View > Catalogue",
             [this](QWidget*) { clic_nodo(*principale->catalogo(), "V1-1-0"); }, false, false, {},
             [this](QWidget*) {
                 // The series closed, as the catalogue's Open leaves it.
                 if (QTreeWidgetItem* serie = principale->catalogo()->nodo(QStringLiteral("V1-1-0")))
                     serie->setExpanded(false);
             }},
            // The selection, a result row current.
            {"Selection: Details", "View > Selection", pulsante("C_soffilatore")},
            {"Data sheet: Standard", "Selection: Details", pulsante("Standard")},
            {"Belt drives: Print", "Data sheet: Standard", pulsante("C_stampa")},
            {"Data sheet: Custom", "Selection: Details", pulsante("Custom")},
            {"Data sheet: Curves", "Selection: Details", pulsante("C_curve")},
            {"Curves: Print", "Data sheet: Curves", pulsante("Command2")},
            {"Data sheet: Drawing", "Selection: Details", pulsante("C_DIsegno")},
            {"Data-sheet drawing: Print", "Data sheet: Drawing", pulsante("Command3")},
            {"Data sheet: Details", "Selection: Details", pulsante("Command1")},
            {"Data sheet: Info", "Selection: Details", pulsante("C_info"), false, false, se_mostrato("C_info")},
            {"Data sheet: Print", "Selection: Details", pulsante("C_stampa")},
            {"Print box: Print", "Data sheet: Print", pulsante("Command1"), false, true},
            {"Print box: Printer Setup", "Data sheet: Print", pulsante("Command2"), false, true},
            {"Selection: Start without an air volume", "View > Selection",
             [](QWidget* in) {
                 auto* selezione = qobject_cast<frmSelezione*>(in);
                 if (!selezione) return ADD_FAILURE() << "no selection window", void();
                 QLineEdit* portata = selezione->MaskEdBox1[0];
                 portata->setFocus(Qt::TabFocusReason);
                 portata->selectAll();
                 QTest::keyClick(portata, Qt::Key_0);
                 clic(in, "Command_Start");
             }},
            // The offer request.
            {"Offer request: Modify", "View > Offer request", pulsante("Command2")},
            {"Offer request: User data", "View > Offer request", pulsante("Command4")},
            {"Offer request: Print", "View > Offer request", pulsante("Command3")},
        };
        return c;
    }

    const Comando& comando(const char* nome) const {
        const auto c = std::find_if(comandi_.begin(), comandi_.end(),
                                    [&](const Comando& x) { return x.nome == QLatin1String(nome); });
        EXPECT_NE(c, comandi_.end()) << "no command " << nome;
        return c != comandi_.end() ? *c : comandi_.front();
    }

    bool ha_comandi(const QString& nome) const {
        return std::any_of(comandi_.begin(), comandi_.end(), [&](const Comando& c) { return c.in == nome; });
    }

    // Gives c in the window in, and hands prova each window it brings up, as
    // the toolkit shows it (for a child window, the one the main window's
    // area brings to the front). How many it brought up.
    int dai_comando(const Comando& c, QWidget* in, const fixture::FinestreTrovate::Prova& prova) {
        if (c.prima) {
            attiva(in ? in : principale.get());
            c.prima(in);
        }
        const auto fai = [&] {
            attiva(in ? in : principale.get());
            c.fai(in);
        };
        if (!c.figlia) return trovate->dai(c.nome, in ? classe_di(in) : QStringLiteral("MDIfrm"), fai, prova);
        fai();
        eventi();
        QMdiSubWindow* f = principale->area->activeSubWindow();
        if (!f || !f->widget()) return 0;
        prova(Comparsa{f->widget(), nullptr, classe_di(f->widget()), c.nome, QStringLiteral("MDIfrm"), false, true});
        return 1;
    }

    bool offerto(const Comando& c, QWidget* in, bool con_qt) const {
        return (!c.di_qt || con_qt) && (!c.offerto || c.offerto(in));
    }

    // Every command given in the window of command in (empty: the main
    // window), and in each window a command brings up the commands given
    // there; prova goes over each window as it comes up.
    void percorri(const QString& in, QWidget* finestra, const fixture::FinestreTrovate::Prova& prova, bool con_qt) {
        for (const Comando& c : comandi_) {
            if (c.in != in || !offerto(c, finestra, con_qt)) continue;
            const int n = dai_comando(c, finestra, [&](const Comparsa& w) {
                prova(w);
                if (w.widget && w.widget->isVisible() && ha_comandi(c.nome)) percorri(c.nome, w.widget, prova, con_qt);
            });
            if (n == 0) ADD_FAILURE() << chi(c.nome) << ": the command brings up no window";
        }
    }
    void per_ogni_finestra(const fixture::FinestreTrovate::Prova& prova) {
        percorri(QString(), nullptr, prova, con_dialoghi_qt(lingua_));
    }
    // Every window in each language as started in it, and once more in the
    // language that follows, reached by a change of language in the running
    // program.
    void in_ogni_lingua(const fixture::FinestreTrovate::Prova& prova) {
        for (int lingua = 1; lingua <= 5; ++lingua) {
            avvia_in(lingua);
            if (::testing::Test::HasFatalFailure()) return;
            dopo_.clear();
            per_ogni_finestra(prova);
            const int altra = lingua % 5 + 1;
            cambia_lingua(altra);
            dopo_ = std::string(" (after a change of language from ") + kLingue[lingua] + ")";
            per_ogni_finestra(prova);
            dopo_.clear();
        }
    }

    // Each window of every command kept open for one check after the other
    // on each of its controls: prova(w, k) checks control k of window w; a
    // window that a check closed opens again for the next one. Windows that
    // a check opened besides go after it. Then the commands given in it; a
    // check there that closed this window too (a print that went through
    // closes its print box) has it opened again, and goes on where it was.
    void per_ogni_controllo(const std::function<void(const Comparsa& w, std::size_t k)>& prova) {
        avanzamento_.clear();
        per_ogni_controllo(QString(), nullptr, prova, con_dialoghi_qt(lingua_));
    }
    // True once every command given in finestra is done; false where
    // finestra closed before.
    bool per_ogni_controllo(const QString& in, QWidget* finestra,
                            const std::function<void(const Comparsa& w, std::size_t k)>& prova, bool con_qt) {
        const QPointer<QWidget> sopra(finestra);
        for (const Comando& c : comandi_) {
            if (c.in != in || !offerto(c, finestra, con_qt)) continue;
            Avanzamento& a = avanzamento_[c.nome];
            for (int giro = 0; !a.fatto && giro < 200; ++giro) {
                if (finestra && (!sopra || !sopra->isVisible())) return false;
                const int aperte = dai_comando(c, finestra, [&](const Comparsa& w) {
                    if (!w.widget) return;
                    // (A check may show or hide controls: they are counted again each time.)
                    const auto n = [&] { return w.widget ? fermate(w.widget).size() : 0; };
                    for (; w.widget && w.widget->isVisible() && a.k < n(); ++a.k) {
                        attiva(w.widget);
                        QList<QPointer<QWidget>> prima;
                        for (QWidget* t : QApplication::topLevelWidgets())
                            if (t->isVisible()) prima.append(t);
                        prova(w, a.k);
                        for (QWidget* t : QApplication::topLevelWidgets())
                            if (t->isVisible() && !prima.contains(t) && t != w.widget) t->close();
                        QApplication::processEvents();
                    }
                    if (w.widget && w.widget->isVisible() && a.k >= n())
                        a.fatto = !ha_comandi(c.nome) || per_ogni_controllo(c.nome, w.widget, prova, con_qt);
                });
                if (aperte == 0) break;
            }
            a.fatto = true;
        }
        return true;
    }
    struct Avanzamento {
        std::size_t k = 0;   // the control to check next
        bool fatto = false;  // every control checked, every command given in it done
    };
    std::map<QString, Avanzamento> avanzamento_;

    // What a command does that can be seen from outside: messages, dialogs
    // run, sounds, copies, programs started, windows shown.
    struct Traccia {
        qsizetype messaggi, modali, segnali, programmi, copie, file, trovate;
        QString appunti;
        QSet<QWidget*> finestre;
    };
    Traccia traccia() const {
        Traccia t{utente.messaggi.size(),
                  utente.dialoghiModali,
                  utente.segnali,
                  utente.programmiAvviati.size(),
                  utente.formatiCopiati.size(),
                  utente.fileProposti.size(),
                  static_cast<qsizetype>(trovate->trovate().size()),
                  utente.appunti,
                  {}};
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) t.finestre.insert(w);
        return t;
    }
    std::string differenza(const Traccia& prima, const Traccia& dopo) const {
        std::ostringstream o;
        if (dopo.messaggi != prima.messaggi) o << " a message;";
        if (dopo.modali != prima.modali) o << " a dialog;";
        if (dopo.segnali != prima.segnali) o << " the warning sound;";
        if (dopo.programmi != prima.programmi) o << " a program started;";
        if (dopo.copie != prima.copie || dopo.appunti != prima.appunti) o << " a copy;";
        if (dopo.file != prima.file) o << " a file question;";
        for (auto i = static_cast<std::size_t>(prima.trovate); i < trovate->trovate().size(); ++i)
            o << " the window " << trovate->trovate()[i].classe.toStdString() << " came up;";
        for (QWidget* w : dopo.finestre)
            if (!prima.finestre.contains(w)) o << " the window " << nome_di(w).toStdString() << " opened;";
        for (QWidget* w : prima.finestre)
            if (!dopo.finestre.contains(w)) o << " a window closed;";
        return o.str();
    }

    // Window w has the focus on one of its controls: as it opens (come
    // "opens with"), or as the user goes on in it ("has").
    void col_fuoco_su_un_controllo(const Comparsa& c, QWidget* w, const char* come = "opens with") const {
        const std::vector<QWidget*> controlli = fermate(w);
        QWidget* fuoco = QApplication::focusWidget();
        if (!controlli.empty() &&
            !(dentro(w, fuoco) && std::find(controlli.begin(), controlli.end(), fuoco) != controlli.end()))
            ADD_FAILURE() << chi(c) << ": " << come << " the focus on " << nome_di(fuoco).toStdString()
                          << (!fuoco             ? ""
                              : dentro(w, fuoco) ? ", which is none of its controls"
                                                 : ", outside it");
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

    // The commands that bring up a child window of the main window.
    std::vector<const Comando*> comandi_figlie() const {
        std::vector<const Comando*> figlie;
        for (const Comando& c : comandi_)
            if (c.figlia) figlie.push_back(&c);
        return figlie;
    }
    // The child window that command c brings to the front.
    QWidget* apri_figlia(const Comando& c) {
        QWidget* w = nullptr;
        dai_comando(c, nullptr, [&](const Comparsa& f) { w = f.widget; });
        return w;
    }

    std::unique_ptr<MDIfrm> principale;
    // What the settings file holds besides, at each start (avvia_in).
    std::function<void(Stato&)> impostazioni_;
    int lingua_ = 2;
    std::string dopo_;  // the event after which a check runs, in its message
    fixture::ServiziComeUtente utente;
    std::unique_ptr<fixture::FinestreTrovate> trovate;
    std::vector<Comando> comandi_;
    QByteArray casa_prima_, cups_prima_;  // the process's own, back after the case
};

class OgniFinestra : public OgniFinestraSu<fixture::Schermo> {};
// The same on screens framed as a window manager frames its windows, with a
// title bar (whose height the main window's area gives up).
class OgniFinestraIncorniciata : public OgniFinestraSu<fixture::Disposizione> {};
const fixture::Disposizione kIncorniciati[] = {
    {"s800x600_framed", {{"A", 0, 0, 800, 600}}},
    {"s800x600_framed_with_a_panel", {{"A", 0, 0, 800, 600, 30}}},
    {"s1024x768_framed", {{"A", 0, 0, 1024, 768}}},
};

#define SU_SCHERMO()                                                        \
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam()); \
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(GetParam().larghezza, GetParam().altezza))

// ---- opening ------------------------------------------------------------------

// What top-level window w does not show of its own content: a window larger
// than the screen's free area takes that size and its content scrolls, cut
// at the window's edges and under its scroll bars. Empty where w shows its
// content whole.
std::string contenuto_tagliato(const QWidget* w) {
    for (const QScrollArea* area : w->findChildren<QScrollArea*>(Qt::FindDirectChildrenOnly)) {
        const QWidget* contenuto = area->widget();
        if (!area->isVisible() || !contenuto) continue;
        const QSize mostrato = area->viewport()->size();
        if (contenuto->width() <= mostrato.width() && contenuto->height() <= mostrato.height()) continue;
        return "its content, " + std::to_string(contenuto->width()) + "x" + std::to_string(contenuto->height()) +
               " px, shows in " + std::to_string(mostrato.width()) + "x" + std::to_string(mostrato.height()) +
               " px and scrolls";
    }
    return {};
}

TEST_P(OgniFinestra, OpensWithTheFocusOnAControlInsideTheScreenAndTheArea) {
    SU_SCHERMO();
    const auto prova = [this](const Comparsa& c) {
        QWidget* w = c.widget;
        if (!w) {
            ADD_FAILURE() << chi(c) << ": a window of the toolkit without widgets, which no key reaches";
            return;
        }
        col_fuoco_su_un_controllo(c, w);
        if (!w->isWindow()) {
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
                    ADD_FAILURE() << chi(c) << ": after its Open the title bar of "
                                  << nome_di(g->widget()).toStdString() << " is hidden by the windows in front of it";
            }
        } else {
            const QRect libera = w->screen()->availableGeometry();
            if (!libera.contains(w->frameGeometry()))
                ADD_FAILURE() << chi(c) << ": lies at " << testo(w->frameGeometry()) << ", outside the screen "
                              << testo(libera);
            // Inside the screen whole: from 800x600 up every window fits.
            if (const std::string tagliato = contenuto_tagliato(w); !tagliato.empty())
                ADD_FAILURE() << chi(c) << ": lies at " << testo(w->frameGeometry()) << " on the screen " << testo(libera)
                              << ", but " << tagliato;
        }
    };
    in_ogni_lingua(prova);
}

// Tab goes round each child window as it reads, from the control it shows
// first: brought up the first time, a window opens on the control at its top
// left (of its controls at the top, the leftmost), where the round begins,
// so that none shown before it (the selection's series list) comes last.
TEST_P(OgniFinestra, AChildWindowOpensOnTheControlItShowsFirst) {
    SU_SCHERMO();
    for (int lingua = 1; lingua <= 5; ++lingua) {
        avvia_in(lingua);
        if (HasFatalFailure()) return;
        for (const Comando* c : comandi_figlie()) {
            QWidget* w = apri_figlia(*c);
            if (!w) continue;
            std::vector<QWidget*> controlli = fermate(w);
            if (controlli.empty()) continue;
            const auto in_alto = std::min_element(controlli.begin(), controlli.end(), [](QWidget* a, QWidget* b) {
                return posto(a).top() < posto(b).top();
            });
            // The first line: the controls that begin beside the topmost one.
            const int riga = posto(*in_alto).bottom();
            QWidget* primo = nullptr;
            for (QWidget* x : controlli)
                if (posto(x).top() <= riga && (!primo || posto(x).left() < posto(primo).left())) primo = x;
            QWidget* ora = QApplication::focusWidget();
            if (ora != primo)
                ADD_FAILURE() << chi(c->nome) << ": opens with the focus on " << nome_di(ora).toStdString()
                              << ", the control it shows first is " << nome_di(primo).toStdString();
        }
    }
}

// In every language, on every screen from 800x600 up, no child window of
// the main window scrolls sideways: where the area is too small for one, its
// content scrolls up and down only, no wider than the window's view (two
// columns that do not fit side by side stand one under the other), and Tab
// round all its controls, to the right-hand ones too, never moves it
// sideways: every control the focus reaches shows whole across, and so the
// captions and fan names at its left.
TEST_P(OgniFinestra, NoChildWindowScrollsSideways) {
    SU_SCHERMO();
    // As started, and in a main window made narrower than the offer
    // request's two columns, and as tall as the screen lets it be.
    const int stretta = 840;
    for (int lingua = 1; lingua <= 5; ++lingua)
        for (bool ristretta : {false, true}) {
        if (ristretta && GetParam().larghezza <= stretta) continue;
        avvia_in(lingua);
        if (HasFatalFailure()) return;
        if (ristretta) {
            principale->showNormal();
            eventi();
            principale->resize(stretta, principale->screen()->availableGeometry().height() - 40);
            eventi();
        }
        for (const Comando* c : comandi_figlie()) {
            QWidget* w = apri_figlia(*c);
            if (!w) continue;
            const std::string come = ristretta ? " (main window " + std::to_string(stretta) + " px wide)" : "";
            QScrollArea* s = scorrimento(w);
            // Its frames one beside or under the other, none over another,
            // each at its least size at least (none squeezed).
            QWidget* contenuto = s ? s->widget() : w;
            const QList<QGroupBox*> cornici = contenuto->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
            for (QGroupBox* g : cornici)
                if (g->isVisible() && (g->width() < g->minimumSizeHint().width() ||
                                       g->height() < g->minimumSizeHint().height()))
                    ADD_FAILURE() << chi(c->nome) << come << ": " << nome_di(g).toStdString() << " is "
                                  << g->width() << "x" << g->height() << ", less than its least size "
                                  << g->minimumSizeHint().width() << "x" << g->minimumSizeHint().height();
            for (qsizetype i = 0; i < cornici.size(); ++i)
                for (qsizetype j = i + 1; j < cornici.size(); ++j)
                    if (cornici[i]->isVisible() && cornici[j]->isVisible() &&
                        cornici[i]->geometry().intersects(cornici[j]->geometry()))
                        ADD_FAILURE() << chi(c->nome) << come << ": " << nome_di(cornici[i]).toStdString() << " at "
                                      << testo(cornici[i]->geometry()) << " lies over "
                                      << nome_di(cornici[j]).toStdString() << " at " << testo(cornici[j]->geometry());
            QScrollBar* barra = s ? s->horizontalScrollBar() : nullptr;
            if (s && barra->maximum() > 0)
                ADD_FAILURE() << chi(c->nome) << come << ": its content is " << s->widget()->width() << " px wide, its view "
                              << s->viewport()->width() << " px: it scrolls " << barra->maximum() << " px sideways";
            QWidget* inizio = QApplication::focusWidget();
            const std::size_t n = fermate(w).size();
            for (std::size_t k = 0; k <= n + 1; ++k) {
                tasto(Qt::Key_Tab);
                QWidget* f = QApplication::focusWidget();
                if (!dentro(w, f)) break;
                if (barra && barra->value() != 0) {
                    ADD_FAILURE() << chi(c->nome) << come << ": Tab to " << nome_di(f).toStdString() << " scrolls it "
                                  << barra->value() << " px sideways";
                    break;
                }
                // Across, the control lies whole in what the window shows of its inside.
                QWidget* vista = s ? s->viewport() : w;
                const QRect posto(f->mapTo(vista, QPoint(0, 0)), f->size());
                if (posto.left() < 0 || posto.right() >= vista->width())
                    ADD_FAILURE() << chi(c->nome) << come << ": " << nome_di(f).toStdString() << " lies at x " << posto.left()
                                  << " to " << posto.right() << ", its window shows 0 to " << vista->width() - 1;
                if (f == inizio) break;
            }
        }
        }
}

// Every window with a title bar of the window manager's is at least as wide
// as the bar needs to show its title whole (as wide as the screen lets it).
TEST_P(OgniFinestra, EveryWindowIsAsWideAsItsTitleNeeds) {
    SU_SCHERMO();
    const auto prova = [this](const Comparsa& c) {
        QWidget* w = c.widget;
        if (!w || !w->isWindow() || w->windowTitle().isEmpty()) return;
        const Qt::WindowFlags f = w->windowFlags();
        // Without the manager's title bar, the title is the window's own.
        if (f.testFlag(Qt::FramelessWindowHint) ||
            (f.testFlag(Qt::CustomizeWindowHint) && !f.testFlag(Qt::WindowTitleHint)))
            return;
        const int serve = std::min(larghezza_barra_titolo(w->windowTitle()), w->screen()->availableGeometry().width());
        if (w->frameGeometry().width() < serve)
            ADD_FAILURE() << chi(c) << ": its title \"" << w->windowTitle().toStdString() << "\" needs " << serve
                          << " px of title bar; the window is " << w->frameGeometry().width() << " px wide";
    };
    for (int lingua = 1; lingua <= 5; ++lingua) {
        avvia_in(lingua);
        if (HasFatalFailure()) return;
        per_ogni_finestra(prova);
    }
}

// ---- the longest values ---------------------------------------------------------------

// The buttons of window w the user does not see whole, by name, with where
// each lies: cut by an edge of what holds them (the window's view where its
// content scrolls, the child window's frame, the main window's area) or of the
// screen's free area. Where scrolling, each scroll area is first scrolled as
// far as it goes towards the button, as the user scrolls it, and given back
// after; otherwise they are judged as the window lies, nothing scrolled.
std::map<std::string, std::string> pulsanti_non_visti(const QWidget* w, bool scrolling) {
    std::map<std::string, std::string> fuori;
    if (!w) return fuori;
    const QRect libera = w->screen()->availableGeometry();
    // Where the user left each scroll area, given back once all is seen.
    std::vector<std::pair<QScrollBar*, int>> posti;
    for (QAbstractScrollArea* a : w->findChildren<QAbstractScrollArea*>())
        for (QScrollBar* s : {a->horizontalScrollBar(), a->verticalScrollBar()}) posti.emplace_back(s, s->value());
    const auto rimetti = qScopeGuard([&posti] {
        for (auto& [barra, valore] : posti) barra->setValue(valore);
    });
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(w) || b->window() != w->window()) continue;
        if (scrolling)
            for (QWidget* p = b->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
                if (auto* s = qobject_cast<QScrollArea*>(p)) s->ensureWidgetVisible(b, 0, 0);
        const QRect intero(b->mapToGlobal(QPoint(0, 0)), b->size());
        QRect visto = intero & libera;
        for (const QWidget* p = b->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
            visto &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
        if (visto != intero)
            fuori[nome_di(b).toStdString()] =
                "lies at " + testo(intero) + (visto.isEmpty() ? ", out of sight" : ", of which only " + testo(visto) + " shows");
    }
    return fuori;
}

// The buttons of window w out of the user's reach: each one shown lies whole
// in what the window shows once its scroll areas are scrolled towards it.
std::map<std::string, std::string> pulsanti_fuori_portata(const QWidget* w) { return pulsanti_non_visti(w, true); }

// What a message box does not show of its text: a word that runs past its
// edge (a message box wraps lines between words only) or lines cut at its
// bottom. Empty where it shows the whole text.
std::string testo_tagliato(const QWidget* w) {
    const auto* m = qobject_cast<const QMessageBox*>(w);
    const auto* etichetta = m ? m->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
    if (!etichetta) return {};
    const QRect spazio = etichetta->contentsRect();
    const QRect serve = etichetta->fontMetrics().boundingRect(QRect(0, 0, spazio.width(), 100000),
                                                              Qt::TextWordWrap, etichetta->text());
    if (serve.width() <= spazio.width() && serve.height() <= spazio.height()) return {};
    return "its text needs " + std::to_string(serve.width()) + "x" + std::to_string(serve.height()) + " px, it has " +
           std::to_string(spazio.width()) + "x" + std::to_string(spazio.height());
}

// The tooltip Qt shows now, or nothing.
QLabel* suggerimento_mostrato() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible()) return qobject_cast<QLabel*>(w);
    return nullptr;
}

// A tooltip's text as it reads: rich text as the words it shows, its lines
// one after the other.
QString testo_suggerimento(const QString& testo, Qt::TextFormat formato = Qt::AutoText) {
    QString t = testo;
    if (formato == Qt::RichText || (formato == Qt::AutoText && Qt::mightBeRichText(t))) {
        QTextDocument d;
        d.setHtml(t);
        t = d.toPlainText();
    }
    t.replace(QChar(0x00A0), QLatin1Char(' '));
    for (const QChar a_capo : {QChar(u'\n'), QChar(0x2028), QChar(0x2029)}) t.remove(a_capo);
    return t;
}

// Each tooltip of window w as the user brings it up, the pointer resting on
// a control, on a cell of a table or on a column's title: what is wrong with
// it, one line each. It lies inside the screen it shows on, and shows its
// whole text where it has one of its own.
std::vector<std::string> suggerimenti_fuori(QWidget* w) {
    std::vector<std::string> difetti;
    const auto prova = [&](QWidget* sotto, QPoint dove, const QString& atteso, const QString& chi) {
        if (QLabel* prima = suggerimento_mostrato()) prima->hide();
        const QPoint globale = sotto->mapToGlobal(dove);
        QHelpEvent evento(QEvent::ToolTip, dove, globale);
        QApplication::sendEvent(sotto, &evento);
        QLabel* mostrato = suggerimento_mostrato();
        if (!mostrato) {
            if (!atteso.isEmpty()) difetti.push_back(chi.toStdString() + ": no tooltip shows");
            return;
        }
        const QScreen* schermo = QGuiApplication::screenAt(globale);
        if (!schermo) schermo = sotto->screen();
        const QRect libera = schermo->availableGeometry();
        if (!libera.contains(mostrato->geometry()))
            difetti.push_back(chi.toStdString() + ": its tooltip lies at " + testo(mostrato->geometry()) +
                              ", outside the screen " + testo(libera));
        const QString visto = testo_suggerimento(mostrato->text(), mostrato->textFormat());
        if (!atteso.isEmpty() && visto != testo_suggerimento(atteso))
            difetti.push_back(chi.toStdString() + ": its tooltip shows \"" + visto.left(200).toStdString() +
                              "\" (" + std::to_string(visto.size()) + " characters), not the whole \"" +
                              atteso.left(200).toStdString() + "\" (" + std::to_string(atteso.size()) + ")");
        mostrato->hide();
    };
    QList<QWidget*> controlli = w->findChildren<QWidget*>();
    controlli.prepend(w);
    for (QWidget* c : controlli) {
        if (!c->isVisible() || c->window() != w->window()) continue;
        prova(c, c->rect().center(), c->toolTip(), nome_di(c));
        // A table's cells and its columns' titles in view.
        auto* vista = qobject_cast<QAbstractItemView*>(c);
        if (!vista || !vista->model()) continue;
        const QAbstractItemModel* m = vista->model();
        const QRect area = vista->viewport()->rect();
        std::vector<QModelIndex> celle;
        for (QModelIndex i = vista->indexAt(QPoint(1, 1)); i.isValid() && celle.size() < 400;) {
            for (int k = 0; k < m->columnCount(i.parent()); ++k) celle.push_back(i.siblingAtColumn(k));
            const auto* albero = qobject_cast<QTreeView*>(vista);
            const QModelIndex dopo = albero ? albero->indexBelow(i) : m->index(i.row() + 1, 0, i.parent());
            if (!dopo.isValid() || !area.intersects(vista->visualRect(dopo))) break;
            i = dopo;
        }
        for (const QModelIndex& i : celle) {
            const QString suggerimento = m->data(i, Qt::ToolTipRole).toString();
            const QRect r = vista->visualRect(i) & area;
            if (suggerimento.isEmpty() || r.isEmpty()) continue;
            prova(vista->viewport(), r.center(), suggerimento,
                  nome_di(vista) + QStringLiteral(" cell %1,%2").arg(i.row()).arg(i.column()));
        }
        if (auto* tabella = qobject_cast<QTableView*>(vista))
            for (QHeaderView* testa : {tabella->horizontalHeader(), tabella->verticalHeader()}) {
                if (testa->isHidden()) continue;
                for (int k = 0; k < testa->count(); ++k) {
                    const QString suggerimento = m->headerData(k, testa->orientation(), Qt::ToolTipRole).toString();
                    const int da = testa->sectionViewportPosition(k);
                    const QRect r = (testa->orientation() == Qt::Horizontal
                                         ? QRect(da, 0, testa->sectionSize(k), testa->height())
                                         : QRect(0, da, testa->width(), testa->sectionSize(k))) &
                                    testa->viewport()->rect();
                    if (suggerimento.isEmpty() || r.isEmpty()) continue;
                    prova(testa->viewport(), r.center(), suggerimento, nome_di(vista) + QStringLiteral(" title %1").arg(k));
                }
            }
    }
    if (QLabel* ultimo = suggerimento_mostrato()) ultimo->hide();
    return difetti;
}

// Every window opened with the longest values the program takes: the last PDF
// file printed has a name of 255 bytes (the file system's limit) at the end
// of a path of some 2,900 bytes, the user data hold the settings file's 80
// characters each (of the widest characters its code page has, more than
// their boxes take: a file an earlier installation wrote), the print box's
// project, reference and notes are as full as typing makes them. Each
// window lies inside the screen (a child window inside the main window's
// area) with each of its buttons in reach as with the values a start leaves
// (a window larger than the screen scrolls its content: its buttons out of
// reach there are the screen's, not the values'), each tooltip inside the
// screen with its whole text, and the print box, which cannot show the
// file's name whole, shows it whole in its tooltip. Every box with a limit
// holds no more than it, but for the User Data dialog's, which hold the
// settings file's values whole (its OK stores them). Every page kind is
// printed, from each window that prints, and read back: each word on the
// printable area, each value of the user's whole inside its frame (the print
// box's fields as it shows them, the offer request's author and date), what
// the offer request's sender block prints of the user data inside its box.
// In the languages of Qt's dialogs, which show the file too: its save
// question, the question before it replaces the file, the printer dialog.
TEST_P(OgniFinestra, WithTheLongestValuesEveryWindowLiesInTheScreenWithItsButtonsInReach) {
    SU_SCHERMO();
    const auto lungo = [](const char* parola, qsizetype n) {
        return QString::fromUtf8(parola).repeated(static_cast<int>(n)).left(n);
    };
    // The widest characters of Windows-1252, on the screen and in Arial.
    const auto largo = [&](qsizetype n) { return lungo("@\u2030\u0152\u2014", n); };
    // Ten folders of 255 bytes each, one in the other, and the file.
    std::filesystem::path cartella_file = cartella.path() / "home" / "Documents";
    for (char c = 'a'; c < 'a' + 10; ++c) cartella_file /= std::string(255, c);
    std::filesystem::create_directories(cartella_file);
    // One word, which no line can break.
    const QString nome_file = lungo("OffertaVentilatoriWM", 251) + QStringLiteral(".pdf");
    ASSERT_EQ(nome_file.toUtf8().size(), 255);
    const QString file = QString::fromStdString(cartella_file.string()) + QLatin1Char('/') + nome_file;
    const QString troppo_lungo = QString::fromStdString(cartella_file.string()) + QLatin1Char('/') +
                                 lungo("OffertaVentilatoriWM", 252) + QStringLiteral(".pdf");
    const auto via = qScopeGuard([this] {
        impostazioni_ = {};
        // The next case of this process starts from no file printed.
        ricorda_file_pdf(QString());
        stampante_applicazione().setOutputFileName(QString());
    });
    const auto finestra = [](const Comparsa& c) { return c.comando.toStdString() + " " + c.classe.toStdString(); };
    for (const int lingua : {1, 2}) {
        // The buttons out of reach with the values a start leaves.
        std::set<std::string> gia_fuori;
        impostazioni_ = {};
        avvia_in(lingua);
        if (HasFatalFailure()) return;
        per_ogni_finestra([&](const Comparsa& c) {
            for (const auto& [pulsante, dove] : pulsanti_fuori_portata(c.widget))
                gia_fuori.insert(finestra(c) + " " + pulsante);
        });
        impostazioni_ = [&](Stato& s) {
            for (std::size_t i = 0; i < s.dati_utente.size(); ++i) s.dati_utente[i] = largo(80);
        };
        avvia_in(lingua);
        if (HasFatalFailure()) return;
        avvio->note_stampa = lungo("Lieferung-WWM-", 300);
        // The customer is the company of the user data, as at a run's first print.
        avvio->dati_stampa = {QString(), largo(30), largo(30)};
        const auto in_portata = [&](const Comparsa& c) {
            for (const auto& [pulsante, dove] : pulsanti_fuori_portata(c.widget))
                if (!gia_fuori.count(finestra(c) + " " + pulsante))
                    ADD_FAILURE() << chi(c) << ": " << pulsante << " " << dove;
        };
        // A message box: each of its buttons in reach, its text whole.
        const auto messaggio = [&](const Comparsa& c) {
            in_portata(c);
            if (const std::string tagliato = testo_tagliato(c.widget); !tagliato.empty())
                ADD_FAILURE() << chi(c) << ": " << tagliato;
        };
        // The user prints the data sheet to the file, twice: the second
        // time the file dialog asks before it replaces the file. Then to a
        // name too long for its folder, which the program refuses.
        bool domandato = false;
        int rifiuti = 0;
        QString nome_scelto;
        const auto domanda = [&](const Comparsa& c) {
            domandato = true;
            messaggio(c);
            if (auto* m = qobject_cast<QMessageBox*>(c.widget); m && m->button(QMessageBox::Yes)) {
                attiva(m);
                QTest::mouseClick(m->button(QMessageBox::Yes), Qt::LeftButton);
            }
        };
        const auto salva = [&](const Comparsa& c) {
            if (qobject_cast<QMessageBox*>(c.widget)) {
                ++rifiuti;
                return messaggio(c);
            }
            auto* dialogo = qobject_cast<QFileDialog*>(c.widget);
            auto* nome = dialogo ? dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            if (!nome) return ADD_FAILURE() << chi(c) << ": no file dialog", void();
            nome->setFocus(Qt::TabFocusReason);
            nome->setText(nome_scelto);
            trovate->dai(QStringLiteral("Save"), QStringLiteral("QFileDialog"), [] { tasto(Qt::Key_Return); }, domanda);
        };
        const auto stampa = [&](const Comparsa& c) {
            if (c.classe == QLatin1String("frm_printbox")) dai_comando(comando("Print box: Print"), c.widget, salva);
        };
        // Every page kind, from each window that prints, into a file of its
        // own; what the print box's fields and the offer request showed.
        struct Stampata {
            QString file;
            std::array<QString, 3> campi;
            QString compilatore, data;
        };
        std::map<QString, Stampata> stampate;
        const QString cartella_pagine = QString::fromStdString((cartella.path() / "home" / "Documents").string());
        per_ogni_finestra([&](const Comparsa& c) {
            auto* box = qobject_cast<frm_printbox*>(c.widget);
            if (!box || !box->isVisible() || stampate.count(c.comando)) return;
            Stampata& st = stampate[c.comando];
            st.file = cartella_pagine + QLatin1Char('/') +
                      QString(c.comando).replace(QRegularExpression(QStringLiteral("[^A-Za-z]+")), QStringLiteral("-")) +
                      QStringLiteral(".pdf");
            for (std::size_t i = 0; i < 3; ++i) st.campi[i] = box->Text2[i]->text();
            if (auto* compilatore = principale->findChild<QLineEdit*>(QStringLiteral("Compilatore")))
                st.compilatore = compilatore->text();
            if (auto* data = principale->findChild<QLineEdit*>(QStringLiteral("Data"))) st.data = data->text();
            nome_scelto = st.file;
            dai_comando(comando("Print box: Print"), c.widget, salva);
        });
        EXPECT_EQ(rifiuti, 0) << chi(QStringLiteral("frm_printbox")) << ": a page refused";
        const QMarginsF margini = stampante_applicazione().pageLayout().margins(QPageLayout::Millimeter);
        for (const char* kind : {"Chart: Print", "Catalogue drawing: Print", "Data sheet: Print", "Curves: Print",
                                 "Data-sheet drawing: Print", "Belt drives: Print", "Offer request: Print"}) {
            const std::string pagina = chi(QString::fromLatin1(kind) + QStringLiteral(" (the page)"));
            const auto st = stampate.find(QString::fromLatin1(kind));
            if (st == stampate.end()) {
                ADD_FAILURE() << pagina << ": no print box came up";
                continue;
            }
            pdfcheck::Documento doc = pdfcheck::leggi_pdf(st->second.file, margini);
            pdfcheck::leggi_linee(doc);
            if (!doc.ok() || doc.pagine.empty()) {
                ADD_FAILURE() << pagina << ": " << doc.errore.toStdString() << " (nothing printed?)";
                continue;
            }
            EXPECT_TRUE(pdfcheck::parole_nell_area(doc)) << pagina;
            const QString tipo = QString::fromLatin1(kind);
            if (tipo == QLatin1String("Data sheet: Print") || tipo == QLatin1String("Belt drives: Print")) {
                // The customer field keeps its 30 characters of the company.
                EXPECT_EQ(st->second.campi[0], largo(30)) << pagina;
                for (const QString& campo : st->second.campi) EXPECT_TRUE(pdfcheck::valore_nel_riquadro(doc, 0, campo)) << pagina;
            }
            if (tipo == QLatin1String("Offer request: Print")) {
                EXPECT_EQ(st->second.compilatore, largo(30)) << pagina;
                EXPECT_TRUE(pdfcheck::valore_nel_riquadro(doc, 0, st->second.compilatore)) << pagina;
                EXPECT_TRUE(pdfcheck::valore_nel_riquadro(doc, 0, st->second.data)) << pagina;
                EXPECT_TRUE(pdfcheck::pezzi_nel_riquadro(doc, 0, largo(80))) << pagina;
            }
        }
        QWidget* selezione = apri_figlia(comando("View > Selection"));
        dai_comando(comando("Selection: Details"), selezione, [&](const Comparsa& c) {
            // (The commands given in it may move this prova: what it needs is
            // taken first.)
            auto* const prova = this;
            const Comando& stampa_scheda = comando("Data sheet: Print");
            const auto& una_stampa = stampa;
            auto& scelto = nome_scelto;
            for (const QString& f : {file, file, troppo_lungo}) {
                if (!c.widget) break;
                scelto = f;
                prova->dai_comando(stampa_scheda, c.widget, una_stampa);
            }
        });
        ASSERT_TRUE(QFileInfo::exists(file)) << chi(QStringLiteral("frm_printbox")) << ": nothing printed to the file; "
                                             << utente.messaggi.value(0).testo.left(300).toStdString();
        EXPECT_TRUE(domandato) << chi(QStringLiteral("QFileDialog")) << ": the second print replaces the file unasked";
        EXPECT_EQ(rifiuti, 1) << chi(QStringLiteral("frm_printbox")) << ": a name too long for its folder";
        const auto prova = [&](const Comparsa& c) {
            QWidget* w = c.widget;
            if (!w) return;
            if (!w->isWindow()) {
                figlie_dentro();
            } else if (const QRect libera = w->screen()->availableGeometry(); !libera.contains(w->frameGeometry())) {
                ADD_FAILURE() << chi(c) << ": lies at " << testo(w->frameGeometry()) << ", outside the screen "
                              << testo(libera);
            }
            in_portata(c);
            for (const std::string& d : suggerimenti_fuori(w)) ADD_FAILURE() << chi(c) << ": " << d;
            // Every box with a limit holds no more than it; but the User
            // Data dialog's, whose OK stores them in the settings file, each
            // hold the file's value whole, so that a field the user leaves
            // alone is stored as it was.
            for (QObject* casella : w->findChildren<QObject*>()) {
                const CasellaLimitata* regola = regola_casella(casella);
                if (!regola) continue;
                QString dentro;
                if (auto* riga = qobject_cast<QLineEdit*>(casella)) dentro = riga->text();
                if (auto* righe = qobject_cast<QPlainTextEdit*>(casella)) dentro = righe->toPlainText();
                if (c.classe == QLatin1String("frmUserData")) {
                    if (dentro != largo(80))
                        ADD_FAILURE() << chi(c) << ": " << casella->objectName().toStdString() << " holds "
                                      << dentro.size() << " characters, not the settings file's whole 80";
                } else if (lunghezza_casella(dentro, regola->regole()) > regola->regole().limite)
                    ADD_FAILURE() << chi(c) << ": " << casella->objectName().toStdString() << " holds "
                                  << lunghezza_casella(dentro, regola->regole()) << " characters, past its limit of "
                                  << regola->regole().limite;
            }
            // The printer, a PDF file: its whole name in the label or its tooltip.
            if (auto* stampante = w->findChild<QLabel*>(QStringLiteral("Label1")); c.classe == "frm_printbox") {
                if (!stampante || (!stampante->text().contains(nome_file) && !stampante->toolTip().contains(nome_file)))
                    ADD_FAILURE() << chi(c) << ": the printer's label shows \""
                                  << (stampante ? stampante->text().toStdString() : std::string("nothing"))
                                  << "\", and neither it nor its tooltip names the file";
            }
        };
        dopo_ = " (with the longest values)";
        per_ogni_finestra(prova);
        dopo_.clear();
    }
}

// ---- focus given back ---------------------------------------------------------

// Each child window's Open right after the Open of each other one: the focus
// goes back to the control of it that had it (where its own Open put it),
// whatever the other window's Open left maximised, moved or scrolling.
TEST_P(OgniFinestra, AnOpenAfterAnotherGivesTheFocusBackWhereItWas) {
    SU_SCHERMO();
    const std::vector<const Comando*> figlie = comandi_figlie();
    for (int lingua = 1; lingua <= 5; ++lingua) {
        avvia_in(lingua);
        if (HasFatalFailure()) return;
        for (const Comando* f : figlie)
            for (const Comando* g : figlie) {
                if (g == f || !apri_figlia(*f)) continue;
                const QPointer<QWidget> prima = QApplication::focusWidget();
                apri_figlia(*g);
                apri_figlia(*f);
                QWidget* ora = QApplication::focusWidget();
                if (ora != prima)
                    ADD_FAILURE() << chi(f->nome) << " (opened again after " << g->nome.toStdString()
                                  << "): its Open gives the focus to " << nome_di(ora).toStdString()
                                  << ", where it was on " << nome_di(prima).toStdString();
            }
    }
}

// The user takes the focus with Tab to the selection's result grid (straight
// there from where the Open put it, or once round every control of the
// window first), opens another child window and comes back by the
// selection's Open, both from the keyboard's menus: the focus is on the grid
// where he left it, also on a main window maximised or made small, whose
// area cuts the windows; the next Enter, meant for the grid, leaves the
// product lines as ticked. On screens framed as a window manager frames them.
TEST_P(OgniFinestraIncorniciata, AnOpenGivesTheFocusBackToTheControlTheUserLeft) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    struct Gesto {
        const char* nome;
        std::function<void(MDIfrm&)> fai;
    };
    const Gesto gesti[] = {
        {"as started", [](MDIfrm&) {}},
        {"maximised", [](MDIfrm& m) { m.showMaximized(); }},
        {"resized to 700x500",
         [](MDIfrm& m) {
             m.showNormal();
             eventi();
             m.resize(700, 500);
         }},
    };
    const char* const vie[] = {"Tab straight to the grid", "Tab once round the window to the grid"};
    // The menu item of each child window's Open.
    const std::map<QString, QAction* MDIfrm::*> voci = {{"View > Catalogue", &MDIfrm::mnu_Catalogo},
                                                        {"View > Selection", &MDIfrm::mnu_Scelta},
                                                        {"View > Offer request", &MDIfrm::mnu_Ordine},
                                                        {"View > Info", &MDIfrm::mnu_WebInfo}};
    const Comando* selezione = nullptr;
    for (const Comando* c : comandi_figlie())
        if (c->nome == "View > Selection") selezione = c;
    ASSERT_NE(selezione, nullptr);
    for (int lingua = 1; lingua <= 5; ++lingua)
        for (const Gesto& g : gesti)
            for (const char* via : vie)
                for (const Comando* altra : comandi_figlie()) {
                    if (altra == selezione) continue;
                    avvia_in(lingua);
                    if (HasFatalFailure()) return;
                    g.fai(*principale);
                    eventi();
                    auto* w = qobject_cast<frmSelezione*>(apri_figlia(*selezione));
                    ASSERT_NE(w, nullptr);
                    QWidget* griglia = w->Grid1;
                    // The user ticks a product line (DDM-S) and starts the
                    // selection with its button.
                    QListWidgetItem* linea = w->ListSoffil->item(2);
                    ASSERT_NE(linea, nullptr);
                    w->ListSoffil->scrollToItem(linea);
                    QTest::mouseClick(w->ListSoffil->viewport(), Qt::LeftButton, {},
                                      w->ListSoffil->visualItemRect(linea).center());
                    eventi();
                    const Qt::CheckState spunta = linea->checkState();
                    QTest::mouseClick(w->Command_Start, Qt::LeftButton);
                    eventi();
                    const std::string come = std::string(" (main window ") + g.nome + "; " + via + ", " +
                                             altra->nome.toStdString() + ", then View > Selection)";
                    // Tab from control to control until it gets there; once
                    // round means on from there until it is back.
                    const std::size_t n = fermate(w).size();
                    const auto fino_alla_griglia = [&] {
                        for (std::size_t k = 0; k <= n + 1 && QApplication::focusWidget() != griglia; ++k)
                            tasto(Qt::Key_Tab);
                    };
                    fino_alla_griglia();
                    if (via == vie[1]) {
                        tasto(Qt::Key_Tab);
                        fino_alla_griglia();
                    }
                    if (QApplication::focusWidget() != griglia) {
                        ADD_FAILURE() << chi(QStringLiteral("frmSelezione")) << come << ": Tab never reaches Grid1";
                        continue;
                    }
                    menu_da_tastiera(*principale, principale.get()->*voci.at(altra->nome));
                    menu_da_tastiera(*principale, principale.get()->*voci.at(selezione->nome));
                    if (QApplication::focusWidget() != griglia)
                        ADD_FAILURE() << chi(QStringLiteral("frmSelezione")) << come << ": the focus is on "
                                      << nome_di(QApplication::focusWidget()).toStdString()
                                      << ", not on Grid1 where the user left it";
                    // The next Enter, meant for the grid.
                    tasto(Qt::Key_Return);
                    if (linea->checkState() != spunta)
                        ADD_FAILURE() << chi(QStringLiteral("frmSelezione")) << come
                                      << ": the next Enter changes the tick of "
                                      << linea->text().simplified().toStdString();
                }
}

// File > Close all windows from the keyboard, then every child window's Open
// from the keyboard, in rounds over each child window as the one active at
// Close all: each Open gives the focus back to the control the user left
// in that window (one Tab on from where its Open put it; in the selection,
// its result grid), the window that was active and the others alike, where
// that control can still take it, else to one of the window's controls;
// never to the control after or before it. The rows: the way the user took
// the focus there, which the windows' frames note when it passes them (Qt's
// frame keeps the key that last took the focus through it): Tab straight
// there, Tab once round the window and on to it, Shift+Tab round the other
// way to it; and the order of the Opens after Close all: the window that
// was active first (hidden while active, it is still the area's active one
// when it comes back), or the others first.
TEST_P(OgniFinestraIncorniciata, CloseAllThenEveryOpenGivesTheFocusBackToTheControlTheUserLeft) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    struct Via {
        const char* nome;
        bool un_giro;                 // once round the window before the control, or not
        Qt::KeyboardModifiers verso;  // Tab, or Shift+Tab
    };
    const Via vie[] = {{"Tab straight to it", false, Qt::NoModifier},
                       {"Tab once round the window and on to it", true, Qt::NoModifier},
                       {"Shift+Tab round the window to it", false, Qt::ShiftModifier}};
    const char* const ordini[] = {"the window active at Close all opened first", "the others opened first"};
    // The menu item of each child window's Open.
    const std::map<QString, QAction* MDIfrm::*> voci = {{"View > Catalogue", &MDIfrm::mnu_Catalogo},
                                                        {"View > Selection", &MDIfrm::mnu_Scelta},
                                                        {"View > Offer request", &MDIfrm::mnu_Ordine},
                                                        {"View > Info", &MDIfrm::mnu_WebInfo}};
    const auto apri = [&](const Comando& c) {
        menu_da_tastiera(*principale, principale.get()->*voci.at(c.nome));
        QMdiSubWindow* f = principale->area->activeSubWindow();
        return f && f->isVisible() ? f->widget() : nullptr;
    };
    // Keys from the focus until it reaches the control meta (at most twice
    // round the window's controls); whether it got there.
    const auto fino_a = [](QWidget* w, QWidget* meta, Qt::KeyboardModifiers verso) {
        const std::size_t n = fermate(w).size();
        for (std::size_t k = 0; k <= 2 * n + 2 && QApplication::focusWidget() != meta; ++k) tasto(Qt::Key_Tab, verso);
        return QApplication::focusWidget() == meta;
    };
    for (int lingua : {1, 5})
        for (const Via& via : vie)
            for (const char* ordine : ordini) {
                // Twenty rounds where the way took the focus round the window
                // and the window active at Close all comes back first, in
                // German; three elsewhere, and in Italian, whose captions lay
                // the windows out otherwise.
                const bool intorno = via.un_giro || via.verso == Qt::ShiftModifier;
                const int giri = lingua == 1 && intorno && ordine == ordini[0] ? 20 : 3;
                avvia_in(lingua);
                if (HasFatalFailure()) return;
                std::vector<std::pair<const Comando*, QPointer<QWidget>>> lasciati;
                for (const Comando* c : comandi_figlie()) {
                    QWidget* w = apri(*c);
                    if (!w) continue;
                    // The control the user leaves: the grid, or the one a Tab
                    // takes the focus to from where the Open put it.
                    QWidget* meta = nullptr;
                    if (auto* selezione = qobject_cast<frmSelezione*>(w)) {
                        meta = selezione->Grid1;
                    } else {
                        QWidget* inizio = QApplication::focusWidget();
                        tasto(Qt::Key_Tab);
                        meta = QApplication::focusWidget();
                        tasto(Qt::Key_Tab, Qt::ShiftModifier);
                        if (QApplication::focusWidget() != inizio) {
                            ADD_FAILURE() << chi(c->nome) << ": Shift+Tab from " << nome_di(meta).toStdString()
                                          << " goes to " << nome_di(QApplication::focusWidget()).toStdString()
                                          << ", Tab came from " << nome_di(inizio).toStdString();
                            continue;
                        }
                    }
                    bool arrivato = fino_a(w, meta, via.verso);
                    if (via.un_giro && arrivato) {
                        tasto(Qt::Key_Tab, via.verso);
                        arrivato = fino_a(w, meta, via.verso);
                    }
                    if (!arrivato) {
                        ADD_FAILURE() << chi(c->nome) << " (" << via.nome << "): the keys never reach "
                                      << nome_di(meta).toStdString();
                        continue;
                    }
                    lasciati.emplace_back(c, meta);
                }
                // Each window's Open after Close all from each window: what
                // the first round that went wrong showed, and in how many.
                std::map<std::pair<const Comando*, const Comando*>, std::pair<std::string, int>> sbagli;
                for (int giro = 1; giro <= giri; ++giro)
                    for (std::size_t d = 0; d < lasciati.size(); ++d) {
                        const Comando* da = lasciati[d].first;
                        apri(*da);
                        menu_da_tastiera(*principale, principale->mnu_CloseAll);
                        // The Opens, from the window that was active or from the one after it.
                        const std::size_t primo = ordine == ordini[0] ? d : d + 1;
                        for (std::size_t k = 0; k < lasciati.size(); ++k) {
                            const auto& [c, lasciato] = lasciati[(primo + k) % lasciati.size()];
                            QWidget* w = apri(*c);
                            if (!w) continue;
                            QWidget* ora = QApplication::focusWidget();
                            const bool puo = lasciato && dentro(w, lasciato) && lasciato->isVisible() &&
                                             lasciato->isEnabled() && lasciato->focusPolicy() != Qt::NoFocus;
                            const std::vector<QWidget*> controlli = fermate(w);
                            std::string sbaglio;
                            if (puo && ora != lasciato) {
                                sbaglio = "the focus is on " + nome_di(ora).toStdString() +
                                          ", where the user left it on " + nome_di(lasciato).toStdString();
                                // Where the user takes it back for the next round.
                                lasciato->setFocus(Qt::OtherFocusReason);
                            } else if (!puo && std::find(controlli.begin(), controlli.end(), ora) == controlli.end()) {
                                sbaglio = "the focus is on " + nome_di(ora).toStdString() + ", none of its controls";
                            }
                            if (sbaglio.empty()) continue;
                            auto& [prima_volta, volte] = sbagli[{c, da}];
                            if (volte++ == 0) prima_volta = "from round " + std::to_string(giro) + " on: " + sbaglio;
                        }
                    }
                for (const auto& [chi_da, sbaglio] : sbagli)
                    ADD_FAILURE() << chi(chi_da.first->nome) << " (" << via.nome << "; Close all from "
                                  << chi_da.second->nome.toStdString() << ", " << ordine << "), " << sbaglio.first
                                  << "; in " << sbaglio.second << " of " << giri << " rounds";
            }
}

// Every window opened over a dialog (the data sheet's windows, the print box
// over the windows that print, Qt's dialogs over the print box, the archive
// versions over the About box ..), closed as the user closes it: the focus
// is back in the dialog it was opened over, on the control the user left
// there (the button that opened it). The rows: where the window manager
// gives the focus when the window that has it goes (to the window it belongs
// to, as openbox; to the program's first window, its main window, as
// xfwm4), before the program's own requests that follow or after them;
// the user's way of closing (Escape, the window manager's close).
TEST_P(OgniFinestraIncorniciata, AWindowClosedGivesTheFocusBackToTheDialogItWasOpenedOver) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    // Where the window manager puts it does not depend on the screen.
    if (std::string(GetParam().nome) != "s800x600_framed") GTEST_SKIP() << "tried on s800x600_framed";
    using piattaforma_prova::FuocoDopoLaChiusura;
    struct Gestore {
        const char* nome;
        FuocoDopoLaChiusura dove;
        bool dopo;
    };
    const Gestore gestori[] = {
        {"the manager gives the focus to the window it belongs to", FuocoDopoLaChiusura::appartiene, false},
        {"the manager gives the focus to the main window", FuocoDopoLaChiusura::prima_finestra, false},
        {"the manager gives the focus to the main window, after the program's requests",
         FuocoDopoLaChiusura::prima_finestra, true},
    };
    struct Modo {
        const char* nome;
        std::function<void(QWidget*)> chiudi;
    };
    const Modo modi[] = {
        {"Escape", [](QWidget*) { tasto(Qt::Key_Escape); }},
        {"the window manager's close",
         [](QWidget* w) {
             if (QWindow* f = w->windowHandle())
                 QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(f);
         }},
    };
    const auto ripristina = qScopeGuard([] { piattaforma_prova::fuoco_dopo_la_chiusura(FuocoDopoLaChiusura::appartiene); });
    for (const Gestore& g : gestori)
        for (const Modo& m : modi) {
            avvia_in(2);
            if (HasFatalFailure()) return;
            piattaforma_prova::fuoco_dopo_la_chiusura(g.dove, g.dopo);
            int provate = 0;
            // Each command given in window finestra, and in each window it
            // brings up the commands given there, before that one closes.
            std::function<void(const QString&, QWidget*)> percorri_chiudendo = [&](const QString& in,
                                                                                    QWidget* finestra) {
                for (const Comando& c : comandi_) {
                    if (c.in != in || !offerto(c, finestra, con_dialoghi_qt(lingua_))) continue;
                    const bool su_dialogo = finestra && finestra->isWindow() && finestra != principale.get();
                    QPointer<QWidget> aperta, lasciato;
                    QString classe;
                    dai_comando(c, finestra, [&](const Comparsa& w) {
                        if (!w.widget || !w.widget->isVisible()) return;
                        if (ha_comandi(c.nome)) percorri_chiudendo(c.nome, w.widget);
                        if (!su_dialogo || !w.widget || !w.widget->isVisible() || !finestra) return;
                        attiva(w.widget);
                        aperta = w.widget;
                        classe = w.classe;
                        lasciato = finestra->focusWidget();
                        m.chiudi(w.widget);
                        eventi();
                    });
                    if (!aperta && classe.isEmpty()) continue;
                    eventi();
                    const std::string come = " (" + std::string(m.nome) + "; " + g.nome + ")";
                    if (aperta && aperta->isVisible()) {
                        ADD_FAILURE() << chi(c.nome) << " " << classe.toStdString() << come << ": it stays open";
                        continue;
                    }
                    ++provate;
                    QWindow* ora = QGuiApplication::focusWindow();
                    if (!finestra || ora != finestra->windowHandle()) {
                        QWidget* chi_ha = nullptr;
                        for (QWidget* t : QApplication::topLevelWidgets())
                            if (ora && t->windowHandle() == ora) chi_ha = t;
                        ADD_FAILURE() << chi(c.nome) << " " << classe.toStdString() << come << ": the focus is in "
                                      << (chi_ha ? nome_di(chi_ha).toStdString() : std::string(ora ? "a window" : "no window"))
                                      << ", not in " << nome_di(finestra).toStdString() << " it was opened over";
                    } else if (lasciato && QApplication::focusWidget() != lasciato) {
                        ADD_FAILURE() << chi(c.nome) << " " << classe.toStdString() << come << ": the focus is on "
                                      << nome_di(QApplication::focusWidget()).toStdString() << " in "
                                      << nome_di(finestra).toStdString() << ", where the user left it on "
                                      << nome_di(lasciato).toStdString();
                    }
                    // The focus where the user left it, for the next command.
                    if (finestra && finestra->isVisible()) attiva(finestra);
                }
            };
            percorri_chiudendo(QString(), nullptr);
            EXPECT_GE(provate, 8) << m.nome << "; " << g.nome << ": windows opened over a dialog, closed";
            piattaforma_prova::fuoco_dopo_la_chiusura(FuocoDopoLaChiusura::appartiene);
        }
}

// The main window at 700x500, the focus on the selection's result grid, the
// information page brought up (maximised in the area), then the selection's
// Open: the selection window lies at its place in the cascade, one step
// down and right for each window behind it, and the grid with the focus
// shows in its view.
TEST_P(OgniFinestraIncorniciata, AnOpenAfterTheMaximisedInformationPageCascadesAndShowsTheFocus) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    const Comando* selezione = nullptr;
    const Comando* info = nullptr;
    for (const Comando* c : comandi_figlie()) {
        if (c->nome == "View > Selection") selezione = c;
        if (c->nome == "View > Info") info = c;
    }
    ASSERT_NE(selezione, nullptr);
    ASSERT_NE(info, nullptr);
    avvia_in(2);
    if (HasFatalFailure()) return;
    principale->showNormal();
    eventi();
    principale->resize(700, 500);
    eventi();
    auto* w = qobject_cast<frmSelezione*>(apri_figlia(*selezione));
    ASSERT_NE(w, nullptr);
    for (std::size_t k = 0; k <= fermate(w).size() && QApplication::focusWidget() != w->Grid1; ++k) tasto(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->Grid1) << "Tab never reaches Grid1";
    QMdiSubWindow* f = cornice_figlia(w);
    const QPoint prima = f->pos();
    apri_figlia(*info);
    apri_figlia(*selezione);
    const std::string come = " (main window at 700x500, View > Info, then View > Selection)";
    // Where the cascade puts it: one step on for the page, now in its frame
    // behind it, where it lies as the Open laid it out (or moved up, the
    // step too low, as before it).
    const int passo = std::max(20, f->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, f) + 4);
    if (prima.y() > 0 && f->pos().y() != prima.y() + passo && f->pos().y() > prima.y())
        ADD_FAILURE() << chi(QStringLiteral("frmSelezione")) << come << ": it lies at " << f->pos().x() << ","
                      << f->pos().y() << ", where the cascade puts it one step below " << prima.x() << ","
                      << prima.y();
    QWidget* fuoco = QApplication::focusWidget();
    if (!dentro(w, fuoco))
        return ADD_FAILURE() << chi(QStringLiteral("frmSelezione")) << come << ": the focus is on "
                             << nome_di(fuoco).toStdString() << ", outside it",
               void();
    // In view: the part of the window's inside in the area's view shows the
    // control whole, or as much of it as it holds.
    QWidget* vp = principale->area->viewport();
    const QRect controllo(fuoco->mapTo(vp, QPoint(0, 0)), fuoco->size());
    const QRect vista = vp->rect().intersected(QRect(w->mapTo(vp, QPoint(0, 0)), w->size()));
    const QRect visibile = vista.intersected(controllo);
    if (visibile.height() < std::min(controllo.height(), vista.height()) ||
        visibile.width() < std::min(controllo.width(), vista.width()))
        ADD_FAILURE() << chi(QStringLiteral("frmSelezione")) << come << ": the focus is on "
                      << nome_di(fuoco).toStdString() << " at " << testo(controllo) << ", out of the window's view "
                      << testo(vista);
}

// ---- a maximised child window closed --------------------------------------------

// The buttons that the menu bar shows for maximised child window f: Qt
// shows one for each command of Minimize, Restore and Close that the
// window's menu offers; none where the bar shows none of the window's.
QStyle::SubControls pulsanti_in_barra(QMdiSubWindow* f) {
    QStyle::SubControls pulsanti;
    const QWidget* barra = f->maximizedButtonsWidget();
    if (!f->isMaximized() || !barra || !barra->isVisible() || !f->systemMenu()) return pulsanti;
    const std::pair<const char*, QStyle::SubControl> comandi[] = {{"Mi&nimize", QStyle::SC_MdiMinButton},
                                                                 {"&Restore", QStyle::SC_MdiNormalButton},
                                                                 {"&Close", QStyle::SC_MdiCloseButton}};
    for (const QAction* a : f->systemMenu()->actions())
        for (const auto& [testo, pulsante] : comandi)
            if (a->isVisible() && a->text() == QCoreApplication::translate("QMdiSubWindow", testo))
                pulsanti |= pulsante;
    return pulsanti;
}

// The user's click on the menu bar's button pulsante of maximised child
// window f; false where the bar shows no such button.
bool clic_in_barra(QMdiSubWindow* f, QStyle::SubControl pulsante) {
    const QStyle::SubControls pulsanti = pulsanti_in_barra(f);
    if (!(pulsanti & pulsante)) return false;
    QWidget* barra = f->maximizedButtonsWidget();
    QStyleOptionComplex o;
    o.initFrom(barra);
    o.subControls = pulsanti;
    const QRect r = barra->style()->subControlRect(QStyle::CC_MdiControls, &o, pulsante, barra);
    QTest::mouseClick(barra, Qt::LeftButton, {}, r.center());
    eventi();
    return true;
}

// The user's click on button pulsante of child window f's title bar.
void clic_titolo(QMdiSubWindow* f, QStyle::SubControl pulsante) {
    QStyleOptionTitleBar o;
    o.initFrom(f);
    o.subControls = QStyle::SC_All;
    o.titleBarFlags = f->windowFlags();
    o.titleBarState = f->windowState();
    o.rect = QRect(0, 0, f->width(), f->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, f));
    const QPoint p = f->style()->subControlRect(QStyle::CC_TitleBar, &o, pulsante, f).center();
    // The pointer comes over the button before it presses it.
    QMouseEvent sopra(QEvent::MouseMove, p, f->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f, &sopra);
    QTest::mouseClick(f, Qt::LeftButton, {}, p);
    eventi();
}

// The key that closes the active child window, as the platform binds it
// (Ctrl+F4; Ctrl+W on X11).
void tasto_chiudi() {
    const QKeyCombination k = QKeySequence::keyBindings(QKeySequence::Close).value(0)[0];
    tasto(k.key(), k.keyboardModifiers());
    eventi();
}

// The user is in a child window, on a control of his own choosing (one Tab
// on from where its Open put the focus), and brings up the information page,
// maximised in the area: by View > Info, or by the maximise button of its
// title bar once another Open has framed it in the cascade (the user back in
// his window by its Open). He closes the page: by the menu bar's close button,
// by the close key (Ctrl+F4, Ctrl+W on X11, as the platform binds it), or by
// Close in the window's menu under its icon in the menu bar. Every window
// left lies whole in the area in its frame, or, maximised, with the menu
// bar's buttons that restore and close it, its restore giving back its frame
// whole in the area; the one active is the window the user was in, and the
// focus on the control he left there. Each window the user may be in: the
// catalogue, the selection, the offer request; in English and Spanish.
TEST_P(OgniFinestraIncorniciata, AMaximisedChildWindowClosedLeavesEveryOtherInItsFrameAndTheFocusWhereTheUserWas) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    const std::map<QString, QAction* MDIfrm::*> voci = {{"View > Catalogue", &MDIfrm::mnu_Catalogo},
                                                        {"View > Selection", &MDIfrm::mnu_Scelta},
                                                        {"View > Offer request", &MDIfrm::mnu_Ordine}};
    const auto apri = [&](QAction* MDIfrm::*voce) {
        menu_da_tastiera(*principale, principale.get()->*voce);
        QMdiSubWindow* f = principale->area->activeSubWindow();
        return f && f->isVisible() ? f : nullptr;
    };
    const auto info = [&]() -> QMdiSubWindow* {
        for (QMdiSubWindow* f : principale->area->subWindowList())
            if (qobject_cast<frmBrowser*>(f->widget()) && f->isVisible()) return f;
        return nullptr;
    };
    struct Massimizzata {
        const char* nome;
        // The information page maximised, the user having been in the window of voce.
        std::function<void(QAction* MDIfrm::*voce)> fai;
    };
    const Massimizzata modi[] = {
        {"View > Info", [&](QAction* MDIfrm::*) { apri(&MDIfrm::mnu_WebInfo); }},
        {"View > Info, back by its Open, then the page's maximise button",
         [&](QAction* MDIfrm::*voce) {
             apri(&MDIfrm::mnu_WebInfo);
             apri(voce);
             if (QMdiSubWindow* f = info()) clic_titolo(f, QStyle::SC_TitleBarMaxButton);
         }},
    };
    struct Chiusura {
        const char* nome;
        std::function<bool(QMdiSubWindow*)> chiudi;  // false where the user finds no way to
    };
    const Chiusura chiusure[] = {
        {"the menu bar's close button", [](QMdiSubWindow* f) { return clic_in_barra(f, QStyle::SC_MdiCloseButton); }},
        {"the close key",
         [](QMdiSubWindow*) {
             tasto_chiudi();
             return true;
         }},
        {"Close in the window's menu, from its icon in the menu bar",
         [](QMdiSubWindow* f) {
             QWidget* icona = f->maximizedSystemMenuIconWidget();
             if (!icona || !icona->isVisible()) return false;
             QTest::mouseClick(icona, Qt::LeftButton);
             eventi();
             auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             if (!menu) return false;
             const QString chiudi = QCoreApplication::translate("QMdiSubWindow", "&Close");
             for (QAction* a : menu->actions())
                 if (a->isVisible() && a->isEnabled() && a->text() == chiudi) {
                     QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                     eventi();
                     return true;
                 }
             menu->close();
             return false;
         }},
    };
    for (int lingua : {2, 3})
        for (const auto& [nome, voce] : voci)
            for (const Massimizzata& m : modi)
                for (const Chiusura& c : chiusure) {
                    avvia_in(lingua);
                    if (HasFatalFailure()) return;
                    dopo_ = " (in " + nome.toStdString() + "; " + m.nome + ", closed by " + c.nome + ")";
                    QMdiSubWindow* in = apri(voce);
                    ASSERT_NE(in, nullptr) << chi(nome);
                    tasto(Qt::Key_Tab);
                    const QPointer<QWidget> lasciato = QApplication::focusWidget();
                    ASSERT_TRUE(dentro(in, lasciato)) << chi(nome) << ": Tab takes the focus out of it";
                    m.fai(voce);
                    QMdiSubWindow* pagina = info();
                    if (!pagina || !pagina->isMaximized() || principale->area->activeSubWindow() != pagina) {
                        ADD_FAILURE() << chi(QStringLiteral("frmBrowser")) << ": the page is not maximised in front";
                        continue;
                    }
                    const QStyle::SubControls servono = QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
                    if ((pulsanti_in_barra(pagina) & servono) != servono)
                        ADD_FAILURE() << chi(QStringLiteral("frmBrowser"))
                                      << ": maximised, the menu bar shows no button to restore or close it";
                    if (!c.chiudi(pagina)) {
                        ADD_FAILURE() << chi(QStringLiteral("frmBrowser"))
                                      << ": the user finds no way to close it there";
                        continue;
                    }
                    if (info()) ADD_FAILURE() << chi(QStringLiteral("frmBrowser")) << ": it stays open";
                    // Every window left in its frame, or maximised with the
                    // buttons that give it back.
                    for (QMdiSubWindow* f : principale->area->subWindowList()) {
                        if (!f->isVisible() || !f->isMaximized()) continue;
                        const QString w = nome_di(f->widget());
                        if ((pulsanti_in_barra(f) & servono) != servono) {
                            ADD_FAILURE() << chi(w) << ": maximised, and the menu bar shows no button "
                                          << (pulsanti_in_barra(f) & QStyle::SC_MdiNormalButton ? "to close it"
                                                                                                 : "to restore it");
                            continue;
                        }
                        clic_in_barra(f, QStyle::SC_MdiNormalButton);
                        if (f->isMaximized()) ADD_FAILURE() << chi(w) << ": its restore button leaves it maximised";
                    }
                    figlie_dentro();
                    QMdiSubWindow* attiva_ora = principale->area->activeSubWindow();
                    if (attiva_ora != in)
                        ADD_FAILURE() << chi(nome) << ": the active window is "
                                      << (attiva_ora ? nome_di(attiva_ora->widget()).toStdString() : "none")
                                      << ", not the one the user was in";
                    else if (QApplication::focusWidget() != lasciato)
                        ADD_FAILURE() << chi(nome) << ": the focus is on "
                                      << nome_di(QApplication::focusWidget()).toStdString()
                                      << ", where the user left it on " << nome_di(lasciato).toStdString();
                }
    dopo_.clear();
}

// The user takes the focus with Tab to a link of the information page (the
// first, the second), leaves the page and comes back to it by its Open: after
// File > Close all windows, or after another child window's Open. The focus
// is on that link again, and Enter follows it.
TEST_P(OgniFinestraIncorniciata, InfoGivesTheFocusBackToTheLinkTheUserLeft) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    struct Via {
        const char* nome;
        QAction* MDIfrm::*voce;
    };
    const Via vie[] = {{"File > Close all windows", &MDIfrm::mnu_CloseAll},
                       {"View > Selection", &MDIfrm::mnu_Scelta},
                       {"View > Catalogue", &MDIfrm::mnu_Catalogo}};
    const auto collegamento = [](const QTextEdit* t) {
        const QTextCursor c = t->textCursor();
        if (!c.hasSelection()) return QString();
        QTextCursor primo(t->document());
        primo.setPosition(c.selectionStart());
        primo.movePosition(QTextCursor::NextCharacter);
        return primo.charFormat().anchorHref();
    };
    for (const Via& via : vie)
        for (int tab = 1; tab <= 2; ++tab) {
            avvia_in(2);
            if (HasFatalFailure()) return;
            dopo_ = " (Tab to link " + std::to_string(tab) + ", " + via.nome + ", then View > Info)";
            menu_da_tastiera(*principale, principale->mnu_WebInfo);
            QMdiSubWindow* f = principale->area->activeSubWindow();
            auto* pagina = f ? qobject_cast<frmBrowser*>(f->widget()) : nullptr;
            ASSERT_NE(pagina, nullptr) << chi(QStringLiteral("frmBrowser")) << ": View > Info brings up no page";
            for (int k = 0; k < tab; ++k) tasto(Qt::Key_Tab);
            const QString scelto = collegamento(pagina->brwWebBrowser);
            ASSERT_FALSE(scelto.isEmpty()) << chi(QStringLiteral("frmBrowser")) << ": Tab reaches no link";
            const QUrl inizio = pagina->brwWebBrowser->source();
            menu_da_tastiera(*principale, principale.get()->*via.voce);
            menu_da_tastiera(*principale, principale->mnu_WebInfo);
            if (QApplication::focusWidget() != pagina->brwWebBrowser) {
                ADD_FAILURE() << chi(QStringLiteral("frmBrowser")) << ": the focus is on "
                              << nome_di(QApplication::focusWidget()).toStdString() << ", not on the page";
                continue;
            }
            const QString ora = collegamento(pagina->brwWebBrowser);
            if (ora != scelto)
                ADD_FAILURE() << chi(QStringLiteral("frmBrowser")) << ": the focus is on "
                              << (ora.isEmpty() ? std::string("no link") : "the link " + ora.toStdString())
                              << ", where the user left it on the link " << scelto.toStdString();
            tasto(Qt::Key_Return);
            eventi();
            if (pagina->brwWebBrowser->source() != inizio.resolved(QUrl(scelto)))
                ADD_FAILURE() << chi(QStringLiteral("frmBrowser")) << ": Enter shows "
                              << pagina->brwWebBrowser->source().fileName().toStdString() << ", not "
                              << scelto.toStdString();
        }
    dopo_.clear();
}

// ---- Tab and Shift+Tab ---------------------------------------------------------

TEST_P(OgniFinestra, TabAndShiftTabVisitEveryControlOnceInTheOrderShown) {
    SU_SCHERMO();
    const auto prova = [this](const Comparsa& c) {
        QWidget* w = c.widget;
        if (!w) return;
        const std::vector<QWidget*> controlli = fermate(w);
        if (controlli.empty()) return;
        attiva(w);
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
        const QPointer<QWidget> vivo(w);
        const auto giro = [&](Qt::KeyboardModifiers verso) {
            std::vector<QWidget*> visitati{inizio};
            const char* nome_tasto = verso == Qt::ShiftModifier ? "Shift+Tab" : "Tab";
            for (std::size_t k = 0; k < controlli.size() + 2; ++k) {
                QWidget* da = QApplication::focusWidget();
                tasto(Qt::Key_Tab, verso);
                QWidget* a = QApplication::focusWidget();
                if (!vivo || !vivo->isVisible()) {
                    ADD_FAILURE() << chi(c) << ": " << nome_tasto << " from " << nome_di(da).toStdString()
                                  << " closes the window";
                    return std::vector<QWidget*>{};
                }
                if (a == da) {
                    ADD_FAILURE() << chi(c) << ": " << nome_tasto << " from " << nome_di(da).toStdString()
                                  << " stays in " << nome_di(a).toStdString();
                    // The walk goes on from the control that Tab would reach
                    // next, to see the rest of the order.
                    QWidget* dopo = da;
                    do dopo = verso == Qt::ShiftModifier ? dopo->previousInFocusChain() : dopo->nextInFocusChain();
                    while (dopo != da && std::find(controlli.begin(), controlli.end(), dopo) == controlli.end());
                    dopo->setFocus(verso == Qt::ShiftModifier ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                    QApplication::processEvents();
                    a = QApplication::focusWidget();
                }
                if (!dentro(w, a)) {
                    ADD_FAILURE() << chi(c) << ": " << nome_tasto << " from " << nome_di(da).toStdString()
                                  << " leaves the window for " << nome_di(a).toStdString();
                    return std::vector<QWidget*>{};
                }
                if (a == inizio) return visitati;
                visitati.push_back(a);
            }
            ADD_FAILURE() << chi(c) << ": " << nome_tasto << " never comes back to " << nome_di(inizio).toStdString();
            return std::vector<QWidget*>{};
        };
        const std::vector<QWidget*> avanti = giro(Qt::NoModifier);
        if (!avanti.empty()) {
            for (QWidget* x : controlli)
                if (std::count(avanti.begin(), avanti.end(), x) == 0)
                    ADD_FAILURE() << chi(c) << ": Tab never reaches " << nome_di(x).toStdString();
            for (QWidget* x : avanti)
                if (std::count(avanti.begin(), avanti.end(), x) > 1) {
                    ADD_FAILURE() << chi(c) << ": Tab visits " << nome_di(x).toStdString() << " more than once";
                    break;
                }
            // The order shown, frame by frame: Tab goes round a frame's
            // controls from one of them so that no control comes after one
            // that the window shows below it in the same column, or right of
            // it in the same row.
            std::map<QWidget*, std::vector<QWidget*>> cornici;
            for (QWidget* x : avanti) cornici[x->parentWidget()].push_back(x);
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
                for (QWidget* x : giro_cornice) presi += " " + nome_di(x).toStdString();
                for (QWidget* x : mostrati) visti += " " + nome_di(x).toStdString();
                ADD_FAILURE() << chi(c) << ": Tab takes the controls of " << nome_di(cornice).toStdString() << " as"
                              << presi << "; the window shows them as" << visti;
            }
        }
        // Shift+Tab from the same start: the same controls the other way round.
        if (!vivo) return;
        inizio->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const std::vector<QWidget*> indietro = giro(Qt::ShiftModifier);
        if (avanti.empty() || indietro.empty()) return;
        std::vector<QWidget*> atteso{inizio};
        atteso.insert(atteso.end(), avanti.rbegin(), avanti.rend() - 1);
        for (std::size_t i = 1; i < std::min(atteso.size(), indietro.size()); ++i)
            if (indietro[i] != atteso[i]) {
                ADD_FAILURE() << chi(c) << ": Shift+Tab from " << nome_di(indietro[i - 1]).toStdString() << " goes to "
                              << nome_di(indietro[i]).toStdString() << ", where Tab comes from "
                              << nome_di(atteso[i]).toStdString();
                return;
            }
        if (indietro.size() != atteso.size())
            ADD_FAILURE() << chi(c) << ": Shift+Tab visits " << indietro.size() << " controls, Tab " << atteso.size();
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
        per_ogni_controllo([&](const Comparsa& c, std::size_t k) {
            QWidget* w = c.widget;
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
                // (The window may live on after this check: the count goes with it.)
                QObject contatore;
                QObject::connect(pulsante, &QAbstractButton::clicked, &contatore, [&premuto] { ++premuto; });
                tasto(Qt::Key_Return);
                if (premuto != 1)
                    ADD_FAILURE() << chi(c) << ": Enter on the focused button " << nome
                                  << (premuto == 0 ? " does not press it" : " presses it more than once");
                return;
            }
            const auto blocchi = [&] { return righe ? righe->blockCount() : righe_ricche->document()->blockCount(); };
            const int prima = blocchi();
            if (righe) righe->moveCursor(QTextCursor::End);
            if (righe_ricche) righe_ricche->moveCursor(QTextCursor::End);
            const QPointer<QWidget> vivo(controllo);
            const QPointer<QWidget> finestra(w);
            tasto(Qt::Key_Return);
            if (!vivo || !finestra || !finestra->isVisible())
                ADD_FAILURE() << chi(c) << ": Enter in the multi-line box " << nome << " closes the window";
            else if (blocchi() != prima + 1)
                ADD_FAILURE() << chi(c) << ": Enter in the multi-line box " << nome << " starts no line";
        });
    }
}

TEST_P(OgniFinestra, EscapeDoesWhatTheWindowDoes) {
    SU_SCHERMO();
    for (int lingua = 1; lingua <= 5; ++lingua) {
        avvia_in(lingua);
        if (HasFatalFailure()) return;
        per_ogni_controllo([&](const Comparsa& c, std::size_t k) {
            QWidget* w = c.widget;
            QWidget* controllo = fermate(w)[k];
            const std::string da = " from " + nome_di(controllo).toStdString();
            const bool dialogo = qobject_cast<QDialog*>(w) != nullptr;
            controllo->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            const QPointer<QWidget> vivo(w);
            const int segnali = utente.segnali;
            tasto(Qt::Key_Escape);
            const bool aperta = vivo && vivo->isVisible();
            if (kEscRifiutato.contains(c.classe)) {
                if (!aperta)
                    ADD_FAILURE() << chi(c) << ": Escape" << da << " closes it, which only its buttons may";
                else if (utente.segnali != segnali + 1)
                    ADD_FAILURE() << chi(c) << ": Escape" << da << " gives no warning sound, as a refused close does";
            } else if (!dialogo) {
                if (!aperta) ADD_FAILURE() << chi(c) << ": Escape" << da << " closes it";
            } else if (aperta) {
                ADD_FAILURE() << chi(c) << ": Escape" << da << " leaves it open";
            }
        });
    }
}

// ---- keys as the window system delivers them ----------------------------------------------

// A key that acts at its release acts once for each press, in the control that
// got the press; a release whose press went elsewhere (to another program,
// before the focus came back) acts nowhere, whatever key reached the control
// before, and so do the repeats of that key held down; so does one whose
// press was made before the focus left the program and came back. The same
// for a key held down since its press went to a window of the program over
// this one that closed, or before another window of the program took the
// focus and gave it back: its repeats, not all marked as such where the
// program is busy, act nowhere. Each row: what reaches the program, in turn;
// how many times the key acts.
TEST_P(OgniFinestra, AReleaseActsOnlyForThePressItEnds) {
    SU_SCHERMO();
    // over: a window over this one comes up, the key is pressed there and
    // the window closes (at the press, or as the user closes it); other:
    // another window of the program takes the focus and gives it back.
    enum Passo { press, release, repeat, repeat_unmarked, away, back, over, other };
    struct Riga {
        const char* nome;
        std::vector<Passo> passi;
        int volte;
    };
    // The first row comes before any press of the key.
    const Riga righe[] = {
        {"a release alone, no press of the key before", {away, back, release}, 0},
        {"press, release", {press, release}, 1},
        {"press, the key held (three repeats), release", {press, repeat, repeat, repeat, release}, 1},
        {"press, release; the focus away and back; a release alone", {press, release, away, back, release}, 1},
        {"press, release twice; the focus away and back; a release alone",
         {press, release, press, release, away, back, release},
         2},
        // Away from the program the window system may have given the
        // release to another, and another press: the release that comes back
        // ends no press this control is known to hold.
        {"press; the focus away and back; release", {press, away, back, release}, 0},
        // The key held down in another program while the focus comes back:
        // its repeats come here, not all marked as repeats.
        {"pressed away, held while the focus comes back (three repeats), release",
         {away, press, back, repeat_unmarked, repeat, repeat_unmarked, release},
         0},
        // A key pressed in a window over it, which closes at the press: its
        // release comes here.
        {"pressed in a window over it, which closes, release", {over, release}, 0},
        // A busy program meets the repeats of a key held down after the
        // window that got its press has gone.
        {"pressed in a window over it, which closes, held (three repeats), release",
         {over, repeat_unmarked, repeat, repeat_unmarked, release},
         0},
        {"press; another window of the program takes the focus and gives it back; held (three repeats), release",
         {press, other, repeat_unmarked, repeat, repeat_unmarked, release},
         0},
    };
    // The keys that act at their release: the result grid's Enter opens the
    // data sheet; the belt drives' Ctrl+C copies them. The window over each
    // one, and the control there that has the focus at the press (where the
    // key closes the window), else none.
    struct Tasto {
        const char* dove;
        Qt::Key chiave;
        Qt::KeyboardModifiers modificatori;
        const char* sopra;
        const char* chiude;
    };
    const Tasto tasti[] = {
        {"the selection's result grid", Qt::Key_Return, Qt::NoModifier, "Selection: Details", "C_Esci"},
        {"the belt drives' grid", Qt::Key_C, Qt::ControlModifier, "Belt drives: Print", nullptr}};
    avvia_in(2);
    if (HasFatalFailure()) return;
    const Comando* selezione = nullptr;
    const Comando* dettagli = nullptr;
    const Comando* standard = nullptr;
    for (const Comando& c : comandi_) {
        if (c.nome == "View > Selection") selezione = &c;
        if (c.nome == "Selection: Details") dettagli = &c;
        if (c.nome == "Data sheet: Standard") standard = &c;
    }
    ASSERT_TRUE(selezione && dettagli && standard);
    const Comando& offerta = comando("View > Offer request");
    for (const Tasto& t : tasti)
        for (const Riga& r : righe) {
            // How many times the key acted: data sheets that came up, copies.
            int volte = 0;
            const auto passi = [&](QWidget* w, const std::function<int()>& conta) {
                attiva(w);
                int prima = conta();
                for (const Passo p : r.passi) {
                    switch (p) {
                        case over: {
                            const int aperte = dai_comando(comando(t.sopra), w, [&](const Comparsa& c) {
                                if (!c.widget) return;
                                if (t.chiude) {
                                    auto* b = c.widget->findChild<QWidget*>(QString::fromLatin1(t.chiude));
                                    if (!b) return ADD_FAILURE() << chi(c) << " has no " << t.chiude, void();
                                    b->setFocus(Qt::TabFocusReason);
                                }
                                fixture::evento_tasto(QEvent::KeyPress, t.chiave, t.modificatori);
                                QApplication::processEvents();
                            });
                            if (aperte == 0) ADD_FAILURE() << chi(QString::fromLatin1(t.sopra)) << " brings up no window";
                            // The window manager gives the focus back to the window under it.
                            attiva(w);
                            // What came up for the window over it is none of the key's doing.
                            prima = conta();
                            break;
                        }
                        case other:
                            if (qobject_cast<frmSelezione*>(w)) {
                                apri_figlia(offerta);
                                apri_figlia(*selezione);
                            } else {
                                dai_comando(comando(t.sopra), w, [](const Comparsa&) {});
                            }
                            attiva(w);
                            break;
                        case press:
                            fixture::evento_tasto(QEvent::KeyPress, t.chiave, t.modificatori);
                            break;
                        case release:
                            fixture::evento_tasto(QEvent::KeyRelease, t.chiave, t.modificatori);
                            break;
                        case repeat:
                            fixture::ripetizione_tasto(t.chiave, t.modificatori, true);
                            break;
                        case repeat_unmarked:
                            fixture::ripetizione_tasto(t.chiave, t.modificatori, false);
                            break;
                        case away:
                            fixture::fuoco_ad_altro_programma();
                            break;
                        case back:
                            fixture::fuoco_di_ritorno(w->window()->windowHandle());
                            break;
                    }
                }
                QApplication::processEvents();
                volte = conta() - prima;
            };
            if (t.chiave == Qt::Key_Return) {
                QWidget* w = apri_figlia(*selezione);
                ASSERT_NE(w, nullptr);
                auto* griglia = w->findChild<QWidget*>(QStringLiteral("Grid1"));
                ASSERT_NE(griglia, nullptr);
                griglia->setFocus(Qt::TabFocusReason);
                passi(w, [this] {
                    return static_cast<int>(std::count_if(trovate->trovate().begin(), trovate->trovate().end(),
                                                          [](const Comparsa& c) { return c.classe == "frmSoffil"; }));
                });
            } else {
                dai_comando(*selezione, nullptr, [&](const Comparsa& s) {
                    dai_comando(*dettagli, s.widget, [&](const Comparsa& scheda) {
                        dai_comando(*standard, scheda.widget, [&](const Comparsa& cinghie) {
                            auto* griglia = cinghie.widget->findChild<QWidget*>(QStringLiteral("Trasmis_Grid"));
                            if (!griglia) return ADD_FAILURE() << "the belt drives show no grid", void();
                            griglia->setFocus(Qt::TabFocusReason);
                            passi(cinghie.widget, [this] { return utente.copie; });
                        });
                    });
                });
            }
            if (volte != r.volte)
                ADD_FAILURE() << chi(QString::fromLatin1(t.dove)) << " (" << r.nome << "): the key acts " << volte
                              << (volte == 1 ? " time" : " times") << ", where it acts " << r.volte;
            // Whatever a row left open goes.
            attiva(principale.get());
        }
}

// ---- tables ------------------------------------------------------------------------

// Every table of every window scrolled to its end, by the mouse wheel over
// it, by the Down key held and by its scroll bar: the texts of its title rows
// (its column header, its top rows drawn as one) still show in its area.
// Scrolled so, and by one notch of the wheel and one Down from its first row,
// what the accessibility bus reports of each of its rows, titles and header
// sections is what the screen shows: as a screen reader reads it afresh, and
// as one that read it before the scroll holds it.
TEST_P(OgniFinestra, EveryTableScrolledToItsEndStillShowsItsTitleRows) {
    SU_SCHERMO();
    struct Modo {
        const char* nome;
        std::function<void(QTableView*)> scorri;
    };
    fixture::LettoreSchermo lettore;
    ASSERT_TRUE(fixture::LettoreSchermo::acceso());
    const Modo modi[] = {
        {"one notch of the mouse wheel over it",
         [](QTableView* t) { fixture::un_passo(t, fixture::VersoLaFine::Rotella); }},
        {"Down pressed once on its first row",
         [](QTableView* t) {
             if (t->focusPolicy() == Qt::NoFocus) return;
             int prima = 0;
             while (prima < t->model()->rowCount() && t->isRowHidden(prima)) ++prima;
             t->setFocus(Qt::TabFocusReason);
             t->setCurrentIndex(t->model()->index(prima, 0));
             QApplication::processEvents();
             tasto(Qt::Key_Down);
         }},
        {"the mouse wheel over it",
         [](QTableView* t) {
             for (int k = 0; k < 40; ++k) {
                 const QPoint dove = t->viewport()->rect().center();
                 QWheelEvent rotella(dove, t->viewport()->mapToGlobal(dove), QPoint(), QPoint(0, -120), Qt::NoButton,
                                     Qt::NoModifier, Qt::NoScrollPhase, false);
                 QApplication::sendEvent(t->viewport(), &rotella);
             }
         }},
        {"Down pressed again and again",
         [](QTableView* t) {
             t->setFocus(Qt::TabFocusReason);
             QApplication::processEvents();
             for (int k = 0; k < t->model()->rowCount() + 2; ++k) tasto(Qt::Key_Down);
         }},
        {"its scroll bar at the bottom",
         [](QTableView* t) { t->verticalScrollBar()->setValue(t->verticalScrollBar()->maximum()); }},
    };
    const auto prova = [&](const Comparsa& c) {
        if (!c.widget) return;
        for (QTableView* t : c.widget->findChildren<QTableView*>()) {
            if (!t->isVisible() || !t->model() || t->window() != c.widget->window()) continue;
            // A view kept over another one is that one's title.
            if (qobject_cast<QTableView*>(t->parentWidget())) continue;
            const QStringList titoli = titoli_tabella(t);
            if (titoli.isEmpty()) continue;
            // The row the user had chosen is his again afterwards, as the
            // commands given in the window next expect.
            const QPersistentModelIndex scelta = t->currentIndex();
            const auto rimetti = qScopeGuard([&] {
                if (t && scelta.isValid()) t->setCurrentIndex(scelta);
            });
            for (const Modo& m : modi) {
                t->scrollToTop();
                QApplication::processEvents();
                QApplication::processEvents();
                lettore.leggi(QAccessible::queryAccessibleInterface(t));
                m.scorri(t);
                QApplication::processEvents();
                QApplication::processEvents();
                if (!c.widget || !c.widget->isVisible()) return;
                const QStringList visti = testi_in_vista(t);
                QStringList mancano;
                for (const QString& titolo : titoli)
                    if (!visti.contains(titolo)) mancano << titolo;
                if (!mancano.isEmpty())
                    ADD_FAILURE() << chi(c) << ": its table " << nome_di(t).toStdString() << " scrolled by " << m.nome
                                  << " no longer shows its titles \""
                                  << mancano.join(QStringLiteral("\", \"")).toStdString() << "\"";
                const QStringList torti = fixture::bus_contro_schermo(t, &lettore);
                if (!torti.isEmpty())
                    ADD_FAILURE() << chi(c) << ": its table " << nome_di(t).toStdString() << " scrolled by " << m.nome
                                  << ", the accessibility bus reports what the screen does not show:\n"
                                  << torti.join(QLatin1Char('\n')).toStdString();
            }
        }
    };
    avvia_in(2);
    if (HasFatalFailure()) return;
    // The table filled as the user fills it: the list of selected fans, the
    // offer request loaded from it.
    per_ogni_finestra(prova);
}

// ---- lists and tables with nothing chosen ------------------------------------------

// Every list, table and tree the program shows with nothing chosen (as its
// window opens it, or once a click off its entries gives it the focus):
// the first start's subset list and those of every window the commands bring
// up (Qt's file and printer dialogs aside, whose choice is the file the
// print goes to). Under Home, Up, Page Up and Down, delivered as the window
// system delivers them, it chooses its first entry; under End and Page Down
// it moves as from its first entry chosen, End to the last entry (of the
// first row in a table). Between the keys it shows nothing chosen again.
TEST_P(OgniFinestra, EveryListAndTableWithNothingChosenMovesAsFromBeforeItsFirstEntry) {
    SU_SCHERMO();
    const std::pair<const char*, Qt::Key> tasti[] = {{"Home", Qt::Key_Home},     {"Up", Qt::Key_Up},
                                                     {"Page Up", Qt::Key_PageUp}, {"Down", Qt::Key_Down},
                                                     {"End", Qt::Key_End},        {"Page Down", Qt::Key_PageDown}};
    std::set<std::string> provate;
    const auto dove = [](const QAbstractItemView* v) {
        const QModelIndex i = v->currentIndex();
        return std::pair<int, int>(i.isValid() ? i.row() : -1, i.isValid() ? i.column() : -1);
    };
    const auto prova = [&](const Comparsa& c) {
        if (!c.widget || !c.widget->isVisible() || qobject_cast<QFileDialog*>(c.widget)) return;
        if (classe_di(c.widget).contains(QLatin1String("PrintDialog"))) return;
        for (QAbstractItemView* v : c.widget->findChildren<QAbstractItemView*>()) {
            if (!v->isVisible() || !v->isEnabled() || !(v->focusPolicy() & Qt::ClickFocus) || !v->model() ||
                !v->selectionModel() || v->window() != c.widget->window() || qobject_cast<QHeaderView*>(v))
                continue;
            if (v->currentIndex().isValid() || v->model()->rowCount(v->rootIndex()) < 2) continue;
            const std::string nome = chi(c) + ", " + nome_di(v).toStdString();
            // The focus as the user gives it: the window's, or a click off
            // the entries where the view shows room below them.
            attiva(v);
            if (!v->hasFocus()) {
                const QPoint sotto(4, v->viewport()->height() - 3);
                if (v->indexAt(sotto).isValid()) continue;
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, sotto);
                QApplication::processEvents();
            }
            if (!v->hasFocus() || v->currentIndex().isValid()) continue;
            provate.insert(nome);
            const auto niente = [&] {
                const QSignalBlocker zitto(v->selectionModel());
                v->selectionModel()->clearSelection();
                v->selectionModel()->clearCurrentIndex();
                v->setFocus(Qt::MouseFocusReason);
                QApplication::processEvents();
            };
            niente();
            tasto(Qt::Key_Home, Qt::ControlModifier);
            const std::pair<int, int> primo = dove(v);
            for (const auto& [quale, t] : tasti) {
                std::pair<int, int> atteso = primo;
                if (t == Qt::Key_End || t == Qt::Key_PageDown) {
                    niente();
                    tasto(Qt::Key_Home, Qt::ControlModifier);
                    tasto(t);
                    atteso = dove(v);
                }
                niente();
                tasto(t);
                if (!c.widget || !c.widget->isVisible()) return;
                if (dove(v) != atteso)
                    ADD_FAILURE() << nome << ": " << quale << " with nothing chosen reaches row " << dove(v).first
                                  << ", column " << dove(v).second << ", where it reaches row " << atteso.first
                                  << ", column " << atteso.second;
            }
            niente();
        }
    };
    // The first start's subset dialog, on a fresh copy of the program's folder.
    {
        const std::filesystem::path nuova = cartella.path() / "senza-scelta";
        std::filesystem::create_directories(nuova);
        std::filesystem::copy(std::filesystem::path(SOFFIL_BIN_DIR) / "Orvesta_it", nuova / "Orvesta_it",
                              std::filesystem::copy_options::recursive);
        Stato& s = stato();
        stato_iniziale(s);
        s.cartella_programma = QString::fromStdString(nuova.string());
        std::unique_ptr<MDIfrm> avviata;
        trovate->dai(
            QStringLiteral("the first start"), QStringLiteral("nothing"),
            [&] { avviata = avvia_programma(s, dialoghi_desktop()); },
            [&](const Comparsa& c) {
                if (!c.widget) return;
                attiva(c.widget);
                if (c.classe == "frmSubset") {
                    prova(c);
                    if (auto* lista = c.widget->findChild<QListWidget*>()) lista->setFocus(Qt::TabFocusReason);
                    tasto(Qt::Key_Down);
                }
                if (c.classe != "frmTesto") tasto(Qt::Key_Return);
            });
        avviata.reset();
        for (const Comparsa& c : trovate->trovate())
            if (c.comando == QLatin1String("the first start") && c.widget) delete c.widget.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    avvia_in(1);
    if (HasFatalFailure()) return;
    per_ogni_finestra(prova);
    for (const std::string& n : provate) std::cout << "[ tried    ] " << n << "\n";
    for (const char* attesa : {"frmSubset"})
        if (std::none_of(provate.begin(), provate.end(),
                         [&](const std::string& n) { return n.rfind(attesa, 0) == 0; }))
            ADD_FAILURE() << attesa << " " << nome_schermo() << ": no list or table of it showed nothing chosen";
}

// ---- the first start ----------------------------------------------------------------

// The first start on a fresh copy of the program's folder: the licence, the
// language, user-data, units and subset dialogs as the start opens them, each
// with the focus on a control, inside the screen and as wide as its title
// needs; the user answers each with its OK, in each language in turn.
TEST_P(OgniFinestra, TheFirstStartsDialogsOpenWithTheFocusOnAControlInsideTheScreen) {
    SU_SCHERMO();
    for (int lingua = 1; lingua <= 5; ++lingua) {
        // A fresh program folder: no settings yet.
        const std::filesystem::path cartella_nuova = cartella.path() / ("primo-" + std::to_string(lingua));
        std::filesystem::create_directories(cartella_nuova);
        std::filesystem::copy(std::filesystem::path(SOFFIL_BIN_DIR) / "Orvesta_it", cartella_nuova / "Orvesta_it",
                              std::filesystem::copy_options::recursive);
        const QString programma = QString::fromStdString(cartella_nuova.string());
        Stato& s = stato();
        stato_iniziale(s);
        s.cartella_programma = programma;
        lingua_ = 2;
        std::unique_ptr<MDIfrm> avviata;
        std::vector<QString> incontrate;
        trovate->dai(
            QStringLiteral("the first start"), QStringLiteral("nothing"),
            [&] { avviata = avvia_programma(s, dialoghi_desktop()); },
            [&](const Comparsa& c) {
                incontrate.push_back(c.classe);
                QWidget* w = c.widget;
                if (!w) return;
                attiva(w);
                col_fuoco_su_un_controllo(c, w);
                const QRect libera = w->screen()->availableGeometry();
                if (!libera.contains(w->frameGeometry()))
                    ADD_FAILURE() << chi(c) << ": lies at " << testo(w->frameGeometry()) << ", outside the screen "
                                  << testo(libera);
                const Qt::WindowFlags f = w->windowFlags();
                if (!w->windowTitle().isEmpty() && !f.testFlag(Qt::FramelessWindowHint) &&
                    !(f.testFlag(Qt::CustomizeWindowHint) && !f.testFlag(Qt::WindowTitleHint))) {
                    const int serve = std::min(larghezza_barra_titolo(w->windowTitle()), libera.width());
                    if (w->frameGeometry().width() < serve)
                        ADD_FAILURE() << chi(c) << ": its title \"" << w->windowTitle().toStdString() << "\" needs "
                                      << serve << " px of title bar; the window is " << w->frameGeometry().width()
                                      << " px wide";
                }
                // The user's answer: his language, then OK; the
                // subset list's first entry chosen by the keys.
                if (c.classe == "frmLanguage") {
                    auto* d = static_cast<frmLanguage*>(w);
                    d->Option1[static_cast<std::size_t>(lingua - 1)]->setFocus(Qt::TabFocusReason);
                    d->Option1[static_cast<std::size_t>(lingua - 1)]->click();
                    lingua_ = lingua;
                }
                if (c.classe == "frmSubset") {
                    if (auto* lista = w->findChild<QListWidget*>()) lista->setFocus(Qt::TabFocusReason);
                    tasto(Qt::Key_Down);
                }
                if (c.classe != "frmTesto") tasto(Qt::Key_Return);
            });
        for (const char* attesa : {"frmTesto", "frmLanguage", "frmUserData", "frmUnitsData", "frmSubset"})
            if (std::find(incontrate.begin(), incontrate.end(), QString::fromLatin1(attesa)) == incontrate.end())
                ADD_FAILURE() << attesa << " " << kLingue[lingua] << " " << nome_schermo()
                              << ": the first start never shows it";
        EXPECT_NE(avviata, nullptr) << "the first start in " << kLingue[lingua] << " ends the program";
        avviata.reset();
        // The start's windows go with it.
        for (const Comparsa& c : trovate->trovate())
            if (c.comando == QLatin1String("the first start") && c.widget) delete c.widget.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
        for (const Comando* f : comandi_figlie()) {
            for (const fixture::GestoPrincipale& g : fixture::gesti_principale()) {
                avvia_in(lingua);
                if (HasFatalFailure()) return;
                MDIfrm& m = *principale;
                const QPointer<QWidget> davanti = apri_figlia(*f);
                ASSERT_NE(davanti, nullptr);
                eventi();
                g.fai(m);
                eventi();
                dopo_ = std::string(" (after the main window's ") + g.nome + " with " + f->nome.toStdString() +
                        " opened last)";
                const Comparsa c{davanti, nullptr, classe_di(davanti), f->nome, QStringLiteral("MDIfrm"), false, true};
                figlie_dentro();
                if (davanti) col_fuoco_su_un_controllo(c, davanti, "has");
                const std::map<QString, std::string> lasciate = fixture::disposizione(m);
                QWidget* w = apri_figlia(*f);
                if (w) col_fuoco_su_un_controllo(c, w);
                for (const auto& [nome, aperta] : fixture::disposizione(m)) {
                    const auto lasciata = lasciate.find(nome);
                    if (lasciata != lasciate.end() && lasciata->second != aperta)
                        ADD_FAILURE() << chi(nome) << ": it lies at " << lasciata->second << " where an Open of "
                                      << classe_di(davanti ? davanti.data() : w).toStdString() << " lays it out at "
                                      << aperta;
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
        for (const Comando* f : comandi_figlie()) {
            QWidget* w = apri_figlia(*f);
            if (QMdiSubWindow* g = cornice_figlia(w); dopo && g && !g->isMaximized()) (*dopo)[f->nome] = g->size();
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
                for (const Comando* f : comandi_figlie()) {
                    QWidget* w = apri_figlia(*f);
                    figlie_dentro();
                    QMdiSubWindow* g = cornice_figlia(w);
                    const auto fresca = fresche.find(f->nome);
                    if (g && !g->isMaximized() && fresca != fresche.end() && g->size() != fresca->second)
                        ADD_FAILURE() << chi(f->nome) << ": its Open makes it " << g->width() << "x" << g->height()
                                      << " where at a fresh start in that language it makes it "
                                      << fresca->second.width() << "x" << fresca->second.height();
                }
                dopo_.clear();
            }
        }
}

// ---- what a screen reader reads ---------------------------------------------

// The name the accessibility bus gives w, as a screen reader reads it.
QString nome_sul_bus(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name).simplified() : QString();
}

// What part x of the bus is, for a failure: its name and its control.
std::string parte_sul_bus(QAccessibleInterface* x) {
    if (!x) return "nothing";
    const QObject* o = x->object();
    return "\"" + x->text(QAccessible::Name).simplified().toStdString() + "\" (" +
           (o ? (o->objectName().isEmpty() ? classe_di(o) : o->objectName()).toStdString() : std::string("a part")) +
           ")";
}

// Whether part x of the bus is w's or one of its parts (a table's cell).
bool parte_di(QAccessibleInterface* x, QWidget* w) {
    QAccessibleInterface* di_w = QAccessible::queryAccessibleInterface(w);
    for (int k = 0; x && k < 8; ++k, x = x->parent())
        if (x == di_w) return true;
    return false;
}

// Where a reader that walks window w's parts from the window down cannot
// reach part x (a parent that does not count it among its children), what
// stops it; empty where it can.
std::string irraggiungibile(QAccessibleInterface* x, QWidget* w) {
    QAccessibleInterface* cima = QAccessible::queryAccessibleInterface(w);
    for (int k = 0; x && x != cima && k < 32; ++k) {
        QAccessibleInterface* su = x->parent();
        if (!su) return parte_sul_bus(x) + " has no parent";
        // (Qt's trees make a part afresh each time it is asked for.)
        const int i = su->indexOfChild(x);
        if (i < 0 || !su->child(i)) return parte_sul_bus(su) + " does not count " + parte_sul_bus(x) + " as its child";
        x = su;
    }
    return {};
}

// What the bus reports of the focus in w's window against the control that
// has it: the part the program last told a screen reader has the focus (one
// a reader reaches from the window down), and the one the window's parts
// lead to, each the control's (or a part of it), reported focused. Empty
// where both are.
std::string fuoco_sul_bus(QWidget* w, const fixture::LettoreSchermo& lettore) {
    QApplication::processEvents();
    QWidget* f = QApplication::focusWidget();
    if (!f || f->window() != w->window()) return {};
    std::string torti;
    QAccessibleInterface* detto = lettore.fuoco();
    if (!parte_di(detto, f)) torti += " the program last told a reader the focus is on " + parte_sul_bus(detto) + ";";
    else if (const std::string via = irraggiungibile(detto, w); !via.empty())
        torti += " a reader never reaches it from the window: " + via + ";";
    QAccessibleInterface* x = QAccessible::queryAccessibleInterface(w->window());
    for (int k = 0; x && k < 16; ++k) {
        QAccessibleInterface* figlio = x->focusChild();
        if (!figlio || figlio == x) break;
        x = figlio;
    }
    if (!parte_di(x, f)) torti += " the window's parts lead the reader to " + parte_sul_bus(x) + ";";
    else if (!x->state().focused) torti += " the bus reports " + parte_sul_bus(x) + " not focused;";
    return torti.empty() ? torti : "the focus is on " + nome_di(f).toStdString() + ", but" + torti;
}

// Every window in every language as a screen reader reads it: the window has
// a name, every control the focus reaches a name of its own (two controls
// that do different things never share one), a label that shows nothing is
// read as nothing (never as its frame's title); and wherever the focus goes
// (the control a window opens on, each Tab, a grid's editor opened over its
// cell) the bus reports that control as the one with the focus.
TEST_P(OgniFinestra, EveryControlHasANameOfItsOwnAndTheBusReportsTheFocusWhereItIs) {
    SU_SCHERMO();
    fixture::LettoreSchermo lettore;
    ASSERT_TRUE(fixture::LettoreSchermo::acceso());
    const auto prova = [&](const Comparsa& c) {
        QWidget* w = c.widget;
        if (!w || !w->isVisible()) return;
        // The window: its own, or the frame of a child window.
        QWidget* finestra = w->isWindow() ? w : cornice_figlia(w);
        if (finestra && nome_sul_bus(finestra).isEmpty())
            ADD_FAILURE() << chi(c) << ": the window has no name on the bus";
        std::map<QString, QWidget*> nomi;
        for (QWidget* k : fermate(w)) {
            const QString nome = nome_sul_bus(k);
            if (nome.isEmpty()) {
                ADD_FAILURE() << chi(c) << ": " << nome_di(k).toStdString() << " has no name on the bus";
                continue;
            }
            const auto [prima, nuovo] = nomi.emplace(nome, k);
            if (!nuovo)
                ADD_FAILURE() << chi(c) << ": " << nome_di(k).toStdString() << " and "
                              << nome_di(prima->second).toStdString() << " are both named \"" << nome.toStdString()
                              << "\" on the bus";
        }
        for (QLabel* l : w->findChildren<QLabel*>()) {
            if (!l->isVisibleTo(w) || l->window() != w->window() || !l->text().trimmed().isEmpty()) continue;
            if (const QString nome = nome_sul_bus(l); !nome.isEmpty() && nome != l->accessibleName())
                ADD_FAILURE() << chi(c) << ": " << nome_di(l).toStdString()
                              << " shows no text, the bus reads it as \"" << nome.toStdString() << "\"";
        }
        attiva(w);
        QApplication::processEvents();
        if (const std::string t = fuoco_sul_bus(w, lettore); !t.empty())
            ADD_FAILURE() << chi(c) << " as it opens: " << t;
        const QPointer<QWidget> vivo(w);
        const std::size_t n = fermate(w).size();
        for (std::size_t k = 0; k < n && vivo && vivo->isVisible(); ++k) {
            tasto(Qt::Key_Tab);
            if (!vivo || !dentro(w, QApplication::focusWidget())) break;
            if (const std::string t = fuoco_sul_bus(w, lettore); !t.empty())
                ADD_FAILURE() << chi(c) << " after Tab: " << t;
        }
        // Each grid's editor, opened by a double click on the first cell
        // it edits of each column; where the grids have nothing to edit yet,
        // the user first puts in what the window offers: the list window's
        // fan and an accessory of it, the offer request's products from the list.
        if (auto* accessori = vivo && classe_di(w) == QLatin1String("frmConferma")
                                  ? w->findChild<QTreeWidget*>(QStringLiteral("ListView3"))
                                  : nullptr;
            accessori && accessori->topLevelItemCount() > 0)
            accessori->setCurrentItem(accessori->topLevelItem(0));
        const std::pair<const char*, const char*> da_riempire[] = {
            {"frmConferma", "Aggiungi"}, {"frmConferma", "Add_acces"}, {"frmOrdine", "Command1"}};
        for (const auto& [classe, pulsante] : da_riempire) {
            auto* b = vivo && classe_di(w) == QLatin1String(classe)
                          ? w->findChild<QAbstractButton*>(QLatin1String(pulsante))
                          : nullptr;
            if (b && b->isVisible() && b->isEnabled()) {
                attiva(b);
                QTest::mouseClick(b, Qt::LeftButton);
                QApplication::processEvents();
            }
        }
        for (EditorGriglia* e : vivo ? w->findChildren<EditorGriglia*>() : QList<EditorGriglia*>()) {
            auto* g = qobject_cast<QTableWidget*>(e->parent());
            if (!g || !g->isVisibleTo(w)) continue;
            for (int colonna = 0; colonna < g->columnCount() && vivo; ++colonna) {
                if (!e->modificabile(colonna)) continue;
                for (int riga = 0; riga < g->rowCount(); ++riga) {
                    if (g->isRowHidden(riga) || (e->riga_modificabile && !e->riga_modificabile(riga))) continue;
                    g->scrollTo(g->model()->index(riga, colonna));
                    const QPoint punto = g->visualRect(g->model()->index(riga, colonna)).center();
                    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punto);
                    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, punto);
                    QApplication::processEvents();
                    if (!e->aperto()) {
                        ADD_FAILURE() << chi(c) << ": a double click opens no editor on " << nome_di(g).toStdString()
                                      << " row " << riga << " column " << colonna;
                    } else if (const std::string t = fuoco_sul_bus(w, lettore); !t.empty()) {
                        ADD_FAILURE() << chi(c) << " with the editor of " << nome_di(g).toStdString() << " column "
                                      << colonna << " open: " << t;
                    } else if (nome_sul_bus(e->editor()).isEmpty()) {
                        ADD_FAILURE() << chi(c) << ": the editor of " << nome_di(g).toStdString() << " column "
                                      << colonna << " has no name on the bus";
                    }
                    if (e->aperto()) tasto(Qt::Key_Escape);
                    break;
                }
            }
        }
    };
    in_ogni_lingua(prova);
}

// ---- every window whole wherever the cascade puts it --------------------------------------

// What child window w (its content) does not show of itself as it lies:
// where its content scrolls, how far each way. Empty where it shows whole.
std::string figlia_tagliata(const QWidget* w) {
    const QScrollArea* s = scorrimento(w);
    if (!s || !s->widget()) return {};
    const int largo = s->horizontalScrollBar()->maximum(), alto = s->verticalScrollBar()->maximum();
    if (largo <= 0 && alto <= 0) return {};
    std::string come;
    if (largo > 0) come = std::to_string(largo) + " px sideways";
    if (alto > 0) come += (come.empty() ? "" : " and ") + std::to_string(alto) + " px up and down";
    return "its content, " + std::to_string(s->widget()->width()) + "x" + std::to_string(s->widget()->height()) +
           " px, shows in " + std::to_string(s->viewport()->width()) + "x" + std::to_string(s->viewport()->height()) +
           " px and scrolls " + come;
}

// The buttons of window w (a child window's content, or a window of its
// own) that the user does not see whole as the window lies, nothing scrolled
// to look.
std::map<std::string, std::string> pulsanti_non_in_vista(const QWidget* w) { return pulsanti_non_visti(w, false); }

// Every window the program places, at each place the cascade of the Open
// commands or a Close all gives it, in every language, framed as a window
// manager frames it: whole, its content scrolling neither way, with its
// buttons in view as it opens, and the windows behind it whole too; a child
// window larger than the area itself (a main window on a screen with a
// panel) at least scrolls no way but up and down. And the list window,
// opened from there (the catalogue's Add on a fan, the offer request's
// Modify): whole on the screen, Done and its other buttons in view. The
// rows: the window as the start places it; alone, second and third after
// Close all; third after the Opens of two others, the windows as started.
TEST_P(OgniFinestraIncorniciata, EveryWindowIsWholeWhereverTheCascadePutsIt) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    struct Posto {
        const char* nome;
        bool chiudi_tutte;  // File > Close all windows first
        int altre;          // the Opens of other windows before its own (-1: no Open at all)
    };
    const Posto posti[] = {
        {"as the start places it", false, -1},
        {"third, after the Opens of two others", false, 2},
        {"first, after Close all", true, 0},
        {"second, after Close all and the Open of another", true, 1},
        {"third, after Close all and the Opens of two others", true, 2},
    };
    // The list window, by the command of the window that opens it; the
    // class of the window each Open brings up.
    const std::map<QString, const char*> liste = {{"View > Catalogue", "Catalogue: Add"},
                                                  {"View > Offer request", "Offer request: Modify"}};
    const std::map<QString, QString> classi = {{"View > Catalogue", "frmExplore"},
                                               {"View > Selection", "frmSelezione"},
                                               {"View > Offer request", "frmOrdine"},
                                               {"View > Info", "frmBrowser"}};
    const std::vector<const Comando*> figlie = comandi_figlie();
    const auto prova_lista = [this](const std::string& come) {
        return [this, come](const Comparsa& c) {
            QWidget* w = c.widget;
            if (!w) return;
            const QRect libera = w->screen()->availableGeometry();
            if (!libera.contains(w->frameGeometry()))
                ADD_FAILURE() << chi(c) << come << ": lies at " << testo(w->frameGeometry()) << ", outside the screen "
                              << testo(libera);
            if (const std::string tagliato = contenuto_tagliato(w); !tagliato.empty())
                ADD_FAILURE() << chi(c) << come << ": lies at " << testo(w->frameGeometry()) << ", " << tagliato;
            for (const auto& [nome, dove] : pulsanti_non_in_vista(w))
                ADD_FAILURE() << chi(c) << come << ": as it opens its button " << nome << " " << dove;
        };
    };
    for (int lingua = 1; lingua <= 5; ++lingua)
        for (const Comando* f : figlie) {
            avvia_in(lingua);
            if (HasFatalFailure()) return;
            // The others in the order of the menu, from the one after it.
            std::vector<const Comando*> altre;
            const auto da = std::find(figlie.begin(), figlie.end(), f);
            for (auto a = da + 1; a != figlie.end(); ++a) altre.push_back(*a);
            for (auto a = figlie.begin(); a != da; ++a) altre.push_back(*a);
            for (const Posto& p : posti) {
                const std::string come = std::string(" (") + p.nome + ")";
                if (p.chiudi_tutte) {
                    attiva(principale.get());
                    principale->mnu_CloseAll->trigger();
                    eventi();
                }
                for (int k = 0; k < p.altre; ++k) apri_figlia(*altre[static_cast<std::size_t>(k)]);
                QWidget* w = nullptr;
                if (p.altre >= 0) {
                    w = apri_figlia(*f);
                    if (!w) ADD_FAILURE() << chi(f->nome) << come << ": its Open brings up no window";
                } else {
                    // Where the start left it; one the start does not load
                    // (the information page) has no such place.
                    for (QMdiSubWindow* g : principale->area->subWindowList())
                        if (g->isVisible() && g->widget() && classe_di(g->widget()) == classi.at(f->nome))
                            w = g->widget();
                }
                if (!w) continue;
                figlie_dentro();
                // Every child window shown whole; one that the area cannot
                // hold, even at the least size it takes, scrolls up and
                // down only.
                const QSize vista = principale->area->viewport()->size();
                for (QMdiSubWindow* g : principale->area->subWindowList()) {
                    if (!g->isVisible() || g->isMinimized() || !g->widget()) continue;
                    const std::string tagliata = figlia_tagliata(g->widget());
                    if (tagliata.empty()) continue;
                    const QScrollArea* s = scorrimento(g->widget());
                    const QSize minima = s->widget()->size() + (g->size() - g->widget()->size());
                    if (minima.width() <= vista.width() && minima.height() <= vista.height())
                        ADD_FAILURE() << chi(nome_di(g->widget())) << come << " with " << classe_di(w).toStdString()
                                      << " in front: it lies at " << testo(g->geometry()) << " in the area of "
                                      << vista.width() << "x" << vista.height() << ", which holds it whole, but "
                                      << tagliata;
                    else if (s->horizontalScrollBar()->maximum() > 0)
                        ADD_FAILURE() << chi(nome_di(g->widget())) << come << " with " << classe_di(w).toStdString()
                                      << " in front: it lies at " << testo(g->geometry()) << " in the area of "
                                      << vista.width() << "x" << vista.height() << ", " << tagliata;
                }
                // The window in front with its buttons in view.
                if (figlia_tagliata(w).empty())
                    for (const auto& [nome, dove] : pulsanti_non_in_vista(w))
                        ADD_FAILURE() << chi(f->nome) << come << ": its button " << nome << " " << dove;
                // The list window opened from it.
                if (const auto l = liste.find(f->nome); l != liste.end()) {
                    const Comando& lista = comando(l->second);
                    if (dai_comando(lista, w, prova_lista(" from " + f->nome.toStdString() + come)) == 0)
                        ADD_FAILURE() << chi(lista.nome) << come << ": the command brings up no window";
                }
            }
        }
}

// In a child window whose content scrolls (the selection cut to the area at
// 800x600, framed), the keys that move a table's current row bring that row
// whole into what the window shows, not only into the table's own view,
// which may reach past the window's lower edge; a click on a row the window
// shows cut moves nothing, so that the row stays under the mouse. The rows:
// a click on a cut row, Down eight times from where Tab leaves the table's
// current row, Ctrl+End, Page Down, Ctrl+End then Ctrl+Home; every table
// of every child window, brought up by its Open with a selection of every
// product line in the result grid, in every language.
TEST_P(OgniFinestraIncorniciata, TheKeysShowATablesCurrentRowWholeInAWindowThatScrolls) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    using Tasto = std::pair<Qt::Key, Qt::KeyboardModifiers>;
    struct Gesto {
        const char* nome;
        std::vector<Tasto> tasti;  // none: a click on the first row the window shows cut
    };
    const Gesto righe[] = {
        {"a click on a row shown cut", {}},
        {"Down eight times", std::vector<Tasto>(8, {Qt::Key_Down, Qt::NoModifier})},
        {"Ctrl+End", {{Qt::Key_End, Qt::ControlModifier}}},
        {"Page Down", {{Qt::Key_PageDown, Qt::NoModifier}}},
        {"Ctrl+End, Ctrl+Home", {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Home, Qt::ControlModifier}}},
    };
    // What the screen shows of cell i of table t: inside the table's view
    // and every widget that holds it, up to the main window, and on the
    // screen's free area; and the whole cell, on the screen.
    const auto mostrata = [](const QTableView* t, const QModelIndex& i) {
        const QRect cella = t->visualRect(i);
        const QRect intera(t->viewport()->mapToGlobal(cella.topLeft()), cella.size());
        QRect vista = intera & t->screen()->availableGeometry();
        for (const QWidget* p = t->viewport(); p; p = p->isWindow() ? nullptr : p->parentWidget())
            vista &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
        return std::make_pair(vista, intera);
    };
    for (int lingua = 1; lingua <= 5; ++lingua) {
        avvia_in(lingua);
        if (HasFatalFailure()) return;
        // Every product line ticked and selected: more result rows than the
        // grid shows.
        frmSelezione* selezione = principale->selezione();
        for (int r = 1; r < selezione->ListSoffil->count(); ++r) {
            selezione->ListSoffil->setCurrentRow(r);
            selezione->ListSoffil_Click();
        }
        selezione->Command_Start_Click();
        eventi();
        utente.messaggi.clear();
        for (const Comando* f : comandi_figlie())
            for (const Gesto& g : righe) {
                QWidget* w = apri_figlia(*f);
                if (!w) continue;
                for (QTableView* tabella : w->findChildren<QTableView*>()) {
                    if (!tabella->isVisibleTo(w) || !tabella->isEnabled() || !(tabella->focusPolicy() & Qt::TabFocus))
                        continue;
                    const std::string come = " (" + nome_di(tabella).toStdString() + ", " + g.nome + ")";
                    // Tab to the table, as the user reaches it.
                    const std::size_t n = fermate(w).size();
                    for (std::size_t k = 0; k <= n + 1 && QApplication::focusWidget() != tabella; ++k)
                        tasto(Qt::Key_Tab);
                    if (QApplication::focusWidget() != tabella) {
                        ADD_FAILURE() << chi(f->nome) << come << ": Tab never reaches the table";
                        continue;
                    }
                    if (g.tasti.empty()) {
                        // The first row whole in the table's view that the
                        // window shows cut, clicked where it shows.
                        const QScrollArea* s = scorrimento(w);
                        if (!s) continue;
                        QModelIndex cut;
                        for (int r = 0; r < tabella->model()->rowCount() && !cut.isValid(); ++r) {
                            const QModelIndex i = tabella->model()->index(r, 0);
                            const auto [vista, intera] = mostrata(tabella, i);
                            if (!tabella->isRowHidden(r) && tabella->viewport()->rect().contains(tabella->visualRect(i)) &&
                                !vista.isEmpty() && vista != intera)
                                cut = i;
                        }
                        if (!cut.isValid()) continue;
                        const int prima = s->verticalScrollBar()->value();
                        const QPoint dove = tabella->viewport()->mapFromGlobal(mostrata(tabella, cut).first.center());
                        QTest::mouseClick(tabella->viewport(), Qt::LeftButton, {}, dove);
                        eventi();
                        if (s->verticalScrollBar()->value() != prima)
                            ADD_FAILURE() << chi(f->nome) << come << ": the click on row " << cut.row()
                                          << " scrolls the window from " << prima << " to "
                                          << s->verticalScrollBar()->value() << " px";
                        continue;
                    }
                    const QModelIndex prima = tabella->currentIndex();
                    for (const auto& [k, m] : g.tasti) tasto(k, m);
                    eventi();
                    // Only where the keys moved it (a Page Down that a table
                    // of one row leaves to the window scrolls the window; a
                    // title row, hidden, is never current: the keys' own
                    // tables tell).
                    const QModelIndex corrente = tabella->currentIndex();
                    if (!corrente.isValid() || corrente == prima || tabella->isRowHidden(corrente.row())) continue;
                    const auto [vista, intera] = mostrata(tabella, corrente);
                    if (vista != intera)
                        ADD_FAILURE() << chi(f->nome) << come << ": its current row " << corrente.row() << " shows "
                                      << vista.height() << " of its " << intera.height() << " px, at "
                                      << testo(intera) << (vista.isEmpty() ? "" : ", of which " + testo(vista));
                }
            }
    }
}

// ---- (end of: every window whole wherever the cascade puts it) ----------------------------

INSTANTIATE_TEST_SUITE_P(Schermi, OgniFinestra, ::testing::ValuesIn(kSchermi), fixture::NomeSchermo());
INSTANTIATE_TEST_SUITE_P(Incorniciati, OgniFinestraIncorniciata, ::testing::ValuesIn(kIncorniciati),
                         fixture::NomeDisposizione());

// ---- several screens ----------------------------------------------------------------------

// The primary screen (the first) carries a panel along its bottom; the
// other lies beside it, to its left, above it, above it at negative places.
// One screen alone, framed the same way, for comparison.
const fixture::Disposizione kDisposizioni[] = {
    {"side_by_side", {{"A", 0, 0, 1280, 800, 30}, {"B", 1280, 0, 1280, 800}}},
    {"second_on_the_left", {{"A", 1280, 0, 1280, 800, 30}, {"B", 0, 0, 1280, 800}}},
    {"one_above_the_other", {{"A", 0, 800, 1280, 800, 30}, {"B", 0, 0, 1280, 800}}},
    {"second_above_at_negative_y", {{"A", 0, 0, 1280, 800, 30}, {"B", 0, -800, 1280, 800}}},
    // A smaller screen beside: below its bottom edge no screen lies.
    {"a_smaller_one_beside", {{"A", 0, 0, 1280, 1024, 32}, {"B", 1280, 0, 1024, 768}}},
    {"one_screen", {{"A", 0, 0, 1280, 800, 30}}},
};

// The main window on a desktop of several screens, through a window manager
// that frames it with a title bar: the user drags it by the title bar,
// maximises, restores and resizes it, a screen goes. Whatever the language
// (English here), the title bar stays on the desktop, where the mouse reaches
// it: every screen's free area together, not only the screen the window lies
// on.
class PiuSchermi : public fixture::ProgrammaSu<fixture::Disposizione> {
protected:
    void SetUp() override {
        ProgrammaSu::SetUp();
        // A screen of this size in a process run whole need not be framed by
        // the tests' window system: the case then runs in a process of its own.
        if (sullo_schermo && !piattaforma_prova::in_uso()) sullo_schermo = false;
        if (!sullo_schermo) return;
        ASSERT_TRUE(fixture::libreriaDemo(cartella_programma));
        prepara_applicazione();
        principale = avvia(2);
        ASSERT_NE(principale, nullptr);
        fixture::mostra_dal_gestore(*principale);
        avvio->avvio_in_corso = false;
        eventi();
        avviata = principale->frameGeometry();
        // Each row starts from the middle of the primary screen.
        const QRect p = QGuiApplication::primaryScreen()->availableGeometry();
        inizio = p.center() - QPoint(avviata.width() / 2, avviata.height() / 2);
        trascina(inizio);
    }
    void TearDown() override {
        principale.reset();
        ProgrammaSu::TearDown();
    }

    QRect primo() const { return QGuiApplication::primaryScreen()->geometry(); }
    // The other screen, none where there is one.
    const QScreen* altro() const {
        for (const QScreen* s : QGuiApplication::screens())
            if (s != QGuiApplication::primaryScreen()) return s;
        return nullptr;
    }
    QRect desktop() const {
        QRect r;
        for (const QScreen* s : QGuiApplication::screens()) r |= s->geometry();
        return r;
    }
    // Where the mouse reaches: every screen's free area.
    QRegion libero() const {
        QRegion r;
        for (const QScreen* s : QGuiApplication::screens()) r += s->availableGeometry();
        return r;
    }
    // The title bar: the frame's band above the window's inside.
    QRect barra() const {
        const QRect f = principale->frameGeometry();
        return QRect(f.left(), f.top(), f.width(), principale->geometry().top() - f.top());
    }
    // The title bar can be taken by the mouse: somewhere along it, its whole
    // height lies on the desktop's free area.
    bool raggiungibile() const {
        const QRect b = barra();
        const QRegion l = libero();
        for (int x = b.left(); x <= b.right(); x += 2)
            if ((QRegion(QRect(x, b.top(), 1, b.height())) - l).isEmpty()) return true;
        return false;
    }
    std::string dove() const {
        const QScreen* s = principale->screen();
        return "its frame at " + testo(principale->frameGeometry()) + " (on screen " +
               (s ? s->name().toStdString() : std::string("none")) + ")";
    }
    void trascina(QPoint angolo) {
        piattaforma_prova::trascina_cornice(principale->windowHandle(), angolo);
        eventi();
    }

    std::unique_ptr<MDIfrm> principale;
    QRect avviata;  // the frame as the start placed it
    QPoint inizio;
};

// Where the user drags the main window's frame: the top left corner, from
// the window's frame f, the primary screen p and the other screen a.
struct Mossa {
    const char* nome;
    std::function<std::optional<QPoint>(const QRect& f, const QRect& p, const QScreen* a, const QRect& desktop)> dove;
    bool resta;  // it stays there, its title bar being on the desktop; else it comes back within reach
};

const Mossa kMosse[] = {
    {"its title bar across the edge to the other screen",
     [](const QRect& f, const QRect& p, const QScreen* a, const QRect&) -> std::optional<QPoint> {
         if (!a) return std::nullopt;
         const QRect g = a->geometry();
         if (g.bottom() < p.top()) return QPoint(f.x(), p.top() - 10);
         if (g.right() < p.left()) return QPoint(p.left() - f.width() / 2, f.y());
         return QPoint(p.right() + 1 - f.width() / 2, f.y());
     },
     true},
    {"its title bar on the other screen, most of the window on this one",
     [](const QRect& f, const QRect& p, const QScreen* a, const QRect&) -> std::optional<QPoint> {
         if (!a) return std::nullopt;
         const QRect g = a->geometry();
         if (g.bottom() < p.top()) return QPoint(f.x(), p.top() - 100);
         if (g.right() < p.left()) return QPoint(p.left() - f.width() / 3, f.y());
         return QPoint(p.right() + 1 - 2 * f.width() / 3, f.y());
     },
     true},
    {"wholly on the other screen",
     [](const QRect& f, const QRect&, const QScreen* a, const QRect&) -> std::optional<QPoint> {
         if (!a) return std::nullopt;
         return a->availableGeometry().center() - QPoint(f.width() / 2, f.height() / 2);
     },
     true},
    {"at the desktop's top",
     [](const QRect& f, const QRect&, const QScreen*, const QRect& d) -> std::optional<QPoint> {
         return QPoint(f.x(), d.top());
     },
     true},
    {"above the desktop's top",
     [](const QRect& f, const QRect&, const QScreen*, const QRect& d) -> std::optional<QPoint> {
         return QPoint(f.x(), d.top() - 50);
     },
     false},
    {"past the desktop's right edge, its title bar partly on it",
     [](const QRect& f, const QRect&, const QScreen*, const QRect& d) -> std::optional<QPoint> {
         return QPoint(d.right() - 200, f.y());
     },
     true},
    {"past the desktop's left edge, its title bar partly on it",
     [](const QRect& f, const QRect&, const QScreen*, const QRect& d) -> std::optional<QPoint> {
         return QPoint(d.left() + 200 - f.width(), f.y());
     },
     true},
};

TEST_P(PiuSchermi, TheMainWindowsTitleBarStaysOnTheDesktopWhereverItIsDragged) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    // At start: whole on one screen's free area.
    const QList<QScreen*> schermi = QGuiApplication::screens();
    if (std::none_of(schermi.begin(), schermi.end(),
                     [&](const QScreen* s) { return s->availableGeometry().contains(avviata); }))
        ADD_FAILURE() << GetParam().nome << ": at start its frame lies at " << testo(avviata)
                      << ", whole on no screen's free area";
    for (const Mossa& m : kMosse) {
        trascina(inizio);
        const std::optional<QPoint> dove_va = m.dove(principale->frameGeometry(), primo(), altro(), desktop());
        if (!dove_va) continue;
        trascina(*dove_va);
        const std::string riga = std::string(GetParam().nome) + " (dragged " + m.nome + ", to " +
                                 std::to_string(dove_va->x()) + "," + std::to_string(dove_va->y()) + "): ";
        if (m.resta && principale->frameGeometry().topLeft() != *dove_va)
            ADD_FAILURE() << riga << "its title bar lies on the desktop there, yet the window moves: " << dove();
        if (!raggiungibile()) ADD_FAILURE() << riga << "its title bar is out of the mouse's reach: " << dove();
    }
}

TEST_P(PiuSchermi, MaximiseRestoreAndResizeKeepTheScreenTheMainWindowLiesOn) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    struct Posto {
        const char* nome;
        int mossa;  // the row of kMosse that takes it there; -1 where it started
    };
    const Posto posti[] = {
        {"where it started", -1}, {"wholly on the other screen", 2}, {"across the edge between the screens", 0}};
    struct Gesto {
        const char* nome;
        bool massimizza;
        std::function<void(MDIfrm&)> fai, disfa;
    };
    const Gesto gesti[] = {
        {"the program's maximise and restore", true, [](MDIfrm& m) { m.showMaximized(); },
         [](MDIfrm& m) { m.showNormal(); }},
        {"the window manager's maximise and restore", true,
         [](MDIfrm& m) { piattaforma_prova::massimizza_dal_gestore(m.windowHandle()); },
         [](MDIfrm& m) { piattaforma_prova::ripristina_dal_gestore(m.windowHandle()); }},
        {"a corner of its frame dragged in by 100 pixels", false,
         [](MDIfrm& m) { piattaforma_prova::ridimensiona_dal_gestore(m.windowHandle(), m.size() - QSize(100, 100)); },
         [](MDIfrm&) {}},
    };
    for (const Posto& p : posti)
        for (const Gesto& g : gesti) {
            if (p.mossa >= 0 && !altro()) continue;
            trascina(inizio);
            if (p.mossa >= 0) trascina(*kMosse[p.mossa].dove(principale->frameGeometry(), primo(), altro(), desktop()));
            const QRect prima = principale->frameGeometry();
            const QScreen* suo = QGuiApplication::screenAt(prima.center());
            const std::string riga = std::string(GetParam().nome) + " (" + p.nome + ", " + g.nome + "): ";
            g.fai(*principale);
            eventi();
            if (g.massimizza) {
                if (suo && principale->frameGeometry() != suo->availableGeometry())
                    ADD_FAILURE() << riga << "maximised, " << dove()
                                  << ", where the free area of the screen it lay on is "
                                  << testo(suo->availableGeometry());
                g.disfa(*principale);
                eventi();
                if (principale->frameGeometry() != prima)
                    ADD_FAILURE() << riga << "restored, " << dove() << ", where it lay at " << testo(prima);
            } else {
                const QRect atteso(prima.topLeft(), prima.size() - QSize(100, 100));
                if (principale->frameGeometry() != atteso)
                    ADD_FAILURE() << riga << dove() << ", where the user left it at " << testo(atteso);
                principale->resize(principale->size() + QSize(100, 100));
                eventi();
            }
            if (!raggiungibile()) ADD_FAILURE() << riga << "its title bar is out of the mouse's reach: " << dove();
        }
}

// Twenty rounds of the window manager's maximise and restore: every restore
// gives the window back where the user left it, not maximised, inside a
// screen, past an edge, across two screens, on the lower and the upper of
// two; one that started maximised comes back where the program placed it at
// start. At a person's pace (the program idle after each step of the
// user's) and at a window manager's (the rounds one right after the other),
// the state before or after the frame (openbox's order, and the other),
// each of the manager's steps reaching the program in a read of its own or
// together with the next, every way over the rounds, as X11's events happen
// to arrive. Both axes at once (the manager's key, a double-click on the
// title bar, a request for both states) and one axis at a time (openbox's
// maximise button by the middle and the right mouse button, a request for
// one of the two states): vertical then horizontal, restored horizontal then
// vertical, the other way round, and in the same order both ways, the state
// first (openbox) or last (xfwm4); and openbox's buttons, vertical,
// horizontal, then both restored at once by the left button.
class Ripristini : public PiuSchermi {
protected:
    void venti_giri() {
        using piattaforma_prova::Asse;
        struct Modo {
            std::string nome;
            bool persona;             // the program idle after each maximise and restore
            bool stato_prima_grande;  // the state before the frame when maximised
            bool stato_prima_normale;
            // One axis at a time: the axes in the order maximised, and in
            // the order restored; none, both at once.
            std::vector<Asse> dentro = {};
            std::vector<Asse> fuori = {};
        };
        // The table's axes: each order of the axes maximised, by each order
        // of the axes restored; the state first or last, and where both axes
        // maximise at once also openbox's order (the size first, the state
        // first when restored) and the other mix; each at both paces.
        struct Assi {
            const char* nome;
            std::vector<Asse> assi;
        };
        const std::vector<Asse> vo = {Asse::verticale, Asse::orizzontale};
        const std::vector<Asse> ov = {Asse::orizzontale, Asse::verticale};
        const Assi ordini[] = {{"both axes at once", {}}, {"vertical then horizontal", vo},
                               {"horizontal then vertical", ov}};
        struct Stato {
            const char* nome;
            bool prima_grande, prima_normale;
            bool solo_entrambi;  // where both axes maximise at once alone
        };
        const Stato stati[] = {
            {"the state first", true, true, false},
            {"the state last", false, false, false},
            {"in openbox's order (the state after the frame when maximised, before it when restored)", false, true,
             true},
            {"the state before the frame when maximised, after it when restored", true, false, true},
        };
        std::vector<Modo> modi;
        for (const Assi& dentro : ordini)
            for (const Assi& fuori : ordini)
                for (const Stato& st : stati)
                    for (const bool persona : {true, false}) {
                        if (st.solo_entrambi && !dentro.assi.empty()) continue;
                        modi.push_back({std::string(persona ? "at a person's pace" : "at a window manager's pace") +
                                            ", maximised " + dentro.nome + ", restored " + fuori.nome + ", " +
                                            st.nome,
                                        persona, st.prima_grande, st.prima_normale, dentro.assi, fuori.assi});
                    }
        // Where the user drags the frame's top left corner from 600x400 at
        // 50,50 on the primary screen's free area (its frame f), none where
        // the desktop has no such place; the ways of both axes at once, of
        // one at a time, tried there.
        struct Posto {
            const char* nome;
            std::function<std::optional<QPoint>(const QRect& f)> dove;
            bool entrambi, un_asse;
        };
        const auto mossa = [this](int k) {
            return [this, k](const QRect& f) { return kMosse[k].dove(f, primo(), altro(), desktop()); };
        };
        const Posto posti[] = {
            {"inside its screen", [](const QRect& f) -> std::optional<QPoint> { return f.topLeft(); }, true, true},
            {"past the desktop's right edge", mossa(5), true, false},
            {"past the desktop's left edge", mossa(6), true, false},
            {"across the edge between the screens", mossa(0), true, false},
            // The lower of two screens one above the other.
            {"past its screen's right and bottom edges",
             [](const QRect& f) -> std::optional<QPoint> {
                 const QRect p = QGuiApplication::primaryScreen()->availableGeometry();
                 return QPoint(p.right() + 1 - f.width() / 2, p.bottom() + 1 - f.height() / 2);
             },
             false, true},
            // The upper of two.
            {"on the other screen, past its right edge",
             [this](const QRect& f) -> std::optional<QPoint> {
                 if (!altro()) return std::nullopt;
                 const QRect a = altro()->availableGeometry();
                 return QPoint(a.right() + 1 - f.width() / 2, a.center().y() - f.height() / 2);
             },
             false, true},
        };
        const auto giri = [this](const std::string& riga, const Modo& m, const QRect& atteso, unsigned n = 20) {
            QWindow* w = principale->windowHandle();
            for (unsigned giro = 0; giro < n; ++giro) {
                // Over the rounds, every way the steps reach the program.
                if (m.dentro.empty())
                    piattaforma_prova::massimizza_dal_gestore(w, {m.stato_prima_grande, giro & 1u});
                for (std::size_t k = 0; k < m.dentro.size(); ++k) {
                    if (k > 0 && m.persona) eventi();
                    piattaforma_prova::massimizza_asse_dal_gestore(w, m.dentro[k],
                                                                   {m.stato_prima_grande, (giro >> k) & 1u});
                }
                if (m.persona) eventi();
                if (m.fuori.empty())
                    piattaforma_prova::ripristina_dal_gestore(w, {m.stato_prima_normale, (giro >> 1) & 7u});
                for (std::size_t k = 0; k < m.fuori.size(); ++k) {
                    if (k > 0 && m.persona) eventi();
                    piattaforma_prova::ripristina_asse_dal_gestore(w, m.fuori[k],
                                                                   {m.stato_prima_normale, (giro >> (k + 1)) & 7u});
                }
                if (!m.persona) continue;
                eventi();
                if (principale->frameGeometry() != atteso || principale->isMaximized())
                    return ADD_FAILURE() << riga << m.nome << ", round " << giro + 1 << ": restored, "
                                         << (principale->isMaximized() ? "maximised, " : "") << dove()
                                         << ", where the user left it at " << testo(atteso),
                           void();
            }
            eventi();
            if (principale->frameGeometry() != atteso || principale->isMaximized())
                ADD_FAILURE() << riga << m.nome << ", after " << n << " rounds: restored, "
                              << (principale->isMaximized() ? "maximised, " : "") << dove()
                              << ", where the user left it at " << testo(atteso);
        };
        for (const Posto& p : posti)
            for (const Modo& m : modi) {
                if (!(m.dentro.empty() && m.fuori.empty() ? p.entrambi : p.un_asse)) continue;
                // Each row from 600x400 at 50,50 on the primary screen.
                principale->showNormal();
                eventi();
                piattaforma_prova::ridimensiona_dal_gestore(principale->windowHandle(), QSize(600, 400));
                trascina(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(50, 50));
                const std::optional<QPoint> dove_va = p.dove(principale->frameGeometry());
                if (!dove_va) continue;
                trascina(*dove_va);
                giri(std::string(GetParam().nome) + " (" + p.nome + "): ", m, principale->frameGeometry());
            }
        // Started maximised, as on the smaller screens: the manager restores
        // it to the place and size the program gave it at start. Its first
        // restore is the one of its own; the rounds after it are those of a
        // window inside its screen, tried above: two rounds.
        for (const Modo& m : modi) {
            principale.reset();
            principale = avvia(2);
            ASSERT_NE(principale, nullptr);
            // Not shown yet: the place (of its frame) and size the program
            // gave it.
            const QRect atteso(principale->pos(), principale->size().grownBy(piattaforma_prova::cornice()));
            principale->setWindowState(Qt::WindowMaximized);
            principale->show();
            avvio->avvio_in_corso = false;
            eventi();
            giri(std::string(GetParam().nome) + " (started maximised): ", m, atteso, 2);
        }
    }
};

TEST_P(Ripristini, TwentyMaximiseAndRestoreRoundsGiveTheWindowBackWhereTheUserLeftIt) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    venti_giri();
}

// The user's desktops of two screens, and the smaller screens alone, where
// the main window starts maximised.
const fixture::Disposizione kRipristini[] = {
    {"s800x600", {{"A", 0, 0, 800, 600}}},
    {"s1024x768_with_a_panel", {{"A", 0, 0, 1024, 768, 30}}},
    {"one_above_the_other", {{"A", 0, 800, 1280, 800, 30}, {"B", 0, 0, 1280, 800}}},
    {"side_by_side", {{"A", 0, 0, 1280, 800, 30}, {"B", 1280, 0, 1280, 800}}},
};
INSTANTIATE_TEST_SUITE_P(Desktop, Ripristini, ::testing::ValuesIn(kRipristini), fixture::NomeDisposizione());

TEST_P(PiuSchermi, AScreenRemovedGivesItsWindowsBackToOneThatRemains) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    QList<piattaforma_prova::Schermo> tutti;
    for (const fixture::SchermoDisposto& s : GetParam().schermi)
        tutti.append({QString::fromLatin1(s.nome), s.geometria(), s.libera()});
    // A desktop of one screen gets a second one plugged in at its right.
    if (tutti.size() == 1)
        tutti.append({QStringLiteral("B"), tutti[0].geometria.translated(tutti[0].geometria.width(), 0), {}});
    struct Riga {
        const char* nome;
        int mossa;      // where the window lies: a row of kMosse, -1 where it started
        bool il_primo;  // the screen that goes: the primary one, else the other
    };
    const Riga righe[] = {{"on the other screen, which goes", 2, false},
                          {"across the edge, the other screen going", 0, false},
                          {"on the primary screen, which goes", -1, true}};
    for (const Riga& r : righe) {
        piattaforma_prova::imposta_schermi(tutti);
        eventi();
        if (!altro()) return ADD_FAILURE() << "the second screen never comes", void();
        trascina(inizio);
        if (r.mossa >= 0) trascina(*kMosse[r.mossa].dove(principale->frameGeometry(), primo(), altro(), desktop()));
        QList<piattaforma_prova::Schermo> restano = tutti;
        restano.removeAt(r.il_primo ? 0 : 1);
        piattaforma_prova::imposta_schermi(restano);
        eventi();
        const std::string riga = std::string(GetParam().nome) + " (" + r.nome + "): ";
        if (!raggiungibile()) ADD_FAILURE() << riga << "its title bar is out of the mouse's reach: " << dove();
        // A window that lay wholly on the screen that went comes onto another.
        if (r.mossa != 0 && !QGuiApplication::screenAt(principale->frameGeometry().center()))
            ADD_FAILURE() << riga << "the window lies on no screen that remains: " << dove();
    }
    piattaforma_prova::imposta_schermi(tutti);
    eventi();
}

INSTANTIATE_TEST_SUITE_P(Desktop, PiuSchermi, ::testing::ValuesIn(kDisposizioni), fixture::NomeDisposizione());

}  // namespace
