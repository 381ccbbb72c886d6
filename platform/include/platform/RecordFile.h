// Files of fixed-length records read by record number from 1.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace platform {

class RecordFile {
public:
    // No archive of the system comes near this many records; a file that
    // claims more (a huge or sparse file) is read only this far.
    static constexpr std::int64_t kMaxRecords = 10000;

    RecordFile() = default;
    ~RecordFile() { close(); }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens an existing regular file; the record count is the file size
    // divided by the record length, so a partial trailing record is never
    // read, and at most maxRecords.
    bool open(const std::string& path, std::size_t recordLength, std::int64_t maxRecords = kMaxRecords);
    bool isOpen() const { return fd_ >= 0; }
    void close();

    std::int64_t count() const { return count_; }
    std::size_t recordLength() const { return length_; }
    // The file's status as the open saw it: its identity (device, inode),
    // size and times.
    const struct stat& info() const { return info_; }

    // Reads record k (1-based) whole into buffer (recordLength bytes); false
    // for a number outside 1..count() or a failed read.
    bool read(std::int64_t k, void* buffer);
    // Reads records k .. k+n-1 (those that exist) in one go; returns how many.
    std::int64_t readRun(std::int64_t k, std::int64_t n, void* buffer);

private:
    // Bytes read at offset, retrying short reads; stops at the end or an error.
    std::int64_t readAt(std::int64_t offset, std::int64_t bytes, void* buffer) const;

    int fd_ = -1;
    struct stat info_ {};
    std::size_t length_ = 0;
    std::int64_t count_ = 0;
};

}  // namespace platform
