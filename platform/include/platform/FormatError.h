// Damaged or unsupported binary files (metafiles, bitmaps) are refused with a
// FormatError that says what is wrong and where.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole content of a regular file. Throws FormatError for a missing or
// unreadable file and for one larger than maxBytes.
std::vector<std::uint8_t> readFileBytes(const std::string& path, std::size_t maxBytes);

// Writes bytes to a new file; false when the file already exists or cannot be
// written. Never follows or replaces an existing entry.
bool writeNewFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace platform
