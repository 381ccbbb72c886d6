#include "TempFolder.h"

#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

namespace orvesta {
namespace {

namespace fs = std::filesystem;

struct State {
    std::mutex mutex;
    std::string folder;  // empty until made, and again once removed
    pid_t owner = 0;     // the process that made it; a forked child makes its own
    std::map<std::string, std::uint64_t> current;  // file name -> generation of its TempFile
    std::uint64_t generation = 0;
};

// Never destroyed: files freed late in shutdown (handles still held) still
// find their registry.
State& state() {
    static State* s = new State;
    return *s;
}

// Makes the folder when this process has none; the caller holds the lock.
bool ensureFolder(State& s) {
    std::error_code ec;
    // Made by this process and still there (someone may have emptied the
    // temporary folder meanwhile).
    if (!s.folder.empty() && s.owner == ::getpid() && fs::is_directory(fs::symlink_status(s.folder, ec))) return true;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return false;
    std::string pattern = (base / "Orvesta-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) return false;  // mode 0700, a name nobody had
    s.folder = buffer.data();
    s.owner = ::getpid();
    s.current.clear();
    return true;
}

// Removes the folder with whatever it still holds when the library is
// unloaded or the process ends.
struct Cleanup {
    ~Cleanup() {
        State& s = state();
        const std::lock_guard lock(s.mutex);
        if (s.folder.empty() || s.owner != ::getpid()) return;
        std::error_code ec;
        fs::remove_all(s.folder, ec);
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
