// The file layer's contract, ground by ground. The print to a PDF file (the
// print dialog's steps around a real PDF that Qt writes) and the save of the
// settings (a start's clean-up and read, then a save of a changed setting)
// each run on every ground of the table: the folder, what lies at the chosen
// name, what the file system can do, and who acts. Each row says what must
// come of it: the file written, with its owner, group, mode and ACL (a link
// that is followed keeps leading where it led), or refused with the reason;
// and in both cases everything else, in the folder and outside it, as it
// was, with nothing left behind. A temporary file that has a name while the
// document is written is the user's alone from its start.
//
// What a row expects follows from a few rules, written once (atteso):
// - where anyone besides the one who acts may write a folder (its owner is
//   someone else, or its group or others may write it), a link there is
//   followed only when it is his own or root's, sticky bit or not; elsewhere
//   every link. This holds for the link to the folder of the print's file
//   too; the settings' folder is the working folder, which the system gives
//   with its links followed;
// - a link followed at the chosen name leads to the file written: that file
//   takes the new content, beside it, and the link stays; a link that leads
//   nowhere is refused by both;
// - only a regular file or a free name is written by the print (a pipe or a
//   folder is refused); the settings put a file in a pipe's place;
// - a file the one who acts may not write is not replaced (for root's saves
//   the mode bits of his class), nor is any in a folder where he may not make
//   one, nor another's in a sticky folder that is not his (the kernel's rule);
// - the new file is his. The print's keeps the old file's mode (no set-ID
//   bit), group and ACL where the old file was his own alone (a file at the
//   name that has another name too, in a folder others may write, is not);
//   the settings' keeps them from any file its owner may read and write
//   (users share it), the group where he belongs to it. Else it gets the
//   rights of any file he makes there (umask, the folder's set-group-ID
//   group);
// - a file system that keeps no modes takes the file with no more rights
//   than those; where an ACL cannot be kept, the owning group gets what the
//   ACL gave it, not the mask.
//
// Each row runs in a child process of its own, which takes the user it
// stands for and has the file system's missing abilities refused by a
// seccomp filter (nothing undoes either). Where the tests run as root, as in
// CI, the user is a uid of his own, another user is nobody, both members of
// one team, and a FAT-like folder is a bindfs mount; elsewhere the user is
// the test's own and the rows that need anyone or anything else say so.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "AclProva.h"
#include "AppQt.h"
#include "ChiamateRifiutate.h"
#include "FileStampa.h"
#include "FotografiaCartella.h"
#include "Global.h"
#include "Impostazioni.h"
#include "StampaAPassi.h"
#include "platform/ProcessFiles.h"

namespace {

using namespace soffil;
using fixture::ChiamataRifiutata;

// ---- the grounds ------------------------------------------------------------

enum class Scrittore { stampa, impostazioni };
enum class Chi { utente, altro, root };

enum class Cartella {
    propria,
    aperta,
    sticky_propria,
    sticky_altrui,
    squadra,
    squadra_sticky,
    sola_lettura,
    via_link_proprio,
    via_link_root,
    via_link_altrui,
};

enum class Nome {
    assente,
    proprio_0600,
    proprio_0644,
    proprio_acl,
    proprio_squadra,
    altrui_0644,
    altrui_6777,
    link_proprio,
    link_altrui,
    link_pendente,
    hard_link_altrui,
    fifo,
    cartella,
    sosia,
};

enum class Terreno { ordinario, senza_nome, senza_link, senza_chmod, senza_xattr, acl_non_tenuta, simile_fat };

struct Riga {
    Scrittore scrittore;
    Cartella cartella;
    Nome nome;
    Terreno terreno;
    Chi chi;
};

// Who is who where the tests run as root.
constexpr uid_t kUtente = 4242;
constexpr uid_t kAltro = 65534;
constexpr gid_t kSquadra = 4343;
constexpr uid_t kTerzo = 4444;  // named by the ACL of a file

bool come_root() { return ::geteuid() == 0; }

uid_t uid_di(Chi c) {
    if (!come_root()) return ::geteuid();
    switch (c) {
    case Chi::utente: return kUtente;
    case Chi::altro: return kAltro;
    case Chi::root: return 0;
    }
    return 0;
}

gid_t gid_di(Chi c) {
    if (!come_root()) return ::getegid();
    switch (c) {
    case Chi::utente: return kUtente;
    case Chi::altro: return kAltro;
    case Chi::root: return 0;
    }
    return 0;
}

// The user and the other user are members of the team; root of no group but his own.
bool membro(Chi c, gid_t g) { return g == gid_di(c) || (c != Chi::root && g == kSquadra); }

// A folder as the rules see it.
struct Luogo {
    Chi padrone;
    bool di_squadra;  // its group the team's, else its owner's
    mode_t modo;
    gid_t gruppo() const { return di_squadra ? kSquadra : gid_di(padrone); }
};

struct TipoCartella {
    Cartella tipo;
    const char* nome;
    Luogo luogo;                // where the chosen name lies
    std::optional<Chi> link;    // reached through a link of his, lying in kComune
};

const TipoCartella kCartelle[] = {
    {Cartella::propria, "OwnFolder", {Chi::utente, false, 0755}, {}},
    {Cartella::aperta, "OwnFolder0777", {Chi::utente, false, 0777}, {}},
    {Cartella::sticky_propria, "OwnSticky1777", {Chi::utente, false, 01777}, {}},
    {Cartella::sticky_altrui, "OthersSticky1777", {Chi::altro, false, 01777}, {}},
    {Cartella::squadra, "TeamFolder2775", {Chi::root, true, 02775}, {}},
    {Cartella::squadra_sticky, "TeamSticky1775", {Chi::root, true, 01775}, {}},
    {Cartella::sola_lettura, "ReadOnlyFolder", {Chi::utente, false, 0555}, {}},
    {Cartella::via_link_proprio, "ThroughOwnLink", {Chi::utente, false, 0755}, Chi::utente},
    {Cartella::via_link_root, "ThroughRootsLink", {Chi::utente, false, 0755}, Chi::root},
    {Cartella::via_link_altrui, "ThroughOthersLink", {Chi::utente, false, 0755}, Chi::altro},
};

// Where a link to the folder lies: open to everyone, root's (/srv/share).
const Luogo kComune{Chi::root, false, 0777};
// Where the links at the name lead: the user's private folder.
const Luogo kAltrove{Chi::utente, false, 0700};

const TipoCartella& tipo(Cartella c) {
    for (const TipoCartella& t : kCartelle)
        if (t.tipo == c) return t;
    return kCartelle[0];
}

const char* nome_di(Nome n) {
    switch (n) {
    case Nome::assente: return "Absent";
    case Nome::proprio_0600: return "OwnFile0600";
    case Nome::proprio_0644: return "OwnFile0644";
    case Nome::proprio_acl: return "OwnFileWithAcl";
    case Nome::proprio_squadra: return "OwnTeamFile0664";
    case Nome::altrui_0644: return "OthersFile0644";
    case Nome::altrui_6777: return "OthersFile6777";
    case Nome::link_proprio: return "OwnLink";
    case Nome::link_altrui: return "OthersLink";
    case Nome::link_pendente: return "DanglingLink";
    case Nome::hard_link_altrui: return "OthersHardLink";
    case Nome::fifo: return "Fifo";
    case Nome::cartella: return "Folder";
    case Nome::sosia: return "LeftoverLookAlikes";
    }
    return "";
}

const char* nome_di(Terreno t) {
    switch (t) {
    case Terreno::ordinario: return "Ordinary";
    case Terreno::senza_nome: return "NoNamelessFiles";
    case Terreno::senza_link: return "NoHardLinks";
    case Terreno::senza_chmod: return "NoChmod";
    case Terreno::senza_xattr: return "NoXattrs";
    case Terreno::acl_non_tenuta: return "NoAclForTheNewFile";
    case Terreno::simile_fat: return "FatLikeMount";
    }
    return "";
}

const char* nome_di(Chi c) {
    switch (c) {
    case Chi::utente: return "ByUser";
    case Chi::altro: return "ByOtherUser";
    case Chi::root: return "ByRoot";
    }
    return "";
}

std::string nome_riga(const Riga& r) {
    return std::string(r.scrittore == Scrittore::stampa ? "Print" : "Settings") + '_' + tipo(r.cartella).nome + '_' +
           nome_di(r.nome) + '_' + nome_di(r.terreno) + '_' + nome_di(r.chi);
}

void PrintTo(const Riga& r, std::ostream* os) { *os << nome_riga(r); }

// Every folder with every name on an ordinary file system, as the user, for
// both; the file system's abilities where they matter (a new file, the
// user's own file with and without an ACL, his link, a folder reached
// through his link); another user and root where whose a file or link is
// decides.
std::vector<Riga> righe() {
    std::vector<Riga> r;
    for (const Scrittore s : {Scrittore::stampa, Scrittore::impostazioni}) {
        for (const TipoCartella& c : kCartelle)
            for (const Nome n : {Nome::assente, Nome::proprio_0600, Nome::proprio_0644, Nome::proprio_acl,
                                 Nome::altrui_0644, Nome::altrui_6777, Nome::link_proprio, Nome::link_altrui,
                                 Nome::link_pendente, Nome::hard_link_altrui, Nome::fifo, Nome::cartella, Nome::sosia})
                r.push_back({s, c.tipo, n, Terreno::ordinario, Chi::utente});
        for (const Terreno t : {Terreno::senza_nome, Terreno::senza_link, Terreno::senza_chmod, Terreno::senza_xattr,
                                Terreno::acl_non_tenuta, Terreno::simile_fat}) {
            for (const Cartella c : {Cartella::propria, Cartella::aperta})
                for (const Nome n : {Nome::assente, Nome::proprio_0644, Nome::proprio_acl, Nome::link_proprio})
                    // A file system without extended attributes shows no ACL
                    // at all: its files have none to keep.
                    if (!(t == Terreno::senza_xattr && n == Nome::proprio_acl)) r.push_back({s, c, n, t, Chi::utente});
            r.push_back({s, Cartella::via_link_proprio, Nome::assente, t, Chi::utente});
        }
        for (const Chi chi : {Chi::altro, Chi::root})
            for (const Cartella c : {Cartella::aperta, Cartella::sticky_altrui, Cartella::squadra})
                for (const Nome n : {Nome::proprio_0644, Nome::proprio_squadra, Nome::link_altrui})
                    r.push_back({s, c, n, Terreno::ordinario, chi});
    }
    return r;
}

// ---- what a row expects -----------------------------------------------------

QString nome_file(Scrittore s) {
    return s == Scrittore::stampa ? QStringLiteral("report.pdf") : QStringLiteral("orv_def.ini");
}

// The folder where the name lies, under the row's folder, and as the
// program is told it.
QString cartella_del_nome(Cartella c) { return tipo(c).link ? QStringLiteral("real") : QStringLiteral("dir"); }
QString cartella_scelta(Cartella c) { return tipo(c).link ? QStringLiteral("common/docs") : QStringLiteral("dir"); }

// A file that lies at the name (or where a link there leads).
struct Vecchio {
    Chi padrone;
    bool di_squadra;
    mode_t modo;  // as stat shows it: with an ACL, the mask as the group's bits
    bool acl = false;
    bool altri_nomi = false;
    gid_t gruppo() const { return di_squadra ? kSquadra : gid_di(padrone); }
};

// An ACL that gives the owning group reading only and a third user reading
// and writing, as the mask (shown as the group's bits) does.
QByteArray acl_del_file() {
    constexpr std::uint16_t kRW = ACL_READ | ACL_WRITE;
    return fixture::acl({{ACL_USER_OBJ, kRW}, {ACL_USER, kRW, kTerzo}, {ACL_GROUP_OBJ, ACL_READ}, {ACL_MASK, kRW},
                         {ACL_OTHER, 0}});
}
constexpr mode_t kModoConAcl = 0660;
constexpr mode_t kModoSenzaAcl = 0640;  // the owning group's entry, not the mask

std::optional<Vecchio> vecchio_di(Nome n) {
    switch (n) {
    case Nome::proprio_0600: return Vecchio{Chi::utente, false, 0600};
    case Nome::proprio_0644:
    case Nome::sosia: return Vecchio{Chi::utente, false, 0644};
    case Nome::proprio_acl: return Vecchio{Chi::utente, false, kModoConAcl, true};
    case Nome::proprio_squadra: return Vecchio{Chi::utente, true, 0664};
    case Nome::altrui_0644: return Vecchio{Chi::altro, false, 0644};
    case Nome::altrui_6777: return Vecchio{Chi::altro, false, 06777};
    case Nome::hard_link_altrui: return Vecchio{Chi::utente, false, 0666, false, true};
    default: return std::nullopt;
    }
}

// Whether chi may read (4), write (2) or search (1) by the mode bits of his
// class; root, whom the system lets read and write anything, may.
bool permesso(Chi chi, Chi padrone, gid_t gruppo, mode_t modo, int bit, bool anche_root = true) {
    if (chi == Chi::root && anche_root) return bit != 1 || (modo & 0111) != 0;
    const int classe = uid_di(chi) == uid_di(padrone) ? 6 : membro(chi, gruppo) ? 3 : 0;
    return ((modo >> classe) & static_cast<mode_t>(bit)) != 0;
}

// Someone besides chi may write the folder.
bool altri_scrivono(const Luogo& l, Chi chi) { return uid_di(l.padrone) != uid_di(chi) || (l.modo & 022) != 0; }

// The rule of links: a link of padrone in the folder l is followed by chi.
bool segue(Chi padrone, const Luogo& l, Chi chi) {
    return !altri_scrivono(l, chi) || uid_di(padrone) == uid_di(chi) || padrone == Chi::root;
}

bool crea_in(const Luogo& l, Chi chi) {
    return chi == Chi::root ||
           (permesso(chi, l.padrone, l.gruppo(), l.modo, 2) && permesso(chi, l.padrone, l.gruppo(), l.modo, 1));
}

// The kernel's rule of sticky folders: another's file there goes only by
// the folder's owner (or root).
bool sostituisce_in(const Luogo& l, Chi padrone_file, Chi chi) {
    return !(l.modo & S_ISVTX) || chi == Chi::root || uid_di(padrone_file) == uid_di(chi) ||
           uid_di(l.padrone) == uid_di(chi);
}

mode_t maschera() { return platform::fileCreationMask(); }

struct Atteso {
    bool scritto = false;
    // Refused: pieces of the message; the settings' obstacle, where it is said.
    QStringList nel_messaggio;
    std::optional<Ostacolo> ostacolo;
    // The settings' read at the start: refused (EACCES) as the save is, or
    // done; nothing when either may be.
    std::optional<bool> letto;
    // Written: where the content went (under the row's folder), its rights.
    QString file;
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t modo = 0;
    QByteArray acl;
    bool al_piu = false;  // these rights at most (a file system that keeps no modes)
};

Atteso atteso(const Riga& r, const QString& radice) {
    const Chi chi = r.chi;
    const bool stampa = r.scrittore == Scrittore::stampa;
    const TipoCartella& tc = tipo(r.cartella);
    const QString nome = nome_file(r.scrittore);
    Atteso a;
    const auto rifiutato = [&](QStringList pezzi, std::optional<Ostacolo> ostacolo = {}) {
        a.nel_messaggio = std::move(pezzi);
        if (!stampa) a.ostacolo = ostacolo;
        return a;
    };
    // A link not followed, named: the print says whose it is, the settings
    // give its name.
    const auto link_rifiutato = [&](const QString& link) {
        const QString percorso = radice + QLatin1Char('/') + link;
        a.letto = false;
        return stampa ? rifiutato({QStringLiteral("another user's link"), '"' + percorso + '"'})
                      : rifiutato({percorso}, Ostacolo::link_altrui);
    };
    const QString negato = QString::fromLocal8Bit(std::strerror(EACCES));

    // The print's file is named as the user chose it, through the link to
    // its folder; the settings' folder is the working folder, which the
    // system gives with every link on its way followed.
    if (stampa && tc.link && !segue(*tc.link, kComune, chi)) return link_rifiutato(QStringLiteral("common/docs"));
    const Luogo& qui = tc.luogo;
    Luogo dove = qui;  // where the file is written
    QString file = cartella_del_nome(r.cartella) + QLatin1Char('/') + nome;
    std::optional<Vecchio> v = vecchio_di(r.nome);
    switch (r.nome) {
    case Nome::link_proprio:
    case Nome::link_altrui: {
        const bool proprio = r.nome == Nome::link_proprio;
        if (!segue(proprio ? Chi::utente : Chi::altro, qui, chi)) return link_rifiutato(file);
        dove = kAltrove;
        if (!permesso(chi, dove.padrone, dove.gruppo(), dove.modo, 1)) {
            a.letto = false;
            return rifiutato({negato});
        }
        v = Vecchio{Chi::utente, false, proprio ? mode_t{0644} : mode_t{0600}};
        file = QStringLiteral("elsewhere/") + (proprio ? "target" : "private");
        break;
    }
    case Nome::link_pendente:
        if (!segue(Chi::utente, qui, chi)) return link_rifiutato(file);
        // Refused by the settings too: one rule for both, a link keeps
        // leading where it led, and a print makes no file where a link leads.
        return stampa ? rifiutato({QStringLiteral("which does not exist"), nome + '"'}) : rifiutato({});
    case Nome::fifo:
        if (stampa) return rifiutato({QStringLiteral("is a named pipe, not a file")});
        break;  // the settings put their file in its place
    case Nome::cartella:
        return stampa ? rifiutato({QStringLiteral("is a folder, not a file")})
                      : rifiutato({QString::fromLocal8Bit(std::strerror(EISDIR))}, Ostacolo::errore);
    default:
        break;
    }

    if (v) {
        // The system lets root read and write anything; his saves go by the
        // mode bits of his class, so that a file made read-only stays so.
        const bool legge = permesso(chi, v->padrone, v->gruppo(), v->modo, 4);
        const bool legge_classe = permesso(chi, v->padrone, v->gruppo(), v->modo, 4, stampa);
        const bool scrive_classe = permesso(chi, v->padrone, v->gruppo(), v->modo, 2, stampa);
        if (!stampa) a.letto = legge;
        if (!stampa && !legge) return rifiutato({negato}, Ostacolo::illeggibile);
        if (stampa ? !scrive_classe : legge_classe && !scrive_classe)
            return rifiutato({negato}, Ostacolo::sola_lettura);
    }
    if (!crea_in(dove, chi)) return rifiutato({negato}, Ostacolo::cartella_protetta);
    if (v && !sostituisce_in(dove, v->padrone, chi))
        return rifiutato({QString::fromLocal8Bit(std::strerror(EPERM))}, Ostacolo::errore);

    a.scritto = true;
    a.file = file;
    a.uid = uid_di(chi);
    const gid_t gruppo_nuovo = (dove.modo & S_ISGID) ? dove.gruppo() : gid_di(chi);
    // The rights of any new file of his there.
    a.modo = (stampa ? 0666 : 0644) & ~maschera();
    a.gid = gruppo_nuovo;
    // The settings keep the rights of any file their owner may read and
    // write (users share it); the print only those of a file that is his own
    // alone.
    const bool tiene = v && (stampa ? uid_di(v->padrone) == uid_di(chi) && !(v->altri_nomi && altri_scrivono(dove, chi))
                                    : (v->modo & 0600) == 0600);
    if (tiene) {
        a.modo = v->modo & 0777;
        a.gid = chi == Chi::root || membro(chi, v->gruppo()) ? v->gruppo() : gruppo_nuovo;
        if (v->acl) a.acl = acl_del_file();
    }
    switch (r.terreno) {
    case Terreno::acl_non_tenuta:
        if (!a.acl.isEmpty()) {
            a.acl.clear();
            a.modo = kModoSenzaAcl;
        }
        break;
    case Terreno::senza_chmod:
    case Terreno::simile_fat:
        a.al_piu = true;
        break;
    default:
        break;
    }
    return a;
}

// ---- the row's folder -------------------------------------------------------

// Everything the test makes, it makes as root for the one it belongs to.
void fai_cartella(const QString& c, Chi padrone, gid_t gruppo, mode_t modo) {
    const QByteArray n = QFile::encodeName(c);
    ASSERT_EQ(::mkdir(n.constData(), 0700), 0) << c.toStdString() << ": " << std::strerror(errno);
    ASSERT_EQ(::chown(n.constData(), uid_di(padrone), gruppo), 0) << std::strerror(errno);
    ASSERT_EQ(::chmod(n.constData(), modo), 0) << std::strerror(errno);
}

void fai_file(const QString& f, const QByteArray& contenuto, Chi padrone, gid_t gruppo, mode_t modo) {
    const QByteArray n = QFile::encodeName(f);
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << f.toStdString();
    ASSERT_EQ(file.write(contenuto), contenuto.size());
    file.close();
    // The set-ID bits after the owner, whose change takes them away.
    ASSERT_EQ(::chown(n.constData(), uid_di(padrone), gruppo), 0) << std::strerror(errno);
    ASSERT_EQ(::chmod(n.constData(), modo), 0) << std::strerror(errno);
}

void fai_link(const QString& bersaglio, const QString& link, Chi padrone) {
    fixture::collega(bersaglio, link);
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), uid_di(padrone), gid_di(padrone)), 0)
        << std::strerror(errno);
}

// What an old file holds: a short PDF, a settings record in German.
QByteArray contenuto_vecchio(Scrittore s) {
    if (s == Scrittore::stampa) return "%PDF-1.4 the old document\n%%EOF\n";
    QByteArray b(900, '\0');
    b[0] = 3;
    for (int i = 2; i < 802; ++i) b[i] = ' ';
    b[820] = 10;
    return b;
}

// The names beside the file that only look like what a print or a save
// leaves: other programs' temporary files, the user's copies.
QStringList sosia(Scrittore s) {
    return s == Scrittore::stampa ? QStringList{".report.pdf.backup", ".report.pdf.Xy12Ab"}
                                  : QStringList{"orv_def.ini.20240101.backup", "orv_def.ini.Xy12Ab"};
}

// Everything under the row's folder o: the folder of the name (and the
// links to it), "elsewhere" with the user's files that links lead to, what
// lies at the name.
void prepara(const Riga& r, const QString& o) {
    const TipoCartella& tc = tipo(r.cartella);
    const QByteArray vecchio = contenuto_vecchio(r.scrittore);
    const gid_t g = gid_di(Chi::utente);
    ASSERT_EQ(::chmod(QFile::encodeName(o).constData(), 0755), 0);
    const QString altrove = o + QStringLiteral("/elsewhere");
    ASSERT_NO_FATAL_FAILURE(fai_cartella(altrove, Chi::utente, g, 0700));
    ASSERT_NO_FATAL_FAILURE(fai_file(altrove + "/target", vecchio, Chi::utente, g, 0644));
    ASSERT_NO_FATAL_FAILURE(fai_file(altrove + "/private", vecchio, Chi::utente, g, 0600));
    ASSERT_NO_FATAL_FAILURE(fai_file(altrove + "/shared", vecchio, Chi::utente, g, 0666));
    if (tc.link) {
        ASSERT_NO_FATAL_FAILURE(fai_cartella(o + "/common", kComune.padrone, kComune.gruppo(), kComune.modo));
        ASSERT_NO_FATAL_FAILURE(fai_link(QStringLiteral("../real"), o + "/common/docs", *tc.link));
    }
    const QString c = o + QLatin1Char('/') + cartella_del_nome(r.cartella);
    // Its mode at the end: a folder made read-only is filled first.
    ASSERT_NO_FATAL_FAILURE(fai_cartella(c, tc.luogo.padrone, tc.luogo.gruppo(), 0755));
    const QString f = c + QLatin1Char('/') + nome_file(r.scrittore);
    const std::optional<Vecchio> v = vecchio_di(r.nome);
    switch (r.nome) {
    case Nome::assente:
        break;
    case Nome::link_proprio:
        ASSERT_NO_FATAL_FAILURE(fai_link(QStringLiteral("../elsewhere/target"), f, Chi::utente));
        break;
    case Nome::link_altrui:
        ASSERT_NO_FATAL_FAILURE(fai_link(QStringLiteral("../elsewhere/private"), f, Chi::altro));
        break;
    case Nome::link_pendente:
        ASSERT_NO_FATAL_FAILURE(fai_link(QStringLiteral("missing"), f, Chi::utente));
        break;
    case Nome::hard_link_altrui:
        ASSERT_EQ(::link(QFile::encodeName(altrove + "/shared").constData(), QFile::encodeName(f).constData()), 0)
            << std::strerror(errno);
        break;
    case Nome::fifo:
        ASSERT_EQ(::mkfifo(QFile::encodeName(f).constData(), 0644), 0) << std::strerror(errno);
        ASSERT_EQ(::lchown(QFile::encodeName(f).constData(), uid_di(Chi::utente), g), 0);
        break;
    case Nome::cartella:
        ASSERT_NO_FATAL_FAILURE(fai_cartella(f, Chi::utente, g, 0755));
        break;
    default:
        ASSERT_TRUE(v);
        ASSERT_NO_FATAL_FAILURE(fai_file(f, vecchio, v->padrone, v->gruppo(), v->acl ? kModoSenzaAcl : v->modo));
        if (v->acl && !fixture::imposta_acl(f, acl_del_file()))
            GTEST_SKIP() << "this file system keeps no ACLs: " << std::strerror(errno);
        break;
    }
    if (r.nome == Nome::sosia) {
        for (const QString& s : sosia(r.scrittore))
            ASSERT_NO_FATAL_FAILURE(fai_file(c + QLatin1Char('/') + s, "the user's own copy\n", Chi::utente, g, 0644));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(c).constData(), tc.luogo.modo), 0);
}

// Whether the row needs others than the user, or what only root may do.
bool serve_root(const Riga& r) {
    if (r.chi != Chi::utente || r.terreno == Terreno::simile_fat) return true;
    const TipoCartella& tc = tipo(r.cartella);
    if (tc.link || tc.luogo.padrone != Chi::utente || tc.luogo.di_squadra) return true;
    switch (r.nome) {
    case Nome::proprio_squadra:
    case Nome::altrui_0644:
    case Nome::altrui_6777:
    case Nome::link_altrui:
        return true;
    default:
        return false;
    }
}

// A folder that every user may reach: the tests' own where they all may,
// else the system's temporary folder.
QString base_delle_righe() {
    QString base = QStringLiteral(SOFFIL_TEST_TMP);
    for (QString c = base; !c.isEmpty() && c != QLatin1String("/"); c = QFileInfo(c).path()) {
        struct stat st {};
        if (::stat(QFile::encodeName(c).constData(), &st) == 0 && !(st.st_mode & S_IXOTH)) {
            base = QDir::tempPath();
            break;
        }
    }
    return base + QStringLiteral("/grounds");
}

// Removes a row's folder, a mount on it first.
void svuota(const QString& c) {
    const QByteArray montato = QFile::encodeName(c + QStringLiteral("/mount"));
    while (::umount2(montato.constData(), MNT_DETACH) == 0) {
    }
    // A folder made read-only or sticky is the test's to empty too.
    QDirIterator it(c, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) ::chmod(QFile::encodeName(it.next()).constData(), 0700);
    QDir(c).removeRecursively();
}

// The calls a file system that cannot do something refuses, with its errors.
std::vector<ChiamataRifiutata> rifiuti(Terreno t) {
    // A file without a name: openat with O_TMPFILE, as a file system without
    // them says; openat2, whose flags a filter cannot see, not at all.
    constexpr std::uint32_t kSenzaNome = O_TMPFILE & ~O_DIRECTORY;
    const std::vector<ChiamataRifiutata> senza_nome = {
        {SYS_openat, EOPNOTSUPP, 2, kSenzaNome},
#ifdef SYS_open
        {SYS_open, EOPNOTSUPP, 1, kSenzaNome},
#endif
#ifdef SYS_openat2
        {SYS_openat2, ENOSYS},
#endif
    };
    const std::vector<ChiamataRifiutata> senza_link = {
        {SYS_linkat, EPERM},
#ifdef SYS_link
        {SYS_link, EPERM},
#endif
    };
    std::vector<ChiamataRifiutata> r;
    const auto aggiungi = [&r](const std::vector<ChiamataRifiutata>& c) { r.insert(r.end(), c.begin(), c.end()); };
    switch (t) {
    case Terreno::ordinario:
        break;
    case Terreno::senza_nome:
        aggiungi(senza_nome);
        break;
    case Terreno::senza_link:
        // A file without a name gets one only by a link: a file system
        // without links (FAT, a network share) makes none.
        aggiungi(senza_nome);
        aggiungi(senza_link);
        break;
    case Terreno::senza_chmod:
        aggiungi({{SYS_fchmod, EPERM},
                  {SYS_fchmodat, EPERM},
#ifdef SYS_chmod
                  {SYS_chmod, EPERM},
#endif
#ifdef SYS_fchmodat2
                  {SYS_fchmodat2, EPERM},
#endif
        });
        break;
    case Terreno::senza_xattr:
        for (const long n : {SYS_getxattr, SYS_lgetxattr, SYS_fgetxattr, SYS_listxattr, SYS_llistxattr, SYS_flistxattr})
            r.push_back({n, EOPNOTSUPP});
        [[fallthrough]];
    case Terreno::acl_non_tenuta:
        for (const long n : {SYS_setxattr, SYS_lsetxattr, SYS_fsetxattr, SYS_removexattr, SYS_lremovexattr,
                             SYS_fremovexattr})
            r.push_back({n, EOPNOTSUPP});
        break;
    case Terreno::simile_fat:
        // The mount keeps no modes, no extended attributes and makes no
        // file without a name; links it would make, a FAT folder not.
        aggiungi(senza_link);
        break;
    }
    return r;
}

// Mounts origine on punto with Debian's bindfs, as a FAT folder keeps its
// files: no modes, no extended attributes. Empty when mounted, else why not.
// (Not through QProcess: the test process stays a single thread, so its
// children may use anything.)
std::string monta_bindfs(const QString& bindfs, const QString& origine, const QString& punto) {
    int errori[2];
    if (::pipe2(errori, O_CLOEXEC) != 0) return std::strerror(errno);
    const QByteArray programma = QFile::encodeName(bindfs);
    const QByteArray da = QFile::encodeName(origine);
    const QByteArray a = QFile::encodeName(punto);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(errori[1], STDERR_FILENO);
        ::execl(programma.constData(), programma.constData(), "--chmod-deny", "--xattr-none", da.constData(),
                a.constData(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(errori[1]);
    std::string detto;
    char blocco[512];
    for (ssize_t n; (n = ::read(errori[0], blocco, sizeof blocco)) > 0;)
        detto.append(blocco, static_cast<std::size_t>(n));
    ::close(errori[0]);
    int stato = 0;
    if (pid < 0 || ::waitpid(pid, &stato, 0) != pid) return std::strerror(errno);
    if (WIFEXITED(stato) && WEXITSTATUS(stato) == 0) return {};
    return detto.empty() ? "exit " + std::to_string(WEXITSTATUS(stato)) : detto;
}

// ---- the row run ------------------------------------------------------------

// What the child saw.
struct Rapporto {
    QString preparazione;  // what of the child's own set-up failed
    bool senza_filtro = false;  // the system's calls cannot be filtered here
    bool scritto = false;
    QString messaggio;
    qint32 ostacolo = -1;
    bool letto = false;
    qint32 numero = 0;
    bool temporaneo_visto = false;  // the print's file, once made
    quint32 modo_temporaneo = 0;
    quint32 nomi_temporaneo = 0;
};

QDataStream& operator<<(QDataStream& d, const Rapporto& r) {
    return d << r.preparazione << r.senza_filtro << r.scritto << r.messaggio << r.ostacolo << r.letto << r.numero
             << r.temporaneo_visto << r.modo_temporaneo << r.nomi_temporaneo;
}
QDataStream& operator>>(QDataStream& d, Rapporto& r) {
    return d >> r.preparazione >> r.senza_filtro >> r.scritto >> r.messaggio >> r.ostacolo >> r.letto >> r.numero >>
           r.temporaneo_visto >> r.modo_temporaneo >> r.nomi_temporaneo;
}

[[noreturn]] void manda(int fd, const Rapporto& r) {
    QByteArray b;
    QDataStream d(&b, QIODevice::WriteOnly);
    d << r;
    for (qsizetype fatto = 0; fatto < b.size();) {
        const ssize_t n = ::write(fd, b.constData() + fatto, static_cast<size_t>(b.size() - fatto));
        if (n <= 0) std::_Exit(3);
        fatto += n;
    }
    std::_Exit(0);
}

// In the child: the print or the start and save, as the one who acts, on
// the file system of the row.
[[noreturn]] void figlio(const Riga& r, const QString& radice, const QString& sessione, int fd) {
    ::alarm(120);  // a step that waits for ever fails the row instead of the run
    Rapporto rap;
    if (come_root()) {
        const std::vector<gid_t> gruppi = r.chi == Chi::root ? std::vector<gid_t>{} : std::vector<gid_t>{kSquadra};
        const gid_t g = gid_di(r.chi);
        const uid_t u = uid_di(r.chi);
        if (::setgroups(gruppi.size(), gruppi.data()) != 0 || ::setresgid(g, g, g) != 0 || ::setresuid(u, u, u) != 0) {
            rap.preparazione = QStringLiteral("the user's identity: ") + QString::fromLocal8Bit(std::strerror(errno));
            manda(fd, rap);
        }
    }
    if (const auto chiamate = rifiuti(r.terreno); !chiamate.empty() && !fixture::rifiutaChiamate(chiamate)) {
        rap.senza_filtro = true;
        manda(fd, rap);
    }
    const QString cartella = radice + QLatin1Char('/') + cartella_scelta(r.cartella);
    if (r.scrittore == Scrittore::stampa) {
        // The user's session has a folder of its own for Qt's runtime files.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(sessione));
        fixture::appQt();
        const fixture::EsitoPassi e = fixture::stampa_a_passi(
            cartella + QLatin1Char('/') + nome_file(r.scrittore), fixture::Momento::dopo_la_creazione,
            [&](const FileStampa& file) {
                struct stat st {};
                if (::stat(QFile::encodeName(file.percorso()).constData(), &st) != 0) return;
                rap.temporaneo_visto = true;
                rap.modo_temporaneo = st.st_mode & 07777;
                rap.nomi_temporaneo = static_cast<quint32>(st.st_nlink);
            });
        rap.scritto = e.sostituito;
        rap.messaggio = e.errore;
    } else {
        // The program's folder is its working folder, as its start takes it.
        if (::chdir(QFile::encodeName(cartella).constData()) != 0) {
            rap.preparazione = QStringLiteral("the working folder: ") + QString::fromLocal8Bit(std::strerror(errno));
            manda(fd, rap);
        }
        auto s = std::make_unique<Stato>();
        s->cartella_programma = QDir::currentPath();
        rimuovi_salvataggi_interrotti(*s);
        int numero = 0;
        rap.letto = leggi_default(*s, nullptr, nullptr, &numero);
        rap.numero = numero;
        s->lingua = 4;
        Ostacolo ostacolo = Ostacolo::nessuno;
        rap.scritto = salva_default(*s, &rap.messaggio, &ostacolo);
        rap.ostacolo = static_cast<qint32>(ostacolo);
    }
    manda(fd, rap);
}

// The entries of two pictures of a folder that differ, one a line.
std::string differenze(const QMap<QString, QByteArray>& prima, const QMap<QString, QByteArray>& dopo) {
    const auto breve = [](const QByteArray& b) { return (b.size() > 120 ? b.left(120) + "..." : b).toStdString(); };
    std::string d;
    for (auto it = prima.begin(); it != prima.end(); ++it) {
        if (!dopo.contains(it.key()))
            d += "gone: " + it.key().toStdString() + '\n';
        else if (dopo[it.key()] != it.value())
            d += "changed: " + it.key().toStdString() + ": " + breve(it.value()) + " => " + breve(dopo[it.key()]) +
                 '\n';
    }
    for (auto it = dopo.begin(); it != dopo.end(); ++it)
        if (!prima.contains(it.key())) d += "new: " + it.key().toStdString() + ": " + breve(it.value()) + '\n';
    return d;
}

const char* nome_ostacolo(qint32 o) {
    switch (static_cast<Ostacolo>(o)) {
    case Ostacolo::nessuno: return "none";
    case Ostacolo::sola_lettura: return "read-only";
    case Ostacolo::cartella_protetta: return "protected folder";
    case Ostacolo::occupato: return "busy";
    case Ostacolo::illeggibile: return "unreadable";
    case Ostacolo::link_altrui: return "another user's link";
    case Ostacolo::errore: return "error";
    }
    return "?";
}

class Terreni : public ::testing::TestWithParam<Riga> {};

TEST_P(Terreni, EachRowHoldsItsOutcome) {
    const Riga& r = GetParam();
    if (!come_root() && serve_root(r))
        GTEST_SKIP() << "this row needs root: files and links of other users, or a mount";
    // A folder of the row's own in this run: a run of the same row at the
    // same time (a whole run beside the cases run one by one) has another.
    ASSERT_TRUE(QDir().mkpath(base_delle_righe()));
    QTemporaryDir cartella_riga(base_delle_righe() + QLatin1Char('/') + QString::fromStdString(nome_riga(r)) +
                                QStringLiteral("-XXXXXX"));
    ASSERT_TRUE(cartella_riga.isValid()) << cartella_riga.errorString().toStdString();
    cartella_riga.setAutoRemove(false);
    const QString base = cartella_riga.path();
    struct Svuota {
        QString cartella;
        ~Svuota() { svuota(cartella); }
    } svuota_alla_fine{base};
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/tree")));
    ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0755), 0);
    const QString origine = base + QStringLiteral("/tree");
    QString radice = origine;
    ASSERT_NO_FATAL_FAILURE(prepara(r, origine));
    ASSERT_NO_FATAL_FAILURE(fai_cartella(base + QStringLiteral("/session"), r.chi, gid_di(r.chi), 0700));
    if (IsSkipped()) return;
    if (r.terreno == Terreno::simile_fat) {
        // Debian's bindfs over the folder: no modes, no extended attributes,
        // no file without a name.
        radice = base + QStringLiteral("/mount");
        ASSERT_TRUE(QDir().mkpath(radice));
        const QString bindfs = QStandardPaths::findExecutable(QStringLiteral("bindfs"));
        if (bindfs.isEmpty() || ::access("/dev/fuse", R_OK | W_OK) != 0)
            GTEST_SKIP() << "no FAT-like folder can be mounted here: "
                         << (bindfs.isEmpty() ? "no bindfs" : "no /dev/fuse");
        const std::string perche = monta_bindfs(bindfs, origine, radice);
        if (!perche.empty()) GTEST_SKIP() << "no FAT-like folder can be mounted here: bindfs says " << perche;
    }
    // The mount goes once the child is done, or with the test.
    class Smonta {
    public:
        explicit Smonta(QString punto) : punto_(std::move(punto)) {}
        ~Smonta() { ora(); }
        void ora() {
            if (!punto_.isEmpty()) ::umount2(QFile::encodeName(punto_).constData(), MNT_DETACH);
            punto_.clear();
        }

    private:
        QString punto_;
    } smonta(radice != origine ? radice : QString());

    const QMap<QString, QByteArray> prima = fixture::fotografia(origine);
    int via[2];
    ASSERT_EQ(::pipe2(via, O_CLOEXEC), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(via[0]);
        figlio(r, radice, base + QStringLiteral("/session"), via[1]);
    }
    ::close(via[1]);
    QByteArray letti;
    char blocco[4096];
    for (ssize_t n; (n = ::read(via[0], blocco, sizeof blocco)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        letti.append(blocco, n);
    }
    ::close(via[0]);
    int stato_figlio = 0;
    ASSERT_EQ(::waitpid(pid, &stato_figlio, 0), pid);
    ASSERT_TRUE(WIFEXITED(stato_figlio) && WEXITSTATUS(stato_figlio) == 0)
        << "the child did not end its row: " << (WIFSIGNALED(stato_figlio) ? "signal " : "exit ")
        << (WIFSIGNALED(stato_figlio) ? WTERMSIG(stato_figlio) : WEXITSTATUS(stato_figlio));
    Rapporto rap;
    QDataStream d(letti);
    d >> rap;
    ASSERT_EQ(d.status(), QDataStream::Ok);
    ASSERT_EQ(rap.preparazione.toStdString(), "") << "the child could not take its row's ground";
    if (rap.senza_filtro) GTEST_SKIP() << "this file system cannot be stood for: no system call can be filtered here";
    smonta.ora();
    QMap<QString, QByteArray> dopo = fixture::fotografia(origine);

    const Atteso a = atteso(r, radice);
    const std::string messaggio = rap.messaggio.toStdString();
    if (r.scrittore == Scrittore::impostazioni) {
        if (a.letto == false) {
            EXPECT_FALSE(rap.letto) << "the start read the settings where the save may not write them";
            EXPECT_EQ(rap.numero, EACCES) << std::strerror(rap.numero);
        } else if (a.letto == true) {
            EXPECT_TRUE(rap.letto) << "the start did not read the settings: " << std::strerror(rap.numero);
        }
    }
    // The print's temporary file, where it has a name while the document is
    // written, is no one else's to read.
    if (rap.temporaneo_visto && rap.nomi_temporaneo > 0) {
        EXPECT_EQ(rap.modo_temporaneo & 077, 0u) << "the named temporary file has the mode " << std::oct
                                                  << rap.modo_temporaneo;
    }
    if (!a.scritto) {
        EXPECT_FALSE(rap.scritto) << "written, where it must be refused";
        EXPECT_FALSE(rap.messaggio.isEmpty());
        for (const QString& pezzo : a.nel_messaggio)
            EXPECT_TRUE(rap.messaggio.contains(pezzo))
                << "the message: " << messaggio << "\nlacks: " << pezzo.toStdString();
        if (a.ostacolo) {
            EXPECT_EQ(nome_ostacolo(rap.ostacolo), std::string(nome_ostacolo(static_cast<qint32>(*a.ostacolo))));
        }
        EXPECT_EQ(differenze(prima, dopo), "") << "changed, where nothing may change";
        return;
    }
    EXPECT_TRUE(rap.scritto) << "refused: " << messaggio;
    if (!rap.scritto) return;
    EXPECT_TRUE(rap.messaggio.isEmpty()) << messaggio;
    const QString file = origine + QLatin1Char('/') + a.file;
    const QByteArray fn = QFile::encodeName(file);
    struct stat st {};
    ASSERT_EQ(::lstat(fn.constData(), &st), 0) << a.file.toStdString() << ": " << std::strerror(errno);
    ASSERT_TRUE(S_ISREG(st.st_mode)) << a.file.toStdString() << " is no regular file: mode " << std::oct << st.st_mode;
    if (r.scrittore == Scrittore::stampa) {
        EXPECT_EQ(pdf_intero(file), QString());
    } else {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        EXPECT_EQ(b.size(), 900);
        EXPECT_EQ(b.left(2), QByteArray("\x04\x00", 2)) << "not the settings saved";
    }
    EXPECT_EQ(st.st_uid, a.uid);
    EXPECT_EQ(st.st_gid, a.gid);
    const QByteArray acl = fixture::acl_di(file);
    if (a.al_piu) {
        EXPECT_EQ(st.st_mode & 07777 & ~a.modo, 0u)
            << "rights beyond " << std::oct << a.modo << ": " << (st.st_mode & 07777);
        if (!acl.isEmpty()) {
            EXPECT_EQ(acl.toHex(), a.acl.toHex());
        }
    } else {
        EXPECT_EQ(st.st_mode & 07777, a.modo) << std::oct << "mode " << (st.st_mode & 07777) << ", not " << a.modo;
        EXPECT_EQ(acl.toHex(), a.acl.toHex());
    }
    // The settings saves take turns on a lock file beside the file: only
    // those who may write the settings may open it.
    if (r.scrittore == Scrittore::impostazioni) {
        const QString blocco = QFileInfo(a.file).path() + QStringLiteral("/.") + QFileInfo(a.file).fileName() +
                               QStringLiteral(".lock");
        if (dopo.contains(blocco) && !prima.contains(blocco)) {
            struct stat lk {};
            ASSERT_EQ(::lstat(QFile::encodeName(origine + QLatin1Char('/') + blocco).constData(), &lk), 0);
            EXPECT_TRUE(S_ISREG(lk.st_mode));
            EXPECT_EQ(lk.st_uid, st.st_uid);
            mode_t scrittori = 0;
            for (const mode_t classe : {mode_t{0700}, mode_t{0070}, mode_t{0007}})
                if (st.st_mode & classe & 0222) scrittori |= classe & 0666;
            EXPECT_EQ(lk.st_mode & 07777 & ~scrittori, 0u)
                << "the lock file gives " << std::oct << (lk.st_mode & 07777) << " where the settings' writers are "
                << scrittori;
            dopo.remove(blocco);
        }
    }
    // Nothing else changed: no link, no other file, nothing left behind.
    EXPECT_TRUE(dopo.remove(a.file) == 1);
    QMap<QString, QByteArray> senza = prima;
    senza.remove(a.file);
    EXPECT_EQ(differenze(senza, dopo), "") << "changed besides " << a.file.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Righe, Terreni, ::testing::ValuesIn(righe()),
                         [](const ::testing::TestParamInfo<Riga>& info) { return nome_riga(info.param); });

}  // namespace
