// The catalogue index built from archive folders written here.
#include <gtest/gtest.h>

#include <QString>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveFixture.h"
#include "Catalogo.h"
#include "Global.h"
#include "Servizi.h"

namespace soffil {
namespace {

namespace fs = std::filesystem;

// A product archive: two leading records, then one per fan (designation 20, code 10).
void scriviPrd(const fs::path& file, int ventole, const std::string& prefisso = "XX") {
    // Pads the text with n blanks and cuts it to n characters, so every field is exactly n wide;
    // for example campo("C1", 10) is "C1" followed by eight blanks, and longer text is truncated.
    auto campo = [](const std::string& testo, std::size_t n) { return (testo + std::string(n, ' ')).substr(0, n); };
    // The two leading records are 30 characters each, the same width as a fan record (designation
    // 20 plus code 10), so the fans start at offset 60.
    std::string byte = campo("P1.0 2026", 30) + std::string(30, ' ');
    for (int k = 1; k <= ventole; ++k)
        byte += campo(prefisso + " " + std::to_string(100 * k), 20) + campo("C" + std::to_string(k), 10);
    // For k = 10 and prefix "AB" the last record holds "AB 1000" in 20 characters and "C10" in 10,
    // which the loader returns trimmed as "AB 1000,C10".
    fixture::writeText(file, byte);
}

// A fan archive whose record i carries certification code codici[i - 1].
void scriviDat(const fs::path& file, const std::vector<float>& codici) {
    // The records are written in the order of codici, so the first value lands in record 1, which
    // the loader reads as the series' code, and the later values are the fans' codes.
    std::vector<ArchivioRecord> record;
    for (const float c : codici) {
        ArchivioRecord r = fixture::fanRecord("X");
        // Only slot 73 differs between the records; everything else comes from fixture::fanRecord.
        r.parametri_archivio[73] = c;
        record.push_back(r);
    }
    fixture::writeRecords(file, record);
}

// Registers script as the message sink for each test, so the messages the loader shows collect in
// script.messaggi; TearDown clears the registration before script is destroyed with the fixture.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override { impostaServizi(&script); }
    void TearDown() override { impostaServizi(nullptr); }

    // An archive list and, for each listed series, its two archives.
    void archivio(const std::string& lista, const std::vector<std::string>& serie, int ventole = 2) {
        // The list is written under the upper-case name; FansAndCertificationCodes shows that a
        // lower-case name is found as well.
        fixture::writeText(dir->archive() / "ORV_INI.INI", lista);
        for (const auto& nome : serie) {
            scriviPrd(dir->archive() / (nome + ".PRD"), ventole);
            // The fan archive gets ventole + 1 records: record 1 holds the series' code and one
            // record follows per fan, all with code 1.
            scriviDat(dir->archive() / (nome + ".DAT"), std::vector<float>(static_cast<std::size_t>(ventole + 1), 1.0f));
        }
    }
    // The loader is given the temporary folder's root; cartella() is the archive folder that the
    // loader's messages and s.cartella_archivi are expected to name, the root plus "/Orvesta_it".
    bool carica() { return carica_archivi(s, QString::fromStdString(dir->path().string())); }
    QString cartella() const { return QString::fromStdString(dir->path().string()) + "/Orvesta_it"; }

    // Gives each case in a loop a fresh folder, state and message list; replacing the unique_ptr
    // destroys the previous TempFolder.
    void nuovaCartella() {
        dir = std::make_unique<fixture::TempFolder>();
        s = Stato();
        script.messaggi.clear();
    }

    std::unique_ptr<fixture::TempFolder> dir = std::make_unique<fixture::TempFolder>();
    ServiziRegistrati script;
    Stato s;
};

// The cases show that items split at line breaks and at commas, that blanks around an item are
// trimmed, that a quoted comma stays inside its item, and that an empty line between items becomes
// an empty item while a trailing line break adds none.
TEST(ArchiveList, FreeFormatItems) {
    struct Caso {
        QString testo;
        QStringList voci;
    };
    const Caso casi[] = {
        {"AB-1\r\nAB-2\r\n", {"AB-1", "AB-2"}},
        {"AB-1,CD-1\nEF-2", {"AB-1", "CD-1", "EF-2"}},
        {"  AB-1  , CD-1", {"AB-1", "CD-1"}},
        {"\"A,B-1\", CD-1", {"A,B-1", "CD-1"}},
        {"AB-1\r\n\r\nCD-1", {"AB-1", "", "CD-1"}},
    };
    for (const Caso& c : casi) EXPECT_EQ(voci_testo_libero(c.testo), c.voci) << c.testo.toStdString();
}

// Blanks around the dash are dropped ("AB - T" gives AB and T), and a version may be longer than
// one character ("DDM-TW").
TEST(ArchiveList, ItemsSplitIntoRangeAndVersion) {
    struct Caso {
        QString voce;
        QString gamma;
        bool ha_versione;
        QString versione;
    };
    const Caso casi[] = {
        {"AB-1", "AB", true, "1"},
        {"AB", "AB", false, ""},
        {"ABCDEFGH-1", "ABCDEFGH", true, "1"},  // an item of 11 characters is cut to 10 first
        {"ABCDEFGHI-", "ABCDEFGHI", false, ""},  // "-" in the last position: no version
        {"AB - T", "AB", true, "T"},
        {"DDM-TW", "DDM", true, "TW"},
    };
    for (const Caso& c : casi) {
        const VoceArchivio v = dividi_voce(c.voce);
        EXPECT_EQ(v.gamma, c.gamma) << c.voce.toStdString();
        EXPECT_EQ(v.ha_versione, c.ha_versione) << c.voce.toStdString();
        EXPECT_EQ(v.versione, c.versione) << c.voce.toStdString();
    }
}

// Only consecutive items of one range share a range: AB-1, CD-1, AB-2 gives three ranges, AB
// appearing twice; an item without a dash opens a range with no series, as CD does in the third
// case.
TEST_F(Catalogue, ConsecutiveItemsOfOneRangeMakeOneRange) {
    struct Caso {
        std::string lista;
        std::vector<std::string> serie;
        std::vector<std::pair<QString, std::vector<QString>>> gamme;
    };
    const Caso casi[] = {
        {"AB-1\r\nAB-2\r\nCD-1\r\n", {"AB-1", "AB-2", "CD-1"}, {{"AB", {"1", "2"}}, {"CD", {"1"}}}},
        {"AB-1\r\nCD-1\r\nAB-2\r\n", {"AB-1", "CD-1", "AB-2"}, {{"AB", {"1"}}, {"CD", {"1"}}, {"AB", {"2"}}}},
        {"AB\r\nAB-1\r\nX\r\nCD\r\n", {"AB-1"}, {{"AB", {"1"}}, {"CD", {}}}},  // one character: skipped
        {"ABCDEFGH-12\r\n", {"ABCDEFGH-1"}, {{"ABCDEFGH", {"1"}}}},
        {"", {}, {}},
    };
    for (const Caso& c : casi) {
        nuovaCartella();
        archivio(c.lista, c.serie);
        ASSERT_TRUE(carica()) << c.lista;
        ASSERT_EQ(s.n_gamme, static_cast<int>(c.gamme.size())) << c.lista;
        int i = 0;
        // The layout checked here: catalogo(g, 0, 0) is the range code, (g, -1, 0) the number of
        // its series and (g, v, 0) the version; i counts series across all ranges, because
        // lista_serie holds one row per series in list order.
        for (int g = 1; g <= s.n_gamme; ++g) {
            const auto& [codice, versioni] = c.gamme[static_cast<std::size_t>(g - 1)];
            EXPECT_EQ(s.catalogo(g, 0, 0).toString(), codice);
            ASSERT_EQ(s.catalogo(g, -1, 0).toInt(), static_cast<int>(versioni.size()));
            for (int v = 1; v <= static_cast<int>(versioni.size()); ++v) {
                EXPECT_EQ(s.catalogo(g, v, 0).toString(), versioni[static_cast<std::size_t>(v - 1)]);
                ++i;
                EXPECT_EQ(s.lista_serie(i, 1).toString(), codice + "-" + versioni[static_cast<std::size_t>(v - 1)]);
                // Column 0 of a series row is left empty.
                EXPECT_FALSE(s.lista_serie(i, 0).isValid());
            }
        }
        // The total must match the series counted over every range, with no message in any case,
        // the empty list included.
        EXPECT_EQ(s.n_serie, i);
        EXPECT_TRUE(script.messaggi.isEmpty()) << c.lista;
    }
}

TEST_F(Catalogue, FansAndCertificationCodes) {
    // The list and the fan archive have lower-case names, and the lookup still finds them.
    fixture::writeText(dir->archive() / "orv_ini.ini", "AB-1\r\n");
    // 2 leading records plus 10 fans makes 12 records.
    scriviPrd(dir->archive() / "AB-1.PRD", 10, "AB");                // 12 records
    // 13 codes: the series' code 3 first, then 12 fan codes, two more than the 10 fans the product
    // archive lists.
    scriviDat(dir->archive() / "ab-1.dat", {3, 1, 0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12});  // more than the product list
    ASSERT_TRUE(carica());
    EXPECT_EQ(s.cartella_archivi, cartella());
    // The list item comes back padded with blanks to 10 characters.
    EXPECT_EQ(s.voci_ini(1), "AB-1      ");
    // Cell -1 of a series holds its fan count.
    EXPECT_EQ(s.catalogo(1, 1, -1).toInt(), 10);
    // Designation and code are trimmed and joined with a comma.
    EXPECT_EQ(s.catalogo(1, 1, 1).toString(), "AB 100,C1");
    EXPECT_EQ(s.catalogo(1, 1, 10).toString(), "AB 1000,C10");
    // Cell n + 1 (11 here) is left empty.
    EXPECT_FALSE(s.catalogo(1, 1, 11).isValid());
    EXPECT_FLOAT_EQ(s.catalogo(1, 1, 12).toFloat(), 3);  // cell n + 2: the series' code
    EXPECT_FLOAT_EQ(s.catalogo_amca(1, 1, 0).toFloat(), 3);
    EXPECT_FLOAT_EQ(s.catalogo_amca(1, 1, 1).toFloat(), 1);
    EXPECT_FLOAT_EQ(s.catalogo_amca(1, 1, 12).toFloat(), 12);  // every record of the fan archive
    // Index 13 is one past the 13 records, which are numbered 0 to 12.
    EXPECT_FALSE(s.catalogo_amca(1, 1, 13).isValid());
    EXPECT_TRUE(script.messaggi.isEmpty());
}

// With zero fans, n + 2 is cell 2, and it still receives the series' code, 4.
TEST_F(Catalogue, ShortProductArchiveHasNoFans) {
    fixture::writeText(dir->archive() / "ORV_INI.INI", "AB-1\r\n");
    scriviPrd(dir->archive() / "AB-1.PRD", 0);
    scriviDat(dir->archive() / "AB-1.DAT", {4});
    ASSERT_TRUE(carica());
    EXPECT_EQ(s.catalogo(1, 1, -1).toInt(), 0);
    EXPECT_FLOAT_EQ(s.catalogo(1, 1, 2).toFloat(), 4);
}

// Three stages share one folder, each adding to or taking from the files left by the previous one.
TEST_F(Catalogue, MissingFiles) {
    // No archive list: start-up ends.
    ASSERT_FALSE(carica());
    ASSERT_EQ(script.messaggi.size(), 1);
    EXPECT_EQ(script.messaggi[0].testo, "ORV_INI.INI file not found in " + cartella());
    EXPECT_EQ(script.messaggi[0].titolo, "FATAL ERROR");

    // No fan archive: reported, start-up goes on without certification codes.
    script.messaggi.clear();
    // AB-1 gets a product archive but no fan archive; CD-1 gets both.
    fixture::writeText(dir->archive() / "ORV_INI.INI", "AB-1\r\nCD-1\r\n");
    scriviPrd(dir->archive() / "AB-1.PRD", 3);
    scriviPrd(dir->archive() / "CD-1.PRD", 1);
    scriviDat(dir->archive() / "CD-1.DAT", {2, 2});
    ASSERT_TRUE(carica());
    ASSERT_EQ(script.messaggi.size(), 1);
    EXPECT_EQ(script.messaggi[0].testo, "AB-1.dat not found in " + cartella());
    EXPECT_EQ(script.messaggi[0].titolo, "FATAL ERROR");
    // AB-1 keeps its 3 fans, but cell n + 2 (5) stays empty because its codes were never read.
    EXPECT_EQ(s.catalogo(1, 1, -1).toInt(), 3);
    EXPECT_FALSE(s.catalogo(1, 1, 5).isValid());
    // CD-1 has one fan, so cell 3 holds the first record of its fan archive, 2.
    EXPECT_FLOAT_EQ(s.catalogo(2, 1, 3).toFloat(), 2);

    // No product archive: start-up ends at that series.
    script.messaggi.clear();
    // The state is reset because the loader runs a second time on the same object.
    s = Stato();
    fs::remove(dir->archive() / "CD-1.PRD");
    ASSERT_FALSE(carica());
    // The message about AB-1.dat comes again, then the missing CD-1.PRD; no further message
    // follows.
    ASSERT_EQ(script.messaggi.size(), 2);
    EXPECT_EQ(script.messaggi[1].testo, "CD-1.PRD not found in " + cartella());
    EXPECT_EQ(script.messaggi[1].titolo, "FATAL ERROR");
}

TEST_F(Catalogue, UnsafeNamesCountAsMissingFiles) {
    // Files the unsafe names would reach if they were followed.
    scriviPrd(dir->path() / "..-1.PRD", 1);
    fs::create_directories(dir->archive() / "A");
    scriviPrd(dir->archive() / "A" / "B-1.PRD", 1);
    // The four lists hold a parent step, a slash, a backslash and a control character; each must
    // end the load with one ".PRD not found" message.
    const std::string liste[] = {"..-1\r\n", "A/B-1\r\n", "A\\B-1\r\n", std::string("AB\x01-1\r\n")};
    for (const std::string& lista : liste) {
        script.messaggi.clear();
        s = Stato();
        fixture::writeText(dir->archive() / "ORV_INI.INI", lista);
        EXPECT_FALSE(carica()) << lista;
        ASSERT_EQ(script.messaggi.size(), 1) << lista;
        EXPECT_TRUE(script.messaggi[0].testo.endsWith(".PRD not found in " + cartella())) << lista;
    }
}

TEST_F(Catalogue, LimitsStopStartUpWithAMessage) {
    // Builds n items from a printf format; "R%03d" gives R001 to R151 and "AB-%02d" gives AB-01 to
    // AB-51.
    auto molti = [](int n, const std::string& formato) {
        std::string lista;
        for (int i = 1; i <= n; ++i) {
            char voce[16];
            // 16 characters is enough for every format used here.
            std::snprintf(voce, sizeof voce, formato.c_str(), i);
            lista += std::string(voce) + "\r\n";
        }
        return lista;
    };
    struct Caso {
        const char* nome;
        std::string lista;
        int ventole;
        int record_dat;
        const char* motivo;
    };
    // Every message starts "Error # ", contains " was generated by Soffil" followed by a CR, and
    // carries the title "Error"; the first and last cases also pin the number in front.
    const Caso casi[] = {
        {"151 items", molti(151, "R%03d"), 0, 1, "Error # 9 was generated by Soffil\rORV_INI.INI lists more than 150 archives"},
        {"51 ranges", molti(51, "R%02d"), 0, 1, "more than 50 ranges"},
        {"51 series in a range", molti(51, "AB-%02d"), 0, 1, "range AB holds more than 50 series"},
        {"49 fans in a series", "AB-1\r\n", 49, 50, "AB-1.PRD lists more than 48 fans"},
        {"52 records in a fan archive", "AB-1\r\n", 2, 52, "AB-1.dat holds more than 51 records"},
        {"an empty fan archive", "AB-1\r\n", 2, 0, "Error # 62 was generated by Soffil\rAB-1.dat holds no complete record"},
    };
    for (const Caso& c : casi) {
        nuovaCartella();
        script.messaggi.clear();
        fixture::writeText(dir->archive() / "ORV_INI.INI", c.lista);
        // Archives are written only for items with a dash, so range-only items such as R001 have
        // none.
        for (const QString& voce : voci_testo_libero(QString::fromStdString(c.lista))) {
            if (!voce.contains('-')) continue;
            scriviPrd(dir->archive() / (voce.toStdString() + ".PRD"), c.ventole);
            scriviDat(dir->archive() / (voce.toStdString() + ".DAT"),
                      std::vector<float>(static_cast<std::size_t>(c.record_dat), 1.0f));
        }
        // Each case must stop the load with exactly one message, even when more than one limit is
        // passed, as with 151 items, which are also 151 ranges.
        EXPECT_FALSE(carica()) << c.nome;
        ASSERT_EQ(script.messaggi.size(), 1) << c.nome;
        EXPECT_TRUE(script.messaggi[0].testo.startsWith("Error # ")) << c.nome;
        EXPECT_TRUE(script.messaggi[0].testo.contains(c.motivo)) << script.messaggi[0].testo.toStdString();
        EXPECT_TRUE(script.messaggi[0].testo.contains(" was generated by Soffil\r")) << c.nome;
        EXPECT_EQ(script.messaggi[0].titolo, "Error") << c.nome;
    }
}

// Loads the demo archive stored beside the test binary, so the expected values below follow that
// archive's contents.
TEST_F(Catalogue, DemoArchive) {
    ASSERT_TRUE(carica_archivi(s, QStringLiteral(SOFFIL_BIN_DIR)));
    EXPECT_TRUE(script.messaggi.isEmpty());
    EXPECT_EQ(s.cartella_archivi, QStringLiteral(SOFFIL_BIN_DIR "/Orvesta_it"));

    // Ranges and their series, in the order of the archive list.
    struct Serie {
        const char* versione;
        std::vector<const char*> ventole;  // designation,code of fans 1, 2, ...
        // Read from cell n + 2 of catalogo and from cell 0 of catalogo_amca; both must agree.
        float codice_serie;
        std::vector<float> codici_ventole;
    };
    struct Gamma {
        const char* codice;
        std::vector<Serie> serie;
    };
    const std::vector<Gamma> gamme = {
        {"CBR",
         {{"S",
           {"CBR 250 S,CB0250-001", "CBR 280 S,CB0280-001", "CBR 315 S,CB0315-001", "CBR 355 S,CB0355-001",
            "CBR 400 S,CB0400-001", "CBR 450 S,CB0450-001", "CBR 500 S,CB0500-001", "CBR 560 S,CB0560-001",
            "CBR 630 S,CB0630-001"},
           1,
           {1, 1, 2, 2, 0, 3, 1, 5, 1}},
          {"HT",
           {"CBR 315 HT,CH0315-001", "CBR 400 HT,CH0400-001", "CBR 500 HT,CH0500-001", "CBR 630 HT,CH0630-001"},
           -2,
           {0, 0, 2, 2}}}},
        {"DDM",
         {{"S",
           {"DDM 7-7 S,DD0707-001", "DDM 9-9 S,DD0909-001", "DDM 10-10 S,DD1010-001", "DDM 12-12 S,DD1212-001",
            "DDM 15-15 S,DD1515-001"},
           0,
           {0, 0, 1, 1, 0}},
          {"T", {"DDM 9-9 T,DT0909-001", "DDM 10-10 T,DT1010-001", "DDM 12-12 T,DT1212-001"}, 3, {3, 3, 2}},
          {"TW", {"DDM 9-9 TW,DW0909-001", "DDM 10-10 TW,DW1010-001", "DDM 12-12 TW,DW1212-001"}, 0, {0, 1, 1}}}},
        {"PLR",
         {{"S",
           {"PLR 400 S,PL0400-001", "PLR 500 S,PL0500-001", "PLR 630 S,PL0630-001", "PLR 800 S,PL0800-001",
            "PLR 1000 S,PL1000-001"},
           4,
           {4, 4, 5, 4, 0}}}},
    };
    ASSERT_EQ(s.n_gamme, static_cast<int>(gamme.size()));
    int i = 0;
    for (int g = 1; g <= s.n_gamme; ++g) {
        const Gamma& gamma = gamme[static_cast<std::size_t>(g - 1)];
        EXPECT_EQ(s.catalogo(g, 0, 0).toString(), gamma.codice);
        ASSERT_EQ(s.catalogo(g, -1, 0).toInt(), static_cast<int>(gamma.serie.size()));
        for (int v = 1; v <= static_cast<int>(gamma.serie.size()); ++v) {
            const Serie& serie = gamma.serie[static_cast<std::size_t>(v - 1)];
            SCOPED_TRACE(std::string(gamma.codice) + "-" + serie.versione);
            EXPECT_EQ(s.catalogo(g, v, 0).toString(), serie.versione);
            EXPECT_EQ(s.lista_serie(++i, 1).toString(), QString(gamma.codice) + "-" + serie.versione);
            const int n = static_cast<int>(serie.ventole.size());
            // Each series' fan count must match the table exactly before cells 1 to n are
            // compared.
            ASSERT_EQ(s.catalogo(g, v, -1).toInt(), n);
            for (int k = 1; k <= n; ++k) {
                EXPECT_EQ(s.catalogo(g, v, k).toString(), serie.ventole[static_cast<std::size_t>(k - 1)]);
                EXPECT_FLOAT_EQ(s.catalogo_amca(g, v, k).toFloat(), serie.codici_ventole[static_cast<std::size_t>(k - 1)]);
            }
            // As with the written archives, cell n + 1 is empty, and catalogo_amca holds nothing
            // past the last fan.
            EXPECT_FALSE(s.catalogo(g, v, n + 1).isValid());
            EXPECT_FLOAT_EQ(s.catalogo(g, v, n + 2).toFloat(), serie.codice_serie);
            EXPECT_FLOAT_EQ(s.catalogo_amca(g, v, 0).toFloat(), serie.codice_serie);
            EXPECT_FALSE(s.catalogo_amca(g, v, n + 1).isValid());
        }
    }
    // 2 + 3 + 1 series over the three ranges.
    EXPECT_EQ(s.n_serie, 6);
    EXPECT_EQ(i, 6);
}

}  // namespace
}  // namespace soffil
