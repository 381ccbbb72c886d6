// The settings file orv_def.ini, byte by byte.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <chrono>
#include <cstdio>
#include <array>
#include <functional>
#include <string>
#include <vector>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "AclProva.h"
#include "BloccoAltrui.h"
#include "ChiamateRifiutate.h"
#include "SessioneUtente.h"
#include "Global.h"
#include "Impostazioni.h"
#include "FotografiaCartella.h"
#include "ProtezioniProva.h"
#include "Testi.h"
#include "platform/ReplacementFile.h"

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

using fixture::acl;
using fixture::kAclAccesso;
using fixture::kAclPredefinito;

constexpr std::uint16_t kRW = ACL_READ | ACL_WRITE;

// Runs corpo in a child process and returns its exit code (-1 when it did
// not exit).
int nelFiglio(const std::function<int()>& corpo) {
    const pid_t figlio = ::fork();
    if (figlio == 0) std::_Exit(corpo());
    int stato_figlio = 0;
    if (figlio < 0 || ::waitpid(figlio, &stato_figlio, 0) != figlio || !WIFEXITED(stato_figlio)) return -1;
    return WEXITSTATUS(stato_figlio);
}

// The exit code of a child that could not set its case up.
constexpr int kNonPreparabile = 77;

using fixture::rifiutaChiamate;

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

// A file that holds no language where the record starts (empty, one byte, a
// few bytes of something else), or none at all, is unreadable.
TEST_F(SettingsFile, FileWithoutALanguageIsUnreadable) {
    for (const QByteArray& contenuto : {QByteArray(), recordValido().left(1), QByteArray("damaged"),
                                        QByteArray(300, '\0')}) {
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
    EXPECT_EQ(errore, QString::fromLocal8Bit(std::strerror(ENOENT)));

    // The record itself is 822 bytes: a file of exactly that is readable.
    scriviFile(percorso(), recordValido());
    EXPECT_TRUE(leggi_default(*s));
    EXPECT_EQ(s->lingua, 2);
    EXPECT_EQ(s->subset_corrente, 10);
}

// A file cut short keeps every field that lies whole in it; only the missing
// ones take their defaults (no user data, office 0, metric units with the
// charts of the unit system, subset 0), and they are named.
TEST_F(SettingsFile, ShortFileKeepsEveryWholeField) {
    // Every field other than its default: Italian, imperial, office 7, user
    // data in every field, linear chart of static pressure, subset 4.
    QByteArray pieno = recordValido();
    scriviIntero(pieno, 0, 5);
    for (int i = 0; i < 10; ++i) pieno.replace(2 + 80 * i, 6, QByteArray("field") + char('0' + i));
    scriviIntero(pieno, 802, 7);
    scriviIntero(pieno, 804, 1);
    const std::int16_t unita[5] = {2, 1, 1, 1, 1};
    for (int q = 0; q < 5; ++q) scriviIntero(pieno, 806 + 2 * q, unita[q]);
    scriviIntero(pieno, 816, 0);
    scriviIntero(pieno, 818, 0);
    scriviIntero(pieno, 820, 4);

    struct Caso {
        int lunghezza;
        int dati_interi;  // user-data fields whole in the file
        bool sede, sistema;
        int unita_intere;
        bool bilog, totale, subset;
    };
    const Caso casi[] = {
        {821, 10, true, true, 5, true, true, false},   // one byte short of the record
        {820, 10, true, true, 5, true, true, false},
        {817, 10, true, true, 5, false, false, false},
        {810, 10, true, true, 2, false, false, false},
        {805, 10, true, false, 0, false, false, false},
        {500, 6, false, false, 0, false, false, false},
        {2, 0, false, false, 0, false, false, false},  // the language alone
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.lunghezza);
        scriviFile(percorso(), pieno.left(k.lunghezza));
        auto letto = std::make_unique<Stato>();
        letto->cartella_programma = dir.path();
        QString errore;
        QStringList completati;
        ASSERT_TRUE(leggi_default(*letto, &errore, &completati)) << errore.toStdString();
        EXPECT_FALSE(completati.isEmpty());
        EXPECT_EQ(letto->lingua, 5);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(letto->dati_utente[static_cast<std::size_t>(i)].trimmed(),
                      i < k.dati_interi ? QStringLiteral("field%1").arg(i) : QString())
                << i;
        EXPECT_EQ(letto->sede_scelta, k.sede ? 7 : 0);
        EXPECT_EQ(letto->sistema_unita, k.sistema ? 1 : 0);
        const std::int16_t metriche[5] = {0, 0, 0, 0, 0};
        const std::int16_t imperiali[5] = {3, 3, 1, 1, 1};
        for (int q = 0; q < 5; ++q)
            EXPECT_EQ(letto->unita_scelte[static_cast<std::size_t>(q)],
                      q < k.unita_intere ? unita[q] : (k.sistema ? imperiali[q] : metriche[q]))
                << q;
        // A missing chart option follows the unit system, as on a first start.
        EXPECT_EQ(letto->opzioni_grafico.bilog, k.bilog ? false : !k.sistema);
        EXPECT_EQ(letto->opzioni_grafico.totale, k.totale ? false : !k.sistema);
        EXPECT_EQ(letto->subset_corrente, k.subset ? 4 : 0);

        // The next save completes the file and keeps what was read.
        ASSERT_TRUE(salva_default(*letto));
        const QByteArray scritto = leggiFile(percorso());
        ASSERT_EQ(scritto.size(), 900);
        EXPECT_EQ(scritto.left(std::min(k.lunghezza, 2 + 80 * k.dati_interi)),
                  pieno.left(std::min(k.lunghezza, 2 + 80 * k.dati_interi)));
    }
}

// A file its owner cannot read is reported with the system's reason. Root,
// whom the system lets read it all the same, replaces it with a new file of
// the usual permissions, not the unreadable ones, so the next start reads it
// (a user who may not read it leaves it be: AFileTheRunCannotReadIsNotReplaced).
// The read is checked in a child process that runs as an ordinary user when
// the tests run as root.
TEST_F(SettingsFile, UnreadableFileIsReportedAndReplacedReadable) {
    scriviFile(percorso(), recordValido());
    ASSERT_EQ(::chmod(QFile::encodeName(percorso()).constData(), 0), 0);
    int pipe_fd[2];
    ASSERT_EQ(::pipe(pipe_fd), 0);
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        ::close(pipe_fd[0]);
        if (::geteuid() == 0) {
            ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(2);
        }
        Stato figlio_stato;
        figlio_stato.cartella_programma = dir.path();
        QString errore;
        const bool letto = leggi_default(figlio_stato, &errore);
        const QByteArray testo = errore.toUtf8();
        if (::write(pipe_fd[1], testo.constData(), static_cast<size_t>(testo.size())) < 0) std::_Exit(3);
        std::_Exit(letto ? 1 : 0);
    }
    ::close(pipe_fd[1]);
    char buffer[256] = {};
    const ssize_t n = ::read(pipe_fd[0], buffer, sizeof buffer - 1);
    ::close(pipe_fd[0]);
    int stato_figlio = 0;
    ::waitpid(figlio, &stato_figlio, 0);
    ASSERT_TRUE(WIFEXITED(stato_figlio));
    ASSERT_EQ(WEXITSTATUS(stato_figlio), 0);
    EXPECT_EQ(QString::fromUtf8(buffer, n > 0 ? n : 0), QString::fromLocal8Bit(std::strerror(EACCES)));
    if (::geteuid() != 0) return;

    const mode_t maschera = ::umask(022);
    ::umask(maschera);
    s->lingua = 3;
    ASSERT_TRUE(salva_default(*s));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(percorso()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644 & ~maschera);

    // Permissions that let the owner read and write are kept (a file made
    // private stays private).
    ASSERT_EQ(::chmod(QFile::encodeName(percorso()).constData(), 0600), 0);
    s->lingua = 4;
    ASSERT_TRUE(salva_default(*s));
    ASSERT_EQ(::stat(QFile::encodeName(percorso()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A settings file made read-only on purpose (a preset an administrator
// shares) is not replaced, by root neither: the save fails and says so, the
// file stays as it is and the settings changed stay changed for a later save.
// The mode bits of the user's class count, here the owner's. A file its owner
// may not even read is no preset: root, who reads it all the same, replaces
// it, readable (for the owner himself it stays: AFileTheRunCannotReadIsNotReplaced).
TEST_F(SettingsFile, AFileMadeReadOnlyIsNotReplaced) {
    const mode_t maschera = ::umask(022);
    ::umask(maschera);
    const mode_t usuale = 0644 & ~maschera;
    struct Caso {
        mode_t modo;
        bool protetto;
        mode_t dopo;
    };
    const Caso casi[] = {
        {0444, true, 0444},     {0400, true, 0400},     {0000, false, usuale}, {0044, false, usuale},
        {0200, false, usuale},  {0644, false, 0644},    {0600, false, 0600},   {0660, false, 0660},
    };
    const QByteArray nome = QFile::encodeName(percorso());
    const QByteArray contenuto = recordValido() + QByteArray(78, '\0') + "tail";
    for (const Caso& k : casi) {
        SCOPED_TRACE(testing::Message() << "mode " << std::oct << k.modo);
        if (::geteuid() != 0 && !(k.modo & 0400)) continue;
        ::chmod(nome.constData(), 0600);
        scriviFile(percorso(), contenuto);
        auto run = std::make_unique<Stato>();
        run->cartella_programma = dir.path();
        ASSERT_TRUE(leggi_default(*run));
        ASSERT_EQ(::chmod(nome.constData(), k.modo), 0);
        Ostacolo ostacolo = Ostacolo::sola_lettura;
        if (k.protetto) {
            // Nothing to write, nothing refused.
            EXPECT_TRUE(salva_default(*run, nullptr, &ostacolo));
            EXPECT_EQ(ostacolo, Ostacolo::nessuno);
        }
        struct stat prima {};
        ASSERT_EQ(::stat(nome.constData(), &prima), 0);

        run->lingua = 4;
        QString errore;
        EXPECT_EQ(salva_default(*run, &errore, &ostacolo), !k.protetto);
        EXPECT_EQ(ostacolo, k.protetto ? Ostacolo::sola_lettura : Ostacolo::nessuno);
        struct stat dopo {};
        ASSERT_EQ(::stat(nome.constData(), &dopo), 0);
        EXPECT_EQ(dopo.st_mode & 07777, k.dopo);
        EXPECT_EQ(dopo.st_ino == prima.st_ino, k.protetto);
        EXPECT_EQ(run->lingua, 4);
        EXPECT_EQ(QDir(dir.path()).entryList({"orv_def.ini.*"}, QDir::Files | QDir::Hidden).size(), 0);
        if (k.protetto) {
            EXPECT_EQ(errore, QString::fromLocal8Bit(std::strerror(EACCES)));
            EXPECT_EQ(leggiFile(percorso()), contenuto);
            EXPECT_FALSE(salva_default(*run));
            // Once the file may be written, the change the run kept goes there.
            ASSERT_EQ(::chmod(nome.constData(), 0644), 0);
            ASSERT_TRUE(salva_default(*run));
        }
        const QByteArray scritto = leggiFile(percorso());
        EXPECT_EQ(intero(scritto, 0), 4);
        // What follows the record stays wherever the owner could read it.
        if (k.modo & 0400) {
            EXPECT_TRUE(scritto.endsWith("tail"));
        }
    }
}

int scritture = 0;
ssize_t contaScritture(int fd, const void* dati, size_t n) {
    ++scritture;
    return ::write(fd, dati, n);
}

// The file is written only when a setting changed: a save of what was read,
// or of what was written last, writes nothing.
TEST_F(SettingsFile, WrittenOnlyWhenASettingChanged) {
    dettaglio::scrivi_file = contaScritture;
    scritture = 0;
    s->lingua = 2;
    ASSERT_TRUE(salva_default(*s));
    EXPECT_EQ(scritture, 1);
    ASSERT_TRUE(salva_default(*s));
    ASSERT_TRUE(salva_default(*s));
    EXPECT_EQ(scritture, 1);
    s->sede_scelta = 4;
    ASSERT_TRUE(salva_default(*s));
    EXPECT_EQ(scritture, 2);

    auto letto = std::make_unique<Stato>();
    letto->cartella_programma = dir.path();
    ASSERT_TRUE(leggi_default(*letto));
    ASSERT_TRUE(salva_default(*letto));
    EXPECT_EQ(scritture, 2);
    // A value that reads corrected is a change: it is written once.
    QByteArray b = recordValido();
    scriviIntero(b, 820, 40);
    scriviFile(percorso(), b);
    ASSERT_TRUE(leggi_default(*letto));
    ASSERT_TRUE(salva_default(*letto));
    ASSERT_TRUE(salva_default(*letto));
    EXPECT_EQ(scritture, 3);
    dettaglio::scrivi_file = ::write;
    EXPECT_EQ(intero(leggiFile(percorso()), 820), 0);
}

// What lies after record 1 is kept when it is small; a large tail is not read
// and written again at every save: the file keeps only its record.
TEST_F(SettingsFile, ALargeTailIsNotKept) {
    QByteArray b = recordValido();
    b.append(78, '\0');
    b.append(QByteArray(3 << 20, 't'));
    scriviFile(percorso(), b);
    ASSERT_TRUE(leggi_default(*s));
    s->lingua = 4;
    ASSERT_TRUE(salva_default(*s));
    const QByteArray scritto = leggiFile(percorso());
    ASSERT_EQ(scritto.size(), 900);
    EXPECT_EQ(intero(scritto, 0), 4);
    EXPECT_EQ(scritto.mid(2, 820), b.mid(2, 820));
}

ssize_t uccidiDuranteLaScrittura(int, const void*, size_t) {
    ::kill(::getpid(), SIGKILL);
    return -1;
}

// A save of language lingua in a child process killed in the middle of its
// write; the child's pid, or 0 where it did not end killed.
pid_t salvataggioUcciso(Stato& stato, std::int16_t lingua) {
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        dettaglio::scrivi_file = uccidiDuranteLaScrittura;
        stato.lingua = lingua;
        salva_default(stato);
        std::_Exit(0);
    }
    int stato_figlio = 0;
    if (figlio < 0 || ::waitpid(figlio, &stato_figlio, 0) != figlio || !WIFSIGNALED(stato_figlio)) return 0;
    // The killed save's lock files stay where the user's turns lie, one in
    // each of his places, as a killed run leaves them; the settings' folder
    // goes with the test, so they go too.
    const QString nome = QFileInfo(dettaglio::file_turni(stato)).fileName();
    for (const QString& posto : dettaglio::cartelle_turni()) QFile::remove(posto + QLatin1Char('/') + nome);
    return figlio;
}

// A process killed during a save leaves its temporary file beside the
// settings; the next start removes it. Files of live processes, of a save
// still under way (locked) and every other file stay.
TEST_F(SettingsFile, TemporaryFilesOfKilledSavesAreRemoved) {
    scriviFile(percorso(), recordValido());
    const pid_t figlio = salvataggioUcciso(*s, 5);
    ASSERT_GT(figlio, 0);
    const QStringList lasciati = QDir(dir.path()).entryList({"orv_def.ini.*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(lasciati.size(), 1);
    EXPECT_TRUE(lasciati[0].startsWith(QStringLiteral("orv_def.ini.%1.").arg(figlio)));

    // A dead process whose save another machine's program holds locked (the
    // same name stands for it), a live process, files of other forms.
    // A copy the user keeps beside the file may look like a save's name of a
    // dead process: only the save's own form goes.
    const QString vivo = QStringLiteral("orv_def.ini.%1.save-abc123").arg(::getppid());
    const QString bloccato = QStringLiteral("orv_def.ini.%1.save-zzz999").arg(figlio);
    const QStringList altri = {vivo,
                               bloccato,
                               "orv_def.ini.bak",
                               "orv_def.ini.backup",
                               QStringLiteral("orv_def.ini.%1.abc").arg(figlio),
                               QStringLiteral("orv_def.ini.%1.backup").arg(figlio),
                               QStringLiteral("orv_def.ini.%1.save-abc!12").arg(figlio),
                               QStringLiteral("orv_def.ini.%1.save-abc1234").arg(figlio),
                               "orv_def.ini.20240101.copia1",
                               "orv_def.ini.a1B2c3"};
    for (const QString& nome : altri) scriviFile(dir.filePath(nome), "x");
    BloccoAltrui custode(QFile::encodeName(dir.filePath(bloccato)));
    ASSERT_TRUE(custode.preso());

    EXPECT_EQ(rimuovi_salvataggi_interrotti(*s), 1);
    custode.rilascia();
    QStringList restano = QDir(dir.path()).entryList({"orv_def.ini*"}, QDir::Files | QDir::Hidden);
    restano.sort();
    QStringList attesi = altri;
    attesi << "orv_def.ini";
    attesi.sort();
    EXPECT_EQ(restano, attesi);
    ASSERT_TRUE(leggi_default(*s));
    EXPECT_EQ(s->lingua, 2);  // the killed save changed nothing
}

// The settings name may be the user's link to a file of the longest name
// its folder takes: a save replaces that file (its temporary name cut to
// fit), and what a killed save left beside it goes at the next start.
TEST_F(SettingsFile, ASaveThroughALinkToAFileOfTheLongestNameGoesThrough) {
    const long piu_lungo = ::pathconf(QFile::encodeName(dir.path()).constData(), _PC_NAME_MAX);
    ASSERT_GT(piu_lungo, 20);
    const QString lungo = QString(static_cast<int>(piu_lungo) - 4, QLatin1Char('s')) + QStringLiteral(".ini");
    const QString file = dir.filePath(lungo);
    scriviFile(file, recordValido());
    ASSERT_EQ(::symlink(QFile::encodeName(lungo).constData(), QFile::encodeName(percorso()).constData()), 0);
    ASSERT_TRUE(leggi_default(*s));
    s->lingua = 4;
    QString errore;
    ASSERT_TRUE(salva_default(*s, &errore)) << errore.toStdString();
    EXPECT_EQ(intero(leggiFile(file), 0), 4);
    EXPECT_EQ(QFileInfo(percorso()).symLinkTarget(), file);

    const pid_t figlio = salvataggioUcciso(*s, 5);
    ASSERT_GT(figlio, 0);
    // A save's temporary files, as the settings' file name starts them.
    const auto di_salvataggi = [&] {
        return QDir(dir.path()).entryList({lungo.left(40) + QStringLiteral("*.save-*")}, QDir::Files | QDir::Hidden);
    };
    ASSERT_EQ(di_salvataggi().size(), 1);
    EXPECT_EQ(rimuovi_salvataggi_interrotti(*s), 1);
    EXPECT_EQ(di_salvataggi(), QStringList{});
    EXPECT_TRUE(QFileInfo::exists(file));
    ASSERT_TRUE(leggi_default(*s));
    EXPECT_EQ(s->lingua, 4);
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

// The write of a save that stops in its middle: it says so on pausa_dentro
// and goes on when told on pausa_via.
int pausa_dentro = -1;
int pausa_via = -1;
ssize_t scriviDopoIlVia(int fd, const void* dati, size_t n) {
    char c = 'x';
    if (::write(pausa_dentro, &c, 1) == 1) (void)::read(pausa_via, &c, 1);
    return ::write(fd, dati, n);
}

// Two runs of the program in one folder (two users of one installation):
// each save puts over the file only the settings its run changed, so what the
// other run saved in between stays.
class SharedSettingsFile : public SettingsFile {
protected:
    // Each setting as a run changes it from the record of recordValido().
    struct Impostazione {
        const char* nome;
        void (*cambia)(Stato&);
        bool (*cambiata)(const Stato&);  // as read back; false for recordValido()'s value
    };
    static constexpr Impostazione kImpostazioni[] = {
        {"language", [](Stato& s) { s.lingua = 4; }, [](const Stato& s) { return s.lingua == 4; }},
        {"user data", [](Stato& s) { s.dati_utente[3] = "Via Roma 1"; },
         [](const Stato& s) { return s.dati_utente[3].trimmed() == QLatin1String("Via Roma 1"); }},
        {"branch office", [](Stato& s) { s.sede_scelta = 5; }, [](const Stato& s) { return s.sede_scelta == 5; }},
        {"units",
         [](Stato& s) {
             s.sistema_unita = 1;
             s.unita_scelte = {3, 3, 1, 1, 1};
         },
         [](const Stato& s) {
             return s.sistema_unita == 1 && s.unita_scelte == std::array<std::int16_t, 5>{3, 3, 1, 1, 1};
         }},
        {"logarithmic axes", [](Stato& s) { s.opzioni_grafico.bilog = false; },
         [](const Stato& s) { return !s.opzioni_grafico.bilog; }},
        {"total pressure", [](Stato& s) { s.opzioni_grafico.totale = false; },
         [](const Stato& s) { return !s.opzioni_grafico.totale; }},
        {"product subset", [](Stato& s) { s.subset_corrente = 3; }, [](const Stato& s) { return s.subset_corrente == 3; }},
    };

    std::unique_ptr<Stato> avvia() {
        auto r = std::make_unique<Stato>();
        r->cartella_programma = dir.path();
        EXPECT_TRUE(leggi_default(*r));
        return r;
    }
    // Two runs save at the same moment: the first (a child) is stopped in
    // the middle of its write, its turn held, while the second saves: that
    // save waits its turn, writes nothing and says so. Once the first has
    // put its file in place the second saves at once; in the end the file
    // holds both changes (the first run's language, the second's branch
    // office), and attese in all.
    void dueSalvataggiInsieme(std::vector<std::string> attese) {
        auto secondo = avvia();
        int dentro[2], via[2];
        ASSERT_EQ(::pipe(dentro), 0);
        ASSERT_EQ(::pipe(via), 0);
        const pid_t figlio = ::fork();
        if (figlio == 0) {
            pausa_dentro = dentro[1];
            pausa_via = via[0];
            Stato primo;
            primo.cartella_programma = dir.path();
            if (!leggi_default(primo)) std::_Exit(2);
            primo.lingua = 4;
            dettaglio::scrivi_file = scriviDopoIlVia;
            std::_Exit(salva_default(primo) ? 0 : 3);
        }
        ASSERT_GT(figlio, 0);
        ::close(dentro[1]);
        ::close(via[0]);
        char c = 'x';
        const bool fermo = ::read(dentro[0], &c, 1) == 1;
        EXPECT_TRUE(fermo) << "the first save never reached its write";
        secondo->sede_scelta = 5;
        Ostacolo ostacolo = Ostacolo::nessuno;
        if (fermo) {
            EXPECT_FALSE(salva_default(*secondo, nullptr, &ostacolo)) << "the second save did not wait its turn";
            EXPECT_EQ(ostacolo, Ostacolo::occupato);
        }
        EXPECT_EQ(::write(via[1], &c, 1), 1);
        int stato_figlio = 0;
        EXPECT_EQ(::waitpid(figlio, &stato_figlio, 0), figlio);
        ::close(dentro[0]);
        ::close(via[1]);
        EXPECT_TRUE(WIFEXITED(stato_figlio) && WEXITSTATUS(stato_figlio) == 0) << "the first save failed";
        EXPECT_TRUE(salva_default(*secondo, nullptr, &ostacolo)) << "the second save was held back";
        std::vector<std::string> trovate = cambiate();
        std::sort(trovate.begin(), trovate.end());
        std::sort(attese.begin(), attese.end());
        EXPECT_EQ(trovate, attese);
    }

    // Which settings the file holds changed, as the next start reads them.
    std::vector<std::string> cambiate() {
        const auto letto = avvia();
        std::vector<std::string> nomi;
        for (const Impostazione& i : kImpostazioni)
            if (i.cambiata(*letto)) nomi.emplace_back(i.nome);
        return nomi;
    }
};

TEST_F(SharedSettingsFile, EachRunKeepsTheOthersChanges) {
    for (const Impostazione& a : kImpostazioni)
        for (const Impostazione& b : kImpostazioni) {
            if (&a == &b) continue;
            SCOPED_TRACE(std::string(a.nome) + " then " + b.nome);
            scriviFile(percorso(), recordValido());
            const auto primo = avvia();
            const auto secondo = avvia();
            a.cambia(*primo);
            b.cambia(*secondo);
            ASSERT_TRUE(salva_default(*primo));
            ASSERT_TRUE(salva_default(*secondo));
            std::vector<std::string> attese{a.nome, b.nome};
            std::vector<std::string> trovate = cambiate();
            std::sort(attese.begin(), attese.end());
            std::sort(trovate.begin(), trovate.end());
            EXPECT_EQ(trovate, attese);
            // A later save of the first run, with nothing new, takes nothing back.
            ASSERT_TRUE(salva_default(*primo));
            trovate = cambiate();
            std::sort(trovate.begin(), trovate.end());
            EXPECT_EQ(trovate, attese);
        }
}

// The example of the users' report, and a setting both runs change: the
// later save has the last word on it, and on it alone.
TEST_F(SharedSettingsFile, UnitsOfOneRunDoNotTakeBackTheUserDataOfTheOther) {
    scriviFile(percorso(), recordValido());
    const auto a = avvia();
    const auto b = avvia();
    b->dati_utente[0] = "ACME Fans";
    b->dati_utente[9] = "b@example.com";
    ASSERT_TRUE(salva_default(*b));
    a->sistema_unita = 1;
    a->unita_scelte = {3, 3, 1, 1, 1};
    ASSERT_TRUE(salva_default(*a));
    auto letto = avvia();
    EXPECT_EQ(letto->dati_utente[0].trimmed(), QStringLiteral("ACME Fans"));
    EXPECT_EQ(letto->dati_utente[9].trimmed(), QStringLiteral("b@example.com"));
    EXPECT_EQ(letto->sistema_unita, 1);

    // Both change the language: each save has it as its run set it.
    a->lingua = 3;
    b->lingua = 5;
    ASSERT_TRUE(salva_default(*a));
    ASSERT_TRUE(salva_default(*b));
    letto = avvia();
    EXPECT_EQ(letto->lingua, 5);
    EXPECT_EQ(letto->sistema_unita, 1);
    EXPECT_EQ(letto->dati_utente[0].trimmed(), QStringLiteral("ACME Fans"));
    // The user data go whole: a run that edits one line of its address puts
    // its own address there, not a mix of two.
    a->dati_utente[2] = "Via Roma 1";
    ASSERT_TRUE(salva_default(*a));
    letto = avvia();
    EXPECT_EQ(letto->dati_utente[2].trimmed(), QStringLiteral("Via Roma 1"));
    EXPECT_EQ(letto->dati_utente[0].trimmed(), QString());
    EXPECT_EQ(letto->lingua, 5);
}

// A file that is not whole at the moment of a save (damaged in between, cut
// short, gone, a FIFO in its place) gets all the settings of the run that
// saves, as a first start writes them; what follows the record stays when
// the record is whole.
TEST_F(SharedSettingsFile, AFileDamagedInBetweenGetsTheWholeSettings) {
    struct Caso {
        const char* nome;
        std::function<void(const QString&)> danneggia;
    };
    const Caso casi[] = {
        {"cut short", [](const QString& p) { scriviFile(p, leggiFile(p).left(300)); }},
        {"emptied", [](const QString& p) { scriviFile(p, QByteArray()); }},
        {"removed", [](const QString& p) { QFile::remove(p); }},
        {"a FIFO", [](const QString& p) {
             QFile::remove(p);
             ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
         }},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        QFile::remove(percorso());
        scriviFile(percorso(), recordValido());
        const auto a = avvia();
        a->dati_utente[0] = "ACME Fans";
        a->subset_corrente = 2;
        ASSERT_TRUE(salva_default(*a));
        k.danneggia(percorso());
        a->lingua = 3;
        ASSERT_TRUE(salva_default(*a));
        const auto letto = avvia();
        EXPECT_EQ(letto->lingua, 3);
        EXPECT_EQ(letto->dati_utente[0].trimmed(), QStringLiteral("ACME Fans"));
        EXPECT_EQ(letto->subset_corrente, 2);
        EXPECT_TRUE(letto->opzioni_grafico.bilog);
        EXPECT_EQ(leggiFile(percorso()).size(), 900);
    }

    // Whole but with a value out of range: that value takes its fallback, as a
    // start reads it; the rest of the other run's record stays.
    QByteArray b = recordValido();
    b.replace(2, 4, "Mine");
    scriviIntero(b, 820, 40);
    scriviFile(percorso(), b + QByteArray(78, '\0') + "tail");
    const auto a = avvia();
    scriviIntero(b, 0, 99);
    scriviFile(percorso(), b + QByteArray(78, '\0') + "tail");
    a->sede_scelta = 9;
    ASSERT_TRUE(salva_default(*a));
    const QByteArray scritto = leggiFile(percorso());
    EXPECT_EQ(intero(scritto, 0), 2);
    EXPECT_EQ(scritto.mid(2, 4), "Mine");
    EXPECT_EQ(intero(scritto, 802), 9);
    EXPECT_EQ(intero(scritto, 820), 0);
    EXPECT_TRUE(scritto.endsWith("tail"));
}

// Saves of several processes of the user at the same moment take turns: none
// reads the file while another is putting its own in place, so no change is
// lost. Each process owns one setting and saves it many times over; in the
// end the file holds every process's last value; so too while another user
// holds a reader's read lock on the settings file, and while he also left a
// FIFO at the name earlier versions gave their lock file (root runs him as
// the user nobody), and where each process has an environment of its own
// (a session folder or none, one named through a link, a temporary folder
// of its own, no home). A save that never gets through fails its process.
TEST_F(SharedSettingsFile, SavesAtTheSameMomentLoseNothing) {
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
    const bool root = ::geteuid() == 0;
    const QByteArray vecchio_nome = QFile::encodeName(dir.filePath(".orv_def.ini.lock"));
    struct Altrui {
        const char* nome;
        bool lettore;   // his read lock on the file
        bool fifo;      // his FIFO at the old name
        bool ambienti;  // each process with an environment of its own
    };
    const Altrui casi[] = {
        {"no one else", false, false, false},
        {"a reader's read lock on the file", true, false, false},
        {"a reader's read lock on the file and his FIFO at the old lock file's name", true, true, false},
        {"runs of the user with environments of their own", false, false, true},
    };
    // The environments: a desktop run, one without a session (ssh, cron), one
    // that names its session folder through a link, one with a temporary
    // folder of its own, one with no home.
    const QString sessione = dir.filePath("session"), temporanea = dir.filePath("tmp");
    ASSERT_TRUE(QDir().mkpath(sessione) && QDir().mkpath(temporanea));
    ASSERT_EQ(::chmod(QFile::encodeName(sessione).constData(), 0700), 0);
    ASSERT_EQ(::symlink("session", QFile::encodeName(dir.filePath("session-link")).constData()), 0);
    const auto ambiente = [&](std::size_t i) {
        const QByteArray s = QFile::encodeName(i == 2 ? dir.filePath("session-link") : sessione);
        if (i == 1) ::unsetenv("XDG_RUNTIME_DIR");
        else ::setenv("XDG_RUNTIME_DIR", s.constData(), 1);
        if (i == 3) {
            ::unsetenv("XDG_RUNTIME_DIR");
            ::setenv("TMPDIR", QFile::encodeName(temporanea).constData(), 1);
        }
        if (i == 4) ::unsetenv("HOME");
    };
    for (const Altrui& k : casi) {
        SCOPED_TRACE(k.nome);
        if (k.fifo && !root) {
            std::printf("%s is left out: it needs root to leave another user's FIFO\n", k.nome);
            continue;
        }
        QFile::remove(percorso());
        ::unlink(vecchio_nome.constData());
        scriviFile(percorso(), recordValido());
        ASSERT_EQ(::chmod(QFile::encodeName(percorso()).constData(), 0644), 0);
        if (k.fifo) {
            ASSERT_EQ(::mkfifo(vecchio_nome.constData(), 0666), 0);
            ASSERT_EQ(::lchown(vecchio_nome.constData(), 65534, 65534), 0);
        }
        std::optional<BloccoAltrui> lettura;
        if (k.lettore) {
            lettura.emplace(QFile::encodeName(percorso()), BloccoAltrui::Tipo::lettura,
                            root ? 65534 : static_cast<uid_t>(-1));
            ASSERT_TRUE(lettura->preso());
        }
        const int kGiri = k.ambienti ? 100 : 25;
        // The value of round g of each process's setting; round kGiri - 1 the last.
        const std::array<std::function<void(Stato&, int)>, 5> processi = {
            [](Stato& s, int g) { s.lingua = static_cast<std::int16_t>(1 + g % 5); },
            [](Stato& s, int g) { s.dati_utente[1] = QStringLiteral("round %1").arg(g); },
            [](Stato& s, int g) { s.sede_scelta = static_cast<std::int16_t>(g % 12); },
            [](Stato& s, int g) { s.subset_corrente = static_cast<std::int16_t>(g % 10); },
            [](Stato& s, int g) { s.unita_scelte[1] = static_cast<std::int16_t>(g % 4); },
        };
        int via[2];
        ASSERT_EQ(::pipe(via), 0);
        std::vector<pid_t> figli;
        for (const auto& cambia : processi) {
            const pid_t figlio = ::fork();
            if (figlio == 0) {
                ::alarm(120);  // saves held back for ever fail the case instead of the run
                ::close(via[1]);
                if (k.ambienti) ambiente(figli.size());
                Stato mio;
                mio.cartella_programma = dir.path();
                if (!leggi_default(mio)) std::_Exit(2);
                char via_libera = 0;
                if (::read(via[0], &via_libera, 1) != 0) std::_Exit(3);  // all start when the pipe closes
                // A save kept waiting too long by the others' writes nothing and
                // keeps its changes: they go with the next save, or at the end.
                Ostacolo ostacolo = Ostacolo::nessuno;
                for (int g = 0; g < kGiri; ++g) {
                    cambia(mio, g);
                    if (!salva_default(mio, nullptr, &ostacolo) && ostacolo != Ostacolo::occupato) std::_Exit(4);
                }
                while (!salva_default(mio, nullptr, &ostacolo))
                    if (ostacolo != Ostacolo::occupato) std::_Exit(5);
                std::_Exit(0);
            }
            ASSERT_GT(figlio, 0);
            figli.push_back(figlio);
        }
        ::close(via[0]);
        ::close(via[1]);
        for (const pid_t figlio : figli) {
            int stato_figlio = 0;
            ASSERT_EQ(::waitpid(figlio, &stato_figlio, 0), figlio);
            EXPECT_TRUE(WIFEXITED(stato_figlio) && WEXITSTATUS(stato_figlio) == 0);
        }
        const auto letto = avvia();
        Stato atteso;
        for (const auto& cambia : processi) cambia(atteso, kGiri - 1);
        EXPECT_EQ(letto->lingua, atteso.lingua);
        EXPECT_EQ(letto->dati_utente[1].trimmed().toStdString(), atteso.dati_utente[1].toStdString());
        EXPECT_EQ(letto->sede_scelta, atteso.sede_scelta);
        EXPECT_EQ(letto->subset_corrente, atteso.subset_corrente);
        EXPECT_EQ(letto->unita_scelte[1], atteso.unita_scelte[1]);
        EXPECT_EQ(QDir(dir.path()).entryList({"orv_def.ini.*"}, QDir::Files | QDir::Hidden).size(), 0);
    }
    ::unlink(vecchio_nome.constData());
}

// The users of one installation who share the settings through their group
// keep them: a save gives the new file the old file's group.
TEST_F(SharedSettingsFile, TheGroupOfTheFileIsKept) {
    // Root may give any group; a user only one he belongs to.
    gid_t gruppo = 4242;
    if (::geteuid() != 0) {
        std::vector<gid_t> gruppi(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        const int n = ::getgroups(static_cast<int>(gruppi.size()), gruppi.data());
        const auto altro = std::find_if(gruppi.begin(), gruppi.begin() + std::max(n, 0),
                                        [](gid_t g) { return g != ::getegid(); });
        if (altro == gruppi.begin() + std::max(n, 0))
            GTEST_SKIP() << "the user belongs to no group besides his own, so none can be given to the file";
        gruppo = *altro;
    }
    const QByteArray nome = QFile::encodeName(percorso());
    scriviFile(percorso(), recordValido());
    ASSERT_EQ(::chown(nome.constData(), static_cast<uid_t>(-1), gruppo), 0);
    ASSERT_EQ(::chmod(nome.constData(), 0660), 0);
    struct stat prima {};
    ASSERT_EQ(::stat(nome.constData(), &prima), 0);
    const auto run = avvia();
    run->sede_scelta = 5;
    ASSERT_TRUE(salva_default(*run));
    struct stat dopo {};
    ASSERT_EQ(::stat(nome.constData(), &dopo), 0);
    EXPECT_NE(dopo.st_ino, prima.st_ino);
    EXPECT_EQ(dopo.st_gid, gruppo);
    EXPECT_EQ(dopo.st_mode & 07777, 0660u);
    EXPECT_EQ(cambiate(), std::vector<std::string>{"branch office"});
}

// Another user's saves (root runs them as the user nobody in a child process):
// the mode bits of his class decide whether he may replace the file, and the
// file keeps its group only where he belongs to it; elsewhere the new file
// has his own group, as before.
TEST_F(SharedSettingsFile, AnotherUserKeepsTheGroupWhereHeBelongsToIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to save as another user of chosen groups";
    constexpr uid_t kAltro = 65534;
    constexpr gid_t kGruppoAltro = 65534;
    constexpr gid_t kCondiviso = 4242;
    struct Caso {
        const char* nome;
        mode_t modo;
        bool membro;
        bool salvato;
        gid_t gruppo;  // of the file after the save
    };
    const Caso casi[] = {
        {"a member, the file writable by the group", 0660, true, true, kCondiviso},
        {"no member, the file writable by all", 0666, false, true, kGruppoAltro},
        {"a member, the file read-only for the group", 0640, true, false, kCondiviso},
        {"no member, the file read-only for the others", 0664, false, false, kCondiviso},
    };
    const QByteArray nome = QFile::encodeName(percorso());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        QFile::remove(percorso());
        scriviFile(percorso(), recordValido());
        ASSERT_EQ(::chown(nome.constData(), 0, kCondiviso), 0);
        ASSERT_EQ(::chmod(nome.constData(), k.modo), 0);
        struct stat prima {};
        ASSERT_EQ(::stat(nome.constData(), &prima), 0);
        const pid_t figlio = ::fork();
        if (figlio == 0) {
            const gid_t gruppi[] = {kCondiviso};
            if (!fixture::sessioneDi(dir.path().toStdString(), kAltro) || ::setgroups(k.membro ? 1 : 0, gruppi) != 0 ||
                ::setgid(kGruppoAltro) != 0 || ::setuid(kAltro) != 0)
                std::_Exit(2);
            Stato suo;
            suo.cartella_programma = dir.path();
            if (!leggi_default(suo)) std::_Exit(3);
            suo.sede_scelta = 5;
            Ostacolo ostacolo = Ostacolo::nessuno;
            const bool salvato = salva_default(suo, nullptr, &ostacolo);
            std::_Exit(salvato ? 0 : ostacolo == Ostacolo::sola_lettura ? 10 : 11);
        }
        ASSERT_GT(figlio, 0);
        int stato_figlio = 0;
        ASSERT_EQ(::waitpid(figlio, &stato_figlio, 0), figlio);
        ASSERT_TRUE(WIFEXITED(stato_figlio));
        EXPECT_EQ(WEXITSTATUS(stato_figlio), k.salvato ? 0 : 10);
        struct stat dopo {};
        ASSERT_EQ(::stat(nome.constData(), &dopo), 0);
        EXPECT_EQ(dopo.st_ino == prima.st_ino, !k.salvato);
        EXPECT_EQ(dopo.st_uid, k.salvato ? kAltro : 0);
        EXPECT_EQ(dopo.st_gid, k.gruppo);
        EXPECT_EQ(dopo.st_mode & 07777, k.modo);
        EXPECT_EQ(cambiate(), k.salvato ? std::vector<std::string>{"branch office"} : std::vector<std::string>{});
    }
}

// A settings file of the user's with a second name, in a folder that
// others may write: the new file is no more open than the old one was.
TEST_F(SettingsFile, AFileWithASecondNameWhereOthersWriteGainsNoRight) {
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    scriviFile(percorso(), recordValido());
    const QByteArray copia = QFile::encodeName(dir.filePath(QStringLiteral("orv_def-copy.ini")));
    for (const mode_t modo : {0600, 0640}) {
        SCOPED_TRACE(modo);
        ::unlink(copia.constData());
        ASSERT_EQ(::link(QFile::encodeName(percorso()).constData(), copia.constData()), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(percorso()).constData(), modo), 0);
        s->lingua = s->lingua == 3 ? 4 : 3;
        ASSERT_TRUE(salva_default(*s));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(percorso()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777 & ~modo, 0u) << std::oct << (st.st_mode & 0777);
    }
}

// A file that is replaced keeps its ACL, and gains none: the new file of a
// save in a folder whose default ACL it would take gets none where the old
// file had none.
TEST_F(SettingsFile, AReplacedFileKeepsItsAcl) {
    const QByteArray mio = acl({{ACL_USER_OBJ, kRW}, {ACL_USER, kRW, 65534}, {ACL_GROUP_OBJ, ACL_READ}, {ACL_MASK, kRW},
                                {ACL_OTHER, 0}});
    struct Caso {
        const char* nome;
        bool acl_del_file;  // else the folder has a default ACL and the file none
    };
    for (const Caso& k : {Caso{"the file's own ACL", true}, Caso{"the folder's default ACL, the file none", false}}) {
        SCOPED_TRACE(k.nome);
        QTemporaryDir cartella;
        ASSERT_TRUE(cartella.isValid());
        s->cartella_programma = cartella.path();
        const QString file = percorso_default(*s);
        if (!k.acl_del_file && !fixture::imposta_acl(cartella.path(), mio, kAclPredefinito))
            GTEST_SKIP() << "the file system keeps no ACLs: " << std::strerror(errno);
        scriviFile(file, recordValido());
        if (k.acl_del_file) {
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
            if (!fixture::imposta_acl(file, mio)) GTEST_SKIP() << "the file system keeps no ACLs: " << std::strerror(errno);
        } else {
            ASSERT_EQ(::removexattr(QFile::encodeName(file).constData(), kAclAccesso), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
        }
        struct stat prima {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &prima), 0);
        const QByteArray acl_prima = fixture::acl_di(file);
        ASSERT_EQ(acl_prima.isEmpty(), !k.acl_del_file);

        ASSERT_TRUE(leggi_default(*s));
        s->sede_scelta = 5;
        ASSERT_TRUE(salva_default(*s));
        struct stat dopo {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &dopo), 0);
        EXPECT_NE(dopo.st_ino, prima.st_ino);
        EXPECT_EQ(dopo.st_mode & 07777, prima.st_mode & 07777);
        EXPECT_EQ(fixture::acl_di(file).toHex(), acl_prima.toHex());
        EXPECT_EQ(intero(leggiFile(file), 802), 5);
    }
}

// A new settings file gets the rights of any file the user makes in its
// folder: the folder's default ACL, where it has one, in place of the umask
// (here one that gives others nothing, so 0640 and the ACL's mask cut to
// what 0644 leaves the group class), the umask elsewhere, and the folder's
// group where it is set-group-ID. A file the test makes there itself shows
// the same.
TEST_F(SettingsFile, ANewFileGetsTheRightsOfAnyNewFileInItsFolder) {
    const QByteArray predefinita = acl({{ACL_USER_OBJ, kRW}, {ACL_USER, kRW, 65534}, {ACL_GROUP_OBJ, ACL_READ},
                                        {ACL_MASK, kRW}, {ACL_OTHER, 0}});
    const QByteArray data = acl({{ACL_USER_OBJ, kRW}, {ACL_USER, kRW, 65534}, {ACL_GROUP_OBJ, ACL_READ},
                                 {ACL_MASK, ACL_READ}, {ACL_OTHER, 0}});
    const mode_t maschera = ::umask(022);
    ::umask(maschera);
    constexpr gid_t kAltroGruppo = 65534;
    struct Caso {
        const char* nome;
        bool acl_predefinita;
        bool set_group_id;  // of another group (as root)
        mode_t modo;
        QByteArray acl;
    };
    const Caso casi[] = {
        {"the folder's default ACL", true, false, 0640, data},
        {"no default ACL: the umask", false, false, 0644 & ~maschera, {}},
        {"a set-group-ID folder of another group", false, true, 0644 & ~maschera, {}},
        {"a set-group-ID folder of another group with a default ACL", true, true, 0640, data},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        // Only root gives a folder a group he is no member of.
        if (k.set_group_id && ::geteuid() != 0) continue;
        QTemporaryDir cartella;
        ASSERT_TRUE(cartella.isValid());
        const QByteArray c = QFile::encodeName(cartella.path());
        if (k.set_group_id) {
            ASSERT_EQ(::chown(c.constData(), static_cast<uid_t>(-1), kAltroGruppo), 0) << std::strerror(errno);
            ASSERT_EQ(::chmod(c.constData(), 02755), 0);
        }
        if (k.acl_predefinita && !fixture::imposta_acl(cartella.path(), predefinita, kAclPredefinito))
            GTEST_SKIP() << "the file system keeps no ACLs: " << std::strerror(errno);
        s->cartella_programma = cartella.path();
        const QString file = percorso_default(*s);
        s->sede_scelta = 3;
        ASSERT_TRUE(salva_default(*s));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, k.modo) << std::oct << (st.st_mode & 07777);
        EXPECT_EQ(fixture::acl_di(file).toHex().toStdString(), k.acl.toHex().toStdString());
        EXPECT_EQ(st.st_gid, k.set_group_id ? kAltroGruppo : ::getegid());
        EXPECT_EQ(intero(leggiFile(file), 802), 3);
        // Any file made there.
        const QString qualsiasi = cartella.filePath(QStringLiteral("any"));
        const int fd = ::open(QFile::encodeName(qualsiasi).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        ::close(fd);
        struct stat st_qualsiasi {};
        ASSERT_EQ(::stat(QFile::encodeName(qualsiasi).constData(), &st_qualsiasi), 0);
        EXPECT_EQ(st.st_mode & 07777, st_qualsiasi.st_mode & 07777);
        EXPECT_EQ(st.st_gid, st_qualsiasi.st_gid);
        EXPECT_EQ(fixture::acl_di(file).toHex().toStdString(), fixture::acl_di(qualsiasi).toHex().toStdString());
    }
}

// A file system that keeps no modes (a FAT volume: fchmod refused) or no
// extended attributes (no ACL to give the new file) takes the new file as it
// can: the save goes through. So does the first save where the file system
// makes no hard links (FAT, exFAT, many network folders), also where it
// renames nothing without replacing. For real on a ramfs (no extended
// attributes), as root; everywhere with the system made to refuse those
// calls in a child.
TEST_F(SettingsFile, AModeOrAclTheFileSystemCannotKeepDoesNotFailTheSave) {
    const QByteArray mio = acl({{ACL_USER_OBJ, kRW}, {ACL_USER, kRW, 65534}, {ACL_GROUP_OBJ, ACL_READ}, {ACL_MASK, kRW},
                                {ACL_OTHER, 0}});
    struct Rifiuto {
        std::vector<long> chiamate;
        int errore;
    };
    const Rifiuto senza_link{{SYS_link, SYS_linkat}, EPERM};
    const Rifiuto senza_modi{{SYS_fchmod, SYS_fchmodat}, EPERM};
    const Rifiuto senza_attributi{{SYS_fsetxattr, SYS_fremovexattr, SYS_setxattr, SYS_removexattr}, EOPNOTSUPP};
    struct Caso {
        const char* nome;
        bool ramfs;                    // the folder a ramfs of its own
        std::vector<Rifiuto> rifiuti;  // in the child
        bool con_acl;                  // the file has an ACL to keep
        bool primo;                    // no settings file yet
    };
    const Caso casi[] = {
        {"a ramfs, which keeps no extended attributes", true, {}, false, false},
        {"fchmod refused, as a FAT volume refuses it", false, {senza_modi}, false, false},
        {"fchmod not supported", false, {{{SYS_fchmod, SYS_fchmodat}, EOPNOTSUPP}}, false, false},
        {"no extended attributes for the new file's ACL", false, {{{SYS_fsetxattr}, EOPNOTSUPP}}, true, false},
        {"a FAT folder: no hard links, no modes, no extended attributes; a first save", false,
         {senza_link, senza_modi, senza_attributi}, false, true},
        {"a FAT folder; a save over a file", false, {senza_link, senza_modi, senza_attributi}, false, false},
        {"a network folder: no hard links, no renameat2; a first save", false,
         {senza_link, {{SYS_renameat2}, EINVAL}}, false, true},
        {"no hard links, renameat2 unknown; a first save", false, {senza_link, {{SYS_renameat2}, ENOSYS}}, false, true},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        QTemporaryDir cartella;
        ASSERT_TRUE(cartella.isValid());
        const QByteArray punto = QFile::encodeName(cartella.path());
        if (k.ramfs && (::geteuid() != 0 || ::mount("ramfs", punto.constData(), "ramfs", 0, nullptr) != 0)) {
            std::printf("%s is left out: it needs root to mount a ramfs\n", k.nome);
            continue;
        }
        s->cartella_programma = cartella.path();
        const QString file = percorso_default(*s);
        if (!k.primo) {
            scriviFile(file, recordValido());
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
            ASSERT_TRUE(leggi_default(*s));
        }
        if (k.con_acl && !fixture::imposta_acl(file, mio)) {
            if (k.ramfs) ::umount(punto.constData());
            std::printf("%s is left out: the file system keeps no ACLs: %s\n", k.nome, std::strerror(errno));
            continue;
        }
        const int esito = nelFiglio([&] {
            for (const Rifiuto& r : k.rifiuti)
                if (!rifiutaChiamate(r.chiamate, r.errore)) return kNonPreparabile;
            s->lingua = 4;
            QString errore;
            if (!salva_default(*s, &errore)) {
                std::printf("%s\n", errore.toLocal8Bit().constData());
                std::fflush(stdout);
                return 1;
            }
            return 0;
        });
        if (esito == kNonPreparabile) {
            std::printf("%s is left out: the system's calls cannot be filtered here\n", k.nome);
        } else {
            EXPECT_EQ(esito, 0) << "the save failed";
            EXPECT_EQ(leggiFile(file).left(2), QByteArray("\x04\x00", 2));
            struct stat st {};
            EXPECT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(QDir(cartella.path()).entryList({"orv_def.ini.*"}, QDir::Files | QDir::Hidden).size(), 0);
            // A later start reads what was saved.
            Stato letto;
            letto.cartella_programma = cartella.path();
            EXPECT_TRUE(leggi_default(letto));
            EXPECT_EQ(letto.lingua, 4);
        }
        if (k.ramfs) ::umount(punto.constData());
    }
}

// A file put where its name is free never replaces what took the name
// first: a file, a link (the file it leads to stays as it was), a link that
// leads nowhere (no file is made where it leads). Where the file system
// refuses hard links (FAT, exFAT, many network folders) the file is renamed
// there only while the name is free, and where that is refused too it is
// made under the name by an exclusive open and written there: each way puts
// the whole file, with its mode, under the name and leaves no other name
// behind. The system's calls are refused in a child, as such file systems
// refuse them.
TEST(PlaceWhereFree, NeverReplacesWhatTookTheName) {
    struct Rifiuto {
        const char* nome;
        std::vector<long> chiamate;
        int errore;
        std::vector<long> anche;  // refused with errore_anche
        int errore_anche;
    };
    const Rifiuto rifiuti[] = {
        {"an ordinary file system", {}, 0, {}, 0},
        {"hard links refused", {SYS_link, SYS_linkat}, EPERM, {}, 0},
        {"hard links refused, no rename without replacing", {SYS_link, SYS_linkat}, EPERM, {SYS_renameat2}, EINVAL},
        {"hard links refused, no renameat2 call", {SYS_link, SYS_linkat}, EPERM, {SYS_renameat2}, ENOSYS},
        {"hard links not supported, nor renameat2's flags", {SYS_link, SYS_linkat}, EOPNOTSUPP, {SYS_renameat2},
         EOPNOTSUPP},
    };
    enum class Nome { libero, file, link, link_vuoto };
    const std::pair<Nome, const char*> nomi[] = {
        {Nome::libero, "the name free"},
        {Nome::file, "a file there"},
        {Nome::link, "a link to a file there"},
        {Nome::link_vuoto, "a link that leads nowhere there"},
    };
    for (const Rifiuto& r : rifiuti)
        for (const auto& [nome, descrizione] : nomi)
            for (const bool senza_nome : {false, true}) {
                SCOPED_TRACE(std::string(r.nome) + ", " + descrizione +
                             (senza_nome ? ", a file without a name" : ", a file with a temporary name"));
                QTemporaryDir cartella;
                ASSERT_TRUE(cartella.isValid());
                const QByteArray c = QFile::encodeName(cartella.path());
                const QByteArray bersaglio = c + "/target";
                const QByteArray altro = c + "/other";
                const QByteArray altrove = c + "/elsewhere";
                if (nome == Nome::file || nome == Nome::link) scriviFile(QFile::decodeName(altro), "theirs");
                const int posto = nome == Nome::file        ? ::rename(altro.constData(), bersaglio.constData())
                                  : nome == Nome::link       ? ::symlink("other", bersaglio.constData())
                                  : nome == Nome::link_vuoto ? ::symlink("elsewhere", bersaglio.constData())
                                                             : 0;
                ASSERT_EQ(posto, 0);
                struct stat prima {};
                ASSERT_TRUE(nome == Nome::libero || ::lstat(bersaglio.constData(), &prima) == 0);
                const int esito = nelFiglio([&] {
                    if (!r.chiamate.empty() && !rifiutaChiamate(r.chiamate, r.errore)) return kNonPreparabile;
                    if (!r.anche.empty() && !rifiutaChiamate(r.anche, r.errore_anche)) return kNonPreparabile;
                    const platform::Descriptor d(::open(c.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
                    platform::ReplacementFile f;
                    using N = platform::ReplacementFile::Naming;
                    if (!f.create(d.get(), ".target.", ".t-", 0600, senza_nome ? N::atTheEnd : N::atOnce)) return 10;
                    if (!f.setPermissions(0640) || !f.writeAll("mine") || !f.sync()) return 11;
                    const platform::ReplacementFile::Outcome esito = f.placeWhereFree("target");
                    const int numero = errno;
                    if (esito == platform::ReplacementFile::Outcome::replaced) return 0;
                    if (esito != platform::ReplacementFile::Outcome::failed) return 13;
                    std::printf("not placed: %s\n", std::strerror(numero));
                    std::fflush(stdout);
                    return numero == EEXIST ? 1 : 12;
                });
                if (esito == kNonPreparabile) {
                    std::printf("%s is left out: the system's calls cannot be filtered here\n", r.nome);
                    continue;
                }
                EXPECT_EQ(esito, nome == Nome::libero ? 0 : 1) << "0: placed; 1: the name taken; 1x: failed";
                struct stat dopo {};
                if (::lstat(bersaglio.constData(), &dopo) != 0) {
                    ADD_FAILURE() << "nothing under the name";
                    continue;
                }
                if (nome == Nome::libero) {
                    EXPECT_TRUE(S_ISREG(dopo.st_mode));
                    EXPECT_EQ(dopo.st_mode & 07777, 0640u);
                    EXPECT_EQ(leggiFile(QFile::decodeName(bersaglio)), "mine");
                } else {
                    EXPECT_TRUE(platform::sameFile(dopo, prima));
                    EXPECT_EQ(dopo.st_mode, prima.st_mode);
                }
                if (nome == Nome::file) {
                    EXPECT_EQ(leggiFile(QFile::decodeName(bersaglio)), "theirs");
                }
                if (nome == Nome::link) {
                    EXPECT_EQ(leggiFile(QFile::decodeName(altro)), "theirs");
                }
                EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(altrove)));
                // Nothing else in the folder: no temporary name left.
                QStringList attese{"target"};
                if (nome == Nome::link) attese << "other";
                QStringList trovate = QDir(cartella.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                                      QDir::NoDotAndDotDot);
                trovate.sort();
                attese.sort();
                EXPECT_EQ(trovate, attese);
            }
}

// Where users other than this one may write the folder (another owner, the
// group, everyone, with or without the sticky bit), a link in the settings
// file's place, or one it leads through, is followed only when it is the
// user's own or root's: another user's is neither read at start nor replaced
// by a save, which names it; the file it leads to (the user's private one)
// and the link stay as they were. Where only the user may write the folder,
// a link there is followed: the save replaces the file it leads to, with
// that file's rights, and the link stays. Root plants the links as the user
// nobody.
TEST_F(SettingsFile, AnotherUsersLinkInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a link that belongs to another user";
    constexpr uid_t kAltro = 65534;
    constexpr gid_t kSquadra = 4242;
    struct Caso {
        const char* nome;
        mode_t cartella;
        uid_t proprietario_cartella;
        gid_t gruppo_cartella;
        uid_t proprietario_link;
        bool attraverso;  // the settings name is the user's own link to another's link beside it
        bool seguito;
    };
    const Caso casi[] = {
        {"another's link, a folder everyone may write", 0777, 0, 0, kAltro, false, false},
        {"another's link, a sticky folder everyone may write", 01777, 0, 0, kAltro, false, false},
        {"another's link, a folder the group may write", 0775, 0, 0, kAltro, false, false},
        {"another's link, a team's folder", 02775, 0, kSquadra, kAltro, false, false},
        {"another's link, a team's sticky folder", 01775, 0, kSquadra, kAltro, false, false},
        {"another's link, a folder of his own", 0755, kAltro, 0, kAltro, false, false},
        {"the user's own link through another's", 0777, 0, 0, kAltro, true, false},
        {"another's link, a folder only the user may write", 0755, 0, 0, kAltro, false, true},
        {"the user's own link, a folder everyone may write", 0777, 0, 0, 0, false, true},
    };
    QTemporaryDir altrove;
    ASSERT_TRUE(altrove.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(altrove.path()).constData(), 0700), 0);
    const QString bersaglio = altrove.filePath("elsewhere.ini");
    QByteArray privato = recordValido();
    scriviIntero(privato, 0, 3);  // German: a language the run would take on
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        QTemporaryDir cartella;
        ASSERT_TRUE(cartella.isValid());
        const QByteArray c = QFile::encodeName(cartella.path());
        ASSERT_EQ(::chown(c.constData(), k.proprietario_cartella, k.gruppo_cartella), 0);
        ASSERT_EQ(::chmod(c.constData(), k.cartella), 0);
        s->cartella_programma = cartella.path();
        const QByteArray file = QFile::encodeName(percorso_default(*s));
        const QByteArray altrui = k.attraverso ? c + "/theirs.ini" : file;
        scriviFile(bersaglio, privato);
        ASSERT_EQ(::chmod(QFile::encodeName(bersaglio).constData(), 0600), 0);
        ASSERT_EQ(::symlink(QFile::encodeName(bersaglio).constData(), altrui.constData()), 0);
        ASSERT_EQ(::lchown(altrui.constData(), k.proprietario_link, k.proprietario_link), 0);
        if (k.attraverso) {
            ASSERT_EQ(::symlink("theirs.ini", file.constData()), 0);
        }
        struct stat prima {};
        ASSERT_EQ(::stat(QFile::encodeName(bersaglio).constData(), &prima), 0);

        s->lingua = 4;
        int numero = 0;
        EXPECT_EQ(leggi_default(*s, nullptr, nullptr, &numero), k.seguito);
        EXPECT_EQ(s->lingua, k.seguito ? 3 : 4);
        if (!k.seguito) {
            EXPECT_EQ(numero, EACCES);
        }

        s->lingua = 4;
        Ostacolo ostacolo = Ostacolo::errore;
        QString errore;
        EXPECT_EQ(salva_default(*s, &errore, &ostacolo), k.seguito);
        EXPECT_EQ(ostacolo, k.seguito ? Ostacolo::nessuno : Ostacolo::link_altrui);
        if (k.seguito) {
            EXPECT_EQ(leggiFile(bersaglio).left(2), QByteArray("\x04\x00", 2));
        } else {
            EXPECT_EQ(leggiFile(bersaglio), privato);
        }
        struct stat dopo {};
        ASSERT_EQ(::stat(QFile::encodeName(bersaglio).constData(), &dopo), 0);
        EXPECT_EQ(dopo.st_mode, prima.st_mode);
        struct stat voce {};
        ASSERT_EQ(::lstat(file.constData(), &voce), 0);
        EXPECT_TRUE(S_ISLNK(voce.st_mode));
        if (!k.seguito) {
            EXPECT_EQ(errore, QDir::toNativeSeparators(QFile::decodeName(altrui)));
        }
        ::chmod(c.constData(), 0700);
    }
}

// The settings name may be the user's own link: a save replaces the file it
// leads to, in that file's folder, with that file's rights, and the link
// keeps leading there (through other links, folders reached through a link,
// another folder). A link that leads to no regular file (nowhere, a folder,
// a FIFO) is refused and everything stays as it was: no file is made where
// a link leads, what it leads to is neither replaced nor opened. Nothing is
// left behind.
TEST_F(SettingsFile, ASaveThroughTheUsersOwnLinkKeepsTheLink) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<const char*, const char*>> link;  // name -> where it leads, in the folder
        const char* file;     // the file the settings name leads to, relative to the folder; none: refused
        const char* nulla;    // refused: what the link leads to, relative to the folder
        int errore;           // refused: the system's reason (0: no regular file)
    };
    const Caso casi[] = {
        {"a link beside it", {{"orv_def.ini", "other.ini"}}, "other.ini", nullptr, 0},
        {"a link to another folder", {{"orv_def.ini", "elsewhere/other.ini"}}, "elsewhere/other.ini", nullptr, 0},
        {"a link to a link", {{"orv_def.ini", "a.ini"}, {"a.ini", "elsewhere/b.ini"}}, "elsewhere/b.ini", nullptr, 0},
        {"a link through a folder's link", {{"orv_def.ini", "there/other.ini"}, {"there", "elsewhere"}},
         "elsewhere/other.ini", nullptr, 0},
        {"a link that leads nowhere", {{"orv_def.ini", "elsewhere/gone.ini"}}, nullptr, "elsewhere/gone.ini", ENOENT},
        {"a link to a folder", {{"orv_def.ini", "elsewhere"}}, nullptr, "elsewhere", EISDIR},
        {"a link to a FIFO", {{"orv_def.ini", "elsewhere/fifo"}}, nullptr, "elsewhere/fifo", 0},
    };
    QByteArray vecchio = recordValido();
    vecchio.replace(2, 4, "Kept");
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        QTemporaryDir cartella;
        ASSERT_TRUE(cartella.isValid());
        const QDir c(cartella.path());
        ASSERT_TRUE(c.mkdir("elsewhere"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(c.filePath("elsewhere/fifo")).constData(), 0600), 0);
        for (const auto& [nome, dove] : k.link)
            ASSERT_EQ(::symlink(dove, QFile::encodeName(c.filePath(nome)).constData()), 0);
        if (k.file) {
            scriviFile(c.filePath(k.file), vecchio + QByteArray(78, '\0') + "tail");
            ASSERT_EQ(::chmod(QFile::encodeName(c.filePath(k.file)).constData(), 0640), 0);
        }
        const auto voci = [&] {
            QStringList tutte;
            for (const QString& sotto : {QString("."), QString("elsewhere")})
                for (const QString& n :
                     QDir(c.filePath(sotto)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                    tutte << QDir::cleanPath(sotto + '/' + n);
            tutte.sort();
            return tutte;
        };
        QStringList prima = voci();
        auto run = std::make_unique<Stato>();
        run->cartella_programma = cartella.path();
        if (k.file) {
            ASSERT_TRUE(leggi_default(*run));
        }
        run->lingua = 4;
        QString errore;
        Ostacolo ostacolo = Ostacolo::nessuno;
        EXPECT_EQ(salva_default(*run, &errore, &ostacolo), k.file != nullptr) << errore.toStdString();
        for (const auto& [nome, dove] : k.link) {
            EXPECT_EQ(QFileInfo(c.filePath(nome)).symLinkTarget(), QFileInfo(c.filePath(dove)).absoluteFilePath()) << nome;
        }
        if (k.file) {
            const QByteArray scritto = leggiFile(c.filePath(k.file));
            EXPECT_EQ(scritto.left(2), QByteArray("\x04\x00", 2));
            EXPECT_EQ(scritto.mid(2, 4), "Kept");
            EXPECT_TRUE(scritto.endsWith("tail"));
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(c.filePath(k.file)).constData(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_mode & 07777, 0640u);
            Stato letto;
            letto.cartella_programma = cartella.path();
            ASSERT_TRUE(leggi_default(letto));
            EXPECT_EQ(letto.lingua, 4);
        } else {
            EXPECT_EQ(ostacolo, Ostacolo::errore);
            const QString perche = k.errore != 0 ? QString::fromLocal8Bit(std::strerror(k.errore))
                                                  : QStringLiteral("it is not a regular file");
            EXPECT_EQ(errore, QDir::toNativeSeparators(c.filePath(k.nulla)) + QStringLiteral(": ") + perche);
        }
        EXPECT_EQ(voci(), prima);
    }
}

// What keeps a save from writing is named, nothing is written and the
// settings stay for a later save: a read-only mount counts as a file made
// read-only (the root's, in a mount namespace of a child's own), a folder
// the user may not write as such (another user's where the test runs as
// root), each with the settings file there and without one yet.
TEST_F(SettingsFile, WhatKeepsASaveFromWritingIsNamed) {
    struct Caso {
        const char* nome;
        std::function<bool(const QByteArray& cartella)> prepara;  // in the child; false: not possible here
        Ostacolo atteso;
        int errore;
    };
    const Caso casi[] = {
        {"a read-only mount",
         [](const QByteArray& c) {
             return ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
                    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                    ::mount(c.constData(), c.constData(), nullptr, MS_BIND, nullptr) == 0 &&
                    ::mount(nullptr, c.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
         },
         Ostacolo::sola_lettura, EROFS},
        {"a folder the user may not write",
         [](const QByteArray& c) {
             return ::chmod(c.constData(), 0555) == 0 &&
                    (::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0));
         },
         Ostacolo::cartella_protetta, EACCES},
    };
    for (const Caso& k : casi)
        for (const bool c_e : {true, false}) {
            SCOPED_TRACE(std::string(k.nome) + (c_e ? ", the file there" : ", no file yet"));
            QTemporaryDir cartella;
            ASSERT_TRUE(cartella.isValid());
            ASSERT_EQ(::chmod(QFile::encodeName(cartella.path()).constData(), 0755), 0);
            s->cartella_programma = cartella.path();
            const QString file = percorso_default(*s);
            if (c_e) {
                scriviFile(file, recordValido());
                ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0666), 0);
            }
            const int esito = nelFiglio([&] {
                if (!k.prepara(QFile::encodeName(cartella.path()))) return kNonPreparabile;
                Stato run;
                run.cartella_programma = cartella.path();
                if (c_e && !leggi_default(run)) return 1;
                run.lingua = 4;
                QString errore;
                Ostacolo ostacolo = Ostacolo::nessuno;
                if (salva_default(run, &errore, &ostacolo)) return 2;
                if (ostacolo != k.atteso) return 10 + static_cast<int>(ostacolo);
                if (errore != QString::fromLocal8Bit(std::strerror(k.errore))) return 3;
                return 0;
            });
            ::chmod(QFile::encodeName(cartella.path()).constData(), 0755);
            if (esito == kNonPreparabile) {
                std::printf("%s is left out: it needs root and mounts of its own\n", k.nome);
                continue;
            }
            EXPECT_EQ(esito, 0) << "2: saved; 1x: the obstacle named x; 3: another reason";
            EXPECT_EQ(leggiFile(file), c_e ? recordValido() : QByteArray());
            EXPECT_EQ(QDir(cartella.path()).entryList({"orv_def.ini.*"}, QDir::Files | QDir::Hidden).size(), 0);
        }
}

// The saves of the user's runs never write without their turn. While another
// process holds it (its save under way), a save writes nothing, says why and
// keeps its changes, however many; once the lock is free the next save of
// each run writes them, and no run's change is lost.
TEST_F(SharedSettingsFile, ASaveNeverWritesWithoutTheLock) {
    scriviFile(percorso(), recordValido());
    const auto a = avvia();
    const auto b = avvia();
    BloccoAltrui custode(QFile::encodeName(dettaglio::file_turni(*a)), BloccoAltrui::Tipo::turno);
    ASSERT_TRUE(custode.preso());
    struct stat prima {};
    ASSERT_EQ(::stat(QFile::encodeName(percorso()).constData(), &prima), 0);

    a->lingua = 4;
    b->sede_scelta = 5;
    for (Stato* run : {a.get(), b.get(), a.get()}) {
        Ostacolo ostacolo = Ostacolo::nessuno;
        EXPECT_FALSE(salva_default(*run, nullptr, &ostacolo));
        EXPECT_EQ(ostacolo, Ostacolo::occupato);
        a->subset_corrente = 3;  // a further change while the first waits
    }
    EXPECT_EQ(leggiFile(percorso()), recordValido());
    struct stat durante {};
    ASSERT_EQ(::stat(QFile::encodeName(percorso()).constData(), &durante), 0);
    EXPECT_EQ(durante.st_ino, prima.st_ino);
    EXPECT_EQ(QDir(dir.path()).entryList({"orv_def.ini.*"}, QDir::Files | QDir::Hidden).size(), 0);

    custode.rilascia();
    ASSERT_TRUE(salva_default(*b));
    ASSERT_TRUE(salva_default(*a));
    std::vector<std::string> trovate = cambiate();
    std::sort(trovate.begin(), trovate.end());
    EXPECT_EQ(trovate, (std::vector<std::string>{"branch office", "language", "product subset"}));
}

// Anyone who may read the settings file and its folder can take every lock
// that a descriptor open for reading takes: a flock of the folder or of the
// file, exclusive or shared, a read lock of the file, of the process's kind
// or of an open file description's. None of them holds a save back, nor
// switches the saves' turns off: while one save is in the middle of its
// write, another save waits its turn (writes nothing and says so), and goes
// through at once once the first has ended; neither loses what the other
// saved. Nothing but the settings file is made in its folder. Root runs the
// reader as the user nobody. A read lock of the file itself, which none of
// the user's runs takes, keeps the saves from the file's own lock (waited
// for only a moment): they take their private turns alone, and say so.
TEST_F(SharedSettingsFile, AReaderCannotHoldTheSavesNorSwitchTheirTurnsOff) {
    const uid_t lettore = ::geteuid() == 0 ? 65534 : static_cast<uid_t>(-1);
    using T = BloccoAltrui::Tipo;
    struct Caso {
        const char* nome;
        const char* dove;  // relative to the folder
        T tipo;
    };
    const Caso casi[] = {
        {"an exclusive flock of the folder", ".", T::esclusivo},
        {"an exclusive flock of the file", "orv_def.ini", T::esclusivo},
        {"a shared flock of the file", "orv_def.ini", T::condiviso},
        {"a process's read lock of the file", "orv_def.ini", T::lettura_processo},
        {"an open file description's read lock of the file", "orv_def.ini", T::lettura},
    };
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        QFile::remove(percorso());
        scriviFile(percorso(), recordValido());
        ASSERT_EQ(::chmod(QFile::encodeName(percorso()).constData(), 0644), 0);
        auto primo = avvia();
        primo->subset_corrente = 3;
        ASSERT_TRUE(salva_default(*primo));

        BloccoAltrui blocco(QFile::encodeName(dir.filePath(k.dove)), k.tipo, lettore);
        ASSERT_TRUE(blocco.preso());
        dueSalvataggiInsieme({"language", "branch office", "product subset"});
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"orv_def.ini"});
        // A read lock of the file itself keeps the saves from its lock,
        // which all the user's runs share whatever their home: they take
        // their private turns alone and say why.
        // (The saves replaced the file: the lock is taken on the new one.)
        const bool sul_file = k.tipo == T::lettura || k.tipo == T::lettura_processo;
        std::optional<BloccoAltrui> di_nuovo;
        if (sul_file) {
            di_nuovo.emplace(QFile::encodeName(percorso()), k.tipo, lettore);
            ASSERT_TRUE(di_nuovo->preso());
        }
        auto terzo = avvia();
        carica_testi(2, QString(), terzo->testi);
        terzo->subset_corrente = 4;
        EXPECT_TRUE(salva_default(*terzo));
        EXPECT_EQ(terzo->impostazioni_senza_turni.contains(QStringLiteral("another program holds a read lock on ") +
                                                           percorso()),
                  sul_file)
            << terzo->impostazioni_senza_turni.toStdString();
    }
}

// Another user who may make files in the settings file's folder and read the
// file (root's folder open to all, sticky; a team's folder; a folder opened
// to him by an ACL) leaves anything at the name earlier versions gave the
// saves' lock file, .orv_def.ini.lock, before the user saves there, and holds
// a reader's lock on the settings file all the while; or he keeps a locked
// descriptor of the user's lock file that an earlier version made there when
// anyone could open it. None of it holds the user's saves back: five saves in
// a row all land, the file holds what the last one saved, and what the other
// left stays as he left it. The user (4242, of the team 4343) saves in a
// process of his own with his session's folder; the other is the user nobody,
// of the team too.
TEST_F(SharedSettingsFile, NothingAnotherUserLeavesOrHoldsStopsTheSaves) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two other users";
    constexpr uid_t kUtente = 4242;
    constexpr uid_t kAltro = 65534;
    constexpr gid_t kSquadra = 4343;
    using T = BloccoAltrui::Tipo;
    struct Cartella {
        const char* nome;
        std::function<bool(const QByteArray&)> prepara;  // as root
        gid_t gruppo;                                     // of the settings file
        mode_t modo;                                      // of the settings file
    };
    const Cartella cartelle[] = {
        {"root's folder open to all, sticky",
         [](const QByteArray& c) { return ::chmod(c.constData(), 01777) == 0; }, kUtente, 0644},
        {"a team's folder",
         [](const QByteArray& c) { return ::chown(c.constData(), 0, kSquadra) == 0 && ::chmod(c.constData(), 02775) == 0; },
         kSquadra, 0664},
        {"the user's folder opened to the other by an ACL",
         [](const QByteArray& c) {
             return ::chown(c.constData(), kUtente, kUtente) == 0 && ::chmod(c.constData(), 0755) == 0 &&
                    fixture::imposta_acl(QFile::decodeName(c),
                                         acl({{ACL_USER_OBJ, ACL_READ | ACL_WRITE | ACL_EXECUTE},
                                              {ACL_USER, ACL_READ | ACL_WRITE | ACL_EXECUTE, kAltro},
                                              {ACL_GROUP_OBJ, ACL_READ | ACL_EXECUTE},
                                              {ACL_MASK, ACL_READ | ACL_WRITE | ACL_EXECUTE},
                                              {ACL_OTHER, ACL_READ | ACL_EXECUTE}}));
         },
         kUtente, 0644},
    };
    // What the other leaves at the name, in the folder, as himself.
    struct Lasciato {
        const char* nome;
        std::function<bool(const std::string& cartella, const std::string& nome)> lascia;
    };
    const auto suo = [](const std::string& file, mode_t modo) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modo);
        const bool fatto = fd >= 0 && ::write(fd, "his", 3) == 3 && ::fchmod(fd, modo) == 0;
        if (fd >= 0) ::close(fd);
        return fatto;
    };
    const Lasciato lasciati[] = {
        {"a FIFO", [](const std::string&, const std::string& n) { return ::mkfifo(n.c_str(), 0666) == 0; }},
        {"a link to a file of his",
         [&](const std::string& c, const std::string& n) { return suo(c + "/his", 0644) && ::symlink("his", n.c_str()) == 0; }},
        {"his own file that anyone may open", [&](const std::string&, const std::string& n) { return suo(n, 0666); }},
        {"his own private file", [&](const std::string&, const std::string& n) { return suo(n, 0600); }},
        {"a second name of a file of his",
         [&](const std::string& c, const std::string& n) {
             return suo(c + "/his", 0644) && ::link((c + "/his").c_str(), n.c_str()) == 0;
         }},
    };
    struct Tenuto {
        const char* nome;
        T tipo;
    };
    const Tenuto tenuti[] = {
        {"an open file description's read lock", T::lettura},
        {"a process's read lock", T::lettura_processo},
        {"a shared flock", T::condiviso},
    };
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    int riga = 0;
    // The row's folder, made as the case says, with the user's settings file.
    const auto cartella_di = [&](const Cartella& c) -> std::string {
        const QString cartella = dir.filePath(QStringLiteral("row-%1").arg(++riga));
        if (!QDir().mkpath(cartella) || !c.prepara(QFile::encodeName(cartella))) return {};
        const QByteArray file = QFile::encodeName(cartella + "/orv_def.ini");
        scriviFile(QFile::decodeName(file), recordValido());
        if (::chown(file.constData(), kUtente, c.gruppo) != 0 || ::chmod(file.constData(), c.modo) != 0) return {};
        return QFile::encodeName(cartella).toStdString();
    };
    // Five saves of the user in a row, each of new settings: how many landed.
    const auto cinque_salvataggi = [&](const std::string& cartella) {
        return nelFiglio([&] {
            const gid_t gruppi[] = {kSquadra};
            if (!fixture::sessioneDi(dir.path().toStdString(), kUtente) || ::setgroups(1, gruppi) != 0 ||
                ::setgid(kUtente) != 0 || ::setuid(kUtente) != 0)
                return kNonPreparabile;
            Stato run;
            run.cartella_programma = QFile::decodeName(QByteArray::fromStdString(cartella));
            if (!leggi_default(run)) return 10;
            int salvati = 0;
            for (int i = 1; i <= 5; ++i) {
                run.sede_scelta = static_cast<std::int16_t>(i);
                run.dati_utente[0] = QStringLiteral("save %1").arg(i);
                if (salva_default(run)) ++salvati;
            }
            return salvati;
        });
    };
    // The file holds the last save's settings and the rest as it was.
    const auto ultimo_salvato = [](const std::string& cartella) {
        Stato letto;
        letto.cartella_programma = QFile::decodeName(QByteArray::fromStdString(cartella));
        return leggi_default(letto) && letto.sede_scelta == 5 && letto.dati_utente[0].trimmed() == "save 5" &&
               letto.lingua == 2 && letto.subset_corrente == 10 && letto.opzioni_grafico.bilog;
    };
    for (const Cartella& c : cartelle) {
        for (const Lasciato& l : lasciati)
            for (const Tenuto& t : tenuti) {
                SCOPED_TRACE(std::string(c.nome) + "; at the name " + l.nome + "; on the file " + t.nome);
                const std::string cartella = cartella_di(c);
                if (cartella.empty()) {
                    std::printf("%s is left out: it cannot be made here: %s\n", c.nome, std::strerror(errno));
                    break;
                }
                const std::string nome = cartella + "/.orv_def.ini.lock";
                ASSERT_EQ(nelFiglio([&] {
                              const gid_t gruppi[] = {kSquadra};
                              if (::setgroups(1, gruppi) != 0 || ::setgid(kAltro) != 0 || ::setuid(kAltro) != 0)
                                  return 1;
                              ::umask(0);
                              return l.lascia(cartella, nome) ? 0 : 2;
                          }),
                          0);
                struct stat prima {};
                ASSERT_EQ(::lstat(nome.c_str(), &prima), 0);
                BloccoAltrui lettore((cartella + "/orv_def.ini").c_str(), t.tipo, kAltro);
                ASSERT_TRUE(lettore.preso());

                EXPECT_EQ(cinque_salvataggi(cartella), 5);
                EXPECT_TRUE(ultimo_salvato(cartella));
                struct stat dopo {};
                ASSERT_EQ(::lstat(nome.c_str(), &dopo), 0);
                EXPECT_TRUE(platform::sameFile(dopo, prima));
                EXPECT_EQ(dopo.st_mode, prima.st_mode);
                if (S_ISREG(dopo.st_mode)) {
                    EXPECT_EQ(leggiFile(QFile::decodeName(QByteArray::fromStdString(nome))), "his");
                }
            }
        // The user's own lock file, made there by an earlier version while
        // anyone could open it (0666, as it gave a settings file that anyone
        // may write) and taken back to 0600 since: the other opened it then,
        // and keeps it open and locked.
        SCOPED_TRACE(std::string(c.nome) + "; a descriptor of the user's old lock file, locked");
        const std::string cartella = cartella_di(c);
        if (cartella.empty()) continue;
        const std::string nome = cartella + "/.orv_def.ini.lock";
        scriviFile(QFile::decodeName(QByteArray::fromStdString(nome)), QByteArray());
        ASSERT_EQ(::chown(nome.c_str(), kUtente, c.gruppo), 0);
        ASSERT_EQ(::chmod(nome.c_str(), 0666), 0);
        BloccoAltrui tenuto(nome.c_str(), T::scrittura, kAltro);
        ASSERT_TRUE(tenuto.preso());
        ASSERT_EQ(::chmod(nome.c_str(), 0600), 0);
        EXPECT_EQ(cinque_salvataggi(cartella), 5);
        EXPECT_TRUE(ultimo_salvato(cartella));
    }
}

// A file this run may not read is never replaced: it holds what others saved
// there (a member of the file's group saved it, mode 0660, the group kept),
// which the save would lose. Whether the run read it at its start or never
// could, a save writes nothing, says why with the system's reason and keeps
// the settings changed; the file stays as it is. Root saves as the user
// nobody, no member of the file's group; another user saves a file of his
// own that he may write but not read.
TEST_F(SharedSettingsFile, AFileTheRunCannotReadIsNotReplaced) {
    const bool root = ::geteuid() == 0;
    const QByteArray nome = QFile::encodeName(percorso());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    QByteArray del_gruppo = recordValido();
    del_gruppo.replace(2, 9, "The group");
    del_gruppo += QByteArray(78, '\0') + "tail";
    for (const bool letto_all_avvio : {true, false}) {
        SCOPED_TRACE(letto_all_avvio ? "read at the start, unreadable since" : "never readable");
        QFile::remove(percorso());
        scriviFile(percorso(), del_gruppo);
        ASSERT_EQ(::chmod(nome.constData(), 0666), 0);
        int letto[2], via[2];
        ASSERT_EQ(::pipe(letto), 0);
        ASSERT_EQ(::pipe(via), 0);
        const pid_t figlio = ::fork();
        if (figlio == 0) {
            if (root && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
            Stato run;
            run.cartella_programma = dir.path();
            if (letto_all_avvio && !leggi_default(run)) std::_Exit(3);
            char c = 'x';
            if (::write(letto[1], &c, 1) != 1 || ::read(via[0], &c, 1) != 1) std::_Exit(4);
            run.sede_scelta = 5;
            QString errore;
            Ostacolo ostacolo = Ostacolo::nessuno;
            if (salva_default(run, &errore, &ostacolo)) std::_Exit(5);
            if (ostacolo != Ostacolo::illeggibile) std::_Exit(10 + static_cast<int>(ostacolo));
            if (errore != QString::fromLocal8Bit(std::strerror(EACCES))) std::_Exit(6);
            if (run.sede_scelta != 5) std::_Exit(7);
            std::_Exit(0);
        }
        ASSERT_GT(figlio, 0);
        char c = 'x';
        ASSERT_EQ(::read(letto[0], &c, 1), 1);
        if (root) {
            ASSERT_EQ(::chown(nome.constData(), 0, 4242), 0);
            ASSERT_EQ(::chmod(nome.constData(), 0660), 0);
        } else {
            ASSERT_EQ(::chmod(nome.constData(), 0200), 0);
        }
        struct stat prima {};
        ASSERT_EQ(::stat(nome.constData(), &prima), 0);
        ASSERT_EQ(::write(via[1], &c, 1), 1);
        int stato_figlio = 0;
        ASSERT_EQ(::waitpid(figlio, &stato_figlio, 0), figlio);
        for (const int fd : {letto[0], letto[1], via[0], via[1]}) ::close(fd);
        ASSERT_TRUE(WIFEXITED(stato_figlio));
        EXPECT_EQ(WEXITSTATUS(stato_figlio), 0) << "5: saved; 1x: the obstacle named x; 6: another reason";
        struct stat dopo {};
        ASSERT_EQ(::stat(nome.constData(), &dopo), 0);
        EXPECT_EQ(dopo.st_ino, prima.st_ino);
        EXPECT_EQ(dopo.st_mode, prima.st_mode);
        ::chmod(nome.constData(), 0644);
        EXPECT_EQ(leggiFile(percorso()), del_gruppo);
        EXPECT_EQ(QDir(dir.path()).entryList({"orv_def.ini.*"}, QDir::Files | QDir::Hidden).size(), 0);
    }
}

// Whether another user may replace the file is the system's answer, ACL
// entries counted (root runs his saves as the user nobody in a child): an
// entry that lets him write lets him save, and the file he saves keeps its
// ACL; an entry that leaves his group read-only keeps the file as it is,
// though the mode bits of his class would let him write.
TEST_F(SharedSettingsFile, TheSystemDecidesWhoMayReplaceTheFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to save as another user of chosen groups";
    constexpr uid_t kAltro = 65534;
    constexpr gid_t kCondiviso = 4242;
    struct Caso {
        const char* nome;
        gid_t gruppo;  // of the file
        bool membro;   // the other user of that group
        QByteArray acl;
        bool salvato;
    };
    const Caso casi[] = {
        {"an entry lets him write, the mode bits of the others do not", 0, false,
         acl({{ACL_USER_OBJ, kRW}, {ACL_USER, kRW, kAltro}, {ACL_GROUP_OBJ, ACL_READ}, {ACL_MASK, kRW},
              {ACL_OTHER, ACL_READ}}),
         true},
        {"the group's entry leaves him read-only, the mode bits of the group do not", kCondiviso, true,
         acl({{ACL_USER_OBJ, kRW}, {ACL_USER, kRW, 65533}, {ACL_GROUP_OBJ, ACL_READ}, {ACL_MASK, kRW},
              {ACL_OTHER, ACL_READ}}),
         false},
    };
    const QByteArray nome = QFile::encodeName(percorso());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        QFile::remove(percorso());
        scriviFile(percorso(), recordValido());
        ASSERT_EQ(::chown(nome.constData(), 0, k.gruppo), 0);
        ASSERT_EQ(::chmod(nome.constData(), 0644), 0);
        if (!fixture::imposta_acl(percorso(), k.acl)) GTEST_SKIP() << "the file system keeps no ACLs: " << std::strerror(errno);
        struct stat prima {};
        ASSERT_EQ(::stat(nome.constData(), &prima), 0);
        ASSERT_EQ(prima.st_mode & 0777, 0664u);  // the mask shows as the group's bits
        const QByteArray acl_prima = fixture::acl_di(percorso());
        const int esito = nelFiglio([&] {
            const gid_t gruppi[] = {kCondiviso};
            if (!fixture::sessioneDi(dir.path().toStdString(), kAltro) || ::setgroups(k.membro ? 1 : 0, gruppi) != 0 ||
                ::setgid(65534) != 0 || ::setuid(kAltro) != 0)
                return 2;
            Stato suo;
            suo.cartella_programma = dir.path();
            if (!leggi_default(suo)) return 3;
            suo.sede_scelta = 5;
            Ostacolo ostacolo = Ostacolo::nessuno;
            const bool salvato = salva_default(suo, nullptr, &ostacolo);
            return salvato ? 0 : ostacolo == Ostacolo::sola_lettura ? 10 : 11;
        });
        EXPECT_EQ(esito, k.salvato ? 0 : 10);
        struct stat dopo {};
        ASSERT_EQ(::stat(nome.constData(), &dopo), 0);
        EXPECT_EQ(dopo.st_ino == prima.st_ino, !k.salvato);
        EXPECT_EQ(dopo.st_mode & 07777, prima.st_mode & 07777);
        EXPECT_EQ(fixture::acl_di(percorso()).toHex(), acl_prima.toHex());
        EXPECT_EQ(cambiate(), k.salvato ? std::vector<std::string>{"branch office"} : std::vector<std::string>{});
    }
}

// A folder of the test's own where only root and the user may change the
// folders on the way (the build tree, where it is so): the turns' places of
// the cases lie there, as a user's runtime folder and home lie on such a way.
// Empty, with why in *perche, where the build tree does not lie so.
QString cartellaFidata(QTemporaryDir& t, std::string* perche) {
    if (!t.isValid()) {
        *perche = t.errorString().toStdString();
        return {};
    }
    for (QString c = t.path(); !c.isEmpty(); c = QFileInfo(c).path()) {
        struct stat st {};
        // Every folder on the way is root's or the user's; one others may
        // write must be sticky (as /tmp), so nobody else moves what lies there.
        if (c != t.path() && (::stat(QFile::encodeName(c).constData(), &st) != 0 ||
                              ((st.st_mode & 022) != 0 && (st.st_mode & S_ISVTX) == 0) ||
                              (st.st_uid != 0 && st.st_uid != ::geteuid()))) {
            *perche = c.toStdString() + " may be changed by others";
            return {};
        }
        if (c == QLatin1String("/")) break;
    }
    ::chmod(QFile::encodeName(t.path()).constData(), 0755);
    return t.path();
}

// Such a folder under the tests' temporary folder; empty, with why in
// perche, where there is none.
struct CartellaFidata {
    bool fatta = QDir().mkpath(QStringLiteral(SOFFIL_TEST_TMP));
    QTemporaryDir cartella{QStringLiteral(SOFFIL_TEST_TMP "/turns-XXXXXX")};
    std::string perche;
    QString percorso = cartellaFidata(cartella, &perche);
};
constexpr char kNessunaFidata[] =
    "no folder of the test's lies where only root and the user may change the way to it: ";

// The saves take their turns in folders of the user's alone that his account
// gives, whatever his run's environment says ($XDG_RUNTIME_DIR and $TMPDIR
// name private folders of his, $HOME another folder: none is used), in this
// order: ".soffil" in the home his account entry names where that and the
// folders on its way are folders that only root and he may change (a group
// that has no one else counts as his), then "soffil" in his runtime folder
// (the runtime folders' root /run/user, here a folder of the test's) where
// that is his alone and reached through such folders; each made 0700 where
// missing, no link, made his alone again where it is his, the lock file in
// the first his alone (0600). Whatever else stands at a name on the way (a
// folder of another user, a link, a file, a folder where others may change
// names) is refused and left as it is. Without the home's place, which all
// his runs share, the saves cannot be sure to take turns with each of them:
// they still land, and the run is told why, naming the place and where the
// turns were taken. Each case saves in a child of its own.
TEST_F(SettingsFile, TheTurnsLieInAFolderOfTheUsersAlone) {
    const bool root = ::geteuid() == 0;
    const CartellaFidata fidata;
    if (fidata.percorso.isEmpty()) GTEST_SKIP() << kNessunaFidata << fidata.perche;
    const QString& radice = fidata.percorso;
    const std::string base = QFile::encodeName(radice).toStdString();
    const uid_t io = ::geteuid();
    const std::string u = std::to_string(io);
    const std::string sua = "run/" + u;  // his runtime folder
    const auto in = [&](const std::string& nome) { return base + '/' + nome; };
    const auto cartella = [&](const std::string& nome, mode_t modo, uid_t padrone = static_cast<uid_t>(-1)) {
        return ::mkdir(in(nome).c_str(), 0700) == 0 && ::chmod(in(nome).c_str(), modo) == 0 &&
               (padrone == static_cast<uid_t>(-1) || ::chown(in(nome).c_str(), padrone, padrone) == 0);
    };
    const auto link = [&](const char* dove, const std::string& nome) { return ::symlink(dove, in(nome).c_str()) == 0; };
    const auto file = [&](const std::string& nome) {
        scriviFile(QFile::decodeName(QByteArray::fromStdString(in(nome))), "mine");
        return true;
    };
    const auto acl_per = [&](const std::string& nome, uid_t altro, const char* quale) {
        using fixture::VoceAcl;
        return fixture::imposta_acl(QString::fromStdString(in(nome)),
                                    fixture::acl({VoceAcl{ACL_USER_OBJ, 7}, VoceAcl{ACL_USER, 7, altro},
                                                  VoceAcl{ACL_GROUP_OBJ, 5}, VoceAcl{ACL_MASK, 7},
                                                  VoceAcl{ACL_OTHER, 5}}),
                                    quale);
    };
    // The runtime folders' root and his home, as a system makes them.
    const auto di_solito = [&](mode_t casa = 0700) { return cartella("run", 0755) && cartella("home", casa); };
    // Who the account database puts in a group: the user alone, another
    // user too, or no such group.
    using Utenti = std::optional<std::vector<uid_t>>;
    const Utenti solo_lui = std::vector<uid_t>{io}, con_altri = std::vector<uid_t>{io, 65534};
    struct Caso {
        const char* nome;
        bool solo_root;
        std::function<bool()> prepara;    // the folders, as the user
        const char* casa;                 // the home his account entry names; none: no entry
        std::vector<std::string> scelte;  // the folders of the turns, in their order
        std::string rifiutato;            // what stands at a refused name, left as it is
        std::string perche;               // where the home's is not among them: what the reason names
        Utenti gruppo = std::nullopt;     // the users of any group
    };
    const std::string casa_privata = "home/.soffil";
    const std::vector<std::string> entrambe{casa_privata, sua + "/soffil"}, casa_sola{casa_privata};
    const Caso casi[] = {
        {"his runtime folder", false, [&] { return di_solito() && cartella(sua, 0700); }, "home", entrambe, "", ""},
        {"no runtime folder", false, [&] { return di_solito(); }, "home", casa_sola, "", ""},
        {"a runtime folder that others may enter", false, [&] { return di_solito() && cartella(sua, 0755); }, "home",
         casa_sola, sua, ""},
        {"another user's runtime folder", true, [&] { return di_solito() && cartella(sua, 0700, 65534); }, "home",
         casa_sola, sua, ""},
        {"a runtime folder among names that others may change", false,
         [&] { return cartella("run", 0777) && cartella("home", 0700) && cartella(sua, 0700); }, "home", casa_sola,
         sua, ""},
        {"a runtime folder named by a link where only its owner may change it", false,
         [&] { return di_solito() && cartella("real", 0700) && link("../real", sua); }, "home", entrambe, "", ""},
        {"a link at the private name in the runtime folder", false,
         [&] {
             return di_solito() && cartella(sua, 0700) && cartella("mine", 0700) && link("../../mine", sua + "/soffil");
         },
         "home", casa_sola, sua + "/soffil", ""},
        {"a file at the private name in the runtime folder", false,
         [&] { return di_solito() && cartella(sua, 0700) && file(sua + "/soffil"); }, "home", casa_sola,
         sua + "/soffil", ""},
        {"a runtime folder whose group has no one else", false,
         [&] { return di_solito() && cartella(sua, 0750); }, "home", entrambe, "", "", solo_lui},
        {"no runtime folder and no account entry", false, [&] { return di_solito(); }, nullptr, {}, "",
         "getpwuid(" + u + ")"},
        {"his runtime folder and no account entry", false, [&] { return di_solito() && cartella(sua, 0700); },
         nullptr, {sua + "/soffil"}, "", "getpwuid(" + u + ")"},
        {"a home that others may write", false, [&] { return di_solito(01777); }, "home", {}, "home", in("home")},
        {"his runtime folder and a home that others may write", false,
         [&] { return di_solito(01777) && cartella(sua, 0700); }, "home", {sua + "/soffil"}, "home", in("home")},
        {"a home in a folder that others may write", false,
         [&] { return di_solito() && cartella("open", 0777) && cartella("open/home", 0700); }, "open/home", {},
         "open/home", in("open")},
        {"another user's home", true, [&] { return di_solito(0755) && ::chown(in("home").c_str(), 65534, 65534) == 0; },
         "home", {}, "home", in("home")},
        {"a home named by his link where only he may change it", false,
         [&] { return cartella("run", 0755) && cartella("real", 0700) && link("real", "home"); }, "home", casa_sola,
         "", ""},
        {"a home below a sticky folder of root's, in a folder of his there", false,
         [&] { return cartella("run", 0755) && cartella("sticky", 01777) && cartella("sticky/home", 0700); },
         "sticky/home", {"sticky/home/.soffil"}, "", ""},
        {"a home below a sticky folder, in another user's folder there", true,
         [&] {
             return cartella("run", 0755) && cartella("sticky", 01777) && cartella("sticky/his", 0755) &&
                    cartella("sticky/his/home", 0700) && ::chown(in("sticky/his").c_str(), 65534, 65534) == 0;
         },
         "sticky/his/home", {}, "sticky/his/home", in("sticky/his")},
        {"a home named by another user's link in a sticky folder", true,
         [&] {
             return cartella("run", 0755) && cartella("sticky", 01777) && cartella("real", 0700) &&
                    link("../real", "sticky/home") && ::lchown(in("sticky/home").c_str(), 65534, 65534) == 0;
         },
         "sticky/home", {}, "sticky/home", in("sticky/home")},
        {"a home whose group has no one else", false, [&] { return di_solito(0775); }, "home", casa_sola, "", "",
         solo_lui},
        {"a home whose group has another user", false, [&] { return di_solito(0775); }, "home", {}, "home",
         in("home"), con_altri},
        {"a home whose group the account database does not know", false, [&] { return di_solito(0775); }, "home", {},
         "home", in("home")},
        {"a home whose group has no one else, with an ACL entry for another user", false,
         [&] { return di_solito(0775) && acl_per("home", 65534, fixture::kAclAccesso); }, "home", {}, "home",
         in("home"), solo_lui},
        {"a home in a folder whose group has another user", false,
         [&] { return cartella("run", 0755) && cartella("team", 0775) && cartella("team/home", 0700); },
         "team/home", {}, "team/home", in("team"), con_altri},
        {"a link at the private name in the home", false,
         [&] { return di_solito() && cartella("mine", 0700) && link("../mine", casa_privata); }, "home", {},
         casa_privata, in(casa_privata)},
        {"a folder of the user's at the private name that others may write", false,
         [&] { return di_solito() && cartella(casa_privata, 0777); }, "home", casa_sola, "", ""},
        {"a folder of the user's at the private name that others may enter", false,
         [&] { return di_solito() && cartella(casa_privata, 0711); }, "home", casa_sola, "", ""},
        {"a folder of the user's at the private name that others may read", false,
         [&] { return di_solito() && cartella(casa_privata, 0755); }, "home", casa_sola, "", ""},
        {"another user's folder at the private name", true,
         [&] { return di_solito() && cartella(casa_privata, 0700, 65534); }, "home", {}, casa_privata,
         in(casa_privata)},
        {"a file at the private name in the home", false, [&] { return di_solito() && file(casa_privata); }, "home",
         {}, casa_privata, in(casa_privata)},
        {"a home whose default ACL opens new folders to another user", false,
         [&] { return di_solito() && acl_per("home", 65534, fixture::kAclPredefinito); }, "home", casa_sola, "", ""},
    };
    const QString programma = QFile::decodeName(QByteArray::fromStdString(in("program")));
    static std::string casa_del_caso;
    static Utenti gruppo_del_caso;
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        if (k.solo_root && !root) {
            std::printf("%s is left out: it needs root to make another user's folder\n", k.nome);
            continue;
        }
        for (const char* voce : {"run", "mine", "real", "home", "open", "sticky", "team", "xdg", "tmp", "program"}) {
            ::unlink(in(voce).c_str());
            QDir(QFile::decodeName(QByteArray::fromStdString(in(voce)))).removeRecursively();
        }
        // The run's environment names private folders of his, and another home.
        ASSERT_TRUE(cartella("xdg", 0700));
        ASSERT_TRUE(cartella("tmp", 0700));
        ASSERT_TRUE(cartella("program", 0755));
        scriviFile(programma + "/orv_def.ini", recordValido());
        ASSERT_TRUE(k.prepara()) << std::strerror(errno);
        struct stat prima {};
        if (!k.rifiutato.empty()) {
            ASSERT_EQ(::lstat(in(k.rifiutato).c_str(), &prima), 0);
        }
        QStringList scelte;
        for (const std::string& c : k.scelte) scelte << QFile::decodeName(QByteArray::fromStdString(in(c)));
        casa_del_caso = k.casa ? in(k.casa) : std::string();
        gruppo_del_caso = k.gruppo;
        // Said where the home's place, which all his runs share, is not had.
        const bool detto = !k.casa || !scelte.contains(QFile::decodeName(QByteArray::fromStdString(casa_del_caso)) +
                                                       QStringLiteral("/.soffil"));
        const int esito = nelFiglio([&] {
            if (::setenv("XDG_RUNTIME_DIR", in("xdg").c_str(), 1) != 0 || ::setenv("TMPDIR", in("tmp").c_str(), 1) ||
                ::setenv("HOME", in("program").c_str(), 1) != 0 || ::chdir(base.c_str()) != 0)
                return kNonPreparabile;
            dettaglio::radice_sessioni = in("run");
            dettaglio::casa_utente = [](uid_t) { return casa_del_caso; };
            dettaglio::utenti_del_gruppo = [](gid_t) { return gruppo_del_caso; };
            QString perche;
            if (dettaglio::cartelle_turni(&perche) != scelte) return 1;
            Stato run;
            run.cartella_programma = programma;
            if (!leggi_default(run)) return 2;
            run.sede_scelta = 7;
            if (!salva_default(run)) return 3;
            const QString& senza = run.impostazioni_senza_turni;
            if (detto == senza.isEmpty() || detto == perche.isEmpty()) return 7;
            if (!k.perche.empty() && !(perche.contains(QString::fromStdString(k.perche)) &&
                                       senza.contains(QString::fromStdString(k.perche))))
                return 7;
            if (detto && !scelte.isEmpty() && !senza.contains(scelte.first())) return 7;
            if (!QDir(QFile::decodeName(QByteArray::fromStdString(in("xdg"))))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                     .isEmpty() ||
                !QDir(QFile::decodeName(QByteArray::fromStdString(in("tmp"))))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                     .isEmpty())
                return 8;
            const QString turni = dettaglio::file_turni(run);
            if (scelte.isEmpty()) return turni.isEmpty() ? 0 : 4;
            struct stat st {};
            if (QFileInfo(turni).path() != scelte.first() || ::lstat(QFile::encodeName(turni).constData(), &st) != 0 ||
                !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 07777) != 0600)
                return 5;
            for (const QString& scelta : scelte)
                if (::lstat(QFile::encodeName(scelta).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
                    st.st_uid != ::geteuid() || (st.st_mode & 07777) != 0700)
                    return 6;
            return 0;
        });
        ASSERT_NE(esito, kNonPreparabile);
        EXPECT_EQ(esito, 0) << "1: other folders chosen; 2, 3: the file not read, not saved; 4, 5: a lock file "
                               "where none should be, or not as it should be; 6: a folder not as it should be; "
                               "7: the save's want of a turn shared with every run not said as it is; 8: the "
                               "environment's folders used";
        Stato letto;
        letto.cartella_programma = programma;
        ASSERT_TRUE(leggi_default(letto));
        EXPECT_EQ(letto.sede_scelta, 7);
        if (!k.rifiutato.empty()) {
            struct stat dopo {};
            ASSERT_EQ(::lstat(in(k.rifiutato).c_str(), &dopo), 0);
            EXPECT_TRUE(platform::sameFile(dopo, prima));
            EXPECT_EQ(dopo.st_mode, prima.st_mode);
            EXPECT_EQ(dopo.st_uid, prima.st_uid);
            if (S_ISDIR(dopo.st_mode)) {
                EXPECT_TRUE(QDir(QFile::decodeName(QByteArray::fromStdString(in(k.rifiutato))))
                                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                                .isEmpty());
            }
            if (S_ISLNK(dopo.st_mode)) {
                EXPECT_TRUE(QDir(QFile::decodeName(QByteArray::fromStdString(in("mine"))))
                                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                                .isEmpty());
            }
        }
    }
}

// Memory the runs of a case share: the writes of the settings under way now,
// and the most that ever were at once.
struct ScrittureInsieme {
    std::atomic<int> ora{0};
    std::atomic<int> al_piu{0};
};
ScrittureInsieme* g_scritture = nullptr;
// In a run: where it says that it writes ('w') or pauses between two tries
// of its turn ('p'), and where it waits, once, to go on with its first write
// or its first pause.
int g_detto = -1;
int g_via_scrittura = -1;
int g_via_pausa = -1;
// The write fails, as on a full disk, once it goes on.
bool g_disco_pieno = false;

ssize_t scriviContando(int fd, const void* dati, size_t n) {
    const int ora = ++g_scritture->ora;
    for (int visto = g_scritture->al_piu.load();
         ora > visto && !g_scritture->al_piu.compare_exchange_weak(visto, ora);) {
    }
    char c = 'w';
    (void)!::write(g_detto, &c, 1);
    if (g_via_scrittura >= 0) (void)!::read(std::exchange(g_via_scrittura, -1), &c, 1);
    const ssize_t scritti = g_disco_pieno ? -1 : ::write(fd, dati, n);
    --g_scritture->ora;
    if (g_disco_pieno) errno = ENOSPC;
    return scritti;
}

void pausaDetta(std::chrono::microseconds pausa) {
    char c = 'p';
    (void)!::write(g_detto, &c, 1);
    if (g_via_pausa >= 0) {
        (void)!::read(std::exchange(g_via_pausa, -1), &c, 1);
        return;
    }
    ::usleep(static_cast<useconds_t>(pausa.count()));
}

// A turn ends by removing its lock file's name while it still holds the lock,
// so a run that waited on that file gets a lock that excludes nobody: the
// name leads to a new lock file by then. Three runs of the user, each
// changing a setting of its own, meet at that moment: A holds its turn in the
// middle of its write while B waits on A's lock file; A's turn ends, its
// file in place or its write failed (a full disk: the settings file stays
// as B found it); C takes its turn and stays in its write while B tries
// again. Each run counts, in memory they share, the writes under way as it
// writes: never more than one, B goes on waiting while C holds its turn,
// and the file holds the changes of every save that landed. So with the
// places of the turns the home's alone, the home's and the runtime folder's,
// and the runtime folder's alone (a home that others may write).
TEST_F(SharedSettingsFile, ARunThatWaitedOnAnEndedTurnsLockFileWaitsForTheNextTurn) {
    const CartellaFidata fidata;
    if (fidata.percorso.isEmpty()) GTEST_SKIP() << kNessunaFidata << fidata.perche;
    const QString& radice = fidata.percorso;
    const std::string base = QFile::encodeName(radice).toStdString();
    void* memoria =
        ::mmap(nullptr, sizeof(ScrittureInsieme), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memoria, MAP_FAILED);
    g_scritture = new (memoria) ScrittureInsieme;
    const std::string radice_prima = dettaglio::radice_sessioni;
    const auto casa_prima = dettaglio::casa_utente;
    struct Caso {
        const char* nome;
        bool runtime;   // his runtime folder there
        mode_t casa;    // his home's mode
        bool fallisce;  // A's write fails
    };
    std::vector<Caso> casi;
    for (const bool fallisce : {false, true}) {
        casi.push_back({"the home's place alone", false, 0700, fallisce});
        casi.push_back({"the home's and the runtime folder's places", true, 0700, fallisce});
        casi.push_back({"the runtime folder's place alone", true, 01777, fallisce});
    }
    static std::string casa_del_caso;
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::string(k.nome) + (k.fallisce ? ", A's write fails" : ", A's file in place"));
        const std::string qui = base + '/' + std::to_string(&k - casi.data());
        casa_del_caso = qui + "/home";
        ASSERT_EQ(::mkdir(qui.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((qui + "/run").c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(casa_del_caso.c_str(), 0700), 0);
        ASSERT_EQ(::chmod(casa_del_caso.c_str(), k.casa), 0);
        if (k.runtime) {
            ASSERT_EQ(::mkdir((qui + "/run/" + std::to_string(::geteuid())).c_str(), 0700), 0);
        }
        dettaglio::radice_sessioni = qui + "/run";
        dettaglio::casa_utente = [](uid_t) { return casa_del_caso; };
        scriviFile(percorso(), recordValido());
        g_scritture->ora = 0;
        g_scritture->al_piu = 0;

        // Each run: what it says, and where it is told to go on.
        struct Run {
            int detto[2] = {-1, -1};
            int via[2] = {-1, -1};
            pid_t pid = -1;
            char leggi() const {
                char c = 0;
                return ::read(detto[0], &c, 1) == 1 ? c : '-';
            }
            void vai() const { (void)!::write(via[1], "v", 1); }
        } a, b, c;
        const auto avvia_run = [&](Run& r, void (*cambia)(Stato&), bool ferma_scrittura, bool ferma_pausa,
                                   std::chrono::milliseconds attesa, bool fallisce = false) {
            ASSERT_EQ(::pipe2(r.detto, O_CLOEXEC), 0);
            ASSERT_EQ(::pipe2(r.via, O_CLOEXEC), 0);
            ASSERT_EQ(::fcntl(r.detto[1], F_SETFL, O_NONBLOCK), 0);
            r.pid = ::fork();
            ASSERT_GE(r.pid, 0);
            if (r.pid > 0) return;
            ::alarm(60);
            g_detto = r.detto[1];
            g_via_scrittura = ferma_scrittura ? r.via[0] : -1;
            g_via_pausa = ferma_pausa ? r.via[0] : -1;
            g_disco_pieno = fallisce;
            Stato run;
            run.cartella_programma = dir.path();
            if (!leggi_default(run)) std::_Exit(2);
            cambia(run);
            dettaglio::scrivi_file = scriviContando;
            dettaglio::pausa_turno = pausaDetta;
            std::_Exit(salva_default(run, nullptr, nullptr, attesa) != fallisce ? 0 : 3);
        };
        const auto fine = [](Run& r) {
            int stato = 0;
            const bool finito = ::waitpid(r.pid, &stato, 0) == r.pid && WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
            for (int* fd : {r.detto, r.via}) {
                ::close(fd[0]);
                ::close(fd[1]);
            }
            return finito;
        };
        // A holds its turn in its write; B waits on its lock file.
        ASSERT_NO_FATAL_FAILURE(avvia_run(a, [](Stato& s) { s.lingua = 4; }, true, false, {}, k.fallisce));
        ASSERT_EQ(a.leggi(), 'w');
        ASSERT_NO_FATAL_FAILURE(avvia_run(b, [](Stato& s) { s.sede_scelta = 5; }, false, true,
                                          std::chrono::seconds(30)));
        EXPECT_EQ(b.leggi(), 'p') << "B did not wait for A's turn";
        // A's turn ends; C takes the next and holds it in its write.
        a.vai();
        EXPECT_TRUE(fine(a)) << (k.fallisce ? "A's save did not fail" : "A's save failed");
        ASSERT_NO_FATAL_FAILURE(avvia_run(c, [](Stato& s) { s.subset_corrente = 3; }, true, false, {}));
        EXPECT_EQ(c.leggi(), 'w');
        // B tries again while C holds its turn: it waits (p), never writes (w).
        b.vai();
        EXPECT_EQ(b.leggi(), 'p') << "B wrote while C held its turn";
        c.vai();
        EXPECT_TRUE(fine(c)) << "C's save failed";
        EXPECT_TRUE(fine(b)) << "B's save failed";
        EXPECT_EQ(g_scritture->al_piu.load(), 1) << "writes at once";
        std::vector<std::string> trovate = cambiate();
        std::sort(trovate.begin(), trovate.end());
        std::vector<std::string> attese{"branch office", "product subset"};
        if (!k.fallisce) attese.push_back("language");
        std::sort(attese.begin(), attese.end());
        EXPECT_EQ(trovate, attese);
    }
    dettaglio::radice_sessioni = radice_prima;
    dettaglio::casa_utente = casa_prima;
    ::munmap(memoria, sizeof(ScrittureInsieme));
}

// The account database's users of a group, as the turns' places ask it:
// the group's members by their account entries (one without an entry as
// -1) and every account whose primary group it is; nothing for a group it
// does not know. Read here from /etc/group and /etc/passwd by hand, where
// the system takes its accounts from those files alone (systemd adds none
// to a group that lies in them).
TEST(AccountDatabase, AGroupsUsersAreItsMembersAndThoseWhosePrimaryGroupItIs) {
    const auto righe = [](const char* file) {
        QFile f(QString::fromLatin1(file));
        QList<QStringList> r;
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& riga : f.readAll().split('\n'))
                if (!riga.trimmed().isEmpty() && !riga.startsWith('#'))
                    r << QString::fromUtf8(riga).split(QLatin1Char(':'));
        return r;
    };
    for (const QStringList& riga : righe("/etc/nsswitch.conf")) {
        const QString fonti = riga.mid(1).join(QLatin1Char(':')).simplified();
        if ((riga[0] == QLatin1String("passwd") || riga[0] == QLatin1String("group")) &&
            fonti != QLatin1String("files") && fonti != QLatin1String("files systemd"))
            GTEST_SKIP() << "the accounts come from more than files here: " << fonti.toStdString();
    }
    const QList<QStringList> utenti = righe("/etc/passwd"), gruppi = righe("/etc/group");
    ASSERT_FALSE(gruppi.isEmpty());
    gid_t libero = 0;
    for (const QStringList& g : gruppi) {
        ASSERT_GE(g.size(), 4);
        const gid_t gid = g[2].toUInt();
        libero = std::max(libero, gid + 1);
        std::vector<uid_t> attesi;
        for (const QString& membro : g[3].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            uid_t uid = static_cast<uid_t>(-1);
            for (const QStringList& u : utenti)
                if (u.size() >= 4 && u[0] == membro) uid = u[2].toUInt();
            attesi.push_back(uid);
        }
        for (const QStringList& u : utenti)
            if (u.size() >= 4 && u[3].toUInt() == gid) attesi.push_back(u[2].toUInt());
        std::optional<std::vector<uid_t>> trovati = dettaglio::utenti_del_gruppo(gid);
        ASSERT_TRUE(trovati.has_value()) << g[0].toStdString();
        std::sort(attesi.begin(), attesi.end());
        std::sort(trovati->begin(), trovati->end());
        EXPECT_EQ(*trovati, attesi) << g[0].toStdString();
    }
    EXPECT_FALSE(dettaglio::utenti_del_gruppo(libero + 1000).has_value());
}

TEST_F(SettingsFile, UnwritableFolderIsReported) {
    s->cartella_programma = dir.filePath("missing/folder");
    QString errore;
    EXPECT_FALSE(salva_default(*s, &errore));
    EXPECT_FALSE(errore.isEmpty());
}

// What the file system keeps from change (chattr +a, +i) is said before
// anything is written, and nothing is left beside the settings: a settings
// file in an append-only folder, whose names cannot go, is not replaced, and
// the reason says so in the user's language; a first file there takes its
// name and has no other (none is made where the file system makes no file
// without a name, and the reason says why); an append-only or immutable settings file is not replaced
// (it is read-only), nor does an immutable folder take a file. Only root
// gives these attributes, and only where the file system keeps them.
TEST(SettingsKeptFromChange, IsSaidBeforeWritingAndNothingIsLeft) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(SOFFIL_TEST_TMP)));
    QTemporaryDir radice(QStringLiteral(SOFFIL_TEST_TMP "/settings-kept-XXXXXX"));
    ASSERT_TRUE(radice.isValid());
    if (const QString perche = fixture::attributi_assenti(radice.filePath(QStringLiteral("probe")));
        !perche.isEmpty())
        GTEST_SKIP() << perche.toStdString();
    const QString aggiunte = QStringLiteral("is append-only: a file in it can be neither replaced nor removed (%1)")
                                 .arg(QString::fromLocal8Bit(std::strerror(EPERM)));
    // Where no file can be made without a name, a temporary name would stay.
    const QString senza_nome = QStringLiteral(
        "is append-only and its file system makes no file without a name: the settings could only be written under "
        "a temporary name, which the folder would never let go");
    struct Caso {
        const char* nome;
        bool file_presente;
        int della_cartella;  // FS_APPEND_FL, FS_IMMUTABLE_FL or 0
        int del_file;
        bool senza_nome;     // the file system makes files without a name
        bool scritto;
        Ostacolo ostacolo;
        QString nel_messaggio;  // with the folder's name before it
    };
    const Caso casi[] = {
        {"a file in an append-only folder", true, FS_APPEND_FL, 0, true, false, Ostacolo::errore, aggiunte},
        {"a first file in an append-only folder", false, FS_APPEND_FL, 0, true, true, Ostacolo::nessuno, {}},
        {"a first file in an append-only folder where no file is without a name", false, FS_APPEND_FL, 0, false,
         false, Ostacolo::errore, senza_nome},
        {"an append-only settings file", true, 0, FS_APPEND_FL, true, false, Ostacolo::sola_lettura, {}},
        {"an immutable settings file", true, 0, FS_IMMUTABLE_FL, true, false, Ostacolo::sola_lettura, {}},
        {"a file in an immutable folder", true, FS_IMMUTABLE_FL, 0, true, false, Ostacolo::cartella_protetta, {}},
        {"a first file in an immutable folder", false, FS_IMMUTABLE_FL, 0, true, false, Ostacolo::cartella_protetta,
         {}},
    };
    int n = 0;
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        const QString cartella = radice.filePath(QString::number(++n));
        ASSERT_TRUE(QDir().mkpath(cartella));
        auto s = std::make_unique<Stato>();
        s->cartella_programma = cartella;
        carica_testi(2, QStringLiteral("Soffil"), s->testi);
        const QString file = percorso_default(*s);
        if (k.file_presente) {
            scriviFile(file, recordValido());
            ASSERT_TRUE(leggi_default(*s));
        }
        s->sede_scelta = 7;
        const QMap<QString, QByteArray> prima = fixture::fotografia(cartella);
        // Given last, always taken away again.
        struct Togli {
            QString c;
            ~Togli() { fixture::togli_attributi(c); }
        } togli{cartella};
        if (k.del_file) {
            ASSERT_TRUE(fixture::imposta_attributi(file, k.del_file)) << std::strerror(errno);
        }
        if (k.della_cartella) {
            ASSERT_TRUE(fixture::imposta_attributi(cartella, k.della_cartella)) << std::strerror(errno);
        }
        QString errore;
        Ostacolo ostacolo = Ostacolo::nessuno;
        bool scritto = false;
        {
            const fixture::SenzaNomeRifiutato rifiuto(k.senza_nome ? 0 : EOPNOTSUPP);
            scritto = salva_default(*s, &errore, &ostacolo);
        }
        fixture::togli_attributi(cartella);
        QMap<QString, QByteArray> dopo = fixture::fotografia(cartella);
        // The saves' lock file, kept by design, is no leftover.
        if (!prima.contains(QStringLiteral(".orv_def.ini.lock"))) dopo.remove(QStringLiteral(".orv_def.ini.lock"));
        EXPECT_EQ(scritto, k.scritto) << errore.toStdString();
        EXPECT_EQ(static_cast<int>(ostacolo), static_cast<int>(k.ostacolo)) << errore.toStdString();
        if (!k.nel_messaggio.isEmpty()) {
            EXPECT_TRUE(errore.contains(cartella + QLatin1Char(' ') + k.nel_messaggio)) << errore.toStdString();
        }
        // What is new or changed in the folder.
        QStringList cambiati;
        for (auto it = dopo.cbegin(); it != dopo.cend(); ++it)
            if (prima.value(it.key()) != it.value()) cambiati << it.key();
        for (auto it = prima.cbegin(); it != prima.cend(); ++it)
            if (!dopo.contains(it.key())) cambiati << it.key();
        EXPECT_EQ(cambiati.join(QStringLiteral(", ")).toStdString(), k.scritto ? "orv_def.ini" : "");
        if (!k.scritto) continue;
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_EQ(st.st_nlink, 1u) << "the settings file has another name";
        const QByteArray b = leggiFile(file);
        EXPECT_EQ(b.size(), 900);
        EXPECT_EQ(intero(b, 802), 7);
    }
}

namespace {

// The folder that the write of a save makes append-only before it writes.
QString g_cartella_da_proteggere;

ssize_t scriviProteggendo(int fd, const void* byte, size_t n) {
    fixture::imposta_attributi(g_cartella_da_proteggere, FS_APPEND_FL);
    return ::write(fd, byte, n);
}

}  // namespace

// Where the temporary file of a save cannot go after a failure (its folder
// made append-only while the save writes), it is emptied, so that no copy
// of the settings stays, and the reason names it once; the old file stays
// as it was.
TEST(SettingsKeptFromChange, ATemporaryFileThatCannotGoIsSaidOnceAndLeftEmpty) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(SOFFIL_TEST_TMP)));
    QTemporaryDir radice(QStringLiteral(SOFFIL_TEST_TMP "/settings-stays-XXXXXX"));
    ASSERT_TRUE(radice.isValid());
    if (const QString perche = fixture::attributi_assenti(radice.filePath(QStringLiteral("probe")));
        !perche.isEmpty())
        GTEST_SKIP() << perche.toStdString();
    const QString cartella = radice.filePath(QStringLiteral("settings"));
    ASSERT_TRUE(QDir().mkpath(cartella));
    struct Togli {
        QString c;
        ~Togli() {
            dettaglio::scrivi_file = ::write;
            fixture::togli_attributi(c);
        }
    } togli{cartella};
    auto s = std::make_unique<Stato>();
    s->cartella_programma = cartella;
    carica_testi(2, QStringLiteral("Soffil"), s->testi);
    const QString file = percorso_default(*s);
    scriviFile(file, recordValido());
    ASSERT_TRUE(leggi_default(*s));
    s->sede_scelta = 7;

    g_cartella_da_proteggere = cartella;
    dettaglio::scrivi_file = scriviProteggendo;
    QString errore;
    Ostacolo ostacolo = Ostacolo::nessuno;
    EXPECT_FALSE(salva_default(*s, &errore, &ostacolo));
    dettaglio::scrivi_file = ::write;
    fixture::togli_attributi(cartella);

    EXPECT_EQ(static_cast<int>(ostacolo), static_cast<int>(Ostacolo::errore));
    EXPECT_EQ(leggiFile(file), recordValido());
    QStringList rimasti = QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // The saves' lock file, kept by design, is no leftover.
    rimasti.removeAll(QStringLiteral(".orv_def.ini.lock"));
    ASSERT_EQ(rimasti.size(), 2) << rimasti.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(rimasti[0].toStdString(), "orv_def.ini");
    const QString temporaneo = cartella + QLatin1Char('/') + rimasti[1];
    EXPECT_TRUE(rimasti[1].startsWith(QStringLiteral("orv_def.ini."))) << rimasti[1].toStdString();
    EXPECT_EQ(QFileInfo(temporaneo).size(), 0) << "a copy of the settings stays";
    EXPECT_EQ(errore.count('"' + temporaneo + '"'), 1) << errore.toStdString();
    EXPECT_TRUE(errore.contains(QStringLiteral("could not be removed (%1) and was left there empty")
                                    .arg(QString::fromLocal8Bit(std::strerror(EPERM)))))
        << errore.toStdString();
}

}  // namespace
}  // namespace soffil
