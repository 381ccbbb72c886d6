// The font of the data-sheet windows: an 8-point sans serif with the metrics
// of the one their layouts were drawn for, so captions fit their labels.
#pragma once

#include <QFont>

namespace soffil {

inline QFont carattere_scheda(bool grassetto = false) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(8.25);
    f.setBold(grassetto);
    return f;
}

}  // namespace soffil
