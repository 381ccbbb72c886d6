// Numbers as the program's grids show them: rounded to a fixed number of
// decimals, then written in their shortest form with the locale's separator.
#pragma once

#include <QString>
#include <cstdint>

namespace soffil {

// Int(x * 10^d + 0.5) / 10^d, Int the largest integer not above its argument.
double arrotonda(double x, int decimali);

// The general conversion of a number to text: shortest decimal form (up to 15
// significant digits), the given decimal separator, no thousands separator.
// A value that is not a number (a quotient by zero) gives an empty text.
QString testo_numero(double x, std::int16_t separatore_decimale);

}  // namespace soffil
