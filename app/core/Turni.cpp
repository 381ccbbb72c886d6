#include "Turni.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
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

// Saves of one user's runs that share the settings file take turns: each
// reads the file and puts its own in place before the next one reads it, so
// no save loses what another wrote a moment before. A turn that another of
// his runs holds makes this save try again until fine, and then give up: its
// settings stay for a later save.
//
// The turn is a write lock on a lock file of the user's own, named after the
// settings file that the save replaces, in every private place of his that
// the run can have (postiDeiTurni), which his account gives and not the run's
// environment: .soffil in the home his account entry names, then soffil in
// his runtime folder. Every run of his sees that home, whether it started
// from his desktop, a terminal, ssh, cron or a sandbox, before or after a
// logout removed his runtime folder, on this computer or on another that
// shares the home; the runtime folder is one run's and not another's. So two
// runs that have the home's place always share its lock, and two that have
// only the runtime folder's share it where they see the same one; a run that
// cannot have the home's place cannot be sure to share a turn with every
// other, and says so. The locks are taken in that order by every run, so no
// two runs each hold one that the other waits for. Nobody else can make,
// replace, open, move or lock anything in these places. So no lock another
// user takes, on the settings file or on anything beside it, and nothing he
// leaves at any name or keeps open, holds a save back: the turns look at no
// name beside the settings file. (What earlier versions left there,
// .orv_def.ini.lock, and their soffil-<uid> folders in the temporary folder
// and $XDG_RUNTIME_DIR, are neither used nor touched.)
//
// Saves of different users on one shared file take no turns with each other:
// each still writes only what its run changed over what the file holds at
// that moment, and puts a whole file in place by a rename, so no file is ever
// torn; of two saves at the very same moment the later can only take back
// what the other changed in that moment. Where no private place can be had,
// or its file system keeps no locks, a save takes no turn at all: it neither
// waits nor is held back by anyone, and the same then holds between the
// user's own runs; the run is told why (Stato::impostazioni_senza_turni), as
// where it has only places that not all his runs see.

// Takes an open file description's write lock on the whole file fd, trying
// again until fine; never otherwise waits. Where the file system keeps no
// locks, errno says why.
turni::Esito blocca(int fd, std::chrono::steady_clock::time_point fine) {
    constexpr std::chrono::microseconds kPausa(5000);
    for (;;) {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return turni::Esito::preso;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EACCES) return turni::Esito::senza_turni;
        if (std::chrono::steady_clock::now() >= fine) return turni::Esito::occupato;
        dettaglio::pausa_turno(kPausa);
    }
}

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
// what stands at a lock's name and could not be moved aside.
struct Mancanza {
    std::string dove;
    int numero = 0;
    bool altri = false;
    mode_t voce = 0;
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

// The folder nome in the folder genitore, made where missing (0700), open
// (O_PATH); none unless it is the user's alone, with where and why in *m. A
// link there is not followed: whoever made it would choose where the turns
// lie. A folder of his that others may enter (he opened it, or a default ACL
// of the folder above gave a new one its entries) is made his alone again
// before anything of the turns lies in it; what others put in it meanwhile
// stays, and at a lock's name goes aside (fileDelTurno).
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
    if (st.st_uid == ::geteuid() && !soloSua(st, cartella.get()) &&
        (::chmod(platform::descriptorPath(cartella.get()).c_str(), 0700) != 0 || ::fstat(cartella.get(), &st) != 0))
        return manca(errno);
    if (!soloSua(st, cartella.get())) return manca(0);
    return cartella;
}

// A place of the turns: a private folder of the user's, open (O_PATH), and
// its path; comune where every run of his sees it (the home's).
struct Posto {
    platform::Descriptor cartella;
    std::string percorso;
    bool comune = false;
};

// The places of the turns that this run can have, in the order their locks
// are taken, from the user's account and never from the run's environment:
// ".soffil" in the home his account entry names, where that and every folder
// on its way are folders that only root and he may change; "soffil" in his
// runtime folder /run/user/<uid>, where that is his alone and reached through
// such folders. Each is made where missing (0700), made his alone again where
// it is his, and used only where it is his alone, no link. Why a place cannot
// be had goes to *mancanze.
std::vector<Posto> postiDeiTurni(std::vector<Mancanza>* mancanze) {
    std::vector<Posto> posti;
    const uid_t utente = ::geteuid();
    const auto privata = [&](const std::string& genitore, bool (*ultima)(const struct stat&, int),
                             const char* nome, bool comune) {
        Mancanza m;
        const platform::Descriptor g = cartellaFidata(genitore, ultima, &m);
        platform::Descriptor cartella =
            g.valid() ? cartellaPrivata(g.get(), genitore, nome, &m) : platform::Descriptor();
        struct stat st {}, altro {};
        if (!cartella.valid() || ::fstat(cartella.get(), &st) != 0) {
            mancanze->push_back(std::move(m));
            return;
        }
        // One folder reached as both (a bind mount) is one place: its lock,
        // taken twice, would wait for itself.
        for (const Posto& p : posti)
            if (::fstat(p.cartella.get(), &altro) == 0 && platform::sameFile(st, altro)) return;
        posti.push_back(Posto{std::move(cartella), genitore + '/' + nome, comune});
    };
    const std::string casa = dettaglio::casa_utente(utente);
    if (casa.empty())
        mancanze->push_back(Mancanza{"getpwuid(" + std::to_string(utente) + ")", ENOENT});
    else
        privata(casa, fidata, ".soffil", true);
    privata(dettaglio::radice_sessioni + '/' + std::to_string(utente), soloSua, "soffil", false);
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
        if (tipo != 0 && !s.testi.testi_opzioni_stampa[tipo].isEmpty())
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
// short where it is long) and the device and inode of its folder, so every
// name that leads to one file gives the same lock file, whichever folder a
// run started in. Empty where the folder cannot be looked at.
std::string nomeTurni(int cartella, const std::string& nome) {
    struct stat st {};
    if (::fstat(cartella, &st) != 0) return {};
    return nome.substr(0, 200) + '.' + std::to_string(st.st_dev) + '.' + std::to_string(st.st_ino) + ".lock";
}

// A lock file as the turns make it: a regular file of the user's that nobody
// else may open.
bool fileDiTurno(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// Moves what stands at nome in the folder cartella aside, to
// nome.aside-XXXXXX, never over anything; false, with errno, where it cannot.
bool spostaDaParte(int cartella, const std::string& nome) {
    static constexpr char kCifre[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int prova = 0; prova < 20; ++prova) {
        unsigned char caso[6] = {};
        if (::getrandom(caso, sizeof caso, 0) != static_cast<ssize_t>(sizeof caso))
            for (std::size_t i = 0; i < sizeof caso; ++i)
                caso[i] = static_cast<unsigned char>(::getpid() * 31 + prova * 7 + static_cast<int>(i));
        std::string altro = nome.substr(0, NAME_MAX - 13) + ".aside-";
        for (const unsigned char c : caso) altro += kCifre[c % (sizeof kCifre - 1)];
        if (::renameat2(cartella, nome.c_str(), cartella, altro.c_str(), RENAME_NOREPLACE) == 0) return true;
        if (errno == EINVAL) {
            // A file system without a rename that replaces nothing: the name
            // is looked at first, as only the user's own runs make names here.
            struct stat st {};
            if (::fstatat(cartella, altro.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
            return ::renameat(cartella, nome.c_str(), cartella, altro.c_str()) == 0;
        }
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

// The lock file nome in the private place cartella (dove its path), open for
// writing, made where missing. Anything else that stands at its name (a
// folder, a pipe, a link, a file of another user or one open to others,
// which the user left there, or others while the place was open to them) is
// moved aside first: only he may do so in a place only he may enter. None
// where it cannot be, with why in *m.
platform::Descriptor fileDelTurno(int cartella, const std::string& dove, const std::string& nome, Mancanza* m) {
    const std::string percorso = dove + '/' + nome;
    for (int prova = 0; prova < 20; ++prova) {
        struct stat voce {};
        if (::fstatat(cartella, nome.c_str(), &voce, AT_SYMLINK_NOFOLLOW) == 0 && !fileDiTurno(voce)) {
            if (spostaDaParte(cartella, nome) || errno == ENOENT) continue;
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

}  // namespace

namespace turni {

bool Turno::Serratura::suo() const {
    struct stat aperto {}, ora {};
    return file.valid() && ::fstat(file.get(), &aperto) == 0 &&
           ::fstatat(cartella.get(), nome.c_str(), &ora, AT_SYMLINK_NOFOLLOW) == 0 && platform::sameFile(aperto, ora);
}

void Turno::lascia() {
    for (auto b = presi.rbegin(); b != presi.rend(); ++b)
        if (b->suo()) (void)::unlinkat(b->cartella.get(), b->nome.c_str(), 0);
    presi.clear();
}

Esito prendi(const Stato& s, int cartella, const std::string& nome_file, const std::string& raggiunto,
             std::chrono::steady_clock::time_point fine, Turno& turno, QString* perche) {
    turno.lascia();
    std::vector<Mancanza> mancanze;
    std::vector<Posto> posti = postiDeiTurni(&mancanze);
    const std::string nome = nomeTurni(cartella, nome_file);
    if (nome.empty()) {
        mancanze.push_back(Mancanza{raggiunto, errno});
        posti.clear();
    }
    std::vector<std::string> avuti;
    bool comune = false;
    for (Posto& p : posti) {
        Turno::Serratura b{std::move(p.cartella), nome, platform::Descriptor()};
        Esito esito = Esito::senza_turni;
        Mancanza m;
        // A lock taken on a file whose name went meanwhile is the end of
        // another run's turn: the name is opened anew, a few times at most.
        for (int prova = 0; prova < 100; ++prova) {
            b.file = fileDelTurno(b.cartella.get(), p.percorso, nome, &m);
            if (!b.file.valid()) break;
            esito = blocca(b.file.get(), fine);
            if (esito == Esito::senza_turni) m = Mancanza{p.percorso + '/' + nome, errno};
            if (esito != Esito::preso || b.suo()) break;
            esito = Esito::occupato;
        }
        if (esito == Esito::occupato) {
            turno.lascia();
            return Esito::occupato;
        }
        if (esito == Esito::senza_turni) {
            mancanze.push_back(std::move(m));
            continue;
        }
        avuti.push_back(p.percorso);
        comune = comune || p.comune;
        turno.presi.push_back(std::move(b));
    }
    if (perche) *perche = comune ? QString() : senzaTurni(s, avuti, mancanze);
    return turno.presi.empty() ? Esito::senza_turni : Esito::preso;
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
