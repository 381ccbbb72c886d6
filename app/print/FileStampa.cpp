#include "FileStampa.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/ProcessFiles.h"
#include "TestiStampa.h"

namespace soffil {

namespace {

// Why a file of dimensione bytes in cartella came out short, as the system
// says it: the disk full, the file size limit reached, or only the size.
QString perche_corto(const QString& cartella, qint64 dimensione) {
    struct statvfs disco {};
    if (::statvfs(QFile::encodeName(cartella).constData(), &disco) == 0 &&
        static_cast<qint64>(disco.f_bavail) * static_cast<qint64>(disco.f_frsize) < 64 * 1024)
        return qt_error_string(ENOSPC);
    struct rlimit limite {};
    if (::getrlimit(RLIMIT_FSIZE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY &&
        static_cast<qint64>(limite.rlim_cur) <= dimensione)
        return qt_error_string(EFBIG);
    return {};
}

}  // namespace

QString perche_file_corto(const QString& file) {
    struct stat info {};
    const qint64 dimensione =
        ::stat(QFile::encodeName(file).constData(), &info) == 0 ? static_cast<qint64>(info.st_size) : 0;
    return perche_corto(QFileInfo(file).absolutePath(), dimensione);
}

namespace {

// The mode of a new file: 0666 less the umask.
mode_t modo_nuovo_file() { return 0666 & ~platform::fileCreationMask(); }

}  // namespace

QString pdf_intero(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return f.errorString();
    const QByteArray pdf = f.readAll();
    if (pdf.isEmpty()) return QStringLiteral("empty file");
    if (!pdf.startsWith("%PDF-")) return QStringLiteral("no PDF header");
    // The end: "startxref", the table's offset, "%%EOF".
    const QByteArray coda = pdf.right(64).trimmed();
    if (!coda.endsWith("%%EOF")) return QStringLiteral("no end of file mark");
    const qsizetype sx = pdf.lastIndexOf("startxref");
    if (sx < 0) return QStringLiteral("no startxref");
    bool ok = false;
    const qsizetype tabella = pdf.mid(sx + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || tabella <= 0 || tabella >= sx || !pdf.mid(tabella).startsWith("xref"))
        return QStringLiteral("startxref does not point at the cross-reference table");
    // "xref", "0 N", then N entries of 20 bytes "oooooooooo ggggg n\r\n".
    qsizetype pos = pdf.indexOf('\n', tabella) + 1;
    const qsizetype fine_intestazione = pdf.indexOf('\n', pos);
    if (pos <= 0 || fine_intestazione < 0) return QStringLiteral("unreadable cross-reference table");
    const QList<QByteArray> sezione = pdf.mid(pos, fine_intestazione - pos).trimmed().split(' ');
    const long long primo = sezione.value(0).toLongLong(&ok);
    bool ok2 = false;
    const long long quanti = sezione.value(1).toLongLong(&ok2);
    if (!ok || !ok2 || quanti <= 0 || quanti > 10'000'000) return QStringLiteral("unreadable cross-reference table");
    pos = fine_intestazione + 1;
    for (long long i = 0; i < quanti; ++i, pos += 20) {
        if (pos + 18 > pdf.size()) return QStringLiteral("cross-reference table cut short");
        const QByteArray voce = pdf.mid(pos, 18);
        if (voce.at(17) != 'n') continue;  // a free entry
        const qsizetype offset = voce.left(10).toLongLong(&ok);
        if (!ok || offset <= 0 || offset >= tabella) return QStringLiteral("object %1 lies outside the file").arg(primo + i);
        const QByteArray atteso = QByteArray::number(primo + i) + " 0 obj";
        if (!pdf.mid(offset, atteso.size()).startsWith(atteso))
            return QStringLiteral("object %1 is missing").arg(primo + i);
    }
    return {};
}

namespace {

// A name as a message gives it: "a/../b" as "b".
QString nativo(const QString& percorso) { return QDir::toNativeSeparators(QDir::cleanPath(percorso)); }

// Where a link leads, as it is written in it; empty with errno when it
// cannot be read.
QString destinazione_link(const QByteArray& link) {
    QByteArray bersaglio(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink(link.constData(), bersaglio.data(), static_cast<size_t>(bersaglio.size()));
    // A full buffer may hold only the start of the target.
    if (n >= bersaglio.size()) errno = ENAMETOOLONG;
    return n > 0 && n < bersaglio.size() ? QFile::decodeName(bersaglio.left(n)) : QString();
}

}  // namespace

QString file_da_sostituire(const QString& scelto, QString& perche) {
    QString percorso = QFileInfo(scelto).absoluteFilePath();
    QString link;  // the last link followed, if any
    // As many links as the kernel follows in one name.
    constexpr int kLinkMassimi = 40;
    for (int seguiti = 0;; ++seguiti) {
        const QByteArray nome = QFile::encodeName(percorso);
        struct stat info {};
        if (::lstat(nome.constData(), &info) != 0) {
            const int errore = errno;
            // The name chosen: a new file, or a folder that the temporary
            // file will fail in, with the system's reason.
            if (link.isEmpty()) return percorso;
            // A print makes no file at a place that the user did not name.
            perche = errore == ENOENT ? testo_stampa(TestoStampa::link_vuoto).arg(nativo(link), nativo(percorso))
                                      : testo_stampa(TestoStampa::file_irraggiungibile)
                                            .arg(nativo(percorso), qt_error_string(errore));
            return {};
        }
        if (S_ISLNK(info.st_mode)) {
            if (seguiti == kLinkMassimi) {
                perche = testo_stampa(TestoStampa::file_irraggiungibile).arg(nativo(scelto), qt_error_string(ELOOP));
                return {};
            }
            // The kernel's rule for links in a folder that everyone may write
            // and only owners may delete from (such as /tmp): followed only
            // when they belong to the user or to the folder's owner, so that
            // no one plants a name there that leads to the user's files.
            const qsizetype barra = percorso.lastIndexOf(QLatin1Char('/'));
            const QString cartella = barra > 0 ? percorso.left(barra) : QStringLiteral("/");
            struct stat padre {};
            if (::stat(QFile::encodeName(cartella).constData(), &padre) == 0 && (padre.st_mode & S_ISVTX) &&
                (padre.st_mode & S_IWOTH) && info.st_uid != ::geteuid() && info.st_uid != padre.st_uid) {
                perche = testo_stampa(TestoStampa::link_altrui).arg(nativo(percorso));
                return {};
            }
            const QString bersaglio = destinazione_link(nome);
            if (bersaglio.isEmpty()) {
                perche = testo_stampa(TestoStampa::file_irraggiungibile).arg(nativo(percorso), qt_error_string(errno));
                return {};
            }
            link = percorso;
            percorso = bersaglio.startsWith(QLatin1Char('/')) ? bersaglio : cartella + QLatin1Char('/') + bersaglio;
            continue;
        }
        // Only a regular file is replaced: the rename would put a file in
        // the place of a pipe or a device, and a folder fails only at the end.
        if (S_ISREG(info.st_mode)) return percorso;
        const TestoStampa tipo = S_ISDIR(info.st_mode)                           ? TestoStampa::non_file_cartella
                                 : S_ISFIFO(info.st_mode)                        ? TestoStampa::non_file_pipe
                                 : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? TestoStampa::non_file_dispositivo
                                                                                  : TestoStampa::non_file_socket;
        perche = testo_stampa(tipo).arg(nativo(percorso));
        return {};
    }
}

FileStampa::FileStampa(QString destinazione) : destinazione_(std::move(destinazione)) {}

FileStampa::~FileStampa() {
    if (!temporaneo_.isEmpty()) QFile::remove(temporaneo_);
}

bool FileStampa::crea() {
    // A link chosen as the target: the file it leads to is replaced, as a
    // write through the link would, and the link stays. What may not be
    // replaced is refused before anything is drawn.
    if (!destinazione_.isEmpty()) {
        QString perche;
        const QString file = file_da_sostituire(destinazione_, perche);
        if (file.isEmpty()) {
            errore_ = perche;
            return false;
        }
        destinazione_ = file;
    }
    // A file the user protected from writing stays as it is: the rename
    // would replace it all the same.
    if (!destinazione_.isEmpty()) {
        const QByteArray vecchio = QFile::encodeName(destinazione_);
        struct stat info {};
        if (::stat(vecchio.constData(), &info) == 0 && ::access(vecchio.constData(), W_OK) != 0) {
            errore_ = testo_stampa(TestoStampa::file_non_sostituito).arg(qt_error_string(errno));
            return false;
        }
    }
    // Beside the target, so that the rename stays on its disk; a printer's
    // document in the temporary folder.
    const QString cartella =
        destinazione_.isEmpty() ? QDir::tempPath() : QFileInfo(destinazione_).absolutePath();
    const QString nome = destinazione_.isEmpty() ? QStringLiteral("Soffil") : QFileInfo(destinazione_).fileName();
    QTemporaryFile file(cartella + QStringLiteral("/.") + nome + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open()) {
        errore_ = testo_stampa(TestoStampa::file_non_creato)
                      .arg(QDir::toNativeSeparators(cartella), file.errorString());
        return false;
    }
    temporaneo_ = file.fileName();
    file.close();
    return true;
}

bool FileStampa::controlla() {
    controllato_ = false;
    const QByteArray nome = QFile::encodeName(temporaneo_);
    const int fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        errore_ = testo_stampa(TestoStampa::file_incompleto).arg(qt_error_string(errno));
        return false;
    }
    // The writer has closed the file; the data reach the disk here, where a
    // full disk may still show.
    const bool scritto = ::fsync(fd) == 0;
    const int errore_sync = errno;
    struct stat info {};
    const bool misurato = ::fstat(fd, &info) == 0;
    const bool chiuso = ::close(fd) == 0;
    if (!scritto || !chiuso) {
        errore_ = testo_stampa(TestoStampa::file_incompleto).arg(qt_error_string(scritto ? errno : errore_sync));
        return false;
    }
    const qint64 dimensione = misurato ? static_cast<qint64>(info.st_size) : 0;
    const QString difetto = dimensione > 0 ? pdf_intero(temporaneo_) : QStringLiteral("empty file");
    if (!difetto.isEmpty()) {
        QString perche = perche_corto(QFileInfo(temporaneo_).absolutePath(), dimensione);
        perche = (perche.isEmpty() ? difetto : perche) + QStringLiteral("; %1 bytes").arg(dimensione);
        errore_ = testo_stampa(TestoStampa::file_incompleto).arg(perche);
        return false;
    }
    controllato_ = true;
    return true;
}

bool FileStampa::sostituisci() {
    if (!controllato_ || destinazione_.isEmpty()) return false;
    struct stat vecchio {};
    const QByteArray destinazione = QFile::encodeName(destinazione_);
    const mode_t modo = ::stat(destinazione.constData(), &vecchio) == 0 && S_ISREG(vecchio.st_mode)
                            ? (vecchio.st_mode & 07777)
                            : modo_nuovo_file();
    const QByteArray nome = QFile::encodeName(temporaneo_);
    if (::chmod(nome.constData(), modo) != 0 || ::rename(nome.constData(), destinazione.constData()) != 0) {
        errore_ = testo_stampa(TestoStampa::file_non_sostituito).arg(qt_error_string(errno));
        return false;
    }
    temporaneo_.clear();
    return true;
}

}  // namespace soffil
