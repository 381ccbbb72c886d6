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

namespace soffil {
namespace {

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
    for (const Caso& k : casi) EXPECT_EQ(nome_serie_da_ventola(k.designazione), k.chiave) << k.designazione.toStdString();
}

// One archive record with its name and a marker value.
ArchivioRecord record(const char* nome, double segno) {
    ArchivioRecord r;
    std::memset(&r, 0, sizeof r);
    std::memset(r.nome, ' ', sizeof r.nome);
    std::memcpy(r.nome, nome, std::strlen(nome));
    r.portata_min = segno;
    return r;
}

class RecordLookup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("Orvesta_it"));
        s->cartella_archivi = dir.filePath("Orvesta_it");
        // Stored in lower case: the archive is found ignoring letter case.
        scrivi("ab-t.dat", {record("ARCHIVE 2.1", 1), record("AB 400 T", 2), record("AB 450 T", 3),
                            record("AB 500 T", 4)});
        s->record_dat = record("PREVIOUS", -99);
    }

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
        {"AB 999 T", 0, 4},          // not found: the last record read stays
        {"ab 450 T", 0, 4},          // exact comparison
        {"AB 45 T", 0, 4},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome.toStdString());
        s->record_dat = record("PREVIOUS", -99);
        FanRecord f = fan(k.nome);
        leggi_record_dat(*s, f);
        EXPECT_EQ(f.n_record, k.n_record);
        EXPECT_EQ(segno(), k.segno);
    }
}

TEST_F(RecordLookup, RecordNumberIsTrusted) {
    FanRecord f = fan("AB 400 T", 4);  // record 4 bears another name
    leggi_record_dat(*s, f);
    EXPECT_EQ(segno(), 4);
    EXPECT_EQ(f.n_record, 4);

    for (const int n : {5, -1}) {  // past the end, negative: nothing is read
        s->record_dat = record("PREVIOUS", -99);
        FanRecord g = fan("AB 400 T", n);
        leggi_record_dat(*s, g);
        EXPECT_EQ(segno(), -99) << n;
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
        {"  AB 500 T", -99},  // leading blanks name another archive
        {"AB 999 T", 4},  // not found: the last record
        {"ab 400 T", 2},
    };
    for (const Caso& k : casi) {
        s->record_dat = record("PREVIOUS", -99);
        cerca_record_dat(*s, k.designazione);
        EXPECT_EQ(segno(), k.segno) << k.designazione.toStdString();
    }
}

TEST_F(RecordLookup, MissingEmptyOrUnsafeArchiveLeavesRecordDat) {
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
        leggi_record_dat(*s, f);
        EXPECT_EQ(f.n_record, 0);
        EXPECT_EQ(segno(), -99);
        cerca_record_dat(*s, d);
        EXPECT_EQ(segno(), -99);
    }
    FanRecord f = fan("EMPTY 400 T", 1);
    leggi_record_dat(*s, f);
    EXPECT_EQ(segno(), -99);
}

TEST_F(RecordLookup, PartialRecordAtTheEndIsNeverRead) {
    // Two whole records and most of a third.
    scrivi("PT-T.DAT", {record("HEADER", 1), record("PT 400 T", 2)}, sizeof(ArchivioRecord) - 10);
    FanRecord f = fan("PT 400 T", 3);
    leggi_record_dat(*s, f);
    EXPECT_EQ(segno(), -99);

    FanRecord g = fan("PT 999 T");
    leggi_record_dat(*s, g);
    EXPECT_EQ(g.n_record, 0);
    EXPECT_EQ(segno(), 2);
}

}  // namespace
}  // namespace soffil
