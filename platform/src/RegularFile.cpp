#include "platform/RegularFile.h"

#include "platform/FollowedLinks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the type is
// checked on what was opened, so a swap after a check cannot slip in. The
// flag then stays: on a regular file Linux ignores it, and the readers of the
// records retry without it should a file system not.
constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

int onlyRegular(int fd, struct stat* info, int* why) {
    if (fd < 0) {
        if (why) *why = errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (why) *why = 0;
        return -1;
    }
    if (info) *info = st;
    return fd;
}

}  // namespace

int openRegularFile(const std::string& path, struct stat* info, int* why) {
    return onlyRegular(::open(path.c_str(), kFlags), info, why);
}

int openRegularFileAt(int folder, const std::string& name, struct stat* info, int* why, std::string* refused) {
    return onlyRegular(openFollowingAllowedLinks(folder, name, kFlags, refused), info, why);
}

std::optional<std::string> readDescriptor(int fd, std::size_t maxBytes) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size < 0 || static_cast<std::size_t>(st.st_size) > maxBytes)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;  // the file shrank meanwhile: what is there
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes) {
    const int fd = openRegularFile(path);
    if (fd < 0) return std::nullopt;
    auto bytes = readDescriptor(fd, maxBytes);
    ::close(fd);
    return bytes;
}

}  // namespace platform
