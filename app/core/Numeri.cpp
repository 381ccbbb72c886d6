#include "Numeri.h"

#include <algorithm>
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

std::optional<double> leggi_decimale(const QString& testo, std::int16_t separatore_decimale, bool punto_ammesso) {
    const QChar separatore(static_cast<char16_t>(separatore_decimale));
    const QString t = testo.trimmed();
    QString normale;
    int cifre = 0;
    int separatori = 0;
    for (const QChar c : t) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++cifre;
            normale += c;
        } else if (c == separatore || (punto_ammesso && c == QLatin1Char('.'))) {
            if (++separatori > 1) return std::nullopt;
            normale += QLatin1Char('.');
        } else {
            return std::nullopt;
        }
    }
    if (cifre == 0) return std::nullopt;
    bool ok = false;
    const double valore = normale.toDouble(&ok);
    if (!ok || !std::isfinite(valore)) return std::nullopt;
    return valore;
}

namespace {

bool cifra(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A blank of any width: the space, the no-break space, the narrow no-break space.
bool blanco(QChar c) { return c.category() == QChar::Separator_Space; }

}  // namespace

std::optional<NumeroIncollato> leggi_incollato(const QString& testo, std::int16_t separatore_decimale) {
    const QString t = testo.trimmed();
    QString cifre;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!blanco(t[i])) {
            cifre += t[i];
            continue;
        }
        qsizetype fine = i;
        while (fine < t.size() && blanco(t[fine])) ++fine;
        // "12 m3/h" or "12 ,5" would read as another number without its blank.
        if (i == 0 || fine == t.size() || !cifra(t[i - 1]) || !cifra(t[fine])) return std::nullopt;
        i = fine - 1;
    }
    const std::optional<double> valore = leggi_decimale(cifre, separatore_decimale, false);
    if (!valore) return std::nullopt;
    return NumeroIncollato{cifre, *valore};
}

QString testo_numero(double x, std::int16_t separatore_decimale) {
    if (!std::isfinite(x)) return {};
    if (x == 0) x = 0;  // no "-0"
    QString testo = QString::number(x, 'g', 15);
    if (separatore_decimale != '.') testo.replace(QLatin1Char('.'), QChar(static_cast<char16_t>(separatore_decimale)));
    return testo;
}

QString testo_numero_pieno(double x, std::int16_t separatore_decimale) {
    if (!std::isfinite(x)) return {};
    if (x == 0) return QStringLiteral("0");
    const int cifre_intere = static_cast<int>(std::floor(std::log10(std::fabs(x)))) + 1;
    const int decimali = std::clamp(15 - cifre_intere, 0, 330);
    QString t = QString::number(x, 'f', decimali);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    if (separatore_decimale != '.') t.replace(QLatin1Char('.'), QChar(static_cast<char16_t>(separatore_decimale)));
    return t;
}

}  // namespace soffil
