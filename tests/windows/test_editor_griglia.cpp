// In-place grid editing: which keys open the editor and with what text, how
// Enter, Esc, Up, Down, Tab, a click elsewhere and a lost focus end it, and
// that the text lands in the cell the editor was opened on.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include "AnnullaRipeti.h"
#include "AppQt.h"
#include "EditorGriglia.h"
#include "Global.h"
#include "ListaSelezionati.h"
#include "RegolaNumerica.h"
#include "Servizi.h"
#include "Testi.h"

namespace soffil {
namespace {

// One step of a case. valore holds the key for tasto and the row for the two clicks; scritto holds
// the text for testo; colonna is read only by the clicks. fuori, conferma and annulla use neither.
struct Azione {
    enum Tipo { tasto, testo, doppio_clic, clic, fuori, conferma, annulla } tipo;
    int valore = 0;          // key, or row of a click
    const char* scritto = nullptr;
    int colonna = 1;         // column of a click
};
// Builds a single key step. S builds typed text, which esegui sends one character at a time, so
// its first character reaches the grid and the rest reach the editor.
Azione T(int k) { return {Azione::tasto, k}; }
Azione S(const char* t) { return {Azione::testo, 0, t}; }
// The column comes last, after the unused text, so that the fields stay in declaration order.
Azione DC(int r, int c) { return {Azione::doppio_clic, r, nullptr, c}; }
Azione C(int r, int c) { return {Azione::clic, r, nullptr, c}; }
// Moves the focus to the box below the grid. The editor sees this as a lost focus, with no key and
// no cell.
const Azione FUORI{Azione::fuori};

// One row of the KeySequences table. celle is read by row, so celle[2] is row 2's quantity.
// separatore and messaggi have defaults, so most rows can leave them out.
struct Caso {
    const char* nome;
    EditorGriglia::Modo modo;
    int riga, colonna;  // starting cell
    std::vector<Azione> azioni;
    std::array<const char*, 3> celle;  // column 1 afterwards
    bool aperto;
    // Read only when aperto is true and the editor really is open; nullptr otherwise.
    const char* testo_editor;  // when open
    int riga_dopo;
    char separatore = '.';  // the locale's
    int messaggi = 0;       // refusals said
};

// Each case calls prepara again, which replaces finestra. Resetting the old window deletes its
// layout, grid and line edit, since they are its children. SetUp registers the recording services,
// and TearDown puts back the ones it found.
class Editor : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::appQt();
        precedenti = impostaServizi(&registrati);
        // This is the default locale separator. Cases change it before calling prepara, which
        // builds the editor from s.
        s.separatore_decimale = '.';
    }
    void TearDown() override {
        finestra.reset();
        impostaServizi(precedenti);
    }
    // Builds a 3 x 3 grid. Column 0 reads FAN 0..2, column 1 reads 1, 2, 3, and column 2 has no
    // items. The editor is given column 1 alone, so the tests expect keys on other columns to come
    // out through carattere.
    void prepara(EditorGriglia::Modo modo) {
        finestra = std::make_unique<QWidget>();
        auto* l = new QVBoxLayout(finestra.get());
        griglia = new QTableWidget(3, 3);
        altro = new QLineEdit;
        l->addWidget(griglia);
        l->addWidget(altro);
        for (int r = 0; r < 3; ++r) {
            griglia->setItem(r, 0, new QTableWidgetItem(QStringLiteral("FAN %1").arg(r)));
            griglia->setItem(r, 1, new QTableWidgetItem(QString::number(r + 1)));
        }
        editor = new EditorGriglia(griglia, modo, {1}, s);
        // Records each carattere signal as {row, column, key}, in the order the three ints arrive.
        QObject::connect(editor, &EditorGriglia::carattere, [this](int r, int c, int k) { caratteri.push_back({r, c, k}); });
        finestra->resize(400, 300);
        finestra->show();
        finestra->activateWindow();
        // Keys, clicks and a lost focus all depend on the window being active, so the case stops
        // here if it never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(finestra.get()));
    }
    // While the editor is open, keys must go to its line edit. Once it closes, they go to the grid
    // again, where they may open a new edit.
    QWidget* bersaglio() {
        return editor->aperto() ? static_cast<QWidget*>(editor->editor()) : static_cast<QWidget*>(griglia);
    }
    void esegui(const Azione& a) {
        switch (a.tipo) {
        case Azione::tasto: QTest::keyClick(bersaglio(), static_cast<Qt::Key>(a.valore)); break;
        case Azione::testo:
            // One key at a time: the first one opens the editor, which then takes the focus.
            for (const QChar c : QString::fromUtf8(a.scritto)) QTest::keyClick(bersaglio(), c.toLatin1());
            break;
        // Both clicks land at the centre of the cell's visual rectangle. The single click first
        // makes the cell current, then the double click acts on it.
        case Azione::doppio_clic: {
            const QPoint p = griglia->visualRect(griglia->model()->index(a.valore, a.colonna)).center();
            QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(griglia->viewport(), Qt::LeftButton, {}, p);
            break;
        }
        case Azione::clic: {
            const QPoint p = griglia->visualRect(griglia->model()->index(a.valore, a.colonna)).center();
            QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {}, p);
            break;
        }
        case Azione::fuori: altro->setFocus(); break;
        case Azione::conferma: editor->conferma(); break;
        case Azione::annulla: editor->annulla(); break;
        }
        // Handles the events each step posts, such as a commit or the editor closing, before the
        // next step runs.
        QCoreApplication::processEvents();
    }

    ServiziRegistrati registrati;
    Servizi* precedenti = nullptr;
    // p owns the Stato and s refers to it. s is declared after p, so it binds to an object that
    // already exists; swapping the two declarations would bind to a null pointer.
    std::unique_ptr<Stato> p = std::make_unique<Stato>();
    Stato& s = *p;
    std::unique_ptr<QWidget> finestra;
    QTableWidget* griglia = nullptr;
    QLineEdit* altro = nullptr;
    EditorGriglia* editor = nullptr;
    // Filled by the carattere connection made in prepara. KeysOnOtherColumnsReachTheWindow reads
    // it.
    std::vector<std::array<int, 3>> caratteri;
};

// Each case runs on a fresh window. It checks the refusals said, an unchanged signal count, the
// three quantities, whether the editor is open, its text and position over the cell, the current
// row, and that no name changed.
TEST_F(Editor, KeySequences) {
    using M = EditorGriglia::Modo;
    // Example: with a point separator, 0.1234567891 has 12 characters and only the first ten are
    // kept, giving 0.12345678. With a comma, 999999,5 keeps the comma, but the 5 is refused with
    // one message and 999999, is committed.
    const Caso casi[] = {
        {"a digit replaces the quantity", M::numerico, 0, 1, {S("7"), T(Qt::Key_Return)}, {"7", "2", "3"}, false, nullptr, 0},
        {"a letter opens nothing and is dropped, a digit opens", M::numerico, 0, 1, {S("ab5")},
         {"1", "2", "3"}, true, "5", 0},
        {"letters are dropped, the first key too", M::numerico, 0, 1, {S("a5b"), T(Qt::Key_Return)},
         {"5", "2", "3"}, false, nullptr, 0},
        {"Space keeps the text, all selected", M::numerico, 1, 1, {T(Qt::Key_Space)}, {"1", "2", "3"}, true, "2", 1},
        {"Space then a digit overtypes", M::numerico, 1, 1, {T(Qt::Key_Space), S("9"), T(Qt::Key_Return)},
         {"1", "9", "3"}, false, nullptr, 1},
        {"Backspace keeps the text", M::numerico, 0, 1, {T(Qt::Key_Backspace)}, {"1", "2", "3"}, true, "1", 0},
        {"an emptied quantity commits 0", M::numerico, 0, 1,
         {T(Qt::Key_Backspace), T(Qt::Key_Backspace), T(Qt::Key_Return)}, {"0", "2", "3"}, false, nullptr, 0},
        {"Enter opens, Enter commits, Enter opens again", M::numerico, 0, 1,
         {T(Qt::Key_Return), S("4"), T(Qt::Key_Return), T(Qt::Key_Return)}, {"4", "2", "3"}, true, "4", 0},
        {"Esc drops the edit", M::numerico, 0, 1, {S("8"), T(Qt::Key_Escape)}, {"1", "2", "3"}, false, nullptr, 0},
        {"after Esc a double click shows the old text", M::numerico, 0, 1, {S("8"), T(Qt::Key_Escape), DC(0, 1)},
         {"1", "2", "3"}, true, "1", 0},
        {"Up on the first row commits and stays", M::numerico, 0, 1, {S("5"), T(Qt::Key_Up)}, {"5", "2", "3"}, false,
         nullptr, 0},
        {"Down on the last row commits and stays", M::numerico, 2, 1, {S("6"), T(Qt::Key_Down)}, {"1", "2", "6"},
         false, nullptr, 2},
        {"Down commits and moves one row", M::numerico, 0, 1, {S("5"), T(Qt::Key_Down)}, {"5", "2", "3"}, false,
         nullptr, 1},
        {"Up commits and moves one row", M::numerico, 2, 1, {S("5"), T(Qt::Key_Up)}, {"1", "2", "5"}, false, nullptr,
         1},
        {"Tab commits", M::numerico, 1, 1, {S("12"), T(Qt::Key_Tab)}, {"1", "12", "3"}, false, nullptr, 1},
        {"losing the focus commits", M::numerico, 0, 1, {S("5"), FUORI}, {"5", "2", "3"}, false, nullptr, 0},
        {"a click on another cell lands the text in the edited one", M::numerico, 0, 1, {S("5"), C(2, 1)},
         {"5", "2", "3"}, false, nullptr, 2},
        {"a click on a name cell commits too", M::numerico, 1, 1, {S("55"), C(0, 0)}, {"1", "55", "3"}, false, nullptr,
         0},
        {"the decimal separator passes the filter", M::numerico, 0, 1, {S("2.5"), T(Qt::Key_Return)},
         {"2.5", "2", "3"}, false, nullptr, 0},
        {"the decimal comma passes the filter", M::numerico, 0, 1, {S("2,5"), T(Qt::Key_Return)},
         {"2,5", "2", "3"}, false, nullptr, 0, ','},
        {"the point is no separator where the comma is", M::numerico, 0, 1, {S("2.5"), T(Qt::Key_Return)},
         {"25", "2", "3"}, false, nullptr, 0, ','},
        {"a second separator and a minus are dropped", M::numerico, 0, 1, {S("2.5.-1")}, {"1", "2", "3"}, true,
         "2.51", 0},
        {"a second comma is dropped", M::numerico, 0, 1, {S("2,5,1")}, {"1", "2", "3"}, true, "2,51", 0, ','},
        {"a separator opens the editor", M::numerico, 0, 1, {S(",5"), T(Qt::Key_Return)}, {",5", "2", "3"}, false,
         nullptr, 0, ','},
        {"a separator over the selected quantity", M::numerico, 1, 1,
         {T(Qt::Key_Space), S("0.75"), T(Qt::Key_Return)}, {"1", "0.75", "3"}, false, nullptr, 1},
        {"the separator alone commits 0", M::numerico, 0, 1, {S(","), T(Qt::Key_Return)}, {"0", "2", "3"}, false,
         nullptr, 0, ','},
        {"ten characters at most", M::numerico, 0, 1, {S("0.1234567891"), T(Qt::Key_Return)},
         {"0.12345678", "2", "3"}, false, nullptr, 0},
        {"a quantity as small as ten characters write", M::numerico, 0, 1, {S("0,00000001"), T(Qt::Key_Return)},
         {"0,00000001", "2", "3"}, false, nullptr, 0, ','},
        {"999999 at most, said by the rule", M::numerico, 0, 1, {S("9999999"), T(Qt::Key_Return)},
         {"999999", "2", "3"}, false, nullptr, 0, '.', 1},
        {"decimals past 999999 are refused", M::numerico, 0, 1, {S("999999,5"), T(Qt::Key_Return)},
         {"999999,", "2", "3"}, false, nullptr, 0, ',', 1},
        {"double click on a name cell opens nothing", M::numerico, 0, 0, {DC(0, 0)}, {"1", "2", "3"}, false, nullptr,
         0},
        {"a key on a name cell opens nothing", M::numerico, 0, 0, {S("7")}, {"1", "2", "3"}, false, nullptr, 0},
        {"committed from outside", M::numerico, 0, 1, {S("3"), {Azione::conferma}}, {"3", "2", "3"}, false, nullptr,
         0},
        {"dropped from outside", M::numerico, 0, 1, {S("3"), {Azione::annulla}}, {"1", "2", "3"}, false, nullptr, 0},
        {"free text takes letters", M::testo, 0, 1, {S("12/05/26a"), T(Qt::Key_Return)}, {"12/05/26a", "2", "3"},
         false, nullptr, 0},
        {"free text commits an empty text", M::testo, 0, 1, {T(Qt::Key_Backspace), T(Qt::Key_Backspace),
                                                             T(Qt::Key_Return)},
         {"", "2", "3"}, false, nullptr, 0},
    };
    // Loads the texts the refusal message is built from. The check below looks for the English
    // phrase is too large in that message.
    carica_testi(2, QStringLiteral("Soffil"), s.testi);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Set before prepara so that the new editor is built with this case's separator.
        s.separatore_decimale = c.separatore;
        prepara(c.modo);
        griglia->setCurrentCell(c.riga, c.colonna);
        griglia->setFocus();
        // Cleared after prepara, so only what the case's steps say or emit is counted.
        registrati.messaggi.clear();
        registrati.segnali = 0;
        for (const Azione& a : c.azioni) esegui(a);
        ASSERT_EQ(registrati.messaggi.size(), c.messaggi);
        if (c.messaggi > 0) {
            EXPECT_TRUE(registrati.messaggi[0].testo.contains(QStringLiteral("is too large")));
        }
        EXPECT_EQ(registrati.segnali, 0);
        // All three rows are checked, so a commit that lands in the wrong row fails even when the
        // edited row looks right.
        for (int r = 0; r < 3; ++r) EXPECT_EQ(griglia->item(r, 1)->text(), c.celle[static_cast<std::size_t>(r)]) << r;
        EXPECT_EQ(editor->aperto(), c.aperto);
        // When aperto disagrees with the real state, the check above has already failed, so this
        // only reads the text of an editor that actually exists.
        if (c.aperto && editor->aperto()) {
            EXPECT_EQ(editor->editor()->text(), c.testo_editor);
            // The editor lies exactly over its cell.
            const QRect cella = griglia->visualRect(editor->cella());
            EXPECT_EQ(editor->editor()->geometry(), cella);
        }
        EXPECT_EQ(griglia->currentRow(), c.riga_dopo);
        for (int r = 0; r < 3; ++r) EXPECT_EQ(griglia->item(r, 0)->text(), QStringLiteral("FAN %1").arg(r));
    }
}

// Space opens the editor on the cell's text with all of it selected. After a drop, a digit typed
// on the grid opens the editor on that digit alone, with the caret at position 1 after it.
TEST_F(Editor, SpaceSelectsTheWholeTextAndADigitPutsTheCaretAfterIt) {
    prepara(EditorGriglia::Modo::numerico);
    griglia->setCurrentCell(1, 1);
    griglia->item(1, 1)->setText("125");
    griglia->setFocus();
    QTest::keyClick(griglia, Qt::Key_Space);
    ASSERT_TRUE(editor->aperto());
    EXPECT_EQ(editor->editor()->selectedText(), "125");
    editor->annulla();
    QTest::keyClicks(griglia, "7");
    ASSERT_TRUE(editor->aperto());
    EXPECT_EQ(editor->editor()->text(), "7");
    EXPECT_FALSE(editor->editor()->hasSelectedText());
    EXPECT_EQ(editor->editor()->cursorPosition(), 1);
}

// Column 2 is not an edited column. Return and x open nothing; each goes out once through
// carattere with row 2 and column 2.
TEST_F(Editor, KeysOnOtherColumnsReachTheWindow) {
    prepara(EditorGriglia::Modo::numerico);
    griglia->setCurrentCell(2, 2);
    griglia->setFocus();
    QTest::keyClick(griglia, Qt::Key_Return);
    QTest::keyClicks(griglia, "x");
    ASSERT_EQ(caratteri.size(), 2u);
    EXPECT_EQ(caratteri[0], (std::array<int, 3>{2, 2, 13}));
    EXPECT_EQ(caratteri[1], (std::array<int, 3>{2, 2, 'x'}));
    EXPECT_FALSE(editor->aperto());
}

// The keypad's decimal key types the locale's separator, whatever the
// keyboard layout gives, the first key on the cell too; the main keyboard's
// other mark is no separator.
TEST_F(Editor, KeypadDecimalKeyTypesTheLocaleSeparator) {
    // tastierino adds the keypad modifier, so the same Qt key can be sent from either keypad or
    // main keyboard.
    struct Tasto {
        Qt::Key tasto;
        bool tastierino;
    };
    struct Caso {
        char separatore;
        std::vector<Tasto> tasti;  // the first one on the grid
        const char* testo;
    };
    // First row traced: with a comma locale, 2 opens the editor, the keypad point types a comma,
    // the main point is dropped, and 5 follows, giving 2,5.
    const Caso casi[] = {
        {',', {{Qt::Key_2, false}, {Qt::Key_Period, true}, {Qt::Key_Period, false}, {Qt::Key_5, false}}, "2,5"},
        {'.', {{Qt::Key_2, false}, {Qt::Key_Comma, true}, {Qt::Key_Comma, false}, {Qt::Key_5, false}}, "2.5"},
        {',', {{Qt::Key_Period, true}, {Qt::Key_5, false}}, ",5"},
        {'.', {{Qt::Key_Comma, true}, {Qt::Key_5, false}}, ".5"},
        {',', {{Qt::Key_Period, false}, {Qt::Key_5, false}}, "5"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(1, c.separatore) + " " + c.testo);
        s.separatore_decimale = c.separatore;
        prepara(EditorGriglia::Modo::numerico);
        griglia->setCurrentCell(0, 1);
        griglia->setFocus();
        // The first key goes to the grid because the editor is still closed. Once it opens,
        // bersaglio sends the rest to the editor.
        for (const Tasto& t : c.tasti)
            QTest::keyClick(bersaglio(), t.tasto, t.tastierino ? Qt::KeypadModifier : Qt::NoModifier);
        ASSERT_TRUE(editor->aperto());
        EXPECT_EQ(editor->editor()->text(), c.testo);
        QTest::keyClick(editor->editor(), Qt::Key_Return);
        EXPECT_EQ(griglia->item(0, 1)->text(), c.testo);
    }
}

// Text put into a quantity without a key goes through the numeric rule of
// every input box: a number is cleaned to its digits, as one step that Undo
// takes back; anything else is refused with the message naming the box (no
// beep alone), and the cell keeps its quantity.
TEST_F(Editor, TextPutIntoAQuantityFollowsTheRuleOfEveryNumericBox) {
    carica_testi(2, QStringLiteral("Soffil"), s.testi);
    // The two ways of pasting: by the paste shortcut, or through the line edit's own paste slot
    // reached from a menu.
    struct Strada {
        const char* nome;
        std::function<void(QLineEdit*)> incolla;
    };
    const Strada strade[] = {
        {"the paste key", [](QLineEdit* e) { fixture::comando_da_tasti(e, QKeySequence::Paste); }},
        {"the box's Paste", [](QLineEdit* e) { fixture::comando_da_menu(e, &QLineEdit::paste); }},
    };
    struct Caso {
        const char* nome;
        const char* messo;
        const char* mostrato;  // in the editor
        RifiutoNumero perche;
        bool rifiutato;
        char separatore = '.';
    };
    // Used both as the reason for refused non-numbers and as a filler for accepted rows, where
    // perche is never read.
    const RifiutoNumero no = RifiutoNumero::non_numero;
    // Example: with a comma separator, 12 345,5 shows as 12345,5. A refused paste leaves 1, the
    // quantity that Space selected before the paste.
    const Caso casi[] = {
        {"thousands groups", "12 345", "12345", no, false},
        {"thousands groups and decimals", "12 345,5", "12345,5", no, false, ','},
        {"a cell with its line break", "450\r\n", "450", no, false},
        {"decimals", "2.5", "2.5", no, false},
        {"a decimal comma", "0,75", "0,75", no, false, ','},
        {"the point where the comma is the separator", "2.5", "1", no, true, ','},
        {"letters", "12a", "1", no, true},
        {"a sign", "-5", "1", RifiutoNumero::segno, true},
        {"seven digits", "1234567", "1", RifiutoNumero::troppo_grande, true},
        {"decimals past 999999", "999999,5", "1", RifiutoNumero::troppo_grande, true, ','},
        {"more than ten characters", "0.000000001", "1", RifiutoNumero::troppo_lungo, true},
    };
    for (const Strada& strada : strade) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(strada.nome) + ": " + c.nome);
            s.separatore_decimale = c.separatore;
            prepara(EditorGriglia::Modo::numerico);
            // Gives the name used in the refusal message. The expected message built below uses
            // the same name.
            editor->nome = [] { return QStringLiteral("Quantity"); };
            griglia->setCurrentCell(0, 1);
            griglia->setFocus();
            // With the whole quantity selected, the paste replaces it instead of being inserted
            // into it.
            QTest::keyClick(griglia, Qt::Key_Space);  // the quantity, all selected
            ASSERT_TRUE(editor->aperto());
            QLineEdit* e = editor->editor();
            registrati.messaggi.clear();
            registrati.segnali = 0;
            QGuiApplication::clipboard()->setText(QString::fromLatin1(c.messo));
            strada.incolla(e);
            QCoreApplication::processEvents();
            EXPECT_EQ(e->text(), QString::fromLatin1(c.mostrato));
            if (c.rifiutato) {
                ASSERT_EQ(registrati.messaggi.size(), 1);
                // The expected text comes from testo_rifiuti for this single field. The check
                // therefore tests that the editor passes the name, the pasted text, the reason and
                // the form, not the exact wording.
                FormaNumero forma = forma_quantita(c.separatore);
                const CampoRifiutato campo{QStringLiteral("Quantity"), QString::fromLatin1(c.messo), c.perche, forma};
                EXPECT_EQ(registrati.messaggi[0].testo, testo_rifiuti(s.testi, {campo}));
                EXPECT_EQ(registrati.messaggi[0].titolo, "WARNING!");
            } else {
                EXPECT_TRUE(registrati.messaggi.isEmpty()) << registrati.messaggi.value(0).testo.toStdString();
                // One step of the box's history.
                fixture::comando_da_tasti(e, QKeySequence::Undo);
                EXPECT_EQ(e->text(), "1");
                fixture::comando_da_tasti(e, QKeySequence::Redo);
                EXPECT_EQ(e->text(), QString::fromLatin1(c.mostrato));
            }
            EXPECT_EQ(registrati.segnali, 0);
            // Return commits what is shown. The message count is checked again, so the commit must
            // not repeat the refusal.
            QTest::keyClick(e, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_EQ(griglia->item(0, 1)->text(), QString::fromLatin1(c.mostrato));
            EXPECT_EQ(registrati.messaggi.size(), c.rifiutato ? 1 : 0);
        }
    }
}

// The desktop's message: a real modal box over the active window, shown
// while the services are asked, closed before they answer.
struct ServiziConMessaggio : ServiziRegistrati {
    std::function<void()> mentre;  // run while the box is up
    // Shows a modal box and waits until it is active, so the grid's window loses activation as it
    // would under a real message. It runs mentre, closes the box, and then records the message
    // through the base class.
    Risposta messaggio(const QString& testo, const QString& titolo, Pulsanti pulsanti, Icona icona) override {
        QMessageBox box(QApplication::activeWindow());
        box.setText(testo);
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        if (mentre) mentre();
        box.close();
        return ServiziRegistrati::messaggio(testo, titolo, pulsanti, icona);
    }
};

// The message of a refused key shows over the window without ending the
// edit: what is typed so far is not committed behind it, and typing goes on
// in the editor once the message is closed.
TEST_F(Editor, ARefusalsMessageDoesNotEndTheEdit) {
    ServiziConMessaggio servizi;
    // Replaces the services registered in SetUp. TearDown puts back the earlier ones, so nothing
    // keeps pointing at this local object afterwards.
    impostaServizi(&servizi);
    carica_testi(2, QStringLiteral("Soffil"), s.testi);
    prepara(EditorGriglia::Modo::numerico);
    griglia->setCurrentCell(0, 1);
    griglia->setFocus();
    // Six nines are the largest quantity allowed. The first one goes to the grid and opens the
    // editor.
    for (const char c : std::string("999999")) QTest::keyClick(bersaglio(), c);
    ASSERT_TRUE(editor->aperto());
    bool aperto_durante = false;
    QString cella_durante;
    // Set only now, so it runs just for the seventh nine's message. Handling events inside the
    // callback lets any commit caused by losing focus happen before the cell is read.
    servizi.mentre = [&] {
        QCoreApplication::processEvents();
        aperto_durante = editor->aperto();
        cella_durante = griglia->item(0, 1)->text();
    };
    // Seven nines go past 999999, so this key is refused with a message and not added to the text.
    QTest::keyClick(editor->editor(), Qt::Key_9);
    QCoreApplication::processEvents();
    ASSERT_EQ(servizi.messaggi.size(), 1);
    EXPECT_TRUE(servizi.messaggi[0].testo.contains(QStringLiteral("\u201C9999999\u201D is too large")));
    EXPECT_TRUE(aperto_durante);
    EXPECT_EQ(cella_durante, "1");
    // The window manager's part: the window is active again.
    finestra->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(finestra.get()));
    ASSERT_TRUE(editor->aperto());
    EXPECT_EQ(editor->editor()->text(), "999999");
    EXPECT_TRUE(editor->editor()->hasFocus());
    // Backspace and then 8 leave 999998, which is within the limit, so Return commits it to the
    // cell the edit began on.
    QTest::keyClick(editor->editor(), Qt::Key_Backspace);
    QTest::keyClick(editor->editor(), Qt::Key_8);
    QTest::keyClick(editor->editor(), Qt::Key_Return);
    EXPECT_EQ(griglia->item(0, 1)->text(), "999998");
}

// Removing the edited row drops the edit without committing the 9. Row 2's 3 moves up to row 1,
// and row 0 keeps its 1.
TEST_F(Editor, RemovingTheEditedRowDropsTheEdit) {
    prepara(EditorGriglia::Modo::numerico);
    griglia->setCurrentCell(1, 1);
    griglia->setFocus();
    QTest::keyClicks(griglia, "9");
    griglia->removeRow(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor->aperto());
    EXPECT_EQ(griglia->item(0, 1)->text(), "1");
    EXPECT_EQ(griglia->item(1, 1)->text(), "3");
}

}  // namespace
}  // namespace soffil
