// The custom language: orv_lang.ini read into the text tables by position,
// its field rules, its failures and the two escapes.
#include "Testi.h"
#include "TestiAttesi.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <map>
#include <vector>

using namespace soffil;
using namespace soffil::test;

namespace {

// One slot that an item of orv_lang.ini lands in: the table, the index inside that table, and
// whether the item's escapes are decoded.
struct Bersaglio {
    TabellaId tabella;
    int indice;
    bool escape;
};

// The labels of the file, item 1 first, as the file format lists them.
std::vector<Bersaglio> ordine_atteso() {
    using T = TabellaId;
    // A run of consecutive items that go to consecutive indices of one table. The item i goes to
    // index primo_indice + i - primo_item. For example, items 101 to 132 at -3 give the indices -3
    // to 28, and those values are used as they stand.
    struct Riga {
        int primo_item, ultimo_item;
        TabellaId tabella;
        int primo_indice;
        bool escape;
    };
    // The rows must appear in item order. Single-item rows let neighbouring items go out of index
    // order: items 45, 46 and 47 land at testi_unita 0, 2 and 1.
    const Riga righe[] = {
        {1, 1, T::titolo_avviso, 0, false},         {2, 2, T::testo_fuori_limiti, 0, false},
        {3, 8, T::testi_messaggi, 1, false},        {9, 11, T::testi_messaggi, 7, true},
        {12, 15, T::testi_errori_dll, 1, false},    {16, 16, T::testi_errori_dll, 5, true},
        {17, 21, T::titoli_errori_dll, 1, false},   {22, 25, T::testi_menu, 0, false},
        {26, 29, T::testi_menu, 10, false},         {30, 35, T::testi_menu, 20, false},
        {36, 37, T::testi_menu, 30, false},         {38, 44, T::testi_menu, 33, false},
        {45, 45, T::testi_unita, 0, false},         {46, 46, T::testi_unita, 2, false},
        {47, 47, T::testi_unita, 1, false},         {48, 48, T::testi_unita, 3, false},
        {49, 59, T::testi_utente, -1, false},       {60, 60, T::titolo_catalogo, 0, false},
        {61, 61, T::testi_catalogo, -1, false},     {62, 73, T::testi_catalogo, 1, false},
        {74, 76, T::testi_catalogo, 15, false},     {77, 88, T::testi_dati_standard, 0, false},
        {89, 100, T::testi_conferma, -1, false},    {101, 132, T::testi_selezione, -3, false},
        {133, 141, T::testi_selezione, 30, false},  {142, 183, T::testi_scheda, -1, false},
        {184, 185, T::testi_scheda, 41, true},      {186, 195, T::testi_scheda, 43, false},
        {196, 197, T::testi_scheda, 53, true},      {198, 203, T::testi_scheda, 55, false},
        {204, 216, T::testi_trasmissione, -5, false}, {217, 249, T::testi_cinghie, -4, false},
        {250, 262, T::testi_custom, -2, false},     {263, 274, T::testi_curve, -2, false},
        {275, 275, T::testi_curve, 14, false},      {276, 279, T::testi_curve, 10, true},
        {280, 281, T::testi_curve, 15, true},       {282, 310, T::testi_diagramma, 0, false},
        {311, 316, T::testi_disegno, -1, false},    {317, 336, T::testi_ordine, -2, false},
        {337, 342, T::testi_ordine, 19, false},     {343, 349, T::testi_errori_cinghie, 200, false},
        {350, 363, T::testi_errori_cinghie, 210, false}, {364, 375, T::testi_grafico, -2, false},
        {376, 384, T::testi_opzioni_stampa, -1, false}, {385, 396, T::testi_stampa, 0, false},
        {397, 397, T::testi_subset, 0, false},      {398, 398, T::testi_subset, 2, false},
        {399, 399, T::testi_subset, 1, false},      {400, 401, T::testi_subset, 3, false},
    };
    // The vector is filled in item order, so v[i] is the slot of item i + 1.
    std::vector<Bersaglio> v;
    for (const Riga& r : righe) {
        // Each row has to start right after the previous one ends. After {1, 1} the size of v is
        // 1, so the next row must start at 2. A gap or an overlap fails the test here, but the row
        // is still expanded.
        EXPECT_EQ(r.primo_item, static_cast<int>(v.size()) + 1) << "gap before item " << r.primo_item;
        for (int item = r.primo_item; item <= r.ultimo_item; ++item)
            v.push_back({r.tabella, r.primo_indice + item - r.primo_item, r.escape});
    }
    return v;
}

// The number is padded with zeros to three digits: item 7 gives "L007" and item 401 gives "L401",
// so labels and expected texts match exactly.
QString etichetta(int item) { return QStringLiteral("L%1").arg(item, 3, 10, QLatin1Char('0')); }

// A file of n labels, one a line, each "Lnnn" followed by the suffix.
QByteArray file_di(int n, const QByteArray& suffisso = {}) {
    QByteArray b;
    // Every line ends in CR LF, and the suffix comes before the line end. For example, file_di(2,
    // "x") gives "L001x\r\nL002x\r\n".
    for (int item = 1; item <= n; ++item) b += etichetta(item).toLatin1() + suffisso + "\r\n";
    return b;
}

// Each test gets its own temporary folder. scrivi puts the file there and carica loads from that
// folder.
class LinguaCustom : public ::testing::Test {
protected:
    // A failed ASSERT here returns only from scrivi. The calling test goes on and sees the result
    // of its own load.
    void scrivi(const QByteArray& contenuto, const QString& nome = QStringLiteral("orv_lang.ini")) {
        QFile f(dir_.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(contenuto), contenuto.size());
    }
    // Only the folder is passed in, so the loader has to find the file itself.
    // FileNameIsFoundIgnoringLetterCase relies on this.
    EsitoLinguaCustom carica(Testi& t) { return carica_testi_custom(dir_.path(), t); }

    // The tables as the program holds them in English before the switch.
    static Testi inglese() {
        Testi t;
        carica_testi(2, QStringLiteral("Soffil"), t);
        return t;
    }

    // The folder and everything written to it are removed when the fixture is destroyed.
    QTemporaryDir dir_;
};

}  // namespace

TEST(OrdineEtichette, FollowsTheFileFormat) {
    const std::vector<Bersaglio> atteso = ordine_atteso();
    const std::vector<EtichettaCustom>& ordine = ordine_etichette_custom();
    ASSERT_EQ(atteso.size(), 401u);
    ASSERT_EQ(ordine.size(), 401u);
    for (std::size_t i = 0; i < atteso.size(); ++i) {
        EXPECT_EQ(ordine[i].tabella, atteso[i].tabella) << "item " << i + 1;
        EXPECT_EQ(ordine[i].indice, atteso[i].indice) << "item " << i + 1;
        EXPECT_EQ(ordine[i].escape, atteso[i].escape) << "item " << i + 1;
        // Only the item at position 1, which is item 2, is a whole line. The field-rules cases
        // show that it takes the rest of its line, commas and all.
        EXPECT_EQ(ordine[i].riga_intera, i == 1) << "item " << i + 1;
    }

    // The file holds every built-in entry except the 25 that only the
    // built-in languages fill, each once.
    Chiavi dal_file;
    // insert reports false for a key it already holds, so a slot reached by two items fails here.
    for (const EtichettaCustom& e : ordine) EXPECT_TRUE(dal_file.insert({e.tabella, e.indice}).second);
    Chiavi attese = voci_incorporate();
    for (const Chiave& k : voci_solo_incorporate()) attese.erase(k);
    // The expected set is every built-in key minus the built-in-only ones. Equality means no slot
    // is missing, duplicated or extra.
    EXPECT_EQ(dal_file, attese);
}

TEST_F(LinguaCustom, FullFileFillsItsEntriesAndNothingElse) {
    // Every label carries both escapes; only the 14 escaped items decode them.
    // A 402nd label follows and is never read.
    scrivi(file_di(401, "\\nX\\tY") + "EXTRA\r\n");
    // The English tables are kept so that the entries the file does not fill can be compared
    // afterwards.
    const Testi prima = inglese();
    Testi t = prima;
    const EsitoLinguaCustom esito = carica(t);
    ASSERT_TRUE(esito.ok()) << esito.messaggio().toStdString();
    // The count stops at 401 even though a 402nd line follows.
    EXPECT_EQ(esito.etichette_lette, 401);
    EXPECT_TRUE(esito.messaggio().isEmpty());

    const std::vector<Bersaglio> ordine = ordine_atteso();
    int decodificati = 0;
    for (std::size_t i = 0; i < ordine.size(); ++i) {
        const int item = static_cast<int>(i) + 1;
        // Escaped items get CR LF and a tab in place of the two escape pairs. Item 9
        // (testi_messaggi 7) expects "L009\r\nX\tY". Plain items keep the backslash pairs as they
        // are.
        const QString atteso = ordine[i].escape ? etichetta(item) + "\r\nX\tY" : etichetta(item) + "\\nX\\tY";
        decodificati += ordine[i].escape;
        EXPECT_EQ(*voce(t, ordine[i].tabella, ordine[i].indice), atteso) << "item " << item;
    }
    // The escape rows cover 3 + 1 + 2 + 2 + 4 + 2 items, which is 14.
    EXPECT_EQ(decodificati, 14);
    // Item 37 is the second item of the row that starts at testi_menu 30, so it lands at index 31.
    // Its text must be the label and suffix alone.
    EXPECT_EQ(t.testi_menu[31], etichetta(37) + "\\nX\\tY");  // no program title appended

    // Entries the file never fills keep their English values, and so do the language codes and the
    // office names and addresses.
    for (const Chiave& k : voci_solo_incorporate()) EXPECT_EQ(testo(t, k), testo(prima, k)) << nome_tabella(k.first);
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(t.codici_lingua[i], prima.codici_lingua[i]);
    for (int i = 0; i <= 11; ++i) {
        EXPECT_EQ(t.nomi_sedi[i], prima.nomi_sedi[i]);
        EXPECT_EQ(t.indirizzi_sedi[i], prima.indirizzi_sedi[i]);
    }
    // Index 0 of testi_catalogo and index 29 of testi_selezione fall between the rows of
    // ordine_atteso. No item fills them, and they are empty after the load.
    EXPECT_TRUE(t.testi_catalogo[0].isEmpty());
    EXPECT_TRUE(t.testi_selezione[29].isEmpty());
}

TEST_F(LinguaCustom, OnAFreshStartTheBuiltInOnlyEntriesStayEmpty) {
    // The tables start out default, not English.
    QByteArray contenuto = file_di(400);
    // 400 full lines plus this label make 401 items. Item 401 belongs to the row that starts at
    // testi_subset 3, so it lands at index 4.
    contenuto += "LAST";  // the last label needs no line end
    scrivi(contenuto);
    Testi t;
    ASSERT_TRUE(carica(t).ok());
    EXPECT_EQ(t.testi_subset[4], "LAST");
    for (const Chiave& k : voci_solo_incorporate()) EXPECT_TRUE(testo(t, k).isEmpty()) << nome_tabella(k.first);
    EXPECT_TRUE(t.codici_lingua[2].isEmpty());
    EXPECT_TRUE(t.nomi_sedi[0].isEmpty());
}

TEST_F(LinguaCustom, OverTheCustomLanguagesEnglishBaseNoEntryIsEmpty) {
    scrivi(file_di(401));
    Testi t;
    // The custom language is loaded first as a built-in language, and the file is then laid over
    // it.
    carica_testi(kLinguaCustom, QStringLiteral("Soffil"), t);
    ASSERT_TRUE(carica(t).ok());
    const Testi en = inglese();
    for (const Chiave& k : voci_incorporate()) EXPECT_FALSE(testo(t, k).isEmpty()) << nome_tabella(k.first) << k.second;
    // The slots the file cannot reach take the English text under the custom language.
    for (const Chiave& k : voci_solo_incorporate()) EXPECT_EQ(testo(t, k), testo(en, k)) << nome_tabella(k.first);
    EXPECT_EQ(t.titolo_avviso, etichetta(1));
}

TEST_F(LinguaCustom, ShortFileIsReportedAndChangesNothing) {
    const struct {
        const char* nome;
        QByteArray contenuto;
        int lette;
    } casi[] = {
        {"400 labels", file_di(400), 400},
        {"one label", file_di(1), 1},
        {"empty file", QByteArray(), 0},
        {"400 labels, the last ending in a comma", file_di(399) + "L400,", 400},
    };
    // The last case still counts only 400 labels: the trailing comma does not produce a 401st
    // label at the end of the file.
    for (const auto& c : casi) {
        scrivi(c.contenuto);
        const Testi prima = inglese();
        Testi t = prima;
        const EsitoLinguaCustom esito = carica(t);
        EXPECT_EQ(esito.stato, EsitoLinguaCustom::Stato::fine_file) << c.nome;
        EXPECT_EQ(esito.etichette_lette, c.lette) << c.nome;
        EXPECT_EQ(esito.messaggio(),
                  "END OF FILE: in the orv_lang.ini file there are les labels than required")
            << c.nome;
        EXPECT_EQ(EsitoLinguaCustom::titolo(), "Error");
        // A short file is all or nothing: every built-in entry is compared with the copy made
        // before the load.
        for (const Chiave& k : voci_incorporate()) EXPECT_EQ(testo(t, k), testo(prima, k)) << c.nome;
    }
}

TEST_F(LinguaCustom, MissingOrUnreadableFileIsReported) {
    Testi t;
    // The fresh temporary folder holds no orv_lang.ini yet.
    EsitoLinguaCustom esito = carica(t);
    EXPECT_EQ(esito.stato, EsitoLinguaCustom::Stato::errore_file);
    EXPECT_EQ(esito.numero_errore, 53);
    EXPECT_EQ(esito.messaggio(), "Error # 53 was generated by Soffil\rFile not found");
    EXPECT_FALSE(percorso_lingua_custom(dir_.path()).has_value());

    // A folder with the file's name is treated as a missing file, with error 53.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("orv_lang.ini"));  // a folder of that name is no file
    esito = carica(t);
    EXPECT_EQ(esito.numero_errore, 53);
    ASSERT_TRUE(QDir(dir_.path()).rmdir("orv_lang.ini"));

    // Neither a FIFO (it would block the start) nor a link to a device.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir_.filePath("orv_lang.ini")).constData(), 0600), 0);
    // The FIFO is refused with error 53 before anything reads from it.
    EXPECT_EQ(carica(t).numero_errore, 53);
    QFile::remove(dir_.filePath("orv_lang.ini"));
    // A link to a device is likewise refused with error 53.
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(dir_.filePath("orv_lang.ini")).constData()), 0);
    EXPECT_EQ(carica(t).numero_errore, 53);
    QFile::remove(dir_.filePath("orv_lang.ini"));

    scrivi(file_di(401));
    // With all permissions removed, the file is found but cannot be read, which gives error 75
    // rather than 53.
    QFile::setPermissions(dir_.filePath("orv_lang.ini"), QFileDevice::Permissions{});
    if (::geteuid() != 0) {  // root reads it all the same
        esito = carica(t);
        EXPECT_EQ(esito.stato, EsitoLinguaCustom::Stato::errore_file);
        EXPECT_EQ(esito.numero_errore, 75);
        EXPECT_EQ(esito.messaggio(), "Error # 75 was generated by Soffil\rPath/File access error");
        // t started default, so an empty result from voci_piene shows the failed read filled
        // nothing.
        EXPECT_TRUE(voci_piene(t).empty());
    }
}

TEST_F(LinguaCustom, FileNameIsFoundIgnoringLetterCase) {
    scrivi(file_di(401), QStringLiteral("ORV_LANG.INI"));
    ASSERT_TRUE(percorso_lingua_custom(dir_.path()).has_value());
    // The returned path keeps the letter case of the name on disk.
    EXPECT_TRUE(percorso_lingua_custom(dir_.path())->endsWith("ORV_LANG.INI"));
    Testi t;
    ASSERT_TRUE(carica(t).ok());
    EXPECT_EQ(t.titolo_avviso, "L001");
}

TEST_F(LinguaCustom, FieldsFollowTheSequentialFileRules) {
    const struct {
        const char* nome;
        // Each case gives only its opening lines, and the items it checks are counted from 1.
        QByteArray inizio;                 // the file's first lines; filler labels follow
        std::map<int, const char*> attesi; // item -> text (UTF-8)
    } casi[] = {
        {"two labels on the first line; item 2 takes the rest of that line",
         "A,B, \"b\", b\r\nC\r\n", {{1, "A"}, {2, "B, \"b\", b"}, {3, "C"}}},
        {"item 2 is a whole line, commas and quotes included",
         "A\r\nB, with \"quotes\", and commas\r\nC\r\n", {{2, "B, with \"quotes\", and commas"}, {3, "C"}}},
        {"a comma in a later label makes two items", "A\r\nB\r\nC1,C2\r\nD\r\n",
         {{3, "C1"}, {4, "C2"}, {5, "D"}}},
        {"a quoted label keeps its commas and blanks", "A\r\nB\r\n\"  C, c  \"\r\nD\r\n",
         {{3, "  C, c  "}, {4, "D"}}},
        {"blanks around an unquoted label are dropped", "A\r\nB\r\n   C c \t \r\nD\r\n", {{3, "C c"}, {4, "D"}}},
        {"an empty line and two commas give empty labels", "A\r\nB\r\n\r\nx,,y\r\nZ\r\n",
         {{3, ""}, {4, "x"}, {5, ""}, {6, "y"}, {7, "Z"}}},
        {"text after the closing quote is dropped", "A\r\nB\r\n\"C\" junk,D\r\nE\r\n",
         {{3, "C"}, {4, "D"}, {5, "E"}}},
        {"a quote never closed ends at its line end", "A\r\nB\r\n\"C, c\r\nD\r\n", {{3, "C, c"}, {4, "D"}}},
        {"a quote inside an unquoted label is kept", "A\r\nB\r\n5\" duct\r\n", {{3, "5\" duct"}}},
        {"LF alone and CR alone end lines too", "A\nB\nC\rD\r\nE\n", {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "E"}}},
        {"an escaped label with a bare comma shifts the labels after it",
         "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\none\\n, two\r\nten\r\n",
         {{9, "one\r\n"}, {10, "two"}, {11, "ten"}}},
        {"an escaped label in quotes keeps its comma", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n\"one,\\ntwo\"\r\nten\r\n",
         {{9, "one,\r\ntwo"}, {10, "ten"}}},
        {"a plain label keeps backslash-n as two characters", "A\r\nB\r\nx\\ny\r\n", {{3, "x\\ny"}}},
        {"Windows-1252 letters", "\xC4rger \x80 \xE0\xE9\xF1\xDF\r\n\xB3\r\n",
         {{1, "Ärger € àéñß"}, {2, "³"}}},
        {"UTF-8 after a byte-order mark", "\xEF\xBB\xBF\xC3\x84rger \xE2\x82\xAC\r\nB\r\n",
         {{1, "Ärger €"}, {2, "B"}}},
    };
    const std::vector<Bersaglio> ordine = ordine_atteso();
    for (const auto& c : casi) {
        QByteArray contenuto = c.inizio;
        // 410 filler lines keep the file at 401 labels or more, however the opening lines split.
        // This way every case loads.
        for (int i = 0; i < 410; ++i) contenuto += "F\r\n";
        scrivi(contenuto);
        Testi t;
        const EsitoLinguaCustom esito = carica(t);
        ASSERT_TRUE(esito.ok()) << c.nome;
        for (const auto& [item, testo_atteso] : c.attesi) {
            // Item numbers go through ordine_atteso to the table slot where the loader should have
            // put them.
            const Bersaglio& b = ordine[static_cast<std::size_t>(item - 1)];
            EXPECT_EQ(*voce(t, b.tabella, b.indice), QString::fromUtf8(testo_atteso)) << c.nome << ", item " << item;
        }
    }
}

// Each case checks that backslash-n becomes CR LF and backslash-t becomes a tab. No other
// backslash pair changes, and a preceding backslash does not stop the replacement. For example,
// "a\\\\nb" keeps its first backslash and turns the second one and the n into CR LF.
TEST(DecodificaEscape, ReplacesNewlineThenTab) {
    const struct {
        const char* testo;
        const char* atteso;
    } casi[] = {
        {"", ""},
        {"plain", "plain"},
        {"a\\nb", "a\r\nb"},
        {"a\\tb", "a\tb"},
        {"\\n\\t\\n", "\r\n\t\r\n"},
        {"a\\\\nb", "a\\\r\nb"},    // a, backslash, backslash, n, b
        {"\\\\t", "\\\t"},
        {"\\N and \\T", "\\N and \\T"},  // capitals are no escapes
        {"\\", "\\"},
        {"end\\", "end\\"},
        {"\\nn\\tt", "\r\nn\tt"},
        {"\\\\", "\\\\"},           // no escape for the backslash itself
        {"\\x \\r", "\\x \\r"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(decodifica_escape(QString::fromLatin1(c.testo)), QString::fromLatin1(c.atteso)) << c.testo;
}
