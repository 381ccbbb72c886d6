// The list of selected fans: quantities as text, accessory cells, the rules
// of adding and removing fans and accessories with their limits, and the
// products of the offer request built from the list.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Global.h"
#include "ListaSelezionati.h"

namespace soffil {
namespace {

// One case of leggi_quantita: the text, the decimal separator of the locale, and the value read,
// or nullopt when the text is refused.
struct CasoQuantita {
    const char* testo;
    char separatore;
    std::optional<double> atteso;
};

// The cases show the rules: blanks around are dropped, a point is read under either separator
// while a comma only under ','; a separator may stand at either end ("5.", ",5"), but alone,
// twice, with a sign, an exponent or a letter the text is refused, and so are empty and blank
// texts.
TEST(Quantity, ReadsPlainQuantitiesAndRefusesTheRest) {
    const CasoQuantita casi[] = {
        {"1", '.', 1},          {"2.5", '.', 2.5},     {"2,5", ',', 2.5},      {"2.5", ',', 2.5},
        {" 3 ", '.', 3},        {"0", '.', 0},         {"5.", '.', 5},         {",5", ',', 0.5},
        {"", '.', std::nullopt},  {"  ", '.', std::nullopt}, {"a", '.', std::nullopt},
        {"-3", '.', std::nullopt}, {"+3", '.', std::nullopt}, {"1.2.3", '.', std::nullopt},
        {"1,2.3", ',', std::nullopt}, {"2,5", '.', std::nullopt}, {".", '.', std::nullopt},
        {"1e3", '.', std::nullopt}, {"3a", '.', std::nullopt}, {"a3", '.', std::nullopt},
    };
    // The failure message names the text and the separator, since the table holds twenty cases.
    for (const CasoQuantita& c : casi) {
        const auto letto = leggi_quantita(QString::fromUtf8(c.testo), c.separatore);
        EXPECT_EQ(letto, c.atteso) << '"' << c.testo << "\" with '" << c.separatore << "'";
    }
    // Digits past what a double holds are no quantity either.
    EXPECT_FALSE(leggi_quantita(QString(400, QLatin1Char('9')), '.'));
}

// 0.1 * 3 is not exactly 0.3 as a double, yet it is written "0.3": the text drops the rounding
// noise, and the separator given replaces the point.
TEST(Quantity, WritesShortestFormWithTheLocaleSeparator) {
    EXPECT_EQ(testo_quantita(6, '.'), "6");
    EXPECT_EQ(testo_quantita(1.5, ','), "1,5");
    EXPECT_EQ(testo_quantita(0.1 * 3, '.'), "0.3");
    EXPECT_EQ(testo_quantita(0, '.'), "0");
}

// Whatever the product of a fan's quantity and an accessory's number per
// fan, its text is plain digits that the list reads back: never an exponent
// ("2e+20"), which would drop the accessory from the offer request.
TEST(Quantity, WrittenQuantitiesAreAlwaysReadBack) {
    // Each pair is a value and its expected text: 2e20 comes out as twenty-one plain digits and
    // 1.25e-7 as "0.000000125", with no exponent at either end of the range.
    const std::pair<double, const char*> casi[] = {
        {2e20, "200000000000000000000"}, {1e15, "1000000000000000"}, {3999996, "3999996"},
        {5e-5, "0.00005"},               {0.001, "0.001"},           {1.25e-7, "0.000000125"},
        {123456.789, "123456.789"},
    };
    // Each text must also read back to its value within a relative 1e-14, so writing and reading
    // agree on the list's own cells.
    for (const auto& [x, atteso] : casi) {
        const QString testo = testo_quantita(x, '.');
        EXPECT_EQ(testo, atteso) << x;
        const auto letto = leggi_quantita(testo, '.');
        ASSERT_TRUE(letto) << x;
        EXPECT_NEAR(*letto, x, x * 1e-14) << x;
    }
    // Small values keep the comma when that is the separator: 2.5e-5 becomes "0,000025".
    EXPECT_EQ(testo_quantita(2.5e-5, ','), "0,000025");
}

// The quantities the list window takes where they are typed, by the numeric
// rule of every input box: digits and one decimal separator (the locale's),
// up to ten characters and up to 999999, however small above 0; a pasted
// number is cleaned to its digits, anything else refused with why. The box
// holds the quantity before the edit, "1", or what the program wrote.
TEST(Quantity, TypedQuantitiesAreDecimalsUpTo999999) {
    // One edit of the quantity box: prima is its text before the edit, testo the new text, and
    // perche the reason expected when the edit is refused.
    struct Caso {
        const char* prima;
        const char* testo;
        char separatore;
        const char* preso;  // the text kept, nullptr when refused
        RifiutoNumero perche;
    };
    // no stands in the taken cases too, where the reason is never compared.
    const RifiutoNumero no = RifiutoNumero::non_numero;
    const RifiutoNumero grande = RifiutoNumero::troppo_grande;
    // Traced limits: "0.00000001" is ten characters and is taken, "0.000000001" is eleven and is
    // too long; "999999,999" fits the length but exceeds 999999, so it is too large; a point under
    // the comma locale is no number, although leggi_quantita reads it; grouped blanks are removed,
    // "12 345,5" giving "12345,5".
    const Caso casi[] = {
        {"1", "0", '.', "0", no},
        {"1", "2.5", '.', "2.5", no},
        {"1", "2,5", ',', "2,5", no},
        {"1", ",5", ',', ",5", no},
        {"1", "5.", '.', "5.", no},
        {"1", "0.001", '.', "0.001", no},
        {"1", "0.00000001", '.', "0.00000001", no},
        {"1", "999999", '.', "999999", no},
        {"1", "999999,999", ',', nullptr, grande},
        {"1", "999999.5", '.', nullptr, grande},
        {"1", "1000000", '.', nullptr, grande},
        {"1", "99999999999999999999", '.', nullptr, grande},
        {"1", "12 345,5", ',', "12345,5", no},
        {"1", "12 345.5", '.', "12345.5", no},
        {"1", "", '.', "", no},
        {"1", ",", ',', ",", no},
        {"1", "0.000000001", '.', nullptr, RifiutoNumero::troppo_lungo},
        {"1", "2.5", ',', nullptr, no},
        {"1", "1,2,3", ',', nullptr, no},
        {"1", "1e3", '.', nullptr, no},
        {"1", "-3", '.', nullptr, RifiutoNumero::segno},
        // A quantity the program wrote above the maximum (an accessory's
        // number per fan times its fan's quantity) may be edited down, not up.
        {"3999996", "399999", '.', "399999", no},
        {"39999960", "3999996", '.', "3999996", no},
        {"3999996", "39999969", '.', nullptr, grande},
    };
    // SCOPED_TRACE labels each failure with the edit and the separator.
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.prima) + " -> " + c.testo + " with '" + c.separatore + "'");
        const GiudizioModifica g = giudica_modifica(QString::fromLatin1(c.prima), QString::fromLatin1(c.testo),
                                                    forma_quantita(c.separatore));
        // A taken edit shows the cleaned text; a refused one leaves the box at prima and gives
        // why.
        EXPECT_EQ(g.preso, c.preso != nullptr);
        if (c.preso) {
            EXPECT_EQ(g.testo, QString::fromLatin1(c.preso));
        } else {
            EXPECT_EQ(g.testo, QString::fromLatin1(c.prima));
            EXPECT_EQ(g.perche, c.perche);
        }
    }
}

// Counts are whole and not negative: empty text, letters, "-1" and "1.5" all give 0, while blanks
// around are ignored (" 2 " gives 2).
TEST(Quantity, CountsReadTolerantly) {
    const std::pair<const char*, int> casi[] = {{"", 0}, {"abc", 0}, {"3", 3}, {" 2 ", 2}, {"-1", 0}, {"1.5", 0}};
    for (const auto& [testo, atteso] : casi) EXPECT_EQ(leggi_conteggio(QString::fromLatin1(testo)), atteso) << testo;
}

// An accessory cell is description, code and number per fan, split at the first two commas only,
// so a third comma stays in the number ("1,extra"); missing parts are empty.
TEST(AccessoryCell, SplitsAtTheFirstTwoCommas) {
    struct Caso {
        const char* cella;
        const char* descrizione;
        const char* codice;
        const char* numero;
    };
    const Caso casi[] = {
        {"Inlet guard,IG-315,2", "Inlet guard", "IG-315", "2"},
        {"Inlet guard", "Inlet guard", "", ""},
        {"Inlet guard,IG-315", "Inlet guard", "IG-315", ""},
        {",,", "", "", ""},
        {"Damper,D1,1,extra", "Damper", "D1", "1,extra"},
    };
    for (const Caso& c : casi) {
        const QString cella = QString::fromLatin1(c.cella);
        EXPECT_EQ(descrizione_accessorio(cella), c.descrizione) << c.cella;
        EXPECT_EQ(codice_accessorio(cella), c.codice) << c.cella;
        EXPECT_EQ(numero_accessorio(cella), c.numero) << c.cella;
    }
}

// ---- list rules ----------------------------------------------------------------------------

QList<Accessorio> accessori(int n) {
    // Accessory k gets number per fan k % 3 + 1: 1 gives 2, 2 gives 3, 3 gives 1. The tests below
    // derive their quantities from these.
    QList<Accessorio> a;
    for (int k = 1; k <= n; ++k) a.append({QStringLiteral("Acc %1").arg(k), QStringLiteral("A%1").arg(k), QString::number(k % 3 + 1)});
    return a;
}

// A fan cell is the designation and the code, joined by a comma.
QString ventola(int k) { return QStringLiteral("FAN %1,C%1").arg(k); }

// Each test gets one Stato, reached through s.
class Lista : public ::testing::Test {
protected:
    std::unique_ptr<Stato> p = std::make_unique<Stato>();
    Stato& s = *p;
    // With '.' as the separator, every quantity the list writes uses a point, matching the literal
    // strings expected.
    void SetUp() override { s.separatore_decimale = '.'; }
    // Every cell of entry i in the three tables is empty.
    void vuota(int i) {
        // Checks columns 0 to 2 of the list, the available accessories, and every accessory row 0
        // to MAX_ACCESSORI of entry i.
        for (int k = 0; k <= 2; ++k) EXPECT_TRUE(s.lista_selezionati(i, k).isEmpty()) << i;
        EXPECT_TRUE(s.accessori_disponibili[static_cast<std::size_t>(i)].isEmpty()) << i;
        for (int j = 0; j <= MAX_ACCESSORI; ++j)
            for (int k = 0; k <= 2; ++k) EXPECT_TRUE(s.lista_accessori(i, j, k).isEmpty()) << i << ',' << j << ',' << k;
    }
};

// Each case prepares a state, adds one more fan with three accessories, and checks the outcome and
// the number of fans afterwards.
TEST_F(Lista, AddingFans) {
    struct Caso {
        const char* nome;
        std::function<void(Stato&)> prima;
        QString cella;
        EsitoLista esito;
        int n_dopo;
    };
    // A cell without a comma, or with an empty designation, is not a fan. The limit is 50 fans. A
    // duplicate of a full list reports doppione, not piena, so duplicates are checked before room.
    const Caso casi[] = {
        {"first fan", [](Stato&) {}, ventola(1), EsitoLista::fatto, 1},
        {"duplicate", [](Stato& s) { aggiungi_ventola(s, ventola(1), {}); }, ventola(1), EsitoLista::doppione, 1},
        {"second", [](Stato& s) { aggiungi_ventola(s, ventola(1), {}); }, ventola(2), EsitoLista::fatto, 2},
        {"series without fans", [](Stato&) {}, QStringLiteral("SERIES A"), EsitoLista::non_valido, 0},
        {"empty designation", [](Stato&) {}, QStringLiteral(",C1"), EsitoLista::non_valido, 0},
        {"51st fan",
         [](Stato& s) {
             for (int k = 1; k <= 50; ++k) aggiungi_ventola(s, ventola(k), accessori(2));
         },
         ventola(51), EsitoLista::piena, 50},
        {"duplicate of a full list",
         [](Stato& s) {
             for (int k = 1; k <= 50; ++k) aggiungi_ventola(s, ventola(k), {});
         },
         ventola(50), EsitoLista::doppione, 50},
    };
    // Each case runs on a fresh Stato, so the fans added by one case do not leak into the next.
    for (const Caso& c : casi) {
        auto nuovo = std::make_unique<Stato>();
        c.prima(*nuovo);
        EXPECT_EQ(aggiungi_ventola(*nuovo, c.cella, accessori(3)), c.esito) << c.nome;
        EXPECT_EQ(nuovo->n_selezionati, c.n_dopo) << c.nome;
    }
}

// Row 1 of a new fan: quantity "1", the cell as given, an empty mark, and an accessory count of
// "0".
TEST_F(Lista, NewFanHasQuantityOneAndAZeroCount) {
    QList<Accessorio> a = accessori(12);
    a.insert(1, Accessorio{});  // the blank item of a fan without accessory entry
    ASSERT_EQ(aggiungi_ventola(s, ventola(7), a), EsitoLista::fatto);
    EXPECT_EQ(s.lista_selezionati(1, 0), "1");
    EXPECT_EQ(s.lista_selezionati(1, 1), ventola(7));
    EXPECT_EQ(s.lista_selezionati(1, 2), "");
    EXPECT_EQ(s.lista_accessori(1, 0, 0), "0");
    // All twelve real accessories stay available; the blank item is none.
    ASSERT_EQ(s.accessori_disponibili[1].size(), 12);
    // Available accessories are stored as "description,code,number" cells; Acc 12 has 12 % 3 + 1 =
    // 1 per fan.
    EXPECT_EQ(s.accessori_disponibili[1][0], "Acc 1,A1,2");
    EXPECT_EQ(s.accessori_disponibili[1][11], "Acc 12,A12,1");
}

// The quantity of an added accessory is its number per fan times the fan's quantity. Acc 1 has 2
// per fan, so 2 × 3 gives "6"; Acc 3 has 1, giving "3"; Acc 2 has 3, so 3 × 0.5 gives "1.5".
TEST_F(Lista, AddingAccessories) {
    aggiungi_ventola(s, ventola(1), accessori(12));
    struct Passo {
        int ventola;
        int k;
        double quantita_ventola;
        EsitoLista esito;
        const char* quantita;  // of the accessory added
    };
    // Fan numbers and accessory numbers are 1-based: 0, an unlisted fan and accessory 13 of twelve
    // are all invalid.
    const Passo passi[] = {
        {1, 1, 3, EsitoLista::fatto, "6"},        // 2 per fan x 3
        {1, 3, 3, EsitoLista::fatto, "3"},        // 1 per fan x 3
        {1, 1, 3, EsitoLista::doppione, nullptr},
        {1, 2, 0.5, EsitoLista::fatto, "1.5"},
        {0, 1, 1, EsitoLista::non_valido, nullptr},  // no fan 0
        {2, 1, 1, EsitoLista::non_valido, nullptr},  // not listed
        {1, 13, 1, EsitoLista::non_valido, nullptr},  // no such accessory
        {1, 0, 1, EsitoLista::non_valido, nullptr},
    };
    // atteso counts the accessories accepted so far; posizione must report the row each one was
    // written to.
    int atteso = 0;
    for (const Passo& p : passi) {
        int posizione = -1;
        EXPECT_EQ(aggiungi_accessorio(s, p.ventola, p.k, p.quantita_ventola, &posizione), p.esito) << p.k;
        if (p.quantita) {
            ++atteso;
            EXPECT_EQ(posizione, atteso);
            EXPECT_EQ(s.lista_accessori(1, atteso, 1), p.quantita);
        }
        // The count is checked after every step, so refused steps must leave it unchanged.
        EXPECT_EQ(numero_accessori(s, 1), atteso);
    }
    // Three accessories were accepted, and the count cell (column 0 of row 0) holds "3".
    EXPECT_EQ(s.lista_accessori(1, 0, 0), "3");
    // Nothing was ever stored under fan 0.
    for (int j = 0; j <= MAX_ACCESSORI; ++j) EXPECT_TRUE(s.lista_accessori(0, j, 0).isEmpty());
}

// A fan holds at most ten accessories. The eleventh is refused as piena, and row 10 still holds
// Acc 10, whose number per fan is 10 % 3 + 1 = 2.
TEST_F(Lista, EleventhAccessoryIsRefused) {
    aggiungi_ventola(s, ventola(1), accessori(12));
    for (int k = 1; k <= 10; ++k) ASSERT_EQ(aggiungi_accessorio(s, 1, k, 1), EsitoLista::fatto);
    EXPECT_EQ(aggiungi_accessorio(s, 1, 11, 1), EsitoLista::piena);
    EXPECT_EQ(numero_accessori(s, 1), 10);
    EXPECT_EQ(s.lista_accessori(1, 10, 0), "Acc 10,A10,2");
}

// Fans 1 to 3 get 2, 3 and 4 available accessories. Fan 3 takes Acc 2 (3 per fan) at fan quantity
// 4, giving "12". After fan 2 is removed, fan 3 moves to row 2 with its mark, its available list,
// its count and its accessory rows, and row 3 is left empty.
TEST_F(Lista, RemovingAFanMovesTheLaterOnesUp) {
    for (int k = 1; k <= 3; ++k) aggiungi_ventola(s, ventola(k), accessori(k + 1));
    aggiungi_accessorio(s, 3, 2, 4);
    s.lista_selezionati(3, 2) = "S";
    togli_ventola(s, 2);
    EXPECT_EQ(s.n_selezionati, 2);
    EXPECT_EQ(s.lista_selezionati(2, 1), ventola(3));
    EXPECT_EQ(s.lista_selezionati(2, 2), "S");
    EXPECT_EQ(s.accessori_disponibili[2].size(), 4);
    EXPECT_EQ(s.lista_accessori(2, 0, 0), "1");
    EXPECT_EQ(s.lista_accessori(2, 1, 0), "Acc 2,A2,3");
    EXPECT_EQ(s.lista_accessori(2, 1, 1), "12");
    vuota(3);
    // Out of range: nothing happens.
    togli_ventola(s, 0);
    togli_ventola(s, 3);
    EXPECT_EQ(s.n_selezionati, 2);
    togli_ventola(s, 1);
    togli_ventola(s, 1);
    EXPECT_EQ(s.n_selezionati, 0);
    vuota(1);
    togli_ventola(s, 1);
    EXPECT_EQ(s.n_selezionati, 0);
}

// Removing accessory 2 of 4 moves Acc 3 (1 per fan) and Acc 4 (2 per fan) up one row, clears row 4
// and sets the count to 3. Index 4 is then past the count and is ignored.
TEST_F(Lista, RemovingAnAccessoryMovesTheLaterOnesUp) {
    aggiungi_ventola(s, ventola(1), accessori(4));
    for (int k = 1; k <= 4; ++k) aggiungi_accessorio(s, 1, k, 1);
    togli_accessorio(s, 1, 2);
    EXPECT_EQ(s.lista_accessori(1, 0, 0), "3");
    EXPECT_EQ(s.lista_accessori(1, 2, 0), "Acc 3,A3,1");
    EXPECT_EQ(s.lista_accessori(1, 3, 0), "Acc 4,A4,2");
    for (int k = 0; k <= 2; ++k) EXPECT_TRUE(s.lista_accessori(1, 4, k).isEmpty());
    togli_accessorio(s, 1, 4);  // past the count
    EXPECT_EQ(numero_accessori(s, 1), 3);
}

// ---- products of the offer request ------------------------------------------------------------

using Righe = std::vector<std::array<const char*, 3>>;  // code, description, quantity

// Compares each row's code, description and quantity with the expected triple. A size mismatch
// ends this helper only, not the calling test.
void confronta(const QList<RigaProdotto>& righe, const Righe& attese, const char* nome) {
    ASSERT_EQ(righe.size(), static_cast<qsizetype>(attese.size())) << nome;
    for (std::size_t r = 0; r < attese.size(); ++r) {
        const RigaProdotto& riga = righe[static_cast<qsizetype>(r)];
        EXPECT_EQ(riga.codice, attese[r][0]) << nome << " row " << r;
        EXPECT_EQ(riga.descrizione, attese[r][1]) << nome << " row " << r;
        EXPECT_EQ(riga.quantita, attese[r][2]) << nome << " row " << r;
    }
}

// Fan i of the list: quantity, cell, mark, then its accessories as (cell, quantity, mark).
void ventola_in(Stato& s, const char* quantita, const char* cella, const char* marca,
                std::vector<std::array<const char*, 3>> acc = {}, const char* conteggio = nullptr) {
    // Writes the cells directly, bypassing aggiungi_ventola's checks, so tests can store
    // unreadable quantities and counts. The count defaults to the number of accessories given
    // unless conteggio overrides it.
    const int i = ++s.n_selezionati;
    s.lista_selezionati(i, 0) = quantita;
    s.lista_selezionati(i, 1) = cella;
    s.lista_selezionati(i, 2) = marca;
    s.lista_accessori(i, 0, 0) = conteggio ? QString::fromLatin1(conteggio) : QString::number(acc.size());
    for (std::size_t j = 0; j < acc.size(); ++j)
        for (int k = 0; k <= 2; ++k) s.lista_accessori(i, static_cast<int>(j) + 1, k) = acc[j][static_cast<std::size_t>(k)];
}

// An "S" mark sends a fan or accessory to the special products, each row by its own mark. A fan of
// quantity 0 or of unreadable quantity is not ordered, yet a 0 fan's accessories are. Accessories
// are listed only up to the count read from the count cell, and they keep their own quantity cell:
// Feet, 4 per fan, is ordered as "1".
TEST(OfferProducts, SplitByMarkAndQuantity) {
    struct Caso {
        const char* nome;
        std::function<void(Stato&)> lista;
        Righe standard;
        Righe speciali;
    };
    const Caso casi[] = {
        {"empty list", [](Stato&) {}, {}, {}},
        {"fan of quantity 0 keeps its accessories",
         [](Stato& s) { ventola_in(s, "0", "FAN A,CA", "", {{{"Guard,G1,1", "1", ""}, {"Damper,D1,1", "2", "S"}}}); },
         {{"G1", "Guard", "1"}},
         {{"D1", "Damper", "2"}}},
        {"special accessory of a standard fan",
         [](Stato& s) { ventola_in(s, "1", "FAN A,CA", "", {{{"Guard,G1,1", "1", "S"}}}); },
         {{"CA", "FAN A", "1"}},
         {{"G1", "Guard", "1"}}},
        {"accessories follow their fan",
         [](Stato& s) {
             ventola_in(s, "2", "FAN A,CA", "", {{{"Guard,G1,1", "1", ""}, {"Damper,D1,1", "1", ""}, {"Feet,F1,4", "1", ""}}});
             ventola_in(s, "3", "FAN B,CB", "S");
         },
         {{"CA", "FAN A", "2"}, {"G1", "Guard", "1"}, {"D1", "Damper", "1"}, {"F1", "Feet", "1"}},
         {{"CB", "FAN B", "3"}}},
        {"a half piece is ordered",
         [](Stato& s) { ventola_in(s, "0.5", "FAN A,CA", ""); },
         {{"CA", "FAN A", "0.5"}},
         {}},
        {"unreadable quantities are not ordered",
         [](Stato& s) {
             ventola_in(s, "", "FAN A,CA", "");
             ventola_in(s, "x", "FAN B,CB", "S");
         },
         {},
         {}},
        {"empty and unreadable counts are 0",
         [](Stato& s) {
             ventola_in(s, "1", "FAN A,CA", "", {{{"Guard,G1,1", "1", ""}}}, "");
             ventola_in(s, "1", "FAN B,CB", "", {{{"Guard,G1,1", "1", ""}}}, "many");
         },
         {{"CA", "FAN A", "1"}, {"CB", "FAN B", "1"}},
         {}},
        {"cells without a comma",
         [](Stato& s) { ventola_in(s, "1", "FAN A", "", {{{"Guard", "1", ""}}}); },
         {{"", "FAN A", "1"}, {"", "Guard", "1"}},
         {}},
    };
    // Each case builds its list on a fresh Stato with '.' as the separator.
    for (const Caso& c : casi) {
        auto s = std::make_unique<Stato>();
        s->separatore_decimale = '.';
        c.lista(*s);
        const ProdottiOrdine p = prodotti_ordine(*s);
        confronta(p.standard, c.standard, c.nome);
        confronta(p.speciali, c.speciali, c.nome);
    }
}

// Fans at the bounds of the typed quantities, with accessories of every
// number per fan that an archive writes: every product is listed, each with
// its own quantity.
TEST(OfferProducts, FansAtTheQuantityBoundsKeepEveryAccessory) {
    // Each quantity must first be one the box would take. Every accessory's quantity must then
    // read back as q times its number per fan, within 1e-12 relative: 0.00000001 × 0.01 is 1e-10,
    // and it must still be plain digits.
    for (const char* quantita : {"999999", "0.001", "1", "12345.678", "0.00000001"}) {
        SCOPED_TRACE(quantita);
        auto p = std::make_unique<Stato>();
        Stato& s = *p;
        s.separatore_decimale = '.';
        ASSERT_EQ(aggiungi_ventola(s, QStringLiteral("FAN 1,C1"),
                                   {{"Guard", "G1", "1"}, {"Feet", "F1", "4"}, {"Bolt", "B1", "1000"},
                                    {"Tape", "T1", "0.5"}, {"Seal", "S1", "0.01"}}),
                  EsitoLista::fatto);
        ASSERT_TRUE(giudica_modifica(QStringLiteral("1"), QString::fromLatin1(quantita), forma_quantita('.')).preso);
        s.lista_selezionati(1, 0) = QString::fromLatin1(quantita);
        const double q = leggi_quantita(s.lista_selezionati(1, 0), '.').value();
        for (int k = 1; k <= 5; ++k) ASSERT_EQ(aggiungi_accessorio(s, 1, k, q), EsitoLista::fatto);
        const ProdottiOrdine prodotti = prodotti_ordine(s);
        // Six rows are expected: the fan, then its five accessories in the order they were added.
        ASSERT_EQ(prodotti.standard.size(), 6);
        EXPECT_EQ(prodotti.standard[0].quantita, QString::fromLatin1(quantita));
        const double per_ventola[] = {1, 4, 1000, 0.5, 0.01};
        for (int j = 1; j <= 5; ++j)
            EXPECT_NEAR(leggi_quantita(prodotti.standard[j].quantita, '.').value(), q * per_ventola[j - 1],
                        q * per_ventola[j - 1] * 1e-12)
                << prodotti.standard[j].quantita.toStdString();
    }
}

// 50 fans with ten accessories each, all marked special, give 50 × (1 + 10) = 550 special rows,
// and no standard ones. Each fan is followed by its accessories, so the last row is Acc 10 of fan
// 50.
TEST(OfferProducts, FiftyFansWithTenAccessoriesEach) {
    auto s = std::make_unique<Stato>();
    s->separatore_decimale = '.';
    for (int k = 1; k <= 50; ++k) {
        ASSERT_EQ(aggiungi_ventola(*s, ventola(k), accessori(10)), EsitoLista::fatto);
        s->lista_selezionati(k, 2) = "S";
        for (int j = 1; j <= 10; ++j) {
            ASSERT_EQ(aggiungi_accessorio(*s, k, j, 1), EsitoLista::fatto);
            s->lista_accessori(k, j, 2) = "S";
        }
    }
    const ProdottiOrdine p = prodotti_ordine(*s);
    EXPECT_TRUE(p.standard.isEmpty());
    ASSERT_EQ(p.speciali.size(), 550);
    EXPECT_EQ(p.speciali[0].descrizione, "FAN 1");
    EXPECT_EQ(p.speciali[1].descrizione, "Acc 1");
    EXPECT_EQ(p.speciali[549].descrizione, "Acc 10");
    // Every product is told apart, so each keeps its own note.
    QSet<QString> chiavi;
    // Codes repeat across fans (A1 to A10 under each), yet all 550 chiave differ.
    for (const RigaProdotto& r : p.speciali) chiavi.insert(r.chiave);
    EXPECT_EQ(chiavi.size(), 550);
}

}  // namespace
}  // namespace soffil
