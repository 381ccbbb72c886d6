// The file that replaces another: what it is while it is made, the rights
// it gets at the end, and which files of a folder count as what such files
// left behind.
#include <gtest/gtest.h>

#include <endian.h>
#include <fcntl.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>

#include "ArchiveFixture.h"
#include "BloccoAltrui.h"
#include "ChiamateFermate.h"
#include "ChiamateRifiutate.h"
#include "platform/ProcessFiles.h"
#include "platform/ReplacementFile.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kAltro = 65534;  // another user

// A process that has ended: its id is no one's.
pid_t finito() {
    const pid_t figlio = ::fork();
    if (figlio == 0) std::_Exit(0);
    ::waitpid(figlio, nullptr, 0);
    return figlio;
}

void scrivi(const fs::path& file) { fixture::writeText(file, "%PDF-1.4\n"); }

std::set<std::string> nomi_in(const fs::path& cartella) {
    std::set<std::string> nomi;
    for (const auto& voce : fs::directory_iterator(cartella)) nomi.insert(voce.path().filename().string());
    return nomi;
}

constexpr std::string_view kPrefisso = ".report.pdf.";
constexpr std::string_view kMarca = ".print-";

// The name of a file that process pid made, ending in coda.
std::string di(pid_t pid, std::string_view coda) {
    return std::string(kPrefisso) + std::to_string(pid) + std::string(coda);
}

TEST(ReplacementFile, TheMakersNameIsReadOnlyFromItsOwnShape) {
    const struct {
        const char* nome;
        pid_t atteso;
    } casi[] = {
        {".report.pdf.1234.print-Ab12Cd", 1234},
        {".report.pdf.backup", 0},
        {".report.pdf.Xy12Ab", 0},
        {".report.pdf.1234.print-Ab12C", 0},
        {".report.pdf.1234.print-Ab12Cde", 0},
        {".report.pdf.1234.print-Ab-2Cd", 0},
        {".report.pdf.1234.save-Ab12Cd", 0},
        {".report.pdf.01234.print-Ab12Cd", 0},
        {".report.pdf..print-Ab12Cd", 0},
        {".report.pdf.12x4.print-Ab12Cd", 0},
        {".other.pdf.1234.print-Ab12Cd", 0},
        {".report.pdf.1234.print-Ab12Cd.bak", 0},
    };
    for (const auto& k : casi)
        EXPECT_EQ(platform::ReplacementFile::makerOf(k.nome, kPrefisso, kMarca), k.atteso) << k.nome;
}

// A temporary name fits the folder whatever the length of the file's name,
// up to the longest the folder takes: the part taken from the name is cut
// where it must be, never inside a character, and the maker is still read
// from it. Names that fit keep their whole name; two long names that share
// their start keep their leftovers apart.
TEST(ReplacementFile, ATemporaryNameFitsTheFolderForEveryNameItTakes) {
    fixture::TempFolder tmp;
    const int cartella = ::open(tmp.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(cartella, 0);
    const long piu_lungo = ::pathconf(tmp.path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(piu_lungo, 40);
    const std::size_t massimo = static_cast<std::size_t>(piu_lungo);
    std::string accentato;  // two bytes a character, and one more at the end
    while (accentato.size() + 3 <= massimo) accentato += "\xc3\xa9";
    accentato += 'x';
    const struct {
        const char* nome;
        std::string file;
    } casi[] = {
        {"a short name", "report.pdf"},
        {"a name of 200 bytes", std::string(196, 'r') + ".pdf"},
        {"a name of 233 bytes", std::string(229, 'r') + ".pdf"},
        {"a name of 234 bytes", std::string(230, 'r') + ".pdf"},
        {"the longest name", std::string(massimo - 4, 'r') + ".pdf"},
        {"the longest name of two-byte characters", accentato},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.nome);
        for (const bool stampa : {true, false}) {
            const std::string_view marca = stampa ? kMarca : std::string_view(".save-");
            const std::string guida = stampa ? "." : "";
            const std::string prefisso =
                platform::ReplacementFile::temporaryPrefix(cartella, guida, k.file, marca);
            // The whole name where it fits with the longest process id.
            if (guida.size() + k.file.size() + 1 + 9 + marca.size() + 6 <= massimo) {
                EXPECT_EQ(prefisso, guida + k.file + '.');
            }
            ASSERT_TRUE(prefisso.starts_with(guida + k.file.substr(0, 8)));
            platform::ReplacementFile file;
            ASSERT_TRUE(file.create(cartella, prefisso, marca)) << std::strerror(errno);
            EXPECT_LE(file.name().size(), massimo);
            EXPECT_EQ(platform::ReplacementFile::makerOf(file.name(), prefisso, marca), ::getpid()) << file.name();
        }
    }
    // Cut between characters: all of them whole.
    const std::string cut = platform::ReplacementFile::temporaryPrefix(cartella, ".", accentato, kMarca);
    const std::size_t tilde = cut.rfind('~');
    ASSERT_NE(tilde, std::string::npos);
    EXPECT_EQ((tilde - 1) % 2, 0u) << cut;

    // Two long names alike but for their end.
    const std::string uno = std::string(massimo - 5, 'r') + "1.pdf";
    const std::string due = std::string(massimo - 5, 'r') + "2.pdf";
    const std::string prefisso_uno = platform::ReplacementFile::temporaryPrefix(cartella, ".", uno, kMarca);
    const std::string prefisso_due = platform::ReplacementFile::temporaryPrefix(cartella, ".", due, kMarca);
    EXPECT_NE(prefisso_uno, prefisso_due);
    const pid_t morto = finito();
    const std::string lasciato_uno = prefisso_uno + std::to_string(morto) + ".print-Old123";
    const std::string lasciato_due = prefisso_due + std::to_string(morto) + ".print-Old123";
    scrivi(tmp.path() / lasciato_uno);
    scrivi(tmp.path() / lasciato_due);
    EXPECT_EQ(platform::ReplacementFile::removeLeftovers(cartella, prefisso_uno, kMarca), 1);
    EXPECT_EQ(nomi_in(tmp.path()), std::set<std::string>{lasciato_due});
    ::close(cartella);
}

// Only what a replacing file of this program left goes: named after a
// process that has ended, a regular file of this user that no one holds
// locked. A file of the user's own that only looks like one, the file of a
// live process, and another user's file, a link, a FIFO, a folder and a
// locked file of that name all stay.
TEST(ReplacementFile, OnlyWhatAnEndedMakerLeftIsRemoved) {
    fixture::TempFolder tmp;
    const fs::path c = tmp.path();
    const pid_t morto = finito();
    ASSERT_TRUE(platform::processHasEnded(morto));
    const std::string lasciato = di(morto, ".print-Old123");
    std::set<std::string> restano;
    scrivi(c / lasciato);
    scrivi(c / di(morto, ".print-Two123"));  // a second one
    for (const std::string& nome : {std::string(".report.pdf.backup"), std::string(".report.pdf.Xy12Ab"),
                                    di(::getppid(), ".print-Liv123"), di(::getpid(), ".print-Own123"),
                                    di(morto, ".save-Sav123"), std::string("report.pdf")}) {
        scrivi(c / nome);
        restano.insert(nome);
    }
    ASSERT_EQ(::symlink("report.pdf", (c / di(morto, ".print-Lnk123")).c_str()), 0);
    ASSERT_EQ(::mkfifo((c / di(morto, ".print-Fif123")).c_str(), 0600), 0);
    ASSERT_TRUE(fs::create_directory(c / di(morto, ".print-Dir123")));
    scrivi(c / di(morto, ".print-Wrk123"));
    for (const char* coda : {".print-Lnk123", ".print-Fif123", ".print-Dir123", ".print-Wrk123"})
        restano.insert(di(morto, coda));
    if (::geteuid() == 0) {
        const std::string suo = di(morto, ".print-Oth123");
        scrivi(c / suo);
        ASSERT_EQ(::chown((c / suo).c_str(), kAltro, kAltro), 0);
        restano.insert(suo);
    } else {
        std::printf("another user's file is left out: only the superuser can give one\n");
    }
    const BloccoAltrui custode((c / di(morto, ".print-Wrk123")).c_str());
    ASSERT_TRUE(custode.preso());

    const int cartella = ::open(c.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(cartella, 0);
    EXPECT_EQ(platform::ReplacementFile::removeLeftovers(cartella, kPrefisso, kMarca), 2);
    ::close(cartella);
    EXPECT_EQ(nomi_in(c), restano);
}

// One file by its name, its form decided by the caller: only a regular file
// of this user that no one holds locked goes.
TEST(ReplacementFile, ALeftoverGoesOnlyAsAnUnlockedRegularFileOfTheUser) {
    fixture::TempFolder tmp;
    const fs::path c = tmp.path();
    struct Caso {
        const char* nome;
        std::function<void(const fs::path&)> fai;
        bool rimosso;
    };
    const Caso casi[] = {
        {"regular file", scrivi, true},
        {"link to a regular file", [&](const fs::path& p) { ASSERT_EQ(::symlink("target", p.c_str()), 0); }, false},
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false},
        {"folder", [](const fs::path& p) { ASSERT_TRUE(fs::create_directory(p)); }, false},
    };
    scrivi(c / "target");
    const int cartella = ::open(c.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(cartella, 0);
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        k.fai(c / "leftover");
        EXPECT_EQ(platform::ReplacementFile::removeLeftover(cartella, "leftover"), k.rimosso);
        EXPECT_EQ(fs::exists(fs::symlink_status(c / "leftover")), !k.rimosso);
        fs::remove(c / "leftover");
    }
    scrivi(c / "leftover");
    {
        const BloccoAltrui custode((c / "leftover").c_str());
        ASSERT_TRUE(custode.preso());
        EXPECT_FALSE(platform::ReplacementFile::removeLeftover(cartella, "leftover"));
    }
    EXPECT_TRUE(platform::ReplacementFile::removeLeftover(cartella, "leftover"));
    EXPECT_TRUE(fs::exists(c / "target"));
    ::close(cartella);
}

// Where files without a name are refused: the file is named after its
// process and is the user's alone from its making, whatever mode it is
// asked for; its rights come at the end.
TEST(ReplacementFile, ANamedFileIsTheUsersAloneFromItsMaking) {
    fixture::TempFolder tmp;
    const int prima = platform::detail::namelessRefused;
    platform::detail::namelessRefused = EOPNOTSUPP;
    const int cartella = ::open(tmp.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(cartella, 0);
    {
        platform::ReplacementFile file;
        ASSERT_TRUE(file.create(cartella, kPrefisso, kMarca, 0666, platform::ReplacementFile::Naming::atTheEnd))
            << std::strerror(errno);
        EXPECT_EQ(platform::ReplacementFile::makerOf(file.name(), kPrefisso, kMarca), ::getpid()) << file.name();
        struct stat info {};
        ASSERT_EQ(::stat((tmp.path() / file.name()).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        // Locked, so that no clean-up takes it for a leftover.
        const int altro = ::open((tmp.path() / file.name()).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(altro, 0);
        EXPECT_NE(::flock(altro, LOCK_EX | LOCK_NB), 0);
        ::close(altro);
        ASSERT_TRUE(file.setPermissions(0644));
        ASSERT_EQ(::stat((tmp.path() / file.name()).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0644u);
    }
    platform::detail::namelessRefused = prima;
    ::close(cartella);
    EXPECT_TRUE(nomi_in(tmp.path()).empty());
}

// An ACL as the kernel keeps it.
std::string acl(std::initializer_list<posix_acl_xattr_entry> voci) {
    std::string b(sizeof(posix_acl_xattr_header), '\0');
    const posix_acl_xattr_header testa{htole32(POSIX_ACL_XATTR_VERSION)};
    std::memcpy(b.data(), &testa, sizeof testa);
    for (const posix_acl_xattr_entry& v : voci) {
        const posix_acl_xattr_entry le{htole16(v.e_tag), htole16(v.e_perm), htole32(v.e_id)};
        b.append(reinterpret_cast<const char*>(&le), sizeof le);
    }
    return b;
}

constexpr std::uint16_t R = ACL_READ, W = ACL_WRITE, X = ACL_EXECUTE;
constexpr std::uint32_t kNessuno = static_cast<std::uint32_t>(ACL_UNDEFINED_ID);

// The rights of any new file where the folder has a default ACL (which the
// umask does not touch) or none: as the kernel gives them to a file made
// there.
TEST(ReplacementFile, ANewFilesModeIsTheOneTheKernelGives) {
    fixture::TempFolder tmp;
    struct Caso {
        const char* nome;
        std::string predefinita;  // the folder's default ACL; empty: none
        mode_t umask;
    };
    const Caso casi[] = {
        {"no default ACL, umask 022", {}, 022},
        {"no default ACL, umask 077", {}, 077},
        {"a default ACL that opens the file to a user and the group",
         acl({{ACL_USER_OBJ, R | W | X, kNessuno}, {ACL_USER, R | W, kAltro}, {ACL_GROUP_OBJ, R | X, kNessuno},
              {ACL_MASK, R | W | X, kNessuno}, {ACL_OTHER, R, kNessuno}}),
         077},
        {"a default ACL without named entries", acl({{ACL_USER_OBJ, R | W, kNessuno}, {ACL_GROUP_OBJ, R, kNessuno},
                                                      {ACL_OTHER, 0, kNessuno}}),
         0},
    };
    int n = 0;
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        const fs::path c = tmp.path() / std::to_string(n++);
        ASSERT_TRUE(fs::create_directory(c));
        if (!k.predefinita.empty() &&
            ::setxattr(c.c_str(), "system.posix_acl_default", k.predefinita.data(), k.predefinita.size(), 0) != 0) {
            std::printf("%s is left out: %s\n", k.nome, std::strerror(errno));
            continue;
        }
        const mode_t prima = ::umask(k.umask);
        const int cartella = ::open(c.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const mode_t calcolato = platform::newFileMode(cartella, 0666);
        const int fd = ::open((c / "made").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        ::umask(prima);
        ASSERT_GE(fd, 0);
        struct stat info {};
        ASSERT_EQ(::fstat(fd, &info), 0);
        ::close(fd);
        ::close(cartella);
        EXPECT_EQ(calcolato, info.st_mode & 0777);
    }
}

// Where the new file's file system keeps no ACL, it never gets more than the
// old file's ACL gave: the owning group its own entry's rights, not the
// mask's. Where the ACL is kept, the new file has it all.
TEST(ReplacementFile, RightsGivenWithoutTheAclAreNoMoreThanItGave) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can mount a file system without ACLs";
    fixture::TempFolder tmp;
    const fs::path vecchio = tmp.path() / "old.pdf";
    scrivi(vecchio);
    const std::string sua = acl({{ACL_USER_OBJ, R | W, kNessuno}, {ACL_USER, R | W, kAltro},
                                 {ACL_GROUP_OBJ, R, kNessuno}, {ACL_MASK, R | W, kNessuno}, {ACL_OTHER, R, kNessuno}});
    if (::setxattr(vecchio.c_str(), "system.posix_acl_access", sua.data(), sua.size(), 0) != 0) {
        std::printf("left out: this file system keeps no ACLs: %s\n", std::strerror(errno));
        return;
    }
    struct stat info_vecchio {};
    ASSERT_EQ(::stat(vecchio.c_str(), &info_vecchio), 0);
    ASSERT_EQ(info_vecchio.st_mode & 0777, 0664u);  // the group bits are the mask
    const int da = ::open(vecchio.c_str(), O_PATH | O_CLOEXEC);
    ASSERT_GE(da, 0);

    // ramfs keeps modes but no extended attributes.
    const fs::path senza = tmp.path() / "no-acl";
    ASSERT_TRUE(fs::create_directory(senza));
    if (::mount("ramfs", senza.c_str(), "ramfs", 0, "mode=0755") != 0) {
        std::printf("left out: no file system without ACLs can be mounted here: %s\n", std::strerror(errno));
        ::close(da);
        return;
    }
    struct Smonta {
        const fs::path& punto;
        ~Smonta() { EXPECT_EQ(::umount(punto.c_str()), 0) << std::strerror(errno); }
    } smonta{senza};
    struct Caso {
        const char* nome;
        fs::path cartella;
        mode_t modo;
        bool con_acl;
    };
    for (const Caso& k : {Caso{"a file system that keeps no ACL", senza, 0644, false},
                          Caso{"a file system that keeps the ACL", tmp.path(), 0664, true}}) {
        SCOPED_TRACE(k.nome);
        const int cartella = ::open(k.cartella.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(cartella, 0);
        platform::ReplacementFile file;
        ASSERT_TRUE(file.create(cartella, ".new.", kMarca)) << std::strerror(errno);
        EXPECT_TRUE(file.setPermissions(info_vecchio.st_mode, static_cast<gid_t>(-1), da)) << std::strerror(errno);
        struct stat info {};
        ASSERT_EQ(::fstat(file.descriptor(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, k.modo);
        std::string avuta(256, '\0');
        const ssize_t l = ::fgetxattr(file.descriptor(), "system.posix_acl_access", avuta.data(), avuta.size());
        EXPECT_EQ(l > 0 ? avuta.substr(0, static_cast<std::size_t>(l)) : std::string(),
                  k.con_acl ? sua : std::string());
        ::close(cartella);
    }
    ::close(da);
}

// A file of the user's whose group he is not in (a group he has left)
// keeps its mode, but not its group: the new file has his, whose members
// were others for the old one and get no more than others had, in the
// mode and, where the old file has an ACL, in its owning group's entry.
TEST(ReplacementFile, AGroupThatCannotBeKeptGainsNoRight) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file a group its owner is not in";
    constexpr uid_t kUtente = 4242;
    constexpr gid_t kEstraneo = 4545;
    fixture::TempFolder tmp;
    ASSERT_EQ(::chown(tmp.path().c_str(), kUtente, kUtente), 0);
    ASSERT_EQ(::chmod(tmp.path().c_str(), 0755), 0);
    const std::string con_acl = acl({{ACL_USER_OBJ, R | W, kNessuno}, {ACL_USER, R | W, kAltro},
                                     {ACL_GROUP_OBJ, R | W, kNessuno}, {ACL_MASK, R | W, kNessuno},
                                     {ACL_OTHER, R, kNessuno}});
    struct Caso {
        const char* nome;
        mode_t modo;
        std::string acl;
        mode_t atteso;
        std::string acl_atteso;
    };
    const Caso casi[] = {
        {"nobody:daemon 0660", 0660, {}, 0600, {}},
        {"0664", 0664, {}, 0644, {}},
        {"an ACL whose owning group reads and writes", 0664, con_acl, 0664,
         acl({{ACL_USER_OBJ, R | W, kNessuno}, {ACL_USER, R | W, kAltro}, {ACL_GROUP_OBJ, R, kNessuno},
              {ACL_MASK, R | W, kNessuno}, {ACL_OTHER, R, kNessuno}})},
    };
    int n = 0;
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        const fs::path vecchio = tmp.path() / ("old" + std::to_string(++n) + ".pdf");
        scrivi(vecchio);
        ASSERT_EQ(::chown(vecchio.c_str(), kUtente, kEstraneo), 0);
        ASSERT_EQ(::chmod(vecchio.c_str(), k.modo), 0);
        if (!k.acl.empty() && ::setxattr(vecchio.c_str(), "system.posix_acl_access", k.acl.data(), k.acl.size(), 0) != 0) {
            std::printf("left out: this file system keeps no ACLs: %s\n", std::strerror(errno));
            continue;
        }
        // The user, in none but his own group, replaces it.
        const pid_t figlio = ::fork();
        if (figlio == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(kUtente, kUtente, kUtente) != 0 ||
                ::setresuid(kUtente, kUtente, kUtente) != 0)
                std::_Exit(10);
            struct stat info {};
            const int cartella = ::open(tmp.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            const int da = ::open(vecchio.c_str(), O_PATH | O_CLOEXEC);
            platform::ReplacementFile file;
            if (cartella < 0 || da < 0 || ::fstat(da, &info) != 0 || !file.create(cartella, ".new.", kMarca)) std::_Exit(11);
            if (!file.setPermissions(info.st_mode, info.st_gid, da)) std::_Exit(12);
            std::_Exit(file.replace(vecchio.filename().string(), true) == platform::ReplacementFile::Outcome::replaced ? 0
                                                                                                                     : 13);
        }
        int stato = 0;
        ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
        ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << stato;
        struct stat info {};
        ASSERT_EQ(::stat(vecchio.c_str(), &info), 0);
        EXPECT_EQ(info.st_gid, kUtente);
        EXPECT_EQ(info.st_mode & 0777, k.atteso) << std::oct << (info.st_mode & 0777);
        std::string avuta(256, '\0');
        const ssize_t l = ::getxattr(vecchio.c_str(), "system.posix_acl_access", avuta.data(), avuta.size());
        EXPECT_EQ(l > 0 ? avuta.substr(0, static_cast<std::size_t>(l)) : std::string(), k.acl_atteso);
    }
}

// What the file's rename moved, as the file itself tells it: another file
// renamed over the name right after the rename (another run's save of the
// same file, with no turns between them), or the name removed then, leaves
// the file replaced, for it did take the place; another file renamed over
// the temporary name right before the rename is another file moved in. So too where the file has no
// name until the end (it gets its temporary name then), and for a first file
// on a file system without hard links, renamed to a name that is free. The
// rename is caught at its entry and its exit, as a debugger stops a program
// at its system calls.
TEST(ReplacementFile, WhatItsRenameMovedIsToldByTheFileItself) {
    using Outcome = platform::ReplacementFile::Outcome;
    enum class Via { nominato, senza_nome, senza_link };
    enum class Atto { nessuno, sopra_dopo, tolto_dopo, sopra_prima };
    const struct {
        const char* via_nome;
        Via via;
    } vie[] = {
        {"named at once, over a file", Via::nominato},
        {"without a name until the end, over a file", Via::senza_nome},
        {"a first file where there are no hard links", Via::senza_link},
    };
    const struct {
        const char* nome;
        Atto atto;
        Outcome atteso;
    } atti[] = {
        {"nothing else", Atto::nessuno, Outcome::replaced},
        {"another file renamed over the name right after the rename", Atto::sopra_dopo, Outcome::replaced},
        {"the name removed right after the rename", Atto::tolto_dopo, Outcome::replaced},
        {"another file renamed over the temporary name right before", Atto::sopra_prima, Outcome::renamedOther},
    };
    const std::string bersaglio = "report.pdf";
    for (const auto& v : vie)
        for (const auto& a : atti)
            for (int giro = 0; giro < 3; ++giro) {
                SCOPED_TRACE(std::string(v.via_nome) + "; " + a.nome + "; round " + std::to_string(giro));
                fixture::TempFolder tmp;
                const fs::path c = tmp.path();
                if (v.via != Via::senza_link) fixture::writeText(c / bersaglio, "%PDF-old\n");
                // What another process puts where.
                const auto altro = [&](const std::string& nome, const char* testo) {
                    fixture::writeText(c / "other", testo);
                    ASSERT_EQ(::rename((c / "other").c_str(), (c / nome).c_str()), 0) << std::strerror(errno);
                };
                const auto temporaneo = [&] {
                    for (const std::string& n : nomi_in(c))
                        if (n.starts_with(kPrefisso) && n.find(kMarca) != std::string::npos) return n;
                    return std::string();
                };
                bool fatto = a.atto == Atto::nessuno;
                const int uscita = fixture::fermato_alle_chiamate(
                    [&] {
                        if (v.via == Via::senza_link && !fixture::rifiutaChiamate(fixture::senzaLink())) return 90;
                        const int cartella = ::open(c.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
                        platform::ReplacementFile file;
                        if (cartella < 0 ||
                            !file.create(cartella, kPrefisso, kMarca, 0600,
                                         v.via == Via::senza_nome ? platform::ReplacementFile::Naming::atTheEnd
                                                                  : platform::ReplacementFile::Naming::atOnce) ||
                            !file.writeAll("%PDF-new\n"))
                            return 91;
                        const Outcome esito =
                            v.via == Via::senza_link ? file.placeWhereFree(bersaglio) : file.replace(bersaglio, false);
                        return 10 + static_cast<int>(esito);
                    },
                    [&](const fixture::Fermata& f) {
                        if (!fixture::rinomina(f.numero)) return true;
                        const bool prima = a.atto == Atto::sopra_prima;
                        if (prima && !f.uscita) {
                            const std::string t = temporaneo();
                            EXPECT_NE(t, "") << "no temporary name at the rename";
                            altro(t, "%PDF-his\n");
                            fatto = true;
                            return false;
                        }
                        if (!prima && f.uscita && f.esito == 0) {
                            if (a.atto == Atto::sopra_dopo) altro(bersaglio, "%PDF-later\n");
                            if (a.atto == Atto::tolto_dopo) {
                                EXPECT_EQ(::unlink((c / bersaglio).c_str()), 0);
                            }
                            fatto = true;
                            return false;
                        }
                        return true;
                    });
                ASSERT_TRUE(fatto) << "the rename was never met (exit " << uscita << ")";
                EXPECT_EQ(uscita, 10 + static_cast<int>(a.atteso)) << "10 replaced, 11 name taken, 13 another "
                                                                          "file moved in, 14 failed";
                // What lies at the name: the file's own, the later one, or nothing.
                std::string dentro;
                if (std::FILE* f = std::fopen((c / bersaglio).c_str(), "r")) {
                    char b[64] = {};
                    dentro.assign(b, std::fread(b, 1, sizeof b - 1, f));
                    std::fclose(f);
                }
                const char* attesa = a.atto == Atto::sopra_dopo    ? "%PDF-later\n"
                                     : a.atto == Atto::tolto_dopo  ? ""
                                     : a.atto == Atto::nessuno     ? "%PDF-new\n"
                                                                   : "%PDF-his\n";
                EXPECT_EQ(dentro, attesa);
                // The file's temporary name is gone either way.
                EXPECT_EQ(temporaneo(), "");
                if (::testing::Test::HasFailure()) return;
            }
}

// A file of the user's keeps its rights at a print over it, unless another
// name of it may be another user's, in a folder that others may write.
TEST(ReplacementFile, AFileWithAnotherNameWhereOthersWriteIsNotTheUsersOwn) {
    const uid_t io = ::geteuid();
    const auto stato = [](mode_t modo, uid_t padrone, nlink_t nomi) {
        struct stat s {};
        s.st_mode = modo;
        s.st_uid = padrone;
        s.st_nlink = nomi;
        return s;
    };
    const struct {
        const char* nome;
        struct stat cartella;
        struct stat file;
        bool suo;
    } casi[] = {
        {"his file in his own folder", stato(S_IFDIR | 0755, io, 2), stato(S_IFREG | 0666, io, 1), true},
        {"his file of two names in his own folder", stato(S_IFDIR | 0755, io, 2), stato(S_IFREG | 0666, io, 2), true},
        {"his file in a folder open to everyone", stato(S_IFDIR | 0777, io, 2), stato(S_IFREG | 0666, io, 1), true},
        {"his file of two names in a folder open to everyone", stato(S_IFDIR | 0777, io, 2),
         stato(S_IFREG | 0666, io, 2), false},
        {"his file of two names in a sticky folder", stato(S_IFDIR | 01777, io, 2), stato(S_IFREG | 0666, io, 2),
         false},
        {"his file of two names in a team's folder", stato(S_IFDIR | 02775, io, 2), stato(S_IFREG | 0644, io, 2),
         false},
        {"his file of two names in another user's folder", stato(S_IFDIR | 0755, io + 1, 2),
         stato(S_IFREG | 0644, io, 2), false},
        {"another user's file", stato(S_IFDIR | 0755, io, 2), stato(S_IFREG | 0666, io + 1, 1), false},
        {"his FIFO", stato(S_IFDIR | 0755, io, 2), stato(S_IFIFO | 0666, io, 1), false},
    };
    for (const auto& k : casi) EXPECT_EQ(platform::isOwnFileThere(k.cartella, k.file), k.suo) << k.nome;
}

}  // namespace
