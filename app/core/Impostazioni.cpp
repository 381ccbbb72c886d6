#include "Impostazioni.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include "Global.h"
#include "Unita.h"
#include "platform/RegularFile.h"

namespace soffil {

namespace dettaglio {
ssize_t (*scrivi_file)(int, const void*, size_t) = ::write;
}

namespace {

void segnala(QString* errore, const QString& testo) {
    if (errore) *errore = testo;
}

QString erroreSistema(int numero) { return QString::fromLocal8Bit(std::strerror(numero)); }

constexpr std::int16_t kLinguaPredefinita = 2;  // English, as a first start without a choice
constexpr std::array<std::int16_t, 5> kUnitaMetriche{0, 0, 0, 0, 0};
constexpr std::array<std::int16_t, 5> kUnitaImperiali{3, 3, 1, 1, 1};

// Each value that indexes a table elsewhere is checked on its own: one out of
// its range takes its fallback, and everything else of the file, the user's
// data above all, is kept. The names of the fields corrected go to *corretti.
void correggi(DefaultRecord& r, QStringList* corretti) {
    const auto nota = [&](const char* campo) {
        if (corretti) corretti->append(QString::fromLatin1(campo));
    };
    if (r.lingua < 1 || r.lingua > 6) {
        r.lingua = kLinguaPredefinita;
        nota("language");
    }
    if (r.sede_scelta < 0 || r.sede_scelta > 11) {
        r.sede_scelta = 0;
        nota("branch office");
    }
    if (r.sistema_unita != 0 && r.sistema_unita != 1) {
        r.sistema_unita = 0;
        nota("unit system");
    }
    const auto& predefinite = r.sistema_unita == 1 ? kUnitaImperiali : kUnitaMetriche;
    for (std::size_t q = 0; q < r.unita_scelte.size(); ++q)
        if (r.unita_scelte[q] < 0 || r.unita_scelte[q] >= N_UNITA[q]) {
            r.unita_scelte[q] = predefinite[q];
            nota("unit");
        }
    if (r.subset_corrente < 0 || r.subset_corrente > 10) {
        r.subset_corrente = 0;
        nota("product subset");
    }
}

// What the file holds now. Empty for a missing file or one that is no
// regular file (it is replaced whole then).
QByteArray contenuto_attuale(const QString& percorso) {
    const int fd = platform::openRegularFile(QFile::encodeName(percorso).toStdString());
    if (fd < 0) return {};
    QFile vecchio;
    if (!vecchio.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    return vecchio.readAll();
}

// Writes all of contenuto to a fresh file beside percorso, forces it to disk
// and only then puts it in place of the old one: a full disk, a failed write
// or a crash leaves the old file whole.
bool scriviAtomico(const QString& percorso, const QByteArray& contenuto, QString* errore) {
    const QByteArray finale = QFile::encodeName(percorso);
    QByteArray modello = finale + ".XXXXXX";
    const int fd = ::mkostemp(modello.data(), O_CLOEXEC);
    if (fd < 0) {
        segnala(errore, erroreSistema(errno));
        return false;
    }
    const auto fallito = [&](int numero) {
        ::close(fd);
        ::unlink(modello.constData());
        segnala(errore, erroreSistema(numero));
        return false;
    };
    // The new file gets the old one's permissions, or the usual ones.
    struct stat st {};
    const mode_t modo = ::stat(finale.constData(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 0777) : 0644;
    ::fchmod(fd, modo);
    qsizetype scritti = 0;
    while (scritti < contenuto.size()) {
        const ssize_t n = dettaglio::scrivi_file(fd, contenuto.constData() + scritti,
                                                 static_cast<size_t>(contenuto.size() - scritti));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fallito(n < 0 ? errno : ENOSPC);
        scritti += n;
    }
    if (::fsync(fd) != 0) return fallito(errno);
    if (::close(fd) != 0) {
        const int numero = errno;
        ::unlink(modello.constData());
        segnala(errore, erroreSistema(numero));
        return false;
    }
    if (::rename(modello.constData(), finale.constData()) != 0) {
        const int numero = errno;
        ::unlink(modello.constData());
        segnala(errore, erroreSistema(numero));
        return false;
    }
    return true;
}

}  // namespace

QString percorso_default(const Stato& s) {
    return QDir(s.cartella_programma).filePath(QStringLiteral("orv_def.ini"));
}

bool salva_default(Stato& s, QString* errore) {
    DefaultRecord& r = s.record_default;
    r.lingua = s.lingua;
    for (std::size_t i = 0; i < r.dati_utente.size(); ++i) r.dati_utente[i] = s.dati_utente[i];
    r.sede_scelta = s.sede_scelta;
    r.sistema_unita = s.sistema_unita;
    r.unita_scelte = s.unita_scelte;
    r.bilog = s.opzioni_grafico.bilog ? -1 : 0;
    r.totale = s.opzioni_grafico.totale ? -1 : 0;
    r.subset_corrente = s.subset_corrente;

    const QString percorso = percorso_default(s);
    const QByteArray attuale = contenuto_attuale(percorso);
    // Only record 1 changes: what the file holds after it stays.
    QByteArray contenuto = r.byte();
    contenuto.append(LUNGHEZZA_SLOT_DEFAULT - DefaultRecord::kLunghezza, '\0');
    if (attuale.size() > LUNGHEZZA_SLOT_DEFAULT) contenuto.append(attuale.mid(LUNGHEZZA_SLOT_DEFAULT));
    // The file holds these very bytes already (the start writes back what it
    // has just read, six times): it stays as it is.
    if (attuale == contenuto) return true;
    return scriviAtomico(percorso, contenuto, errore);
}

bool leggi_default(Stato& s, QString* errore, QStringList* corretti) {
    const QString percorso = percorso_default(s);
    // Only a regular file: a FIFO would block the start, a device or a folder
    // is no settings file.
    const int fd = platform::openRegularFile(QFile::encodeName(percorso).toStdString());
    if (fd < 0) {
        segnala(errore, QFileInfo::exists(percorso) ? QStringLiteral("it is not a regular file")
                                                    : QStringLiteral("it cannot be opened"));
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        segnala(errore, file.errorString());
        return false;
    }
    const QByteArray byte = file.read(DefaultRecord::kLunghezza);
    file.close();
    std::optional<DefaultRecord> letto = DefaultRecord::daByte(byte);
    if (!letto) {
        segnala(errore, QStringLiteral("the file holds %1 bytes, fewer than the %2 of the settings")
                            .arg(byte.size())
                            .arg(DefaultRecord::kLunghezza));
        return false;
    }
    correggi(*letto, corretti);

    const DefaultRecord& r = s.record_default = *letto;
    s.lingua = r.lingua;
    for (std::size_t i = 0; i < r.dati_utente.size(); ++i) s.dati_utente[i] = r.dati_utente[i];
    s.sede_scelta = r.sede_scelta;
    s.sistema_unita = r.sistema_unita;
    s.unita_scelte = r.unita_scelte;
    s.opzioni_grafico.bilog = r.bilog != 0;
    s.opzioni_grafico.totale = r.totale != 0;
    s.subset_corrente = r.subset_corrente;
    return true;
}

}  // namespace soffil
