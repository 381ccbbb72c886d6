#include "platform/FormatError.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/RegularFile.h"

namespace platform {

std::vector<std::uint8_t> readFileBytes(const std::string& path, std::size_t maxBytes) {
    // Opened as a regular file whatever the path names by then: a FIFO put
    // in its place would block the read for ever.
    const int fd = openRegularFile(path);
    if (fd < 0) throw FormatError(path + ": no such file");
    struct stat st {};
    const bool sized = ::fstat(fd, &st) == 0;
    const auto bytes = sized && static_cast<std::uint64_t>(st.st_size) <= maxBytes ? readDescriptor(fd, maxBytes)
                                                                                   : std::nullopt;
    ::close(fd);
    if (!sized) throw FormatError(path + ": cannot read the file size");
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        throw FormatError(path + ": file larger than " + std::to_string(maxBytes) + " bytes");
    if (!bytes) throw FormatError(path + ": cannot read the file");
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

bool writeNewFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // "x": exclusive creation, so a name planted in a shared folder (a link
    // to somebody else's file) is never written through.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return false;
}

}  // namespace platform
