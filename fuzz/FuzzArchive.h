// Shared by the fuzz targets: each input is written as one archive file into a
// private data folder, then the exports that read that file are called.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Get_ini.h"

namespace fuzz {

inline const std::filesystem::path& folder() {
    static const std::filesystem::path base = [] {
        // Memory-backed where available: every input is written as a file.
        const std::filesystem::path tmp =
            std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        const auto p = tmp / ("soffil-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p / "Orvesta_it");
        orvesta::setDataFolder(p.string());
        return p;
    }();
    return base;
}

inline void writeFile(const std::string& name, const uint8_t* data, size_t size) {
    std::ofstream out(folder() / "Orvesta_it" / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void writeText(const std::string& name, const std::string& text) {
    writeFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// A companion file taken unchanged from the demo archive.
inline void copyDemo(const std::string& name) {
    const auto target = folder() / "Orvesta_it" / name;
    if (!std::filesystem::exists(target))
        std::filesystem::copy_file(std::filesystem::path(SOFFIL_BIN_DIR) / "Orvesta_it" / name, target);
}

// A 16-byte name buffer: text, NUL, blanks.
struct Name {
    char bytes[ORV_NAME_LEN];
    explicit Name(const std::string& text) {
        std::memset(bytes, ' ', sizeof bytes);
        std::memcpy(bytes, text.data(), std::min(text.size(), sizeof bytes - 1));
        bytes[std::min(text.size(), sizeof bytes - 1)] = '\0';
    }
};

}  // namespace fuzz
