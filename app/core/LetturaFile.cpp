/*
 * Gives the Qt-string interface over the platform's confined folder lookups, which work on native
 * byte strings. Names are encoded with QFile::encodeName on the way in and decoded on the way out,
 * and the bytes read are copied into a QByteArray. cartella_archivio alone looks through QDir
 * itself.
 */
#include "LetturaFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/ConfinedFolder.h"

namespace soffil {
namespace {

// QFile::encodeName gives the bytes the system sees for a Qt file name, so the platform code and
// Qt agree on each name.
std::string nativo(const QString& testo) { return QFile::encodeName(testo).toStdString(); }
QString daNativo(const std::string& testo) { return QFile::decodeName(QByteArray::fromStdString(testo)); }

std::optional<QByteArray> comeQt(const std::optional<std::string>& byte) {
    if (!byte) return std::nullopt;
    return QByteArray(byte->data(), static_cast<qsizetype>(byte->size()));
}

// A negative bound is passed as 0 instead of wrapping to a huge size_t.
std::size_t limite(qint64 massimo) { return massimo < 0 ? 0 : static_cast<std::size_t>(massimo); }

}  // namespace

std::optional<QByteArray> leggi_file(const QString& cartella, const QString& nome, qint64 massimo) {
    return comeQt(platform::ConfinedFolder(nativo(cartella)).read(nativo(nome), limite(massimo)));
}

std::optional<QByteArray> leggi_file_sotto(const QString& base, const QString& relativo, qint64 massimo) {
    return comeQt(platform::readBelow(nativo(base), nativo(relativo), limite(massimo)));
}

// The path is split again into folder and name, so the read repeats the confined open of that
// folder.
std::optional<QByteArray> leggi_file_trovato(const QString& percorso, qint64 massimo) {
    const QFileInfo info(percorso);
    return leggi_file(info.path(), info.fileName(), massimo);
}

QStringList file_della_cartella(const QString& cartella) {
    QStringList nomi;
    for (const std::string& nome : platform::ConfinedFolder(nativo(cartella)).fileNames()) nomi << daNativo(nome);
    return nomi;
}

// The exact name is tried first. Otherwise the first entry in QDir's name order that matches
// ignoring case is taken, so "ORVESTA_IT" is found where "Orvesta_it" is missing. isDir follows
// links.
QString cartella_archivio(const QString& cartella_programma) {
    const QString nome = QStringLiteral("Orvesta_it");
    const QDir dir(cartella_programma);
    if (QFileInfo(dir.filePath(nome)).isDir()) return dir.filePath(nome);
    const QStringList voci = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& voce : voci)
        if (voce.compare(nome, Qt::CaseInsensitive) == 0) return dir.filePath(voce);
    return {};
}

QString cartella_sotto(const QString& base, const QString& relativo) {
    const auto trovata = platform::findFolderBelow(nativo(base), nativo(relativo));
    return trovata ? daNativo(*trovata) : QString();
}

}  // namespace soffil
