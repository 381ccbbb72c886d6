// Built-in texts: every language complete and laid out like English, the
// shared English statements, the language codes and the branch offices.
#include "Testi.h"
#include "TestiAttesi.h"
#include "platform/Win1252.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

using namespace soffil;
using namespace soffil::test;

namespace {

// The language numbers run 1 to 5 in a row; the loops below rely on that, and kNomiLingue is
// indexed by them, with slot 0 unused.
constexpr int kDEU = 1, kENU = 2, kESP = 3, kFRA = 4, kITA = 5;
const char* const kNomiLingue[] = {"", "DEU", "ENU", "ESP", "FRA", "ITA"};
// The program title that loading writes into the about entry, menu 31.
const QString kTitolo = QStringLiteral("Soffil 1.0");

// Loads into a fresh Testi, so nothing is left over from an earlier language; compare the
// overwrite test below.
Testi carica(int lingua) {
    Testi t;
    carica_testi(lingua, kTitolo, t);
    return t;
}

// Builds the label for failure messages from the language's code, the table name and the index.
std::string descrivi(int lingua, Chiave k) {
    return std::string(kNomiLingue[lingua]) + " " + nome_tabella(k.first) + "(" + std::to_string(k.second) + ")";
}

// Line breaks in the texts are CR LF pairs, and the layout checks count them.
const QString CRLF = QStringLiteral("\r\n");

// The sentences of the certification statements as the maker words them.
const QString C5 = QStringLiteral(
    "Orvesta Morsland S.p.A. certifies that the fan shown herein is licensed to bear the AMCA Seal.");
const QString C6 = QStringLiteral("AMCA licensed for air performance only.");
const QString C7 = QStringLiteral(
    "The ratings shown are based on tests and procedures performed in accordance with AMCA Publication 211 and "
    "comply with the requirements of the AMCA Certified Ratings Program.");
const QString C9 = QStringLiteral(
    "The modified performance is not AMCA licensed but it is provided to aid in selection and applications of "
    "the product.");
const QString C11 = QStringLiteral("Octave Band data are not AMCA International licensed.");
const QString C14 = QStringLiteral(
    "The ratings shown are based on tests and procedures performed in accordance with AMCA Publication 211 and "
    "Publication 311 and comply with the requirements of the AMCA Certified Ratings Program.");
const QString C15 = QStringLiteral(
    "The sound power ratings shown are in decibels, referred to 10E-12 watts, calculated per AMCA standard 301.");
const QString C16 = QStringLiteral("The A-weighted sound ratings shown have been calculated per AMCA Standard 301.");
const QString C17 = QStringLiteral(
    "Values shown are for inlet Lwi and inlet LwiA sound power levels for installation type B: free inlet, ducted "
    "outlet.");
const QString C18 = QStringLiteral(
    "The AMCA licensed air and sound performance data has been modified for installation type A: free inlet, free "
    "outlet, not included in the certified data.");
const QString C21 =
    QStringLiteral("The Lwo and LwoA sound power level ratings include the effects of duct end correction.");
const QString C22 = QStringLiteral(
    "The sound power level ratings are shown in decibels, referred to 10E-12 watts, in a duct connected to either "
    "the inlet or the outlet of the fans, calculated per ANSI/AMCA 301.");
const QString C25 = QStringLiteral("AMCA licensed for air and sound performance and FEG only.");

}  // namespace

// The sets are checked both ways: each expected entry must be filled, and each filled entry must
// be expected. The size guard catches a changed range in the expected table.
TEST(TestiIncorporati, EveryLanguageFillsExactlyTheSameEntries) {
    const Chiavi attese = voci_incorporate();
    ASSERT_EQ(attese.size(), 513u);
    for (int lingua = kDEU; lingua <= kITA; ++lingua) {
        const Chiavi piene = voci_piene(carica(lingua));
        for (const Chiave& k : attese)
            EXPECT_TRUE(piene.count(k)) << descrivi(lingua, k) << " is empty";
        for (const Chiave& k : piene)
            EXPECT_TRUE(attese.count(k)) << descrivi(lingua, k) << " is filled but belongs to no language";
    }
}

TEST(TestiIncorporati, TranslationsKeepTheLayoutOfEnglish) {
    const Testi en = carica(kENU);
    for (int lingua : {kDEU, kESP, kFRA, kITA}) {
        const Testi t = carica(lingua);
        for (const Chiave& k : voci_incorporate()) {
            // The French about entry has no title and no accelerator (see below), so it cannot
            // match English's layout.
            if (k == Chiave{TabellaId::testi_menu, 31}) continue;  // the about entry, below
            // Spanish words two certification statements its own way (below).
            if (lingua == kESP && (k == Chiave{TabellaId::testi_scheda, 67} || k == Chiave{TabellaId::testi_scheda, 68}))
                continue;
            const QString e = testo(en, k);
            const QString x = testo(t, k);
            const std::string dove = descrivi(lingua, k) + ": \"" + x.toStdString() + "\"";
            EXPECT_EQ(x.count(CRLF), e.count(CRLF)) << dove;
            // Together these accept CR and LF only as pairs: "a\r\nb\n" has one CRLF but two LFs
            // and fails.
            EXPECT_EQ(x.count(QLatin1Char('\r')), x.count(CRLF)) << dove << " has a CR without LF";
            EXPECT_EQ(x.count(QLatin1Char('\n')), x.count(CRLF)) << dove << " has a LF without CR";
            EXPECT_EQ(x.endsWith(QLatin1Char(' ')), e.endsWith(QLatin1Char(' '))) << dove;
            EXPECT_EQ(x.startsWith(QLatin1Char(' ')), e.startsWith(QLatin1Char(' '))) << dove;
            // The ampersands mark menu accelerators, so each translation must keep as many as
            // English.
            EXPECT_EQ(x.count(QLatin1Char('&')), e.count(QLatin1Char('&'))) << dove << " accelerators";
            EXPECT_FALSE(x.contains(QLatin1Char('\t'))) << dove;
            // What the program fills in (a file, a code) has its place in every language.
            for (int n = 1; n <= 9; ++n) {
                const QString segnaposto = QLatin1Char('%') + QString::number(n);
                EXPECT_EQ(x.count(segnaposto), e.count(segnaposto)) << dove << " " << segnaposto.toStdString();
            }
            // Lines begin and end with what English has there: a blank that
            // joins to the next line, or none.
            const QStringList xl = x.split(CRLF), el = e.split(CRLF);
            // Per-line blanks are compared only when the line counts agree; if they differ, the
            // CRLF count above has already failed.
            if (xl.size() == el.size())
                for (qsizetype i = 0; i < xl.size(); ++i) {
                    EXPECT_EQ(xl[i].startsWith(QLatin1Char(' ')), el[i].startsWith(QLatin1Char(' '))) << dove;
                    EXPECT_EQ(xl[i].endsWith(QLatin1Char(' ')), el[i].endsWith(QLatin1Char(' '))) << dove;
                }
        }
    }
}

// English builds the about entry as "&about " followed by the title passed to the load.
TEST(TestiIncorporati, AboutEntryCarriesTheProgramTitleExceptInFrench) {
    struct Caso {
        int lingua;
        const char* atteso;
    } casi[] = {
        {kDEU, "&Info über Soffil 1.0"},
        {kENU, "&about Soffil 1.0"},
        {kESP, "&Acerca de Soffil 1.0"},
        {kFRA, "à propos de"},
        {kITA, "&Informazioni su Soffil 1.0"},
    };
    for (const Caso& c : casi) EXPECT_EQ(carica(c.lingua).testi_menu[31], QString::fromUtf8(c.atteso)) << c.lingua;

    Testi t;
    carica_testi(kENU, QStringLiteral("Other"), t);
    // The title is substituted at load time, not fixed in the table.
    EXPECT_EQ(t.testi_menu[31], QStringLiteral("&about Other"));
}

TEST(TestiIncorporati, EntriesThatReadTheSameInEveryLanguage) {
    using T = TabellaId;
    const struct {
        TabellaId tabella;
        int indice;
        const char* testo;
    } uguali[] = {
        {T::testi_utente, 8, "Fax"},     {T::testi_utente, 9, "E-mail"}, {T::testi_conferma, 8, "S"},
        {T::testi_selezione, 26, "Lw"},  {T::testi_selezione, 27, "SFP"}, {T::testi_selezione, 28, "*"},
        {T::testi_scheda, 71, "FEG"},    {T::testi_custom, 9, "OK"},      {T::testi_curve, 6, "LwiA"},
        {T::testi_curve, 14, "LwoA"},    {T::testi_diagramma, 11, "Lw"},  {T::testi_subset, 3, "Ok"},
    };
    for (int lingua = kDEU; lingua <= kITA; ++lingua) {
        const Testi t = carica(lingua);
        for (const auto& u : uguali) EXPECT_EQ(testo(t, {u.tabella, u.indice}), u.testo) << descrivi(lingua, {u.tabella, u.indice});
        for (int i = 1; i <= 5; ++i) EXPECT_TRUE(t.titoli_errori_dll[i].startsWith("ORVESTA DLL - ")) << lingua;
        // DLL error titles 1 to 4 are one shared text, while 5 has a title of its own.
        for (int i = 2; i <= 4; ++i) EXPECT_EQ(t.titoli_errori_dll[i], t.titoli_errori_dll[1]) << lingua;
        EXPECT_NE(t.titoli_errori_dll[5], t.titoli_errori_dll[1]) << lingua;
        EXPECT_TRUE(t.titolo_catalogo.startsWith("ORVESTA Morsland - ")) << lingua;
        EXPECT_GT(t.titolo_catalogo.size(), QStringLiteral("ORVESTA Morsland - ").size()) << lingua;
        // The standard density is named as the standard writes it, in every language.
        EXPECT_TRUE(t.testi_grafico[-2].contains(QString::fromUtf8("(0.075 lbm/ft³)"))) << lingua;
        EXPECT_TRUE(t.testi_grafico[-1].contains(QString::fromUtf8("(1.2 kg/m³)"))) << lingua;
        EXPECT_TRUE(t.testi_grafico[-2].endsWith(": ")) << lingua;
        EXPECT_TRUE(t.testi_grafico[-1].endsWith(": ")) << lingua;
        for (int i = 7; i <= 9; ++i) EXPECT_EQ(t.testi_messaggi[i].count(CRLF), 2) << lingua;
        EXPECT_EQ(t.testi_errori_dll[5].count(CRLF), 1) << lingua;
    }
}

// A number with decimals in a text of ours is written as the language writes
// it: a point in English, a comma in German, Spanish, French and Italian. The
// two chart titles name the standard air density as the standard writes it.
TEST(TestiIncorporati, DecimalNumbersUseTheLanguagesSeparator) {
    // Captures the separator between two digits: in "1.5" it captures the point.
    const QRegularExpression decimale(QStringLiteral("\\d([.,])\\d"));
    const std::pair<int, QChar> lingue[] = {{kDEU, ','}, {kENU, '.'}, {kESP, ','}, {kFRA, ','}, {kITA, ','}};
    for (const auto& [lingua, separatore] : lingue) {
        Testi t;
        // A title without "1.0" keeps the about entry from showing a point in languages that use a
        // comma.
        carica_testi(lingua, QStringLiteral("Soffil"), t);  // a title without a version number
        for (const Chiave& k : voci_incorporate()) {
            // The density titles are skipped because they write 0.075 and 1.2 with a point in
            // every language.
            if (k.first == TabellaId::testi_grafico && (k.second == -2 || k.second == -1)) continue;
            const QString x = testo(t, k);
            for (auto m = decimale.globalMatch(x); m.hasNext();) {
                EXPECT_EQ(m.next().captured(1), QString(separatore))
                    << descrivi(lingua, k) << ": \"" << x.toStdString() << "\"";
            }
        }
    }
}

TEST(TestiIncorporati, TranslationsAreTranslated) {
    // Words that read alike in two languages are fine; whole tables that
    // still hold English are not.
    const Testi en = carica(kENU);
    for (int lingua : {kDEU, kESP, kFRA, kITA}) {
        const Testi t = carica(lingua);
        int uguali = 0, confrontate = 0;
        const Chiavi proprie = [&] {
            Chiavi c = voci_incorporate();
            // Outside Italian the certification statements and the subset table are meant to stay
            // English (next test), so they are left out of the count.
            if (lingua != kITA) {
                for (const Chiave& k : voci_certificazione()) c.erase(k);
                for (int i = 0; i <= 4; ++i) c.erase({TabellaId::testi_subset, i});
            }
            return c;
        }();
        for (const Chiave& k : proprie) {
            ++confrontate;
            if (testo(t, k) == testo(en, k)) ++uguali;
        }
        // Fewer than one entry in ten may equal English: 40 of 500 passes (400 < 500), but 50 of
        // 500 fails (500 is not < 500).
        EXPECT_LT(uguali * 10, confrontate) << kNomiLingue[lingua] << ": " << uguali << " of " << confrontate
                                            << " entries equal to English";
    }
}

TEST(TestiIncorporati, CertificationAndSubsetTextsStayEnglishOutsideItalian) {
    const Testi en = carica(kENU);
    const Testi it = carica(kITA);
    for (int lingua : {kDEU, kESP, kFRA}) {
        const Testi t = carica(lingua);
        for (const Chiave& k : voci_certificazione()) {
            // Spanish entries 67 and 68 have their own wording, checked at the end of the next
            // test.
            if (lingua == kESP && k.first == TabellaId::testi_scheda && (k.second == 67 || k.second == 68)) continue;
            EXPECT_EQ(testo(t, k), testo(en, k)) << descrivi(lingua, k);
        }
        for (int i = 0; i <= 4; ++i) EXPECT_EQ(t.testi_subset[i], en.testi_subset[i]) << lingua;
    }
    // Italian translates each certification entry but keeps the same number of line breaks.
    for (const Chiave& k : voci_certificazione()) {
        EXPECT_NE(testo(it, k), testo(en, k)) << descrivi(kITA, k);
        EXPECT_EQ(testo(it, k).count(CRLF), testo(en, k).count(CRLF)) << descrivi(kITA, k);
    }
    const char* subset_it[] = {"Scelta sottoinsieme", "Elenco sottoinsiemi", "Tutti i prodotti", "Ok",
                               "Scegliere un sottoinsieme di prodotti"};
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(it.testi_subset[i], subset_it[i]);
}

TEST(TestiIncorporati, CertificationStatementsReadAsTheirSentencesJoined) {
    const Testi en = carica(kENU);
    // Each statement is its sentences joined by CRLF, in the order shown.
    EXPECT_EQ(en.testi_scheda[41], C5 + CRLF + C6 + CRLF + C7);
    EXPECT_EQ(en.testi_scheda[67], C5 + CRLF + C25 + CRLF + C14 + CRLF + C15 + CRLF + C16 + CRLF + C17);
    // "C21 + C22": the two sentences run together with no blank.
    EXPECT_TRUE(en.testi_curve[16].contains(C21 + C22));
    EXPECT_TRUE(en.testi_curve[16].endsWith(CRLF + C18 + " " + C9));
    EXPECT_EQ(en.testi_curve[19].split(CRLF).last(), C15 + " " + C16 + " " + C17);
    EXPECT_EQ(en.testi_scheda[72], en.testi_scheda[73]);
    EXPECT_EQ(en.testi_scheda[75], "AMCA Licensed for Air Performance. Power (kW or bhp) excludes drives.");
    // Curve 15 separates the same two sentences with a blank, where curve 16 does not.
    EXPECT_FALSE(en.testi_curve[15].contains(C21 + C22));
    EXPECT_TRUE(en.testi_curve[15].contains(C21 + " " + C22));

    const Testi es = carica(kESP);
    // Spanish splits and regroups the sentences of statement 67, and adds the octave-band sentence
    // after C17.
    EXPECT_EQ(es.testi_scheda[67],
              C5 + CRLF + "AMCA Publication 211 and AMCA licensed for air and sound performance and FEG only." +
                  CRLF +
                  "The ratings shown are based on tests and procedures performed in accordance with Publication 311 "
                  "and comply with the requirements of the AMCA Certified Ratings Program." +
                  CRLF + C15 + CRLF + C16 + CRLF + C17 + " " + C11);
    EXPECT_EQ(es.testi_scheda[68], C5 + CRLF + C25 + CRLF + C14 + CRLF + C15 + CRLF + C16 + CRLF + C17 + " " + C11 +
                                       " " + C18 + CRLF + C9);
}

TEST(TestiIncorporati, LanguageCodesAndBranchOfficesAreSetForAnyLanguage) {
    // Codes and offices are filled whatever the language number, including -1, 6 and 99.
    for (int lingua : {-1, 0, 1, 2, 3, 4, 5, 6, 99}) {
        const Testi t = carica(lingua);
        EXPECT_TRUE(t.codici_lingua[0].isEmpty());
        const char* codici[] = {"DEU", "ENU", "ESP", "FRA", "ITA", "CUS"};
        // Slot 0 stays empty and slots 1 to 6 hold the codes, the sixth being CUS.
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(t.codici_lingua[i], codici[i - 1]) << lingua;
        QStringList nomi;
        for (int i = 0; i <= 11; ++i) {
            EXPECT_FALSE(t.nomi_sedi[i].isEmpty()) << i;
            nomi << t.nomi_sedi[i];
            const QStringList righe = t.indirizzi_sedi[i].split(CRLF);
            // Each address has 4 to 7 CRLF-separated lines, none of them blank.
            EXPECT_GE(righe.size(), 4) << i;
            EXPECT_LE(righe.size(), 7) << i;
            for (const QString& r : righe) EXPECT_FALSE(r.trimmed().isEmpty()) << i;
            // Reserved names only: no real mailbox or web site.
            EXPECT_TRUE(t.indirizzi_sedi[i].contains(QRegularExpression("@[a-z-]+\\.example"))) << i;
            EXPECT_FALSE(t.indirizzi_sedi[i].contains(QRegularExpression("\\.(com|it|de|net|org)\\b"))) << i;
        }
        nomi.removeDuplicates();
        // After duplicates are removed, all 12 office names must remain, so no two offices share a
        // name.
        EXPECT_EQ(nomi.size(), 12);
    }
}

TEST(TestiIncorporati, AnyOtherLanguageNumberGetsEnglish) {
    // The custom language and damaged settings alike: never empty tables.
    const Testi en = carica(kENU);
    // Any number other than 1 to 5 loads English: negative, zero, the custom number, just above
    // the range and the int16 maximum.
    for (int lingua : {-1, 0, kLinguaCustom, 7, 32767}) {
        Testi vuoto;
        // A fresh Testi, so an entry left empty would show that a table was not filled.
        carica_testi(lingua, kTitolo, vuoto);
        EXPECT_EQ(vuoto.titolo_avviso, en.titolo_avviso) << lingua;
        for (const Chiave& k : voci_incorporate()) {
            EXPECT_FALSE(testo(vuoto, k).isEmpty()) << lingua << " " << descrivi(kENU, k);
            EXPECT_EQ(testo(vuoto, k), testo(en, k)) << lingua << " " << descrivi(kENU, k);
        }
    }
}

TEST(TestiIncorporati, SwitchingLanguageOverwritesWithoutClearing) {
    Testi t = carica(kENU);
    t.testi_catalogo[0] = QStringLiteral("kept");
    t.testi_errori_cinghie[208] = QStringLiteral("kept too");
    // Loading German over English replaces every built-in entry. Catalogue entry 0 and belt error
    // 208 lie outside the built-in set, so they keep the values written above.
    carica_testi(kDEU, kTitolo, t);
    const Testi de = carica(kDEU);
    for (const Chiave& k : voci_incorporate()) EXPECT_EQ(testo(t, k), testo(de, k)) << descrivi(kDEU, k);
    EXPECT_EQ(t.testi_catalogo[0], "kept");
    EXPECT_EQ(t.testi_errori_cinghie[208], "kept too");
}

TEST(TestiIncorporati, EveryTextFitsTheSingleByteCodePage) {
    for (int lingua = kDEU; lingua <= kITA; ++lingua) {
        const Testi t = carica(lingua);
        Chiavi tutte = voci_incorporate();
        for (int i = 0; i <= 11; ++i) {
            tutte.insert({TabellaId::nomi_sedi, i});
            tutte.insert({TabellaId::indirizzi_sedi, i});
        }
        for (const Chiave& k : tutte) {
            const std::string utf8 = testo(t, k).toStdString();
            // A round trip from UTF-8 to Windows-1252 and back must give the same text, so every
            // character has to exist in that code page. Office names and addresses are checked
            // too.
            EXPECT_EQ(platform::win1252ToUtf8(platform::utf8ToWin1252(utf8)), utf8) << descrivi(lingua, k);
        }
    }
}

// voce gives a pointer inside the declared bounds and null one step outside them, while indexing a
// table out of bounds throws std::out_of_range.
TEST(TabellaTesti, KeepsItsDeclaredBounds) {
    const Testi t;
    const struct {
        TabellaId tabella;
        int primo, ultimo;
    } limiti[] = {
        {TabellaId::codici_lingua, 0, 6},          {TabellaId::nomi_sedi, 0, 11},
        {TabellaId::testi_menu, 0, 40},            {TabellaId::testi_utente, -1, 9},
        {TabellaId::testi_selezione, -3, 40},      {TabellaId::testi_scheda, -1, 75},
        {TabellaId::testi_trasmissione, -5, 10},   {TabellaId::testi_cinghie, -4, 30},
        {TabellaId::testi_errori_cinghie, 200, 223}, {TabellaId::testi_grafico, -2, 11},
        {TabellaId::testi_subset, 0, 5},           {TabellaId::titolo_avviso, 0, 0},
    };
    for (const auto& l : limiti) {
        EXPECT_EQ(primo_indice(l.tabella), l.primo) << nome_tabella(l.tabella);
        EXPECT_EQ(ultimo_indice(l.tabella), l.ultimo) << nome_tabella(l.tabella);
        EXPECT_NE(voce(t, l.tabella, l.primo), nullptr);
        EXPECT_NE(voce(t, l.tabella, l.ultimo), nullptr);
        EXPECT_EQ(voce(t, l.tabella, l.primo - 1), nullptr);
        EXPECT_EQ(voce(t, l.tabella, l.ultimo + 1), nullptr);
    }
    // 199 is one below the belt errors' first index, 200, and 41 is one above selection's last,
    // 40; -3 is selection's first.
    EXPECT_THROW((void)t.testi_errori_cinghie[199], std::out_of_range);
    EXPECT_THROW((void)t.testi_selezione[41], std::out_of_range);
    EXPECT_NO_THROW((void)t.testi_selezione[-3]);
}
