// Small archive folders made by code for the tests.
#pragma once

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "VentolaProva.h"
#include "orvesta.h"

namespace fixture {

// A fresh folder under the build's test folder, removed at the end.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::path(SOFFIL_TEST_TMP) /
                ("t" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The archive folder inside it, created on demand.
    std::filesystem::path archive() const {
        const auto p = path_ / "Orvesta_it";
        std::filesystem::create_directories(p);
        return p;
    }

private:
    std::filesystem::path path_;
};

// A copy of the built program folder's demo archive (Orvesta_it) in the
// folder: the program run on it (settings, drawings, prints) writes there,
// never into the program folder where a user keeps his own files.
inline void copiaProgramma(const TempFolder& cartella) {
    std::filesystem::copy(std::filesystem::path(SOFFIL_BIN_DIR) / "Orvesta_it", cartella.archive(),
                          std::filesystem::copy_options::recursive);
}

inline void writeBytes(const std::filesystem::path& file, const void* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

template <typename Record>
void writeRecords(const std::filesystem::path& file, const std::vector<Record>& records) {
    writeBytes(file, records.data(), records.size() * sizeof(Record));
}

inline void writeText(const std::filesystem::path& file, std::string_view text) {
    writeBytes(file, text.data(), text.size());
}

// A 16-byte name buffer: text, NUL, blanks.
struct Name {
    char bytes[ORV_NAME_LEN];
    explicit Name(std::string_view text) {
        std::memset(bytes, ' ', sizeof bytes);
        std::memcpy(bytes, text.data(), std::min(text.size(), sizeof bytes));
        if (text.size() < sizeof bytes) bytes[text.size()] = '\0';
    }
    // Raw bytes, no NUL added.
    static Name raw(std::string_view text) {
        Name n("");
        std::memset(n.bytes, ' ', sizeof n.bytes);
        std::memcpy(n.bytes, text.data(), std::min(text.size(), sizeof n.bytes));
        return n;
    }
    operator const char*() const { return bytes; }
};

}  // namespace fixture
