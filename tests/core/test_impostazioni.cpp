// The settings file orv_def.ini, byte by byte.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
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

TEST_F(SettingsFile, ShortMissingOrDamagedFileIsUnreadable) {
    struct Caso {
        const char* nome;
        QByteArray contenuto;
    };
    auto con = [](int offset, std::int16_t valore) {
        QByteArray b = recordValido();
        scriviIntero(b, offset, valore);
        return b;
    };
    const Caso casi[] = {
        {"empty", QByteArray()},
        {"one byte short", recordValido().left(821)},
        {"language 0", con(0, 0)},
        {"language 7", con(0, 7)},
        {"language -1", con(0, -1)},
        {"branch office 12", con(802, 12)},
        {"unit system 2", con(804, 2)},
        {"air volume unit 4", con(806, 4)},
        {"pressure unit -1", con(808, -1)},
        {"temperature unit 2", con(810, 2)},
        {"length unit 2", con(812, 2)},
        {"density unit 2", con(814, 2)},
        {"subset 11", con(820, 11)},
        {"subset -1", con(820, -1)},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        scriviFile(percorso(), k.contenuto);
        s->lingua = 4;
        s->subset_corrente = 3;
        QString errore;
        EXPECT_FALSE(leggi_default(*s, &errore));
        EXPECT_FALSE(errore.isEmpty());
        // Nothing of the damaged file reaches the state.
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

TEST_F(SettingsFile, UnwritableFolderIsReported) {
    s->cartella_programma = dir.filePath("missing/folder");
    QString errore;
    EXPECT_FALSE(salva_default(*s, &errore));
    EXPECT_FALSE(errore.isEmpty());
}

}  // namespace
}  // namespace soffil
