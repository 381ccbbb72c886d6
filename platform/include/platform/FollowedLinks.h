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

// Opens name (relative to folder, a descriptor of any kind, or absolute) as
// openat(folder, name, flags) would, following the links of the name itself
// and of every folder on the way only where linkRefusal allows. Each link is
// checked and read through a descriptor of its own, so what is followed is
// the link that was checked. -1 with errno on failure; a link refused gives
// EACCES and, in *refused, its name as reached from folder ("a/b", or
// absolute when a link led there).
int openFollowingAllowedLinks(int folder, const std::string& name, int flags, std::string* refused = nullptr);

}  // namespace platform
