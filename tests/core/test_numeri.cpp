// Numbers brought in from another program: digit groups written with blanks
// are taken, anything that would read as another number is not.
#include <gtest/gtest.h>

#include <QString>

#include "Numeri.h"

namespace soffil {
namespace {

TEST(PastedNumbers, DigitGroupsAndRefusals) {
    struct Caso {
        const char* nome;
        const char16_t* testo;
        char separatore;
        bool preso;
        const char* cifre;  // what the box shows when taken
        double valore;
    };
    const Caso casi[] = {
        {"plain", u"12345", '.', true, "12345", 12345},
        {"decimals", u"8500.5", '.', true, "8500.5", 8500.5},
        {"the locale's comma", u"8500,5", ',', true, "8500,5", 8500.5},
        {"blank between groups", u"12 345", '.', true, "12345", 12345},
        {"no-break space between groups", u"12\u00A0345", ',', true, "12345", 12345},
        {"narrow no-break space between groups", u"12\u202F345", ',', true, "12345", 12345},
        {"groups and decimals in a comma locale", u"1 234,5", ',', true, "1234,5", 1234.5},
        {"three groups", u"1\u202F234\u202F567,25", ',', true, "1234567,25", 1234567.25},
        {"blanks around", u"  12 345 ", '.', true, "12345", 12345},
        {"no-break spaces around", u"\u00A012345\u202F", ',', true, "12345", 12345},
        {"a run of blanks between groups", u"12  345", '.', true, "12345", 12345},
        {"trailing separator", u"500.", '.', true, "500.", 500},
        {"leading separator", u",5", ',', true, ",5", 0.5},
        // Refused: each would turn into another number without its stray characters.
        {"a unit", u"12 m3/h", '.', false, "", 0},
        {"a unit after groups", u"12 345 Pa", '.', false, "", 0},
        {"a minus", u"-5", '.', false, "", 0},
        {"a plus", u"+5", '.', false, "", 0},
        {"an exponent", u"1e3", '.', false, "", 0},
        {"a second comma", u"1,2,3", ',', false, "", 0},
        {"a second point", u"1.2.3", '.', false, "", 0},
        {"a comma group mark under the point", u"8,500.5", '.', false, "", 0},
        {"a point under the comma", u"8500.5", ',', false, "", 0},
        {"a point group mark under the comma", u"1.234,5", ',', false, "", 0},
        {"a letter after a group", u"12 3a", '.', false, "", 0},
        {"a blank before the separator", u"12 ,5", ',', false, "", 0},
        {"a blank after the separator", u"12, 5", ',', false, "", 0},
        {"an apostrophe group mark", u"12'345", '.', false, "", 0},
        {"the separator alone", u".", '.', false, "", 0},
        {"blanks alone", u" \u00A0 ", '.', false, "", 0},
        {"empty", u"", '.', false, "", 0},
        {"digits of another script", u"\u0661\u0662", '.', false, "", 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::optional<NumeroIncollato> letto = leggi_incollato(QString::fromUtf16(c.testo), c.separatore);
        EXPECT_EQ(letto.has_value(), c.preso);
        if (!letto || !c.preso) continue;
        EXPECT_EQ(letto->cifre, QString::fromLatin1(c.cifre));
        EXPECT_DOUBLE_EQ(letto->valore, c.valore);
    }
    // Digit groups of a number too large to be finite.
    EXPECT_FALSE(leggi_incollato(QStringLiteral("1 ") + QString(400, QLatin1Char('0')), '.'));
}

}  // namespace
}  // namespace soffil
