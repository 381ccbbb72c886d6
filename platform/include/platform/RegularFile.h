// Opening a file that must be a regular file. A FIFO, a device or a folder in
// its place would block the open or the reads (a FIFO without a writer waits
// for ever) or hand back data that is no file's content, so such an entry
// counts as unreadable.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// A descriptor open for reading (close-on-exec) on the regular file at path,
// following symbolic links; -1 for anything else or a failed open. The open
// itself never blocks. info, when given, receives the file's status as the
// check saw it (its size, identity and times), so no second look is needed.
// why, when given, receives the reason of a failure: the open's errno, or 0
// when what was opened is no regular file.
int openRegularFile(const std::string& path, struct stat* info = nullptr, int* why = nullptr);

// As openRegularFile, for name in the folder that folder is open on,
// following links only as openFollowingAllowedLinks does (FollowedLinks.h):
// a link refused gives why EACCES and its name in *refused.
int openRegularFileAt(int folder, const std::string& name, struct stat* info = nullptr, int* why = nullptr,
                      std::string* refused = nullptr);

// The whole content of what fd reads, when it holds at most maxBytes; nothing
// for a larger file or a failed read. fd stays open.
std::optional<std::string> readDescriptor(int fd, std::size_t maxBytes);

// The whole content of the regular file at path, opened as openRegularFile
// opens it; nothing for anything else, a failed read or a file larger than
// maxBytes.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes);

}  // namespace platform
