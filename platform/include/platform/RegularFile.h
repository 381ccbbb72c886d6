// Opening a file that must be a regular file. A FIFO, a device or a folder in
// its place would block the open or the reads (a FIFO without a writer waits
// for ever) or hand back data that is no file's content, so such an entry
// counts as unreadable.
#pragma once

#include <sys/stat.h>

#include <string>

namespace platform {

// A descriptor open for reading (close-on-exec) on the regular file at path,
// following symbolic links; -1 for anything else or a failed open. The open
// itself never blocks. info, when given, receives the file's status as the
// check saw it (its size, identity and times), so no second look is needed.
int openRegularFile(const std::string& path, struct stat* info = nullptr);

}  // namespace platform
