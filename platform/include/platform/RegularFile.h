// Opening a file that must be a regular file. A FIFO, a device or a folder in
// its place would block the open or the reads (a FIFO without a writer waits
// for ever) or hand back data that is no file's content, so such an entry
// counts as unreadable.
#pragma once

#include <string>

namespace platform {

// A descriptor open for reading (close-on-exec) on the regular file at path,
// following symbolic links; -1 for anything else or a failed open. The open
// itself never blocks.
int openRegularFile(const std::string& path);

}  // namespace platform
