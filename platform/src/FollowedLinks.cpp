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

// The names still to walk, each with the link whose target named it (empty
// for the names of the name itself).
struct Part {
    std::string name;
    std::string from;
};

void splitInto(const std::string& path, const std::string& from, std::deque<Part>& parts) {
    std::deque<Part> mine;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) mine.push_back({path.substr(start, end - start), from});
        start = end + 1;
    }
    parts.insert(parts.begin(), mine.begin(), mine.end());
}

}  // namespace

bool othersMayWrite(const struct stat& folder) {
    return folder.st_uid != ::geteuid() || (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool mayFollowLink(const struct stat& folder, const struct stat& link) {
    // Not the kernel's rule for sticky folders, which follows the folder
    // owner's links too: the folder's owner is another user as well, and
    // his link may lead to the user's private file.
    return link.st_uid == ::geteuid() || link.st_uid == 0 || !othersMayWrite(folder);
}

FoundName findFollowingAllowedLinks(int folder, const std::string& name) {
    FoundName found;
    std::deque<Part> rest;
    splitInto(name, {}, rest);
    const bool absolute = name.starts_with('/');
    Descriptor here(absolute ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                             : ::openat(folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::string reached = absolute ? "/" : "";  // the folder reached
    const auto below = [&](const std::string& part) {
        return reached.empty() ? part : reached.ends_with('/') ? reached + part : reached + '/' + part;
    };
    std::string from;  // the link whose target named the name at hand
    const auto stop = [&](FoundName::Stop why, int error, const std::string& at, bool withRest) {
        found.stop = why;
        found.error = error;
        found.at = at;
        found.atFrom = from;
        if (withRest)
            for (const Part& part : rest) found.rest += (found.rest.empty() ? "" : "/") + part.name;
        return std::move(found);
    };
    const auto done = [&](std::string last, const struct stat& status) {
        found.stop = FoundName::Stop::none;
        found.status = status;
        found.reached = last.empty() ? reached : below(last);
        found.folder = std::move(here);
        found.last = std::move(last);
        return std::move(found);
    };
    if (!here.valid()) return stop(FoundName::Stop::error, errno, reached, false);
    int links = 0;
    while (!rest.empty()) {
        const std::string part = rest.front().name;
        from = rest.front().from;
        rest.pop_front();
        const bool last = rest.empty();
        if (part == "." || part == "..") {
            if (part == "..") {
                const int up = ::openat(here.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
                if (up < 0) return stop(FoundName::Stop::error, errno, below(part), false);
                here.reset(up);
                reached = below(part);
            }
            if (last) return done({}, {});
            continue;
        }
        struct stat entry {};
        if (::fstatat(here.get(), part.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
            const int error = errno;
            // The last name not there yet: found, for whoever makes it.
            if (last && error == ENOENT) return done(part, {});
            return stop(error == ENOENT ? FoundName::Stop::missing : FoundName::Stop::error, error, below(part), true);
        }
        if (!S_ISLNK(entry.st_mode)) {
            if (last) return done(part, entry);
            const int down = ::openat(here.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (down >= 0) {
                here.reset(down);
                reached = below(part);
                continue;
            }
            // A link put there since it was looked at is looked at again.
            if (errno != ELOOP || ++links > kMostLinks) return stop(FoundName::Stop::error, errno, below(part), false);
            rest.push_front({part, from});
            continue;
        }
        if (++links > kMostLinks) return stop(FoundName::Stop::error, ELOOP, below(part), false);
        // The link itself, open: the owner checked and the target read are
        // those of one link, whatever takes its name meanwhile.
        const Descriptor link(::openat(here.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat linkStatus {};
        if (!link.valid() || ::fstat(link.get(), &linkStatus) != 0)
            return stop(FoundName::Stop::error, errno, below(part), false);
        if (!S_ISLNK(linkStatus.st_mode)) {
            // Another entry took the name since it was looked at.
            rest.push_front({part, from});
            continue;
        }
        struct stat folderStatus {};
        if (::fstat(here.get(), &folderStatus) != 0) return stop(FoundName::Stop::error, errno, below(part), false);
        if (!mayFollowLink(folderStatus, linkStatus))
            return stop(FoundName::Stop::refusedLink, EACCES, below(part), false);
        char target[PATH_MAX];
        const ssize_t n = ::readlinkat(link.get(), "", target, sizeof target);
        if (n <= 0 || n >= static_cast<ssize_t>(sizeof target))
            return stop(FoundName::Stop::error, n < 0 ? errno : n == 0 ? ENOENT : ENAMETOOLONG, below(part), false);
        const std::string followed = below(part);
        if (last) found.nameLink = followed;
        const std::string leadsTo(target, static_cast<std::size_t>(n));
        if (leadsTo.starts_with('/')) {
            here.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            reached.assign(1, '/');  // not = "/", which GCC 12 falsely warns of
            if (!here.valid()) return stop(FoundName::Stop::error, errno, reached, false);
        }
        splitInto(leadsTo, followed, rest);
        // A target that ends at a folder ("/", "..") is that folder.
        if (rest.empty()) return done({}, {});
    }
    // An empty name: the folder itself.
    from.clear();
    return done({}, {});
}

int openFollowingAllowedLinks(int folder, const std::string& name, int flags, std::string* refused) {
    if (refused) refused->clear();
    // The last name is opened without following a link: one put there since
    // it was looked at sends the search round once more.
    for (int attempt = 0; attempt <= kMostLinks; ++attempt) {
        const FoundName found = findFollowingAllowedLinks(folder, name);
        switch (found.stop) {
        case FoundName::Stop::none:
            break;
        case FoundName::Stop::refusedLink:
            if (refused) *refused = found.at;
            errno = EACCES;
            return -1;
        case FoundName::Stop::missing:
        case FoundName::Stop::error:
            errno = found.error;
            return -1;
        }
        if (found.last.empty()) return ::openat(found.folder.get(), ".", flags);
        const int fd = ::openat(found.folder.get(), found.last.c_str(), flags | O_NOFOLLOW);
        if (fd < 0 && errno != ELOOP) return -1;
        struct stat st {};
        // O_PATH with O_NOFOLLOW opens a link itself.
        if (fd >= 0 && (!(flags & O_PATH) || (::fstat(fd, &st) == 0 && !S_ISLNK(st.st_mode)))) return fd;
        if (fd >= 0) ::close(fd);
    }
    errno = ELOOP;
    return -1;
}

}  // namespace platform
