#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ArchiveFixture.h"
#include "platform/ConfinedFolder.h"
#include "platform/RecordFile.h"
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

}  // namespace
