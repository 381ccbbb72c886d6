// Placed, aligned and wrapped text on the recording surface (10 pt: a
// character 2 mm wide, a line 4 mm high).
#include <gtest/gtest.h>

#include "Stampa_testi.h"
#include "SuperficieRegistrata.h"

using namespace soffil;

namespace {

struct Riga {
    double x, y;
    QString testo;
};

std::vector<Riga> righe(const SuperficieRegistrata& s) {
    std::vector<Riga> r;
    for (const OpStampa& op : s.testi()) r.push_back({op.da.x(), op.da.y(), op.testo});
    return r;
}

QString elenco(const std::vector<Riga>& r) {
    QStringList l;
    for (const Riga& x : r) l.append(QStringLiteral("[%1]").arg(x.testo));
    return l.join(QLatin1Char(' '));
}

// Column widths in characters: w = 2 c + 1 mm leaves c characters (c * 2 mm <= w - 1).
double colonna(int caratteri) { return 2.0 * caratteri + 1.0; }

}  // namespace

struct CasoACapo {
    const char* nome;
    QString testo;
    double w;
    ParolaLunga lunga;
    QStringList attese;
};

TEST(StampaACapo, CutsParagraphsAndLinesAsExpected) {
    const QString x150 = QStringLiteral("x\n").repeated(150);
    QStringList righe150;
    for (int i = 0; i < 150; ++i) righe150.append(QStringLiteral("x"));
    righe150.append(QString());
    const std::vector<CasoACapo> casi = {
        {"empty text: one empty line", "", colonna(5), ParolaLunga::intera, {""}},
        {"ending CR LF: an empty last line", "ab\r\n", colonna(5), ParolaLunga::intera, {"ab", ""}},
        {"lone CR keeps the next character", "a\rb", colonna(5), ParolaLunga::intera, {"a", "b"}},
        {"lone LF breaks", "a\nb", colonna(5), ParolaLunga::intera, {"a", "b"}},
        {"empty paragraph between", "a\r\n\r\nb", colonna(5), ParolaLunga::intera, {"a", "", "b"}},
        {"150 LF-only breaks, no limit", x150, colonna(5), ParolaLunga::intera, righe150},
        {"last word too wide runs past", "abc verylongword", colonna(5), ParolaLunga::intera, {"abc ", "verylongword"}},
        {"wide word before a blank keeps the rest", "verylongword abc def", colonna(5), ParolaLunga::intera,
         {"verylongword ", "abc ", "def"}},
        {"exactly w - 1 wide is broken", "ab cd", colonna(5), ParolaLunga::intera, {"ab ", "cd"}},
        {"w <= 1 without blank prints whole", "abcdef", 1.0, ParolaLunga::intera, {"abcdef"}},
        {"w <= 1 with blanks: a word a line", "ab cd", 1.0, ParolaLunga::intera, {"ab ", "cd"}},
        {"leading blanks stay on the first line only", "  ab cd ef", colonna(5), ParolaLunga::intera,
         {"  ab ", "cd ", "ef"}},
        {"leading blanks go with a wide first word", "  verylongword x", colonna(5), ParolaLunga::intera,
         {"  verylongword ", "x"}},
        {"broken word in a cell", "abcdefghijklmnop", colonna(5), ParolaLunga::spezzata,
         {"abcde", "fghij", "klmno", "p"}},
        {"broken word between words", "ab cdefghijkl mn", colonna(5), ParolaLunga::spezzata,
         {"ab ", "cdefg", "hijkl ", "mn"}},
        {"breaking with w <= 1 goes one character a line", "abc", 0.5, ParolaLunga::spezzata, {"a", "b", "c"}},
    };
    for (const CasoACapo& c : casi) {
        SCOPED_TRACE(c.nome);
        SuperficieRegistrata s;
        const int n = stampa_a_capo(s, 10, 20, c.w, c.testo, c.lunga);
        const std::vector<Riga> r = righe(s);
        ASSERT_EQ(r.size(), static_cast<std::size_t>(c.attese.size())) << elenco(r).toStdString();
        EXPECT_EQ(n, c.attese.size());
        for (std::size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].testo, c.attese[static_cast<qsizetype>(i)]) << "line " << i;
            EXPECT_DOUBLE_EQ(r[i].x, 10.0);
            EXPECT_DOUBLE_EQ(r[i].y, 20.0 + 4.0 * static_cast<double>(i));
        }
        // The print position is at the start of the line below.
        EXPECT_DOUBLE_EQ(s.currentX(), 0.0);
        EXPECT_DOUBLE_EQ(s.currentY(), 20.0 + 4.0 * n);
    }
}

struct CasoAllineato {
    const char* nome;
    void (*routine)(Superficie&, double, double, double, const QString&);
    QString testo;
    double xAtteso;
};

TEST(StampaAllineata, PlacesTheTextInItsBox) {
    // Box from x = 10, 20 mm wide.
    const std::vector<CasoAllineato> casi = {
        {"right: trailing blanks run beyond", stampa_destra, "ab  ", 26},
        {"right: leading blanks push beyond", stampa_destra, "  ab", 26},
        {"right: too wide starts at x", stampa_destra, "abcdefghijklmn", 10},
        {"centred counts the blanks", stampa_centrato, " ab ", 16},
        {"centred: too wide starts at x", stampa_centrato, "abcdefghijklmn", 10},
        {"at a point ignores the width", [](Superficie& s, double x, double y, double, const QString& t) { stampa_xy(s, x, y, t); },
         "ab", 10},
    };
    for (const CasoAllineato& c : casi) {
        SCOPED_TRACE(c.nome);
        SuperficieRegistrata s;
        c.routine(s, 10, 30, 20, c.testo);
        const std::vector<Riga> r = righe(s);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].testo, c.testo);  // printed unchanged
        EXPECT_DOUBLE_EQ(r[0].x, c.xAtteso);
        EXPECT_DOUBLE_EQ(r[0].y, 30.0);
        EXPECT_DOUBLE_EQ(s.currentX(), 0.0);
        EXPECT_DOUBLE_EQ(s.currentY(), 34.0);
    }
}
