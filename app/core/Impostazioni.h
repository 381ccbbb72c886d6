// The settings file orv_def.ini in the program folder: record 1 of a file of
// 900-byte records, the settings record in its first 822 bytes.
#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The turns of the saves, and the hooks of theirs that tests point.
#include "Turni.h"

namespace soffil {

struct Stato;

constexpr qsizetype LUNGHEZZA_SLOT_DEFAULT = 900;

// cartella_programma/orv_def.ini
QString percorso_default(const Stato& s);

// Why a save wrote nothing.
enum class Ostacolo {
    nessuno,
    // The file made read-only (one the user may read but not write), or
    // lying on a read-only mount.
    sola_lettura,
    // The folder does not let the user make or rename a file in it.
    cartella_protetta,
    // Another run of the same user held the turn of the saves all the while.
    occupato,
    // The file is there but this run may not read it: what it holds (another
    // user's settings) cannot be kept, so it is not replaced.
    illeggibile,
    // The settings file is, or leads through, a link that belongs to another
    // user, in a folder that users other than this one may write: it is not
    // followed. *errore then names that link.
    link_altrui,
    // Anything else: a full disk, a failed write, a missing folder, a folder
    // in the file's place, a link there that leads nowhere or to no regular
    // file (*errore then names where it leads).
    errore,
};

// Writes the settings of s as record 1 of the settings file, creating it when
// missing and keeping whatever follows record 1 (up to a megabyte; a larger
// tail is nothing of the program's and is not kept).
//
// Several runs may share the file (users of one installation, or one user
// twice): a save puts the settings this run changed since it last read or
// wrote the file over what the file holds at that moment, so what another
// run saved meanwhile stays. The settings taken one by one are the language,
// the user data (all ten lines), the branch office, the units (unit system
// and units together), each chart option and the subset. A file that is not
// whole then (missing, cut short, no regular file) gets all the settings of
// s.
//
// Saves of one user's runs take turns (Turni.h): on lock files of his own
// in folders that nobody else may enter, which his account gives, whatever
// the run's environment (XDG_RUNTIME_DIR, TMPDIR, HOME) says: a lock in
// .soffil in the home his account entry names, where nobody but root and he
// (a group that has nobody else counts as his) may change that home or any
// folder on its way, then one in soffil in his runtime folder
// /run/user/<uid> where that is his alone, each where the run can have it
// (see dettaglio::cartelle_turni); then a write lock of the settings file
// itself, which every run that may write the file takes, whatever its home,
// mount or computer. A lock file is named after the settings folder's inode,
// which every mount of it shows. Anything at a lock's name that is no lock
// file goes aside; a .soffil of his open to others is made his alone again
// only where it holds nothing but lock files. A place that does not answer
// in a short time is passed over. Runs that share a private place take
// turns for the whole save; runs that share only the file's lock (homes of
// their own) take turns but for the moment between one save's closing of
// the file, before its rename, and that rename: a run of the user's that
// took the lock then finds its file replaced before its own rename and
// starts over, but a whole save that lands in that moment (the first run
// stopped there) is replaced by the first. No lock another user takes and
// nothing he leaves or keeps open holds a save back: a read lock on the file
// is waited for only a moment. A save that does not get its turn within
// attesa (none: at once), another of the user's runs holding it, writes
// nothing (occupato). Where the home's lock or the file's cannot be had, a
// save cannot be sure to take turns with every other run of the user: it
// takes the locks it can have (with none it is never held back), goes on,
// and says why in s.impostazioni_senza_turni (runs saving at the same time
// may then overwrite each other). Saves of different users share the file's
// lock where both may write it, and no private place: each writes only what
// its run changed, and the file is always replaced whole. A first save puts
// its file in place only while the name is still free, also where the file
// system makes no hard links, so of two first saves the later one starts
// over on the other's file. Every descriptor on the file replaced is closed
// before the rename, so that a FUSE or network file system never moves it
// aside first (the name would lead nowhere for a moment on other mounts).
// The save opens the very file it found anew through /proc: where that is
// not mounted, it writes nothing and says so (errore).
//
// Nothing is written when the record is the one the file already holds. The
// new content is written whole to a file beside it and put in its place only
// once it is on disk, so a failed write (a full disk) leaves the old file
// whole; it gets the old file's permissions and ACL when they let its owner
// read and write it, else the rights of any file the user makes in that
// folder (0644 less his umask, or as the folder's default ACL gives them,
// the folder's group where it is set-group-ID), and the old file's group
// where the user may give it (a member of that group). A file system that
// keeps no modes or no ACLs (FAT, one without extended attributes) takes the
// file as it can. False, with the reason in *errore (the system's, or one in
// the user's language where it says more) and why in *ostacolo, when the
// file cannot be written; the settings changed stay changed for the next
// save. A temporary file whose name cannot go after a failure is emptied,
// and the reason names it.
//
// What the file system keeps from change (chattr) is known before anything
// is written: an immutable or append-only settings file is not replaced
// (sola_lettura), an immutable folder takes no file (cartella_protetta), and
// an append-only one, which lets no name go, no file in the place of another
// (errore, saying so); a first file there is made without a name and takes
// its own by a link, leaving no other name; where the file system makes no
// file without a name, none is made (errore).
//
// Whether the user may replace the file is the system's answer, ACLs and
// read-only mounts counted; for root, whom the system lets write anything,
// the mode bits of his class decide, so that a file made read-only for
// every user stays so for him too. A file he may read but not write, or one
// on a read-only mount, is not replaced (sola_lettura); nor is a file he may
// not read (illeggibile), whose settings would be lost. A folder he may not
// write gives cartella_protetta. A link in the settings file's place, or on
// its way, that lies in a folder users other than he may write is followed
// only when it is his own or root's (link_altrui; as FollowedLinks.h says).
// A link followed keeps leading where it led: the save replaces the file it
// leads to, in that file's folder (as a print does, FileToReplace.h). One
// that leads nowhere, to a folder or to anything but a regular file is left
// as it is, with what it leads to, and nothing is written (errore, naming
// where it leads).
bool salva_default(Stato& s, QString* errore = nullptr, Ostacolo* ostacolo = nullptr,
                   std::chrono::milliseconds attesa = std::chrono::milliseconds(0));

// Reads record 1 of the settings file into the settings of s. False, with the
// reason in *errore (the system's, as "Permission denied") and the settings
// of s unchanged, when the file is unreadable: it cannot be opened, is no
// regular file (a FIFO, a device, a folder) or is cut short before or within
// its language, or where a language should be. A file cut short after it
// keeps every field that lies whole in it; the missing ones take their
// defaults. A language, branch office, unit system, unit or subset
// out of its range takes its fallback (English, 0, metric, the unit system's
// units, subset 0) and the rest of the file is kept. The fields completed or
// corrected are named in *corretti; the system's error number of a file that
// could not be opened or read goes to *numero (0 for a damaged file). Another
// user's link where others may write is not followed, as at a save: EACCES.
bool leggi_default(Stato& s, QString* errore = nullptr, QStringList* corretti = nullptr, int* numero = nullptr);

// Removes the temporary files that saves of the settings left beside the
// file they replace (where the settings name leads) when their process was
// killed (orv_def.ini.<pid>.save-XXXXXX of a process that has ended); files
// of live processes and any other file stay. Returns how many were removed.
int rimuovi_salvataggi_interrotti(const Stato& s);

namespace dettaglio {
// The write used for the settings file; tests replace it to fail.
extern ssize_t (*scrivi_file)(int, const void*, size_t);
// How long a save at the program's end waits for another run's save to end
// (2 s); the saves while the program runs never wait.
extern std::chrono::milliseconds attesa_turno;
// The lock file of the turns of the saves of s's settings file (where its
// name leads) in the first of the folders of the turns (Turni.h), made
// where missing; empty where there is none.
QString file_turni(const Stato& s);
}  // namespace dettaglio

}  // namespace soffil
