// Which symbolic links a process follows in a folder that others may write.
//
// Whoever may write a folder may put a link there under any name, leading to
// a file of the user who opens that name: a write through it changes the
// user's file, a read hands its content to whatever the program does with it.
// The kernel refuses such links only in sticky folders that everyone may
// write (such as /tmp), and even there it follows the folder owner's links;
// a folder that others may write needs its own care from the program, sticky
// or not, whoever owns it.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/Descriptor.h"

namespace platform {

// Whether anyone besides this process's user may write the folder (its
// status): it is not his, or its group or others may write it (with an ACL
// that names users or groups, the group bits are the ACL's mask).
bool othersMayWrite(const struct stat& folder);

// Whether this process follows a link (its status: link) that lies in a
// folder (its status: folder): where others may write the folder, only the
// user's own links and root's; elsewhere every link.
bool mayFollowLink(const struct stat& folder, const struct stat& link);

// Where a name leads, found as the kernel finds a name, one name at a time,
// each link (the last name's and every folder's on the way) followed only
// where mayFollowLink allows. Each link is checked and read through a
// descriptor of its own, so what is followed is the link that was checked.
// Names are given as reached from the start: relative to its folder, or
// absolute where the name or a link was.
struct FoundName {
    enum class Stop {
        none,         // found: folder holds last, which is no link (or not there at all)
        refusedLink,  // the link at is another user's where others may write its folder: not followed
        missing,      // at is not there, with rest still to walk after it
        error,        // error at at: looking at it (rest after it), or entering it as a folder (rest empty)
    };
    Stop stop = Stop::error;
    Descriptor folder;     // none: the folder that holds the last name
    std::string last;      // none: that name there; empty where the name ends at a folder ("/", ".", "..")
    std::string reached;   // none: the last name (or that folder) as reached
    struct stat status {}; // none, last not empty: last as the walk looked at it; st_mode 0 where it is not there
    // The last link followed at the last name (its own, or one that its
    // links lead to), as reached; empty where the last name was no link. A
    // folder's link on the way leads to its folder, whose names are the
    // folder's own.
    std::string nameLink;
    int error = 0;         // missing (ENOENT), error: the system's error (ELOOP for too many links)
    std::string at;
    std::string rest;
    // missing, error: the link whose target named at, as reached; empty
    // where at is a name of the name itself (also below a folder's link).
    std::string atFrom;
};
FoundName findFollowingAllowedLinks(int folder, const std::string& name);

// Opens name (relative to folder, a descriptor of any kind, or absolute) as
// openat(folder, name, flags) would, where findFollowingAllowedLinks finds
// it. -1 with errno on failure; a link refused gives EACCES and, in
// *refused, its name as reached from folder.
int openFollowingAllowedLinks(int folder, const std::string& name, int flags, std::string* refused = nullptr);

}  // namespace platform
