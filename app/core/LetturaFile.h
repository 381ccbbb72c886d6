// Every file that the program reads from its folder or the archive folder
// (subsets, descriptions, certification texts, pictures, drawings,
// information pages, the licence, the archive list) is read here, through the
// same confined open as the library's archives: found ignoring letter case
// inside its folder, a regular file after following links, still inside the
// folder once opened, and no larger than a bound. A FIFO, a device or a link
// that leaves the folder counts as missing; nothing blocks on an open.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace soffil {

// The file nome of cartella; nothing when it is missing, refused or larger
// than massimo bytes.
std::optional<QByteArray> leggi_file(const QString& cartella, const QString& nome, qint64 massimo);

// The file at relativo ("Info/index.html") below base, each segment found
// ignoring letter case and confined to the folder above it.
std::optional<QByteArray> leggi_file_sotto(const QString& base, const QString& relativo, qint64 massimo);

// A file found earlier by one of the confined lookups (a full path): read
// again through its folder with every check, so a link swapped in since the
// lookup is refused too.
std::optional<QByteArray> leggi_file_trovato(const QString& percorso, qint64 massimo);

// The names of cartella's files that a read accepts (plain files and links to
// regular files inside it), in byte order.
QStringList file_della_cartella(const QString& cartella);

// The folder relativo below base, found as leggi_file_sotto finds files;
// empty when there is none.
QString cartella_sotto(const QString& base, const QString& relativo);

// The archive folder Orvesta_it of the program folder, found ignoring letter
// case; it may be a link to a folder kept elsewhere (what lies in it is then
// confined to where it leads). Empty when there is none.
QString cartella_archivio(const QString& cartella_programma);

}  // namespace soffil
