// A user's session folder ($XDG_RUNTIME_DIR) as his login makes it: his own
// and nobody else's (0700). A test that runs the program as another user (a
// child that takes his uid, as root) gives him one under the test's own
// folder before it takes his uid, so that what the program keeps for his
// session lies there, not in a real user's.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace fixture {

// Makes base/session-<utente>, his own with mode 0700, and names it in
// XDG_RUNTIME_DIR. base must let him through. False, with errno, where that
// cannot be done.
inline bool sessioneDi(const std::string& base, uid_t utente) {
    const std::string cartella = base + "/session-" + std::to_string(utente);
    if (::mkdir(cartella.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (::chown(cartella.c_str(), utente, static_cast<gid_t>(-1)) != 0 || ::chmod(cartella.c_str(), 0700) != 0)
        return false;
    return ::setenv("XDG_RUNTIME_DIR", cartella.c_str(), 1) == 0;
}

}  // namespace fixture
