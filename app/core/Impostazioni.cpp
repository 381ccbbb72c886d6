#include "Impostazioni.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "Global.h"
#include "Unita.h"
#include "platform/Descriptor.h"
#include "platform/FollowedLinks.h"
#include "platform/ProcessFiles.h"
#include "platform/RegularFile.h"
#include "platform/ReplacementFile.h"

namespace soffil {

namespace dettaglio {
ssize_t (*scrivi_file)(int, const void*, size_t) = ::write;
std::chrono::milliseconds attesa_turno{2000};
}

namespace {

void segnala(QString* errore, const QString& testo) {
    if (errore) *errore = testo;
}

QString erroreSistema(int numero) { return QString::fromLocal8Bit(std::strerror(numero)); }

constexpr std::int16_t kLinguaPredefinita = 2;  // English, as a first start without a choice
constexpr std::array<std::int16_t, 5> kUnitaMetriche{0, 0, 0, 0, 0};
constexpr std::array<std::int16_t, 5> kUnitaImperiali{3, 3, 1, 1, 1};

// What the file holds after record 1 is kept as it is up to this size; a
// larger tail (nothing of the program's) is not read and written again at
// every save: the file keeps only what the program owns.
constexpr qint64 kMassimaCoda = 1 << 20;

// A temporary file of a save is named after its process:
// orv_def.ini.<pid>.save-XXXXXX, so one left by a process that was killed
// meanwhile can be told from one a live process is writing, and neither from
// a copy the user keeps beside it ("orv_def.ini.20240101.backup").
const QString kNomeFile = QStringLiteral("orv_def.ini");
const std::string kPrefissoTemporaneo = "orv_def.ini.";
constexpr char kMarcaTemporaneo[] = ".save-";

// Exactly the form of a save's file: the prefix, the pid, the mark and the
// six letters or digits the system's temporary name puts there.
bool nome_temporaneo(const std::string& n) {
    const std::size_t marca = n.find('.', kPrefissoTemporaneo.size());
    const std::string_view marca_attesa(kMarcaTemporaneo);
    if (marca == std::string::npos || n.compare(marca, marca_attesa.size(), marca_attesa) != 0) return false;
    const std::size_t coda = marca + marca_attesa.size();
    if (n.size() != coda + 6) return false;
    return std::all_of(n.begin() + static_cast<std::ptrdiff_t>(coda), n.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

// Each value that indexes a table elsewhere is checked on its own: one out of
// its range takes its fallback, and everything else of the file, the user's
// data above all, is kept. The names of the fields corrected go to *corretti.
void correggi(DefaultRecord& r, QStringList* corretti) {
    const auto nota = [&](const char* campo) {
        if (corretti) corretti->append(QString::fromLatin1(campo));
    };
    if (r.lingua < 1 || r.lingua > 6) {
        r.lingua = kLinguaPredefinita;
        nota("language");
    }
    if (r.sede_scelta < 0 || r.sede_scelta > 11) {
        r.sede_scelta = kSedeCentrale;
        nota("branch office");
    }
    if (r.sistema_unita != 0 && r.sistema_unita != 1) {
        r.sistema_unita = 0;
        nota("unit system");
    }
    const auto& predefinite = r.sistema_unita == 1 ? kUnitaImperiali : kUnitaMetriche;
    for (std::size_t q = 0; q < r.unita_scelte.size(); ++q)
        if (r.unita_scelte[q] < 0 || r.unita_scelte[q] >= N_UNITA[q]) {
            r.unita_scelte[q] = predefinite[q];
            nota("unit");
        }
    if (r.subset_corrente < 0 || r.subset_corrente > 10) {
        r.subset_corrente = 0;
        nota("product subset");
    }
}

// The record of a file cut short: every field that lies whole in the bytes
// is kept, each missing one takes its default (no user data, the first
// office, metric units and the charts of the unit system, subset 0), named in
// *corretti. Nothing when not even a language is there: a few bytes that do
// not start with one are no settings file cut short.
std::optional<DefaultRecord> recordParziale(QByteArrayView byte, QStringList* corretti) {
    using R = DefaultRecord;
    if (byte.size() >= R::kLunghezza) return R::daByte(byte);
    if (byte.size() < R::kOffsetDatiUtente) return std::nullopt;
    QByteArray completo(byte.data(), byte.size());
    completo.append(R::kLunghezza - byte.size(), '\0');
    std::optional<R> r = R::daByte(completo);
    if (r->lingua < 1 || r->lingua > 6) return std::nullopt;
    const auto manca = [&](qsizetype offset, qsizetype larghezza) { return offset + larghezza > byte.size(); };
    const auto nota = [&](const char* campo) {
        if (corretti && !corretti->contains(QString::fromLatin1(campo))) corretti->append(QString::fromLatin1(campo));
    };
    for (std::size_t i = 0; i < r->dati_utente.size(); ++i)
        if (manca(R::kOffsetDatiUtente + static_cast<qsizetype>(i) * R::kLunghezzaTesto, R::kLunghezzaTesto)) {
            r->dati_utente[i].clear();
            nota("user data");
        }
    if (manca(R::kOffsetSedeScelta, 2)) {
        r->sede_scelta = kSedeCentrale;
        nota("branch office");
    }
    if (manca(R::kOffsetSistemaUnita, 2)) {
        r->sistema_unita = 0;
        nota("unit system");
    }
    const bool imperiale = r->sistema_unita == 1;
    for (std::size_t q = 0; q < r->unita_scelte.size(); ++q)
        if (manca(R::kOffsetUnitaScelte + 2 * static_cast<qsizetype>(q), 2)) {
            r->unita_scelte[q] = (imperiale ? kUnitaImperiali : kUnitaMetriche)[q];
            nota("unit");
        }
    if (manca(R::kOffsetBilog, 2)) {
        r->bilog = imperiale ? 0 : -1;
        nota("chart options");
    }
    if (manca(R::kOffsetTotale, 2)) {
        r->totale = imperiale ? 0 : -1;
        nota("chart options");
    }
    if (manca(R::kOffsetSubsetCorrente, 2)) {
        r->subset_corrente = 0;
        nota("product subset");
    }
    return r;
}

// The settings file as it stands at a save. Whole when it is a regular file
// holding at least the record; then record holds its first bytes (the record,
// without the padding of its slot) and coda what follows the slot when it is
// small enough to keep.
struct FileOra {
    bool intero = false;
    QByteArray record;
    QByteArray coda;
};

// Reads n bytes from offset on, fewer at the end of the file or on an error.
QByteArray leggiDa(int fd, qint64 offset, qint64 n) {
    QByteArray byte(static_cast<qsizetype>(n), '\0');
    qsizetype letti = 0;
    while (letti < byte.size()) {
        const ssize_t r = ::pread(fd, byte.data() + letti, static_cast<size_t>(byte.size() - letti), offset + letti);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        letti += r;
    }
    byte.resize(letti);
    return byte;
}

// What the settings file open on fd (for reading) holds.
FileOra fileOra(int fd) {
    FileOra f;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        f.record = leggiDa(fd, 0, DefaultRecord::kLunghezza);
        f.intero = f.record.size() == DefaultRecord::kLunghezza;
        if (f.intero && st.st_size > LUNGHEZZA_SLOT_DEFAULT && st.st_size - LUNGHEZZA_SLOT_DEFAULT <= kMassimaCoda)
            f.coda = leggiDa(fd, LUNGHEZZA_SLOT_DEFAULT, st.st_size - LUNGHEZZA_SLOT_DEFAULT);
    }
    return f;
}

// The record as the program keeps it: the chart options as the flags -1 / 0.
DefaultRecord conFlag(DefaultRecord r) {
    r.bilog = r.bilog != 0 ? -1 : 0;
    r.totale = r.totale != 0 ? -1 : 0;
    return r;
}

// The settings of s as a record.
DefaultRecord recordDi(const Stato& s) {
    DefaultRecord r;
    r.lingua = s.lingua;
    for (std::size_t i = 0; i < r.dati_utente.size(); ++i) r.dati_utente[i] = s.dati_utente[i];
    r.sede_scelta = s.sede_scelta;
    r.sistema_unita = s.sistema_unita;
    r.unita_scelte = s.unita_scelte;
    r.bilog = s.opzioni_grafico.bilog ? -1 : 0;
    r.totale = s.opzioni_grafico.totale ? -1 : 0;
    r.subset_corrente = s.subset_corrente;
    return r;
}

// The settings one save puts over another run's, each a run of bytes of the
// record, each taken whole: the ten lines of the user's address are one, and
// the unit system goes with the units chosen in it.
struct Campo {
    qsizetype inizio, fine;
};
using R = DefaultRecord;
constexpr Campo kCampi[] = {
    {0, R::kOffsetDatiUtente},                            // language
    {R::kOffsetDatiUtente, R::kOffsetSedeScelta},         // user data
    {R::kOffsetSedeScelta, R::kOffsetSistemaUnita},       // branch office
    {R::kOffsetSistemaUnita, R::kOffsetBilog},            // unit system and units
    {R::kOffsetBilog, R::kOffsetTotale},                  // logarithmic axes
    {R::kOffsetTotale, R::kOffsetSubsetCorrente},         // total pressure
    {R::kOffsetSubsetCorrente, R::kLunghezza},            // product subset
};

// What the file holds now, as a start would read it, with the settings this
// run changed since it last read or wrote them (those where nostro differs
// from noto) put over it. The record nostro when the file is not whole.
QByteArray unito(const FileOra& ora, const QByteArray& nostro, const QByteArray& noto) {
    if (!ora.intero) return nostro;
    DefaultRecord suo = *DefaultRecord::daByte(ora.record);
    correggi(suo, nullptr);
    QByteArray byte = conFlag(suo).byte();
    for (const Campo& c : kCampi) {
        const qsizetype n = c.fine - c.inizio;
        if (noto.size() != nostro.size() || nostro.mid(c.inizio, n) != noto.mid(c.inizio, n))
            byte.replace(c.inizio, n, nostro.mid(c.inizio, n));
    }
    return byte;
}

// What the settings file's name leads to at a save.
struct FileTrovato {
    enum class Tipo {
        manca,        // no such name
        regolare,     // a regular file, or a link followed to one
        altro,        // a FIFO, a device, a socket, a folder, a link that leads to none of these or nowhere
        link_altrui,  // another user's link where others may write the folder: not followed
        errore,       // numero says why
    };
    Tipo tipo = Tipo::errore;
    int numero = 0;
    struct stat voce {};            // the name itself, a link not followed
    struct stat st {};              // regolare: the file it leads to
    platform::Descriptor percorso;  // regolare: O_PATH on that file
    std::string link_rifiutato;     // link_altrui: that link, as reached from the folder
};

// A save that finds the name changed under it (another run's save put its
// file there) looks again; these many times at most in one save.
constexpr int kProveNome = 100;

// Finds the settings file without opening anything but a regular file (a
// device is never opened), and only through a link that may be followed.
FileTrovato trovaFile(int cartella) {
    const QByteArray nome = QFile::encodeName(kNomeFile);
    FileTrovato f;
    for (int prova = 0; prova < kProveNome; ++prova) {
        f.percorso.reset();
        if (::fstatat(cartella, nome.constData(), &f.voce, AT_SYMLINK_NOFOLLOW) != 0) {
            f.numero = errno;
            f.tipo = f.numero == ENOENT ? FileTrovato::Tipo::manca : FileTrovato::Tipo::errore;
            return f;
        }
        const bool link = S_ISLNK(f.voce.st_mode);
        if (!link && !S_ISREG(f.voce.st_mode)) {
            f.tipo = FileTrovato::Tipo::altro;
            return f;
        }
        // Where others may write a folder on the way, anyone of them may put
        // a link there that leads to a file of his choosing.
        f.percorso.reset(platform::openFollowingAllowedLinks(cartella, nome.toStdString(), O_PATH | O_CLOEXEC,
                                                             &f.link_rifiutato));
        if (!f.link_rifiutato.empty()) {
            f.tipo = FileTrovato::Tipo::link_altrui;
            return f;
        }
        if (!f.percorso.valid()) {
            const int numero = errno;
            if (link && (numero == ENOENT || numero == ELOOP || numero == ENOTDIR)) {
                f.tipo = FileTrovato::Tipo::altro;  // a link that leads nowhere
                return f;
            }
            if (numero == ENOENT) continue;  // gone meanwhile
            f.numero = numero;
            f.tipo = FileTrovato::Tipo::errore;
            return f;
        }
        // What was opened is what the name was when it was looked at.
        struct stat ancora {};
        if (::fstatat(cartella, nome.constData(), &ancora, AT_SYMLINK_NOFOLLOW) != 0 || !platform::sameFile(ancora, f.voce))
            continue;
        if (::fstat(f.percorso.get(), &f.st) != 0) {
            f.numero = errno;
            f.tipo = FileTrovato::Tipo::errore;
            return f;
        }
        if (!S_ISREG(f.st.st_mode)) {
            f.percorso.reset();
            f.tipo = FileTrovato::Tipo::altro;
            return f;
        }
        f.tipo = FileTrovato::Tipo::regolare;
        return f;
    }
    f.numero = EAGAIN;
    f.tipo = FileTrovato::Tipo::errore;
    return f;
}

// The file that percorso (O_PATH) is open on, opened anew with modo: the very
// file found, whatever its name leads to by now.
int riapri(int percorso, int modo) {
    return ::open(platform::descriptorPath(percorso).c_str(), modo | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

// Saves of the runs that share the settings file take turns: each reads the
// file and puts its own in place before the next one reads it, so no save
// loses what another wrote a moment before. The turn is a write lock on the
// settings file, which only a descriptor open for writing can take: a user
// who may only read the file (or the folder) cannot keep it from the users
// who may write it. A lock that another save holds makes this one wait
// until fine, and then give up: its settings stay for a later save.
//
// Saves take write locks only: a read lock is someone's who may read the
// file, and it would keep every save out for as long as he likes. The save
// then goes on without the lock: it does not write the file he holds, it
// puts a new one in its place. So does a save on a file system that has no
// locks at all (there is nothing another run could hold).
enum class Turno { preso, occupato, senza };

Turno prendiTurno(int fd, std::chrono::steady_clock::time_point fine) {
    constexpr useconds_t kPausaUs = 5000;
    for (;;) {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return Turno::preso;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EACCES) return Turno::senza;
        struct flock altro {};
        altro.l_type = F_WRLCK;
        altro.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_GETLK, &altro) == 0 && altro.l_type == F_RDLCK) return Turno::senza;
        if (std::chrono::steady_clock::now() >= fine) return Turno::occupato;
        ::usleep(kPausaUs);
    }
}

// Whether the user who saves may read and write the file, by the mode bits
// of the class he falls into (owner, group, others).
struct Permessi {
    bool lettura = false;
    bool scrittura = false;
};

bool nelGruppo(gid_t gruppo) {
    if (gruppo == ::getegid()) return true;
    const int n = ::getgroups(0, nullptr);
    if (n <= 0) return false;
    std::vector<gid_t> gruppi(static_cast<std::size_t>(n));
    const int letti = ::getgroups(n, gruppi.data());
    return letti > 0 && std::find(gruppi.begin(), gruppi.begin() + letti, gruppo) != gruppi.begin() + letti;
}

Permessi permessiClasse(const struct stat& st) {
    const mode_t m = st.st_mode;
    if (st.st_uid == ::geteuid()) return {(m & S_IRUSR) != 0, (m & S_IWUSR) != 0};
    if (nelGruppo(st.st_gid)) return {(m & S_IRGRP) != 0, (m & S_IWGRP) != 0};
    return {(m & S_IROTH) != 0, (m & S_IWOTH) != 0};
}

// What keeps this user from replacing the file (vecchio, when there is one).
// The system decides, as it would for a write (ACLs and read-only mounts
// count): a file made read-only is one he may read but not write. Root,
// whom the system lets write anything on a writable mount, goes by the mode
// bits of his class, so that a preset made read-only for every user stays so
// for him too. The folder must let him make and rename files.
Ostacolo ostacoloScrittura(int cartella, const FileTrovato* vecchio, int& numero) {
    if (vecchio) {
        const std::string file = platform::descriptorPath(vecchio->percorso.get());
        const bool scrive = ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
        if (!scrive && errno == EROFS) {
            numero = EROFS;
            return Ostacolo::sola_lettura;
        }
        Permessi p{::faccessat(AT_FDCWD, file.c_str(), R_OK, AT_EACCESS) == 0, scrive};
        if (::geteuid() == 0) p = permessiClasse(vecchio->st);
        if (p.lettura && !p.scrittura) {
            numero = EACCES;
            return Ostacolo::sola_lettura;
        }
    }
    if (::faccessat(cartella, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        numero = errno;
        if (numero == EROFS) return Ostacolo::sola_lettura;
        if (numero == EACCES || numero == EPERM) return Ostacolo::cartella_protetta;
    }
    return Ostacolo::nessuno;
}

// The permissions of the new file: the old file's when they let its owner
// read and write it, else the usual ones. A file made unreadable for its
// owner is not copied so: every start would find its settings unreadable.
bool copiaModo(const FileTrovato* vecchio) { return vecchio && (vecchio->st.st_mode & 0600) == 0600; }

mode_t modoNuovoFile(const FileTrovato* vecchio) {
    if (copiaModo(vecchio)) return vecchio->st.st_mode & 0777;
    return 0644 & ~platform::fileCreationMask();
}

enum class Posa { posato, nome_preso, fallito };

// Writes all of contenuto to a fresh file beside the settings file, forces it
// to disk and only then puts it in the settings file's place: a full disk, a
// failed write or a crash leaves the old file whole. Every step goes through
// the fresh file's descriptor. It takes the place of vecchio, the file the
// save holds its turn on, by a rename that happens only while the fresh
// file's name still is that file; it gets vecchio's group (where the user may
// give it) and, with its permissions, its ACL. Where there was no regular
// file (none, or the entry al_posto_di, which goes first), it is put there
// only while the name is free: of two saves that find no file, the later one
// finds the other's (nome_preso). It is locked while it is written, so a
// start of the program never takes it for a stale one.
Posa scriviNuovo(int cartella, const QByteArray& contenuto, const FileTrovato* vecchio,
                 const struct stat* al_posto_di, const Stato& s, QString* errore) {
    const QByteArray nome = QFile::encodeName(kNomeFile);
    platform::ReplacementFile nuovo;
    const std::string prefisso = kPrefissoTemporaneo + std::to_string(::getpid()) + kMarcaTemporaneo;
    const auto fallito = [&] {
        segnala(errore, erroreSistema(errno));
        return Posa::fallito;
    };
    if (!nuovo.create(cartella, prefisso)) return fallito();
    if (!nuovo.setPermissions(modoNuovoFile(vecchio), vecchio ? vecchio->st.st_gid : static_cast<gid_t>(-1),
                              copiaModo(vecchio) ? vecchio->percorso.get() : -1))
        return fallito();
    if (!nuovo.writeAll(std::string_view(contenuto.constData(), static_cast<std::size_t>(contenuto.size())),
                        dettaglio::scrivi_file))
        return fallito();
    if (!nuovo.sync()) return fallito();
    if (!vecchio) {
        if (al_posto_di) {
            struct stat ora {};
            if (::fstatat(cartella, nome.constData(), &ora, AT_SYMLINK_NOFOLLOW) == 0 && platform::sameFile(ora, *al_posto_di) &&
                ::unlinkat(cartella, nome.constData(), 0) != 0 && errno != ENOENT)
                return fallito();
        }
    }
    const platform::ReplacementFile::Outcome esito =
        vecchio ? nuovo.replace(nome.toStdString(), false) : nuovo.placeWhereFree(nome.toStdString());
    if (!vecchio && esito == platform::ReplacementFile::Outcome::failed && errno == EEXIST) return Posa::nome_preso;
    switch (esito) {
    case platform::ReplacementFile::Outcome::replaced:
        return Posa::posato;
    case platform::ReplacementFile::Outcome::failed:
        return fallito();
    default: {
        // Someone else's file took the temporary name before the rename.
        const QString temporaneo = QFile::decodeName(QByteArray::fromStdString(nuovo.name()));
        const QString& testo = s.testi.testi_messaggi[49];
        segnala(errore, testo.isEmpty() ? temporaneo : testo.arg(temporaneo));
        return Posa::fallito;
    }
    }
}

}  // namespace

QString percorso_default(const Stato& s) { return QDir(s.cartella_programma).filePath(kNomeFile); }

bool salva_default(Stato& s, QString* errore, Ostacolo* ostacolo, std::chrono::milliseconds attesa) {
    if (ostacolo) *ostacolo = Ostacolo::nessuno;
    const auto fermato = [&](Ostacolo perche, int numero) {
        if (ostacolo) *ostacolo = perche;
        segnala(errore, erroreSistema(numero));
        return false;
    };
    s.record_default = recordDi(s);
    const QString percorso = percorso_default(s);
    const QByteArray nostro = s.record_default.byte();
    // What this run knows of the file; a file it never read or wrote is all new to it.
    const QByteArray noto = percorso == s.file_impostazioni_lette ? s.impostazioni_lette : QByteArray();
    const auto fatto = [&] {
        s.impostazioni_lette = nostro;
        s.file_impostazioni_lette = percorso;
        return true;
    };
    // Only record 1 changes: what the file holds after it stays.
    const auto contenuto = [](const QByteArray& record, const QByteArray& coda) {
        QByteArray c = record;
        c.append(LUNGHEZZA_SLOT_DEFAULT - DefaultRecord::kLunghezza, '\0');
        c.append(coda);
        return c;
    };

    // What a new file put in place means for the save: done, failed, or
    // (nothing) the name was taken meanwhile and the save starts over.
    const auto posa = [&](Posa p) -> std::optional<bool> {
        switch (p) {
        case Posa::posato:
            return fatto();
        case Posa::fallito:
            if (ostacolo) *ostacolo = Ostacolo::errore;
            return false;
        case Posa::nome_preso:
            break;
        }
        return std::nullopt;
    };

    const platform::Descriptor cartella(
        ::open(QFile::encodeName(QFileInfo(percorso).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!cartella.valid()) return fermato(Ostacolo::errore, errno);
    const QByteArray nome = QFile::encodeName(kNomeFile);
    const auto fine = std::chrono::steady_clock::now() + attesa;
    for (int prova = 0; prova < kProveNome; ++prova) {
        const FileTrovato f = trovaFile(cartella.get());
        int numero = 0;
        switch (f.tipo) {
        case FileTrovato::Tipo::errore:
            return fermato(Ostacolo::errore, f.numero);
        case FileTrovato::Tipo::link_altrui:
            if (ostacolo) *ostacolo = Ostacolo::link_altrui;
            segnala(errore, QDir::toNativeSeparators(QDir::cleanPath(
                                QDir(QFileInfo(percorso).path()).filePath(QFile::decodeName(QByteArray::fromStdString(f.link_rifiutato))))));
            return false;
        case FileTrovato::Tipo::manca:
        case FileTrovato::Tipo::altro: {
            // No settings to keep: the file gets all of this run's.
            if (S_ISDIR(f.voce.st_mode)) return fermato(Ostacolo::errore, EISDIR);
            if (const Ostacolo o = ostacoloScrittura(cartella.get(), nullptr, numero); o != Ostacolo::nessuno)
                return fermato(o, numero);
            const bool altro = f.tipo == FileTrovato::Tipo::altro;
            if (const auto esito = posa(scriviNuovo(cartella.get(), contenuto(nostro, {}), nullptr,
                                                    altro ? &f.voce : nullptr, s, errore)))
                return *esito;
            continue;
        }
        case FileTrovato::Tipo::regolare:
            break;
        }

        // A file this run may not read holds settings it cannot keep.
        // (An open that would wait for a lease to be broken is a turn taken.)
        const platform::Descriptor lettura(riapri(f.percorso.get(), O_RDONLY));
        if (!lettura.valid()) {
            numero = errno;
            if (numero == EWOULDBLOCK) return fermato(Ostacolo::occupato, numero);
            return fermato(numero == EACCES || numero == EPERM ? Ostacolo::illeggibile : Ostacolo::errore, numero);
        }
        // A file that holds these settings already needs no write, and no turn.
        if (const FileOra prima = fileOra(lettura.get()); prima.intero && unito(prima, nostro, noto) == prima.record)
            return fatto();
        // A file made read-only on purpose stays as it is: the rename would
        // replace it all the same.
        if (const Ostacolo o = ostacoloScrittura(cartella.get(), &f, numero); o != Ostacolo::nessuno)
            return fermato(o, numero);
        const platform::Descriptor scrittura(riapri(f.percorso.get(), O_RDWR));
        if (!scrittura.valid()) {
            numero = errno;
            if (numero == EWOULDBLOCK) return fermato(Ostacolo::occupato, numero);
            return fermato(numero == EROFS || numero == EACCES || numero == EPERM ? Ostacolo::sola_lettura
                                                                                  : Ostacolo::errore,
                           numero);
        }
        if (prendiTurno(scrittura.get(), fine) == Turno::occupato) return fermato(Ostacolo::occupato, EWOULDBLOCK);
        // The turn is this file's only while the name still leads to it:
        // another save may have put its own in place meanwhile.
        struct stat ora_st {};
        if (::fstatat(cartella.get(), nome.constData(), &ora_st, 0) != 0 || !platform::sameFile(ora_st, f.st)) continue;

        // Another run in the same folder may have saved its settings since
        // this one read them: the file as it is now is the base, and only
        // what this run changed goes over it.
        const FileOra ora = fileOra(scrittura.get());
        const QByteArray record = unito(ora, nostro, noto);
        if (ora.intero && record == ora.record) return fatto();
        if (const auto esito = posa(scriviNuovo(cartella.get(), contenuto(record, ora.coda), &f, nullptr, s, errore)))
            return *esito;
    }
    // The name changed under every try: other saves go on all the while.
    return fermato(Ostacolo::occupato, EWOULDBLOCK);
}

bool leggi_default(Stato& s, QString* errore, QStringList* corretti, int* numero) {
    const QString percorso = percorso_default(s);
    // What the file holds is unknown until it has been read.
    s.impostazioni_lette.clear();
    if (numero) *numero = 0;
    // Only a regular file: a FIFO would block the start, a device or a folder
    // is no settings file. Nor another user's link where others may write:
    // it is no more readable to this run than a file it may not read.
    const platform::Descriptor cartella(
        ::open(QFile::encodeName(QFileInfo(percorso).path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    int motivo = errno;
    const int fd = cartella.valid()
                       ? platform::openRegularFileAt(cartella.get(), QFile::encodeName(kNomeFile).toStdString(), nullptr, &motivo)
                       : -1;
    if (fd < 0) {
        if (numero) *numero = motivo;
        segnala(errore, motivo != 0 ? erroreSistema(motivo) : QStringLiteral("it is not a regular file"));
        return false;
    }
    QByteArray byte(DefaultRecord::kLunghezza, '\0');
    qsizetype letti = 0;
    while (letti < byte.size()) {
        const ssize_t n = ::read(fd, byte.data() + letti, static_cast<size_t>(byte.size() - letti));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int letto = errno;
            ::close(fd);
            if (numero) *numero = letto;
            segnala(errore, erroreSistema(letto));
            return false;
        }
        if (n == 0) break;
        letti += n;
    }
    ::close(fd);
    byte.resize(letti);
    std::optional<DefaultRecord> letto = recordParziale(byte, corretti);
    if (!letto) {
        segnala(errore, QStringLiteral("the file holds %1 bytes, fewer than the %2 of the settings, and no language")
                            .arg(byte.size())
                            .arg(DefaultRecord::kLunghezza));
        return false;
    }
    correggi(*letto, corretti);

    const DefaultRecord& r = s.record_default = conFlag(*letto);
    s.impostazioni_lette = r.byte();
    s.file_impostazioni_lette = percorso;
    s.lingua = r.lingua;
    for (std::size_t i = 0; i < r.dati_utente.size(); ++i) s.dati_utente[i] = r.dati_utente[i];
    s.sede_scelta = r.sede_scelta;
    s.sistema_unita = r.sistema_unita;
    s.unita_scelte = r.unita_scelte;
    s.opzioni_grafico.bilog = r.bilog != 0;
    s.opzioni_grafico.totale = r.totale != 0;
    s.subset_corrente = r.subset_corrente;
    return true;
}

int rimuovi_salvataggi_interrotti(const Stato& s) {
    const platform::Descriptor cartella(
        ::open(QFile::encodeName(s.cartella_programma).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!cartella.valid()) return 0;
    int rimossi = 0;
    for (const QString& nome : QDir(s.cartella_programma).entryList({kNomeFile + QStringLiteral(".*")},
                                                                    QDir::Files | QDir::System | QDir::Hidden)) {
        const std::string n = QFile::encodeName(nome).toStdString();
        const pid_t pid = platform::ownerInName(n, kPrefissoTemporaneo, '.');
        if (pid <= 0 || !nome_temporaneo(n)) continue;
        if (pid == ::getpid() || !platform::processHasEnded(pid)) continue;
        // A save still under way (of a process of another machine sharing the
        // folder) holds its lock.
        if (platform::ReplacementFile::removeLeftover(cartella.get(), n)) ++rimossi;
    }
    return rimossi;
}

}  // namespace soffil
