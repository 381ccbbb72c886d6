#include "platform/ConfinedFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace platform {
namespace {

char foldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

// True when path, with every link resolved, lies inside the resolved folder:
// a link in the folder that points elsewhere (a system file, another user's
// file) is not one of the folder's files.
bool staysInside(const fs::path& path, const fs::path& resolvedFolder) {
    std::error_code ec;
    const fs::path resolved = fs::canonical(path, ec);
    if (ec || resolvedFolder.empty()) return false;
    const auto [f, r] = std::mismatch(resolvedFolder.begin(), resolvedFolder.end(), resolved.begin(), resolved.end());
    return f == resolvedFolder.end() && r != resolved.end();
}

// Finds one entry of a folder; wantDirectory selects folders instead of files.
// Files must resolve inside the folder; folders may be links (an archive
// folder kept elsewhere), their files are then checked against them.
std::optional<std::string> findEntry(const std::string& folder, std::string_view name, bool wantDirectory) {
    if (!isSafeFileName(name)) return std::nullopt;
    std::error_code ec;
    const fs::path base = folder.empty() ? fs::path(".") : fs::path(folder);
    fs::path resolvedBase;
    if (!wantDirectory) {
        resolvedBase = fs::canonical(base, ec);
        if (ec) return std::nullopt;
    }
    const auto matches = [&](const fs::path& p) {
        std::error_code e;
        if (wantDirectory) return fs::is_directory(p, e);
        return fs::is_regular_file(p, e) && staysInside(p, resolvedBase);
    };
    const fs::path exact = base / std::string(name);
    if (matches(exact)) return exact.string();
    std::vector<std::string> found;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (equalsIgnoringCase(entry, name) && matches(it->path())) found.push_back(it->path().string());
    }
    if (found.empty()) return std::nullopt;
    return *std::min_element(found.begin(), found.end());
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

std::optional<std::string> findBelow(const std::string& base, std::string_view relativePath) {
    std::string current = base;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = relativePath.find('/', start);
        const std::string_view segment = relativePath.substr(start, slash == std::string_view::npos
                                                                       ? std::string_view::npos
                                                                       : slash - start);
        const bool last = slash == std::string_view::npos;
        const auto next = findEntry(current, segment, !last);
        if (!next) return std::nullopt;
        if (last) return next;
        current = *next;
        start = slash + 1;
    }
}

}  // namespace platform
