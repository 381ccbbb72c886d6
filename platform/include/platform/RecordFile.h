// Files of fixed-length records read by record number from 1.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace platform {

class RecordFile {
public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens an existing file; the record count is the file size divided by
    // the record length, so a partial trailing record is never read.
    bool open(const std::string& path, std::size_t recordLength);
    bool isOpen() const { return stream_.is_open(); }
    void close();

    std::int64_t count() const { return count_; }
    std::size_t recordLength() const { return length_; }

    // Reads record k (1-based) whole into buffer (recordLength bytes); false
    // for a number outside 1..count() or a failed read.
    bool read(std::int64_t k, void* buffer);
    // Reads records k .. k+n-1 (those that exist) in one go; returns how many.
    std::int64_t readRun(std::int64_t k, std::int64_t n, void* buffer);

private:
    std::ifstream stream_;
    std::size_t length_ = 0;
    std::int64_t count_ = 0;
};

}  // namespace platform
