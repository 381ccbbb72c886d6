#include "Numeri.h"

#include <cmath>

namespace soffil {

double arrotonda(double x, int decimali) {
    const double scala = std::pow(10.0, decimali);
    return std::floor(x * scala + 0.5) / scala;
}

QString testo_numero(double x, std::int16_t separatore_decimale) {
    if (!std::isfinite(x)) return {};
    if (x == 0) x = 0;  // no "-0"
    QString testo = QString::number(x, 'g', 15);
    if (separatore_decimale != '.') testo.replace(QLatin1Char('.'), QChar(static_cast<char16_t>(separatore_decimale)));
    return testo;
}

}  // namespace soffil
