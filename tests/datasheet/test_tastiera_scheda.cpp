// The keyboard in the data-sheet windows, by the key and mouse events the
// user's keyboard and mouse send, with the program's own keyboard rules: the
// copy and rounding keys act only where they were pressed, Enter and Space on
// a focused button press it, Tab leaves every table, a click never scrolls
// the belt drives under the mouse, whose blank row is never highlighted, and
// the tables' titles and units stay in view down to their last rows.
#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

#include "ComandiCinghie.h"
#include "Finestre.h"
#include "TastiProva.h"
#include "LettoreSchermo.h"
#include "TitoliInVista.h"
#include "FinestreProgramma.h"
#include "IngressoCinghie.h"
#include "frmTrasmiss.h"
#include "frmVcurves2.h"
#include "SchedaFixture.h"

namespace {

using namespace soffil;

using fixture::attiva;

class TastieraScheda : public fixture::Scheda {
protected:
    void SetUp() override {
        fixture::Scheda::SetUp();
        prepara_applicazione();
        ASSERT_TRUE(scegli_ventola(QStringLiteral("CBR 400 S")));
        ventola = seleziona_ventola(QStringLiteral("CBR-S"), QStringLiteral("CBR 400 S"));
    }

    // A window of the program, made and loaded as the program opens it, on
    // the fan's curves as the data sheet loads them.
    std::unique_ptr<QWidget> finestra(const char* nome) {
        carica_curve_scheda(ventola);
        // The list keeps the data sheet that its windows open over.
        elenco = fixture::finestre_programma(s);
        for (const fixture::FinestraProgramma& f : elenco)
            if (f.nome == nome) {
                std::unique_ptr<QWidget> w(f.crea());
                if (auto* curve = qobject_cast<frmVcurves2*>(w.get())) curve->Form_Load();
                return w;
            }
        ADD_FAILURE() << "no window " << nome;
        return nullptr;
    }

    // The belt drives of the data sheet's fan in their results window,
    // handed to guarda while the window is shown.
    void cinghie(const std::function<void(frmTrasmiss&)>& guarda) {
        bool mostrata = false;
        script.rispostaModale = [&](QDialog* d) {
            if (auto* w = qobject_cast<frmTrasmiss*>(d)) {
                mostrata = true;
                guarda(*w);
            }
            return 1;
        };
        EXPECT_TRUE(Standard_Click(s, IngressoCinghie{}, ventola, QStringLiteral("Data Sheet - CBR 400 S")));
        script.rispostaModale = nullptr;
        EXPECT_TRUE(mostrata);
    }

    soffil::FanRecord ventola;
    std::vector<fixture::FinestraProgramma> elenco;
};

// Each copy and rounding key, which act at their release, and Space and
// Enter on a button (Enter acts at its press), held for some repeats or not,
// on each way they come to the control (fixture::arrivi), and held on after
// it with repeats as a busy program gets them (fixture::arrivi_tenuti): a
// release acts once, only where its press came, and only while that press
// lasts; the focus gone from the control, from its window or from the
// program ends the press, and the repeats after it act nowhere.
TEST_F(TastieraScheda, AKeyActsOnlyWhereItWasPressed) {
    // How many times the key has acted: each action seen is taken back, so
    // that the next one shows.
    using Volte = std::function<int(QWidget* finestra, QWidget* controllo)>;
    const auto copie = [this] {
        return [this, n = std::make_shared<int>(0)](QWidget*, QWidget*) {
            if (!script.appunti.isEmpty()) ++*n;
            script.appunti.clear();
            return *n;
        };
    };
    const auto arrotondamenti = [] {
        return [n = std::make_shared<int>(0)](QWidget* w, QWidget*) {
            auto* scheda = static_cast<frmSoffil*>(w);
            if (scheda->flag_round == 0) ++*n;
            scheda->flag_round = -1;
            return *n;
        };
    };
    const auto clic = [] {
        return [spia = std::shared_ptr<QSignalSpy>()](QWidget*, QWidget* controllo) mutable {
            if (!spia) spia = std::make_shared<QSignalSpy>(static_cast<QPushButton*>(controllo), &QPushButton::clicked);
            return static_cast<int>(spia->count());
        };
    };
    struct Caso {
        const char* nome;
        const char* finestra;
        const char* controllo;
        Qt::Key tasto;
        Qt::KeyboardModifiers modificatori;
        std::function<Volte()> volte;
        bool alla_pressione;
    };
    const Caso casi[] = {
        {"data sheet: Ctrl+C in a belt box", "frmSoffil", "Trasm_in(1)", Qt::Key_C, Qt::ControlModifier, copie, false},
        {"data sheet: Ctrl+N on a button", "frmSoffil", "C_Esci", Qt::Key_N, Qt::ControlModifier, copie, false},
        {"data sheet: Ctrl+R", "frmSoffil", "C_cambia", Qt::Key_R, Qt::ControlModifier, arrotondamenti, false},
        {"performance curves: Ctrl+C in the table", "frmVcurves2", "Grid1", Qt::Key_C, Qt::ControlModifier, copie,
         false},
        {"belt drives: Ctrl+C", "frmTrasmiss", "C_Esci", Qt::Key_C, Qt::ControlModifier, copie, false},
        {"data sheet: Space on Details", "frmSoffil", "Command1", Qt::Key_Space, {}, clic, false},
        {"data sheet: Enter on Details", "frmSoffil", "Command1", Qt::Key_Return, {}, clic, true},
    };
    // Each way, and those after which the key is held on.
    std::vector<fixture::Arrivo> arrivi = fixture::arrivi();
    arrivi.insert(arrivi.end(), fixture::arrivi_tenuti().begin(), fixture::arrivi_tenuti().end());
    for (const Caso& c : casi)
        for (const fixture::Arrivo& arrivo : arrivi)
            for (const int ripetizioni : {0, 3}) {
                SCOPED_TRACE(testing::Message() << c.nome << ", " << arrivo.nome << ", " << ripetizioni << " repeats");
                script.appunti.clear();
                const std::unique_ptr<QWidget> w = finestra(c.finestra);
                attiva(w.get());
                auto* controllo = w->findChild<QWidget*>(QString::fromLatin1(c.controllo));
                ASSERT_NE(controllo, nullptr);
                controllo->setFocus();
                ASSERT_EQ(QApplication::focusWidget(), controllo);
                const Volte volte = c.volte();
                volte(w.get(), controllo);
                arrivo.fai(controllo, c.tasto, c.modificatori, ripetizioni);
                if (HasFatalFailure()) return;
                ASSERT_EQ(QApplication::focusWidget(), controllo) << "the control has not the focus back";
                EXPECT_EQ(volte(w.get(), controllo), c.alla_pressione ? arrivo.pressioni : arrivo.rilasci_prima)
                    << "before the key is let go";
                fixture::rilascia(c.tasto, c.modificatori);
                EXPECT_EQ(volte(w.get(), controllo),
                          c.alla_pressione ? arrivo.pressioni : arrivo.rilasci_prima + (arrivo.rilascio ? 1 : 0));
            }
}

// Space, Enter and the keypad's Enter on a focused button press it once, in
// every data-sheet window, where no button is the default.
TEST_F(TastieraScheda, SpaceAndEnterOnAFocusedButtonPressIt) {
    struct Tasto {
        Qt::Key tasto;
        Qt::KeyboardModifiers modificatori;
        const char* nome;
    };
    const Tasto tasti[] = {{Qt::Key_Space, {}, "Space"},
                           {Qt::Key_Return, {}, "Enter"},
                           {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"}};
    for (const char* nome : {"frmCustom", "frmSoffil", "frmTrasmiss", "frmVcurves2", "frmDisegno", "frmGrafico"}) {
        QStringList pulsanti;
        {
            const std::unique_ptr<QWidget> w = finestra(nome);
            w->show();
            for (const QPushButton* b : w->findChildren<QPushButton*>())
                if (b->isVisible() && b->isEnabled() && b->focusPolicy() != Qt::NoFocus) pulsanti << b->objectName();
        }
        EXPECT_FALSE(pulsanti.isEmpty()) << nome;
        for (const QString& pulsante : pulsanti)
            for (const Tasto& t : tasti) {
                SCOPED_TRACE(testing::Message() << nome << ", " << pulsante.toStdString() << ", " << t.nome);
                // A fresh window each time, since a button may close it.
                std::unique_ptr<QWidget> w = finestra(nome);
                const QPointer<QWidget> vivo(w.get());
                attiva(w.get());
                auto* b = w->findChild<QPushButton*>(pulsante);
                b->setFocus();
                ASSERT_TRUE(b->hasFocus());
                const QSignalSpy premuto(b, &QPushButton::clicked);
                QTest::keyClick(b, t.tasto, t.modificatori);
                EXPECT_EQ(premuto.count(), 1);
                if (!vivo) (void)w.release();  // a window that went when it closed
            }
    }
}

// Tab and Shift+Tab go from a table to the next and the previous control.
TEST_F(TastieraScheda, TabAndShiftTabLeaveEveryTable) {
    const auto esce = [](QWidget* finestra, QTableWidget* tabella) {
        for (const Qt::KeyboardModifiers verso : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            tabella->setFocus();
            QTest::keyClick(tabella, Qt::Key_Tab, verso);
            const QWidget* dopo = QApplication::focusWidget();
            ASSERT_NE(dopo, nullptr);
            EXPECT_EQ(dopo->window(), finestra);
            EXPECT_FALSE(dopo == tabella || tabella->isAncestorOf(dopo))
                << (verso ? "Shift+Tab" : "Tab") << " stayed in " << tabella->objectName().toStdString()
                << ", on cell " << tabella->currentRow() << "," << tabella->currentColumn();
        }
    };
    {
        SCOPED_TRACE("performance curves");
        const std::unique_ptr<QWidget> w = finestra("frmVcurves2");
        attiva(w.get());
        esce(w.get(), w->findChild<QTableWidget*>(QStringLiteral("Grid1")));
    }
    SCOPED_TRACE("belt drives");
    cinghie([&](frmTrasmiss& w) {
        attiva(&w);
        esce(&w, w.Trasmis_Grid);
    });
}

// A click on a drive the grid shows cut leaves the rows where they are and
// chooses that drive; the blank last row, clicked or reached with the keys,
// takes no highlight: the drive chosen keeps it, and Save takes that one.
TEST_F(TastieraScheda, AClickNeverScrollsTheBeltDrivesUnderTheMouse) {
    cinghie([&](frmTrasmiss& w) {
        attiva(&w);
        QTableWidget* g = w.Trasmis_Grid;
        QWidget* vista = g->viewport();
        int tagliata = -1;
        for (int r = 2; r < g->rowCount() - 1 && tagliata < 0; ++r) {
            const QRect cella = g->visualItemRect(g->item(r, 0));
            if (cella.top() < vista->height() && cella.bottom() >= vista->height()) tagliata = r;
        }
        ASSERT_GE(tagliata, 0) << "a drive the grid shows cut";
        const int prima = g->verticalScrollBar()->value();
        QTest::mouseClick(vista, Qt::LeftButton, {}, g->visualRect(g->model()->index(tagliata, 3)).topLeft() + QPoint(4, 2));
        EXPECT_EQ(g->verticalScrollBar()->value(), prima);
        EXPECT_EQ(g->currentRow(), tagliata);
        EXPECT_EQ(w.soluzione_scelta, tagliata - 1);

        const int ultima = g->rowCount() - 2;
        g->setFocus();
        g->setCurrentCell(ultima, 0);
        g->scrollToBottom();
        QTest::mouseClick(vista, Qt::LeftButton, {}, g->visualRect(g->model()->index(ultima + 1, 3)).center());
        QTest::keyClick(g, Qt::Key_Down);
        EXPECT_EQ(g->currentRow(), ultima);
        EXPECT_EQ(w.soluzione_scelta, ultima - 1);
    });
}

// Each table of the data sheet's windows taken to its last row as the user
// takes it there (the wheel over its rows, Down, Page Down or Ctrl+End in it,
// its scroll bar): the titles and units of every column still show whole
// above the rows, whole rows below them, and the last row shows. The keys
// make it the current row; a click on the last drive then chooses that drive.
TEST_F(TastieraScheda, TitlesAndUnitsStayInViewDownToTheLastRow) {
    using fixture::VersoLaFine;
    const auto in_vista = [](QTableWidget* g, const std::vector<std::vector<QString>>& titoli) {
        for (int c = 0; c < static_cast<int>(titoli.size()); ++c)
            for (const QString& t : titoli[static_cast<std::size_t>(c)])
                EXPECT_TRUE(fixture::titolo_in_vista(g, c, t)) << "column " << c << ": " << t.toStdString();
    };
    const auto da_tastiera = [](VersoLaFine v) {
        return v == VersoLaFine::Giu || v == VersoLaFine::PaginaGiu || v == VersoLaFine::CtrlFine;
    };
    // A screen reader on the accessibility bus all along: what the bus
    // reports of every row, against the screen, as read afresh and as the
    // reader holds it from its reading before the first step.
    fixture::LettoreSchermo lettore;
    ASSERT_TRUE(fixture::LettoreSchermo::acceso());
    const auto sul_bus = [&](QTableWidget* g, const char* quando) {
        const QStringList torti = fixture::bus_contro_schermo(g, &lettore);
        EXPECT_TRUE(torti.isEmpty()) << quando << ":\n" << torti.join(QLatin1Char('\n')).toStdString();
    };
    const auto alla_fine = [&](QTableWidget* g, VersoLaFine verso) {
        lettore.leggi(QAccessible::queryAccessibleInterface(g));
        sul_bus(g, "before scrolling");
        fixture::un_passo(g, verso);
        sul_bus(g, "after one step");
        fixture::fino_in_fondo(g, verso);
        QApplication::processEvents();
        sul_bus(g, "at the end");
    };
    for (const VersoLaFine verso : fixture::kVersiLaFine) {
        SCOPED_TRACE(fixture::nome_verso(verso));
        {
            SCOPED_TRACE("belt drives");
            cinghie([&](frmTrasmiss& w) {
                attiva(&w);
                QTableWidget* g = w.Trasmis_Grid;
                // The drives, then the blank row.
                const int ultima = g->rowCount() - 2;
                ASSERT_FALSE(fixture::riga_in_vista(g, ultima)) << "all drives in view: nothing to scroll";
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, fixture::posto_cella(g, 2, 3).center());
                ASSERT_TRUE(g->hasFocus());
                ASSERT_TRUE(fixture::verso_possibile(g, verso));
                alla_fine(g, verso);
                EXPECT_TRUE(fixture::riga_in_vista(g, ultima));
                EXPECT_TRUE(fixture::righe_intere_in_cima(g)) << "the first row in view cut under the titles";
                if (da_tastiera(verso)) {
                    EXPECT_EQ(g->currentRow(), ultima);
                }
                in_vista(g, {{"Grooves", "-"}, {"Mot.Pul.", "mm"}, {"Fan Pul.", "mm"}, {"Speed", "rpm"},
                             {"Bear. Life", "h"}, {"Centre dist.", "mm"}, {"B.Lenght", "mm"}, {"Per.Vel.", "m/s"}});
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, fixture::posto_cella(g, ultima, 3).center());
                EXPECT_EQ(g->currentRow(), ultima);
                EXPECT_EQ(w.soluzione_scelta, ultima - 1);
                EXPECT_EQ(g->item(ultima, 0)->background().color(), QColor(0, 0, 255));
            });
        }
        SCOPED_TRACE("performance curves");
        const std::unique_ptr<QWidget> w = finestra("frmVcurves2");
        attiva(w.get());
        auto* g = w->findChild<QTableWidget*>(QStringLiteral("Grid1"));
        ASSERT_NE(g, nullptr);
        // The twenty points of the curve.
        const int ultima = g->rowCount() - 1;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, fixture::posto_cella(g, 2, 0).center());
        if (!fixture::verso_possibile(g, verso)) continue;
        alla_fine(g, verso);
        EXPECT_TRUE(fixture::riga_in_vista(g, ultima));
        EXPECT_TRUE(fixture::righe_intere_in_cima(g)) << "the first row in view cut under the titles";
        if (da_tastiera(verso)) {
                    EXPECT_EQ(g->currentRow(), ultima);
                }
        // The fan's sound is the outlet's.
        in_vista(g, {{"A.Vol.", "m\u00B3/h"}, {"P.Stat", "Pa"}, {"P.Dyn", "Pa"}, {"P.Tot", "Pa"}, {"Power", "kW"},
                     {"Effic.", "%"}, {"LwoA", "dBA"}});
    }
}

// The tables of the data sheet's windows as the accessibility bus reports
// them to a screen reader: each cell of a row names its column's titles and
// units as its column headers, which show in the table's header, whole and
// in view, at the place the bus reports.
TEST_F(TastieraScheda, TheAccessibilityBusNamesEachCellsColumnTitles) {
    const auto titoli = [](QTableWidget* g, const std::vector<QStringList>& attesi) {
        QAccessibleInterface* tabella = QAccessible::queryAccessibleInterface(g);
        ASSERT_NE(tabella, nullptr);
        QAccessibleTableInterface* t = tabella->tableInterface();
        ASSERT_NE(t, nullptr);
        for (int c = 0; c < static_cast<int>(attesi.size()); ++c) {
            SCOPED_TRACE(testing::Message() << "column " << c);
            // The first row of the table below its titles.
            QAccessibleInterface* cella = nullptr;
            for (int i = 0; i < tabella->childCount() && !cella; ++i) {
                QAccessibleInterface* x = tabella->child(i);
                if (x->role() == QAccessible::Cell && x->tableCellInterface() &&
                    x->tableCellInterface()->columnIndex() == c &&
                    !x->text(QAccessible::Name).isEmpty() &&
                    !attesi[static_cast<std::size_t>(c)].contains(x->text(QAccessible::Name).simplified()))
                    cella = x;
            }
            ASSERT_NE(cella, nullptr) << "no cell below the titles";
            QStringList nomi;
            for (QAccessibleInterface* testa : cella->tableCellInterface()->columnHeaderCells()) {
                nomi << fixture::parole(testa->text(QAccessible::Name));
                EXPECT_FALSE(testa->state().invisible) << testa->text(QAccessible::Name).toStdString();
                const QRect posto = testa->rect();
                EXPECT_EQ(QApplication::widgetAt(posto.center()), g->horizontalHeader()->viewport())
                    << testa->text(QAccessible::Name).toStdString() << " not reported where the header shows it";
            }
            const QString attese = attesi[static_cast<std::size_t>(c)].join(QLatin1Char(' '));
            EXPECT_EQ(nomi.join(QLatin1Char(' ')).toStdString(),
                      fixture::parole(attese).join(QLatin1Char(' ')).toStdString());
        }
    };
    cinghie([&](frmTrasmiss& w) {
        SCOPED_TRACE("belt drives");
        attiva(&w);
        titoli(w.Trasmis_Grid, {{"Grooves", "-"}, {"Mot.Pul.", "mm"}, {"Fan Pul.", "mm"}, {"Speed", "rpm"}});
    });
    SCOPED_TRACE("performance curves");
    const std::unique_ptr<QWidget> w = finestra("frmVcurves2");
    attiva(w.get());
    auto* g = w->findChild<QTableWidget*>(QStringLiteral("Grid1"));
    ASSERT_NE(g, nullptr);
    titoli(g, {{"A.Vol.", "m\u00B3/h"}, {"P.Stat", "Pa"}, {"P.Dyn", "Pa"}, {"P.Tot", "Pa"}, {"Power", "kW"},
               {"Effic.", "%"}, {"LwoA", "dBA"}});
}

// A screen reader that read the belt drives holds every part it read alive
// while the user moves the highlighted drive (Down, Up, Page Down, Page Up,
// Ctrl+End, Ctrl+Home, a click on another drive): the table keeps its parts,
// and reads the highlight from the drive's cells as they are; and a part the
// table lets go the program tells the reader of. Each part still reads its
// drive's text.
TEST_F(TastieraScheda, AScreenReaderNeverHoldsADeadPartOfTheBeltDrives) {
    fixture::LettoreSchermo lettore;
    ASSERT_TRUE(fixture::LettoreSchermo::acceso());
    cinghie([&](frmTrasmiss& w) {
        attiva(&w);
        QTableWidget* g = w.Trasmis_Grid;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, fixture::posto_cella(g, 2, 3).center());
        ASSERT_TRUE(g->hasFocus());
        QAccessibleInterface* tabella = QAccessible::queryAccessibleInterface(g);
        ASSERT_NE(tabella, nullptr);
        lettore.leggi(tabella);
        const int prima = tabella->childCount();
        const struct {
            const char* nome;
            std::function<void()> fai;
        } mosse[] = {
            {"Down", [&] { QTest::keyClick(g, Qt::Key_Down); }},
            {"Up", [&] { QTest::keyClick(g, Qt::Key_Up); }},
            {"Page Down", [&] { QTest::keyClick(g, Qt::Key_PageDown); }},
            {"Page Up", [&] { QTest::keyClick(g, Qt::Key_PageUp); }},
            {"Ctrl+End", [&] { QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier); }},
            {"Ctrl+Home", [&] { QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier); }},
            {"a click on the third drive",
             [&] {
                 g->scrollToTop();
                 QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, fixture::posto_cella(g, 4, 3).center());
             }},
        };
        for (const auto& m : mosse) {
            SCOPED_TRACE(m.nome);
            const int riga = g->currentRow();
            m.fai();
            QApplication::processEvents();
            EXPECT_NE(g->currentRow(), riga) << "the move moved nothing";
            EXPECT_EQ(lettore.morte_taciute(), 0) << "parts the reader read are gone and it was never told";
            // The parts read before still read what the table shows.
            ASSERT_EQ(tabella->childCount(), prima);
            for (int i = 0; i < tabella->childCount(); ++i) {
                QAccessibleInterface* parte = tabella->child(i);
                ASSERT_NE(parte, nullptr);
                if (!lettore.tenuta(parte)) {
                    ADD_FAILURE() << "child " << i << " is a part the reader never read";
                    break;
                }
                const QAccessibleTableCellInterface* cella = parte->tableCellInterface();
                if (!cella || parte->role() != QAccessible::Cell) continue;
                const QTableWidgetItem* item = g->item(cella->rowIndex() + frmTrasmiss::kRigheFisse, cella->columnIndex());
                EXPECT_EQ(parte->text(QAccessible::Name), item ? item->text().simplified() : QString()) << "child " << i;
            }
        }
    });
}

}  // namespace
