// The offer request printed into PDF files and read back: page count, the
// numbered titles and continue lines, every product once, and no word over
// another or off the printable area, on A4 and on US Letter.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

#include "AppQt.h"
#include "Global.h"
#include "OrdineFixture.h"
#include "PdfCheck.h"
#include "Servizi.h"
#include "Stampa_ordine.h"
#include "Stampante.h"
#include "Testi.h"
#include "frm_printbox.h"

using namespace soffil;

namespace {

class OrdinePdf : public ::testing::Test {
protected:
    void SetUp() override { fixture::appQt(); }

    // The number of times each product code appears in the document.
    static std::map<QString, int> codici(const pdfcheck::Documento& doc) {
        std::map<QString, int> n;
        const QRegularExpression codice(QStringLiteral("^[SX]\\d{4}$"));
        for (const QString& w : doc.testi())
            if (codice.match(w).hasMatch()) ++n[w];
        return n;
    }
    static void ogni_prodotto_una_volta(const pdfcheck::Documento& doc, int ns, int nx) {
        const auto n = codici(doc);
        EXPECT_EQ(n.size(), static_cast<std::size_t>(ns + nx));
        for (const auto& [codice, volte] : n) EXPECT_EQ(volte, 1) << codice.toStdString();
    }
    // How many times a phrase stands on page p.
    static int volte(const pdfcheck::Documento& doc, std::size_t p, const QString& frase) {
        const QStringList cercate = frase.split(' ');
        const auto& parole = doc.pagine[p].parole;
        int n = 0;
        for (std::size_t i = 0; i + cercate.size() <= parole.size(); ++i) {
            bool uguali = true;
            for (qsizetype j = 0; j < cercate.size() && uguali; ++j) uguali = parole[i + j].testo == cercate[j];
            n += uguali;
        }
        return n;
    }
};

}  // namespace

TEST_F(OrdinePdf, SixtyStandardAndFortySpecialRows) {
    const DatiOrdine d = fixture::ordine(60, 40);
    const auto doc = pdfcheck::stampa("ordine_60_40", [&](Superficie& s) { stampa_ordine(s, d); });
    ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
    ASSERT_EQ(doc.pagine.size(), 4u);
    for (const auto& p : doc.pagine) {
        EXPECT_FALSE(p.orizzontale());
        EXPECT_NEAR(p.foglio.height(), 297, 0.5);
    }
    EXPECT_TRUE(doc.frase(0, "OFFER REQUEST"));
    EXPECT_FALSE(doc.frase(0, "#"));
    for (std::size_t p = 1; p < 4; ++p) {
        const auto titolo = doc.frase(p, QStringLiteral("OFFER REQUEST - #%1").arg(p));
        ASSERT_TRUE(titolo) << p;
        EXPECT_LT(titolo->top(), 15);
    }
    // Continue lines close pages 1 to 3; the closing block is on page 1 only.
    for (std::size_t p = 0; p < 4; ++p) {
        EXPECT_EQ(volte(doc, p, "continue next page"), p < 3 ? 1 : 0) << p;
        EXPECT_EQ(volte(doc, p, "Signature"), p == 0 ? 1 : 0) << p;
        EXPECT_EQ(volte(doc, p, "PRESCRIPTION"), p == 0 ? 1 : 0) << p;
    }
    EXPECT_TRUE(doc.frase(1, "STANDARD PRODUCTS"));
    EXPECT_TRUE(doc.frase(3, "SPECIAL PRODUCTS"));
    // The special table starts below the last standard rows on page 3.
    const auto ultima = doc.frase(2, "S0060");
    const auto speciali = doc.frase(2, "SPECIAL PRODUCTS");
    ASSERT_TRUE(ultima && speciali);
    EXPECT_GT(speciali->top(), ultima->bottom());
    ogni_prodotto_una_volta(doc, 60, 40);
    EXPECT_TRUE(pdfcheck::parole_in_ordine(doc));
}

TEST_F(OrdinePdf, FiveHundredFiftySpecialRowsWithFullNotes) {
    const DatiOrdine d = fixture::ordine(0, 550, 100);
    const auto doc = pdfcheck::stampa("ordine_550", [&](Superficie& s) { stampa_ordine(s, d); });
    ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
    ASSERT_GT(doc.pagine.size(), 20u);
    EXPECT_TRUE(doc.frase(doc.pagine.size() - 1, QStringLiteral("#%1").arg(doc.pagine.size() - 1)));
    ogni_prodotto_una_volta(doc, 0, 550);
    // The last rows' notes are there, beside their products.
    for (int riga : {500, 501, 550}) {
        const QString codice = QStringLiteral("X%1").arg(riga, 4, 10, QLatin1Char('0'));
        const QString nota = QStringLiteral("n%1").arg(riga % 1000, 3, 10, QLatin1Char('0'));
        bool trovata = false;
        for (std::size_t p = 0; p < doc.pagine.size() && !trovata; ++p) {
            const auto c = doc.frase(p, codice);
            const auto n = doc.frase(p, nota);
            trovata = c && n && std::abs(c->top() - n->top()) < 1;
        }
        EXPECT_TRUE(trovata) << riga;
    }
    EXPECT_TRUE(pdfcheck::parole_in_ordine(doc));
}

TEST_F(OrdinePdf, LetterKeepsTheSignatureOnThePage) {
    const DatiOrdine d = fixture::ordine(30, 12, 60);
    const auto doc =
        pdfcheck::stampa("ordine_letter", [&](Superficie& s) { stampa_ordine(s, d); }, QPageSize(QPageSize::Letter));
    ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
    ASSERT_GE(doc.pagine.size(), 2u);
    EXPECT_NEAR(doc.pagine[0].foglio.height(), 279.4, 0.5);
    const auto firma = doc.frase(0, "Signature");
    const auto prove = doc.frase(0, "Tests");
    ASSERT_TRUE(firma && prove);
    const double fondo = 5 + std::floor(doc.pagine[0].area.height()) - 10;  // the frame's foot
    EXPECT_LT(prove->bottom(), fondo);
    // Room to sign below the label.
    EXPECT_GT(fondo - firma->bottom(), 10);
    ogni_prodotto_una_volta(doc, 30, 12);
    EXPECT_TRUE(pdfcheck::parole_in_ordine(doc));
}

// Ten-character codes in both tables and a long unbroken e-mail address in
// the sender and receiver blocks, in English and German, on A4 and US
// Letter: every code stays in its column, as far off its rules as the
// description beside it keeps from its own, and the addresses stay in their
// boxes.
TEST_F(OrdinePdf, LongCodesAndALongEmailKeepToTheirBoxes) {
    for (const int lingua : {2, 1})
        for (const bool letter : {false, true}) {
            SCOPED_TRACE(testing::Message() << "language " << lingua << (letter ? " Letter" : " A4"));
            Testi t;
            carica_testi(lingua, QStringLiteral("Soffil"), t);
            DatiOrdine d = fixture::ordine(4, 4, 60);
            fixture::in_lingua(d, t);
            for (int i = 0; i < 4; ++i) {
                d.standard.righe[i][0] = QStringLiteral("DW0710-00%1").arg(i);
                d.speciali.righe[i][0] = QStringLiteral("DX0710-00%1").arg(i);
            }
            const QString posta = QStringLiteral("purchasing.department.north-west-region@acme-air-conditioning.example");
            d.mittente = QStringLiteral("ACME Air Ltd\r\n12 Mill Street\r\nE-mail: ") + posta + QStringLiteral("\r\n");
            d.destinatario += QStringLiteral("\r\n") + posta;
            const auto doc = pdfcheck::stampa(QStringLiteral("ordine_codici_%1_%2").arg(lingua).arg(letter ? "letter" : "a4"),
                                              [&](Superficie& s) { stampa_ordine(s, d); },
                                              QPageSize(letter ? QPageSize::Letter : QPageSize::A4));
            ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
            EXPECT_TRUE(pdfcheck::parole_in_ordine(doc));
            const double W = std::floor(doc.pagine[0].area.width()) - 30;
            // The code columns: 25 of the standard table's 149 mm, 20 of the special's 167,
            // narrower alike where the frame is narrower.
            const double standard = 25 * std::min(1.0, W / 149), speciali = 20 * std::min(1.0, W / 167);
            int codici = 0;
            for (const pdfcheck::Parola& w : doc.pagine[0].parole) {
                if (!w.testo.startsWith(QLatin1String("DW0710")) && !w.testo.startsWith(QLatin1String("DX0710")) &&
                    !QRegularExpression(QStringLiteral("^00\\d$")).match(w.testo).hasMatch())
                    continue;
                ++codici;
                const double destra =
                    15 + (w.mm.top() < doc.frase(0, d.speciali.titolo.toUpper())->top() ? standard : speciali);
                EXPECT_GT(w.mm.left(), 15) << w.testo.toStdString();
                EXPECT_LT(w.mm.right(), destra) << w.testo.toStdString();
                // Off both rules by as much as the description beside it keeps from its own.
                double descrizione = std::numeric_limits<double>::infinity();
                for (const pdfcheck::Parola& v : doc.pagine[0].parole)
                    if (std::abs(v.mm.top() - w.mm.top()) < 1.5 && v.mm.left() > destra)
                        descrizione = std::min(descrizione, v.mm.left());
                ASSERT_LT(descrizione, destra + 5) << w.testo.toStdString();
                const double margine = descrizione - destra;
                EXPECT_GE(w.mm.left() - 15, margine - 0.05) << w.testo.toStdString();
                EXPECT_GE(destra - w.mm.right(), margine - 0.05) << w.testo.toStdString();
            }
            EXPECT_GE(codici, 8);
            // Both address blocks above the compiler line and inside their halves.
            for (const pdfcheck::Parola& w : doc.pagine[0].parole)
                if (w.mm.top() > 20 && w.mm.top() < 50) {
                    EXPECT_LT(w.mm.bottom(), 50) << w.testo.toStdString();
                    const bool sinistra = w.mm.left() < 15 + W / 2;
                    EXPECT_LT(w.mm.right(), sinistra ? 15 + W / 2 : 15 + W) << w.testo.toStdString();
                }
        }
}

TEST_F(OrdinePdf, ThroughTheDialogWithoutPrinterAnA4File) {
    // No printer: Print in the dialog writes the PDF file that the save
    // question names, on A4 whatever the locale.
    if (stampanti_installate()) GTEST_SKIP() << "this machine has a printer";
    ServiziRegistrati servizi;
    Servizi* prima = impostaServizi(&servizi);
    const QString file = pdfcheck::pdf_temporaneo("ordine_dialogo");
    servizi.fileSalvataggio = file;
    servizi.rispostaModale = [](QDialog* dialogo) {
        auto* box = qobject_cast<frm_printbox*>(dialogo);
        if (!box) return 0;
        box->Command1->click();
        return box->result();
    };
    QPrinter& p = stampante_applicazione();
    p.setOutputFileName(QString());
    p.setOutputFormat(QPrinter::PdfFormat);
    Stato s;
    carica_testi(2, QStringLiteral("Soffil"), s.testi);
    const DatiOrdine d = fixture::ordine(3, 1, 20);
    const bool stampato =
        apri_stampa(6, [d](Superficie& sup, const CampiStampa&) { stampa_ordine(sup, d); }, nullptr, s);
    impostaServizi(prima);
    ASSERT_TRUE(stampato);
    EXPECT_EQ(s.tipo_stampa, 6);
    const auto doc = pdfcheck::leggi_pdf(file);
    ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
    ASSERT_EQ(doc.pagine.size(), 1u);
    EXPECT_NEAR(doc.pagine[0].foglio.width(), 210, 0.5);
    EXPECT_NEAR(doc.pagine[0].foglio.height(), 297, 0.5);
    EXPECT_TRUE(doc.frase(0, "OFFER REQUEST"));
}

TEST_F(OrdinePdf, EveryLanguageFitsItsColumns) {
    // The captions and titles of each built-in language, as the window's
    // grids hold them; long words must wrap inside their title cells.
    for (int lingua = 1; lingua <= 5; ++lingua) {
        SCOPED_TRACE(testing::Message() << "language " << lingua);
        Testi t;
        carica_testi(lingua, QStringLiteral("Soffil"), t);
        DatiOrdine d = fixture::ordine(25, 8, 80);
        fixture::in_lingua(d, t);
        const auto doc = pdfcheck::stampa(QStringLiteral("ordine_lingua_%1").arg(lingua),
                                          [&](Superficie& s) { stampa_ordine(s, d); });
        ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
        EXPECT_TRUE(doc.frase(0, d.firma));
        EXPECT_TRUE(doc.frase(1, QStringLiteral("%1 - #1").arg(d.titolo.toUpper())));
        ogni_prodotto_una_volta(doc, 25, 8);
        EXPECT_TRUE(pdfcheck::parole_in_ordine(doc));
    }
}
