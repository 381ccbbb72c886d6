// What the program sets for its own process at start: under a file-size
// limit a write beyond it fails with EFBIG and the program lives on; a
// program it starts gets the signals back as a shell would give them. Each case
// runs in a child that starts with the signals as a shell leaves them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <pthread.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Processo.h"
#include "Servizi.h"

namespace soffil {
namespace {

[[noreturn]] void esce_con(const std::string& perche) {
    std::fprintf(stderr, "%s\n", perche.c_str());
    std::fflush(stderr);
    std::_Exit(perche.empty() ? 0 : 1);
}

QString cartella(const QString& caso) {
    const QString c = QStringLiteral(SOFFIL_TEST_TMP) + QStringLiteral("/process/") + caso;
    QDir(c).removeRecursively();
    QDir().mkpath(c);
    return c;
}

// The program's start-up, then 4096 bytes written to a file limited to 1000.
void scrive_oltre_il_limite(const QString& c) {
    std::signal(SIGXFSZ, SIG_DFL);
    prepara_processo();
    struct sigaction azione {};
    if (::sigaction(SIGXFSZ, nullptr, &azione) != 0 || azione.sa_handler == SIG_DFL)
        esce_con("SIGXFSZ is at its default after start-up");
    rlimit r{};
    ::getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = 1000;
    if (::setrlimit(RLIMIT_FSIZE, &r) != 0) esce_con("setrlimit");
    const int fd = ::open(QFile::encodeName(c + QStringLiteral("/big")).constData(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0) esce_con("open");
    const std::string blocco(4096, 'x');
    const ssize_t prima = ::write(fd, blocco.data(), blocco.size());  // cut at the limit
    const ssize_t dopo = ::write(fd, blocco.data(), blocco.size());   // beyond it
    const int errore = errno;
    ::close(fd);
    if (prima != 1000) esce_con("first write: " + std::to_string(prima));
    if (dopo != -1 || errore != EFBIG) esce_con("second write: " + std::to_string(dopo) + ", errno " + std::to_string(errore));
    esce_con("");
}

// The signals that a started program ignores and blocks, as it wrote them.
struct Segnali {
    qulonglong ignorati = 0;
    qulonglong bloccati = 0;
};
std::optional<Segnali> segnali_scritti(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    Segnali s;
    int letti = 0;
    for (const QByteArray& riga : f.readAll().split('\n')) {
        bool ok = false;
        if (riga.startsWith("SigIgn:")) s.ignorati = riga.mid(7).trimmed().toULongLong(&ok, 16);
        if (riga.startsWith("SigBlk:")) s.bloccati = riga.mid(7).trimmed().toULongLong(&ok, 16);
        letti += ok;
    }
    return letti == 2 ? std::optional(s) : std::nullopt;
}

// How a case starts its program.
enum class Via { processo, staccato, libreria };

// The program's start-up, a signal blocked as a thread of it may have one,
// then a program started that writes the signals it ignores and blocks: one
// started by the program gets none ignored and none blocked; one that a
// library starts by its own means gets at least SIGXFSZ at its default.
void avvia_un_programma(const QString& c, Via via) {
    std::signal(SIGXFSZ, SIG_DFL);
    prepara_processo();
    int argc = 1;
    char nome[] = "test";
    char* argv[] = {nome, nullptr};
    QCoreApplication app(argc, argv);
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &usr1, nullptr);
    const QString uscita = c + QStringLiteral("/status");
    const QString comando = QStringLiteral("grep '^Sig' /proc/self/status > %1.tmp && mv %1.tmp %1").arg(uscita);
    switch (via) {
    case Via::processo: {
        const auto programma = avvia_processo(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), comando}, c);
        if (!programma) esce_con("not started");
        programma->attendiFine();
        break;
    }
    case Via::staccato:
        if (!avvia_staccato(QStringLiteral("sh"), {QStringLiteral("-c"), comando})) esce_con("not started");
        break;
    case Via::libreria: {
        const QByteArray testo = comando.toLocal8Bit();
        char sh[] = "/bin/sh";
        char meno_c[] = "-c";
        char* argomenti[] = {sh, meno_c, const_cast<char*>(testo.constData()), nullptr};
        pid_t pid = 0;
        if (::posix_spawn(&pid, sh, nullptr, nullptr, argomenti, environ) != 0) esce_con("not started");
        ::waitpid(pid, nullptr, 0);
        break;
    }
    }
    // A program started aside is not waited for: its file is, with a bound
    // against a start that never writes it.
    std::optional<Segnali> scritti;
    for (int i = 0; i < 2000 && !(scritti = segnali_scritti(uscita)); ++i) ::usleep(10000);
    if (!scritti) esce_con("no status written");
    if (scritti->ignorati & (1ULL << (SIGXFSZ - 1))) esce_con("the started program has SIGXFSZ ignored");
    if (via != Via::libreria && scritti->ignorati != 0)
        esce_con("the started program ignores signals: " + std::to_string(scritti->ignorati));
    if (via != Via::libreria && scritti->bloccati != 0)
        esce_con("the started program blocks signals: " + std::to_string(scritti->bloccati));
    esce_con("");
}

// The program started with one of its standard descriptors closed, so that
// the next file it opens, the started program's own file that it locks, gets
// that number; then a program started and waited for: it gets its input and
// output from /dev/null and still holds its own file among its descriptors,
// as it wrote them.
void avvia_senza_descrittore(const QString& c, int chiuso) {
    prepara_processo();
    int argc = 1;
    char nome[] = "test";
    char* argv[] = {nome, nullptr};
    QCoreApplication app(argc, argv);
    // A program that does not open its own file to run: a copy of the shell.
    const QString programma = c + QStringLiteral("/programma");
    if (!QFile::copy(QStringLiteral("/bin/sh"), programma)) esce_con("copy");
    QFile(programma).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString uscita = c + QStringLiteral("/fd");
    const QString comando =
        QStringLiteral("( for f in /proc/$$/fd/*; do echo \"${f##*/} $(readlink $f)\"; done ) > %1.tmp && mv %1.tmp %1")
            .arg(uscita);
    const int salvato = ::fcntl(chiuso, F_DUPFD_CLOEXEC, 10);
    ::close(chiuso);
    {
        const auto avviato = avvia_processo(programma, {QStringLiteral("-c"), comando}, c);
        if (avviato) avviato->attendiFine();
    }
    ::dup2(salvato, chiuso);
    ::close(salvato);
    QFile f(uscita);
    if (!f.open(QIODevice::ReadOnly)) esce_con("not started, or nothing written");
    QMap<int, QByteArray> aperti;
    for (const QByteArray& riga : f.readAll().split('\n')) {
        const qsizetype spazio = riga.indexOf(' ');
        if (spazio > 0) aperti.insert(riga.left(spazio).toInt(), riga.mid(spazio + 1));
    }
    std::string elenco;
    for (auto it = aperti.cbegin(); it != aperti.cend(); ++it)
        elenco += std::to_string(it.key()) + " " + it.value().toStdString() + "; ";
    for (int fd : {0, 1, 2})
        if (aperti.value(fd) != "/dev/null") esce_con("descriptor " + std::to_string(fd) + " is not /dev/null: " + elenco);
    if (!aperti.values().contains(QFile::encodeName(programma)))
        esce_con("the started program does not hold its own file: " + elenco);
    esce_con("");
}

TEST(ProcessoAvvio, AWriteBeyondTheFileSizeLimitFailsAndTheProgramLives) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString c = cartella(QStringLiteral("limit"));
    EXPECT_EXIT(scrive_oltre_il_limite(c), ::testing::ExitedWithCode(0), "");
}

TEST(ProcessoAvvio, AProgramStartedGetsTheSignalsAsAShellGivesThem) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Caso {
        const char* nome;
        Via via;
    };
    for (const Caso& caso : {Caso{"started and waited for", Via::processo}, Caso{"started aside", Via::staccato},
                             Caso{"started by a library", Via::libreria}}) {
        SCOPED_TRACE(caso.nome);
        const QString c = cartella(QStringLiteral("started"));
        EXPECT_EXIT(avvia_un_programma(c, caso.via), ::testing::ExitedWithCode(0), "");
    }
}

// The started program's descriptors are planned whatever numbers this
// program's own have: its own file, locked here, is kept for it even where
// it got the number of a standard descriptor that the start opens anew.
TEST(ProcessoAvvio, AProgramStartedKeepsItsFileWhateverItsDescriptorNumber) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int chiuso : {0, 1, 2}) {
        SCOPED_TRACE(chiuso);
        const QString c = cartella(QStringLiteral("descriptors"));
        EXPECT_EXIT(avvia_senza_descrittore(c, chiuso), ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
}  // namespace soffil
