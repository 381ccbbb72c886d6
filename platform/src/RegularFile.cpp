#include "platform/RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

int openRegularFile(const std::string& path, struct stat* info) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the type
    // is checked on what was opened, so a swap after a check cannot slip in.
    // The flag then stays: on a regular file Linux ignores it, and the
    // readers of the records retry without it should a file system not.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    if (info) *info = st;
    return fd;
}

}  // namespace platform
