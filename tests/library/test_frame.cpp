// Data folder, archive list, file names and the small text routines.
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "ArchiveFixture.h"
#include "Get_ini.h"

namespace {

// The buffer is ORV_PATH_LEN blanks with the text copied to its start and an optional NUL after
// it. The whole buffer is returned so the test can see what SETDLLPATH wrote back. With nul set,
// the text must be shorter than the buffer.
std::string setDllPathWith(std::string_view text, bool nul) {
    char buffer[ORV_PATH_LEN];
    std::memset(buffer, ' ', sizeof buffer);
    std::memcpy(buffer, text.data(), text.size());
    if (nul) buffer[text.size()] = '\0';
    SETDLLPATH(buffer);
    return std::string(buffer, sizeof buffer);
}

// A buffer whose first byte is NUL is a query: SETDLLPATH writes the current folder into it
// instead of setting one.
std::string currentFolder() {
    char query[ORV_PATH_LEN];
    std::memset(query, ' ', sizeof query);
    query[0] = '\0';
    SETDLLPATH(query);
    return orvesta::upToNul(query, sizeof query);
}

class Frame : public ::testing::Test {
protected:
    // Each test starts from the default folder and leaves it so, because the folder is shared
    // state of the library.
    void SetUp() override { orvesta::resetDataFolder(); }
    void TearDown() override { orvesta::resetDataFolder(); }
};

// The default folder is fixed from the working directory at the first call that builds a path. A
// later change of directory does not move it.
TEST_F(Frame, DefaultFolderFollowsTheFirstCallOnly) {
    fixture::TempFolder a, b;
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(a.path());
    std::string base;
    orvesta::NOMEFILE("YY 250", "DAT", base);  // first call that builds a path
    std::filesystem::current_path(b.path());
    EXPECT_EQ(currentFolder(), a.path().string() + "/Orvesta_it/");
    // The working directory is restored so later tests see the one they started with.
    std::filesystem::current_path(old);
}

TEST_F(Frame, SetDllPathSetsOrReturnsTheFolder) {
    const std::string given = setDllPathWith("/opt/prog", true);
    EXPECT_EQ(given.substr(0, 10), std::string("/opt/prog\0", 10));  // argument unchanged
    EXPECT_EQ(currentFolder(), "/opt/prog/Orvesta_it/");
    // A trailing slash makes no difference: both forms give the same folder.
    setDllPathWith("/opt/prog/", true);
    EXPECT_EQ(currentFolder(), "/opt/prog/Orvesta_it/");

    // No NUL: the buffer receives the folder, NUL-terminated and blank after.
    const std::string back = setDllPathWith("", false);
    // The 21-character folder plus its NUL fills the first 22 bytes, and the rest of the buffer
    // stays blank.
    EXPECT_EQ(back.substr(0, 22), std::string("/opt/prog/Orvesta_it/\0", 22));
    EXPECT_EQ(back.find_first_not_of(' ', 22), std::string::npos);
}

TEST_F(Frame, AFolderTooLongIsRefusedAndEveryArchiveIsMissing) {
    fixture::TempFolder tmp;
    fixture::writeText(tmp.archive() / "ORV_INI.INI", "CBR\r\n");
    setDllPathWith(tmp.path().string(), true);
    orvesta::NomiArchivi names;
    // GET_INI returns the number of series names read from ORV_INI.INI, here only "CBR".
    EXPECT_EQ(orvesta::GET_INI(names), 1);

    setDllPathWith("/" + std::string(247, 'a'), true);  // 248 characters: one too many
    // A refused folder does not keep the previous one: the list count drops to 0 and NOMEFILE
    // gives a blank path.
    EXPECT_EQ(orvesta::GET_INI(names), 0);
    std::string base;
    EXPECT_TRUE(orvesta::isBlank(orvesta::NOMEFILE("YY 250", "DAT", base)));
}

TEST_F(Frame, ArchiveListTakesTenCharactersOfEachNonBlankLine) {
    fixture::TempFolder tmp;
    // The lower-case file name is still found. In the text, blank lines are skipped and leading
    // blanks are dropped. ABCDEFGHIJKL is cut to ten characters, and the last line counts even
    // without a line end.
    fixture::writeText(tmp.archive() / "orv_ini.ini", "CBR\r\n\r\n   DDM-T\r\n          \r\nABCDEFGHIJKL\r\nPLR");
    orvesta::setDataFolder(tmp.path().string());
    int32_t n = -1;
    char names[ORV_MAX_ARCHIVES * ORV_SERIES_NAME_LEN];
    // The '#' fill shows that only n slots of ten blank-padded characters are written.
    std::memset(names, '#', sizeof names);
    GET_INI_CONFIG(&n, names);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(std::string(names, 40), "CBR       DDM-T     ABCDEFGHIJPLR       ");
    EXPECT_EQ(names[40], '#');  // elements past the count untouched
}

TEST_F(Frame, ArchiveListKeepsAtMostOneHundredNames) {
    fixture::TempFolder tmp;
    std::string list;
    for (int i = 0; i < 105; ++i) list += "S" + std::to_string(i) + "\r\n";
    fixture::writeText(tmp.archive() / "ORV_INI.INI", list);
    orvesta::setDataFolder(tmp.path().string());
    orvesta::NomiArchivi names;
    // Of 105 lines only the first 100 are kept, so the last kept name is S99.
    EXPECT_EQ(orvesta::GET_INI(names), 100);
    EXPECT_EQ(orvesta::rtrim(names[99]), "S99");

    std::filesystem::remove(tmp.archive() / "ORV_INI.INI");
    int32_t n = 7;
    char buffer[ORV_MAX_ARCHIVES * ORV_SERIES_NAME_LEN];
    GET_INI_CONFIG(&n, buffer);
    // Once the list file is gone, the count is set to 0.
    EXPECT_EQ(n, 0);
}

TEST_F(Frame, FileNamesFollowTheDesignation) {
    orvesta::setDataFolder("/d");
    struct Case {
        std::string name;
        std::string path;
        std::string base;
    };
    // The base is the first word, a '-', then everything after the second word. For example, "XX
    // 10-10 T W" gives "XX-T W". With two words only the first is kept, and a single word followed
    // by blanks is used alone.
    const std::vector<Case> cases = {
        {std::string("XX 10-10 T\0     ", 16), "/d/Orvesta_it/XX-T.DAT", "XX-T"},
        {std::string("YY 250\0         ", 16), "/d/Orvesta_it/YY.DAT", "YY"},
        {std::string("XX 10-10 T W\0   ", 16), "/d/Orvesta_it/XX-T W.DAT", "XX-T W"},
        {"ABC             ", "/d/Orvesta_it/ABC.DAT", "ABC"},
        {"ABCDEFGHIJKLMNOP", "", ""},  // no blank, no NUL: no file
    };
    for (const auto& c : cases) {
        std::string base;
        EXPECT_EQ(orvesta::rtrim(orvesta::NOMEFILE(c.name, "DAT", base)), c.path) << c.name;
        EXPECT_EQ(orvesta::rtrim(base), c.base);
    }
    // A given base is used unchanged, whatever the name says.
    std::string base = "XX-T";
    // A base that is not empty on entry is used as the base, and the name is ignored.
    EXPECT_EQ(orvesta::NOMEFILE("ignored", "EMF", base), "/d/Orvesta_it/XX-T.EMF");
}

// Links in the archive folder to files outside it count as missing: an
// archive list linked to a system file gives no series, a fan archive linked
// out is not found; a FIFO in place of the list never blocks the call.
TEST_F(Frame, LinksOutOfTheArchiveFolderAndOddFilesCountAsMissing) {
    fixture::TempFolder tmp;
    fixture::writeText(tmp.path() / "outside.txt", "root\r\ndaemon\r\n");
    std::filesystem::create_symlink(tmp.path() / "outside.txt", tmp.archive() / "ORV_INI.INI");
    std::filesystem::create_symlink("../outside.txt", tmp.archive() / "XX.DAT");
    orvesta::setDataFolder(tmp.path().string());
    int32_t n = 7;
    char names[ORV_MAX_ARCHIVES * ORV_SERIES_NAME_LEN];
    GET_INI_CONFIG(&n, names);
    EXPECT_EQ(n, 0);
    std::string base;
    EXPECT_FALSE(orvesta::findDataPath(orvesta::NOMEFILE("XX 1", "DAT", base)).has_value());

    std::filesystem::remove(tmp.archive() / "ORV_INI.INI");
    // With a FIFO in place of the list, the call returns a count of 0 instead of waiting for a
    // writer.
    ASSERT_EQ(::mkfifo((tmp.archive() / "ORV_INI.INI").c_str(), 0600), 0);
    n = 7;
    GET_INI_CONFIG(&n, names);
    EXPECT_EQ(n, 0);
}

TEST_F(Frame, UnsafeOrOverlongNamesNeverReachOutsideTheFolder) {
    fixture::TempFolder tmp;
    fixture::writeText(tmp.archive() / "ok.DAT", "x");
    fixture::writeText(tmp.path() / "evil.DAT", "x");
    orvesta::setDataFolder(tmp.path().string());
    // A parent step, a backslash, a control character or a slash in the first word each yield no
    // path.
    for (const char* name : {"../evil 1", "..\\evil 1", "ok\x01 1", "a/b 1"}) {
        std::string base;
        EXPECT_FALSE(orvesta::findDataPath(orvesta::NOMEFILE(name, "DAT", base)).has_value()) << name;
    }
    std::string base;
    // A plain name whose file exists gives a path, so the refusals above are not a general
    // failure.
    EXPECT_TRUE(orvesta::findDataPath(orvesta::NOMEFILE("ok 1", "DAT", base)).has_value());
    // One word ended by NUL: the base keeps the NUL and names no file.
    base.clear();
    EXPECT_FALSE(orvesta::findDataPath(orvesta::NOMEFILE(std::string("ok\0   ", 6), "DAT", base)).has_value());

    // A path over 255 characters is refused, not cut into another name.
    orvesta::setDataFolder("/" + std::string(230, 'p'));
    base.clear();
    EXPECT_TRUE(orvesta::NOMEFILE("LONGSERIES 1", "DAT", base).empty());
}

TEST(TextRoutines, UpperCaseLengthAndConcatenation) {
    // Only ASCII letters are upper-cased: byte 0xE8 passes through, and the result is blank-padded
    // to 255 characters.
    EXPECT_EQ(orvesta::rtrim(orvesta::UCASE("ab 12 c\xE8")), "AB 12 C\xE8");
    EXPECT_EQ(orvesta::UCASE("x").size(), 255u);

    std::string text = "abc  ";
    // The result is the index of the first blank, where a NUL is written. A leading blank gives 0.
    EXPECT_EQ(orvesta::LUNGHEZZA_STRINGA(text), 3);
    EXPECT_EQ(text[3], '\0');
    std::string blankFirst = " abc";
    EXPECT_EQ(orvesta::LUNGHEZZA_STRINGA(blankFirst), 0);

    std::string a(200, 'a'), b(60, 'b'), joined(256, ' ');
    // 200 + 60 = 260 characters exceeds 255, so the result is empty and starts with a NUL. 200 +
    // 55 = 255 fits exactly, with the NUL at index 255.
    orvesta::FOR_STRCAT(a, b, joined);
    EXPECT_EQ(joined[0], '\0');
    std::string c(55, 'c');
    joined.assign(256, ' ');
    orvesta::FOR_STRCAT(a, c, joined);
    EXPECT_EQ(joined.substr(0, 255), std::string(200, 'a') + std::string(55, 'c'));
    EXPECT_EQ(joined[255], '\0');
}

}  // namespace
