// The settings file orv_def.ini in the program folder: record 1 of a file of
// 900-byte records, the settings record in its first 822 bytes.
#pragma once

#include <QString>

namespace soffil {

struct Stato;

constexpr qsizetype LUNGHEZZA_SLOT_DEFAULT = 900;

// cartella_programma/orv_def.ini
QString percorso_default(const Stato& s);

// Writes the settings of s as record 1 of the settings file, creating it when
// missing and keeping whatever follows record 1. The file is replaced
// atomically, so a failed write leaves the old file whole. False, with the
// reason in *errore, when the file cannot be written.
bool salva_default(Stato& s, QString* errore = nullptr);

// Reads record 1 of the settings file into the settings of s. False, with the
// reason in *errore and s unchanged, when the file is unreadable: it cannot
// be opened, is shorter than the record, or holds a language, branch office,
// unit system, unit or subset outside its range.
bool leggi_default(Stato& s, QString* errore = nullptr);

}  // namespace soffil
