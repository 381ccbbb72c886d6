#include "Servizi.h"

#include <QEventLoop>
#include <QFile>
#include <QMimeData>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

namespace soffil {
namespace {

// Used before the program installs its own: says nothing, answers yes.
class ServiziMuti : public Servizi {
public:
    Risposta messaggio(const QString&, const QString&, Pulsanti pulsanti, Icona) override {
        return pulsanti == Pulsanti::SiNo ? Risposta::Si : Risposta::Ok;
    }
    void copiaTesto(const QString&) override {}
    QString testoAppunti() override { return {}; }
    std::unique_ptr<ProgrammaAvviato> avviaProgramma(const QString&, const QStringList&, const QString&) override {
        return nullptr;
    }
    QDateTime adesso() override { return QDateTime::currentDateTime(); }
    void copiaDati(QMimeData* dati) override { delete dati; }
    int eseguiModale(QDialog*) override { return 0; }
    QString fileDaSalvare(const QString&, const QString&, const QString&) override { return {}; }
    void segnaleAcustico() override {}
};

ServiziMuti muti;

// How long the processes of a group that was asked to end may take before
// they are killed.
constexpr std::chrono::milliseconds kAttesaTermine{1000};
// How long a group that was killed is still waited for: a member that may
// not be signalled (another user's) cannot be ended, only left.
constexpr std::chrono::milliseconds kAttesaUccisione{3000};
// How often the group is looked at while it is waited for.
constexpr std::chrono::milliseconds kIntervalloControllo{50};

// While a started program's group lives, this process is the subreaper of
// its descendants: a helper whose parent has ended becomes our child, so the
// whole group is reaped here and none is left a zombie for another parent.
// Counted, as more than one program may be waited for.
class Raccoglitore {
public:
    Raccoglitore() {
        if (quanti_++ == 0) ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    }
    ~Raccoglitore() {
        if (--quanti_ == 0) ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
    Raccoglitore(const Raccoglitore&) = delete;
    Raccoglitore& operator=(const Raccoglitore&) = delete;

private:
    static inline int quanti_ = 0;
};

// A program started in a process group of its own (its id is the group's).
// The group is gone once every member has been reaped (the program and the
// helpers it left, ours through the subreaper) and kill(-group, 0) finds no
// process. The group's id cannot pass to another group meanwhile: a pid
// stays taken while any process, a zombie too, has it as its group.
class Processo : public ProgrammaAvviato {
public:
    Processo(pid_t pid, int blocco, std::unique_ptr<Raccoglitore> raccoglitore)
        : pid_(pid), blocco_(blocco), raccoglitore_(std::move(raccoglitore)) {}

    ~Processo() override {
        fermaEAttendi();
        ::close(blocco_);
    }

    Esito attendiFine() override {
        if (!aggiorna()) {
            // A local loop: the busy indicator and the windows go on meanwhile.
            QEventLoop attesa;
            QTimer controllo;
            controllo.setInterval(kIntervalloControllo);
            QObject::connect(&controllo, &QTimer::timeout, &attesa, [&] {
                if (aggiorna()) attesa.quit();
            });
            controllo.start();
            attesa.exec();
            // The loop ends early when the application quits: the group goes
            // with it instead of being left behind.
            fermaEAttendi();
        }
        if (fermato_) return {Esito::Modo::fermato, 0};
        if (WIFSIGNALED(stato_)) return {Esito::Modo::segnale, WTERMSIG(stato_)};
        return {Esito::Modo::uscito, WEXITSTATUS(stato_)};
    }

    void ferma() override {
        if (fermato_ || aggiorna()) return;
        fermato_ = true;
        limite_ = std::chrono::steady_clock::now() + kAttesaTermine;
        ::kill(-pid_, SIGTERM);
    }

private:
    bool finito() const { return (raccolto_ && vuoto_) || abbandonato_; }

    // Ends the group and waits for it without serving the windows: only
    // where the event loop is over.
    void fermaEAttendi() {
        if (aggiorna()) return;
        ferma();
        while (!aggiorna()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // Reaps the program when it has ended, kills what is left of a group
    // asked to end once its grace has run out; true when no process of the
    // group is left.
    bool aggiorna() {
        if (finito()) return true;
        // Every member of the group that has ended and is ours.
        for (;;) {
            int stato = 0;
            const pid_t r = ::waitpid(-pid_, &stato, WNOHANG);
            // No child of ours is left in the group: the program too has
            // gone, whoever reaped it.
            if (r < 0 && errno == ECHILD) raccolto_ = true;
            if (r <= 0) break;
            if (r == pid_) {
                stato_ = stato;
                raccolto_ = true;
            }
        }
        const auto adesso = std::chrono::steady_clock::now();
        if (fermato_ && adesso >= limite_) ::kill(-pid_, SIGKILL);
        if (fermato_ && adesso >= limite_ + kAttesaUccisione) abbandonato_ = true;
        // A member that may not be signalled (EPERM) still lives.
        vuoto_ = raccolto_ && ::kill(-pid_, 0) != 0 && errno == ESRCH;
        if (finito()) raccoglitore_.reset();
        return finito();
    }

    pid_t pid_;
    int blocco_;  // the program's own file, locked for as long as the group holds it
    std::unique_ptr<Raccoglitore> raccoglitore_;
    int stato_ = 0;
    bool raccolto_ = false;
    bool vuoto_ = false;
    bool fermato_ = false;
    bool abbandonato_ = false;  // killed, and still not gone: no longer waited for
    std::chrono::steady_clock::time_point limite_;
};

// Stands for a program that ended at once.
class ProgrammaFinito : public ProgrammaAvviato {
public:
    Esito attendiFine() override { return {}; }
    void ferma() override {}
};
Servizi* attuali = &muti;

}  // namespace

bool programma_in_esecuzione(const QString& programma) {
    const int fd = ::open(QFile::encodeName(programma).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    const bool preso = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return preso;
}

std::unique_ptr<ProgrammaAvviato> avvia_processo(const QString& programma, const QStringList& argomenti,
                                                 const QString& cartella) {
    const QByteArray percorso = QFile::encodeName(programma);
    const QByteArray dove = QFile::encodeName(cartella);
    // The program's file stays locked while any process of its group holds
    // the descriptor it inherits: another start sees it running, even after
    // this program has gone.
    const int blocco = ::open(percorso.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (blocco < 0) return nullptr;
    if (::flock(blocco, LOCK_EX | LOCK_NB) != 0) {
        ::close(blocco);
        return nullptr;
    }

    std::vector<QByteArray> testi{percorso};
    for (const QString& a : argomenti) testi.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : testi) argv.push_back(t.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t azioni;
    posix_spawnattr_t attributi;
    posix_spawn_file_actions_init(&azioni);
    posix_spawnattr_init(&attributi);
    posix_spawn_file_actions_addopen(&azioni, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&azioni, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&azioni, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&azioni, dove.constData());
    // The same descriptor duplicated onto itself loses its close-on-exec mark.
    posix_spawn_file_actions_adddup2(&azioni, blocco, blocco);
    // A group of its own, and signals neither blocked nor ignored as this
    // program may have them.
    sigset_t vuoto, tutti;
    sigemptyset(&vuoto);
    sigfillset(&tutti);
    posix_spawnattr_setpgroup(&attributi, 0);
    posix_spawnattr_setsigmask(&attributi, &vuoto);
    posix_spawnattr_setsigdefault(&attributi, &tutti);
    posix_spawnattr_setflags(&attributi, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    auto raccoglitore = std::make_unique<Raccoglitore>();
    pid_t pid = 0;
    const int errore = ::posix_spawn(&pid, percorso.constData(), &azioni, &attributi, argv.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    posix_spawnattr_destroy(&attributi);
    if (errore != 0) {
        ::close(blocco);
        return nullptr;
    }
    return std::make_unique<Processo>(pid, blocco, std::move(raccoglitore));
}

Servizi& servizi() { return *attuali; }

Servizi* impostaServizi(Servizi* s) {
    Servizi* previous = attuali == &muti ? nullptr : attuali;
    attuali = s ? s : &muti;
    return previous;
}

std::unique_ptr<ProgrammaAvviato> ServiziRegistrati::avviaProgramma(const QString& programma,
                                                                    const QStringList& argomenti,
                                                                    const QString& cartella) {
    programmiAvviati.append(QStringList{programma} + argomenti);
    if (!avvioRiesce) return nullptr;
    if (avvioReale) return avvia_processo(programma, argomenti, cartella);
    return std::make_unique<ProgrammaFinito>();
}

void ServiziRegistrati::copiaDati(QMimeData* dati) {
    formatiCopiati.append(dati ? dati->formats() : QStringList{});
    if (dati && dati->hasText()) appunti = dati->text();
    if (dati && dati->hasImage()) immagineAppunti = qvariant_cast<QImage>(dati->imageData());
    delete dati;
}

}  // namespace soffil
