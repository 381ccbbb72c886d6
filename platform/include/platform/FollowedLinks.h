// Which symbolic links a process follows in a folder that others may write.
//
// Whoever may write a folder may put a link there under any name, leading to
// a file of the user who opens that name: a write through it changes the
// user's file, a read hands its content to whatever the program does with it.
// The kernel refuses such links only in sticky folders that everyone may
// write (such as /tmp); a folder without the sticky bit that others may write
// (open to everyone, a team's through its group) needs the same care from
// the program itself.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/Descriptor.h"

namespace platform {

enum class LinkRefusal {
    none,
    stickyFolder,  // another user's link in a sticky folder that everyone may write
    sharedFolder,  // another user's link in a folder that others may write
};

// Whether this process follows a link (its status: link) that lies in a
// folder (its status: folder):
// - in a sticky folder that everyone may write: the kernel's rule, only the
//   process's own links and the folder owner's;
// - in any other folder that someone besides the user may write (it is not
//   his, or its group or others may write it; with an ACL that names users
//   or groups, the group bits are the ACL's mask): only his own links and
//   root's;
// - elsewhere every link.
LinkRefusal linkRefusal(const struct stat& folder, const struct stat& link);

// Where a name leads, found as the kernel finds a name, one name at a time,
// each link (the last name's and every folder's on the way) followed only
// where linkRefusal allows. Each link is checked and read through a
// descriptor of its own, so what is followed is the link that was checked.
// Names are given as reached from the start: relative to its folder, or
// absolute where the name or a link was.
struct FoundName {
    enum class Stop {
        none,         // found: folder holds last, which is no link (or not there at all)
        refusedLink,  // the link at is not followed (refusal says why)
        missing,      // at is not there, with rest still to walk after it
        error,        // error at at: looking at it (rest after it), or entering it as a folder (rest empty)
    };
    Stop stop = Stop::error;
    Descriptor folder;     // none: the folder that holds the last name
    std::string last;      // none: that name there; empty where the name ends at a folder ("/", ".", "..")
    std::string reached;   // none: the last name (or that folder) as reached
    std::string lastLink;  // the last link followed, as reached; empty where none was
    LinkRefusal refusal = LinkRefusal::none;
    int error = 0;         // missing (ENOENT), error: the system's error (ELOOP for too many links)
    std::string at;
    std::string rest;
};
FoundName findFollowingAllowedLinks(int folder, const std::string& name);

// Opens name (relative to folder, a descriptor of any kind, or absolute) as
// openat(folder, name, flags) would, where findFollowingAllowedLinks finds
// it. -1 with errno on failure; a link refused gives EACCES and, in
// *refused, its name as reached from folder.
int openFollowingAllowedLinks(int folder, const std::string& name, int flags, std::string* refused = nullptr);

}  // namespace platform
