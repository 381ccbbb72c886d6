// Archive record lookup on fan archives written here.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <vector>

#include "Global.h"
#include "RecordDat.h"
#include "Testo1252.h"

namespace soffil {
namespace {

// The cases fix how the series key is built. A designation with no blank gives an empty key.
// Trailing blanks after the size leave the key ending at the hyphen, as in XY-. Without them the
// size itself follows the hyphen, so XY 400 gives XY-400. Each further word adds a hyphen-joined
// part, until the third, where a blank is kept.
TEST(SeriesKey, FromDesignation) {
    struct Caso {
        QString designazione;
        QString chiave;
    };
    const Caso casi[] = {
        {"XY 400 T          ", "XY-T"},
        {"XY 400 T", "XY-T"},
        {"XY 400 T L", "XY-T-L"},
        {"XY 400 T L M", "XY-T-L M"},
        {"XY 400            ", "XY-"},
        {"XY 400", "XY-400"},
        {"AB 1000 TL2       ", "AB-TL2"},
        {"NOBLANK", ""},  // names no series
        {"", ""},
    };
    // The designation is streamed with any failure, so the failing case is named.
    for (const Caso& k : casi) EXPECT_EQ(nome_serie_da_ventola(k.designazione), k.chiave) << k.designazione.toStdString();
}

// One archive record with its name and a marker value.
ArchivioRecord record(const char* nome, double segno) {
    ArchivioRecord r;
    // Zeroing first leaves every field not set below at zero, so a whole record can be compared
    // byte for byte.
    std::memset(&r, 0, sizeof r);
    // The stored name is fixed-width and blank-filled with no NUL, so the name given must fit in
    // sizeof r.nome.
    std::memset(r.nome, ' ', sizeof r.nome);
    std::memcpy(r.nome, nome, std::strlen(nome));
    // portata_min serves as a marker, so the tests can tell which record was loaded into
    // record_dat.
    r.portata_min = segno;
    return r;
}

// Each test gets a fresh temporary Orvesta_it folder holding ab-t.dat. Record 1 of that file is a
// header and records 2 to 4 are fans, with markers 1 to 4. A lookup of AB 400 T therefore yields
// record number 2.
class RecordLookup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("Orvesta_it"));
        s->cartella_archivi = dir.filePath("Orvesta_it");
        // Stored in lower case: the archive is found ignoring letter case.
        scrivi("ab-t.dat", {record("ARCHIVE 2.1", 1), record("AB 400 T", 2), record("AB 450 T", 3),
                            record("AB 500 T", 4)});
        // The marker -99 makes visible a lookup that leaves record_dat untouched instead of
        // loading or clearing it.
        s->record_dat = record("PREVIOUS", -99);
    }

    // Records are written as raw bytes, back to back. coda appends that many filler bytes, which
    // leaves a partial record at the end. An ASSERT failing here returns only from this helper.
    void scrivi(const QString& nome, const std::vector<ArchivioRecord>& records, int coda = 0) {
        QFile f(QDir(s->cartella_archivi).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const ArchivioRecord& r : records)
            ASSERT_EQ(f.write(reinterpret_cast<const char*>(&r), sizeof r), qint64(sizeof r));
        if (coda > 0) f.write(QByteArray(coda, 'z'));
    }

    static FanRecord fan(const QString& nome, int n_record = 0) {
        FanRecord f;
        f.nome = nome;
        f.n_record = n_record;
        return f;
    }
    // A cleared record_dat is all zero, so a marker of 0 means nothing was loaded.
    double segno() const { return s->record_dat.portata_min; }

    QTemporaryDir dir;
    std::unique_ptr<Stato> s = std::make_unique<Stato>();
};

TEST_F(RecordLookup, ByNameSetsTheRecordNumber) {
    struct Caso {
        QString nome;
        int n_record;  // found
        double segno;  // record_dat afterwards
    };
    const Caso casi[] = {
        {"AB 450 T          ", 3, 3},
        {"AB 450 T", 3, 3},          // blank-filled to 18 for the comparison
        {"AB 400 T", 2, 2},
        {"AB 999 T", 0, 0},          // not found: cleared, never the previous fan's
        {"ab 450 T", 0, 0},          // exact comparison
        {"AB 45 T", 0, 0},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome.toStdString());
        s->record_dat = record("PREVIOUS", -99);
        FanRecord f = fan(k.nome);
        // leggi_record_dat returns true exactly when a record number was found.
        EXPECT_EQ(leggi_record_dat(*s, f), k.n_record > 0);
        EXPECT_EQ(f.n_record, k.n_record);
        if (k.n_record == 0) {
            // On a miss the record is zeroed, so its name starts with a NUL byte.
            EXPECT_EQ(s->record_dat.nome[0], 0);
        }
        EXPECT_EQ(segno(), k.segno);
    }
}

TEST_F(RecordLookup, RecordNumberIsTrusted) {
    // A nonzero n_record is used as it stands, with no check of the name, so record 4, AB 500 T
    // with marker 4, is loaded.
    FanRecord f = fan("AB 400 T", 4);  // record 4 bears another name
    leggi_record_dat(*s, f);
    EXPECT_EQ(segno(), 4);
    EXPECT_EQ(f.n_record, 4);

    // Record 5 lies past the four stored records. In both cases record_dat is cleared and n_record
    // keeps the value passed.
    for (const int n : {5, -1}) {  // past the end, negative: nothing is read
        s->record_dat = record("PREVIOUS", -99);
        FanRecord g = fan("AB 400 T", n);
        EXPECT_FALSE(leggi_record_dat(*s, g));
        EXPECT_EQ(segno(), 0) << n;
        EXPECT_EQ(g.n_record, n);
    }
}

TEST_F(RecordLookup, SearchByDesignationIgnoresCaseAndBlanks) {
    struct Caso {
        QString designazione;
        double segno;
    };
    const Caso casi[] = {
        {"AB 450 T", 3},
        {"ab 450 t", 3},
        {"AB 500 T   ", 4},
        {"  AB 500 T", 0},  // leading blanks name another archive
        {"AB 999 T", 0},  // not found: cleared
        {"ab 400 T", 2},
    };
    for (const Caso& k : casi) {
        s->record_dat = record("PREVIOUS", -99);
        // The markers found are 2 to 4, so a marker of 0 is exactly the not-found case.
        EXPECT_EQ(cerca_record_dat(*s, k.designazione), k.segno != 0) << k.designazione.toStdString();
        EXPECT_EQ(segno(), k.segno) << k.designazione.toStdString();
    }
}

TEST_F(RecordLookup, MissingEmptyOrUnsafeArchiveClearsRecordDat) {
    // The list of records is empty, so the archive exists with length 0.
    scrivi("EMPTY-T.DAT", {});
    const QString designazioni[] = {
        "CD 400 T",       // no such archive
        "EMPTY 400 T",    // length 0
        "NOBLANK",        // no series key
        ".. 400 /",       // would leave the archive folder
        "../Orvesta_it/AB 400 T",
    };
    for (const QString& d : designazioni) {
        SCOPED_TRACE(d.toStdString());
        FanRecord f = fan(d);
        s->record_dat = record("PREVIOUS", -99);
        EXPECT_FALSE(leggi_record_dat(*s, f));
        EXPECT_EQ(f.n_record, 0);
        EXPECT_EQ(segno(), 0);
        s->record_dat = record("PREVIOUS", -99);
        EXPECT_FALSE(cerca_record_dat(*s, d));
        EXPECT_EQ(segno(), 0);
    }
    s->record_dat = record("PREVIOUS", -99);
    // Even a record number given outright reads nothing from the empty archive.
    FanRecord f = fan("EMPTY 400 T", 1);
    EXPECT_FALSE(leggi_record_dat(*s, f));
    EXPECT_EQ(segno(), 0);
}

TEST_F(RecordLookup, PartialRecordAtTheEndIsNeverRead) {
    // Two whole records and most of a third.
    scrivi("PT-T.DAT", {record("HEADER", 1), record("PT 400 T", 2)}, sizeof(ArchivioRecord) - 10);
    FanRecord f = fan("PT 400 T", 3);
    EXPECT_FALSE(leggi_record_dat(*s, f));
    EXPECT_EQ(segno(), 0);

    // The search stops at the last whole record.
    s->record_dat = record("PREVIOUS", -99);
    FanRecord g = fan("PT 999 T");
    // The name search over this file stops before the partial record and still clears record_dat.
    EXPECT_FALSE(leggi_record_dat(*s, g));
    EXPECT_EQ(g.n_record, 0);
    EXPECT_EQ(segno(), 0);
    FanRecord h = fan("PT 400 T");
    EXPECT_TRUE(leggi_record_dat(*s, h));
    EXPECT_EQ(h.n_record, 2);
    EXPECT_EQ(segno(), 2);
    EXPECT_FALSE(cerca_record_dat(*s, "PT 999 T"));
    EXPECT_EQ(segno(), 0);
}

// Every fan of every demo series is found by name, by number and by
// designation; a few carry the values the demo generator documents.
TEST(RecordLookupDemo, EveryFanOfEverySeries) {
    auto s = std::make_unique<Stato>();
    // The archives are read from the build folder, not from the temporary one.
    s->cartella_archivi = QStringLiteral(SOFFIL_BIN_DIR "/Orvesta_it");
    const struct {
        const char* serie;
        int fan;
    } serie[] = {{"CBR-S", 9}, {"CBR-HT", 4}, {"DDM-S", 5}, {"DDM-T", 3}, {"DDM-TW", 3}, {"PLR-S", 5}};
    int letti = 0;
    for (const auto& k : serie) {
        SCOPED_TRACE(k.serie);
        QFile f(QDir(s->cartella_archivi).filePath(QString::fromLatin1(k.serie) + ".DAT"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray tutto = f.readAll();
        // A demo archive must hold whole records only.
        ASSERT_EQ(tutto.size() % qsizetype(sizeof(ArchivioRecord)), 0);
        const int n = static_cast<int>(tutto.size() / qsizetype(sizeof(ArchivioRecord)));
        ASSERT_EQ(n, k.fan + 1);  // the header and the fans
        // Record numbers count from 1 and record 1 is the header, so the fans are records 2 to n
        // at byte offset (r - 1) times the record size.
        for (int r = 2; r <= n; ++r) {
            ArchivioRecord atteso;
            std::memcpy(&atteso, tutto.constData() + (r - 1) * qsizetype(sizeof atteso), sizeof atteso);
            const QString nome = da1252(atteso.nome, sizeof atteso.nome).trimmed();
            // Each fan's name must give back the series key of the archive it sits in.
            ASSERT_EQ(nome_serie_da_ventola(nome), QString::fromLatin1(k.serie)) << nome.toStdString();

            FanRecord per_nome;
            per_nome.nome = nome;
            // record_dat is zeroed before each lookup, so the memcmp proves the whole record was
            // copied in.
            s->record_dat = ArchivioRecord{};
            ASSERT_TRUE(leggi_record_dat(*s, per_nome)) << nome.toStdString();
            EXPECT_EQ(per_nome.n_record, r);
            EXPECT_EQ(std::memcmp(&s->record_dat, &atteso, sizeof atteso), 0) << nome.toStdString();

            FanRecord per_numero;
            per_numero.nome = nome;
            per_numero.n_record = r;
            s->record_dat = ArchivioRecord{};
            ASSERT_TRUE(leggi_record_dat(*s, per_numero));
            EXPECT_EQ(std::memcmp(&s->record_dat, &atteso, sizeof atteso), 0);

            s->record_dat = ArchivioRecord{};
            // The lower-cased name checks the case-insensitive search against the real archives
            // too.
            ASSERT_TRUE(cerca_record_dat(*s, nome.toLower()));
            EXPECT_EQ(std::memcmp(&s->record_dat, &atteso, sizeof atteso), 0);
            ++letti;
        }
    }
    EXPECT_EQ(letti, 29);

    // Air-volume ranges at the reference speed, rounded to 10 m3/h.
    const struct {
        const char* nome;
        double q_min, q_max;
    } valori[] = {{"CBR 400 S", 690, 4120}, {"DDM 12-12 T", 2220, 5440}, {"PLR 1000 S", 6400, 34110}};
    for (const auto& v : valori) {
        ASSERT_TRUE(cerca_record_dat(*s, QString::fromLatin1(v.nome))) << v.nome;
        const double q_min = s->record_dat.portata_min, q_max = s->record_dat.portata_max;
        // A tolerance of 5 accepts any value that rounds to the stated tens.
        EXPECT_NEAR(q_min, v.q_min, 5) << v.nome;
        EXPECT_NEAR(q_max, v.q_max, 5) << v.nome;
    }

    // A fan of the demo then an unknown one of the same series, then one of a
    // series that does not exist: neither keeps the previous fan's record.
    for (const char* ignoto : {"CBR 999 S", "XYZ 400 S"}) {
        // A real fan is loaded first, so a record that is not cleared afterwards would show up.
        ASSERT_TRUE(cerca_record_dat(*s, "CBR 400 S"));
        FanRecord f;
        f.nome = QString::fromLatin1(ignoto);
        EXPECT_FALSE(leggi_record_dat(*s, f)) << ignoto;
        EXPECT_EQ(s->record_dat.nome[0], 0) << ignoto;
        EXPECT_EQ(f.n_record, 0);
    }
}

}  // namespace
}  // namespace soffil
