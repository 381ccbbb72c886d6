// Finds files of one folder by name, ignoring letter case, and never leaves
// that folder: names from archives or user input are data, not paths.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace detail {
struct FolderIndex;
}

// A name is acceptable when it is non-empty and holds no "/", "\", "..",
// NUL or other control character.
bool isSafeFileName(std::string_view name);

// One look at a folder: every lookup through it is answered from the same
// listing, so several names cost a single check of the folder.
class FolderView {
public:
    // As ConfinedFolder::find.
    std::optional<std::string> find(std::string_view name) const;

private:
    friend class ConfinedFolder;
    std::string base_;
    std::shared_ptr<const detail::FolderIndex> index_;
};

class ConfinedFolder {
public:
    explicit ConfinedFolder(std::string folder);

    const std::string& folder() const { return folder_; }

    // Full path of the file of that name inside the folder: the exact name
    // when it exists, else the one entry equal to it ignoring ASCII case
    // (the first in sorted order when several are). Nothing for an unsafe
    // name, a missing file, a name that is a directory or a link whose
    // target lies outside the folder.
    std::optional<std::string> find(std::string_view name) const;

    bool exists(std::string_view name) const { return find(name).has_value(); }

    // The folder as it stands now, for several lookups; nothing when it
    // cannot be read.
    std::optional<FolderView> view() const;

    // The file find() finds, opened for reading as a regular file
    // (openRegularFile) and checked once more on what was opened: it must
    // still lie inside the folder, where the system says it found it. -1
    // otherwise. The program's own files of the archive folder (texts,
    // pictures, pages) are read through here, so nothing blocks on a FIFO
    // and no link, even one swapped during the read, leads outside the
    // folder. The archives' record files are found by find() and opened as
    // regular files (RecordFile).
    int open(std::string_view name) const;
    // The whole content of that file when it holds at most maxBytes.
    std::optional<std::string> read(std::string_view name, std::size_t maxBytes) const;

    // The names find() accepts as they stand in the folder: its plain files
    // and the links to regular files inside it, in byte order. Folders,
    // FIFOs, devices and links that leave the folder are left out.
    std::vector<std::string> fileNames() const;

private:
    std::string folder_;
};

// Why a read through a confined folder gave nothing.
enum class Refusal {
    None,        // the file was read
    Missing,     // nothing of that name there (nor a link that leads to something)
    Outside,     // the name, or a folder on its way, is a link that leaves the folder
    Folder,      // a folder where a file is wanted
    NotRegular,  // a FIFO, a device or a socket
    TooLarge,    // more bytes than the bound
    System,      // the system refused to look, open or read: error holds its errno
};

// A read that says why it gave nothing.
struct ExplainedRead {
    std::optional<std::string> bytes;
    Refusal refusal = Refusal::None;
    int error = 0;     // the errno of Refusal::System
    std::string path;  // the file found, once one was
};

// Case-insensitive lookup of a whole path below a base folder, segment by
// segment, each segment checked like a file name ("Info/index.html").
std::optional<std::string> findBelow(const std::string& base, std::string_view relativePath);

// The folder below base found segment by segment as findBelow finds files.
std::optional<std::string> findFolderBelow(const std::string& base, std::string_view relativePath);

// The file findBelow finds, opened or read as ConfinedFolder::open and read
// do in the folder that holds it.
int openBelow(const std::string& base, std::string_view relativePath);
std::optional<std::string> readBelow(const std::string& base, std::string_view relativePath, std::size_t maxBytes);
// readBelow, saying why it read nothing.
ExplainedRead readBelowExplained(const std::string& base, std::string_view relativePath, std::size_t maxBytes);

}  // namespace platform
