#include "frmTesto.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "Testo1252.h"
#include "platform/ConfinedFolder.h"

namespace soffil {

frmTesto::frmTesto(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmTesto"));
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
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // A licence is short; anything larger is not one.
    const QByteArray byte = file.read(4 * 1024 * 1024);
    const bool utf8 = byte.startsWith("\xEF\xBB\xBF");
    QString testo = utf8 ? QString::fromUtf8(byte.mid(3)) : da1252(byte);
    Testo->setPlainText(testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return true;
}

void mostra_licenza(const QString& cartella_programma) {
    const auto trovato = platform::findBelow(QFile::encodeName(cartella_programma).toStdString(), "Orvesta_It/eula.txt");
    if (!trovato) return;
    auto* finestra = new frmTesto;
    if (!finestra->apri(QFile::decodeName(QByteArray::fromStdString(*trovato)))) {
        delete finestra;
        return;
    }
    finestra->show();
    finestra->raise();
}

}  // namespace soffil
