#include "Turni.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <condition_variable>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "Global.h"
#include "Testi.h"
#include "platform/FileToReplace.h"

namespace soffil {

namespace dettaglio {
void (*pausa_turno)(std::chrono::microseconds) = [](std::chrono::microseconds pausa) {
    ::usleep(static_cast<useconds_t>(pausa.count()));
};
std::string radice_sessioni = "/run/user";
}  // namespace dettaglio

namespace {

QString erroreSistema(int numero) { return QString::fromLocal8Bit(std::strerror(numero)); }

// Why no folder for the turns of the saves could be had: a folder on the
// way that others may change ("%1" the folder), and one that is not the
// user's alone ("%1" the folder).
constexpr int kTestoAltriCambiano = 56;
constexpr int kTestoNonSoloSua = 57;
// Why the saves do not take turns with every other run of the user: no
// place at all ("%1" why), or only places that not all his runs see ("%1"
// those, "%2" why the others could not be had).
constexpr int kTestoNessunPosto = 62;
constexpr int kTestoNonComune = 63;
// A folder of the user's that others may enter and that holds what is not
// a lock file of the turns ("%1" the folder, "%2" that name); a place that
// does not answer ("%1" the place).
constexpr int kTestoNonRiparata = 60;
constexpr int kTestoNonRisponde = 68;
// The settings file whose lock could not be had ("%1" the file, "%2" why),
// another user's read lock on it ("%1" the file).
constexpr int kTestoFileNonBloccato = 64;
constexpr int kTestoLettore = 65;

// How long a place of the turns has to answer (a home on a file server that
// stopped) before a save passes it over; how long a save waits while a read
// lock, which none of the user's runs takes, holds the settings file.
constexpr std::chrono::milliseconds kRisposta(500);
constexpr std::chrono::milliseconds kAttesaLettore(200);
constexpr std::chrono::microseconds kPausa(5000);

// Saves of one user's runs that share the settings file take turns: each
// reads the file and puts its own in place before the next one reads it, so
// no save loses what another wrote a moment before. A turn that another of
// his runs holds makes this save try again until fine, and then give up: its
// settings stay for a later save.
//
// The turn is a write lock on a lock file of the user's own, named after the
// settings file that the save replaces, in every private place of his that
// the run can have (luoghiDeiTurni), which his account gives and not the
// run's environment: .soffil in the home his account entry names, then
// soffil in his runtime folder; then a write lock of the settings file
// itself (bloccaFile). Every run of his that sees that home, whether it
// started from his desktop, a terminal, ssh, cron or a sandbox, before or
// after a logout removed his runtime folder, on this computer or on another
// that shares the home, through whatever mount of the settings folder,
// shares its lock (named after the folder's inode, which every mount shows);
// the runtime folder is one run's and not another's. A run with a home of
// its own (a sandbox that gives one, another computer that shares only the
// program folder) shares the file's lock, which only those who may write the
// file can take and which a network file system carries to every computer
// (not one mounted without locks: then nothing can be shared, and nothing
// shows it). A run that cannot have the home's place or the file's lock
// cannot be sure to share a turn with every other, and says so. The locks
// are taken in that order by every run, so no two runs each hold one that
// the other waits for. Nobody else can make, replace, open, move or lock
// anything in the private places; a read lock of the settings file, which
// anyone who may read it can take and none of the user's runs takes, holds a
// save back only a moment, and nothing another user leaves at any name or
// keeps open holds it back at all. (What earlier versions left,
// .orv_def.ini.lock, their soffil-<uid> folders in the temporary folder and
// $XDG_RUNTIME_DIR, and their lock files named after the folder's device
// too, are neither used nor touched.) A place whose file system does not
// answer in a short time (kRisposta) is passed over: its steps run in a
// thread of their own (Turno::Lavoro).
//
// Saves of different users on one shared file share its lock where both may
// write it: each still writes only what its run changed over what the file
// holds at that moment, and puts a whole file in place by a rename, so no
// file is ever torn; of two saves at the very same moment the later can only
// take back what the other changed in that moment. Where no private place
// and no lock of the file can be had, a save takes no turn at all: it
// neither waits nor is held back by anyone; the run is told why
// (Stato::impostazioni_senza_turni), as where it has only places that not
// all his runs see.


// Whether the group of the folder open on fd (st) gives a right to nobody but
// the user: a group of his alone, as his user private group is (the account
// database puts nobody else in it, as a member or by his primary group), and
// no ACL beside it (with an ACL the group bits are its mask, which its named
// entries get too).
bool gruppoSuo(const struct stat& st, int fd) {
    const std::optional<std::vector<uid_t>> utenti = dettaglio::utenti_del_gruppo(st.st_gid);
    if (!utenti) return false;
    for (const uid_t u : *utenti)
        if (u != ::geteuid()) return false;
    return ::getxattr(platform::descriptorPath(fd).c_str(), "system.posix_acl_access", nullptr, 0) < 0 &&
           (errno == ENODATA || errno == ENOTSUP);
}

// Whether the folder open on fd (st) is the user's alone: a folder of his
// that nobody else may enter (no rights for the others, nor for the group
// unless it is his alone).
bool soloSua(const struct stat& st, int fd) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 007) == 0 &&
           ((st.st_mode & 070) == 0 || gruppoSuo(st, fd));
}

// Whether nobody but root and the user may make, rename or remove a name in
// the folder open on fd (st): root's or his, and no write right for the
// others, nor for its group unless that is his alone.
bool diFiducia(uid_t proprietario) { return proprietario == 0 || proprietario == ::geteuid(); }

bool fidata(const struct stat& st, int fd) {
    return S_ISDIR(st.st_mode) && diFiducia(st.st_uid) && (st.st_mode & 002) == 0 &&
           ((st.st_mode & 020) == 0 || gruppoSuo(st, fd));
}

// Whether a folder on the way may be passed although others may make names
// in it: root's or the user's and sticky (as /tmp), so that nobody else may
// rename or remove what root or he put there; only what theirs is taken
// from it.
bool passabileSticky(const struct stat& st) {
    return S_ISDIR(st.st_mode) && diFiducia(st.st_uid) && (st.st_mode & S_ISVTX) != 0;
}

// Why a place for the turns could not be had: where, and the system's error
// (numero) or, where that is 0, the rights (altri: others may change the
// folder; else it is not the user's alone); voce, where not 0, the kind of
// what stands at a lock's name and could not be moved aside; estraneo, a
// name in a folder of his, open to others, that is no lock file of the
// turns (the folder is not made his alone); muta, a place that did not
// answer.
struct Mancanza {
    std::string dove;
    int numero = 0;
    bool altri = false;
    mode_t voce = 0;
    std::string estraneo{};
    bool muta = false;
};

// The folder percorso (absolute), open (O_PATH), reached one name at a time
// from "/" through folders that only root and the user may change (fidata),
// or sticky ones of theirs where the next name is theirs (a build or a home
// below /tmp); a link on the way is followed only where it lies in one of
// them, and is theirs in a sticky one, so that nobody else chose where it
// leads. The folder itself passes ultima. None,
// with where and why in *m, where that cannot be had.
platform::Descriptor cartellaFidata(const std::string& percorso, bool (*ultima)(const struct stat&, int),
                                    Mancanza* m) {
    const auto manca = [&](std::string dove, int numero, bool altri = false) {
        *m = Mancanza{std::move(dove), numero, altri};
        return platform::Descriptor();
    };
    if (percorso.empty() || percorso[0] != '/') return manca(percorso, ENOENT);
    std::vector<std::string> nomi;  // the names still to walk, the next one last
    const auto aggiungi = [&](const std::string& p) {
        std::vector<std::string> parti;
        for (std::size_t i = 0; i <= p.size();) {
            const std::size_t fine = std::min(p.find('/', i), p.size());
            if (fine > i && p.compare(i, fine - i, ".") != 0) parti.push_back(p.substr(i, fine - i));
            i = fine + 1;
        }
        nomi.insert(nomi.end(), parti.rbegin(), parti.rend());
    };
    platform::Descriptor qui;
    std::string dove;
    struct stat st {};
    // Whether the folder the walk stands in lets others make names (sticky):
    // then only a name of root's or the user's is taken from it.
    bool sticky = false;
    // Where the walk stands: each folder is looked at as it is entered.
    const auto entra = [&](platform::Descriptor cartella, std::string nuovo) {
        dove = std::move(nuovo);
        if (!cartella.valid() || ::fstat(cartella.get(), &st) != 0) return manca(dove, errno).valid();
        if (sticky && !diFiducia(st.st_uid)) return manca(dove, 0, true).valid();
        qui = std::move(cartella);
        const bool di_fiducia = fidata(st, qui.get());
        sticky = !nomi.empty() && !di_fiducia && passabileSticky(st);
        return nomi.empty() || di_fiducia || sticky || manca(dove, 0, true).valid();
    };
    aggiungi(percorso);
    if (!entra(platform::Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)), "/")) return platform::Descriptor();
    int link = 0;
    while (!nomi.empty()) {
        const std::string nome = nomi.back();
        nomi.pop_back();
        const std::string prossimo = nome == ".." ? dove.substr(0, std::max<std::size_t>(1, dove.rfind('/')))
                                                  : (dove == "/" ? dove : dove + '/') + nome;
        struct stat voce {};
        if (::fstatat(qui.get(), nome.c_str(), &voce, AT_SYMLINK_NOFOLLOW) != 0) return manca(prossimo, errno);
        if (S_ISLNK(voce.st_mode)) {
            // It lies in a folder that only root and the user may change, or
            // is theirs in a sticky one: where it leads is theirs too.
            if (sticky && !diFiducia(voce.st_uid)) return manca(prossimo, 0, true);
            std::string meta(PATH_MAX, '\0');
            const ssize_t n = ::readlinkat(qui.get(), nome.c_str(), meta.data(), meta.size());
            if (n <= 0 || static_cast<std::size_t>(n) >= meta.size())
                return manca(prossimo, n < 0 ? errno : ENAMETOOLONG);
            if (++link > 40) return manca(prossimo, ELOOP);
            meta.resize(static_cast<std::size_t>(n));
            aggiungi(meta);
            if (meta[0] == '/' && !entra(platform::Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)), "/"))
                return platform::Descriptor();
            continue;
        }
        if (!entra(platform::Descriptor(
                       ::openat(qui.get(), nome.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)),
                   prossimo))
            return platform::Descriptor();
    }
    if (!ultima(st, qui.get())) return manca(dove, 0, ultima == fidata);
    return qui;
}

// A lock file as the turns make it: an empty regular file of the user's,
// of one name, that nobody else may open and that has no special bit. The
// turns never write in it; anything else (his own file with content, one
// open to others, another name of one of his files) is no lock file.
bool fileDiTurno(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07077) == 0 && st.st_size == 0 &&
           st.st_nlink == 1;
}

// Whether the folder nome in the folder genitore holds nothing but lock
// files of the turns (named as nomeTurni names them); else the first other
// name goes to *estraneo (empty where the folder cannot be read: errno).
bool soloFileDiTurno(int genitore, const std::string& nome, std::string* estraneo) {
    const int fd = ::openat(genitore, nome.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!d) {
        const int numero = errno;
        if (fd >= 0) ::close(fd);
        errno = numero;
        return false;
    }
    constexpr std::string_view kFine = ".lock";
    bool solo = true;
    while (const struct dirent* e = ::readdir(d)) {
        const std::string_view n(e->d_name);
        if (n == "." || n == "..") continue;
        struct stat st {};
        if (n.size() > kFine.size() && n.substr(n.size() - kFine.size()) == kFine &&
            ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && fileDiTurno(st))
            continue;
        *estraneo = std::string(n);
        solo = false;
        break;
    }
    ::closedir(d);
    return solo;
}

// The folder nome in the folder genitore, made where missing (0700), open
// (O_PATH); none unless it is the user's alone, with where and why in *m. A
// link there is not followed: whoever made it would choose where the turns
// lie. A folder of his that others may enter (he opened it, or a default ACL
// of the folder above gave a new one its entries) is made his alone again
// only where it holds nothing but lock files of the turns: one that holds
// anything else is another folder of his under that name (one that somebody
// who could change the folder above, a former member of its group, put
// there), whose rights are his own business; it is left as it is, and the
// place is not had. What stands at a lock's name in a folder made his alone
// goes aside (fileDelTurno).
platform::Descriptor cartellaPrivata(int genitore, const std::string& dove, const std::string& nome, Mancanza* m) {
    const std::string percorso = dove + '/' + nome;
    const auto manca = [&](int numero) {
        *m = Mancanza{percorso, numero};
        return platform::Descriptor();
    };
    if (::mkdirat(genitore, nome.c_str(), 0700) != 0 && errno != EEXIST) return manca(errno);
    platform::Descriptor cartella(::openat(genitore, nome.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!cartella.valid() || ::fstat(cartella.get(), &st) != 0) return manca(errno);
    if (st.st_uid == ::geteuid() && !soloSua(st, cartella.get())) {
        std::string estraneo;
        if (!soloFileDiTurno(genitore, nome, &estraneo)) {
            if (estraneo.empty()) return manca(errno);
            *m = Mancanza{percorso, 0, false, 0, estraneo};
            return platform::Descriptor();
        }
        if (::chmod(platform::descriptorPath(cartella.get()).c_str(), 0700) != 0 || ::fstat(cartella.get(), &st) != 0)
            return manca(errno);
    }
    if (!soloSua(st, cartella.get())) return manca(0);
    return cartella;
}

// Where a place of the turns lies: the folder nome in genitore, which must
// pass ultima (and every folder on its way, cartellaFidata); comune where
// every run of the user sees it (the home's).
struct Luogo {
    std::string genitore;
    bool (*ultima)(const struct stat&, int) = nullptr;
    std::string nome;
    bool comune = false;

    std::string percorso() const { return genitore + '/' + nome; }
};

// The places of the turns, in the order their locks are taken, from the
// user's account and never from the run's environment: ".soffil" in the
// home his account entry names, where that and every folder on its way are
// folders that only root and he may change; "soffil" in his runtime folder
// /run/user/<uid>, where that is his alone and reached through such folders.
// A user without an account entry has no home's place: why goes to
// *mancanze.
std::vector<Luogo> luoghiDeiTurni(std::vector<Mancanza>* mancanze) {
    std::vector<Luogo> luoghi;
    const uid_t utente = ::geteuid();
    const std::string casa = dettaglio::casa_utente(utente);
    if (casa.empty())
        mancanze->push_back(Mancanza{"getpwuid(" + std::to_string(utente) + ")", ENOENT});
    else
        luoghi.push_back(Luogo{casa, fidata, ".soffil", true});
    luoghi.push_back(Luogo{dettaglio::radice_sessioni + '/' + std::to_string(utente), soloSua, "soffil", false});
    return luoghi;
}

// The place l, made where missing (0700), made the user's alone again where
// it is his and holds nothing else of his, and had only where it is his
// alone, no link; none, with why in *m, where it cannot be had.
platform::Descriptor postoIn(const Luogo& l, Mancanza* m) {
    const platform::Descriptor g = cartellaFidata(l.genitore, l.ultima, m);
    return g.valid() ? cartellaPrivata(g.get(), l.genitore, l.nome, m) : platform::Descriptor();
}

// A place of the turns: a private folder of the user's, open (O_PATH), and
// its path; comune where every run of his sees it (the home's).
struct Posto {
    platform::Descriptor cartella;
    std::string percorso;
    bool comune = false;
};

// The places of the turns that this run can have, in their order (one
// folder reached as both, a bind mount, is one place). Why a place cannot
// be had goes to *mancanze. Every step is taken here, however long a place
// takes to answer: for the tests' look at the places; a save takes its
// turns through Turno, which passes over a place that does not answer.
std::vector<Posto> postiDeiTurni(std::vector<Mancanza>* mancanze) {
    std::vector<Posto> posti;
    for (const Luogo& l : luoghiDeiTurni(mancanze)) {
        Mancanza m;
        platform::Descriptor cartella = postoIn(l, &m);
        struct stat st {}, altro {};
        if (!cartella.valid() || ::fstat(cartella.get(), &st) != 0) {
            mancanze->push_back(std::move(m));
            continue;
        }
        bool doppio = false;
        for (const Posto& p : posti)
            doppio = doppio || (::fstat(p.cartella.get(), &altro) == 0 && platform::sameFile(st, altro));
        if (!doppio) posti.push_back(Posto{std::move(cartella), l.percorso(), l.comune});
    }
    return posti;
}

// Why the saves do not take turns with every other run of the user, in his
// language: no place at all, or only places that not all his runs see (the
// paths avuti), with why each of the others could not be had.
QString senzaTurni(const Stato& s, const std::vector<std::string>& avuti, const std::vector<Mancanza>& mancanze) {
    const auto mostra = [](const std::string& p) { return QFile::decodeName(QByteArray::fromStdString(p)); };
    QStringList detti;
    for (const Mancanza& m : mancanze) {
        const QString dove = mostra(m.dove);
        // What stands at a lock's name, as the print names it.
        const int tipo = S_ISDIR(m.voce)                        ? 27
                         : S_ISFIFO(m.voce)                     ? 28
                         : S_ISCHR(m.voce) || S_ISBLK(m.voce) ? 29
                         : S_ISSOCK(m.voce)                     ? 30
                                                                : 0;
        if (m.muta)
            detti << testo_messaggio(s.testi, kTestoNonRisponde, dove);
        else if (!m.estraneo.empty())
            detti << testo_messaggio(s.testi, kTestoNonRiparata, dove, mostra(m.estraneo));
        else if (tipo != 0 && !s.testi.testi_opzioni_stampa[tipo].isEmpty())
            detti << s.testi.testi_opzioni_stampa[tipo].arg(dove);
        else if (m.numero != 0)
            detti << QStringLiteral("%1: %2").arg(dove, erroreSistema(m.numero));
        else
            detti << testo_messaggio(s.testi, m.altri ? kTestoAltriCambiano : kTestoNonSoloSua, dove);
    }
    const QString perche = detti.join(QStringLiteral("; "));
    if (avuti.empty()) return testo_messaggio(s.testi, kTestoNessunPosto, perche);
    QStringList posti;
    for (const std::string& p : avuti) posti << mostra(p);
    return testo_messaggio(s.testi, kTestoNonComune, posti.join(QStringLiteral(", ")), perche);
}

// The name of the lock file of the turns of the saves of the settings file
// nome in the folder cartella (a descriptor): the settings file's name (cut
// short where it is long) and the inode of its folder, so every name that
// leads to one file gives the same lock file, whichever folder a run started
// in, and so does every mount of that folder: each mount, a network file
// system's on each computer or a FUSE mirror, numbers its device itself,
// while the inode is the file system's own. Two folders of one inode on two
// file systems share their turns, which loses nothing. Empty where the
// folder cannot be looked at.
std::string nomeTurni(int cartella, const std::string& nome) {
    struct stat st {};
    if (::fstat(cartella, &st) != 0) return {};
    return nome.substr(0, 200) + '.' + std::to_string(st.st_ino) + ".lock";
}

// Moves what stands at nome in the folder cartella (voce, as looked at)
// aside, to nome.aside-XXXXXX, never over anything; false, with errno, where
// it cannot. Where another of the user's runs put its lock file there
// meanwhile (it moved voce aside itself), that file is what moved: it goes.
bool spostaDaParte(int cartella, const std::string& nome, const struct stat& voce) {
    const auto spostato = [&](const std::string& altro) {
        struct stat st {};
        if (::fstatat(cartella, altro.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !platform::sameFile(st, voce) &&
            fileDiTurno(st))
            (void)::unlinkat(cartella, altro.c_str(), 0);
        return true;
    };
    static constexpr char kCifre[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int prova = 0; prova < 20; ++prova) {
        unsigned char caso[6] = {};
        if (::getrandom(caso, sizeof caso, 0) != static_cast<ssize_t>(sizeof caso))
            for (std::size_t i = 0; i < sizeof caso; ++i)
                caso[i] = static_cast<unsigned char>(::getpid() * 31 + prova * 7 + static_cast<int>(i));
        std::string altro = nome.substr(0, NAME_MAX - 13) + ".aside-";
        for (const unsigned char c : caso) altro += kCifre[c % (sizeof kCifre - 1)];
        if (::renameat2(cartella, nome.c_str(), cartella, altro.c_str(), RENAME_NOREPLACE) == 0) return spostato(altro);
        if (errno == EINVAL) {
            // A file system without a rename that replaces nothing: the name
            // is looked at first, as only the user's own runs make names here.
            struct stat st {};
            if (::fstatat(cartella, altro.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
            return ::renameat(cartella, nome.c_str(), cartella, altro.c_str()) == 0 && spostato(altro);
        }
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

// The lock file nome in the private place cartella (dove its path), open for
// writing, made where missing. Anything else that stands at its name (a
// folder, a pipe, a link, a file of another user, one open to others, one
// with content or of two names: his own files, or what others left while the
// place was open to them) is moved aside whole first, never removed: only he
// may do so in a place only he may enter. None where it cannot be, with why
// in *m.
platform::Descriptor fileDelTurno(int cartella, const std::string& dove, const std::string& nome, Mancanza* m) {
    const std::string percorso = dove + '/' + nome;
    for (int prova = 0; prova < 20; ++prova) {
        struct stat voce {};
        // A lock file whose name another run removed a moment ago shows no
        // link: the name is looked at again.
        const bool visto = ::fstatat(cartella, nome.c_str(), &voce, AT_SYMLINK_NOFOLLOW) == 0;
        if (visto && voce.st_nlink == 0) continue;
        if (visto && !fileDiTurno(voce)) {
            if (spostaDaParte(cartella, nome, voce) || errno == ENOENT) continue;
            *m = Mancanza{percorso, errno, false, S_ISLNK(voce.st_mode) || S_ISREG(voce.st_mode) ? 0 : voce.st_mode};
            return platform::Descriptor();
        }
        platform::Descriptor fd(::openat(cartella, nome.c_str(),
                                         O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
        struct stat aperto {};
        if (fd.valid() && ::fstat(fd.get(), &aperto) == 0 && fileDiTurno(aperto)) return fd;
        // Something other than a lock file took the name meanwhile: it is
        // looked at again.
        if (!fd.valid() && errno != ELOOP && errno != EISDIR && errno != ENXIO && errno != ENOENT) {
            *m = Mancanza{percorso, errno};
            return platform::Descriptor();
        }
    }
    *m = Mancanza{percorso, EAGAIN};
    return platform::Descriptor();
}

// Whether the name nome in the folder cartella still leads to the file open
// on fd.
bool nomeSuo(int cartella, const std::string& nome, int fd) {
    struct stat aperto {}, ora {};
    return fd >= 0 && ::fstat(fd, &aperto) == 0 &&
           ::fstatat(cartella, nome.c_str(), &ora, AT_SYMLINK_NOFOLLOW) == 0 && platform::sameFile(aperto, ora);
}

// Takes an open file description's write lock on the whole file open on fd
// (for writing: only those who may write the file can lock it), trying
// again until fine while another holds a write lock, the turn of another
// run; never otherwise waits. On the settings file (lettore given) a read
// lock, which none of the user's runs takes (another user's, whoever may
// read the file), is waited for only kAttesaLettore: then *lettore, and no
// turn; on a lock file, which only the user's runs open, any lock is a
// turn. Where the file system keeps no locks, errno says why.
turni::Esito blocca(int fd, std::chrono::steady_clock::time_point fine, bool* lettore = nullptr) {
    const auto breve = std::chrono::steady_clock::now() + kAttesaLettore;
    for (;;) {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return turni::Esito::preso;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EACCES) return turni::Esito::senza_turni;
        struct flock chi {};
        chi.l_type = F_WRLCK;
        chi.l_whence = SEEK_SET;
        if (lettore && ::fcntl(fd, F_OFD_GETLK, &chi) != 0) return turni::Esito::senza_turni;
        const bool scrittore = chi.l_type == F_WRLCK;
        if (std::chrono::steady_clock::now() >= (scrittore ? fine : breve)) {
            if (scrittore) return turni::Esito::occupato;
            *lettore = chi.l_type == F_RDLCK;
            errno = EAGAIN;
            return turni::Esito::senza_turni;
        }
        dettaglio::pausa_turno(kPausa);
    }
}

// The places whose thread still waits for the file system to answer: a
// save passes them over at once, so that no thread waits beside that one.
// Never destroyed: such a thread may end after the program's statics.
struct Muti {
    std::mutex m;
    std::set<std::string> luoghi;
};
Muti& muti() {
    static Muti* const m = new Muti;
    return *m;
}
bool muto(const std::string& luogo) {
    const std::lock_guard g(muti().m);
    return muti().luoghi.count(luogo) != 0;
}
void segnaMuto(const std::string& luogo, bool muto) {
    const std::lock_guard g(muti().m);
    if (muto)
        muti().luoghi.insert(luogo);
    else
        muti().luoghi.erase(luogo);
}

}  // namespace

namespace turni {

// The lock of one place, taken and ended by a thread of its own: a place that
// does not answer (a home on a file server that stopped) holds nothing but
// that thread. The save waits for each step a short time past its own end
// at most (kRisposta) and then passes the place over; the thread, left to
// itself, ends what it took whenever the file system answers, and holds
// nothing that the program's end waits for.
struct Turno::Lavoro {
    Luogo luogo;
    std::string nome;  // the lock file's
    std::chrono::steady_clock::time_point fine;
    std::thread filo;

    std::mutex m;
    std::condition_variable cv;
    bool blocca = false;      // the save asks for the lock
    bool basta = false;       // the save asks for the end
    bool abbandonato = false; // the save waits no more
    bool finito = false;
    int passi = 0;            // the steps done: the place looked at, the lock tried
    bool trovato = false;
    struct stat st {};
    Mancanza mancanza;
    Esito esito = Esito::senza_turni;
};

}  // namespace turni

namespace {

using Lavoro = turni::Turno::Lavoro;

void lavora(const std::shared_ptr<Lavoro> l) {
    Mancanza m;
    platform::Descriptor cartella = postoIn(l->luogo, &m);
    struct stat st {};
    const bool trovato = cartella.valid() && ::fstat(cartella.get(), &st) == 0;
    platform::Descriptor file;
    std::unique_lock u(l->m);
    l->trovato = trovato;
    l->st = st;
    l->mancanza = m;
    ++l->passi;
    l->cv.notify_all();
    l->cv.wait(u, [&] { return l->basta || l->blocca; });
    if (!l->basta && trovato) {
        u.unlock();
        const std::string percorso = l->luogo.percorso();
        turni::Esito esito = turni::Esito::senza_turni;
        // A lock taken on a file whose name went meanwhile is the end of
        // another run's turn: the name is opened anew, a few times at most.
        for (int prova = 0; prova < 100; ++prova) {
            file = fileDelTurno(cartella.get(), percorso, l->nome, &m);
            if (!file.valid()) break;
            esito = blocca(file.get(), l->fine);
            if (esito == turni::Esito::senza_turni) m = Mancanza{percorso + '/' + l->nome, errno};
            if (esito != turni::Esito::preso || nomeSuo(cartella.get(), l->nome, file.get())) break;
            esito = turni::Esito::occupato;
        }
        if (esito != turni::Esito::preso) file.reset();
        u.lock();
        l->esito = esito;
        l->mancanza = m;
        ++l->passi;
        l->cv.notify_all();
        l->cv.wait(u, [&] { return l->basta; });
    }
    u.unlock();
    // The turn ends: the lock file's name goes while the lock is still held.
    if (file.valid() && nomeSuo(cartella.get(), l->nome, file.get()))
        (void)::unlinkat(cartella.get(), l->nome.c_str(), 0);
    file.reset();
    cartella.reset();
    u.lock();
    l->finito = true;
    const bool solo = l->abbandonato;
    l->cv.notify_all();
    u.unlock();
    if (solo) segnaMuto(l->luogo.percorso(), false);
}

// Waits until the thread of l has done n steps, or until fino; false where
// it has not.
bool attendi(Lavoro& l, int n, std::chrono::steady_clock::time_point fino) {
    std::unique_lock u(l.m);
    return l.cv.wait_until(u, fino, [&] { return l.passi >= n; });
}

// Ends the thread of l: asks for its end and waits for it, attesa at most;
// a thread that has not ended by then is left to itself, and later saves
// pass its place over until it has.
void chiudi(const std::shared_ptr<Lavoro>& l, std::chrono::milliseconds attesa) {
    std::unique_lock u(l->m);
    l->basta = true;
    l->cv.notify_all();
    if (!l->cv.wait_for(u, attesa, [&] { return l->finito; })) {
        segnaMuto(l->luogo.percorso(), true);
        l->abbandonato = true;
        u.unlock();
        l->filo.detach();
        return;
    }
    u.unlock();
    l->filo.join();
}

}  // namespace

namespace turni {

void Turno::lascia() {
    for (auto l = presi.rbegin(); l != presi.rend(); ++l) chiudi(*l, kRisposta);
    presi.clear();
}

Esito prendi(const Stato& s, int cartella, const std::string& nome_file, const std::string& mostrato, int file,
             std::chrono::steady_clock::time_point fine, Turno& turno, QString* perche) {
    turno.lascia();
    std::vector<Mancanza> mancanze;
    std::vector<Luogo> luoghi = luoghiDeiTurni(&mancanze);
    const std::string nome = nomeTurni(cartella, nome_file);
    if (nome.empty()) {
        mancanze.push_back(Mancanza{mostrato, errno});
        luoghi.clear();
    }
    std::vector<std::string> avuti;
    std::vector<struct stat> visti;
    bool comune = false;
    for (const Luogo& luogo : luoghi) {
        const std::string percorso = luogo.percorso();
        const auto muta = [&] { mancanze.push_back(Mancanza{percorso, 0, false, 0, {}, true}); };
        if (muto(percorso)) {
            muta();
            continue;
        }
        auto l = std::make_shared<Lavoro>();
        l->luogo = luogo;
        l->nome = nome;
        l->fine = fine;
        try {
            l->filo = std::thread(lavora, l);
        } catch (const std::system_error& e) {
            mancanze.push_back(Mancanza{percorso, e.code().value()});
            continue;
        }
        if (!attendi(*l, 1, std::chrono::steady_clock::now() + kRisposta)) {
            chiudi(l, std::chrono::milliseconds(0));
            muta();
            continue;
        }
        // One folder reached as both (a bind mount) is one place: its lock,
        // taken twice, would wait for itself.
        bool doppio = false;
        for (const struct stat& v : visti) doppio = doppio || platform::sameFile(v, l->st);
        if (!l->trovato || doppio) {
            if (!l->trovato) mancanze.push_back(l->mancanza);
            chiudi(l, kRisposta);
            continue;
        }
        {
            const std::lock_guard g(l->m);
            l->blocca = true;
            l->cv.notify_all();
        }
        if (!attendi(*l, 2, std::max(fine, std::chrono::steady_clock::now()) + kRisposta)) {
            chiudi(l, std::chrono::milliseconds(0));
            muta();
            continue;
        }
        if (l->esito == Esito::occupato) {
            chiudi(l, kRisposta);
            turno.lascia();
            return Esito::occupato;
        }
        if (l->esito == Esito::senza_turni) {
            mancanze.push_back(l->mancanza);
            chiudi(l, kRisposta);
            continue;
        }
        visti.push_back(l->st);
        avuti.push_back(percorso);
        comune = comune || luogo.comune;
        turno.presi.push_back(std::move(l));
    }
    // The settings file's own lock, last: every run of the user that saves
    // the file takes it, whatever home or mount it has.
    bool bloccato = false;
    QString perche_file;
    if (file >= 0) {
        bool lettore = false;
        const Esito esito = blocca(file, fine, &lettore);
        if (esito == Esito::occupato) {
            turno.lascia();
            return Esito::occupato;
        }
        bloccato = esito == Esito::preso;
        const QString mostra = QFile::decodeName(QByteArray::fromStdString(mostrato));
        if (!bloccato)
            perche_file = testo_messaggio(s.testi, kTestoFileNonBloccato,
                                          lettore ? testo_messaggio(s.testi, kTestoLettore, mostra)
                                                  : QStringLiteral("%1: %2").arg(mostra, erroreSistema(errno)));
    }
    QStringList parti;
    if (!perche_file.isEmpty()) parti << perche_file;
    if (!comune) parti << senzaTurni(s, avuti, mancanze);
    if (perche) *perche = parti.join(QStringLiteral("\r\n"));
    return turno.presi.empty() && !bloccato ? Esito::senza_turni : Esito::preso;
}

}  // namespace turni

namespace dettaglio {
QStringList cartelle_turni(QString* perche) {
    std::vector<Mancanza> mancanze;
    QStringList cartelle;
    std::vector<std::string> avuti;
    bool comune = false;
    for (const Posto& p : postiDeiTurni(&mancanze)) {
        cartelle << QFile::decodeName(QByteArray::fromStdString(p.percorso));
        avuti.push_back(p.percorso);
        comune = comune || p.comune;
    }
    if (perche) *perche = comune ? QString() : senzaTurni(Stato(), avuti, mancanze);
    return cartelle;
}

QString cartella_turni(QString* perche) {
    const QStringList cartelle = cartelle_turni(perche);
    return cartelle.isEmpty() ? QString() : cartelle.first();
}

QString file_turni_di(int cartella, const std::string& nome_file) {
    std::vector<Mancanza> mancanze;
    const std::vector<Posto> posti = postiDeiTurni(&mancanze);
    const std::string nome = nomeTurni(cartella, nome_file);
    Mancanza m;
    if (posti.empty() || nome.empty() || !fileDelTurno(posti[0].cartella.get(), posti[0].percorso, nome, &m).valid())
        return {};
    return QFile::decodeName(QByteArray::fromStdString(posti[0].percorso + '/' + nome));
}
}  // namespace dettaglio

}  // namespace soffil
