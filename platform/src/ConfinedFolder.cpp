#include "platform/ConfinedFolder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/Descriptor.h"
#include "platform/RegularFile.h"

namespace fs = std::filesystem;

namespace platform {
namespace detail {

// ---- folder index ------------------------------------------------------------
// Every lookup of a folder is answered from one listing of it, kept while the
// folder is unchanged: a missing file (most noise archives are) costs a stat
// of the folder instead of a scan. A change of the folder's entries changes
// its modification and change times; a listing taken within a second of the
// folder's last change is not kept, since a change in that same clock tick
// would leave the times as they were.

enum class Kind : unsigned char { File, Directory, Link, Other };

struct Entry {
    std::string name;
    Kind kind;
};

struct FolderIndex {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    bool trusted = false;
    // By name folded to upper case; each list sorted by name.
    std::unordered_map<std::string, std::vector<Entry>> entries;
};

}  // namespace detail

namespace {

using detail::Entry;
using detail::FolderIndex;
using detail::Kind;

char foldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string folded(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = foldAscii(c);
    return out;
}

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Seconds from t to now (negative when t lies ahead).
double secondsSince(const timespec& t, const timespec& now) {
    return static_cast<double>(now.tv_sec - t.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec - t.tv_nsec);
}

std::shared_ptr<const FolderIndex> listFolder(const std::string& folder, const struct stat& st) {
    auto index = std::make_shared<FolderIndex>();
    index->device = st.st_dev;
    index->inode = st.st_ino;
    index->modified = st.st_mtim;
    index->changed = st.st_ctim;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    index->trusted = secondsSince(st.st_mtim, now) >= 1.0 && secondsSince(st.st_ctim, now) >= 1.0;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return nullptr;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name(e->d_name);
        if (name == "." || name == "..") continue;
        unsigned char type = e->d_type;
        if (type == DT_UNKNOWN) {
            struct stat es {};
            const std::string path = folder + "/" + std::string(name);
            if (::lstat(path.c_str(), &es) == 0)
                type = S_ISREG(es.st_mode) ? DT_REG : S_ISDIR(es.st_mode) ? DT_DIR : S_ISLNK(es.st_mode) ? DT_LNK : 0;
        }
        const Kind kind = type == DT_REG ? Kind::File : type == DT_DIR ? Kind::Directory
                          : type == DT_LNK ? Kind::Link : Kind::Other;
        index->entries[folded(name)].push_back({std::string(name), kind});
    }
    ::closedir(dir);
    for (auto& [key, list] : index->entries)
        std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return index;
}

// The listing of folder as it stands now; nothing when it cannot be read.
// Several threads may look up at once.
std::shared_ptr<const FolderIndex> indexOf(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const FolderIndex>> kept;
    {
        const std::lock_guard lock(mutex);
        const auto it = kept.find(folder);
        if (it != kept.end()) {
            const FolderIndex& k = *it->second;
            if (k.trusted && k.device == st.st_dev && k.inode == st.st_ino && sameTime(k.modified, st.st_mtim) &&
                sameTime(k.changed, st.st_ctim))
                return it->second;
        }
    }
    auto index = listFolder(folder, st);
    if (!index) return nullptr;
    const std::lock_guard lock(mutex);
    // A handful of folders are looked up in a run; forget them all rather
    // than grow without end.
    if (kept.size() >= 32) kept.clear();
    if (index->trusted)
        kept[folder] = index;
    else
        kept.erase(folder);
    return index;
}

// True when path, with every link resolved, lies inside the resolved folder:
// a link in the folder that points elsewhere (a system file, another user's
// file) is not one of the folder's files.
bool staysInside(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    const fs::path resolvedFolder = fs::canonical(folder, ec);
    if (ec || resolvedFolder.empty()) return false;
    const fs::path resolved = fs::canonical(path, ec);
    if (ec) return false;
    const auto [f, r] = std::mismatch(resolvedFolder.begin(), resolvedFolder.end(), resolved.begin(), resolved.end());
    return f == resolvedFolder.end() && r != resolved.end();
}

// Where the open descriptor fd leads, as the kernel resolved it on the open;
// nothing where the system does not say.
std::optional<fs::path> openedPath(int fd) {
    const std::string target = lastPath(fd);
    if (target.empty() || target[0] != '/') return std::nullopt;
    return fs::path(target);
}

// Opens path as a regular file and keeps it only when what was opened lies
// inside folder: a link swapped in after a lookup (to a system file, to a
// FIFO) is caught on the open itself. The file opened is judged by where
// the kernel found it, not by resolving its name again, which a link
// swapped back in the meantime would answer otherwise.
struct Why {
    Refusal refusal = Refusal::Missing;
    int error = 0;
};

Why systemWhy(int error) {
    // Gone since it was found: missing.
    if (error == ENOENT || error == ENOTDIR) return {Refusal::Missing, 0};
    return {Refusal::System, error};
}

int openInside(const std::string& path, const std::string& folder, Why* why = nullptr) {
    struct stat opened {};
    int error = 0;
    const int fd = openRegularFile(path, &opened, &error);
    if (fd < 0) {
        if (why) *why = error != 0 ? systemWhy(error) : Why{Refusal::NotRegular, 0};
        return -1;
    }
    std::error_code ec;
    const fs::path resolvedFolder = fs::canonical(folder, ec);
    bool inside = false;
    if (!ec && !resolvedFolder.empty()) {
        if (const auto where = openedPath(fd)) {
            const auto [f, r] = std::mismatch(resolvedFolder.begin(), resolvedFolder.end(), where->begin(), where->end());
            inside = f == resolvedFolder.end() && r != where->end();
        } else {
            // Without the system's word: the name resolved again, and the
            // file it names now must be the one opened.
            const fs::path resolved = fs::canonical(path, ec);
            struct stat named {};
            inside = !ec && staysInside(resolved, folder) && ::stat(resolved.c_str(), &named) == 0 &&
                     sameFile(opened, named);
        }
    }
    if (!inside) {
        ::close(fd);
        if (why) *why = {Refusal::Outside, 0};
        return -1;
    }
    return fd;
}

std::optional<std::string> readAndClose(int fd, std::size_t maxBytes) {
    if (fd < 0) return std::nullopt;
    auto bytes = readDescriptor(fd, maxBytes);
    ::close(fd);
    return bytes;
}

// Finds one entry of a folder; wantDirectory selects folders instead of files.
// The exact name first, else the first in sorted order of the names equal to
// it ignoring case. Files and folders must resolve inside the folder (a plain
// entry of the folder does; a link is followed and checked). The folder given
// itself may be a link (an archive folder kept elsewhere): what lies in it is
// checked against where it leads.
std::optional<std::string> findIn(const std::string& base, const FolderIndex& index, std::string_view name,
                                  bool wantDirectory) {
    if (!isSafeFileName(name)) return std::nullopt;
    const auto it = index.entries.find(folded(name));
    if (it == index.entries.end()) return std::nullopt;
    const auto pathOf = [&](const Entry& e) { return (fs::path(base) / e.name).string(); };
    const auto matches = [&](const Entry& e) {
        std::error_code ec;
        switch (e.kind) {
        case Kind::File: return !wantDirectory;
        case Kind::Directory: return wantDirectory;
        case Kind::Link:
            if (wantDirectory) return fs::is_directory(pathOf(e), ec) && staysInside(pathOf(e), base);
            return fs::is_regular_file(pathOf(e), ec) && staysInside(pathOf(e), base);
        case Kind::Other: return false;
        }
        return false;
    };
    for (const Entry& e : it->second)
        if (e.name == name && matches(e)) return pathOf(e);
    for (const Entry& e : it->second)
        if (matches(e)) return pathOf(e);
    return std::nullopt;
}

std::string baseOf(const std::string& folder) { return folder.empty() ? std::string(".") : folder; }

// Why findIn finds nothing of that name in the folder base: the entry it
// would have taken, looked at for what it is.
Why explainMiss(const std::string& base, std::string_view name, bool wantDirectory) {
    if (name == "..") return {Refusal::Outside, 0};
    if (!isSafeFileName(name)) return {Refusal::Missing, 0};
    const auto index = indexOf(base);
    if (!index) {
        DIR* dir = ::opendir(base.c_str());
        if (dir == nullptr) return systemWhy(errno);
        ::closedir(dir);
        return {Refusal::Missing, 0};
    }
    const auto it = index->entries.find(folded(name));
    if (it == index->entries.end()) return {Refusal::Missing, 0};
    const Entry* entry = &it->second.front();
    for (const Entry& e : it->second)
        if (e.name == name) entry = &e;
    const std::string path = (fs::path(base) / entry->name).string();
    fs::file_type type = fs::file_type::unknown;
    switch (entry->kind) {
    case Kind::File: type = fs::file_type::regular; break;
    case Kind::Directory: type = fs::file_type::directory; break;
    case Kind::Other: type = fs::file_type::fifo; break;
    case Kind::Link: {
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        if (ec) return systemWhy(ec.value());  // a link to nothing, a loop of links
        if (!staysInside(path, base)) return {Refusal::Outside, 0};
        type = status.type();
        break;
    }
    }
    if (type == fs::file_type::directory) return {wantDirectory ? Refusal::Missing : Refusal::Folder, 0};
    if (type == fs::file_type::regular) return {Refusal::Missing, 0};  // a file where a folder is wanted
    return {Refusal::NotRegular, 0};
}

std::optional<std::string> findEntry(const std::string& folder, std::string_view name, bool wantDirectory) {
    if (!isSafeFileName(name)) return std::nullopt;
    const std::string base = baseOf(folder);
    const auto index = indexOf(base);
    if (!index) return std::nullopt;
    return findIn(base, *index, name, wantDirectory);
}

// Case-insensitive lookup of a path below base, segment by segment; the last
// segment is a file, or a folder when lastIsFolder.
std::optional<std::string> walk(const std::string& base, std::string_view relativePath, bool lastIsFolder,
                                Why* why = nullptr) {
    std::string current = base;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = relativePath.find('/', start);
        const std::string_view segment = relativePath.substr(start, slash == std::string_view::npos
                                                                       ? std::string_view::npos
                                                                       : slash - start);
        const bool last = slash == std::string_view::npos;
        const auto next = findEntry(current, segment, !last || lastIsFolder);
        if (!next) {
            if (why) *why = explainMiss(baseOf(current), segment, !last || lastIsFolder);
            return std::nullopt;
        }
        if (last) return next;
        current = *next;
        start = slash + 1;
    }
}

std::vector<std::string> filesOf(const std::string& folder) {
    const std::string base = baseOf(folder);
    std::vector<std::string> names;
    const auto index = indexOf(base);
    if (!index) return names;
    for (const auto& [key, list] : index->entries)
        for (const Entry& e : list) {
            std::error_code ec;
            const std::string path = (fs::path(base) / e.name).string();
            if (e.kind == Kind::File ||
                (e.kind == Kind::Link && fs::is_regular_file(path, ec) && staysInside(path, base)))
                names.push_back(e.name);
        }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

bool isSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 32 || u == 127) return false;
    }
    return true;
}

ConfinedFolder::ConfinedFolder(std::string folder) : folder_(std::move(folder)) {}

std::optional<std::string> ConfinedFolder::find(std::string_view name) const {
    return findEntry(folder_, name, false);
}

std::optional<FolderView> ConfinedFolder::view() const {
    FolderView view;
    view.base_ = baseOf(folder_);
    view.index_ = indexOf(view.base_);
    if (!view.index_) return std::nullopt;
    return view;
}

std::optional<std::string> FolderView::find(std::string_view name) const {
    if (!index_) return std::nullopt;
    return findIn(base_, *index_, name, false);
}

int ConfinedFolder::open(std::string_view name) const {
    const auto path = find(name);
    return path ? openInside(*path, baseOf(folder_)) : -1;
}

std::optional<std::string> ConfinedFolder::read(std::string_view name, std::size_t maxBytes) const {
    return readAndClose(open(name), maxBytes);
}

std::vector<std::string> ConfinedFolder::fileNames() const { return filesOf(folder_); }

int openBelow(const std::string& base, std::string_view relativePath) {
    // Checked against base itself: a folder on the way may be a link that
    // changes between the lookup and the open.
    const auto path = walk(base, relativePath, false);
    return path ? openInside(*path, baseOf(base)) : -1;
}

std::optional<std::string> readBelow(const std::string& base, std::string_view relativePath, std::size_t maxBytes) {
    return readAndClose(openBelow(base, relativePath), maxBytes);
}

ExplainedRead readBelowExplained(const std::string& base, std::string_view relativePath, std::size_t maxBytes) {
    ExplainedRead read;
    Why why;
    const auto path = walk(base, relativePath, false, &why);
    int fd = -1;
    if (path) {
        read.path = *path;
        fd = openInside(*path, baseOf(base), &why);
    }
    if (fd < 0) {
        read.refusal = why.refusal;
        read.error = why.error;
        return read;
    }
    struct stat st {};
    const bool large = ::fstat(fd, &st) == 0 && st.st_size >= 0 && static_cast<std::size_t>(st.st_size) > maxBytes;
    errno = 0;
    read.bytes = readDescriptor(fd, maxBytes);
    const int error = errno;
    ::close(fd);
    if (!read.bytes) {
        read.refusal = large ? Refusal::TooLarge : Refusal::System;
        read.error = large ? 0 : (error != 0 ? error : EIO);
    }
    return read;
}

std::optional<std::string> findBelow(const std::string& base, std::string_view relativePath) {
    return walk(base, relativePath, false);
}

std::optional<std::string> findFolderBelow(const std::string& base, std::string_view relativePath) {
    return walk(base, relativePath, true);
}

}  // namespace platform
