#include "platform/FileToReplace.h"

#include <fcntl.h>

#include <cerrno>

namespace platform {

namespace {
// As many times as a link put at the last name since the walk looked at it
// sends the walk round again: as many as the kernel follows in one name.
constexpr int kMostWalks = 40;
}  // namespace

FileToReplace findFileToReplace(int folder, const std::string& name) {
    for (int walk = 0; walk <= kMostWalks; ++walk) {
        FoundName found = findFollowingAllowedLinks(folder, name);
        FileToReplace file;
        file.link = found.lastLink;
        file.refusal = found.refusal;
        file.error = found.error;
        file.where = found.rest.empty() ? found.at : found.at + '/' + found.rest;
        switch (found.stop) {
        case FoundName::Stop::refusedLink:
            file.kind = FileToReplace::Kind::refusedLink;
            file.where = found.at;
            return file;
        case FoundName::Stop::missing:
            file.kind = file.link.empty() ? FileToReplace::Kind::unreachable : FileToReplace::Kind::linkToNothing;
            return file;
        case FoundName::Stop::error:
            file.kind = FileToReplace::Kind::unreachable;
            return file;
        case FoundName::Stop::none:
            break;
        }
        file.error = 0;
        file.where.clear();
        file.reached = found.reached;
        file.name = found.last;
        const int looked = found.last.empty()
                               ? ::fstat(found.folder.get(), &file.status)
                               : ::fstatat(found.folder.get(), found.last.c_str(), &file.status, AT_SYMLINK_NOFOLLOW);
        if (looked != 0) {
            file.error = errno;
            file.where = found.reached;
            if (file.error != ENOENT) {
                file.kind = FileToReplace::Kind::unreachable;
                file.name.clear();
                file.reached.clear();
                return file;
            }
            // A name not taken: a new file where the name was chosen, never
            // where a link leads.
            if (!file.link.empty()) {
                file.kind = FileToReplace::Kind::linkToNothing;
                file.name.clear();
                file.reached.clear();
                return file;
            }
            file.kind = FileToReplace::Kind::freeName;
            file.error = 0;
            file.where.clear();
            file.folder = std::move(found.folder);
            return file;
        }
        // A link put there since the walk looked is walked anew.
        if (S_ISLNK(file.status.st_mode)) continue;
        file.kind = S_ISREG(file.status.st_mode) ? FileToReplace::Kind::regularFile : FileToReplace::Kind::notAFile;
        file.folder = std::move(found.folder);
        return file;
    }
    FileToReplace file;
    file.error = ELOOP;
    file.where = name;
    return file;
}

}  // namespace platform
