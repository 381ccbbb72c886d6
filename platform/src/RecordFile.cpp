#include "platform/RecordFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform {

bool RecordFile::open(const std::string& path, std::size_t recordLength) {
    close();
    if (recordLength == 0) return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    // Records are read whole at arbitrary places: a stream buffer would only
    // add a copy and a refill after every seek.
    stream_.rdbuf()->pubsetbuf(nullptr, 0);
    stream_.open(path, std::ios::binary);
    if (!stream_) return false;
    length_ = recordLength;
    count_ = static_cast<std::int64_t>(size / recordLength);
    return true;
}

void RecordFile::close() {
    if (stream_.is_open()) stream_.close();
    stream_.clear();
    count_ = 0;
}

bool RecordFile::read(std::int64_t k, void* buffer) {
    if (!stream_.is_open() || k < 1 || k > count_) return false;
    stream_.clear();
    stream_.seekg(static_cast<std::streamoff>((k - 1) * static_cast<std::int64_t>(length_)));
    stream_.read(static_cast<char*>(buffer), static_cast<std::streamsize>(length_));
    return static_cast<std::size_t>(stream_.gcount()) == length_;
}

std::int64_t RecordFile::readRun(std::int64_t k, std::int64_t n, void* buffer) {
    if (!stream_.is_open() || k < 1 || k > count_ || n < 1) return 0;
    n = std::min(n, count_ - k + 1);
    stream_.clear();
    stream_.seekg(static_cast<std::streamoff>((k - 1) * static_cast<std::int64_t>(length_)));
    stream_.read(static_cast<char*>(buffer), static_cast<std::streamsize>(n * static_cast<std::int64_t>(length_)));
    return static_cast<std::int64_t>(stream_.gcount()) / static_cast<std::int64_t>(length_);
}

}  // namespace platform
