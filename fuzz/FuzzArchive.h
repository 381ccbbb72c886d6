// Shared by the fuzz targets: each input is written as one or two archive
// files into one data folder, reused for all inputs of the run, then the
// exports that read those files are called. The folder lies in memory
// (/dev/shm) and goes when the run ends: run-fuzzers.sh hands each run a folder
// of its own in SOFFIL_FUZZ_DIR and removes it; without one the target makes
// its own and removes it at exit.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Get_ini.h"

namespace fuzz {

inline const std::filesystem::path& folder() {
    static const std::filesystem::path base = [] {
        std::filesystem::path p;
        if (const char* given = std::getenv("SOFFIL_FUZZ_DIR"); given && *given) {
            p = given;
        } else {
            const std::filesystem::path tmp = std::filesystem::is_directory("/dev/shm")
                                                  ? std::filesystem::path("/dev/shm")
                                                  : std::filesystem::temp_directory_path();
            p = tmp / ("soffil-fuzz-" + std::to_string(::getpid()));
            static std::string made = p.string();
            std::atexit([] {
                std::error_code ec;
                std::filesystem::remove_all(made, ec);
            });
        }
        std::filesystem::create_directories(p / "Orvesta_it");
        orvesta::setDataFolder(p.string());
        return p;
    }();
    return base;
}

// Replaces the file at path with the bytes given.
inline void writePath(const std::string& path, const uint8_t* data, size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) break;
        data += n;
        size -= static_cast<size_t>(n);
    }
    ::close(fd);
}

// Replaces a file of the archive folder with the bytes given.
inline void writeFile(const std::string& name, const uint8_t* data, size_t size) {
    writePath((folder() / "Orvesta_it" / name).string(), data, size);
}

inline void writeText(const std::string& name, const std::string& text) {
    writeFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Written once per run: files every input shares.
inline void writeTextOnce(const std::string& name, const std::string& text) {
    if (!std::filesystem::exists(folder() / "Orvesta_it" / name)) writeText(name, text);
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
