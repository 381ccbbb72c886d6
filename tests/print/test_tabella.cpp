// The table printer on the recording surface (10 pt: a character 2 mm wide, a
// line 4 mm high).
#include <gtest/gtest.h>

#include <algorithm>

#include "Stampa_tabella.h"
#include "SuperficieRegistrata.h"

using namespace soffil;

namespace {

struct Disegnato {
    std::vector<double> orizzontali;  // y of each horizontal rule, in drawing order
    std::vector<double> verticali;    // x of each vertical rule
    std::vector<QPointF> testi;       // top-left corner of every text
    std::vector<QString> rossi;       // texts printed in red
    bool regole_nere = true;
};

Disegnato disegnato(const SuperficieRegistrata& s) {
    Disegnato d;
    for (const OpStampa& op : s.operazioni) {
        if (op.tipo == OpStampa::Tipo::Linea) {
            if (op.da.y() == op.a.y()) d.orizzontali.push_back(op.da.y());
            else d.verticali.push_back(op.da.x());
            d.regole_nere = d.regole_nere && op.colore == QColor(Qt::black);
        } else if (op.tipo == OpStampa::Tipo::Testo) {
            d.testi.push_back(op.da);
            if (op.colore == QColor(255, 0, 0)) d.rossi.push_back(op.testo);
        }
    }
    return d;
}

// The distinct y of the texts, top to bottom: where each row's lines start.
std::vector<double> righe_di_testo(const Disegnato& d) {
    std::vector<double> y;
    for (const QPointF& p : d.testi) y.push_back(p.y());
    std::sort(y.begin(), y.end());
    y.erase(std::unique(y.begin(), y.end()), y.end());
    return y;
}

TabellaStampa tabella(std::vector<std::vector<QString>> celle, std::vector<int> allinea, int griglia,
                      bool intestazione = false) {
    TabellaStampa t;
    t.x0 = 10;
    t.y0 = 20;
    t.pad = 1;
    t.larghezze = {21, 21};
    t.celle = std::move(celle);
    t.allinea = std::move(allinea);
    t.griglia = griglia;
    t.intestazione = intestazione;
    return t;
}

}  // namespace

struct CasoTabella {
    const char* nome;
    TabellaStampa t;
    std::vector<double> righe;        // y where text lines start
    std::vector<double> orizzontali;  // horizontal rules in drawing order
    std::vector<double> verticali;
    double fondo;
    QPointF posizione;  // the print position afterwards
    std::vector<QString> rossi;
};

TEST(StampaTabella, SpacesRowsAndDrawsRules) {
    // pad 1, line 4: a one-line row is 6 mm; texts start 1 mm below the row's top.
    TabellaStampa padOneAndHalf = tabella({{"a", "b"}, {"c", "d"}}, {-1, 1}, 0);
    padOneAndHalf.pad = 1.5;
    // A wrapped column of 21 mm holds 9 characters a line (21 - pad - 1 = 19 mm).
    const QString treRighe = QStringLiteral("aaaaa bbbbb ccccc");
    TabellaStampa headerOnly = tabella({{"H1", "H2"}}, {-1, -1}, 1, true);
    TabellaStampa redHeader = tabella({{"H1", "H2"}, {"r2", "x"}}, {-1, -1}, 0, true);
    redHeader.riga_rossa = 1;
    TabellaStampa redBody = tabella({{"H1", "H2"}, {"r2", "x"}, {"r3", "y"}}, {-1, -1}, 1, true);
    redBody.riga_rossa = 2;
    const std::vector<CasoTabella> casi = {
        {"one-line rows are line height + 2 pad apart", padOneAndHalf, {21.5, 28.5}, {}, {}, 34.0, {0, 32.5}, {}},
        {"three wrapped lines in the last column: 6 pad after it", tabella({{"a", treRighe}, {"b", "c"}}, {-1, 2}, 0),
         {21, 25, 29, 40}, {}, {}, 45, {0, 44}, {}},
        {"three wrapped lines before a one-line column: the row still holds them",
         tabella({{treRighe, "a"}, {"b", "c"}}, {2, -1}, 0), {21, 25, 29, 35}, {}, {}, 40, {0, 39}, {}},
        {"header only, full grid", headerOnly, {21}, {20, 26}, {10, 31, 52}, 26, {52, 26}, {}},
        {"full grid: rule under the header and between rows",
         tabella({{"H1", "H2"}, {"a", "b"}, {"c", "d"}}, {-1, -1}, 1, true), {21, 27, 33}, {20, 26, 32, 38},
         {10, 31, 52}, 38, {52, 38}, {}},
        {"frame only: top edge is row 1's rule", tabella({{"a", "b"}, {"c", "d"}}, {-1, -1}, 2), {21, 27}, {20, 32},
         {10, 52}, 32, {52, 32}, {}},
        {"grid 3 without header: no top edge, column rules",
         tabella({{"a", "b"}, {"c", "d"}}, {-1, -1}, 3), {21, 27}, {32}, {10, 31, 52}, 32, {52, 32}, {}},
        {"grid 3 with header: top edge, nothing under the header",
         tabella({{"H1", "H2"}, {"a", "b"}}, {-1, -1}, 3, true), {21, 27}, {20, 32}, {10, 31, 52}, 32, {52, 32}, {}},
        {"grid 4 with header: frame without column rules",
         tabella({{"H1", "H2"}, {"a", "b"}}, {-1, -1}, 4, true), {21, 27}, {20, 32}, {10, 52}, 32, {52, 32}, {}},
        {"red row 1 with a header colours nothing", redHeader, {21, 27}, {}, {}, 32, {0, 31}, {}},
        {"red body row: its texts red, its rules black", redBody, {21, 27, 33}, {20, 26, 32, 38}, {10, 31, 52}, 38,
         {52, 38}, {"r2", "x"}},
        {"align outside -1..2 leaves the column empty", tabella({{"a", "b"}, {"c", "d"}}, {-1, 5}, 0), {21, 27}, {}, {},
         32, {0, 31}, {}},
    };
    for (const CasoTabella& c : casi) {
        SCOPED_TRACE(c.nome);
        SuperficieRegistrata s;
        const double fondo = stampa_tabella(s, c.t);
        const Disegnato d = disegnato(s);
        EXPECT_EQ(righe_di_testo(d), c.righe);
        EXPECT_EQ(d.orizzontali, c.orizzontali);
        EXPECT_EQ(d.verticali, c.verticali);
        EXPECT_DOUBLE_EQ(fondo, c.fondo);
        EXPECT_DOUBLE_EQ(s.currentX(), c.posizione.x());
        EXPECT_DOUBLE_EQ(s.currentY(), c.posizione.y());
        EXPECT_EQ(d.rossi, c.rossi);
        EXPECT_TRUE(d.regole_nere);
        EXPECT_EQ(s.colore(), QColor(Qt::black));
    }
}

TEST(StampaTabella, PlacesCellsByAlignment) {
    SuperficieRegistrata s;
    TabellaStampa t;
    t.x0 = 0;
    t.y0 = 0;
    t.pad = 2;
    t.larghezze = {20, 20, 20, 20};
    t.celle = {{"ab", "ab", "ab", "ab"}};
    t.allinea = {-1, 0, 1, 2};
    stampa_tabella(s, t);
    const auto testi = s.testi();
    ASSERT_EQ(testi.size(), 4u);
    EXPECT_DOUBLE_EQ(testi[0].da.x(), 1.0);          // left: pad / 2 inside
    EXPECT_DOUBLE_EQ(testi[1].da.x(), 20.0 + 8.0);   // centred over the whole column
    EXPECT_DOUBLE_EQ(testi[2].da.x(), 40.0 + 15.0);  // right: ends pad / 2 inside
    EXPECT_DOUBLE_EQ(testi[3].da.x(), 61.0);         // wrapped: pad / 2 inside
    for (const auto& op : testi) EXPECT_DOUBLE_EQ(op.da.y(), 2.0);
}

TEST(StampaTabella, BreaksWordsWiderThanAWrappedCell) {
    SuperficieRegistrata s;
    TabellaStampa t;
    t.pad = 1;
    t.larghezze = {12};  // 12 - 1 - 1 = 10 mm: five characters a line
    t.celle = {{"abcdefghijkl"}};
    t.allinea = {2};
    t.griglia = 1;
    stampa_tabella(s, t);
    QStringList righe;
    for (const auto& op : s.testi()) {
        righe.append(op.testo);
        EXPECT_LE(op.area.right(), 12.0);  // inside the cell: no rule cuts it
    }
    EXPECT_EQ(righe, QStringList({"abcde", "fghij", "kl"}));
}
