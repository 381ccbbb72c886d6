// The printed data sheet without any window, on the recording surface (a
// character 0.2 mm wide and a line 0.4 mm high per point): the certification
// table, the unit and density texts, the working-point and SFP tables chained
// by the print position, the statement under the chart, notes that do not
// fit and the drawing block with and without a drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AppQt.h"
#include "Global.h"
#include "ParoleRegistrate.h"
#include "Stampa_scheda.h"
#include "SuperficieRegistrata.h"
#include "Testi.h"
#include "platform/emf/EmfWriter.h"

using namespace soffil;

namespace {

// A drawing whose frame is w x h hundredths of a millimetre.
std::shared_ptr<const platform::emf::Metafile> disegno(int w, int h) {
    // The frame's w:h ratio is what the drawing test compares with the printed area, so each case
    // there passes only w and h; the polyline's points play no part in any expectation.
    platform::emf::Writer scrittore;
    scrittore.setFrame({0, 0, w, h});
    const platform::emf::Point linea[] = {{0, 0}, {100, 50}};
    scrittore.polyline(linea);
    return std::make_shared<const platform::emf::Metafile>(platform::emf::Metafile::parse(scrittore.finish()));
}

// Each test starts from the full page that SetUp fills in, changes only the fields its case is
// about and calls stampa(); esito is overwritten on every print, so it always describes the most
// recent one.
class PaginaSchedaTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::appQt();
        // The legal line, the disclaimer, the "printed" and "at" words below and the certification
        // statements used by the tests are taken from these loaded tables rather than written here
        // as literals.
        carica_testi(2, QStringLiteral("Soffil"), s.testi);
        p.nome_sede = QStringLiteral("Orvesta Morsland S.p.A.");
        // The \r\n matters: the tests look for "00000 Orvesano" as a text of its own, one address
        // line below "Via delle Pale 1".
        p.indirizzo_sede = QStringLiteral("Via delle Pale 1\r\n00000 Orvesano");
        p.nome_ventola = QStringLiteral("CBR 400 S");
        p.unita_e_uscita = QStringLiteral("Single Unit - Ducted Outlet");
        p.titolo_punto_lavoro = QStringLiteral("Working Point Data");
        // Every name starts with a blank, which the page prints as an indent and not as text; that
        // is why the tests search for "Row 1" without the blank and expect it at x 124.25.
        for (int i = 0; i < 14; ++i)
            p.punto_lavoro[static_cast<std::size_t>(i)] = {QStringLiteral(" Row %1").arg(i + 1),
                                                          QStringLiteral("%1").arg(100 + i), QStringLiteral("Pa")};
        p.sfp_feg[0] = {QStringLiteral(" Specific Fan Power"), QStringLiteral("1.2"), QStringLiteral("kW/(m³/s)")};
        // The FEG unit is a single blank; blanking all three cells, as
        // DesignPlacesWhenEverythingFits does, stands for a page with no FEG row.
        p.sfp_feg[1] = {QStringLiteral(" FEG"), QStringLiteral("80"), QStringLiteral(" ")};
        p.titolo_limiti = QStringLiteral("Operational Limits");
        for (int j = 0; j < 4; ++j)
            p.limiti[static_cast<std::size_t>(j)] = {QStringLiteral(" Limit %1").arg(j + 1), QStringLiteral("9"),
                                                    QStringLiteral("kW")};
        p.riga_legale = s.testi.testi_stampa[7];
        p.avvertenza = s.testi.testi_stampa[8];
        p.versione = QStringLiteral("Version 3.3.0 - May 2, 2016");
        p.stampato = s.testi.testi_stampa[5];
        p.alle = s.testi.testi_stampa[6];
        // A fixed moment keeps the printed date and time the same on every run.
        p.momento = QDateTime(QDate(2026, 1, 15), QTime(10, 30));
        p.titolo_rumore = QStringLiteral("Sound Power Level [dB]");
        // Only the first column is filled: the "Hz" heading and four row names, enough for the
        // sound table and its rules to be drawn.
        p.rumore[0][0] = QStringLiteral("Hz");
        for (int r = 1; r < 5; ++r) p.rumore[static_cast<std::size_t>(r)][0] = QStringLiteral("Row - Lwo");
        // 20000 x 10000 hundredths is a 200 x 100 mm frame, twice as wide as high, the first case
        // of DrawingAtItsProportionsOrTheBlockWithoutIt (printed 136 x 68).
        p.disegno.disegno = disegno(20000, 10000);
        // Each dimension gets letter Li and value 100 + i; the "124" that the no-drawing case
        // looks for is 100 + 24 from this loop, so it needs at least 25 dimensions.
        for (int i = 0; i < N_QUOTE; ++i) {
            p.disegno.lettere[static_cast<std::size_t>(i)] = QStringLiteral("L%1").arg(i);
            p.disegno.valori[static_cast<std::size_t>(i)] = QStringLiteral("%1").arg(100 + i);
        }
        p.disegno.riga_unita = QStringLiteral("All dimensions in [mm]");
        c.etichette = {QStringLiteral("Customer"), QStringLiteral("Project"), QStringLiteral("Reference")};
        c.titolo_note = QStringLiteral("Notes");
    }

    // Prints and returns the surface's operations.
    std::unique_ptr<SuperficieRegistrata> stampa() {
        // The surface is returned by pointer so its recorded operations outlive this call; tests
        // that need a different sheet size build their own surface instead.
        auto sup = std::make_unique<SuperficieRegistrata>();
        esito = stampa_scheda(*sup, p, c);
        // fine() closes the recording; its result is not checked here, but
        // DesignPlacesWhenEverythingFits asserts chiusa() on the returned surface.
        sup->fine();
        return sup;
    }

    // Returns the first text operation that matches exactly, so leading or trailing blanks must
    // match too; it gives nullptr when none matches, and callers ASSERT before dereferencing.
    static const OpStampa* testo(const SuperficieRegistrata& sup, const QString& t) {
        for (const OpStampa& op : sup.operazioni)
            if (op.tipo == OpStampa::Tipo::Testo && op.testo == t) return &op;
        return nullptr;
    }

    Stato s;
    PaginaScheda p;
    CampiStampa c;
    EsitoScheda esito;
};

// Only codes 1 to 5 give a statement; each gives one index with a ducted outlet and the next one
// with a free outlet (1 gives 10 and 11), and 14 is skipped between codes 2 and 3. Every other
// code, negative or zero included, gives 0 for both outlets.
TEST(TabelleScheda, CertificationStatementByCodeAndOutlet) {
    struct Caso {
        int codice;
        int canalizzata, libera;
    };
    const Caso casi[] = {{-3, 0, 0}, {-1, 0, 0}, {0, 0, 0},  {1, 10, 11}, {2, 12, 13},
                         {3, 15, 16}, {4, 17, 18}, {5, 19, 20}, {6, 0, 0},  {7, 0, 0}};
    for (const Caso& k : casi) {
        EXPECT_EQ(indice_certificazione(k.codice, true), k.canalizzata) << k.codice;
        EXPECT_EQ(indice_certificazione(k.codice, false), k.libera) << k.codice;
    }
}

// A fractional count may still name a unit (2.5 gives "Double Unit", 1.4 "Single Unit"), but 3.5,
// zero, negatives, huge values and NaN give an empty text.
TEST(TabelleScheda, UnitTextOnlyForOneToThreeFansAndNoStraySeparator) {
    Testi t;
    carica_testi(2, QStringLiteral("Soffil"), t);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, const char*> casi[] = {
        {1, "Single Unit"}, {2, "Double Unit"}, {3, "Triple Unit"}, {2.5f, "Double Unit"}, {1.4f, "Single Unit"},
        {0, ""},           {4, ""},            {3.5f, ""},          {-1, ""},             {1e9f, ""},
        {nan, ""}};
    for (const auto& [n, atteso] : casi) EXPECT_EQ(testo_unita(t.testi_stampa, n), QString::fromUtf8(atteso)) << n;

    // The parts are trimmed and " - " is put in only when both are non-empty, so an empty part
    // leaves no dangling separator.
    EXPECT_EQ(riga_unita_uscita(QStringLiteral("Triple Unit "), QStringLiteral("Ducted Outlet")),
              "Triple Unit - Ducted Outlet");
    EXPECT_EQ(riga_unita_uscita(QString(), QStringLiteral(" Free Outlet")), "Free Outlet");
    EXPECT_EQ(riga_unita_uscita(QStringLiteral("Single Unit"), QString()), "Single Unit");
    EXPECT_EQ(riga_unita_uscita(QString(), QString()), "");
}

// Parsed numbers keep four significant digits in these cases and drop trailing zeros ("1.2" stays
// "1.2"); the separator must match the one given, otherwise the text is printed unchanged. "1e39"
// lies beyond float's largest finite value (about 3.4e38) and is also kept as typed.
TEST(TabelleScheda, DensityRoundedShortestOrAsShown) {
    struct Caso {
        const char* testo;
        int unita;
        char separatore;
        const char* atteso;
    };
    const Caso casi[] = {
        {"1.2041", 0, '.', "1.204"},
        {" 1.2041 ", 0, '.', "1.204"},
        {"0.0751689", 1, '.', "0.07517"},
        {"1,2041", 0, ',', "1,204"},
        {"1.2", 0, '.', "1.2"},
        {"1.2039999961853027", 0, '.', "1.204"},
        {"1.2045", 0, '.', "1.204"},  // a half is rounded down
        {"2", 0, '.', "2"},
        // Texts that are no number print as shown.
        {"", 0, '.', ""},
        {"  ", 0, '.', ""},
        {"abc", 0, '.', "abc"},
        {"1.2.3", 0, '.', "1.2.3"},
        {"1.204", 0, ',', "1.204"},
        {"1,204", 0, '.', "1,204"},
        {"1e999", 0, '.', "1e999"},
        {"1e39", 0, '.', "1e39"},
        {"nan", 0, '.', "nan"},
    };
    for (const Caso& k : casi)
        EXPECT_EQ(testo_densita(QString::fromUtf8(k.testo), k.unita, k.separatore), QString::fromUtf8(k.atteso))
            << k.testo;
}

TEST_F(PaginaSchedaTest, DesignPlacesWhenEverythingFits) {
    p.sfp_feg[1] = {QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")};  // no FEG
    const auto stampata = stampa();
    const SuperficieRegistrata& sup = *stampata;
    ASSERT_TRUE(sup.chiusa());
    EXPECT_EQ(sup.pagine(), 1);
    EXPECT_EQ(sup.orientamenti.front(), Orientamento::Verticale);
    const OpStampa* nome = testo(sup, "CBR 400 S");
    ASSERT_TRUE(nome);
    EXPECT_DOUBLE_EQ(nome->da.y(), 32);
    EXPECT_NEAR(nome->area.center().x(), 68, 1e-9);  // centred over 13..123
    const OpStampa* riga1 = testo(sup, "Row 1");
    ASSERT_TRUE(riga1);
    EXPECT_DOUBLE_EQ(riga1->da.y(), 39.5);
    EXPECT_DOUBLE_EQ(riga1->da.x(), 124.25);  // the blank before the name as an indent
    const OpStampa* limiti = testo(sup, "Operational Limits");
    ASSERT_TRUE(limiti);
    EXPECT_NEAR(limiti->da.y(), 113.835756, 1e-6);
    const OpStampa* sede = testo(sup, "Orvesta Morsland S.p.A.");
    ASSERT_TRUE(sede);
    EXPECT_DOUBLE_EQ(sede->da.x(), 50);
    EXPECT_DOUBLE_EQ(sede->da.y(), 6);
    const OpStampa* riga_indirizzo = testo(sup, "00000 Orvesano");
    ASSERT_TRUE(riga_indirizzo);
    EXPECT_NEAR(riga_indirizzo->da.y(), 6 + 4 + 1.1 * 3.2, 1e-9);
    const OpStampa* quota = testo(sup, "L0");
    ASSERT_TRUE(quota);
    // 201.9 puts the first dimension letter 0.9 below the drawing block's top rule at 201, which
    // the no-drawing case counts.
    EXPECT_NEAR(quota->da.y(), 201.9, 1e-9);
}

TEST_F(PaginaSchedaTest, AddressLinesEndAtAnyLineBreakWithoutLosingACharacter) {
    // The first address uses \r\n throughout; the second ends its lines with a lone \r and then a
    // lone \n, and both must give the same three lines.
    for (const char* a : {"Via delle Pale 1\r\n00000 Orvesano\r\nItaly", "Via delle Pale 1\r00000 Orvesano\nItaly"}) {
        SCOPED_TRACE(a);
        p.indirizzo_sede = QString::fromLatin1(a);
        const auto stampata = stampa();
        double y = 6 + 4;  // under the office name, one 10-point bold line
        for (const char* riga : {"Via delle Pale 1", "00000 Orvesano", "Italy"}) {
            const OpStampa* op = testo(*stampata, QString::fromLatin1(riga));
            ASSERT_TRUE(op) << riga;
            EXPECT_NEAR(op->da.y(), y, 1e-9) << riga;
            // Every address line starts at the same x as the office name above it.
            EXPECT_DOUBLE_EQ(op->da.x(), 50);
            y += 1.1 * 3.2;
        }
    }
}

TEST_F(PaginaSchedaTest, WorkingPointAndSfpTablesChainedByThePrintPosition) {
    // 9 points × 0.4 mm gives 3.6 mm, the height of one line in these tables.
    const double h9 = 3.6;  // one 9-point line
    struct Caso {
        const char* nome;
        QString riga5, sfp;
    };
    const Caso casi[] = {
        {"one line each", QStringLiteral(" Row 5"), QStringLiteral(" Specific Fan Power")},
        {"a working-point name on two lines", QStringLiteral(" A working point name that needs two lines"),
         QStringLiteral(" Specific Fan Power")},
        {"a long SFP name", QStringLiteral(" Row 5"),
         QStringLiteral(" Puissance spécifique du ventilateur en kW par m³/s")},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        // Changing row 5 moves every later row down when its name wraps, so the SFP table must
        // follow where Row 14 actually ends, not a fixed place.
        p.punto_lavoro[4][0] = k.riga5;
        p.sfp_feg[0][0] = k.sfp;
        const auto stampata = stampa();
    const SuperficieRegistrata& sup = *stampata;
        // The foot of the working point's last row, then the SFP table 0.5
        // lower and its text one padding below that.
        const OpStampa* ultima = testo(sup, "Row 14");
        ASSERT_TRUE(ultima);
        double primo_sfp = 1e9, fondo_feg = 0, limiti = 0;
        for (const OpStampa& op : sup.testi()) {
            // Only texts in the right column are considered, so the same strings elsewhere on the
            // page cannot be picked up.
            if (op.da.x() < 123) continue;
            if (op.testo == "FEG" || op.testo == "80") fondo_feg = std::max(fondo_feg, op.da.y() + h9);
            if (op.testo == "Operational Limits") limiti = op.da.y();
            if (op.testo == "1.2") primo_sfp = op.da.y();
        }
        // Example: with Row 14 at y, the SFP value "1.2" must sit at y + 3.6 + 0.5 + 0.5 = y +
        // 4.6. If "1.2" is missing, primo_sfp stays at 1e9 and this check fails.
        EXPECT_NEAR(primo_sfp, ultima->da.y() + h9 + 0.5 + 0.5, 1e-9);
        // The limits heading never stands above its place nor on the FEG row.
        EXPECT_GE(limiti, 113.835756 - 1e-9);
        // The heading must clear the FEG row's foot by 2 mm even when a long SFP name makes that
        // table taller.
        EXPECT_GE(limiti, fondo_feg + 2);
    }
}

TEST_F(PaginaSchedaTest, CertificationStatementUnderTheChartInItsRoom) {
    p.certificazione = s.testi.testi_curve[10];
    const auto prima = stampa();
    const auto testi = prima->testi();
    // The first 6-point text at x 14 is the statement's first line; 112.335756 is 1.5 above the
    // limits heading's place of 113.835756.
    auto primo = std::find_if(testi.begin(), testi.end(), [](const OpStampa& op) { return op.font.punti == 6 && op.da.x() == 14; });
    ASSERT_NE(primo, testi.end());
    EXPECT_NEAR(primo->da.y(), 112.335756, 1e-6);

    // A statement far too long takes a smaller font and stops above the sound table.
    p.certificazione = QString(s.testi.testi_curve[16] + QStringLiteral("\r\n")).repeated(6);
    const auto lunga = stampa();
    const SuperficieRegistrata& sup = *lunga;
    double riga_suono = 0;
    // The sound table's rule is a horizontal line spanning 13 to 193 with y between 154 and 170;
    // the last such line found is kept.
    for (const OpStampa& op : sup.operazioni)
        if (op.tipo == OpStampa::Tipo::Linea && op.da.y() == op.a.y() && op.da.x() == 13 && op.a.x() == 193 &&
            op.da.y() >= 154 && op.da.y() < 170)
            riga_suono = op.da.y();
    ASSERT_GT(riga_suono, 0);
    double piu_basso = 0, punti = 99;
    for (const OpStampa& op : sup.testi())
        if (op.da.x() == 14 && op.da.y() > 111) {
            piu_basso = std::max(piu_basso, op.area.bottom());
            punti = std::min(punti, op.font.punti);
        }
    EXPECT_LE(piu_basso, riga_suono + 1e-9);
    EXPECT_GE(punti, 4.5);
}

TEST_F(PaginaSchedaTest, NotesWrapInTheirBandAndTheDialogSaysWhenTheyDoNotFit) {
    // The surface is only passed to the dialog's check; an empty message from it means the notes
    // fit.
    SuperficieRegistrata misure;
    c.note = QStringLiteral("Delivery with the inlet cone fitted; vibration dampers under the base frame.");
    stampa();
    EXPECT_TRUE(esito.note_intere());
    EXPECT_EQ(esito.righe_note, 1);
    EXPECT_TRUE(controllo_note_scheda(misure, p, c, s).isEmpty());

    // 300 characters, many of them line breaks: the block below moves down
    // as far as the page allows, the rest is left out with "..." and the
    // dialog's check says so.
    QString lunghe;
    while (lunghe.size() < 300) lunghe += QStringLiteral("line %1\r\n").arg(lunghe.size());
    c.note = lunghe.left(300);
    const auto stampata = stampa();
    const SuperficieRegistrata& sup = *stampata;
    EXPECT_FALSE(esito.note_intere());
    EXPECT_GT(esito.righe_note, esito.righe_stampate);
    EXPECT_GT(esito.righe_stampate, 4);
    double fondo_note = 0, riga_disegno = 0;
    QString ultima;
    for (const OpStampa& op : sup.testi())
        if (op.font.punti == 8 && op.da.x() == 15 && op.da.y() >= fondo_note) {
            fondo_note = op.area.bottom();
            ultima = op.testo;
        }
    EXPECT_TRUE(ultima.endsWith("...")) << ultima.toStdString();
    for (const OpStampa& op : sup.operazioni)
        if (op.tipo == OpStampa::Tipo::Linea && op.da.y() == op.a.y() && op.da.y() > 190 && riga_disegno == 0)
            riga_disegno = op.da.y();
    EXPECT_LE(fondo_note, riga_disegno);
    // The drawing block is 68 mm high (201 to 269 on the default page), so moving it down must
    // still leave it wholly on the page.
    EXPECT_LE(riga_disegno + 68, sup.altezza() + 1e-9);
    const QString messaggio = controllo_note_scheda(misure, p, c, s);
    EXPECT_TRUE(messaggio.contains(QString::number(esito.righe_note))) << messaggio.toStdString();
    EXPECT_TRUE(messaggio.contains(QString::number(esito.righe_stampate))) << messaggio.toStdString();
}

TEST_F(PaginaSchedaTest, DrawingAtItsProportionsOrTheBlockWithoutIt) {
    struct Caso {
        const char* nome;
        int w, h;
        QSizeF atteso;
    };
    // The drawing fits a 148 × 68 box at (13, 201): 2:1 is limited by the height (136 × 68), 3:1
    // by the width (148 × 49.33), and 1:2 by the height (34 × 68).
    const Caso casi[] = {{"twice as wide", 20000, 10000, {136, 68}},
                         {"three times as wide", 30000, 10000, {148, 148.0 / 3}},
                         {"tall", 10000, 20000, {34, 68}}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        p.disegno.disegno = disegno(k.w, k.h);
        const auto stampata = stampa();
    const SuperficieRegistrata& sup = *stampata;
        const OpStampa* figura = nullptr;
        for (const OpStampa& op : sup.operazioni)
            if (op.tipo == OpStampa::Tipo::Vettori && op.area.top() > 200) figura = &op;
        ASSERT_TRUE(figura);
        EXPECT_NEAR(figura->area.left(), 13, 1e-9);
        EXPECT_NEAR(figura->area.top(), 201, 1e-9);
        EXPECT_NEAR(figura->area.width(), k.atteso.width(), 0.05);
        EXPECT_NEAR(figura->area.height(), k.atteso.height(), 0.05);
    }

    // No drawing: the dimensions and the rules still print, the rest of the page too.
    p.disegno.disegno = nullptr;
    const auto stampata = stampa();
    const SuperficieRegistrata& sup = *stampata;
    for (const OpStampa& op : sup.operazioni) EXPECT_FALSE(op.tipo == OpStampa::Tipo::Vettori && op.area.top() > 200);
    EXPECT_TRUE(testo(sup, "L0"));
    EXPECT_TRUE(testo(sup, "124"));
    EXPECT_TRUE(testo(sup, "CBR 400 S"));
    int regole = 0;
    for (const OpStampa& op : sup.operazioni)
        if (op.tipo == OpStampa::Tipo::Linea && op.da.y() == op.a.y() && op.da.x() == 13 && op.a.x() == 193 &&
            (op.da.y() == 201 || op.da.y() == 269))
            ++regole;
    EXPECT_EQ(regole, 2);
}

}  // namespace

TEST_F(PaginaSchedaTest, AddressBlockFitsItsBoxAboveTheBandsRule) {
    // The office box runs from x 47 to 108 and down to the band's rule at
    // y 31: six lines of 8 point, 1.1 lines apart, would end at 31.6.
    struct Caso {
        const char* nome;
        QString indirizzo;
        double punti;
    };
    const std::vector<Caso> casi = {
        {"two lines keep 8 point", QStringLiteral("Via delle Pale 1\r\n00000 Orvesano"), 8},
        {"six lines get smaller", QStringLiteral("Via delle Pale 1\r\n00000 Orvesano (OR)\r\nItaly\r\nTel. +39 0000 000000\r\n"
                                                 "Fax +39 0000 000001\r\ninfo@orvesta.example"),
         7.5},
        {"a long unbroken line", QStringLiteral("Via delle Pale 1\r\nsales.department.of.the.head.office@orvesta.example"), 0},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        p.indirizzo_sede = k.indirizzo;
        const auto stampata = stampa();
        QString letto;
        for (const OpStampa& op : stampata->testi()) {
            // Only texts whose start lies inside the office box are read; the first line starts at
            // y 10, below the name.
            if (op.da.y() < 9 || op.da.y() > 31 || op.da.x() < 48 || op.da.x() > 107) continue;
            EXPECT_LE(op.area.bottom(), 30.5 + 1e-9) << op.testo.toStdString();
            EXPECT_LE(op.area.right(), 107 + 1e-9) << op.testo.toStdString();
            // A zero size skips the font check; for the unbroken line only the bounds and the full
            // text matter.
            if (k.punti > 0) {
                EXPECT_DOUBLE_EQ(op.font.punti, k.punti) << op.testo.toStdString();
            }
            letto += op.testo;
        }
        // Joining the printed pieces and dropping blanks and breaks must give back the address, so
        // wrapping neither loses nor repeats a character.
        EXPECT_EQ(letto.remove(' '), QString(k.indirizzo).remove(' ').remove('\r').remove('\n'));
        EXPECT_EQ(registrata::difetto_parole(*stampata), QString());
    }
}

TEST_F(PaginaSchedaTest, ScaleIsDecidedAfterTheBlocksAreLaidOut) {
    // A4 and US Letter printable areas; a page whose right column is longer
    // than its place (a translation's long legal line and disclaimer) pushes
    // the sound table, the notes and the drawing down. Whatever the texts,
    // the page fits the sheet, nothing overlaps, and the same notes fit on
    // both sheets.
    struct Foglio {
        const char* nome;
        double w, h;
    };
    // Sizes are the printable areas in millimetres; 287 high is 200 × 287 for A4.
    const Foglio fogli[] = {{"A4", 200, 287}, {"Letter", 196.2, 259.7}};
    struct Testi {
        const char* nome;
        QString legale, avvertenza, note;
        bool spinge;  // the page ends lower than its places
    };
    const QString disclaimer_lungo = QStringLiteral(
        "Die Abmessungen und Leistungen koennen ohne vorherige Ankuendigung geaendert werden; es gelten die "
        "Lieferbedingungen des Herstellers in ihrer jeweils gueltigen Fassung, die auf Anfrage erhaeltlich ist und "
        "fuer alle Angebote, Auftragsbestaetigungen und Lieferungen gilt");
    // Empty legal and disclaimer texts leave the previous case's values in p, so "many note lines"
    // still prints with the long right column.
    const Testi testi[] = {
        {"plain", {}, {}, {}, false},
        {"long right column", QStringLiteral("Orvesta Morsland S.p.A. - Gesellschaft mit Sitz in Orvesano"), disclaimer_lungo, {}, true},
        {"long right column and notes",  QStringLiteral("Orvesta Morsland S.p.A. - Gesellschaft mit Sitz in Orvesano"),
         disclaimer_lungo, QStringLiteral("Aufstellung im Freien; ") + QStringLiteral("N").repeated(120) + QStringLiteral(" Ende"), true},
        {"many note lines", {}, {}, QStringLiteral("x\r\n").repeated(40), true},
    };
    for (const Testi& t : testi) {
        SCOPED_TRACE(t.nome);
        if (!t.legale.isEmpty()) p.riga_legale = t.legale;
        if (!t.avvertenza.isEmpty()) p.avvertenza = t.avvertenza;
        c.note = t.note;
        std::vector<int> stampate;
        for (const Foglio& f : fogli) {
            SCOPED_TRACE(f.nome);
            SuperficieRegistrata sup(f.w, f.h);
            const EsitoScheda e = stampa_scheda(sup, p, c);
            ASSERT_TRUE(sup.fine());
            stampate.push_back(e.righe_stampate);
            // 269 is the drawing block's foot on an unpushed page; a page that is pushed ends
            // lower than that.
            EXPECT_EQ(e.fondo > 269 + 1e-9, t.spinge) << e.fondo;
            // The frame's foot and every drawing inside the sheet at its scale.
            EXPECT_LE(e.fondo + 1, sup.altezza() + 1e-9);
            // Example: a page ending at 269 needs 270 mm; Letter's 259.7 gives a scale of about
            // 0.962, while A4's 287 gives 1, because the scale is never above 1.
            EXPECT_NEAR(sup.scala(), std::min(1.0, f.h / (e.fondo + 1)), 1e-12);
            for (const OpStampa& op : sup.operazioni) {
                // Lines have no area of their own, so their end points make the box checked
                // against the sheet.
                const QRectF box = op.tipo == OpStampa::Tipo::Linea ? QRectF(op.da, op.a).normalized() : op.area;
                EXPECT_LE(box.bottom(), sup.altezza() + 1e-9) << op.testo.toStdString();
                EXPECT_LE(box.right(), sup.larghezza() + 1e-9) << op.testo.toStdString();
            }
            EXPECT_EQ(registrata::difetto_parole(sup), QString());
        }
        // The scale is chosen only after layout, so the sheet's size must not change how many note
        // lines are printed.
        EXPECT_EQ(stampate[0], stampate[1]);
    }
}

TEST_F(PaginaSchedaTest, LongUnbrokenNoteIsBrokenInsideTheFrame) {
    // Two hundred letters with no blank cannot wrap at a space and must be broken inside the word.
    c.note = QStringLiteral("See: ") + QStringLiteral("W").repeated(200);
    const auto stampata = stampa();
    EXPECT_TRUE(esito.note_intere());
    QString letto;
    for (const OpStampa& op : stampata->testi())
        if (op.font.punti == 8 && op.da.x() == 15 && op.da.y() > 185) {
            // Notes start at x 15 and may be at most 175 wide, so every piece must end by 190.
            EXPECT_LE(op.area.right(), 15 + 175 + 1e-9) << op.testo.toStdString();
            letto += op.testo;
        }
    // Only blanks are removed before comparing, so the breaks inside the word add no hyphen and
    // drop no letter.
    EXPECT_EQ(letto.remove(' '), QString(c.note).remove(' '));
    EXPECT_EQ(registrata::difetto_parole(*stampata), QString());
}
