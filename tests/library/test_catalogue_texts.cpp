// Accessory, version and product texts.
#include <gtest/gtest.h>

#include <cstring>

#include "ArchiveFixture.h"
#include "Get_ini.h"

namespace {

using fixture::Name;

#pragma pack(push, 1)
// One packed accessory item of 105 bytes: code, description and item number, each blank-padded
// with no terminating NUL.
struct Voce {
    char codice[20];
    char testo[80];
    char numero[5];
};
// Packing to one byte keeps n_voci right after the 15-byte name, giving 15 + 2 + 10 × 105 = 1067
// bytes per record, as the assertion below checks.
struct Accessori {
    char nome[15];
    int16_t n_voci;
    Voce voci[10];
};
#pragma pack(pop)
static_assert(sizeof(Accessori) == 1067);

// All ten items are always filled ("AC-1", "Item 1", "1" and so on), whatever count says, so the
// tests can show that the reader uses only the first count items.
Accessori accessories(std::string_view name, int16_t count) {
    Accessori r;
    // Blanks rather than zeros, so every field is padded the way the archive files hold text.
    std::memset(&r, ' ', sizeof r);
    fixture::setText(r.nome, sizeof r.nome, name);
    r.n_voci = count;
    for (int i = 0; i < 10; ++i) {
        fixture::setText(r.voci[i].codice, 20, "AC-" + std::to_string(i + 1));
        fixture::setText(r.voci[i].testo, 80, "Item " + std::to_string(i + 1));
        fixture::setText(r.voci[i].numero, 5, std::to_string(i + 1));
    }
    return r;
}

// A 30-character product record with the name at column 0 and the code at column 20.
std::string product(std::string_view a, std::string_view b) {
    std::string r(30, ' ');
    r.replace(0, a.size(), a);
    r.replace(20, b.size(), b);
    return r;
}

// The export buffers are blank-padded, so trailing blanks are cut before comparing.
std::string textOf(const char* buffer, std::size_t n) {
    return orvesta::rtrim(std::string_view(buffer, n));
}

class CatalogueTexts : public ::testing::Test {
protected:
    // Series XX-T has English and German accessory files and a product file, while YY has no
    // accessory file and an empty DAT. The first record of each file carries its version text, and
    // the second PRD record carries the series description.
    void SetUp() override {
        const auto dir = tmp.archive();
        fixture::writeText(dir / "ORV_INI.INI", "XX-T\r\nYY\r\n");
        fixture::writeRecords(dir / "XX-T_ENU.ACS",
                              std::vector<Accessori>{accessories("ACS ENU 1", 0), accessories("XX 10-10 T", 2),
                                                     accessories("XX 12-12 T", 0), accessories("XX 14-14 T", 99)});
        fixture::writeRecords(dir / "XX-T_DEU.ACS",
                              std::vector<Accessori>{accessories("ACS DEU 1", 0), accessories("XX 10-10 T", 1)});
        fixture::writeText(dir / "XX-T.PRD", product("PRD 7", "") + product("Series XX T", "") +
                                                 product("XX 10-10 T", "C1010") + product("XX 12-12 T", "C1212"));
        fixture::writeText(dir / "YY.PRD", product("PRD Y", "") + product("Series YY", "") + product("YY 250", "Y250"));
        fixture::writeRecords(dir / "XX-T.DAT", std::vector<ArchivioRecord>{fixture::fanRecord("  DAT 2026")});
        fixture::writeText(dir / "YY.DAT", "");
        orvesta::setDataFolder(tmp.path().string());
    }
    void TearDown() override { orvesta::resetDataFolder(); }

    // From the expectations below, language 2 reads the _ENU file and language 1 the _DEU file.
    std::string accessory(std::string_view name, int16_t language) {
        GET_ACCESSORY(Name(name), &language, text);
        return textOf(text, sizeof text);
    }

    fixture::TempFolder tmp;
    char text[ORV_TEXT_LEN];
};

TEST_F(CatalogueTexts, AccessoriesOfOneFan) {
    EXPECT_EQ(accessory("xx 10-10 t", 2),
              "ORVESTA\r\nXX 10-10 T,AC-1,Item 1,1\r\nXX 10-10 T,AC-2,Item 2,2\r\n");
    EXPECT_EQ(accessory("  XX 10-10 T", 1), "ORVESTA\r\nXX 10-10 T,AC-1,Item 1,1\r\n");
    EXPECT_EQ(accessory("XX 12-12 T", 2), "ORVESTA\r\n");
    // A fan without a record still gets a line with its upper-cased name and three empty fields.
    EXPECT_EQ(accessory("xx 16-16 t", 2), "ORVESTA\r\nXX 16-16 T,,,\r\n");
    EXPECT_EQ(accessory("XX 10-10 T", 6), accessory("XX 10-10 T", 2));  // custom falls back to English
    EXPECT_EQ(accessory("XX 10-10 T", 3), "File not found!\r\n");
    EXPECT_EQ(accessory("ZZ 1", 2), "File not found!\r\n");
    // The result is padded with blanks right to the last byte.
    EXPECT_EQ(text[ORV_TEXT_LEN - 1], ' ');
}

TEST_F(CatalogueTexts, AccessoryCountAndLanguageAreBounded) {
    const std::string ten = accessory("XX 14-14 T", 2);  // count 99 in the file
    // One heading line plus ten items: a count of 99 is capped at the ten items a record holds.
    EXPECT_EQ(std::count(ten.begin(), ten.end(), '\n'), 11);
    // Language 0 gives the same text as language 1.
    EXPECT_EQ(accessory("XX 10-10 T", 0), accessory("XX 10-10 T", 1));
    EXPECT_EQ(accessory("XX 10-10 T", 300), accessory("XX 10-10 T", 2));  // clamped to CUS, then ENU
}

TEST_F(CatalogueTexts, VersionsOfEverySeries) {
    int16_t language = 2;
    GET_ARC_VERSION(&language, text);
    EXPECT_EQ(textOf(text, sizeof text),
              "ORVESTA v. 2.5.7\r\n"
              "XX-T, PRD PRD 7, ACS ACS ENU 1, DAT DAT 2026\r\n"
              "YY, PRD PRD Y, ACS unknown, DAT  empty\r\n");
    // Without the INI file the series are unknown, and the whole text becomes an error line.
    std::filesystem::remove(tmp.archive() / "ORV_INI.INI");
    GET_ARC_VERSION(&language, text);
    EXPECT_EQ(textOf(text, sizeof text), "INI file not found!\r\n");
}

TEST_F(CatalogueTexts, VersionLinesAreCutAtSixtyCharacters) {
    // The 15-character name fills the field exactly.
    fixture::writeRecords(tmp.archive() / "XX-T_ENU.ACS",
                          std::vector<Accessori>{accessories("ACCESSORIES 123", 0)});
    // The 20-character version fills the whole name field, making the series line longer than 60
    // characters.
    fixture::writeText(tmp.archive() / "XX-T.PRD", product("PRODUCT ARCHIVE V123", "") + product("d", ""));
    int16_t language = 2;
    GET_ARC_VERSION(&language, text);
    const std::string all = textOf(text, sizeof text);
    // Skips the 18 characters of "ORVESTA v. 2.5.7\r\n" to take the first series line.
    const std::string line = all.substr(18, all.find("\r\n", 18) - 18);
    EXPECT_EQ(line, std::string("XX-T, PRD PRODUCT ARCHIVE V123, ACS ACCESSORIES 123, DAT DAT").substr(0, 60));
}

TEST_F(CatalogueTexts, ProductsOfEverySeries) {
    char products[ORV_PRODUCTS_LEN];
    GET_PRODUCTS(products);
    EXPECT_EQ(textOf(products, sizeof products),
              "ORVESTA\r\nXX 10-10 T,C1010,Series XX T\r\nXX 12-12 T,C1212,Series XX T\r\nYY 250,Y250,Series YY\r\n");
    // One missing product file turns the whole list into the error line.
    std::filesystem::remove(tmp.archive() / "YY.PRD");
    GET_PRODUCTS(products);
    EXPECT_EQ(textOf(products, sizeof products), "File not found!\r\n");
}

}  // namespace
