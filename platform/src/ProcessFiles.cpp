#include "platform/ProcessFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Descriptor.h"

namespace fs = std::filesystem;

namespace platform {

mode_t fileCreationMask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) != 0) continue;
        try {
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8) & 0777);
        } catch (const std::exception&) {
            break;
        }
    }
    // A system without the process's status: the only other way.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

pid_t ownerInName(std::string_view name, std::string_view prefix, char separator) {
    if (name.substr(0, prefix.size()) != prefix) return 0;
    name.remove_prefix(prefix.size());
    const std::size_t end = name.find(separator);
    if (end == 0 || end == std::string_view::npos || end > 9) return 0;
    pid_t pid = 0;
    for (const char c : name.substr(0, end)) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

bool processHasEnded(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

namespace {

// The six characters that mkdtemp puts for "XXXXXX".
bool mkdtempSuffix(std::string_view s) {
    return s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

// The names in the open folder, or nothing when it cannot be listed.
bool listFolder(int folder, std::vector<std::string>& names) {
    const int copy = ::dup(folder);
    if (copy < 0) return false;
    DIR* dir = ::fdopendir(copy);
    if (dir == nullptr) {
        ::close(copy);
        return false;
    }
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
        errno = 0;
    }
    const bool whole = errno == 0;
    ::closedir(dir);
    return whole;
}

}  // namespace

bool holdDrawingFolder(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK; }

bool removeDrawingFolder(const std::string& path, const FolderIdentity* identity) {
    const Descriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid()) return false;
    struct stat st {};
    if (::fstat(folder.get(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 07777) != 0700)
        return false;
    if (identity && (st.st_dev != identity->device || st.st_ino != identity->inode)) return false;
    // Another run's folder goes only when no live run holds it: its name
    // says nothing, anyone may have given it. Where no lock can be taken at
    // all, nothing tells a live run's folder from an ended one's: it stays.
    if (!identity && ::flock(folder.get(), LOCK_EX | LOCK_NB) != 0) return false;
    std::vector<std::string> names;
    if (!listFolder(folder.get(), names)) return false;
    for (const std::string& name : names) {
        if (std::find(kDrawingFiles.begin(), kDrawingFiles.end(), name) == kDrawingFiles.end()) return false;
        struct stat file {};
        if (::fstatat(folder.get(), name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(file.st_mode) ||
            file.st_uid != ::geteuid())
            return false;
    }
    for (const std::string& name : names)
        if (::unlinkat(folder.get(), name.c_str(), 0) != 0 && errno != ENOENT) return false;
    // The name still leads to the folder emptied (else it is another's and
    // stays); only an empty folder is ever removed by its name.
    struct stat now {};
    if (::lstat(path.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) return false;
    return ::rmdir(path.c_str()) == 0;
}

void removeOrphanedDrawingFolders() {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t pid = ownerInName(name, kDrawingFolderPrefix, '-');
        if (pid <= 0 || pid == ::getpid()) continue;
        // "Orvesta-<pid>-XXXXXX" as mkdtemp completes it, nothing else.
        const std::string_view rest = std::string_view(name).substr(kDrawingFolderPrefix.size());
        if (!mkdtempSuffix(rest.substr(rest.find('-') + 1))) continue;
        if (!processHasEnded(pid)) continue;
        removeDrawingFolder(it->path().string());
    }
}

}  // namespace platform
