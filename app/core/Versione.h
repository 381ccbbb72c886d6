// The program's version record: title, numbers and build comment, shown in
// the main window's caption, the splash, the About box, the archive list and
// the footers of the printed pages.
#pragma once

#include <QString>

namespace soffil::versione {

inline const QString titolo = QStringLiteral("Soffil");
constexpr int major = 3;
constexpr int minor = 3;
constexpr int revisione = 0;
inline const QString commenti = QStringLiteral("May 2, 2016");

// "3.3.0"
inline QString numeri() { return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revisione); }

}  // namespace soffil::versione
