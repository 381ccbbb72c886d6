// The turns of the saves of one user's runs on one settings file: each save
// reads the file and puts its own in place before the next one reads it, so
// no save loses what another wrote a moment before. A turn is a write lock
// on a lock file of the user's own in every private place of his that the
// run can have, which his account gives (Account.h), never the run's
// environment, and a write lock of the settings file itself, which every
// run that may write it takes, whatever its home, mount or computer;
// Impostazioni.cpp takes one around each save that writes.
#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Account.h"
#include "platform/Descriptor.h"

namespace soffil {

struct Stato;

namespace turni {

enum class Esito {
    preso,        // every lock the run can have is held
    occupato,     // another run of the user held one until the end
    senza_turni,  // no lock could be had: the save goes on without a turn
};

// A turn: the locks held, one in each private place (each by a thread of
// its own, which a place that does not answer cannot keep waiting). Each
// ends by removing its lock file's name while the lock is still held, so
// the turns leave no file behind however many settings folders the user
// saves in; a run that opened the same file meanwhile finds, once it holds
// the lock, that the name no longer leads to it, and opens the name anew.
// The settings file's own lock is its descriptor's: it ends as that closes.
class Turno {
public:
    Turno() = default;
    Turno(const Turno&) = delete;
    Turno& operator=(const Turno&) = delete;
    ~Turno() { lascia(); }

    // Ends the turn (where it was taken).
    void lascia();

    struct Lavoro;
    std::vector<std::shared_ptr<Lavoro>> presi;
};

// Takes the turn of a save on the settings file nome in the folder cartella
// (a descriptor; mostrato, the file as messages name it), open for writing
// on file (-1: none), until fine: a lock in every private place the run can
// have, in their order, then the settings file's own; it lasts as long as
// turno does, and the file's as long as file stays open. A place whose lock
// cannot be had, or that does not answer in a short time, is passed over.
// A read lock on the file (another user's: the user's runs take none) is
// waited for only a moment, and the save goes on without the file's lock.
// Where the run holds no lock in the home's place or none on the file, why
// goes to *perche (in the user's language, from s's texts); else it is
// emptied.
Esito prendi(const Stato& s, int cartella, const std::string& nome, const std::string& mostrato, int file,
             std::chrono::steady_clock::time_point fine, Turno& turno, QString* perche);

}  // namespace turni

namespace dettaglio {
// The pause of a save that waits between two tries of the turn (the
// system's sleep); tests replace it to see whether a save waited.
extern void (*pausa_turno)(std::chrono::microseconds);
// Where the users' runtime folders lie (/run/user); tests point it at a
// folder of their own.
extern std::string radice_sessioni;
// The folders where the saves of this user's runs take their turns, in the
// order their locks are taken, made where missing, taken from his account
// whatever the run's environment says: .soffil in the home his account entry
// names, where that and every folder on its way are folders that nobody but
// root and he may change (a group that has nobody else counts as his, where
// no ACL names anyone), a link followed only
// where it lies in such a folder; then soffil in his runtime folder
// (radice_sessioni/<uid>) where that is his alone (nobody else may enter it)
// and reached through such folders. Each only where it is a folder of his,
// no link, made his alone again where others could enter it. Where the
// home's is not among them, why the saves cannot be sure to take turns with
// every other run of his goes to *perche.
QStringList cartelle_turni(QString* perche = nullptr);
// The first of them; empty where there is none.
QString cartella_turni(QString* perche = nullptr);
// The lock file of the turns of the saves of the settings file nome in the
// folder cartella (a descriptor) in the first of those folders, made where
// missing; empty where there is none.
QString file_turni_di(int cartella, const std::string& nome);
}  // namespace dettaglio

}  // namespace soffil
