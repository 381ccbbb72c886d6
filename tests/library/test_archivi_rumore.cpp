// Readers of the noise archives .nse and .nsa.
#include <gtest/gtest.h>

#include <filesystem>

#include "Archivi_rumore.h"
#include "Get_ini.h"
#include "ArchiveFixture.h"
#include "NoiseFixture.h"

using namespace orvesta;
using fixture::NoiseRecord;
using fixture::NoiseTable;

namespace {

void scrivi(const std::filesystem::path& file, const std::vector<char>& bytes) {
    fixture::writeBytes(file, bytes.data(), bytes.size());
}

// A table whose every cell tells where it stands: 1000·block + 100·i + j.
NoiseTable tabellaPosizionale(int blocco, std::int16_t righe, std::int16_t colonne) {
    // Each cell holds its block, row and column, so a wrong offset shows up as a wrong number. For
    // example, block 2, row 3, column 4 holds 2000 + 300 + 4 = 2304. Columns stay below 100 in
    // every test, so no two cells of one block share a value.
    return {righe, colonne, [blocco](int i, int j) { return static_cast<float>(1000 * blocco + 100 * i + j); }};
}

// The four tables go into blocks[0..3] for block numbers 1..4. Called with 0 rows and 0 columns,
// it gives the empty tables used for the header record.
NoiseRecord recordPosizionale(const std::string& nome, std::int16_t righe, std::int16_t colonne) {
    NoiseRecord r{nome, {}};
    for (int b = 1; b <= 4; ++b) r.blocks[b - 1] = tabellaPosizionale(b, righe, colonne);
    return r;
}

// This is a template because RumoreNse and RumoreNsa are checked the same way: both expose
// blocco(b), 1-based, with n_righe, n_colonne and a 1-based T(i, j). An ASSERT failure here ends
// only this helper, not the calling test.
template <typename Record>
void attendiPosizionale(const Record& r, std::int16_t righe, std::int16_t colonne) {
    for (int b = 1; b <= 4; ++b) {
        const auto& blocco = r.blocco(b);
        ASSERT_EQ(blocco.n_righe, righe);
        ASSERT_EQ(blocco.n_colonne, colonne);
        for (int i = 1; i <= righe; ++i)
            for (int j = 1; j <= colonne; ++j)
                ASSERT_EQ(blocco.T(i, j), static_cast<float>(1000 * b + 100 * i + j)) << b << " " << i << " " << j;
    }
}

}  // namespace

TEST(NoiseArchiveReaders, NseRecordIsSplitAtTheFileOffsets) {
    const fixture::TempFolder temp;
    const auto& dir = temp.path();
    const auto file = dir / "S.nse";
    scrivi(file, fixture::noiseArchiveBytes(fixture::kNse,
                                            {recordPosizionale("HEADER", 0, 0), recordPosizionale("S 100", 25, 30),
                                             recordPosizionale("S 200", 9, 12)}));
    RumoreNse r;
    EXPECT_EQ(APRI_NSE(file.string(), 2, "S 100", r), kRumoreOk);
    // The returned name is a 25-byte field, padded with spaces after the stored text.
    EXPECT_EQ(std::string(r.nome.data(), 25), "S 100" + std::string(20, ' '));
    attendiPosizionale(r, 25, 30);
    // The same RumoreNse is read again. The smaller 9 x 12 record must fully replace the earlier
    // 25 x 30 one.
    EXPECT_EQ(APRI_NSE(file.string(), 3, "S 200", r), kRumoreOk);
    attendiPosizionale(r, 9, 12);
}

// An NSA table holds at most 13 x 31 cells, against 25 x 30 for NSE.
TEST(NoiseArchiveReaders, NsaRecordIsSplitAtTheFileOffsets) {
    const fixture::TempFolder temp;
    const auto& dir = temp.path();
    const auto file = dir / "S.nsa";
    scrivi(file, fixture::noiseArchiveBytes(fixture::kNsa,
                                            {recordPosizionale("HEADER", 0, 0), recordPosizionale("S 100", 13, 31)}));
    RumoreNsa r;
    EXPECT_EQ(APRI_NSA(file.string(), 2, "S 100", r), kRumoreOk);
    attendiPosizionale(r, 13, 31);
}

// From the cases below: the stored name is left-trimmed and upper-cased before the comparison. The
// requested name only loses trailing spaces. Any other difference in length or letters gives
// kRecordAltraVentola.
TEST(NoiseArchiveReaders, NameCheck) {
    struct Caso {
        const char* memorizzato;
        const char* nome_dat;
        std::int16_t codice;
    };
    const Caso casi[] = {
        {"AB 12 C", "AB 12 C", kRumoreOk},
        {"AB 12 C", "AB 12 C           ", kRumoreOk},  // 18-character archive name
        {"   ab 12 c", "AB 12 C", kRumoreOk},          // left-adjusted, upper-cased
        {"AB 12 CD", "AB 12 C", kRecordAltraVentola},  // longer name is not cut
        {"AB 12", "AB 12 C", kRecordAltraVentola},
        {"AB 12 C", "ab 12 c", kRecordAltraVentola},  // the archive name is compared as stored
        {"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOPQR", kRecordAltraVentola},
    };
    const fixture::TempFolder temp;
    const auto& dir = temp.path();
    for (const Caso& c : casi) {
        const auto file = dir / "N.nse";
        // The same file is rewritten on each pass, so each case reads only its own two records.
        NoiseRecord r = recordPosizionale(c.memorizzato, 5, 4);
        scrivi(file, fixture::noiseArchiveBytes(fixture::kNse, {recordPosizionale("H", 0, 0), r}));
        RumoreNse letto;
        EXPECT_EQ(APRI_NSE(file.string(), 2, c.nome_dat, letto), c.codice) << c.memorizzato << " / " << c.nome_dat;
        // The record is returned whether or not the name matches.
        EXPECT_EQ(letto.blocco(1).n_righe, 5);
    }
}

// A whole file, one cut 100 bytes short so its third record is incomplete, and one of 30 bytes,
// which holds less than a single record.
TEST(NoiseArchiveReaders, ShortOrMissingFilesGiveTheUnreadableCode) {
    const fixture::TempFolder temp;
    const auto& dir = temp.path();
    auto bytes = fixture::noiseArchiveBytes(
        fixture::kNse, {recordPosizionale("H", 0, 0), recordPosizionale("F 1", 5, 4), recordPosizionale("F 2", 5, 4)});
    const auto intero = dir / "intero.nse";
    scrivi(intero, bytes);
    const auto troncato = dir / "troncato.nse";
    scrivi(troncato, std::vector<char>(bytes.begin(), bytes.end() - 100));
    const auto minimo = dir / "minimo.nse";
    scrivi(minimo, std::vector<char>(bytes.begin(), bytes.begin() + 30));

    struct Caso {
        std::filesystem::path file;
        std::int32_t n_record;
        const char* nome;
        std::int16_t codice;
    };
    // Record numbers 0 and -1 lie outside the file and fail just like a number past its end.
    const Caso casi[] = {
        {intero, 3, "F 2", kRumoreOk},
        {intero, 4, "F 3", kRumoreIllegibile},  // the noise archive is shorter than the fan archive
        {intero, 0, "H", kRumoreIllegibile},
        {intero, -1, "H", kRumoreIllegibile},
        {troncato, 2, "F 1", kRumoreOk},          // whole records before the damage still read
        {troncato, 3, "F 2", kRumoreIllegibile},  // the last record lacks 100 bytes
        {minimo, 1, "H", kRumoreIllegibile},      // not even one record
        {dir / "nessuno.nse", 1, "H", kRumoreIllegibile},
        {dir, 1, "H", kRumoreIllegibile},  // a folder, not a file
    };
    for (const Caso& c : casi) {
        RumoreNse r;
        // The 77 is a marker. When a read fails, it must be replaced by 0, which shows the output
        // was cleared.
        r.blocco(1).n_righe = 77;
        const std::int16_t codice = APRI_NSE(c.file.string(), c.n_record, c.nome, r);
        EXPECT_EQ(codice, c.codice) << c.file << " record " << c.n_record;
        if (codice == kRumoreIllegibile) {
            EXPECT_EQ(r.blocco(1).n_righe, 0);  // never a stale or partial record
        }
    }
}

// Row and column counts are read from the file. Any count above the format's table, or below zero,
// makes the whole record unreadable.
TEST(NoiseArchiveReaders, CountsBeyondTheTableAreRefused) {
    struct Caso {
        bool nsa;
        std::int16_t righe;
        std::int16_t colonne;
        std::int16_t codice;
    };
    const Caso casi[] = {
        {false, 25, 30, kRumoreOk},        {false, 26, 30, kRumoreIllegibile}, {false, 25, 31, kRumoreIllegibile},
        {false, -1, 5, kRumoreIllegibile}, {false, 5, -3, kRumoreIllegibile},  {false, 32767, 0, kRumoreIllegibile},
        {true, 13, 31, kRumoreOk},         {true, 14, 31, kRumoreIllegibile},  {true, 13, 32, kRumoreIllegibile},
    };
    const fixture::TempFolder temp;
    const auto& dir = temp.path();
    for (const Caso& c : casi) {
        // The damaged counts sit in the last block; the table holds no more cells than the format's.
        NoiseRecord r = recordPosizionale("F 1", 3, 3);
        r.blocks[3].rows = c.righe;
        r.blocks[3].columns = c.colonne;
        r.blocks[3].value = nullptr;
        const auto& forma = c.nsa ? fixture::kNsa : fixture::kNse;
        const auto file = dir / (c.nsa ? "D.nsa" : "D.nse");
        // The damaged record is the only one in the file, so it is read as record 1.
        scrivi(file, fixture::noiseArchiveBytes(forma, {r}));
        std::int16_t codice = 0;
        if (c.nsa) {
            RumoreNsa letto;
            codice = APRI_NSA(file.string(), 1, "F 1", letto);
        } else {
            RumoreNse letto;
            codice = APRI_NSE(file.string(), 1, "F 1", letto);
        }
        EXPECT_EQ(codice, c.codice) << c.nsa << " " << c.righe << " x " << c.colonne;
    }
}

// NOMEFILE turns the fan name into the DAT path. trovaArchiviRumore then looks beside it and finds
// XX-T.NSE. There is no NSA file, so that field stays empty, and an empty path finds nothing.
TEST(NoiseArchiveReaders, ArchivesBesideTheFanArchiveAreFoundIgnoringCase) {
    const fixture::TempFolder temp;
    const auto& dir = temp.path();
    const auto dati = dir / "Orvesta_it";
    std::filesystem::create_directories(dati);
    scrivi(dati / "XX-T.DAT", {});
    scrivi(dati / "XX-T.NSE", {});
    // The data folder is process-wide state, so the test sets it first and resets it at the end.
    setDataFolder(dir.string());
    std::string base;
    const std::string percorsoDat = NOMEFILE("XX 10 T", "DAT", base);
    const PercorsiRumore p = trovaArchiviRumore(percorsoDat);
    ASSERT_TRUE(p.nse.has_value());
    EXPECT_EQ(std::filesystem::path(*p.nse).filename(), "XX-T.NSE");
    EXPECT_FALSE(p.nsa.has_value());
    EXPECT_FALSE(trovaArchiviRumore("").nse.has_value());
    resetDataFolder();
}
