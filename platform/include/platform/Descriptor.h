// A file descriptor with one owner, closed when the owner goes.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <utility>

namespace platform {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) noexcept : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    int get() const noexcept { return fd_; }
    bool valid() const noexcept { return fd_ >= 0; }
    // Gives the descriptor up to the caller, who closes it.
    int release() noexcept { return std::exchange(fd_, -1); }
    // Closes the descriptor held, if any, and holds fd. errno stays as it
    // was: the caller is usually about to report the error that led here.
    void reset(int fd = -1) noexcept {
        if (fd_ >= 0 && fd_ != fd) {
            const int error = errno;
            ::close(fd_);
            errno = error;
        }
        fd_ = fd;
    }

private:
    int fd_;
};

// A name that leads to the very file fd is open on (of any kind, O_PATH
// too), whatever becomes of its names meanwhile.
inline std::string descriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The path the system gives for the file fd is open on (of any kind, O_PATH
// too): the name it was last reached by, with " (deleted)" after it once the
// file has no name left. Empty where the system does not say.
inline std::string lastPath(int fd) {
    std::string path(4096, '\0');
    const ssize_t n = ::readlink(descriptorPath(fd).c_str(), path.data(), path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(n));
    return path;
}

// Whether two statuses are of one file.
inline bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace platform
