// Key filters of the numeric text boxes.
#include <gtest/gtest.h>

#include <QLocale>

#include "FiltriTasti.h"
#include "Global.h"

namespace soffil {
namespace {

TEST(KeyFilters, TableOfKeys) {
    struct Caso {
        int tasto;
        int separatore;
        bool intero, decimale, segno;  // passed by each filter
    };
    const Caso casi[] = {
        {'0', '.', true, true, true},   {'5', '.', true, true, true},   {'9', ',', true, true, true},
        {8, '.', true, true, true},     {9, ',', true, true, true},     // Backspace, Tab
        {'.', '.', false, true, true},  {'.', ',', false, false, false},  // full stop in a comma locale
        {',', ',', false, true, true},  {',', '.', false, false, false},
        {'-', '.', false, false, true}, {'-', ',', false, false, true},
        {'+', '.', false, false, false}, {'e', '.', false, false, false}, {'a', ',', false, false, false},
        {' ', '.', false, false, false}, {13, '.', false, false, false},  // Enter
        {'/', '.', false, false, false}, {':', '.', false, false, false},  // around the digits
        {0, 0, false, false, false},    {0x20AC, '.', false, false, false},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(testing::Message() << "key " << k.tasto << " separator " << k.separatore);
        EXPECT_EQ(filtro_tasto_intero(k.tasto), k.intero ? k.tasto : 0);
        EXPECT_EQ(filtro_tasto_decimale(k.tasto, k.separatore), k.decimale ? k.tasto : 0);
        EXPECT_EQ(filtro_tasto_segno(k.tasto, k.separatore), k.segno ? k.tasto : 0);
    }
}

TEST(KeyFilters, MinusSignAnywhereAndSeveralSeparators) {
    // The filters look at one key: a minus after digits or a second
    // separator passes, the window checks the text itself.
    for (const int tasto : {'1', '-', '2', ',', '5', ','})
        EXPECT_EQ(filtro_tasto_segno(tasto, ','), tasto);
}

TEST(KeyFilters, SeparatorOfTheLocale) {
    EXPECT_EQ(leggi_separatori(QLocale(QLocale::English, QLocale::UnitedStates)), 46);
    EXPECT_EQ(leggi_separatori(QLocale(QLocale::German, QLocale::Germany)), 44);
    EXPECT_EQ(leggi_separatori(QLocale(QLocale::Italian, QLocale::Italy)), 44);
    EXPECT_EQ(leggi_separatori(QLocale::c()), 46);
}

}  // namespace
}  // namespace soffil
