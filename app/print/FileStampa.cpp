#include "FileStampa.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/Descriptor.h"
#include "platform/FileToReplace.h"
#include "platform/ProcessFiles.h"
#include "platform/RegularFile.h"
#include "platform/ReplacementFile.h"
#include "TestiStampa.h"

namespace soffil {

namespace {

// The mark in a print's named temporary file, ".<name>.<pid>.print-XXXXXX":
// no other program names its files so.
constexpr char kMarcaTemporaneo[] = ".print-";

// Why a file of dimensione bytes on the disk disco came out short, as the
// system says it: the disk full, the file size limit reached, or only the size.
QString perche_corto(const struct statvfs* disco, qint64 dimensione) {
    if (disco && static_cast<qint64>(disco->f_bavail) * static_cast<qint64>(disco->f_frsize) < 64 * 1024)
        return qt_error_string(ENOSPC);
    struct rlimit limite {};
    if (::getrlimit(RLIMIT_FSIZE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY &&
        static_cast<qint64>(limite.rlim_cur) <= dimensione)
        return qt_error_string(EFBIG);
    return {};
}

}  // namespace

QString perche_file_corto(const QString& file) {
    const QByteArray nome = QFile::encodeName(file);
    struct stat info {};
    const qint64 dimensione = ::stat(nome.constData(), &info) == 0 ? static_cast<qint64>(info.st_size) : 0;
    // The disk of the file itself (which may be named through a descriptor),
    // else of its folder.
    struct statvfs disco {};
    const bool misurato = ::statvfs(nome.constData(), &disco) == 0 ||
                          ::statvfs(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &disco) == 0;
    return perche_corto(misurato ? &disco : nullptr, dimensione);
}

namespace {

QString pdf_intero_byte(const QByteArray& pdf) {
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

// A name as a message gives it: "a/../b" as "b".
QString nativo(const QString& percorso) { return QDir::toNativeSeparators(QDir::cleanPath(percorso)); }

// Why a file cannot go where the file system keeps dove (a folder or a
// file) from change.
QString perche_protetto(platform::Protection p, const QString& dove) {
    return testo_stampa(p == platform::Protection::immutable ? TestoStampa::immutabile : TestoStampa::solo_aggiunte)
        .arg(nativo(dove));
}

TestoStampa tipo_non_file(mode_t modo) {
    return S_ISDIR(modo)                           ? TestoStampa::non_file_cartella
           : S_ISFIFO(modo)                        ? TestoStampa::non_file_pipe
           : S_ISCHR(modo) || S_ISBLK(modo)        ? TestoStampa::non_file_dispositivo
                                                   : TestoStampa::non_file_socket;
}

// The file that a print to the chosen name replaces, found as every writer
// that replaces a file finds it (platform::findFileToReplace): the name
// itself (a regular file or a name not yet taken) or the regular file that
// its links lead to, each link followed only as platform::mayFollowLink
// allows. False, with perche saying why in the user's language, for anything
// else: a link of another user in a folder that others may write, a link that
// leads nowhere, a folder, a pipe, a device or a socket. The name is looked
// at once, by that search: what it found is what is judged.
bool trova_file_da_sostituire(const QString& scelto, platform::FileToReplace& trovato, QString& perche) {
    const QString assoluto = QFileInfo(scelto).absoluteFilePath();
    trovato = platform::findFileToReplace(AT_FDCWD, QFile::encodeName(assoluto).toStdString());
    const auto nome = [](const std::string& n) { return QFile::decodeName(QByteArray::fromStdString(n)); };
    using Kind = platform::FileToReplace::Kind;
    switch (trovato.kind) {
    case Kind::refusedLink:
        perche = testo_stampa(TestoStampa::link_altrui).arg(nativo(nome(trovato.where)));
        return false;
    case Kind::linkToNothing:
        // A print makes no file at a place that the user did not name.
        perche = testo_stampa(TestoStampa::link_vuoto).arg(nativo(nome(trovato.link)), nativo(nome(trovato.where)));
        return false;
    case Kind::unreachable:
        // A folder on the way of the name chosen that is missing or cannot
        // be entered: the system's reason, as for any file made there.
        if (trovato.link.empty() && trovato.error != ELOOP)
            perche = testo_stampa(TestoStampa::file_non_creato)
                         .arg(nativo(QFileInfo(assoluto).path()), qt_error_string(trovato.error));
        else
            perche = testo_stampa(TestoStampa::file_irraggiungibile)
                         .arg(nativo(trovato.error == ELOOP ? scelto : nome(trovato.where)), qt_error_string(trovato.error));
        return false;
    case Kind::notAFile:
        // Only a regular file is replaced: the rename would put a file in
        // the place of a pipe or a device, and a folder fails only at the end.
        perche = testo_stampa(tipo_non_file(trovato.status.st_mode)).arg(nativo(nome(trovato.reached)));
        return false;
    case Kind::regularFile:
    case Kind::freeName:
        break;
    }
    return true;
}

}  // namespace

QString pdf_intero(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return f.errorString();
    return pdf_intero_byte(f.readAll());
}

FileStampa::FileStampa(QString destinazione) : destinazione_(std::move(destinazione)) {}

FileStampa::~FileStampa() = default;

bool FileStampa::crea() {
    // A name ending in "/" names a folder: the file would be made under the
    // name without it.
    if (destinazione_.endsWith(QLatin1Char('/'))) {
        errore_ = testo_stampa(TestoStampa::nome_di_cartella).arg(QDir::toNativeSeparators(destinazione_));
        return false;
    }
    QString cartella_mostrata;
    // The document of a printer is the user's alone; a file chosen gets the
    // rights of any file the user makes there (the umask, the folder's
    // default ACL and set-group-ID group, as the kernel gives them), unless
    // it replaces a file of his own, whose rights it takes at the end
    // (private until then).
    mode_t modo_iniziale = 0600;
    if (!destinazione_.isEmpty()) {
        // A link chosen as the target: the file it leads to is replaced, as
        // a write through the link would, and the link stays. What may not
        // be replaced is refused before anything is drawn.
        platform::FileToReplace bersaglio;
        if (!trova_file_da_sostituire(destinazione_, bersaglio, errore_)) return false;
        cartella_ = std::move(bersaglio.folder);
        nome_ = bersaglio.name;
        destinazione_ = QFile::decodeName(QByteArray::fromStdString(bersaglio.reached));
        cartella_mostrata = QFileInfo(destinazione_).path();
        const bool esiste = bersaglio.status.st_mode != 0;
        // A name longer than the folder takes: a file system whose look-up
        // does not refuse it would refuse the file only at the end.
        if (const std::size_t massimo = platform::longestName(cartella_.get()); nome_.size() > massimo) {
            errore_ = testo_stampa(TestoStampa::nome_troppo_lungo)
                          .arg(QFile::decodeName(QByteArray::fromStdString(nome_)))
                          .arg(nome_.size())
                          .arg(massimo);
            return false;
        }
        // What the file system keeps from change is said before anything is
        // drawn: an immutable folder takes no file, an append-only one lets
        // none go (a new name there takes the file itself, never a
        // temporary name), and an immutable or append-only file is not
        // replaced.
        const platform::Protection della_cartella = platform::protectionOf(cartella_.get());
        if (della_cartella == platform::Protection::immutable ||
            (esiste && della_cartella == platform::Protection::appendOnly)) {
            errore_ = perche_protetto(della_cartella, cartella_mostrata);
            return false;
        }
        if (esiste) {
            const platform::Descriptor vecchio(
                ::openat(cartella_.get(), nome_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            if (const auto p = vecchio.valid() ? platform::protectionOf(vecchio.get()) : platform::Protection::none;
                p != platform::Protection::none) {
                errore_ = perche_protetto(p, destinazione_);
                return false;
            }
        }
        solo_aggiunte_ = della_cartella == platform::Protection::appendOnly;
        // A file the user protected from writing stays as it is: the rename
        // would replace it all the same. (Whatever took the name since it
        // was looked at is asked of itself, never of where it leads.)
        if (esiste &&
            ::faccessat(cartella_.get(), nome_.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
            errore_ = testo_stampa(TestoStampa::file_non_sostituito).arg(qt_error_string(errno));
            return false;
        }
        struct stat info_cartella {};
        const bool suo = esiste && ::fstat(cartella_.get(), &info_cartella) == 0 &&
                         platform::isOwnFileThere(info_cartella, bersaglio.status);
        if (!suo) modo_iniziale = 0666;
        // Given at the end, also should the file be no longer his then.
        modo_file_nuovo_ = platform::newFileMode(cartella_.get(), 0666);
    } else {
        // A printer's document in the temporary folder.
        cartella_mostrata = QDir::tempPath();
        cartella_.reset(::open(QFile::encodeName(cartella_mostrata).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!cartella_.valid()) {
            errore_ = testo_stampa(TestoStampa::file_non_creato).arg(nativo(cartella_mostrata), qt_error_string(errno));
            return false;
        }
    }
    // Beside the target, so that the rename stays on its disk; without a
    // name until then where the file system allows it, so that a print
    // killed meanwhile leaves nothing. Elsewhere it is named after this
    // print's process, and what earlier prints of this name left so, their
    // process ended, goes.
    // In an append-only folder it never has a name of its own, which could
    // not go again: where the file system makes no file without a name, no
    // file can be put there.
    const std::string prefisso = platform::ReplacementFile::temporaryPrefix(
        cartella_.get(), ".", nome_.empty() ? std::string("Soffil") : nome_, kMarcaTemporaneo);
    file_ = std::make_unique<platform::ReplacementFile>();
    if (!file_->create(cartella_.get(), prefisso, kMarcaTemporaneo, modo_iniziale,
                       solo_aggiunte_ ? platform::ReplacementFile::Naming::nameless
                                      : platform::ReplacementFile::Naming::atTheEnd)) {
        // Where no file without a name can be made, the folder is not what
        // keeps every file out: a temporary name would, as it could never go.
        errore_ = solo_aggiunte_ && errno == EOPNOTSUPP
                      ? testo_stampa(TestoStampa::solo_aggiunte_senza_nome).arg(nativo(cartella_mostrata))
                      : testo_stampa(TestoStampa::file_non_creato)
                            .arg(nativo(cartella_mostrata), qt_error_string(errno));
        file_.reset();
        return false;
    }
    if (!file_->name().empty())
        platform::ReplacementFile::removeLeftovers(cartella_.get(), prefisso, kMarcaTemporaneo);
    // The writer opens the file anew (through its descriptor's name): a
    // umask that takes the user's own reading or writing away is undone
    // until the end.
    struct stat info_temporaneo {};
    if (::fstat(file_->descriptor(), &info_temporaneo) == 0 && (info_temporaneo.st_mode & 0600) != 0600) {
        if (::fchmod(file_->descriptor(), (info_temporaneo.st_mode & 0777) | 0600) != 0) {
            errore_ = testo_stampa(TestoStampa::file_non_creato).arg(nativo(cartella_mostrata), qt_error_string(errno));
            file_.reset();
            return false;
        }
    }
    percorso_ = QFile::decodeName(QByteArray::fromStdString(file_->descriptorPath()));
    cartella_mostrata_ = cartella_mostrata;
    return true;
}

bool FileStampa::controlla() {
    controllato_ = false;
    if (!file_) return false;
    const int fd = file_->descriptor();
    // The writer has closed its own descriptor of the file; the data reach
    // the disk here, where a full disk may still show.
    if (!file_->sync()) {
        errore_ = testo_stampa(TestoStampa::file_incompleto).arg(qt_error_string(errno)) + scarta();
        return false;
    }
    struct stat info {};
    const qint64 dimensione = ::fstat(fd, &info) == 0 ? static_cast<qint64>(info.st_size) : 0;
    // Read back through the same descriptor: what is checked is what the
    // rename will put in place.
    QString difetto = QStringLiteral("empty file");
    if (dimensione > 0) {
        const auto pdf = platform::readDescriptor(fd, static_cast<std::size_t>(dimensione));
        difetto = pdf ? pdf_intero_byte(QByteArray::fromStdString(*pdf)) : qt_error_string(errno);
    }
    if (!difetto.isEmpty()) {
        struct statvfs disco {};
        QString perche = perche_corto(::fstatvfs(fd, &disco) == 0 ? &disco : nullptr, dimensione);
        perche = (perche.isEmpty() ? difetto : perche) + QStringLiteral("; %1 bytes").arg(dimensione);
        errore_ = testo_stampa(TestoStampa::file_incompleto).arg(perche) + scarta();
        return false;
    }
    controllato_ = true;
    return true;
}

QString FileStampa::scarta() {
    if (!file_ || file_->discard()) return {};
    const int perche = errno;
    const QString temporaneo =
        cartella_mostrata_ + QLatin1Char('/') + QFile::decodeName(QByteArray::fromStdString(file_->name()));
    return QStringLiteral("; ") +
           testo_stampa(TestoStampa::temporaneo_rimasto).arg(nativo(temporaneo), qt_error_string(perche));
}

bool FileStampa::sostituisci() {
    if (!controllato_ || !file_ || nome_.empty()) return false;
    // A file of the user's own keeps its permissions (never a set-ID or
    // sticky bit), group and ACL; over any other file, or none, the new one
    // gets the rights of any new file there: what another user gave his
    // file is not given to the user's. Nor does it give anyone a right that
    // the file it replaces did not give: a file of the user's that another
    // name may make another's, kept private, stays private.
    struct stat vecchio {};
    struct stat info_cartella {};
    // The old file, open: whose status is judged and whose ACL is read.
    platform::Descriptor aperto(::openat(cartella_.get(), nome_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    const bool c_e = aperto.valid() && ::fstat(aperto.get(), &vecchio) == 0 && S_ISREG(vecchio.st_mode);
    const bool suo = c_e && ::fstat(cartella_.get(), &info_cartella) == 0 &&
                     platform::isOwnFileThere(info_cartella, vecchio);
    bool diritti_dati = true;
    if (suo) {
        diritti_dati = file_->setPermissions(vecchio.st_mode, vecchio.st_gid, aperto.get());
    } else if (modo_file_nuovo_) {
        mode_t modo = *modo_file_nuovo_;
        struct stat nuovo {};
        if (c_e && ::fstat(file_->descriptor(), &nuovo) == 0) {
            // Like with like: where the new file has an ACL (the folder's
            // default), its group's bits are a mask, as the old file's
            // mode shows them; else they are its owning group's own.
            mode_t dati = platform::hasAccessAcl(file_->descriptor()).value_or(false)
                              ? vecchio.st_mode & 0777
                              : platform::rightsGiven(aperto.get(), vecchio);
            // Of another group, the new file's group and others may each be
            // either class of the old: they get what both were given.
            if (nuovo.st_gid != vecchio.st_gid) {
                const mode_t entrambe = (dati >> 3) & dati & S_IRWXO;
                dati = (dati & S_IRWXU) | (entrambe << 3) | entrambe;
            }
            // The user's own rights on his file are his to have.
            modo &= dati | S_IRWXU;
        }
        diritti_dati = file_->setPermissions(modo);
    }
    if (!diritti_dati) {
        errore_ = testo_stampa(TestoStampa::file_non_sostituito).arg(qt_error_string(errno)) + scarta();
        return false;
    }
    // In an append-only folder the file takes a name that is free and
    // nothing else: no name of its own, none that goes. There was no old
    // file; one made under the name and not written stays there, empty.
    if (solo_aggiunte_) {
        if (file_->placeWhereFree(nome_) == platform::ReplacementFile::Outcome::replaced) return true;
        errore_ = testo_stampa(TestoStampa::file_non_fatto).arg(nativo(destinazione_), qt_error_string(errno));
        if (!file_->leftBehind().empty())
            errore_ += QStringLiteral("; ") + testo_stampa(TestoStampa::vuoto_rimasto).arg(nativo(destinazione_));
        errore_ += scarta();
        return false;
    }
    // What took the chosen name since the check (a pipe, a folder) is not
    // replaced either; nor is anything but this file put there.
    struct stat al_suo_posto {};
    const platform::ReplacementFile::Outcome esito = file_->replace(nome_, true, &al_suo_posto);
    const QString temporaneo =
        cartella_mostrata_ + QLatin1Char('/') + QFile::decodeName(QByteArray::fromStdString(file_->name()));
    switch (esito) {
    case platform::ReplacementFile::Outcome::replaced:
        return true;
    case platform::ReplacementFile::Outcome::targetNoFile:
        errore_ = testo_stampa(tipo_non_file(al_suo_posto.st_mode)).arg(nativo(destinazione_));
        return false;
    case platform::ReplacementFile::Outcome::nameTaken:
    case platform::ReplacementFile::Outcome::renamedOther:
        errore_ = testo_stampa(TestoStampa::file_non_sostituito).arg(testo_temporaneo_sostituito(nativo(temporaneo)));
        return false;
    case platform::ReplacementFile::Outcome::failed:
        break;
    }
    errore_ = testo_stampa(TestoStampa::file_non_sostituito).arg(qt_error_string(errno)) + scarta();
    return false;
}

}  // namespace soffil
