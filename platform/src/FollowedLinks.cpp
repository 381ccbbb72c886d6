#include "platform/FollowedLinks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>

#include "platform/Descriptor.h"

namespace platform {

namespace {

// As many links as the kernel follows in one name.
constexpr int kMostLinks = 40;

void splitInto(const std::string& path, std::deque<std::string>& parts) {
    std::deque<std::string> mine;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) mine.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    parts.insert(parts.begin(), mine.begin(), mine.end());
}

}  // namespace

LinkRefusal linkRefusal(const struct stat& folder, const struct stat& link) {
    const uid_t me = ::geteuid();
    if (link.st_uid == me) return LinkRefusal::none;
    // The kernel's own rule, where it applies. A sticky folder that only a
    // team may write is no safer than one without the bit: a member may
    // still put a link under a name not yet taken.
    if ((folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH))
        return link.st_uid != folder.st_uid ? LinkRefusal::stickyFolder : LinkRefusal::none;
    const bool othersWrite = folder.st_uid != me || (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return othersWrite && link.st_uid != 0 ? LinkRefusal::sharedFolder : LinkRefusal::none;
}

int openFollowingAllowedLinks(int folder, const std::string& name, int flags, std::string* refused) {
    if (refused) refused->clear();
    std::deque<std::string> rest;
    splitInto(name, rest);
    std::string reached;  // the folder reached, as named from folder
    Descriptor here(name.starts_with('/') ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                          : ::openat(folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (name.starts_with('/')) reached = "/";
    if (!here.valid()) return -1;
    const auto below = [&](const std::string& part) {
        return reached.empty() ? part : reached.ends_with('/') ? reached + part : reached + '/' + part;
    };
    int links = 0;
    while (!rest.empty()) {
        const std::string part = rest.front();
        rest.pop_front();
        const bool last = rest.empty();
        if (part == "." || part == "..") {
            if (part == "..") {
                const int up = ::openat(here.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
                if (up < 0) return -1;
                here.reset(up);
                reached = below(part);
            }
            if (last) return ::openat(here.get(), ".", flags);
            continue;
        }
        int error = 0;
        if (last) {
            const int fd = ::openat(here.get(), part.c_str(), flags | O_NOFOLLOW);
            struct stat st {};
            // O_PATH with O_NOFOLLOW opens a link itself.
            if (fd >= 0 && (!(flags & O_PATH) || (::fstat(fd, &st) == 0 && !S_ISLNK(st.st_mode)))) return fd;
            if (fd >= 0) ::close(fd);
            error = fd >= 0 ? ELOOP : errno;
        } else {
            const int fd = ::openat(here.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                here.reset(fd);
                reached = below(part);
                continue;
            }
            error = errno;
        }
        // A link (O_NOFOLLOW refuses it with ELOOP, or ENOTDIR where a
        // folder was asked for), or a failure to report as it is.
        if (error != ELOOP && error != ENOTDIR) {
            errno = error;
            return -1;
        }
        Descriptor link(::openat(here.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat linkStatus {};
        if (!link.valid() || ::fstat(link.get(), &linkStatus) != 0) return -1;
        if (!S_ISLNK(linkStatus.st_mode)) {
            // No link: a file where a folder was asked for, or the name was
            // swapped meanwhile (then it is looked at once more).
            if (error == ENOTDIR && !S_ISDIR(linkStatus.st_mode)) {
                errno = ENOTDIR;
                return -1;
            }
            if (++links > kMostLinks) {
                errno = ELOOP;
                return -1;
            }
            rest.push_front(part);
            continue;
        }
        if (++links > kMostLinks) {
            errno = ELOOP;
            return -1;
        }
        struct stat folderStatus {};
        if (::fstat(here.get(), &folderStatus) != 0) return -1;
        if (linkRefusal(folderStatus, linkStatus) != LinkRefusal::none) {
            if (refused) *refused = below(part);
            errno = EACCES;
            return -1;
        }
        char target[PATH_MAX];
        const ssize_t n = ::readlinkat(link.get(), "", target, sizeof target);
        if (n < 0) return -1;
        if (n == 0 || n >= static_cast<ssize_t>(sizeof target)) {
            errno = n == 0 ? ENOENT : ENAMETOOLONG;
            return -1;
        }
        const std::string leadsTo(target, static_cast<std::size_t>(n));
        if (leadsTo.starts_with('/')) {
            here.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!here.valid()) return -1;
            reached = "/";
        }
        splitInto(leadsTo, rest);
        // A target that ends at a folder ("/", "..") is opened as that folder.
        if (rest.empty()) return ::openat(here.get(), ".", flags);
    }
    // An empty name: the folder itself.
    return ::openat(here.get(), ".", flags);
}

}  // namespace platform
