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
//
// Where the file system allows it the file has no name at all until the end
// (O_TMPFILE): a process killed meanwhile leaves nothing behind. Elsewhere it
// is named at once, private to the user until its rights are given, and
// locked (flock) from its making to its end; its name carries its process's
// id and a mark that no one else would choose, so that what a killed process
// left can be told from the file of one still at work, and from anyone
// else's file (removeLeftovers). The name fits the folder's longest name
// whatever the file's: the part taken from the file's name is cut where it
// must be (temporaryPrefix).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Descriptor.h"

namespace platform {

class ReplacementFile {
public:
    ReplacementFile() = default;
    // Closes the file; unless it has taken its place, its name goes, as long
    // as the name still is this file.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    enum class Naming {
        atOnce,    // the file has its temporary name from its making
        atTheEnd,  // it gets it only in replace(), where the file system allows
        nameless,  // it has none until placeWhereFree() gives it its own; where the
                   // file system makes no file without a name, none is made (EOPNOTSUPP)
    };
    // Makes the file, empty, open for reading and writing and locked, in the
    // folder that folder is open on (a descriptor of any kind, O_PATH too; it
    // is duplicated and kept), named (as naming says) prefix, this process's
    // id, marker and six letters and digits. Without a name it has mode as
    // the kernel gives it to any new file (newFileMode); named at once it is
    // the user's alone (0600) until setPermissions gives it its rights, so
    // that no one else may open it meanwhile. It has the folder's group where
    // the folder is set-group-ID. False with errno.
    bool create(int folder, std::string_view prefix, std::string_view marker, mode_t mode = 0600,
                Naming naming = Naming::atOnce);

    int descriptor() const { return fd_.get(); }
    // The temporary name in the folder; empty while the file has none.
    const std::string& name() const { return name_; }
    // A name that leads to this very file whatever becomes of its name in
    // the folder, for writers that take nothing but a name.
    std::string descriptorPath() const;

    // Writes all of data through the descriptor (write: the system's, or a
    // test's that fails); false with errno.
    bool writeAll(std::string_view data, ssize_t (*write)(int, const void*, size_t) = ::write);

    // Gives the file mode (its permission bits only), the group (where the
    // user may give it; none when group is -1) and the access ACL of the file
    // that aclFrom is open on (a descriptor of any kind; -1: none), so that a
    // file replaced keeps who may read and write it. Where the group cannot
    // be given, the file's own group (and, in the ACL, its owning group's
    // entry) gets no more than the mode gives others: no group gains a right
    // that the old file did not give its members. A file system that keeps
    // no modes (FAT) or no ACLs (no extended attributes) takes the file as it
    // can, never giving more than the ACL gave: where the ACL cannot be kept,
    // the owning group has its entry's rights, not the ACL's mask. False with
    // errno when the mode or the ACL cannot be given otherwise.
    bool setPermissions(mode_t mode, gid_t group = static_cast<gid_t>(-1), int aclFrom = -1);

    // Flushes the file to the disk; false with errno.
    bool sync();

    // Takes the temporary name away now, unless the file has taken its
    // place or the name is no longer this file. Where the folder does not
    // let it go (append-only, read-only since), the file is emptied, so that
    // no copy of what it held stays there, and false with errno; name()
    // still gives it.
    bool discard();

    enum class Outcome {
        replaced,       // the file took target's place (another may have taken it since)
        nameTaken,      // the temporary name no longer is this file
        targetNoFile,   // target is a folder, a FIFO, a device or a socket
        renamedOther,   // the rename moved another file in: the name was taken at the last moment
        failed,         // the rename failed: errno
    };
    // Renames the file over target in the folder. Refused, with everything
    // left as it was, when the temporary name no longer is this file, and,
    // with regularOnly, when target is there and is no regular file or link
    // (its status then in *found).
    // A file without a name gets its temporary name first (failed: errno).
    // What the rename moved is told by this file itself, not by what target
    // holds a moment later: another rename over target right after this one
    // (another run's save of the same file) leaves it replaced; a file put
    // over the temporary name just before the rename gives renamedOther.
    Outcome replace(const std::string& target, bool regularOnly, struct stat* found = nullptr);

    // Gives the file the name target in the folder only where no entry has
    // that name: what took the name first (a file, a link, one that leads
    // nowhere) is never replaced, nor followed. Where the file system makes
    // no hard links (FAT, exFAT, many network folders) the file is renamed
    // there, without replacing; where it cannot do that either, the file is
    // made anew under the name by an exclusive open and written there whole
    // (a process killed meanwhile leaves it cut short), with this file's
    // mode, group and ACL. Its temporary name goes. replaced: placed;
    // nameTaken, renamedOther: as for replace(); failed: errno, EEXIST where
    // the name was taken (nothing changed). A file made under the name whose
    // writing failed goes again, but where the folder does not let it go
    // (append-only): it stays there empty, and leftBehind() names it.
    Outcome placeWhereFree(const std::string& target);
    // The name in the folder of the empty file that a failed placeWhereFree
    // made and could not take away; empty where there is none.
    const std::string& leftBehind() const { return leftBehind_; }

    // The prefix of the temporary names of the file name in the folder that
    // folder is open on, for create() and removeLeftovers(): lead, name and a
    // dot. Where that name would be longer than the folder takes (with the
    // longest process id, marker and six letters and digits), name is cut
    // (never inside a character) and ends in "~" and eight hexadecimal
    // digits of the whole name, so the leftovers of two long names sharing
    // their start are still told apart.
    static std::string temporaryPrefix(int folder, std::string_view lead, std::string_view name,
                                       std::string_view marker);
    // The process id that name carries where it is the name of a file made
    // by create(folder, prefix, marker): prefix, the id, marker, six letters
    // and digits; 0 for a name of any other form.
    static pid_t makerOf(std::string_view name, std::string_view prefix, std::string_view marker);
    // Removes from the folder that folder is open on what makers of these
    // files left when their process ended before the end: files named as
    // create(folder, prefix, marker) names them whose process has ended,
    // regular, of this user, that no process holds locked. Any other file
    // stays. How many went.
    static int removeLeftovers(int folder, std::string_view prefix, std::string_view marker);
    // Removes the file name in the folder where it is a regular file of this
    // user that no process holds locked: true where it went. Whether the name
    // is a leftover's is the caller's to know.
    static bool removeLeftover(int folder, const std::string& name);

private:
    // create(), named prefix followed by six letters and digits.
    bool createWithPrefix(int folder, std::string_view prefix, mode_t mode, Naming naming);
    bool nameIsMine() const;
    Descriptor openedByName() const;
    Outcome moved(int named, const std::string& target) const;
    bool giveName();
    Outcome writeUnderFreeName(const std::string& target);

    Descriptor folder_;
    Descriptor fd_;
    std::string prefix_;  // the temporary names' start, up to their six letters and digits
    std::string name_;
    std::string leftBehind_;
    struct stat made_ {};  // the file as made: which file it is
    bool placed_ = false;
};

// The permission bits that the kernel gives a file made with mode in the
// folder that folder is open on (a descriptor of any kind): masked by the
// folder's default ACL where it has one, else less the umask.
mode_t newFileMode(int folder, mode_t mode);

// Whether the file that fd is open on (a descriptor of any kind) has an
// access ACL; nothing where that cannot be read.
std::optional<bool> hasAccessAcl(int fd);

// Takes the access ACL away from the file that fd is open on, where it has
// one: its mode alone then says who may use it. False with errno, but where
// the file has none or its file system keeps none.
bool removeAccessAcl(int fd);

// The permission bits that the file fd is open on (a descriptor of any kind;
// its status st) gives, as a file without an ACL shows them: its mode, the
// group's bits its owning group's own where it has an ACL (whose mask only
// bounds what the entries of the group class may have); none for the group
// where that ACL cannot be read.
mode_t rightsGiven(int fd, const struct stat& st);

// The longest name that the folder that folder is open on takes, in bytes:
// its file system's answer, else the system's.
std::size_t longestName(int folder);

// What the file system keeps a file or folder from (chattr +a, +i), as its
// status (statx) or its flags (FS_IOC_GETFLAGS) say: an append-only folder
// takes new names but lets none go, so no file in it can be replaced; an
// append-only file can be added to but not replaced; an immutable one
// neither. fd: a descriptor of any kind.
enum class Protection { none, appendOnly, immutable };
Protection protectionOf(int fd);

// Whether file (its status), in folder (its status), is the user's own for
// its rights, which a file that replaces it may keep: a regular file of his
// and, where others may write the folder, one of no other name. Another name
// may be another user's hard link to a file the user keeps elsewhere: the
// rights he gave it there are no rights for a file where others may write.
bool isOwnFileThere(const struct stat& folder, const struct stat& file);

namespace detail {
// Tests set an errno here to have the nameless making of a file refused with
// it, as on a file system that has no such files; 0: the system decides.
extern int namelessRefused;
// Tests set a length here to have every folder take names of at most that
// many bytes, as a file system whose status says so though its look-up
// refuses no longer name; 0: the file system decides.
extern std::size_t longestNameAtMost;
}  // namespace detail

}  // namespace platform
