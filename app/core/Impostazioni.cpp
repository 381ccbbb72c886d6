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
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "Global.h"
#include "Testi.h"
#include "Turni.h"
#include "Unita.h"
#include "platform/Descriptor.h"
#include "platform/FileToReplace.h"
#include "platform/RegularFile.h"
#include "platform/ReplacementFile.h"

namespace soffil {

namespace dettaglio {
ssize_t (*scrivi_file)(int, const void*, size_t) = ::write;
std::chrono::milliseconds attesa_turno{2000};
}  // namespace dettaglio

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

// A temporary file of a save is named after the file it replaces and its
// process: orv_def.ini.<pid>.save-XXXXXX, so one left by a process that was
// killed meanwhile can be told from one a live process is writing, and
// neither from a copy the user keeps beside it ("orv_def.ini.20240101.backup").
const QString kNomeFile = QStringLiteral("orv_def.ini");
constexpr char kMarcaTemporaneo[] = ".save-";

// The temporary files of the saves of file in its folder: its name and a
// dot, then the process's id, the mark and six letters or digits; a name
// too long for that the folder takes is cut, as the print's are.
std::string prefissoTemporaneo(int cartella, const std::string& file) {
    return platform::ReplacementFile::temporaryPrefix(cartella, {}, file, kMarcaTemporaneo);
}

// Why an entry that is no regular file holds no settings.
QString nonRegolare() { return QStringLiteral("it is not a regular file"); }

// The messages that a save's reason takes from the texts of the user's
// language: the folder kept append-only ("%1" the folder, "%2" the
// system's reason) and a temporary file that stays ("%1" the file, "%2"
// the system's reason).
constexpr int kTestoSoloAggiunte = 53;
constexpr int kTestoTemporaneoRimasto = 54;
// A settings file that a first save made in an append-only folder and could
// not write ("%1" the file); an append-only folder where no file without a
// name can be made ("%1" the folder).
constexpr int kTestoVuotoRimasto = 66;
constexpr int kTestoSoloAggiunteSenzaNome = 67;
// No process file system on /proc ("%1").
constexpr int kTestoSenzaProc = 61;

// A name as reached from the program folder, as messages give it.
QString nomeMostrato(const Stato& s, const std::string& nome) {
    return QDir::toNativeSeparators(QDir::cleanPath(
        QDir(QFileInfo(percorso_default(s)).path()).filePath(QFile::decodeName(QByteArray::fromStdString(nome)))));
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

// What the settings file's name leads to at a save: the file that a save
// replaces, found as the print finds its file (platform::findFileToReplace),
// in the folder that holds it. A link there that may be followed keeps
// leading where it led: the file it leads to is replaced, in its folder.
struct FileTrovato {
    enum class Tipo {
        manca,        // no such name: the first file goes in cartella as nome
        regolare,     // a regular file, or a link followed to one
        altro,        // the name itself a FIFO, a device or a socket: no settings to keep, the entry goes
        rifiutato,    // nothing to replace: a folder, a link that leads nowhere or to no regular file
        link_altrui,  // another user's link where others may write the folder: not followed
        errore,       // numero says why
    };
    Tipo tipo = Tipo::errore;
    int numero = 0;                 // errore, rifiutato: the system's error (0: no regular file)
    platform::Descriptor cartella;  // manca, regolare, altro: the folder of the file (O_PATH)
    std::string nome;               // its name there
    std::string raggiunto;          // manca, regolare, altro: the file as reached from the program folder
    std::string dove;               // link_altrui: that link; rifiutato: what a link leads to (none: the name itself); as reached from the program folder
    struct stat voce {};            // altro: the entry
    struct stat st {};              // regolare: the file
    platform::Descriptor percorso;  // regolare: O_PATH on that file
};

// The folder of the file f found, as messages give it.
QString cartellaMostrata(const Stato& s, const FileTrovato& f) {
    return QFileInfo(nomeMostrato(s, f.raggiunto)).path();
}

// A save that finds the name changed under it (another run's save put its
// file there) looks again; these many times at most in one save.
constexpr int kProveNome = 100;

// Finds the settings file without opening anything but a regular file (a
// device is never opened), and only through a link that may be followed.
FileTrovato trovaFile(int programma) {
    const std::string nome = QFile::encodeName(kNomeFile).toStdString();
    FileTrovato f;
    for (int prova = 0; prova < kProveNome; ++prova) {
        platform::FileToReplace trovato = platform::findFileToReplace(programma, nome);
        f = FileTrovato();
        f.numero = trovato.error;
        switch (trovato.kind) {
        case platform::FileToReplace::Kind::refusedLink:
            f.tipo = FileTrovato::Tipo::link_altrui;
            f.dove = trovato.where;
            return f;
        case platform::FileToReplace::Kind::linkToNothing:
            // A file made where the link leads would be one nobody named.
            f.tipo = FileTrovato::Tipo::rifiutato;
            f.dove = trovato.where;
            return f;
        case platform::FileToReplace::Kind::unreachable:
            f.tipo = FileTrovato::Tipo::errore;
            return f;
        case platform::FileToReplace::Kind::notAFile:
            // Only the name itself, no link, is taken for a damaged settings
            // file; what a link leads to (a device, a folder) is left alone.
            if (trovato.link.empty() && !S_ISDIR(trovato.status.st_mode)) {
                f.tipo = FileTrovato::Tipo::altro;
                f.voce = trovato.status;
                break;
            }
            f.tipo = FileTrovato::Tipo::rifiutato;
            f.numero = S_ISDIR(trovato.status.st_mode) ? EISDIR : 0;
            if (!trovato.link.empty()) f.dove = trovato.reached;
            return f;
        case platform::FileToReplace::Kind::freeName:
            f.tipo = FileTrovato::Tipo::manca;
            break;
        case platform::FileToReplace::Kind::regularFile: {
            // What is opened is what was looked at.
            f.percorso.reset(::openat(trovato.folder.get(), trovato.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            if (!f.percorso.valid() || ::fstat(f.percorso.get(), &f.st) != 0 || !platform::sameFile(f.st, trovato.status))
                continue;
            f.tipo = FileTrovato::Tipo::regolare;
            break;
        }
        }
        f.cartella = std::move(trovato.folder);
        f.nome = std::move(trovato.name);
        f.raggiunto = std::move(trovato.reached);
        return f;
    }
    f = FileTrovato();
    f.numero = EAGAIN;
    f.tipo = FileTrovato::Tipo::errore;
    return f;
}

// The file that percorso (O_PATH) is open on, opened anew with modo: the very
// file found, whatever its name leads to by now.
int riapri(int percorso, int modo) {
    return ::open(platform::descriptorPath(percorso).c_str(), modo | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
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
// for him too. The folder must let him make and rename files (an immutable
// one lets no one). A file the file system keeps from change (immutable or
// append-only) is not replaced, by root neither.
Ostacolo ostacoloScrittura(int cartella, const FileTrovato* vecchio, int& numero) {
    if (vecchio && platform::protectionOf(vecchio->percorso.get()) != platform::Protection::none) {
        numero = EPERM;
        return Ostacolo::sola_lettura;
    }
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
    // In a sticky folder only the file's owner, the folder's and root may
    // put another file in its place: the rename would fail at the end, after
    // the turn was taken for nothing.
    struct stat st_cartella {};
    if (vecchio && ::fstat(cartella, &st_cartella) == 0 && (st_cartella.st_mode & S_ISVTX) && ::geteuid() != 0 &&
        vecchio->st.st_uid != ::geteuid() && st_cartella.st_uid != ::geteuid()) {
        numero = EPERM;
        return Ostacolo::errore;
    }
    return Ostacolo::nessuno;
}

// The permissions of the new file: the old file's when they let its owner
// read and write it, else those of any file the user makes in its folder
// (cartella), as the kernel gives them to one asked for 0644: the folder's
// default ACL where it has one, else the umask. A file made unreadable for
// its owner is not copied so: every start would find its settings
// unreadable.
bool copiaModo(const FileTrovato* vecchio) { return vecchio && (vecchio->st.st_mode & 0600) == 0600; }

mode_t modoNuovoFile(const FileTrovato* vecchio, int cartella) {
    if (copiaModo(vecchio)) return vecchio->st.st_mode & 0777;
    return platform::newFileMode(cartella, 0644);
}

// What became of a save's new file: in the settings file's place; not put
// there, the name having been taken since it was found free (the save
// starts over); or not put there, for the reason said.
enum class NuovoFile { al_suo_posto, nome_preso, fallito };

// An empty settings file of the user's own, with no other name: one that a
// first save in an append-only folder left where it could not be written.
bool vuotoSuo(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_size == 0 && st.st_uid == ::geteuid() && st.st_nlink == 1;
}

// Writes contenuto into the settings file f itself, an empty file of the
// user's (vuotoSuo) in an append-only folder, where nothing can take its
// place: it holds nothing that a failed write could lose, and a write that
// fails leaves it empty again, for the next save. nome_preso where it is no
// longer that empty file (the save looks again).
NuovoFile scriviDentro(const FileTrovato& f, const QByteArray& contenuto, QString* errore) {
    const platform::Descriptor fd(riapri(f.percorso.get(), O_WRONLY));
    struct stat st {};
    if (!fd.valid()) {
        segnala(errore, erroreSistema(errno));
        return NuovoFile::fallito;
    }
    if (::fstat(fd.get(), &st) != 0 || !platform::sameFile(st, f.st) || !vuotoSuo(st)) return NuovoFile::nome_preso;
    bool scritto = true;
    for (qsizetype fatto = 0; scritto && fatto < contenuto.size();) {
        const ssize_t n = dettaglio::scrivi_file(fd.get(), contenuto.constData() + fatto,
                                                 static_cast<std::size_t>(contenuto.size() - fatto));
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;
        scritto = n > 0;
        if (scritto) fatto += n;
    }
    if (scritto && ::fsync(fd.get()) == 0) return NuovoFile::al_suo_posto;
    const int numero = errno;
    (void)::ftruncate(fd.get(), 0);
    segnala(errore, erroreSistema(numero));
    return NuovoFile::fallito;
}

// Writes all of contenuto to a fresh file beside the settings file f (in
// its folder), forces it to disk and only then puts it in the settings
// file's place: a full disk, a failed write or a crash leaves the old file
// whole. Every step goes through the fresh file's descriptor. It takes the
// place of vecchio, the file the save found and read, by a rename that
// happens only while the fresh file's name still is that file; it gets
// vecchio's group (where the user may give it) and, with its permissions,
// its ACL. Where there was no regular file (none, or the entry al_posto_di,
// which goes first), it is put there only while the name is free: of two
// saves that find no file, the later one finds the other's (nome_preso). It
// is locked while it is written, so a start of the program never takes it
// for a stale one. In an append-only folder, where no name once made can
// go, the first file has no name until it takes its own, by a link that
// replaces nothing; where the file system makes no file without a name,
// none is made there. A temporary file whose name cannot go after a failure
// (its folder made append-only meanwhile) is emptied, so that no copy of
// the settings stays, and the reason names it. Where the file system makes
// no links either, the first file is written anew under its name; where
// that fails, the folder keeps it there empty (the reason says so), and
// the next save writes into it (scriviDentro). Right before the rename
// ancora_suo, where given, says whether the file may still take the place
// of what the name leads to (nome_preso where not: the save starts over).
NuovoFile scriviNuovo(const FileTrovato& f, const QByteArray& contenuto, const FileTrovato* vecchio,
                      const struct stat* al_posto_di, const Stato& s, QString* errore,
                      const std::function<bool()>& ancora_suo = {}) {
    platform::ReplacementFile nuovo;
    // The temporary file that stays, said; empty where it went.
    const auto rimasto = [&]() -> QString {
        if (nuovo.discard()) return {};
        const QString temporaneo = cartellaMostrata(s, f) + QLatin1Char('/') +
                                   QFile::decodeName(QByteArray::fromStdString(nuovo.name()));
        return testo_messaggio(s.testi, kTestoTemporaneoRimasto, temporaneo, erroreSistema(errno));
    };
    const auto fallito_per = [&](QString perche) {
        if (const QString r = rimasto(); !r.isEmpty()) perche += QStringLiteral("; ") + r;
        segnala(errore, perche);
        return NuovoFile::fallito;
    };
    const auto fallito = [&] { return fallito_per(erroreSistema(errno)); };
    // In an append-only folder nothing can take the place of what is there
    // (its name would have to go), and a temporary name, once made, stays:
    // said before anything is written.
    const bool solo_aggiunte = platform::protectionOf(f.cartella.get()) == platform::Protection::appendOnly;
    const auto per_solo_aggiunte = [&] {
        return fallito_per(testo_messaggio(s.testi, kTestoSoloAggiunte, cartellaMostrata(s, f), erroreSistema(EPERM)));
    };
    // Only an empty file of the user's there, which a failed first save
    // left, is written in place: else no save could ever be made there.
    if (solo_aggiunte && vecchio && !al_posto_di && vuotoSuo(vecchio->st)) return scriviDentro(f, contenuto, errore);
    if (solo_aggiunte && (vecchio || al_posto_di)) return per_solo_aggiunte();
    if (!nuovo.create(f.cartella.get(), prefissoTemporaneo(f.cartella.get(), f.nome), kMarcaTemporaneo, 0600,
                      solo_aggiunte ? platform::ReplacementFile::Naming::nameless
                                    : platform::ReplacementFile::Naming::atOnce)) {
        // A temporary name, which would never go, is what keeps the file out.
        if (solo_aggiunte && errno == EOPNOTSUPP)
            return fallito_per(testo_messaggio(s.testi, kTestoSoloAggiunteSenzaNome, cartellaMostrata(s, f)));
        return fallito();
    }
    if (!nuovo.setPermissions(modoNuovoFile(vecchio, f.cartella.get()),
                              vecchio ? vecchio->st.st_gid : static_cast<gid_t>(-1),
                              copiaModo(vecchio) ? vecchio->percorso.get() : -1))
        return fallito();
    if (!nuovo.writeAll(std::string_view(contenuto.constData(), static_cast<std::size_t>(contenuto.size())),
                        dettaglio::scrivi_file))
        return fallito();
    if (!nuovo.sync()) return fallito();
    if (al_posto_di) {
        struct stat ora {};
        if (::fstatat(f.cartella.get(), f.nome.c_str(), &ora, AT_SYMLINK_NOFOLLOW) == 0 &&
            platform::sameFile(ora, *al_posto_di) && ::unlinkat(f.cartella.get(), f.nome.c_str(), 0) != 0 &&
            errno != ENOENT)
            return fallito();
    }
    if (ancora_suo && !ancora_suo()) return NuovoFile::nome_preso;
    const platform::ReplacementFile::Outcome esito = vecchio ? nuovo.replace(f.nome, false) : nuovo.placeWhereFree(f.nome);
    switch (esito) {
    case platform::ReplacementFile::Outcome::replaced:
        // Also where a save that took no turn with this one (another user's,
        // one made through another mount, or any where no turns can be had)
        // put its own file there a moment later: this one did take the file's
        // place, and the other came after.
        return NuovoFile::al_suo_posto;
    case platform::ReplacementFile::Outcome::failed:
        if (!vecchio && errno == EEXIST) {
            // The save starts over on the other's file; its own goes first.
            const QString r = rimasto();
            if (r.isEmpty()) return NuovoFile::nome_preso;
            segnala(errore, erroreSistema(EEXIST) + QStringLiteral("; ") + r);
            return NuovoFile::fallito;
        }
        if (!nuovo.leftBehind().empty()) {
            // Made under the name and not written: the folder keeps it, empty.
            const QString perche = erroreSistema(errno);
            return fallito_per(perche + QStringLiteral("; ") +
                               testo_messaggio(s.testi, kTestoVuotoRimasto, nomeMostrato(s, f.raggiunto)));
        }
        return fallito();
    case platform::ReplacementFile::Outcome::nameTaken:
    case platform::ReplacementFile::Outcome::renamedOther:
    case platform::ReplacementFile::Outcome::targetNoFile:  // not asked for: any entry is replaced
        break;
    }
    // Someone else's file took the temporary name before the rename.
    segnala(errore, testo_messaggio(s.testi, 49, QFile::decodeName(QByteArray::fromStdString(nuovo.name()))));
    return NuovoFile::fallito;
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

    // What a new file means for the save: done, failed, or (nothing) the
    // name was taken meanwhile and the save starts over.
    const auto dopo_il_nuovo_file = [&](NuovoFile esito) -> std::optional<bool> {
        switch (esito) {
        case NuovoFile::al_suo_posto:
            return fatto();
        case NuovoFile::fallito:
            if (ostacolo) *ostacolo = Ostacolo::errore;
            return false;
        case NuovoFile::nome_preso:
            break;
        }
        return std::nullopt;
    };

    const QString cartella_programma = QFileInfo(percorso).path();
    const platform::Descriptor programma(
        ::open(QFile::encodeName(cartella_programma).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!programma.valid()) return fermato(Ostacolo::errore, errno);
    // The save opens the very files it found anew through the system's view
    // of a process's descriptors: where /proc is not mounted (a container or
    // a chroot without it) it says so, not a bare "No such file".
    if (::access(platform::descriptorPath(programma.get()).c_str(), F_OK) != 0 && errno == ENOENT) {
        if (ostacolo) *ostacolo = Ostacolo::errore;
        segnala(errore, testo_messaggio(s.testi, kTestoSenzaProc, QStringLiteral("/proc")));
        return false;
    }
    // A name as reached from the program folder, as messages give it.
    const auto mostrato = [&](const std::string& nome) { return nomeMostrato(s, nome); };
    const auto fine = std::chrono::steady_clock::now() + attesa;
    for (int prova = 0; prova < kProveNome; ++prova) {
        FileTrovato f = trovaFile(programma.get());
        int numero = 0;
        switch (f.tipo) {
        case FileTrovato::Tipo::errore:
            return fermato(Ostacolo::errore, f.numero);
        case FileTrovato::Tipo::link_altrui:
            if (ostacolo) *ostacolo = Ostacolo::link_altrui;
            segnala(errore, mostrato(f.dove));
            return false;
        case FileTrovato::Tipo::rifiutato: {
            if (ostacolo) *ostacolo = Ostacolo::errore;
            const QString perche = f.numero != 0 ? erroreSistema(f.numero) : nonRegolare();
            segnala(errore, f.dove.empty() ? perche : QStringLiteral("%1: %2").arg(mostrato(f.dove), perche));
            return false;
        }
        case FileTrovato::Tipo::manca:
        case FileTrovato::Tipo::altro: {
            // No settings to keep: the file gets all of this run's.
            if (const Ostacolo o = ostacoloScrittura(f.cartella.get(), nullptr, numero); o != Ostacolo::nessuno)
                return fermato(o, numero);
            const bool altro = f.tipo == FileTrovato::Tipo::altro;
            if (const auto esito = dopo_il_nuovo_file(
                    scriviNuovo(f, contenuto(nostro, {}), nullptr, altro ? &f.voce : nullptr, s, errore)))
                return *esito;
            continue;
        }
        case FileTrovato::Tipo::regolare:
            break;
        }

        // A file this run may not read holds settings it cannot keep.
        // (An open that would wait for a lease to be broken, which only the
        // file's owner can hold, is as a turn taken: the system breaks the
        // lease within its time, and a later try gets through.)
        platform::Descriptor lettura(riapri(f.percorso.get(), O_RDONLY));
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
        if (const Ostacolo o = ostacoloScrittura(f.cartella.get(), &f, numero); o != Ostacolo::nessuno)
            return fermato(o, numero);
        // The system's own answer for the very file: one made immutable
        // refuses even root.
        platform::Descriptor scrittura(riapri(f.percorso.get(), O_RDWR));
        if (!scrittura.valid()) {
            numero = errno;
            if (numero == EWOULDBLOCK) return fermato(Ostacolo::occupato, numero);
            return fermato(numero == EROFS || numero == EACCES || numero == EPERM ? Ostacolo::sola_lettura
                                                                                  : Ostacolo::errore,
                           numero);
        }
        turni::Turno turno;
        if (turni::prendi(s, f.cartella.get(), f.nome, QFile::encodeName(mostrato(f.raggiunto)).toStdString(),
                          scrittura.get(), fine, turno, &s.impostazioni_senza_turni) == turni::Esito::occupato)
            return fermato(Ostacolo::occupato, EWOULDBLOCK);
        // The turn is this file's only while the name still leads to it:
        // another save may have put its own in place meanwhile.
        struct stat ora_st {};
        if (::fstatat(f.cartella.get(), f.nome.c_str(), &ora_st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !platform::sameFile(ora_st, f.st))
            continue;

        // Another run in the same folder may have saved its settings since
        // this one read them: the file as it is now is the base, and only
        // what this run changed goes over it.
        const FileOra ora = fileOra(scrittura.get());
        const QByteArray record = unito(ora, nostro, noto);
        if (ora.intero && record == ora.record) return fatto();
        // Every descriptor on the old file closes before the rename: a FUSE
        // or network file system moves a file still open aside first (a
        // hidden or "silly" rename), and everyone on another mount would
        // find no settings file for a moment. The file's lock goes with
        // them; the private turns, held on, still keep the runs that share
        // them out. A run of the user's that takes the file's lock in this
        // gap finds, right before its own rename, that the name leads to
        // another file of his (this save's), and starts over on it; so does
        // this one. What another user does to the name meanwhile (removes
        // it, puts his own file or link there) is as before: the save puts
        // its file in place, and his act came first.
        const auto ancora_suo = [&] {
            lettura.reset();
            scrittura.reset();
            f.percorso.reset();
            struct stat ora_st {};
            return ::fstatat(f.cartella.get(), f.nome.c_str(), &ora_st, AT_SYMLINK_NOFOLLOW) != 0 ||
                   platform::sameFile(ora_st, f.st) || !S_ISREG(ora_st.st_mode) || ora_st.st_uid != ::geteuid();
        };
        if (const auto esito =
                dopo_il_nuovo_file(scriviNuovo(f, contenuto(record, ora.coda), &f, nullptr, s, errore, ancora_suo)))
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
    const platform::Descriptor file(
        cartella.valid() ? platform::openRegularFileAt(cartella.get(), QFile::encodeName(kNomeFile).toStdString(), nullptr, &motivo)
                         : -1);
    if (!file.valid()) {
        if (numero) *numero = motivo;
        segnala(errore, motivo != 0 ? erroreSistema(motivo) : nonRegolare());
        return false;
    }
    QByteArray byte(DefaultRecord::kLunghezza, '\0');
    qsizetype letti = 0;
    while (letti < byte.size()) {
        const ssize_t n = ::read(file.get(), byte.data() + letti, static_cast<size_t>(byte.size() - letti));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int letto = errno;
            if (numero) *numero = letto;
            segnala(errore, erroreSistema(letto));
            return false;
        }
        if (n == 0) break;
        letti += n;
    }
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

namespace dettaglio {
QString file_turni(const Stato& s) {
    const platform::Descriptor programma(
        ::open(QFile::encodeName(s.cartella_programma).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!programma.valid()) return {};
    const FileTrovato f = trovaFile(programma.get());
    if (!f.cartella.valid()) return {};
    return file_turni_di(f.cartella.get(), f.nome);
}
}  // namespace dettaglio

int rimuovi_salvataggi_interrotti(const Stato& s) {
    const platform::Descriptor programma(
        ::open(QFile::encodeName(s.cartella_programma).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!programma.valid()) return 0;
    // The saves leave their files beside the file they replace, where the
    // settings name leads.
    FileTrovato f = trovaFile(programma.get());
    if (!f.cartella.valid()) {
        f.cartella.reset(::fcntl(programma.get(), F_DUPFD_CLOEXEC, 0));
        f.nome = QFile::encodeName(kNomeFile).toStdString();
    }
    // A save still under way (of a process of another machine sharing the
    // folder) holds its lock.
    return platform::ReplacementFile::removeLeftovers(f.cartella.get(), prefissoTemporaneo(f.cartella.get(), f.nome),
                                                      kMarcaTemporaneo);
}

}  // namespace soffil
