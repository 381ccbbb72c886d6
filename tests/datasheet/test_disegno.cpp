// The dimension drawing window: the catalogue's and the data sheet's fan,
// the dimensions in millimetres and inches, the copies, and drawings that are
// missing or damaged.
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "SchedaFixture.h"
#include "frmDisegno.h"

namespace soffil {
namespace {

namespace fs = std::filesystem;

// The fan's record read straight from its series archive.
ArchivioRecord record_archivio(const char* serie, const char* nome) {
    std::ifstream in(fs::path(SOFFIL_BIN_DIR) / "Orvesta_it" / (std::string(serie) + ".DAT"), std::ios::binary);
    QByteArray cercato = QByteArray(nome).leftJustified(18, ' ');
    std::vector<char> buffer(sizeof(ArchivioRecord));
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()))) {
        if (QByteArray(buffer.data(), 18) == cercato) {
            ArchivioRecord r;
            std::memcpy(&r, buffer.data(), sizeof r);
            return r;
        }
    }
    ADD_FAILURE() << nome;
    return {};
}

using Disegno = fixture::Scheda;

TEST_F(Disegno, CatalogueFanInMillimetres) {
    EXPECT_TRUE(scegli_ventola(QStringLiteral("CBR 400 S")));
    s.disegno_da_esplora = true;
    frmDisegno f(s);
    f.Form_Load();
    EXPECT_EQ(f.windowTitle(), "Fan Dimensional Data: CBR 400 S");
    ASSERT_NE(f.dati().disegno, nullptr);
    EXPECT_TRUE(f.Command2->isEnabled());
    EXPECT_TRUE(f.Command3->isEnabled());
    EXPECT_EQ(f.Label3->text(), "All dimensions in [mm]");
    EXPECT_EQ(f.Command1->text(), "EXIT");
    EXPECT_EQ(f.Command4->text(), "Copy Data");

    const ArchivioRecord r = record_archivio("CBR-S", "CBR 400 S");
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(f.Label2[static_cast<std::size_t>(i)]->text(),
                  QString::number(static_cast<double>(r.parametri_archivio[33 + i]), 'g', 7))
            << i;
    EXPECT_EQ(f.Label2[24]->text(), QString::number(double(r.parametri_archivio[57]), 'g', 7) + "x" +
                                        QString::number(double(r.parametri_archivio[58]), 'g', 7));
    EXPECT_EQ(f.Label1[23]->text(), QString::fromUtf8("\u00D8d"));
    EXPECT_EQ(f.Label1[24]->text(), "UxS");

    // Copy Data: a Tab before each cell, letters above values.
    f.Command4_Click();
    const QStringList linee = script.appunti.split("\r\n");
    ASSERT_EQ(linee.size(), 3);
    EXPECT_EQ(linee[2], "");
    EXPECT_EQ(linee[0], "\tA\tB\tC\tE\tF\tG\tH\tL\tM\tP\tQ\tR\tS\tV\tK\tX1\tX2\tX3\tX4\tt\tt1\tw\tz\t" +
                            QString::fromUtf8("\u00D8d") + "\tUxS");
    QString valori;
    for (const QLabel* l : f.Label2) valori += "\t" + l->text();
    EXPECT_EQ(linee[1], valori);

    // Copy Drawing: the metafile itself and a picture of it.
    f.Command2_Click();
    ASSERT_EQ(script.formatiCopiati.size(), 1);
    EXPECT_TRUE(script.formatiCopiati[0].contains("image/x-emf"));
    EXPECT_TRUE(script.formatiCopiati[0].contains("application/x-qt-image"));
    const QImage png = immagine_disegno(f.dati(), 96);
    EXPECT_EQ(png.size(), QSize(567, 265));  // 150 x 70 mm at 96 dpi
}

// Inches are rounded to one decimal for the first band, two for the
// second, U x S in one decimal each; in millimetres the single-precision
// value as it stands.
TEST_F(Disegno, DimensionValuesMetricAndImperial) {
    ArchivioRecord r{};
    r.parametri_archivio[33] = 1250;        // A
    r.parametri_archivio[33 + 1] = 304.8f;  // B: 12 inches
    r.parametri_archivio[33 + 17] = 0.5f;   // X3
    r.parametri_archivio[33 + 19] = 3;      // t
    r.parametri_archivio[33 + 23] = 24.13f; // Ød: 0.95 in
    r.parametri_archivio[57] = 1000;
    r.parametri_archivio[58] = 800;
    struct Caso {
        bool imperiali;
        std::int16_t separatore;
        std::size_t indice;
        const char* atteso;
    };
    const Caso casi[] = {
        {false, '.', 0, "1250"},  {false, '.', 1, "304.8"}, {false, ',', 1, "304,8"}, {false, '.', 17, "0.5"},
        {false, '.', 24, "1000x800"}, {false, '.', 2, "0"},
        {true, '.', 0, "49.2"},   {true, '.', 1, "12"},     {true, '.', 17, "0"},     {true, '.', 19, "0.12"},
        {true, ',', 19, "0,12"},  {true, '.', 23, "0.95"},  {true, '.', 24, "39.4x31.5"},
    };
    for (const Caso& c : casi) {
        s.unita_imperiali = c.imperiali;
        s.separatore_decimale = c.separatore;
        EXPECT_EQ(valori_quote(s, r)[c.indice], c.atteso) << c.imperiali << " " << c.indice;
    }

    // The window in inches names the unit.
    s.unita_imperiali = true;
    s.separatore_decimale = '.';
    seleziona_ventola("CBR-S", "CBR 400 S");
    frmDisegno f(s);
    s.disegno_da_esplora = false;
    f.Form_Load();
    EXPECT_EQ(f.Label3->text(), "All dimensions in [in]");
}

TEST_F(Disegno, DataSheetFanKeepsTheBlanksOfItsName) {
    seleziona_ventola("CBR-S", "CBR 400 S");
    s.disegno_da_esplora = true;  // the data sheet's entry sets it
    const DisegnoVentola d = carica_disegno(s, false);
    EXPECT_EQ(d.titolo, "Fan Dimensional Data: CBR 400 S         ");
    ASSERT_NE(d.disegno, nullptr);
    const ArchivioRecord r = record_archivio("CBR-S", "CBR 400 S");
    EXPECT_EQ(d.valori[0], QString::number(double(r.parametri_archivio[33]), 'g', 7));
    EXPECT_EQ(std::memcmp(&s.record_dat, &r, sizeof r), 0);
}

// A missing drawing and a damaged one: no picture, the dimensions still
// listed, Copy Drawing disabled, Copy Data still both lines.
TEST_F(Disegno, MissingOrDamagedDrawingShowsTheDimensionsOnly) {
    const fs::path cartella = fs::path(SOFFIL_TEST_TMP) / "disegno-senza";
    fs::remove_all(cartella);
    fs::create_directories(cartella);
    fs::copy_file(fs::path(SOFFIL_BIN_DIR) / "Orvesta_it" / "CBR-S.DAT", cartella / "CBR-S.DAT");
    s.cartella_archivi = QString::fromStdString(cartella.string());
    EXPECT_TRUE(scegli_ventola(QStringLiteral("CBR 400 S")));
    const ArchivioRecord r = record_archivio("CBR-S", "CBR 400 S");

    for (const char* contenuto : {static_cast<const char*>(nullptr), "not a metafile", ""}) {
        if (contenuto) {
            std::ofstream(cartella / "cbr-s.emf", std::ios::binary) << contenuto;
        }
        s.disegno_da_esplora = true;
        frmDisegno f(s);
        f.Form_Load();
        EXPECT_EQ(f.dati().disegno, nullptr);
        EXPECT_FALSE(f.Command2->isEnabled());
        EXPECT_EQ(f.Label2[0]->text(), QString::number(double(r.parametri_archivio[33]), 'g', 7));
        f.show();
        f.Picture1->grab();  // paints an empty box
        f.Command4_Click();
        EXPECT_EQ(script.appunti.count("\r\n"), 2);
        EXPECT_EQ(script.appunti.count("\t"), 50);
    }
}

}  // namespace
}  // namespace soffil
