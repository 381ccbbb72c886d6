/*
 * Rounds, reads and writes numbers for the grids and input boxes. leggi_decimale is the strict
 * reader; leggi_incollato strips blank digit groups from a pasted text and passes the rest to it.
 * giudica_modifica uses both to keep or rewrite an edit, or to refuse it with a RifiutoNumero. The
 * two writers differ: testo_numero may give an exponent, testo_numero_pieno never does.
 */
#include "Numeri.h"

#include <algorithm>
#include <cmath>

namespace soffil {

double arrotonda(double x, int decimali) {
    const double scala = std::pow(10.0, decimali);
    // Halves go up, towards plus infinity: 0.125 at 2 decimals gives 13/100, and -2.5 at 0
    // decimals gives -2.
    return std::floor(x * scala + 0.5) / scala;
}

double arrotonda_pari(double x, int decimali) {
    const double scala = std::pow(10.0, decimali);
    // nearbyint follows the current rounding mode, which by default sends halves to even: 0.125 at
    // 2 decimals gives 12/100.
    return std::nearbyint(x * scala) / scala;
}

std::optional<std::int32_t> intero_pari(double x, std::int32_t minimo, std::int32_t massimo) {
    if (!std::isfinite(x)) return std::nullopt;
    const double r = std::nearbyint(x);
    // The bounds are checked on the rounded double, so the cast below never overflows.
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
    // A run of digits too long for a finite double fails here.
    if (!ok || !std::isfinite(valore)) return std::nullopt;
    return valore;
}

namespace {

bool cifra(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The blanks that group thousands: the space, the no-break space, the narrow no-break space.
bool blanco(QChar c) { return c == QChar(0x20) || c == QChar(0xA0) || c == QChar(0x202F); }

bool segno(QChar c) { return c == QLatin1Char('-') || c == QLatin1Char('+') || c == QChar(0x2212); }

std::optional<NumeroIncollato> rifiuto(RifiutoNumero motivo, RifiutoNumero* perche) {
    if (perche) *perche = motivo;
    return std::nullopt;
}

}  // namespace

std::optional<NumeroIncollato> leggi_incollato(const QString& testo, std::int16_t separatore_decimale,
                                               RifiutoNumero* perche) {
    const QChar separatore(static_cast<char16_t>(separatore_decimale));
    const QString t = testo.trimmed();
    int altri = 0, segni = 0, separatori = 0, cifre = 0;
    // This first pass only counts kinds of character, so other characters win over signs: "-a" is
    // non_numero, "-5" is segno.
    for (const QChar c : t) {
        if (cifra(c)) ++cifre;
        else if (c == separatore) ++separatori;
        else if (segno(c)) ++segni;
        else if (!blanco(c)) ++altri;
    }
    if (altri > 0) return rifiuto(RifiutoNumero::non_numero, perche);
    if (segni > 0) return rifiuto(RifiutoNumero::segno, perche);
    if (separatori > 1 || cifre == 0) return rifiuto(RifiutoNumero::non_numero, perche);
    // Blanks only between the groups of the whole part: "1000 500" or
    // "1 2,3 4" would join two numbers into one.
    const qsizetype fine_intera = separatori ? t.indexOf(separatore) : t.size();
    for (qsizetype i = fine_intera; i < t.size(); ++i)
        if (blanco(t[i])) return rifiuto(RifiutoNumero::gruppi, perche);
    QString senza_gruppi;
    qsizetype gruppo = 0;  // digits of the group being read
    bool raggruppato = false;
    // Example with a ',' separator: "12 345,5" gives groups of 2 and 3, then "12345" plus ",5";
    // "12 34" ends on a group of 2, and "1  234" closes an empty group, so both are gruppi.
    for (qsizetype i = 0; i < fine_intera; ++i) {
        if (cifra(t[i])) {
            ++gruppo;
            senza_gruppi += t[i];
            continue;
        }
        // A blank closes a group: the first of one to three digits, each later of three.
        if (gruppo == 0 || gruppo > 3 || (raggruppato && gruppo != 3))
            return rifiuto(RifiutoNumero::gruppi, perche);
        raggruppato = true;
        gruppo = 0;
    }
    if (raggruppato && gruppo != 3) return rifiuto(RifiutoNumero::gruppi, perche);
    senza_gruppi += t.mid(fine_intera);
    const std::optional<double> valore = leggi_decimale(senza_gruppi, separatore_decimale, false);
    // Characters and groups are already checked, so only a value too large to be finite fails
    // here.
    if (!valore) return rifiuto(RifiutoNumero::troppo_grande, perche);
    return NumeroIncollato{senza_gruppi, *valore};
}

GiudizioModifica giudica_modifica(const QString& prima, const QString& dopo, const FormaNumero& forma) {
    GiudizioModifica g;
    const QChar separatore(static_cast<char16_t>(forma.separatore_decimale));
    // A text grows past the box's length only by more than a key.
    const auto corto = [&](const QString& t) { return t.size() <= forma.lunghezza || t.size() <= prima.size(); };
    int separatori = 0, meno = 0;
    bool digitabile = true;
    for (const QChar c : dopo) {
        if (cifra(c)) continue;
        // The first separator and the first minus pass; a second one of either makes the text one
        // that typing could not produce.
        if (!forma.intero && c == separatore && ++separatori == 1) continue;
        if (forma.segno && c == QLatin1Char('-') && ++meno == 1) continue;
        digitabile = false;
        break;
    }
    // The size of a number as typed, its minus aside: 0 before its first
    // digit, infinite past what a double holds.
    const auto valore = [&](QString t) {
        t.remove(QLatin1Char('-'));
        // A text with no digit, such as "-" or the separator alone, counts as 0, so it always
        // passes the maximum.
        if (std::none_of(t.cbegin(), t.cend(), cifra)) return 0.0;
        return leggi_decimale(t, forma.separatore_decimale, false).value_or(std::numeric_limits<double>::infinity());
    };
    // A value grows past the box's maximum only by an edit: one the program
    // put in may be edited down.
    const auto entro = [&](double v) { return v <= forma.massimo || v <= valore(prima); };
    const auto rifiuta = [&](RifiutoNumero perche) {
        g.preso = false;
        g.testo = prima;
        g.perche = perche;
        return g;
    };
    if (digitabile && corto(dopo)) {
        if (!entro(valore(dopo))) return rifiuta(RifiutoNumero::troppo_grande);
        g.testo = dopo;
        return g;
    }

    QString t = dopo.trimmed();
    // A minus followed by a blank stays in t, and leggi_incollato then refuses it as a sign.
    const bool negativo = forma.segno && t.startsWith(QLatin1Char('-')) && !(t.size() > 1 && t[1].isSpace());
    if (negativo) t.remove(0, 1);
    RifiutoNumero perche = RifiutoNumero::non_numero;
    const std::optional<NumeroIncollato> numero = leggi_incollato(t, forma.separatore_decimale, &perche);
    // In a whole-number box, a pasted decimal, or any text refused as no number, is reported as
    // non_intero.
    if (numero && forma.intero && numero->cifre.contains(separatore)) perche = RifiutoNumero::non_intero;
    else if (!numero && forma.intero && perche == RifiutoNumero::non_numero) perche = RifiutoNumero::non_intero;
    else if (numero) {
        const QString pulito = (negativo ? QStringLiteral("-") : QString()) + numero->cifre;
        // Only positive values are checked against the maximum; the cleaned text must still meet
        // the length rule.
        if (!negativo && !entro(numero->valore)) return rifiuta(RifiutoNumero::troppo_grande);
        if (!corto(pulito)) return rifiuta(RifiutoNumero::troppo_lungo);
        g.testo = pulito;
        return g;
    }
    return rifiuta(perche);
}

QString testo_numero(double x, std::int16_t separatore_decimale) {
    if (!std::isfinite(x)) return {};
    // -0.0 compares equal to 0, so this assignment replaces it with +0.
    if (x == 0) x = 0;  // no "-0"
    // 'g' may write an exponent for very small or very large values: 0.00001 gives "1e-05".
    QString testo = QString::number(x, 'g', 15);
    if (separatore_decimale != '.') testo.replace(QLatin1Char('.'), QChar(static_cast<char16_t>(separatore_decimale)));
    return testo;
}

QString testo_numero_pieno(double x, std::int16_t separatore_decimale) {
    if (!std::isfinite(x)) return {};
    if (x == 0) return QStringLiteral("0");
    // This counts the digits before the point: 1234.5 gives 4 and so 11 decimals, 0.00012 gives -3
    // and so 18 decimals, which prints 15 significant digits either way.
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
