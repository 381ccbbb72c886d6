// Numbers as the program's grids show them: rounded to a fixed number of
// decimals, then written in their shortest form with the locale's separator.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace soffil {

// Int(x * 10^d + 0.5) / 10^d, Int the largest integer not above its argument.
double arrotonda(double x, int decimali);

// The general conversion of a number to text: shortest decimal form (up to 15
// significant digits), the given decimal separator, no thousands separator.
// A value that is not a number (a quotient by zero) gives an empty text.
QString testo_numero(double x, std::int16_t separatore_decimale);

// A number written out whole: plain digits without an exponent, up to 15
// significant digits, no trailing zero decimals, the given separator. Empty
// for a value that is not a number.
QString testo_numero_pieno(double x, std::int16_t separatore_decimale);

// x rounded to d decimals with a half going to the even neighbour
// (84.5 -> 84, 85.5 -> 86).
double arrotonda_pari(double x, int decimali);

// x rounded to a whole number, halves to the even one, when it is a finite
// number within minimo..massimo; nothing otherwise (a damaged archive value
// never overflows the conversion).
std::optional<std::int32_t> intero_pari(double x, std::int32_t minimo, std::int32_t massimo);

// A certification code read from an archive as a whole number; 0 (not
// certified) for a value that is not finite or lies outside 16 bits.
std::int16_t codice_certificazione(double codice);

// A plain decimal number as typed into a box: blanks around it, digits with at
// most one decimal mark (the given separator; "." too when punto_ammesso) and
// at least one digit. Nothing for any other text: signs, exponents, a second
// mark, or a value too large to be finite.
std::optional<double> leggi_decimale(const QString& testo, std::int16_t separatore_decimale, bool punto_ammesso);

// A number brought in from another program (a spreadsheet cell, a paste): a
// plain decimal number as leggi_decimale reads it with the given separator,
// where blanks between two digits are left out, as the locales that group
// thousands with a blank write them ("12 345", also with a no-break or a
// narrow no-break space). Nothing for any other text: units, signs,
// exponents, a second separator, another group mark, a blank beside the
// separator.
struct NumeroIncollato {
    QString cifre;  // the digits and the separator, in their order
    double valore;
};
std::optional<NumeroIncollato> leggi_incollato(const QString& testo, std::int16_t separatore_decimale);

}  // namespace soffil
