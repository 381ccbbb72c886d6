// Windows closed by Esc, by the window box or early: each leaves a defined
// state, and windows that delete themselves are never used afterwards.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDialog>
#include <QListWidget>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QMouseEvent>

#include <functional>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <memory>

#include "AppQt.h"
#include "ArchiveFixture.h"
#include "BloccoAltrui.h"
#include "Global.h"
#include "Impostazioni.h"
#include "MDIfrm.h"
#include "Programma.h"
#include "Servizi.h"
#include "Versione.h"
#include "frmAbout.h"
#include "frmGraphOptions.h"
#include "frmLanguage.h"
#include "frmSplash.h"
#include "frmSubset.h"
#include "frmUnitsData.h"
#include "frmUserData.h"

using namespace soffil;

namespace {

void eliminaRinviati() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void premiEsc(QWidget* w) {
    QKeyEvent premuto(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &premuto);
}

void clic(QWidget* w) {
    const QPointF punto(5, 5);
    QMouseEvent premuto(QEvent::MouseButtonPress, punto, w->mapToGlobal(punto), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &premuto);
}

class Chiusura : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::appQt();
        precedenti = impostaServizi(&registrati);
        s.cartella_programma = QString::fromStdString(cartella.path().string());
        s.cartella_archivi = QString::fromStdString(cartella.archive().string());
        s.lingua = 3;
        s.avvio_in_corso = false;
        s.subset_corrente = 10;
        s.sistema_unita = 1;
        s.unita_scelte = {3, 2, 1, 1, 1};
        s.dati_utente[0] = QStringLiteral("Fan Buyers Ltd");
        carica_testi(3, versione::titolo, s.testi);
    }
    void TearDown() override { impostaServizi(precedenti); }

    bool impostazioniScritte() const { return QFileInfo::exists(percorso_default(s)); }

    fixture::TempFolder cartella;
    Stato s;
    ServiziRegistrati registrati;
    Servizi* precedenti = nullptr;
};

// The settings dialogs have OK as their only way out: Esc and the window box
// leave them open, and nothing of the state changes or is written.
TEST_F(Chiusura, SettingsDialogsStayOpenAtEscAndTheWindowBox) {
    struct Caso {
        const char* nome;
        std::function<QDialog*(Stato&)> crea;
        std::function<void(QDialog*)> modifica;  // a change the dialog would keep only on OK
    };
    const Caso casi[] = {
        {"language", [](Stato& st) { return new frmLanguage(st); },
         [](QDialog* d) { static_cast<frmLanguage*>(d)->Option1_Click(0); }},
        {"user data", [](Stato& st) { return new frmUserData(st); },
         [](QDialog* d) { static_cast<frmUserData*>(d)->impostaTesto(0, QStringLiteral("Other")); }},
        {"units", [](Stato& st) { return new frmUnitsData(st); },
         [](QDialog* d) { static_cast<frmUnitsData*>(d)->Option1_Click(0); }},
    };
    for (const Caso& c : casi) {
        std::unique_ptr<QDialog> d(c.crea(s));
        d->show();
        c.modifica(d.get());
        premiEsc(d.get());
        EXPECT_TRUE(d->isVisible()) << c.nome;
        EXPECT_FALSE(d->close()) << c.nome;
        EXPECT_TRUE(d->isVisible()) << c.nome;
        EXPECT_EQ(d->result(), QDialog::Rejected) << c.nome;
        EXPECT_EQ(s.dati_utente[0], QStringLiteral("Fan Buyers Ltd")) << c.nome;
        EXPECT_EQ(s.sistema_unita, 1) << c.nome;
        EXPECT_FALSE(impostazioniScritte()) << c.nome;
        d->hide();
    }
}

// The subset dialog may be closed: the subset in force stays, no message.
TEST_F(Chiusura, SubsetDialogClosedKeepsTheSubset) {
    for (const bool esc : {true, false}) {
        frmSubset d(s);
        d.show();
        d.lst_subsets->setCurrentRow(0);
        if (esc)
            premiEsc(&d);
        else
            EXPECT_TRUE(d.close());
        EXPECT_FALSE(d.isVisible()) << esc;
        EXPECT_EQ(d.result(), QDialog::Rejected) << esc;
        EXPECT_EQ(s.subset_corrente, 10) << esc;
        EXPECT_TRUE(registrati.messaggi.isEmpty()) << esc;
    }
}

// Windows of the main window that delete themselves when closed (by their
// OK, their one way out; Esc closes neither): the main window lets go of them
// and opens fresh ones afterwards.
TEST_F(Chiusura, SelfDeletingWindowsOfTheMainWindow) {
    MDIfrm m(s);
    m.show();
    for (int volta = 1; volta <= 2; ++volta) {
        m.mnu_HelpAbout_Click();
        QPointer<frmAbout> about = m.findChild<frmAbout*>();
        ASSERT_TRUE(about) << volta;
        m.mnu_plot_Click();
        QPointer<frmGraphOptions> grafico = m.findChild<frmGraphOptions*>();
        ASSERT_TRUE(grafico) << volta;
        premiEsc(about);
        premiEsc(grafico);
        eliminaRinviati();
        ASSERT_TRUE(about && about->isVisible()) << volta;
        ASSERT_TRUE(grafico && grafico->isVisible()) << volta;
        about->ExitButton->click();
        grafico->Command1->click();
        eliminaRinviati();
        EXPECT_TRUE(about.isNull()) << volta;
        EXPECT_TRUE(grafico.isNull()) << volta;
        // Close All and the end of the main window must not touch them.
        m.mnu_CloseAll_Click();
    }

    // The information page: closed, then opened again as a new window.
    m.mnu_WebInfo_Click();
    ASSERT_EQ(m.area->subWindowList().size(), 1);
    QPointer<QMdiSubWindow> prima = m.area->subWindowList().first();
    prima->close();
    eliminaRinviati();
    EXPECT_TRUE(prima.isNull());
    EXPECT_TRUE(m.area->subWindowList().isEmpty());
    m.mnu_WebInfo_Click();
    ASSERT_EQ(m.area->subWindowList().size(), 1);
    EXPECT_TRUE(m.area->subWindowList().first()->isVisible());
    m.close();
    eliminaRinviati();
}

// Plot and About show one window each: a second click brings the open one
// forward, also after Close All hid it; once closed, a click opens a new one.
TEST_F(Chiusura, PlotAndAboutBringTheOpenWindowForward) {
    MDIfrm m(s);
    m.show();
    struct Caso {
        const char* nome;
        std::function<void()> apri;
        std::function<QList<QDialog*>()> aperte;
        std::function<void(QDialog*)> chiudi;  // by its OK, its one way out
    } casi[] = {
        {"Plot", [&] { m.mnu_plot_Click(); },
         [&] {
             QList<QDialog*> l;
             for (QDialog* d : m.findChildren<frmGraphOptions*>()) l << d;
             return l;
         },
         [](QDialog* d) { static_cast<frmGraphOptions*>(d)->Command1->click(); }},
        {"About", [&] { m.mnu_HelpAbout_Click(); },
         [&] {
             QList<QDialog*> l;
             for (QDialog* d : m.findChildren<frmAbout*>()) l << d;
             return l;
         },
         [](QDialog* d) { static_cast<frmAbout*>(d)->ExitButton->click(); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        c.apri();
        ASSERT_EQ(c.aperte().size(), 1);
        QPointer<QDialog> prima = c.aperte().first();
        c.apri();
        eliminaRinviati();
        ASSERT_EQ(c.aperte().size(), 1);
        EXPECT_EQ(c.aperte().first(), prima.data());
        EXPECT_TRUE(prima->isVisible());
        m.mnu_CloseAll_Click();
        EXPECT_FALSE(prima->isVisible());
        c.apri();
        ASSERT_EQ(c.aperte().size(), 1);
        EXPECT_EQ(c.aperte().first(), prima.data());
        EXPECT_TRUE(prima->isVisible());
        c.chiudi(prima);
        eliminaRinviati();
        EXPECT_TRUE(prima.isNull());
        c.apri();
        ASSERT_EQ(c.aperte().size(), 1);
        EXPECT_TRUE(c.aperte().first()->isVisible());
        c.chiudi(c.aperte().first());
        eliminaRinviati();
    }
    // The chart options: the one dialog shows what the settings hold.
    m.mnu_plot_Click();
    frmGraphOptions* grafico = m.findChild<frmGraphOptions*>();
    ASSERT_NE(grafico, nullptr);
    grafico->Option1_Click(1);
    m.mnu_plot_Click();
    EXPECT_EQ(m.findChildren<frmGraphOptions*>().size(), 1);
    EXPECT_TRUE(grafico->Option1[1]->isChecked());
    EXPECT_FALSE(s.opzioni_grafico.bilog);
    m.close();
    eliminaRinviati();
}

// A window that refuses to close and hides instead, as windows that live for
// the run do, or (nascondi false) one that stays on screen.
class Ostinata : public QWidget {
public:
    explicit Ostinata(bool nascondi = true) : nascondi_(nascondi) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (nascondi_) hide();
    }

private:
    bool nascondi_;
};

// Exit and the main window's box end the event loop whatever windows remain:
// hidden ones, a child of the window area, one that refuses to close, one left
// on screen, and a modal dialog's own loop. The main window's own dialogs
// whose one way out is OK (chart options, About) go with it, without the
// warning sound of a refused close.
TEST_F(Chiusura, ExitEndsTheProgramWhateverWindowsRemain) {
    enum class Modo { Esci, Box, DaDialogoModale };
    for (const Modo modo : {Modo::Esci, Modo::Box, Modo::DaDialogoModale}) {
        SCOPED_TRACE(static_cast<int>(modo));
        MDIfrm m(s);
        m.show();
        auto* figlia = new QWidget;
        m.aggiungi_figlia(figlia);
        Ostinata nascosta, si_nasconde, resta(false);
        nascosta.show();
        nascosta.close();  // hidden, alive
        si_nasconde.show();
        resta.show();
        QWidget libera;
        libera.setAttribute(Qt::WA_QuitOnClose, false);
        libera.show();
        m.mnu_plot_Click();  // windows of the main window's own
        m.mnu_HelpAbout_Click();
        const QPointer<QWidget> grafico = m.findChild<frmGraphOptions*>();
        const QPointer<QWidget> about = m.findChild<frmAbout*>();
        ASSERT_TRUE(grafico && about);
        registrati.segnali = 0;

        QTimer guardia;
        guardia.setSingleShot(true);
        QObject::connect(&guardia, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guardia.start(20000);
        QTimer::singleShot(0, &m, [&] {
            switch (modo) {
                case Modo::Esci: m.mnu_FileExit_Click(); break;
                case Modo::Box: m.close(); break;
                case Modo::DaDialogoModale: {
                    QDialog dialogo(&m);
                    QTimer::singleShot(0, &m, [&m] { m.close(); });
                    dialogo.exec();
                    break;
                }
            }
        });
        EXPECT_EQ(esegui_programma(m), 0);
        guardia.stop();
        EXPECT_FALSE(m.isVisible());
        EXPECT_TRUE(!grafico || !grafico->isVisible());
        EXPECT_TRUE(!about || !about->isVisible());
        EXPECT_EQ(registrati.segnali, 0);
        eliminaRinviati();
    }
}

// A setting changed while another run's save held the lock waits in memory;
// when the program ends, by Exit, it is saved.
TEST_F(Chiusura, ASettingThatWaitedIsSavedWhenTheProgramEnds) {
    const auto attesa = dettaglio::attesa_turno;
    dettaglio::attesa_turno = std::chrono::milliseconds(20);
    ASSERT_TRUE(salva_default(s));
    // Another run's save under way: a process of its own holds its turn.
    BloccoAltrui altro(QFile::encodeName(dettaglio::file_turni(s)), BloccoAltrui::Tipo::turno);
    ASSERT_TRUE(altro.preso());
    {
        frmGraphOptions opzioni(s);
        opzioni.Option1_Click(1);
    }
    EXPECT_EQ(registrati.messaggi.size(), 1);
    Stato letto;
    letto.cartella_programma = s.cartella_programma;
    ASSERT_TRUE(leggi_default(letto));
    EXPECT_TRUE(letto.opzioni_grafico.bilog);
    altro.rilascia();

    MDIfrm m(s);
    m.show();
    QTimer::singleShot(0, &m, [&m] { m.mnu_FileExit_Click(); });
    EXPECT_EQ(esegui_programma(m, s), 0);
    ASSERT_TRUE(leggi_default(letto));
    EXPECT_FALSE(letto.opzioni_grafico.bilog);
    EXPECT_EQ(registrati.messaggi.size(), 1);
    eliminaRinviati();
    dettaglio::attesa_turno = attesa;
}

// The services of a run whose question at the end stays open, as a modal
// box does, until the application's event loops end; then the answer is the
// one that would keep the end going (try again). When it is shown the run
// says so on descriptor 8, and its saves from then on wait attesa.
class ServiziConDomandaAperta : public ServiziRegistrati {
public:
    std::chrono::milliseconds attesa{0};
    int domande = 0;
    Risposta messaggio(const QString& testo, const QString& titolo, Pulsanti pulsanti, Icona icona) override {
        ServiziRegistrati::messaggio(testo, titolo, pulsanti, icona);
        if (pulsanti != Pulsanti::SiNo) return Risposta::Ok;
        ++domande;
        dettaglio::attesa_turno = attesa;
        QEventLoop aperta;
        QTimer::singleShot(0, [] {
            if (::write(8, "q", 1) != 1) std::_Exit(3);
        });
        aperta.exec();
        return Risposta::Si;
    }
};

// The run that the ending signals reach, in a process of its own: a chart
// option changed while another run's save holds the lock waits; then the
// program runs, and either says on descriptor 8 that its event loop runs or
// is closed and asks at its end whether to try again. Its exit code: the
// program's, or 2 when it asked other than once at a closing, never while
// it ran on.
[[noreturn]] void corsa_del_segnale(Stato& s, const char* parametri) {
    const QStringList p = QString::fromLocal8Bit(parametri).split(QLatin1Char('|'));
    if (p.size() != 3) std::_Exit(4);
    s.cartella_programma = p[0];
    const bool domanda = p[1] == QLatin1String("question");
    ServiziConDomandaAperta servizi_figlio;
    servizi_figlio.attesa = std::chrono::milliseconds(p[2].toInt());
    impostaServizi(&servizi_figlio);
    if (!leggi_default(s)) std::_Exit(5);
    {
        frmGraphOptions opzioni(s);
        opzioni.Option1_Click(1);
    }
    if (!s.impostazioni_in_sospeso) std::_Exit(6);
    MDIfrm m(s);
    m.show();
    if (domanda) {
        dettaglio::attesa_turno = std::chrono::milliseconds(20);
        QTimer::singleShot(0, &m, [&m] { m.close(); });
    } else {
        dettaglio::attesa_turno = servizi_figlio.attesa;
        QTimer::singleShot(0, &m, [] {
            if (::write(8, "r", 1) != 1) std::_Exit(3);
        });
    }
    const int codice = esegui_programma(m, s);
    std::_Exit(codice != 0 ? codice : servizi_figlio.domande == (domanda ? 1 : 0) ? 0 : 2);
}

// SIGTERM and SIGHUP (a logout, a shutdown) end the program as its Exit does:
// a setting that waits for another run's save is tried once, nothing is
// asked, and the program ends by itself; the same when the signal comes
// while the end asks whether to try again. Each case runs the program's own
// end in a process of its own (this test program, run again), which another
// run's lock keeps from saving until the signal has been sent, or all along:
// then the change is lost, and the program ends all the same.
TEST_F(Chiusura, TheEndingSignalsEndTheProgramAsItsExitDoes) {
    if (const char* parametri = std::getenv("SOFFIL_TEST_FINE_SEGNALE")) corsa_del_segnale(s, parametri);
    struct Caso {
        const char* nome;
        int segnale;
        bool domanda;  // the signal comes while the end asks
        bool libero;   // the other save ends as the signal is sent
    };
    const Caso casi[] = {
        {"SIGTERM while the program runs", SIGTERM, false, true},
        {"SIGHUP while the program runs", SIGHUP, false, true},
        {"SIGTERM while the end asks", SIGTERM, true, true},
        {"SIGHUP while the end asks", SIGHUP, true, true},
        {"SIGTERM while the program runs, the other save going on", SIGTERM, false, false},
        {"SIGHUP while the end asks, the other save going on", SIGHUP, true, false},
    };
    const std::string filtro = "--gtest_filter=" +
                               std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                               "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string eseguibile = std::filesystem::read_symlink("/proc/self/exe").string();
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        ASSERT_TRUE(salva_default(s));
        BloccoAltrui altro(QFile::encodeName(dettaglio::file_turni(s)), BloccoAltrui::Tipo::turno);
        ASSERT_TRUE(altro.preso());
        // A try that has the other save end during it waits long enough for that.
        const std::string parametri = "SOFFIL_TEST_FINE_SEGNALE=" + s.cartella_programma.toStdString() + "|" +
                                      (k.domanda ? "question" : "loop") + "|" + (k.libero ? "60000" : "50");
        std::vector<std::string> variabili{parametri};
        for (char** e = environ; *e; ++e) variabili.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& v : variabili) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::vector<char*> argv{eseguibile.data(), const_cast<char*>(filtro.c_str()), nullptr};
        int pronto[2];
        ASSERT_EQ(::pipe2(pronto, O_CLOEXEC), 0);
        posix_spawn_file_actions_t azioni;
        posix_spawn_file_actions_init(&azioni);
        posix_spawn_file_actions_adddup2(&azioni, pronto[1], 8);
        posix_spawn_file_actions_addopen(&azioni, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t figlio = 0;
        ASSERT_EQ(::posix_spawn(&figlio, argv[0], &azioni, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&azioni);
        ::close(pronto[1]);
        char letto = 0;
        const bool pronto_letto = ::read(pronto[0], &letto, 1) == 1;
        ::close(pronto[0]);
        if (pronto_letto) {
            EXPECT_EQ(letto, k.domanda ? 'q' : 'r');
            ::kill(figlio, k.segnale);
            if (k.libero) altro.rilascia();
        }
        int stato_figlio = 0;
        ASSERT_EQ(::waitpid(figlio, &stato_figlio, 0), figlio);
        altro.rilascia();
        ASSERT_TRUE(pronto_letto) << "the run ended before it was ready";
        EXPECT_TRUE(WIFEXITED(stato_figlio)) << "ended by signal " << (WIFSIGNALED(stato_figlio) ? WTERMSIG(stato_figlio) : 0);
        EXPECT_EQ(WEXITSTATUS(stato_figlio), 0) << "2: asked other than once at a closing";
        Stato letto_dopo;
        letto_dopo.cartella_programma = s.cartella_programma;
        ASSERT_TRUE(leggi_default(letto_dopo));
        EXPECT_EQ(letto_dopo.opzioni_grafico.bilog, !k.libero);
        QFile::remove(percorso_default(s));
    }
}

// A damaged custom-language file chosen while the program runs: the message,
// then every event loop stops with a failure; the texts in force stay and no
// settings are written.
TEST_F(Chiusura, DamagedCustomLanguageKeepsTheCurrentLanguage) {
    fixture::writeText(cartella.path() / "orv_lang.ini", "");
    s.lingua_custom_presente = true;
    const int lingua = s.lingua;
    const QString menu = s.testi.testi_menu[0];
    frmLanguage f(s);
    f.Option1_Click(5);
    f.Command1_Click();
    ASSERT_EQ(registrati.messaggi.size(), 1);
    EXPECT_EQ(registrati.messaggi[0].titolo, QStringLiteral("Error"));
    EXPECT_EQ(s.lingua, lingua);
    EXPECT_EQ(s.testi.testi_menu[0], menu);
    EXPECT_FALSE(impostazioniScritte());
}

// The splash closed early by a key or a click goes away by itself; the
// start-up's later close finds nothing to close.
TEST(Splash, ClosedEarly) {
    fixture::appQt();
    for (const bool tasto : {true, false}) {
        QPointer<frmSplash> splash = new frmSplash;
        splash->show();
        if (tasto)
            premiEsc(splash.data());
        else
            clic(splash.data());
        EXPECT_FALSE(splash->isVisible()) << tasto;
        eliminaRinviati();
        EXPECT_TRUE(splash.isNull()) << tasto;
        if (splash) splash->close();
    }
}

}  // namespace
