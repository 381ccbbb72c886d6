// POSIX ACLs for tests, written and read as the kernel keeps them among a
// file's extended attributes (no library needed).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <sys/types.h>
#include <sys/xattr.h>

#include <cstdint>
#include <initializer_list>

namespace fixture {

constexpr char kAclAccesso[] = "system.posix_acl_access";
constexpr char kAclPredefinito[] = "system.posix_acl_default";

struct VoceAcl {
    std::uint16_t tipo;      // ACL_USER_OBJ ..
    std::uint16_t permessi;  // ACL_READ | ACL_WRITE ..
    std::uint32_t id = ACL_UNDEFINED_ID;
};

// An access or default ACL of these entries.
inline QByteArray acl(std::initializer_list<VoceAcl> voci) {
    QByteArray b;
    const auto aggiungi = [&b](std::uint32_t v, int byte) {
        for (int i = 0; i < byte; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    aggiungi(POSIX_ACL_XATTR_VERSION, 4);
    for (const VoceAcl& v : voci) {
        aggiungi(v.tipo, 2);
        aggiungi(v.permessi, 2);
        aggiungi(v.id, 4);
    }
    return b;
}

// The ACL attribute nome of file; empty when it has none.
inline QByteArray acl_di(const QString& file, const char* nome = kAclAccesso) {
    QByteArray b(4096, '\0');
    const ssize_t n = ::getxattr(QFile::encodeName(file).constData(), nome, b.data(), static_cast<size_t>(b.size()));
    return n > 0 ? b.left(n) : QByteArray();
}

// False, with errno, where the file system keeps no ACLs.
inline bool imposta_acl(const QString& file, const QByteArray& a, const char* nome = kAclAccesso) {
    return ::setxattr(QFile::encodeName(file).constData(), nome, a.constData(), static_cast<size_t>(a.size()), 0) == 0;
}

}  // namespace fixture
