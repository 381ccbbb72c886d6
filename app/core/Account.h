// What the account database says of users and groups, for the saves' turns:
// the home a user's account entry names, and who belongs to a group. Tests
// point both at answers of their own.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace soffil::dettaglio {
// The home that the account entry of a user names (empty: none), and the
// users that the account database puts in a group, its members (one without
// an account entry as -1) and those whose primary group it is (none: no such
// group, or a database that cannot be read).
extern std::string (*casa_utente)(uid_t);
extern std::optional<std::vector<uid_t>> (*utenti_del_gruppo)(gid_t);
}  // namespace soffil::dettaglio
