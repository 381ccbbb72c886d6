/*
 * RecordFile reads fixed-length records from one regular file, numbering them from 1, through
 * positioned reads that never move a shared file offset. open must succeed before read or readRun
 * return anything. open calls close first, so reopening drops the file held before.
 */
#include "platform/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/RegularFile.h"

namespace platform {

bool RecordFile::open(const std::string& path, std::size_t recordLength, std::int64_t maxRecords) {
    close();
    if (recordLength == 0 || maxRecords < 0) return false;
    // The status the open path took serves for the size: one look per file.
    struct stat st {};
    const int fd = openRegularFile(path, &st);
    if (fd < 0) return false;
    if (st.st_size < 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    info_ = st;
    length_ = recordLength;
    // Only whole records count, capped at maxRecords: a 1030-byte file of 100-byte records holds
    // 10, and its trailing 30 bytes are never read.
    count_ = std::min<std::int64_t>(st.st_size / static_cast<std::int64_t>(recordLength), maxRecords);
    return true;
}

void RecordFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    count_ = 0;
    info_ = {};
}

std::int64_t RecordFile::readAt(std::int64_t offset, std::int64_t bytes, void* buffer) const {
    auto* out = static_cast<char*>(buffer);
    std::int64_t done = 0;
    while (done < bytes) {
        const ssize_t got = ::pread(fd_, out + done, static_cast<std::size_t>(bytes - done), static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EAGAIN) {
            // A file system that honours the open's O_NONBLOCK on a regular
            // file: read on without it.
            const int flags = ::fcntl(fd_, F_GETFL);
            if (flags >= 0 && (flags & O_NONBLOCK) && ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) == 0) continue;
        }
        // End of file, or an error not retried: the bytes got so far are returned, fewer than
        // asked.
        if (got <= 0) break;
        done += got;
    }
    return done;
}

bool RecordFile::read(std::int64_t k, void* buffer) {
    if (fd_ < 0 || k < 1 || k > count_) return false;
    const auto length = static_cast<std::int64_t>(length_);
    // Record k starts at (k-1)*length: record 3 of 100-byte records starts at byte 200.
    return readAt((k - 1) * length, length, buffer) == length;
}

std::int64_t RecordFile::readRun(std::int64_t k, std::int64_t n, void* buffer) {
    if (fd_ < 0 || k < 1 || k > count_ || n < 1) return 0;
    n = std::min(n, count_ - k + 1);
    const auto length = static_cast<std::int64_t>(length_);
    // A short read drops its partial record: 250 bytes of 100-byte records count as 2.
    return readAt((k - 1) * length, n * length, buffer) / length;
}

}  // namespace platform
