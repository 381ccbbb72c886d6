// Selection results: name buffers, rows appended from a selection call, the
// exchange sort, the result grid's rows and the rebuilt record.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Global.h"
#include "Selezione.h"
#include "Servizi.h"
#include "Testi.h"

namespace soffil {
namespace {

// The row is all zero except a blank-filled name and stato and the given efficiency. The name must
// fit in r.nome.
FanRecordLibreria riga(const char* nome, float rendimento = 0.5f) {
    FanRecordLibreria r;
    std::memset(&r, 0, sizeof r);
    std::memset(r.nome, ' ', sizeof r.nome);
    std::memcpy(r.nome, nome, std::strlen(nome));
    std::memset(r.stato, ' ', sizeof r.stato);
    r.rendimento = rendimento;
    return r;
}

// Registering script makes every message shown by the code under test land in script.messaggi.
// TearDown unregisters it before the fixture is destroyed.
class Risultati : public ::testing::Test {
protected:
    void SetUp() override { impostaServizi(&script); }
    void TearDown() override { impostaServizi(nullptr); }
    ServiziRegistrati script;
    Stato s;
};

// Each case is the text as single bytes, then a NUL, then blanks up to n. For example, AB-1 in 16
// bytes is 4 characters, a NUL and 11 blanks. Text of exactly n characters gets no NUL, and longer
// text is cut to n. The character É takes one byte, 0xC9.
TEST(NameBuffer, TextNulBlanks) {
    struct Caso {
        QString testo;
        qsizetype n;
        QByteArray atteso;
    };
    const Caso casi[] = {
        {"AB-1", 16, QByteArray("AB-1\0", 5) + QByteArray(11, ' ')},
        {"", 16, QByteArray("\0", 1) + QByteArray(15, ' ')},
        {"ABCDEFGHIJKLMNO", 16, QByteArray("ABCDEFGHIJKLMNO\0", 16)},
        {"ABCDEFGHIJKLMNOP", 16, "ABCDEFGHIJKLMNOP"},  // 16 characters: no NUL
        {"ABCDEFGHIJKLMNOPQRS", 16, "ABCDEFGHIJKLMNOP"},
        {QString::fromUtf8("CAT \u00C9"), 16, QByteArray("CAT \xC9\0", 6) + QByteArray(10, ' ')},
        {"SPA", 30, QByteArray("SPA\0", 4) + QByteArray(26, ' ')},
    };
    for (const Caso& c : casi) EXPECT_EQ(buffer_nome(c.testo, c.n), c.atteso) << c.testo.toStdString();
}

// Reading stops at the first row whose name is all zero. Row 2 is zeroed, so row 3 is skipped.
// ultimo_risultato is the index of the last entry, with -1 for none, so two rows give 1. The codes
// 0, -1, 106 and 100 all add the rows with no message. Names come back blank-filled to 18.
TEST_F(Risultati, RowsUpToTheFirstNulName) {
    std::vector<FanRecordLibreria> righe(ORV_MAX_SELECTED);
    std::memset(righe.data(), 0, righe.size() * sizeof righe[0]);
    righe[0] = riga("AB 400 1");
    righe[1] = riga("AB 450 1");
    righe[3] = riga("AB 500 1");  // after the end of the list: never read
    for (const double codice : {0.0, -1.0, 106.0, 100.0}) {
        s.ultimo_risultato = -1;
        accoda_risultati(s, "AB-1", codice, righe.data(), ORV_MAX_SELECTED);
        ASSERT_EQ(s.ultimo_risultato, 1) << codice;
        EXPECT_EQ(s.risultati[0].nome, "AB 400 1          ");
        EXPECT_EQ(s.risultati[1].nome, "AB 450 1          ");
    }
    EXPECT_TRUE(script.messaggi.isEmpty());

    // The library may write 100 rows for one series: every one is kept.
    for (int r = 0; r < ORV_MAX_SELECTED; ++r) righe[static_cast<std::size_t>(r)] = riga("CD 1");
    accoda_risultati(s, "CD-1", 0, righe.data(), ORV_MAX_SELECTED);
    EXPECT_EQ(s.ultimo_risultato, 1 + ORV_MAX_SELECTED);
}

// Each code from 101 to 105 shows one message with an Ok button and adds no row.
TEST_F(Risultati, FailureCodesShowAMessageAndAddNoRow) {
    // The texts are loaded so that the messages carry their wording.
    carica_testi(2, "Soffil", s.testi);
    const QString selezione = "ORVESTA DLL - ERROR when selecting a fan";
    struct Caso {
        double codice;
        QString testo;
        QString titolo;
    };
    // The series name as passed, trailing blanks included.
    const Caso casi[] = {
        {101, "Unsupported input option", selezione},
        {102, "Wrong input data", selezione},
        {103, "AB-1   - The required archive doesn't exist", selezione},
        {104, "AB-1   - The required fan doesn't exist", selezione},
        {105, "There is no fan in the selected archive\r\n compatible with input data - AB-1  ",
         "ORVESTA DLL - WARNING!"},
    };
    const std::vector<FanRecordLibreria> righe = {riga("AB 400 1")};
    for (const Caso& c : casi) {
        script.messaggi.clear();
        s.ultimo_risultato = -1;
        accoda_risultati(s, "AB-1  ", c.codice, righe.data(), 1);
        EXPECT_EQ(s.ultimo_risultato, -1) << c.codice;
        ASSERT_EQ(script.messaggi.size(), 1) << c.codice;
        EXPECT_EQ(script.messaggi[0].testo, c.testo);
        EXPECT_EQ(script.messaggi[0].titolo, c.titolo);
        EXPECT_EQ(script.messaggi[0].pulsanti, Servizi::Pulsanti::Ok);
    }
}

TEST_F(Risultati, AtMost301Entries) {
    const std::vector<FanRecordLibreria> righe = {riga("A"), riga("B"), riga("C"), riga("D")};
    s.ultimo_risultato = 297;
    // Starting at 297, rows A, B and C take indices 298, 299 and 300, the last of the 301. Row D
    // is cut and the cut is reported once.
    accoda_risultati(s, "AB-1", 0, righe.data(), 4);  // 298, 299, 300, then the cap
    EXPECT_EQ(s.ultimo_risultato, 300);
    EXPECT_EQ(s.risultati[300].nome.trimmed(), "C");
    ASSERT_EQ(script.messaggi.size(), 1);
    EXPECT_EQ(script.messaggi[0].testo, "Too many fans selected: more than300!");
    EXPECT_EQ(script.messaggi[0].titolo, "FATAL ERROR!");

    accoda_risultati(s, "CD-1", 0, righe.data(), 1);  // a later series of the run: cut, not reported again
    EXPECT_EQ(s.ultimo_risultato, 300);
    EXPECT_EQ(s.risultati[300].nome.trimmed(), "C");
    EXPECT_EQ(script.messaggi.size(), 1);

    // A failure code still shows its own message, even after the cut.
    accoda_risultati(s, "EF-1", 105, righe.data(), 1);  // a failure code reads no row
    EXPECT_EQ(script.messaggi.size(), 2);
    EXPECT_NE(script.messaggi[1].titolo, "FATAL ERROR!");

    // A new run starts from no entry: its cut is reported again, once.
    script.messaggi.clear();
    // Resetting to -1 starts a new run. The N_RISULTATI + 5 rows fill the results and are cut, and
    // the GH-2 rows are cut with no second message.
    s.ultimo_risultato = -1;
    const std::vector<FanRecordLibreria> molte(N_RISULTATI + 5, riga("E"));
    accoda_risultati(s, "GH-1", 0, molte.data(), static_cast<int>(molte.size()));
    accoda_risultati(s, "GH-2", 0, righe.data(), 4);
    EXPECT_EQ(s.ultimo_risultato, 300);
    EXPECT_EQ(script.messaggi.size(), 1);

    // Exactly 301 entries leave nothing cut; the next series' row is the first cut.
    script.messaggi.clear();
    s.ultimo_risultato = -1;
    // N_RISULTATI rows starting from -1 end at index 300, with nothing cut and nothing reported.
    accoda_risultati(s, "GH-1", 0, molte.data(), N_RISULTATI);
    EXPECT_EQ(s.ultimo_risultato, 300);
    EXPECT_TRUE(script.messaggi.isEmpty());
    accoda_risultati(s, "GH-2", 0, righe.data(), 4);
    EXPECT_EQ(script.messaggi.size(), 1);
}

// Entries end in descending efficiency. Equal efficiencies are never swapped directly, yet the
// first case shows that a tie can still change order through other exchanges, while the second
// keeps B before C.
TEST_F(Risultati, ExchangeSortSwapsOnlyOnHigherEfficiency) {
    struct Caso {
        std::vector<std::pair<const char*, float>> prima;
        std::vector<const char*> dopo;
    };
    const Caso casi[] = {
        // Worked by hand through the exchange sort: the tie B, C ends as C, B.
        {{{"A", 0.5f}, {"B", 0.7f}, {"C", 0.7f}, {"D", 0.9f}}, {"D", "C", "B", "A"}},
        {{{"A", 0.9f}, {"B", 0.7f}, {"C", 0.7f}}, {"A", "B", "C"}},
        {{{"A", 0.6f}, {"B", 0.6f}}, {"A", "B"}},
        {{{"A", 0.1f}}, {"A"}},
        {{}, {}},
    };
    for (const Caso& c : casi) {
        s.ultimo_risultato = -1;
        // Each entry is appended by pre-incrementing ultimo_risultato. The empty case leaves it at
        // -1, so ordina_risultati gets no entries.
        for (const auto& [nome, eta] : c.prima) s.risultati[static_cast<std::size_t>(++s.ultimo_risultato)] = fromLibrary(riga(nome, eta));
        ordina_risultati(s);
        for (std::size_t i = 0; i < c.dopo.size(); ++i) EXPECT_EQ(s.risultati[i].nome.trimmed(), c.dopo[i]);
    }
}

TEST_F(Risultati, GridRowsRoundedInTheUnitsInForce) {
    s.ultimo_risultato = 1;
    FanRecord& v = s.risultati[0];
    v = fromLibrary(riga("AB 400 1", 0.8237f));
    v.pressione_statica = 400;
    v.pressione_totale = 500;
    v.potenza = 2.34567f;
    v.giri = 1449.5f;
    v.velocita_uscita = 12.345f;
    v.lwa_mandata = 0;  // none on the outlet side: the inlet's
    v.lwa_aspirazione = 85.26f;
    v.portata = 10000;
    s.rendimento_motore = 0.85f;
    s.risultati[1] = fromLibrary(riga("AB 450 1", 0.7f));
    s.risultati[1].lwa_mandata = 90.04f;
    s.risultati[1].lwa_aspirazione = 80;

    s.separatore_decimale = '.';
    // One row is produced per entry from 0 to ultimo_risultato, and indice is the entry's index.
    auto righe = righe_risultati(s);
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].indice, 0);
    EXPECT_EQ(righe[1].indice, 1);
    // 0.8237 -> 82.37 %; 400 / 500 x 82.37 = 65.896 %; 2.34567 / 10000 / 0.85 x 3600 = 0.99346
    const std::array<QString, 9> metrico = {"AB 400 1          ", "82.4", "65.9", "2.346", "1450", "12.3", "85.3",
                                            "0.993", ""};
    EXPECT_EQ(righe[0].celle, metrico);
    EXPECT_FALSE(righe[0].fuori_limiti);
    // The value 90.04 shows as 90, with no trailing decimal zero.
    EXPECT_EQ(righe[1].celle[6], "90");
    // The row for AB 450 1 was zeroed apart from its name and efficiency, so its pressures and air
    // volume are 0.
    EXPECT_EQ(righe[1].celle[2], "");  // no total pressure: no static efficiency
    EXPECT_EQ(righe[1].celle[7], "");  // no air volume: no specific power

    // A motor efficiency of 0 would make the specific-power division meaningless, so that cell is
    // left blank. Static efficiency does not depend on it.
    s.rendimento_motore = 0;  // the selection window accepts it: no specific power either
    EXPECT_EQ(righe_risultati(s)[0].celle[7], "");
    EXPECT_EQ(righe_risultati(s)[0].celle[2], "65.9");
    s.rendimento_motore = 0.85f;

    s.unita_imperiali = true;
    // Imperial units convert power and velocity. The comma separator replaces the point in every
    // decimal cell.
    s.separatore_decimale = ',';
    righe = righe_risultati(s);
    // 2.34567 kW x 1.341 = 3.14554 hp; 12.345 m/s x 196.85 = 2430.1 ft/min
    EXPECT_EQ(righe[0].celle[1], "82,4");
    EXPECT_EQ(righe[0].celle[3], "3,146");
    EXPECT_EQ(righe[0].celle[5], "2430");

    // With no entries the grid has no rows.
    s.ultimo_risultato = -1;
    EXPECT_TRUE(righe_risultati(s).empty());
}

TEST_F(Risultati, LimitMarks) {
    struct Caso {
        QString stato;
        QString segno;
    };
    // Only an all-blank stato gives no mark. TOO LEFT and TOO RIGHT give + and -, and any other
    // text, even X, gives *.
    const Caso casi[] = {
        {"            ", ""}, {"TOO LEFT    ", "+"}, {"TOO RIGHT   ", "-"}, {"OUT OF LIMIT", "*"}, {"X", "*"},
    };
    s.ultimo_risultato = 0;
    for (const Caso& c : casi) {
        s.risultati[0] = fromLibrary(riga("AB 400 1"));
        s.risultati[0].stato = c.stato;
        const auto righe = righe_risultati(s);
        EXPECT_EQ(righe[0].celle[8], c.segno) << c.stato.toStdString();
        // fuori_limiti is set exactly when a mark is shown.
        EXPECT_EQ(righe[0].fuori_limiti, !c.segno.isEmpty());
    }
}

// The rebuilt record takes its name trimmed and blank-filled to 18, and a blank stato. Its values
// come from vettore_output, and some fields are scaled by the ratio of new to old speed or air
// volume taken from the current entry.
TEST_F(Risultati, RecalculatedRecordScalesFromTheSelectionResult) {
    s.risultato_corrente = 2;
    FanRecord& r = s.risultati[2];
    r = fromLibrary(riga("AB 400 1", 0.8f));
    r.stato = "TOO LEFT    ";
    r.giri = 1000;
    r.giri_base = 900;
    r.velocita_periferica = 30;
    r.portata = 5000;
    r.velocita_uscita = 10;
    r.diametro = 0.4f;
    r.n_record = 7;
    // Filling vettore_output with 100 + i lets each expected value show which index fed which
    // field. For example, densita 102 comes from index 2 and potenza_motore 130 from index 30.
    for (int i = 0; i < ORV_OUTPUT_VECTOR; ++i) s.vettore_output[static_cast<std::size_t>(i)] = 100 + i;
    // These four distinct values feed air volume, the pressures and speed. They differ from the
    // entry's 5000 and 1000, so the ratios are not 1.
    s.vettore_output[5] = 6000;
    s.vettore_output[6] = 300;
    s.vettore_output[7] = 450;
    s.vettore_output[8] = 1200;

    FanRecord record = r;
    for (int volta = 0; volta < 2; ++volta) {  // a second recalculation scales from the same reference
        ricostruisci_record(s, "  AB 400 1 ", record);
        EXPECT_EQ(record.nome, "AB 400 1          ");
        EXPECT_EQ(record.stato, "            ");
        EXPECT_FLOAT_EQ(record.densita, 102);
        EXPECT_FLOAT_EQ(record.portata, 6000);
        EXPECT_FLOAT_EQ(record.pressione_dinamica, 150);
        EXPECT_FLOAT_EQ(record.giri, 1200);
        EXPECT_FLOAT_EQ(record.rendimento, 110);
        EXPECT_FLOAT_EQ(record.spettro_mandata[0], 114);
        EXPECT_FLOAT_EQ(record.spettro_aspirazione[7], 129);
        EXPECT_FLOAT_EQ(record.potenza_motore, 130);
        EXPECT_FLOAT_EQ(record.lwa_aspirazione, 131);
        EXPECT_FLOAT_EQ(record.giri_base, 1080);            // 900 x 1200 / 1000
        EXPECT_FLOAT_EQ(record.velocita_periferica, 36);    // 30 x 1200 / 1000
        EXPECT_FLOAT_EQ(record.velocita_uscita, 12);        // 10 x 6000 / 5000
        // Diameter and record number are kept from the entry unscaled.
        EXPECT_FLOAT_EQ(record.diametro, 0.4f);
        EXPECT_EQ(record.n_record, 7);
    }
}

}  // namespace
}  // namespace soffil
