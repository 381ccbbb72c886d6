// The offer request on the recording surface (10 pt: a character 2 mm wide, a
// line 4 mm high, so a one-line table row is 7 mm as the row budget counts):
// the page plan, the page furniture, the closing block and the rows that are
// taller than the budget counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

#include <QRegularExpression>

#include "AppQt.h"
#include "OrdineFixture.h"
#include "ParoleRegistrate.h"
#include "Stampa_ordine.h"
#include "SuperficieRegistrata.h"

using namespace soffil;

namespace {

// An A4 printable area of 200 x 287 mm: W = 170, H = 277, frame foot 282.
const GeometriaOrdine kA4 = geometria_ordine(200, 287);

MisureOrdine nominali(int ns, int nx) {
    MisureOrdine m;
    m.dopo_titolo_prodotti = 67 + 4.8;
    m.righe_standard.assign(static_cast<std::size_t>(ns), 7.0);
    m.righe_speciali.assign(static_cast<std::size_t>(nx), 7.0);
    return m;
}

// Everything a plan must hold whatever the rows' heights: pages numbered
// from 0 without gaps, a continue line on every page but the last, each
// table's rows placed once and in order, every block ending above the
// continue line of its page (one row on an otherwise empty later page
// excepted), the budget's row limits kept.
::testing::AssertionResult piano_valido(const PianoOrdine& p, const GeometriaOrdine& g, const MisureOrdine& m) {
    if (p.pagine.empty()) return ::testing::AssertionFailure() << "no page";
    std::map<TabellaProdotti, int> prossima;
    for (std::size_t n = 0; n < p.pagine.size(); ++n) {
        const PaginaOrdine& pg = p.pagine[n];
        if (pg.numero != static_cast<int>(n)) return ::testing::AssertionFailure() << "page " << n << " numbered " << pg.numero;
        if (pg.continua != (n + 1 < p.pagine.size()))
            return ::testing::AssertionFailure() << "page " << n << ": continue line " << pg.continua;
        for (const BloccoOrdine& b : pg.blocchi) {
            const bool std = b.tabella == TabellaProdotti::standard;
            const auto& h = std ? m.righe_standard : m.righe_speciali;
            if (b.quante <= 0 || b.prima != prossima[b.tabella])
                return ::testing::AssertionFailure() << "page " << n << ": rows " << b.prima << "+" << b.quante;
            prossima[b.tabella] += b.quante;
            const double fondo = std::accumulate(h.begin() + b.prima, h.begin() + b.prima + b.quante,
                                                 b.y_tabella() + (std ? m.testa_standard : m.testa_speciali));
            if (std::abs(fondo - b.fondo) > 1e-6)
                return ::testing::AssertionFailure() << "page " << n << ": foot " << b.fondo << " != " << fondo;
            const double limite = n == 0 ? g.continua_1() : g.continua_seguenti();
            const bool sola = n > 0 && b.quante == 1 && b.y_titolo == 25;
            if (b.fondo > limite + 0.5 && !sola)
                return ::testing::AssertionFailure() << "page " << n << ": table ends at " << b.fondo << " past " << limite;
            if (b.quante > (n == 0 && std ? 21 : 33))
                return ::testing::AssertionFailure() << "page " << n << ": " << b.quante << " rows";
        }
    }
    if (prossima[TabellaProdotti::standard] != static_cast<int>(m.righe_standard.size()) ||
        prossima[TabellaProdotti::speciali] != static_cast<int>(m.righe_speciali.size()))
        return ::testing::AssertionFailure() << "rows lost";
    return ::testing::AssertionSuccess();
}

struct CasoPiano {
    int ns, nx;
    std::vector<int> standard;  // rows of each page, page 1 first
    std::vector<int> speciali;
};

// The row budget's own cases: the rows of each table on each page; the page
// count and the continuation numbers follow from the vectors' length.
const std::vector<CasoPiano> kCasi = {
    {0, 0, {0}, {0}},
    {20, 0, {20}, {0}},
    {21, 0, {21}, {0}},                 // 21 rows still all on page 1
    {22, 0, {21, 1}, {0, 0}},
    {54, 0, {21, 33}, {0, 0}},
    {55, 0, {21, 33, 1}, {0, 0, 0}},
    {60, 0, {21, 33, 6}, {0, 0, 0}},
    {0, 17, {0}, {17}},                 // 0 + 119 + 27 = 146
    {0, 18, {0, 0}, {17, 1}},
    {10, 7, {10}, {7}},                 // 70 + 49 + 27 = 146
    {10, 8, {10, 0}, {7, 1}},
    {16, 1, {16}, {1}},
    {16, 2, {16, 0}, {0, 2}},           // 27 mm left: the special table starts on its own page
    {21, 3, {21, 0}, {0, 3}},
    {54, 5, {21, 33, 0}, {0, 0, 5}},    // 9 mm left below the 33 rows
    {60, 10, {21, 33, 6}, {0, 0, 10}},  // whole below the last standard row
    {60, 40, {21, 33, 6, 0}, {0, 0, 24, 16}},  // (198 - 27) / 7 = 24 there, the rest numbered 3
    {0, 70, {0, 0, 0}, {17, 33, 20}},
};

void confronta(const PianoOrdine& p, const CasoPiano& c) {
    SCOPED_TRACE(testing::Message() << c.ns << " standard, " << c.nx << " special rows");
    EXPECT_EQ(p.righe(TabellaProdotti::standard), c.standard);
    EXPECT_EQ(p.righe(TabellaProdotti::speciali), c.speciali);
    const int pagine_standard = static_cast<int>(
        std::count_if(c.standard.begin() + 1, c.standard.end(), [](int n) { return n > 0; }));
    EXPECT_EQ(p.pagine_standard, pagine_standard);
}

class OrdineTest : public ::testing::Test {
protected:
    void SetUp() override { fixture::appQt(); }
};

}  // namespace

TEST(PianoOrdine, FollowsTheRowBudgetWithNominalRows) {
    for (const CasoPiano& c : kCasi) {
        const MisureOrdine m = nominali(c.ns, c.nx);
        const PianoOrdine p = pianifica_ordine(kA4, m);
        confronta(p, c);
        EXPECT_TRUE(piano_valido(p, kA4, m));
    }
}

TEST_F(OrdineTest, PlanOfThePrintedRowsIsTheBudgetsWhenRowsAreOneLine) {
    // One-line title rows too: every row as tall as the budget counts it.
    for (const CasoPiano& c : kCasi) {
        SuperficieRegistrata s(200, 287);
        DatiOrdine d = fixture::ordine(c.ns, c.nx);
        d.speciali.intestazioni = {"Code ", "Description ", "Qty ", "Qty ", "Date"};
        confronta(piano_ordine(s, d), c);
    }
}

TEST_F(OrdineTest, TallTitleRowTakesRowsFromTheBudget) {
    // "Annual Quantity" takes three lines in its 18 mm column here: the
    // special title row is 15 mm, and the last budgeted row on page 1 would
    // end at 241, past the continue line; it moves to the next page.
    SuperficieRegistrata s(200, 287);
    const PianoOrdine p = piano_ordine(s, fixture::ordine(10, 7));
    EXPECT_EQ(p.righe(TabellaProdotti::speciali), (std::vector<int>{6, 1}));
    ASSERT_EQ(p.pagine[0].blocchi.size(), 2u);
    EXPECT_DOUBLE_EQ(p.pagine[0].blocchi[1].fondo, 167 + 10 + 15 + 6 * 7);
}

TEST(PianoOrdine, TallRowsMoveOnAndNoneIsLost) {
    // Rows of 7 to 40 mm in a fixed pseudo-random pattern, and rows of nearly
    // a whole page: every table still ends above its page's continue line.
    for (const GeometriaOrdine& g : {kA4, geometria_ordine(196, 259)}) {
        for (int ns : {0, 1, 5, 21, 40, 80})
            for (int nx : {0, 1, 9, 30, 120}) {
                MisureOrdine m = nominali(ns, nx);
                unsigned seme = static_cast<unsigned>(ns * 131 + nx * 7 + 1);
                for (auto* righe : {&m.righe_standard, &m.righe_speciali})
                    for (double& h : *righe) {
                        seme = seme * 1103515245u + 12345u;
                        h = 7 + (seme >> 16) % 34;
                    }
                m.testa_speciali = 11.5;
                SCOPED_TRACE(testing::Message() << ns << " standard, " << nx << " special, H " << g.H);
                EXPECT_TRUE(piano_valido(pianifica_ordine(g, m), g, m));
                if (nx > 0) m.righe_speciali[0] = g.continua_seguenti() - 35 - m.testa_speciali;
                EXPECT_TRUE(piano_valido(pianifica_ordine(g, m), g, m));
            }
    }
}

TEST(PianoOrdine, ShortSheetRaisesTheClosingBlockIntoTheFrame) {
    EXPECT_DOUBLE_EQ(kA4.y_chiusura, 245);
    EXPECT_DOUBLE_EQ(geometria_ordine(203, 290).y_chiusura, 245);  // the default PDF printer's A4
    const GeometriaOrdine letter = geometria_ordine(196.2, 259.7);
    EXPECT_DOUBLE_EQ(letter.fondo(), 254);
    EXPECT_DOUBLE_EQ(letter.y_chiusura, 219);
    EXPECT_LE(letter.y_chiusura + 33, letter.fondo());  // the last check box inside the frame
}

namespace {

std::vector<OpStampa> con_testo(const SuperficieRegistrata& s, const QString& t) {
    std::vector<OpStampa> r;
    for (const OpStampa& op : s.testi())
        if (op.testo == t) r.push_back(op);
    return r;
}

// Where the first text t stands; (-1, -1) when it was not printed.
QPointF dove(const SuperficieRegistrata& s, const QString& t) {
    const auto v = con_testo(s, t);
    return v.empty() ? QPointF(-1, -1) : v[0].da;
}

// A product code of the fixture.
bool codice(const QString& t) { return QRegularExpression(QStringLiteral("^[SX]\\d{4}$")).match(t).hasMatch(); }

}  // namespace

TEST_F(OrdineTest, ClosingBlockOnceOnPageOneAndNumberedContinuationPages) {
    for (auto [ns, nx] : {std::pair{0, 0}, {20, 0}, {22, 0}, {16, 2}, {0, 18}, {60, 40}, {54, 5}}) {
        SCOPED_TRACE(testing::Message() << ns << " standard, " << nx << " special rows");
        SuperficieRegistrata s(200, 287);
        const DatiOrdine d = fixture::ordine(ns, nx);
        const std::size_t pagine = piano_ordine(s, d).pagine.size();
        stampa_ordine(s, d);
        ASSERT_TRUE(s.fine());
        EXPECT_EQ(s.pagine(), static_cast<int>(pagine));
        EXPECT_EQ(s.orientamenti, std::vector<Orientamento>(pagine, Orientamento::Verticale));
        for (const QString& t : {QStringLiteral("Signature"), QStringLiteral("PRESCRIPTION"), QStringLiteral("ANNEXES"),
                                 QStringLiteral("Tests"), QStringLiteral("Sender"), QStringLiteral("REQUESTED PRODUCTS")}) {
            const auto v = con_testo(s, t);
            ASSERT_EQ(v.size(), 1u) << t.toStdString();
            EXPECT_EQ(v[0].pagina, 1) << t.toStdString();
        }
        for (int p = 1; p <= s.pagine(); ++p) {
            const QString titolo = p == 1 ? QStringLiteral("OFFER REQUEST")
                                          : QStringLiteral("OFFER REQUEST   -  #%1").arg(p - 1);
            const auto v = con_testo(s, titolo);
            ASSERT_EQ(v.size(), 1u) << titolo.toStdString();
            EXPECT_EQ(v[0].pagina, p);
            EXPECT_DOUBLE_EQ(v[0].da.y(), 7);
            EXPECT_DOUBLE_EQ(v[0].da.x(), 15 + (170 - 2.8 * titolo.size()) / 2);  // 14 pt: 2.8 mm a character
        }
        const auto continua = con_testo(s, "continue next page");
        ASSERT_EQ(continua.size(), pagine - 1);
        for (const OpStampa& op : continua) {
            EXPECT_DOUBLE_EQ(op.da.y(), op.pagina == 1 ? 240 : 282 - 3.6 - 0.5);  // its 9 pt line ends above the frame
            EXPECT_TRUE(op.font.grassetto && op.font.corsivo && op.font.punti == 9);
        }
        // Every product once; no table text reaches the continue line or the closing block.
        for (int i = 1; i <= ns; ++i) EXPECT_EQ(con_testo(s, QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0'))).size(), 1u);
        for (int i = 1; i <= nx; ++i) EXPECT_EQ(con_testo(s, QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0'))).size(), 1u);
        for (const OpStampa& op : s.testi())
            if (codice(op.testo)) {
                EXPECT_LE(op.area.bottom(), op.pagina == 1 ? 240 : 277.9) << op.testo.toStdString();
            }
    }
}

TEST_F(OrdineTest, PageOneHeaderBlocks) {
    SuperficieRegistrata s(200, 287);
    DatiOrdine d = fixture::ordine(22, 0);
    d.compilatore.clear();
    stampa_ordine(s, d);
    ASSERT_TRUE(s.fine());
    auto a = [&](const QString& t) { return dove(s, t); };
    EXPECT_EQ(a("Sender"), QPointF(17, 17));
    EXPECT_EQ(a("ACME Air Ltd"), QPointF(17, 23));
    EXPECT_EQ(a("Receiver"), QPointF(102, 17));
    EXPECT_EQ(a("Orvesta Morsland S.p.A."), QPointF(102, 23));
    EXPECT_EQ(a("Via delle Pale 1"), QPointF(102, 27));
    // An empty compiler still prints its label; the date follows its label in italic.
    EXPECT_EQ(a("User Name:  "), QPointF(17, 57));
    EXPECT_EQ(a("Date:  "), QPointF(102, 57));
    const auto data = con_testo(s, "14/12/2026");
    ASSERT_EQ(data.size(), 1u);
    EXPECT_DOUBLE_EQ(data[0].da.x(), 102 + 7 * 2.4);  // "Date:  " in 12 pt
    EXPECT_TRUE(data[0].font.corsivo);
    EXPECT_EQ(a("REQUESTED PRODUCTS"), QPointF(15 + (170 - 18 * 2.4) / 2, 67));
    // Standard heading on page 1 and on the continuation page; title rows repeat.
    const auto titoli = con_testo(s, "STANDARD PRODUCTS");
    ASSERT_EQ(titoli.size(), 2u);
    EXPECT_EQ(titoli[0].da, QPointF(17, 78));
    EXPECT_EQ(titoli[1].da, QPointF(17, 28));
    EXPECT_EQ(titoli[1].pagina, 2);
    EXPECT_EQ(con_testo(s, "Code ").size(), 2u);
    EXPECT_EQ(con_testo(s, "S0022")[0].pagina, 2);
    EXPECT_DOUBLE_EQ(con_testo(s, "S0022")[0].da.y(), 35 + 7 + 1.5);
}

TEST_F(OrdineTest, ClosingBlockMarksWhatIsSet) {
    SuperficieRegistrata s(200, 287);
    DatiOrdine d = fixture::ordine(3, 2);
    stampa_ordine(s, d);
    ASSERT_TRUE(s.fine());
    auto a = [&](const QString& t) { return dove(s, t); };
    // The check boxes as the window shows them: 1, 0, 2, 3.
    EXPECT_EQ(a("PRESCRIPTION"), QPointF(17, 247));
    EXPECT_EQ(a("Product with S/N"), QPointF(25, 256));
    EXPECT_EQ(a("Accompanying Documents"), QPointF(25, 262));
    EXPECT_EQ(a("Customised Packaging"), QPointF(25, 268));
    EXPECT_EQ(a("Tests"), QPointF(25, 274));
    EXPECT_EQ(a("ANNEXES"), QPointF(102, 247));
    EXPECT_EQ(a("Yes"), QPointF(132, 251));
    EXPECT_EQ(a("No"), QPointF(142, 251));
    const auto firma = con_testo(s, "Signature");
    ASSERT_EQ(firma.size(), 1u);
    EXPECT_EQ(firma[0].da, QPointF(102, 265));
    EXPECT_TRUE(firma[0].font.grassetto && firma[0].font.sottolineato);
    // Crosses, three dots wide, in the squares of Product with S/N, Tests and No.
    std::vector<QPointF> croci;
    for (const OpStampa& op : s.operazioni)
        if (op.tipo == OpStampa::Tipo::Linea && op.spessore > 0.25) croci.push_back(op.da);
    EXPECT_EQ(croci, (std::vector<QPointF>{{17, 256}, {17, 260}, {17, 274}, {17, 278}, {142, 256}, {142, 260}}));
    int quadrati = 0;
    for (const OpStampa& op : s.operazioni)
        if (op.tipo == OpStampa::Tipo::Rettangolo && op.area.width() == 4 && op.area.height() == 4) ++quadrati;
    EXPECT_EQ(quadrati, 6);
}

TEST_F(OrdineTest, EveryNoteBesideItsProductBeyondRow500) {
    SuperficieRegistrata s(200, 287);
    const DatiOrdine d = fixture::ordine(0, 520, 8);
    stampa_ordine(s, d);
    ASSERT_TRUE(s.fine());
    for (int riga : {1, 500, 501, 520}) {
        const auto codice = con_testo(s, QStringLiteral("X%1").arg(riga, 4, 10, QLatin1Char('0')));
        const auto nota = con_testo(s, d.note[riga - 1]);
        ASSERT_EQ(codice.size(), 1u) << riga;
        ASSERT_EQ(nota.size(), 1u) << riga;
        EXPECT_EQ(nota[0].pagina, codice[0].pagina);
        EXPECT_DOUBLE_EQ(nota[0].da.y(), codice[0].da.y());
        EXPECT_DOUBLE_EQ(nota[0].da.x(), 15 + 20 + 43 + 0.75);
    }
    // The notes column's title is the page's own, never a note.
    EXPECT_EQ(con_testo(s, "Notes").size(), static_cast<std::size_t>(s.pagine()));
}

TEST_F(OrdineTest, RowTallerThanAPageIsShortenedToFitOne) {
    SuperficieRegistrata s(200, 287);
    DatiOrdine d = fixture::ordine(2, 3, 20);
    d.note[1] = QString(6000, QLatin1Char('w'));
    stampa_ordine(s, d);
    ASSERT_TRUE(s.fine());
    bool accorciata = false;
    for (const OpStampa& op : s.testi()) {
        if (op.testo != d.continua) {
            EXPECT_LE(op.area.bottom(), 282) << op.testo.toStdString();
        }
        accorciata = accorciata || op.testo.endsWith("...");
    }
    EXPECT_TRUE(accorciata);
    EXPECT_EQ(con_testo(s, "X0003").size(), 1u);
}

TEST_F(OrdineTest, LetterSheetKeepsClosingBlockAndSignatureInTheFrame) {
    // US Letter's printable area with 3.5 mm margins.
    SuperficieRegistrata s(208.9, 272.4);
    const DatiOrdine d = fixture::ordine(30, 10);
    stampa_ordine(s, d);
    ASSERT_TRUE(s.fine());
    const GeometriaOrdine g = geometria_ordine(208.9, 272.4);
    ASSERT_LT(g.y_chiusura, 245);
    EXPECT_EQ(con_testo(s, "Signature")[0].da.y(), g.y_chiusura + 20);
    EXPECT_LE(con_testo(s, "Tests")[0].area.bottom(), g.fondo());
    for (const OpStampa& op : s.testi(1))
        if (codice(op.testo)) {
            EXPECT_LE(op.area.bottom(), g.continua_1());
        }
}

TEST_F(OrdineTest, TablesStayInsideANarrowFrame) {
    // A printable width of 180 mm: the frame is 150 mm wide, the special
    // table's 167 mm shrink to it.
    SuperficieRegistrata s(180, 287);
    stampa_ordine(s, fixture::ordine(3, 3, 40));
    ASSERT_TRUE(s.fine());
    for (const OpStampa& op : s.operazioni) {
        if (op.tipo == OpStampa::Tipo::Linea) {
            EXPECT_LE(std::max(op.da.x(), op.a.x()), 165 + 1e-9);
        }
    }
}

TEST_F(OrdineTest, LongAddressBlockShrinksIntoItsBox) {
    // Seven lines of 4 mm do not fit the 27 mm below the caption; at 9 point
    // (3.6 mm) they do. The five-line sender keeps 10 point.
    SuperficieRegistrata s(200, 287);
    DatiOrdine d = fixture::ordine(1, 0);
    d.destinatario = "Office\r\nStreet 1\r\nTown\r\nTel. 1\r\nFax 2\r\nwww.example.com\r\ninfo@example.com";
    stampa_ordine(s, d);
    ASSERT_TRUE(s.fine());
    const auto posta = con_testo(s, "info@example.com");
    ASSERT_EQ(posta.size(), 1u);
    EXPECT_EQ(posta[0].font.punti, 9);
    EXPECT_LE(posta[0].area.bottom(), 50);
    EXPECT_EQ(con_testo(s, "12 Mill Street")[0].font.punti, 10);
}

namespace {

// The words of the texts printed at x from a to b on page 1 (a text's box
// in the fixed metrics).
std::vector<OpStampa> testi_tra(const SuperficieRegistrata& s, double a, double b, double y1, double y2) {
    std::vector<OpStampa> r;
    for (const OpStampa& op : s.testi(1))
        if (op.da.x() >= a && op.da.x() < b && op.da.y() >= y1 && op.da.y() < y2 && !op.testo.trimmed().isEmpty())
            r.push_back(op);
    return r;
}

}  // namespace

TEST_F(OrdineTest, CodesTakeASmallerSizeBeforeTheyWrap) {
    // The special table's code column is 20 mm, 18.5 mm within the 0.75 mm
    // that every cell keeps from each rule: a ten-character code (20 mm at
    // 10 point) takes 9 point and stays one line; in the standard table's
    // 25 mm it keeps 10 point. Down to 7 point (13 characters) a code stays
    // one line; a longer one is wrapped in the row's 10 point, after its
    // hyphen, each line centred.
    struct Caso {
        const char* codice;
        bool speciale;
        QStringList righe;
        double punti;
    };
    const std::vector<Caso> casi = {
        {"CB0400-001", true, {"CB0400-001"}, 9},
        {"PL0400-001", true, {"PL0400-001"}, 9},
        {"CB0400-001", false, {"CB0400-001"}, 10},
        {"ABCDEFGHIJKLM", true, {"ABCDEFGHIJKLM"}, 7},
        {"ABCDEFGHIJKLMN", true, {"ABCDEFGH", "IJKLMN"}, 10},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", true, {"ABCDEFGH", "IJKLMNOP", "QRSTUVWX", "Y"}, 10},
        {"DW0710-001234", true, {"DW0710-001234"}, 7},
        {"DW0710-0012345", true, {"DW0710-", "0012345"}, 10},
        {"S0001", true, {"S0001"}, 10},
        // Trailing blanks count where the code is centred: it is fitted as it prints.
        {"DW0710-001      ", true, {"DW0710-", "001"}, 10},
        {"DW07-1      ", true, {"DW07-1"}, 10},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.codice << (c.speciale ? " special" : " standard"));
        SuperficieRegistrata s(200, 287);
        DatiOrdine d = fixture::ordine(c.speciale ? 0 : 1, c.speciale ? 1 : 0, 20);
        (c.speciale ? d.speciali : d.standard).righe[0][0] = QString::fromLatin1(c.codice);
        stampa_ordine(s, d);
        ASSERT_TRUE(s.fine());
        EXPECT_EQ(registrata::difetto_parole(s), QString());
        const double larghezza = c.speciale ? 20 : 25;
        const std::vector<OpStampa> colonna = testi_tra(s, 15, 15 + larghezza, 90, 240);
        // The row's other cells, in 10 point.
        const std::vector<OpStampa> descrizione = testi_tra(s, 15 + larghezza, 15 + larghezza + 43, 90, 240);
        ASSERT_FALSE(descrizione.empty());
        QStringList righe;
        for (const OpStampa& op : colonna) {
            righe.append(op.testo.trimmed());
            EXPECT_EQ(op.font.punti, c.punti) << op.testo.toStdString();
            // Centred, as far off the rules as the description keeps from its own.
            const double margine = descrizione[0].area.left() - (15 + larghezza);
            EXPECT_NEAR(margine, 0.75, 1e-9);
            EXPECT_NEAR(op.area.center().x(), 15 + larghezza / 2, 1e-9) << op.testo.toStdString();
            EXPECT_GE(op.area.left(), 15 + margine - 1e-9) << op.testo.toStdString();
            EXPECT_LE(op.area.right(), 15 + larghezza - margine + 1e-9) << op.testo.toStdString();
        }
        EXPECT_EQ(righe, c.righe);
        // A smaller code stands on the middle of its row's line.
        if (righe.size() == 1) {
            EXPECT_NEAR(colonna[0].area.center().y(), descrizione[0].area.center().y(), 1e-9);
        }
        EXPECT_EQ(descrizione[0].font.punti, 10);
    }
}

TEST_F(OrdineTest, SenderAndReceiverFitTheirBoxesInWidthToo) {
    // The sender box is 85 mm wide: lines of at most 80 mm, 40 characters at
    // 10 point. A long unbroken e-mail makes the block smaller, down to 7
    // point; past that it is broken between characters; a block too tall even
    // then gets smaller still and ends in "..." at the box's foot.
    struct Caso {
        const char* nome;
        QString posta;  // the sender's last line
        int righe_extra;  // further lines of the block
        double punti;
        bool spezzata;  // a word was broken
        bool tagliata;  // the block ends in "..."
    };
    const QString lunga50 = QStringLiteral("x").repeated(38) + QStringLiteral("@example.com");  // 50 characters
    const QString lunga90 = QStringLiteral("y").repeated(78) + QStringLiteral("@example.com");  // 90 characters
    const std::vector<Caso> casi = {
        {"short: 10 point", QStringLiteral("E-mail: buyer@acme-air.example"), 0, 10, false, false},
        {"58 characters: 8 point", QStringLiteral("E-mail: ") + lunga50, 0, 8, false, false},
        {"98 characters: 7 point, broken", QStringLiteral("E-mail: ") + lunga90, 0, 7, true, false},
        {"too tall: smaller, ending in ...", QStringLiteral("E-mail: ") + lunga90, 12, 5, true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const bool mittente : {true, false}) {
            SuperficieRegistrata s(200, 287);
            DatiOrdine d = fixture::ordine(2, 1);
            QString blocco = QStringLiteral("ACME Air Ltd\r\n12 Mill Street\r\n");
            for (int i = 0; i < c.righe_extra; ++i) blocco += QStringLiteral("Line %1\r\n").arg(i);
            blocco += c.posta + QStringLiteral("\r\n");
            (mittente ? d.mittente : d.destinatario) = blocco;
            stampa_ordine(s, d);
            ASSERT_TRUE(s.fine());
            EXPECT_EQ(registrata::difetto_parole(s), QString());
            const double b = mittente ? 15 : 100;
            const std::vector<OpStampa> righe = testi_tra(s, b, b + 85, 22, 50);
            ASSERT_FALSE(righe.empty());
            QString tutto;
            for (const OpStampa& op : righe) {
                EXPECT_DOUBLE_EQ(op.font.punti, c.punti) << op.testo.toStdString();
                EXPECT_LE(op.area.right(), b + 2 + 80 + 1e-9) << op.testo.toStdString();
                EXPECT_LE(op.area.bottom(), 49.5 + 1e-9) << op.testo.toStdString();
                tutto += op.testo;
            }
            const QString indirizzo = c.posta.section(QLatin1Char(' '), 1);
            EXPECT_EQ(std::any_of(righe.begin(), righe.end(), [&](const OpStampa& op) { return op.testo.contains(indirizzo); }),
                      !c.spezzata);
            EXPECT_EQ(righe.back().testo.endsWith(QStringLiteral("...")), c.tagliata);
            if (!c.tagliata) {
                EXPECT_TRUE(tutto.remove(' ').contains(QString(c.posta).remove(' ')));
            }
        }
    }
}

TEST_F(OrdineTest, LongCompilerNameKeepsToItsHalf) {
    // 30 characters in 12 point italic after "User Name:  " would reach the
    // date's half: the line gets smaller instead.
    SuperficieRegistrata s(200, 287);
    DatiOrdine d = fixture::ordine(1, 0);
    d.compilatore = QStringLiteral("W").repeated(30);
    stampa_ordine(s, d);
    ASSERT_TRUE(s.fine());
    EXPECT_EQ(registrata::difetto_parole(s), QString());
    const auto nome = con_testo(s, d.compilatore);
    ASSERT_EQ(nome.size(), 1u);
    EXPECT_LE(nome[0].area.right(), 100 - 1);
    EXPECT_LT(nome[0].font.punti, 12);
    EXPECT_EQ(con_testo(s, "14/12/2026")[0].font.punti, 12);
}

TEST_F(OrdineTest, ColumnTitlesWiderThanTheirColumnsWrapInside) {
    // A custom language's titles: longer than their columns, the wrapped
    // columns' titles too; each is wrapped inside its column.
    SuperficieRegistrata s(200, 287);
    DatiOrdine d = fixture::ordine(3, 3, 20);
    const QString lungo = QStringLiteral("Description of the requested product with its accessories ");
    d.standard.intestazioni = {QStringLiteral("Product code of the maker "), lungo, QStringLiteral("Quantity "), QStringLiteral("Date")};
    d.speciali.intestazioni = {QStringLiteral("Code "), lungo, QStringLiteral("Actual Quantity "),
                               QStringLiteral("Annual Quantity "), QStringLiteral("Delivery date wished")};
    d.titolo_note = QStringLiteral("Notes on the special execution");
    stampa_ordine(s, d);
    ASSERT_TRUE(s.fine());
    EXPECT_EQ(registrata::difetto_parole(s), QString());
    for (const char* parola : {"requested", "maker", "execution", "wished"}) {
        bool trovata = false;
        for (const registrata::Parola& p : registrata::parole(s)) trovata = trovata || p.testo == QLatin1String(parola);
        EXPECT_TRUE(trovata) << parola;
    }
}
