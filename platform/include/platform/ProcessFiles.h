// Files and folders that a process names after itself ("<prefix><pid>..."),
// so that what a killed process left behind can be told from what a live one
// is using.
#pragma once

#include <sys/types.h>

#include <array>
#include <string>
#include <string_view>

namespace platform {

// The private folder of the library's temporary drawing files lies in the
// system's temporary folder as kDrawingFolderPrefix + "<pid>-XXXXXX".
inline constexpr std::string_view kDrawingFolderPrefix = "Orvesta-";
// The files the library writes there: the table, the result and the probe
// of a drawing export.
inline constexpr std::string_view kDrawingTableFile = "Orvtemp1.emf";
inline constexpr std::string_view kDrawingResultFile = "Orvtemp2.emf";
inline constexpr std::string_view kDrawingProbeFile = "Orvtemp3.emf";
inline constexpr std::array<std::string_view, 3> kDrawingFiles{kDrawingTableFile, kDrawingResultFile,
                                                               kDrawingProbeFile};

// The process id that name carries right after prefix, ended by separator;
// 0 for a name of another form.
pid_t ownerInName(std::string_view name, std::string_view prefix, char separator);

// True when no process of that id exists any more. A live process, or one
// this process may not ask about, counts as running.
bool processHasEnded(pid_t pid);

// The process's file-creation mask (umask), read without setting it: setting
// it to read it would leave other threads a moment with another mask.
mode_t fileCreationMask();

// The device and inode of a folder: which folder it is, whatever its name.
struct FolderIdentity {
    dev_t device = 0;
    ino_t inode = 0;
};

// A run holds its drawing folder while it lives: an exclusive lock (flock)
// on the folder, through a descriptor of it that the run keeps open (fd).
// The lock goes with the run, whatever name the folder has been given. False
// where another holds it; a file system without locks gives none.
bool holdDrawingFolder(int fd);

// Removes the drawing folder at path with its files, but only one that a run
// of this user made and left as made: a real folder (no link) of this user
// with the mode 0700 that mkdtemp gives, holding nothing but the library's
// drawing files, each a regular file of this user; and, when identity is
// given (a run's end removing its own), that very folder, else one that no
// live run holds (its lock taken here, as holdDrawingFolder takes it). Anything
// else there (another name, a subfolder, a link, a file of another user)
// leaves the folder whole: in a shared temporary folder without the sticky
// bit anyone may rename a folder of this user, a live run's too, into a
// drawing folder's name. The files are removed through the folder opened
// once, so a folder renamed into its place meanwhile is never entered. True
// when the folder is gone.
bool removeDrawingFolder(const std::string& path, const FolderIdentity* identity = nullptr);

// Removes the drawing folders in the system's temporary folder that
// processes of this user left when they ended without cleaning up (a crash,
// a kill), each as removeDrawingFolder tells it: named after a process that
// has ended, and held by no live run. Folders of live processes, whatever
// name they have been given, of other users and any folder not as the
// library made it are left alone.
void removeOrphanedDrawingFolders();

}  // namespace platform
