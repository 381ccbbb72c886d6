#include "platform/ReplacementFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/xattr.h>

#include <cerrno>
#include <ctime>

namespace platform {

namespace {

// The access ACL, as the kernel keeps it: a file without one has none of
// this attribute (its mode says it all).
constexpr char kAcl[] = "system.posix_acl_access";

std::string procPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Six letters and digits, as the system's temporary names have them.
std::string randomPart() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // The O_EXCL open gets past a name that is taken; the clock only
        // spreads the tries.
        struct timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        unsigned long long v = static_cast<unsigned long long>(now.tv_nsec) ^
                               (static_cast<unsigned long long>(now.tv_sec) << 30) ^
                               static_cast<unsigned long long>(::getpid());
        for (unsigned char& b : bytes) {
            v = v * 6364136223846793005ULL + 1442695040888963407ULL;
            b = static_cast<unsigned char>(v >> 56);
        }
    }
    std::string part(sizeof bytes, 'x');
    for (std::size_t i = 0; i < part.size(); ++i) part[i] = kAlphabet[bytes[i] % (sizeof kAlphabet - 1)];
    return part;
}

bool isNoAcl(int error) { return error == ENODATA || error == ENOTSUP || error == EOPNOTSUPP; }

// A file system without extended attributes (or without ACLs) has no ACL to
// keep.
bool keepsNoAcl(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

}  // namespace

ReplacementFile::~ReplacementFile() {
    const int error = errno;
    if (fd_ >= 0) {
        if (!placed_ && nameIsMine()) ::unlinkat(folder_, name_.c_str(), 0);
        ::close(fd_);
    }
    if (folder_ >= 0) ::close(folder_);
    errno = error;
}

bool ReplacementFile::create(int folder, std::string_view prefix) {
    if (fd_ >= 0 || folder_ >= 0) {
        errno = EBUSY;
        return false;
    }
    folder_ = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (folder_ < 0) return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(prefix);
        name += randomPart();
        const int fd = ::openat(folder_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                                0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            break;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            const int error = errno;
            ::unlinkat(folder_, name.c_str(), 0);
            ::close(fd);
            errno = error;
            break;
        }
        fd_ = fd;
        name_ = std::move(name);
        dev_ = st.st_dev;
        ino_ = st.st_ino;
        return true;
    }
    const int error = errno;
    ::close(folder_);
    folder_ = -1;
    errno = error;
    return false;
}

std::string ReplacementFile::descriptorPath() const { return procPath(fd_); }

bool ReplacementFile::writeAll(std::string_view data, ssize_t (*write)(int, const void*, size_t)) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd_, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReplacementFile::setPermissions(mode_t mode, gid_t group, int aclFrom) {
    struct stat st {};
    // Only a member of the group may give it (root any group); otherwise
    // the file keeps the user's.
    if (group != static_cast<gid_t>(-1) && ::fstat(fd_, &st) == 0 && st.st_gid != group)
        (void)::fchown(fd_, static_cast<uid_t>(-1), group);
    // A new file never carries a set-ID or sticky bit, whatever the file it
    // replaces had: another user who may write the folder could have left
    // those there to have the user's new file run as him.
    // A file system that keeps no modes (FAT) refuses even the owner a mode
    // it cannot store: the file has what the mount gives every file.
    if (::fchmod(fd_, mode & 0777) != 0 && errno != EPERM && !keepsNoAcl(errno)) return false;
    if (aclFrom < 0) return true;
    // The ACL is read through the descriptor's own name in /proc, which
    // leads to that file even for a descriptor that cannot read it.
    const std::string from = procPath(aclFrom);
    std::string acl;
    for (;;) {
        const ssize_t size = ::getxattr(from.c_str(), kAcl, nullptr, 0);
        if (size < 0) {
            if (!isNoAcl(errno)) return false;
            acl.clear();
            break;
        }
        acl.resize(static_cast<std::size_t>(size));
        const ssize_t n = ::getxattr(from.c_str(), kAcl, acl.data(), acl.size());
        if (n >= 0) {
            acl.resize(static_cast<std::size_t>(n));
            break;
        }
        if (errno != ERANGE) {
            if (!isNoAcl(errno)) return false;
            acl.clear();
            break;
        }
    }
    if (!acl.empty()) return ::fsetxattr(fd_, kAcl, acl.data(), acl.size(), 0) == 0 || keepsNoAcl(errno);
    // The old file had none: one that the folder's default ACL gave the new
    // file goes, so that no one gains a right the old file did not give.
    return ::fremovexattr(fd_, kAcl) == 0 || isNoAcl(errno);
}

bool ReplacementFile::sync() { return ::fsync(fd_) == 0; }

bool ReplacementFile::nameIsMine() const {
    struct stat st {};
    return ::fstatat(folder_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == dev_ && st.st_ino == ino_;
}

ReplacementFile::Outcome ReplacementFile::replace(const std::string& target, bool regularOnly, struct stat* found) {
    if (fd_ < 0 || placed_) {
        errno = EBADF;
        return Outcome::failed;
    }
    if (!nameIsMine()) return Outcome::nameTaken;
    if (regularOnly) {
        struct stat st {};
        if (::fstatat(folder_, target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode) &&
            !S_ISLNK(st.st_mode)) {
            if (found) *found = st;
            return Outcome::targetNoFile;
        }
    }
    if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) return Outcome::failed;
    placed_ = true;
    // What the rename moved is what the temporary name held at that moment.
    struct stat st {};
    if (::fstatat(folder_, target.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_dev != dev_ || st.st_ino != ino_)
        return Outcome::renamedOther;
    return Outcome::replaced;
}

}  // namespace platform
