// Product subsets loaded from subset folders written here.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QString>
#include <QStringList>
#include <array>
#include <set>
#include <string>

#include "ArchiveFixture.h"
#include "Global.h"
#include "Servizi.h"
#include "Subset.h"

namespace soffil {
namespace {

namespace fs = std::filesystem;

class Subsets : public ::testing::Test {
protected:
    void SetUp() override { impostaServizi(&script); }
    void TearDown() override { impostaServizi(nullptr); }

    fs::path cartella() const {
        const fs::path p = dir.archive() / "subsets";
        fs::create_directories(p);
        return p;
    }
    void carica() { carica_subset(s, QString::fromStdString(dir.path().string())); }

    fixture::TempFolder dir;
    ServiziRegistrati script;
    Stato s;
};

TEST(SubsetNames, SortByCharacterCodes) {
    struct Caso {
        QStringList prima;
        int n;
        QStringList dopo;
    };
    const Caso casi[] = {
        {{"b.txt", "A.txt", "C.txt"}, 3, {"A.txt", "C.txt", "b.txt"}},
        {{"B", "a"}, 2, {"B", "a"}},
        {{"z", "y", "x", "w"}, 3, {"x", "y", "z", "w"}},  // only the first n entries
        {{"only"}, 1, {"only"}},
        {{}, 0, {}},
        {{"b", "a", "b", "a"}, 4, {"a", "a", "b", "b"}},
    };
    for (Caso c : casi) {
        ordina_nomi(c.prima, c.n);
        EXPECT_EQ(c.prima, c.dopo);
    }
}

TEST(SubsetNames, LanguageCodes) {
    const std::pair<int, const char*> casi[] = {{1, "DE"}, {2, "EN"}, {3, "ES"}, {4, "FR"},
                                                {5, "IT"}, {6, "CS"}, {0, "EN"}, {7, "EN"}};
    for (const auto& [lingua, sigla] : casi) EXPECT_EQ(sigla_lingua(lingua), sigla) << lingua;
}

TEST_F(Subsets, NamesSeriesAndRanges) {
    fixture::writeText(cartella() / "north.txt", "L;EN;North\r\nL;IT;Nord\r\nS;AB-1\r\nS;AB-2\r\nS;CD-1\r\nX;ignored\r\n");
    fixture::writeText(cartella() / "plain.txt", "L;IT;Solo italiano\r\nS;EF-1 \r\nS;GH\r\n");
    carica();
    ASSERT_EQ(s.n_subset, 2);
    const Subset& north = *s.subsets[0];
    EXPECT_EQ(north.get_name("IT"), "Nord");
    EXPECT_EQ(north.get_name("it"), "Nord");
    EXPECT_EQ(north.get_name("FR"), "North");
    EXPECT_TRUE(north.exists_gamma("AB"));
    EXPECT_TRUE(north.exists_gamma("cd"));
    EXPECT_FALSE(north.exists_gamma("EF"));
    EXPECT_TRUE(north.exists("ab-2"));
    EXPECT_FALSE(north.exists("AB-3"));
    EXPECT_FALSE(north.exists("AB"));

    const Subset& plain = *s.subsets[1];
    EXPECT_EQ(plain.get_name("DE"), "plain.txt");  // no English name: the file name
    EXPECT_TRUE(plain.exists("EF-1 "));
    EXPECT_FALSE(plain.exists("EF-1"));  // the key keeps its trailing blank
    EXPECT_TRUE(plain.exists_gamma("GH"));
    EXPECT_TRUE(plain.exists("GH"));
    EXPECT_TRUE(script.messaggi.isEmpty());

    // An object never loaded finds nothing and names nothing.
    const Subset vuoto;
    EXPECT_FALSE(vuoto.exists("AB-1"));
    EXPECT_FALSE(vuoto.exists_gamma("AB"));
    EXPECT_EQ(vuoto.get_name("EN"), "");
}

TEST_F(Subsets, FilesLoadInNameOrderAtMostTen) {
    for (const char* nome : {"b.txt", "A.txt", "C.txt"})
        fixture::writeText(cartella() / nome, std::string("L;EN;") + nome + "\r\n");
    carica();
    ASSERT_EQ(s.n_subset, 3);
    EXPECT_EQ(s.subsets[0]->get_name("EN"), "A.txt");
    EXPECT_EQ(s.subsets[1]->get_name("EN"), "C.txt");
    EXPECT_EQ(s.subsets[2]->get_name("EN"), "b.txt");

    for (int i = 0; i < 11; ++i) fixture::writeText(cartella() / ("f" + std::to_string(i + 10)), "S;AB-1\r\n");
    fs::create_directories(cartella() / "a folder");  // not a file
    // Fourteen files: the ten first by character codes, whatever order the
    // file system lists them in, on every load.
    const QStringList attesi = {"A.txt", "C.txt", "b.txt", "f10", "f11", "f12", "f13", "f14", "f15", "f16"};
    for (int volta = 0; volta < 2; ++volta) {
        carica();
        ASSERT_EQ(s.n_subset, 10);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(s.subsets[static_cast<std::size_t>(i)]->get_name("XX"), attesi[i]) << i;
    }
}

TEST_F(Subsets, NoFolderNoSubset) {
    carica();
    EXPECT_EQ(s.n_subset, 0);
    cartella();
    carica();
    EXPECT_EQ(s.n_subset, 0);
    EXPECT_EQ(subset_attivo(s), nullptr);
    EXPECT_TRUE(script.messaggi.isEmpty());
}

TEST_F(Subsets, FolderNamesIgnoreLetterCase) {
    const fs::path p = dir.path() / "ORVESTA_IT" / "Subsets";
    fs::create_directories(p);
    fixture::writeText(p / "one", "S;AB-1\n");
    carica();
    ASSERT_EQ(s.n_subset, 1);
    EXPECT_TRUE(s.subsets[0]->exists("AB-1"));
}

TEST_F(Subsets, DamagedFilesAreReportedNotFatal) {
    // Lines with too few fields are skipped and named; the rest of the file holds.
    fixture::writeText(cartella() / "a.txt",
                       std::string("L;EN\r\nS;AB-1\r\nS\r\n\r\nL;IT;Nord\r\nL;IT;Altro\r\n\x01\x02") + '\0' + ";x");
    // Too large to be a subset file.
    fixture::writeText(cartella() / "b.txt", std::string(2 << 20, 'S'));
    fixture::writeText(cartella() / "c.txt", "S;CD-1");
    carica();
    ASSERT_EQ(s.n_subset, 2);
    EXPECT_TRUE(s.subsets[0]->exists("AB-1"));
    EXPECT_EQ(s.subsets[0]->get_name("IT"), "Nord");  // the first name of a language holds
    EXPECT_EQ(s.subsets[0]->get_name("EN"), "a.txt");
    EXPECT_TRUE(s.subsets[1]->exists("CD-1"));
    ASSERT_EQ(script.messaggi.size(), 1);
    EXPECT_TRUE(script.messaggi[0].testo.contains("a.txt: lines 1, 3 are damaged")) << script.messaggi[0].testo.toStdString();
    EXPECT_TRUE(script.messaggi[0].testo.contains("b.txt: the file cannot be read"));
}

// Only regular files inside the subsets folder are subsets. A link to a FIFO
// would block the start for ever (a plain FIFO too, were it opened); a link
// to a system file or to any file outside the folder would load as a subset
// named after it; a folder link out of the archive folder likewise.
TEST_F(Subsets, OnlyRegularFilesInsideTheFolderAreRead) {
    const fs::path fuori = dir.path() / "outside";
    fs::create_directories(fuori);
    fixture::writeText(fuori / "other.txt", "L;EN;Outside\r\nS;ZZ-1\r\n");
    ASSERT_EQ(::mkfifo((fuori / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((cartella() / "plain fifo").c_str(), 0600), 0);
    fixture::writeText(cartella() / "good.txt", "L;EN;Good\r\nS;AB-1\r\n");
    fixture::writeText(cartella() / "inner", "L;EN;Inner\r\nS;CD-1\r\n");
    struct Caso {
        const char* nome;
        fs::path bersaglio;
    };
    const Caso link[] = {
        {"fifo link", fuori / "fifo"},
        {"inner fifo link", cartella() / "plain fifo"},
        {"passwd", "/etc/passwd"},
        {"outside link", fuori / "other.txt"},
        {"relative outside", "../../outside/other.txt"},
        {"dangling", fuori / "missing"},
        {"same folder", "inner"},  // stays inside: a subset like the file it names
    };
    for (const Caso& c : link) fs::create_symlink(c.bersaglio, cartella() / c.nome);
    carica();
    QStringList nomi;
    for (int i = 0; i < s.n_subset; ++i) nomi << s.subsets[static_cast<std::size_t>(i)]->get_name("EN");
    EXPECT_EQ(nomi, (QStringList{"Good", "Inner", "Inner"}));
    for (int i = 0; i < s.n_subset; ++i) EXPECT_FALSE(s.subsets[static_cast<std::size_t>(i)]->exists("ZZ-1"));

    // The subsets folder itself a link out of the archive folder: no subsets.
    fs::remove_all(cartella());
    fs::create_directory_symlink(fuori, dir.archive() / "subsets");
    carica();
    EXPECT_EQ(s.n_subset, 0);
}

TEST_F(Subsets, ActiveSubset) {
    fixture::writeText(cartella() / "a.txt", "S;AB-1\r\n");
    carica();
    struct Caso {
        int corrente;
        bool attivo;
    };
    for (const Caso c : {Caso{0, true}, Caso{1, false}, Caso{9, false}, Caso{10, false}, Caso{-1, false}}) {
        s.subset_corrente = static_cast<std::int16_t>(c.corrente);
        EXPECT_EQ(subset_attivo(s) != nullptr, c.attivo) << c.corrente;
    }
}

TEST_F(Subsets, DemoArchiveByLanguage) {
    carica_subset(s, QStringLiteral(SOFFIL_BIN_DIR));
    ASSERT_EQ(s.n_subset, 3);
    EXPECT_TRUE(script.messaggi.isEmpty());
    struct Caso {
        int lingua;
        std::array<QString, 3> nomi;
    };
    // Subsets in file-name order: Centrifugal, DoubleInlet, HighTemperature.
    const Caso casi[] = {
        {1,
         {QString::fromUtf8("R\u00fcckw\u00e4rts gekr\u00fcmmte Ventilatoren"), "Doppelseitig saugende Ventilatoren",
          "Hochtemperatur-Ventilatoren"}},
        {2, {"Backward-curved fans", "Double-inlet fans", "High-temperature fans"}},
        {3,
         {QString::fromUtf8("Ventiladores de palas hacia atr\u00e1s"), QString::fromUtf8("Ventiladores de doble o\u00eddo"),
          "Ventiladores de alta temperatura"}},
        {4,
         {QString::fromUtf8("Ventilateurs \u00e0 r\u00e9action"), QString::fromUtf8("Ventilateurs double ou\u00efe"),
          QString::fromUtf8("Ventilateurs haute temp\u00e9rature")}},
        {5, {"Ventilatori a pale rovesce", "Ventilatori a doppia aspirazione", "Ventilatori per alte temperature"}},
        {6, {"Backward-curved fans", "Double-inlet fans", "High-temperature fans"}},  // custom: the English name
    };
    for (const Caso& c : casi)
        for (std::size_t j = 0; j < 3; ++j)
            EXPECT_EQ(s.subsets[j]->get_name(sigla_lingua(c.lingua)), c.nomi[j]) << c.lingua << " " << j;

    // The series and ranges each subset shows of the catalogue.
    const std::pair<QStringList, QStringList> contenuto[] = {
        {{"CBR-S", "CBR-HT", "PLR-S"}, {"CBR", "PLR"}},
        {{"DDM-S", "DDM-T", "DDM-TW"}, {"DDM"}},
        {{"CBR-HT", "DDM-T"}, {"CBR", "DDM"}},
    };
    const QStringList tutte = {"CBR-S", "CBR-HT", "DDM-S", "DDM-T", "DDM-TW", "PLR-S"};
    for (std::size_t j = 0; j < 3; ++j) {
        s.subset_corrente = static_cast<std::int16_t>(j);
        const Subset* attivo = subset_attivo(s);
        ASSERT_EQ(attivo, s.subsets[j].get());
        for (const QString& serie : tutte) {
            EXPECT_EQ(attivo->exists(serie), contenuto[j].first.contains(serie)) << j << serie.toStdString();
            EXPECT_EQ(attivo->exists(serie.toLower()), contenuto[j].first.contains(serie));
            const QString gamma = serie.section('-', 0, 0);
            EXPECT_EQ(attivo->exists_gamma(gamma), contenuto[j].second.contains(gamma)) << j << gamma.toStdString();
        }
    }
    s.subset_corrente = SUBSET_TUTTI;
    EXPECT_EQ(subset_attivo(s), nullptr);
}

}  // namespace
}  // namespace soffil
