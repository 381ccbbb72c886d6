// The page surfaces: failures of the document, orientation, vectors into a
// rectangle, and the printer surface against the recording one through a PDF.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>

#include "AppQt.h"
#include "Global.h"
#include "PainterCanvas.h"
#include "PdfCheck.h"
#include "Servizi.h"
#include "Stampa_tabella.h"
#include "Stampa_testi.h"
#include "Stampante.h"
#include "SuperficieRegistrata.h"
#include "frm_printbox.h"

using namespace soffil;

class SuperficieTest : public ::testing::Test {
protected:
    void SetUp() override { fixture::appQt(); }
};

// Each case makes the surface fail at one point of the same drawing sequence. The expected counts
// of recorded operations are 0, 1 and 3: a failed start records nothing, and a failed first new
// page stops after "one". On every case, fine() returns false, ok() stays false and errore() is
// not empty.
TEST_F(SuperficieTest, AFailedDocumentDrawsNothingMoreAndReportsWhy) {
    // avvio makes the start fail, pagina is the number of the new page that fails (1 is the first;
    // 0 for none), fine makes the closing fail, and disegnati is how many operations the surface
    // must have recorded.
    struct Caso {
        const char* nome;
        bool avvio;
        int pagina;
        bool fine;
        std::size_t disegnati;
    };
    // Each document draws a text, starts a second sheet and draws another.
    const Caso casi[] = {
        {"start fails", true, 0, false, 0},
        {"first new page fails", false, 1, false, 1},
        {"end fails", false, 0, true, 3},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A fresh surface for each case, so the failure flags and recorded operations of one case
        // never reach the next.
        SuperficieRegistrata s;
        s.falliscaAvvio = c.avvio;
        s.falliscaPagina = c.pagina;
        s.falliscaFine = c.fine;
        stampa_xy(s, 10, 10, "one");
        s.nuovaPagina();
        stampa_xy(s, 10, 10, "two");
        EXPECT_FALSE(s.fine());
        EXPECT_FALSE(s.ok());
        EXPECT_FALSE(s.errore().isEmpty());
        EXPECT_EQ(s.operazioni.size(), c.disegnati);
        // A started document is closed all the same.
        EXPECT_EQ(s.chiusa(), !c.avvio);
    }
    // A surface with no failure flag set, drawing one text, closes with success and no message, so
    // the failures above come from the flags alone.
    SuperficieRegistrata buona;
    stampa_xy(buona, 10, 10, "one");
    EXPECT_TRUE(buona.fine());
    EXPECT_TRUE(buona.errore().isEmpty());
}

// On a 200 x 287 surface, landscape set before any drawing swaps the sides to 287 wide and 200
// high. A change made after drawing takes effect only from the next sheet: orientamenti records
// one entry per sheet, landscape then portrait.
TEST_F(SuperficieTest, OrientationBeforeTheFirstDrawingAndFromTheNextSheet) {
    SuperficieRegistrata s(200, 287);
    s.impostaOrientamento(Orientamento::Orizzontale);
    EXPECT_DOUBLE_EQ(s.larghezza(), 287);
    EXPECT_DOUBLE_EQ(s.altezza(), 200);
    s.linea(0, 0, 10, 10);
    EXPECT_DOUBLE_EQ(s.currentX(), 10);
    s.impostaOrientamento(Orientamento::Verticale);
    s.nuovaPagina();
    // The new sheet resets the print position that the first line left at x = 10.
    EXPECT_DOUBLE_EQ(s.currentX(), 0);
    s.linea(0, 0, 10, 10);
    EXPECT_TRUE(s.fine());
    EXPECT_EQ(s.orientamenti, (std::vector<Orientamento>{Orientamento::Orizzontale, Orientamento::Verticale}));
}

// The callback gets a painter, the target rectangle and a pixel size. Everything it paints must be
// recorded as one Vettori operation for that rectangle, with a picture that is not empty.
TEST_F(SuperficieTest, ChartsDrawAsVectorsIntoTheirRectangle) {
    SuperficieRegistrata s;
    const QRectF area(20, 30, 100, 60);
    s.vettori(area, [](QPainter& p, const QRectF& r, double pixel) {
        charts::PainterCanvas c(p, r, pixel);
        c.setScale(0, 1, 1, 0);
        c.line(0, 0, 1, 1);
        c.box(0, 0, 1, 1);
    });
    ASSERT_EQ(s.operazioni.size(), 1u);
    const OpStampa& op = s.operazioni[0];
    EXPECT_EQ(op.tipo, OpStampa::Tipo::Vettori);
    EXPECT_EQ(op.area, area);
    const QRect disegnato = op.disegno.boundingRect();
    EXPECT_FALSE(disegnato.isEmpty());
    // The 1 unit margin on each side lets the box's outline, drawn on the rectangle's very edges,
    // still count as inside.
    EXPECT_TRUE(QRectF(area).adjusted(-1, -1, 1, 1).contains(QRectF(disegnato))) << disegnato.x() << " " << disegnato.y();
}

// The same page is drawn once on the recording surface, which gives the expected positions, and
// once into a PDF through the printer surface. The phrases found in the PDF must lie within 0.7 of
// those positions in both orientations.
TEST_F(SuperficieTest, PdfPlacesPhrasesWhereTheRecordingSurfaceSaid) {
    for (const Orientamento o : {Orientamento::Verticale, Orientamento::Orizzontale}) {
        const bool orizzontale = o == Orientamento::Orizzontale;
        SCOPED_TRACE(orizzontale ? "landscape" : "portrait");
        // The lambda takes the base Superficie so that the identical sequence of calls runs on
        // both surfaces.
        auto pagina = [o](Superficie& s) {
            s.impostaOrientamento(o);
            s.impostaFont(FontStampa{"Arial", 12});
            stampa_xy(s, 30, 40, "Operational Conditions");
            s.impostaFont(FontStampa{"Times New Roman", 9, true});
            stampa_destra(s, 30, 60, 100, "Right edge");
            s.nuovaPagina();
            stampa_xy(s, 5, 7, "Second sheet");
        };
        SuperficieRegistrata registrata;
        pagina(registrata);
        ASSERT_TRUE(registrata.fine());
        // Three texts, in call order: index 0 is the first phrase and index 2 is the phrase on the
        // second sheet. Index 1 is checked against the box instead.
        const auto attesi = registrata.testi();
        ASSERT_EQ(attesi.size(), 3u);

        const pdfcheck::Documento doc = pdfcheck::stampa(orizzontale ? "orizzontale" : "verticale", pagina);
        ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
        ASSERT_EQ(doc.pagine.size(), 2u);
        for (const auto& p : doc.pagine) {
            EXPECT_EQ(p.orizzontale(), orizzontale);
            // The longer side is taken so the A4 check holds whether the sheet is reported
            // portrait or landscape.
            EXPECT_NEAR(std::max(p.foglio.width(), p.foglio.height()), 297.0, 0.5);  // A4
        }
        const auto frase = doc.frase(0, "Operational Conditions");
        ASSERT_TRUE(frase);
        EXPECT_NEAR(frase->left(), attesi[0].da.x(), 0.7);
        EXPECT_NEAR(frase->top(), attesi[0].da.y(), 0.7);
        // Right-aligned by the printer's own metrics: it ends at x + w.
        const auto destra = doc.frase(0, "Right edge");
        ASSERT_TRUE(destra);
        // stampa_destra with x = 30 and w = 100 must end the phrase at 30 + 100 = 130.
        EXPECT_NEAR(destra->right(), 130.0, 0.7);
        EXPECT_NEAR(destra->top(), 60.0, 0.7);
        const auto seconda = doc.frase(1, "Second sheet");
        ASSERT_TRUE(seconda);
        EXPECT_NEAR(seconda->left(), attesi[2].da.x(), 0.7);
        EXPECT_NEAR(seconda->top(), attesi[2].da.y(), 0.7);
        // Also requires that no two words overlap and that none leaves the printable area, as the
        // last test here exercises.
        EXPECT_TRUE(pdfcheck::parole_in_ordine(doc));
    }
}

// A page drawn smaller keeps its proportions: positions, texts and the
// vectors shrink together, and the area it reports grows to match.
TEST_F(SuperficieTest, AScaledPageShrinksPositionsTextsAndVectorsAlike) {
    // Filled in by the callback and read once stampa has returned.
    double larghezza = 0, altezza = 0, testo = 0;
    const pdfcheck::Documento doc = pdfcheck::stampa("scala", [&](Superficie& s) {
        // At scale 0.5 the surface reports twice the printable area in its own units, and every
        // coordinate is halved on the sheet. So the text at (100, 200) lands at (50, 100), and its
        // measured width is halved too.
        s.impostaScala(0.5);
        larghezza = s.larghezza();
        altezza = s.altezza();
        s.impostaFont(FontStampa{"Arial", 12});
        // Measured in the surface's scaled units, so the PDF phrase must be testo / 2 wide.
        testo = s.larghezzaTesto("Operational Limits");
        stampa_xy(s, 100, 200, "Operational Limits");
        s.vettori(QRectF(100, 300, 100, 100), [](QPainter& p, const QRectF& r, double pixel) {
            charts::PainterCanvas c(p, r, pixel);
            c.setScale(0, 100, 100, 0);
            c.setPosition(50, 50);
            c.print("Duty");
        });
    });
    ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
    ASSERT_EQ(doc.pagine.size(), 1u);
    EXPECT_NEAR(larghezza, 2 * doc.pagine[0].area.width(), 0.5);
    EXPECT_NEAR(altezza, 2 * doc.pagine[0].area.height(), 0.5);
    const auto frase = doc.frase(0, "Operational Limits");
    ASSERT_TRUE(frase);
    EXPECT_NEAR(frase->left(), 50, 0.5);
    EXPECT_NEAR(frase->top(), 100, 0.7);
    EXPECT_NEAR(frase->width(), testo / 2, 0.7);
    const auto duty = doc.frase(0, "Duty");
    ASSERT_TRUE(duty);
    // The vector rectangle (100, 300, 100, 100) becomes (50, 150, 50, 50) on the sheet. With the
    // canvas spanning 0 to 100, "Duty" at 50 starts at 50 + 50 * 0.5 = 75.
    EXPECT_TRUE(QRectF(50, 150, 50, 50).contains(*duty));
    EXPECT_NEAR(duty->left(), 75, 0.5);
    EXPECT_TRUE(pdfcheck::parole_in_ordine(doc));
}

// Text printed through the chart canvas must reach the PDF as text that can be found as a phrase.
// The rectangle (40, 50, 120, 80) has its centre at x = 100, where "Duty", placed at 50 of a 0 to
// 100 scale, must start.
TEST_F(SuperficieTest, ChartTextStaysTextInsideItsRectangleOnThePdf) {
    const QRectF area(40, 50, 120, 80);
    const pdfcheck::Documento doc = pdfcheck::stampa("vettori", [&](Superficie& s) {
        s.impostaOrientamento(Orientamento::Orizzontale);
        s.rettangolo(area.left(), area.top(), area.right(), area.bottom());
        s.vettori(area, [](QPainter& p, const QRectF& r, double pixel) {
            charts::PainterCanvas c(p, r, pixel);
            c.setScale(0, 100, 100, 0);
            c.line(0, 0, 100, 100);
            c.setPosition(50, 50);
            c.print("Duty");
        });
    });
    ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
    const auto parola = doc.frase(0, "Duty");
    ASSERT_TRUE(parola);
    EXPECT_TRUE(area.contains(*parola));
    EXPECT_NEAR(parola->left(), area.center().x(), 0.7);
}

// The four columns add up to 25 + 45 + 60 + 40 = 170 mm from x = 0. This leaves the 18 mm free
// column at x = 172 just beside the table, so table words and the many lines must not collide.
TEST_F(SuperficieTest, StressTableKeepsWordsApartAndOnThePage) {
    double fondo = 0;
    const pdfcheck::Documento doc = pdfcheck::stampa("tabella", [&fondo](Superficie& s) {
        s.impostaFont(FontStampa{"Arial", 8});
        TabellaStampa t;
        t.x0 = 0;
        t.y0 = 0;
        t.pad = 1;
        t.larghezze = {25, 45, 60, 40};
        // As the table tests use them: -1 left, 1 right, 2 wrapped. a_capo_intestazione picks
        // which header cells wrap.
        t.allinea = {-1, 2, 2, 1};
        t.intestazione = true;
        t.a_capo_intestazione = {false, true, true, false};
        t.griglia = 1;
        t.celle.push_back({"Item", "A header that wraps in its cell", "Description", "Price"});
        t.celle.push_back({"1", "Supercalifragilisticexpialidocious-and-then-some words", "short", "1.00"});
        t.celle.push_back({"2", "one\ntwo\nthree\nfour\nfive\nsix",
                           "LF only\nlines\nand a long line that wraps around the cell more than once", "22.50"});
        t.celle.push_back({"3", "x", "Pneumonoultramicroscopicsilicovolcanoconiosis", "333.00"});
        t.riga_rossa = 3;
        // stampa_tabella returns the table's bottom, used to start the next paragraph 2 mm below
        // it.
        fondo = stampa_tabella(s, t);
        // 150 line breaks, CR LF, lone CR and lone LF mixed, beside the table.
        QString molte;
        for (int i = 0; i < 150; ++i)
            molte += QStringLiteral("r%1").arg(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\r" : "\n");
        s.impostaFont(FontStampa{"Arial", 4});
        const int righe = stampa_a_capo(s, 172, 0, 18, molte);
        // 150 breaks give 151 lines, the last one empty.
        EXPECT_EQ(righe, 151);
        // Long words in a narrow free column.
        s.impostaFont(FontStampa{"Arial", 8});
        stampa_a_capo(s, 0, fondo + 2, 30, "Antidisestablishmentarianism is a long word and so is Honorificabilitudinitatibus");
    });
    ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
    ASSERT_EQ(doc.pagine.size(), 1u);
    EXPECT_TRUE(pdfcheck::parole_in_ordine(doc));
    const QStringList parole = doc.testi();
    EXPECT_TRUE(parole.contains("r0"));
    EXPECT_TRUE(parole.contains("r149"));
    EXPECT_TRUE(parole.contains("six"));
    // The long words are broken inside their 30 mm column, no letter lost.
    QString colonna;
    // Only the words below the table and left of 30 mm belong to the narrow paragraph. Each must
    // end inside the column: 30 - 1 = 29 mm, plus a small tolerance.
    for (const pdfcheck::Parola& w : doc.pagine[0].parole) {
        if (w.mm.top() < fondo + 1 || w.mm.left() > 30) continue;
        EXPECT_LE(w.mm.right(), 29.05) << w.testo.toStdString();
        colonna += w.testo;
    }
    // Joined without blanks, the pieces must spell the whole sentence, so breaking the long words
    // lost or repeated no letter.
    EXPECT_EQ(colonna, "AntidisestablishmentarianismisalongwordandsoisHonorificabilitudinitatibus");
}

TEST_F(SuperficieTest, APrinterThatFailsGivesAMessageAndNoSuccess) {
    ServiziRegistrati servizi_test;
    // impostaServizi returns the services in place before, which are put back before any ASSERT
    // below can return. This way no pointer to the local servizi_test outlives the test.
    Servizi* prima = impostaServizi(&servizi_test);
    Stato s;
    carica_testi(2, "Soffil", s.testi);
    auto stampante = pdfcheck::stampante_pdf("/nonexistent-folder/none/page.pdf");
    bool disegnata = false;
    // The folder does not exist, so stampa_documento must return false without ever calling the
    // drawing callback, and report exactly one message naming the file and its folder.
    const bool fatto = stampa_documento(
        *stampante,
        [&](Superficie& sup, const CampiStampa&) {
            stampa_xy(sup, 10, 10, "text");
            disegnata = true;
        },
        CampiStampa{}, s);
    impostaServizi(prima);
    EXPECT_FALSE(fatto);
    // No file can be made there: nothing is drawn in vain.
    EXPECT_FALSE(disegnata);
    ASSERT_EQ(servizi_test.messaggi.size(), 1);
    EXPECT_TRUE(servizi_test.messaggi[0].testo.contains("page.pdf")) << servizi_test.messaggi[0].testo.toStdString();
    EXPECT_TRUE(servizi_test.messaggi[0].testo.contains("no file can be made in the folder \"/nonexistent-folder/none\""))
        << servizi_test.messaggi[0].testo.toStdString();
}

TEST_F(SuperficieTest, WithoutPrintersTheApplicationPrinterIsAnA4PdfFile) {
    // Runs only where no printer is installed. The application printer must then write an A4 PDF
    // and be the same object on every call, since its address is compared.
    if (stampanti_installate()) GTEST_SKIP() << "a printer is installed here";
    QPrinter& p = stampante_applicazione();
    EXPECT_EQ(p.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(p.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(&p, &stampante_applicazione());
}

// Each page breaks the check in one way: "Again" at (22, 21) lies on "Overlap" at (20, 20),
// "Outside" starts 3 mm before the right edge, and "Above" starts at y = -6. The PDF itself is
// made without error, and the check alone fails with the expected phrase in its message.
TEST_F(SuperficieTest, TheOverlapAndBoundsCheckCatchesBothFaults) {
    struct Caso {
        const char* nome;
        std::function<void(Superficie&)> pagina;
        const char* nel_messaggio;
    };
    const Caso casi[] = {
        {"two words on one another",
         [](Superficie& s) {
             stampa_xy(s, 20, 20, "Overlap");
             stampa_xy(s, 22, 21, "Again");
         },
         "overlaps"},
        {"a word past the right edge", [](Superficie& s) { stampa_xy(s, s.larghezza() - 3, 20, "Outside"); },
         "leaves the printable area"},
        {"a word above the top edge", [](Superficie& s) { stampa_xy(s, 20, -6, "Above"); }, "leaves the printable area"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const pdfcheck::Documento doc = pdfcheck::stampa("controllo", c.pagina);
        ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
        // The AssertionResult converts to false on failure and carries the reason, which the next
        // line searches.
        const ::testing::AssertionResult esito = pdfcheck::parole_in_ordine(doc);
        EXPECT_FALSE(esito);
        EXPECT_NE(std::string(esito.message()).find(c.nel_messaggio), std::string::npos) << esito.message();
    }
}
