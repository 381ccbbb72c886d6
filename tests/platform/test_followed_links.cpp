// The walk to a name that follows only the links it may: a link of the
// user's own or of root everywhere, another user's only in a folder that
// no one else may write. The walk runs as a user of its own (a child
// process that takes his uid), so that the user's, root's and another
// user's links are three owners; the links are given to them with lchown,
// which only the superuser may do.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "ArchiveFixture.h"
#include "platform/FollowedLinks.h"

namespace {

constexpr uid_t kUtente = 65533;  // who walks
constexpr uid_t kAltro = 65534;   // another user
constexpr uid_t kRoot = 0;

// What a walk found, as the test compares it: names under the case's folder,
// "a/../b" as "b".
struct Esito {
    platform::FoundName::Stop stop = platform::FoundName::Stop::error;
    std::string last;
    std::string reached;
    std::string nameLink;
    std::string at;
    std::string rest;
    int error = 0;
    bool exists = false;  // none: whether last is there
    bool operator==(const Esito&) const = default;
};

void PrintTo(const Esito& e, std::ostream* os) {
    *os << "{stop " << static_cast<int>(e.stop) << ", last \"" << e.last << "\", reached \"" << e.reached
        << "\", nameLink \"" << e.nameLink << "\", at \"" << e.at << "\", rest \"" << e.rest << "\", error "
        << std::strerror(e.error) << ", exists " << e.exists << "}";
}

// Walks name as kUtente in a child; the outcome with names relative to base.
Esito cammina(const std::string& base, const std::string& name) {
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0) return {};
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        ::close(tubo[0]);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kUtente, kUtente, kUtente) != 0 ||
            ::setresuid(kUtente, kUtente, kUtente) != 0)
            std::_Exit(2);
        const platform::FoundName f = platform::findFollowingAllowedLinks(AT_FDCWD, base + '/' + name);
        const auto sotto = [&](const std::string& n) {
            const std::string pulito = std::filesystem::path(n).lexically_normal().string();
            return pulito.starts_with(base + '/') ? pulito.substr(base.size() + 1) : pulito;
        };
        std::string riga = std::to_string(static_cast<int>(f.stop)) + '\n' + f.last + '\n' + sotto(f.reached) +
                           '\n' + sotto(f.nameLink) + '\n' + sotto(f.at) + '\n' + f.rest + '\n' +
                           std::to_string(f.error) + '\n' + (f.status.st_mode != 0 ? "1" : "0") + '\n';
        const bool scritto = ::write(tubo[1], riga.data(), riga.size()) == static_cast<ssize_t>(riga.size());
        std::_Exit(scritto ? 0 : 3);
    }
    ::close(tubo[1]);
    std::string letto;
    char buf[4096];
    for (ssize_t n; (n = ::read(tubo[0], buf, sizeof buf)) > 0;) letto.append(buf, static_cast<std::size_t>(n));
    ::close(tubo[0]);
    int stato = 0;
    ::waitpid(figlio, &stato, 0);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "the walk's child failed";
    Esito e;
    std::size_t da = 0;
    const auto campo = [&] {
        const std::size_t a = letto.find('\n', da);
        std::string v = letto.substr(da, a == std::string::npos ? std::string::npos : a - da);
        da = a == std::string::npos ? letto.size() : a + 1;
        return v;
    };
    const std::string stop = campo();
    if (stop.empty()) return e;
    e.stop = static_cast<platform::FoundName::Stop>(std::stoi(stop));
    e.last = campo();
    e.reached = campo();
    e.nameLink = campo();
    e.at = campo();
    e.rest = campo();
    e.error = std::stoi(campo());
    e.exists = campo() == "1";
    return e;
}

// A folder of the case, with its mode and owner.
void cartella(const std::string& path, mode_t modo, uid_t padrone) {
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path << ": " << std::strerror(errno);
    ASSERT_EQ(::chown(path.c_str(), padrone, padrone), 0);
    ASSERT_EQ(::chmod(path.c_str(), modo), 0);
}

// A link at path to bersaglio, owned by proprietario.
void link(const std::string& bersaglio, const std::string& path, uid_t proprietario) {
    ASSERT_EQ(::symlink(bersaglio.c_str(), path.c_str()), 0) << path << ": " << std::strerror(errno);
    ASSERT_EQ(::lchown(path.c_str(), proprietario, proprietario), 0);
}

using Stop = platform::FoundName::Stop;

struct Caso {
    const char* nome;
    mode_t modo;    // of "shared", the folder the links lie in
    uid_t padrone;  // its owner
    std::function<void(const std::string& shared)> prepara;
    std::string cammino;  // the name walked, under the case's folder
    Esito atteso;
};

TEST(FollowedLinks, OnlyTheUsersOwnAndRootsLinksAreFollowedWhereOthersMayWrite) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give links to other users";
    const std::string radice = std::string(SOFFIL_TEST_TMP) + "/followed-links";
    std::filesystem::remove_all(radice);
    std::filesystem::create_directories(radice);
    ::chmod(radice.c_str(), 0755);
    const auto trovato = [](std::string last, std::string reached, bool exists, std::string nameLink = {}) {
        return Esito{Stop::none, std::move(last), std::move(reached), std::move(nameLink), {}, {}, 0, exists};
    };
    const auto rifiutato = [](std::string at) {
        return Esito{Stop::refusedLink, {}, {}, {}, std::move(at), {}, EACCES, false};
    };
    const Esito alla_vittima = trovato("victim.pdf", "real/victim.pdf", true, "shared/out.pdf");
    const Caso casi[] = {
        // A sticky folder of another user, open to everyone.
        {"own link in another user's sticky folder", 01777, kAltro,
         [](const std::string& s) { link("../real/victim.pdf", s + "/out.pdf", kUtente); }, "shared/out.pdf",
         alla_vittima},
        {"root's link in another user's sticky folder", 01777, kAltro,
         [](const std::string& s) { link("../real/victim.pdf", s + "/out.pdf", kRoot); }, "shared/out.pdf",
         alla_vittima},
        {"the folder owner's link in his sticky folder", 01777, kAltro,
         [](const std::string& s) { link("../real/victim.pdf", s + "/out.pdf", kAltro); }, "shared/out.pdf",
         rifiutato("shared/out.pdf")},
        {"a third user's link in root's sticky folder", 01777, kRoot,
         [](const std::string& s) { link("../real/victim.pdf", s + "/out.pdf", kAltro); }, "shared/out.pdf",
         rifiutato("shared/out.pdf")},
        // Folders without the sticky bit.
        {"another user's link in a folder open to everyone", 0777, kUtente,
         [](const std::string& s) { link("../real/victim.pdf", s + "/out.pdf", kAltro); }, "shared/out.pdf",
         rifiutato("shared/out.pdf")},
        {"another user's link in his own folder", 0755, kAltro,
         [](const std::string& s) { link("../real/victim.pdf", s + "/out.pdf", kAltro); }, "shared/out.pdf",
         rifiutato("shared/out.pdf")},
        {"another user's link in the user's folder that only he may write", 0755, kUtente,
         [](const std::string& s) { link("../real/victim.pdf", s + "/out.pdf", kAltro); }, "shared/out.pdf",
         alla_vittima},
        {"root's link in a folder open to everyone", 0777, kUtente,
         [](const std::string& s) { link("../real/victim.pdf", s + "/out.pdf", kRoot); }, "shared/out.pdf",
         alla_vittima},
        // Links of folders on the way.
        {"another user's link to a folder on the way", 0777, kUtente,
         [](const std::string& s) { link("../real", s + "/docs", kAltro); }, "shared/docs/victim.pdf",
         rifiutato("shared/docs")},
        {"root's link to a folder on the way", 0777, kUtente,
         [](const std::string& s) { link("../real", s + "/docs", kRoot); },
         "shared/docs/victim.pdf", trovato("victim.pdf", "real/victim.pdf", true)},
        {"a new name in a folder that the user's own link leads to", 0755, kUtente,
         [](const std::string& s) { link("../real", s + "/docs", kUtente); }, "shared/docs/new.pdf",
         trovato("new.pdf", "real/new.pdf", false)},
        {"a new name in a folder that root's link leads to, where others may write", 01777, kAltro,
         [](const std::string& s) { link("../real", s + "/docs", kRoot); }, "shared/docs/new.pdf",
         trovato("new.pdf", "real/new.pdf", false)},
        // A link at the name itself that leads to no file.
        {"own link to a new name", 0755, kUtente,
         [](const std::string& s) { link("../real/new.pdf", s + "/out.pdf", kUtente); },
         "shared/out.pdf", trovato("new.pdf", "real/new.pdf", false, "shared/out.pdf")},
        {"own link to a new name in a folder reached through a link", 0755, kUtente,
         [](const std::string& s) {
             link("../real", s + "/docs", kUtente);
             link("docs/new.pdf", s + "/out.pdf", kUtente);
         },
         "shared/out.pdf", trovato("new.pdf", "real/new.pdf", false, "shared/out.pdf")},
        {"links in a loop", 0755, kUtente,
         [](const std::string& s) {
             link("b.pdf", s + "/a.pdf", kUtente);
             link("a.pdf", s + "/b.pdf", kUtente);
         },
         "shared/a.pdf", Esito{Stop::error, {}, {}, "shared/b.pdf", "shared/a.pdf", {}, ELOOP, false}},
        {"a missing folder on the way", 0755, kUtente, [](const std::string&) {}, "shared/none/new.pdf",
         Esito{Stop::missing, {}, {}, {}, "shared/none", "new.pdf", ENOENT, false}},
        {"a missing folder that a link leads to", 0755, kUtente,
         [](const std::string& s) { link("../none", s + "/docs", kUtente); }, "shared/docs/new.pdf",
         Esito{Stop::missing, {}, {}, {}, "none", "new.pdf", ENOENT, false}},
    };
    int n = 0;
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        const std::string base = radice + '/' + std::to_string(n++);
        cartella(base, 0755, kRoot);
        cartella(base + "/real", 0755, kUtente);
        const int fd = ::open((base + "/real/victim.pdf").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
        ASSERT_EQ(::chown((base + "/real/victim.pdf").c_str(), kUtente, kUtente), 0);
        cartella(base + "/shared", k.modo, k.padrone);
        k.prepara(base + "/shared");
        EXPECT_EQ(cammina(base, k.cammino), k.atteso);
    }
    std::filesystem::remove_all(radice);
}

}  // namespace
