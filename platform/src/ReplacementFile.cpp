#include "platform/ReplacementFile.h"

#include <dirent.h>
#include <endian.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

#include "platform/FollowedLinks.h"
#include "platform/ProcessFiles.h"

namespace platform {

namespace {

// The access ACL, as the kernel keeps it: a file without one has none of
// this attribute (its mode says it all); and the default ACL of a folder,
// which its new files take.
constexpr char kAcl[] = "system.posix_acl_access";
constexpr char kDefaultAcl[] = "system.posix_acl_default";

// How many letters and digits end a temporary name.
constexpr std::size_t kRandomLength = 6;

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
    static_assert(sizeof bytes == kRandomLength);
    std::string part(sizeof bytes, 'x');
    for (std::size_t i = 0; i < part.size(); ++i) part[i] = kAlphabet[bytes[i] % (sizeof kAlphabet - 1)];
    return part;
}

// What a file system says of what it does not keep (modes, extended
// attributes).
bool unsupported(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

bool isNoAcl(int error) { return error == ENODATA || unsupported(error); }

// The ACL attribute name of the file at path (which may be a descriptor's
// name): empty where the file has none or its file system keeps none. False
// with errno when it cannot be read.
bool readAcl(const std::string& path, const char* name, std::string& acl) {
    acl.clear();
    for (;;) {
        const ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
        if (size < 0) return isNoAcl(errno);
        acl.resize(static_cast<std::size_t>(size));
        const ssize_t n = ::getxattr(path.c_str(), name, acl.data(), acl.size());
        if (n >= 0) {
            acl.resize(static_cast<std::size_t>(n));
            return true;
        }
        acl.clear();
        if (errno != ERANGE) return isNoAcl(errno);
    }
}

// The rights (three bits each) that an ACL gives the classes of the mode:
// the owner, the owning group, the mask of the group class (-1 where the ACL
// has none: the owning group's entry is the class) and the others.
struct AclClasses {
    int owner = -1;
    int owningGroup = -1;
    int mask = -1;
    int others = -1;
};

// Read from the attribute as the kernel keeps it: a header of the version
// (2), then entries of a tag (16 bits), rights (16) and an id (32), all
// little-endian. Nothing for anything else.
std::optional<AclClasses> aclClasses(const std::string& acl) {
    posix_acl_xattr_header header {};
    if (acl.size() < sizeof header || (acl.size() - sizeof header) % sizeof(posix_acl_xattr_entry) != 0)
        return std::nullopt;
    std::memcpy(&header, acl.data(), sizeof header);
    if (le32toh(header.a_version) != POSIX_ACL_XATTR_VERSION) return std::nullopt;
    AclClasses classes;
    for (std::size_t at = sizeof header; at < acl.size(); at += sizeof(posix_acl_xattr_entry)) {
        posix_acl_xattr_entry entry {};
        std::memcpy(&entry, acl.data() + at, sizeof entry);
        const int rights = le16toh(entry.e_perm) & 07;
        switch (le16toh(entry.e_tag)) {
        case ACL_USER_OBJ: classes.owner = rights; break;
        case ACL_GROUP_OBJ: classes.owningGroup = rights; break;
        case ACL_MASK: classes.mask = rights; break;
        case ACL_OTHER: classes.others = rights; break;
        default: break;
        }
    }
    if (classes.owner < 0 || classes.owningGroup < 0 || classes.others < 0) return std::nullopt;
    return classes;
}

// The ACL acl (as the kernel keeps it) with its owning group's entry given
// no rights beyond rights (three bits).
std::string withOwningGroupAtMost(std::string acl, int rights) {
    for (std::size_t at = sizeof(posix_acl_xattr_header); at + sizeof(posix_acl_xattr_entry) <= acl.size();
         at += sizeof(posix_acl_xattr_entry)) {
        posix_acl_xattr_entry entry {};
        std::memcpy(&entry, acl.data() + at, sizeof entry);
        if (le16toh(entry.e_tag) != ACL_GROUP_OBJ) continue;
        entry.e_perm = htole16(static_cast<std::uint16_t>(le16toh(entry.e_perm) & rights & 07));
        std::memcpy(acl.data() + at, &entry, sizeof entry);
    }
    return acl;
}

}  // namespace

mode_t newFileMode(int folder, mode_t mode) {
    std::string acl;
    if (readAcl(descriptorPath(folder), kDefaultAcl, acl) && !acl.empty()) {
        // As the kernel makes the file: each class of the mode keeps only
        // what the default ACL gives it, the umask counts for nothing.
        if (const std::optional<AclClasses> classes = aclClasses(acl)) {
            const int group = classes->mask >= 0 ? classes->mask : classes->owningGroup;
            return mode & 0777 &
                   static_cast<mode_t>((classes->owner << 6) | (group << 3) | classes->others);
        }
    }
    return mode & 0777 & ~fileCreationMask();
}

std::optional<bool> hasAccessAcl(int fd) {
    std::string acl;
    if (!readAcl(descriptorPath(fd), kAcl, acl)) return std::nullopt;
    return !acl.empty();
}

bool removeAccessAcl(int fd) { return ::fremovexattr(fd, kAcl) == 0 || isNoAcl(errno); }

bool isOwnFileThere(const struct stat& folder, const struct stat& file) {
    return S_ISREG(file.st_mode) && file.st_uid == ::geteuid() && (file.st_nlink <= 1 || !othersMayWrite(folder));
}

mode_t rightsGiven(int fd, const struct stat& st) {
    mode_t mode = st.st_mode & 0777;
    std::string acl;
    // Unreadable, the ACL is taken to give the owning group nothing.
    if (!readAcl(descriptorPath(fd), kAcl, acl)) return mode & ~static_cast<mode_t>(S_IRWXG);
    if (const std::optional<AclClasses> classes = acl.empty() ? std::nullopt : aclClasses(acl))
        mode = (mode & ~static_cast<mode_t>(S_IRWXG)) | (mode & static_cast<mode_t>(classes->owningGroup << 3));
    return mode;
}

std::size_t longestName(int folder) {
    const long longest = ::fpathconf(folder, _PC_NAME_MAX);
    const std::size_t taken = longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
    return detail::longestNameAtMost != 0 ? std::min(taken, detail::longestNameAtMost) : taken;
}

Protection protectionOf(int fd) {
    struct statx status {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_TYPE, &status) == 0) {
        const auto known = status.stx_attributes_mask;
        if ((known & STATX_ATTR_IMMUTABLE) && (status.stx_attributes & STATX_ATTR_IMMUTABLE))
            return Protection::immutable;
        if ((known & STATX_ATTR_APPEND) && (status.stx_attributes & STATX_ATTR_APPEND)) return Protection::appendOnly;
        if ((known & (STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND)) == (STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND))
            return Protection::none;
    }
    // A file system that does not say so in the status may in the flags,
    // which only an open file or folder gives (a FIFO's open never waits).
    const Descriptor open(::open(descriptorPath(fd).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    int flags = 0;
    if (!open.valid() || ::ioctl(open.get(), FS_IOC_GETFLAGS, &flags) != 0) return Protection::none;
    if (flags & FS_IMMUTABLE_FL) return Protection::immutable;
    return (flags & FS_APPEND_FL) ? Protection::appendOnly : Protection::none;
}

ReplacementFile::~ReplacementFile() {
    const int error = errno;
    (void)discard();
    errno = error;
}

namespace {

// The lock that tells a file at work from a leftover, never waited for: a
// file just made that someone holds already is not this process's to use.
// False only then; a file system without locks has none to give, and none
// for removeLeftovers to take either.
bool lock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK; }

bool isAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

namespace detail {
int namelessRefused = 0;
std::size_t longestNameAtMost = 0;
}

bool ReplacementFile::create(int folder, std::string_view prefix, std::string_view marker, mode_t mode,
                             Naming naming) {
    std::string named(prefix);
    named += std::to_string(::getpid());
    named += marker;
    return createWithPrefix(folder, named, mode, naming);
}

bool ReplacementFile::createWithPrefix(int folder, std::string_view prefix, mode_t mode, Naming naming) {
    if (fd_.valid() || folder_.valid()) {
        errno = EBUSY;
        return false;
    }
    folder_.reset(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    if (!folder_.valid()) return false;
    prefix_ = prefix;
    if (naming != Naming::atOnce) {
        // Without O_EXCL, so that linkat can give it a name at the end.
        Descriptor fd;
        if (detail::namelessRefused != 0)
            errno = detail::namelessRefused;
        else
            fd.reset(::openat(folder_.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
        if (fd.valid()) {
            // No one else can open a file without a name: the lock is for
            // the moment it has one, at the end.
            (void)lock(fd.get());
            if (::fstat(fd.get(), &made_) != 0) {
                folder_.reset();
                return false;
            }
            fd_ = std::move(fd);
            return true;
        }
        // The file systems (and kernels) that make no nameless file say so
        // in one of these ways; anything else is a failure of its own.
        const bool noneMade = errno == EOPNOTSUPP || errno == ENOTSUP || errno == EISDIR || errno == EINVAL;
        if (!noneMade || naming == Naming::nameless) {
            if (noneMade) errno = EOPNOTSUPP;
            folder_.reset();
            return false;
        }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(prefix);
        name += randomPart();
        // The user's alone from the start: others who may write the folder
        // may not open it to read what is written, nor to hold its lock.
        Descriptor fd(::openat(folder_.get(), name.c_str(),
                               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
        if (!fd.valid()) {
            if (errno == EEXIST) continue;
            break;
        }
        // Locked, the file is no leftover to anyone; one that another
        // process's clean-up removed before the lock was taken is given up,
        // and so is one that someone else opened and locked first.
        struct stat st {};
        struct stat named {};
        if (::fstat(fd.get(), &st) != 0) break;
        const bool locked = lock(fd.get());
        const bool stillNamed =
            ::fstatat(folder_.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(named, st);
        if (!locked || !stillNamed) {
            if (stillNamed) ::unlinkat(folder_.get(), name.c_str(), 0);
            continue;
        }
        fd_ = std::move(fd);
        name_ = std::move(name);
        made_ = st;
        return true;
    }
    folder_.reset();
    return false;
}

bool ReplacementFile::giveName() {
    const std::string self = platform::descriptorPath(fd_.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix_ + randomPart();
        if (::linkat(AT_FDCWD, self.c_str(), folder_.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            name_ = std::move(name);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

namespace {

// The most digits of a process id that a temporary name carries (as many as
// ownerInName reads).
constexpr std::size_t kMostPidDigits = 9;

// FNV-1a: a short mark of a whole name, the same in every run and version.
std::uint32_t nameMark(std::string_view name) {
    std::uint32_t mark = 2166136261u;
    for (const char c : name) {
        mark ^= static_cast<unsigned char>(c);
        mark *= 16777619u;
    }
    return mark;
}

}  // namespace

std::string ReplacementFile::temporaryPrefix(int folder, std::string_view lead, std::string_view name,
                                             std::string_view marker) {
    const std::size_t longest = longestName(folder);
    const std::size_t tail = kMostPidDigits + marker.size() + kRandomLength;
    std::string prefix(lead);
    if (lead.size() + name.size() + 1 + tail <= longest) {
        prefix += name;
        prefix += '.';
        return prefix;
    }
    char mark[10];
    std::snprintf(mark, sizeof mark, "~%08x", static_cast<unsigned>(nameMark(name)));
    const std::size_t fixed = lead.size() + 9 + 1 + tail;
    std::size_t keep = longest > fixed ? std::min(longest - fixed, name.size()) : 0;
    // Not inside a character of several bytes (UTF-8).
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    prefix += name.substr(0, keep);
    prefix += mark;
    prefix += '.';
    return prefix;
}

pid_t ReplacementFile::makerOf(std::string_view name, std::string_view prefix, std::string_view marker) {
    if (marker.empty()) return 0;
    const pid_t pid = ownerInName(name, prefix, marker.front());
    if (pid <= 0) return 0;
    name.remove_prefix(prefix.size() + std::to_string(pid).size());  // no leading zeros either
    if (!name.starts_with(marker)) return 0;
    name.remove_prefix(marker.size());
    return name.size() == kRandomLength && std::all_of(name.begin(), name.end(), isAlnum) ? pid : 0;
}

int ReplacementFile::removeLeftovers(int folder, std::string_view prefix, std::string_view marker) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return 0;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return 0;
    }
    int removed = 0;
    while (const struct dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        const pid_t maker = makerOf(name, prefix, marker);
        // The file of a live process is at work; that of a process of
        // another machine sharing the folder, whose id says nothing here,
        // holds its lock.
        if (maker > 0 && maker != ::getpid() && processHasEnded(maker) && removeLeftover(folder, std::string(name)))
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

bool ReplacementFile::removeLeftover(int folder, const std::string& name) {
    // Nothing but a regular file of the user is opened (a device could act
    // on an open); never through a link, never waiting on a FIFO.
    struct stat named {};
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
        named.st_uid != ::geteuid())
        return false;
    const Descriptor fd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
    // A file at work is locked by its maker.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return false;
    return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(named, st) &&
           ::unlinkat(folder, name.c_str(), 0) == 0;
}

std::string ReplacementFile::descriptorPath() const { return platform::descriptorPath(fd_.get()); }

bool ReplacementFile::writeAll(std::string_view data, ssize_t (*write)(int, const void*, size_t)) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd_.get(), data.data() + done, data.size() - done);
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
    // the file keeps the user's, whose members the rights were not given to.
    bool groupKept = true;
    if (group != static_cast<gid_t>(-1) && ::fstat(fd_.get(), &st) == 0 && st.st_gid != group)
        groupKept = ::fchown(fd_.get(), static_cast<uid_t>(-1), group) == 0;
    // The ACL is read through the descriptor's own name in /proc, which
    // leads to that file even for a descriptor that cannot read it.
    std::string acl;
    if (aclFrom >= 0 && !readAcl(platform::descriptorPath(aclFrom), kAcl, acl)) return false;
    // A new file never carries a set-ID or sticky bit, whatever the file it
    // replaces had: another user who may write the folder could have left
    // those there to have the user's new file run as him.
    mode &= 0777;
    // With an ACL the group bits of the mode are its mask, which may give
    // the owning group more than its own entry does: where the ACL cannot be
    // kept, the owning group gets its entry's rights and no more. Where it
    // is kept, giving it sets the group bits to the mask again.
    const std::optional<AclClasses> classes = acl.empty() ? std::nullopt : aclClasses(acl);
    if (classes)
        mode = (mode & ~static_cast<mode_t>(S_IRWXG)) | (mode & static_cast<mode_t>(classes->owningGroup << 3));
    // Where the old group cannot be kept, the group the file has instead
    // gets no right the old file did not give everyone: its members were
    // others there.
    if (!groupKept) {
        const mode_t others = classes && classes->others >= 0 ? static_cast<mode_t>(classes->others) : mode & S_IRWXO;
        mode &= ~static_cast<mode_t>(S_IRWXG) | (others << 3);
        if (classes) acl = withOwningGroupAtMost(acl, static_cast<int>(others));
    }
    // A file system that keeps no modes (FAT) refuses even the owner a mode
    // it cannot store: the file has what the mount gives every file.
    if (::fchmod(fd_.get(), mode) != 0 && errno != EPERM && !unsupported(errno)) return false;
    if (aclFrom < 0) return true;
    if (!acl.empty()) return ::fsetxattr(fd_.get(), kAcl, acl.data(), acl.size(), 0) == 0 || unsupported(errno);
    // The old file had none: one that the folder's default ACL gave the new
    // file goes, so that no one gains a right the old file did not give.
    return removeAccessAcl(fd_.get());
}

bool ReplacementFile::sync() { return ::fsync(fd_.get()) == 0; }

bool ReplacementFile::discard() {
    if (!fd_.valid() || placed_ || name_.empty() || !nameIsMine()) return true;
    if (::unlinkat(folder_.get(), name_.c_str(), 0) == 0 || errno == ENOENT) {
        name_.clear();
        return true;
    }
    const int error = errno;
    (void)::ftruncate(fd_.get(), 0);
    errno = error;
    return false;
}

bool ReplacementFile::nameIsMine() const {
    struct stat st {};
    return ::fstatat(folder_.get(), name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(st, made_);
}

// The file opened again by its temporary name (O_PATH, never through a
// link): none where that name no longer is this file. A rename of the name
// moves what this descriptor holds, which then knows where it went.
Descriptor ReplacementFile::openedByName() const {
    Descriptor named(::openat(folder_.get(), name_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (named.valid() && (::fstat(named.get(), &st) != 0 || !sameFile(st, made_))) named.reset();
    return named;
}

// What a rename of the temporary name (named: opened by it just before) to
// target moved. Where another file lies at target by now, this file shows
// the name it was last reached by: its temporary name where another file
// took that name from it before the rename, which then moved that one in.
// Else the rename moved this file, and another took the place from it a
// moment later: another save (where the file was open on a network or FUSE
// folder, the file system then moved it aside under a hidden name). Who
// could put a file at the temporary name could put it at target as well, a
// moment later: only what can be told is told.
ReplacementFile::Outcome ReplacementFile::moved(int named, const std::string& target) const {
    struct stat st {};
    if (::fstatat(folder_.get(), target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(st, made_))
        return Outcome::replaced;
    const std::string folder = lastPath(folder_.get());
    const std::string temporary = (folder == "/" ? std::string() : folder) + '/' + name_;
    const std::string last = lastPath(named);
    return !folder.empty() && (last == temporary || last == temporary + " (deleted)") ? Outcome::renamedOther
                                                                                     : Outcome::replaced;
}

namespace {

// How a file system that makes no hard links (FAT, exFAT, many network
// folders) refuses one.
bool linksRefused(int error) { return error == EPERM || error == ENOSYS || unsupported(error); }

// How a file system (or a kernel) that cannot rename without replacing
// refuses renameat2's flag.
bool noReplaceRefused(int error) { return error == EINVAL || error == ENOSYS || unsupported(error); }

}  // namespace

ReplacementFile::Outcome ReplacementFile::placeWhereFree(const std::string& target) {
    if (!fd_.valid() || placed_) {
        errno = EBADF;
        return Outcome::failed;
    }
    // A second name of this very file: whatever has the name stays.
    if (::linkat(AT_FDCWD, descriptorPath().c_str(), folder_.get(), target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        // The file has its name; the temporary one, if it had one, goes.
        if (!name_.empty() && nameIsMine()) ::unlinkat(folder_.get(), name_.c_str(), 0);
        name_ = target;
        placed_ = true;
        return Outcome::replaced;
    }
    if (!linksRefused(errno)) return Outcome::failed;
    if (!name_.empty()) {
        const Descriptor named = openedByName();
        if (!named.valid()) return Outcome::nameTaken;
        if (::renameat2(folder_.get(), name_.c_str(), folder_.get(), target.c_str(), RENAME_NOREPLACE) == 0) {
            placed_ = true;
            const Outcome outcome = moved(named.get(), target);
            if (outcome == Outcome::replaced) name_ = target;
            return outcome;
        }
        if (!noReplaceRefused(errno)) return Outcome::failed;
    }
    return writeUnderFreeName(target);
}

// The last way, where the file system neither links nor renames without
// replacing: an exclusive open makes a new file under the name and fails on
// any entry there (a link too, whether or not it leads anywhere, is never
// followed), so the file written is one made here and no one else's, and
// nothing that had the name is replaced. Only the content is not in place
// at once: a reader meanwhile finds the file short, as after a crash.
ReplacementFile::Outcome ReplacementFile::writeUnderFreeName(const std::string& target) {
    Descriptor made(::openat(folder_.get(), target.c_str(),
                             O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
    if (!made.valid()) return Outcome::failed;
    struct stat written {};
    struct stat madeStatus {};
    if (::fstat(fd_.get(), &written) != 0 || ::fstat(made.get(), &madeStatus) != 0) return Outcome::failed;
    // From here on the file is the one made, with this one's rights and content.
    Descriptor content = std::move(fd_);
    fd_ = std::move(made);
    bool whole = setPermissions(written.st_mode, written.st_gid, content.get());
    char buffer[1 << 16];
    for (off_t offset = 0; whole;) {
        const ssize_t n = ::pread(content.get(), buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            whole = n == 0;
            break;
        }
        whole = writeAll(std::string_view(buffer, static_cast<std::size_t>(n)));
        offset += n;
    }
    if (!whole || !sync()) {
        const int error = errno;
        struct stat named {};
        // Where the folder does not let the name go (append-only), the file
        // made stays under it, emptied, and the caller is told.
        if (::fstatat(folder_.get(), target.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(named, madeStatus) &&
            ::unlinkat(folder_.get(), target.c_str(), 0) != 0 && errno != ENOENT) {
            (void)::ftruncate(fd_.get(), 0);
            leftBehind_ = target;
        }
        fd_ = std::move(content);
        errno = error;
        return Outcome::failed;
    }
    if (!name_.empty() && nameIsMine()) ::unlinkat(folder_.get(), name_.c_str(), 0);
    name_ = target;
    made_ = madeStatus;
    placed_ = true;
    return Outcome::replaced;
}

ReplacementFile::Outcome ReplacementFile::replace(const std::string& target, bool regularOnly, struct stat* found) {
    if (!fd_.valid() || placed_) {
        errno = EBADF;
        return Outcome::failed;
    }
    if (name_.empty() && !giveName()) return Outcome::failed;
    const Descriptor named = openedByName();
    if (!named.valid()) return Outcome::nameTaken;
    if (regularOnly) {
        struct stat st {};
        if (::fstatat(folder_.get(), target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode) &&
            !S_ISLNK(st.st_mode)) {
            if (found) *found = st;
            return Outcome::targetNoFile;
        }
    }
    if (::renameat(folder_.get(), name_.c_str(), folder_.get(), target.c_str()) != 0) return Outcome::failed;
    placed_ = true;
    return moved(named.get(), target);
}

}  // namespace platform
