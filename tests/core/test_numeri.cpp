// Numbers brought in from another program: thousands groups written with
// blanks are taken, anything that would read as another number is not, and
// the reason is told; what a numeric box keeps of an edit that no key typed.
#include <gtest/gtest.h>

#include <QString>

#include "Numeri.h"

namespace soffil {
namespace {

// Among the blanks between groups, a space, U+00A0 and U+202F are taken, while U+2009 and an
// apostrophe are not. The digits shown drop the blanks but keep a separator at either end. Digits
// of other scripts are refused.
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
        {"an apostrophe group mark", u"12'345", '.', false, "", 0},
        {"a thin space between groups", u"12\u2009345", '.', false, "", 0},
        {"the separator alone", u".", '.', false, "", 0},
        {"blanks alone", u" \u00A0 ", '.', false, "", 0},
        {"empty", u"", '.', false, "", 0},
        {"digits of another script", u"\u0661\u0662", '.', false, "", 0},
    };
    // cifre and valore are compared only when a number was read and expected.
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

// A blank between digits stands for the thousands groups of the locales that
// write them so, and for nothing else: two numbers side by side never join.
TEST(PastedNumbers, BlanksOnlyBetweenThousandsGroups) {
    // One pasted text read under the comma separator, with the value expected, or nothing when it
    // is refused for its groups.
    struct Caso {
        const char16_t* testo;
        std::optional<double> valore;  // in the comma locale; nothing when refused
    };
    // The first group has one to three digits, and each later group exactly three, before any
    // separator. "1234 567", "12 34" and "12 3456" fail. A run of blanks, a blank inside the
    // decimals, or a blank beside the comma also fail; blanks only at the ends are trimmed.
    const Caso casi[] = {
        {u"12 345", 12345},
        {u"12 345,5", 12345.5},
        {u"1 234 567", 1234567},
        {u"1\u00A0234\u202F567,25", 1234567.25},
        {u"123 456", 123456},
        {u"1000 500", {}},  // two numbers of a duty point
        {u"1 2,3 4", {}},
        {u"12 34", {}},
        {u"12 3456", {}},
        {u"12 345 6", {}},
        {u"12,345 6", {}},
        {u"1234 567", {}},
        {u"12  345", {}},   // a run of blanks
        {u" 1 234", 1234},  // blanks around are no groups
        {u"12 ,5", {}},
        {u"12, 5", {}},
        {u"12 345, 5", {}},
    };
    // perche starts as non_numero, so every refused case proves the reader set it to gruppi.
    for (const Caso& c : casi) {
        const QString testo = QString::fromUtf16(c.testo);
        SCOPED_TRACE(testo.toStdString());
        RifiutoNumero perche = RifiutoNumero::non_numero;
        const std::optional<NumeroIncollato> letto = leggi_incollato(testo, ',', &perche);
        ASSERT_EQ(letto.has_value(), c.valore.has_value());
        if (letto) EXPECT_DOUBLE_EQ(letto->valore, *c.valore);
        else EXPECT_EQ(perche, RifiutoNumero::gruppi);
    }
}

// The reason of a refusal, which the message tells the user.
TEST(PastedNumbers, ReasonsOfARefusal) {
    // Each case's reason under the point separator. A minus or plus anywhere, including U+2212, is
    // segno; a comma under the point is non_numero.
    struct Caso {
        const char16_t* testo;
        RifiutoNumero perche;
    };
    const Caso casi[] = {
        {u"12a", RifiutoNumero::non_numero},      {u"1e3", RifiutoNumero::non_numero},
        {u"1e-3", RifiutoNumero::non_numero},     {u"1.2.3", RifiutoNumero::non_numero},
        {u".", RifiutoNumero::non_numero},        {u"8,5", RifiutoNumero::non_numero},
        {u"-5", RifiutoNumero::segno},            {u"+5", RifiutoNumero::segno},
        {u"5-", RifiutoNumero::segno},            {u"\u22125", RifiutoNumero::segno},
        {u"1000 500", RifiutoNumero::gruppi},
    };
    for (const Caso& c : casi) {
        const QString testo = QString::fromUtf16(c.testo);
        SCOPED_TRACE(testo.toStdString());
        // perche starts as gruppi so that every reason checked must have been written by the call.
        RifiutoNumero perche = RifiutoNumero::gruppi;
        EXPECT_FALSE(leggi_incollato(testo, '.', &perche));
        EXPECT_EQ(perche, c.perche);
    }
    // Four hundred nines overflow a finite double, and the reason given is troppo_grande, not
    // non_numero.
    RifiutoNumero perche = RifiutoNumero::non_numero;
    EXPECT_FALSE(leggi_incollato(QString(400, QLatin1Char('9')), '.', &perche));
    EXPECT_EQ(perche, RifiutoNumero::troppo_grande);
}

// An edit of a numeric box that no key typed: what typing could produce stays,
// a pasted number shows as its digits, anything else leaves the box's text.
TEST(PastedNumbers, EditsOfANumericBox) {
    // Five forms of a box: default, signed, two characters, whole up to six characters, and
    // decimal comma up to 100.
    FormaNumero portata;  // the air volume: separator ".", ten characters
    FormaNumero temperatura;
    temperatura.segno = true;
    FormaNumero percento;
    percento.lunghezza = 2;
    FormaNumero intero;
    intero.intero = true;
    intero.lunghezza = 6;
    FormaNumero cento;  // up to 100, decimal comma
    cento.separatore_decimale = ',';
    cento.massimo = 100;
    struct Caso {
        const char* nome;
        const FormaNumero* forma;
        const char16_t* prima;
        const char16_t* dopo;
        bool preso;
        const char16_t* testo;  // what the box shows
        RifiutoNumero perche;
    };
    const RifiutoNumero no = RifiutoNumero::non_numero;
    // The length counts the cleaned text, so "12 345 678" (8 digits) is taken. A text already over
    // ten characters may be shortened while still over, yet eleven typed into an empty box are
    // not. "5-" passes a signed box as typing can produce it. "9999999999" fits ten characters but
    // breaks the maximum; a value put in above 100 may be edited down but not up.
    const Caso casi[] = {
        {"a number over the whole text", &portata, u"10000.", u"2500", true, u"2500", no},
        {"digits at the caret", &portata, u"12", u"1234", true, u"1234", no},
        {"thousands groups cleaned", &portata, u"10000.", u" 12\u00A0345.5\n", true, u"12345.5", no},
        {"an emptied box", &portata, u"10000.", u"", true, u"", no},
        {"the separator alone, as typed", &portata, u"", u".", true, u".", no},
        {"an exponent", &portata, u"10000.", u"1e3", false, u"10000.", no},
        {"letters at the caret", &portata, u"12", u"12a", false, u"12", no},
        {"a second separator", &portata, u"1.5", u"1.5.5", false, u"1.5", no},
        {"a minus where none is typed", &portata, u"10000.", u"-5", false, u"10000.", RifiutoNumero::segno},
        {"two numbers", &portata, u"", u"1000 500", false, u"", RifiutoNumero::gruppi},
        {"longer than typing makes", &portata, u"", u"12345678901", false, u"", RifiutoNumero::troppo_lungo},
        {"groups within the length once cleaned", &portata, u"", u"12 345 678", true, u"12345678", no},
        {"a long value shown stays editable", &portata, u"123456789012", u"12345678901", true, u"12345678901", no},
        {"a minus first", &temperatura, u"20.5", u"-5", true, u"-5", no},
        {"a minus after a digit, as typed", &temperatura, u"5", u"5-", true, u"5-", no},
        {"a minus with groups", &temperatura, u"", u" -1 234 ", true, u"-1234", no},
        {"a plus", &temperatura, u"20.5", u"+5", false, u"20.5", RifiutoNumero::segno},
        {"a second minus", &temperatura, u"-5", u"--5", false, u"-5", RifiutoNumero::segno},
        {"three characters in two", &percento, u"85", u"150", false, u"85", RifiutoNumero::troppo_lungo},
        {"a whole number", &intero, u"0", u"40 000", true, u"40000", no},
        {"decimals in a whole box", &intero, u"0", u"2.5", false, u"0", RifiutoNumero::non_intero},
        {"letters in a whole box", &intero, u"0", u"12a", false, u"0", RifiutoNumero::non_intero},
        {"seven digits in six", &intero, u"0", u"1234567", false, u"0", RifiutoNumero::troppo_lungo},
        {"the maximum", &cento, u"10", u"100", true, u"100", no},
        {"typed past the maximum", &cento, u"100", u"100,5", false, u"100", RifiutoNumero::troppo_grande},
        {"pasted past the maximum", &cento, u"5", u"1 000", false, u"5", RifiutoNumero::troppo_grande},
        {"digits typed past the maximum", &cento, u"", u"9999999999", false, u"", RifiutoNumero::troppo_grande},
        {"a larger value put in, edited down", &cento, u"2500", u"250", true, u"250", no},
        {"a larger value put in, edited up", &cento, u"250", u"2500", false, u"250", RifiutoNumero::troppo_grande},
        {"the separator alone", &cento, u"", u",", true, u",", no},
    };
    // A refused edit leaves the box at its earlier text, and the reason is compared only then.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const GiudizioModifica g =
            giudica_modifica(QString::fromUtf16(c.prima), QString::fromUtf16(c.dopo), *c.forma);
        EXPECT_EQ(g.preso, c.preso);
        EXPECT_EQ(g.testo, QString::fromUtf16(c.testo));
        if (c.preso) continue;
        EXPECT_EQ(g.perche, c.perche);
    }
}

}  // namespace
}  // namespace soffil
