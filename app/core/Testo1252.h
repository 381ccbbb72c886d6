// The program's texts are QStrings; files and the library boundary hold
// single-byte Windows-1252 texts of fixed length. This is the one place where
// the two meet.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace soffil {

// Single-byte bytes to text, every byte kept (a NUL stays a U+0000).
QString da1252(QByteArrayView byte);
QString da1252(const char* byte, qsizetype n);

// Text to single-byte bytes; characters without a code become '?'.
QByteArray a1252(const QString& testo);

// A fixed text of n single-byte characters: cut after n, blank-padded to n.
QByteArray a1252Fisso(const QString& testo, qsizetype n);

// A fixed text of n characters held as a QString: cut after n, blank-padded.
QString testoFisso(const QString& testo, qsizetype n);

// Blanks (only " ", as fixed texts are padded) removed at the end, or at both ends.
QString senzaBlanchiFinali(const QString& testo);
QString senzaBlanchi(const QString& testo);

}  // namespace soffil
