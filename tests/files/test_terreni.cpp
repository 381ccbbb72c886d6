// The file layer's contract, ground by ground. The print to a PDF file (the
// print path of the print dialog, a data sheet page drawn by Qt's PDF writer)
// and the save of the settings (a start's clean-up and read, then a save of a
// changed setting, tried again while another run saves, as the program does)
// each run on every ground of the table: the folder, what lies at the chosen
// name, what the file system can do, who acts, and what others do while it
// runs. Each row says what the user is promised: the file written, with its
// content, owner, group, mode and ACL (a link that is followed keeps leading
// where it led), or refused with the reason he reads; and in both cases
// everything else, in the folder and outside it, as it was (or as the others
// left it), with nothing left behind. A temporary file that has a name while
// the document is written is the user's alone from its start.
//
// What a row expects is written from the promise, never asked of the
// program: the facts of each ground are written out by hand (who may write
// a folder besides the one who acts, who may make a file there, whose links
// lie where, who may read and write each file), and a few sentences of the
// promise turn them into the outcome (atteso):
// - where someone besides the one who acts may write a folder, a link there
//   is followed only when it is his own or root's, sticky bit or not;
//   elsewhere every link. This holds for every link on the way, a link to
//   the print's folder and a link a link leads to; the settings' folder is
//   the working folder, which the system gives with its links followed;
// - a link followed at the chosen name leads to the file written: that file
//   takes the new content, beside it, and the link stays; a link that leads
//   nowhere is refused by both;
// - only a regular file or a free name is written by the print (a pipe or a
//   folder is refused, and so is a name the file system does not take, all
//   before a page is drawn); the settings put a file in a pipe's place;
// - a file the one who acts may not write is not replaced (for root's saves
//   the mode bits of his class), nor is any in a folder where he may not make
//   one, nor another's in a sticky folder that is not his;
// - the new file is his. The print's keeps the old file's mode (no set-ID
//   bit), group and ACL where the old file was his own with one name, or
//   with another name in a folder nobody else may write; over his own file
//   with another name where others may write, it has no right that the old
//   file or a new file there would not have; the settings' keeps the old
//   file's bits, and its group where he belongs to it. Where the group is
//   not kept, the file's own group gets no more than the old one gave
//   others. Else it has the
//   rights of any new file of his there: the mode asked for (0666 for the
//   print, 0644 for the settings) less his umask, or as the folder's
//   default ACL gives it, and the folder's group where it is set-group-ID;
// - a file system that keeps no modes takes the file with no more rights
//   than those; where an ACL cannot be kept, the owning group gets what the
//   ACL gave it, not the mask.
//
// Each row runs in a child process of its own, which takes the user it
// stands for (his own home and session folder), the program's own set-up of
// its process, and has the file system's missing abilities refused by a
// seccomp filter (nothing undoes either). Another user who acts while the
// row runs is a process of his that acts when the print draws its first
// page or the save writes its file. Where the tests run as root, as in CI,
// the user is a uid of his own, another user is nobody, both members of one
// team, and a FAT-like folder, a full disk and a read-only one are mounts;
// elsewhere the user is the test's own and the rows that need anyone or
// anything else say so.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <dirent.h>
#include <sched.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AclProva.h"
#include "AppQt.h"
#include "BloccoAltrui.h"
#include "ChiamateFermate.h"
#include "ChiamateRifiutate.h"
#include "FotografiaCartella.h"
#include "Global.h"
#include "Impostazioni.h"
#include "../print/PdfCheck.h"
#include "Processo.h"
#include "Servizi.h"
#include "StampaAPassi.h"
#include "Testi.h"
#include "frm_printbox.h"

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
    sticky_root,
    propria_gruppo,
    propria_acl,
    acl_predefinita,
    in_comune,
};

enum class Nome {
    assente,
    proprio_0600,
    proprio_0644,
    proprio_acl,
    proprio_squadra,
    proprio_secondo_nome,
    proprio_6755,
    altrui_0644,
    altrui_0666,
    altrui_6777,
    link_proprio,
    link_altrui,
    link_pendente,
    catena_altrui,
    catena_root,
    hard_link_altrui,
    fifo,
    cartella,
    sosia,
    lungo_200,
    lungo_240,
    lungo_255,
    lungo_256,
    lungo_255_proprio,
    barra_finale,
    barra_finale_proprio,
    cartella_mancante,
    // The grounds of the group not his and the append-only folder's first file.
    proprio_gruppo_estraneo,
    proprio_vuoto,
};

enum class Terreno {
    ordinario,
    senza_nome,
    senza_link,
    senza_chmod,
    senza_xattr,
    acl_non_tenuta,
    simile_fat,
    senza_lock,
    disco_pieno,
    limite_dimensione,
    sola_lettura,
    file_immutabile,
    file_solo_aggiunta,
    cartella_immutabile,
    cartella_solo_aggiunta,
    // An append-only folder whose file system makes no file without a name;
    // one that makes no hard links, on a disk that fills up while the file
    // is written.
    solo_aggiunta_senza_nome,
    solo_aggiunta_senza_link_disco_pieno,
};

// What another user does while the row runs, or what he holds.
enum class Atto {
    nessuno,
    rinomina_nome,        // renames the chosen name away
    toglie_nome,          // removes it
    scambia_file,         // renames it away and puts his own file there
    scambia_link,         // renames it away and puts his link to the user's private file there
    scambia_cartella,     // renames the chosen folder away and puts his link to his own folder there
    tiene_aperto,         // opened the old file before the run and reads it after
    legge_bloccando,      // holds a read lock on the settings file
    posa_fifo,            // left a FIFO at the lock file's name, and holds a read lock
    posa_link,            // left his link there
    posa_file_0666,       // left his own file 0666 there
    posa_file_0600,       // his own file 0600
    posa_hard_link,       // a hard link to a file of the user's
    tiene_turni_0666,     // opened the user's lock file while it was 0666 and holds its lock
    due_salvataggi,       // two runs of the user save at once
    due_salvataggi_posa,  // the same beside another user's file at the lock's name and his read lock
};

struct Riga {
    Scrittore scrittore;
    Cartella cartella;
    Nome nome;
    Terreno terreno;
    Chi chi;
    Atto atto = Atto::nessuno;
};

// Who is who where the tests run as root.
constexpr uid_t kUtente = 4242;
constexpr uid_t kAltro = 65534;
constexpr gid_t kSquadra = 4343;
constexpr uid_t kTerzo = 4444;  // named by ACLs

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

// One answer for each who may act: the user, the other user, root.
struct PerChi {
    bool utente, altro, root;
    bool di(Chi c) const { return c == Chi::utente ? utente : c == Chi::altro ? altro : root; }
};
constexpr PerChi kTutti{true, true, true};
constexpr PerChi kNessuno{false, false, false};

// ---- the folders ------------------------------------------------------------

// A folder as it is made: owner, group, mode.
struct Luogo {
    Chi padrone;
    bool di_squadra;  // its group the team's, else its owner's
    mode_t modo;
    gid_t gruppo() const { return di_squadra ? kSquadra : gid_di(padrone); }
};

enum class AclCartella {
    nessuna,
    aperta_altro,  // an access ACL that lets the other user write it
    predefinita,   // a default ACL for its new files
};

// A folder as it is made, and what the promise turns on, written out for
// each who may act.
struct TipoCartella {
    Cartella tipo;
    const char* nome;
    Luogo luogo;                // where the chosen name lies
    std::optional<Chi> link;    // reached through a link of his, lying in kComune
    AclCartella acl;
    PerChi altri_scrivono;      // someone besides him may write it: its owner, its group, others, an ACL
    PerChi crea;                // he may make a file there
    PerChi solo_padroni;        // sticky and not his: another's file there is not his to replace
};

// As the user's own 0755 folder is for each.
constexpr PerChi kAltriSuaCartella{false, true, true};
constexpr PerChi kCreaSuaCartella{true, false, true};

const TipoCartella kCartelle[] = {
    {Cartella::propria, "OwnFolder", {Chi::utente, false, 0755}, {}, AclCartella::nessuna, kAltriSuaCartella,
     kCreaSuaCartella, kNessuno},
    {Cartella::aperta, "OwnFolder0777", {Chi::utente, false, 0777}, {}, AclCartella::nessuna, kTutti, kTutti,
     kNessuno},
    {Cartella::sticky_propria, "OwnSticky1777", {Chi::utente, false, 01777}, {}, AclCartella::nessuna, kTutti, kTutti,
     {false, true, false}},
    {Cartella::sticky_altrui, "OthersSticky1777", {Chi::altro, false, 01777}, {}, AclCartella::nessuna, kTutti,
     kTutti, {true, false, false}},
    {Cartella::squadra, "TeamFolder2775", {Chi::root, true, 02775}, {}, AclCartella::nessuna, kTutti, kTutti,
     kNessuno},
    {Cartella::squadra_sticky, "TeamSticky1775", {Chi::root, true, 01775}, {}, AclCartella::nessuna, kTutti, kTutti,
     {true, true, false}},
    {Cartella::sola_lettura, "ReadOnlyFolder", {Chi::utente, false, 0555}, {}, AclCartella::nessuna,
     kAltriSuaCartella, {false, false, true}, kNessuno},
    {Cartella::via_link_proprio, "ThroughOwnLink", {Chi::utente, false, 0755}, Chi::utente, AclCartella::nessuna,
     kAltriSuaCartella, kCreaSuaCartella, kNessuno},
    {Cartella::via_link_root, "ThroughRootsLink", {Chi::utente, false, 0755}, Chi::root, AclCartella::nessuna,
     kAltriSuaCartella, kCreaSuaCartella, kNessuno},
    {Cartella::via_link_altrui, "ThroughOthersLink", {Chi::utente, false, 0755}, Chi::altro, AclCartella::nessuna,
     kAltriSuaCartella, kCreaSuaCartella, kNessuno},
    {Cartella::sticky_root, "RootsSticky1777", {Chi::root, false, 01777}, {}, AclCartella::nessuna, kTutti, kTutti,
     {true, true, false}},
    {Cartella::propria_gruppo, "OwnFolderTeamWrites0775", {Chi::utente, true, 0775}, {}, AclCartella::nessuna, kTutti,
     kTutti, kNessuno},
    {Cartella::propria_acl, "OwnFolderAclForOther", {Chi::utente, false, 0775}, {}, AclCartella::aperta_altro, kTutti,
     kTutti, kNessuno},
    {Cartella::acl_predefinita, "OwnFolderDefaultAcl", {Chi::utente, false, 0755}, {}, AclCartella::predefinita,
     kAltriSuaCartella, kCreaSuaCartella, kNessuno},
    {Cartella::in_comune, "OwnFolderInOpenFolder", {Chi::utente, false, 0755}, {}, AclCartella::nessuna,
     kAltriSuaCartella, kCreaSuaCartella, kNessuno},
};

// Where links to folders and the second links of chains lie: open to
// everyone, root's (/srv/share).
const Luogo kComune{Chi::root, false, 0777};
constexpr PerChi kAltriComune = kTutti;
// Where the links at the name lead: the user's private folder.
const Luogo kAltrove{Chi::utente, false, 0700};
constexpr PerChi kAltriAltrove{false, true, true};
constexpr PerChi kCercaAltrove{true, false, true};  // who may reach its files
constexpr PerChi kCreaAltrove{true, false, true};

const TipoCartella& tipo(Cartella c) {
    for (const TipoCartella& t : kCartelle)
        if (t.tipo == c) return t;
    return kCartelle[0];
}

// An access ACL that lets the other user make files in the folder.
QByteArray acl_cartella_aperta() {
    constexpr std::uint16_t kRWX = ACL_READ | ACL_WRITE | ACL_EXECUTE;
    return fixture::acl({{ACL_USER_OBJ, kRWX},
                         {ACL_USER, kRWX, kAltro},
                         {ACL_GROUP_OBJ, ACL_READ | ACL_EXECUTE},
                         {ACL_MASK, kRWX},
                         {ACL_OTHER, ACL_READ | ACL_EXECUTE}});
}

// The folder's default ACL: a third user reads and writes its new files,
// the owning group reads them, others nothing.
struct VociPredefinite {
    std::uint16_t proprietario = ACL_READ | ACL_WRITE;
    std::uint16_t terzo = ACL_READ | ACL_WRITE;
    std::uint16_t gruppo = ACL_READ;
    std::uint16_t maschera = ACL_READ | ACL_WRITE;
    std::uint16_t altri = 0;
};
QByteArray acl_di(const VociPredefinite& v) {
    return fixture::acl({{ACL_USER_OBJ, v.proprietario},
                         {ACL_USER, v.terzo, kTerzo},
                         {ACL_GROUP_OBJ, v.gruppo},
                         {ACL_MASK, v.maschera},
                         {ACL_OTHER, v.altri}});
}

// ---- what lies at the name --------------------------------------------------

// A file that lies at the name (or where a link there leads), as it is
// made, and who may read and write it: the user, the other user, root by the
// bits of his class ("rw", "r-", "--").
struct Vecchio {
    Chi padrone;
    bool di_squadra;
    mode_t modo;  // as stat shows it: with an ACL, the mask as the group's bits
    bool acl;
    bool secondo_nome;  // has another name too
    const char* diritti[3];
    gid_t estraneo = 0;  // a group that neither the user nor the other user is in, where not 0
    gid_t gruppo() const { return estraneo ? estraneo : di_squadra ? kSquadra : gid_di(padrone); }
    bool legge(Chi c) const { return diritti[static_cast<int>(c)][0] == 'r'; }
    bool scrive(Chi c) const { return diritti[static_cast<int>(c)][1] == 'w'; }
};

const Vecchio kProprio0600{Chi::utente, false, 0600, false, false, {"rw", "--", "--"}};
const Vecchio kProprio0644{Chi::utente, false, 0644, false, false, {"rw", "r-", "r-"}};
const Vecchio kProprioAcl{Chi::utente, false, 0660, true, false, {"rw", "--", "--"}};
const Vecchio kProprioSquadra{Chi::utente, true, 0664, false, false, {"rw", "rw", "r-"}};
const Vecchio kProprioDueNomi{Chi::utente, false, 0600, false, true, {"rw", "--", "--"}};
const Vecchio kProprio6755{Chi::utente, false, 06755, false, false, {"rw", "r-", "r-"}};
const Vecchio kAltrui0644{Chi::altro, false, 0644, false, false, {"r-", "rw", "r-"}};
const Vecchio kAltrui0666{Chi::altro, false, 0666, false, false, {"rw", "rw", "rw"}};
const Vecchio kAltrui6777{Chi::altro, false, 06777, false, false, {"rw", "rw", "rw"}};
const Vecchio kCondiviso{Chi::utente, false, 0666, false, true, {"rw", "rw", "rw"}};  // elsewhere/shared, linked
// The user's own file of a group he has left ("nobody:daemon 0660"), and an
// empty file of his.
constexpr gid_t kEstraneo = 4545;
const Vecchio kProprioEstraneo{Chi::utente, false, 0660, false, false, {"rw", "--", "--"}, kEstraneo};
const Vecchio kProprioVuoto{Chi::utente, false, 0644, false, false, {"rw", "r-", "r-"}};

// The files in "elsewhere" that links lead to.
const Vecchio kBersaglio{Chi::utente, false, 0644, false, false, {"rw", "r-", "r-"}};  // elsewhere/target
const Vecchio kPrivato{Chi::utente, false, 0600, false, false, {"rw", "--", "--"}};    // elsewhere/private

// A link on the way to the file: whose, and in which folder (the row's, or common).
struct Anello {
    Chi padrone;
    bool in_comune;
};

struct TipoNome {
    Nome tipo;
    const char* nome;
    std::optional<Vecchio> vecchio;  // the file at the name
    std::vector<Anello> link;        // the links from the name on, in turn
    const char* porta_a = nullptr;   // where the last link leads, under the row's folder
};

const TipoNome kNomi[] = {
    {Nome::assente, "Absent", {}, {}},
    {Nome::proprio_0600, "OwnFile0600", kProprio0600, {}},
    {Nome::proprio_0644, "OwnFile0644", kProprio0644, {}},
    {Nome::proprio_acl, "OwnFileWithAcl", kProprioAcl, {}},
    {Nome::proprio_squadra, "OwnTeamFile0664", kProprioSquadra, {}},
    {Nome::proprio_secondo_nome, "OwnFile0600WithSecondName", kProprioDueNomi, {}},
    {Nome::proprio_6755, "OwnFile6755", kProprio6755, {}},
    {Nome::altrui_0644, "OthersFile0644", kAltrui0644, {}},
    {Nome::altrui_0666, "OthersFile0666", kAltrui0666, {}},
    {Nome::altrui_6777, "OthersFile6777", kAltrui6777, {}},
    {Nome::link_proprio, "OwnLink", {}, {{Chi::utente, false}}, "elsewhere/target"},
    {Nome::link_altrui, "OthersLink", {}, {{Chi::altro, false}}, "elsewhere/private"},
    {Nome::link_pendente, "DanglingLink", {}, {{Chi::utente, false}}, nullptr},
    {Nome::catena_altrui, "OwnLinkToOthersLink", {}, {{Chi::utente, false}, {Chi::altro, true}}, "elsewhere/private"},
    {Nome::catena_root, "OwnLinkToRootsLink", {}, {{Chi::utente, false}, {Chi::root, true}}, "elsewhere/target"},
    {Nome::hard_link_altrui, "OthersHardLink", kCondiviso, {}},
    {Nome::fifo, "Fifo", {}, {}},
    {Nome::cartella, "Folder", {}, {}},
    {Nome::sosia, "LeftoverLookAlikes", kProprio0644, {}},
    {Nome::lungo_200, "Name200Bytes", {}, {}},
    {Nome::lungo_240, "Name240Bytes", {}, {}},
    {Nome::lungo_255, "Name255Bytes", {}, {}},
    {Nome::lungo_256, "Name256Bytes", {}, {}},
    {Nome::lungo_255_proprio, "Name255BytesOwnFile0600", kProprio0600, {}},
    {Nome::barra_finale, "NameEndingInSlash", {}, {}},
    {Nome::barra_finale_proprio, "NameEndingInSlashOverOwnFile", kProprio0644, {}},
    {Nome::cartella_mancante, "InMissingFolder", {}, {}},
    {Nome::proprio_gruppo_estraneo, "OwnFile0660OfAGroupNotHis", kProprioEstraneo, {}},
    {Nome::proprio_vuoto, "OwnEmptyFile0644", kProprioVuoto, {}},
};

const TipoNome& tipo(Nome n) {
    for (const TipoNome& t : kNomi)
        if (t.tipo == n) return t;
    return kNomi[0];
}

// The number of bytes of a long name.
int lunghezza(Nome n) {
    switch (n) {
    case Nome::lungo_200: return 200;
    case Nome::lungo_240: return 240;
    case Nome::lungo_255:
    case Nome::lungo_255_proprio: return 255;
    case Nome::lungo_256: return 256;
    default: return 0;
    }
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
    case Terreno::senza_lock: return "NoLocks";
    case Terreno::disco_pieno: return "DiskFullMidway";
    case Terreno::limite_dimensione: return "FileSizeLimitMidway";
    case Terreno::sola_lettura: return "ReadOnlyMount";
    case Terreno::file_immutabile: return "ImmutableFile";
    case Terreno::file_solo_aggiunta: return "AppendOnlyFile";
    case Terreno::cartella_immutabile: return "ImmutableFolder";
    case Terreno::cartella_solo_aggiunta: return "AppendOnlyFolder";
    case Terreno::solo_aggiunta_senza_nome: return "AppendOnlyFolderNoNamelessFiles";
    case Terreno::solo_aggiunta_senza_link_disco_pieno: return "AppendOnlyFolderNoHardLinksDiskFullMidway";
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

const char* nome_di(Atto a) {
    switch (a) {
    case Atto::nessuno: return "";
    case Atto::rinomina_nome: return "OtherRenamesTheNameMidway";
    case Atto::toglie_nome: return "OtherRemovesTheNameMidway";
    case Atto::scambia_file: return "OtherSwapsInHisFileMidway";
    case Atto::scambia_link: return "OtherSwapsInHisLinkMidway";
    case Atto::scambia_cartella: return "OtherSwapsTheFolderForHisLinkMidway";
    case Atto::tiene_aperto: return "OtherKeepsTheOldFileOpen";
    case Atto::legge_bloccando: return "OtherHoldsAReadLock";
    case Atto::posa_fifo: return "OtherLeavesAFifoAtTheLockNameAndHoldsAReadLock";
    case Atto::posa_link: return "OtherLeavesHisLinkAtTheLockNameAndHoldsAReadLock";
    case Atto::posa_file_0666: return "OtherLeavesHisFile0666AtTheLockNameAndHoldsAReadLock";
    case Atto::posa_file_0600: return "OtherLeavesHisFile0600AtTheLockNameAndHoldsAReadLock";
    case Atto::posa_hard_link: return "OtherLeavesAHardLinkAtTheLockNameAndHoldsAReadLock";
    case Atto::tiene_turni_0666: return "OtherKeptTheLockFileOpenSinceIt0666AndLocksIt";
    case Atto::due_salvataggi: return "TwoRunsOfTheUserSaveAtOnce";
    case Atto::due_salvataggi_posa: return "TwoRunsOfTheUserSaveAtOnceBesideOthersLockNameAndReadLock";
    }
    return "";
}

std::string nome_riga(const Riga& r) {
    std::string n = std::string(r.scrittore == Scrittore::stampa ? "Print" : "Settings") + '_' +
                    tipo(r.cartella).nome + '_' + tipo(r.nome).nome + '_' + nome_di(r.terreno) + '_' + nome_di(r.chi);
    if (r.atto != Atto::nessuno) n += std::string("_") + nome_di(r.atto);
    return n;
}

void PrintTo(const Riga& r, std::ostream* os) { *os << nome_riga(r); }

bool posa_al_blocco(Atto a) {
    return a == Atto::posa_fifo || a == Atto::posa_link || a == Atto::posa_file_0666 || a == Atto::posa_file_0600 ||
           a == Atto::posa_hard_link || a == Atto::due_salvataggi_posa;
}
bool durante(Atto a) {
    return a == Atto::rinomina_nome || a == Atto::toglie_nome || a == Atto::scambia_file ||
           a == Atto::scambia_link || a == Atto::scambia_cartella;
}

// ---- the grounds at the margins: a group not his, append-only folders -----

// The user's own file of a group he is not in, for both; in an append-only
// folder, a new name for both (no temporary name may be left), the
// settings' first file left empty by a failed save, and the file systems
// that make no file without a name, or no hard link on a disk that fills
// up while the file is written anew under its name.
std::vector<Riga> righe_dei_margini() {
    std::vector<Riga> r;
    for (const Scrittore s : {Scrittore::stampa, Scrittore::impostazioni}) {
        r.push_back({s, Cartella::propria, Nome::proprio_gruppo_estraneo, Terreno::ordinario, Chi::utente});
        for (const Terreno t : {Terreno::solo_aggiunta_senza_nome, Terreno::solo_aggiunta_senza_link_disco_pieno})
            r.push_back({s, Cartella::propria, Nome::assente, t, Chi::utente});
    }
    r.push_back({Scrittore::stampa, Cartella::propria, Nome::assente, Terreno::cartella_solo_aggiunta, Chi::utente});
    r.push_back(
        {Scrittore::impostazioni, Cartella::propria, Nome::proprio_vuoto, Terreno::cartella_solo_aggiunta, Chi::utente});
    return r;
}

// Each folder of the ordinary kinds with every name of the ordinary kinds,
// on an ordinary file system, as the user, for both; the folders that
// others may write in other ways (root's sticky one, the user's own that
// his group or an ACL opens, one with a default ACL) with the names that
// show something there; the file system's abilities where they matter (a
// new file, the user's own file with and without an ACL, his link, a
// folder reached through his link); another user and root where whose a
// file or link is decides; one row for each further ground, and each act
// of another user while the row runs.
std::vector<Riga> righe() {
    std::vector<Riga> r;
    const Cartella cartelle[] = {Cartella::propria,        Cartella::aperta,           Cartella::sticky_propria,
                              Cartella::sticky_altrui,  Cartella::squadra,          Cartella::squadra_sticky,
                              Cartella::sola_lettura,   Cartella::via_link_proprio, Cartella::via_link_root,
                              Cartella::via_link_altrui};
    const Cartella aperte_altrimenti[] = {Cartella::sticky_root, Cartella::propria_gruppo, Cartella::propria_acl,
                              Cartella::acl_predefinita};
    for (const Scrittore s : {Scrittore::stampa, Scrittore::impostazioni}) {
        for (const Cartella c : cartelle)
            for (const Nome n : {Nome::assente, Nome::proprio_0600, Nome::proprio_0644, Nome::proprio_acl,
                                 Nome::proprio_secondo_nome, Nome::altrui_0644, Nome::altrui_0666, Nome::altrui_6777,
                                 Nome::link_proprio, Nome::link_altrui, Nome::link_pendente, Nome::hard_link_altrui,
                                 Nome::fifo, Nome::cartella, Nome::sosia})
                r.push_back({s, c, n, Terreno::ordinario, Chi::utente});
        for (const Cartella c : aperte_altrimenti)
            for (const Nome n : {Nome::assente, Nome::proprio_0600, Nome::proprio_secondo_nome, Nome::altrui_0644,
                                 Nome::altrui_0666, Nome::link_proprio, Nome::link_altrui, Nome::hard_link_altrui})
                r.push_back({s, c, n, Terreno::ordinario, Chi::utente});
        for (const Cartella c : {Cartella::propria, Cartella::aperta})
            for (const Nome n : {Nome::catena_altrui, Nome::catena_root, Nome::proprio_6755})
                r.push_back({s, c, n, Terreno::ordinario, Chi::utente});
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
        // The file systems and the files' own attributes.
        for (const Terreno t : {Terreno::senza_lock, Terreno::limite_dimensione, Terreno::sola_lettura,
                                Terreno::cartella_immutabile})
            for (const Nome n : {Nome::assente, Nome::proprio_0644})
                r.push_back({s, Cartella::propria, n, t, Chi::utente});
        for (const Terreno t : {Terreno::disco_pieno, Terreno::file_immutabile, Terreno::file_solo_aggiunta,
                                Terreno::cartella_solo_aggiunta})
            r.push_back({s, Cartella::propria, Nome::proprio_0644, t, Chi::utente});
        if (s == Scrittore::impostazioni)
            r.push_back({s, Cartella::propria, Nome::assente, Terreno::cartella_solo_aggiunta, Chi::utente});
        // Another user at work while it runs.
        for (const Atto a : {Atto::rinomina_nome, Atto::toglie_nome, Atto::scambia_file, Atto::scambia_link})
            r.push_back({s, Cartella::aperta, Nome::proprio_0600, Terreno::ordinario, Chi::utente, a});
        r.push_back({s, Cartella::aperta, Nome::proprio_0644, Terreno::ordinario, Chi::utente, Atto::tiene_aperto});
    }
    // The print's own: the name the user chose.
    const Scrittore p = Scrittore::stampa;
    r.push_back({p, Cartella::propria, Nome::assente, Terreno::disco_pieno, Chi::utente});
    for (const Terreno t : {Terreno::ordinario, Terreno::senza_nome})
        for (const Nome n : {Nome::lungo_200, Nome::lungo_240, Nome::lungo_255, Nome::lungo_256})
            r.push_back({p, Cartella::propria, n, t, Chi::utente});
    r.push_back({p, Cartella::propria, Nome::lungo_255_proprio, Terreno::ordinario, Chi::utente});
    for (const Nome n : {Nome::barra_finale, Nome::barra_finale_proprio})
        r.push_back({p, Cartella::propria, n, Terreno::ordinario, Chi::utente});
    for (const Cartella c : {Cartella::propria, Cartella::via_link_proprio, Cartella::via_link_root})
        r.push_back({p, c, Nome::cartella_mancante, Terreno::ordinario, Chi::utente});
    r.push_back({p, Cartella::in_comune, Nome::proprio_0600, Terreno::ordinario, Chi::utente, Atto::scambia_cartella});
    // The settings' own: the turns of the saves.
    const Scrittore s = Scrittore::impostazioni;
    for (const Cartella c : {Cartella::sticky_root, Cartella::squadra, Cartella::propria_acl})
        for (const Atto a : {Atto::legge_bloccando, Atto::posa_fifo, Atto::posa_link, Atto::posa_file_0666,
                             Atto::posa_file_0600, Atto::posa_hard_link})
            r.push_back({s, c, Nome::proprio_0644, Terreno::ordinario, Chi::utente, a});
    r.push_back({s, Cartella::propria, Nome::proprio_0644, Terreno::ordinario, Chi::utente, Atto::tiene_turni_0666});
    r.push_back({s, Cartella::propria, Nome::proprio_0644, Terreno::ordinario, Chi::utente, Atto::due_salvataggi});
    r.push_back({s, Cartella::squadra, Nome::proprio_0644, Terreno::ordinario, Chi::utente, Atto::due_salvataggi_posa});
    const std::vector<Riga> margini = righe_dei_margini();
    r.insert(r.end(), margini.begin(), margini.end());
    return r;
}

// ---- what a row expects -----------------------------------------------------

// The file's name as it lies in its folder, and as the user chose it.
QString nome_file(const Riga& r) {
    if (r.scrittore == Scrittore::impostazioni) return QStringLiteral("orv_def.ini");
    if (const int n = lunghezza(r.nome)) return QString(n - 4, QLatin1Char('r')) + QStringLiteral(".pdf");
    return QStringLiteral("report.pdf");
}
QString nome_scelto(const Riga& r) {
    switch (r.nome) {
    case Nome::barra_finale:
    case Nome::barra_finale_proprio: return nome_file(r) + QLatin1Char('/');
    case Nome::cartella_mancante: return QStringLiteral("missing/") + nome_file(r);
    default: return nome_file(r);
    }
}
// The second name of the user's own file, beside it.
QString secondo_nome(const Riga& r) {
    return r.scrittore == Scrittore::stampa ? QStringLiteral("report-copy.pdf") : QStringLiteral("orv_def-copy.ini");
}

// The folder where the name lies, under the row's folder, and as the
// program is told it.
QString cartella_del_nome(Cartella c) {
    if (c == Cartella::in_comune) return QStringLiteral("common/docs");
    return tipo(c).link ? QStringLiteral("real") : QStringLiteral("dir");
}
QString cartella_scelta(Cartella c) {
    return tipo(c).link || c == Cartella::in_comune ? QStringLiteral("common/docs") : QStringLiteral("dir");
}

// An ACL that gives the owning group reading only and a third user reading
// and writing, as the mask (shown as the group's bits) does.
QByteArray acl_del_file() {
    constexpr std::uint16_t kRW = ACL_READ | ACL_WRITE;
    return fixture::acl({{ACL_USER_OBJ, kRW}, {ACL_USER, kRW, kTerzo}, {ACL_GROUP_OBJ, ACL_READ}, {ACL_MASK, kRW},
                         {ACL_OTHER, 0}});
}
constexpr mode_t kModoSenzaAcl = 0640;  // the owning group's entry, not the mask

// The system's own words for an error, as the program passes them on.
QString sistema(int numero) { return QString::fromLocal8Bit(std::strerror(numero)); }

// The rights of a file.
struct Diritti {
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t modo = 0;
    QByteArray acl;
};

// The rights of any new file that chi makes in the folder l (with its
// default ACL, where predefinita) by asking for the mode chiesto, with the
// umask maschera: as the kernel gives them.
Diritti di_un_file_nuovo(const Luogo& l, bool predefinita, Chi chi, mode_t chiesto, mode_t maschera) {
    Diritti d;
    d.uid = uid_di(chi);
    d.gid = (l.modo & S_ISGID) ? l.gruppo() : gid_di(chi);
    if (!predefinita) {
        d.modo = chiesto & ~maschera & 0777;
        return d;
    }
    // The default ACL's entries, each class cut down to what was asked;
    // the umask counts for nothing.
    VociPredefinite v;
    v.proprietario &= static_cast<std::uint16_t>((chiesto >> 6) & 7);
    v.maschera &= static_cast<std::uint16_t>((chiesto >> 3) & 7);
    v.altri &= static_cast<std::uint16_t>(chiesto & 7);
    d.modo = static_cast<mode_t>((v.proprietario << 6) | (v.maschera << 3) | v.altri);
    d.acl = acl_di(v);
    return d;
}

struct Atteso {
    bool scritto = false;
    // Refused: pieces of the message; the settings' obstacle, where it is said.
    QStringList nel_messaggio;
    std::optional<Ostacolo> ostacolo;
    // The print's refusal comes before a page is drawn.
    bool prima_del_disegno = false;
    // A file that the folder keeps from going may be left, where the
    // message names it; what the message must not say.
    bool avanzo_detto = false;
    QStringList non_nel_messaggio;
    // Refused: a file left under the name (under the row's folder), empty.
    QString avanzo_vuoto;
    // The settings' read at the start: refused (EACCES) as the save is, or
    // done; nothing when either may be.
    std::optional<bool> letto;
    // Written: where the content went (under the row's folder), its rights.
    QString file;
    Diritti diritti;
    bool al_piu = false;  // these rights at most (a file system that keeps no modes)
};

// The rule of links, as the promise says it: where someone besides the one
// who acts may write the link's folder, only his own links and root's.
bool seguito(Chi padrone_link, bool altri_scrivono, Chi chi) {
    return !altri_scrivono || uid_di(padrone_link) == uid_di(chi) || padrone_link == Chi::root;
}

// A mode kept where its group is not: the group the file has instead was
// among the others of the old one, and gets no more than they had.
mode_t senza_gruppo_in_piu(mode_t modo) { return modo & (~mode_t{070} | ((modo & 07) << 3)); }

Atteso atteso(const Riga& r, const QString& radice, mode_t maschera) {
    const Chi chi = r.chi;
    const bool stampa = r.scrittore == Scrittore::stampa;
    const TipoCartella& tc = tipo(r.cartella);
    const TipoNome& tn = tipo(r.nome);
    const QString nome = nome_file(r);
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
        a.prima_del_disegno = true;
        return stampa ? rifiutato({QStringLiteral("another user's link"), '"' + percorso + '"'})
                      : rifiutato({percorso}, Ostacolo::link_altrui);
    };
    const QString negato = sistema(EACCES);
    const std::optional<Vecchio>& v0 = tn.vecchio;
    // An empty settings file holds nothing a start can read, nor is it refused.
    if (!stampa && v0 && r.nome != Nome::proprio_vuoto) a.letto = true;

    // The grounds that decide alone (each row of them holds the user's own
    // file, or nothing, in his own folder).
    switch (r.terreno) {
    case Terreno::disco_pieno:
        return rifiutato({sistema(ENOSPC)}, Ostacolo::errore);
    case Terreno::limite_dimensione:
        return rifiutato({sistema(EFBIG)}, Ostacolo::errore);
    case Terreno::sola_lettura:
        return rifiutato({sistema(EROFS)}, Ostacolo::sola_lettura);
    case Terreno::file_immutabile:
    case Terreno::file_solo_aggiunta:
        // Protected from being replaced: a print says so before it draws, a
        // save that the file is read-only.
        a.prima_del_disegno = stampa;
        return stampa ? rifiutato({r.terreno == Terreno::file_immutabile ? QStringLiteral("immutable")
                                                                         : QStringLiteral("append-only")})
                      : rifiutato({}, Ostacolo::sola_lettura);
    case Terreno::cartella_immutabile:
        a.prima_del_disegno = stampa;
        return stampa ? rifiutato({QStringLiteral("immutable")}) : rifiutato({}, Ostacolo::cartella_protetta);
    case Terreno::cartella_solo_aggiunta:
        // Nothing there can be replaced, and nothing made there can go: a
        // file there is refused before anything is written (a print before
        // it draws), and nothing is left. A new file is made, with no
        // temporary name left; an empty settings file of the user's, which
        // a failed first save leaves, is written where it lies.
        if (v0 && stampa) {
            a.prima_del_disegno = true;
            return rifiutato({QStringLiteral("append-only")});
        }
        if (v0 && r.nome != Nome::proprio_vuoto) return rifiutato({sistema(EPERM)}, Ostacolo::errore);
        break;
    case Terreno::solo_aggiunta_senza_nome:
        // A temporary name could never go: refused before anything is
        // written, for that reason (the settings' message, in no language
        // loaded, names the folder), and not for want of a right.
        a.prima_del_disegno = stampa;
        a.non_nel_messaggio = {sistema(EPERM), QStringLiteral("replaced or removed")};
        return stampa ? rifiutato({QStringLiteral("append-only"), QStringLiteral("without a name")})
                      : rifiutato({radice + QLatin1Char('/') + cartella_del_nome(r.cartella)}, Ostacolo::errore);
    case Terreno::solo_aggiunta_senza_link_disco_pieno:
        // The file written anew under its name stops short: it stays
        // there, emptied, and the message says so. There was no old file.
        a.avanzo_detto = true;
        a.avanzo_vuoto = cartella_del_nome(r.cartella) + QLatin1Char('/') + nome;
        a.non_nel_messaggio = {QStringLiteral("the old one")};
        return rifiutato({sistema(ENOSPC), nome}, Ostacolo::errore);
    default:
        break;
    }

    // A name the file system does not take, or that names a folder, is said
    // before anything is drawn; so is a folder that is missing, also where
    // a link of the user's leads to the folder that lacks it.
    switch (r.nome) {
    case Nome::lungo_256:
        a.prima_del_disegno = true;
        return rifiutato({QStringLiteral("too long")});
    case Nome::barra_finale:
    case Nome::barra_finale_proprio:
        a.prima_del_disegno = true;
        return rifiutato({QStringLiteral("folder")});
    default:
        break;
    }

    // The print's file is named as the user chose it, through the link to
    // its folder; the settings' folder is the working folder, which the
    // system gives with every link on its way followed.
    if (stampa && tc.link && !seguito(*tc.link, kAltriComune.di(chi), chi))
        return link_rifiutato(QStringLiteral("common/docs"));
    if (r.nome == Nome::cartella_mancante) {
        a.prima_del_disegno = true;
        return rifiutato({sistema(ENOENT), QStringLiteral("folder")});
    }
    Luogo dove = tc.luogo;  // where the file is written
    bool altri_dove = tc.altri_scrivono.di(chi);
    bool crea_dove = tc.crea.di(chi);
    bool solo_padroni = tc.solo_padroni.di(chi);
    bool predefinita = tc.acl == AclCartella::predefinita;
    QString file = cartella_del_nome(r.cartella) + QLatin1Char('/') + nome;
    std::optional<Vecchio> v = v0;
    if (!tn.link.empty()) {
        // Each link on the way, in turn: the first lies at the name, the
        // next in common.
        QString qui = file;
        for (const Anello& l : tn.link) {
            const bool altri = l.in_comune ? kAltriComune.di(chi) : tc.altri_scrivono.di(chi);
            if (l.in_comune) qui = QStringLiteral("common/") + nome;
            if (!seguito(l.padrone, altri, chi)) return link_rifiutato(qui);
        }
        if (!tn.porta_a) {
            // Refused by the settings too: one rule for both, a link keeps
            // leading where it led, and a print makes no file where a link
            // leads.
            a.prima_del_disegno = true;
            return stampa ? rifiutato({QStringLiteral("which does not exist"), nome + '"'}) : rifiutato({});
        }
        dove = kAltrove;
        altri_dove = kAltriAltrove.di(chi);
        crea_dove = kCreaAltrove.di(chi);
        solo_padroni = false;
        predefinita = false;
        if (!kCercaAltrove.di(chi)) {
            a.letto = false;
            return rifiutato({negato});
        }
        file = QString::fromLatin1(tn.porta_a);
        v = file.endsWith(QLatin1String("target")) ? kBersaglio : kPrivato;
        if (!stampa) a.letto = true;
    }
    switch (r.nome) {
    case Nome::fifo:
        a.prima_del_disegno = true;
        if (stampa) return rifiutato({QStringLiteral("is a named pipe, not a file")});
        break;  // the settings put their file in its place
    case Nome::cartella:
        a.prima_del_disegno = true;
        return stampa ? rifiutato({QStringLiteral("is a folder, not a file")})
                      : rifiutato({sistema(EISDIR)}, Ostacolo::errore);
    default:
        break;
    }

    if (v) {
        // The system lets root read and write anything; his saves go by the
        // mode bits of his class, so that a file made read-only stays so.
        const bool legge = chi == Chi::root || v->legge(chi);
        const bool legge_classe = v->legge(chi);
        const bool scrive_classe = v->scrive(chi);
        if (!stampa && r.nome != Nome::proprio_vuoto) a.letto = legge;
        if (!stampa && !legge) return rifiutato({negato}, Ostacolo::illeggibile);
        if (stampa ? !(chi == Chi::root || scrive_classe) : legge_classe && !scrive_classe)
            return rifiutato({negato}, Ostacolo::sola_lettura);
    }
    if (!crea_dove) return rifiutato({negato}, Ostacolo::cartella_protetta);
    if (v && solo_padroni && uid_di(v->padrone) != uid_di(chi))
        return rifiutato({sistema(EPERM)}, Ostacolo::errore);

    a.scritto = true;
    a.file = file;
    const Diritti nuovo = di_un_file_nuovo(dove, predefinita, chi, stampa ? 0666 : 0644, maschera);
    a.diritti = nuovo;
    if (v && stampa && uid_di(v->padrone) == uid_di(chi)) {
        if (v->secondo_nome && altri_dove) {
            // A second name where others may write may be anyone's: no right
            // beyond what either the old file or a new one would have.
            a.diritti.modo = v->modo & nuovo.modo & 0777;
            a.diritti.acl.clear();
        } else {
            a.diritti.modo = v->modo & 0777;
            a.diritti.gid = chi == Chi::root || membro(chi, v->gruppo()) ? v->gruppo() : nuovo.gid;
            a.diritti.acl = v->acl ? acl_del_file() : QByteArray();
            if (a.diritti.gid != v->gruppo()) a.diritti.modo = senza_gruppo_in_piu(a.diritti.modo);
        }
    } else if (v && !stampa) {
        // The settings keep the bits of the file users share.
        a.diritti.modo = v->modo & 0777;
        a.diritti.gid = chi == Chi::root || membro(chi, v->gruppo()) ? v->gruppo() : nuovo.gid;
        a.diritti.acl = v->acl ? acl_del_file() : QByteArray();
        if (a.diritti.gid != v->gruppo()) a.diritti.modo = senza_gruppo_in_piu(a.diritti.modo);
    }
    // What another user did meanwhile: the print gives a file that replaces
    // no file of the user's own at the end the rights of any new file; the
    // save keeps those of the file it read.
    if (stampa && (r.atto == Atto::rinomina_nome || r.atto == Atto::toglie_nome || r.atto == Atto::scambia_file ||
                   r.atto == Atto::scambia_link))
        a.diritti = nuovo;
    if (r.atto == Atto::scambia_cartella) a.file = QStringLiteral("common/docs.old/") + nome;

    switch (r.terreno) {
    case Terreno::acl_non_tenuta:
        if (!a.diritti.acl.isEmpty()) {
            a.diritti.acl.clear();
            a.diritti.modo = kModoSenzaAcl;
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
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << f.toStdString() << ": " << file.errorString().toStdString();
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

void fai_hard_link(const QString& file, const QString& nome) {
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(nome).constData()), 0)
        << nome.toStdString() << ": " << std::strerror(errno);
}

// What an old file holds: a short PDF, a settings record in German (on a
// disk that fills up, with a tail of a few pages that the save keeps, so
// that its write stops halfway).
QByteArray contenuto_vecchio(const Riga& r) {
    if (r.scrittore == Scrittore::stampa) return "%PDF-1.4 the old document\n%%EOF\n";
    QByteArray b(900, '\0');
    b[0] = 3;
    for (int i = 2; i < 802; ++i) b[i] = ' ';
    b[820] = 10;
    if (r.terreno == Terreno::disco_pieno) b.append(QByteArray(3 * 4096, 't'));
    return b;
}

// The names beside the file that only look like what a print or a save
// leaves: other programs' temporary files, the user's copies.
QStringList sosia(Scrittore s) {
    return s == Scrittore::stampa ? QStringList{".report.pdf.backup", ".report.pdf.Xy12Ab"}
                                  : QStringList{"orv_def.ini.20240101.backup", "orv_def.ini.Xy12Ab"};
}

const QString kBlocco = QStringLiteral(".orv_def.ini.lock");

bool serve_comune(const Riga& r) {
    return tipo(r.cartella).link || r.cartella == Cartella::in_comune || r.nome == Nome::catena_altrui ||
           r.nome == Nome::catena_root;
}

// Everything under the row's folder o: the folder of the name (and the
// links to it), "elsewhere" with the user's files that links lead to, what
// lies at the name, and what another user left beside it.
void prepara(const Riga& r, const QString& o) {
    const TipoCartella& tc = tipo(r.cartella);
    const TipoNome& tn = tipo(r.nome);
    const QByteArray vecchio = contenuto_vecchio(r);
    const gid_t g = gid_di(Chi::utente);
    const QString nome = nome_file(r);
    ASSERT_EQ(::chmod(QFile::encodeName(o).constData(), 0755), 0);
    const QString altrove = o + QStringLiteral("/elsewhere");
    ASSERT_NO_FATAL_FAILURE(fai_cartella(altrove, Chi::utente, g, 0700));
    ASSERT_NO_FATAL_FAILURE(fai_file(altrove + "/target", vecchio, Chi::utente, g, 0644));
    ASSERT_NO_FATAL_FAILURE(fai_file(altrove + "/private", vecchio, Chi::utente, g, 0600));
    ASSERT_NO_FATAL_FAILURE(fai_file(altrove + "/shared", vecchio, Chi::utente, g, 0666));
    const QString comune = o + QStringLiteral("/common");
    if (serve_comune(r)) {
        ASSERT_NO_FATAL_FAILURE(fai_cartella(comune, kComune.padrone, kComune.gruppo(), kComune.modo));
    }
    if (tc.link) {
        ASSERT_NO_FATAL_FAILURE(fai_link(QStringLiteral("../real"), comune + "/docs", *tc.link));
    }
    if (r.atto == Atto::scambia_cartella) {
        ASSERT_NO_FATAL_FAILURE(fai_cartella(comune + "/his", Chi::altro, gid_di(Chi::altro), 0755));
    }
    const QString c = o + QLatin1Char('/') + cartella_del_nome(r.cartella);
    // Its mode at the end: a folder made read-only is filled first.
    ASSERT_NO_FATAL_FAILURE(fai_cartella(c, tc.luogo.padrone, tc.luogo.gruppo(), 0755));
    const QString f = c + QLatin1Char('/') + nome;
    switch (r.nome) {
    case Nome::assente:
    case Nome::lungo_200:
    case Nome::lungo_240:
    case Nome::lungo_255:
    case Nome::lungo_256:
    case Nome::barra_finale:
    case Nome::cartella_mancante:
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
    case Nome::catena_altrui:
    case Nome::catena_root: {
        const bool altrui = r.nome == Nome::catena_altrui;
        ASSERT_NO_FATAL_FAILURE(fai_link(QStringLiteral("../common/") + nome, f, Chi::utente));
        ASSERT_NO_FATAL_FAILURE(fai_link(QStringLiteral("../elsewhere/") + (altrui ? "private" : "target"),
                                         comune + QLatin1Char('/') + nome, altrui ? Chi::altro : Chi::root));
        break;
    }
    case Nome::hard_link_altrui:
        ASSERT_NO_FATAL_FAILURE(fai_hard_link(altrove + "/shared", f));
        break;
    case Nome::fifo:
        ASSERT_EQ(::mkfifo(QFile::encodeName(f).constData(), 0644), 0) << std::strerror(errno);
        ASSERT_EQ(::lchown(QFile::encodeName(f).constData(), uid_di(Chi::utente), g), 0);
        break;
    case Nome::cartella:
        ASSERT_NO_FATAL_FAILURE(fai_cartella(f, Chi::utente, g, 0755));
        break;
    default: {
        ASSERT_TRUE(tn.vecchio);
        const Vecchio& v = *tn.vecchio;
        ASSERT_NO_FATAL_FAILURE(fai_file(f, r.nome == Nome::proprio_vuoto ? QByteArray() : vecchio, v.padrone,
                                         v.gruppo(), v.acl ? kModoSenzaAcl : v.modo));
        if (v.acl && !fixture::imposta_acl(f, acl_del_file()))
            GTEST_SKIP() << "this file system keeps no ACLs: " << std::strerror(errno);
        if (r.nome == Nome::proprio_secondo_nome) {
            ASSERT_NO_FATAL_FAILURE(fai_hard_link(f, c + QLatin1Char('/') + secondo_nome(r)));
        }
        break;
    }
    }
    if (r.nome == Nome::sosia) {
        for (const QString& s : sosia(r.scrittore))
            ASSERT_NO_FATAL_FAILURE(fai_file(c + QLatin1Char('/') + s, "the user's own copy\n", Chi::utente, g, 0644));
    }
    // What another user left at the lock file's name before the user's first save there.
    const QString blocco = c + QLatin1Char('/') + kBlocco;
    const gid_t ga = gid_di(Chi::altro);
    switch (r.atto) {
    case Atto::posa_fifo:
        ASSERT_EQ(::mkfifo(QFile::encodeName(blocco).constData(), 0644), 0) << std::strerror(errno);
        ASSERT_EQ(::lchown(QFile::encodeName(blocco).constData(), uid_di(Chi::altro), ga), 0);
        break;
    case Atto::posa_link:
        ASSERT_NO_FATAL_FAILURE(fai_link(QStringLiteral("../elsewhere/shared"), blocco, Chi::altro));
        break;
    case Atto::posa_file_0666:
    case Atto::due_salvataggi_posa:
        ASSERT_NO_FATAL_FAILURE(fai_file(blocco, "his\n", Chi::altro, ga, 0666));
        break;
    case Atto::posa_file_0600:
        ASSERT_NO_FATAL_FAILURE(fai_file(blocco, "his\n", Chi::altro, ga, 0600));
        break;
    case Atto::posa_hard_link:
        ASSERT_NO_FATAL_FAILURE(fai_hard_link(altrove + "/shared", blocco));
        break;
    case Atto::tiene_turni_0666:
        // The user's own, from a time the settings file was everyone's to write.
        ASSERT_NO_FATAL_FAILURE(fai_file(blocco, "", Chi::utente, g, 0666));
        break;
    default:
        break;
    }
    ASSERT_EQ(::chmod(QFile::encodeName(c).constData(), tc.luogo.modo), 0);
    if (tc.acl == AclCartella::aperta_altro && !fixture::imposta_acl(c, acl_cartella_aperta()))
        GTEST_SKIP() << "this file system keeps no ACLs: " << std::strerror(errno);
    if (tc.acl == AclCartella::predefinita &&
        !fixture::imposta_acl(c, acl_di(VociPredefinite{}), fixture::kAclPredefinito))
        GTEST_SKIP() << "this file system keeps no ACLs: " << std::strerror(errno);
}

// Whether the row needs others than the user, or what only root may do.
bool serve_root(const Riga& r) {
    // Two runs of the user's own need no one else.
    if (r.chi != Chi::utente || (r.atto != Atto::nessuno && r.atto != Atto::due_salvataggi)) return true;
    switch (r.terreno) {
    case Terreno::simile_fat:
    case Terreno::disco_pieno:
    case Terreno::sola_lettura:
    case Terreno::file_immutabile:
    case Terreno::file_solo_aggiunta:
    case Terreno::cartella_immutabile:
    case Terreno::cartella_solo_aggiunta:
    case Terreno::solo_aggiunta_senza_nome:
    case Terreno::solo_aggiunta_senza_link_disco_pieno:
        return true;
    default:
        break;
    }
    const TipoCartella& tc = tipo(r.cartella);
    if (tc.link || tc.luogo.padrone != Chi::utente || tc.luogo.di_squadra || tc.acl != AclCartella::nessuna ||
        serve_comune(r))
        return true;
    const TipoNome& tn = tipo(r.nome);
    if (tn.vecchio && (tn.vecchio->padrone != Chi::utente || tn.vecchio->di_squadra || tn.vecchio->estraneo))
        return true;
    for (const Anello& l : tn.link)
        if (l.padrone != Chi::utente) return true;
    return false;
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

// The attributes that protect a file or folder from change (chattr +i, +a).
constexpr int kProtezioni = FS_IMMUTABLE_FL | FS_APPEND_FL;

// Sets (or, with togli, clears) attributi on the entry c; errno's text when
// it cannot.
std::string attributi(const QString& c, int attributi, bool togli = false) {
    const int fd = ::open(QFile::encodeName(c).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    int ora = 0;
    std::string perche;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &ora) != 0) {
        perche = std::strerror(errno);
    } else {
        const int poi = togli ? ora & ~attributi : ora | attributi;
        if (poi != ora && ::ioctl(fd, FS_IOC_SETFLAGS, &poi) != 0) perche = std::strerror(errno);
    }
    ::close(fd);
    return perche;
}

// Removes a row's folder, its mounts first.
void svuota(const QString& c) {
    for (const char* punto : {"/mount", "/tree"}) {
        const QByteArray montato = QFile::encodeName(c + QLatin1String(punto));
        while (::umount2(montato.constData(), MNT_DETACH) == 0) {
        }
    }
    // A file or folder made immutable, a folder made read-only or sticky,
    // is the test's to empty too.
    QDirIterator it(c, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString e = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir() || info.isFile()) (void)attributi(e, kProtezioni, true);
        if (info.isDir()) ::chmod(QFile::encodeName(e).constData(), 0700);
    }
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
    const std::vector<ChiamataRifiutata> senza_link = fixture::senzaLink();
    std::vector<ChiamataRifiutata> r;
    const auto aggiungi = [&r](const std::vector<ChiamataRifiutata>& c) { r.insert(r.end(), c.begin(), c.end()); };
    switch (t) {
    case Terreno::senza_nome:
    case Terreno::solo_aggiunta_senza_nome:
        aggiungi(senza_nome);
        break;
    case Terreno::solo_aggiunta_senza_link_disco_pieno:
        // Files without a name it makes; a name for one only by writing it anew.
        aggiungi(senza_link);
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
    case Terreno::senza_lock:
        // A network folder without a lock service: every lock refused.
        r.push_back({SYS_flock, ENOLCK});
        for (const int comando : {F_GETLK, F_SETLK, F_SETLKW, F_OFD_GETLK, F_OFD_SETLK, F_OFD_SETLKW})
            r.push_back({SYS_fcntl, ENOLCK, 1, static_cast<std::uint32_t>(comando), true});
        break;
    default:
        break;
    }
    return r;
}

// What a pipe's writers write, read up to its end, and the pipe closed.
QByteArray fino_alla_fine(int fd) {
    QByteArray letto;
    char blocco[4096];
    for (ssize_t n; (n = ::read(fd, blocco, sizeof blocco)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        letto.append(blocco, n);
    }
    ::close(fd);
    return letto;
}

// Runs programma with argomenti, its errors gathered. Empty when it ended
// well, else why not. (Not through QProcess: the test process stays a
// single thread, so its children may use anything.)
std::string esegui(const QString& programma, const std::vector<QByteArray>& argomenti) {
    int errori[2];
    if (::pipe2(errori, O_CLOEXEC) != 0) return std::strerror(errno);
    const QByteArray p = QFile::encodeName(programma);
    std::vector<char*> argv{const_cast<char*>(p.constData())};
    for (const QByteArray& a : argomenti) argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(errori[1], STDERR_FILENO);
        ::execv(p.constData(), argv.data());
        std::_Exit(127);
    }
    ::close(errori[1]);
    const std::string detto = fino_alla_fine(errori[0]).toStdString();
    int stato = 0;
    if (pid < 0 || ::waitpid(pid, &stato, 0) != pid) return std::strerror(errno);
    if (WIFEXITED(stato) && WEXITSTATUS(stato) == 0) return {};
    return detto.empty() ? "exit " + std::to_string(WEXITSTATUS(stato)) : detto;
}

// What a PDF file says, as poppler's pdftotext reads it; empty with
// *perche when it cannot be read.
QString testo_pdf(const QString& file, std::string* perche) {
    int uscita[2];
    if (::pipe2(uscita, O_CLOEXEC) != 0) {
        *perche = std::strerror(errno);
        return {};
    }
    const QByteArray f = QFile::encodeName(file);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(uscita[1], STDOUT_FILENO);
        ::execlp("pdftotext", "pdftotext", "-q", f.constData(), "-", static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(uscita[1]);
    const QByteArray letto = fino_alla_fine(uscita[0]);
    int stato = 0;
    if (pid < 0 || ::waitpid(pid, &stato, 0) != pid || !WIFEXITED(stato) || WEXITSTATUS(stato) != 0) {
        *perche = "pdftotext could not read it: exit " + std::to_string(WIFEXITED(stato) ? WEXITSTATUS(stato) : -1);
        return {};
    }
    return QString::fromUtf8(letto);
}

// Mounts origine on punto with Debian's bindfs, as a FAT folder keeps its
// files: no modes, no extended attributes. Empty when mounted, else why not.
std::string monta_bindfs(const QString& bindfs, const QString& origine, const QString& punto) {
    return esegui(bindfs, {"--chmod-deny", "--xattr-none", QFile::encodeName(origine), QFile::encodeName(punto)});
}

// origine again on punto, read-only. Empty when mounted, else why not.
std::string monta_sola_lettura(const QString& origine, const QString& punto) {
    const QByteArray da = QFile::encodeName(origine);
    const QByteArray a = QFile::encodeName(punto);
    if (::mount(da.constData(), a.constData(), nullptr, MS_BIND, nullptr) != 0) return std::strerror(errno);
    if (::mount(nullptr, a.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        const std::string perche = std::strerror(errno);
        ::umount2(a.constData(), MNT_DETACH);
        return perche;
    }
    return {};
}

// A small disk of its own on punto (a tmpfs of a size). Empty when mounted.
constexpr int kDisco = 1 << 20;
std::string monta_disco(const QString& punto) {
    const QByteArray opzioni = "size=" + QByteArray::number(kDisco) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(punto).constData(), "tmpfs", 0, opzioni.constData()) != 0)
        return std::strerror(errno);
    return {};
}

// Fills the disk of the file f (root's, made here) until only libero bytes
// are left free.
void riempi(const QString& f, off_t libero) {
    const int fd = ::open(QFile::encodeName(f).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const QByteArray blocco(64 * 1024, 'f');
    off_t scritti = 0;
    for (;;) {
        const ssize_t n = ::write(fd, blocco.constData(), static_cast<size_t>(blocco.size()));
        if (n <= 0) break;
        scritti += n;
    }
    ASSERT_EQ(errno, ENOSPC) << std::strerror(errno);
    ASSERT_GT(scritti, libero);
    ASSERT_EQ(::ftruncate(fd, scritti - libero), 0) << std::strerror(errno);
    ::close(fd);
}

// The file-size limit of the rows that meet one, as a login shell sets it.
constexpr rlim_t kLimite = 512;

// ---- another user at work -----------------------------------------------------

// Messages between processes: a byte that says whether it went well, its length, its bytes.
void manda_testo(int fd, bool bene, const std::string& testo) {
    std::string b(1, bene ? '+' : '-');
    const std::uint32_t n = static_cast<std::uint32_t>(testo.size());
    b.append(reinterpret_cast<const char*>(&n), sizeof n);
    b += testo;
    for (std::size_t fatto = 0; fatto < b.size();) {
        const ssize_t k = ::write(fd, b.data() + fatto, b.size() - fatto);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return;
        fatto += static_cast<std::size_t>(k);
    }
}

bool leggi_tutto(int fd, char* dove, std::size_t n) {
    for (std::size_t fatto = 0; fatto < n;) {
        const ssize_t k = ::read(fd, dove + fatto, n - fatto);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        fatto += static_cast<std::size_t>(k);
    }
    return true;
}

struct Risposta {
    bool bene = false;
    std::string testo;
};

Risposta ricevi_testo(int fd) {
    Risposta r;
    char bene = 0;
    std::uint32_t n = 0;
    if (!leggi_tutto(fd, &bene, 1) || !leggi_tutto(fd, reinterpret_cast<char*>(&n), sizeof n)) {
        r.testo = "no answer";
        return r;
    }
    r.testo.resize(n);
    if (n > 0 && !leggi_tutto(fd, r.testo.data(), n)) {
        r.testo = "answer cut short";
        return r;
    }
    r.bene = bene == '+';
    return r;
}

// Another user's process: it takes his identity, does subito at once, and
// then, when any process that holds its pipes asks (the row's child as it
// runs, or the test after it), dopo; each answers whether it went well and
// what it says.
class Altro {
public:
    using Passo = std::function<Risposta()>;
    Altro(Chi chi, const Passo& subito, const Passo& dopo) {
        if (::pipe2(richiesta_, O_CLOEXEC) != 0 || ::pipe2(risposta_, O_CLOEXEC) != 0) {
            pronto_.testo = std::strerror(errno);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(richiesta_[1]);
            ::close(risposta_[0]);
            const gid_t squadra[] = {kSquadra};
            const uid_t u = uid_di(chi);
            const gid_t g = gid_di(chi);
            if (come_root() &&
                (::setgroups(1, squadra) != 0 || ::setresgid(g, g, g) != 0 || ::setresuid(u, u, u) != 0)) {
                manda_testo(risposta_[1], false, std::string("his identity: ") + std::strerror(errno));
                std::_Exit(1);
            }
            const Risposta prima = subito ? subito() : Risposta{true, {}};
            manda_testo(risposta_[1], prima.bene, prima.testo);
            char c = 0;
            if (!prima.bene || ::read(richiesta_[0], &c, 1) != 1) std::_Exit(0);
            const Risposta poi = dopo();
            manda_testo(risposta_[1], poi.bene, poi.testo);
            std::_Exit(0);
        }
        ::close(richiesta_[0]);
        ::close(risposta_[1]);
        richiesta_[0] = risposta_[1] = -1;
        if (pid_ < 0) {
            pronto_.testo = std::strerror(errno);
            return;
        }
        pronto_ = ricevi_testo(risposta_[0]);
    }
    Altro(const Altro&) = delete;
    Altro& operator=(const Altro&) = delete;
    ~Altro() {
        lascia();
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }

    // How subito went.
    const Risposta& pronto() const { return pronto_; }
    // Has him do dopo, and waits until he has.
    Risposta chiedi() {
        if (richiesta_[1] < 0 || ::write(richiesta_[1], "x", 1) != 1) return {false, "he cannot be asked"};
        return ricevi_testo(risposta_[0]);
    }
    // Leaves the asking to the processes that hold the pipes by now: he
    // ends without acting once they have all gone without asking.
    void lascia() {
        for (int* fd : {&richiesta_[1], &risposta_[0]}) {
            if (*fd >= 0) ::close(*fd);
            *fd = -1;
        }
    }

private:
    int richiesta_[2] = {-1, -1};
    int risposta_[2] = {-1, -1};
    pid_t pid_ = -1;
    Risposta pronto_;
};

Risposta esito(bool bene, const char* cosa) {
    return {bene, bene ? std::string() : std::string(cosa) + ": " + std::strerror(errno)};
}

// What the other user does while the row runs, in the folder c (under
// the row's folder o) of the name nome.
Risposta agisci(Atto atto, const QString& o, const QString& c, const QString& nome) {
    const QByteArray f = QFile::encodeName(c + QLatin1Char('/') + nome);
    const QByteArray via = f + ".old";
    switch (atto) {
    case Atto::rinomina_nome:
        return esito(::rename(f.constData(), via.constData()) == 0, "rename");
    case Atto::toglie_nome:
        return esito(::unlink(f.constData()) == 0, "unlink");
    case Atto::scambia_file: {
        if (::rename(f.constData(), via.constData()) != 0) return esito(false, "rename");
        const int fd = ::open(f.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) return esito(false, "open");
        const bool scritto = ::write(fd, "his own file\n", 13) == 13;
        ::close(fd);
        return esito(scritto, "write");
    }
    case Atto::scambia_link:
        if (::rename(f.constData(), via.constData()) != 0) return esito(false, "rename");
        return esito(::symlink("../elsewhere/private", f.constData()) == 0, "symlink");
    case Atto::scambia_cartella: {
        const QByteArray docs = QFile::encodeName(o + QStringLiteral("/common/docs"));
        if (::rename(docs.constData(), (docs + ".old").constData()) != 0) return esito(false, "rename");
        return esito(::symlink("his", docs.constData()) == 0, "symlink");
    }
    default:
        return {false, "nothing to do"};
    }
}

// The picture of the row's folder as the other user's act leaves it (the
// names the act made, whose inodes no one can know, in altrui).
QMap<QString, QByteArray> dopo_l_atto(const Riga& r, const QString& origine, QMap<QString, QByteArray> f,
                                      QSet<QString>& altrui) {
    const QString c = cartella_del_nome(r.cartella);
    const QString nome = c + QLatin1Char('/') + nome_file(r);
    const QByteArray suo = QByteArray::number(uid_di(Chi::altro)) + ':' + QByteArray::number(gid_di(Chi::altro));
    switch (r.atto) {
    case Atto::rinomina_nome:
    case Atto::scambia_file:
    case Atto::scambia_link:
        f[nome + QStringLiteral(".old")] = f.take(nome);
        // What he puts at the name is replaced by the new file.
        break;
    case Atto::toglie_nome:
        f.remove(nome);
        break;
    case Atto::scambia_cartella: {
        QMap<QString, QByteArray> spostato;
        for (auto it = f.begin(); it != f.end(); ++it) {
            const QString& k = it.key();
            if (k == c || k.startsWith(c + QLatin1Char('/')))
                spostato[c + QStringLiteral(".old") + k.mid(c.size())] = it.value();
            else
                spostato[k] = it.value();
        }
        f = spostato;
        f[c] = "120777 " + suo + " # -> " + QFile::encodeName(origine + QStringLiteral("/common/his"));
        altrui.insert(c);
        break;
    }
    default:
        break;
    }
    return f;
}

// ---- the row run ------------------------------------------------------------

// The folder of a row, of its own in this run (a run of the same row at the
// same time, a whole run beside the cases run one by one, has another),
// 0755; it goes with its mounts when the row ends. Empty where it cannot be
// made, with why in perche().
class CartellaRiga {
public:
    explicit CartellaRiga(const std::string& nome) {
        if (!QDir().mkpath(base_delle_righe())) {
            perche_ = "no folder " + base_delle_righe().toStdString();
            return;
        }
        QTemporaryDir t(base_delle_righe() + QLatin1Char('/') + QString::fromStdString(nome).left(120) +
                        QStringLiteral("-XXXXXX"));
        if (!t.isValid()) {
            perche_ = t.errorString().toStdString();
            return;
        }
        t.setAutoRemove(false);
        percorso_ = t.path();
        if (::chmod(QFile::encodeName(percorso_).constData(), 0755) != 0) perche_ = std::strerror(errno);
    }
    ~CartellaRiga() {
        if (!percorso_.isEmpty()) svuota(percorso_);
    }
    CartellaRiga(const CartellaRiga&) = delete;
    CartellaRiga& operator=(const CartellaRiga&) = delete;

    const QString& percorso() const { return percorso_; }
    const std::string& perche() const { return perche_; }

private:
    QString percorso_;
    std::string perche_;
};

// What the child saw.
struct Rapporto {
    QString preparazione;  // what of the child's own set-up failed
    bool senza_filtro = false;  // the system's calls cannot be filtered here
    bool scritto = false;
    QString messaggio;
    qint32 ostacolo = -1;
    bool letto = false;
    qint32 numero = 0;
    qint32 disegnate = 0;  // the print's pages drawn
    bool temporaneo_visto = false;  // the print's file, named while it is drawn
    quint32 modo_temporaneo = 0;
    QString atto;  // how the other user's act went: empty when done
    bool atto_chiesto = false;
    bool secondo_scritto = false;  // the second run's save
    QString secondo_messaggio;
};

QDataStream& operator<<(QDataStream& d, const Rapporto& r) {
    return d << r.preparazione << r.senza_filtro << r.scritto << r.messaggio << r.ostacolo << r.letto << r.numero
             << r.disegnate << r.temporaneo_visto << r.modo_temporaneo << r.atto << r.atto_chiesto << r.secondo_scritto
             << r.secondo_messaggio;
}
QDataStream& operator>>(QDataStream& d, Rapporto& r) {
    return d >> r.preparazione >> r.senza_filtro >> r.scritto >> r.messaggio >> r.ostacolo >> r.letto >> r.numero >>
           r.disegnate >> r.temporaneo_visto >> r.modo_temporaneo >> r.atto >> r.atto_chiesto >> r.secondo_scritto >>
           r.secondo_messaggio;
}

void manda_byte(int fd, const QByteArray& b) {
    for (qsizetype fatto = 0; fatto < b.size();) {
        const ssize_t n = ::write(fd, b.constData() + fatto, static_cast<size_t>(b.size() - fatto));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) std::_Exit(3);
        fatto += n;
    }
}

[[noreturn]] void manda(int fd, const Rapporto& r) {
    QByteArray b;
    QDataStream d(&b, QIODevice::WriteOnly);
    d << r;
    manda_byte(fd, b);
    std::_Exit(0);
}

// In the child: the other user who acts while it runs, asked once.
Altro* g_attore = nullptr;
Rapporto* g_rapporto = nullptr;

void fa_agire() {
    if (!g_attore || g_rapporto->atto_chiesto) return;
    g_rapporto->atto_chiesto = true;
    const Risposta r = g_attore->chiedi();
    if (!r.bene) g_rapporto->atto = QString::fromStdString(r.testo);
}

// The save's own write, with the other user acting first.
ssize_t scrivi_agendo(int fd, const void* b, size_t n) {
    fa_agire();
    return ::write(fd, b, n);
}

// A save as the program makes it while it runs: once, and again every
// quarter of a second while another run is saving, for a while.
bool salva_come_il_programma(Stato& s, QString* errore, Ostacolo* ostacolo) {
    const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        errore->clear();
        const bool fatto = salva_default(s, errore, ostacolo);
        if (fatto || *ostacolo != Ostacolo::occupato || std::chrono::steady_clock::now() >= fine) return fatto;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
}

// The other run of the same user, in the same folder: it starts, changes
// the first line of his address, and saves when told.
constexpr char kSecondaRiga[] = "Run B";

[[noreturn]] void seconda_run(int pronto, int via, int esito) {
    auto s = std::make_unique<Stato>();
    s->cartella_programma = QDir::currentPath();
    leggi_default(*s);
    s->dati_utente[0] = QString::fromLatin1(kSecondaRiga);
    char c = 0;
    if (::write(pronto, "b", 1) != 1 || ::read(via, &c, 1) != 1) std::_Exit(4);
    QString messaggio;
    Ostacolo ostacolo = Ostacolo::nessuno;
    const bool fatto = salva_come_il_programma(*s, &messaggio, &ostacolo);
    manda_testo(esito, fatto, messaggio.toStdString());
    std::_Exit(0);
}

// The named files beside the print's that look like its temporary file:
// seen, with the widest rights among them.
void guarda_temporanei(const QString& cartella, const QString& nome, Rapporto& rap) {
    DIR* d = ::opendir(QFile::encodeName(cartella).constData());
    if (!d) return;
    const QByteArray inizio = QFile::encodeName(QLatin1Char('.') + nome + QLatin1Char('.'));
    while (const struct dirent* e = ::readdir(d)) {
        const QByteArray n(e->d_name);
        if (!n.startsWith(inizio) || !n.contains(".print-")) continue;
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        rap.temporaneo_visto = true;
        rap.modo_temporaneo |= st.st_mode & 07777;
    }
    ::closedir(d);
}

struct Identita {
    QString casa;       // his home
    QString sessione;   // his session's runtime folder
};

// In a child: the home the account entry of the one who acts names, and the
// root of the users' runtime folders (where the row has none: no runtime
// folder of his lies there).
std::string g_casa_account;
void account_della_riga(const Identita& io) {
    g_casa_account = QFile::encodeName(io.casa).toStdString();
    dettaglio::casa_utente = [](uid_t) { return g_casa_account; };
    dettaglio::radice_sessioni =
        QFile::encodeName(QFileInfo(io.casa).path() + QStringLiteral("/run-user")).toStdString();
}

// In the child: the print or the start and save, as the one who acts, on
// the file system of the row.
[[noreturn]] void figlio(const Riga& r, const QString& radice, const Identita& io, int fd) {
    ::alarm(120);  // a step that waits for ever fails the row instead of the run
    Rapporto rap;
    g_rapporto = &rap;
    // The process as a login shell leaves it to the program (a file-size
    // limit, where the row has one), then the program's own set-up.
    std::signal(SIGXFSZ, SIG_DFL);
    if (r.terreno == Terreno::limite_dimensione) {
        const struct rlimit limite {kLimite, kLimite};
        if (::setrlimit(RLIMIT_FSIZE, &limite) != 0) {
            rap.preparazione = QStringLiteral("the file-size limit: ") + QString::fromLocal8Bit(std::strerror(errno));
            manda(fd, rap);
        }
    }
    prepara_processo();
    if (come_root()) {
        const std::vector<gid_t> gruppi = r.chi == Chi::root ? std::vector<gid_t>{} : std::vector<gid_t>{kSquadra};
        const gid_t g = gid_di(r.chi);
        const uid_t u = uid_di(r.chi);
        if (::setgroups(gruppi.size(), gruppi.data()) != 0 || ::setresgid(g, g, g) != 0 || ::setresuid(u, u, u) != 0) {
            rap.preparazione = QStringLiteral("the user's identity: ") + QString::fromLocal8Bit(std::strerror(errno));
            manda(fd, rap);
        }
    }
    // His session: his home, a folder of its own for runtime files; his
    // account names that home, and the runtime folders lie beside it.
    qputenv("HOME", QFile::encodeName(io.casa));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(io.sessione));
    account_della_riga(io);
    if (const auto chiamate = rifiuti(r.terreno); !chiamate.empty() && !fixture::rifiutaChiamate(chiamate)) {
        rap.senza_filtro = true;
        manda(fd, rap);
    }
    const QString cartella = radice + QLatin1Char('/') + cartella_scelta(r.cartella);
    if (r.scrittore == Scrittore::stampa) {
        fixture::appQt();
        ServiziRegistrati registrati;
        impostaServizi(&registrati);
        auto s = std::make_unique<Stato>();
        const QString scelto = cartella + QLatin1Char('/') + nome_scelto(r);
        const PaginaStampa scheda = fixture::pagina_scheda();
        const PaginaStampa pagina = [&](Superficie& sup, const CampiStampa& campi) {
            if (rap.disegnate++ == 0) {
                guarda_temporanei(cartella, nome_file(r), rap);
                fa_agire();
            }
            scheda(sup, campi);
        };
        const auto stampante = pdfcheck::stampante_pdf(scelto);
        rap.scritto = stampa_documento(*stampante, pagina, fixture::campi(), *s);
        QStringList detti;
        for (const ServiziRegistrati::Messaggio& m : registrati.messaggi) detti << m.testo;
        rap.messaggio = detti.join(QLatin1Char('\n'));
        impostaServizi(nullptr);
    } else {
        // The program's folder is its working folder, as its start takes it.
        if (::chdir(QFile::encodeName(cartella).constData()) != 0) {
            rap.preparazione = QStringLiteral("the working folder: ") + QString::fromLocal8Bit(std::strerror(errno));
            manda(fd, rap);
        }
        if (g_attore) dettaglio::scrivi_file = scrivi_agendo;
        auto s = std::make_unique<Stato>();
        s->cartella_programma = QDir::currentPath();
        rimuovi_salvataggi_interrotti(*s);
        int numero = 0;
        rap.letto = leggi_default(*s, nullptr, nullptr, &numero);
        rap.numero = numero;
        s->lingua = 4;
        // The other run, started beside this one, saves at the same moment.
        int pronto[2] = {-1, -1}, via[2] = {-1, -1}, esito_b[2] = {-1, -1};
        pid_t b = -1;
        if (r.atto == Atto::due_salvataggi || r.atto == Atto::due_salvataggi_posa) {
            if (::pipe2(pronto, O_CLOEXEC) != 0 || ::pipe2(via, O_CLOEXEC) != 0 || ::pipe2(esito_b, O_CLOEXEC) != 0 ||
                (b = ::fork()) < 0) {
                rap.preparazione = QStringLiteral("the second run: ") + QString::fromLocal8Bit(std::strerror(errno));
                manda(fd, rap);
            }
            if (b == 0) {
                ::close(fd);
                seconda_run(pronto[1], via[0], esito_b[1]);
            }
            ::close(pronto[1]);
            ::close(via[0]);
            ::close(esito_b[1]);
            char c = 0;
            if (::read(pronto[0], &c, 1) != 1 || ::write(via[1], "a", 1) != 1) {
                rap.preparazione = QStringLiteral("the second run did not start");
                manda(fd, rap);
            }
        }
        Ostacolo ostacolo = Ostacolo::nessuno;
        rap.scritto = salva_come_il_programma(*s, &rap.messaggio, &ostacolo);
        rap.ostacolo = static_cast<qint32>(ostacolo);
        if (b > 0) {
            const Risposta secondo = ricevi_testo(esito_b[0]);
            rap.secondo_scritto = secondo.bene;
            rap.secondo_messaggio = QString::fromStdString(secondo.testo);
            ::waitpid(b, nullptr, 0);
        }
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

// The umask of this process, which its children have: read by setting it
// back at once (the test process is a single thread).
mode_t maschera_del_test() {
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
}

// An ACL as getfacl writes it, short: "u::rw-,u:4444:rw-,..."; empty for none.
std::string acl_leggibile(const QByteArray& acl) {
    std::string t;
    for (qsizetype i = 4; i + 8 <= acl.size(); i += 8) {
        const auto parola = [&](qsizetype at, int byte) {
            std::uint32_t v = 0;
            for (int k = byte - 1; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(acl[at + k]);
            return v;
        };
        const std::uint32_t tag = parola(i, 2), perm = parola(i + 2, 2), id = parola(i + 4, 4);
        const char* nome = tag == ACL_USER_OBJ || tag == ACL_USER ? "u" : tag == ACL_GROUP_OBJ || tag == ACL_GROUP ? "g"
                           : tag == ACL_MASK                      ? "m"
                                                                  : "o";
        if (!t.empty()) t += ',';
        t += std::string(nome) + ':' + (tag == ACL_USER || tag == ACL_GROUP ? std::to_string(id) : "") + ':' +
             ((perm & ACL_READ) ? 'r' : '-') + ((perm & ACL_WRITE) ? 'w' : '-') + ((perm & ACL_EXECUTE) ? 'x' : '-');
    }
    return t;
}

// Takes out of dopo what a run left that the folder keeps from going (but
// file, the one written): each must be named in the message.
void togli_avanzi_detti(const QMap<QString, QByteArray>& prima, QMap<QString, QByteArray>& dopo, const QString& file,
                        const QString& messaggio) {
    const QStringList chiavi = dopo.keys();
    for (const QString& k : chiavi) {
        if (prima.contains(k) || k == file) continue;
        EXPECT_TRUE(messaggio.contains(QFileInfo(k).fileName()))
            << "left behind unsaid: " << k.toStdString() << "\nthe message: " << messaggio.toStdString();
        dopo.remove(k);
    }
}

// The inode of a picture's entry left out.
QByteArray senza_inode(const QByteArray& voce) {
    static const QRegularExpression inode(QStringLiteral(" #\\d*"));
    return QString::fromLatin1(voce).replace(inode, QStringLiteral(" #")).toLatin1();
}

// The size of the document the rows print, as a print to a file of the
// test's own makes it (once, in a child, as the rows print); 0 where it
// cannot be printed.
off_t dimensione_della_stampa() {
    static off_t misurata = -1;
    if (misurata >= 0) return misurata;
    misurata = 0;
    if (!QDir().mkpath(base_delle_righe())) return misurata;
    QTemporaryDir cartella(base_delle_righe() + QStringLiteral("/measure-XXXXXX"));
    const QString file = cartella.path() + QStringLiteral("/report.pdf");
    const pid_t pid = ::fork();
    if (pid == 0) {
        prepara_processo();
        fixture::appQt();
        ServiziRegistrati registrati;
        impostaServizi(&registrati);
        auto s = std::make_unique<Stato>();
        const auto stampante = pdfcheck::stampante_pdf(file);
        std::_Exit(stampa_documento(*stampante, fixture::pagina_scheda(), fixture::campi(), *s) ? 0 : 1);
    }
    int stato = 0;
    if (pid > 0 && ::waitpid(pid, &stato, 0) == pid && WIFEXITED(stato) && WEXITSTATUS(stato) == 0)
        misurata = static_cast<off_t>(QFileInfo(file).size());
    return misurata;
}

class Terreni : public ::testing::TestWithParam<Riga> {};

TEST_P(Terreni, EachRowHoldsItsOutcome) {
    const Riga& r = GetParam();
    const bool stampa = r.scrittore == Scrittore::stampa;
    if (!come_root() && serve_root(r))
        GTEST_SKIP() << "this row needs root: files and links of other users, a mount or a file's attributes";
    const CartellaRiga riga(nome_riga(r));
    ASSERT_EQ(riga.perche(), "");
    const QString base = riga.percorso();
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/tree")));
    const QString origine = base + QStringLiteral("/tree");
    QString radice = origine;
    const bool disco_pieno =
        r.terreno == Terreno::disco_pieno || r.terreno == Terreno::solo_aggiunta_senza_link_disco_pieno;
    if (disco_pieno) {
        // A disk of its own, which the row fills up.
        if (const std::string perche = monta_disco(origine); !perche.empty())
            GTEST_SKIP() << "no small disk can be mounted here: " << perche;
    }
    ASSERT_NO_FATAL_FAILURE(prepara(r, origine));
    const Identita io{base + QStringLiteral("/home"), base + QStringLiteral("/session")};
    ASSERT_NO_FATAL_FAILURE(fai_cartella(io.casa, r.chi, gid_di(r.chi), 0700));
    ASSERT_NO_FATAL_FAILURE(fai_cartella(io.sessione, r.chi, gid_di(r.chi), 0700));
    if (IsSkipped()) return;
    const QString cartella_nome = origine + QLatin1Char('/') + cartella_del_nome(r.cartella);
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
    if (r.terreno == Terreno::sola_lettura) {
        radice = base + QStringLiteral("/mount");
        ASSERT_TRUE(QDir().mkpath(radice));
        if (const std::string perche = monta_sola_lettura(origine, radice); !perche.empty())
            GTEST_SKIP() << "no read-only mount can be made here: " << perche;
    }
    // The mounts go once the child is done, or with the test.
    class Smonta {
    public:
        explicit Smonta(QStringList punti) : punti_(std::move(punti)) {}
        ~Smonta() { ora(); }
        void ora() {
            for (const QString& p : punti_) ::umount2(QFile::encodeName(p).constData(), MNT_DETACH);
            punti_.clear();
        }

    private:
        QStringList punti_;
    } smonta(radice != origine ? QStringList{radice} : QStringList{});
    if (r.terreno == Terreno::disco_pieno) {
        ASSERT_NO_FATAL_FAILURE(riempi(origine + QStringLiteral("/filler"), 4096));
    }
    if (r.terreno == Terreno::solo_aggiunta_senza_link_disco_pieno) {
        // Room for the file without a name, not for it a second time: the
        // disk fills up while it is written anew under its name.
        const off_t pagine = stampa ? (dimensione_della_stampa() + 4095) / 4096 + 1 : 1;
        ASSERT_GT(pagine, 0) << "the document could not be printed to measure it";
        ASSERT_NO_FATAL_FAILURE(riempi(origine + QStringLiteral("/filler"), pagine * 4096));
    }
    // The attributes that protect a file or its folder, set last.
    const QString protetto = r.terreno == Terreno::file_immutabile || r.terreno == Terreno::file_solo_aggiunta
                                 ? cartella_nome + QLatin1Char('/') + nome_file(r)
                                 : cartella_nome;
    const int protezione = r.terreno == Terreno::file_immutabile || r.terreno == Terreno::cartella_immutabile
                               ? FS_IMMUTABLE_FL
                           : r.terreno == Terreno::file_solo_aggiunta || r.terreno == Terreno::cartella_solo_aggiunta ||
                                   r.terreno == Terreno::solo_aggiunta_senza_nome ||
                                   r.terreno == Terreno::solo_aggiunta_senza_link_disco_pieno
                               ? FS_APPEND_FL
                               : 0;
    if (protezione != 0) {
        if (const std::string perche = attributi(protetto, protezione); !perche.empty())
            GTEST_SKIP() << "this file system keeps no such attribute here: " << perche;
    }

    // Another user who holds the lock file open since it was 0666, and its lock.
    const QString file_nome = cartella_nome + QLatin1Char('/') + nome_file(r);
    std::unique_ptr<BloccoAltrui> blocchi;
    if (r.atto == Atto::tiene_turni_0666) {
        const QString turni = cartella_nome + QLatin1Char('/') + kBlocco;
        blocchi = std::make_unique<BloccoAltrui>(QFile::encodeName(turni).constData(), BloccoAltrui::Tipo::scrittura,
                                                 uid_di(Chi::altro));
        ASSERT_TRUE(blocchi->preso()) << "the other user could not lock the lock file";
        // The user's saves have made it the writers' alone since.
        ASSERT_EQ(::chmod(QFile::encodeName(turni).constData(), 0600), 0);
    }
    const QMap<QString, QByteArray> prima = fixture::fotografia(origine);
    // Another user who reads the settings and holds a read lock on them.
    std::unique_ptr<BloccoAltrui> lettura;
    if (r.atto == Atto::legge_bloccando || posa_al_blocco(r.atto)) {
        lettura = std::make_unique<BloccoAltrui>(QFile::encodeName(file_nome).constData(), BloccoAltrui::Tipo::lettura,
                                                 uid_di(Chi::altro));
        ASSERT_TRUE(lettura->preso()) << "the other user could not take his read lock";
    }
    // Another user who keeps the old file open, and reads it at the end.
    std::unique_ptr<Altro> custode;
    if (r.atto == Atto::tiene_aperto) {
        auto aperto = std::make_shared<int>(-1);
        const QByteArray f = QFile::encodeName(file_nome);
        custode = std::make_unique<Altro>(
            Chi::altro,
            [aperto, f] {
                *aperto = ::open(f.constData(), O_RDONLY | O_CLOEXEC);
                return esito(*aperto >= 0, "open");
            },
            [aperto] {
                std::string letto(1 << 20, '\0');
                const ssize_t n = ::pread(*aperto, letto.data(), letto.size(), 0);
                if (n < 0) return esito(false, "read");
                letto.resize(static_cast<std::size_t>(n));
                return Risposta{true, letto};
            });
        ASSERT_TRUE(custode->pronto().bene) << custode->pronto().testo;
    }
    // Another user who acts while it runs.
    std::unique_ptr<Altro> attore;
    if (durante(r.atto)) {
        const Atto atto = r.atto;
        const QString nome = nome_file(r);
        attore = std::make_unique<Altro>(Chi::altro, Altro::Passo{},
                                         [=] { return agisci(atto, origine, cartella_nome, nome); });
        ASSERT_TRUE(attore->pronto().bene) << attore->pronto().testo;
        g_attore = attore.get();
    }

    int via[2];
    ASSERT_EQ(::pipe2(via, O_CLOEXEC), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(via[0]);
        figlio(r, radice, io, via[1]);
    }
    g_attore = nullptr;
    if (attore) attore->lascia();
    ::close(via[1]);
    const QByteArray letti = fino_alla_fine(via[0]);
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
    lettura.reset();
    blocchi.reset();
    smonta.ora();
    const Risposta letto_dall_altro = custode ? custode->chiedi() : Risposta{};
    custode.reset();
    attore.reset();
    if (protezione != 0) (void)attributi(protetto, protezione, true);
    QMap<QString, QByteArray> dopo = fixture::fotografia(origine);

    const Atteso a = atteso(r, radice, maschera_del_test());
    const std::string messaggio = rap.messaggio.toStdString();
    if (durante(r.atto)) {
        EXPECT_TRUE(rap.atto_chiesto) << "the run never came to the moment the other user acts";
        EXPECT_EQ(rap.atto.toStdString(), "") << "the other user could not act";
    }
    if (!stampa) {
        if (a.letto == false) {
            EXPECT_FALSE(rap.letto) << "the start read the settings where the save may not write them";
            EXPECT_EQ(rap.numero, EACCES) << std::strerror(rap.numero);
        } else if (a.letto == true) {
            EXPECT_TRUE(rap.letto) << "the start did not read the settings: " << std::strerror(rap.numero);
        }
    }
    // The print's temporary file, where it has a name while the document is
    // written, is no one else's to read.
    if (rap.temporaneo_visto) {
        EXPECT_EQ(rap.modo_temporaneo & 077, 0u) << "the named temporary file has the mode " << std::oct
                                                  << rap.modo_temporaneo;
    }
    // What another user held open is what the file held before.
    if (r.atto == Atto::tiene_aperto) {
        EXPECT_TRUE(letto_dall_altro.bene) << letto_dall_altro.testo;
        EXPECT_EQ(QByteArray::fromStdString(letto_dall_altro.testo), contenuto_vecchio(r))
            << "the other user's open file took the new content";
    }
    QSet<QString> altrui;
    QMap<QString, QByteArray> atteso_prima = dopo_l_atto(r, origine, prima, altrui);
    for (const QString& k : altrui)
        if (dopo.contains(k)) dopo[k] = senza_inode(dopo[k]);

    if (!a.scritto) {
        EXPECT_FALSE(rap.scritto) << "written, where it must be refused";
        EXPECT_FALSE(rap.messaggio.isEmpty());
        for (const QString& pezzo : a.nel_messaggio)
            EXPECT_TRUE(rap.messaggio.contains(pezzo))
                << "the message: " << messaggio << "\nlacks: " << pezzo.toStdString();
        if (a.ostacolo) {
            EXPECT_EQ(nome_ostacolo(rap.ostacolo), std::string(nome_ostacolo(static_cast<qint32>(*a.ostacolo))));
        }
        if (stampa && a.prima_del_disegno) {
            EXPECT_EQ(rap.disegnate, 0) << "refused only after a page was drawn";
        }
        for (const QString& pezzo : a.non_nel_messaggio)
            EXPECT_FALSE(rap.messaggio.contains(pezzo)) << "the message: " << messaggio << "\nsays: " << pezzo.toStdString();
        if (!a.avanzo_vuoto.isEmpty()) {
            const QFileInfo avanzo(origine + QLatin1Char('/') + a.avanzo_vuoto);
            EXPECT_TRUE(avanzo.exists() && avanzo.size() == 0)
                << a.avanzo_vuoto.toStdString() << ": " << (avanzo.exists() ? avanzo.size() : -1) << " bytes";
        }
        if (a.avanzo_detto) togli_avanzi_detti(atteso_prima, dopo, QString(), rap.messaggio);
        EXPECT_EQ(differenze(atteso_prima, dopo), "") << "changed, where nothing may change";
        return;
    }
    EXPECT_TRUE(rap.scritto) << "refused: " << messaggio
                             << (stampa ? std::string() : std::string(" (") + nome_ostacolo(rap.ostacolo) + ")");
    if (!rap.scritto) return;
    if (a.avanzo_detto) {
        togli_avanzi_detti(atteso_prima, dopo, a.file, rap.messaggio);
    } else {
        EXPECT_TRUE(rap.messaggio.isEmpty()) << messaggio;
    }
    const QString file = origine + QLatin1Char('/') + a.file;
    const QByteArray fn = QFile::encodeName(file);
    struct stat st {};
    ASSERT_EQ(::lstat(fn.constData(), &st), 0) << a.file.toStdString() << ": " << std::strerror(errno);
    ASSERT_TRUE(S_ISREG(st.st_mode)) << a.file.toStdString() << " is no regular file: mode " << std::oct << st.st_mode;
    EXPECT_EQ(st.st_nlink, 1u) << "the new file has other names";
    if (stampa) {
        // A whole PDF of the data sheet page with the user's fields.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        EXPECT_TRUE(b.startsWith("%PDF-") && b.trimmed().endsWith("%%EOF")) << "no whole PDF";
        std::string perche;
        const QString testo = testo_pdf(file, &perche);
        EXPECT_EQ(perche, "");
        // The fan the page shows and the customer typed in the print dialog.
        for (const QString& detto : {QStringLiteral("CBR 400 S"), QStringLiteral("ACME Fans")})
            EXPECT_TRUE(testo.contains(detto)) << "the document lacks " << detto.toStdString();
    } else {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        EXPECT_EQ(b.size(), 900);
        EXPECT_EQ(b.left(2), QByteArray("\x04\x00", 2)) << "not the settings saved";
        if (r.atto == Atto::due_salvataggi || r.atto == Atto::due_salvataggi_posa) {
            EXPECT_TRUE(rap.secondo_scritto) << "the second run's save: " << rap.secondo_messaggio.toStdString();
            EXPECT_EQ(b.mid(2, 5), QByteArray(kSecondaRiga)) << "the second run's change was lost";
        }
    }
    EXPECT_EQ(st.st_uid, a.diritti.uid);
    EXPECT_EQ(st.st_gid, a.diritti.gid);
    const QByteArray acl = fixture::acl_di(file);
    if (a.al_piu) {
        EXPECT_EQ(st.st_mode & 07777 & ~a.diritti.modo, 0u)
            << "rights beyond " << std::oct << a.diritti.modo << ": " << (st.st_mode & 07777);
        if (!acl.isEmpty()) {
            EXPECT_EQ(acl_leggibile(acl), acl_leggibile(a.diritti.acl));
        }
    } else {
        EXPECT_EQ(st.st_mode & 07777, a.diritti.modo)
            << std::oct << "mode " << (st.st_mode & 07777) << ", not " << a.diritti.modo;
        EXPECT_EQ(acl_leggibile(acl), acl_leggibile(a.diritti.acl));
    }
    // Nothing else changed: no link, no other file, nothing left behind.
    EXPECT_TRUE(dopo.remove(a.file) == 1);
    atteso_prima.remove(a.file);
    EXPECT_EQ(differenze(atteso_prima, dopo), "") << "changed besides " << a.file.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Righe, Terreni, ::testing::ValuesIn(righe()),
                         [](const ::testing::TestParamInfo<Riga>& info) { return nome_riga(info.param); });

// ---- two saves without turns ------------------------------------------------
//
// Where two saves of one settings file take no turns with each other, a save
// whose file took the file's place has saved, whatever another save does a
// moment later: neither run reports a failure that did not happen. The
// grounds without turns between two runs: the user's two runs where his
// account gives him no private place (no runtime folder, his home open to
// others); the user and another user on a team's file (who share the
// file's lock, but no private place); the user's two runs, each with a home
// of its own, of which one reaches the program folder through a mirror
// (bindfs, whose locks stay on the mirror, as on a network folder mounted
// without locks) and the other as it is, run A or run B through the mirror;
// and the user's two runs, each with a home of its own, on the program
// folder as it is, which share the settings file's lock alone: between run
// A's last look at the name and its rename (after A closed the file, as it
// must before the rename) B's whole save may land, and A's rename then
// takes B's change back. The moments: run B's whole save lands right after run A's
// rename, before A looks at what it moved, or right before that rename (A
// is stopped at that system call, as a debugger stops a program); or both
// save at a machine's pace, many times over. A file is there, or run A puts
// the first file of the folder in place on a file system without hard links
// (by a rename that replaces nothing; the user's own runs, a first file
// being his alone to write). What each row expects is written by
// hand: both runs say they saved and name no failure; the file is whole, in
// the language saved, with run A's change, and with run B's too where B
// read A's file (B after A's rename); nothing is left in the folder.

enum class SenzaTurni { nessun_posto, due_utenti, specchio_per_a, specchio_per_b, case_proprie };
enum class Quando { dopo_la_rinomina, prima_della_rinomina, nel_varco, insieme };

struct RigaSenzaTurni {
    SenzaTurni senza;
    Quando quando;
    bool primo = false;  // run A puts the first file in place, on a file system without hard links
};

std::string nome_riga(const RigaSenzaTurni& r) {
    const char* senza = r.senza == SenzaTurni::nessun_posto     ? "NoPlaceOfHis"
                        : r.senza == SenzaTurni::due_utenti     ? "TwoUsersOnATeamsFile"
                        : r.senza == SenzaTurni::specchio_per_a ? "HomesOfTheirOwnAThroughAMirror"
                        : r.senza == SenzaTurni::specchio_per_b ? "HomesOfTheirOwnBThroughAMirror"
                                                                : "HomesOfTheirOwnSharingTheFilesLockAlone";
    const char* quando = r.quando == Quando::dopo_la_rinomina       ? "BSavesRightAfterARenames"
                         : r.quando == Quando::prima_della_rinomina ? "BSavesRightBeforeARenames"
                         : r.quando == Quando::nel_varco            ? "BReadsRightBeforeARenamesAndWritesAfter"
                                                                    : "BothSaveAtAMachinesPace";
    return std::string("NoTurns_") + senza + "_" + quando + (r.primo ? "_FirstFileWithoutHardLinks" : "");
}
void PrintTo(const RigaSenzaTurni& r, std::ostream* os) { *os << nome_riga(r); }

std::vector<RigaSenzaTurni> righe_senza_turni() {
    std::vector<RigaSenzaTurni> r;
    for (const SenzaTurni s : {SenzaTurni::nessun_posto, SenzaTurni::due_utenti, SenzaTurni::specchio_per_a,
                               SenzaTurni::specchio_per_b, SenzaTurni::case_proprie}) {
        for (const Quando q : {Quando::dopo_la_rinomina, Quando::prima_della_rinomina})
            for (const bool primo : {false, true})
                // A first file is the user's alone to write (0644 less his
                // umask), not his team's; a mirror of bindfs's, where there
                // are no hard links, writes it under its name, not by a rename.
                if (!primo || s == SenzaTurni::nessun_posto || s == SenzaTurni::specchio_per_b)
                    r.push_back({s, q, primo});
        // B takes the file's lock in the moment between A's closing of the
        // file and its rename, and writes once A has renamed: it finds the
        // name leading to A's file before its own rename, and starts over.
        // Between two users B does not start over on A's file, which is not
        // his: his rename takes A's change back, as where they take no turns.
        if (s == SenzaTurni::nessun_posto || s == SenzaTurni::case_proprie || s == SenzaTurni::due_utenti)
            r.push_back({s, Quando::nel_varco});
        r.push_back({s, Quando::insieme});
    }
    return r;
}

// The saves of each run at a machine's pace.
constexpr int kGiriSenzaTurni = 100;

// A run of a row: who, his home (his account names it; no runtime folder of
// his is there), the folder it starts in, whether it is run A.
struct Corsa {
    Chi chi;
    QString casa;
    QString cartella;
    bool a;
    bool senza_link = false;  // the file system makes no hard links
    int giri = 1;
    int via = -1;  // a pipe whose end starts the saves (-1: at once)
    int via_scrittura = -1;  // its other end, which the run does not hold
    int scrivendo = -1;  // a pipe told when the first save writes its file (-1: none)
    int riprendi = -1;   // a pipe whose end that write then waits for
};

// The pipes of a run's first write, which waits.
int g_scrivendo = -1, g_riprendi = -1;
ssize_t scrivi_dopo_il_via(int fd, const void* b, size_t n) {
    if (g_scrivendo >= 0) {
        char c = 'w';
        (void)!::write(std::exchange(g_scrivendo, -1), &c, 1);
        (void)!::read(g_riprendi, &c, 1);
    }
    return ::write(fd, b, n);
}

// In a child: the run starts, changes its setting (A the branch office, B
// the first line of the address; each round another value where it saves
// many times), saves as the program does, and tells on esito how many of
// its saves failed, with the first failure's reason.
[[noreturn]] void corsa(const Corsa& c, int esito) {
    ::alarm(120);
    prepara_processo();
    if (come_root()) {
        const gid_t gruppi[] = {kSquadra};
        const gid_t g = gid_di(c.chi);
        const uid_t u = uid_di(c.chi);
        if (::setgroups(1, gruppi) != 0 || ::setresgid(g, g, g) != 0 || ::setresuid(u, u, u) != 0) std::_Exit(70);
    }
    // Users who share a team's files make theirs for the team.
    ::umask(002);
    account_della_riga(Identita{c.casa, {}});
    if (::chdir(QFile::encodeName(c.cartella).constData()) != 0) std::_Exit(71);
    if (c.senza_link && !fixture::rifiutaChiamate(fixture::senzaLink())) std::_Exit(72);
    if (c.scrivendo >= 0) {
        g_scrivendo = c.scrivendo;
        g_riprendi = c.riprendi;
        dettaglio::scrivi_file = scrivi_dopo_il_via;
    }
    auto s = std::make_unique<Stato>();
    s->cartella_programma = QDir::currentPath();
    leggi_default(*s);
    s->lingua = 4;
    char c_via = 0;
    if (c.via >= 0 && ::read(c.via, &c_via, 1) != 0) std::_Exit(73);
    int falliti = 0;
    QString primo_motivo;
    for (int g = 0; g < c.giri; ++g) {
        if (c.a)
            s->sede_scelta = static_cast<std::int16_t>(c.giri == 1 ? 7 : g % 12);
        else
            s->dati_utente[0] = c.giri == 1 ? QString::fromLatin1(kSecondaRiga) : QStringLiteral("round %1").arg(g);
        QString messaggio;
        Ostacolo ostacolo = Ostacolo::nessuno;
        if (!salva_come_il_programma(*s, &messaggio, &ostacolo) || !messaggio.isEmpty()) {
            if (falliti++ == 0) primo_motivo = messaggio.isEmpty() ? QStringLiteral("(no reason)") : messaggio;
        }
    }
    manda_testo(esito, falliti == 0, std::to_string(falliti) + " of " + std::to_string(c.giri) +
                                         " saves failed: " + primo_motivo.toStdString());
    std::_Exit(0);
}

// Forks a run; its end of the answer's pipe in *esito. -1 where it cannot.
pid_t avvia_corsa(const Corsa& c, int* esito) {
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tubo[0]);
        if (c.via_scrittura >= 0) ::close(c.via_scrittura);
        corsa(c, tubo[1]);
    }
    ::close(tubo[1]);
    *esito = tubo[0];
    return pid;
}

Risposta fine_corsa(pid_t pid, int esito) {
    Risposta r = ricevi_testo(esito);
    ::close(esito);
    int stato = 0;
    if (pid > 0 && ::waitpid(pid, &stato, 0) == pid && !(WIFEXITED(stato) && WEXITSTATUS(stato) == 0)) {
        r.bene = false;
        r.testo = "the run did not end well: " + std::string(WIFSIGNALED(stato) ? "signal " : "exit ") +
                  std::to_string(WIFSIGNALED(stato) ? WTERMSIG(stato) : WEXITSTATUS(stato));
    }
    return r;
}

class TerreniSenzaTurni : public ::testing::TestWithParam<RigaSenzaTurni> {};

TEST_P(TerreniSenzaTurni, NeitherRunReportsAFailureThatDidNotHappen) {
    const RigaSenzaTurni& r = GetParam();
    if (!come_root() && r.senza != SenzaTurni::nessun_posto && r.senza != SenzaTurni::case_proprie)
        GTEST_SKIP() << "this row needs root: another user, or a mirror to mount";
    const CartellaRiga riga(nome_riga(r));
    ASSERT_EQ(riga.perche(), "");
    const QString base = riga.percorso();

    // The program folder with the settings file: the user's own, or a
    // team's (set-group-ID, the file the team's to write); the homes.
    const bool squadra = r.senza == SenzaTurni::due_utenti;
    const QString programma = base + QStringLiteral("/tree");
    const gid_t gu = gid_di(Chi::utente);
    if (squadra) {
        ASSERT_NO_FATAL_FAILURE(fai_cartella(programma, Chi::root, kSquadra, 02775));
    } else {
        ASSERT_NO_FATAL_FAILURE(fai_cartella(programma, Chi::utente, gu, 0755));
    }
    const QString file = programma + QStringLiteral("/orv_def.ini");
    if (!r.primo) {
        ASSERT_NO_FATAL_FAILURE(fai_file(file, contenuto_vecchio(Riga{Scrittore::impostazioni, {}, {}, {}, {}}),
                                         Chi::utente, squadra ? kSquadra : gu, squadra ? 0664 : 0644));
    }
    const QString casa_utente = base + QStringLiteral("/home-user"), casa_altro = base + QStringLiteral("/home-other");
    const QString casa_b = base + QStringLiteral("/home-user-b");
    ASSERT_NO_FATAL_FAILURE(
        fai_cartella(casa_utente, Chi::utente, gu, r.senza == SenzaTurni::nessun_posto ? 0777 : 0700));
    // The homes of his two runs, where each has one of its own.
    const bool case_proprie = r.senza == SenzaTurni::specchio_per_a || r.senza == SenzaTurni::specchio_per_b ||
                              r.senza == SenzaTurni::case_proprie;
    if (case_proprie) {
        ASSERT_NO_FATAL_FAILURE(fai_cartella(casa_b, Chi::utente, gu, 0700));
    }
    if (squadra) {
        ASSERT_NO_FATAL_FAILURE(fai_cartella(casa_altro, Chi::altro, gid_di(Chi::altro), 0700));
    }
    // The mirror of the program folder.
    QString specchio = programma;
    if (r.senza == SenzaTurni::specchio_per_a || r.senza == SenzaTurni::specchio_per_b) {
        specchio = base + QStringLiteral("/mount");
        ASSERT_TRUE(QDir().mkpath(specchio));
        const QString bindfs = QStandardPaths::findExecutable(QStringLiteral("bindfs"));
        if (bindfs.isEmpty() || ::access("/dev/fuse", R_OK | W_OK) != 0)
            GTEST_SKIP() << "no mirror can be mounted here: " << (bindfs.isEmpty() ? "no bindfs" : "no /dev/fuse");
        if (const std::string perche = esegui(bindfs, {QFile::encodeName(programma), QFile::encodeName(specchio)});
            !perche.empty())
            GTEST_SKIP() << "no mirror can be mounted here: bindfs says " << perche;
    }
    const Corsa a{Chi::utente, casa_utente, r.senza == SenzaTurni::specchio_per_a ? specchio : programma, true,
                  r.primo};
    const Corsa b{squadra ? Chi::altro : Chi::utente, squadra ? casa_altro : case_proprie ? casa_b : casa_utente,
                  r.senza == SenzaTurni::specchio_per_b ? specchio : programma, false};

    Risposta da_a, da_b;
    if (r.quando == Quando::insieme) {
        // Both start when the pipe closes, and save kGiriSenzaTurni times.
        int via[2];
        ASSERT_EQ(::pipe2(via, O_CLOEXEC), 0);
        Corsa ca = a, cb = b;
        ca.giri = cb.giri = kGiriSenzaTurni;
        ca.via = cb.via = via[0];
        ca.via_scrittura = cb.via_scrittura = via[1];
        int esito_a = -1, esito_b = -1;
        const pid_t pa = avvia_corsa(ca, &esito_a);
        const pid_t pb = avvia_corsa(cb, &esito_b);
        ::close(via[0]);
        ::close(via[1]);
        ASSERT_GT(pa, 0);
        ASSERT_GT(pb, 0);
        da_a = fine_corsa(pa, esito_a);
        da_b = fine_corsa(pb, esito_b);
    } else if (r.quando == Quando::nel_varco) {
        // Run A, stopped at its rename (its file closed, the name looked
        // at): B starts, reads A's old file, takes the file's lock and stops
        // at its write; A renames; then B goes on.
        int tubo_a[2];
        ASSERT_EQ(::pipe2(tubo_a, O_CLOEXEC), 0);
        // B's pipes, made once A runs: only B and this process hold them,
        // so a B that ends before its write is seen to.
        int scrivendo[2] = {-1, -1}, riprendi[2] = {-1, -1};
        Corsa cb = b;
        pid_t pb = -1;
        int esito_b = -1;
        bool b_scrive = false;
        const int uscita = fixture::fermato_alle_chiamate(
            [&]() -> int {
                ::close(tubo_a[0]);
                corsa(a, tubo_a[1]);
            },
            [&](const fixture::Fermata& f) {
                if (!fixture::rinomina(f.numero)) return true;
                if (!f.uscita) {
                    if (pb < 0 && ::pipe2(scrivendo, O_CLOEXEC) == 0 && ::pipe2(riprendi, O_CLOEXEC) == 0) {
                        cb.scrivendo = scrivendo[1];
                        cb.riprendi = riprendi[0];
                        pb = avvia_corsa(cb, &esito_b);
                        ::close(std::exchange(scrivendo[1], -1));
                        ::close(std::exchange(riprendi[0], -1));
                        char c = 0;
                        b_scrive = pb > 0 && ::read(scrivendo[0], &c, 1) == 1;
                    }
                    return true;
                }
                if (b_scrive) (void)!::write(riprendi[1], "g", 1);
                return false;
            });
        ::close(tubo_a[1]);
        da_a = ricevi_testo(tubo_a[0]);
        ::close(tubo_a[0]);
        if (pb > 0) da_b = fine_corsa(pb, esito_b);
        for (const int fd : {scrivendo[0], riprendi[1]})
            if (fd >= 0) ::close(fd);
        EXPECT_EQ(uscita, 0) << "run A did not end well";
        ASSERT_TRUE(b_scrive) << "run B never came to its write";
    } else {
        // Run A, stopped at its rename: B saves whole right then.
        int tubo_a[2];
        ASSERT_EQ(::pipe2(tubo_a, O_CLOEXEC), 0);
        const bool prima = r.quando == Quando::prima_della_rinomina;
        bool b_salvato = false;
        const int uscita = fixture::fermato_alle_chiamate(
            [&]() -> int {
                ::close(tubo_a[0]);
                corsa(a, tubo_a[1]);
            },
            [&](const fixture::Fermata& f) {
                if (!fixture::rinomina(f.numero) || f.uscita != !prima || (f.uscita && f.esito != 0)) return true;
                int esito_b = -1;
                const pid_t pb = avvia_corsa(b, &esito_b);
                if (pb > 0) da_b = fine_corsa(pb, esito_b);
                b_salvato = pb > 0;
                return false;
            });
        ::close(tubo_a[1]);
        da_a = ricevi_testo(tubo_a[0]);
        ::close(tubo_a[0]);
        EXPECT_EQ(uscita, 0) << "run A did not end well";
        ASSERT_TRUE(b_salvato) << "run A never came to its rename";
    }
    // A file replaced while a run held it open through the mirror lies aside
    // under the mirror's hidden name until that run's last close reaches the
    // mirror, a moment after the run ended: waited for, ten seconds at most.
    for (int i = 0; i < 200 && specchio != programma &&
                    !QDir(programma).entryList({QStringLiteral(".fuse_hidden*")}, QDir::Files | QDir::Hidden).isEmpty();
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::umount2(QFile::encodeName(specchio).constData(), MNT_DETACH);

    // Both saved, and say nothing else.
    EXPECT_TRUE(da_a.bene) << "run A: " << da_a.testo;
    EXPECT_TRUE(da_b.bene) << "run B: " << da_b.testo;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const QByteArray dentro = f.readAll();
    ASSERT_EQ(dentro.size(), 900) << "the settings file is not whole";
    EXPECT_EQ(dentro.left(2), QByteArray("\x04\x00", 2)) << "not the language saved";
    const bool b_riprende = r.quando == Quando::nel_varco && !squadra;
    if (r.quando != Quando::insieme && (r.quando != Quando::nel_varco || b_riprende)) {
        EXPECT_EQ(static_cast<int>(dentro[802]), 7) << "run A's change is not there";
        if (r.quando == Quando::dopo_la_rinomina || r.quando == Quando::nel_varco) {
            EXPECT_EQ(dentro.mid(2, 5), QByteArray(kSecondaRiga)) << "run B, which read A's file, lost its change";
        }
    }
    if (r.quando == Quando::nel_varco && !b_riprende) {
        // The other user's file holds what he read and changed.
        EXPECT_EQ(dentro.mid(2, 5), QByteArray(kSecondaRiga)) << "run B's change is not there";
        EXPECT_NE(static_cast<int>(dentro[802]), 7) << "run B's rename did not come last";
    }
    // Nothing else in the folder: no temporary file of either run.
    const QStringList voci =
        QDir(programma).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_EQ(voci, QStringList{QStringLiteral("orv_def.ini")}) << voci.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Righe, TerreniSenzaTurni, ::testing::ValuesIn(righe_senza_turni()),
                         [](const ::testing::TestParamInfo<RigaSenzaTurni>& info) { return nome_riga(info.param); });

// ---- the turns of the user's runs -------------------------------------------
//
// Two runs of the user save the settings file at the same moment, each with
// an environment of its own (XDG_RUNTIME_DIR his, unset, another user's,
// open to others, named through his link; TMPDIR his, shared with and
// without the sticky bit; HOME unset or another's), on the ground his
// account gives (his runtime folder or none, his home closed or open to
// others, his home open to a group that has nobody else or somebody else),
// each seeing the places of the turns as it may (the runtime folder of
// another computer or of a sandbox, or none; the runtime folder made,
// removed, opened or closed while a save holds its turn, or full; no
// account entry or a read-only home in a container or a sandbox), with
// what the user himself left in his private places (his folder open to
// others, his pipe, folder, link or file at a lock's name), while another
// user makes something at the place of the turns (his folder 0700 or 0777,
// his link, a file, a FIFO), before the runs or while a save holds its turn,
// and at the name earlier versions took in a shared TMPDIR. Run A, while it
// writes, has run B try its save once, then tells it to go on as the program
// does. What each row expects is written by hand from the ground: each run
// takes its turns in the home's place where it can have it, which every run
// of the user sees, and in the runtime folder's it sees; two runs that share
// a place take turns (B's try finds A's turn held, and no change is lost);
// a run that cannot have the home's place is told why, once, naming the
// place, and where it took its turns; both saves always land. Nobody else
// could make a place; what the user left at a lock's name lies aside, whole;
// in every row what another user left stays as he left it with nothing of
// the user's in it, and the run's environment's folders stay empty. The rows
// need root: the user and the other user are uids of their own.

enum class Xdg { suo, assente, altrui, aperto, via_link };
enum class Tmp { suo_a, suo_b, condiviso_sticky, condiviso };
enum class Casa { account, assente, altrui };

struct Ambiente {
    Xdg xdg = Xdg::suo;
    Tmp tmp = Tmp::suo_a;
    Casa casa = Casa::account;
};

// What the account gives: his runtime folder (his alone, open to others,
// another user's, none) and his home (his alone, open to others, sticky).
enum class Sede {
    runtime_suo,
    nessun_runtime,
    runtime_aperto,
    runtime_altrui,
    casa_aperta,
    casa_sticky,
    runtime_suo_casa_aperta
};

// What another user makes, and where: at the place the turns would take in
// the account's ground (the private name in the runtime folder or the
// home), or at the name earlier versions took in the shared TMPDIR.
enum class Posa { niente, cartella_0700, cartella_0777, link, file, fifo };
enum class Dove { posto, vecchio_tmp };

// How each run sees the places: both alike; B on another computer that
// shares the home and the program folder (a runtime folders' root of its
// own) or in a sandbox (a runtime folder of its own mounted over his); the
// runtime folder made (the first login), removed (the last logout), opened
// to others or made his alone again while A holds its turn; its file system
// full; B with no account entry (a container), seeing A's runtime folder or
// one of its own; B with the home read-only (a sandbox). The ways to the
// program folder and the homes: B through a FUSE mirror of it (another
// device number, the locks on the mirror); B on another computer that
// shares the home and reaches the program folder through its own mount
// (another device number, the locks carried to the folder, as a network
// file system with locks does); B on another computer, or in a sandbox,
// with a home and a runtime folder of its own, sharing only the program
// folder (its own mount, the locks carried; or one whose locks stay on that
// computer); the home of both on a file server that stopped answering.
enum class Vista {
    stessa,
    altra_macchina,
    sandbox,
    appare,
    sparisce,
    aperta_durante,
    chiusa_durante,
    runtime_pieno,
    b_senza_account,
    b_senza_account_altra_macchina,
    b_casa_sola_lettura,
    specchio,
    altra_macchina_montaggio,
    altra_macchina_casa_propria,
    altra_macchina_casa_propria_senza_lock,
    sandbox_casa_propria,
    casa_ferma
};

// What the user himself left in his private places: his .soffil open to
// others (0755; 0777, where another user then left a file at a lock's name
// and still holds its lock); at the lock's name in his .soffil his pipe,
// folder, link or a file open to others; at the lock's name in his runtime
// folder's soffil his pipe or folder; a pipe at the lock's name in a .soffil
// he made immutable. His own files at the lock's name: his 0600 file with
// content, his empty 0600 file (as a lock file is). His .soffil 0755 that
// holds a lock file a killed run left, or his own file: a folder of his
// ("pub") that a former member of his home's group, who still has the group
// in his processes, renamed to .soffil.
enum class Lasciato {
    niente,
    soffil_0755,
    soffil_0777_file_altrui,
    fifo,
    cartella,
    link,
    file_0644,
    fifo_runtime,
    cartella_runtime,
    fifo_immutabile,
    file_0600,
    file_vuoto,
    soffil_0755_turno,
    soffil_0755_suoi_file
};

// His home made 0775 for its group, as the account database gives that
// group: nobody but him (his user private group), another user too, no such
// group; his alone, with an ACL entry for another user.
enum class Gruppo { nessuno, solo_suo, con_altri, sconosciuto, acl_altrui };

struct RigaTurni {
    Ambiente a, b;
    Sede sede;
    Posa posa = Posa::niente;
    Dove dove = Dove::posto;
    bool durante = false;  // while A holds its turn, in place of before the runs
    Vista vista = Vista::stessa;
    Lasciato lasciato = Lasciato::niente;
    Gruppo gruppo = Gruppo::nessuno;
};

const char* nome_di(Xdg x) {
    switch (x) {
    case Xdg::suo: return "XdgHis";
    case Xdg::assente: return "XdgUnset";
    case Xdg::altrui: return "XdgOthers";
    case Xdg::aperto: return "XdgOpen";
    case Xdg::via_link: return "XdgViaLink";
    }
    return "";
}
const char* nome_di(Tmp t) {
    switch (t) {
    case Tmp::suo_a: return "TmpHis";
    case Tmp::suo_b: return "TmpHisOther";
    case Tmp::condiviso_sticky: return "TmpSharedSticky";
    case Tmp::condiviso: return "TmpSharedNoSticky";
    }
    return "";
}
const char* nome_di(Casa c) {
    switch (c) {
    case Casa::account: return "";
    case Casa::assente: return "HomeUnset";
    case Casa::altrui: return "HomeOthers";
    }
    return "";
}
const char* nome_di(Sede s) {
    switch (s) {
    case Sede::runtime_suo: return "RuntimeFolderHis";
    case Sede::nessun_runtime: return "NoRuntimeFolder";
    case Sede::runtime_aperto: return "RuntimeFolderOpen";
    case Sede::runtime_altrui: return "RuntimeFolderOthers";
    case Sede::casa_aperta: return "NoRuntimeHomeOpen";
    case Sede::casa_sticky: return "NoRuntimeHomeSticky";
    case Sede::runtime_suo_casa_aperta: return "RuntimeFolderHisHomeOpen";
    }
    return "";
}
const char* nome_di(Posa p) {
    switch (p) {
    case Posa::niente: return "";
    case Posa::cartella_0700: return "HisFolder0700";
    case Posa::cartella_0777: return "HisFolder0777";
    case Posa::link: return "HisLink";
    case Posa::file: return "HisFile";
    case Posa::fifo: return "HisFifo";
    }
    return "";
}
const char* nome_di(Vista v) {
    switch (v) {
    case Vista::stessa: return "";
    case Vista::altra_macchina: return "_BOnAnotherComputerSharingTheHome";
    case Vista::sandbox: return "_BInASandboxWithARuntimeFolderOfItsOwn";
    case Vista::appare: return "_TheRuntimeFolderIsMadeWhileATakesItsTurn";
    case Vista::sparisce: return "_TheRuntimeFolderGoesWhileATakesItsTurn";
    case Vista::aperta_durante: return "_TheRuntimeFolderOpensWhileATakesItsTurn";
    case Vista::chiusa_durante: return "_TheRuntimeFolderClosesWhileATakesItsTurn";
    case Vista::runtime_pieno: return "_TheRuntimeFoldersFileSystemFull";
    case Vista::b_senza_account: return "_BWithoutAnAccountEntry";
    case Vista::b_senza_account_altra_macchina: return "_BWithoutAnAccountEntryOnAnotherComputer";
    case Vista::b_casa_sola_lettura: return "_BInASandboxWithTheHomeReadOnly";
    case Vista::specchio: return "_BThroughAFuseMirrorOfTheProgramFolder";
    case Vista::altra_macchina_montaggio: return "_BOnAnotherComputerSharingTheHomeItsMountOfTheProgramFolderOfAnotherDevice";
    case Vista::altra_macchina_casa_propria: return "_BOnAnotherComputerWithAHomeOfItsOwnSharingTheProgramFolderWithLocks";
    case Vista::altra_macchina_casa_propria_senza_lock:
        return "_BOnAnotherComputerWithAHomeOfItsOwnSharingTheProgramFolderWithoutLocks";
    case Vista::sandbox_casa_propria: return "_BInASandboxWithAHomeAndARuntimeFolderOfItsOwn";
    case Vista::casa_ferma: return "_TheHomesFileServerStoppedAnswering";
    }
    return "";
}
const char* nome_di(Lasciato l) {
    switch (l) {
    case Lasciato::niente: return "";
    case Lasciato::soffil_0755: return "_HisPrivateFolder0755";
    case Lasciato::soffil_0777_file_altrui: return "_HisPrivateFolder0777WithOthersLockedFileAtTheLockName";
    case Lasciato::fifo: return "_HisFifoAtTheLockName";
    case Lasciato::cartella: return "_HisFolderAtTheLockName";
    case Lasciato::link: return "_HisLinkAtTheLockName";
    case Lasciato::file_0644: return "_HisFile0644AtTheLockName";
    case Lasciato::fifo_runtime: return "_HisFifoAtTheLockNameInTheRuntimeFolder";
    case Lasciato::cartella_runtime: return "_HisFolderAtTheLockNameInTheRuntimeFolder";
    case Lasciato::fifo_immutabile: return "_HisFifoAtTheLockNameInHisImmutablePrivateFolder";
    case Lasciato::file_0600: return "_HisFile0600WithContentAtTheLockName";
    case Lasciato::file_vuoto: return "_HisEmptyFile0600AtTheLockName";
    case Lasciato::soffil_0755_turno: return "_HisPrivateFolder0755HoldingALockFileOfAKilledRun";
    case Lasciato::soffil_0755_suoi_file: return "_HisOwnFolder0755WithHisFileRenamedToThePrivateFoldersName";
    }
    return "";
}
const char* nome_di(Gruppo g) {
    switch (g) {
    case Gruppo::nessuno: return "";
    case Gruppo::solo_suo: return "_Home0775OfAGroupOfHisAlone";
    case Gruppo::con_altri: return "_Home0775OfAGroupWithAnotherUser";
    case Gruppo::sconosciuto: return "_Home0775OfAGroupTheDatabaseDoesNotKnow";
    case Gruppo::acl_altrui: return "_Home0775OfAGroupOfHisAloneWithAnAclEntryForAnother";
    }
    return "";
}

std::string nome_ambiente(const Ambiente& a) { return std::string(nome_di(a.xdg)) + nome_di(a.tmp) + nome_di(a.casa); }

std::string nome_riga(const RigaTurni& r) {
    std::string n = std::string("Turns_") + nome_di(r.sede) + "_A" + nome_ambiente(r.a) + "_B" + nome_ambiente(r.b);
    if (r.posa != Posa::niente)
        n += std::string("_Other") + (r.durante ? "Makes" : "Made") + nome_di(r.posa) +
             (r.dove == Dove::posto ? "AtThePlace" : "AtTheOldNameInTmp") + (r.durante ? "WhileATakesItsTurn" : "");
    return n + nome_di(r.vista) + nome_di(r.lasciato) + nome_di(r.gruppo);
}
void PrintTo(const RigaTurni& r, std::ostream* os) { *os << nome_riga(r); }

// The environments of two runs of the user; the ground of the account.
std::vector<RigaTurni> righe_turni() {
    std::vector<RigaTurni> r;
    const Ambiente desktop{Xdg::suo, Tmp::suo_a, Casa::account};
    const Ambiente ssh{Xdg::assente, Tmp::suo_a, Casa::account};
    const std::pair<Ambiente, Ambiente> coppie[] = {
        {desktop, desktop},
        {desktop, ssh},
        {desktop, {Xdg::altrui, Tmp::suo_a, Casa::account}},
        {desktop, {Xdg::aperto, Tmp::suo_a, Casa::account}},
        {desktop, {Xdg::via_link, Tmp::suo_a, Casa::account}},
        {ssh, {Xdg::assente, Tmp::suo_b, Casa::account}},
        {{Xdg::assente, Tmp::condiviso_sticky, Casa::account}, {Xdg::assente, Tmp::condiviso_sticky, Casa::assente}},
        {{Xdg::assente, Tmp::condiviso, Casa::account}, desktop},
        {desktop, {Xdg::suo, Tmp::suo_a, Casa::altrui}},
        {{Xdg::aperto, Tmp::condiviso, Casa::assente}, {Xdg::via_link, Tmp::condiviso_sticky, Casa::altrui}},
    };
    for (const Sede s : {Sede::runtime_suo, Sede::nessun_runtime})
        for (const auto& [a, b] : coppie) r.push_back({a, b, s});
    for (const Sede s : {Sede::runtime_aperto, Sede::runtime_altrui, Sede::casa_aperta, Sede::casa_sticky,
                         Sede::runtime_suo_casa_aperta})
        r.push_back({desktop, ssh, s});
    // Another user at the place, before the runs and while A holds its turn.
    for (const Sede s : {Sede::runtime_suo, Sede::nessun_runtime, Sede::runtime_aperto, Sede::casa_aperta,
                         Sede::casa_sticky})
        for (const bool durante : {false, true})
            for (const Posa p : {Posa::cartella_0700, Posa::cartella_0777, Posa::link, Posa::file, Posa::fifo})
                r.push_back({desktop, ssh, s, p, Dove::posto, durante});
    // ... and at the name earlier versions took in a shared TMPDIR.
    const Ambiente condiviso{Xdg::assente, Tmp::condiviso_sticky, Casa::account};
    for (const bool durante : {false, true})
        for (const Posa p : {Posa::cartella_0700, Posa::cartella_0777, Posa::link, Posa::file, Posa::fifo})
            r.push_back({condiviso, condiviso, Sede::nessun_runtime, p, Dove::vecchio_tmp, durante});
    // The places as each run sees them.
    const auto riga = [&](Sede s, Vista v, Lasciato l = Lasciato::niente, Gruppo g = Gruppo::nessuno) {
        r.push_back({desktop, ssh, s, Posa::niente, Dove::posto, false, v, l, g});
    };
    for (const Vista v : {Vista::altra_macchina, Vista::sandbox, Vista::b_senza_account,
                          Vista::b_senza_account_altra_macchina, Vista::b_casa_sola_lettura})
        for (const Sede s : {Sede::runtime_suo, Sede::nessun_runtime, Sede::runtime_suo_casa_aperta}) riga(s, v);
    riga(Sede::nessun_runtime, Vista::appare);
    riga(Sede::runtime_suo, Vista::sparisce);
    riga(Sede::runtime_suo, Vista::aperta_durante);
    riga(Sede::runtime_aperto, Vista::chiusa_durante);
    riga(Sede::runtime_suo, Vista::runtime_pieno);
    // What the user left in his private places.
    for (const Lasciato l : {Lasciato::soffil_0755, Lasciato::soffil_0777_file_altrui, Lasciato::fifo,
                             Lasciato::cartella, Lasciato::link, Lasciato::file_0644})
        riga(Sede::nessun_runtime, Vista::stessa, l);
    for (const Lasciato l : {Lasciato::fifo_runtime, Lasciato::cartella_runtime})
        riga(Sede::runtime_suo, Vista::stessa, l);
    for (const Sede s : {Sede::nessun_runtime, Sede::runtime_suo}) riga(s, Vista::stessa, Lasciato::fifo_immutabile);
    riga(Sede::runtime_suo, Vista::altra_macchina, Lasciato::fifo);
    for (const Lasciato l : {Lasciato::file_0600, Lasciato::file_vuoto, Lasciato::soffil_0755_turno,
                             Lasciato::soffil_0755_suoi_file})
        riga(Sede::nessun_runtime, Vista::stessa, l);
    riga(Sede::runtime_suo, Vista::stessa, Lasciato::soffil_0755_suoi_file);
    // The ways to the program folder and the homes.
    for (const Vista v : {Vista::specchio, Vista::altra_macchina_montaggio, Vista::altra_macchina_casa_propria,
                          Vista::altra_macchina_casa_propria_senza_lock, Vista::sandbox_casa_propria, Vista::casa_ferma})
        for (const Sede s : {Sede::runtime_suo, Sede::nessun_runtime}) riga(s, v);
    // His home open to his group.
    for (const Sede s : {Sede::nessun_runtime, Sede::runtime_suo})
        for (const Gruppo g : {Gruppo::solo_suo, Gruppo::con_altri, Gruppo::sconosciuto, Gruppo::acl_altrui})
            riga(s, Vista::stessa, Lasciato::niente, g);
    riga(Sede::runtime_suo, Vista::altra_macchina, Lasciato::niente, Gruppo::solo_suo);
    return r;
}

// The facts of each ground, written out. Whether a run can have the home's
// place: a home of his alone, or open only to a group that has nobody else
// and no ACL entry; no pipe at the lock's name that cannot go aside; an
// account entry and a home it may write (B in a container or a sandbox).
bool casa_di(const RigaTurni& r, bool b) {
    if (r.sede == Sede::casa_aperta || r.sede == Sede::casa_sticky || r.sede == Sede::runtime_suo_casa_aperta)
        return false;
    // A home that does not answer; a .soffil of his open to others that
    // holds what no run of his made (it is left as it is).
    if (r.vista == Vista::casa_ferma) return false;
    if (r.lasciato == Lasciato::soffil_0777_file_altrui || r.lasciato == Lasciato::soffil_0755_suoi_file) return false;
    if (r.gruppo != Gruppo::nessuno && r.gruppo != Gruppo::solo_suo) return false;
    if (r.lasciato == Lasciato::fifo_immutabile) return false;
    return !b || (r.vista != Vista::b_senza_account && r.vista != Vista::b_senza_account_altra_macchina &&
                  r.vista != Vista::b_casa_sola_lettura);
}
// The runtime folder's place where a run takes its turn as it saves: its
// path (empty: none), and which folder it is (the sandbox's lies at the same
// path as the host's).
struct Visto {
    QString percorso;
    QString quale;
};
Visto runtime_di(const RigaTurni& r, bool b) {
    const bool suo = r.sede == Sede::runtime_suo || r.sede == Sede::runtime_suo_casa_aperta;
    const Visto qui{QStringLiteral("run-user/4242/soffil"), QStringLiteral("host")};
    switch (r.vista) {
    case Vista::altra_macchina:
    case Vista::b_senza_account_altra_macchina:
    case Vista::altra_macchina_montaggio:
    case Vista::altra_macchina_casa_propria:
    case Vista::altra_macchina_casa_propria_senza_lock:
        if (!suo) return {};
        return b ? Visto{QStringLiteral("run-user-b/4242/soffil"), QStringLiteral("other computer")} : qui;
    case Vista::sandbox:
    case Vista::sandbox_casa_propria:
        if (b) return {qui.percorso, QStringLiteral("sandbox")};
        return suo ? qui : Visto{};
    case Vista::appare:
    case Vista::chiusa_durante: return b ? qui : Visto{};
    case Vista::sparisce:
    case Vista::aperta_durante: return b ? Visto{} : qui;
    case Vista::runtime_pieno: return {};
    default: return suo ? qui : Visto{};
    }
}
// Whether B has a home of its own (another folder at the account's path,
// or the home its computer's account names).
bool casa_propria(const RigaTurni& r) {
    return r.vista == Vista::altra_macchina_casa_propria || r.vista == Vista::altra_macchina_casa_propria_senza_lock ||
           r.vista == Vista::sandbox_casa_propria;
}
// Whether B reaches the program folder through a mount of its own: a FUSE
// mirror, or another computer's, whose locks reach the folder or not.
bool via_montaggio(const RigaTurni& r) {
    return r.vista == Vista::specchio || r.vista == Vista::altra_macchina_montaggio ||
           r.vista == Vista::altra_macchina_casa_propria || r.vista == Vista::altra_macchina_casa_propria_senza_lock;
}
bool montaggio_con_lock(const RigaTurni& r) {
    return r.vista == Vista::altra_macchina_montaggio || r.vista == Vista::altra_macchina_casa_propria;
}
// Whether the two runs take turns: in one private place at least (the
// home's, where both have the same one), or on the settings file's own
// lock, which both take wherever B's way to it carries B's lock to the file.
bool condividono(const RigaTurni& r) {
    const Visto a = runtime_di(r, false), b = runtime_di(r, true);
    const bool file = !via_montaggio(r) || montaggio_con_lock(r);
    return (casa_di(r, false) && casa_di(r, true) && !casa_propria(r)) ||
           (!a.quale.isEmpty() && a.quale == b.quale) || file;
}
// What a run that cannot have the home's place is told: the reason names
// this (blocco the lock file's name).
QString ragione(const RigaTurni& r, bool b, const QString& base, const QString& blocco) {
    const QString privata = base + QStringLiteral("/home-user/.soffil/");
    if (b && (r.vista == Vista::b_senza_account || r.vista == Vista::b_senza_account_altra_macchina))
        return QStringLiteral("getpwuid(4242)");
    if (r.sede == Sede::casa_aperta || r.sede == Sede::casa_sticky || r.sede == Sede::runtime_suo_casa_aperta ||
        r.gruppo != Gruppo::nessuno)
        return base + QStringLiteral("/home-user");
    if (r.vista == Vista::casa_ferma) return base + QStringLiteral("/home-user/.soffil does not answer");
    if (r.lasciato == Lasciato::soffil_0777_file_altrui) return privata.chopped(1) + QStringLiteral(" holds ") + blocco;
    if (r.lasciato == Lasciato::soffil_0755_suoi_file) return privata.chopped(1) + QStringLiteral(" holds notes.txt");
    if (r.lasciato == Lasciato::fifo_immutabile) return '"' + privata + blocco + QStringLiteral("\" is a named pipe");
    return privata + blocco + QStringLiteral(": ") + sistema(EROFS);  // B's home read-only
}
// Whether another user may make a name where the row has him make it (a
// folder that he may write: an open runtime folder or home, a sticky home,
// the shared TMPDIR).
bool altro_puo_posare(const RigaTurni& r) {
    if (r.dove == Dove::vecchio_tmp) return true;
    return r.sede == Sede::runtime_aperto || r.sede == Sede::casa_aperta || r.sede == Sede::casa_sticky;
}
QString dove_posa(const RigaTurni& r) {
    if (r.dove == Dove::vecchio_tmp) return QStringLiteral("tmp-shared-sticky/soffil-4242");
    return r.sede == Sede::runtime_suo || r.sede == Sede::runtime_aperto || r.sede == Sede::runtime_altrui
               ? QStringLiteral("run-user/4242/soffil")
               : QStringLiteral("home-user/.soffil");
}

// The lock file's name of the settings file in base/program: the file's
// name and its folder's inode, which every mount of the folder shows.
QString nome_blocco(const QString& base) {
    struct stat st {};
    if (::stat(QFile::encodeName(base + QStringLiteral("/program")).constData(), &st) != 0) return {};
    return QStringLiteral("orv_def.ini.%1.lock").arg(st.st_ino);
}

// A bindfs mirror of origine on punto, its daemon a child of this process
// (so that the row can stop it, as a file server that stops answering);
// with_lock: locks taken through the mirror reach the folder mirrored, as a
// network file system carries them to every computer (else they stay on
// the mirror, as on a mount without locks). Gone, daemon and mount, with
// the object. perche() says why it could not be made.
class Specchio {
public:
    Specchio(const QString& origine, const QString& punto, bool con_lock) : punto_(QFile::encodeName(punto)) {
        const QString bindfs = QStandardPaths::findExecutable(QStringLiteral("bindfs"));
        if (bindfs.isEmpty() || ::access("/dev/fuse", R_OK | W_OK) != 0) {
            perche_ = bindfs.isEmpty() ? "no bindfs" : "no /dev/fuse";
            return;
        }
        const QByteArray programma = QFile::encodeName(bindfs), da = QFile::encodeName(origine);
        std::vector<const char*> argv{programma.constData(), "-f"};
        if (con_lock) {
            argv.push_back("--multithreaded");
            argv.push_back("--enable-lock-forwarding");
        }
        argv.insert(argv.end(), {da.constData(), punto_.constData(), nullptr});
        struct stat prima {};
        ::stat(punto_.constData(), &prima);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int nulla = ::open("/dev/null", O_RDWR | O_CLOEXEC);
            ::dup2(nulla, STDOUT_FILENO);
            ::execv(argv[0], const_cast<char* const*>(argv.data()));
            std::_Exit(127);
        }
        for (int i = 0; i < 200; ++i) {
            struct stat ora {};
            if (::stat(punto_.constData(), &ora) == 0 && ora.st_dev != prima.st_dev) return;
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        perche_ = "bindfs did not mount " + punto_.toStdString();
    }
    ~Specchio() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGCONT);
        ::umount2(punto_.constData(), MNT_DETACH);
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    Specchio(const Specchio&) = delete;
    Specchio& operator=(const Specchio&) = delete;

    const std::string& perche() const { return perche_; }
    // The daemon stops answering, as a file server that stopped.
    void ferma() const { ::kill(pid_, SIGSTOP); }

private:
    QByteArray punto_;
    pid_t pid_ = -1;
    std::string perche_;
};

// A tmpfs of the user's on punto, as logind mounts his runtime folder; full:
// no inode left once the folder soffil and files of his fill it.
void monta_runtime(const QString& punto, bool pieno, QStringList& montati) {
    const QByteArray p = QFile::encodeName(punto);
    const QByteArray opzioni = "size=64k,mode=0700,uid=" + QByteArray::number(kUtente) +
                               ",gid=" + QByteArray::number(kUtente) + (pieno ? ",nr_inodes=16" : "");
    ASSERT_EQ(::mount("tmpfs", p.constData(), "tmpfs", 0, opzioni.constData()), 0) << std::strerror(errno);
    montati << punto;
    if (!pieno) return;
    ASSERT_NO_FATAL_FAILURE(fai_cartella(punto + QStringLiteral("/soffil"), Chi::utente, kUtente, 0700));
    for (int i = 0;; ++i) {
        const QByteArray f = p + "/filler-" + QByteArray::number(i);
        const int fd = ::open(f.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            ASSERT_EQ(errno, ENOSPC) << std::strerror(errno);
            break;
        }
        ::close(fd);
        ASSERT_LT(i, 100) << "the file system does not fill up";
    }
}

// The folders of the environments, the account's ground and the program's
// folder with the user's settings file, under base; what the user left in
// his private places; the mounts made go to montati, the mirrors to specchi.
void prepara_turni(const RigaTurni& r, const QString& base, QStringList& montati,
                   std::vector<std::unique_ptr<Specchio>>& specchi) {
    const gid_t gu = gid_di(Chi::utente), ga = gid_di(Chi::altro);
    ASSERT_NO_FATAL_FAILURE(fai_cartella(base + "/xdg-his", Chi::utente, gu, 0700));
    ASSERT_NO_FATAL_FAILURE(fai_cartella(base + "/xdg-others", Chi::altro, ga, 0700));
    ASSERT_NO_FATAL_FAILURE(fai_cartella(base + "/xdg-open", Chi::utente, gu, 0777));
    ASSERT_NO_FATAL_FAILURE(fai_link(QStringLiteral("xdg-his"), base + "/xdg-link", Chi::utente));
    ASSERT_NO_FATAL_FAILURE(fai_cartella(base + "/tmp-his-a", Chi::utente, gu, 0700));
    ASSERT_NO_FATAL_FAILURE(fai_cartella(base + "/tmp-his-b", Chi::utente, gu, 0700));
    ASSERT_NO_FATAL_FAILURE(fai_cartella(base + "/tmp-shared-sticky", Chi::root, 0, 01777));
    ASSERT_NO_FATAL_FAILURE(fai_cartella(base + "/tmp-shared", Chi::root, 0, 0777));
    ASSERT_NO_FATAL_FAILURE(fai_cartella(base + "/home-others", Chi::altro, ga, 0700));
    ASSERT_NO_FATAL_FAILURE(fai_cartella(base + "/his-own", Chi::altro, ga, 0777));  // where his link leads
    ASSERT_NO_FATAL_FAILURE(fai_cartella(base + "/run-user", Chi::root, 0, 0755));
    const QString runtime = base + "/run-user/" + QString::number(uid_di(Chi::utente));
    const bool suo = r.sede == Sede::runtime_suo || r.sede == Sede::runtime_suo_casa_aperta;
    if (suo && (r.vista == Vista::sparisce || r.vista == Vista::runtime_pieno)) {
        ASSERT_NO_FATAL_FAILURE(fai_cartella(runtime, Chi::root, 0, 0755));
        ASSERT_NO_FATAL_FAILURE(monta_runtime(runtime, r.vista == Vista::runtime_pieno, montati));
    } else if (suo) {
        ASSERT_NO_FATAL_FAILURE(fai_cartella(runtime, Chi::utente, gu, 0700));
    }
    switch (r.sede) {
    case Sede::runtime_aperto: ASSERT_NO_FATAL_FAILURE(fai_cartella(runtime, Chi::utente, gu, 0777)); break;
    case Sede::runtime_altrui: ASSERT_NO_FATAL_FAILURE(fai_cartella(runtime, Chi::altro, ga, 0700)); break;
    default: break;
    }
    if (r.vista == Vista::altra_macchina || r.vista == Vista::b_senza_account_altra_macchina ||
        r.vista == Vista::altra_macchina_montaggio || r.vista == Vista::altra_macchina_casa_propria ||
        r.vista == Vista::altra_macchina_casa_propria_senza_lock) {
        ASSERT_NO_FATAL_FAILURE(fai_cartella(base + "/run-user-b", Chi::root, 0, 0755));
        if (suo) {
            ASSERT_NO_FATAL_FAILURE(fai_cartella(base + "/run-user-b/4242", Chi::utente, gu, 0700));
        }
    }
    const mode_t casa = r.sede == Sede::casa_aperta || r.sede == Sede::runtime_suo_casa_aperta ? 0777
                        : r.sede == Sede::casa_sticky                                        ? 01777
                        : r.gruppo != Gruppo::nessuno                                        ? 0775
                        : r.lasciato == Lasciato::soffil_0777_file_altrui                    ? 0755
                                                                                             : 0700;
    const QString home = base + "/home-user";
    ASSERT_NO_FATAL_FAILURE(fai_cartella(home, Chi::utente, gu, casa));
    // The home of another computer's account.
    ASSERT_NO_FATAL_FAILURE(fai_cartella(base + "/home-b", Chi::utente, gu, 0700));
    if (r.vista == Vista::casa_ferma) {
        // His home, served by a file server: the mirror of the folder that
        // holds it.
        ASSERT_NO_FATAL_FAILURE(fai_cartella(base + "/home-served", Chi::utente, gu, casa));
        specchi.push_back(std::make_unique<Specchio>(base + "/home-served", home, false));
        if (!specchi.back()->perche().empty()) GTEST_SKIP() << "no mirror here: " << specchi.back()->perche();
    }
    if (r.gruppo == Gruppo::acl_altrui) {
        constexpr std::uint16_t kRWX = ACL_READ | ACL_WRITE | ACL_EXECUTE;
        ASSERT_TRUE(fixture::imposta_acl(home, fixture::acl({{ACL_USER_OBJ, kRWX}, {ACL_USER, kRWX, kAltro},
                                                             {ACL_GROUP_OBJ, kRWX}, {ACL_MASK, kRWX},
                                                             {ACL_OTHER, ACL_READ | ACL_EXECUTE}})))
            << std::strerror(errno);
    }
    ASSERT_NO_FATAL_FAILURE(fai_cartella(base + "/program", Chi::utente, gu, 0755));
    const QByteArray vecchio = contenuto_vecchio(Riga{Scrittore::impostazioni, {}, {}, {}, {}});
    ASSERT_NO_FATAL_FAILURE(fai_file(base + "/program/orv_def.ini", vecchio, Chi::utente, gu, 0644));
    if (via_montaggio(r)) {
        ASSERT_NO_FATAL_FAILURE(fai_cartella(base + "/program-mount", Chi::root, 0, 0755));
        specchi.push_back(
            std::make_unique<Specchio>(base + "/program", base + "/program-mount", montaggio_con_lock(r)));
        if (!specchi.back()->perche().empty()) GTEST_SKIP() << "no mirror here: " << specchi.back()->perche();
    }

    // What the user left, at the lock's name of the settings file.
    const QString blocco = nome_blocco(base);
    const bool nel_runtime = r.lasciato == Lasciato::fifo_runtime || r.lasciato == Lasciato::cartella_runtime;
    const QString privata = nel_runtime ? runtime + QStringLiteral("/soffil") : home + QStringLiteral("/.soffil");
    const QString al_blocco = privata + QLatin1Char('/') + blocco;
    const QByteArray n = QFile::encodeName(al_blocco);
    switch (r.lasciato) {
    case Lasciato::niente: return;
    case Lasciato::soffil_0755: ASSERT_NO_FATAL_FAILURE(fai_cartella(privata, Chi::utente, gu, 0755)); return;
    case Lasciato::soffil_0755_turno:
        ASSERT_NO_FATAL_FAILURE(fai_cartella(privata, Chi::utente, gu, 0755));
        ASSERT_NO_FATAL_FAILURE(fai_file(al_blocco, {}, Chi::utente, gu, 0600));
        return;
    case Lasciato::soffil_0755_suoi_file:
        ASSERT_NO_FATAL_FAILURE(fai_cartella(privata, Chi::utente, gu, 0755));
        ASSERT_NO_FATAL_FAILURE(fai_file(privata + QStringLiteral("/notes.txt"), "mine", Chi::utente, gu, 0644));
        return;
    case Lasciato::soffil_0777_file_altrui:
        ASSERT_NO_FATAL_FAILURE(fai_cartella(privata, Chi::utente, gu, 0777));
        ASSERT_NO_FATAL_FAILURE(fai_file(al_blocco, {}, Chi::altro, ga, 0600));
        return;
    default: break;
    }
    ASSERT_NO_FATAL_FAILURE(fai_cartella(privata, Chi::utente, gu, 0700));
    switch (r.lasciato) {
    case Lasciato::fifo:
    case Lasciato::fifo_runtime:
    case Lasciato::fifo_immutabile:
        ASSERT_EQ(::mkfifo(n.constData(), 0600), 0) << std::strerror(errno);
        ASSERT_EQ(::lchown(n.constData(), kUtente, gu), 0) << std::strerror(errno);
        break;
    case Lasciato::cartella:
    case Lasciato::cartella_runtime:
        ASSERT_NO_FATAL_FAILURE(fai_cartella(al_blocco, Chi::utente, gu, 0700));
        ASSERT_NO_FATAL_FAILURE(fai_file(al_blocco + QStringLiteral("/note"), "mine", Chi::utente, gu, 0600));
        break;
    case Lasciato::link: ASSERT_NO_FATAL_FAILURE(fai_link(QStringLiteral("elsewhere"), al_blocco, Chi::utente)); break;
    case Lasciato::file_0644: ASSERT_NO_FATAL_FAILURE(fai_file(al_blocco, "mine", Chi::utente, gu, 0644)); break;
    case Lasciato::file_0600: ASSERT_NO_FATAL_FAILURE(fai_file(al_blocco, "mine", Chi::utente, gu, 0600)); break;
    case Lasciato::file_vuoto: ASSERT_NO_FATAL_FAILURE(fai_file(al_blocco, {}, Chi::utente, gu, 0600)); break;
    default: break;
    }
    if (r.lasciato == Lasciato::fifo_immutabile) {
        if (const std::string perche = attributi(privata, FS_IMMUTABLE_FL); !perche.empty())
            GTEST_SKIP() << "this file system keeps no such attribute here: " << perche;
    }
}

// In a child of the other user's: makes p at the name (while a run holds its
// turn, what lies there goes aside first). 0, or the system's error.
int posa_come_altro(Posa p, const QByteArray& nome, const QByteArray& suo, bool durante) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kAltro, kAltro, kAltro) != 0 ||
        ::setresuid(kAltro, kAltro, kAltro) != 0)
        return errno;
    struct stat st {};
    if (durante && ::lstat(nome.constData(), &st) == 0 &&
        ::rename(nome.constData(), (nome + ".aside").constData()) != 0)
        return errno;
    int esito = 0;
    switch (p) {
    case Posa::niente: break;
    case Posa::cartella_0700:
    case Posa::cartella_0777:
        esito = ::mkdir(nome.constData(), 0700) == 0 &&
                ::chmod(nome.constData(), p == Posa::cartella_0700 ? 0700 : 0777) == 0;
        break;
    case Posa::link: esito = ::symlink(suo.constData(), nome.constData()) == 0; break;
    case Posa::file: {
        const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        esito = fd >= 0 && ::fchmod(fd, 0666) == 0;
        if (fd >= 0) ::close(fd);
        break;
    }
    case Posa::fifo: esito = ::mkfifo(nome.constData(), 0666) == 0 && ::chmod(nome.constData(), 0666) == 0; break;
    }
    return esito || p == Posa::niente ? 0 : errno;
}

// In a child of root's: what the system does to the runtime folder while A
// holds its turn (logind at the first login or the last logout, or anyone
// who changes its mode). 0, or the system's error.
int cambia_runtime(Vista v, const QByteArray& runtime) {
    switch (v) {
    case Vista::appare:
        return ::mkdir(runtime.constData(), 0700) == 0 && ::chown(runtime.constData(), kUtente, kUtente) == 0 ? 0
                                                                                                             : errno;
    case Vista::sparisce:
        return ::umount2(runtime.constData(), MNT_DETACH) == 0 && ::rmdir(runtime.constData()) == 0 ? 0 : errno;
    case Vista::aperta_durante: return ::chmod(runtime.constData(), 0755) == 0 ? 0 : errno;
    case Vista::chiusa_durante: return ::chmod(runtime.constData(), 0700) == 0 ? 0 : errno;
    default: return 0;
    }
}
bool cambia_durante(Vista v) {
    return v == Vista::appare || v == Vista::sparisce || v == Vista::aperta_durante || v == Vista::chiusa_durante;
}

// A pipe's two ends; both closed with it.
struct Tubo {
    int fd[2] = {-1, -1};
    bool apri() { return ::pipe2(fd, O_CLOEXEC) == 0; }
    void chiudi() {
        for (int& f : fd)
            if (f >= 0) ::close(std::exchange(f, -1));
    }
    ~Tubo() { chiudi(); }
};
char leggi_carattere(int fd) {
    char c = 0;
    while (::read(fd, &c, 1) < 0 && errno == EINTR) {
    }
    return c;
}
void scrivi_carattere(int fd, char c) { (void)!::write(fd, &c, 1); }

// In run A: the pipes to run B, to the other user and to the system, and
// what B's try, the other's act and the system's gave.
struct TurnoDiA {
    int a_b = -1, b_a = -1, ad_altro = -1, da_altro = -1, al_sistema = -1, dal_sistema = -1;
    bool chiesto = false;
    char tentativo_b = 0;
    char atto = 0;
    char cambio = 0;
};
TurnoDiA* g_turno = nullptr;

// Run A's write, once its save holds its turn: the other user acts, the
// system changes the runtime folder, then B tries its own save once.
ssize_t scrivi_nel_turno(int fd, const void* b, size_t n) {
    if (g_turno && !g_turno->chiesto) {
        g_turno->chiesto = true;
        if (g_turno->ad_altro >= 0) {
            scrivi_carattere(g_turno->ad_altro, 'x');
            g_turno->atto = leggi_carattere(g_turno->da_altro);
        }
        if (g_turno->al_sistema >= 0) {
            scrivi_carattere(g_turno->al_sistema, 'x');
            g_turno->cambio = leggi_carattere(g_turno->dal_sistema);
        }
        scrivi_carattere(g_turno->a_b, 't');
        g_turno->tentativo_b = leggi_carattere(g_turno->b_a);
    }
    return ::write(fd, b, n);
}

// The account database's answer for the group of the row's home.
Gruppo g_gruppo = Gruppo::nessuno;

// A run of the user with its environment, as his login leaves it, then the
// program's own set-up; B as the row's view has it (in a sandbox, without an
// account entry, on another computer).
void entra_come_utente(const Ambiente& a, const QString& base, const RigaTurni& r, bool b) {
    prepara_processo();
    const QByteArray runtime = QFile::encodeName(base + "/run-user/4242");
    const QByteArray casa = QFile::encodeName(base + "/home-user");
    if (b && (r.vista == Vista::sandbox || r.vista == Vista::b_casa_sola_lettura || r.vista == Vista::sandbox_casa_propria)) {
        // A mount namespace of its own: runtime folders of its own, his
        // among them, over the host's, or his home read-only.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            std::_Exit(73);
        const QByteArray radice = QFile::encodeName(base + "/run-user");
        const bool fatto =
            r.vista != Vista::b_casa_sola_lettura
                ? ::mount("tmpfs", radice.constData(), "tmpfs", 0, "size=64k,mode=0755") == 0 &&
                      ::mkdir(runtime.constData(), 0700) == 0 && ::chown(runtime.constData(), kUtente, kUtente) == 0 &&
                      (r.vista != Vista::sandbox_casa_propria ||
                       ::mount("tmpfs", casa.constData(), "tmpfs", 0, "size=64k,mode=0700,uid=4242,gid=4242") == 0)
                : ::mount(casa.constData(), casa.constData(), nullptr, MS_BIND, nullptr) == 0 &&
                      ::mount(nullptr, casa.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        if (!fatto) std::_Exit(74);
    }
    const gid_t gruppi[] = {kSquadra};
    if (::setgroups(1, gruppi) != 0 || ::setresgid(kUtente, kUtente, kUtente) != 0 ||
        ::setresuid(kUtente, kUtente, kUtente) != 0)
        std::_Exit(70);
    const auto metti = [&](const char* nome, const QString& valore) {
        if (valore.isEmpty()) ::unsetenv(nome);
        else ::setenv(nome, QFile::encodeName(valore).constData(), 1);
    };
    switch (a.xdg) {
    case Xdg::suo: metti("XDG_RUNTIME_DIR", base + "/xdg-his"); break;
    case Xdg::assente: metti("XDG_RUNTIME_DIR", {}); break;
    case Xdg::altrui: metti("XDG_RUNTIME_DIR", base + "/xdg-others"); break;
    case Xdg::aperto: metti("XDG_RUNTIME_DIR", base + "/xdg-open"); break;
    case Xdg::via_link: metti("XDG_RUNTIME_DIR", base + "/xdg-link"); break;
    }
    switch (a.tmp) {
    case Tmp::suo_a: metti("TMPDIR", base + "/tmp-his-a"); break;
    case Tmp::suo_b: metti("TMPDIR", base + "/tmp-his-b"); break;
    case Tmp::condiviso_sticky: metti("TMPDIR", base + "/tmp-shared-sticky"); break;
    case Tmp::condiviso: metti("TMPDIR", base + "/tmp-shared"); break;
    }
    switch (a.casa) {
    case Casa::account: metti("HOME", base + "/home-user"); break;
    case Casa::assente: metti("HOME", {}); break;
    case Casa::altrui: metti("HOME", base + "/home-others"); break;
    }
    // His account names his home; the runtime folders lie in the row's.
    account_della_riga(Identita{base + "/home-user", {}});
    if (b && (r.vista == Vista::b_senza_account || r.vista == Vista::b_senza_account_altra_macchina))
        g_casa_account.clear();
    if (b && (r.vista == Vista::altra_macchina || r.vista == Vista::b_senza_account_altra_macchina ||
              r.vista == Vista::altra_macchina_montaggio || r.vista == Vista::altra_macchina_casa_propria ||
              r.vista == Vista::altra_macchina_casa_propria_senza_lock))
        dettaglio::radice_sessioni = QFile::encodeName(base + "/run-user-b").toStdString();
    if (b && (r.vista == Vista::altra_macchina_casa_propria || r.vista == Vista::altra_macchina_casa_propria_senza_lock))
        g_casa_account = QFile::encodeName(base + "/home-b").toStdString();
    g_gruppo = r.gruppo;
    if (r.gruppo != Gruppo::nessuno)
        dettaglio::utenti_del_gruppo = [](gid_t) -> std::optional<std::vector<uid_t>> {
            if (g_gruppo == Gruppo::sconosciuto) return std::nullopt;
            if (g_gruppo == Gruppo::con_altri) return std::vector<uid_t>{kUtente, kAltro};
            return std::vector<uid_t>{kUtente};
        };
    const QString programma = b && via_montaggio(r) ? base + "/program-mount" : base + "/program";
    if (::chdir(QFile::encodeName(programma).constData()) != 0) std::_Exit(71);
}

// What a run tells at its end: saved, and why its saves took no turn.
void manda_esito(int fd, bool salvato, const Stato& s, char tentativo = 0, char atto = 0) {
    const QByteArray b = QByteArray(1, salvato ? '1' : '0') + QByteArray(1, tentativo ? tentativo : '-') +
                         QByteArray(1, atto ? atto : '-') + s.impostazioni_senza_turni.toUtf8();
    (void)!::write(fd, b.constData(), static_cast<size_t>(b.size()));
}

// The entries of a folder, "name kind owner" each.
QStringList voci_di(const QString& cartella) {
    QStringList voci;
    for (const QString& nome :
         QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st {};
        if (::lstat(QFile::encodeName(cartella + QLatin1Char('/') + nome).constData(), &st) != 0) continue;
        const char* tipo = S_ISLNK(st.st_mode) ? "link" : S_ISDIR(st.st_mode) ? "folder" : S_ISFIFO(st.st_mode) ? "fifo"
                         : S_ISREG(st.st_mode) ? "file" : "other";
        voci << QStringLiteral("%1 %2 %3").arg(nome, QLatin1String(tipo)).arg(st.st_uid);
    }
    return voci;
}

// What a private place holds once the runs are done: what the user left at
// the lock's name, aside and whole ("kind owner"), or nothing.
QString lasciato_a_parte(Lasciato l) {
    switch (l) {
    case Lasciato::fifo:
    case Lasciato::fifo_runtime: return QStringLiteral("fifo 4242");
    case Lasciato::cartella:
    case Lasciato::cartella_runtime: return QStringLiteral("folder 4242");
    case Lasciato::link: return QStringLiteral("link 4242");
    case Lasciato::file_0644:
    case Lasciato::file_0600: return QStringLiteral("file 4242");
    case Lasciato::soffil_0777_file_altrui: return QStringLiteral("file 65534");
    default: return {};
    }
}

// A private place of the user's after the runs: his alone (0700), holding
// only atteso ("kind owner" of an entry aside the lock's name blocco) or
// nothing.
void guarda_posto(const QString& posto, const QString& blocco, const QString& atteso) {
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(posto).constData(), &st), 0) << posto.toStdString() << " is not there";
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, kUtente);
    EXPECT_EQ(st.st_mode & 07777, 0700u) << posto.toStdString();
    const QStringList voci = voci_di(posto);
    if (atteso.isEmpty()) {
        EXPECT_TRUE(voci.isEmpty()) << "left in " << posto.toStdString() << ": " << voci.join(", ").toStdString();
        return;
    }
    ASSERT_EQ(voci.size(), 1) << posto.toStdString() << ": " << voci.join(", ").toStdString();
    EXPECT_TRUE(voci[0].startsWith(blocco + QStringLiteral(".aside-"))) << voci[0].toStdString();
    EXPECT_TRUE(voci[0].endsWith(QLatin1Char(' ') + atteso)) << voci[0].toStdString();
}

class TerreniDeiTurni : public ::testing::TestWithParam<RigaTurni> {};

TEST_P(TerreniDeiTurni, BothRunsSaveAndTakeTheirTurnsInOnePlace) {
    const RigaTurni& r = GetParam();
    if (!come_root()) GTEST_SKIP() << "these rows need root: the user and the other user are uids of their own";
    const CartellaRiga riga(nome_riga(r));
    ASSERT_EQ(riga.perche(), "");
    const QString base = riga.percorso();
    struct Smonta {
        QStringList punti;
        std::vector<std::unique_ptr<Specchio>> specchi;
        ~Smonta() {
            for (const QString& p : punti) ::umount2(QFile::encodeName(p).constData(), MNT_DETACH);
        }
    } montati;
    ASSERT_NO_FATAL_FAILURE(prepara_turni(r, base, montati.punti, montati.specchi));
    if (IsSkipped()) return;
    // The home's file server stops answering before the runs start.
    if (r.vista == Vista::casa_ferma) montati.specchi.front()->ferma();
    const QByteArray posa = QFile::encodeName(base + QLatin1Char('/') + dove_posa(r));
    const QByteArray suo = QFile::encodeName(base + QStringLiteral("/his-own"));
    const QString blocco = nome_blocco(base);
    ASSERT_FALSE(blocco.isEmpty());
    // The other user who left his file at the lock's name while the user's
    // folder was open to him, and holds its lock.
    std::unique_ptr<BloccoAltrui> suo_blocco;
    if (r.lasciato == Lasciato::soffil_0777_file_altrui) {
        suo_blocco = std::make_unique<BloccoAltrui>(
            QFile::encodeName(base + QStringLiteral("/home-user/.soffil/") + blocco).constData(),
            BloccoAltrui::Tipo::scrittura, kAltro);
        ASSERT_TRUE(suo_blocco->preso()) << "the other user could not lock his file";
    }

    // Before the runs: the other user makes his at the name.
    int posato = -1;
    if (r.posa != Posa::niente && !r.durante) {
        const pid_t p = ::fork();
        ASSERT_GE(p, 0);
        if (p == 0) std::_Exit(posa_come_altro(r.posa, posa, suo, false));
        int st = 0;
        ASSERT_EQ(::waitpid(p, &st, 0), p);
        ASSERT_TRUE(WIFEXITED(st));
        posato = WEXITSTATUS(st);
    }
    // While A holds its turn: he waits for the moment; so does the system.
    Tubo ad_altro, da_altro, al_sistema, dal_sistema;
    pid_t altro = -1, sistema_pid = -1;
    if (r.posa != Posa::niente && r.durante) {
        ASSERT_TRUE(ad_altro.apri() && da_altro.apri());
        altro = ::fork();
        ASSERT_GE(altro, 0);
        if (altro == 0) {
            ::alarm(60);
            if (leggi_carattere(ad_altro.fd[0]) != 'x') std::_Exit(0);
            const int e = posa_come_altro(r.posa, posa, suo, true);
            scrivi_carattere(da_altro.fd[1], static_cast<char>('0' + (e == 0 ? 0 : 1)));
            std::_Exit(0);
        }
    }
    if (cambia_durante(r.vista)) {
        ASSERT_TRUE(al_sistema.apri() && dal_sistema.apri());
        sistema_pid = ::fork();
        ASSERT_GE(sistema_pid, 0);
        if (sistema_pid == 0) {
            ::alarm(60);
            if (leggi_carattere(al_sistema.fd[0]) != 'x') std::_Exit(0);
            const int e = cambia_runtime(r.vista, QFile::encodeName(base + QStringLiteral("/run-user/4242")));
            scrivi_carattere(dal_sistema.fd[1], e == 0 ? '0' : '1');
            std::_Exit(0);
        }
    }
    Tubo a_b, b_a, esito_a, esito_b;
    ASSERT_TRUE(a_b.apri() && b_a.apri() && esito_a.apri() && esito_b.apri());
    // Run B: starts, changes the first line of his address, tries its save
    // once when A says, then saves as the program does.
    const pid_t b = ::fork();
    ASSERT_GE(b, 0);
    if (b == 0) {
        ::alarm(60);
        ::close(a_b.fd[1]);
        ::close(b_a.fd[0]);
        entra_come_utente(r.b, base, r, true);
        auto s = std::make_unique<Stato>();
        s->cartella_programma = QDir::currentPath();
        leggi_default(*s);
        carica_testi(2, QString(), s->testi);
        s->dati_utente[0] = QString::fromLatin1(kSecondaRiga);
        scrivi_carattere(b_a.fd[1], 'r');
        char tentativo = 0;
        if (leggi_carattere(a_b.fd[0]) == 't') {
            Ostacolo o = Ostacolo::nessuno;
            tentativo = salva_default(*s, nullptr, &o) ? 's' : o == Ostacolo::occupato ? 'o' : 'e';
            scrivi_carattere(b_a.fd[1], tentativo);
            leggi_carattere(a_b.fd[0]);
        }
        QString messaggio;
        Ostacolo o = Ostacolo::nessuno;
        const bool fatto = tentativo == 's' || salva_come_il_programma(*s, &messaggio, &o);
        manda_esito(esito_b.fd[1], fatto, *s, tentativo);
        // A thread still waiting for the home does not keep the run from
        // ending as a program ends.
        if (r.vista == Vista::casa_ferma) std::exit(0);
        std::_Exit(0);
    }
    // Run A: starts once B has, takes another branch office and saves.
    const pid_t a = ::fork();
    ASSERT_GE(a, 0);
    if (a == 0) {
        ::alarm(60);
        ::close(a_b.fd[0]);
        ::close(b_a.fd[1]);
        entra_come_utente(r.a, base, r, false);
        auto s = std::make_unique<Stato>();
        s->cartella_programma = QDir::currentPath();
        leggi_default(*s);
        carica_testi(2, QString(), s->testi);
        if (leggi_carattere(b_a.fd[0]) != 'r') std::_Exit(72);
        s->sede_scelta = 7;
        TurnoDiA turno{a_b.fd[1], b_a.fd[0], altro > 0 ? ad_altro.fd[1] : -1, da_altro.fd[0],
                       sistema_pid > 0 ? al_sistema.fd[1] : -1, dal_sistema.fd[0]};
        g_turno = &turno;
        dettaglio::scrivi_file = scrivi_nel_turno;
        QString messaggio;
        Ostacolo o = Ostacolo::nessuno;
        const bool fatto = salva_come_il_programma(*s, &messaggio, &o);
        dettaglio::scrivi_file = ::write;
        scrivi_carattere(a_b.fd[1], 'g');
        manda_esito(esito_a.fd[1], fatto, *s, turno.tentativo_b, turno.atto);
        if (r.vista == Vista::casa_ferma) {
            // Later saves add no thread to the one that waits for the home,
            // nor does that one keep the run from ending.
            for (std::int16_t sede = 1; sede <= 3; ++sede) {
                s->sede_scelta = sede;
                salva_come_il_programma(*s, &messaggio, &o);
            }
            s->sede_scelta = 7;
            salva_come_il_programma(*s, &messaggio, &o);
            if (QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() > 2)
                std::_Exit(76);
            std::exit(turno.cambio == '1' ? 75 : 0);
        }
        std::_Exit(turno.cambio == '1' ? 75 : 0);
    }
    for (Tubo* t : {&a_b, &b_a}) t->chiudi();
    ::close(std::exchange(esito_a.fd[1], -1));
    ::close(std::exchange(esito_b.fd[1], -1));
    const QByteArray da_a = fino_alla_fine(std::exchange(esito_a.fd[0], -1));
    const QByteArray da_b = fino_alla_fine(std::exchange(esito_b.fd[0], -1));
    for (const pid_t figlio : {a, b}) {
        int st = 0;
        ASSERT_EQ(::waitpid(figlio, &st, 0), figlio);
        // 75: the system could not change the runtime folder; 76: later
        // saves added threads to the one that waits for a home.
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0)
            << "a run did not end: " << (WIFSIGNALED(st) ? WTERMSIG(st) : WEXITSTATUS(st));
    }
    if (altro > 0) {
        ad_altro.chiudi();
        ::waitpid(altro, nullptr, 0);
    }
    if (sistema_pid > 0) {
        al_sistema.chiudi();
        ::waitpid(sistema_pid, nullptr, 0);
    }
    ASSERT_GE(da_a.size(), 3) << "run A told nothing";
    ASSERT_GE(da_b.size(), 3) << "run B told nothing";
    if (r.durante) posato = da_a[2] == '0' ? 0 : da_a[2] == '-' ? -1 : 1;

    // Both saves land.
    EXPECT_EQ(da_a[0], '1') << "run A's save did not land";
    EXPECT_EQ(da_b[0], '1') << "run B's save did not land";
    const QString senza_a = QString::fromUtf8(da_a.mid(3)), senza_b = QString::fromUtf8(da_b.mid(3));
    QFile f(base + QStringLiteral("/program/orv_def.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dentro = f.readAll();
    ASSERT_GE(dentro.size(), 900);
    // Runs that share a place take turns: B's try finds A's turn held, and
    // nothing is lost; else B's try gets through.
    if (condividono(r)) {
        EXPECT_EQ(da_a[1], 'o') << "run B's save got through while A held its turn (s: saved, e: failed)";
        EXPECT_EQ(static_cast<int>(dentro[802]), 7) << "run A's change was lost";
        EXPECT_EQ(dentro.mid(2, 5), QByteArray(kSecondaRiga)) << "run B's change was lost";
    } else {
        EXPECT_EQ(da_a[1], 's') << "run B's try was held back by A's turn (o) or failed (e)";
    }
    // A run without the home's place is told why, naming it, and where it
    // took its turns; a run with it is told nothing.
    for (const bool di_b : {false, true}) {
        SCOPED_TRACE(di_b ? "run B" : "run A");
        const QString& detto = di_b ? senza_b : senza_a;
        if (casa_di(r, di_b)) {
            EXPECT_EQ(detto.toStdString(), "") << "the run took the turn all its runs share";
            continue;
        }
        EXPECT_TRUE(detto.contains(ragione(r, di_b, base, blocco)))
            << "the reason: " << detto.toStdString() << "\nnot naming " << ragione(r, di_b, base, blocco).toStdString();
        const Visto runtime = runtime_di(r, di_b);
        if (!runtime.percorso.isEmpty()) {
            EXPECT_TRUE(detto.contains(base + QLatin1Char('/') + runtime.percorso))
                << "the reason: " << detto.toStdString() << "\nnot naming where the turns were taken";
        }
    }
    // The places: his alone, and the turns, once ended, leave nothing there
    // but what he left at the lock's name, aside and whole.
    const QString casa_posto = base + QStringLiteral("/home-user/.soffil");
    const bool nel_runtime = r.lasciato == Lasciato::fifo_runtime || r.lasciato == Lasciato::cartella_runtime;
    if (casa_di(r, false) || casa_di(r, true)) {
        SCOPED_TRACE("the home's place");
        ASSERT_NO_FATAL_FAILURE(
            guarda_posto(casa_posto, blocco, nel_runtime ? QString() : lasciato_a_parte(r.lasciato)));
    } else if (r.lasciato == Lasciato::fifo_immutabile) {
        EXPECT_EQ(voci_di(casa_posto), QStringList{blocco + QStringLiteral(" fifo 4242")}) << "the pipe was touched";
    } else if (r.lasciato == Lasciato::soffil_0777_file_altrui || r.lasciato == Lasciato::soffil_0755_suoi_file) {
        // A folder of his that holds what no run of his made stays as it is.
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(casa_posto).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, r.lasciato == Lasciato::soffil_0755_suoi_file ? 0755u : 0777u)
            << "his folder was made private";
        EXPECT_EQ(voci_di(casa_posto), r.lasciato == Lasciato::soffil_0755_suoi_file
                                           ? QStringList{QStringLiteral("notes.txt file 4242")}
                                           : QStringList{blocco + QStringLiteral(" file 65534")});
    }
    if (casa_propria(r) && r.vista != Vista::sandbox_casa_propria) {
        SCOPED_TRACE("the home of B's computer");
        ASSERT_NO_FATAL_FAILURE(guarda_posto(base + QStringLiteral("/home-b/.soffil"), blocco, QString()));
    }
    // His own file at the lock's name lies aside with what it held.
    if (r.lasciato == Lasciato::file_0600 || r.lasciato == Lasciato::file_0644) {
        const QStringList a_parte = QDir(casa_posto).entryList(QDir::Files | QDir::Hidden);
        ASSERT_EQ(a_parte.size(), 1);
        QFile tenuto(casa_posto + QLatin1Char('/') + a_parte[0]);
        ASSERT_TRUE(tenuto.open(QIODevice::ReadOnly));
        EXPECT_EQ(tenuto.readAll(), QByteArray("mine")) << "what he kept at the lock's name is gone";
    }
    if ((runtime_di(r, false).quale == QLatin1String("host") || runtime_di(r, true).quale == QLatin1String("host")) &&
        r.vista != Vista::sparisce) {
        SCOPED_TRACE("the runtime folder's place");
        ASSERT_NO_FATAL_FAILURE(guarda_posto(base + QStringLiteral("/run-user/4242/soffil"), blocco,
                                             nel_runtime ? lasciato_a_parte(r.lasciato) : QString()));
    }
    if (r.lasciato == Lasciato::cartella || r.lasciato == Lasciato::cartella_runtime) {
        const QString dove = nel_runtime ? base + QStringLiteral("/run-user/4242/soffil") : casa_posto;
        const QStringList a_parte = QDir(dove).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        ASSERT_EQ(a_parte.size(), 1);
        EXPECT_EQ(QDir(dove + QLatin1Char('/') + a_parte[0]).entryList(QDir::Files), QStringList{"note"})
            << "what he kept in his folder is gone";
    }
    // What another user could make, and what he made stays his, with
    // nothing of the user's in it.
    if (r.posa != Posa::niente) {
        EXPECT_EQ(posato == 0, altro_puo_posare(r))
            << (posato == 0 ? "the other user made his at " : "the other user could not make his at ")
            << dove_posa(r).toStdString();
        if (posato == 0) {
            struct stat st {};
            ASSERT_EQ(::lstat(posa.constData(), &st), 0);
            EXPECT_EQ(st.st_uid, kAltro);
            const bool tipo = r.posa == Posa::link ? S_ISLNK(st.st_mode)
                              : r.posa == Posa::file ? S_ISREG(st.st_mode)
                              : r.posa == Posa::fifo ? S_ISFIFO(st.st_mode)
                                                     : S_ISDIR(st.st_mode);
            EXPECT_TRUE(tipo) << "what he made was replaced: mode " << std::oct << st.st_mode;
            if (S_ISDIR(st.st_mode)) {
                EXPECT_TRUE(QDir(QFile::decodeName(posa)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                                      QDir::NoDotAndDotDot).isEmpty())
                    << "the user's runs left something in his folder";
            }
        }
        EXPECT_TRUE(QDir(QFile::decodeName(suo)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                             QDir::NoDotAndDotDot).isEmpty())
            << "the user's runs left something where his link leads";
    }
    // The environments' folders are not used: nothing of the runs there.
    for (const char* c : {"xdg-his", "xdg-others", "xdg-open", "tmp-his-a", "tmp-his-b", "tmp-shared-sticky",
                          "tmp-shared", "home-others"}) {
        QStringList voci = QDir(base + QLatin1Char('/') + QLatin1String(c))
                               .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        if (r.dove == Dove::vecchio_tmp && QLatin1String(c) == QLatin1String("tmp-shared-sticky"))
            voci.removeAll(QStringLiteral("soffil-4242"));
        EXPECT_TRUE(voci.isEmpty()) << c << " holds " << voci.join(QLatin1Char(' ')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Righe, TerreniDeiTurni, ::testing::ValuesIn(righe_turni()),
                         [](const ::testing::TestParamInfo<RigaTurni>& info) { return nome_riga(info.param); });

// ---- a reader on another mount ----------------------------------------------
//
// A run of the user saves the settings file again and again, through a FUSE
// mirror of the program folder (its locks on the mirror, or carried to the
// folder) or on the folder as it is, while a reader on the other way (the
// folder as it is, or the mirror) reads the file over and over, as a start
// of the program on another computer would. A FUSE layer (and a network
// file system) moves a replaced file that is still open aside first
// (.fuse_hidden..., a "silly" rename), so that for a moment the name leads
// nowhere for everyone on another mount: the save closes the file before
// its rename. The run is stopped at each of its renames once made, and the
// folder then holds no file moved aside; the reader never finds no file.

enum class Via { specchio, specchio_con_lock, cartella };

std::string nome_riga(Via v) {
    return v == Via::specchio            ? "SavesThroughAFuseMirror_ReaderOnTheFolder"
           : v == Via::specchio_con_lock ? "SavesThroughAFuseMirrorCarryingLocks_ReaderOnTheFolder"
                                         : "SavesOnTheFolder_ReaderThroughAFuseMirror";
}
void PrintTo(Via v, std::ostream* os) { *os << nome_riga(v); }

class TerreniDelLettore : public ::testing::TestWithParam<Via> {};

TEST_P(TerreniDelLettore, AReaderOnAnotherMountNeverFindsNoFile) {
    const Via via = GetParam();
    if (!come_root()) GTEST_SKIP() << "this row needs root: a mirror to mount";
    const CartellaRiga riga(nome_riga(via));
    ASSERT_EQ(riga.perche(), "");
    const QString base = riga.percorso();
    const gid_t gu = gid_di(Chi::utente);
    const QString programma = base + QStringLiteral("/tree"), specchio = base + QStringLiteral("/mount");
    ASSERT_NO_FATAL_FAILURE(fai_cartella(programma, Chi::utente, gu, 0755));
    ASSERT_NO_FATAL_FAILURE(fai_cartella(base + QStringLiteral("/home-user"), Chi::utente, gu, 0700));
    ASSERT_NO_FATAL_FAILURE(fai_file(programma + QStringLiteral("/orv_def.ini"),
                                     contenuto_vecchio(Riga{Scrittore::impostazioni, {}, {}, {}, {}}), Chi::utente,
                                     gu, 0644));
    ASSERT_TRUE(QDir().mkpath(specchio));
    const Specchio montato(programma, specchio, via == Via::specchio_con_lock);
    if (!montato.perche().empty()) GTEST_SKIP() << "no mirror can be mounted here: " << montato.perche();

    // The reader, on the other way, until the run has ended.
    const QByteArray letto = QFile::encodeName((via == Via::cartella ? specchio : programma) + "/orv_def.ini");
    std::atomic<bool> basta{false};
    std::atomic<int> letture{0}, mancate{0};
    std::thread lettore([&] {
        while (!basta) {
            const int fd = ::open(letto.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 && errno == ENOENT) ++mancate;
            if (fd >= 0) ::close(fd);
            ++letture;
        }
    });
    Corsa c{Chi::utente, base + QStringLiteral("/home-user"), via == Via::cartella ? programma : specchio, true};
    c.giri = 30;
    int tubo[2];
    ASSERT_EQ(::pipe2(tubo, O_CLOEXEC), 0);
    int rinomine = 0;
    QStringList a_parte;
    const int uscita = fixture::fermato_alle_chiamate(
        [&]() -> int {
            ::close(tubo[0]);
            corsa(c, tubo[1]);
        },
        [&](const fixture::Fermata& f) {
            if (!fixture::rinomina(f.numero) || !f.uscita || f.esito != 0) return true;
            ++rinomine;
            for (const QString& n :
                 QDir(programma).entryList({QStringLiteral(".fuse_hidden*")}, QDir::Files | QDir::Hidden))
                if (!a_parte.contains(n)) a_parte << n;
            return true;
        });
    ::close(tubo[1]);
    const Risposta da_corsa = ricevi_testo(tubo[0]);
    ::close(tubo[0]);
    basta = true;
    lettore.join();

    EXPECT_EQ(uscita, 0) << "the run did not end well";
    EXPECT_TRUE(da_corsa.bene) << da_corsa.testo;
    EXPECT_GE(rinomine, c.giri) << "the run did not rename its file at each save";
    EXPECT_TRUE(a_parte.isEmpty()) << "the old file was moved aside at a rename, and the name led nowhere: "
                                   << a_parte.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(mancate.load(), 0) << "the reader found no file " << mancate.load() << " times in " << letture.load();
    QFile f(programma + QStringLiteral("/orv_def.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().left(2), QByteArray("\x04\x00", 2)) << "not the language saved";
}

INSTANTIATE_TEST_SUITE_P(Righe, TerreniDelLettore, ::testing::Values(Via::specchio, Via::specchio_con_lock, Via::cartella),
                         [](const ::testing::TestParamInfo<Via>& info) { return nome_riga(info.param); });

// ---- a run without /proc -----------------------------------------------------
//
// Where the process file system is not mounted on /proc (a container or a
// chroot without it), a save, which opens the very file it found anew
// through it, says what is missing, and writes nothing: the file there
// stays as it was, and a first save makes none. The run is the user's, in
// a mount namespace of its own without /proc.

class TerreniSenzaProc : public ::testing::TestWithParam<bool> {};

TEST_P(TerreniSenzaProc, ASaveSaysWhatIsMissing) {
    const bool file = GetParam();
    if (!come_root()) GTEST_SKIP() << "this row needs root: a mount namespace without /proc";
    const CartellaRiga riga(file ? "NoProc_AFileThere" : "NoProc_NoFile");
    ASSERT_EQ(riga.perche(), "");
    const QString base = riga.percorso();
    const gid_t gu = gid_di(Chi::utente);
    const QString programma = base + QStringLiteral("/tree");
    ASSERT_NO_FATAL_FAILURE(fai_cartella(programma, Chi::utente, gu, 0755));
    ASSERT_NO_FATAL_FAILURE(fai_cartella(base + QStringLiteral("/home-user"), Chi::utente, gu, 0700));
    const QByteArray vecchio = contenuto_vecchio(Riga{Scrittore::impostazioni, {}, {}, {}, {}});
    if (file) {
        ASSERT_NO_FATAL_FAILURE(fai_file(programma + QStringLiteral("/orv_def.ini"), vecchio, Chi::utente, gu, 0644));
    }
    int tubo[2];
    ASSERT_EQ(::pipe2(tubo, O_CLOEXEC), 0);
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        ::alarm(60);
        ::close(tubo[0]);
        prepara_processo();
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::umount2("/proc", MNT_DETACH) != 0)
            std::_Exit(70);
        const gid_t gruppi[] = {kSquadra};
        if (::setgroups(1, gruppi) != 0 || ::setresgid(gu, gu, gu) != 0 ||
            ::setresuid(kUtente, kUtente, kUtente) != 0)
            std::_Exit(71);
        account_della_riga(Identita{base + QStringLiteral("/home-user"), {}});
        if (::chdir(QFile::encodeName(programma).constData()) != 0) std::_Exit(72);
        auto s = std::make_unique<Stato>();
        s->cartella_programma = QDir::currentPath();
        carica_testi(2, QString(), s->testi);
        leggi_default(*s);
        s->lingua = 4;
        QString messaggio;
        Ostacolo ostacolo = Ostacolo::nessuno;
        const bool salvato = salva_default(*s, &messaggio, &ostacolo);
        manda_testo(tubo[1], !salvato && ostacolo == Ostacolo::errore, messaggio.toStdString());
        std::_Exit(0);
    }
    ::close(tubo[1]);
    const Risposta r = ricevi_testo(tubo[0]);
    ::close(tubo[0]);
    int stato = 0;
    ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0)
        << "the run could not be made without /proc: " << (WIFEXITED(stato) ? WEXITSTATUS(stato) : -1);
    EXPECT_TRUE(r.bene) << "the save did not fail as an error: " << r.testo;
    EXPECT_NE(r.testo.find("/proc"), std::string::npos) << "the reason does not say what is missing: " << r.testo;
    EXPECT_NE(r.testo.find("not mounted"), std::string::npos) << r.testo;
    const QStringList voci =
        QDir(programma).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_EQ(voci, file ? QStringList{QStringLiteral("orv_def.ini")} : QStringList{});
    if (file) {
        QFile f(programma + QStringLiteral("/orv_def.ini"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), vecchio) << "the file changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Righe, TerreniSenzaProc, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "NoProc_AFileThere" : "NoProc_NoFile");
});

}  // namespace
