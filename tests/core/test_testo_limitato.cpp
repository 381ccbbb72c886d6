// The rule of the length-limited text boxes, edit by edit.
#include <gtest/gtest.h>

#include "TestoLimitato.h"

namespace soffil {
namespace {

// Each case gives the text before and after a single edit and where the caret was left.
// limita_modifica returns the text kept, the caret and whether any of the edit was refused. For
// example, pasting "12345" into "abc" after "a" with a limit of 5 leaves room for two characters:
// the result is "a12bc", the caret goes to 3 and the edit is marked refused.
TEST(TestoLimitato, OgniModificaTieneIlTestoEIlCursore) {
    struct Caso {
        const char* nome;
        QString prima, dopo;
        qsizetype cursore;  // where the edit left the caret
        RegoleCasella regole;
        QString testo;
        qsizetype cursore_atteso;
        bool rifiutata;
    };
    // The first field is the limit. The second, set true, lets only Windows-1252 characters in.
    // The third is what a line break counts: with 2, "abc\n" counts 5 and fits, while "abcd\n"
    // counts 6 and is refused.
    const RegoleCasella cinque{5};
    const RegoleCasella cinque_1252{5, true};
    const Caso casi[] = {
        {"key below the limit", "abc", "abXc", 3, cinque, "abXc", 3, false},
        {"key that fills it", "abcd", "abcdX", 5, cinque, "abcdX", 5, false},
        {"key past the limit at the end", "abcde", "abcdeX", 6, cinque, "abcde", 5, true},
        {"key past the limit in the middle", "abcde", "abXcde", 3, cinque, "abcde", 2, true},
        {"the same letter again", "aaaaa", "aaaaaa", 1, cinque, "aaaaa", 0, true},
        {"paste cut at the caret", "abc", "a12345bc", 6, cinque, "a12bc", 3, true},
        {"paste over a selection", "abcde", "a12e", 3, cinque, "a12e", 3, false},
        {"longer paste over a selection", "abcde", "a1234e", 5, cinque, "a123e", 4, true},
        {"deleting", "abcdef", "abcef", 3, cinque, "abcef", 3, false},
        {"a pair of surrogates is not split", "abc", QString("ab\U0001F600\U0001F600c"), 6, cinque,
         QString("ab\U0001F600c"), 4, true},
        {"a pair changed in its second half, past the limit", QString("abcd\U0001F600"), QString("abcd\U0001F601"), 6,
         RegoleCasella{3}, "abcd", 4, true},
        {"a pair changed in its first half, set whole, past the limit", QString("ab\U0001F600cd"),
         QString("ab\U0002F600cd"), 0, RegoleCasella{3}, "abcd", 0, true},
        {"a line break as CR LF", "abc", "abc\n", 4, RegoleCasella{5, false, 2}, "abc\n", 4, false},
        {"a line break past the limit", "abcd", "abcd\n", 5, RegoleCasella{5, false, 2}, "abcd", 4, true},
        {"a character outside Windows-1252", "ab", QString("a\u05E9b"), 2, cinque_1252, "ab", 1, true},
        {"a paste with one inside", "ab", QString("a\u00E9\u0628\u20ACb"), 4, cinque_1252, QString("a\u00E9\u20ACb"), 3,
         true},
        {"a combining mark", "e", QString("e\u0301"), 2, cinque_1252, "e", 1, true},
        {"any character where the text is not single-byte", "ab", QString("a\u05E9b"), 2, cinque, QString("a\u05E9b"), 2,
         false},
        {"a text set whole, caret at its start", "", "1234567", 0, cinque, "12345", 0, true},
    };
    // The cases share no state, so each one is checked on its own under its trace name.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const ModificaTesto m = limita_modifica(c.prima, c.dopo, c.cursore, c.regole);
        EXPECT_EQ(m.testo, c.testo);
        EXPECT_EQ(m.cursore, c.cursore_atteso);
        EXPECT_EQ(m.rifiutata, c.rifiutata);
    }
}

// A value loaded into a box keeps what the box would keep of it pasted into
// the box empty: cut at the limit in whole characters, without what the box
// refuses.
TEST(TestoLimitato, UnValoreCaricatoSiFermaAlLimite) {
    // Examples: "ab   " in a box of 4 keeps "ab  ". "abcd" plus a surrogate pair needs 6 units
    // against a limit of 5, so the whole pair is dropped. "abcd\nef" counts 4 + 2 at the break,
    // which passes 5, so the text is cut before it.
    const struct {
        const char* nome;
        QString valore;
        RegoleCasella regole;
        QString tenuto;
    } casi[] = {
        {"within the limit", "abc", RegoleCasella{5}, "abc"},
        {"at the limit", "abcde", RegoleCasella{5}, "abcde"},
        {"80 characters in a box of 30", QString(80, QLatin1Char('W')), RegoleCasella{30, true}, QString(30, QLatin1Char('W'))},
        {"blanks count as the box counts them", QStringLiteral("ab   "), RegoleCasella{4}, QStringLiteral("ab  ")},
        {"a pair of surrogates at the limit goes whole", QString("abcd\U0001F600"), RegoleCasella{5}, "abcd"},
        {"a line break as CR LF at the limit", "abcd\nef", RegoleCasella{5, true, 2}, "abcd"},
        {"a line break within it", "ab\ncd", RegoleCasella{6, true, 2}, "ab\ncd"},
        {"characters outside Windows-1252 left out", QString("a\u05E9b\u20AC"), RegoleCasella{5, true},
         QString("ab\u20AC")},
        {"empty", QString(), RegoleCasella{5}, QString()},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // testo_caricato takes only the value and the rules, with no earlier text or caret.
        EXPECT_EQ(testo_caricato(c.valore, c.regole), c.tenuto);
    }
}

}  // namespace
}  // namespace soffil
