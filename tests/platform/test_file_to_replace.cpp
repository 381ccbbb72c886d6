// What a write to a name replaces: the name itself, or the regular file its
// links lead to, in the folder that holds it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "ArchiveFixture.h"
#include "platform/FileToReplace.h"

namespace {

using Kind = platform::FileToReplace::Kind;

// One folder of every kind of entry a name may meet; each case names one of
// them and says what it leads to: the kind, the folder that holds it
// (relative to the folder, "." itself), its name there, the link followed
// at the name (or, where nothing is found, the link that named what is
// missing) and, where nothing is found, where the search stopped.
TEST(FileToReplace, FindsTheFileANameLeadsToAndItsFolder) {
    fixture::TempFolder t;
    const std::string f = t.path().string();
    std::filesystem::create_directories(t.path() / "elsewhere");
    fixture::writeText(t.path() / "file.txt", "x");
    fixture::writeText(t.path() / "elsewhere/target.txt", "x");
    const std::pair<const char*, std::string> link[] = {
        {"link", "file.txt"},
        {"chain", "link"},
        {"absolute", f + "/elsewhere/target.txt"},
        {"nowhere", "elsewhere/gone.txt"},
        {"to-folder", "elsewhere"},
        {"folder-link", "elsewhere"},
        {"gone-folder-link", "elsewhere/gone"},
        {"loop1", "loop2"},
        {"loop2", "loop1"},
        {"up", ".."},
    };
    for (const auto& [nome, dove] : link) ASSERT_EQ(::symlink(dove.c_str(), (f + '/' + nome).c_str()), 0);
    ASSERT_EQ(::mkfifo((f + "/fifo").c_str(), 0600), 0);
    struct Caso {
        const char* nome;
        Kind kind;
        const char* cartella;  // regularFile, freeName, notAFile
        std::string name;
        std::string link;
        std::string where;
        int error;
    };
    const Caso casi[] = {
        {"file.txt", Kind::regularFile, ".", "file.txt", "", "", 0},
        {"new.txt", Kind::freeName, ".", "new.txt", "", "", 0},
        {"elsewhere/new.txt", Kind::freeName, "elsewhere", "new.txt", "", "", 0},
        {"link", Kind::regularFile, ".", "file.txt", "link", "", 0},
        {"chain", Kind::regularFile, ".", "file.txt", "link", "", 0},
        {"absolute", Kind::regularFile, "elsewhere", "target.txt", "absolute", "", 0},
        {"folder-link/target.txt", Kind::regularFile, "elsewhere", "target.txt", "", "", 0},
        {"folder-link/new.txt", Kind::freeName, "elsewhere", "new.txt", "", "", 0},
        // A folder missing below a folder that a link led to is the name's
        // own, as without the link; one missing where a link leads is the
        // link's.
        {"folder-link/gone/new.txt", Kind::unreachable, nullptr, "", "", "elsewhere/gone/new.txt", ENOENT},
        {"folder-link/target.txt/new.txt", Kind::unreachable, nullptr, "", "", "elsewhere/target.txt", ENOTDIR},
        {"gone-folder-link/new.txt", Kind::linkToNothing, nullptr, "", "gone-folder-link", "elsewhere/gone/new.txt",
         ENOENT},
        {"nowhere", Kind::linkToNothing, nullptr, "", "nowhere", "elsewhere/gone.txt", ENOENT},
        {"to-folder", Kind::notAFile, ".", "elsewhere", "to-folder", "", 0},
        {"elsewhere", Kind::notAFile, ".", "elsewhere", "", "", 0},
        {"fifo", Kind::notAFile, ".", "fifo", "", "", 0},
        {"up", Kind::notAFile, "..", "", "up", "", 0},
        {"missing/new.txt", Kind::unreachable, nullptr, "", "", "missing/new.txt", ENOENT},
        {"file.txt/new.txt", Kind::unreachable, nullptr, "", "", "file.txt", ENOTDIR},
        {"loop1", Kind::unreachable, nullptr, "", "", "", ELOOP},
    };
    const platform::Descriptor cartella(::open(f.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(cartella.valid());
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        const platform::FileToReplace trovato = platform::findFileToReplace(cartella.get(), k.nome);
        EXPECT_EQ(trovato.kind, k.kind);
        EXPECT_EQ(trovato.name, k.name);
        EXPECT_EQ(trovato.error, k.error);
        // Where a loop stops the search is any link of the loop.
        if (k.error != ELOOP) {
            EXPECT_EQ(trovato.link, k.link);
            EXPECT_EQ(trovato.where, k.where);
        }
        EXPECT_EQ(trovato.folder.valid(), k.cartella != nullptr);
        if (k.cartella && trovato.folder.valid()) {
            struct stat atteso {};
            struct stat dato {};
            ASSERT_EQ(::stat((f + '/' + k.cartella).c_str(), &atteso), 0);
            ASSERT_EQ(::fstat(trovato.folder.get(), &dato), 0);
            EXPECT_TRUE(platform::sameFile(dato, atteso));
        }
        if (k.kind == Kind::regularFile || k.kind == Kind::notAFile) {
            struct stat atteso {};
            ASSERT_EQ(::lstat((f + '/' + k.cartella + '/' + (k.name.empty() ? "." : k.name)).c_str(), &atteso), 0);
            EXPECT_TRUE(platform::sameFile(trovato.status, atteso));
        }
    }
}

// Another user's link in a folder that others may write is not followed:
// the search stops at it and says why. Root leaves it as the user nobody.
TEST(FileToReplace, AnotherUsersLinkWhereOthersMayWriteIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a link that belongs to another user";
    fixture::TempFolder t;
    const std::string f = t.path().string();
    fixture::writeText(t.path() / "file.txt", "x");
    ASSERT_EQ(::symlink("file.txt", (f + "/theirs").c_str()), 0);
    ASSERT_EQ(::lchown((f + "/theirs").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(f.c_str(), 0777), 0);
    const platform::Descriptor cartella(::open(f.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const platform::FileToReplace trovato = platform::findFileToReplace(cartella.get(), "theirs");
    EXPECT_EQ(trovato.kind, Kind::refusedLink);
    EXPECT_EQ(trovato.where, "theirs");
    EXPECT_FALSE(trovato.folder.valid());
}

}  // namespace
