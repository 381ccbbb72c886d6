// The language, units and user-data dialogs driven from the keyboard alone:
// each key goes to the control that has the focus in the active dialog, as
// a key typed by the user does. The language options are one group of
// choices (the focus starts on the chosen one, the arrow keys choose, Tab
// enters and leaves the group as one stop), Enter on the focused OK button
// presses it, and Escape, which closes none of them, gives the warning sound
// of a refused close request and does nothing else.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <ostream>
#include <memory>
#include <vector>

#include "AppQt.h"
#include "ArchiveFixture.h"
#include "Avvio.h"
#include "Finestre.h"
#include "Global.h"
#include "Impostazioni.h"
#include "Servizi.h"
#include "Testi.h"
#include "Versione.h"
#include "frmLanguage.h"
#include "frmUnitsData.h"
#include "frmUserData.h"

using namespace soffil;

// Texts readable in a failure.
void PrintTo(const QString& testo, std::ostream* os) { *os << '"' << testo.toStdString() << '"'; }

namespace {

// One step of a key sequence: a key pressed some times, or a text typed.
struct Passo {
    Qt::Key tasto = Qt::Key_unknown;
    int volte = 1;
    Qt::KeyboardModifiers modificatori = Qt::NoModifier;
    const char* testo = nullptr;
};
Passo tasto(Qt::Key k, int volte = 1) { return {k, volte, Qt::NoModifier, nullptr}; }
Passo indietro() { return {Qt::Key_Tab, 1, Qt::ShiftModifier, nullptr}; }
Passo invio_tastierino() { return {Qt::Key_Enter, 1, Qt::KeypadModifier, nullptr}; }
Passo scrivi(const char* testo) { return {Qt::Key_unknown, 1, Qt::NoModifier, testo}; }

class TastiDialoghi : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::appQt();
        prepara_applicazione();
        precedenti = impostaServizi(&registrati);
        s.cartella_programma = QString::fromStdString(cartella.path().string());
        s.cartella_archivi = QString::fromStdString(cartella.archive().string());
        s.lingua = 2;
        s.avvio_in_corso = false;
        carica_testi(2, versione::titolo, s.testi);
    }
    void TearDown() override {
        // Qt's own texts back to English for the tests that follow.
        if (s.lingua != 2) {
            s.lingua = 2;
            costruisci_testi(s);
        }
        impostaServizi(precedenti);
    }

    bool impostazioniScritte() const { return QFileInfo::exists(percorso_default(s)); }

    // Shows d as the active window, as the program opens it.
    void apri(QDialog* d) {
        centra_form(d);
        d->show();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    }

    // Types the steps into the focused control of d, while d is open.
    void digita(QDialog* d, const std::vector<Passo>& passi) {
        for (const Passo& p : passi)
            for (int n = 0; n < p.volte; ++n) {
                ASSERT_TRUE(d->isVisible()) << "closed before the last key";
                QWidget* fuoco = QApplication::focusWidget();
                ASSERT_NE(fuoco, nullptr);
                ASSERT_EQ(fuoco->window(), d);
                if (p.testo)
                    QTest::keyClicks(fuoco, QString::fromUtf8(p.testo));
                else
                    QTest::keyClick(fuoco, p.tasto, p.modificatori);
                QApplication::processEvents();
            }
    }

    // The name of the focused control, empty when d does not hold the focus.
    static QString fuoco_in(const QDialog* d) {
        QWidget* w = QApplication::focusWidget();
        return w && w->window() == d ? w->objectName() : QString();
    }

    // What d's controls hold: each option or box ticked or not, each box's text.
    static QStringList controlli(const QDialog* d) {
        QStringList stato;
        for (const QAbstractButton* b : d->findChildren<QAbstractButton*>())
            if (b->isCheckable()) stato << b->objectName() + (b->isChecked() ? " set" : " clear");
        for (const QLineEdit* e : d->findChildren<QLineEdit*>()) stato << e->objectName() + " " + e->text();
        for (const QPlainTextEdit* e : d->findChildren<QPlainTextEdit*>())
            stato << e->objectName() + " " + e->toPlainText();
        return stato;
    }

    fixture::TempFolder cartella;
    Stato s;
    ServiziRegistrati registrati;
    Servizi* precedenti = nullptr;
};

TEST_F(TastiDialoghi, LanguageOptionsAreOneGroupOfChoices) {
    // The options in their order: 1 Deutsch, 2 English, 3 Espanol,
    // 4 Francais, 5 Italiano, 6 Custom (greyed out without its file).
    struct Caso {
        const char* nome;
        std::int16_t lingua;  // chosen when the dialog opens; 0 none (first start)
        bool custom;          // the custom-language file was found at start-up
        std::vector<Passo> tasti;
        bool aperto;
        const char* fuoco;  // the focused option or button while it stays open
        std::int16_t lingua_dopo;
        bool salvato;
    };
    const Caso casi[] = {
        {"opened: the focus on the chosen language", 5, false, {}, true, "Option1_4", 5, false},
        {"opened with none chosen: the focus on the first", 0, false, {}, true, "Option1_0", 0, false},
        {"opened on a greyed-out choice: the focus on the first", 6, false, {}, true, "Option1_0", 6, false},
        {"Up x4 from Italian chooses German", 5, false, {tasto(Qt::Key_Up, 4)}, true, "Option1_0", 1, false},
        {"Up stops at the first", 2, false, {tasto(Qt::Key_Up, 3)}, true, "Option1_0", 1, false},
        {"Down past the greyed-out Custom: none", 4, false, {tasto(Qt::Key_Down, 3)}, true, "Option1_4", 5, false},
        {"Down to Custom where its file is", 5, true, {tasto(Qt::Key_Down)}, true, "Option1_5", 6, false},
        {"Right, Right, Left", 2, false,
         {tasto(Qt::Key_Right), tasto(Qt::Key_Right), tasto(Qt::Key_Left)}, true, "Option1_2", 3, false},
        {"none chosen: Down chooses", 0, false, {tasto(Qt::Key_Down, 2)}, true, "Option1_2", 3, false},
        {"Tab leaves the group for OK", 5, false, {tasto(Qt::Key_Tab)}, true, "Command1", 5, false},
        {"Tab, Tab: back on the chosen language", 5, false, {tasto(Qt::Key_Tab, 2)}, true, "Option1_4", 5, false},
        {"Shift+Tab leaves the group for OK", 5, false, {indietro()}, true, "Command1", 5, false},
        {"Shift+Tab twice: back on the chosen language", 5, false, {indietro(), indietro()}, true, "Option1_4", 5,
         false},
        {"a choice moves the group's stop", 5, false, {tasto(Qt::Key_Up), tasto(Qt::Key_Tab, 2)}, true, "Option1_3",
         4, false},
        {"Tab, Tab, Up x4, Enter: German", 5, false,
         {tasto(Qt::Key_Tab, 2), tasto(Qt::Key_Up, 4), tasto(Qt::Key_Return)}, false, nullptr, 1, true},
        {"Down, keypad Enter: French", 2, false, {tasto(Qt::Key_Down, 2), invio_tastierino()}, false, nullptr, 4,
         true},
        {"Up, Tab to OK, Enter: Spanish", 4, false, {tasto(Qt::Key_Up), tasto(Qt::Key_Tab), tasto(Qt::Key_Return)},
         false, nullptr, 3, true},
        {"Enter at once: the language stays", 5, false, {tasto(Qt::Key_Return)}, false, nullptr, 5, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        s.lingua = c.lingua;
        s.avvio_in_corso = c.lingua == 0;
        s.lingua_custom_presente = c.custom;
        QFile::remove(percorso_default(s));
        frmLanguage d(s);
        apri(&d);
        digita(&d, c.tasti);
        EXPECT_EQ(d.isVisible(), c.aperto);
        EXPECT_EQ(s.lingua, c.lingua_dopo);
        if (c.lingua_dopo >= 1 && c.lingua_dopo <= 6) {
            EXPECT_TRUE(d.Option1[c.lingua_dopo - 1]->isChecked());
        }
        EXPECT_EQ(impostazioniScritte(), c.salvato);
        if (c.aperto) {
            EXPECT_EQ(fuoco_in(&d), QString::fromLatin1(c.fuoco));
            // The focus frame shows, from the opening on.
            EXPECT_TRUE(d.testAttribute(Qt::WA_KeyboardFocusChange));
        } else {
            EXPECT_EQ(d.result(), QDialog::Accepted);
        }
        if (c.salvato) {
            Testi nuovi;
            carica_testi(c.lingua_dopo, versione::titolo, nuovi);
            EXPECT_EQ(s.testi.testi_menu[20], nuovi.testi_menu[20]);
            Stato letto;
            letto.cartella_programma = s.cartella_programma;
            EXPECT_TRUE(leggi_default(letto));
            EXPECT_EQ(letto.lingua, c.lingua_dopo);
        }
    }
}

TEST_F(TastiDialoghi, UserDataEnterOnOkClosesEnterInTheAddressBreaksTheLine) {
    struct Caso {
        const char* nome;
        std::vector<Passo> tasti;
        bool aperto;
        const char* fuoco;
        QString azienda;    // field 0 in the dialog, and stored when saved
        QString indirizzo;  // field 2 in the dialog
        bool salvato;
    };
    const Caso casi[] = {
        // Ten Tabs from the first box reach OK.
        {"Tab to OK, Enter", {scrivi("Acme"), tasto(Qt::Key_Tab, 10), tasto(Qt::Key_Return)}, false, nullptr,
         "Acme", "", true},
        {"Shift+Tab to OK, keypad Enter", {scrivi("Acme"), indietro(), invio_tastierino()}, false, nullptr, "Acme",
         "", true},
        {"Tab to OK, Space", {scrivi("Acme"), tasto(Qt::Key_Tab, 10), tasto(Qt::Key_Space)}, false, nullptr, "Acme",
         "", true},
        {"Enter in the address starts a new line",
         {tasto(Qt::Key_Tab, 2), scrivi("Via Roma"), tasto(Qt::Key_Return), scrivi("1")}, true, "Text1_2", "",
         "Via Roma\n1", false},
        {"Enter in a one-line box", {scrivi("Acme"), tasto(Qt::Key_Return)}, true, "Text1_0", "Acme", "", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        s.dati_utente = {};
        QFile::remove(percorso_default(s));
        frmUserData d(s);
        apri(&d);
        digita(&d, c.tasti);
        EXPECT_EQ(d.isVisible(), c.aperto);
        EXPECT_EQ(d.testo(0), c.azienda);
        EXPECT_EQ(d.testo(2), c.indirizzo);
        EXPECT_EQ(impostazioniScritte(), c.salvato);
        if (c.aperto) {
            EXPECT_EQ(fuoco_in(&d), QString::fromLatin1(c.fuoco));
            EXPECT_EQ(s.dati_utente[0], QString());
        } else {
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(s.dati_utente[0], c.azienda);
        }
    }
}

TEST_F(TastiDialoghi, UnitsEnterOnOkCloses) {
    for (const Passo& invio : {tasto(Qt::Key_Return), invio_tastierino()}) {
        s.sistema_unita = 0;
        QFile::remove(percorso_default(s));
        frmUnitsData d(s);
        apri(&d);
        // Imperial, then Tab past "All units" to OK.
        digita(&d, {tasto(Qt::Key_Down), tasto(Qt::Key_Tab, 2)});
        ASSERT_EQ(fuoco_in(&d), QStringLiteral("Command1"));
        digita(&d, {invio});
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(s.sistema_unita, 1);
        EXPECT_TRUE(impostazioniScritte());
    }
}

// Escape from any control: the warning sound once, the dialog open with the
// focus where it was, nothing chosen, stored or saved.
TEST_F(TastiDialoghi, EscapeGivesTheWarningSoundAndNothingElse) {
    struct Caso {
        const char* nome;
        std::function<QDialog*(Stato&)> apri;
        std::vector<Passo> prima;  // to the control that gets Escape
        const char* controllo;     // its kind
    };
    const Caso casi[] = {
        {"language, on an option", [](Stato& st) { return new frmLanguage(st); }, {}, "QRadioButton"},
        {"language, on OK", [](Stato& st) { return new frmLanguage(st); }, {tasto(Qt::Key_Tab)}, "QPushButton"},
        {"units, on an option", [](Stato& st) { return new frmUnitsData(st); }, {}, "QRadioButton"},
        {"units, on All units", [](Stato& st) { return new frmUnitsData(st); }, {tasto(Qt::Key_Tab)}, "QCheckBox"},
        {"units, on OK", [](Stato& st) { return new frmUnitsData(st); }, {tasto(Qt::Key_Tab, 2)}, "QPushButton"},
        {"user data, in a box", [](Stato& st) { return new frmUserData(st); }, {scrivi("Acme")}, "QLineEdit"},
        {"user data, in the address", [](Stato& st) { return new frmUserData(st); },
         {tasto(Qt::Key_Tab, 2), scrivi("Via Roma")}, "QPlainTextEdit"},
        {"user data, on OK", [](Stato& st) { return new frmUserData(st); }, {indietro()}, "QPushButton"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        s.lingua = 5;
        s.sistema_unita = 0;
        s.unita_scelte = {2, 1, 0, 0, 0};
        s.dati_utente = {};
        QFile::remove(percorso_default(s));
        std::unique_ptr<QDialog> d(c.apri(s));
        apri(d.get());
        digita(d.get(), c.prima);
        QWidget* fuoco = QApplication::focusWidget();
        ASSERT_NE(fuoco, nullptr);
        ASSERT_STREQ(fuoco->metaObject()->className(), c.controllo);
        const QStringList prima = controlli(d.get());
        registrati.segnali = 0;
        digita(d.get(), {tasto(Qt::Key_Escape)});
        EXPECT_EQ(registrati.segnali, 1);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), fuoco);
        EXPECT_EQ(controlli(d.get()), prima);
        EXPECT_EQ(s.lingua, 5);
        EXPECT_EQ(s.sistema_unita, 0);
        EXPECT_EQ(s.unita_scelte, (std::array<std::int16_t, 5>{2, 1, 0, 0, 0}));
        EXPECT_EQ(s.dati_utente[0], QString());
        EXPECT_FALSE(impostazioniScritte());
    }
}

}  // namespace
