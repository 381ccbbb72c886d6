// Files and folders that a process names after itself ("<prefix><pid>..."),
// so that what a killed process left behind can be told from what a live one
// is using.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform {

// The private folder of the library's temporary drawing files lies in the
// system's temporary folder as kDrawingFolderPrefix + "<pid>-XXXXXX".
inline constexpr std::string_view kDrawingFolderPrefix = "Orvesta-";

// The process id that name carries right after prefix, ended by separator;
// 0 for a name of another form.
pid_t ownerInName(std::string_view name, std::string_view prefix, char separator);

// True when no process of that id exists any more. A live process, or one
// this process may not ask about, counts as running.
bool processHasEnded(pid_t pid);

// The process's file-creation mask (umask), read without setting it: setting
// it to read it would leave other threads a moment with another mask.
mode_t fileCreationMask();

// Removes the drawing folders in the system's temporary folder that
// processes of this user left when they ended without cleaning up (a crash,
// a kill). Folders of live processes and of other users are left alone.
void removeOrphanedDrawingFolders();

}  // namespace platform
