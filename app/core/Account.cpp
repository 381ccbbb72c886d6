#include "Account.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace soffil {

namespace {
// A look-up in the account database (getpwuid_r and its kin), with room
// that grows while the entry does not fit.
template <typename Cerca>
int cercaNelDatabase(std::vector<char>& spazio, Cerca cerca) {
    if (spazio.empty()) {
        const long suggerito = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        spazio.resize(suggerito > 0 ? static_cast<std::size_t>(suggerito) : 16384);
    }
    int numero = 0;
    while ((numero = cerca(spazio.data(), spazio.size())) == ERANGE && spazio.size() < (1u << 20))
        spazio.resize(spazio.size() * 2);
    return numero;
}
}  // namespace

namespace dettaglio {
std::string (*casa_utente)(uid_t) = [](uid_t utente) -> std::string {
    std::vector<char> spazio;
    struct passwd voce {};
    struct passwd* trovata = nullptr;
    const int numero = cercaNelDatabase(
        spazio, [&](char* b, std::size_t n) { return ::getpwuid_r(utente, &voce, b, n, &trovata); });
    if (numero != 0 || !trovata || !trovata->pw_dir) return {};
    return trovata->pw_dir;
};
std::optional<std::vector<uid_t>> (*utenti_del_gruppo)(gid_t) = [](gid_t gruppo) -> std::optional<std::vector<uid_t>> {
    std::vector<char> spazio;
    struct group voce {};
    struct group* trovato = nullptr;
    if (cercaNelDatabase(spazio, [&](char* b, std::size_t n) { return ::getgrgid_r(gruppo, &voce, b, n, &trovato); }) !=
            0 ||
        !trovato)
        return std::nullopt;
    std::vector<uid_t> utenti;
    std::vector<char> spazio_utente;
    struct passwd utente {};
    struct passwd* trovata = nullptr;
    // Its members, by their account entries; a member without one is
    // somebody else.
    for (char** membro = voce.gr_mem; membro && *membro; ++membro) {
        const int numero = cercaNelDatabase(
            spazio_utente, [&](char* b, std::size_t n) { return ::getpwnam_r(*membro, &utente, b, n, &trovata); });
        utenti.push_back(numero == 0 && trovata ? trovata->pw_uid : static_cast<uid_t>(-1));
    }
    // Those whose primary group it is, among all the account entries; a
    // database that cannot be read to its end tells nothing.
    ::setpwent();
    int numero = 0;
    while ((numero = cercaNelDatabase(spazio_utente, [&](char* b, std::size_t n) {
                return ::getpwent_r(&utente, b, n, &trovata);
            })) == 0 &&
           trovata)
        if (trovata->pw_gid == gruppo) utenti.push_back(trovata->pw_uid);
    ::endpwent();
    if (numero != 0 && numero != ENOENT) return std::nullopt;
    return utenti;
};
}  // namespace dettaglio

}  // namespace soffil
