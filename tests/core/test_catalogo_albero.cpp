// The data side of the catalogue window: node keys, certification labels, the
// tree with and without a subset, description files, the standard-data row's
// conversions and the accessory text.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <cmath>

#include "ArchiveFixture.h"
#include "Catalogo_albero.h"
#include "Global.h"
#include "Subset.h"
#include "Testi.h"

namespace soffil {
namespace {

// Keys have the form V<range>-<series>-<fan>, and parsing one must return the same three numbers.
TEST(NodeKeys, RoundTripAndDamagedKeys) {
    EXPECT_EQ(chiave_nodo(10, 2, 3), "V10-2-3");
    EXPECT_EQ(chiave_nodo(3, 0, 0), "V3-0-0");
    std::int16_t g = 9, v = 9, k = 9;
    ASSERT_TRUE(leggi_chiave_nodo("V10-2-3", g, v, k));
    EXPECT_EQ(g, 10);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(k, 3);
    // Each malformed key returns false and sets all three outputs to 0, starting from 9;
    // "V99999-1-1" holds a number too large for the 16-bit fields, and "V-1-2-3" a sign.
    for (const char* cattiva : {"Root", "", "V", "V1-2", "V1-2-x", "X1-2-3", "V-1-2-3", "V99999-1-1"}) {
        EXPECT_FALSE(leggi_chiave_nodo(QString::fromLatin1(cattiva), g, v, k)) << cattiva;
        EXPECT_EQ(g + v + k, 0) << cattiva;
    }
}

// A code maps to a label number for a series and for a fan; 0 means no label. Negative codes label
// series only, and codes outside -5..5, 0 included, give 0 for both.
TEST(CertificationLabels, SeriesAndFans) {
    struct Caso {
        int codice, serie, ventola;
    };
    const Caso casi[] = {{1, 11, 11}, {2, 12, 12}, {3, 12, 12}, {4, 14, 14}, {5, 14, 14}, {-1, 15, 0},
                         {-2, 16, 0}, {-3, 17, 0},  {-4, 18, 0},  {-5, 19, 0},  {0, 0, 0},   {6, 0, 0},
                         {-6, 0, 0}};
    for (const Caso& c : casi) {
        EXPECT_EQ(etichetta_serie(c.codice), c.serie) << c.codice;
        EXPECT_EQ(etichetta_ventola(c.codice), c.ventola) << c.codice;
    }
    const auto cella = [](auto valore) {
        CellaCatalogo c;
        c = valore;
        return c;
    };
    // An empty cell, a text cell and a value beyond the 16-bit range all read as code 0.
    EXPECT_EQ(codice_certificazione(CellaCatalogo()), 0);
    EXPECT_EQ(codice_certificazione(cella(-3.0f)), -3);
    EXPECT_EQ(codice_certificazione(cella(QStringLiteral("x"))), 0);
    EXPECT_EQ(codice_certificazione(cella(1e30f)), 0);
}

// Fills the catalogue by hand with the same cell layout the loader produces, using the English
// texts (language 2).
class Albero : public ::testing::Test {
protected:
    void SetUp() override {
        carica_testi(2, QStringLiteral("Soffil"), s.testi);
        s.lingua = 2;
        // Range AB with series X (code -3, fans 1 and -3) and Y (no label, no fans); range CD with series Z.
        s.n_gamme = 2;
        s.catalogo(1, 0, 0) = QStringLiteral("AB");
        s.catalogo(1, -1, 0) = std::int16_t(2);
        s.catalogo(1, 1, 0) = QStringLiteral("X");
        s.catalogo(1, 1, -1) = std::int16_t(2);
        s.catalogo(1, 1, 1) = QStringLiteral("AB 1 X,C1");
        s.catalogo(1, 1, 2) = QStringLiteral("AB 2 X,C2");
        // Cell n + 2 with n = 2: the series' code, repeated in catalogo_amca cell 0.
        s.catalogo(1, 1, 4) = -3.0f;
        s.catalogo_amca(1, 1, 0) = -3.0f;
        s.catalogo_amca(1, 1, 1) = 1.0f;
        s.catalogo_amca(1, 1, 2) = -3.0f;
        s.catalogo(1, 2, 0) = QStringLiteral("Y");
        s.catalogo(1, 2, -1) = std::int16_t(0);
        s.catalogo(2, 0, 0) = QStringLiteral("CD");
        s.catalogo(2, -1, 0) = std::int16_t(1);
        s.catalogo(2, 1, 0) = QStringLiteral("Z");
        s.catalogo(2, 1, -1) = std::int16_t(1);
        s.catalogo(2, 1, 1) = QStringLiteral("CD 9 Z,C9");
        // Series Z has one fan, so its code 4 goes in cell 3; its fan has code 5.
        s.catalogo(2, 1, 3) = 4.0f;
        s.catalogo_amca(2, 1, 1) = 5.0f;
    }
    Stato s;
};

// The root node holds ranges, which hold series, which hold fans, with keys built by chiave_nodo.
// A fan's text is its designation without the part after the comma, plus the label of its own
// code.
TEST_F(Albero, EveryNodeWithoutSubset) {
    s.subset_corrente = SUBSET_TUTTI;
    const NodoCatalogo r = albero_catalogo(s);
    EXPECT_EQ(r.chiave, "Root");
    EXPECT_EQ(r.testo, s.testi.titolo_catalogo);
    EXPECT_EQ(r.immagine, IMG_RADICE);
    ASSERT_EQ(r.figli.size(), 2u);
    const NodoCatalogo& ab = r.figli[0];
    EXPECT_EQ(ab.chiave, "V1-0-0");
    EXPECT_EQ(ab.testo, "AB");
    ASSERT_EQ(ab.figli.size(), 2u);
    EXPECT_EQ(ab.figli[0].chiave, "V1-1-0");
    EXPECT_EQ(ab.figli[0].testo, "X (AMCA Licensed for Sound and Air Performance)");
    ASSERT_EQ(ab.figli[0].figli.size(), 2u);
    EXPECT_EQ(ab.figli[0].figli[0].testo, "AB 1 X (AMCA Licensed for Air Performance)");
    EXPECT_EQ(ab.figli[0].figli[0].immagine, IMG_VENTOLA);
    EXPECT_EQ(ab.figli[0].figli[1].chiave, "V1-1-2");
    EXPECT_EQ(ab.figli[0].figli[1].testo, "AB 2 X");  // a fan's negative code has no label
    EXPECT_EQ(ab.figli[1].testo, "Y");
    EXPECT_TRUE(ab.figli[1].figli.empty());
    // Codes 4 and 5 map to the same label number, so the series and its fan show the same label.
    EXPECT_EQ(r.figli[1].figli[0].testo, "Z (AMCA Licensed for Sound and Air Performance and FEG)");
    EXPECT_EQ(r.figli[1].figli[0].figli[0].testo, "CD 9 Z (AMCA Licensed for Sound and Air Performance and FEG)");
}

// Label 17 belongs to code -3; the blank between the version and the label is added even when the
// label text is empty.
TEST_F(Albero, EmptyLabelStillAddsTheBlank) {
    s.testi.testi_catalogo[17] = QString();
    EXPECT_EQ(testo_serie(s, 1, 1), "X ");
}

TEST_F(Albero, SubsetKeepsListedSeriesWithAllTheirFans) {
    fixture::TempFolder cartella;
    const auto file = cartella.path() / "sub.txt";
    // A subset file with a language line and a single series line, AB-X.
    fixture::writeText(file, "L;EN;Some\r\nS;AB-X\r\n");
    auto subset = std::make_shared<Subset>();
    ASSERT_TRUE(subset->load_series_from_file(QString::fromStdString(cartella.path().string()), "sub.txt"));
    // subset_corrente indexes subsets, so 0 picks the subset just stored.
    s.subsets[0] = subset;
    s.n_subset = 1;
    s.subset_corrente = 0;
    const NodoCatalogo r = albero_catalogo(s);
    // Only range AB remains, with only series X, but both of its fans stay.
    ASSERT_EQ(r.figli.size(), 1u);
    ASSERT_EQ(r.figli[0].figli.size(), 1u);
    EXPECT_EQ(r.figli[0].figli[0].chiave, "V1-1-0");
    EXPECT_EQ(r.figli[0].figli[0].figli.size(), 2u);
    // Subset 10 (all fans) ignores the loaded subset.
    s.subset_corrente = SUBSET_TUTTI;
    EXPECT_EQ(albero_catalogo(s).figli.size(), 2u);
}

// Descriptions are looked up in s.cartella_archivi under <name>_<language suffix>.txt, ignoring
// letter case; evil_ENU.txt sits one folder up and must never be found.
TEST_F(Albero, DescriptionFilesStayInTheArchiveFolder) {
    fixture::TempFolder base;
    const auto archivi = base.path() / "Orvesta_it";
    std::filesystem::create_directories(archivi);
    s.cartella_archivi = QString::fromStdString(archivi.string());
    fixture::writeText(archivi / "ab_enu.TXT", "English\r\nsecond line\r\n");
    fixture::writeText(archivi / "AB-X_DEU.txt", "Deutsch \xE4\r\n");
    fixture::writeText(base.path() / "evil_ENU.txt", "outside");
    fixture::writeText(archivi / "AB-X.bmp", "BM");

    auto f = file_descrizione(s, "AB");
    ASSERT_TRUE(f.has_value());  // letter case does not matter
    // CR LF pairs become LF.
    EXPECT_EQ(leggi_descrizione(*f), "English\nsecond line\n");
    EXPECT_FALSE(file_descrizione(s, "AB-X").has_value());  // no English file of the series
    s.lingua = 1;
    ASSERT_TRUE(file_descrizione(s, "AB-X").has_value());
    // The file's single 8-bit character is read as Latin-1 and comes back as the same character in
    // the QString.
    EXPECT_EQ(leggi_descrizione(*file_descrizione(s, "AB-X")), QString::fromUtf8("Deutsch \xC3\xA4\n"));
    EXPECT_FALSE(file_descrizione(s, "AB").has_value());  // German only falls back to nothing
    s.lingua = 6;
    EXPECT_TRUE(file_descrizione(s, "AB").has_value());  // the custom language takes the English file
    s.lingua = 2;
    // Names with a parent step, a backslash or nothing at all find no file.
    for (const char* nome : {"../evil", "..", "x/../../evil", "AB\\..", ""})
        EXPECT_FALSE(file_descrizione(s, QString::fromLatin1(nome)).has_value()) << nome;
    EXPECT_TRUE(file_immagine_serie(s, "AB-X").has_value());
    EXPECT_FALSE(file_immagine_serie(s, "../AB-X").has_value());
    // No logo file was written.
    EXPECT_FALSE(file_logo(s).has_value());
}

// Each CR LF, each lone CR and each LF becomes one LF; in the third case "\r" gives "\n", "\r\n"
// gives "\n" and "\n" stays, so "a\n\n\nb".
TEST_F(Albero, DescriptionLinesEndInLfWhateverTheFileEndsThemWith) {
    fixture::TempFolder base;
    s.cartella_archivi = QString::fromStdString(base.path().string());
    const struct {
        const char* contenuto;
        const char* letto;
    } casi[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\nc", "a\nb\nc"},
        {"a\r\r\n\nb", "a\n\n\nb"},  // a lone CR before a CR LF leaves no CR LF behind
        {"\r\r", "\n\n"},
    };
    for (const auto& c : casi) {
        fixture::writeText(base.path() / "R_ENU.txt", c.contenuto);
        EXPECT_EQ(leggi_descrizione(*file_descrizione(s, "R")), QString::fromLatin1(c.letto)) << c.contenuto;
    }
}

// Descriptions and pictures are read only as regular files inside the
// archive folder: a FIFO put in place of a file found before (it would block
// the window for ever), a link out of the folder or to a device reads as
// nothing.
TEST_F(Albero, DescriptionsAndPicturesReadOnlyRegularFilesInside) {
    fixture::TempFolder base;
    const auto archivi = base.path() / "Orvesta_it";
    std::filesystem::create_directories(archivi);
    s.cartella_archivi = QString::fromStdString(archivi.string());
    // The FIFO and outside.txt lie outside the archive folder, as link targets.
    ASSERT_EQ(::mkfifo((base.path() / "fifo").c_str(), 0600), 0);
    fixture::writeText(base.path() / "outside.txt", "outside");
    QImage immagine(4, 3, QImage::Format_RGB32);
    immagine.fill(Qt::red);
    // A real 4 x 3 picture, so leggi_immagine must decode it before the links replace it.
    ASSERT_TRUE(immagine.save(QString::fromStdString((archivi / "AB-X.bmp").string()), "BMP"));
    fixture::writeText(archivi / "AB_ENU.txt", "English\r\n");
    // The paths are found while the files are regular; below they are read again after the files
    // have become links.
    const auto descrizione = file_descrizione(s, "AB");
    const auto figura = file_immagine_serie(s, "AB-X");
    ASSERT_TRUE(descrizione && figura);
    EXPECT_EQ(leggi_descrizione(*descrizione), "English\n");
    EXPECT_EQ(leggi_immagine(*figura).size(), QSize(4, 3));

    struct Caso {
        const char* nome;
        std::filesystem::path bersaglio;
    };
    const Caso casi[] = {{"FIFO link", base.path() / "fifo"},
                         {"link out", base.path() / "outside.txt"},
                         {"device", "/dev/zero"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // In every case both the description and the picture are replaced by a link to the same
        // target.
        for (const auto& f : {archivi / "AB_ENU.txt", archivi / "AB-X.bmp"}) {
            std::filesystem::remove(f);
            std::filesystem::create_symlink(c.bersaglio, f);
        }
        // Reading through the paths found earlier gives empty text and a null image, and a new
        // lookup finds no file.
        EXPECT_EQ(leggi_descrizione(*descrizione), QString());
        EXPECT_TRUE(leggi_immagine(*figura).isNull());
        EXPECT_FALSE(file_descrizione(s, "AB").has_value());
    }
}

// Each column keeps its metric value as given, and the imperial value is rounded half up to the
// digits shown; columns 4 and 7 are the same in both systems.
TEST(StandardRow, ImperialValuesRoundHalfUp) {
    Stato s;
    s.separatore_decimale = '.';
    struct Caso {
        int colonna;
        double v;
        const char* metrico;
        const char* imperiale;
    };
    // Expected imperial values computed by hand: 1000 x 0.58858 = 588.58 -> 589;
    // 1000 x 0.0040264 = 4.0264 -> 4.03; 2.2 kW x 1.341 = 2.9502 -> 2.95;
    // 0.125 kgm2 x 23.7295... = 2.966 -> 2.97; 12 blades; 55.5 kg x 2.2046 = 122.355 -> 122.4;
    // 635 mm = 25 in; 30 mm = 1.1811 in -> 1.18; 1234.5 N x 0.22481 = 277.528 -> 277.5.
    const Caso casi[] = {
        {2, 1000, "1000", "589"},      {3, 1000, "1000", "4.03"},   {4, 2900, "2900", "2900"},
        {5, 2.2, "2.2", "2.95"},       {6, 0.125, "0.125", "2.97"}, {7, 12, "12", "12"},
        {8, 55.5, "55.5", "122.4"},    {9, 635, "635", "25"},       {10, 127, "127", "5"},
        {11, 12.7, "12.7", "0.5"},     {12, 30, "30", "1.18"},      {13, 1234.5, "1234.5", "277.5"},
    };
    for (const Caso& c : casi) {
        s.unita_imperiali = false;
        EXPECT_EQ(valore_standard(s, c.colonna, c.v), c.metrico) << c.colonna;
        s.unita_imperiali = true;
        EXPECT_EQ(valore_standard(s, c.colonna, c.v), c.imperiale) << c.colonna;
    }
    // Unit labels carry their own leading blanks, which differ by column.
    EXPECT_EQ(etichetta_unita(2, false), QString::fromUtf8("  [m\xC2\xB3/h]"));
    EXPECT_EQ(etichetta_unita(6, true), QString::fromUtf8("[lbm-ft\xC2\xB2]"));
    EXPECT_EQ(etichetta_unita(12, false), QString::fromUtf8(" \xC3\xB8 [mm]"));
}

// The name is a fixed 16-character array: the designation, a NUL, then blanks to fill it.
TEST(StandardRow, LibraryName) {
    const auto nome = nome_ventola(QStringLiteral("CBR 250 S"));
    EXPECT_EQ(std::string(nome.data(), nome.size()), std::string("CBR 250 S") + '\0' + "      ");
    // A designation too long for the name keeps its closing NUL.
    const auto lungo = nome_ventola(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    // A longer designation keeps its first 15 characters so that the last one stays NUL.
    EXPECT_EQ(std::string(lungo.data(), lungo.size()), std::string("ABCDEFGHIJKLMNO") + '\0');
}

// The text must start with the line "ORVESTA", or it gives no items. Each later line splits at
// commas into designation, code, text and number, and the number takes the rest of the line,
// commas included ("4,5"); a line with too few fields gives an empty item, and a trailing line of
// blanks gives none.
TEST(AccessoryText, LinesBecomeItems) {
    struct Caso {
        const char* testo;
        std::vector<std::array<const char*, 3>> voci;  // text, code, number
    };
    const Caso casi[] = {
        {"ORVESTA\r\nCBR 280 S,IC-CB0280,Inlet cone,1\r\nCBR 280 S,AM-CB0280,Mounts,4\r\n     ",
         {{"Inlet cone", "IC-CB0280", "1"}, {"Mounts", "AM-CB0280", "4"}}},
        {"ORVESTA\r\nCBR 630 S,,,\r\n", {{"", "", ""}}},  // a fan without a record
        {"ORVESTA\r\n", {}},                             // a record without accessories
        {"File not found!\r\n", {}},
        {"", {}},
        {"ORVESTA\r\nA,B,C,4,5\r\nshort\r\n", {{"C", "B", "4,5"}, {"", "", ""}}},
    };
    for (const Caso& c : casi) {
        const auto voci = dividi_accessori(QString::fromLatin1(c.testo));
        ASSERT_EQ(voci.size(), c.voci.size()) << c.testo;
        for (std::size_t i = 0; i < voci.size(); ++i) {
            EXPECT_EQ(voci[i].testo, c.voci[i][0]) << c.testo;
            EXPECT_EQ(voci[i].codice, c.voci[i][1]) << c.testo;
            EXPECT_EQ(voci[i].numero, c.voci[i][2]) << c.testo;
        }
    }
}

}  // namespace
}  // namespace soffil
