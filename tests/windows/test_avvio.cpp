// Start-up configuration: first start, damaged and good settings files, the
// archive installer, the texts of the custom language, the screen classes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "AppQt.h"
#include "ArchiveFixture.h"
#include "Avvio.h"
#include "BloccoAltrui.h"
#include "Filmato.h"
#include "Finestre.h"
#include "Global.h"
#include "Impostazioni.h"
#include "Servizi.h"
#include "Testi.h"
#include "Versione.h"
#include "frmGraphOptions.h"
#include "frmLanguage.h"
#include "frmSubset.h"
#include "frmUnitsData.h"
#include "frmUserData.h"

#include <QListWidget>
#include <QLineEdit>
#include <QRadioButton>

using namespace soffil;

namespace {

class Avvio : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::appQt();
        precedenti = impostaServizi(&registrati);
        cartella = QString::fromStdString(cartella_tmp.path().string());
        s.cartella_programma = cartella;
        vecchia = QDir::currentPath();
    }
    void TearDown() override {
        impostaServizi(precedenti);
        QDir::setCurrent(vecchia);
        // The application is left as the next test finds it at start: a
        // local event loop runs until it is told to end.
        QEventLoop giro;
        bool girato = false;
        QTimer::singleShot(0, &giro, [&] {
            girato = true;
            giro.quit();
        });
        giro.exec();
        EXPECT_TRUE(girato) << "the application's event loops are left ending at once";
    }

    // The settings file as an earlier run in that language left it, given
    // mode modo; what it holds.
    QByteArray preset(int lingua, mode_t modo) {
        const QString file = percorso_default(s);
        QFile::remove(file);
        Stato prima;
        prima.cartella_programma = cartella;
        prima.lingua = static_cast<std::int16_t>(lingua);
        EXPECT_TRUE(salva_default(prima));
        EXPECT_EQ(::chmod(QFile::encodeName(file).constData(), modo), 0);
        return leggi(file);
    }
    // A run that starts on the settings file as it is, with nothing to say.
    std::unique_ptr<Stato> avvia_run() {
        auto run = std::make_unique<Stato>();
        run->cartella_programma = cartella;
        registrati.messaggi.clear();
        EXPECT_TRUE(inizializza_configurazione(*run, DialoghiAvvio{}));
        EXPECT_TRUE(registrati.messaggi.isEmpty());
        return run;
    }
    static QByteArray leggi(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The first-start dialogs, driven through their own handlers.
    DialoghiAvvio dialoghi(int opzione_lingua, int opzione_unita) {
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
            f.impostaTesto(0, QStringLiteral("  Fan Buyers Ltd  "));
            f.Command1_Click();
        };
        d.unita = [this, opzione_unita] {
            passi << (s.primo_avvio ? "unita-primo" : "unita");
            frmUnitsData f(s);
            f.Option1_Click(opzione_unita);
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

    Stato leggi() {
        Stato letto;
        letto.cartella_programma = cartella;
        EXPECT_TRUE(leggi_default(letto));
        return letto;
    }

    fixture::TempFolder cartella_tmp;
    QString cartella, vecchia;
    Stato s;
    ServiziRegistrati registrati;
    Servizi* precedenti = nullptr;
    QStringList passi;
};

TEST(ClasseSchermo, SoglieStrette) {
    struct Caso { int w, h, classe; };
    const Caso casi[] = {{640, 480, 0}, {800, 600, 1}, {1024, 768, 0}, {1152, 864, 2}, {1280, 1024, 3},
                         {1281, 1025, 4}, {1600, 1200, 4}, {1920, 1080, 4}, {1920, 1201, 5}, {2560, 1440, 5}};
    for (const Caso& c : casi) EXPECT_EQ(classe_schermo(c.w, c.h), c.classe) << c.w << " x " << c.h;
}

TEST_F(Avvio, PrimoAvvioChiedeTuttoEScriveLeImpostazioni) {
    ASSERT_TRUE(inizializza_configurazione(s, dialoghi(4, 1)));
    EXPECT_EQ(passi, (QStringList{"licenza", "lingua", "utente", "unita-primo", "subset"}));
    EXPECT_FALSE(s.primo_avvio);
    EXPECT_TRUE(s.unita_imperiali);
    EXPECT_TRUE(registrati.messaggi.isEmpty());

    const Stato letto = leggi();
    EXPECT_EQ(letto.lingua, 5);
    EXPECT_EQ(letto.dati_utente[0].trimmed(), QStringLiteral("Fan Buyers Ltd"));
    EXPECT_EQ(s.dati_utente[0], QStringLiteral("Fan Buyers Ltd"));
    EXPECT_EQ(letto.sistema_unita, 1);
    EXPECT_EQ(letto.unita_scelte, (std::array<std::int16_t, 5>{3, 3, 1, 1, 1}));
    EXPECT_FALSE(letto.opzioni_grafico.bilog);
    EXPECT_FALSE(letto.opzioni_grafico.totale);
    EXPECT_EQ(letto.subset_corrente, 10);

    // The Italian texts were built.
    Testi italiano;
    carica_testi(5, versione::titolo, italiano);
    EXPECT_EQ(s.testi.testi_utente[-1], italiano.testi_utente[-1]);
    EXPECT_EQ(s.testi.testi_menu[21], italiano.testi_menu[21]);
}

TEST_F(Avvio, ImpostazioniIlleggibiliRipartonoDaCapoInInglese) {
    QFile rotto(percorso_default(s));
    ASSERT_TRUE(rotto.open(QIODevice::WriteOnly));
    rotto.write("short");
    rotto.close();

    // OK in the language dialog without a choice.
    ASSERT_TRUE(inizializza_configurazione(s, dialoghi(-1, 0)));
    ASSERT_EQ(registrati.messaggi.size(), 2);
    EXPECT_EQ(registrati.messaggi[0].titolo, QStringLiteral("Error"));
    EXPECT_TRUE(registrati.messaggi[0].testo.startsWith(QStringLiteral("Error # ")));
    EXPECT_EQ(registrati.messaggi[1].testo,
              QStringLiteral("Configuration file Orv_def.ini was unreadable. It will be erased and re-written from scratch."));
    EXPECT_EQ(registrati.messaggi[1].titolo, QStringLiteral("Error"));
    EXPECT_EQ(passi.size(), 5);

    const Stato letto = leggi();
    EXPECT_EQ(letto.lingua, 2);
    EXPECT_EQ(letto.sistema_unita, 0);
    EXPECT_TRUE(letto.opzioni_grafico.bilog);
    EXPECT_FALSE(s.unita_imperiali);
}

// A FIFO in place of the settings file would block an ordinary read for
// ever: it counts as unreadable, the first start runs and a regular settings
// file takes its place.
TEST_F(Avvio, ImpostazioniFifoNonBloccanoLAvvio) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(percorso_default(s)).constData(), 0600), 0);
    ASSERT_TRUE(inizializza_configurazione(s, dialoghi(2, 0)));
    ASSERT_GE(registrati.messaggi.size(), 2);
    EXPECT_EQ(registrati.messaggi[1].testo,
              QStringLiteral("Configuration file Orv_def.ini was unreadable. It will be erased and re-written from scratch."));
    EXPECT_EQ(passi.size(), 5);
    EXPECT_TRUE(QFileInfo(percorso_default(s)).isFile());
    EXPECT_EQ(leggi().lingua, 3);
}

// A settings file that can be neither read nor written (a folder stands in
// its place): both are reported, start-up goes on with the answers given.
TEST_F(Avvio, ImpostazioniNonScrivibiliSonoSegnalate) {
    ASSERT_TRUE(QDir(cartella).mkdir(QStringLiteral("orv_def.ini")));
    ASSERT_TRUE(inizializza_configurazione(s, dialoghi(2, 0)));
    // Read error, the note on the unreadable file, then each failed write
    // (the user data and the end of the first start).
    ASSERT_EQ(registrati.messaggi.size(), 4);
    Testi spagnolo;
    carica_testi(3, versione::titolo, spagnolo);
    for (int i : {2, 3}) {
        EXPECT_EQ(registrati.messaggi[i].testo,
                  spagnolo.testi_messaggi[50].arg(percorso_default(s), QString::fromLocal8Bit(std::strerror(EISDIR))));
        EXPECT_EQ(registrati.messaggi[i].titolo, spagnolo.titolo_avviso);
    }
    EXPECT_EQ(passi.size(), 5);
    EXPECT_EQ(s.lingua, 3);
}

// A settings file made read-only on purpose (a preset an administrator
// shares): the run reads it, says once, in its language, that its settings
// cannot be saved, and goes on with them in memory; the file stays as it is.
TEST_F(Avvio, ImpostazioniDiSolaLetturaSegnalateUnaVolta) {
    const QByteArray nome = QFile::encodeName(percorso_default(s));
    for (int lingua = 1; lingua <= 5; ++lingua) {
        SCOPED_TRACE(lingua);
        ::chmod(nome.constData(), 0644);
        const QByteArray prima = preset(lingua, 0444);
        ASSERT_FALSE(prima.isEmpty());

        auto run = avvia_run();
        ASSERT_FALSE(HasFailure());
        // Several saves, from a window and on their own.
        {
            frmGraphOptions opzioni(*run);
            opzioni.Option1_Click(1);
            opzioni.Option2_Click(1);
        }
        run->sede_scelta = 4;
        salva_default_segnalando(*run);
        run->subset_corrente = 2;
        salva_default_segnalando(*run);

        Testi attesi;
        carica_testi(lingua, versione::titolo, attesi);
        ASSERT_EQ(registrati.messaggi.size(), 1);
        EXPECT_EQ(registrati.messaggi[0].testo, attesi.testi_messaggi[45].arg(percorso_default(s)));
        EXPECT_EQ(registrati.messaggi[0].titolo, attesi.titolo_avviso);
        EXPECT_FALSE(run->opzioni_grafico.bilog);
        EXPECT_FALSE(run->opzioni_grafico.totale);
        EXPECT_EQ(run->sede_scelta, 4);
        EXPECT_EQ(run->subset_corrente, 2);
        EXPECT_EQ(leggi(percorso_default(s)), prima);
        struct stat st {};
        ASSERT_EQ(::stat(nome.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
    }
    ::chmod(nome.constData(), 0644);
}

namespace {

// The exit code of a child that could not set its case up.
constexpr int kNonPreparabile = 77;

// Runs corpo in a child process and hands back the messages it showed
// (their titles and texts); nothing when the child could not set its case up.
std::optional<QList<ServiziRegistrati::Messaggio>> messaggiDelFiglio(ServiziRegistrati& registrati,
                                                                    const std::function<bool()>& corpo) {
    int via[2];
    if (::pipe(via) != 0) return QList<ServiziRegistrati::Messaggio>{};
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        ::close(via[0]);
        registrati.messaggi.clear();
        if (!corpo()) std::_Exit(kNonPreparabile);
        QByteArray uscita;
        for (const auto& m : registrati.messaggi) uscita += m.titolo.toUtf8() + '\x1f' + m.testo.toUtf8() + '\x1e';
        if (::write(via[1], uscita.constData(), static_cast<size_t>(uscita.size())) != uscita.size()) std::_Exit(3);
        std::_Exit(0);
    }
    ::close(via[1]);
    QByteArray letto;
    char blocco[4096];
    for (ssize_t n; (n = ::read(via[0], blocco, sizeof blocco)) > 0;) letto.append(blocco, n);
    ::close(via[0]);
    int stato_figlio = 0;
    ::waitpid(figlio, &stato_figlio, 0);
    if (WIFEXITED(stato_figlio) && WEXITSTATUS(stato_figlio) == kNonPreparabile) return std::nullopt;
    EXPECT_TRUE(WIFEXITED(stato_figlio) && WEXITSTATUS(stato_figlio) == 0);
    QList<ServiziRegistrati::Messaggio> messaggi;
    for (const QByteArray& voce : letto.split('\x1e')) {
        const qsizetype separatore = voce.indexOf('\x1f');
        if (separatore >= 0)
            messaggi.append({QString::fromUtf8(voce.mid(separatore + 1)), QString::fromUtf8(voce.left(separatore)),
                             Servizi::Pulsanti::Ok});
    }
    return messaggi;
}

// Three settings changed one after the other, each saved as the program
// saves it: a branch office, a subset, the first line of the user data.
void tre_salvataggi(Stato& run) {
    run.sede_scelta = 4;
    salva_default_segnalando(run);
    run.subset_corrente = 2;
    salva_default_segnalando(run);
    run.dati_utente[0] = QStringLiteral("ACME Fans");
    salva_default_segnalando(run);
}

}  // namespace

// What keeps the settings from being saved is said once in the run, in its
// language, however many settings the user changes; the file stays as it
// is and the settings hold in memory. A folder the user may not write (as
// the user nobody in a child where the test runs as root), a read-only mount
// (root only, in a mount namespace of a child's own), the save of another
// run under way (its lock held): the latter said again only once a save got
// through in between.
TEST_F(Avvio, ImpostazioniNonSalvabiliSegnalateUnaVolta) {
    const auto attesa = dettaglio::attesa_turno;
    dettaglio::attesa_turno = std::chrono::milliseconds(20);
    const QString file = percorso_default(s);
    const QByteArray nome_cartella = QFile::encodeName(cartella);
    struct Caso {
        const char* nome;
        int messaggio;
        QString nominato;
        bool figlio;                   // the saves run in a child
        std::function<bool()> ostacolo;  // false: not possible here
    };
    const Caso casi[] = {
        {"a folder the user may not write", 46, cartella, true,
         [&] {
             return ::chmod(nome_cartella.constData(), 0555) == 0 &&
                    (::geteuid() != 0 ||
                     (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0));
         }},
        {"a read-only mount", 45, file, true,
         [&] {
             const QByteArray c = nome_cartella;
             return ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
                    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                    ::mount(c.constData(), c.constData(), nullptr, MS_BIND, nullptr) == 0 &&
                    ::mount(nullptr, c.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
         }},
        {"another run's save under way", 47, file, false, [] { return true; }},
    };
    for (const Caso& k : casi)
        for (int lingua = 1; lingua <= 5; ++lingua) {
            SCOPED_TRACE(testing::Message() << k.nome << ", language " << lingua);
            ::chmod(nome_cartella.constData(), 0755);
            const QByteArray prima = preset(lingua, 0666);
            ASSERT_FALSE(prima.isEmpty());

            auto run = avvia_run();
            ASSERT_FALSE(HasFailure());
            // Five settings changed, from windows and on their own.
            const auto cinque_salvataggi = [&run] {
                {
                    frmGraphOptions opzioni(*run);
                    opzioni.Option1_Click(1);
                    opzioni.Option2_Click(1);
                }
                tre_salvataggi(*run);
                return !run->opzioni_grafico.bilog && !run->opzioni_grafico.totale && run->sede_scelta == 4 &&
                       run->subset_corrente == 2;
            };
            std::optional<QList<ServiziRegistrati::Messaggio>> messaggi;
            // Another run's save under way: its turn held.
            BloccoAltrui altro(QFile::encodeName(dettaglio::file_turni(s)), BloccoAltrui::Tipo::turno);
            if (k.figlio) {
                altro.rilascia();
                messaggi = messaggiDelFiglio(registrati, [&] { return k.ostacolo() && cinque_salvataggi(); });
            } else {
                ASSERT_TRUE(altro.preso());
                EXPECT_TRUE(cinque_salvataggi());
                messaggi = registrati.messaggi;
            }
            ::chmod(nome_cartella.constData(), 0755);
            if (!messaggi) {
                std::printf("%s is left out: it needs root and mounts of its own\n", k.nome);
                break;
            }
            Testi attesi;
            carica_testi(lingua, versione::titolo, attesi);
            ASSERT_EQ(messaggi->size(), 1);
            EXPECT_EQ(messaggi->at(0).testo, attesi.testi_messaggi[k.messaggio].arg(k.nominato));
            EXPECT_EQ(messaggi->at(0).titolo, attesi.titolo_avviso);
            EXPECT_EQ(leggi(file), prima);
            if (k.figlio) continue;
            // The other save ends: the next save writes every change; a
            // later wait is said again.
            altro.rilascia();
            registrati.messaggi.clear();
            run->lingua = static_cast<std::int16_t>(lingua % 5 + 1);
            salva_default_segnalando(*run);
            EXPECT_TRUE(registrati.messaggi.isEmpty());
            const Stato dopo = leggi();
            EXPECT_FALSE(dopo.opzioni_grafico.bilog);
            EXPECT_EQ(dopo.sede_scelta, 4);
            EXPECT_EQ(dopo.dati_utente[0].trimmed(), QStringLiteral("ACME Fans"));
            EXPECT_EQ(dopo.lingua, lingua % 5 + 1);
            BloccoAltrui ancora(QFile::encodeName(dettaglio::file_turni(s)), BloccoAltrui::Tipo::turno);
            run->sede_scelta = 5;
            salva_default_segnalando(*run);
            run->sede_scelta = 6;
            salva_default_segnalando(*run);
            EXPECT_EQ(registrati.messaggi.size(), 1);
        }
    dettaglio::attesa_turno = attesa;
}

// Where the user's account gives no place of his own for the saves' turns
// (here no account entry naming a home, and no runtime folder), or only his
// runtime folder, which not all his runs see, every save still lands, and the
// run says once, in its language, that runs saving at the same time may
// overwrite each other, and why: what it lacked, and where it took its turns.
TEST_F(Avvio, SalvataggiSenzaTurniSegnalatiUnaVolta) {
    const std::string radice = dettaglio::radice_sessioni;
    const auto casa = dettaglio::casa_utente;
    const QString sessioni = cartella + QStringLiteral("/run-user");
    const QString sua = sessioni + QLatin1Char('/') + QString::number(::geteuid());
    dettaglio::radice_sessioni = QFile::encodeName(sessioni).toStdString();
    dettaglio::casa_utente = [](uid_t) { return std::string(); };
    const QString file = percorso_default(s);
    // No account entry; first no runtime folders' root, then his runtime folder.
    const QString senza_voce =
        QStringLiteral("getpwuid(%1): %2").arg(::geteuid()).arg(QString::fromLocal8Bit(std::strerror(ENOENT)));
    for (const bool runtime : {false, true}) {
        if (runtime) {
            ASSERT_TRUE(QDir().mkpath(sua));
            ASSERT_EQ(::chmod(QFile::encodeName(sessioni).constData(), 0755), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(sua).constData(), 0700), 0);
        }
        for (int lingua = 1; lingua <= 5; ++lingua) {
            SCOPED_TRACE(testing::Message() << "language " << lingua << (runtime ? ", his runtime folder" : ""));
            ASSERT_FALSE(preset(lingua, 0644).isEmpty());
            registrati.messaggi.clear();
            auto run = avvia_run();
            ASSERT_FALSE(HasFailure());
            tre_salvataggi(*run);
            Testi attesi;
            carica_testi(lingua, versione::titolo, attesi);
            const QString perche =
                runtime ? attesi.testi_messaggi[63].arg(sua + QStringLiteral("/soffil"), senza_voce)
                        : attesi.testi_messaggi[62].arg(senza_voce + QStringLiteral("; ") + sessioni +
                                                        QStringLiteral(": ") +
                                                        QString::fromLocal8Bit(std::strerror(ENOENT)));
            ASSERT_EQ(registrati.messaggi.size(), 1);
            EXPECT_EQ(registrati.messaggi.at(0).testo.toStdString(),
                      attesi.testi_messaggi[55].arg(file, perche).toStdString());
            EXPECT_EQ(registrati.messaggi.at(0).titolo, attesi.titolo_avviso);
            const Stato dopo = leggi();
            EXPECT_EQ(dopo.sede_scelta, 4);
            EXPECT_EQ(dopo.subset_corrente, 2);
            EXPECT_EQ(dopo.dati_utente[0].trimmed(), QStringLiteral("ACME Fans"));
        }
    }
    dettaglio::radice_sessioni = radice;
    dettaglio::casa_utente = casa;
}

// Every pause of a save between two tries of its turn, counted; the pause
// itself is the program's.
int pause_del_turno = 0;
void (*const pausa_del_programma)(std::chrono::microseconds) = dettaglio::pausa_turno;
void contaPausa(std::chrono::microseconds pausa) {
    ++pause_del_turno;
    pausa_del_programma(pausa);
}

// At the program's end the settings that waited for another run's save are
// saved; while that save goes on the user is asked whether to try again,
// and the settings are left unsaved only when he says no.
TEST_F(Avvio, ImpostazioniInAttesaSalvateAllaFine) {
    const auto attesa = dettaglio::attesa_turno;
    dettaglio::attesa_turno = std::chrono::milliseconds(20);
    const auto pausa = dettaglio::pausa_turno;
    dettaglio::pausa_turno = contaPausa;
    struct Caso {
        const char* nome;
        bool finito;  // the other save has ended before the program
        QList<Servizi::Risposta> risposte;
        int domande;
        bool salvato;
    };
    const Caso casi[] = {
        {"the other save has ended", true, {}, 0, true},
        {"the other save goes on, the user gives up", false, {Servizi::Risposta::No}, 1, false},
        {"the other save goes on, the user tries again, then gives up", false,
         {Servizi::Risposta::Si, Servizi::Risposta::No}, 2, false},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        QFile::remove(percorso_default(s));
        auto run = std::make_unique<Stato>();
        run->cartella_programma = cartella;
        run->lingua = 3;
        ASSERT_TRUE(salva_default(*run));
        carica_testi(3, versione::titolo, run->testi);
        // Another run's save under way: its turn held.
        BloccoAltrui altro(QFile::encodeName(dettaglio::file_turni(s)), BloccoAltrui::Tipo::turno);
        ASSERT_TRUE(altro.preso());
        registrati.messaggi.clear();
        run->sede_scelta = 7;
        pause_del_turno = 0;
        salva_default_segnalando(*run);
        ASSERT_EQ(registrati.messaggi.size(), 1);
        EXPECT_EQ(pause_del_turno, 0);
        if (k.finito) altro.rilascia();
        registrati.risposte = k.risposte;
        salva_impostazioni_al_termine(*run);
        ASSERT_EQ(registrati.messaggi.size(), 1 + k.domande);
        // The save at the end waits a moment for the other's.
        EXPECT_EQ(pause_del_turno > 0, !k.finito);
        for (int i = 1; i <= k.domande; ++i) {
            EXPECT_EQ(registrati.messaggi[i].testo, run->testi.testi_messaggi[48].arg(percorso_default(s)));
            EXPECT_EQ(registrati.messaggi[i].pulsanti, Servizi::Pulsanti::SiNo);
        }
        altro.rilascia();
        EXPECT_EQ(leggi().sede_scelta, k.salvato ? 7 : 0);
        // Nothing waits any more: a second end asks nothing.
        registrati.messaggi.clear();
        if (k.salvato) salva_impostazioni_al_termine(*run);
        EXPECT_TRUE(registrati.messaggi.isEmpty());
    }
    dettaglio::attesa_turno = attesa;
    dettaglio::pausa_turno = pausa;
}

// A save that another run's save keeps waiting does not wait itself: it says
// so once, and the event loop tries it again, the windows going on
// meanwhile, until it gets through; the settings changed meanwhile go with it.
// Neither the save of the window nor any try of the event loop ever pauses
// for the turn.
TEST_F(Avvio, ImpostazioniInAttesaRiprovateDalCicloDegliEventi) {
    const auto pausa = dettaglio::pausa_turno;
    dettaglio::pausa_turno = contaPausa;
    pause_del_turno = 0;
    const QString file = percorso_default(s);
    const QByteArray prima = preset(3, 0644);
    auto run = avvia_run();
    ASSERT_FALSE(HasFailure());
    // Another run's save under way: its turn held.
    BloccoAltrui altro(QFile::encodeName(dettaglio::file_turni(s)), BloccoAltrui::Tipo::turno);
    ASSERT_TRUE(altro.preso());
    {
        frmGraphOptions opzioni(*run);
        opzioni.Option1_Click(1);
    }
    run->sede_scelta = 4;
    salva_default_segnalando(*run);
    ASSERT_EQ(registrati.messaggi.size(), 1);
    EXPECT_EQ(registrati.messaggi[0].testo, run->testi.testi_messaggi[47].arg(file));
    // A try of the event loop while the other save goes on.
    auto* riprova = qobject_cast<QTimer*>(run->riprova_impostazioni.timer.data());
    ASSERT_NE(riprova, nullptr);
    QSignalSpy prove(riprova, &QTimer::timeout);
    EXPECT_TRUE(prove.wait(20000));
    EXPECT_TRUE(run->impostazioni_in_sospeso);
    EXPECT_EQ(leggi(file), prima);

    altro.rilascia();
    EXPECT_TRUE(QTest::qWaitFor([&] { return leggi().sede_scelta == 4; }, 20000));
    const Stato dopo = leggi();
    EXPECT_FALSE(dopo.opzioni_grafico.bilog);
    EXPECT_EQ(dopo.sede_scelta, 4);
    EXPECT_FALSE(run->impostazioni_in_sospeso);
    EXPECT_EQ(registrati.messaggi.size(), 1);
    EXPECT_EQ(pause_del_turno, 0) << "a save of a window or of the event loop waited for its turn";
    dettaglio::pausa_turno = pausa;
}

namespace {

// A write of the settings that fails as on a full disk.
ssize_t discoPieno(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

// A write of the settings during which another file takes the place of the
// save's temporary file, whose name it keeps in temporaneo_sostituito (none
// where the temporary file has no name in the folder).
QString cartella_salvataggio;
QString temporaneo_sostituito;
ssize_t temporaneoSostituito(int fd, const void* dati, size_t n) {
    for (const QString& nome : QDir(cartella_salvataggio).entryList({"orv_def.ini.*.save-*"}, QDir::Files | QDir::Hidden)) {
        const QString altro = cartella_salvataggio + QStringLiteral("/another");
        QFile f(altro);
        if (!f.open(QIODevice::WriteOnly) || f.write("another") != 7) break;
        f.close();
        if (::rename(QFile::encodeName(altro).constData(),
                     QFile::encodeName(cartella_salvataggio + QLatin1Char('/') + nome).constData()) == 0)
            temporaneo_sostituito = nome;
        break;
    }
    return ::write(fd, dati, n);
}

}  // namespace

// What keeps a save from writing comes in the user's language, the system's
// reason quoted in it: a full disk, the save's temporary file replaced by
// another, another user's link in the settings file's place (root plants it
// as the user nobody, in a folder everyone may write).
TEST_F(Avvio, ErroriDelSalvataggioNellaLinguaDellUtente) {
    const QString file = percorso_default(s);
    const QByteArray nome_file = QFile::encodeName(file);
    struct Caso {
        const char* nome;
        std::function<bool()> prepara;  // false: not possible here
        std::function<QString(const Testi&)> atteso;
    };
    const Caso casi[] = {
        {"a full disk",
         [] {
             dettaglio::scrivi_file = discoPieno;
             return true;
         },
         [&](const Testi& t) { return t.testi_messaggi[50].arg(file, QString::fromLocal8Bit(std::strerror(ENOSPC))); }},
        {"the temporary file replaced",
         [&] {
             cartella_salvataggio = cartella;
             temporaneo_sostituito.clear();
             dettaglio::scrivi_file = temporaneoSostituito;
             return true;
         },
         [&](const Testi& t) { return t.testi_messaggi[50].arg(file, t.testi_messaggi[49].arg(temporaneo_sostituito)); }},
        {"another user's link",
         [&] {
             if (::geteuid() != 0) return false;
             QFile::remove(file);
             return ::symlink("elsewhere.ini", nome_file.constData()) == 0 && ::lchown(nome_file.constData(), 65534, 65534) == 0 &&
                    ::chmod(QFile::encodeName(cartella).constData(), 0777) == 0;
         },
         [&](const Testi& t) { return t.testi_messaggi[52].arg(file, QDir::toNativeSeparators(file)); }},
    };
    for (const Caso& k : casi)
        for (int lingua = 1; lingua <= 5; ++lingua) {
            SCOPED_TRACE(testing::Message() << k.nome << ", language " << lingua);
            ::chmod(QFile::encodeName(cartella).constData(), 0755);
            preset(lingua, 0644);
            auto run = avvia_run();
            ASSERT_FALSE(HasFailure());
            if (!k.prepara()) {
                std::printf("%s is left out: it needs root to make another user's link\n", k.nome);
                break;
            }
            run->sede_scelta = 4;
            salva_default_segnalando(*run);
            dettaglio::scrivi_file = ::write;
            if (std::string_view(k.nome) == "the temporary file replaced" && temporaneo_sostituito.isEmpty()) {
                std::printf("%s is left out: the save's temporary file has no name in the folder\n", k.nome);
                break;
            }
            Testi attesi;
            carica_testi(lingua, versione::titolo, attesi);
            ASSERT_EQ(registrati.messaggi.size(), 1);
            EXPECT_EQ(registrati.messaggi[0].testo, k.atteso(attesi));
            EXPECT_EQ(registrati.messaggi[0].titolo, attesi.titolo_avviso);
            EXPECT_TRUE(run->impostazioni_in_sospeso);
            EXPECT_EQ(run->sede_scelta, 4);
            for (const QString& n : QDir(cartella).entryList({"orv_def.ini*"}, QDir::Files | QDir::Hidden | QDir::System))
                QFile::remove(cartella + QLatin1Char('/') + n);
        }
    ::chmod(QFile::encodeName(cartella).constData(), 0755);
}

// A settings file that this user may not read (another user's, who shares it
// through a group he is no member of) is not taken for a damaged one: the
// start asks for the settings, says nothing of erasing the file, and says
// once, in the language chosen, that the settings cannot be saved; the file
// stays as it is. Root starts as the user nobody in a child; another user
// starts on a file of his own that he may write but not read.
TEST_F(Avvio, ImpostazioniIlleggibiliNonSonoSostituite) {
    const QString file = percorso_default(s);
    const QByteArray nome = QFile::encodeName(file);
    const bool root = ::geteuid() == 0;
    for (int lingua = 1; lingua <= 5; ++lingua) {
        SCOPED_TRACE(lingua);
        ::chmod(nome.constData(), 0644);
        const QByteArray prima = preset(lingua % 5 + 1, 0644);
        ASSERT_EQ(::chmod(QFile::encodeName(cartella).constData(), 0777), 0);
        if (root) {
            ASSERT_EQ(::chown(nome.constData(), 0, 4242), 0);
            ASSERT_EQ(::chmod(nome.constData(), 0660), 0);
        } else {
            ASSERT_EQ(::chmod(nome.constData(), 0200), 0);
        }
        const auto messaggi = messaggiDelFiglio(registrati, [&] {
            if (root && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) return false;
            return inizializza_configurazione(s, dialoghi(lingua - 1, 0)) && passi.size() == 5 && s.lingua == lingua;
        });
        ASSERT_TRUE(messaggi);
        Testi attesi;
        carica_testi(lingua, versione::titolo, attesi);
        ASSERT_EQ(messaggi->size(), 1);
        EXPECT_EQ(messaggi->at(0).testo, attesi.testi_messaggi[51].arg(file, QString::fromLocal8Bit(std::strerror(EACCES))));
        EXPECT_EQ(messaggi->at(0).titolo, attesi.titolo_avviso);
        ::chmod(nome.constData(), 0644);
        EXPECT_EQ(leggi(file), prima);
    }
    ::chmod(QFile::encodeName(cartella).constData(), 0755);
}

TEST_F(Avvio, ImpostazioniBuoneNonApronoDialoghi) {
    s.lingua = 3;
    s.sistema_unita = 1;
    s.unita_scelte = {3, 2, 1, 1, 1};
    s.subset_corrente = 4;
    ASSERT_TRUE(salva_default(s));

    Stato nuovo;
    nuovo.cartella_programma = cartella;
    ASSERT_TRUE(inizializza_configurazione(nuovo, dialoghi(0, 0)));
    EXPECT_TRUE(passi.isEmpty());
    EXPECT_EQ(nuovo.lingua, 3);
    EXPECT_TRUE(nuovo.unita_imperiali);
    EXPECT_EQ(nuovo.unita_scelte[1], 2);
    EXPECT_EQ(nuovo.subset_corrente, 4);
    Testi spagnolo;
    carica_testi(3, versione::titolo, spagnolo);
    EXPECT_EQ(nuovo.testi.testi_menu[0], spagnolo.testi_menu[0]);
    EXPECT_EQ(nuovo.cartella_archivi, QDir(cartella).filePath(QStringLiteral("Orvesta_it")));
}

TEST_F(Avvio, LinguaCustomSenzaFileMostraTestiInglesi) {
    s.lingua = 6;
    s.lingua_custom_presente = false;
    ASSERT_TRUE(costruisci_testi(s));
    Testi inglese;
    carica_testi(2, versione::titolo, inglese);
    EXPECT_EQ(s.testi.testi_menu[0], inglese.testi_menu[0]);
    EXPECT_EQ(s.testi.codici_lingua[6], QStringLiteral("CUS"));
    EXPECT_EQ(s.lingua, 6);
}

TEST_F(Avvio, InstallatoreAvviatoChiedeConfermaEVieneCancellato) {
    struct Caso { bool avviato; bool resta; };
    for (const Caso c : {Caso{false, true}, Caso{true, false}}) {
        registrati.messaggi.clear();
        registrati.programmiAvviati.clear();
        registrati.avvioRiesce = c.avviato;
        const auto archivi = cartella_tmp.archive();
        const QString installatore = QString::fromStdString((archivi / "OrvPack_Setup.exe").string());
        QFile file(installatore);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        QStringList busy;
        DialoghiAvvio d;
        d.installatore = [&busy](bool acceso, std::function<void()>) { busy << (acceso ? "on" : "off"); };

        EXPECT_TRUE(esegui_installatore(s, d, 3));
        ASSERT_EQ(registrati.programmiAvviati.size(), 1);
        EXPECT_EQ(registrati.programmiAvviati[0], (QStringList{installatore, "/Y"}));
        ASSERT_EQ(registrati.messaggi.size(), 1);
        if (c.avviato) {
            EXPECT_EQ(registrati.messaggi[0].testo, QStringLiteral("Installing Archives\r\nPlease, Press OK to confirm"));
            EXPECT_EQ(registrati.messaggi[0].titolo, QStringLiteral(" "));
        } else {
            // A failed start is reported, not confirmed.
            EXPECT_EQ(registrati.messaggi[0].testo,
                      QStringLiteral("The archive installer %1 could not be started.").arg(installatore));
            EXPECT_EQ(registrati.messaggi[0].titolo, QStringLiteral("WARNING!"));
        }
        EXPECT_EQ(busy, (QStringList{"on", "off"}));
        EXPECT_EQ(QFileInfo::exists(installatore), c.resta) << "started " << c.avviato;
        EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(cartella).canonicalFilePath());
        QFile::remove(installatore);
    }
}

// The installer's process is waited for: start-up goes on only once it has
// ended (the file it writes as its last act is there), the windows served
// meanwhile (a timer of the busy indicator's kind keeps firing), and then its
// file is deleted. It ran in the archive folder with "/Y".
TEST_F(Avvio, InstallatoreAttesoFinoAllaFinePoiCancellato) {
    const auto archivi = cartella_tmp.archive();
    const auto installatore = archivi / "OrvPack_Setup.exe";
    fixture::writeText(installatore, "#!/bin/sh\nsleep 1\necho \"$@\" > installed.txt\n");
    ASSERT_EQ(::chmod(installatore.c_str(), 0755), 0);
    registrati.avvioReale = true;
    int giri = 0;
    QTimer battito;
    battito.setInterval(10);
    QObject::connect(&battito, &QTimer::timeout, [&giri] { ++giri; });
    battito.start();
    QStringList busy;
    DialoghiAvvio d;
    d.installatore = [&busy](bool acceso, std::function<void()>) { busy << (acceso ? "on" : "off"); };

    EXPECT_TRUE(esegui_installatore(s, d, 3));
    battito.stop();
    ASSERT_EQ(registrati.messaggi.size(), 1);
    EXPECT_EQ(registrati.messaggi[0].testo, QStringLiteral("Installing Archives\r\nPlease, Press OK to confirm"));
    QFile fatto(QString::fromStdString((archivi / "installed.txt").string()));
    ASSERT_TRUE(fatto.open(QIODevice::ReadOnly)) << "start-up went on before the installer ended";
    EXPECT_EQ(fatto.readAll(), QByteArray("/Y\n"));
    EXPECT_FALSE(std::filesystem::exists(installatore));
    EXPECT_GT(giri, 0);
    EXPECT_EQ(busy, (QStringList{"on", "off"}));
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(cartella).canonicalFilePath());
}

// The process group of a fixture installer: the script writes its own pid,
// which is its group's id, as its first act; 0 until it has.
pid_t gruppo_scritto(const std::filesystem::path& archivi) {
    QFile file(QString::fromStdString((archivi / "gruppo.txt").string()));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return file.readAll().trimmed().toInt();
}

// No process of the group is left, and its leader is no zombie of ours.
void gruppo_finito(pid_t gruppo) {
    ASSERT_GT(gruppo, 0);
    errno = 0;
    EXPECT_EQ(::kill(-gruppo, 0), -1) << "a process of the installer's group is left";
    EXPECT_EQ(errno, ESRCH);
    errno = 0;
    EXPECT_EQ(::waitpid(gruppo, nullptr, WNOHANG), -1) << "the installer was not reaped";
    EXPECT_EQ(errno, ECHILD);
}

Testi testi_lingua(int lingua) {
    Testi t;
    carica_testi(lingua, versione::titolo, t);
    return t;
}

// An installer that never ends, with a helper in its group: closing the busy
// indicator asks whether to stop waiting; no keeps waiting, yes ends the
// whole group (one that ignores SIGTERM is killed after the grace), reaps
// it, reports that the archives may be incomplete and keeps the file. While
// the installer runs its file counts as running for another start.
TEST_F(Avvio, InstallatoreSenzaFineFermatoChiudendoLAttesa) {
    struct Caso {
        const char* nome;
        const char* inizio;
    };
    const Caso casi[] = {{"ends at SIGTERM", ""}, {"ignores SIGTERM", "trap '' TERM\n"}};
    const auto archivi = cartella_tmp.archive();
    const auto installatore = archivi / "OrvPack_Setup.exe";
    const QString nome = QString::fromStdString(installatore.string());
    const Testi inglese = testi_lingua(2);
    registrati.avvioReale = true;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::filesystem::remove(archivi / "gruppo.txt");
        fixture::writeText(installatore, std::string("#!/bin/sh\n") + c.inizio +
                                             "echo $$ > gruppo.txt\nsleep 600 &\nwhile :; do sleep 0.05; done\n");
        ASSERT_EQ(::chmod(installatore.c_str(), 0755), 0);
        registrati.messaggi.clear();
        registrati.risposte = {Servizi::Risposta::Ok, Servizi::Risposta::No, Servizi::Risposta::Si};

        std::function<void()> chiudi;
        QStringList busy;
        DialoghiAvvio d;
        d.installatore = [&](bool acceso, std::function<void()> chiusura) {
            busy << (acceso ? "on" : "off");
            chiudi = chiusura;
        };
        pid_t gruppo = 0;
        int chiusure = 0;
        bool occupato = false;
        QTimer utente;
        utente.setInterval(20);
        QObject::connect(&utente, &QTimer::timeout, [&] {
            gruppo = gruppo_scritto(archivi);
            if (gruppo == 0) return;
            if (chiusure == 0) occupato = programma_in_esecuzione(nome);
            // After "no" the installer still runs and is still waited for.
            if (chiusure == 1) {
                EXPECT_EQ(::kill(-gruppo, 0), 0);
            }
            ++chiusure;
            chiudi();
            if (chiusure == 2) utente.stop();
        });
        utente.start();

        EXPECT_TRUE(esegui_installatore(s, d, 3));
        utente.stop();
        EXPECT_EQ(chiusure, 2);
        EXPECT_TRUE(occupato) << "the running installer's file is not locked";
        gruppo_finito(gruppo);
        ASSERT_EQ(registrati.messaggi.size(), 4);
        for (int i : {1, 2}) {
            EXPECT_EQ(registrati.messaggi[i].testo, inglese.testi_messaggi[10]);
            EXPECT_EQ(registrati.messaggi[i].titolo, versione::titolo);
            EXPECT_EQ(registrati.messaggi[i].pulsanti, Servizi::Pulsanti::SiNo);
        }
        EXPECT_EQ(registrati.messaggi[3].testo, inglese.testi_messaggi[11].arg(nome));
        EXPECT_TRUE(registrati.messaggi[3].testo.contains(QStringLiteral("may be incomplete")));
        EXPECT_TRUE(std::filesystem::exists(installatore));
        EXPECT_FALSE(programma_in_esecuzione(nome));
        EXPECT_EQ(busy, (QStringList{"on", "off"}));
        EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(cartella).canonicalFilePath());
    }
}

// An installer that fails is reported with its exit code or its signal, in
// the language of the settings, and keeps its file for the next start.
TEST_F(Avvio, InstallatoreFallitoSegnalatoEConservato) {
    struct Caso {
        const char* nome;
        const char* fine;
        int lingua;  // of the settings file; 0 none (English)
        int testo;
        QString esito;
    };
    const Caso casi[] = {
        {"exit code 3", "exit 3\n", 0, 12, QStringLiteral("3")},
        {"killed", "kill -KILL $$\n", 1, 13, QStringLiteral("9 (SIGKILL)")},
        {"terminated, Italian", "kill -TERM $$\n", 5, 13, QStringLiteral("15 (SIGTERM)")},
    };
    const auto archivi = cartella_tmp.archive();
    const auto installatore = archivi / "OrvPack_Setup.exe";
    const QString nome = QString::fromStdString(installatore.string());
    registrati.avvioReale = true;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(percorso_default(s));
        if (c.lingua != 0) {
            s.lingua = static_cast<std::int16_t>(c.lingua);
            ASSERT_TRUE(salva_default(s));
        }
        fixture::writeText(installatore, std::string("#!/bin/sh\necho $$ > gruppo.txt\n") + c.fine);
        ASSERT_EQ(::chmod(installatore.c_str(), 0755), 0);
        registrati.messaggi.clear();

        EXPECT_TRUE(esegui_installatore(s, DialoghiAvvio{}, 3));
        gruppo_finito(gruppo_scritto(archivi));
        ASSERT_EQ(registrati.messaggi.size(), 2);
        const Testi testi = testi_lingua(c.lingua == 0 ? 2 : c.lingua);
        EXPECT_EQ(registrati.messaggi[1].testo, testi.testi_messaggi[c.testo].arg(c.esito, nome));
        EXPECT_EQ(registrati.messaggi[1].titolo, testi.titolo_avviso);
        EXPECT_TRUE(registrati.messaggi[1].testo.contains(c.esito));
        EXPECT_TRUE(std::filesystem::exists(installatore)) << "the file of a failed installer was deleted";
    }
}

// An installer that starts a helper and exits at once: start-up waits until
// the helper, still rewriting an archive, has gone too; then the file goes.
TEST_F(Avvio, InstallatoreAttendeAncheGliAiutanti) {
    const auto archivi = cartella_tmp.archive();
    const auto installatore = archivi / "OrvPack_Setup.exe";
    fixture::writeText(installatore,
                       "#!/bin/sh\necho $$ > gruppo.txt\n"
                       "( for i in 1 2 3 4 5 6; do echo part$i >> CBR-S.dat; sleep 0.05; done; echo whole >> CBR-S.dat ) &\n"
                       "exit 0\n");
    ASSERT_EQ(::chmod(installatore.c_str(), 0755), 0);
    registrati.avvioReale = true;

    EXPECT_TRUE(esegui_installatore(s, DialoghiAvvio{}, 3));
    gruppo_finito(gruppo_scritto(archivi));
    QFile archivio(QString::fromStdString((archivi / "CBR-S.dat").string()));
    ASSERT_TRUE(archivio.open(QIODevice::ReadOnly));
    EXPECT_TRUE(archivio.readAll().endsWith("whole\n")) << "start-up went on while the helper still wrote";
    EXPECT_FALSE(std::filesystem::exists(installatore));
    ASSERT_EQ(registrati.messaggi.size(), 1);
}

// The program ending while it waits (its event loops told to quit) takes
// the installer's group with it: nothing is left running or unreaped.
TEST_F(Avvio, InstallatoreFinisceConIlProgramma) {
    const auto archivi = cartella_tmp.archive();
    const auto installatore = archivi / "OrvPack_Setup.exe";
    fixture::writeText(installatore, "#!/bin/sh\necho $$ > gruppo.txt\nsleep 600 &\nwhile :; do sleep 0.05; done\n");
    ASSERT_EQ(::chmod(installatore.c_str(), 0755), 0);
    registrati.avvioReale = true;
    QTimer fine;
    fine.setInterval(20);
    QObject::connect(&fine, &QTimer::timeout, [&] {
        if (gruppo_scritto(archivi) != 0) QCoreApplication::exit(0);
    });
    fine.start();

    // The wait runs inside the application's own loop, where the program
    // ends: an exit with no such loop would leave every later loop ending
    // at once. That loop ends after the wait in any case.
    bool avanti = false;
    QTimer::singleShot(0, [&] {
        avanti = esegui_installatore(s, DialoghiAvvio{}, 3);
        QCoreApplication::exit(0);
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(avanti);
    fine.stop();
    gruppo_finito(gruppo_scritto(archivi));
    EXPECT_TRUE(std::filesystem::exists(installatore));
}

// A start while the installer of an earlier start still runs (that start is
// open, or was killed and left it) runs no second one beside it and reads no
// archive: it says so and the program ends. The earlier start's installer,
// its waiter gone, is ended with its group.
TEST_F(Avvio, InstallatoreGiaInCorsoNonParteUnaSecondaVolta) {
    const auto archivi = cartella_tmp.archive();
    const auto installatore = archivi / "OrvPack_Setup.exe";
    const QString nome = QString::fromStdString(installatore.string());
    fixture::writeText(installatore, "#!/bin/sh\necho $$ > gruppo.txt\nsleep 600 &\nwhile :; do sleep 0.05; done\n");
    ASSERT_EQ(::chmod(installatore.c_str(), 0755), 0);
    auto primo = avvia_processo(nome, {QStringLiteral("/Y")}, QString::fromStdString(archivi.string()));
    ASSERT_TRUE(primo);
    registrati.avvioReale = true;
    QStringList busy;
    DialoghiAvvio d;
    d.installatore = [&busy](bool acceso, std::function<void()>) { busy << (acceso ? "on" : "off"); };

    EXPECT_FALSE(esegui_installatore(s, d, 3));
    EXPECT_TRUE(registrati.programmiAvviati.isEmpty());
    EXPECT_TRUE(busy.isEmpty());
    ASSERT_EQ(registrati.messaggi.size(), 1);
    EXPECT_EQ(registrati.messaggi[0].testo, testi_lingua(2).testi_messaggi[15]);
    EXPECT_TRUE(std::filesystem::exists(installatore));

    pid_t gruppo = 0;
    while ((gruppo = gruppo_scritto(archivi)) == 0) QThread::msleep(10);
    primo.reset();
    gruppo_finito(gruppo);
    EXPECT_FALSE(programma_in_esecuzione(nome));
}

// The children of this process that have ended and are not reaped.
std::vector<pid_t> figli_zombi() {
    std::vector<pid_t> zombi;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        QFile lista(QString::fromStdString((task.path() / "children").string()));
        if (!lista.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& id : lista.readAll().split(' ')) {
            const int pid = id.trimmed().toInt();
            if (pid <= 0) continue;
            QFile stato(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stato.open(QIODevice::ReadOnly)) continue;
            const QByteArray riga = stato.readAll();
            const qsizetype fine_nome = riga.lastIndexOf(')');
            if (fine_nome >= 0 && riga.mid(fine_nome + 2, 1) == "Z") zombi.push_back(pid);
        }
    }
    return zombi;
}

// Repeats prova until it holds, with a bound against one that never does
// (a zombie that nobody reaps); whether it held.
bool finche(const std::function<bool()>& prova) {
    for (int i = 0; i < 2000; ++i) {
        if (prova()) return true;
        QThread::msleep(10);
    }
    return prova();
}

// A helper that leaves the installer's group (a session or a group of its
// own) and outlives its parent is handed to the program while it waits. Each
// one is reaped: one that ends at once, during the wait or just after it,
// and one that ends long after the wait, when the test lets it. No zombie of
// them is left.
TEST_F(Avvio, AiutantiUscitiDalGruppoRaccolti) {
    struct Caso {
        const char* nome;
        const char* esce;  // runs the command that follows in a group of its own
    };
    const Caso casi[] = {
        {"setsid", "setsid sh -c"},
        {"setpgrp", "perl -e 'setpgrp(0, 0); exec @ARGV' sh -c"},
    };
    const auto archivi = cartella_tmp.archive();
    const auto installatore = archivi / "OrvPack_Setup.exe";
    const auto cancello = archivi / "cancello";
    registrati.avvioReale = true;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::filesystem::remove(archivi / "aiutante.txt");
        std::filesystem::remove(cancello);
        ASSERT_EQ(::mkfifo(cancello.c_str(), 0600), 0);
        fixture::writeText(installatore, std::string("#!/bin/sh\necho $$ > gruppo.txt\n") + "( " + c.esce +
                                             " 'exit 0' & )\n" + "( " + c.esce +
                                             " 'echo $$ > aiutante.txt; exec cat cancello > /dev/null' & )\n"
                                             "exit 0\n");
        ASSERT_EQ(::chmod(installatore.c_str(), 0755), 0);
        registrati.messaggi.clear();

        EXPECT_TRUE(esegui_installatore(s, DialoghiAvvio{}, 3));
        gruppo_finito(gruppo_scritto(archivi));
        EXPECT_TRUE(finche([] { return figli_zombi().empty(); })) << "a helper is left a zombie after the wait";

        // The helper that still runs ends now.
        pid_t aiutante = 0;
        ASSERT_TRUE(finche([&] {
            QFile f(QString::fromStdString((archivi / "aiutante.txt").string()));
            return f.open(QIODevice::ReadOnly) && (aiutante = f.readAll().trimmed().toInt()) > 0;
        }));
        int scrittura = -1;
        ASSERT_TRUE(finche([&] { return (scrittura = ::open(cancello.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }));
        ::close(scrittura);
        EXPECT_TRUE(finche([&] { return ::kill(aiutante, 0) != 0 && errno == ESRCH; }))
            << "the helper that ended after the wait is left a zombie";
        EXPECT_TRUE(figli_zombi().empty());
    }
}

// One of two starts at the same instant, in a process of its own (this test
// run again): it says that it is ready, waits for the word, runs the
// installer step and writes what came of it.
void avvio_gemello(Stato& s, ServiziRegistrati& registrati, const char* cartella) {
    s.cartella_programma = QString::fromLocal8Bit(cartella);
    registrati.avvioReale = true;
    char c = 'x';
    if (::write(8, &c, 1) != 1 || ::read(9, &c, 1) != 1) return;
    const bool avanti = esegui_installatore(s, DialoghiAvvio{}, 3);
    const QString testo = registrati.messaggi.isEmpty() ? QString() : registrati.messaggi[0].testo;
    const char* esito = testo == testi_lingua(2).testi_messaggi[15]                           ? "running"
                        : testo.startsWith(QStringLiteral("Installing Archives")) && avanti ? "installed"
                                                                                              : "other";
    QFile f(QStringLiteral("%1/esito-%2").arg(s.cartella_programma).arg(::getpid()));
    if (f.open(QIODevice::WriteOnly))
        f.write(QByteArray(esito) + ' ' + (avanti ? "on " : "stop ") + testo.toUtf8());
}

// Two starts at the same instant, many times over: exactly one runs the
// installer, and the other says that it runs and goes no further; never does
// one fail to start it and go on while the other's installer runs. The
// installer runs until both have decided (it waits for the test's word on
// a pipe that it inherits).
TEST_F(Avvio, DueAvviiNelloStessoIstanteUnoSoloInstalla) {
    if (const char* gemello = std::getenv("SOFFIL_TEST_AVVIO_GEMELLO")) {
        avvio_gemello(s, registrati, gemello);
        return;
    }
    const auto archivi = cartella_tmp.archive();
    const auto installatore = archivi / "OrvPack_Setup.exe";
    const std::string filtro =
        "--gtest_filter=" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
        "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string eseguibile = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string ambiente = "SOFFIL_TEST_AVVIO_GEMELLO=" + cartella.toStdString();
    std::vector<std::string> variabili{ambiente};
    for (char** e = environ; *e; ++e) variabili.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& v : variabili) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string nome = eseguibile;
    std::vector<char*> argv{nome.data(), const_cast<char*>(filtro.c_str()), nullptr};

    for (int giro = 0; giro < 40; ++giro) {
        SCOPED_TRACE(giro);
        for (const auto& f : std::filesystem::directory_iterator(cartella_tmp.path()))
            if (f.path().filename().string().starts_with("esito-")) std::filesystem::remove(f.path());
        std::filesystem::remove(archivi / "corse.txt");
        fixture::writeText(installatore, "#!/bin/sh\necho $$ >> corse.txt\nread riga <&7\nexit 0\n");
        ASSERT_EQ(::chmod(installatore.c_str(), 0755), 0);
        int cancello[2], pronto[2], via[2];
        ASSERT_EQ(::pipe2(cancello, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(pronto, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(via, O_CLOEXEC), 0);
        // The twins get them as 7, 8 and 9: each end is moved above those
        // first, or one copy could overwrite an end that a later one copies.
        for (int* fd : {&cancello[0], &cancello[1], &pronto[0], &pronto[1], &via[0], &via[1]}) {
            const int alto = ::fcntl(*fd, F_DUPFD_CLOEXEC, 10);
            ASSERT_GE(alto, 10);
            ::close(*fd);
            *fd = alto;
        }
        posix_spawn_file_actions_t azioni;
        posix_spawn_file_actions_init(&azioni);
        posix_spawn_file_actions_adddup2(&azioni, cancello[0], 7);
        posix_spawn_file_actions_adddup2(&azioni, pronto[1], 8);
        posix_spawn_file_actions_adddup2(&azioni, via[0], 9);
        posix_spawn_file_actions_addopen(&azioni, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t gemelli[2] = {0, 0};
        for (pid_t& g : gemelli) ASSERT_EQ(::posix_spawn(&g, argv[0], &azioni, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&azioni);
        for (int fd : {cancello[0], pronto[1], via[0]}) ::close(fd);
        // Both ready, then both told at once.
        char parola;
        for (int pronti = 0; pronti < 2; ++pronti) ASSERT_EQ(::read(pronto[0], &parola, 1), 1);
        EXPECT_EQ(::write(via[1], "xx", 2), 2);
        // The first to finish is the one that did not run the installer;
        // then the installer may end, and the other start with it.
        pollfd fine[2];
        for (int i : {0, 1})
            fine[i] = {static_cast<int>(::syscall(SYS_pidfd_open, gemelli[i], 0)), POLLIN, 0};
        ASSERT_GE(fine[0].fd, 0);
        ASSERT_GE(fine[1].fd, 0);
        while (::poll(fine, 2, -1) < 0 && errno == EINTR) {
        }
        const pid_t finito = fine[0].revents ? gemelli[0] : gemelli[1];
        for (const pollfd& f : fine) ::close(f.fd);
        ::waitpid(finito, nullptr, 0);
        ::close(cancello[1]);
        ::waitpid(finito == gemelli[0] ? gemelli[1] : gemelli[0], nullptr, 0);
        for (int fd : {pronto[0], via[1]}) ::close(fd);

        QStringList esiti;
        for (const pid_t g : gemelli) {
            QFile f(QStringLiteral("%1/esito-%2").arg(cartella).arg(g));
            esiti << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("nothing"));
        }
        QFile primo(QStringLiteral("%1/esito-%2").arg(cartella).arg(finito));
        ASSERT_TRUE(primo.open(QIODevice::ReadOnly));
        EXPECT_TRUE(primo.readAll().startsWith("running stop ")) << esiti.join(" | ").toStdString();
        esiti.sort();
        EXPECT_TRUE(esiti[0].startsWith(QStringLiteral("installed on "))) << esiti.join(" | ").toStdString();
        EXPECT_TRUE(esiti[1].startsWith(QStringLiteral("running stop "))) << esiti.join(" | ").toStdString();
        QFile corse(QString::fromStdString((archivi / "corse.txt").string()));
        ASSERT_TRUE(corse.open(QIODevice::ReadOnly));
        EXPECT_EQ(corse.readAll().count('\n'), 1) << "the installer ran other than once";
        EXPECT_FALSE(std::filesystem::exists(installatore));
        if (::testing::Test::HasFailure()) break;
    }
}

// The busy indicator of the program: its close box, and Escape as for every
// window, ask instead of closing; the program closes it when the installer
// has ended.
TEST_F(Avvio, IndicatoreOccupatoChiusoChiede) {
    const std::pair<const char*, std::function<void(Filmato*)>> modi[] = {
        {"close box", [](Filmato* f) { EXPECT_FALSE(f->close()); }},
        {"Escape", [](Filmato* f) { QTest::keyClick(f, Qt::Key_Escape); }},
    };
    for (const auto& [nome, chiudi] : modi) {
        SCOPED_TRACE(nome);
        const DialoghiAvvio d = dialoghi_desktop();
        int domande = 0;
        d.installatore(true, [&domande] { ++domande; });
        Filmato* filmato = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<Filmato*>(w); f && f->isVisible()) filmato = f;
        ASSERT_TRUE(filmato);
        EXPECT_TRUE(filmato->windowFlags() & Qt::WindowCloseButtonHint);
        QPointer<Filmato> vivo = filmato;
        chiudi(filmato);
        EXPECT_EQ(domande, 1);
        EXPECT_TRUE(filmato->isVisible());
        d.installatore(false, {});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(domande, 1);
        EXPECT_TRUE(vivo.isNull());
    }
}

// Only a file of the archive folder is an installer: a link that leads out
// of it, a FIFO or a folder of that name is never run and stays.
TEST_F(Avvio, InstallatoreFuoriDallaCartellaNonVieneEseguito) {
    const auto archivi = cartella_tmp.archive();
    const auto fuori = cartella_tmp.path() / "elsewhere.sh";
    fixture::writeText(fuori, "#!/bin/sh\necho run > \"$(dirname \"$0\")/ran.txt\"\n");
    ASSERT_EQ(::chmod(fuori.c_str(), 0755), 0);
    registrati.avvioReale = true;
    const auto installatore = archivi / "OrvPack_Setup.exe";
    struct Caso {
        const char* nome;
        std::function<void()> crea;
    };
    const Caso casi[] = {
        {"link out", [&] { std::filesystem::create_symlink(fuori, installatore); }},
        {"relative link out", [&] { std::filesystem::create_symlink("../elsewhere.sh", installatore); }},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(installatore.c_str(), 0700), 0); }},
        {"folder", [&] { std::filesystem::create_directory(installatore); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        c.crea();
        EXPECT_TRUE(percorso_installatore(cartella).isEmpty());
        esegui_installatore(s, DialoghiAvvio{}, 3);
        EXPECT_TRUE(registrati.programmiAvviati.isEmpty());
        EXPECT_TRUE(registrati.messaggi.isEmpty());
        EXPECT_TRUE(std::filesystem::is_symlink(installatore) || std::filesystem::exists(installatore));
        std::filesystem::remove(installatore);
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(std::filesystem::exists(cartella_tmp.path() / "ran.txt"));
}

// What a killed run left is removed at the next start: the temporary file
// of a save cut short and the folder of the temporary drawing files; those
// of live processes stay.
TEST_F(Avvio, AvvioTogliQuelloCheProcessiUccisiHannoLasciato) {
    fixture::TempFolder temporanea;
    const char* prima = std::getenv("TMPDIR");
    const std::string salvata = prima ? prima : "";
    ::setenv("TMPDIR", temporanea.path().c_str(), 1);
    const pid_t morto = ::fork();
    if (morto == 0) std::_Exit(0);
    ::waitpid(morto, nullptr, 0);
    const auto disegni = temporanea.path() / ("Orvesta-" + std::to_string(morto) + "-Ab12Cd");
    const auto disegni_vivi = temporanea.path() / ("Orvesta-" + std::to_string(::getppid()) + "-Ab12Cd");
    // As the library makes them: mode 0700, its drawing file inside.
    for (const auto& d : {disegni, disegni_vivi}) {
        std::filesystem::create_directories(d);
        ASSERT_EQ(::chmod(d.c_str(), 0700), 0);
    }
    fixture::writeText(disegni / "Orvtemp2.emf", "x");
    const auto salvataggio = cartella_tmp.path() / ("orv_def.ini." + std::to_string(morto) + ".save-Xy34zW");
    fixture::writeText(salvataggio, "half a save");

    ASSERT_TRUE(inizializza_configurazione(s, dialoghi(2, 0)));
    if (prima) ::setenv("TMPDIR", salvata.c_str(), 1);
    else ::unsetenv("TMPDIR");
    EXPECT_FALSE(std::filesystem::exists(disegni));
    EXPECT_TRUE(std::filesystem::exists(disegni_vivi));
    EXPECT_FALSE(std::filesystem::exists(salvataggio));
}

TEST_F(Avvio, SenzaInstallatoreNienteDaFare) {
    esegui_installatore(s, DialoghiAvvio{}, 3);
    EXPECT_TRUE(registrati.messaggi.isEmpty());
    EXPECT_TRUE(registrati.programmiAvviati.isEmpty());
}

}  // namespace
