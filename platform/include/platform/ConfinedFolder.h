// Finds files of one folder by name, ignoring letter case, and never leaves
// that folder: names from archives or user input are data, not paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A name is acceptable when it is non-empty and holds no "/", "\", "..",
// NUL or other control character.
bool isSafeFileName(std::string_view name);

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

private:
    std::string folder_;
};

// Case-insensitive lookup of a whole path below a base folder, segment by
// segment, each segment checked like a file name ("Info/index.html").
std::optional<std::string> findBelow(const std::string& base, std::string_view relativePath);

}  // namespace platform
