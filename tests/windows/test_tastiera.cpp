// The keyboard and the focus in the main windows, by the key and mouse events
// the user's keyboard and mouse send, with the program's own keyboard rules:
// a key acts only where it was pressed, Tab and Shift+Tab leave every table,
// Enter on a focused button presses it, a click never scrolls the result grid
// under the mouse (a double click opens the fan clicked first), its blank row
// is never highlighted, every table keeps its titles and units in view down
// to its last row, and a window brought up by a command of the main window
// has the focus on a control.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <ostream>

#include "AppQt.h"
#include "Catalogo.h"
#include "ElencoFinestre.h"
#include "Filmato.h"
#include "Finestre.h"
#include "GestoreFinestre.h"
#include "StatoDemo.h"
#include "TastiProva.h"
#include "TastiSistema.h"
#include "LettoreSchermo.h"
#include "TitoliInVista.h"
#include "FinestreCollegate.h"
#include "Global.h"
#include "LibreriaDemo.h"
#include "MDIfrm.h"
#include "ProgrammaSuSchermo.h"
#include "Servizi.h"
#include "Subset.h"
#include "Testi.h"
#include "Unita.h"
#include "frmConferma.h"
#include "frmExplore.h"
#include "frmOrdine.h"
#include "frmSelezione.h"
#include "frmSubset.h"
#include "frmUserData.h"
#include "frm_griglia_about.h"
#include "ListaSelezionati.h"

// Texts readable in a failure.
void PrintTo(const QString& testo, std::ostream* os) { *os << '"' << testo.toStdString() << '"'; }

namespace soffil {
namespace {

const QString kCartella = QStringLiteral(SOFFIL_BIN_DIR);

// The name of the control that has the focus, empty for none.
QString fuoco() {
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

using fixture::attiva;

// A double click as the mouse gives it: press, release, press with the
// double click, release.
void doppio_clic(QWidget* w, QPoint p) {
    QTest::mousePress(w, Qt::LeftButton, {}, p);
    QTest::mouseRelease(w, Qt::LeftButton, {}, p);
    QTest::mousePress(w, Qt::LeftButton, {}, p);
    QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    QTest::mouseRelease(w, Qt::LeftButton, {}, p);
}

// The clipboard read as many times as the program reads it.
struct ServiziContati : ServiziRegistrati {
    QString testoAppunti() override {
        ++letture;
        return ServiziRegistrati::testoAppunti();
    }
    int letture = 0;
};

class Tastiera : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        fixture::appQt();
        ASSERT_TRUE(fixture::libreriaDemo());
        ASSERT_TRUE(QDir::setCurrent(kCartella));
        prepara_applicazione();
    }
    void SetUp() override {
        precedenti = impostaServizi(&registrati);
        ASSERT_TRUE(fixture::statoDemo(s, impostazioni.path()));
        carica_subset(s, kCartella);
        s.subset_corrente = SUBSET_TUTTI;
        scheda_precedente = finestre_collegate().scheda;
        finestre_collegate().scheda = [this](Stato&, int indice) { schede << indice; };
    }
    void TearDown() override {
        finestre_collegate().scheda = scheda_precedente;
        impostaServizi(precedenti);
    }

    // The selection window after a run over every series at its first duty
    // point.
    std::unique_ptr<frmSelezione> selezione_con_risultati() {
        auto f = std::make_unique<frmSelezione>(s);
        for (int k = 0; k < f->ListSoffil->count(); ++k) {
            f->ListSoffil->setCurrentRow(k);
            if (s.lista_serie(f->serie_in_lista[static_cast<std::size_t>(k + 1)], 0).toInt() == 0)
                f->ListSoffil_Click();
        }
        f->Command_Start_Click();
        EXPECT_GE(f->Grid1->rowCount(), 3 + 3) << "three fans at least";
        return f;
    }
    std::unique_ptr<frmExplore> catalogo() {
        auto f = std::make_unique<frmExplore>(s);
        f->apri_disegno = [this] { ++aperte; };
        f->apri_grafico = [this] { ++aperte; };
        f->apri_lista = [this] { ++aperte; };
        f->riempi_albero();
        // A fan shown: its commands can be used.
        f->tvSoffil_NodoDaTastiera(f->nodo(QStringLiteral("V2-1-2")));
        return f;
    }

    Stato s;
    QTemporaryDir impostazioni;
    ServiziContati registrati;
    Servizi* precedenti = nullptr;
    std::function<void(Stato&, int)> scheda_precedente;
    QList<int> schede;
    int aperte = 0;
};

// What a key does in a window: the window, its control that the key reaches,
// and how many times the key has acted there.
struct Agisce {
    std::unique_ptr<QWidget> finestra;
    QWidget* controllo;
    std::function<int()> volte;
};

// Each key that acts at its release, and Enter on a button, which acts at
// its press, held for some repeats or not, on each way it comes to the
// control (fixture::arrivi), and held on after it with repeats as a busy
// program gets them (fixture::arrivi_tenuti): a release acts once, only
// where its press came, and only while that press lasts; the focus gone from
// the control, from its window or from the program ends the press, and the
// repeats after it act nowhere.
TEST_F(Tastiera, AKeyActsOnlyWhereItWasPressed) {
    const auto griglia = [this] {
        auto f = selezione_con_risultati();
        QWidget* g = f->Grid1;
        return Agisce{std::move(f), g, [this] { return static_cast<int>(schede.size()); }};
    };
    const auto dettagli = [this] {
        auto f = selezione_con_risultati();
        QWidget* b = f->C_soffilatore;
        return Agisce{std::move(f), b, [this] { return static_cast<int>(schede.size()); }};
    };
    const auto casella = [this] {
        auto f = std::make_unique<frmSelezione>(s);
        QLineEdit* e = f->MaskEdBox1[0];
        registrati.appunti = QStringLiteral("1234\t567\r\n");
        registrati.letture = 0;
        // Each paste reads the clipboard once.
        return Agisce{std::move(f), e, [this] { return s.dati_input[0][0] == 1234 ? registrati.letture : 0; }};
    };
    const auto albero = [this] {
        auto f = catalogo();
        frmExplore* c = f.get();
        return Agisce{std::move(f), c->tvSoffil, [c] { return c->show_amca ? 0 : 1; }};
    };
    struct Caso {
        const char* nome;
        std::function<Agisce()> apri;
        Qt::Key tasto;
        Qt::KeyboardModifiers modificatori;
        bool alla_pressione;
    };
    const Caso casi[] = {
        {"result grid: Enter opens the data sheet", griglia, Qt::Key_Return, {}, false},
        {"input box: Ctrl+V pastes a duty point", casella, Qt::Key_V, Qt::ControlModifier, false},
        {"catalogue tree: Ctrl+N silences the certification", albero, Qt::Key_N, Qt::ControlModifier, false},
        {"Details: Space presses it", dettagli, Qt::Key_Space, {}, false},
        {"Details: Enter presses it", dettagli, Qt::Key_Return, {}, true},
    };
    // Each way, and those after which the key is held on.
    std::vector<fixture::Arrivo> arrivi = fixture::arrivi();
    arrivi.insert(arrivi.end(), fixture::arrivi_tenuti().begin(), fixture::arrivi_tenuti().end());
    for (const Caso& c : casi)
        for (const fixture::Arrivo& arrivo : arrivi)
            for (const int ripetizioni : {0, 3}) {
                SCOPED_TRACE(testing::Message() << c.nome << ", " << arrivo.nome << ", " << ripetizioni << " repeats");
                schede.clear();
                Agisce a = c.apri();
                attiva(a.finestra.get());
                a.controllo->setFocus();
                ASSERT_EQ(QApplication::focusWidget(), a.controllo);
                arrivo.fai(a.controllo, c.tasto, c.modificatori, ripetizioni);
                if (HasFatalFailure()) return;
                ASSERT_EQ(QApplication::focusWidget(), a.controllo) << "the control has not the focus back";
                EXPECT_EQ(a.volte(), c.alla_pressione ? arrivo.pressioni : arrivo.rilasci_prima)
                    << "before the key is let go";
                fixture::rilascia(c.tasto, c.modificatori);
                EXPECT_EQ(a.volte(), c.alla_pressione ? arrivo.pressioni : arrivo.rilasci_prima + (arrivo.rilascio ? 1 : 0));
            }
}

// Counts the releases of a key that reach a widget, past the program's
// keyboard rules.
struct RilasciArrivati : QObject {
    RilasciArrivati(QWidget* w, Qt::Key k) : tasto(k) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == tasto &&
            !static_cast<QKeyEvent*>(e)->isAutoRepeat())
            ++volte;
        return false;
    }
    Qt::Key tasto;
    int volte = 0;
};

// A key pressed in a window without a control that takes the keys (the
// progress window) goes to the window. Its press ends there when another
// window of the program becomes the active one, as it ends in a control when
// the focus leaves it; and a press anywhere ends when the platform tells the
// program is no longer the active one, also where its windows keep their
// focus (as where the platform tells the application's state on its own).
// The release that comes back then reaches nothing.
TEST_F(Tastiera, APressEndsWhenItsWindowOrTheProgramIsNoLongerActive) {
    struct Caso {
        const char* nome;
        // The window, and where in it the key goes.
        std::function<std::pair<std::unique_ptr<QWidget>, QWidget*>()> apri;
        std::function<void(QWidget* finestra)> via_e_ritorno;
    };
    const auto filmato = [] {
        auto f = std::make_unique<Filmato>();
        QWidget* w = f.get();
        return std::pair<std::unique_ptr<QWidget>, QWidget*>(std::move(f), w);
    };
    const auto griglia = [this] {
        auto f = selezione_con_risultati();
        QWidget* g = f->Grid1;
        g->setFocus();
        return std::pair<std::unique_ptr<QWidget>, QWidget*>(std::move(f), g);
    };
    const Caso casi[] = {
        {"the progress window, another window of the program active and back", filmato,
         [](QWidget* finestra) {
             QWidget altra;
             altra.resize(160, 90);
             altra.show();
             fixture::fuoco_di_ritorno(altra.windowHandle());
             ASSERT_EQ(QApplication::activeWindow(), &altra);
             altra.hide();
             fixture::fuoco_di_ritorno(finestra->windowHandle());
         }},
        {"the result grid, the program inactive and active again by the platform's word", griglia,
         [](QWidget* finestra) {
             for (const Qt::ApplicationState stato : {Qt::ApplicationInactive, Qt::ApplicationActive})
                 QWindowSystemInterface::handleApplicationStateChanged<QWindowSystemInterface::SynchronousDelivery>(
                     stato);
             QApplication::processEvents();
             ASSERT_EQ(QApplication::activeWindow(), finestra);
         }},
    };
    for (const Caso& c : casi)
        for (const bool via : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.nome << (via ? "" : ", the focus staying"));
            auto [finestra, dove] = c.apri();
            attiva(finestra.get());
            fixture::fuoco_di_ritorno(finestra->windowHandle());
            ASSERT_EQ(QApplication::focusWidget() ? QApplication::focusWidget() : finestra.get(), dove);
            fixture::premi_tasto(Qt::Key_Return);
            RilasciArrivati arrivati(dove, Qt::Key_Return);
            if (via) c.via_e_ritorno(finestra.get());
            if (HasFatalFailure()) return;
            fixture::rilascia_tasto(Qt::Key_Return);
            EXPECT_EQ(arrivati.volte, via ? 0 : 1);
        }
}

// Tab and Shift+Tab go from a table to the next and the previous control;
// the arrow keys move between its cells.
TEST_F(Tastiera, TabAndShiftTabLeaveEveryTable) {
    struct Caso {
        const char* nome;
        std::function<std::unique_ptr<QWidget>()> apri;
        const char* tabella;
        int riga, colonna;  // the current cell before the keys
        Qt::Key freccia;
        int riga_dopo, colonna_dopo;  // after the arrow
    };
    const Caso casi[] = {
        {"selection: result grid", [this] { return std::unique_ptr<QWidget>(selezione_con_risultati()); }, "Grid1",
         2, 0, Qt::Key_Down, 3, 0},
        {"offer request: standard products", [this] { return std::make_unique<frmOrdine>(s); }, "MSFlexGrid1", 0, 0,
         Qt::Key_Right, 0, 1},
        {"offer request: special products", [this] { return std::make_unique<frmOrdine>(s); }, "MSFlexGrid2", 0, 3,
         Qt::Key_Left, 0, 2},
        {"list window: fans", [this] { return std::make_unique<frmConferma>(s); }, "MSFlexGrid1", 0, 1,
         Qt::Key_Right, 0, 2},
        {"archive versions: files", [this] { return std::make_unique<frm_griglia_about>(s); }, "FlexGrid_1", 0, 0,
         Qt::Key_Right, 0, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::unique_ptr<QWidget> w = c.apri();
        attiva(w.get());
        auto* tabella = w->findChild<QTableWidget*>(QString::fromLatin1(c.tabella));
        ASSERT_NE(tabella, nullptr);
        for (const Qt::KeyboardModifiers verso : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            tabella->setFocus();
            tabella->setCurrentCell(c.riga, c.colonna);
            QTest::keyClick(tabella, Qt::Key_Tab, verso);
            QWidget* dopo = QApplication::focusWidget();
            ASSERT_NE(dopo, nullptr);
            EXPECT_EQ(dopo->window(), w.get());
            EXPECT_FALSE(dopo == tabella || tabella->isAncestorOf(dopo))
                << (verso ? "Shift+Tab" : "Tab") << " stayed in the table, on cell " << tabella->currentRow() << ","
                << tabella->currentColumn();
        }
        tabella->setFocus();
        tabella->setCurrentCell(c.riga, c.colonna);
        QTest::keyClick(tabella, c.freccia);
        EXPECT_EQ(tabella->currentRow(), c.riga_dopo);
        EXPECT_EQ(tabella->currentColumn(), c.colonna_dopo);
    }
}

// The offer request, from its first control: Tab visits each control once
// in the order the window shows them, the left column top to bottom, then
// the products on the right, then the buttons; Shift+Tab goes back the
// same way.
TEST_F(Tastiera, TheOfferRequestsTabFollowsTheWindow) {
    frmOrdine f(s);
    attiva(&f);
    f.Combo1->setFocus();
    const QStringList attesi = {"Combo1",      "TextBox2",  "TextBox3",  "Data",       "Command4", "Compilatore",
                                "Check1_1",    "Check1_0",  "Check1_2",  "Check1_3",   "Option1_1", "MSFlexGrid1",
                                "MSFlexGrid2", "Text1",     "Command1",  "Command2",   "Command3"};
    // Round the window and back to the first control.
    QStringList avanti = {fuoco()};
    for (qsizetype k = 0; k < attesi.size(); ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        avanti << fuoco();
    }
    EXPECT_EQ(avanti, attesi + QStringList{"Combo1"});
    QStringList indietro = {fuoco()};
    for (qsizetype k = 0; k < attesi.size(); ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        indietro.prepend(fuoco());
    }
    EXPECT_EQ(indietro, attesi + QStringList{"Combo1"});
}

// Enter (either) on a focused button presses it once, in windows whose
// buttons are no dialog's default.
TEST_F(Tastiera, EnterOnAFocusedButtonPressesIt) {
    struct Caso {
        const char* nome;
        std::function<std::unique_ptr<QWidget>()> apri;
    };
    const Caso casi[] = {
        {"selection", [this] { return std::unique_ptr<QWidget>(selezione_con_risultati()); }},
        {"offer request", [this] { return std::make_unique<frmOrdine>(s); }},
        {"list window", [this] { return std::make_unique<frmConferma>(s); }},
        {"catalogue", [this] { return std::unique_ptr<QWidget>(catalogo()); }},
    };
    for (const Caso& c : casi)
        for (const Qt::KeyboardModifiers tastierino : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
            // A fresh window for each button, since a button may close it.
            const std::unique_ptr<QWidget> prima = c.apri();
            prima->show();
            QStringList pulsanti;
            for (const QPushButton* b : prima->findChildren<QPushButton*>())
                if (b->isVisible() && b->isEnabled() && b->focusPolicy() != Qt::NoFocus) pulsanti << b->objectName();
            EXPECT_FALSE(pulsanti.isEmpty()) << c.nome;
            for (const QString& nome : pulsanti) {
                SCOPED_TRACE(testing::Message() << c.nome << ", " << nome.toStdString() << (tastierino ? ", keypad" : ""));
                const std::unique_ptr<QWidget> w = c.apri();
                attiva(w.get());
                auto* b = w->findChild<QPushButton*>(nome);
                b->setFocus();
                ASSERT_TRUE(b->hasFocus());
                const QSignalSpy premuto(b, &QPushButton::clicked);
                QTest::keyClick(b, tastierino ? Qt::Key_Enter : Qt::Key_Return, tastierino);
                EXPECT_EQ(premuto.count(), 1);
            }
        }
}

// A click on a row, also the last one the grid shows, cut by a pixel,
// leaves the rows where they are, so the second click of a double click
// lands on the fan of the first; the blank last row holds no fan and is
// never highlighted.
TEST_F(Tastiera, ADoubleClickOpensTheFanClickedFirst) {
    const std::unique_ptr<frmSelezione> f = selezione_con_risultati();
    attiva(f.get());
    QTableWidget* g = f->Grid1;
    QWidget* vista = g->viewport();
    // The window's height so that the grid shows its last row cut by one
    // pixel at the bottom.
    const auto ultima_mostrata = [&] {
        for (int r = 2; r < g->rowCount(); ++r)
            if (g->visualItemRect(g->item(r, 0)).bottom() >= vista->height()) return r;
        return -1;
    };
    for (int passo = 0; passo < 80; ++passo) {
        const int r = ultima_mostrata();
        const bool ventola = r > 2 && r < g->rowCount() - 1;
        if (ventola && g->visualItemRect(g->item(r, 0)).bottom() == vista->height()) break;
        f->resize(f->width(), f->height() + (ventola ? 1 : -20));
        QApplication::processEvents();
    }
    const int tagliata = ultima_mostrata();
    ASSERT_GT(tagliata, 2);
    ASSERT_EQ(g->visualItemRect(g->item(tagliata, 0)).bottom(), vista->height()) << "a row cut by one pixel";
    ASSERT_LT(tagliata, g->rowCount() - 1) << "a fan's row";
    for (int r = 2; r <= tagliata; ++r) {
        SCOPED_TRACE(testing::Message() << "row " << r);
        g->setCurrentCell(2, 0);
        g->verticalScrollBar()->setValue(0);
        schede.clear();
        doppio_clic(vista, g->visualRect(g->model()->index(r, 4)).center());
        EXPECT_EQ(g->verticalScrollBar()->value(), 0);
        EXPECT_EQ(g->currentRow(), r);
        EXPECT_EQ(schede, QList<int>{g->item(r, 0)->data(Qt::UserRole).toInt()});
    }

    // The blank row, clicked or reached with the keys, takes no highlight:
    // the last fan keeps it with its note, and Details opens that fan.
    const int ultima_ventola = g->rowCount() - 2;
    g->setFocus();
    g->setCurrentCell(ultima_ventola, 0);
    g->scrollToBottom();
    const QString nota = f->testo_amca->toPlainText();
    QTest::mouseClick(vista, Qt::LeftButton, {}, g->visualRect(g->model()->index(ultima_ventola + 1, 4)).center());
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->currentRow(), ultima_ventola);
    EXPECT_EQ(f->testo_amca->toPlainText(), nota);
    schede.clear();
    registrati.segnali = 0;
    QTest::mouseClick(f->C_soffilatore, Qt::LeftButton);
    EXPECT_EQ(schede, QList<int>{g->item(ultima_ventola, 0)->data(Qt::UserRole).toInt()});
    EXPECT_EQ(registrati.segnali, 0);
}

// Each table of the main windows, full of rows, taken to its last row as the
// user takes it there (the wheel over its rows, Down, Page Down or Ctrl+End
// in it, its scroll bar): the titles and units of every column still show
// whole above the rows, whole rows below them, and the last row shows; the
// keys make it the current row. A double click on the last fan of the result
// grid then opens that fan.
TEST_F(Tastiera, TitlesAndUnitsStayInViewDownToTheLastRow) {
    // Forty fans in the list, each a standard product and a special one.
    for (int i = 1; i <= 40; ++i) {
        s.lista_selezionati(i, 0) = QStringLiteral("1");
        s.lista_selezionati(i, 1) = QStringLiteral("FAN %1,C%1").arg(i);
        s.lista_selezionati(i, 2) = i % 2 ? QStringLiteral("S") : QString();
        s.lista_accessori(i, 0, 0) = QStringLiteral("0");
    }
    s.n_selezionati = 40;
    // Sixty archive series.
    QString versioni = QStringLiteral("Orvesta 2.1.0\r\n");
    for (int k = 1; k <= 60; ++k) versioni += QStringLiteral("SER-%1,DAT 3,PRD 2,ACS 1\r\n").arg(k);
    s.buffer_dll = versioni + QChar(u'\0');
    using fixture::VersoLaFine;
    struct Caso {
        const char* nome;
        std::function<std::unique_ptr<QWidget>()> apri;
        const char* tabella;
        std::vector<std::vector<QString>> titoli;  // column by column
        int dopo_l_ultima;  // rows after the last the keys reach (a blank row that holds no fan)
    };
    const Caso casi[] = {
        {"selection: result grid", [this] { return std::unique_ptr<QWidget>(selezione_con_risultati()); }, "Grid1",
         {{"Fan Type"}, {"Tot.Eff.", "%"}, {"St.Eff.", "%"}, {"Power In", "kW"}, {"Speed", "rpm"},
          {"Vel.", "m/s"}, {"Lw", "dBA"}, {"SFP", "kW/(m\u00B3/s)"}, {"*", "-"}},
         1},
        {"offer request: standard products",
         [this] {
             auto f = std::make_unique<frmOrdine>(s);
             f->Command1_Click();
             return std::unique_ptr<QWidget>(std::move(f));
         },
         "MSFlexGrid1", {{"Code"}, {"Description"}, {"Quantity"}, {"Date"}}, 0},
        {"offer request: special products",
         [this] {
             auto f = std::make_unique<frmOrdine>(s);
             f->Command1_Click();
             return std::unique_ptr<QWidget>(std::move(f));
         },
         "MSFlexGrid2", {{"Code"}, {"Description"}, {"Actual Quantity"}, {"Annual Quantity"}, {"Date"}}, 0},
        {"list window: fans", [this] { return std::make_unique<frmConferma>(s); }, "MSFlexGrid1",
         {{"Type"}, {"Quantity"}, {"S"}}, 0},
        {"archive versions: files", [this] { return std::make_unique<frm_griglia_about>(s); }, "FlexGrid_1",
         {{"Range - Version"}, {"Performance data"}, {"Products codes"}, {"Accessories codes"}}, 0},
        {"catalogue: standard data", [this] { return std::unique_ptr<QWidget>(catalogo()); }, "Grid1",
         {{"Product"}, {"Code"}}, 0},
    };
    // A screen reader on the accessibility bus all along.
    fixture::LettoreSchermo lettore;
    ASSERT_TRUE(fixture::LettoreSchermo::acceso());
    for (const Caso& c : casi)
        for (const VersoLaFine verso : fixture::kVersiLaFine) {
            SCOPED_TRACE(testing::Message() << c.nome << ", " << fixture::nome_verso(verso));
            const std::unique_ptr<QWidget> w = c.apri();
            attiva(w.get());
            auto* g = w->findChild<QTableWidget*>(QString::fromLatin1(c.tabella));
            ASSERT_NE(g, nullptr);
            if (!fixture::verso_possibile(g, verso)) continue;
            const int ultima = g->rowCount() - 1 - c.dopo_l_ultima;
            // The keys go to the table the user clicked.
            if (g->focusPolicy() != Qt::NoFocus) {
                int prima = 0;
                while (g->isRowHidden(prima)) ++prima;
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, fixture::posto_cella(g, prima, 0).center());
                ASSERT_TRUE(g->hasFocus());
            }
            // What the bus reports of every row, against the screen: as read
            // afresh, and as the reader holds it from its reading before.
            const auto sul_bus = [&](const char* quando) {
                const QStringList torti = fixture::bus_contro_schermo(g, &lettore);
                EXPECT_TRUE(torti.isEmpty()) << quando << ":\n" << torti.join(QLatin1Char('\n')).toStdString();
            };
            lettore.leggi(QAccessible::queryAccessibleInterface(g));
            sul_bus("before scrolling");
            // The first step (the first Down from the first row), then on to
            // the end.
            fixture::un_passo(g, verso);
            sul_bus("after one step");
            fixture::fino_in_fondo(g, verso);
            QApplication::processEvents();
            sul_bus("at the end");
            // Up and down again at a machine's pace: ten notches of the
            // wheel at a time, the program handling what follows them only
            // after the tenth.
            for (const int tacche : {-10, 10, -3, 3}) {
                fixture::rotella(g, tacche);
                QApplication::processEvents();
                QApplication::processEvents();
                sul_bus(tacche < 0 ? "notches up at once" : "notches down at once");
            }
            EXPECT_TRUE(fixture::riga_in_vista(g, ultima));
            EXPECT_TRUE(fixture::righe_intere_in_cima(g)) << "the first row in view cut under the titles";
            if (verso == VersoLaFine::Giu || verso == VersoLaFine::PaginaGiu || verso == VersoLaFine::CtrlFine) {
                EXPECT_EQ(g->currentRow(), ultima);
            }
            for (int k = 0; k < static_cast<int>(c.titoli.size()); ++k)
                for (const QString& t : c.titoli[static_cast<std::size_t>(k)])
                    EXPECT_TRUE(fixture::titolo_in_vista(g, k, t)) << "column " << k << ": " << t.toStdString();
            if (std::string(c.nome) == "selection: result grid") {
                schede.clear();
                doppio_clic(g->viewport(), fixture::posto_cella(g, ultima, 4).center());
                EXPECT_EQ(schede, QList<int>{g->item(ultima, 0)->data(Qt::UserRole).toInt()});
            }
        }
}

// The result grid scrolled part way, so rows lie under its title rows, as
// the accessibility bus reports it to a screen reader: each cell it reports
// as showing shows at the place it reports, a title in the header, a row's
// cell in the rows' view, where a click at that place lands on it (a click on
// a row selects it and sorts nothing); a row's cell that shows nowhere
// reports so. The titles and units each show in the header.
TEST_F(Tastiera, TheAccessibilityBusReportsWhatTheGridShows) {
    const std::unique_ptr<frmSelezione> f = selezione_con_risultati();
    attiva(f.get());
    QTableWidget* g = f->Grid1;
    // A few rows in view, scrolled down by some.
    for (int passo = 0; passo < 100 && g->viewport()->height() > 5 * g->rowHeight(3); ++passo) {
        f->resize(f->width(), f->height() - 10);
        QApplication::processEvents();
    }
    ASSERT_GE(g->verticalScrollBar()->maximum(), 3) << "rows enough to scroll";
    g->verticalScrollBar()->setValue(3);
    QApplication::processEvents();
    const auto ordine = [g] {
        QStringList ventole;
        for (int r = 0; r < g->rowCount(); ++r) ventole << (g->item(r, 0) ? g->item(r, 0)->text() : QString());
        return ventole;
    };
    const QStringList prima = ordine();

    QAccessibleInterface* tabella = QAccessible::queryAccessibleInterface(g);
    ASSERT_NE(tabella, nullptr);
    QWidget* testata = g->horizontalHeader()->viewport();
    const QStringList titoli = {"Fan Type", "Tot.Eff.", "%", "Power In", "kW", "Speed", "rpm", "Lw", "dBA"};
    QStringList titoli_visti;
    int nascoste = 0;
    QAccessibleInterface* prima_mostrata = nullptr;
    for (int i = 0; i < tabella->childCount(); ++i) {
        QAccessibleInterface* cella = tabella->child(i);
        ASSERT_NE(cella, nullptr);
        const QString testo = cella->text(QAccessible::Name).simplified();
        const QAccessible::State stato = cella->state();
        const QRect posto = cella->rect();
        SCOPED_TRACE(testing::Message() << "cell " << i << " \"" << testo.toStdString() << "\"");
        if (titoli.contains(testo) && cella->role() != QAccessible::ColumnHeader)
            ADD_FAILURE() << "a title reported as a row's cell";
        if (stato.invisible) {
            EXPECT_TRUE(stato.offscreen);
            if (cella->role() == QAccessible::Cell) ++nascoste;
            continue;
        }
        EXPECT_FALSE(stato.offscreen);
        if (posto.isEmpty()) {
            ADD_FAILURE() << "reported showing, with no place";
            continue;
        }
        QWidget* sotto = QApplication::widgetAt(posto.center());
        if (cella->role() == QAccessible::ColumnHeader) {
            EXPECT_EQ(sotto, testata) << "a title reported outside the header";
            if (titoli.contains(testo)) titoli_visti << testo;
            continue;
        }
        if (sotto != g->viewport()) {
            ADD_FAILURE() << "reported showing where the grid's rows do not show";
            continue;
        }
        const QModelIndex in_quel_posto = g->indexAt(g->viewport()->mapFromGlobal(posto.center()));
        EXPECT_EQ(in_quel_posto.data().toString().simplified(), testo) << "another cell shows at its place";
        if (!prima_mostrata && in_quel_posto.row() > 2 && in_quel_posto.column() == 4) prima_mostrata = cella;
    }
    titoli_visti.removeDuplicates();
    EXPECT_EQ(titoli_visti.size(), titoli.size()) << titoli_visti.join(QStringLiteral(", ")).toStdString();
    EXPECT_GT(nascoste, 0) << "rows scrolled away report as showing";

    // A click where the bus reports a row's cell.
    ASSERT_NE(prima_mostrata, nullptr);
    const QPoint centro = prima_mostrata->rect().center();
    const QModelIndex atteso = g->indexAt(g->viewport()->mapFromGlobal(centro));
    QWidget* sotto = QApplication::widgetAt(centro);
    ASSERT_NE(sotto, nullptr);
    QTest::mouseClick(sotto, Qt::LeftButton, {}, sotto->mapFromGlobal(centro));
    EXPECT_EQ(g->currentRow(), atteso.row());
    EXPECT_EQ(ordine(), prima) << "the click sorted the grid";
}

// A command of the main window brings up its window with the focus on a
// control, where the keys then go: on its first control the first time,
// then on the one the user left it on.
class FuocoComandi : public fixture::ProgrammaSuSchermo {};

TEST_P(FuocoComandi, ACommandBringsUpItsWindowWithTheFocusOnAControl) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    prepara_applicazione();
    const auto principale = avvia(2);
    ASSERT_NE(principale, nullptr);
    MDIfrm& m = *principale;
    attiva(&m);
    struct Caso {
        const char* nome;
        void (MDIfrm::*comando)();
        QWidget* finestra;
        const char* primo;    // the first time
        const char* lasciato;  // a control the user goes to
    };
    const Caso casi[] = {
        {"Selection", &MDIfrm::mnu_Scelta_Click, m.selezione(), "ListSoffil", "Combo1_1"},
        {"Order", &MDIfrm::mnu_Ordine_Click, m.ordine(), "Combo1", "Compilatore"},
        {"Catalog", &MDIfrm::mnu_Catalogo_Click, m.catalogo(), "tvSoffil", "tvSoffil"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        (m.*c.comando)();
        QApplication::processEvents();
        EXPECT_EQ(fuoco(), QString::fromLatin1(c.primo));
    }
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        (m.*c.comando)();
        c.finestra->findChild<QWidget*>(QString::fromLatin1(c.lasciato))->setFocus(Qt::MouseFocusReason);
    }
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        (m.*c.comando)();
        QApplication::processEvents();
        EXPECT_EQ(fuoco(), QString::fromLatin1(c.lasciato));
    }
    m.close();
}

INSTANTIATE_TEST_SUITE_P(Schermi, FuocoComandi, ::testing::Values(fixture::kSchermi[1]), fixture::NomeSchermo());

// Each child window that an Open brings up: the user goes from the control
// where its Open put the focus to another with the keys (the selection
// window's series list), brings up another window, clicks a third control of
// the first (the selection window's result grid), and brings up the other
// windows in several orders. The first window's Open then gives the focus
// back to the control he clicked, on the smallest screen with the main
// window maximised or so small that the windows' content scrolls, in German
// and French. The next Enter acts there: on the result grid it opens the data
// sheet of the fan clicked, and the series ticked stay ticked.
class FuocoLasciato : public fixture::ProgrammaSuSchermo {};

// A key's press and release as the window system sends them to the active
// window, which hands them to its control with the focus.
void tasto_alla_finestra(Qt::Key tasto, Qt::KeyboardModifiers modificatori = {}) {
    ASSERT_NE(QApplication::activeWindow(), nullptr);
    fixture::batti_tasto(tasto, modificatori);
    fixture::eventi();
}

// A click on control c, scrolled into view first where its window's
// content scrolls; in a table, on its first row that holds a fan.
void clic(QWidget* finestra, QWidget* c) {
    if (QScrollArea* s = scorrimento(finestra)) s->ensureWidgetVisible(c);
    fixture::eventi();
    if (auto* tabella = qobject_cast<QTableWidget*>(c))
        QTest::mouseClick(tabella->viewport(), Qt::LeftButton, {}, tabella->visualItemRect(tabella->item(2, 0)).center());
    else if (auto* vista = qobject_cast<QAbstractScrollArea*>(c))
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->viewport()->rect().center());
    else
        QTest::mouseClick(c, Qt::LeftButton);
    fixture::eventi();
}

TEST_P(FuocoLasciato, AnOpenGivesTheFocusBackToTheControlTheUserLeft) {
    if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
    ASSERT_TRUE(fixture::libreriaDemo(cartella_programma));
    prepara_applicazione();
    QList<int> schede;
    const std::function<void(Stato&, int)> scheda_precedente = finestre_collegate().scheda;
    finestre_collegate().scheda = [&schede](Stato&, int indice) { schede << indice; };
    // Each child window's controls: the key that takes the user from where
    // its Open put the focus to another, and the control he then clicks
    // (none: the one a second such key reaches).
    struct Percorso {
        const char* finestra;
        Qt::KeyboardModifiers verso;
        const char* cliccato;
    };
    const Percorso percorsi[] = {
        {"frmSelezione", Qt::ShiftModifier, "Grid1"},
        {"frmOrdine", {}, "MSFlexGrid1"},
        {"frmExplore", {}, nullptr},
        {"frmBrowser", {}, nullptr},
    };
    std::vector<const FinestraElencata*> figlie;
    for (const FinestraElencata& f : finestre_elencate())
        if (f.figlia) figlie.push_back(&f);
    ASSERT_EQ(figlie.size(), std::size(percorsi)) << "catalogue, selection, offer request, information page";
    struct Misura {
        const char* nome;
        std::function<void(MDIfrm&)> fai;
    };
    const Misura misure[] = {
        {"maximised by the window manager", [](MDIfrm& m) { fixture::massimizza_dal_gestore(m); }},
        {"700x500",
         [](MDIfrm& m) {
             m.showNormal();
             fixture::eventi();
             m.resize(700, 500);
         }},
    };
    for (const int lingua : {1, 4})
        for (const Misura& misura : misure)
            for (const Percorso& percorso : percorsi) {
                const std::unique_ptr<MDIfrm> principale = avvia(lingua);
                ASSERT_NE(principale, nullptr);
                MDIfrm& m = *principale;
                fixture::mostra_dal_gestore(m);
                avvio->avvio_in_corso = false;
                misura.fai(m);
                fixture::eventi();
                // A run over DDM-S, ticked.
                frmSelezione* selezione = m.selezione();
                const QList<QListWidgetItem*> ddm =
                    selezione->ListSoffil->findItems(QStringLiteral("DDM-S"), Qt::MatchStartsWith);
                ASSERT_FALSE(ddm.isEmpty());
                selezione->ListSoffil->setCurrentItem(ddm.first());
                selezione->ListSoffil_Click();
                selezione->Command_Start_Click();
                ASSERT_GE(avvio->ultimo_risultato, 0);
                const auto spunte = [this] {
                    QList<int> s;
                    for (int i = 1; i <= avvio->n_serie; ++i) s << avvio->lista_serie(i, 0).toInt();
                    return s;
                };
                const QList<int> spuntate = spunte();
                const auto apri = [&m, this](const FinestraElencata& f) {
                    // A command of the main window comes from its menu, in the active window.
                    attiva(&m);
                    QWidget* w = f.apri(*avvio, &m);
                    fixture::eventi();
                    return w;
                };
                const FinestraElencata* f = nullptr;
                std::vector<const FinestraElencata*> altre;
                for (const FinestraElencata* g : figlie) {
                    if (g->nome == QLatin1String(percorso.finestra)) f = g;
                    else altre.push_back(g);
                }
                ASSERT_NE(f, nullptr) << percorso.finestra;
                SCOPED_TRACE(testing::Message() << percorso.finestra << ", language " << lingua << ", main window "
                                                << misura.nome);
                QWidget* w = apri(*f);
                ASSERT_NE(w, nullptr);
                tasto_alla_finestra(Qt::Key_Tab, percorso.verso);
                const QPointer<QWidget> tasti = QApplication::focusWidget();
                ASSERT_TRUE(tasti && w->isAncestorOf(tasti)) << "the focus has left the window";
                QPointer<QWidget> cliccato = percorso.cliccato ? w->findChild<QWidget*>(QLatin1String(percorso.cliccato))
                                                               : nullptr;
                if (!cliccato) {
                    tasto_alla_finestra(Qt::Key_Tab);
                    cliccato = QApplication::focusWidget();
                    tasto_alla_finestra(Qt::Key_Tab, Qt::ShiftModifier);
                }
                ASSERT_TRUE(cliccato && w->isAncestorOf(cliccato));
                apri(*altre.front());
                clic(w, cliccato);
                ASSERT_EQ(QApplication::focusWidget(), cliccato.data()) << "the click gave the focus elsewhere";
                std::vector<std::vector<const FinestraElencata*>> ordini;
                for (const FinestraElencata* g : altre) ordini.push_back({g});
                ordini.push_back(altre);
                ordini.emplace_back(altre.rbegin(), altre.rend());
                for (const auto& ordine : ordini) {
                    std::string nomi;
                    for (const FinestraElencata* g : ordine) nomi += " " + g->nome.toStdString();
                    SCOPED_TRACE(testing::Message() << "opened again after" << nomi);
                    for (const FinestraElencata* g : ordine) apri(*g);
                    apri(*f);
                    EXPECT_EQ(QApplication::focusWidget(), cliccato.data())
                        << "the focus is on " << fuoco().toStdString() << ", not on "
                        << cliccato->objectName().toStdString();
                    if (cliccato != selezione->Grid1) continue;
                    schede.clear();
                    tasto_alla_finestra(Qt::Key_Return);
                    EXPECT_EQ(schede, QList<int>{selezione->Grid1->item(2, 0)->data(Qt::UserRole).toInt()});
                    EXPECT_EQ(spunte(), spuntate);
                }
                m.close();
            }
    finestre_collegate().scheda = scheda_precedente;
}

INSTANTIATE_TEST_SUITE_P(Schermi, FuocoLasciato, ::testing::Values(fixture::kSchermi[0]), fixture::NomeSchermo());

// ---- lists and tables with nothing chosen ---------------------------------------

// Every list and table the program shows with nothing chosen, as it shows it
// so: the subset dialog's list as it opens, the offer request's grids as they
// load, the selection's series list given the focus by a click off its
// entries. Each key acts as from before the first entry: Home, Up, Page Up
// and Down choose the first; End and Page Down move as they move from the
// first entry chosen, End to the last (in a table to the last of the first
// row, Ctrl+End to the last row).
TEST_F(Tastiera, WithNothingChosenEachKeyMovesAsFromBeforeTheFirstEntry) {
    for (int k = 1; k <= 40; ++k) {
        ASSERT_EQ(aggiungi_ventola(s, QStringLiteral("FAN %1,C%1").arg(k), {}), EsitoLista::fatto);
        if (k % 2 == 0) s.lista_selezionati(k, 2) = "S";
    }
    const auto ordine = [this] {
        auto f = std::make_unique<frmOrdine>(s);
        f->Command1_Click();
        return std::unique_ptr<QWidget>(std::move(f));
    };
    struct Vista {
        const char* nome;
        std::function<std::unique_ptr<QWidget>()> apri;
        const char* vista;
        bool clic;  // the focus by a click off its entries, else as the window gives it
    };
    const Vista viste[] = {
        {"subset dialog: subsets, as it opens", [this] { return std::make_unique<frmSubset>(s); }, "lst_subsets",
         false},
        {"offer request: standard products, loaded", ordine, "MSFlexGrid1", false},
        {"offer request: special products, loaded", ordine, "MSFlexGrid2", false},
        {"selection: series", [this] { return std::make_unique<frmSelezione>(s); }, "ListSoffil", true},
    };
    struct Tasto {
        const char* nome;
        Qt::Key tasto;
        Qt::KeyboardModifiers modificatori;
        bool al_primo;  // it chooses the first entry, else it moves as from the first chosen
    };
    const Tasto tasti[] = {
        {"Home", Qt::Key_Home, {}, true},      {"Up", Qt::Key_Up, {}, true},
        {"Page Up", Qt::Key_PageUp, {}, true}, {"Down", Qt::Key_Down, {}, true},
        {"End", Qt::Key_End, {}, false},       {"Page Down", Qt::Key_PageDown, {}, false},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, false},
    };
    const auto dove = [](const QAbstractItemView* v) {
        const QModelIndex i = v->currentIndex();
        return std::pair<int, int>(i.isValid() ? i.row() : -1, i.isValid() ? i.column() : -1);
    };
    for (const Vista& v : viste)
        for (const Tasto& t : tasti) {
            SCOPED_TRACE(testing::Message() << v.nome << ", " << t.nome);
            // The view as the user finds it, the focus on it.
            const auto trova = [&](std::unique_ptr<QWidget>& w) -> QAbstractItemView* {
                w = v.apri();
                attiva(w.get());
                auto* vista = w->findChild<QAbstractItemView*>(QString::fromLatin1(v.vista));
                if (!vista) return nullptr;
                vista->setFocus(v.clic ? Qt::MouseFocusReason : Qt::TabFocusReason);
                QApplication::processEvents();
                return vista;
            };
            std::unique_ptr<QWidget> w;
            QAbstractItemView* vista = trova(w);
            ASSERT_NE(vista, nullptr);
            ASSERT_EQ(QApplication::focusWidget(), vista);
            ASSERT_FALSE(vista->currentIndex().isValid()) << "something is chosen already";
            const QAbstractItemModel* m = vista->model();
            ASSERT_GE(m->rowCount(), 3) << "too few entries to tell";
            // The first entry: the first row shown, its first column shown.
            int riga = 0, colonna = 0;
            if (auto* t = qobject_cast<QTableView*>(vista)) {
                while (riga < m->rowCount() && t->isRowHidden(riga)) ++riga;
                while (colonna < m->columnCount() && t->isColumnHidden(colonna)) ++colonna;
            }
            std::pair<int, int> atteso(riga, colonna);
            if (!t.al_primo) {
                // The key from the first entry chosen, in the window anew.
                std::unique_ptr<QWidget> altra;
                QAbstractItemView* gemella = trova(altra);
                ASSERT_NE(gemella, nullptr);
                QTest::keyClick(gemella, Qt::Key_Home, Qt::ControlModifier);
                ASSERT_EQ(dove(gemella), atteso) << "Ctrl+Home reaches no first entry";
                QTest::keyClick(gemella, t.tasto, t.modificatori);
                atteso = dove(gemella);
                ASSERT_NE(atteso, std::make_pair(riga, colonna)) << "the key stays on the first entry";
            }
            QTest::keyClick(vista, t.tasto, t.modificatori);
            QApplication::processEvents();
            EXPECT_EQ(dove(vista), atteso);
            // What shows as current is what is chosen, where the view chooses.
            if (vista->selectionMode() != QAbstractItemView::NoSelection) {
                EXPECT_TRUE(vista->selectionModel()->isSelected(vista->currentIndex()));
            }
            // End goes to the last entry of a list or a tree.
            if (t.tasto == Qt::Key_End && !qobject_cast<QTableView*>(vista)) {
                EXPECT_EQ(dove(vista).first, m->rowCount() - 1);
            }
        }
}

// ---- a burst of keys at a machine's pace ----------------------------------------

// One key event as X11 gives it to the window that has the focus, at time
// ora, marked as a repeat or not (Qt marks a release and the press behind it
// at one time so); with the text the key types.
void a_tempo(QEvent::Type tipo, int tasto, ulong ora, bool segnato) {
    QWindow* w = QGuiApplication::focusWindow();
    if (!w) return;
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        w, ora, tipo, tasto, Qt::NoModifier, fixture::testo_tasto(tasto, {}), segnato);
    QApplication::processEvents();
}

// A typing tool or a remote desktop sends a key's press, its release and its
// next press within a millisecond or two, which Qt marks as a repeat where
// it finds the release and the press at one time: each press is
// a stroke of its own and acts, also where the key moved the focus (Tab),
// and beside a key held down since its press went to another program, whose
// repeats act nowhere. A key held down since its press moved the focus acts
// once, its repeats nowhere.
TEST_F(Tastiera, ABurstAtAMachinesPaceActsKeyByKeyBesideAHeldKey) {
    enum Passo { premi, rilascia, premi_segnato, rilascia_segnato };
    struct Evento {
        int tasto;
        Passo passo;
        ulong ms;  // after the row's start
    };
    struct Riga {
        const char* nome;
        std::vector<Evento> eventi;
        int tab;        // the focus moved on so many stops
        QString testo;  // what the boxes hold
        bool tenuto_altrove = false;  // A held down since its press went to another program
    };
    const int T = Qt::Key_Tab, A = Qt::Key_A;
    const Riga righe[] = {
        {"Tab, its release and Tab in one millisecond, then the release",
         {{T, premi, 0}, {T, rilascia, 0}, {T, premi, 0}, {T, rilascia, 1}}, 2, ""},
        {"the same, the release and the next press marked as repeats",
         {{T, premi, 0}, {T, rilascia_segnato, 0}, {T, premi_segnato, 0}, {T, rilascia, 1}}, 2, ""},
        {"Tab, then its release and Tab two milliseconds on, as X11 gives them from a typing tool",
         {{T, premi, 0}, {T, rilascia_segnato, 2}, {T, premi_segnato, 2}, {T, rilascia, 2}}, 2, ""},
        {"three Tabs in one millisecond",
         {{T, premi, 0}, {T, rilascia_segnato, 0}, {T, premi_segnato, 0}, {T, rilascia_segnato, 0},
          {T, premi_segnato, 0}, {T, rilascia, 0}},
         3, ""},
        {"Tab held down: its repeats at one time each, marked and not",
         {{T, premi, 0}, {T, rilascia, 500}, {T, premi, 500}, {T, rilascia_segnato, 533}, {T, premi_segnato, 533},
          {T, rilascia, 566}, {T, premi, 566}, {T, rilascia, 600}},
         1, ""},
        {"A held down since another program, a burst of two Tabs beside it",
         {{A, rilascia, 0}, {A, premi, 0}, {T, premi, 10}, {T, rilascia_segnato, 10}, {T, premi_segnato, 10},
          {A, rilascia_segnato, 33}, {A, premi_segnato, 33}, {T, rilascia, 40}, {A, rilascia, 66}, {A, premi, 66},
          {A, rilascia, 90}},
         2, "", true},
        {"A and its release, A and its release, in one millisecond",
         {{A, premi, 0}, {A, rilascia, 0}, {A, premi, 0}, {A, rilascia, 0}}, 0, "aa"},
    };
    const auto testi = [](const frmUserData& d) {
        QString t;
        for (int k = 0; k < 10; ++k) t += d.testo(k);
        return t;
    };
    // Where k Tabs typed one by one take the focus from the first box.
    const auto dopo_tab = [this](int k) {
        frmUserData d(s);
        attiva(&d);
        d.Text1[0]->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < k; ++i) fixture::batti_tasto(Qt::Key_Tab);
        return fuoco();
    };
    for (const Riga& r : righe) {
        SCOPED_TRACE(r.nome);
        const QString atteso = dopo_tab(r.tab);
        frmUserData d(s);
        attiva(&d);
        d.Text1[0]->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(fuoco(), QStringLiteral("Text1_0"));
        if (r.tenuto_altrove) {
            fixture::fuoco_ad_altro_programma();
            fixture::fuoco_di_ritorno(d.windowHandle());
            ASSERT_EQ(fuoco(), QStringLiteral("Text1_0"));
        }
        // Each row at times of its own, past every event before.
        const ulong inizio = fixture::ora_tasto(1000);
        for (const Evento& e : r.eventi) {
            const bool rilascio = e.passo == rilascia || e.passo == rilascia_segnato;
            a_tempo(rilascio ? QEvent::KeyRelease : QEvent::KeyPress, e.tasto, inizio + e.ms,
                    e.passo == premi_segnato || e.passo == rilascia_segnato);
        }
        fixture::ora_tasto(1000);
        EXPECT_EQ(fuoco(), atteso);
        EXPECT_EQ(testi(d), r.testo);
    }
}


}  // namespace
}  // namespace soffil
