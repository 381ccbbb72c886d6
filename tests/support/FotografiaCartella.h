// Everything under a folder, to tell what a step changed there: each entry
// by its name under the folder, with its kind and mode, owner and group,
// inode, where a link leads, what a regular file holds and its ACL. (Not its
// count of names: a file that loses its other name is the same file.)
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "AclProva.h"

namespace fixture {

inline QMap<QString, QByteArray> fotografia(const QString& cartella) {
    QMap<QString, QByteArray> f;
    QDirIterator it(cartella, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString nome = it.next();
        struct stat info {};
        ::lstat(QFile::encodeName(nome).constData(), &info);
        QByteArray d = QByteArray::number(info.st_mode, 8) + ' ' + QByteArray::number(info.st_uid) + ':' +
                       QByteArray::number(info.st_gid) + " #" +
                       QByteArray::number(static_cast<qulonglong>(info.st_ino));
        if (S_ISLNK(info.st_mode)) {
            d += " -> " + QFile::encodeName(QFile::symLinkTarget(nome));
        } else {
            if (S_ISREG(info.st_mode)) {
                QFile file(nome);
                d += ' ' + (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)"));
            }
            const QByteArray acl = acl_di(nome);
            if (!acl.isEmpty()) d += " acl " + acl.toHex();
        }
        f[nome.mid(cartella.size() + 1)] = d;
    }
    return f;
}

// A symbolic link named link that leads to bersaglio.
inline QString collega(const QString& bersaglio, const QString& link) {
    EXPECT_EQ(::symlink(QFile::encodeName(bersaglio).constData(), QFile::encodeName(link).constData()), 0)
        << link.toStdString() << ": " << std::strerror(errno);
    return link;
}

}  // namespace fixture
