// A file that takes the place of another only once it is whole: made beside
// it under a name of its own, written, flushed and given its permissions
// through the descriptor that made it, and renamed over the other at the end.
//
// In a folder that other users may write and that has no sticky bit, any of
// these steps done by the file's name could reach whatever such a user has put
// under that name meanwhile (a link to another file of the user, which would
// be overwritten and have its mode changed). Here no step reopens the file by
// its name, every step takes place in the folder as it was opened, and the
// rename happens only while the temporary name still is this very file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace platform {

class ReplacementFile {
public:
    ReplacementFile() = default;
    // Closes the file; unless it has taken its place, its name goes, as long
    // as the name still is this file.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Makes the file, empty, mode 0600, open for reading and writing, in the
    // folder that folder is open on (a descriptor of any kind, O_PATH too; it
    // is duplicated and kept), named prefix followed by six letters and
    // digits. False with errno.
    bool create(int folder, std::string_view prefix);

    int descriptor() const { return fd_; }
    // The temporary name in the folder.
    const std::string& name() const { return name_; }
    // A name that leads to this very file whatever becomes of its name in
    // the folder, for writers that take nothing but a name.
    std::string descriptorPath() const;

    // Writes all of data through the descriptor (write: the system's, or a
    // test's that fails); false with errno.
    bool writeAll(std::string_view data, ssize_t (*write)(int, const void*, size_t) = ::write);

    // Gives the file mode (its permission bits only), the group (where the user may give it; none when
    // group is -1) and the access ACL of the file that aclFrom is open on (a
    // descriptor of any kind; -1: none), so that a file replaced keeps who may
    // read and write it. A file system that keeps no modes (FAT) or no ACLs
    // (no extended attributes) takes the file as it can. False with errno
    // when the mode or the ACL cannot be given otherwise.
    bool setPermissions(mode_t mode, gid_t group = static_cast<gid_t>(-1), int aclFrom = -1);

    // Flushes the file to the disk; false with errno.
    bool sync();

    enum class Outcome {
        replaced,
        nameTaken,      // the temporary name no longer is this file
        targetNoFile,   // target is a folder, a FIFO, a device or a socket
        renamedOther,   // the rename moved another file in: the name was taken at the last moment
        failed,         // the rename failed: errno
    };
    // Renames the file over target in the folder. Refused, with everything
    // left as it was, when the temporary name no longer is this file, and,
    // with regularOnly, when target is there and is no regular file or link
    // (its status then in *found).
    Outcome replace(const std::string& target, bool regularOnly, struct stat* found = nullptr);

private:
    bool nameIsMine() const;

    int folder_ = -1;
    int fd_ = -1;
    std::string name_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    bool placed_ = false;
};

}  // namespace platform
