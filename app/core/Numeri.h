// Numbers as the program's grids show them: rounded to a fixed number of
// decimals, then written in their shortest form with the locale's separator.
#pragma once

#include <QString>
#include <cstdint>
#include <limits>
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

// Why a text was not taken as a number.
enum class RifiutoNumero {
    non_numero,    // other characters, a second separator, no digit
    gruppi,        // blanks that do not group the thousands
    segno,         // a plus or minus sign
    troppo_lungo,  // more characters than the box takes
    troppo_grande, // above the box's maximum, or too large to be finite
    non_intero,    // a separator or other characters in a box of whole numbers
};

// A number brought in from another program (a spreadsheet cell, a paste): a
// plain decimal number as leggi_decimale reads it with the given separator,
// where the whole part may be written in the digit groups of the locales
// that group thousands with a blank: one to three digits, then groups of
// exactly three digits, each after one blank (a space, a no-break or a narrow
// no-break space), as in "12 345,5". Nothing for any other text: units,
// signs, exponents, a second separator, another group mark, any other blank
// ("1000 500", "12 34", a blank beside or after the separator); perche then
// tells why.
struct NumeroIncollato {
    QString cifre;  // the digits and the separator, in their order
    double valore;
};
std::optional<NumeroIncollato> leggi_incollato(const QString& testo, std::int16_t separatore_decimale,
                                               RifiutoNumero* perche = nullptr);

// What a numeric input box may hold, as its key filter lets it be typed.
struct FormaNumero {
    std::int16_t separatore_decimale = '.';
    bool intero = false;  // digits only
    bool segno = false;   // a minus may be typed too
    int lunghezza = 10;   // typing stops at this many characters
    // The largest value the box takes; a box that holds a larger one (the
    // program put it there) may still be edited down.
    double massimo = std::numeric_limits<double>::infinity();
};

// A user's edit of a numeric box by any road (keys, its own paste, a drop):
// the box's text before and after it. A text that typing could have produced
// stays; any other is read as a pasted number (leggi_incollato, with a
// leading minus where the box takes one) and the box shows its digits, or it
// is refused and the box keeps its text. Either way a value above the box's
// maximum is refused (troppo_grande).
struct GiudizioModifica {
    bool preso = true;
    QString testo;  // what the box shows after the edit
    RifiutoNumero perche = RifiutoNumero::non_numero;
};
GiudizioModifica giudica_modifica(const QString& prima, const QString& dopo, const FormaNumero& forma);

}  // namespace soffil
