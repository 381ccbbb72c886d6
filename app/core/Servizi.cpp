#include "Servizi.h"

#include <QEventLoop>
#include <QFile>
#include <QMimeData>
#include <QTimer>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/Descriptor.h"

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
    std::unique_ptr<ProgrammaAvviato> avviaProgramma(const QString&, const QStringList&, const QString&,
                                                     Prenotazione) override {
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

// The children of this process that the one who started them waits for (a
// started program, a program started aside): the sweep of what was handed
// over leaves them alone. A child is reaped and its id taken out of here
// under the lock, so that no new child with the same id is mistaken for it.
// Never destroyed: a waiter aside may outlive the program's end.
struct Figli {
    std::mutex lock;
    std::set<pid_t> propri;
};
Figli& figli() {
    static Figli* f = new Figli;
    return *f;
}

// The children of this process, as every thread's list names them.
std::vector<pid_t> elenco_figli() {
    std::vector<pid_t> elenco;
    DIR* task = ::opendir("/proc/self/task");
    if (!task) return elenco;
    while (const dirent* voce = ::readdir(task)) {
        if (voce->d_name[0] == '.') continue;
        QFile lista(QStringLiteral("/proc/self/task/%1/children").arg(QString::fromLatin1(voce->d_name)));
        if (!lista.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& id : lista.readAll().split(' ')) {
            bool ok = false;
            const int pid = id.trimmed().toInt(&ok);
            if (ok && pid > 0) elenco.push_back(pid);
        }
    }
    ::closedir(task);
    return elenco;
}

// Waits aside for a child of the list until it ends, and reaps it. Taken
// with the lock held.
void attendi_in_disparte_bloccato(pid_t pid) {
    figli().propri.insert(pid);
    try {
        std::thread([pid] {
            siginfo_t info{};
            // Waits without reaping, so that the id stays taken until it
            // leaves the list.
            while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
            }
            const std::lock_guard<std::mutex> l(figli().lock);
            ::waitpid(pid, nullptr, WNOHANG);
            figli().propri.erase(pid);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the child is left to the sweeps.
        figli().propri.erase(pid);
    }
}

// Reaps what this process was handed as a subreaper: every child that is
// none of its own starts (their starters wait for them) and is not of its
// own process group. The children that the program's libraries start, and
// wait for themselves, share that group; a descendant of a started program
// is in that program's group or in one that it made (setsid, setpgrp), never
// in ours. The ended ones are reaped now; with in_disparte, the living ones are
// reaped aside when they end, so that none is left a zombie once this
// process no longer sweeps.
void raccogli_consegnati(bool in_disparte) {
    const std::lock_guard<std::mutex> l(figli().lock);
    const pid_t nostro = ::getpgrp();
    for (const pid_t pid : elenco_figli()) {
        if (figli().propri.count(pid)) continue;
        const pid_t gruppo = ::getpgid(pid);
        if (gruppo < 0 || gruppo == nostro) continue;
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG) == 0 && info.si_pid == pid) continue;
        if (in_disparte) attendi_in_disparte_bloccato(pid);
    }
}

// While a started program's group lives, this process is the subreaper of
// its descendants: a helper whose parent has ended becomes our child, so the
// whole group is reaped here and none is left a zombie for another parent;
// so is a helper that left the group. Counted, as more than one program may
// be waited for. Once no program is waited for, no more are handed over, and
// those handed over that still run are reaped aside when they end.
class Raccoglitore {
public:
    Raccoglitore() {
        if (quanti_++ == 0) ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    }
    ~Raccoglitore() {
        if (--quanti_ != 0) return;
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        raccogli_consegnati(true);
    }
    Raccoglitore(const Raccoglitore&) = delete;
    Raccoglitore& operator=(const Raccoglitore&) = delete;

private:
    static inline int quanti_ = 0;
};

// argv of a start: the program and each argument as it is.
struct Argomenti {
    Argomenti(const QByteArray& programma, const QStringList& argomenti) {
        testi.push_back(programma);
        for (const QString& a : argomenti) testi.push_back(a.toLocal8Bit());
        for (QByteArray& t : testi) argv.push_back(t.data());
        argv.push_back(nullptr);
    }
    std::vector<QByteArray> testi;
    std::vector<char*> argv;
};

// What every start of ours has in common: the input empty, the signals at
// their defaults and none blocked, as a shell starts a program, and the child
// listed as one of ours before a sweep can see it. prepara adds what is
// particular to the start, modo its flags. The child's id, or 0 when it
// could not be started, with the reason in errore. The C library's start
// reports a failed exec of the child as the start's own failure.
template <typename Preparazione>
pid_t avvia_figlio(const QByteArray& nome, const QStringList& argomenti, short modo, Preparazione prepara,
                   int& errore) {
    Argomenti argv(nome, argomenti);
    posix_spawn_file_actions_t azioni;
    posix_spawnattr_t attributi;
    posix_spawn_file_actions_init(&azioni);
    posix_spawnattr_init(&attributi);
    posix_spawn_file_actions_addopen(&azioni, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    prepara(azioni, attributi);
    // This program's threads may block signals, and the start itself would
    // leave the C library's own signals ignored. Every bit is set for those,
    // which sigfillset leaves out.
    sigset_t vuoto, tutti;
    sigemptyset(&vuoto);
    std::memset(&tutti, 0xff, sizeof tutti);
    posix_spawnattr_setsigmask(&attributi, &vuoto);
    posix_spawnattr_setsigdefault(&attributi, &tutti);
    posix_spawnattr_setflags(&attributi, static_cast<short>(modo | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
    pid_t pid = 0;
    {
        const std::lock_guard<std::mutex> l(figli().lock);
        errore = ::posix_spawn(&pid, nome.constData(), &azioni, &attributi, argv.argv.data(), environ);
        if (errore == 0) figli().propri.insert(pid);
    }
    posix_spawn_file_actions_destroy(&azioni);
    posix_spawnattr_destroy(&attributi);
    return errore == 0 ? pid : 0;
}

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
        if (!raccolto_) {
            // Killed and still not gone: its end is reaped aside.
            const std::lock_guard<std::mutex> l(figli().lock);
            attendi_in_disparte_bloccato(pid_);
        }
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
        raccogli_consegnati(false);
        // Every member of the group that has ended and is ours.
        {
            const std::lock_guard<std::mutex> l(figli().lock);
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
            if (raccolto_) figli().propri.erase(pid_);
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

Prenotazione::Prenotazione(const QString& programma) {
    const QByteArray percorso = QFile::encodeName(programma);
    fd_ = ::open(percorso.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
        esito_ = errno == ENOENT ? Esito::sparita : Esito::impossibile;
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        esito_ = errno == EWOULDBLOCK ? Esito::occupata : Esito::impossibile;
    } else {
        // The start that held it before may have finished meanwhile and
        // deleted the file: what is locked must still be what the name shows.
        struct stat aperto {}, nome {};
        const bool stesso = ::fstat(fd_, &aperto) == 0 && ::stat(percorso.constData(), &nome) == 0 &&
                            platform::sameFile(aperto, nome);
        if (stesso) {
            esito_ = Esito::presa;
            return;
        }
        esito_ = Esito::sparita;
    }
    ::close(fd_);
    fd_ = -1;
}

Prenotazione::Prenotazione(Prenotazione&& altra) noexcept : fd_(altra.fd_), esito_(altra.esito_) { altra.fd_ = -1; }

Prenotazione::~Prenotazione() {
    if (fd_ >= 0) ::close(fd_);
}

int Prenotazione::cedi() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool programma_in_esecuzione(const QString& programma) {
    return Prenotazione(programma).esito() == Prenotazione::Esito::occupata;
}

std::unique_ptr<ProgrammaAvviato> avvia_processo(const QString& programma, const QStringList& argomenti,
                                                 const QString& cartella) {
    return avvia_processo(programma, argomenti, cartella, Prenotazione(programma));
}

std::unique_ptr<ProgrammaAvviato> avvia_processo(const QString& programma, const QStringList& argomenti,
                                                 const QString& cartella, Prenotazione prenotazione) {
    // The program's file stays locked while any process of its group holds
    // the descriptor it inherits: another start sees it running, even after
    // this program has gone.
    int blocco = prenotazione.cedi();
    if (blocco < 0) return nullptr;
    // The child's standard descriptors are opened anew over their numbers. A
    // lock that got one of them (this program was started with it closed)
    // is moved above them first, or the child would lose it.
    if (blocco <= STDERR_FILENO) {
        const int alto = ::fcntl(blocco, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        ::close(blocco);
        if (alto < 0) return nullptr;
        blocco = alto;
    }
    const QByteArray dove = QFile::encodeName(cartella);
    auto raccoglitore = std::make_unique<Raccoglitore>();
    const auto prepara = [&](posix_spawn_file_actions_t& azioni, posix_spawnattr_t& attributi) {
        posix_spawn_file_actions_addopen(&azioni, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&azioni, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addchdir_np(&azioni, dove.constData());
        // The same descriptor duplicated onto itself loses its close-on-exec mark.
        posix_spawn_file_actions_adddup2(&azioni, blocco, blocco);
        // A group of its own.
        posix_spawnattr_setpgroup(&attributi, 0);
    };
    int errore = 0;
    const pid_t pid = avvia_figlio(QFile::encodeName(programma), argomenti, POSIX_SPAWN_SETPGROUP, prepara, errore);
    if (pid == 0) {
        ::close(blocco);
        return nullptr;
    }
    return std::make_unique<Processo>(pid, blocco, std::move(raccoglitore));
}

QString cerca_programma(const QString& nome) {
    if (nome.isEmpty() || nome.contains(QLatin1Char('/'))) return {};
    QByteArray percorsi = qgetenv("PATH");
    if (!qEnvironmentVariableIsSet("PATH")) {
        // The system's own search path, as a shell takes it without PATH.
        const std::size_t lunghezza = ::confstr(_CS_PATH, nullptr, 0);
        percorsi = QByteArray(static_cast<qsizetype>(lunghezza), '\0');
        if (lunghezza == 0 || ::confstr(_CS_PATH, percorsi.data(), lunghezza) == 0) return {};
        percorsi.chop(1);
    }
    const QByteArray file = QFile::encodeName(nome);
    for (const QByteArray& cartella : percorsi.split(':')) {
        if (!cartella.startsWith('/')) continue;
        const QByteArray candidato = cartella + '/' + file;
        struct stat dati {};
        if (::stat(candidato.constData(), &dati) == 0 && S_ISREG(dati.st_mode) &&
            ::faccessat(AT_FDCWD, candidato.constData(), X_OK, AT_EACCESS) == 0)
            return QFile::decodeName(candidato);
    }
    return {};
}

bool avvia_staccato(const QString& programma, const QStringList& argomenti, int* errore) {
    int perche = ENOENT;
    const QString percorso = programma.contains(QLatin1Char('/')) ? programma : cerca_programma(programma);
    // Its own session: the program's terminal and its signals are not its.
    const pid_t pid = percorso.isEmpty()
                          ? 0
                          : avvia_figlio(QFile::encodeName(percorso), argomenti, POSIX_SPAWN_SETSID,
                                         [](posix_spawn_file_actions_t&, posix_spawnattr_t&) {}, perche);
    if (pid == 0) {
        if (errore) *errore = perche;
        return false;
    }
    const std::lock_guard<std::mutex> l(figli().lock);
    attendi_in_disparte_bloccato(pid);
    return true;
}

Servizi& servizi() { return *attuali; }

Servizi* impostaServizi(Servizi* s) {
    Servizi* previous = attuali == &muti ? nullptr : attuali;
    attuali = s ? s : &muti;
    return previous;
}

std::unique_ptr<ProgrammaAvviato> ServiziRegistrati::avviaProgramma(const QString& programma,
                                                                    const QStringList& argomenti,
                                                                    const QString& cartella,
                                                                    Prenotazione prenotazione) {
    programmiAvviati.append(QStringList{programma} + argomenti);
    if (!avvioRiesce) return nullptr;
    if (avvioReale) return avvia_processo(programma, argomenti, cartella, std::move(prenotazione));
    return std::make_unique<ProgrammaFinito>();
}

void ServiziRegistrati::copiaDati(QMimeData* dati) {
    formatiCopiati.append(dati ? dati->formats() : QStringList{});
    if (dati && dati->hasText()) appunti = dati->text();
    if (dati && dati->hasImage()) immagineAppunti = qvariant_cast<QImage>(dati->imageData());
    delete dati;
}

}  // namespace soffil
