// The language, units, user-data, chart-options, About and subset dialogs,
// and the option buttons of the selection and offer-request windows, driven
// from the keyboard alone: each key goes to the control that has the focus in
// the active window, as a key typed by the user does. Every set of options is one
// group of choices (Tab enters and leaves the group as one stop, on the chosen
// option; the arrow keys choose, through the option's own handler; a dialog
// that opens on a group opens on its chosen option with the focus frame
// shown), Enter on the focused OK button presses it, and Escape, which closes
// none of the dialogs whose one way out is OK (language, units, user data,
// chart options, About), gives the warning sound of a refused close request
// and does nothing else. The subset list shows no entry as chosen but the one
// that OK takes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAbstractButton>
#include <QCheckBox>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <ostream>
#include <string_view>
#include <vector>

#include "AppQt.h"
#include "ArchiveFixture.h"
#include "Avvio.h"
#include "Finestre.h"
#include "Global.h"
#include "Impostazioni.h"
#include "Servizi.h"
#include "Subset.h"
#include "Testi.h"
#include "Unita.h"
#include "Versione.h"
#include "frmAbout.h"
#include "frmGraphOptions.h"
#include "frmLanguage.h"
#include "frmOrdine.h"
#include "frmSelezione.h"
#include "frmSubset.h"
#include "frmUnitsData.h"
#include "frmUserData.h"

using namespace soffil;

// Texts readable in a failure.
void PrintTo(const QString& testo, std::ostream* os) { *os << '"' << testo.toStdString() << '"'; }

namespace {

// One step of a key sequence: a key pressed some times, or a text typed; or
// a control pressed with the mouse and let go off it, which clicks nothing.
struct Passo {
    Qt::Key tasto = Qt::Key_unknown;
    int volte = 1;
    Qt::KeyboardModifiers modificatori = Qt::NoModifier;
    const char* testo = nullptr;
    const char* premuto = nullptr;
};
Passo tasto(Qt::Key k, int volte = 1) { return {k, volte, Qt::NoModifier, nullptr}; }
Passo indietro() { return {Qt::Key_Tab, 1, Qt::ShiftModifier, nullptr}; }
Passo invio_tastierino() { return {Qt::Key_Enter, 1, Qt::KeypadModifier, nullptr}; }
Passo scrivi(const char* testo) { return {Qt::Key_unknown, 1, Qt::NoModifier, testo}; }
Passo premuto(const char* controllo) { return {Qt::Key_unknown, 1, Qt::NoModifier, nullptr, controllo}; }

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
    void apri(QWidget* d) {
        centra_form(d);
        d->show();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    }

    // Types the steps into the focused control of d, while d is open.
    void digita(QWidget* d, const std::vector<Passo>& passi) {
        for (const Passo& p : passi)
            for (int n = 0; n < p.volte; ++n) {
                ASSERT_TRUE(d->isVisible()) << "closed before the last key";
                QWidget* fuoco = QApplication::focusWidget();
                ASSERT_NE(fuoco, nullptr);
                ASSERT_EQ(fuoco->window(), d);
                if (p.premuto) {
                    auto* w = d->findChild<QWidget*>(QString::fromLatin1(p.premuto));
                    ASSERT_NE(w, nullptr) << p.premuto;
                    QTest::mousePress(w, Qt::LeftButton);
                    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(w->width() + 20, w->height() / 2));
                } else if (p.testo)
                    QTest::keyClicks(fuoco, QString::fromUtf8(p.testo));
                else
                    QTest::keyClick(fuoco, p.tasto, p.modificatori);
                QApplication::processEvents();
            }
    }

    // The name of the focused control, empty when d does not hold the focus.
    static QString fuoco_in(const QWidget* d) {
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
        {"opened with none chosen: the focus on English, which OK gives", 0, false, {}, true, "Option1_1", 0, false},
        {"none chosen: Space, Enter gives English", 0, false, {tasto(Qt::Key_Space), tasto(Qt::Key_Return)}, false,
         nullptr, 2, false},
        {"opened on a greyed-out choice: the focus on the first", 6, false, {}, true, "Option1_0", 6, false},
        {"Up x4 from Italian chooses German", 5, false, {tasto(Qt::Key_Up, 4)}, true, "Option1_0", 1, false},
        {"Up stops at the first", 2, false, {tasto(Qt::Key_Up, 3)}, true, "Option1_0", 1, false},
        {"Down past the greyed-out Custom: none", 4, false, {tasto(Qt::Key_Down, 3)}, true, "Option1_4", 5, false},
        {"Down to Custom where its file is", 5, true, {tasto(Qt::Key_Down)}, true, "Option1_5", 6, false},
        {"Right, Right, Left", 2, false,
         {tasto(Qt::Key_Right), tasto(Qt::Key_Right), tasto(Qt::Key_Left)}, true, "Option1_2", 3, false},
        {"none chosen: Down chooses from English", 0, false, {tasto(Qt::Key_Down, 2)}, true, "Option1_3", 4, false},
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
            // The focus frame shows, from the opening on, on the language
            // that OK gives (unless that one is greyed out).
            EXPECT_TRUE(d.testAttribute(Qt::WA_KeyboardFocusChange));
            const auto* opzione = qobject_cast<QRadioButton*>(QApplication::focusWidget());
            if (opzione && (c.lingua_dopo < 1 || d.Option1[c.lingua_dopo - 1]->isEnabled())) {
                EXPECT_TRUE(opzione->isChecked());
            }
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

// Escape from any control of a dialog whose one way out is its OK button:
// the warning sound once, the dialog open with the focus where it was,
// nothing chosen, stored or saved.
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
        {"chart options, on an option", [](Stato& st) { return new frmGraphOptions(st); }, {}, "QRadioButton"},
        {"chart options, on OK", [](Stato& st) { return new frmGraphOptions(st); }, {indietro()}, "QPushButton"},
        {"About, on OK", [](Stato& st) { return new frmAbout(st); }, {}, "QPushButton"},
        {"About, on License", [](Stato& st) { return new frmAbout(st); }, {tasto(Qt::Key_Tab)}, "QPushButton"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        s.lingua = 5;
        s.sistema_unita = 0;
        s.unita_scelte = {2, 1, 0, 0, 0};
        s.dati_utente = {};
        s.opzioni_grafico = {true, true};
        QFile::remove(percorso_default(s));
        // Some delete themselves once closed.
        QPointer<QDialog> d(c.apri(s));
        apri(d);
        digita(d, c.prima);
        QWidget* fuoco = QApplication::focusWidget();
        ASSERT_NE(fuoco, nullptr);
        ASSERT_STREQ(fuoco->metaObject()->className(), c.controllo);
        const QStringList prima = controlli(d);
        registrati.segnali = 0;
        QTest::keyClick(fuoco, Qt::Key_Escape);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(registrati.segnali, 1);
        if (!d || !d->isVisible()) {
            ADD_FAILURE() << "closed";
            continue;
        }
        EXPECT_EQ(QApplication::focusWidget(), fuoco);
        EXPECT_EQ(controlli(d), prima);
        EXPECT_EQ(s.lingua, 5);
        EXPECT_EQ(s.sistema_unita, 0);
        EXPECT_EQ(s.unita_scelte, (std::array<std::int16_t, 5>{2, 1, 0, 0, 0}));
        EXPECT_EQ(s.dati_utente[0], QString());
        EXPECT_EQ(s.opzioni_grafico.bilog, true);
        EXPECT_EQ(s.opzioni_grafico.totale, true);
        EXPECT_FALSE(impostazioniScritte());
        delete d;
    }
}

TEST_F(TastiDialoghi, UnitsOptionsAreOneGroupOfChoices) {
    // Option1_0 Metric, Option1_1 Imperial; "All units" ticked.
    struct Caso {
        const char* nome;
        std::int16_t sistema;  // chosen when the dialog opens
        std::vector<Passo> tasti;
        bool aperto;
        const char* fuoco;  // the focused control while it stays open
        std::int16_t sistema_dopo;  // the option chosen, and the system stored by OK
    };
    const Caso casi[] = {
        {"opened: the focus on Imperial, the chosen system", 1, {}, true, "Option1_1", 1},
        {"opened: the focus on Metric, the chosen system", 0, {}, true, "Option1_0", 0},
        {"Right chooses Imperial", 0, {tasto(Qt::Key_Right)}, true, "Option1_1", 1},
        {"Left chooses Metric", 1, {tasto(Qt::Key_Left)}, true, "Option1_0", 0},
        {"Up stops at Metric", 1, {tasto(Qt::Key_Up, 2)}, true, "Option1_0", 0},
        {"Right stops at Imperial", 1, {tasto(Qt::Key_Right, 2)}, true, "Option1_1", 1},
        {"Tab x3 from Imperial: back on it", 1, {tasto(Qt::Key_Tab, 3)}, true, "Option1_1", 1},
        {"Shift+Tab x3 from Imperial: back on it", 1, {indietro(), indietro(), indietro()}, true, "Option1_1", 1},
        {"a choice moves the group's stop", 1, {tasto(Qt::Key_Up), tasto(Qt::Key_Tab, 3)}, true, "Option1_0", 0},
        {"Tab x3, Left: Metric", 1, {tasto(Qt::Key_Tab, 3), tasto(Qt::Key_Left)}, true, "Option1_0", 0},
        {"Metric pressed, let go off it: Tab leaves, Shift+Tab is back on Imperial", 1,
         {premuto("Option1_0"), tasto(Qt::Key_Tab), indietro()}, true, "Option1_1", 1},
        {"Up, Enter: Metric", 1, {tasto(Qt::Key_Up), tasto(Qt::Key_Return)}, false, nullptr, 0},
        {"Right, keypad Enter: Imperial", 0, {tasto(Qt::Key_Right), invio_tastierino()}, false, nullptr, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        s.sistema_unita = c.sistema;
        s.primo_avvio = false;
        QFile::remove(percorso_default(s));
        frmUnitsData d(s);
        apri(&d);
        digita(&d, c.tasti);
        EXPECT_EQ(d.isVisible(), c.aperto);
        EXPECT_TRUE(d.Option1[static_cast<std::size_t>(c.sistema_dopo)]->isChecked());
        if (c.aperto) {
            EXPECT_EQ(fuoco_in(&d), QString::fromLatin1(c.fuoco));
            EXPECT_TRUE(d.testAttribute(Qt::WA_KeyboardFocusChange));
            EXPECT_EQ(s.sistema_unita, c.sistema);
            EXPECT_FALSE(impostazioniScritte());
        } else {
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(s.sistema_unita, c.sistema_dopo);
            EXPECT_EQ(s.unita_scelte, frmUnitsData::preimpostate(c.sistema_dopo));
            EXPECT_TRUE(impostazioniScritte());
        }
    }
}

// Each arrow key that chooses writes the choice at once, as a click does.
TEST_F(TastiDialoghi, ChartOptionsAreTwoGroupsOfChoices) {
    // Option1_0 Bilog, Option1_1 Linear; Option2_0 Total, Option2_1 Static.
    struct Caso {
        const char* nome;
        bool bilog, totale;  // chosen when the dialog opens
        std::vector<Passo> tasti;
        bool aperto;
        const char* fuoco;  // the focused control while it stays open
        bool bilog_dopo, totale_dopo;
        bool salvato;
    };
    const Caso casi[] = {
        {"opened: the focus on Linear, the chosen scale", false, false, {}, true, "Option1_1", false, false, false},
        {"Tab: on Static, the chosen pressure", false, false, {tasto(Qt::Key_Tab)}, true, "Option2_1", false, false,
         false},
        {"Tab x3: back on Linear", false, false, {tasto(Qt::Key_Tab, 3)}, true, "Option1_1", false, false, false},
        {"Shift+Tab x2: on Total, the chosen pressure", true, true, {indietro(), indietro()}, true, "Option2_0", true,
         true, false},
        {"Up chooses Bilog", false, false, {tasto(Qt::Key_Up)}, true, "Option1_0", true, false, true},
        {"Tab, Left chooses Total", false, false, {tasto(Qt::Key_Tab), tasto(Qt::Key_Left)}, true, "Option2_0", false,
         true, true},
        {"Tab, Right on Static: none", false, false, {tasto(Qt::Key_Tab), tasto(Qt::Key_Right)}, true, "Option2_1",
         false, false, false},
        {"Right on Bilog chooses Linear", true, true, {tasto(Qt::Key_Right)}, true, "Option1_1", false, true, true},
        {"Tab, Up, Enter: Total, closed", false, false, {tasto(Qt::Key_Tab), tasto(Qt::Key_Up), tasto(Qt::Key_Return)},
         false, nullptr, false, true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        s.opzioni_grafico.bilog = c.bilog;
        s.opzioni_grafico.totale = c.totale;
        QFile::remove(percorso_default(s));
        // It deletes itself when closed.
        QPointer<frmGraphOptions> d = new frmGraphOptions(s);
        apri(d);
        digita(d, c.tasti);
        EXPECT_EQ(d && d->isVisible(), c.aperto);
        EXPECT_EQ(s.opzioni_grafico.bilog, c.bilog_dopo);
        EXPECT_EQ(s.opzioni_grafico.totale, c.totale_dopo);
        EXPECT_EQ(impostazioniScritte(), c.salvato);
        if (c.salvato) {
            Stato letto;
            letto.cartella_programma = s.cartella_programma;
            EXPECT_TRUE(leggi_default(letto));
            EXPECT_EQ(letto.opzioni_grafico.bilog, c.bilog_dopo);
            EXPECT_EQ(letto.opzioni_grafico.totale, c.totale_dopo);
        }
        if (c.aperto) {
            ASSERT_TRUE(d);
            EXPECT_EQ(fuoco_in(d), QString::fromLatin1(c.fuoco));
            EXPECT_TRUE(d->testAttribute(Qt::WA_KeyboardFocusChange));
            EXPECT_TRUE(d->Option1[c.bilog_dopo ? 0 : 1]->isChecked());
            EXPECT_TRUE(d->Option2[c.totale_dopo ? 0 : 1]->isChecked());
        }
        delete d;
    }
}

// The subset dialog of the first start: no entry is chosen when it opens, and
// none shows as current (in the colour of the focus) while OK would answer
// that no subset is chosen; the first arrow key chooses an entry, which OK
// (Enter, its default button) takes. Two subsets, then "All fans".
TEST_F(TastiDialoghi, SubsetListShowsNoEntryThatOkWouldNotTake) {
    struct Caso {
        const char* nome;
        std::vector<Passo> tasti;
        bool aperto;
        int corrente;  // the list's current entry while it stays open, -1 none
        int messaggi;  // "Select subset" said
        std::int16_t subset;
    };
    const Caso casi[] = {
        {"opened: the focus on the list, no entry current", {}, true, -1, 0, -1},
        {"Enter at once: the message, still no entry current", {tasto(Qt::Key_Return)}, true, -1, 1, -1},
        {"Tab to OK and back: no entry current", {tasto(Qt::Key_Tab), indietro()}, true, -1, 0, -1},
        {"Down chooses the first, Enter takes it", {tasto(Qt::Key_Down), tasto(Qt::Key_Return)}, false, -1, 0, 0},
        {"Up chooses the first too", {tasto(Qt::Key_Up)}, true, 0, 0, -1},
        {"Down x3 chooses All fans, Enter takes it", {tasto(Qt::Key_Down, 3), tasto(Qt::Key_Return)}, false, -1, 0,
         10},
    };
    s.n_subset = 2;
    s.subsets[0] = std::make_shared<Subset>();
    s.subsets[1] = std::make_shared<Subset>();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        s.subset_corrente = -1;
        registrati.messaggi.clear();
        frmSubset d(s);
        ASSERT_EQ(d.lst_subsets->count(), 3);
        apri(&d);
        ASSERT_EQ(fuoco_in(&d), QStringLiteral("lst_subsets"));
        digita(&d, c.tasti);
        EXPECT_EQ(d.isVisible(), c.aperto);
        EXPECT_EQ(registrati.messaggi.size(), c.messaggi);
        EXPECT_EQ(s.subset_corrente, c.subset);
        if (!c.aperto) continue;
        // What shows as current is what is chosen.
        EXPECT_EQ(d.lst_subsets->currentRow(), c.corrente);
        const QList<QListWidgetItem*> scelte = d.lst_subsets->selectedItems();
        EXPECT_EQ(scelte.isEmpty() ? -1 : d.lst_subsets->row(scelte.first()), c.corrente);
    }
}

// The selection window's four pairs of options, as it loads: Static, Auto,
// Automatic and Ducted chosen. The keys start in a box clicked with the mouse.
TEST_F(TastiDialoghi, SelectionOptionsAreGroupsOfChoices) {
    inizializza_conversioni(s);
    nomi_unita(s);
    s.separatore_decimale = '.';
    struct Caso {
        const char* nome;
        const char* prima;  // an option clicked with the mouse before the window loads anew (a subset chosen)
        const char* da;     // the box clicked
        std::vector<Passo> tasti;
        const char* fuoco;
        const char* scelte;  // the chosen option of each group
    };
    const char* iniziali = "Press_opt_0 RO_opt_0 FCP_opt_0 Outlet_0";
    const Caso casi[] = {
        {"pressure: Shift+Tab enters on Static, the chosen one", nullptr, "MaskEdBox1_6", {indietro()}, "Press_opt_0",
         iniziali},
        {"pressure: Down chooses Total, Tab leaves", nullptr, "MaskEdBox1_1",
         {tasto(Qt::Key_Tab, 2), tasto(Qt::Key_Down), tasto(Qt::Key_Tab)}, "MaskEdBox1_6",
         "Press_opt_1 RO_opt_0 FCP_opt_0 Outlet_0"},
        {"density: Tab enters on Auto after the window loaded anew", "RO_opt_1", "MaskEdBox1_6", {tasto(Qt::Key_Tab)},
         "RO_opt_0", iniziali},
        {"density: Shift+Tab enters on Auto, the chosen one", nullptr, "MaskEdBox1_2", {indietro()}, "RO_opt_0",
         iniziali},
        {"density: Down chooses Fixed", nullptr, "MaskEdBox1_6", {tasto(Qt::Key_Tab), tasto(Qt::Key_Down)}, "RO_opt_1",
         "Press_opt_0 RO_opt_1 FCP_opt_0 Outlet_0"},
        {"density: Fixed, on to its box and back, Up: Auto", nullptr, "MaskEdBox1_6",
         {tasto(Qt::Key_Tab), tasto(Qt::Key_Right), tasto(Qt::Key_Tab), indietro(), tasto(Qt::Key_Up)}, "RO_opt_0",
         iniziali},
        {"power correction: Down chooses Custom, Tab goes to its box", nullptr, "MaskEdBox1_3",
         {tasto(Qt::Key_Tab, 2), tasto(Qt::Key_Down), tasto(Qt::Key_Tab)}, "MaskEdBox1_7",
         "Press_opt_0 RO_opt_0 FCP_opt_1 Outlet_0"},
        {"power correction: Custom, on to its box and back, Up: Automatic", nullptr, "MaskEdBox1_3",
         {tasto(Qt::Key_Tab, 2), tasto(Qt::Key_Right), tasto(Qt::Key_Tab), indietro(), tasto(Qt::Key_Up)},
         "FCP_opt_0", iniziali},
        {"outlet: Tab enters on Ducted after the window loaded anew", "Outlet_1", "MaskEdBox1_3",
         {tasto(Qt::Key_Tab, 3)}, "Outlet_0", iniziali},
        {"outlet: Down chooses Free", nullptr, "MaskEdBox1_3", {tasto(Qt::Key_Tab, 3), tasto(Qt::Key_Down)},
         "Outlet_1", "Press_opt_0 RO_opt_0 FCP_opt_0 Outlet_1"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        frmSelezione f(s);
        apri(&f);
        if (c.prima) {
            auto* opzione = f.findChild<QRadioButton*>(QString::fromLatin1(c.prima));
            ASSERT_NE(opzione, nullptr);
            QTest::mouseClick(opzione, Qt::LeftButton);
            ASSERT_TRUE(opzione->isChecked());
            f.ricarica();
        }
        auto* casella = f.findChild<QLineEdit*>(QString::fromLatin1(c.da));
        ASSERT_NE(casella, nullptr);
        QTest::mouseClick(casella, Qt::LeftButton);
        ASSERT_TRUE(casella->hasFocus());
        digita(&f, c.tasti);
        EXPECT_EQ(fuoco_in(&f), QString::fromLatin1(c.fuoco));
        QStringList scelte;
        for (const auto& gruppo : {f.Press_opt, f.RO_opt, f.FCP_opt, f.Outlet})
            for (const QRadioButton* opzione : gruppo)
                if (opzione->isChecked()) scelte << opzione->objectName();
        EXPECT_EQ(scelte.join(QLatin1Char(' ')), QString::fromLatin1(c.scelte));
        // The chosen option's own handler has run: Fixed opens the density
        // box and closes temperature and altitude, Custom opens its box.
        EXPECT_EQ(f.MaskEdBox1[4]->isEnabled(), f.RO_opt[1]->isChecked());
        EXPECT_EQ(f.MaskEdBox1[2]->isEnabled(), f.RO_opt[0]->isChecked());
        EXPECT_EQ(f.MaskEdBox1[7]->isEnabled(), f.FCP_opt[1]->isChecked());
    }
}

// The offer request's annexes: Option1_0 Yes, Option1_1 No, chosen when it
// opens. The keys start in the compiler's box, clicked with the mouse; Tab
// passes the four prescription boxes.
TEST_F(TastiDialoghi, OfferRequestAnnexesAreOneGroupOfChoices) {
    struct Caso {
        const char* nome;
        std::vector<Passo> tasti;
        const char* fuoco;
        const char* scelta;
    };
    const Caso casi[] = {
        {"Tab enters on No, the chosen one", {tasto(Qt::Key_Tab, 5)}, "Option1_1", "Option1_1"},
        {"Up chooses Yes", {tasto(Qt::Key_Tab, 5), tasto(Qt::Key_Up)}, "Option1_0", "Option1_0"},
        {"Left chooses Yes", {tasto(Qt::Key_Tab, 5), tasto(Qt::Key_Left)}, "Option1_0", "Option1_0"},
        {"Right on No: none", {tasto(Qt::Key_Tab, 5), tasto(Qt::Key_Right)}, "Option1_1", "Option1_1"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        frmOrdine f(s);
        apri(&f);
        QTest::mouseClick(f.Compilatore, Qt::LeftButton);
        ASSERT_TRUE(f.Compilatore->hasFocus());
        digita(&f, c.tasti);
        EXPECT_EQ(fuoco_in(&f), QString::fromLatin1(c.fuoco));
        const auto scelta = f.findChild<QRadioButton*>(QString::fromLatin1(c.scelta));
        ASSERT_NE(scelta, nullptr);
        EXPECT_TRUE(scelta->isChecked());
        // The printed request shows the same choice.
        EXPECT_EQ(f.dati_ordine().allegati[0].scelta, c.scelta == std::string_view("Option1_0"));
    }
}

}  // namespace
