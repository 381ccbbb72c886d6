// The settings file orv_def.ini in the program folder: record 1 of a file of
// 900-byte records, the settings record in its first 822 bytes.
#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace soffil {

struct Stato;

constexpr qsizetype LUNGHEZZA_SLOT_DEFAULT = 900;

// cartella_programma/orv_def.ini
QString percorso_default(const Stato& s);

// Writes the settings of s as record 1 of the settings file, creating it when
// missing and keeping whatever follows record 1. The new content is written
// whole to a file beside it and put in its place only once it is on disk, so
// a failed write (a full disk) leaves the old file whole. False, with the
// reason in *errore, when the file cannot be written.
bool salva_default(Stato& s, QString* errore = nullptr);

// Reads record 1 of the settings file into the settings of s. False, with the
// reason in *errore and s unchanged, when the file is unreadable: it cannot
// be opened, is no regular file (a FIFO, a device, a folder) or is shorter
// than the record. A language, branch office, unit system, unit or subset
// out of its range takes its fallback (English, 0, metric, the unit system's
// units, subset 0) and the rest of the file is kept; the fields corrected are
// named in *corretti.
bool leggi_default(Stato& s, QString* errore = nullptr, QStringList* corretti = nullptr);

namespace dettaglio {
// The write used for the settings file; tests replace it to fail.
extern ssize_t (*scrivi_file)(int, const void*, size_t);
}  // namespace dettaglio

}  // namespace soffil
