// Placed, aligned and wrapped text on the recording surface (10 pt: a
// character 2 mm wide, a line 4 mm high).
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "Stampa_testi.h"
#include "SuperficieMisura.h"
#include "SuperficieRegistrata.h"

using namespace soffil;

namespace {

// One printed line: where it starts and its text exactly as printed.
struct Riga {
    double x, y;
    QString testo;
};

// The recorded texts in drawing order, reduced to position and text.
std::vector<Riga> righe(const SuperficieRegistrata& s) {
    std::vector<Riga> r;
    for (const OpStampa& op : s.testi()) r.push_back({op.da.x(), op.da.y(), op.testo});
    return r;
}

// Brackets show leading and trailing blanks in failure messages, e.g. "[abc ] [abcde]".
QString elenco(const std::vector<Riga>& r) {
    QStringList l;
    for (const Riga& x : r) l.append(QStringLiteral("[%1]").arg(x.testo));
    return l.join(QLatin1Char(' '));
}

// Column widths in characters: w = 2 c + 1 mm leaves c characters (c * 2 mm <= w - 1).
double colonna(int caratteri) { return 2.0 * caratteri + 1.0; }

}  // namespace

// A wrapping case: the text, the box width w, whether over-wide words are kept whole or broken,
// and the expected lines in order.
struct CasoACapo {
    const char* nome;
    QString testo;
    double w;
    ParolaLunga lunga;
    QStringList attese;
};

// Every case prints at (10, 20): each line starts at x = 10, 4 mm below the previous one, and the
// returned count equals the lines printed. colonna(5) is 11 mm, so the limit is 10 mm: five
// characters. "ab cd", exactly 10 mm, is broken, because a line must be narrower than the limit.
TEST(StampaACapo, CutsParagraphsAndLinesAsExpected) {
    // 150 pieces each ending in LF give 150 lines of "x" plus the empty line after the last break,
    // 151 in all.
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
        {"a code breaks after its hyphen", "DW0710-001", colonna(8), ParolaLunga::spezzata, {"DW0710-", "001"}},
        {"after the last hyphen that fits", "AB-CD-EFGHIJ", colonna(7), ParolaLunga::spezzata, {"AB-CD-", "EFGHIJ"}},
        {"a slash too", "ABCD/EFGHIJ", colonna(6), ParolaLunga::spezzata, {"ABCD/", "EFGHIJ"}},
        {"a leading hyphen is no break", "-ABCDEFGH", colonna(5), ParolaLunga::spezzata, {"-ABCD", "EFGH"}},
        {"never inside a surrogate pair", QStringLiteral("abcd\U0001F600e"), colonna(5), ParolaLunga::spezzata,
         {"abcd", QStringLiteral("\U0001F600e")}},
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
        // The print position ends at the left margin, one line below the last printed line: 20 + 4
        // n.
        EXPECT_DOUBLE_EQ(s.currentY(), 20.0 + 4.0 * n);
    }
}

// routine receives the surface, x, y, the box width and the text. stampa_xy is wrapped in a lambda
// to fit this signature.
struct CasoAllineato {
    const char* nome;
    void (*routine)(Superficie&, double, double, double, const QString&);
    QString testo;
    double xAtteso;
};

// The box runs from x = 10 and is 20 mm wide. Right alignment counts only the characters, not the
// blanks: "ab" is 4 mm, so it starts at 30 - 4 = 26, whatever blanks surround it. Centring counts
// them: " ab " is 8 mm, so 10 + (20 - 8) / 2 = 16. Text wider than the box starts at x.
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
        // Each routine leaves the position at the left margin one line down: 30 + 4 = 34.
        EXPECT_DOUBLE_EQ(s.currentY(), 34.0);
    }
}

// Without a ParolaLunga argument, the over-wide word is broken into 10 mm pieces.
TEST(StampaACapo, BreaksAWordWiderThanTheColumnUnlessToldNotTo) {
    SuperficieRegistrata s;
    EXPECT_EQ(stampa_a_capo(s, 0, 0, colonna(5), "abc abcdefghijkl"), 4);
    EXPECT_EQ(elenco(righe(s)), "[abc ] [abcde] [fghij] [kl]");
}

// A line cut for "..." keeps whole characters: an emoji (two code units) is
// kept or dropped whole, never halved.
TEST(ConPuntini, CutsToWholeCharactersThatFitWithTheDots) {
    SuperficieRegistrata s;
    const QString faccia = QStringLiteral("\U0001F600");
    // The text is "ab" and three emoji. For boxes of 3 to 8 characters, the cut must end in "...",
    // never stop after the first half of a surrogate pair, and measure no wider than the box.
    for (int n = 3; n <= 8; ++n) {
        const QString riga = con_puntini(s, QStringLiteral("ab") + faccia + faccia + faccia, colonna(n));
        SCOPED_TRACE(riga.toStdString());
        EXPECT_TRUE(riga.endsWith(QStringLiteral("...")));
        const QString tenuto = riga.chopped(3);
        EXPECT_TRUE(tenuto.isEmpty() || !tenuto.back().isHighSurrogate());
        EXPECT_LE(s.larghezzaTesto(riga), colonna(n));
    }
    // "abcdef" is 12 mm, wider than 11, so it is cut to "ab..." at 10 mm.
    EXPECT_EQ(con_puntini(s, QStringLiteral("abcdef"), colonna(5)), QStringLiteral("ab..."));
}

namespace {

// The recording surface that counts the characters it measures: the work of
// a layout, which a step that measures the rest of the text for every line
// turns from linear into quadratic.
class SuperficieContata : public SuperficieRegistrata {
public:
    // Total code units passed to misuraTesto. It is mutable because measuring is a const
    // operation.
    mutable long long misurati = 0;

protected:
    // Counts, then delegates, so widths and layout stay exactly those of the recording surface.
    double misuraTesto(const FontStampa& f, const QString& testo) const override {
        misurati += testo.size();
        return SuperficieRegistrata::misuraTesto(f, testo);
    }
};

// The plain layout that measures every candidate whole: the reference that
// the measured-by-halves layout must match line for line where widths grow
// with the text (every font the pages use).
QStringList a_capo_semplice(const Superficie& s, double w, const QString& testo, ParolaLunga lunga) {
    // A rest that is narrower than limite fits whole; a prefix fits when it is no wider than
    // limite.
    const double limite = w - 1;
    QStringList righe;
    // CR LF is tried first, so it counts as one break; an empty paragraph gives one empty line.
    for (QString p : testo.split(QRegularExpression("\r\n|\r|\n"))) {
        if (p.isEmpty()) {
            righe.append(p);
            continue;
        }
        while (!p.isEmpty()) {
            const qsizetype primo = p.indexOf(' ');
            // The rest is printed whole if it fits, or if it has no blank and words are kept
            // whole, even when it runs past the box.
            if (s.larghezzaTesto(p) < limite || (primo < 0 && lunga == ParolaLunga::intera)) {
                righe.append(p);
                break;
            }
            // taglio ends after the last blank whose prefix still fits. For "abc verylongword" in
            // 11 mm, "abc " is 8 mm, so taglio = 4.
            qsizetype taglio = 0;
            for (qsizetype b = primo; b >= 0; b = p.indexOf(' ', b + 1)) {
                if (s.larghezzaTesto(p.left(b + 1)) > limite) break;
                taglio = b + 1;
            }
            // A prefix of blanks only is no cut, so leading blanks ride with the first word, as in
            // "  verylongword ".
            if (taglio > 0 && p.left(taglio).trimmed().isEmpty()) taglio = 0;
            // No blank fits: the line is the first word and its blank. In broken mode an over-wide
            // word is cut by characters, at least one a line; so "abc" at w = 0.5 gives a, b, c.
            if (taglio == 0) {
                qsizetype inizio = 0;
                while (inizio < p.size() && p[inizio] == ' ') ++inizio;
                const qsizetype blank = p.indexOf(' ', inizio);
                const qsizetype parola = blank < 0 ? p.size() : blank;
                if (lunga == ParolaLunga::spezzata && s.larghezzaTesto(p.left(parola)) > limite) {
                    qsizetype n = 1;
                    while (n < p.size() && s.larghezzaTesto(p.left(n + 1)) <= limite) ++n;
                    taglio = n;
                } else {
                    taglio = blank < 0 ? p.size() : blank + 1;
                }
            }
            righe.append(p.left(taglio));
            p = p.mid(taglio);
            while (p.startsWith(' ')) p.remove(0, 1);
        }
    }
    return righe;
}

// Words of 1 to 14 letters, some blanks doubled, a paragraph now and then.
QString testo_prova(int parole, unsigned seme) {
    // A linear congruential step makes each text reproducible from its seed. Word length is 1 to
    // 14 from the upper bits. The letter cycles a to z word by word. After a word comes CR LF when
    // (seme >> 8) % 11 == 0, otherwise two blanks when (seme >> 4) % 7 == 0, otherwise one blank.
    QString t;
    for (int i = 0; i < parole; ++i) {
        seme = seme * 1103515245u + 12345u;
        const int n = 1 + static_cast<int>((seme >> 16) % 14);
        t += QString(n, QChar('a' + static_cast<char>(i % 26)));
        t += (seme >> 8) % 11 == 0 ? QStringLiteral("\r\n") : (seme >> 4) % 7 == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
    }
    return t;
}

}  // namespace

// 3 seeds, 7 widths, 2 modes and 2 sizes give 84 layouts. Each text starts with two blanks and
// ends in "x-y-z", and its lines must equal the plain layout's exactly.
TEST(StampaACapo, SameLinesAsThePlainLayoutForOrdinaryTexts) {
    for (const unsigned seme : {1u, 7u, 42u})
        for (const double w : {0.5, 3.0, colonna(5), colonna(9), 40.0, 77.5, 176.0})
            for (const ParolaLunga lunga : {ParolaLunga::intera, ParolaLunga::spezzata})
                for (const double punti : {6.0, 10.0}) {
                    SCOPED_TRACE(testing::Message() << "seed " << seme << ", w " << w << ", " << punti << " pt, "
                                                    << (lunga == ParolaLunga::intera ? "whole" : "broken"));
                    SuperficieRegistrata s;
                    s.impostaPunti(punti);
                    const QString t = QStringLiteral("  ") + testo_prova(300, seme) + QStringLiteral("x-y-z");
                    EXPECT_EQ(righe_a_capo(s, w, t, lunga), a_capo_semplice(s, w, t, lunga));
                }
}

// A text of 100,000 characters in a cell: the work grows with the text, not
// with its square (each line measures about twice its own length).
TEST(StampaACapo, LongTextCostsInProportionToItsLength) {
    // One text of many words cut to 100,000 characters, and one single word of 100,000 letters
    // that must be broken.
    for (const QString& t : {testo_prova(14000, 3).left(100000), QString(100000, QLatin1Char('w'))}) {
        SCOPED_TRACE(t.left(20).toStdString());
        SuperficieContata s;
        const int n = stampa_a_capo(s, 0, 0, 60, t);
        QString insieme;
        for (const OpStampa& op : s.testi()) {
            // Width 60 gives a 59 mm limit, which no printed line may exceed.
            EXPECT_LE(op.area.width(), 59.0 + 1e-9);
            insieme += op.testo;
        }
        EXPECT_EQ(static_cast<int>(s.testi().size()), n);
        insieme.remove(' ');
        // Without blanks and breaks, the lines together must equal the text, so no character is
        // lost or repeated.
        EXPECT_EQ(insieme, QString(t).remove(' ').remove('\r').remove('\n'));
        // 20 times the length is 2,000,000 code units for these texts. Remeasuring the rest for
        // each of the thousands of lines would cost on the order of lines times length, far above
        // this bound.
        EXPECT_LT(s.misurati, 20LL * t.size());
    }
}
