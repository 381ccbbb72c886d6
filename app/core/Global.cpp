/*
 * Builds the program's single shared state and reads the locale's decimal separator; the
 * constructor fills the locale separator, the noise suffix table and the unit tables, and stato()
 * hands out one function-local static made on its first call.
 */
#include "Global.h"

#include <QLocale>

#include "Unita.h"

namespace soffil {

Stato::Stato() {
    separatore_decimale = leggi_separatori(QLocale());

    suffissi_rumore(1, 1) = QStringLiteral(" - Lwim");
    suffissi_rumore(1, 2) = QStringLiteral(" - Lwim");
    suffissi_rumore(2, 1) = QStringLiteral(" - Lwi");
    suffissi_rumore(2, 2) = QStringLiteral(" - Lwi");
    suffissi_rumore(3, 1) = QStringLiteral(" - Lwom");
    suffissi_rumore(3, 2) = QStringLiteral(" - Lwo");
    suffissi_rumore(4, 1) = QStringLiteral(" - Lwo");
    suffissi_rumore(4, 2) = QStringLiteral(" - Lwom");

    // Constant tables: nothing writes them later.
    inizializza_conversioni(*this);
    nomi_unita(*this);
}

// The state owns its retry timer and deletes it here; a timer already gone leaves the QPointer
// null, so nothing is deleted twice.
RiprovaImpostazioni::~RiprovaImpostazioni() { delete timer.data(); }

Stato& stato() {
    static Stato condiviso;
    return condiviso;
}

std::int16_t leggi_separatori(const QLocale& locale) {
    const QString separatore = locale.decimalPoint();
    // An empty decimal point falls back to '.', else its first UTF-16 unit's code.
    return separatore.isEmpty() ? std::int16_t('.') : static_cast<std::int16_t>(separatore.at(0).unicode());
}

}  // namespace soffil
