// The private folder of the process for the temporary metafiles of the
// drawing export. It is made on first need under the system's temporary
// folder with a fresh name "Orvesta-<pid>-XXXXXX" and mode 0700, so no other
// user can plant or read a file in it, and it is removed with its content when
// the library is unloaded or the process ends. It is known by its device and
// inode, and its owner and mode are checked before every use: a folder
// removed and re-created by someone else, or another renamed into its place,
// is left alone and a fresh one made. The process holds a lock on its folder
// while it lives (platform::holdDrawingFolder). Folders of this user's
// processes that died without cleaning up are removed when the next process
// makes its own (and by the program at its start, platform/ProcessFiles.h);
// one whose lock a live process holds stays, whatever name it has been given.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orvesta {

// One file of the private folder. Letting go of the last reference removes
// the file, unless a later TempFile of the same name has replaced it.
class TempFile {
public:
    TempFile(std::string path, std::uint64_t generation) : path_(std::move(path)), generation_(generation) {}
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::uint64_t generation_;
};

// Claims `name` (a plain file name) in the private folder: a file left under
// that name is removed, the new one is left for the caller to write. Empty
// when the folder cannot be made or the old file cannot be removed.
std::shared_ptr<TempFile> claimTempFile(std::string_view name);

// The private folder of this process; empty before the first claim.
std::string tempFolder();

}  // namespace orvesta
