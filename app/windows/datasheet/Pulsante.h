// The command buttons of the data-sheet windows.
#pragma once

#include <QPushButton>
#include <QRect>
#include <QString>

namespace soffil {

// A named button at its place. Enter in a box starts no command: these
// windows have no default button.
inline QPushButton* pulsante_comando(QWidget* genitore, const QString& nome, QRect r) {
    auto* b = new QPushButton(genitore);
    b->setObjectName(nome);
    b->setGeometry(r);
    b->setAutoDefault(false);
    return b;
}

}  // namespace soffil
