#include "Numeri.h"

#include <cmath>

namespace soffil {

double arrotonda(double x, int decimali) {
    const double scala = std::pow(10.0, decimali);
    return std::floor(x * scala + 0.5) / scala;
}

double arrotonda_pari(double x, int decimali) {
    const double scala = std::pow(10.0, decimali);
    return std::nearbyint(x * scala) / scala;
}

std::optional<std::int32_t> intero_pari(double x, std::int32_t minimo, std::int32_t massimo) {
    if (!std::isfinite(x)) return std::nullopt;
    const double r = std::nearbyint(x);
    if (r < minimo || r > massimo) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

std::int16_t codice_certificazione(double codice) {
    return static_cast<std::int16_t>(intero_pari(codice, INT16_MIN, INT16_MAX).value_or(0));
}

QString testo_numero(double x, std::int16_t separatore_decimale) {
    if (!std::isfinite(x)) return {};
    if (x == 0) x = 0;  // no "-0"
    QString testo = QString::number(x, 'g', 15);
    if (separatore_decimale != '.') testo.replace(QLatin1Char('.'), QChar(static_cast<char16_t>(separatore_decimale)));
    return testo;
}

}  // namespace soffil
