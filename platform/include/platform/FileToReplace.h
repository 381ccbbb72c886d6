// The file that a write to a name replaces, for every writer that puts a new
// file in the place of an old one (a print to a file, the settings save).
//
// The name leads where the kernel would take a write to it, each link (the
// last name's and every folder's on the way) followed only as mayFollowLink
// allows (FollowedLinks.h). The new file then goes in the folder that holds
// the file found, under its name there: a link followed keeps leading where
// it led, and the file it leads to is the one replaced. A new file goes only
// where the name itself was chosen, never where a link leads to nothing.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/Descriptor.h"
#include "platform/FollowedLinks.h"

namespace platform {

struct FileToReplace {
    enum class Kind {
        regularFile,    // folder holds name, a regular file (status)
        freeName,       // no entry has the name chosen (no link at it led here): a new file goes in folder as name
        notAFile,       // name is a folder, a FIFO, a device or a socket (status); empty name: folder is where the name ends
        refusedLink,    // the link where is another user's where others may write its folder: not followed
        linkToNothing,  // link leads to where, which is not there
        unreachable,    // where could not be looked at or entered: error (ENOENT for a missing folder on the way)
    };
    Kind kind = Kind::unreachable;
    Descriptor folder;      // regularFile, freeName, notAFile: the folder that holds name (O_PATH)
    std::string name;       // its name there
    std::string reached;    // regularFile, freeName, notAFile: the file (or folder) as reached from the start
    struct stat status {};  // regularFile, notAFile: the entry (or that folder) as the walk looked at it
    // As reached: regularFile, freeName, notAFile: the last link followed at
    // the name itself (empty where the name was no link: a folder's link on
    // the way leads to its folder); linkToNothing: the link that led nowhere;
    // unreachable: the link whose target named where (empty where the name
    // chosen did, also below a folder's link).
    std::string link;
    int error = 0;          // unreachable: the system's (ELOOP for too many links); linkToNothing: ENOENT
    std::string where;      // refusedLink: the link; linkToNothing, unreachable: the name not found, as reached
};

// Finds what a write to name (relative to folder, a descriptor of any kind,
// or absolute) replaces. Names are given as reached from the start: relative
// to folder, or absolute where the name or a link was.
FileToReplace findFileToReplace(int folder, const std::string& name);

}  // namespace platform
