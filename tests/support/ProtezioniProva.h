// What a file system keeps from change or lacks, as the tests give it: the
// attributes that keep a file or folder from change (chattr +a, +i), which
// only the superuser may set and which the test always takes away again, and
// files without a name refused as on a file system that has none.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ReplacementFile.h"

namespace fixture {

// Gives the entry voce (no link) exactly these of the two attributes
// (FS_APPEND_FL, FS_IMMUTABLE_FL; 0: neither); false with errno.
inline bool imposta_attributi(const QString& voce, int attributi) {
    const int fd = ::open(QFile::encodeName(voce).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    int flag = 0;
    bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flag) == 0;
    flag = (flag & ~(FS_APPEND_FL | FS_IMMUTABLE_FL)) | attributi;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flag) == 0;
    const int errore = errno;
    if (fd >= 0) ::close(fd);
    errno = errore;
    return ok;
}

// Takes them away from every file and folder under cartella, and from it,
// so that a case (or a run that was stopped) leaves nothing that cannot be
// removed.
inline void togli_attributi(const QString& cartella) {
    if (!QFileInfo::exists(cartella)) return;
    imposta_attributi(cartella, 0);
    QDirIterator it(cartella, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString voce = it.next();
        if (!QFileInfo(voce).isSymLink()) imposta_attributi(voce, 0);
    }
}

// Why these attributes cannot be given in a folder made as sonda; empty
// where they can. The folder goes again.
inline QString attributi_assenti(const QString& sonda) {
    if (::geteuid() != 0) return QStringLiteral("only the superuser may keep a file from change");
    togli_attributi(sonda);
    QDir(sonda).removeRecursively();
    QDir().mkpath(sonda);
    const bool dato = imposta_attributi(sonda, FS_APPEND_FL);
    const QString perche = QString::fromLocal8Bit(std::strerror(errno));
    togli_attributi(sonda);
    QDir(sonda).removeRecursively();
    return dato ? QString() : QStringLiteral("the file system keeps no such attributes: ") + perche;
}

// While it lives, files without a name are refused with errore (0: not at
// all), as on a file system that has none: a writer names its temporary
// file at once.
class SenzaNomeRifiutato {
public:
    explicit SenzaNomeRifiutato(int errore) : prima_(platform::detail::namelessRefused) {
        platform::detail::namelessRefused = errore;
    }
    ~SenzaNomeRifiutato() { platform::detail::namelessRefused = prima_; }
    SenzaNomeRifiutato(const SenzaNomeRifiutato&) = delete;
    SenzaNomeRifiutato& operator=(const SenzaNomeRifiutato&) = delete;

private:
    int prima_;
};

// While it lives, every folder takes names of at most massimo bytes, as on
// a file system that says so in its status while its look-up refuses no
// longer name.
class NomiFinoA {
public:
    explicit NomiFinoA(std::size_t massimo) : prima_(platform::detail::longestNameAtMost) {
        platform::detail::longestNameAtMost = massimo;
    }
    ~NomiFinoA() { platform::detail::longestNameAtMost = prima_; }
    NomiFinoA(const NomiFinoA&) = delete;
    NomiFinoA& operator=(const NomiFinoA&) = delete;

private:
    std::size_t prima_;
};

}  // namespace fixture
