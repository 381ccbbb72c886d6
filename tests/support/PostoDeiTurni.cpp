// The place of the saves' turns in every test program that links the
// program's core. A save takes its turn where the user's account says (his
// runtime folder under /run/user, else his home), so a test that saves the
// settings would take it in the account of whoever runs the tests. Here,
// before the first test, the process points that place at a folder of its
// own under the build's test-tmp: the runtime folders lie in run-user there
// (the running user's his alone, 0700) and each user's home is home-<uid>
// (the running user's made, 0700; any other user, as a child that takes his
// uid, has none). A child forked keeps it; a child that runs a test program
// again (a second run beside the first) finds it named in SOFFIL_TEST_TURNI,
// which only this file reads, never the program, and takes the same place,
// so that runs of one test share their turns. After the last test the
// process that made the folder finds in it what the turns left (a turn
// removes its lock file as it ends: nothing), and removes it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <QString>

#include "Impostazioni.h"

namespace {

namespace fs = std::filesystem;

constexpr char kVariabile[] = "SOFFIL_TEST_TURNI";

// The folder of this process's turns; every user's home lies in it.
std::string g_cartella;

std::string casaDi(uid_t utente) { return g_cartella + "/home-" + std::to_string(utente); }

// A folder made with mode (the umask does not count); false with the reason.
bool fai(const std::string& cartella, mode_t modo, std::string* perche) {
    if ((::mkdir(cartella.c_str(), modo) != 0 && errno != EEXIST) || ::chmod(cartella.c_str(), modo) != 0) {
        *perche = cartella + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

class PostoDeiTurni : public ::testing::Environment {
public:
    void SetUp() override {
        const char* ereditata = std::getenv(kVariabile);
        if (ereditata && *ereditata) {
            g_cartella = ereditata;
        } else {
            std::string perche;
            const std::string base = SOFFIL_TEST_TMP "/turns";
            std::error_code e;
            fs::create_directories(base, e);
            std::string modello = base + '/' + fs::path(fs::read_symlink("/proc/self/exe", e)).filename().string() +
                                  '-' + std::to_string(::getpid()) + "-XXXXXX";
            if (::mkdtemp(modello.data()) == nullptr) {
                FAIL() << "no folder for the saves' turns under " << base << ": " << std::strerror(errno);
            }
            g_cartella = modello;
            creatore_ = ::getpid();
            // Other users' children find their way in, and no home of theirs.
            const std::string sessioni = g_cartella + "/run-user";
            if (!fai(g_cartella, 0755, &perche) || !fai(sessioni, 0755, &perche) ||
                !fai(sessioni + '/' + std::to_string(::geteuid()), 0700, &perche) ||
                !fai(casaDi(::geteuid()), 0700, &perche)) {
                FAIL() << "no place for the saves' turns: " << perche;
            }
            ::setenv(kVariabile, g_cartella.c_str(), 1);
        }
        soffil::dettaglio::radice_sessioni = g_cartella + "/run-user";
        soffil::dettaglio::casa_utente = casaDi;
        // A folder on the way that others may change (a build below a
        // folder open to a group) leaves the tests' saves without turns,
        // as the program's would be: said once, where the tests that count
        // on turns fail.
        QString perche;
        if (ereditata == nullptr && soffil::dettaglio::cartella_turni(&perche).isEmpty())
            std::fprintf(stderr, "The saves' turns can have no place under %s: %s\n", g_cartella.c_str(),
                         perche.toLocal8Bit().constData());
    }

    void TearDown() override {
        if (creatore_ != ::getpid()) return;
        // A save's turn leaves nothing behind it; a run ended by force while
        // it held its turn leaves its lock file, which its test takes away.
        std::vector<std::string> lasciati;
        std::error_code e;
        for (auto it = fs::recursive_directory_iterator(g_cartella, e); !e && it != fs::recursive_directory_iterator();
             it.increment(e)) {
            if (!it->is_directory(e)) lasciati.push_back(fs::relative(it->path(), g_cartella, e).string());
        }
        ::unsetenv(kVariabile);
        fs::remove_all(g_cartella, e);
        std::string elenco;
        for (const std::string& l : lasciati) elenco += "\n  " + l;
        EXPECT_TRUE(lasciati.empty()) << "the saves' turns left in " << g_cartella << ":" << elenco;
    }

private:
    pid_t creatore_ = 0;
};

[[maybe_unused]] ::testing::Environment* const kRegistrato =
    ::testing::AddGlobalTestEnvironment(new PostoDeiTurni);

}  // namespace
