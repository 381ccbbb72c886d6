#include "platform/FormatError.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {

std::vector<std::uint8_t> readFileBytes(const std::string& path, std::size_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw FormatError(path + ": no such file");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw FormatError(path + ": cannot read the file size");
    if (size > maxBytes) throw FormatError(path + ": file larger than " + std::to_string(maxBytes) + " bytes");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw FormatError(path + ": cannot read the file");
    return bytes;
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
