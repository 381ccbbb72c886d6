#include "TempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/Descriptor.h"
#include "platform/ProcessFiles.h"

namespace orvesta {
namespace {

namespace fs = std::filesystem;

struct State {
    std::mutex mutex;
    std::string folder;  // empty until made, and again once removed
    pid_t owner = 0;     // the process that made it; a forked child makes its own
    pid_t swept = 0;     // the process that has removed the orphaned folders
    platform::FolderIdentity identity;  // the folder made, whatever name it has later
    platform::Descriptor held;  // open on that folder, holding its lock while the process lives
    std::map<std::string, std::uint64_t> current;  // file name -> generation of its TempFile
    std::uint64_t generation = 0;
};

// Never destroyed: files freed late in shutdown (handles still held) still
// find their registry.
State& state() {
    static State* s = new State;
    return *s;
}

// A folder that is still the one this process made: that very folder (a
// real one, no link) under its name, owned by this user, open to nobody
// else. One removed and re-created by someone else (or opened up), or another
// folder renamed into its place (the temporary folder may let anyone rename),
// is never used again: its files could be read or swapped by another user,
// or be the user's own.
bool stillOurs(const State& s) {
    struct stat st {};
    return ::lstat(s.folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 07777) == 0700 && st.st_dev == s.identity.device && st.st_ino == s.identity.inode;
}

// Makes the folder when this process has none, or none it can still trust;
// the caller holds the lock.
bool ensureFolder(State& s) {
    if (!s.folder.empty() && s.owner == ::getpid() && stillOurs(s)) return true;
    // The old folder, if any, is forgotten without touching what is there
    // now: it may belong to someone else.
    s.folder.clear();
    s.current.clear();
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return false;
    // Folders of this user's processes that died without cleaning up go
    // once per process (the program also sweeps them at its start).
    if (s.swept != ::getpid()) {
        platform::removeOrphanedDrawingFolders();
        s.swept = ::getpid();
    }
    std::string pattern =
        (base / (std::string(platform::kDrawingFolderPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) return false;  // mode 0700, a name nobody had
    // Held from here on: another run's clean-up leaves a folder it cannot
    // take the lock of, whatever name someone gives it. Until the lock is
    // taken the folder is empty, and one taken away meanwhile is not used.
    platform::Descriptor held(::open(buffer.data(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!held.valid() || ::fstat(held.get(), &st) != 0 || !platform::holdDrawingFolder(held.get())) return false;
    s.folder = buffer.data();
    s.owner = ::getpid();
    s.identity = {st.st_dev, st.st_ino};
    s.held = std::move(held);
    if (stillOurs(s)) return true;
    s.folder.clear();
    s.held.reset();
    return false;
}

// Removes the folder with whatever it still holds when the library is
// unloaded or the process ends.
struct Cleanup {
    ~Cleanup() {
        State& s = state();
        const std::lock_guard lock(s.mutex);
        if (s.folder.empty() || s.owner != ::getpid()) return;
        platform::removeDrawingFolder(s.folder, &s.identity);
        s.folder.clear();
        s.current.clear();
    }
};
const Cleanup cleanup;

}  // namespace

TempFile::~TempFile() {
    State& s = state();
    const std::lock_guard lock(s.mutex);
    const std::string name = fs::path(path_).filename().string();
    const auto it = s.current.find(name);
    if (it == s.current.end() || it->second != generation_ || s.owner != ::getpid()) return;
    s.current.erase(it);
    if (!stillOurs(s)) return;  // a file of that name there now is not ours
    std::error_code ec;
    fs::remove(path_, ec);
}

std::shared_ptr<TempFile> claimTempFile(std::string_view name) {
    State& s = state();
    const std::lock_guard lock(s.mutex);
    if (!ensureFolder(s)) return nullptr;
    const fs::path path = fs::path(s.folder) / name;
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) return nullptr;
    const std::uint64_t generation = ++s.generation;
    s.current[std::string(name)] = generation;
    return std::make_shared<TempFile>(path.string(), generation);
}

std::string tempFolder() {
    State& s = state();
    const std::lock_guard lock(s.mutex);
    return s.owner == ::getpid() ? s.folder : std::string();
}

}  // namespace orvesta
