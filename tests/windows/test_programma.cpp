// The whole start-up on a copy of the demo archive: first start, normal
// start, an unreadable settings file, and archives gone missing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "AppQt.h"
#include "FinestreCollegate.h"
#include "frmExplore.h"
#include "ArchiveFixture.h"
#include "Global.h"
#include "Impostazioni.h"
#include "MDIfrm.h"
#include "frmOrdine.h"
#include "frmSelezione.h"
#include "Programma.h"
#include "Servizi.h"
#include "Versione.h"
#include "frmGraphOptions.h"
#include "frmLanguage.h"
#include "frmSubset.h"
#include "frmUnitsData.h"
#include "frmUserData.h"

using namespace soffil;
namespace fs = std::filesystem;

namespace {

class Programma : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::appQt();
        precedenti = impostaServizi(&registrati);
        vecchia = QDir::currentPath();
        fs::copy(fs::path(SOFFIL_BIN_DIR) / "Orvesta_it", cartella.archive(), fs::copy_options::recursive);
        stato_iniziale(s);
        s.cartella_programma = QString::fromStdString(cartella.path().string());
    }
    void TearDown() override {
        impostaServizi(precedenti);
        QDir::setCurrent(vecchia);
    }

    // Settings saved with s's language and every fan, and a state as the
    // program has it before a normal start.
    bool salva_e_prepara(Stato& avvio) {
        s.subset_corrente = 10;
        if (!salva_default(s)) return false;
        nuovo_avvio(avvio);
        return true;
    }

    // A state as the program has it before start-up, in the test's folder.
    void nuovo_avvio(Stato& avvio) const {
        stato_iniziale(avvio);
        avvio.cartella_programma = s.cartella_programma;
    }

    QString archivi() const { return QString::fromStdString(cartella.archive().string()); }

    // A file of the archive folder; a name starting with "." belongs to the
    // first series of the archive list.
    fs::path archivio(const std::string& nome) const {
        if (nome.front() != '.') return cartella.archive() / nome;
        QFile lista(QString::fromStdString((cartella.archive() / "ORV_INI.INI").string()));
        EXPECT_TRUE(lista.open(QIODevice::ReadOnly));
        const std::string prima = lista.readLine().trimmed().toStdString();
        return cartella.archive() / (prima + nome);
    }

    // The first-start dialogs, answered through their own handlers: a
    // language option (none when negative) and the last subset of the list.
    DialoghiAvvio dialoghi(int opzione_lingua) {
        DialoghiAvvio d;
        d.licenza = [this] { passi << "licenza"; };
        d.lingua = [this, opzione_lingua] {
            passi << "lingua";
            frmLanguage f(s);
            if (opzione_lingua >= 0) f.Option1_Click(opzione_lingua);
            f.Command1_Click();
        };
        d.utente = [this] {
            passi << "utente";
            frmUserData f(s);
            f.impostaTesto(0, QStringLiteral("Fan Buyers Ltd"));
            f.Command1_Click();
        };
        d.unita = [this] {
            passi << "unita";
            frmUnitsData f(s);
            f.Option1_Click(0);
            f.Command1_Click();
        };
        d.subset = [this] {
            passi << "subset";
            frmSubset f(s);
            f.lst_subsets->setCurrentRow(f.lst_subsets->count() - 1);
            f.p_ok_Click();
        };
        return d;
    }

    static QString testoMenu(int lingua, int indice) {
        Testi t;
        carica_testi(lingua, versione::titolo, t);
        return t.testi_menu[indice];
    }

    fixture::TempFolder cartella;
    Stato s;
    ServiziRegistrati registrati;
    Servizi* precedenti = nullptr;
    QString vecchia;
    QStringList passi;
};

TEST_F(Programma, FirstStartAsksEverythingWritesTheSettingsAndOpensTheMainWindow) {
    const auto principale = avvia_programma(s, dialoghi(3));
    ASSERT_NE(principale, nullptr);
    EXPECT_TRUE(registrati.messaggi.isEmpty()) << registrati.messaggi.value(0).testo.toStdString();
    EXPECT_EQ(passi, (QStringList{"licenza", "lingua", "utente", "unita", "subset"}));
    EXPECT_EQ(principale->mnu_Tools->title(), testoMenu(4, 20));
    EXPECT_GT(s.n_serie, 0);
    EXPECT_EQ(s.cartella_archivi, archivi());

    Stato letto;
    letto.cartella_programma = s.cartella_programma;
    ASSERT_TRUE(leggi_default(letto));
    EXPECT_EQ(letto.lingua, 4);
    EXPECT_EQ(letto.dati_utente[0].trimmed(), QStringLiteral("Fan Buyers Ltd"));
    EXPECT_EQ(letto.subset_corrente, 10);
}

TEST_F(Programma, NormalStartOpensNoDialog) {
    s.lingua = 1;
    Stato avvio;
    ASSERT_TRUE(salva_e_prepara(avvio));

    const auto principale = avvia_programma(avvio, dialoghi(0));
    ASSERT_NE(principale, nullptr);
    EXPECT_TRUE(passi.isEmpty());
    EXPECT_TRUE(registrati.messaggi.isEmpty());
    EXPECT_EQ(principale->mnu_File->title(), testoMenu(1, 0));
    EXPECT_EQ(avvio.lingua, 1);
    EXPECT_GT(avvio.n_serie, 0);
    EXPECT_TRUE(avvio.valori_default[0] > 0);
    // The selection window is loaded, in the saved language, and its command works.
    ASSERT_NE(principale->selezione(), nullptr);
    EXPECT_TRUE(principale->mnu_Scelta->isEnabled());
    EXPECT_EQ(principale->selezione()->windowTitle(), avvio.testi.testi_selezione[-1]);
    EXPECT_DOUBLE_EQ(avvio.dati_input[0][0], 10000);
}

// The program itself, started as a shell starts it, on a normal start that
// ends at the main window's first paint: its own start-up has left SIGXFSZ
// caught, so that a file-size limit makes a write fail instead of ending the
// program, and not ignored, so that the programs it starts get it back. The signals are read from the ended process before it is reaped.
TEST_F(Programma, TheProgramRunsWithTheFileSizeSignalCaughtNotIgnored) {
    s.lingua = 2;
    Stato avvio;
    ASSERT_TRUE(salva_e_prepara(avvio));
    const std::string programma = std::string(SOFFIL_BIN_DIR) + "/Soffil";
    const std::string cartella_programma = cartella.path().string();
    qputenv("SOFFIL_FINE_DOPO_AVVIO", "1");
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        if (::chdir(cartella_programma.c_str()) == 0) ::execl(programma.c_str(), programma.c_str(), nullptr);
        ::_exit(127);
    }
    qunsetenv("SOFFIL_FINE_DOPO_AVVIO");
    ASSERT_GT(pid, 0);
    siginfo_t fine{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &fine, WEXITED | WNOWAIT), 0);
    QFile stato_processo(QStringLiteral("/proc/%1/status").arg(pid));
    QByteArray ignorati, presi;
    if (stato_processo.open(QIODevice::ReadOnly))
        for (const QByteArray& riga : stato_processo.readAll().split('\n')) {
            if (riga.startsWith("SigIgn:")) ignorati = riga.mid(7).trimmed();
            if (riga.startsWith("SigCgt:")) presi = riga.mid(7).trimmed();
        }
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(fine.si_code, CLD_EXITED);
    EXPECT_EQ(fine.si_status, 0);
    bool ok_ignorati = false, ok_presi = false;
    const qulonglong maschera_ignorati = ignorati.toULongLong(&ok_ignorati, 16);
    const qulonglong maschera_presi = presi.toULongLong(&ok_presi, 16);
    ASSERT_TRUE(ok_ignorati && ok_presi) << "SigIgn: " << ignorati.toStdString() << " SigCgt: " << presi.toStdString();
    // Caught, so that a write beyond the limit leaves the program alive; not
    // ignored, so that what it starts does not inherit it ignored.
    EXPECT_TRUE(maschera_presi & (1ULL << (SIGXFSZ - 1))) << "SigCgt: " << presi.toStdString();
    EXPECT_FALSE(maschera_ignorati & (1ULL << (SIGXFSZ - 1))) << "SigIgn: " << ignorati.toStdString();
}

// Each child window brought up by its command lies whole in the window area,
// or the area scrolls to every part of it: the main window grows to hold it
// where the screen allows, a small screen gets scroll bars.
int scritture_tentate = 0;
bool scritture_riescono = true;
ssize_t scritturaContata(int fd, const void* dati, size_t n) {
    ++scritture_tentate;
    if (scritture_riescono) return ::write(fd, dati, n);
    errno = EROFS;
    return -1;
}

// A normal start writes nothing when no setting changed, and once when one
// did (a value corrected on reading). Where the settings cannot be written
// (a read-only program folder) that start reports it in one box, not one per
// window that writes the settings while it loads, and the file stays.
TEST_F(Programma, StartWritesOnlyChangesAndReportsAFailureOnce) {
    struct Caso {
        const char* nome;
        std::int16_t sede;  // as stored: 40 names no office and reads as 0
        bool scrivibile;
        int scritture_minime, scritture_massime;
        int messaggi;
    };
    const Caso casi[] = {
        {"settings as they are", 3, true, 0, 0, 0},
        {"a value corrected", 40, true, 1, 1, 0},
        {"settings as they are, read-only", 3, false, 0, 0, 0},
        {"a value corrected, read-only", 40, false, 1, 99, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        s.lingua = 2;
        s.sede_scelta = c.sede;
        Stato avvio;
        ASSERT_TRUE(salva_e_prepara(avvio));
        const QByteArray prima = [&] {
            QFile f(percorso_default(s));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        registrati.messaggi.clear();
        scritture_tentate = 0;
        scritture_riescono = c.scrivibile;
        dettaglio::scrivi_file = scritturaContata;
        const auto principale = avvia_programma(avvio, dialoghi(0));
        dettaglio::scrivi_file = ::write;
        ASSERT_NE(principale, nullptr);
        EXPECT_TRUE(passi.isEmpty());
        EXPECT_GE(scritture_tentate, c.scritture_minime);
        EXPECT_LE(scritture_tentate, c.scritture_massime);
        ASSERT_EQ(registrati.messaggi.size(), c.messaggi);
        if (c.messaggi > 0) {
            EXPECT_EQ(registrati.messaggi[0].testo,
                      avvio.testi.testi_messaggi[50].arg(percorso_default(s), QString::fromLocal8Bit(std::strerror(EROFS))));
        }
        QFile f(percorso_default(s));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        if (!c.scrivibile || c.scritture_massime == 0) {
            EXPECT_EQ(f.readAll(), prima);
        } else {
            EXPECT_EQ(avvio.sede_scelta, 0);
        }
    }
}

// One action of the user writes the settings once at most, however many
// windows follow it: the units dialog and every unit box of the selection
// window it sets, a product subset and the windows it rebuilds, a language
// and the windows it captions anew, the user data, a chart option, a unit
// box, a branch office. Counted as the writes tried where each one fails:
// the file keeps its settings, from which every action's differ.
TEST_F(Programma, OneActionWritesTheSettingsOnce) {
    s.lingua = 2;
    Stato avvio;
    ASSERT_TRUE(salva_e_prepara(avvio));
    const auto principale = avvia_programma(avvio, dialoghi(0));
    ASSERT_NE(principale, nullptr);
    ASSERT_GE(avvio.n_subset, 1);
    frmSelezione* selezione = principale->selezione();
    frmOrdine* ordine = principale->ordine();
    ASSERT_TRUE(selezione && ordine);
    struct Azione {
        const char* nome;
        std::function<void()> esegui;
    };
    const Azione azioni[] = {
        {"the units dialog, all units imperial",
         [&] {
             frmUnitsData f(avvio);
             f.Option1_Click(1);
             f.Command1_Click();
         }},
        {"a product subset", [&] { principale->mnu_subsets_subset_Click(0); }},
        {"a language",
         [&] {
             frmLanguage f(avvio);
             f.Option1_Click(2);
             f.Command1_Click();
         }},
        {"the user data",
         [&] {
             frmUserData f(avvio);
             f.impostaTesto(0, QStringLiteral("Other Fans Ltd"));
             f.Command1_Click();
         }},
        {"a chart option",
         [&] {
             frmGraphOptions f(avvio);
             f.Option2_Click(1);
         }},
        {"a unit box",
         [&] {
             selezione->Combo1[1]->setCurrentIndex(2);
             selezione->Combo1_Click(1);
         }},
        {"a branch office",
         [&] {
             ordine->Combo1->setCurrentIndex(6);
             ordine->Combo1_Click(6);
         }},
    };
    scritture_riescono = false;
    dettaglio::scrivi_file = scritturaContata;
    for (const Azione& a : azioni) {
        SCOPED_TRACE(a.nome);
        scritture_tentate = 0;
        a.esegui();
        EXPECT_EQ(scritture_tentate, 1);
    }
    dettaglio::scrivi_file = ::write;
    scritture_riescono = true;
    principale->close();
}

TEST_F(Programma, EveryChildWindowCanBeReachedWhole) {
    s.lingua = 2;
    Stato avvio;
    ASSERT_TRUE(salva_e_prepara(avvio));
    const auto principale = avvia_programma(avvio, dialoghi(0));
    ASSERT_NE(principale, nullptr);
    const std::pair<bool, QSize> casi[] = {{true, {}}, {false, {961, 660}}};  // maximised, normal
    for (const auto& [massima, dimensione] : casi) {
        SCOPED_TRACE(massima ? "maximised" : "normal");
        if (massima) {
            principale->showMaximized();
        } else {
            principale->showNormal();
            principale->resize(dimensione);
        }
        QApplication::processEvents();
        const std::function<void()> comandi[] = {[&] { principale->mnu_Catalogo_Click(); },
                                                 [&] { principale->mnu_Scelta_Click(); },
                                                 [&] { principale->mnu_Ordine_Click(); }};
        for (const auto& comando : comandi) {
            comando();
            QApplication::processEvents();
            QMdiSubWindow* davanti = principale->area->activeSubWindow();
            ASSERT_NE(davanti, nullptr);
            const QRect vista = principale->area->viewport()->rect();
            const QRect f = davanti->geometry();
            const int oltre_destra = std::max(0, f.right() - vista.right());
            const int oltre_sotto = std::max(0, f.bottom() - vista.bottom());
            EXPECT_GE(principale->area->horizontalScrollBar()->maximum(), oltre_destra) << f.width();
            EXPECT_GE(principale->area->verticalScrollBar()->maximum(), oltre_sotto) << f.height();
        }
    }
}

// Another product subset rebuilds the catalogue and selection windows and
// shows them again, also after Close All hid every window; the offer request
// stays as it was.
TEST_F(Programma, AnotherSubsetAfterCloseAllShowsTheRebuiltWindows) {
    s.lingua = 2;
    Stato avvio;
    ASSERT_TRUE(salva_e_prepara(avvio));
    const auto principale = avvia_programma(avvio, dialoghi(0));
    ASSERT_NE(principale, nullptr);
    ASSERT_GE(avvio.n_subset, 1);
    principale->show();
    const auto finestra = [&](QWidget* w) -> QMdiSubWindow* {
        for (QMdiSubWindow* f : principale->area->subWindowList())
            if (f->widget() == w) return f;
        return nullptr;
    };
    QMdiSubWindow* catalogo = finestra(principale->catalogo());
    QMdiSubWindow* selezione = finestra(principale->selezione());
    QMdiSubWindow* ordine = finestra(principale->ordine());
    ASSERT_TRUE(catalogo && selezione && ordine);
    for (const int subset : {0, 10}) {
        SCOPED_TRACE(subset);
        principale->mnu_CloseAll_Click();
        ASSERT_TRUE(catalogo->isHidden() && selezione->isHidden() && ordine->isHidden());
        principale->mnu_subsets_subset_Click(subset);
        EXPECT_EQ(avvio.subset_corrente, subset);
        EXPECT_FALSE(catalogo->isHidden());
        EXPECT_FALSE(selezione->isHidden());
        EXPECT_TRUE(principale->catalogo()->isVisible());
        EXPECT_TRUE(principale->selezione()->isVisible());
        EXPECT_TRUE(ordine->isHidden());
        EXPECT_EQ(principale->area->activeSubWindow(), catalogo);
    }
    // Another window maximised (as the information page opens): the rebuilt
    // windows come in their own frames, not maximised, which they have no
    // button to undo.
    ordine->show();
    ordine->showMaximized();
    ASSERT_TRUE(ordine->isMaximized());
    principale->mnu_subsets_subset_Click(0);
    EXPECT_FALSE(catalogo->isMaximized());
    EXPECT_FALSE(selezione->isMaximized());
    EXPECT_FALSE(catalogo->isHidden());
    principale->close();
}

TEST_F(Programma, TheCatalogueReachesTheWindowsOfTheDataSheetArea) {
    s.lingua = 2;
    Stato avvio;
    ASSERT_TRUE(salva_e_prepara(avvio));
    // The data-sheet area's slots as they are when it has registered.
    FinestreCollegate& finestre = finestre_collegate();
    const FinestreCollegate precedenti_finestre = finestre;
    QStringList aperte;
    finestre.certificazione = [&](Stato& stato) { aperte << "certificazione" << QString::number(&stato == &avvio); };
    finestre.grafico_catalogo = [&](Stato& stato) { aperte << "grafico" << QString::number(&stato == &avvio); };
    finestre.disegno_catalogo = [&](Stato& stato) { aperte << "disegno" << QString::number(&stato == &avvio); };
    const auto principale = avvia_programma(avvio, dialoghi(0));
    finestre = precedenti_finestre;
    ASSERT_NE(principale, nullptr);
    frmExplore* catalogo = principale->catalogo();
    ASSERT_NE(catalogo, nullptr);
    for (const auto* aggancio : {&catalogo->apri_certificazione, &catalogo->apri_grafico, &catalogo->apri_disegno})
        ASSERT_TRUE(*aggancio);
    catalogo->apri_certificazione();
    catalogo->apri_grafico();
    catalogo->apri_disegno();
    EXPECT_EQ(aperte, QStringList({"certificazione", "1", "grafico", "1", "disegno", "1"}));
}

TEST_F(Programma, UnreadableSettingsAreReportedThenTheFirstStartRunsInEnglish) {
    fixture::writeText(cartella.path() / "orv_def.ini", "damaged");

    const auto principale = avvia_programma(s, dialoghi(-1));  // the language dialog closed without a choice
    ASSERT_NE(principale, nullptr);
    ASSERT_EQ(registrati.messaggi.size(), 2);
    EXPECT_TRUE(registrati.messaggi[0].testo.startsWith(QStringLiteral("Error # 59 was generated by ")));
    EXPECT_EQ(registrati.messaggi[1].testo, QStringLiteral("Configuration file Orv_def.ini was unreadable. It will be "
                                                           "erased and re-written from scratch."));
    EXPECT_EQ(passi.size(), 5);
    EXPECT_EQ(s.lingua, 2);
    EXPECT_EQ(principale->mnu_File->title(), testoMenu(2, 0));
    EXPECT_FALSE(principale->mnu_File->title().isEmpty());
}

TEST_F(Programma, MissingArchiveListOrProductArchiveEndsTheStart) {
    s.lingua = 2;
    ASSERT_TRUE(salva_default(s));
    struct Caso { const char* fine; QString messaggio; };
    const Caso casi[] = {{"ORV_INI.INI", QStringLiteral("ORV_INI.INI file not found in ")},
                         {".PRD", QString()}};
    for (const Caso& c : casi) {
        const fs::path via = archivio(c.fine);
        ASSERT_TRUE(fs::exists(via)) << via;
        const QString nome = QString::fromStdString(via.filename().string());
        const fs::path salvato = cartella.path() / "salvato";
        fs::rename(via, salvato);
        registrati.messaggi.clear();
        Stato avvio;
        nuovo_avvio(avvio);

        EXPECT_EQ(avvia_programma(avvio, dialoghi(1)), nullptr) << c.fine;
        ASSERT_EQ(registrati.messaggi.size(), 1) << c.fine;
        const QString atteso = c.messaggio.isEmpty() ? nome + QStringLiteral(" not found in ") : c.messaggio;
        EXPECT_EQ(registrati.messaggi[0].testo, atteso + archivi());
        EXPECT_EQ(registrati.messaggi[0].titolo, QStringLiteral("FATAL ERROR"));
        fs::rename(salvato, via);
    }
}

// A fan archive that is missing, empty or shorter than one record: the
// library reads it as a series without fans; start-up reports it and goes on.
TEST_F(Programma, MissingEmptyOrShortFanArchiveIsReportedAndTheStartGoesOn) {
    s.lingua = 2;
    ASSERT_TRUE(salva_default(s));
    const fs::path dat = archivio(".DAT");
    const fs::path salvato = cartella.path() / "salvato.dat";
    ASSERT_TRUE(fs::exists(dat));
    fs::copy_file(dat, salvato);
    struct Caso {
        const char* nome;
        std::ptrdiff_t byte;  // negative: no file
        const char* messaggio;
    };
    const Caso casi[] = {{"missing", -1, ".dat not found in "},
                         {"empty", 0, ".dat holds no complete record in "},
                         {"short", 4941, ".dat holds no complete record in "}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        fs::remove(dat);
        if (c.byte >= 0) fixture::writeText(dat, std::string(static_cast<std::size_t>(c.byte), '\0'));
        registrati.messaggi.clear();
        Stato avvio;
        nuovo_avvio(avvio);

        const auto principale = avvia_programma(avvio, dialoghi(1));
        ASSERT_NE(principale, nullptr);
        ASSERT_EQ(registrati.messaggi.size(), 1);
        EXPECT_TRUE(registrati.messaggi[0].testo.endsWith(QString::fromLatin1(c.messaggio) + archivi()))
            << registrati.messaggi[0].testo.toStdString();
        EXPECT_EQ(registrati.messaggi[0].titolo, QStringLiteral("FATAL ERROR"));
        EXPECT_GT(avvio.n_serie, 1);
        EXPECT_GT(avvio.catalogo(1, 1, -1).toInt(), 0);  // the series keeps its fans
    }
    fs::remove(dat);
    fs::copy_file(salvato, dat);
}

// The main window's menus in each language of the tables.
TEST_F(Programma, MainWindowMenusInEveryLanguage) {
    const char* impostazioni[] = {"&Einstellungen", "&Set-Up", "&Configuraci\u00f3n", "&Param\u00e8tres",
                                  "&Impostazioni"};
    for (int lingua = 1; lingua <= 5; ++lingua) {
        Stato st;
        st.lingua = static_cast<std::int16_t>(lingua);
        carica_testi(lingua, versione::titolo, st.testi);
        MDIfrm m(st);
        const QMenu* menu[] = {m.mnu_File, m.mnu_View, m.mnu_Tools, m.mnu_Help};
        const int indice[] = {0, 10, 20, 30};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(menu[i]->title(), testoMenu(lingua, indice[i])) << lingua << " " << i;
            EXPECT_FALSE(menu[i]->title().isEmpty()) << lingua << " " << i;
        }
        EXPECT_EQ(m.mnu_Tools->title(), QString::fromUtf8(impostazioni[lingua - 1])) << lingua;
        EXPECT_EQ(m.mnu_Lingua->text(), testoMenu(lingua, 21)) << lingua;
        // Its words; a text that marks no letter has its first free one marked.
        EXPECT_EQ(m.mnu_HelpAbout->text().remove(QLatin1Char('&')), testoMenu(lingua, 31).remove(QLatin1Char('&')))
            << lingua;
    }
}

}  // namespace
