/*
 * Shows one text file, read-only, in a fixed-pitch editor window. apri reads at most 4 MiB through
 * leggi_file_trovato. It decodes the bytes as UTF-8 when they start with a byte-order mark and as
 * Windows-1252 otherwise, and turns CR LF into LF. finestra_licenza looks up eula.txt inside the
 * archive folder through ConfinedFolder and returns an unshown window, or null; mostra_licenza
 * shows and raises it.
 */
#include "frmTesto.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "Accessibile.h"
#include "LetturaFile.h"
#include "Testo1252.h"
#include "platform/ConfinedFolder.h"

namespace soffil {

frmTesto::frmTesto(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmTesto"));
    // The window frees itself on close, so mostra_licenza can show it and keep no pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    Testo = new QPlainTextEdit(this);
    Testo->setObjectName(QStringLiteral("Testo"));
    Testo->setReadOnly(true);
    Testo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Testo);
    resize(640, 480);
}

bool frmTesto::apri(const QString& percorso) {
    setWindowTitle(QFileInfo(percorso).fileName());
    // The title and accessible name are set before reading, so they hold even when the read fails.
    nomina(Testo, windowTitle());
    // A licence is short; anything larger is not one. Read as every file of
    // the archive folder is: a FIFO or a link out of the folder is refused.
    const auto letto = leggi_file_trovato(percorso, 4 * 1024 * 1024);
    if (!letto) return false;
    const QByteArray& byte = *letto;
    const bool utf8 = byte.startsWith("\xEF\xBB\xBF");
    // mid(3) drops the three mark bytes, so the mark never appears as a character in the text.
    QString testo = utf8 ? QString::fromUtf8(byte.mid(3)) : da1252(byte);
    Testo->setPlainText(testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return true;
}

frmTesto* finestra_licenza(const QString& cartella_programma) {
    const QString archivio = cartella_archivio(cartella_programma);
    if (archivio.isEmpty()) return nullptr;
    // Paths cross between QString and std::string in the file-system encoding, both here and back
    // on the next call.
    const auto trovato = platform::ConfinedFolder(QFile::encodeName(archivio).toStdString()).find("eula.txt");
    if (!trovato) return nullptr;
    auto* finestra = new frmTesto;
    if (!finestra->apri(QFile::decodeName(QByteArray::fromStdString(*trovato)))) {
        // A window that could not load its file was never shown and nothing else holds it, so it
        // is deleted here.
        delete finestra;
        return nullptr;
    }
    return finestra;
}

void mostra_licenza(const QString& cartella_programma) {
    frmTesto* finestra = finestra_licenza(cartella_programma);
    if (!finestra) return;
    finestra->show();
    finestra->raise();
}

}  // namespace soffil
