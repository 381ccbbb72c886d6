// What the program sets for its own process at start: under a file-size
// limit a write beyond it fails with EFBIG and the program lives on; a
// program it starts gets the signal back as a shell would give it. Each case
// runs in a child that starts with the signals as a shell leaves them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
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
    if (::sigaction(SIGXFSZ, nullptr, &azione) != 0 || azione.sa_handler != SIG_IGN)
        esce_con("SIGXFSZ is not ignored after start-up");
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

// The program's start-up, then a program started through the services that
// writes the signals it ignores.
void avvia_un_programma(const QString& c) {
    std::signal(SIGXFSZ, SIG_DFL);
    prepara_processo();
    int argc = 1;
    char nome[] = "test";
    char* argv[] = {nome, nullptr};
    QCoreApplication app(argc, argv);
    const QString uscita = c + QStringLiteral("/status");
    const auto programma = avvia_processo(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("grep '^SigIgn:' /proc/self/status > status")}, c);
    if (!programma) esce_con("not started");
    programma->attendiFine();
    QFile f(uscita);
    if (!f.open(QIODevice::ReadOnly)) esce_con("no status written");
    bool ok = false;
    const qulonglong ignorati = f.readAll().mid(7).trimmed().toULongLong(&ok, 16);
    if (!ok) esce_con("unreadable status");
    if (ignorati & (1ULL << (SIGXFSZ - 1))) esce_con("the started program has SIGXFSZ ignored");
    esce_con("");
}

TEST(ProcessoAvvio, AWriteBeyondTheFileSizeLimitFailsAndTheProgramLives) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString c = cartella(QStringLiteral("limit"));
    EXPECT_EXIT(scrive_oltre_il_limite(c), ::testing::ExitedWithCode(0), "");
}

TEST(ProcessoAvvio, AProgramStartedGetsTheFileSizeSignalAsAShellGivesIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString c = cartella(QStringLiteral("started"));
    EXPECT_EXIT(avvia_un_programma(c), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace soffil
