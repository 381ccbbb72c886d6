// The main window's menus and subset switch, the settings dialogs, the
// subset choice, the About box, the archive versions and the information page.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>

#include <QImage>
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "AppQt.h"
#include "ArchiveFixture.h"
#include "Finestre.h"
#include "Global.h"
#include "Subset.h"
#include "Impostazioni.h"
#include "Libreria.h"
#include "Processo.h"
#include "MDIfrm.h"
#include "Servizi.h"
#include "ServiziDesktop.h"
#include "Testo1252.h"
#include "Versione.h"
#include "frmAbout.h"
#include "frmBrowser.h"
#include "frmGraphOptions.h"
#include "Avvio.h"
#include "frmLanguage.h"
#include "frmSubset.h"
#include "frmTesto.h"
#include "frmUnitsData.h"
#include "frmUserData.h"
#include "frm_griglia_about.h"

using namespace soffil;

namespace {

class Finestre : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::appQt();
        precedenti = impostaServizi(&registrati);
        s.cartella_programma = QString::fromStdString(cartella.path().string());
        s.cartella_archivi = QString::fromStdString(cartella.archive().string());
        s.lingua = 2;
        s.avvio_in_corso = false;
        carica_testi(2, versione::titolo, s.testi);
    }
    void TearDown() override { impostaServizi(precedenti); }

    bool impostazioniScritte() const { return QFileInfo::exists(percorso_default(s)); }
    void cancellaImpostazioni() { QFile::remove(percorso_default(s)); }
    Stato letto() {
        Stato l;
        l.cartella_programma = s.cartella_programma;
        EXPECT_TRUE(leggi_default(l));
        return l;
    }

    fixture::TempFolder cartella;
    Stato s;
    ServiziRegistrati registrati;
    Servizi* precedenti = nullptr;
};

TEST_F(Finestre, MainWindowCaptionAndMenus) {
    MDIfrm m(s);
    EXPECT_EQ(m.windowTitle(), QStringLiteral("ORVESTA Morsland - Soffil Ver. 3.3.0 - May 2, 2016"));
    EXPECT_EQ(m.mnu_File->title(), QStringLiteral("&File"));
    EXPECT_EQ(m.mnu_FileExit->text(), QStringLiteral("&Exit"));
    EXPECT_EQ(m.mnu_View->title(), QStringLiteral("&Open .."));
    EXPECT_EQ(m.mnu_Tools->title(), QStringLiteral("&Set-Up"));
    EXPECT_EQ(m.mnu_HelpAbout->text(), QStringLiteral("&about Soffil"));
    EXPECT_EQ(m.mnu_WebInfo->text(), QStringLiteral("&Info"));
    EXPECT_EQ(m.mnu_subsets_subset[10]->text(), QStringLiteral("All fans"));

    // A language change re-captions the menus; Info keeps its caption.
    frmLanguage lingua(s);
    lingua.Option1_Click(0);
    lingua.Command1_Click();
    Testi tedesco;
    carica_testi(1, versione::titolo, tedesco);
    EXPECT_EQ(m.mnu_Tools->title(), tedesco.testi_menu[20]);
    EXPECT_EQ(m.mnu_WebInfo->text(), QStringLiteral("&Info"));
    EXPECT_EQ(letto().lingua, 1);
}

// The words of a menu text as it shows them: its mnemonic's mark left out,
// "&&" one "&".
QString parole_menu(const QString& testo) {
    QString parole;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo[i] == QLatin1Char('&') && i + 1 < testo.size()) ++i;
        parole += testo[i];
    }
    return parole;
}

// Where the keys go in window m: its control with the focus, else the window.
QWidget* tasti_a(QWidget& m) {
    QWidget* f = QApplication::focusWidget();
    return f && f->window() == &m ? f : &m;
}

// In every language, the custom one included (a file whose menu texts mark
// the same letter twice in the bar and in a menu, as a translator may write
// them): Alt and a letter open one menu of the bar, the same one each time,
// and a letter gives one item of an open menu (the items of each menu, and
// the menus of the bar, mark letters of their own). Every text keeps its
// words, and a mark where it has one; every item marks a letter, one whose
// text marks none (Plot) too.
TEST_F(Finestre, EveryMenuMarksLettersOfItsOwnInEveryLanguage) {
    // A custom file: each label "Lnnn", but for the menus'.
    std::map<int, QString> menu_custom = {
        {22, "&Arquivo"}, {23, "&Sair"}, {24, "Configurar &impressora"}, {25, "Fechar &todas as janelas"},
        {26, "&Abrir .."}, {27, "&Catalogo"}, {28, "&Selecao"}, {29, "&Pedido"}, {30, "&Configuracao"},
        {31, "&Idioma"}, {32, "&Usuario"}, {33, "&Unidades"}, {36, "&Ajuda"}, {37, "&Sobre"},
        {38, "Grafico"}, {43, "&Subconjuntos"}};
    {
        QByteArray b;
        for (int item = 1; item <= kEtichetteCustom; ++item)
            b += (menu_custom.count(item) ? menu_custom[item] : QStringLiteral("L%1").arg(item, 3, 10, QLatin1Char('0')))
                     .toLatin1() +
                 "\r\n";
        QFile f(QDir(s.cartella_programma).filePath(QStringLiteral("orv_lang.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(b), b.size());
    }
    for (int lingua = 1; lingua <= 6; ++lingua) {
        SCOPED_TRACE(testing::Message() << "language " << lingua);
        carica_testi(2, versione::titolo, s.testi);
        if (lingua == kLinguaCustom) ASSERT_TRUE(carica_testi_custom(s.cartella_programma, s.testi).ok());
        else carica_testi(lingua, versione::titolo, s.testi);
        s.lingua = lingua;
        const Testi testi = s.testi;
        MDIfrm m(s);
        // Each menu of the bar and each item, with the text it has from the language.
        const TabellaTesti& t = testi.testi_menu;
        const std::pair<QAction*, QString> voci[] = {
            {m.mnu_File->menuAction(), t[0]}, {m.mnu_PrinterSet, t[2]},  {m.mnu_CloseAll, t[3]},
            {m.mnu_FileExit, t[1]},           {m.mnu_View->menuAction(), t[10]}, {m.mnu_Catalogo, t[11]},
            {m.mnu_Scelta, t[12]},            {m.mnu_Ordine, t[13]},     {m.mnu_Tools->menuAction(), t[20]},
            {m.mnu_Lingua, t[21]},            {m.mnu_units, t[23]},      {m.mnu_Utente, t[22]},
            {m.mnu_plot, t[33]},              {m.mnu_subsets->menuAction(), t[38]},
            {m.mnu_Help->menuAction(), t[30]}, {m.mnu_HelpAbout, t[31]}};
        for (const auto& [azione, testo] : voci) {
            // The built-in texts that mark a letter mark letters of their
            // own as they stand.
            if (lingua != kLinguaCustom && !QKeySequence::mnemonic(testo).isEmpty()) {
                EXPECT_EQ(azione->text().toStdString(), testo.toStdString());
            }
            EXPECT_EQ(parole_menu(azione->text()), parole_menu(testo)) << azione->objectName().toStdString();
            // Every item marks a letter, also one whose text marks none.
            EXPECT_FALSE(QKeySequence::mnemonic(azione->text()).isEmpty())
                << azione->objectName().toStdString() << ": " << testo.toStdString() << " shows as "
                << azione->text().toStdString() << ", marking no letter";
        }
        // The letters marked in the bar and in each menu, as Qt reads them.
        std::function<void(QWidget*)> guarda = [&](QWidget* menu) {
            std::map<QKeySequence, QString> lettere;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator() || !a->isVisible()) continue;
                if (a->menu()) guarda(a->menu());
                const QKeySequence lettera = QKeySequence::mnemonic(a->text());
                if (lettera.isEmpty()) continue;
                const auto [dove, nuova] = lettere.emplace(lettera, a->text());
                if (!nuova)
                    ADD_FAILURE() << "\"" << dove->second.toStdString() << "\" and \"" << a->text().toStdString()
                                  << "\" both mark " << lettera.toString().toStdString();
            }
        };
        guarda(m.menuBar());
        // Alt and each letter of the bar, twice: its own menu each time.
        m.show();
        m.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
        for (QAction* a : m.menuBar()->actions()) {
            const QKeySequence lettera = QKeySequence::mnemonic(a->text());
            if (lettera.isEmpty()) continue;
            for (int volta = 0; volta < 2; ++volta) {
                QTest::keyClick(tasti_a(m), static_cast<Qt::Key>(lettera[0].key()), Qt::AltModifier);
                QApplication::processEvents();
                QWidget* aperto = QApplication::activePopupWidget();
                EXPECT_EQ(aperto, a->menu()) << lettera.toString().toStdString() << ", time " << volta + 1 << ": "
                                             << (aperto ? aperto->objectName().toStdString() : "no menu")
                                             << " opened, not " << a->text().toStdString();
                while (QWidget* p = QApplication::activePopupWidget()) {
                    p->close();
                    QApplication::processEvents();
                }
                QTest::keyClick(tasti_a(m), Qt::Key_Escape);
            }
        }
    }
}

TEST_F(Finestre, SubsetMenuWithoutSubsetsAndTheSwitch) {
    s.n_subset = 0;
    s.subset_corrente = 5;
    s.n_serie = 2;
    s.lista_serie(1, 0) = 1;
    s.lista_serie(2, 0) = 1;
    MDIfrm m(s);
    EXPECT_EQ(s.subset_corrente, 0);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(m.mnu_subsets_subset[i]->isVisible()) << i;
    EXPECT_FALSE(m.mnu_subsets_subset[10]->isChecked());

    m.mnu_subsets_subset_Click(10);
    EXPECT_EQ(s.subset_corrente, 10);
    EXPECT_TRUE(m.mnu_subsets_subset[10]->isChecked());
    EXPECT_EQ(letto().subset_corrente, 10);
    EXPECT_EQ(s.lista_serie(1, 0).toInt(), 0);
    EXPECT_EQ(s.lista_serie(2, 0).toInt(), 0);
    EXPECT_TRUE(m.mnu_View->isEnabled());

    // The subset already in force: nothing happens, nothing is saved.
    cancellaImpostazioni();
    m.mnu_subsets_subset_Click(10);
    EXPECT_FALSE(impostazioniScritte());
}

// A subset's name shows in the menu as its file writes it: an "&" in it is
// no mnemonic, so its letter neither vanishes nor opens the item.
TEST_F(Finestre, ASubsetsNameShowsInTheMenuAsItsFileWritesIt) {
    const QString nomi[] = {QStringLiteral("R&D"), QStringLiteral("&Fans & co"), QStringLiteral("A&&B"),
                            QStringLiteral("Plain")};
    QDir(s.cartella_programma).mkpath(QStringLiteral("Orvesta_it/subsets"));
    for (int i = 0; i < 4; ++i) {
        QFile f(s.cartella_programma + QStringLiteral("/Orvesta_it/subsets/sub%1.txt").arg(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("L;EN;") + nomi[i].toLatin1() + "\r\nS;CBR-S\r\n");
    }
    carica_subset(s, s.cartella_programma);
    ASSERT_EQ(s.n_subset, 4);
    MDIfrm m(s);
    for (int i = 0; i < 4; ++i) {
        const QString nome = s.subsets[static_cast<std::size_t>(i)]->get_name(QStringLiteral("EN"));
        EXPECT_EQ(parole_menu(m.mnu_subsets_subset[i]->text()), nome) << nome.toStdString();
        EXPECT_EQ(QKeySequence::mnemonic(m.mnu_subsets_subset[i]->text()), QKeySequence()) << nome.toStdString();
    }
}

TEST_F(Finestre, LanguageDialog) {
    // The same language again: no texts, no save.
    {
        frmLanguage f(s);
        EXPECT_TRUE(f.Option1[1]->isChecked());
        EXPECT_FALSE(f.Option1[5]->isEnabled());
        f.Option1_Click(5);  // greyed out: no effect
        f.Option1_Click(3);
        f.Option1_Click(1);
        f.Command1_Click();
        EXPECT_EQ(s.lingua, 2);
        EXPECT_FALSE(impostazioniScritte());
    }
    // During start-up OK builds nothing and writes nothing.
    {
        s.avvio_in_corso = true;
        frmLanguage f(s);
        f.Option1_Click(2);
        f.Command1_Click();
        EXPECT_EQ(s.lingua, 3);
        EXPECT_EQ(s.testi.testi_menu[0], QStringLiteral("&File"));
        EXPECT_FALSE(impostazioniScritte());
    }
}

// Qt's own dialogs (printer, page set-up, file save, the standard buttons)
// speak the language chosen, at the start and after each change while the
// program runs; English and the custom language take Qt's English.
TEST_F(Finestre, QtsOwnDialogsSpeakTheChosenLanguage) {
    struct Caso {
        int lingua;
        const char *stampa, *annulla, *salva;
    };
    // The last English, as the other tests expect Qt.
    const Caso casi[] = {{3, "Imprimir", "Cancelar", "Guardar como"}, {4, "Imprimer", "Annuler", "Enregistrer sous"},
                         {6, "Print", "Cancel", "Save As"},           {1, "Drucken", "Abbrechen", "Speichern unter"},
                         {5, "Stampa", "Annulla", "Salva come"},      {2, "Print", "Cancel", "Save As"}};
    // At the start: the texts of the saved language are built.
    s.lingua = 4;
    ASSERT_TRUE(costruisci_testi(s));
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Imprimer"));
    // While it runs: the language dialog.
    s.lingua_custom_presente = false;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.lingua);
        frmLanguage f(s);
        f.Option1[c.lingua - 1]->setEnabled(true);  // the custom language stands on English when its file is gone
        f.Option1_Click(c.lingua - 1);
        f.Command1_Click();
        ASSERT_EQ(s.lingua, c.lingua);
        EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QString::fromUtf8(c.stampa));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.annulla));
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QString::fromUtf8(c.salva));
    }
}

TEST_F(Finestre, LanguageDialogCustomFile) {
    // A label per line, "Lnnn"; the damaged files end early.
    const auto file_di = [](int n) {
        QByteArray b;
        for (int item = 1; item <= n; ++item) b += QStringLiteral("L%1\r\n").arg(item, 3, 10, QLatin1Char('0')).toLatin1();
        return b;
    };
    const auto scrivi = [&](const QByteArray& contenuto) {
        QFile f(QDir(s.cartella_programma).filePath(QStringLiteral("orv_lang.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(contenuto), contenuto.size());
    };
    const auto scegli_custom = [&] {
        frmLanguage f(s);
        ASSERT_TRUE(f.Option1[5]->isEnabled());
        f.Option1_Click(5);
        f.Command1_Click();
    };
    s.lingua_custom_presente = true;
    const Testi inglese = s.testi;

    // Damaged (too few labels), emptied, or gone since start-up: reported,
    // English stays and nothing is saved.
    const struct {
        const char* nome;
        bool presente;
        QByteArray contenuto;
    } guasti[] = {{"three labels", true, file_di(3)}, {"empty", true, {}}, {"gone", false, {}}};
    for (const auto& g : guasti) {
        QFile::remove(QDir(s.cartella_programma).filePath(QStringLiteral("orv_lang.ini")));
        if (g.presente) scrivi(g.contenuto);
        registrati.messaggi.clear();
        scegli_custom();
        ASSERT_EQ(registrati.messaggi.size(), 1) << g.nome;
        EXPECT_EQ(registrati.messaggi[0].titolo, QStringLiteral("Error")) << g.nome;
        EXPECT_EQ(s.lingua, 2) << g.nome;
        EXPECT_EQ(s.testi.testi_menu[0], inglese.testi_menu[0]) << g.nome;
        EXPECT_EQ(s.testi.titolo_avviso, inglese.titolo_avviso) << g.nome;
        EXPECT_FALSE(impostazioniScritte()) << g.nome;
    }

    // A sound file: its labels, English under the entries it has no label for.
    scrivi(file_di(401));
    registrati.messaggi.clear();
    scegli_custom();
    EXPECT_TRUE(registrati.messaggi.isEmpty());
    EXPECT_EQ(s.lingua, 6);
    EXPECT_EQ(s.testi.titolo_avviso, QStringLiteral("L001"));
    EXPECT_EQ(s.testi.testi_menu[0], QStringLiteral("L022"));
    EXPECT_FALSE(s.testi.testi_catalogo[13].isEmpty());
    EXPECT_EQ(s.testi.testi_catalogo[13], inglese.testi_catalogo[13]);
    EXPECT_TRUE(impostazioniScritte());
    EXPECT_EQ(letto().lingua, 6);

    // Back to German from the custom language, then a damaged file keeps German.
    {
        frmLanguage f(s);
        f.Option1_Click(0);
        f.Command1_Click();
    }
    const QString tedesco = s.testi.testi_menu[0];
    EXPECT_NE(tedesco, QStringLiteral("L022"));
    scrivi(file_di(10));
    scegli_custom();
    EXPECT_EQ(s.lingua, 1);
    EXPECT_EQ(s.testi.testi_menu[0], tedesco);
    EXPECT_EQ(letto().lingua, 1);
}

TEST_F(Finestre, UserDataAreTrimmedAndSaved) {
    s.dati_utente[1] = QStringLiteral("Old Name");
    frmUserData f(s);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("User Data"));
    EXPECT_EQ(f.Label1[9]->text(), QStringLiteral("E-mail"));
    EXPECT_EQ(f.testo(1), QStringLiteral("Old Name"));
    f.impostaTesto(0, QStringLiteral("   Acme  "));
    f.impostaTesto(1, QString());
    f.impostaTesto(2, QStringLiteral("Line one\nLine two  "));
    f.Command1_Click();
    EXPECT_EQ(s.dati_utente[0], QStringLiteral("Acme"));
    EXPECT_EQ(s.dati_utente[1], QString());
    EXPECT_EQ(s.dati_utente[2], QStringLiteral("Line one\r\nLine two"));
    EXPECT_EQ(senzaBlanchiFinali(letto().dati_utente[0]), QStringLiteral("Acme"));
}

TEST_F(Finestre, UnitsDialogLater) {
    struct Caso { bool tutte; int opzione; std::int16_t sistema; std::array<std::int16_t, 5> unita; };
    const Caso casi[] = {
        {false, 1, 0, {2, 1, 0, 0, 0}},  // "All units" cleared: nothing changes
        {true, 1, 1, {3, 3, 1, 1, 1}},
        {true, 0, 0, {0, 0, 0, 0, 0}},   // same system: back to its presets
    };
    for (const Caso& c : casi) {
        s.sistema_unita = 0;
        s.unita_scelte = {2, 1, 0, 0, 0};
        cancellaImpostazioni();
        frmUnitsData f(s);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Default Units"));
        EXPECT_EQ(f.Option1[0]->text(), QStringLiteral("Metric units"));
        EXPECT_TRUE(f.chk_all->isEnabled());
        f.chk_all->setChecked(c.tutte);
        f.Option1_Click(c.opzione);
        f.Command1_Click();
        EXPECT_EQ(s.sistema_unita, c.sistema);
        EXPECT_EQ(s.unita_scelte, c.unita);
        EXPECT_EQ(s.unita_imperiali, c.sistema == 1);
        EXPECT_TRUE(impostazioniScritte());
        EXPECT_TRUE(s.opzioni_grafico.bilog);  // chart options change only on the first start
    }
}

// The language, units, user-data, chart-options and About dialogs have one
// way out, their own button. A window manager may draw close, minimise and maximise buttons on
// any title bar it draws (openbox does, whatever the window asks), so these
// dialogs ask for no title bar at all and show their title in a caption bar
// of their own, by which they move. A close request (Alt+F4) is refused with
// the warning sound and leaves the focus on the dialog's button, which still
// closes it. In three languages, the units dialog also on the first start.
TEST_F(Finestre, DialogsWithOneWayOutShowNoTitleBarButton) {
    struct Caso {
        const char* nome;
        std::function<QDialog*(Stato&)> apri;
        std::function<QAbstractButton*(QDialog*)> pulsante;
        bool primo_avvio;
    };
    const Caso casi[] = {
        {"language", [](Stato& st) { return new frmLanguage(st); },
         [](QDialog* d) { return static_cast<frmLanguage*>(d)->Command1; }, false},
        {"units", [](Stato& st) { return new frmUnitsData(st); },
         [](QDialog* d) { return static_cast<frmUnitsData*>(d)->Command1; }, false},
        {"units, first start", [](Stato& st) { return new frmUnitsData(st); },
         [](QDialog* d) { return static_cast<frmUnitsData*>(d)->Command1; }, true},
        {"user data", [](Stato& st) { return new frmUserData(st); },
         [](QDialog* d) { return static_cast<frmUserData*>(d)->Command1; }, false},
        {"chart options", [](Stato& st) { return new frmGraphOptions(st); },
         [](QDialog* d) { return static_cast<frmGraphOptions*>(d)->Command1; }, false},
        {"About", [](Stato& st) { return new frmAbout(st); },
         [](QDialog* d) { return static_cast<frmAbout*>(d)->ExitButton; }, false},
    };
    for (const int lingua : {2, 1, 5}) {
        carica_testi(lingua, versione::titolo, s.testi);
        s.lingua = static_cast<std::int16_t>(lingua);
        for (const Caso& c : casi) {
            SCOPED_TRACE(testing::Message() << "language " << lingua << ", " << c.nome);
            s.primo_avvio = c.primo_avvio;
            // Some delete themselves once closed.
            QPointer<QDialog> d(c.apri(s));
            QAbstractButton* ok = c.pulsante(d);
            centra_form(d);
            d->show();
            QApplication::processEvents();

            const Qt::WindowFlags f = d->windowFlags();
            EXPECT_TRUE(f.testFlag(Qt::CustomizeWindowHint));
            for (const auto& [suggerimento, nome] :
                 {std::pair{Qt::WindowTitleHint, "title bar"}, std::pair{Qt::WindowSystemMenuHint, "window menu"},
                  std::pair{Qt::WindowCloseButtonHint, "close button"},
                  std::pair{Qt::WindowMinimizeButtonHint, "minimise button"},
                  std::pair{Qt::WindowMaximizeButtonHint, "maximise button"}})
                EXPECT_FALSE(f.testFlag(suggerimento)) << "asks the window manager for a " << nome;

            // Its own caption bar: across the top, the title whole, above the content.
            auto* barra = d->findChild<QWidget*>(QStringLiteral("barra_titolo"), Qt::FindDirectChildrenOnly);
            if (!barra) {
                ADD_FAILURE() << "no caption bar of its own";
                delete d;
                continue;
            }
            EXPECT_TRUE(barra->isVisible());
            EXPECT_LE(barra->y(), 1);
            EXPECT_GE(barra->width(), d->width() - 2);
            auto* titolo = barra->findChild<QLabel*>(QStringLiteral("testo_titolo"));
            ASSERT_NE(titolo, nullptr);
            EXPECT_EQ(titolo->text(), d->windowTitle());
            EXPECT_GE(titolo->width(), titolo->fontMetrics().horizontalAdvance(titolo->text()));
            for (QWidget* w : d->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (w == barra || !w->isVisible()) continue;
                EXPECT_GE(w->y(), barra->geometry().bottom() + 1) << w->objectName().toStdString();
            }

            // A drag on the bar moves the dialog.
            const QPoint prima = d->pos();
            const auto topo = [&](QEvent::Type tipo, QPoint p, Qt::MouseButton b, Qt::MouseButtons premuti) {
                QMouseEvent e(tipo, p, barra->mapToGlobal(p), b, premuti, Qt::NoModifier);
                QApplication::sendEvent(barra, &e);
            };
            const QPoint presa(barra->width() / 2, barra->height() / 2);
            topo(QEvent::MouseButtonPress, presa, Qt::LeftButton, Qt::LeftButton);
            topo(QEvent::MouseMove, presa + QPoint(-30, 25), Qt::NoButton, Qt::LeftButton);
            topo(QEvent::MouseButtonRelease, presa + QPoint(-30, 25), Qt::LeftButton, Qt::NoButton);
            EXPECT_EQ(d->pos(), prima + QPoint(-30, 25));

            // Alt+F4 or a close box the manager drew all the same, as the
            // window manager's request reaches the window: refused.
            ok->clearFocus();
            const int segnali = registrati.segnali;
            QCloseEvent richiesta;
            QSpontaneKeyEvent::setSpontaneous(&richiesta);
            qApp->notify(d, &richiesta);
            EXPECT_FALSE(richiesta.isAccepted());
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(d && d->isVisible()) << "closed";
            EXPECT_EQ(registrati.segnali, segnali + 1);
            EXPECT_EQ(d->focusWidget(), ok);

            // Its button is the way out.
            int esito = -1;
            QObject::connect(d, &QDialog::finished, [&esito](int r) { esito = r; });
            ok->click();
            QApplication::processEvents();
            EXPECT_TRUE(!d || !d->isVisible());
            EXPECT_EQ(esito, QDialog::Accepted);
            delete d;
        }
    }
    s.primo_avvio = false;
}

TEST_F(Finestre, UnitsDialogFirstStartShowsDesignCaptions) {
    s.primo_avvio = true;
    carica_testi(1, versione::titolo, s.testi);
    frmUnitsData f(s);
    EXPECT_EQ(f.Option1[1]->text(), QStringLiteral("Imperial Units"));
    EXPECT_TRUE(f.Option1[0]->isChecked());
    EXPECT_FALSE(f.chk_all->isEnabled());
    f.Command1_Click();
    EXPECT_EQ(s.sistema_unita, 0);
    EXPECT_TRUE(s.opzioni_grafico.totale);
    EXPECT_FALSE(impostazioniScritte());
}

TEST_F(Finestre, ChartOptionsSaveAtEveryClick) {
    frmGraphOptions* f = new frmGraphOptions(s);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Plot"));
    EXPECT_TRUE(f->Option1[0]->isChecked());
    EXPECT_FALSE(impostazioniScritte());
    f->Option1_Click(1);
    EXPECT_FALSE(letto().opzioni_grafico.bilog);
    EXPECT_TRUE(letto().opzioni_grafico.totale);
    f->Option2_Click(1);
    EXPECT_FALSE(letto().opzioni_grafico.totale);
    f->Option1_Click(0);
    EXPECT_TRUE(letto().opzioni_grafico.bilog);
    f->Command1_Click();
}

TEST_F(Finestre, SubsetDialogNeedsAChoice) {
    s.n_subset = 0;
    s.subset_corrente = 0;
    frmSubset f(s);
    ASSERT_EQ(f.lst_subsets->count(), 1);
    EXPECT_EQ(f.lst_subsets->item(0)->text(), QStringLiteral("All fans"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Subsets"));
    f.p_ok_Click();
    ASSERT_EQ(registrati.messaggi.size(), 1);
    EXPECT_EQ(registrati.messaggi[0].testo, QStringLiteral("Select subset"));
    EXPECT_EQ(registrati.messaggi[0].titolo, QStringLiteral("Soffil"));
    EXPECT_EQ(f.result(), 0);
    f.lst_subsets->setCurrentRow(0);
    f.lst_subsets_DblClick();
    EXPECT_EQ(s.subset_corrente, 10);
    EXPECT_FALSE(impostazioniScritte());
}

TEST(About, CaptionWithoutItsFirstAmpersand) {
    const std::pair<const char*, const char*> casi[] = {
        {"&about Soffil", "about Soffil"}, {"\xC3\x9C" "ber S&offil", "\xC3\x9C" "ber Soffil"},
        {"\xC3\xA0 propos de", "\xC3\xA0 propos de"}, {"A&&B", "A&B"}};
    for (const auto& [menu, atteso] : casi)
        EXPECT_EQ(frmAbout::titolo_da_menu(QString::fromUtf8(menu)), QString::fromUtf8(atteso)) << menu;
}

TEST(VersioniArchivi, LinesAndFieldsToColumns) {
    const auto v = analizza_versioni(QStringLiteral(
        "Orvesta 4.1.2\r\nCBR-S, PRD 1.0, ACS 1.1, DAT 2.0\r\nCBR-HT,PRD 3\r\nX,a,b,c,five\r\nToo many archives!\r\n"));
    ASSERT_TRUE(v.valido);
    EXPECT_EQ(v.nome_libreria, QStringLiteral("orvesta.dll"));
    EXPECT_EQ(v.versione_libreria, QStringLiteral("4.1.2"));
    ASSERT_EQ(v.righe.size(), 4u);
    EXPECT_EQ(v.righe[0], (std::array<QString, 4>{"CBR-S", "DAT 2.0", "PRD 1.0", "ACS 1.1"}));
    EXPECT_EQ(v.righe[1], (std::array<QString, 4>{"CBR-HT", "", "PRD 3", ""}));
    EXPECT_EQ(v.righe[2], (std::array<QString, 4>{"X", "five", "a", "b"}));
    EXPECT_EQ(v.righe[3], (std::array<QString, 4>{"Too many archives!", "", "", ""}));

    const auto mancante = analizza_versioni(QStringLiteral("INI file not found!\r\n"));
    EXPECT_EQ(mancante.nome_libreria, QStringLiteral("ini.dll"));
    EXPECT_EQ(mancante.versione_libreria, QStringLiteral("file not found!"));
    EXPECT_TRUE(mancante.righe.empty());

    // Damaged texts: lone CR or LF, empty lines, no final line end, a trailing comma.
    const auto rotta = analizza_versioni(QStringLiteral("Orvesta\rA,B,\n\n\r\nC"));
    EXPECT_EQ(rotta.nome_libreria, QStringLiteral("orvesta.dll"));
    EXPECT_EQ(rotta.versione_libreria, QString());
    ASSERT_EQ(rotta.righe.size(), 2u);
    EXPECT_EQ(rotta.righe[0], (std::array<QString, 4>{"A", "", "B", ""}));

    EXPECT_FALSE(analizza_versioni(QStringLiteral("   ")).valido);
    EXPECT_FALSE(analizza_versioni(QString(QChar(u'\0')) + QStringLiteral("Orvesta 1")).valido);
}

TEST_F(Finestre, ArchiveVersionsWindowAndCopy) {
    s.buffer_dll.clear();
    {
        frm_griglia_about vuota(s);
        ASSERT_EQ(registrati.messaggi.size(), 1);
        EXPECT_EQ(registrati.messaggi[0].titolo, QStringLiteral("ERRORE"));
        EXPECT_EQ(vuota.Etichetta_2->text(), QString());
    }
    const QString versioni = QStringLiteral("Orvesta 4.1\r\nCBR-S,PRD 1,ACS 2,DAT 3\r\n");
    s.buffer_dll = versioni + QChar(u'\0') + QString(40, QLatin1Char(' '));
    frm_griglia_about f(s);
    EXPECT_EQ(f.Etichetta_1->text(), QStringLiteral("Soffil   Ver.  3.3.0  - Build   May 2, 2016"));
    EXPECT_EQ(f.Etichetta_2->text(), QStringLiteral("orvesta.dll"));
    ASSERT_EQ(f.FlexGrid_1->rowCount(), 1);
    EXPECT_EQ(f.FlexGrid_1->item(0, 1)->text(), QStringLiteral("DAT 3"));
    EXPECT_EQ(f.FlexGrid_1->horizontalHeaderItem(3)->text(), QStringLiteral("Accessories codes"));
    // Every column is at least as wide as its widest text.
    const QFontMetrics misura(f.FlexGrid_1->font());
    EXPECT_GE(f.FlexGrid_1->columnWidth(1), misura.horizontalAdvance(QStringLiteral("Performance data")));
    f.Bottone_2_Click();
    EXPECT_EQ(registrati.appunti, f.Etichetta_1->text() + QStringLiteral("\r\n") + versioni);
}

// The About box's Arch data runs the archive-versions window as every modal
// window runs, through the services (where tests answer for the user).
TEST_F(Finestre, ArchiveDataOpensItsWindowThroughTheServices) {
    QStringList aperti;
    registrati.rispostaModale = [&aperti](QDialog* d) {
        aperti << d->objectName();
        return 0;
    };
    frmAbout about(s);
    // A window run past the services would wait for the user: it is closed.
    QTimer::singleShot(0, [] {
        if (QWidget* modale = QApplication::activeModalWidget()) modale->close();
    });
    about.Command2_Click();
    EXPECT_EQ(aperti.join(QLatin1Char(',')).toStdString(), "frm_griglia_about");
}

TEST(VersioniArchivi, TheLibraryListsEveryDemoSeries) {
    fixture::appQt();
    const QString cartella = QStringLiteral(SOFFIL_BIN_DIR);
    Libreria::istanza().impostaCartella(cartella);
    QDir::setCurrent(cartella);
    auto routine = ORV_ROUTINE(GET_ARC_VERSION);
    ASSERT_NE(routine, nullptr);
    std::vector<char> testo(20001, '\0');
    const std::int16_t lingua = 2;
    routine(&lingua, testo.data());
    const auto v = analizza_versioni(da1252(testo.data(), static_cast<qsizetype>(std::strlen(testo.data()))));
    ASSERT_TRUE(v.valido);

    QFile elenco(cartella + QStringLiteral("/Orvesta_it/ORV_INI.INI"));
    ASSERT_TRUE(elenco.open(QIODevice::ReadOnly));
    QStringList serie;
    for (const QByteArray& riga : elenco.readAll().split('\n'))
        if (!riga.trimmed().isEmpty()) serie << QString::fromLatin1(riga.trimmed());
    ASSERT_EQ(v.righe.size(), static_cast<std::size_t>(serie.size()));
    for (std::size_t i = 0; i < v.righe.size(); ++i) {
        EXPECT_TRUE(v.righe[i][1].startsWith(QStringLiteral("DAT"))) << v.righe[i][1].toStdString();
        EXPECT_TRUE(v.righe[i][2].startsWith(QStringLiteral("PRD")));
    }
}

// Pages and what they show are read only as regular files inside the Info
// folder: a link to a FIFO (which would block the page for ever), a link out
// of the folder or to a device shows nothing, and the page in view stays.
TEST_F(Finestre, InformationPageReadsOnlyRegularFilesInside) {
    const auto info = cartella.archive() / "Info";
    const auto fuori = cartella.path() / "outside";
    std::filesystem::create_directories(info);
    std::filesystem::create_directories(fuori);
    auto scrivi = [](const std::filesystem::path& p, const char* t) { std::ofstream(p) << t; };
    scrivi(info / "index.html", "<html><body>Start page <img src='fifo.png'></body></html>");
    scrivi(fuori / "other.html", "<html><body>outside page</body></html>");
    ASSERT_EQ(::mkfifo((fuori / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((info / "plain fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(fuori / "fifo", info / "fifo.html");
    std::filesystem::create_symlink(fuori / "fifo", info / "fifo.png");
    std::filesystem::create_symlink("plain fifo", info / "inner fifo.html");
    std::filesystem::create_symlink(fuori / "other.html", info / "other.html");
    std::filesystem::create_symlink("/dev/zero", info / "zero.html");
    frmBrowser f(s);
    BrowserConfinato* b = f.brwWebBrowser;
    ASSERT_TRUE(b->toPlainText().contains(QStringLiteral("Start page")));
    for (const char* pagina : {"fifo.html", "inner%20fifo.html", "other.html", "zero.html"}) {
        SCOPED_TRACE(pagina);
        const QUrl url(QString::fromLatin1(pagina));
        EXPECT_TRUE(b->loadResource(QTextDocument::HtmlResource, url).toByteArray().isEmpty());
        b->segui(url);
        EXPECT_TRUE(b->toPlainText().contains(QStringLiteral("Start page")));
        EXPECT_FALSE(b->toPlainText().contains(QStringLiteral("outside page")));
    }
    EXPECT_EQ(b->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("fifo.png"))).toByteArray(), QByteArray());
    EXPECT_EQ(registrati.messaggi.size(), 4);  // each refusal said
}

// The pictures of a page come from the Info folder only: one refused, or one
// that cannot be decoded, is never looked up elsewhere by its name (beside
// the Info folder, in the current folder), neither as the page is drawn nor
// when its document asks for it.
TEST_F(Finestre, InformationPagePicturesComeOnlyFromInside) {
    const auto info = cartella.archive() / "Info";
    std::filesystem::create_directories(info);
    QImage rossa(7, 7, QImage::Format_RGB32);
    rossa.fill(Qt::red);
    ASSERT_TRUE(rossa.save(QString::fromStdString((cartella.archive() / "outside.png").string())));
    ASSERT_TRUE(rossa.save(QString::fromStdString((cartella.path() / "damaged.png").string())));
    std::ofstream(info / "damaged.png") << "no picture";
    std::ofstream(info / "index.html") << "<html><body><img src='../outside.png'><img src='damaged.png'></body></html>";
    const QString corrente = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(cartella.path().string()));
    {
        frmBrowser f(s);
        f.resize(400, 300);
        const QImage vista = f.grab().toImage();
        int rossi = 0;
        for (int y = 0; y < vista.height(); ++y)
            for (int x = 0; x < vista.width(); ++x) rossi += vista.pixel(x, y) == qRgb(255, 0, 0);
        EXPECT_EQ(rossi, 0);
        for (const char* nome : {"../outside.png", "damaged.png"}) {
            SCOPED_TRACE(nome);
            const QVariant dato =
                f.brwWebBrowser->document()->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(nome)));
            const QImage immagine = dato.userType() == QMetaType::QByteArray ? QImage::fromData(dato.toByteArray())
                                                                              : qvariant_cast<QImage>(dato);
            EXPECT_NE(immagine.size(), QSize(7, 7));
        }
    }
    QDir::setCurrent(corrente);
}

// The licence is shown from a regular file of the archive folder only: a
// link to a FIFO (which would block for ever) or out of the folder shows no
// window.
TEST_F(Finestre, LicenceOnlyFromARegularFileInside) {
    const auto eula = cartella.archive() / "eula.txt";
    const auto fuori = cartella.path() / "outside.txt";
    std::ofstream(fuori) << "not the licence";
    ASSERT_EQ(::mkfifo((cartella.path() / "fifo").c_str(), 0600), 0);
    const auto finestre = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmTesto") && !w->testAttribute(Qt::WA_WState_Hidden)) ++n;
        return n;
    };
    struct Caso {
        const char* nome;
        std::function<void()> crea;
        bool mostrata;
    };
    const Caso casi[] = {
        {"plain file", [&] { std::ofstream(eula) << "Licence text"; }, true},
        {"FIFO link", [&] { std::filesystem::create_symlink(cartella.path() / "fifo", eula); }, false},
        {"link out", [&] { std::filesystem::create_symlink(fuori, eula); }, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::filesystem::remove(eula);
        c.crea();
        const int prima = finestre();
        mostra_licenza(s.cartella_programma);
        EXPECT_EQ(finestre() - prima, c.mostrata ? 1 : 0);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmTesto")) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Every link of the information pages leads to a page, or to a message that
// says what happened: a page that does not exist (named), a link that leads
// outside the Info folder, a page that cannot be read with the reason. Pages
// of a sub-folder link up to the Info folder and to each other; letter case
// is ignored as everywhere in the archive folder.
TEST_F(Finestre, InformationPageLinksShowThePageOrSayWhatHappened) {
    const auto info = cartella.archive() / "Info";
    const auto fuori = cartella.path() / "outside";
    std::filesystem::create_directories(info / "sub");
    std::filesystem::create_directories(fuori);
    auto scrivi = [](const std::filesystem::path& p, const char* t) { std::ofstream(p) << t; };
    scrivi(info / "index.html", "<html><body>Start page</body></html>");
    scrivi(info / "b.html", "<html><body>Page B</body></html>");
    scrivi(info / "sub" / "a.html", "<html><body>Page A</body></html>");
    scrivi(info / "sub" / "c.html", "<html><body>Page C</body></html>");
    scrivi(cartella.archive() / "secret.html", "<html><body>secret</body></html>");
    scrivi(fuori / "other.html", "<html><body>outside page</body></html>");
    std::filesystem::create_symlink(fuori / "other.html", info / "out.html");
    std::filesystem::create_directory_symlink(fuori, info / "outfolder");
    std::filesystem::create_symlink("loop.html", info / "loop.html");
    ASSERT_EQ(::mkfifo((info / "fifo.html").c_str(), 0600), 0);
    const QString radice = QString::fromStdString(info.string());

    frmBrowser f(s);
    BrowserConfinato* b = f.brwWebBrowser;
    ASSERT_TRUE(b->toPlainText().contains(QStringLiteral("Start page")));
    const QString fuoriInfo = QStringLiteral("This link leads outside the information pages and is not opened:\r\n");
    const QString illeggibile = QStringLiteral("This information page cannot be read:\r\n%1\r\nReason: %2");
    struct Caso {
        const char* da;    // the page the link is on, below Info
        const char* link;
        const char* pagina;  // the page it shows, or
        QString messaggio;   // what it says
    };
    const Caso casi[] = {
        {"index.html", "b.html", "Page B", {}},
        {"index.html", "sub/a.html", "Page A", {}},
        {"index.html", "SUB/A.HTML", "Page A", {}},
        {"sub/a.html", "c.html", "Page C", {}},
        {"sub/a.html", "../b.html", "Page B", {}},
        {"sub/a.html", "../B.html#top", "Page B", {}},
        {"sub/c.html", "../sub/a.html", "Page A", {}},
        {"index.html", "missing.html", nullptr,
         QStringLiteral("This information page does not exist:\r\n") + radice + "/missing.html"},
        {"sub/a.html", "missing.html", nullptr,
         QStringLiteral("This information page does not exist:\r\n") + radice + "/sub/missing.html"},
        {"sub/a.html", "../../secret.html", nullptr,
         fuoriInfo + QString::fromStdString(cartella.archive().string()) + "/secret.html"},
        {"index.html", "../../outside/other.html", nullptr,
         fuoriInfo + QString::fromStdString((fuori / "other.html").string())},
        {"index.html", "/etc/passwd", nullptr, fuoriInfo + "/etc/passwd"},
        {"index.html", "out.html", nullptr, fuoriInfo + radice + "/out.html"},
        {"index.html", "outfolder/other.html", nullptr, fuoriInfo + radice + "/outfolder/other.html"},
        {"index.html", "ftp://example.com/x.html", nullptr, fuoriInfo + "ftp://example.com/x.html"},
        {"index.html", "fifo.html", nullptr,
         illeggibile.arg(radice + "/fifo.html", "it is no file (it is a FIFO, a device or a socket)")},
        {"index.html", "sub", nullptr, illeggibile.arg(radice + "/sub", "it is a folder")},
        {"index.html", "loop.html", nullptr,
         illeggibile.arg(radice + "/loop.html", QString::fromLocal8Bit(std::strerror(ELOOP)))},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.da) + " -> " + c.link);
        b->setSource(QUrl::fromLocalFile(radice + '/' + QString::fromLatin1(c.da)));
        const QString prima = b->toPlainText();
        registrati.messaggi.clear();
        b->segui(QUrl(QString::fromLatin1(c.link)));
        if (c.pagina) {
            EXPECT_TRUE(registrati.messaggi.isEmpty());
            EXPECT_EQ(b->toPlainText().toStdString(), c.pagina);
        } else {
            ASSERT_EQ(registrati.messaggi.size(), 1);
            EXPECT_EQ(registrati.messaggi[0].testo.toStdString(), c.messaggio.toStdString());
            EXPECT_EQ(registrati.messaggi[0].titolo, QStringLiteral("INFO"));
            EXPECT_EQ(b->toPlainText().toStdString(), prima.toStdString());  // the page in view stays
        }
    }

    // A link of a sub-folder's page activated as the user does (the keyboard
    // here): up to the Info folder.
    scrivi(info / "sub" / "d.html", "<html><body><a href='../b.html'>up</a></body></html>");
    b->setSource(QUrl::fromLocalFile(radice + "/sub/d.html"));
    registrati.messaggi.clear();
    b->setFocus();
    for (const Qt::Key tasto : {Qt::Key_Tab, Qt::Key_Return}) {
        QKeyEvent premuto(QEvent::KeyPress, tasto, Qt::NoModifier);
        QApplication::sendEvent(b, &premuto);
    }
    EXPECT_TRUE(registrati.messaggi.isEmpty());
    EXPECT_EQ(b->toPlainText().toStdString(), "Page B");

    // The same in the user's language.
    carica_testi(4, versione::titolo, s.testi);
    registrati.messaggi.clear();
    b->setSource(QUrl::fromLocalFile(radice + "/sub/a.html"));
    b->segui(QUrl(QStringLiteral("missing.html")));
    b->segui(QUrl(QStringLiteral("../../secret.html")));
    b->segui(QUrl(QStringLiteral("../fifo.html")));
    ASSERT_EQ(registrati.messaggi.size(), 3);
    EXPECT_EQ(registrati.messaggi[0].testo.toStdString(),
              (QStringLiteral("Cette page d'information n'existe pas :\r\n") + radice + "/sub/missing.html")
                  .toStdString());
    EXPECT_EQ(registrati.messaggi[1].testo.toStdString(),
              (QStringLiteral("Ce lien m\u00e8ne hors des pages d'information et n'est pas ouvert :\r\n") +
                  QString::fromStdString(cartella.archive().string()) + "/secret.html").toStdString());
    EXPECT_EQ(registrati.messaggi[2].testo.toStdString(),
              (QStringLiteral("Cette page d'information ne peut pas \u00eatre lue :\r\n") + radice +
                  "/fifo.html\r\nMotif : ce n'est pas un fichier "
                  "(c'est un FIFO, un p\u00e9riph\u00e9rique ou un socket)")
                  .toStdString());
}

// A missing start page is said in the page itself, naming it; Home then says
// it again.
TEST_F(Finestre, MissingInformationPageIsNamed) {
    std::filesystem::create_directories(cartella.archive() / "Info");
    frmBrowser f(s);
    const QString pagina = QString::fromStdString((cartella.archive() / "Info" / "index.html").string());
    EXPECT_EQ(f.brwWebBrowser->toPlainText().toStdString(),
              (QStringLiteral("This information page does not exist:\n") + pagina).toStdString());
    f.tbToolBar_ButtonClick(QStringLiteral("Home"));
    ASSERT_EQ(registrati.messaggi.size(), 1);
    EXPECT_EQ(registrati.messaggi[0].testo.toStdString(),
              (QStringLiteral("This information page does not exist:\r\n") + pagina).toStdString());
}

TEST_F(Finestre, InformationPageStaysInItsFolder) {
    const auto info = cartella.archive() / "Info";
    std::filesystem::create_directories(info);
    auto scrivi = [](const std::filesystem::path& p, const char* t) { std::ofstream(p) << t; };
    scrivi(info / "index.html", "<html><body><a href='a.html'>A</a></body></html>");
    scrivi(info / "a.html", "<html><body>Page A</body></html>");
    scrivi(cartella.archive() / "secret.html", "<html><body>secret</body></html>");
    frmBrowser f(s);
    BrowserConfinato* b = f.brwWebBrowser;
    ASSERT_TRUE(b->source().isLocalFile());
    EXPECT_TRUE(b->source().toLocalFile().endsWith(QStringLiteral("Info/index.html")));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("INFO"));

    b->segui(QUrl(QStringLiteral("a.html")));
    EXPECT_TRUE(b->toPlainText().contains(QStringLiteral("Page A")));
    f.tbToolBar_ButtonClick(QStringLiteral("Back"));
    EXPECT_TRUE(b->source().toLocalFile().endsWith(QStringLiteral("index.html")));

    // Outside the folder: refused, the page stays.
    b->segui(QUrl(QStringLiteral("../secret.html")));
    ASSERT_EQ(registrati.messaggi.size(), 1);
    EXPECT_FALSE(b->toPlainText().contains(QStringLiteral("secret")));
    EXPECT_TRUE(b->loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("../secret.html"))).toByteArray().isEmpty());

    // A web address is offered to the desktop only with the user's consent.
    registrati.risposte = {Servizi::Risposta::No};
    b->segui(QUrl(QStringLiteral("https://www.example.com/")));
    ASSERT_EQ(registrati.messaggi.size(), 2);
    EXPECT_EQ(registrati.messaggi[1].pulsanti, Servizi::Pulsanti::SiNo);
    EXPECT_TRUE(b->ultimo_esterno.isEmpty());

    // Stop and Search do nothing; Home returns to the start page.
    b->segui(QUrl(QStringLiteral("a.html")));
    f.tbToolBar_ButtonClick(QStringLiteral("Search"));
    f.tbToolBar_ButtonClick(QStringLiteral("Home"));
    EXPECT_TRUE(b->source().toLocalFile().endsWith(QStringLiteral("index.html")));
}

// A web address that the user agrees to open goes to the desktop's opener,
// found in PATH, as one argument that no shell reads, in a program started as
// a shell starts one: after the program's own set-up (SIGXFSZ no longer at
// its default) and with a signal blocked in the starting thread, the opener
// ignores no signal and blocks none. A stand-in opener writes what it got.
TEST_F(Finestre, InformationPageWebLinkStartsTheOpenerWithTheSignalsAtTheirDefaults) {
    prepara_processo();
    const auto info = cartella.archive() / "Info";
    std::filesystem::create_directories(info);
    std::ofstream(info / "index.html") << "<html><body>Start page</body></html>";
    const auto programmi = cartella.path() / "bin";
    std::filesystem::create_directories(programmi);
    const auto uscita = cartella.path() / "opener.txt";
    const auto apritore = programmi / "xdg-open";
    std::ofstream(apritore) << "#!/bin/sh\n{ echo \"$#\"; echo \"$1\"; grep '^Sig' /proc/self/status; } > '"
                            << uscita.string() << ".tmp'\nmv '" << uscita.string() << ".tmp' '" << uscita.string()
                            << "'\n";
    ASSERT_EQ(::chmod(apritore.c_str(), 0755), 0);
    const QByteArray percorsi = qgetenv("PATH");
    qputenv("PATH", QByteArray(programmi.c_str()) + ':' + percorsi);
    sigset_t usr1, prima;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &usr1, &prima);

    frmBrowser f(s);
    const QUrl indirizzo(QStringLiteral("https://www.example.com/a b?x=1&y=$(touch made);touch made"));
    registrati.risposte = {Servizi::Risposta::Si};
    f.brwWebBrowser->segui(indirizzo);
    ::pthread_sigmask(SIG_SETMASK, &prima, nullptr);
    qputenv("PATH", percorsi);
    EXPECT_EQ(f.brwWebBrowser->ultimo_esterno, indirizzo);

    // The opener is not waited for: its file is, with a bound against one
    // that never comes.
    for (int i = 0; i < 2000 && !std::filesystem::exists(uscita); ++i) QThread::msleep(10);
    QFile scritto(QString::fromStdString(uscita.string()));
    ASSERT_TRUE(scritto.open(QIODevice::ReadOnly)) << "the opener was not started";
    const QList<QByteArray> righe = scritto.readAll().split('\n');
    ASSERT_GE(righe.size(), 2);
    EXPECT_EQ(righe[0], "1");
    EXPECT_EQ(righe[1], indirizzo.toEncoded());
    for (const QByteArray& riga : righe) {
        if (riga.startsWith("SigIgn:") || riga.startsWith("SigBlk:")) {
            EXPECT_EQ(riga.mid(7).trimmed(), "0000000000000000") << riga.toStdString();
        }
    }
    EXPECT_FALSE(std::filesystem::exists(cartella.path() / "made"));
    EXPECT_FALSE(std::filesystem::exists(programmi / "made"));
}

// A web address that the user agrees to open and that cannot be opened is
// said, with the address and the reason, in the user's language: no opener
// in PATH; an opener only in the current folder (the program's, which
// PATH names by an empty entry, "." or a relative folder), never run from
// there; an opener whose start fails in the child (its exec); an address
// longer than the system hands to a program, shown without its middle. The
// question shows the address as the opener gets it: an international domain
// name in its ASCII form.
TEST_F(Finestre, InformationPageWebLinkThatCannotBeOpenedIsSaid) {
    prepara_processo();
    const auto info = cartella.archive() / "Info";
    std::filesystem::create_directories(info);
    std::ofstream(info / "index.html") << "<html><body>Start page</body></html>";
    const auto vuota = cartella.path() / "empty";
    const auto programmi = cartella.path() / "bin";
    const auto guasti = cartella.path() / "broken";
    const auto uscita = cartella.path() / "opener.txt";
    for (const auto& c : {vuota, programmi, guasti}) std::filesystem::create_directories(c);
    // A stand-in opener that writes what it got, in bin, in the program
    // folder and in its relative folder "bin"; one that no system runs.
    const auto piantato = cartella.path() / "planted.txt";
    const auto apritore = [&](const std::filesystem::path& file, const std::filesystem::path& scrive) {
        std::ofstream(file) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" << scrive.string() << ".tmp'\n/bin/mv '"
                            << scrive.string() << ".tmp' '" << scrive.string() << "'\n";
        ASSERT_EQ(::chmod(file.c_str(), 0755), 0);
    };
    apritore(programmi / "xdg-open", uscita);
    std::filesystem::create_directories(cartella.path() / "rel");
    apritore(cartella.path() / "xdg-open", piantato);
    apritore(cartella.path() / "rel" / "xdg-open", piantato);
    std::ofstream(guasti / "xdg-open") << std::string("\x7f" "ELF no program", 15);
    ASSERT_EQ(::chmod((guasti / "xdg-open").c_str(), 0755), 0);
    const QString corrente = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(cartella.path().string()));
    const QByteArray percorsi = qgetenv("PATH");
    const QString lunga = QStringLiteral("https://www.example.com/") + QString(200000, QLatin1Char('a'));
    const QString non_trovato = QStringLiteral("no program xdg-open to open it was found in the folders of the search path (PATH)");
    const QString non_aperto = QStringLiteral("The address could not be opened with the desktop's browser:\r\n%1\r\nReason: %2");

    struct Caso {
        const char* nome;
        QByteArray path;
        QString link;
        QString indirizzo;  // as asked and as the opener gets it
        QString messaggio;  // what it says after Yes; empty: the opener got it
    };
    const QString esempio = QStringLiteral("https://www.example.com/a?b=1");
    const QString idn_inviato = QStringLiteral("https://xn--bcher-kva.example/stra%C3%9Fe?q=%C3%BC");
    const Caso casi[] = {
        {"no opener", QByteArray(vuota.c_str()), esempio, esempio, non_aperto.arg(esempio, non_trovato)},
        {"current folder as an empty entry", QByteArray(vuota.c_str()) + "::", esempio, esempio,
         non_aperto.arg(esempio, non_trovato)},
        {"current folder as PATH's only, empty entry", "", esempio, esempio, non_aperto.arg(esempio, non_trovato)},
        {"current folder as .", "." + QByteArray(":") + vuota.c_str(), esempio, esempio,
         non_aperto.arg(esempio, non_trovato)},
        {"a relative folder", "rel", esempio, esempio, non_aperto.arg(esempio, non_trovato)},
        {"an opener whose exec fails", QByteArray(guasti.c_str()) + ':' + programmi.c_str(), esempio, esempio,
         non_aperto.arg(esempio, QString::fromStdString((guasti / "xdg-open").string()) + ": " +
                                     QString::fromLocal8Bit(std::strerror(ENOEXEC)))},
        {"an address longer than the system takes", QByteArray(programmi.c_str()), lunga, lunga,
         non_aperto.arg(lunga, QStringLiteral("it is longer than the system lets a program be given"))},
        {"an international domain name", QByteArray(programmi.c_str()),
         QStringLiteral("https://b\u00fccher.example/stra\u00dfe?q=\u00fc"), idn_inviato, {}},
        {"an opener found after relative folders", ".:rel::" + QByteArray(programmi.c_str()), esempio, esempio, {}},
    };
    frmBrowser f(s);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::filesystem::remove(uscita);
        registrati.messaggi.clear();
        registrati.risposte = {Servizi::Risposta::Si};
        qputenv("PATH", c.path);
        f.brwWebBrowser->segui(QUrl(c.link));
        qputenv("PATH", percorsi);
        // A long address shows its beginning and its end, and the box stays
        // small; any other shows whole. Either may break into lines where
        // it shows (invisible breaks aside, the text is the same): a run
        // without a break would go past the box's edge.
        const auto uguale = [&c](const QString& mostrato, const QString& atteso) {
            qsizetype riga = 0;
            for (const QChar car : mostrato) {
                riga = car.isSpace() || car == QChar(0x200B) ? 0 : riga + 1;
                EXPECT_LE(riga, 80) << mostrato.left(300).toStdString();
                if (riga > 80) break;
            }
            const QString detto = QString(mostrato).remove(QChar(0x200B));
            if (c.indirizzo.size() < 1000) {
                EXPECT_EQ(detto, atteso);
                return;
            }
            const qsizetype dove = atteso.indexOf(c.indirizzo);
            ASSERT_GE(dove, 0);
            EXPECT_TRUE(detto.startsWith(atteso.left(dove) + c.indirizzo.left(60))) << detto.left(300).toStdString();
            EXPECT_TRUE(detto.endsWith(c.indirizzo.right(40) + atteso.mid(dove + c.indirizzo.size())))
                << detto.right(300).toStdString();
            EXPECT_TRUE(detto.contains(QStringLiteral(" \u2026 ")));
            EXPECT_LT(detto.size(), atteso.size() - c.indirizzo.size() + 400);
        };
        ASSERT_GE(registrati.messaggi.size(), 1);
        uguale(registrati.messaggi[0].testo, QStringLiteral("Open this address with the desktop's browser?\r\n") + c.indirizzo);
        if (!c.messaggio.isEmpty()) {
            EXPECT_EQ(registrati.messaggi.size(), 2) << "nothing said";
            if (registrati.messaggi.size() == 2) {
                uguale(registrati.messaggi[1].testo, c.messaggio);
                EXPECT_EQ(registrati.messaggi[1].pulsanti, Servizi::Pulsanti::Ok);
            }
            EXPECT_FALSE(std::filesystem::exists(uscita)) << "an opener was started";
            continue;
        }
        EXPECT_EQ(registrati.messaggi.size(), 1);
        // The opener is not waited for: its file is, with a bound against
        // one that never comes.
        for (int i = 0; i < 2000 && !std::filesystem::exists(uscita); ++i) QThread::msleep(10);
        QFile scritto(QString::fromStdString(uscita.string()));
        ASSERT_TRUE(scritto.open(QIODevice::ReadOnly)) << "the opener was not started";
        EXPECT_EQ(QString::fromLatin1(scritto.readAll().trimmed()), c.indirizzo);
    }

    // In the user's language.
    const std::pair<int, QString> lingue[] = {
        {1, QStringLiteral("Die Adresse konnte nicht mit dem Browser des Desktops ge\u00f6ffnet werden:\r\n%1\r\n"
                           "Grund: in den Ordnern des Suchpfads (PATH) wurde kein Programm xdg-open gefunden, das sie "
                           "\u00f6ffnet")},
        {5, QStringLiteral("Non \u00e8 stato possibile aprire l'indirizzo con il browser del desktop:\r\n%1\r\n"
                           "Motivo: nelle cartelle del percorso di ricerca (PATH) non \u00e8 stato trovato alcun "
                           "programma xdg-open che lo apra")},
    };
    for (const auto& [lingua, atteso] : lingue) {
        SCOPED_TRACE(lingua);
        carica_testi(lingua, versione::titolo, s.testi);
        registrati.messaggi.clear();
        registrati.risposte = {Servizi::Risposta::Si};
        qputenv("PATH", QByteArray(vuota.c_str()));
        f.brwWebBrowser->segui(QUrl(esempio));
        qputenv("PATH", percorsi);
        EXPECT_EQ(registrati.messaggi.size(), 2) << "nothing said";
        if (registrati.messaggi.size() == 2) {
            EXPECT_EQ(registrati.messaggi[1].testo, atteso.arg(esempio));
        }
    }
    QDir::setCurrent(corrente);
    // The openers planted in the program folder never ran.
    EXPECT_FALSE(std::filesystem::exists(piantato));
}

// A link whose address is no valid web address (a host name that is none,
// a port out of range, no host at all) is said not to open, with the address
// as the page writes it and the reason, in the user's language, whether it
// is clicked, chosen with Tab and Enter, or followed otherwise; nothing is
// asked and no opener is started.
TEST_F(Finestre, InformationPageWebLinkThatIsNoAddressIsSaidAndNotOpened) {
    prepara_processo();
    const auto info = cartella.archive() / "Info";
    std::filesystem::create_directories(info);
    struct Caso {
        const char* link;
        const char* perche;  // English
    };
    const Caso casi[] = {
        {"HTTP://--manual", "its host name is missing or not valid"},
        {"https://-e/", "its host name is missing or not valid"},
        {"http://exa mple.com/", "its host name is missing or not valid"},
        {"http://", "its host name is missing or not valid"},
        {"https:///page.html", "its host name is missing or not valid"},
        {"http://1.2.3.4:99999/", "it is not a valid address"},
    };
    std::string pagina = "<html><body>";
    for (const Caso& c : casi) pagina += std::string("<p><a href=\"") + c.link + "\">link</a></p>";
    std::ofstream(info / "index.html") << pagina << "</body></html>";
    const auto programmi = cartella.path() / "bin";
    std::filesystem::create_directories(programmi);
    const auto uscita = cartella.path() / "opener.txt";
    std::ofstream(programmi / "xdg-open") << "#!/bin/sh\nprintf '[%s]\\n' \"$1\" >> '" << uscita.string() << "'\n";
    ASSERT_EQ(::chmod((programmi / "xdg-open").c_str(), 0755), 0);
    const QByteArray percorsi = qgetenv("PATH");
    qputenv("PATH", QByteArray(programmi.c_str()) + ':' + percorsi);

    frmBrowser f(s);
    f.resize(600, 500);
    f.show();
    QApplication::processEvents();
    BrowserConfinato* b = f.brwWebBrowser;
    // Where the k-th link of the page shows, in the browser's viewport.
    const auto punto_link = [b](int k) {
        int visto = -1;
        for (QTextBlock blocco = b->document()->begin(); blocco.isValid(); blocco = blocco.next())
            for (auto it = blocco.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor() && ++visto == k) {
                    QTextCursor c(b->document());
                    c.setPosition(it.fragment().position() + 1);
                    return b->cursorRect(c).center() - QPoint(2, 0);
                }
        return QPoint(-1, -1);
    };
    const auto atteso = [&](const TabellaTesti& t, int k, const QString& perche) {
        return t[32].arg(QString::fromLatin1(casi[k].link), perche);
    };
    enum class Modo { clic, tastiera, diretto };
    for (const Modo modo : {Modo::clic, Modo::tastiera, Modo::diretto}) {
        for (int k = 0; k < static_cast<int>(std::size(casi)); ++k) {
            SCOPED_TRACE(testing::Message() << casi[k].link << " mode " << static_cast<int>(modo));
            registrati.messaggi.clear();
            registrati.risposte = {Servizi::Risposta::Si};
            switch (modo) {
            case Modo::clic:
                QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, punto_link(k));
                break;
            case Modo::tastiera:
                b->setFocus();
                b->moveCursor(QTextCursor::Start);
                for (int i = 0; i <= k; ++i) QTest::keyClick(b, Qt::Key_Tab);
                QTest::keyClick(b, Qt::Key_Return);
                break;
            case Modo::diretto:
                b->segui(QUrl(QString::fromLatin1(casi[k].link)));
                break;
            }
            ASSERT_EQ(registrati.messaggi.size(), 1) << "nothing said, or a question asked";
            EXPECT_EQ(registrati.messaggi[0].testo.toStdString(),
                      atteso(s.testi.testi_messaggi, k, QString::fromLatin1(casi[k].perche)).toStdString());
            EXPECT_EQ(registrati.messaggi[0].pulsanti, Servizi::Pulsanti::Ok);
            EXPECT_TRUE(b->ultimo_esterno.isEmpty());
        }
    }
    // In the user's language.
    const std::pair<int, const char*> lingue[] = {
        {1, "ihr Hostname fehlt oder ist ung\u00fcltig"},
        {3, "falta su nombre de host o no es v\u00e1lido"},
        {4, "son nom d'h\u00f4te manque ou n'est pas valide"},
        {5, "il nome dell'host manca o non \u00e8 valido"},
    };
    for (const auto& [lingua, perche] : lingue) {
        SCOPED_TRACE(lingua);
        carica_testi(lingua, versione::titolo, s.testi);
        registrati.messaggi.clear();
        QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, punto_link(1));
        ASSERT_EQ(registrati.messaggi.size(), 1);
        EXPECT_EQ(registrati.messaggi[0].testo.toStdString(),
                  atteso(s.testi.testi_messaggi, 1, QString::fromUtf8(perche)).toStdString());
    }
    qputenv("PATH", percorsi);
    // The opener is started detached: a moment for one that was started wrongly.
    QThread::msleep(300);
    EXPECT_FALSE(std::filesystem::exists(uscita)) << "an opener was started";
}

}  // namespace

// Each dialog, in each language, once placed as it is shown: wide enough for
// its title in the window manager's title bar, and every caption whole.
TEST_F(Finestre, DialogsHoldTheirTitlesAndCaptionsInEveryLanguage) {
    for (int lingua = 1; lingua <= 5; ++lingua) {
        carica_testi(lingua, versione::titolo, s.testi);
        s.lingua = static_cast<std::int16_t>(lingua);
        std::vector<std::unique_ptr<QWidget>> dialoghi;
        dialoghi.emplace_back(new frmLanguage(s));
        dialoghi.emplace_back(new frmUnitsData(s));
        dialoghi.emplace_back(new frmUserData(s));
        dialoghi.emplace_back(new frmGraphOptions(s));
        dialoghi.emplace_back(new frmSubset(s));
        dialoghi.emplace_back(new frmAbout(s));
        for (const auto& d : dialoghi) {
            SCOPED_TRACE(testing::Message() << "language " << lingua << " " << d->objectName().toStdString() << " "
                                            << d->windowTitle().toStdString());
            centra_form(d.get());
            d->show();
            QApplication::processEvents();
            EXPECT_FALSE(d->windowTitle().isEmpty());
            EXPECT_GE(d->width(), larghezza_titolo(d.get()));
            for (QWidget* w : d->findChildren<QWidget*>()) {
                if (!w->isVisible()) continue;
                if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w)) continue;
                if (auto* l = qobject_cast<QLabel*>(w); l && (l->wordWrap() || l->hasScaledContents())) continue;
                EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
            }
            d->hide();
        }
    }
}

// Every message box and question, through the program's own services or Qt's
// own (such as a file dialog's question), is at least as wide as the window
// manager's title bar needs to show its title whole, however short its text.
TEST_F(Finestre, MessagesAreAsWideAsTheirTitles) {
    prepara_applicazione();
    ServiziDesktop desktop;
    struct Caso {
        const char* nome;
        int lingua;
        std::function<void()> mostra;
    };
    const Caso casi[] = {
        {"a custom language's warning", 2,
         [] { servizi().messaggio("T42", "T1", Servizi::Pulsanti::Ok, Servizi::Icona::Avviso); }},
        {"the subset question in Spanish", 3,
         [this] { servizi().messaggio(s.testi.testi_subset[4], versione::titolo); }},
        {"Qt's own message box", 2,
         [] {
             QMessageBox box(QMessageBox::Warning, "WARNING!", "Text");
             box.exec();
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        s.lingua = static_cast<std::int16_t>(c.lingua);
        ASSERT_TRUE(costruisci_testi(s));
        Servizi* prima = impostaServizi(&desktop);
        bool vista = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            vista = true;
            EXPECT_FALSE(box->windowTitle().isEmpty());
            EXPECT_GE(box->width(), larghezza_titolo(box)) << box->windowTitle().toStdString();
            box->done(0);
        });
        c.mostra();
        impostaServizi(prima);
        EXPECT_TRUE(vista);
    }
    s.lingua = 2;
    ASSERT_TRUE(costruisci_testi(s));
}
