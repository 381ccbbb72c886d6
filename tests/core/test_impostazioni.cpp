// The settings file orv_def.ini, byte by byte.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>

#include "Global.h"
#include "Impostazioni.h"

namespace soffil {
namespace {

std::int16_t intero(const QByteArray& b, int offset) {
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(b[offset]) |
                                     (static_cast<std::uint8_t>(b[offset + 1]) << 8));
}

QByteArray leggiFile(const QString& percorso) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void scriviFile(const QString& percorso, const QByteArray& byte) {
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(byte), byte.size());
}

void scriviIntero(QByteArray& b, int offset, std::int16_t v) {
    b[offset] = static_cast<char>(v & 0xFF);
    b[offset + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// A valid 822-byte record made here, field by field.
QByteArray recordValido() {
    QByteArray b(822, ' ');
    scriviIntero(b, 0, 2);
    for (int q = 0; q < 5; ++q) scriviIntero(b, 806 + 2 * q, 0);
    scriviIntero(b, 802, 0);
    scriviIntero(b, 804, 0);
    scriviIntero(b, 816, -1);
    scriviIntero(b, 818, -1);
    scriviIntero(b, 820, 10);
    return b;
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        s->cartella_programma = dir.path();
    }
    QString percorso() const { return dir.filePath("orv_def.ini"); }

    QTemporaryDir dir;
    std::unique_ptr<Stato> s = std::make_unique<Stato>();
};

TEST_F(SettingsFile, WritesEveryFieldAtItsOffset) {
    s->lingua = 5;
    s->dati_utente[0] = QString::fromUtf8("M\xC3\xBCller & S\xC3\xB6hne \xE2\x82\xAC");  // Müller & Söhne €
    s->dati_utente[1] = "Anna";
    s->dati_utente[9] = "anna@example.com";
    s->sede_scelta = 11;
    s->sistema_unita = 1;
    s->unita_scelte = {3, 3, 1, 1, 1};
    s->opzioni_grafico.bilog = true;
    s->opzioni_grafico.totale = false;
    s->subset_corrente = 7;
    ASSERT_TRUE(salva_default(*s));

    const QByteArray b = leggiFile(percorso());
    ASSERT_EQ(b.size(), 900);
    EXPECT_EQ(intero(b, 0), 5);
    // Windows-1252: u-umlaut FC, o-umlaut F6, euro 80; blank-padded to 80.
    QByteArray atteso("M\xFCller & S\xF6hne \x80");
    atteso.append(80 - atteso.size(), ' ');
    EXPECT_EQ(b.mid(2, 80), atteso);
    EXPECT_EQ(b.mid(82, 80), QByteArray("Anna").append(76, ' '));
    for (int i = 2; i <= 8; ++i) EXPECT_EQ(b.mid(2 + 80 * i, 80), QByteArray(80, ' ')) << i;
    EXPECT_EQ(b.mid(722, 80), QByteArray("anna@example.com").append(64, ' '));
    EXPECT_EQ(intero(b, 802), 11);
    EXPECT_EQ(intero(b, 804), 1);
    const std::int16_t unita[5] = {3, 3, 1, 1, 1};
    for (int q = 0; q < 5; ++q) EXPECT_EQ(intero(b, 806 + 2 * q), unita[q]) << q;
    EXPECT_EQ(static_cast<std::uint8_t>(b[816]), 0xFF);
    EXPECT_EQ(static_cast<std::uint8_t>(b[817]), 0xFF);
    EXPECT_EQ(intero(b, 818), 0);
    EXPECT_EQ(intero(b, 820), 7);
    EXPECT_EQ(b.mid(822), QByteArray(78, '\0'));

    // Read back into a fresh state.
    auto letto = std::make_unique<Stato>();
    letto->cartella_programma = dir.path();
    ASSERT_TRUE(leggi_default(*letto));
    EXPECT_EQ(letto->lingua, 5);
    EXPECT_EQ(letto->dati_utente[0], s->dati_utente[0] + QString(80 - 16, ' '));
    EXPECT_EQ(letto->dati_utente[0].size(), 80);
    EXPECT_EQ(letto->dati_utente[5], QString(80, ' '));
    EXPECT_EQ(letto->sede_scelta, 11);
    EXPECT_EQ(letto->sistema_unita, 1);
    EXPECT_EQ(letto->unita_scelte, s->unita_scelte);
    EXPECT_TRUE(letto->opzioni_grafico.bilog);
    EXPECT_FALSE(letto->opzioni_grafico.totale);
    EXPECT_EQ(letto->subset_corrente, 7);

    // Writing again gives the same bytes.
    ASSERT_TRUE(salva_default(*letto));
    EXPECT_EQ(leggiFile(percorso()), b);
}

TEST_F(SettingsFile, UserDataIsCutAfterEightyCharacters) {
    s->lingua = 2;
    s->dati_utente[2] = QString(79, 'a') + "bc";
    s->dati_utente[3] = "Via Roma 1   ";
    ASSERT_TRUE(salva_default(*s));
    const QByteArray b = leggiFile(percorso());
    EXPECT_EQ(b.mid(162, 80), QByteArray(79, 'a') + "b");
    EXPECT_EQ(b[242], 'V');

    auto letto = std::make_unique<Stato>();
    letto->cartella_programma = dir.path();
    ASSERT_TRUE(leggi_default(*letto));
    EXPECT_EQ(letto->dati_utente[2], QString(79, 'a') + "b");
    EXPECT_EQ(letto->dati_utente[3], QString("Via Roma 1").append(QString(70, ' ')));
}

TEST_F(SettingsFile, AnyNonZeroChartOptionReadsAsTrue) {
    for (const std::int16_t stored : {std::int16_t(1), std::int16_t(-1), std::int16_t(300), std::int16_t(0)}) {
        QByteArray b = recordValido();
        scriviIntero(b, 816, stored);
        scriviIntero(b, 818, stored);
        scriviFile(percorso(), b);
        ASSERT_TRUE(leggi_default(*s)) << stored;
        EXPECT_EQ(s->opzioni_grafico.bilog, stored != 0) << stored;
        EXPECT_EQ(s->opzioni_grafico.totale, stored != 0) << stored;
        // Written back as the flags -1 / 0.
        ASSERT_TRUE(salva_default(*s));
        const QByteArray scritto = leggiFile(percorso());
        EXPECT_EQ(intero(scritto, 816), stored != 0 ? -1 : 0);
        EXPECT_EQ(intero(scritto, 818), stored != 0 ? -1 : 0);
    }
}

TEST_F(SettingsFile, WritingReplacesRecordOneOnly) {
    QByteArray vecchio(2000, 'x');
    scriviFile(percorso(), vecchio);
    s->lingua = 3;
    ASSERT_TRUE(salva_default(*s));
    const QByteArray b = leggiFile(percorso());
    ASSERT_EQ(b.size(), 2000);
    EXPECT_EQ(intero(b, 0), 3);
    EXPECT_EQ(b.mid(900), QByteArray(1100, 'x'));
}

TEST_F(SettingsFile, ShortOrMissingFileIsUnreadable) {
    for (const QByteArray& contenuto : {QByteArray(), recordValido().left(821)}) {
        SCOPED_TRACE(contenuto.size());
        scriviFile(percorso(), contenuto);
        s->lingua = 4;
        s->subset_corrente = 3;
        QString errore;
        EXPECT_FALSE(leggi_default(*s, &errore));
        EXPECT_FALSE(errore.isEmpty());
        EXPECT_EQ(s->lingua, 4);
        EXPECT_EQ(s->subset_corrente, 3);
    }

    QFile::remove(percorso());
    QString errore;
    EXPECT_FALSE(leggi_default(*s, &errore));
    EXPECT_FALSE(errore.isEmpty());

    // The record itself is 822 bytes: a file of exactly that is readable.
    scriviFile(percorso(), recordValido());
    EXPECT_TRUE(leggi_default(*s));
    EXPECT_EQ(s->lingua, 2);
    EXPECT_EQ(s->subset_corrente, 10);
}

// One value out of its range takes that value's fallback; the user's data and
// every other field are read as stored.
TEST_F(SettingsFile, FieldOutOfRangeTakesItsFallbackAndKeepsTheRest) {
    struct Caso {
        const char* nome;
        int offset;
        std::int16_t valore;
        int campo;  // what falls back: 0 language, 1 office, 2 unit system, 3.. units, 8 subset
        std::int16_t atteso;
    };
    const Caso casi[] = {
        {"language 0", 0, 0, 0, 2},          {"language 7", 0, 7, 0, 2},
        {"language 99", 0, 99, 0, 2},        {"language -1", 0, -1, 0, 2},
        {"branch office 12", 802, 12, 1, 0}, {"branch office 40", 802, 40, 1, 0},
        {"branch office -1", 802, -1, 1, 0}, {"unit system 2", 804, 2, 2, 0},
        {"unit system -1", 804, -1, 2, 0},   {"air volume unit 4", 806, 4, 3, 3},
        {"pressure unit -1", 808, -1, 4, 3}, {"temperature unit 2", 810, 2, 5, 1},
        {"length unit 2", 812, 2, 6, 1},     {"density unit 9", 814, 9, 7, 1},
        {"subset 11", 820, 11, 8, 0},        {"subset 12", 820, 12, 8, 0},
        {"subset -1", 820, -1, 8, 0},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        // A stored record of valid values other than the fallbacks: imperial
        // units, office 7, Italian, subset 4.
        QByteArray b = recordValido();
        scriviIntero(b, 0, 5);
        scriviIntero(b, 802, 7);
        scriviIntero(b, 804, 1);
        const std::int16_t unita[5] = {2, 1, 0, 0, 0};
        for (int q = 0; q < 5; ++q) scriviIntero(b, 806 + 2 * q, unita[q]);
        scriviIntero(b, 816, 0);
        scriviIntero(b, 820, 4);
        b.replace(2, 5, "ACME ");
        b.replace(722, 13, "a@example.com");
        scriviIntero(b, k.offset, k.valore);
        scriviFile(percorso(), b);

        auto letto = std::make_unique<Stato>();
        letto->cartella_programma = dir.path();
        QString errore;
        QStringList corretti;
        ASSERT_TRUE(leggi_default(*letto, &errore, &corretti)) << errore.toStdString();
        EXPECT_EQ(corretti.size(), 1);

        EXPECT_EQ(letto->dati_utente[0], QString("ACME").append(QString(76, ' ')));
        EXPECT_EQ(letto->dati_utente[9], QString("a@example.com").append(QString(67, ' ')));
        EXPECT_FALSE(letto->opzioni_grafico.bilog);
        EXPECT_TRUE(letto->opzioni_grafico.totale);
        EXPECT_EQ(letto->lingua, k.campo == 0 ? k.atteso : 5);
        EXPECT_EQ(letto->sede_scelta, k.campo == 1 ? k.atteso : 7);
        if (k.campo == 2) {
            // Back to metric: units stay as stored, they are valid.
            EXPECT_EQ(letto->sistema_unita, 0);
        } else {
            EXPECT_EQ(letto->sistema_unita, 1);
        }
        for (int q = 0; q < 5; ++q)
            EXPECT_EQ(letto->unita_scelte[q], k.campo == 3 + q ? k.atteso : unita[q]) << q;
        EXPECT_EQ(letto->subset_corrente, k.campo == 8 ? k.atteso : 4);
    }
}

// Anything but a regular file in place of the settings file counts as
// unreadable, and a FIFO does not block the read. A save then puts a regular
// file in its place (a folder there cannot be replaced: that is reported).
TEST_F(SettingsFile, FifoDeviceOrFolderIsUnreadableWithoutBlocking) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(percorso()).constData(), 0600), 0);
    QString errore;
    EXPECT_FALSE(leggi_default(*s, &errore));
    EXPECT_FALSE(errore.isEmpty());
    s->lingua = 3;
    ASSERT_TRUE(salva_default(*s));
    EXPECT_TRUE(QFileInfo(percorso()).isFile());
    EXPECT_TRUE(leggi_default(*s));

    QFile::remove(percorso());
    ASSERT_TRUE(QDir(dir.path()).mkdir("orv_def.ini"));
    EXPECT_FALSE(leggi_default(*s, &errore));
    EXPECT_FALSE(salva_default(*s, &errore));
    EXPECT_FALSE(errore.isEmpty());
    QDir(dir.path()).rmdir("orv_def.ini");

    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(percorso()).constData()), 0);
    EXPECT_FALSE(leggi_default(*s, &errore));
}

// A temporary file of a save cut short by a crash lies beside the settings
// file; it is never read as the settings, and the next save leaves it be.
TEST_F(SettingsFile, StrayTemporaryFileOfASaveIsNeverRead) {
    QByteArray altro = recordValido();
    scriviIntero(altro, 0, 4);
    scriviFile(percorso() + ".a1B2c3", altro);
    EXPECT_FALSE(leggi_default(*s));
    scriviFile(percorso(), recordValido());
    ASSERT_TRUE(leggi_default(*s));
    EXPECT_EQ(s->lingua, 2);
    ASSERT_TRUE(salva_default(*s));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

ssize_t discoPieno(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

// A save that cannot write all its bytes fails with the reason, keeps the old
// file whole and leaves no temporary file: on a full tmpfs (as root) and with
// a write that fails.
TEST_F(SettingsFile, SaveOnAFullDiskFailsAndKeepsTheOldFile) {
    struct Caso {
        const char* nome;
        bool tmpfs;
    };
    for (const Caso k : {Caso{"full tmpfs", true}, Caso{"failing write", false}}) {
        SCOPED_TRACE(k.nome);
        QTemporaryDir cartella;
        ASSERT_TRUE(cartella.isValid());
        const QByteArray punto = QFile::encodeName(cartella.path());
        if (k.tmpfs && (::geteuid() != 0 || ::mount("tmpfs", punto.constData(), "tmpfs", 0, "size=4k") != 0)) continue;
        s->cartella_programma = cartella.path();
        s->lingua = 5;
        s->dati_utente[0] = "ACME";
        ASSERT_TRUE(salva_default(*s));
        const QByteArray prima = leggiFile(percorso_default(*s));
        ASSERT_EQ(prima.size(), 900);
        if (k.tmpfs) {
            // Fill what is left of the 4 KB.
            QFile riempi(cartella.filePath("fill"));
            ASSERT_TRUE(riempi.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            while (riempi.write(QByteArray(512, 'f')) > 0) {
            }
            riempi.close();
        } else {
            dettaglio::scrivi_file = discoPieno;
        }

        s->lingua = 3;
        s->dati_utente[0] = "Other";
        QString errore;
        EXPECT_FALSE(salva_default(*s, &errore));
        dettaglio::scrivi_file = ::write;
        EXPECT_FALSE(errore.isEmpty());
        EXPECT_EQ(leggiFile(percorso_default(*s)), prima);
        EXPECT_EQ(QDir(cartella.path()).entryList({"orv_def.ini.*"}, QDir::Files | QDir::Hidden).size(), 0);
        if (k.tmpfs) ::umount(punto.constData());
    }
}

// A save of what the file holds already leaves the file itself in place (the
// start saves the settings it has just read); any change replaces it.
TEST_F(SettingsFile, SavingTheSameSettingsLeavesTheFileAsItIs) {
    const auto inode = [this] {
        struct stat st {};
        return ::stat(QFile::encodeName(percorso()).constData(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    s->lingua = 4;
    s->dati_utente[2] = "Via Roma 1";
    ASSERT_TRUE(salva_default(*s));
    QByteArray con_coda = leggiFile(percorso());
    con_coda.append("after record 1");
    scriviFile(percorso(), con_coda);
    const ino_t primo = inode();
    ASSERT_NE(primo, ino_t{0});
    ASSERT_TRUE(leggi_default(*s));
    ASSERT_TRUE(salva_default(*s));
    EXPECT_EQ(inode(), primo);
    EXPECT_EQ(leggiFile(percorso()), con_coda);
    s->dati_utente[2] = "Via Roma 2";
    ASSERT_TRUE(salva_default(*s));
    EXPECT_NE(inode(), primo);
    const QByteArray dopo = leggiFile(percorso());
    EXPECT_TRUE(dopo.endsWith("after record 1"));
    EXPECT_EQ(dopo.mid(DefaultRecord::kOffsetDatiUtente + 160, 10), "Via Roma 2");
}

TEST_F(SettingsFile, UnwritableFolderIsReported) {
    s->cartella_programma = dir.filePath("missing/folder");
    QString errore;
    EXPECT_FALSE(salva_default(*s, &errore));
    EXPECT_FALSE(errore.isEmpty());
}

}  // namespace
}  // namespace soffil
