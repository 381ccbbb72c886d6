#include "platform/FileToReplace.h"

#include <cerrno>
#include <utility>

namespace platform {

FileToReplace findFileToReplace(int folder, const std::string& name) {
    FoundName found = findFollowingAllowedLinks(folder, name);
    FileToReplace file;
    file.error = found.error;
    switch (found.stop) {
    case FoundName::Stop::refusedLink:
        file.kind = FileToReplace::Kind::refusedLink;
        file.where = found.at;
        return file;
    case FoundName::Stop::missing:
    case FoundName::Stop::error:
        file.link = found.atFrom;
        file.where = found.rest.empty() ? found.at : found.at + '/' + found.rest;
        // A name that a link led to and that is not there: the link leads
        // nowhere. A folder missing on the way of the name chosen (also
        // below a folder that a link led to), or one that cannot be
        // entered, is the name's own fault.
        file.kind = found.stop == FoundName::Stop::missing && !file.link.empty() ? FileToReplace::Kind::linkToNothing
                                                                                 : FileToReplace::Kind::unreachable;
        return file;
    case FoundName::Stop::none:
        break;
    }
    file.link = found.nameLink;
    // Where the file found cannot be replaced after all: why, and where.
    const auto stopped = [&](FileToReplace::Kind kind, int error) {
        file.kind = kind;
        file.error = error;
        file.where = found.reached;
        return std::move(file);
    };
    if (found.last.empty()) {
        // The name ends at a folder ("/", "..").
        if (::fstat(found.folder.get(), &file.status) != 0) return stopped(FileToReplace::Kind::unreachable, errno);
        file.kind = FileToReplace::Kind::notAFile;
    } else if (found.status.st_mode == 0) {
        // A name not taken: a new file where the name was chosen, never
        // where a link leads.
        if (!file.link.empty()) return stopped(FileToReplace::Kind::linkToNothing, ENOENT);
        file.kind = FileToReplace::Kind::freeName;
    } else {
        // What the walk itself looked at is judged: a second look could
        // find an entry put there meanwhile.
        file.status = found.status;
        file.kind = S_ISREG(file.status.st_mode) ? FileToReplace::Kind::regularFile : FileToReplace::Kind::notAFile;
    }
    file.reached = found.reached;
    file.name = found.last;
    file.folder = std::move(found.folder);
    return file;
}

}  // namespace platform
