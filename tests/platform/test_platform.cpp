#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

#include "ArchiveFixture.h"
#include "platform/ConfinedFolder.h"
#include "platform/ProcessFiles.h"
#include "platform/RecordFile.h"
#include "platform/RegularFile.h"
#include "platform/Win1252.h"

namespace {

TEST(Win1252, ConvertsBothWays) {
    struct Case {
        std::string bytes;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {"Luftmenge", "Luftmenge"},
        {"m\xB3/h", "m\u00B3/h"},
        {"\xC4\xD6\xDC\xDF \xE0\xE8\xE9", "\u00C4\u00D6\u00DC\u00DF \u00E0\u00E8\u00E9"},
        {"\x80 \x96 \x9C", "\u20AC \u2013 \u0153"},
        {"\xB0" "C", "\u00B0C"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::win1252ToUtf8(c.bytes), c.utf8);
        EXPECT_EQ(platform::utf8ToWin1252(c.utf8), c.bytes);
    }
}

TEST(Win1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(platform::utf8ToWin1252(platform::win1252ToUtf8(all)), all);
}

TEST(Win1252, UnmappableAndMalformedInputNeverThrows) {
    EXPECT_EQ(platform::utf8ToWin1252("\u4E2D"), "?");
    EXPECT_EQ(platform::utf8ToWin1252("a\xC3"), "a\xC3");        // truncated sequence
    EXPECT_EQ(platform::utf8ToWin1252("\xFF" "b"), "\xFF" "b");  // stray byte
}

TEST(ConfinedFolder, FindsFilesIgnoringCaseInsideTheFolderOnly) {
    fixture::TempFolder tmp;
    fixture::writeText(tmp.path() / "Orv_Ini.ini", "x");
    fixture::writeText(tmp.path() / "XX-T.DAT", "x");
    std::filesystem::create_directories(tmp.path() / "sub");
    fixture::writeText(tmp.path() / "sub" / "inner.txt", "x");
    fixture::writeText(tmp.path().parent_path() / "outside.txt", "x");
    const platform::ConfinedFolder folder(tmp.path().string());

    EXPECT_EQ(folder.find("ORV_INI.INI"), (tmp.path() / "Orv_Ini.ini").string());
    EXPECT_EQ(folder.find("xx-t.dat"), (tmp.path() / "XX-T.DAT").string());
    for (const char* bad : {"sub/inner.txt", "..", "../outside.txt", "sub\\inner.txt", "a\tb", "", "sub"})
        EXPECT_FALSE(folder.find(bad).has_value()) << bad;
    EXPECT_FALSE(folder.find(std::string("XX-T.DAT\0x", 10)).has_value());
    EXPECT_FALSE(folder.find("missing.dat").has_value());
    std::filesystem::remove(tmp.path().parent_path() / "outside.txt");
}

TEST(ConfinedFolder, FindsNestedPathsSegmentBySegment) {
    fixture::TempFolder tmp;
    std::filesystem::create_directories(tmp.path() / "Info");
    fixture::writeText(tmp.path() / "Info" / "Index.HTML", "x");
    EXPECT_EQ(platform::findBelow(tmp.path().string(), "info/index.html"),
              (tmp.path() / "Info" / "Index.HTML").string());
    EXPECT_FALSE(platform::findBelow(tmp.path().string(), "info/../info/index.html").has_value());
    EXPECT_FALSE(platform::findBelow(tmp.path().string(), "Info").has_value());
}

TEST(RecordFile, CountsWholeRecordsAndIgnoresATrailingPart) {
    fixture::TempFolder tmp;
    std::string bytes;
    for (int r = 0; r < 3; ++r) bytes += std::string(10, static_cast<char>('a' + r));
    bytes += "zzz";  // partial record
    fixture::writeText(tmp.path() / "f.bin", bytes);

    platform::RecordFile file;
    ASSERT_TRUE(file.open((tmp.path() / "f.bin").string(), 10));
    EXPECT_EQ(file.count(), 3);
    // The status the open took: the file's identity and size.
    struct stat st {};
    ASSERT_EQ(::stat((tmp.path() / "f.bin").c_str(), &st), 0);
    EXPECT_EQ(file.info().st_ino, st.st_ino);
    EXPECT_EQ(file.info().st_dev, st.st_dev);
    EXPECT_EQ(file.info().st_size, 33);
    char buffer[10];
    ASSERT_TRUE(file.read(2, buffer));
    EXPECT_EQ(std::string(buffer, 10), std::string(10, 'b'));
    ASSERT_TRUE(file.read(1, buffer));  // reading backwards works too
    EXPECT_EQ(buffer[0], 'a');
    EXPECT_FALSE(file.read(4, buffer));
    EXPECT_FALSE(file.read(0, buffer));
    EXPECT_FALSE(file.open((tmp.path() / "missing").string(), 10));
    EXPECT_FALSE(file.open(tmp.path().string(), 10));  // a folder is no record file
}

TEST(ConfinedFolder, LinksThatLeaveTheFolderCountAsMissing) {
    fixture::TempFolder tmp;
    const auto folder = tmp.path() / "Orvesta_it";
    std::filesystem::create_directories(folder / "sub");
    fixture::writeText(tmp.path() / "secret.txt", "root:x:0:0\r\n");
    fixture::writeText(folder / "XX.DAT", "x");
    fixture::writeText(folder / "sub" / "inner.DAT", "x");
    std::filesystem::create_symlink(tmp.path() / "secret.txt", folder / "ORV_INI.INI");
    std::filesystem::create_symlink("../secret.txt", folder / "rel.ini");
    std::filesystem::create_symlink("/etc/passwd", folder / "passwd.ini");
    std::filesystem::create_symlink("XX.DAT", folder / "YY.DAT");             // stays inside
    std::filesystem::create_symlink("sub/inner.DAT", folder / "ZZ.DAT");      // stays inside
    std::filesystem::create_symlink(folder / "YY.DAT", folder / "chain.DAT");  // a chain that stays inside
    const platform::ConfinedFolder confined(folder.string());

    for (const char* out : {"ORV_INI.INI", "orv_ini.ini", "rel.ini", "passwd.ini"})
        EXPECT_FALSE(confined.find(out).has_value()) << out;
    for (const char* in : {"YY.DAT", "zz.dat", "chain.DAT", "XX.DAT"}) EXPECT_TRUE(confined.find(in).has_value()) << in;
    EXPECT_FALSE(platform::findBelow(tmp.path().string(), "Orvesta_it/orv_ini.ini").has_value());

    // The archive folder itself may be a link to a folder kept elsewhere.
    std::filesystem::create_symlink(folder, tmp.path() / "linked");
    EXPECT_TRUE(platform::ConfinedFolder((tmp.path() / "linked").string()).find("YY.DAT").has_value());
    EXPECT_FALSE(platform::ConfinedFolder((tmp.path() / "linked").string()).find("passwd.ini").has_value());
}

// Lookups are answered from a kept listing of the folder: every change of
// its entries after the listing was kept must still be seen.
TEST(ConfinedFolder, KeptListingFollowsEveryChangeOfTheFolder) {
    fixture::TempFolder tmp;
    const auto folder = tmp.path() / "Orvesta_it";
    std::filesystem::create_directories(folder);
    fixture::writeText(tmp.path() / "secret.txt", "x");
    for (const char* f : {"GONE.DAT", "Case.dat", "KEPT.NSE", "LINK.INI"}) fixture::writeText(folder / f, "x");
    const platform::ConfinedFolder confined(folder.string());
    // A listing is kept only once the folder has stood unchanged for a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    for (const char* f : {"gone.dat", "CASE.DAT", "kept.nse", "link.ini", "NEW.NSA"}) (void)confined.find(f);

    std::filesystem::remove(folder / "GONE.DAT");
    std::filesystem::rename(folder / "Case.dat", folder / "CASE.DAT");
    fixture::writeText(folder / "new.nsa", "x");
    std::filesystem::remove(folder / "LINK.INI");
    std::filesystem::create_symlink(tmp.path() / "secret.txt", folder / "LINK.INI");

    struct Case {
        const char* name;
        std::optional<std::string> found;
    };
    const std::vector<Case> cases = {
        {"gone.dat", std::nullopt},
        {"case.dat", (folder / "CASE.DAT").string()},
        {"NEW.NSA", (folder / "new.nsa").string()},
        {"kept.nse", (folder / "KEPT.NSE").string()},
        {"LINK.INI", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(confined.find(c.name), c.found) << c.name;
    // One look at the folder answers every name the same way.
    const auto view = confined.view();
    ASSERT_TRUE(view);
    for (const Case& c : cases) EXPECT_EQ(view->find(c.name), c.found) << c.name;
    EXPECT_EQ(view->find("../secret.txt"), std::nullopt);
    EXPECT_FALSE(platform::ConfinedFolder((tmp.path() / "missing").string()).view());
}

TEST(RegularFile, FifoDeviceAndFolderAreRefusedWithoutBlocking) {
    fixture::TempFolder tmp;
    const auto fifo = tmp.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fixture::writeText(tmp.path() / "plain", "abc");
    // A FIFO without a writer would block an ordinary open for ever.
    EXPECT_EQ(platform::openRegularFile(fifo.string()), -1);
    EXPECT_EQ(platform::openRegularFile("/dev/null"), -1);
    EXPECT_EQ(platform::openRegularFile(tmp.path().string()), -1);
    EXPECT_EQ(platform::openRegularFile((tmp.path() / "missing").string()), -1);
    const int fd = platform::openRegularFile((tmp.path() / "plain").string());
    ASSERT_GE(fd, 0);
    char c[4] = {};
    EXPECT_EQ(::read(fd, c, 4), 3);
    ::close(fd);

    platform::RecordFile file;
    EXPECT_FALSE(file.open(fifo.string(), 10));
    EXPECT_FALSE(file.open("/dev/zero", 10));
}

// What a read through the folder opens: a plain file, or a link that stays
// inside and leads to a regular file. A FIFO (plain or behind a link) never
// blocks the read; a link to a system file, out of the folder or to a
// folder outside it counts as missing; a file above the bound is refused.
TEST(ConfinedFolder, ReadsOnlyRegularFilesInsideTheFolder) {
    fixture::TempFolder tmp;
    const auto folder = tmp.path() / "Orvesta_it";
    const auto outside = tmp.path() / "outside";
    std::filesystem::create_directories(folder / "Info");
    std::filesystem::create_directories(outside);
    fixture::writeText(folder / "plain.txt", "plain");
    fixture::writeText(folder / "Info" / "page.html", "page");
    fixture::writeText(outside / "other.txt", "other");
    ASSERT_EQ(::mkfifo((outside / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(outside / "fifo", folder / "fifo link out");
    std::filesystem::create_symlink("fifo", folder / "fifo link in");
    std::filesystem::create_symlink("/etc/passwd", folder / "passwd");
    std::filesystem::create_symlink(outside / "other.txt", folder / "other link");
    std::filesystem::create_symlink("plain.txt", folder / "good link");
    std::filesystem::create_symlink("/dev/zero", folder / "device");
    std::filesystem::create_directory_symlink(outside, folder / "linked folder");
    std::filesystem::create_directory_symlink("Info", folder / "Info link");
    std::filesystem::create_symlink("../fifo", folder / "Info" / "fifo link");

    std::filesystem::create_symlink("loop", folder / "loop");
    std::filesystem::create_symlink("gone.txt", folder / "dangling");

    const platform::ConfinedFolder confined(folder.string());
    using R = platform::Refusal;
    struct Case {
        const char* path;
        std::optional<std::string> content;
        R refusal;  // what the explained read says
        int error;
    };
    const Case cases[] = {
        {"plain.txt", "plain", R::None, 0},
        {"PLAIN.TXT", "plain", R::None, 0},
        {"good link", "plain", R::None, 0},
        {"fifo", std::nullopt, R::NotRegular, 0},
        {"fifo link out", std::nullopt, R::Outside, 0},
        {"fifo link in", std::nullopt, R::NotRegular, 0},
        {"passwd", std::nullopt, R::Outside, 0},
        {"other link", std::nullopt, R::Outside, 0},
        {"device", std::nullopt, R::Outside, 0},
        {"missing", std::nullopt, R::Missing, 0},
        {"dangling", std::nullopt, R::Missing, 0},
        {"loop", std::nullopt, R::System, ELOOP},
        {"Info", std::nullopt, R::Folder, 0},
        {"Info/page.html", "page", R::None, 0},
        {"info/PAGE.html", "page", R::None, 0},
        {"Info link/page.html", "page", R::None, 0},
        {"Info/fifo link", std::nullopt, R::Outside, 0},  // out of Info, though inside the archive folder
        {"Info/missing.html", std::nullopt, R::Missing, 0},
        {"missing/page.html", std::nullopt, R::Missing, 0},
        {"plain.txt/page.html", std::nullopt, R::Missing, 0},
        {"../outside/other.txt", std::nullopt, R::Outside, 0},
        {"linked folder/other.txt", std::nullopt, R::Outside, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::readBelow(folder.string(), c.path, 100), c.content);
        const platform::ExplainedRead explained = platform::readBelowExplained(folder.string(), c.path, 100);
        EXPECT_EQ(explained.bytes, c.content);
        EXPECT_EQ(explained.refusal, c.refusal);
        EXPECT_EQ(explained.error, c.error);
        if (std::string_view(c.path).find('/') == std::string_view::npos) {
            EXPECT_EQ(confined.read(c.path, 100), c.content);
            const int fd = confined.open(c.path);
            EXPECT_EQ(fd >= 0, c.content.has_value());
            if (fd >= 0) ::close(fd);
        }
    }
    EXPECT_EQ(confined.fileNames(), (std::vector<std::string>{"good link", "plain.txt"}));
    EXPECT_FALSE(confined.read("plain.txt", 4).has_value());  // larger than the bound
    EXPECT_EQ(platform::readBelowExplained(folder.string(), "plain.txt", 4).refusal, R::TooLarge);
    EXPECT_EQ(platform::readBelowExplained(folder.string(), "plain.txt", 4).path, (folder / "plain.txt").string());
    EXPECT_EQ(confined.read("plain.txt", 5), "plain");
    EXPECT_FALSE(platform::findFolderBelow(folder.string(), "linked folder").has_value());
    EXPECT_EQ(platform::findFolderBelow(folder.string(), "info"), (folder / "Info").string());

    // A link swapped in after a lookup is refused when the file is read.
    const auto found = confined.find("plain.txt");
    ASSERT_TRUE(found.has_value());
    std::filesystem::remove(folder / "plain.txt");
    std::filesystem::create_symlink(outside / "other.txt", folder / "plain.txt");
    EXPECT_FALSE(platform::ConfinedFolder(folder.string()).read("plain.txt", 100).has_value());
}

// A folder on the way swapped with a link that leaves the archive folder,
// over and over while the program reads: no read ever returns the outside
// file. Each swap exchanges the two names at once, so the file is always
// found under some name, and a read that judged the file by its name again
// after the open would sooner or later take the outside one.
TEST(ConfinedFolder, ALinkSwappedDuringTheReadNeverLeadsOutside) {
    fixture::TempFolder tmp;
    const auto folder = tmp.path() / "Orvesta_it";
    const auto outside = tmp.path() / "outside";
    std::filesystem::create_directories(folder / "d");
    std::filesystem::create_directories(outside);
    fixture::writeText(folder / "d" / "x", "INSIDE");
    fixture::writeText(outside / "x", "OUTSIDE");
    std::filesystem::create_directory_symlink(outside, folder / "away");
    std::filesystem::create_symlink("d/x", folder / "name");

    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        const std::string a = (folder / "d").string(), b = (folder / "away").string();
        while (!stop) ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
    });
    int outsideReads = 0, reads = 0;
    for (int i = 0; i < 2000; ++i) {
        for (const auto& got : {platform::ConfinedFolder(folder.string()).read("name", 100),
                                platform::readBelow(folder.string(), "d/x", 100)}) {
            if (got == "OUTSIDE") ++outsideReads;
            if (got) ++reads;
        }
    }
    stop = true;
    swapper.join();
    EXPECT_EQ(outsideReads, 0);
    EXPECT_GT(reads, 0);
}

// A file or a folder on the way that the reader may not open gives the
// system's reason. Checked in a child process that runs as an ordinary user
// when the tests run as root (root may open anything).
TEST(ConfinedFolder, AnExplainedReadGivesTheSystemsReason) {
    // In the system's temporary folder, which every user may pass through.
    std::string made = (std::filesystem::temp_directory_path() / "confinedXXXXXX").string();
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    const std::filesystem::path folder(made);
    std::filesystem::create_directories(folder / "closed");
    fixture::writeText(folder / "public.txt", "public");
    fixture::writeText(folder / "private.txt", "private");
    fixture::writeText(folder / "closed" / "page.html", "page");
    ASSERT_EQ(::chmod((folder / "private.txt").c_str(), 0), 0);
    ASSERT_EQ(::chmod((folder / "closed").c_str(), 0), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(10);
        int failed = platform::readBelowExplained(folder.string(), "public.txt", 100).bytes == "public" ? 0 : 1;
        for (const char* path : {"private.txt", "closed/page.html"}) {
            const auto read = platform::readBelowExplained(folder.string(), path, 100);
            if (read.bytes || read.refusal != platform::Refusal::System || read.error != EACCES) ++failed;
        }
        std::_Exit(failed);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod((folder / "closed").c_str(), 0755);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(RegularFile, SaysWhyAnOpenFailed) {
    fixture::TempFolder tmp;
    ASSERT_EQ(::mkfifo((tmp.path() / "fifo").c_str(), 0600), 0);
    int why = -1;
    EXPECT_EQ(platform::openRegularFile((tmp.path() / "missing").string(), nullptr, &why), -1);
    EXPECT_EQ(why, ENOENT);
    EXPECT_EQ(platform::openRegularFile((tmp.path() / "fifo").string(), nullptr, &why), -1);
    EXPECT_EQ(why, 0);  // opened, but no regular file
    EXPECT_FALSE(platform::readRegularFile((tmp.path() / "fifo").string(), 10).has_value());
}

// The drawing folders that killed processes left are removed; those of live
// processes, of other programs and of other users stay.
TEST(ProcessFiles, TheCreationMaskIsReadAsItIs) {
    const mode_t before = ::umask(027);
    EXPECT_EQ(platform::fileCreationMask(), 027u);
    EXPECT_EQ(platform::fileCreationMask(), 027u);  // reading it changed nothing
    ::umask(0);
    EXPECT_EQ(platform::fileCreationMask(), 0u);
    ::umask(before);
}

// Everything under a folder and the folder itself, by name: kind and mode,
// owner, inode, what a file holds or where a link leads.
std::map<std::string, std::string> whole(const std::filesystem::path& folder) {
    std::map<std::string, std::string> seen;
    const auto note = [&](const std::filesystem::path& p, const std::string& name) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) return;
        std::string d = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + " #" + std::to_string(st.st_ino);
        if (S_ISLNK(st.st_mode)) d += " -> " + std::filesystem::read_symlink(p).string();
        if (S_ISREG(st.st_mode)) {
            std::ifstream in(p, std::ios::binary);
            d += " " + std::string(std::istreambuf_iterator<char>(in), {});
        }
        seen[name] = d;
    };
    note(folder, ".");
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        note(it->path(), it->path().lexically_relative(folder).string());
    return seen;
}

// The start's clean-up of the drawing folders that killed runs left, in a
// temporary folder that everyone may write, without the sticky bit: there
// another user may rename any folder of this user into a drawing folder's
// name, and the clean-up must not take it for a run's. Only a folder as the
// library makes it (this user's, mode 0700, nothing in it but the library's
// drawing files, regular files of this user) of a run that has ended goes;
// any other stays whole, its files, modes and owners as they were. Each
// folder is made under a plain name and renamed into the drawing folders'
// shape by another user (by the user himself where the test may not act as
// another).
TEST(ProcessFiles, OnlyFoldersAsTheUsersRunsMadeThemAreRemoved) {
    namespace fs = std::filesystem;
    const bool root = ::geteuid() == 0;
    const uid_t other = 65534;
    std::string made = (fs::temp_directory_path() / "sharedXXXXXX").string();
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    const fs::path shared(made);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);  // open to everyone, no sticky bit
    fixture::writeText(shared / "his-notes.txt", "notes");

    const pid_t dead = ::fork();
    if (dead == 0) std::_Exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    ASSERT_TRUE(platform::processHasEnded(dead));
    EXPECT_FALSE(platform::processHasEnded(::getpid()));
    EXPECT_EQ(platform::ownerInName("Orvesta-123-abcdef", "Orvesta-", '-'), 123);
    EXPECT_EQ(platform::ownerInName("Orvesta-x1-abcdef", "Orvesta-", '-'), 0);
    const pid_t live = ::getppid();

    const auto folder = [](const fs::path& p, mode_t mode) {
        fs::create_directory(p);
        ::chmod(p.c_str(), mode);
    };
    const auto drawings = [&](const fs::path& p) {
        folder(p, 0700);
        for (const auto name : platform::kDrawingFiles) fixture::writeText(p / name, "emf");
    };
    const auto shape = [](pid_t run, const char* suffix) {
        return std::string(platform::kDrawingFolderPrefix) + std::to_string(run) + "-" + suffix;
    };
    struct Case {
        const char* what;
        std::string name;
        bool removed;
        bool asRoot;  // needs another user's files
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"a killed run's folder", shape(dead, "Ab12Cd"), true, false, drawings},
        {"a killed run's folder before its first file", shape(dead, "Ef34Gh"), true, false,
         [&](const fs::path& p) { folder(p, 0700); }},
        {"a live run's folder", shape(live, "Ij56Kl"), false, false, drawings},
        {"his project folder with a subfolder", shape(dead, "Mn78Op"), false, false,
         [&](const fs::path& p) {
             folder(p, 0755);
             fixture::writeText(p / "report.txt", "report");
             folder(p / "data", 0755);
             fixture::writeText(p / "data" / "table.csv", "1,2");
         }},
        {"his private folder", shape(dead, "Qr90St"), false, false,
         [&](const fs::path& p) {
             folder(p, 0700);
             fixture::writeText(p / "diary.txt", "diary");
         }},
        {"the library's files and one of his", shape(dead, "Uv12Wx"), false, false,
         [&](const fs::path& p) {
             drawings(p);
             fixture::writeText(p / "keep.txt", "keep");
         }},
        {"the library's files open to others", shape(dead, "Yz34Ab"), false, false,
         [&](const fs::path& p) {
             drawings(p);
             ::chmod(p.c_str(), 0755);
         }},
        {"a link under a drawing file's name", shape(dead, "Cd56Ef"), false, false,
         [&](const fs::path& p) {
             folder(p, 0700);
             ::symlink("../his-notes.txt", (p / platform::kDrawingResultFile).c_str());
         }},
        {"a folder under a drawing file's name", shape(dead, "Gh78Ij"), false, false,
         [&](const fs::path& p) {
             folder(p, 0700);
             folder(p / platform::kDrawingTableFile, 0700);
             fixture::writeText(p / platform::kDrawingTableFile / "inside.txt", "inside");
         }},
        {"a name longer than mkdtemp makes", shape(dead, "Kl90Mn1"), false, false, drawings},
        {"another program's folder", "Other-" + std::to_string(dead) + "-Wx56Yz", false, false, drawings},
        {"another user's drawing file in it", shape(dead, "Op12Qr"), false, true,
         [&](const fs::path& p) {
             drawings(p);
             ::chown((p / platform::kDrawingProbeFile).c_str(), other, other);
         }},
        {"another user's folder", shape(dead, "St34Uv"), false, true,
         [&](const fs::path& p) {
             drawings(p);
             for (const auto name : platform::kDrawingFiles) ::chown((p / name).c_str(), other, other);
             ::chown(p.c_str(), other, other);
         }},
    };
    std::vector<std::pair<fs::path, fs::path>> renames;
    std::vector<fs::path> places(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        if (c.asRoot && !root) continue;
        const fs::path plain = shared / ("mine-" + std::to_string(i));
        c.make(plain);
        places[i] = shared / c.name;
        renames.emplace_back(plain, places[i]);
    }
    const pid_t renamer = ::fork();
    if (renamer == 0) {
        if (root && (::setgid(other) != 0 || ::setuid(other) != 0)) std::_Exit(100);
        int failed = 0;
        for (const auto& [from, to] : renames) failed += ::rename(from.c_str(), to.c_str()) != 0;
        std::_Exit(failed);
    }
    ASSERT_GT(renamer, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(renamer, &status, 0), renamer);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "renames that failed";

    std::vector<std::map<std::string, std::string>> before(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (!places[i].empty()) before[i] = whole(places[i]);
    const std::string notes = whole(shared)["his-notes.txt"];

    const char* tmpdir = std::getenv("TMPDIR");
    const std::string saved = tmpdir ? tmpdir : "";
    ::setenv("TMPDIR", shared.c_str(), 1);
    platform::removeOrphanedDrawingFolders();
    if (tmpdir) ::setenv("TMPDIR", saved.c_str(), 1);
    else ::unsetenv("TMPDIR");

    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (places[i].empty()) continue;
        SCOPED_TRACE(cases[i].what);
        if (cases[i].removed) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(places[i])));
        } else {
            EXPECT_EQ(whole(places[i]), before[i]);
        }
    }
    EXPECT_EQ(whole(shared)["his-notes.txt"], notes);
    fs::remove_all(shared);
}

TEST(RecordFile, AHugeSparseFileIsReadOnlyAsFarAsTheCap) {
    fixture::TempFolder tmp;
    const auto path = tmp.path() / "huge.DAT";
    {
        std::ofstream out(path, std::ios::binary);
        out << "head";
    }
    // 4 GB of holes: nothing is written, so this costs no disk space.
    std::filesystem::resize_file(path, std::uintmax_t{4} << 30);
    platform::RecordFile file;
    ASSERT_TRUE(file.open(path.string(), 4942));
    EXPECT_EQ(file.count(), platform::RecordFile::kMaxRecords);
    ASSERT_TRUE(file.open(path.string(), 4942, 1001));
    EXPECT_EQ(file.count(), 1001);
    std::vector<char> record(4942);
    EXPECT_TRUE(file.read(1001, record.data()));
    EXPECT_FALSE(file.read(1002, record.data()));
    EXPECT_EQ(file.readRun(1000, 5, std::vector<char>(5 * 4942).data()), 2);
}

}  // namespace
