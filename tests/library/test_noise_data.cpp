// The four spectra of the data sheet from a selected fan's record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include "ArchiveFixture.h"
#include "Get_ini.h"
#include "orvesta.h"

namespace {

// The archive holds a header and one fan whose outlet area 0.19635 m² sets the diameter used by
// the end correction. f is the selected fan passed to GET_NOISE_DATA. Each of the four rows holds
// 8 octave bands, the total at index 8 and the A-weighted total at index 9.
struct NoiseData : ::testing::Test {
    fixture::TempFolder tmp;
    FanRecord f{};
    float rows[4][10];
    float riservato[10];
    void SetUp() override {
        orvesta::setDataFolder(tmp.path().string());
        ArchivioRecord r = fixture::fanRecord("TST 500 S");
        r.area_uscita = 0.19635;  // D = 0.5 m
        fixture::writeRecords(tmp.archive() / "TST-S.DAT", std::vector<ArchivioRecord>{fixture::fanRecord("HDR"), r});
        fixture::setText(f.nome, sizeof f.nome, "TST 500 S");
        for (int i = 0; i < 8; ++i) {
            f.spettro_mandata[i] = 80.f - i;
            f.spettro_aspirazione[i] = 70.f - i;
        }
        f.lw_mandata_tot = 85;
        f.lwa_mandata = 82;
        f.lw_aspirazione_tot = 75;
        f.lwa_aspirazione = 72;
    }
    void TearDown() override { orvesta::resetDataFolder(); }
    // Rows are filled with 0x7F bytes and riservato with 0x11, so any output the call leaves alone
    // keeps a recognisable pattern.
    std::int16_t chiama(std::int16_t installazione) {
        std::memset(rows, 0x7F, sizeof rows);
        std::memset(riservato, 0x11, sizeof riservato);
        std::int16_t codice = -1;
        GET_NOISE_DATA(rows[0], rows[1], rows[2], rows[3], riservato, &installazione, &codice, &f);
        return codice;
    }
};

// End correction of band k for D = 0.5 m, computed here.
double fine(double c0, int k) {
    const double freq[8] = {63, 125, 250, 500, 1000, 2000, 4000, 8000};
    // For c0 = 108.97 at 63 Hz: 108.97/31.5 = 3.459, and 3.459^1.88 = 10.31. Then 10·log10(11.31)
    // = 10.53 dB.
    return 10 * std::log10(1 + std::pow(c0 / (0.5 * freq[k]), 1.88));
}

}  // namespace

// Installation 0 puts the stored inlet spectrum in row 0 and the outlet spectrum in row 2. Rows 1
// and 3 become zero, and riservato is left untouched.
TEST_F(NoiseData, FreeOutletCopiesTheSelectionSpectra) {
    ASSERT_EQ(chiama(0), 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(rows[0][i], 70.f - i);
        EXPECT_EQ(rows[2][i], 80.f - i);
        EXPECT_EQ(rows[1][i], 0);
        EXPECT_EQ(rows[3][i], 0);
    }
    EXPECT_EQ(rows[2][8], 85);
    EXPECT_EQ(rows[2][9], 82);
    EXPECT_EQ(rows[0][9], 72);
    EXPECT_EQ(riservato[0], riservato[1]);
    float mark;
    std::memset(&mark, 0x11, sizeof mark);
    EXPECT_EQ(std::memcmp(&riservato[0], &mark, sizeof mark), 0);
}

TEST_F(NoiseData, DuctedOutletEndCorrectionByArchiveKind) {
    struct Caso {
        const char* archivio;  // noise archive beside the fan archive, or none
        double c0;
        int sorgente, derivata;  // rows: 2 free outlet, 3 ducted outlet
        double segno;
    };
    // With both archives the selection's spectra are the .nsa ones, so the
    // .nsa treatment applies.
    const Caso casi[] = {{"TST-S.nse", 108.97173432360542, 2, 3, +1},
                         {"", 108.97173432360542, 2, 3, +1},
                         {"TST-S.nsa", 87.17738875792864, 3, 2, -1},
                         {"TST-S.nse TST-S.nsa", 87.17738875792864, 3, 2, -1}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.archivio);
        // Both noise files are removed first so that each case sees only its own.
        std::filesystem::remove(tmp.archive() / "TST-S.nse");
        std::filesystem::remove(tmp.archive() / "TST-S.nsa");
        std::istringstream file(c.archivio);
        // Only the presence of the file matters, so its content is a placeholder.
        for (std::string nome; file >> nome;) fixture::writeText(tmp.archive() / nome, "x");
        ASSERT_EQ(chiama(2), 0);
        double lin = 0, pes = 0;
        // These are the A-weighting offsets of the bands from 63 to 8000 Hz. The derived totals
        // are energy sums of the corrected bands, without and with them.
        const double pesi[8] = {-25.5, -15.5, -8.5, -3, 0, 1, 1, -1};
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(rows[c.sorgente][k], 80.f - k);
            const double atteso = 80.0 - k + c.segno * fine(c.c0, k);
            EXPECT_NEAR(rows[c.derivata][k], atteso, 1e-4);
            lin += std::pow(10, atteso / 10);
            pes += std::pow(10, (atteso + pesi[k]) / 10);
            EXPECT_EQ(rows[1][k], 0);
        }
        EXPECT_NEAR(rows[c.derivata][8], 10 * std::log10(lin), 1e-4);
        EXPECT_NEAR(rows[c.derivata][9], 10 * std::log10(pes), 1e-4);
        EXPECT_EQ(rows[c.sorgente][8], 85);
    }
    EXPECT_NEAR(fine(108.97173432360542, 0), 10.5, 0.1);  // the size of the effect
}

TEST_F(NoiseData, NoOutletDataAndFailures) {
    // With no outlet total stored, row 3 stays all zero even for a ducted outlet.
    f.lw_mandata_tot = 0;
    ASSERT_EQ(chiama(2), 0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(rows[3][i], 0);

    fixture::setText(f.nome, sizeof f.nome, "Tst 500 S");
    // Code 502 means the archive file was found but no stored name matched. Code 500 means no
    // file, and on failure the rows are not written.
    EXPECT_EQ(chiama(2), 502);
    fixture::setText(f.nome, sizeof f.nome, "XYZ 500 S");
    EXPECT_EQ(chiama(0), 500);
    float mark;
    std::memset(&mark, 0x7F, sizeof mark);
    EXPECT_EQ(std::memcmp(&rows[0][0], &mark, sizeof mark), 0);  // rows kept on failure
}

TEST_F(NoiseData, DesignationWithoutVersionNamesTheSeriesFile) {
    ArchivioRecord r = fixture::fanRecord("YY 250");
    r.area_uscita = 0.19635;
    fixture::writeRecords(tmp.archive() / "YY.DAT", std::vector<ArchivioRecord>{fixture::fanRecord("HDR"), r});
    fixture::writeText(tmp.archive() / "YY.nse", "x");
    fixture::setText(f.nome, sizeof f.nome, "YY 250");
    ASSERT_EQ(chiama(2), 0);
    // YY.nse is present, so the correction is added: about 80 + 10.53 at 63 Hz.
    EXPECT_NEAR(rows[3][0], 80.0 + fine(108.97173432360542, 0), 1e-4);
    // Leading blanks are dropped as before.
    fixture::setText(f.nome, sizeof f.nome, "  YY 250");
    EXPECT_EQ(chiama(0), 502);  // found the file, but the stored name differs
}

TEST_F(NoiseData, NameThatCannotBeAFanNameIsRefused) {
    // A name that is all blanks, all NUL, or holds a line feed or a slash is refused with 500
    // before any row is written.
    const std::function<void(FanRecord&)> guasti[] = {
        [](FanRecord& g) { std::memset(g.nome, ' ', sizeof g.nome); },
        [](FanRecord& g) { std::memset(g.nome, 0, sizeof g.nome); },
        [](FanRecord& g) { g.nome[3] = '\n'; },
        [](FanRecord& g) { g.nome[3] = '/'; },
    };
    for (const auto& guasto : guasti) {
        fixture::setText(f.nome, sizeof f.nome, "TST 500 S");
        guasto(f);
        EXPECT_EQ(chiama(0), 500);
        float mark;
        std::memset(&mark, 0x7F, sizeof mark);
        EXPECT_EQ(std::memcmp(&rows[0][0], &mark, sizeof mark), 0);
    }
}
