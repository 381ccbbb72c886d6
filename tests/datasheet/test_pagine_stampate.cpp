// The chart, drawing, curves and belt-drive pages printed into PDF files from
// the demo archive, in English and German: one sheet in its orientation, the
// key phrases where the pages put them, the chart's axis labels inside its
// frame, and no word over another or off the printable area. The windows'
// Print buttons print through the dialog.
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <map>
#include <optional>

#include "../print/PdfCheck.h"
#include "CalcoliScheda.h"
#include "Calcolo2_programma.h"
#include "ComandiCinghie.h"
#include "EtichetteCurve.h"
#include "SchedaFixture.h"
#include "RecordDat.h"
#include "Stampa_curve.h"
#include "Stampa_disegno.h"
#include "Stampa_grafico.h"
#include "Stampa_trasmissione.h"
#include "Stampante.h"
#include "SuperficieRegistrata.h"
#include "frmDisegno.h"
#include "frmGrafico.h"
#include "frmTrasmiss.h"
#include "frmVcurves2.h"
#include "frm_printbox.h"

namespace soffil {
namespace {

struct Lingua {
    int codice;
    const char* nome;
};
const Lingua kLingue[] = {{2, "ENU"}, {1, "DEU"}};

class PagineStampate : public fixture::Scheda {
protected:
    void lingua(int codice) {
        Scheda::lingua(codice);
        nomi_unita(s);
    }
    // The data sheet's fan at the selection's duty point, its curves loaded.
    FanRecord scheda(const QString& serie, const QString& nome) {
        FanRecord fan = seleziona_ventola(serie, nome);
        leggi_record_dat(s, fan);
        carica_curve_scheda(fan);
        return fan;
    }
    CampiStampa campi() const {
        CampiStampa c;
        for (std::size_t i = 0; i < 3; ++i) c.etichette[i] = s.testi.testi_opzioni_stampa[static_cast<int>(i) + 5];
        c.dati = {QStringLiteral("ACME Ventilation Ltd"), QStringLiteral("Hall 4 extraction"),
                  QStringLiteral("Q-2026/117")};
        return c;
    }
    static QString nome_pdf(const char* pagina, const Lingua& l) {
        return QStringLiteral("pagina_%1_%2").arg(QLatin1String(pagina), QLatin1String(l.nome));
    }
    // The sheet: one landscape or portrait page, every word in order.
    static void foglio(const pdfcheck::Documento& doc, bool orizzontale) {
        ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
        ASSERT_EQ(doc.pagine.size(), 1u);
        EXPECT_EQ(doc.pagine[0].orizzontale(), orizzontale);
    }
    // The phrase among the words whose centre lies in area.
    static std::optional<QRectF> frase_in(const pdfcheck::Documento& doc, const QString& frase, const QRectF& area) {
        pdfcheck::Documento parte = doc;
        auto& parole = parte.pagine[0].parole;
        std::erase_if(parole, [&](const pdfcheck::Parola& w) { return !area.contains(w.mm.center()); });
        return parte.frase(0, frase);
    }
    static void foglio_ok(const pdfcheck::Documento& doc, bool orizzontale) { foglio(doc, orizzontale); }
    static bool dentro(const pdfcheck::Documento& doc, const QString& frase, const QRectF& area) {
        const auto r = frase_in(doc, frase, area);
        return r && area.adjusted(-0.3, -0.3, 0.3, 0.3).contains(*r);
    }
    // A page with a chart: the chart's own words (at least minimo) lie inside
    // its frame, and the page's words keep off them, off each other and on
    // the sheet. How the chart places its labels among themselves is the
    // chart's, as on the screen.
    static void con_grafico(const pdfcheck::Documento& doc, const QRectF& grafico, int minimo) {
        ASSERT_EQ(doc.pagine.size(), 1u);
        pdfcheck::Documento pagina = doc;
        std::vector<pdfcheck::Parola> del_grafico;
        std::erase_if(pagina.pagine[0].parole, [&](const pdfcheck::Parola& w) {
            if (!grafico.contains(w.mm.center())) return false;
            del_grafico.push_back(w);
            return true;
        });
        EXPECT_GE(static_cast<int>(del_grafico.size()), minimo);
        EXPECT_TRUE(pdfcheck::parole_in_ordine(pagina));
        for (const pdfcheck::Parola& g : del_grafico) {
            EXPECT_TRUE(grafico.adjusted(-0.3, -0.3, 0.3, 0.3).contains(g.mm))
                << g.testo.toStdString() << " at " << g.mm.left() << ", " << g.mm.top();
            for (const pdfcheck::Parola& w : pagina.pagine[0].parole) {
                const QRectF comune = g.mm.intersected(w.mm);
                EXPECT_FALSE(comune.width() > 0.05 && comune.height() > 0.05)
                    << w.testo.toStdString() << " over the chart's " << g.testo.toStdString();
            }
        }
    }
};

// The catalogue chart window's snapshot of a certified fan and of one
// without certification.
TEST_F(PagineStampate, ChartPage) {
    for (const Lingua& l : kLingue) {
        for (const char* ventola : {"PLR 400 S", "CBR 400 S"}) {
            SCOPED_TRACE(std::string(l.nome) + " " + ventola);
            lingua(l.codice);
            EXPECT_TRUE(scegli_ventola(QString::fromLatin1(ventola)));
            frmGrafico w(s);
            const DatiGrafico& d = w.dati();
            ASSERT_TRUE(d.disegno);
            const auto doc = pdfcheck::stampa(nome_pdf("grafico", l) + QString::fromLatin1(ventola).remove(' '),
                                              [&](Superficie& sup) { stampa_grafico(sup, d, campi()); });
            foglio(doc, true);
            const LayoutGrafico lay = layout_grafico(doc.pagine[0].area.width(), doc.pagine[0].area.height());
            con_grafico(doc, lay.grafico, 20);
            const auto titolo = frase_in(doc, d.titolo.simplified(), QRectF(0, 29, doc.pagine[0].area.width(), 6));
            ASSERT_TRUE(titolo);
            EXPECT_NEAR(titolo->top(), 30, 1.0);
            const auto piede = doc.frase(0, QStringLiteral("Soffil Ver. 3.3.0"));
            ASSERT_TRUE(piede);
            EXPECT_NEAR(piede->left(), lay.piede.x(), 0.7);
            EXPECT_NEAR(piede->top(), 175, 1.0);
            if (!d.dichiarazione_visibile) {
                // Title, chart and footer only.
                for (const pdfcheck::Parola& p : doc.pagine[0].parole)
                    EXPECT_TRUE(p.mm.top() < 36 || lay.grafico.contains(p.mm.center()) || p.mm.top() > 174)
                        << p.testo.toStdString();
                continue;
            }
            const QString inizio = d.dichiarazione.simplified().section(QLatin1Char(' '), 0, 2);
            const auto dichiarazione = doc.frase(0, inizio);
            ASSERT_TRUE(dichiarazione) << inizio.toStdString();
            EXPECT_NEAR(dichiarazione->left(), lay.dichiarazione.left(), 0.7);
            EXPECT_NEAR(dichiarazione->top(), 45, 1.0);
            // The whole statement stays beside the chart and above the seal.
            const QRectF colonna(lay.dichiarazione.left() - 0.3, 44, lay.dichiarazione.width() + 0.6, 135 - 44);
            int parole = 0;
            for (const pdfcheck::Parola& p : doc.pagine[0].parole)
                if (p.mm.left() >= lay.dichiarazione.left() - 0.3 && p.mm.top() > 40 && p.mm.top() < 174) {
                    ++parole;
                    EXPECT_TRUE(colonna.contains(p.mm)) << p.testo.toStdString();
                }
            EXPECT_GT(parole, 20);
        }
    }
}

TEST_F(PagineStampate, DrawingPage) {
    for (const Lingua& l : kLingue) {
        SCOPED_TRACE(l.nome);
        lingua(l.codice);
        EXPECT_TRUE(scegli_ventola(QStringLiteral("CBR 400 S")));
        s.disegno_da_esplora = true;
        const DisegnoVentola d = carica_disegno(s, true);
        ASSERT_NE(d.disegno, nullptr);
        const auto doc =
            pdfcheck::stampa(nome_pdf("disegno", l), [&](Superficie& sup) { stampa_disegno(sup, d, campi()); });
        foglio(doc, true);
        EXPECT_TRUE(pdfcheck::parole_in_ordine(doc));
        const double W = doc.pagine[0].area.width(), H = doc.pagine[0].area.height();
        EXPECT_TRUE(dentro(doc, d.titolo.simplified(), QRectF(0, 19, W, 8)));
        const auto unita = frase_in(doc, d.riga_unita, QRectF(0, 150, W, H - 150));
        ASSERT_TRUE(unita);
        EXPECT_NEAR(unita->left(), 15, 0.7);
        // The table under the unit line: letters over values, from x 15, on the sheet.
        const QRectF tabella(15, unita->bottom(), 250, H - unita->bottom());
        const auto a = frase_in(doc, QStringLiteral("A"), tabella);
        ASSERT_TRUE(a);
        EXPECT_NEAR(a->center().x(), 20, 1.0);
        const auto valore = frase_in(doc, d.valori[0], tabella);
        ASSERT_TRUE(valore);
        EXPECT_NEAR(valore->center().x(), 20, 1.0);
        EXPECT_GT(valore->top(), a->bottom());
        // The drawing's own words stay above the unit line.
        for (const pdfcheck::Parola& w : doc.pagine[0].parole)
            if (w.mm.top() > 27 && w.mm.bottom() < unita->top()) {
                EXPECT_LT(w.mm.bottom(), unita->top() - 1.5) << w.testo.toStdString();
            }
        EXPECT_TRUE(frase_in(doc, QStringLiteral("UxS"), tabella));
    }
}

TEST_F(PagineStampate, CurvesPage) {
    for (const Lingua& l : kLingue) {
        for (const auto& [serie, ventola] : {std::pair{"CBR-S", "CBR 400 S"}, std::pair{"PLR-S", "PLR 400 S"}}) {
            SCOPED_TRACE(std::string(l.nome) + " " + ventola);
            lingua(l.codice);
            scheda(QString::fromLatin1(serie), QString::fromLatin1(ventola));
            frmVcurves2 f(s, DaScheda{1, 0});
            f.Form_Load();
            const CurveVentola& d = f.dati();
            ASSERT_GE(d.riga_lavoro, 2);
            const auto doc = pdfcheck::stampa(nome_pdf("curve", l) + QString::fromLatin1(ventola).remove(' '),
                                              [&](Superficie& sup) { stampa_curve(sup, d, campi()); });
            foglio(doc, true);
            const double W = doc.pagine[0].area.width(), H = doc.pagine[0].area.height();
            const LayoutCurve lay = layout_curve(W, H);
            con_grafico(doc, lay.grafico, 20);
            // Every value label of the vertical axes is printed, none given up
            // for a title.
            {
                std::array<double, charts::kPuntiCurva> portate{};
                const charts::ScaleCurve sc =
                    charts::scale_curve(portate, charts::valori_curve(d.punti, d.ingressi, portate));
                std::map<QString, int> stampate;
                for (const pdfcheck::Parola& w : doc.pagine[0].parole)
                    if (lay.grafico.contains(w.mm.center())) ++stampate[w.testo];
                for (const QString& t : etichette_curve::etichette_verticali(sc, d.ingressi.separatore))
                    EXPECT_GE(stampate[t]--, 1) << t.toStdString() << " missing";
            }
            EXPECT_TRUE(dentro(doc, d.titolo.simplified(), QRectF(0, lay.y_titolo - 1, W, 8)));
            const QRectF tabella(lay.tabella.x(), lay.tabella.y(), 7 * lay.colonna, H - lay.tabella.y());
            // The first caption in the table's first cell; the duty row's values in its row.
            const auto cap = frase_in(doc, d.tabella[0][0].trimmed(), tabella);
            ASSERT_TRUE(cap);
            EXPECT_LT(cap->right(), lay.tabella.x() + lay.colonna);
            EXPECT_NEAR(cap->top(), lay.tabella.y() + lay.pad, 1.0);
            const auto& duty = d.tabella[static_cast<std::size_t>(d.riga_lavoro)];
            const auto portata = frase_in(doc, duty[0], tabella);
            const auto rendimento =
                frase_in(doc, duty[5], QRectF(lay.tabella.x() + 5 * lay.colonna, lay.tabella.y(), lay.colonna, H));
            ASSERT_TRUE(portata);
            ASSERT_TRUE(rendimento);
            EXPECT_NEAR(portata->top(), rendimento->top(), 0.3);
            EXPECT_TRUE(frase_in(doc, d.etichetta_giri.trimmed() + QLatin1Char(':'),
                                 QRectF(lay.giri.left(), lay.giri.top() - 1, lay.giri.width(), 8)));
            const auto piede =
                frase_in(doc, QStringLiteral("Soffil Ver. 3.3.0"), QRectF(lay.tabella.x(), 0, W - lay.tabella.x(), H));
            ASSERT_TRUE(piede);
            EXPECT_GT(piede->top(), portata->bottom());
            // A certified fan's statement under the table, the footer under it.
            if (!d.nota.isEmpty()) {
                const auto nota = frase_in(doc, d.nota.simplified().section(QLatin1Char(' '), 0, 2), tabella);
                ASSERT_TRUE(nota);
                EXPECT_GT(nota->top(), portata->bottom());
                EXPECT_GT(piede->top(), nota->bottom());
            }
            EXPECT_EQ(d.nota.isEmpty(), QString::fromLatin1(ventola) == "CBR 400 S");
        }
    }
}

TEST_F(PagineStampate, BeltDriveSheet) {
    for (const Lingua& l : kLingue) {
        SCOPED_TRACE(l.nome);
        lingua(l.codice);
        FanRecord fan = scheda(QStringLiteral("CBR-S"), QStringLiteral("CBR 400 S"));
        IngressoCinghie ingresso;
        std::optional<FoglioTrasmissione> foglio_mostrato;
        script.rispostaModale = [&](QDialog* dlg) {
            if (auto* w = qobject_cast<frmTrasmiss*>(dlg)) foglio_mostrato = w->foglio();
            return 1;
        };
        ASSERT_TRUE(
            Standard_Click(s, ingresso, fan, s.testi.testi_scheda[-1] + QStringLiteral(" - ") + fan.nome.trimmed()));
        ASSERT_TRUE(foglio_mostrato);
        FoglioTrasmissione f = *foglio_mostrato;
        f.momento = QDateTime(QDate(2026, 12, 14), QTime(13, 30));
        const auto doc = pdfcheck::stampa(nome_pdf("trasmissione", l),
                                          [&](Superficie& sup) { stampa_trasmissione(sup, f, campi()); });
        foglio(doc, false);
        EXPECT_TRUE(pdfcheck::parole_in_ordine(doc));
        const auto sede = doc.frase(0, QStringLiteral("Orvesta Morsland S.p.A."));
        ASSERT_TRUE(sede);
        EXPECT_NEAR(sede->left(), 51, 0.7);
        EXPECT_TRUE(dentro(doc, QStringLiteral("info@orvesta-morsland.example"), QRectF(49, 5, 61, 28)));
        EXPECT_TRUE(dentro(doc, QStringLiteral("ACME Ventilation Ltd"), QRectF(135, 5, 60, 28)));
        EXPECT_TRUE(dentro(doc, f.motore.trimmed(), QRectF(105, 46, 82, 8)));
        EXPECT_TRUE(dentro(doc, f.nomi[33].trimmed(), QRectF(105, 179, 82, 8)));
        EXPECT_TRUE(dentro(doc, f.valori[31].trimmed(), QRectF(20, 155, 82, 46)));
        const auto piede = doc.frase(0, QStringLiteral("- ") + f.versione + QStringLiteral(" 3.3.0"));
        ASSERT_TRUE(piede);
        EXPECT_NEAR(piede->top(), 204, 1.5);
    }
}

// Every page on A4 and on US Letter, in English, German and French, metric
// and imperial, for a certified fan, one without certification and a twin
// unit: one sheet, no word over another or off the paper.
TEST_F(PagineStampate, EveryPageOnA4AndLetterInThreeLanguagesAndBothUnits) {
    struct Ventola {
        const char* serie;
        const char* nome;
    };
    const Ventola ventole[] = {{"PLR-S", "PLR 400 S"}, {"CBR-S", "CBR 400 S"}, {"DDM-TW", "DDM 9-9 TW"}};
    const Lingua lingue[] = {{2, "ENU"}, {1, "DEU"}, {4, "FRA"}};
    for (const Lingua& l : lingue)
        for (const bool imperiali : {false, true})
            for (const bool letter : {false, true})
                for (const Ventola& v : ventole) {
                    const QString nome = QStringLiteral("%1_%2_%3_%4")
                                             .arg(QLatin1String(l.nome), imperiali ? "imp" : "met",
                                                  letter ? "letter" : "a4", QString::fromLatin1(v.nome).remove(' '));
                    SCOPED_TRACE(nome.toStdString());
                    const QPageSize foglio(letter ? QPageSize::Letter : QPageSize::A4);
                    lingua(l.codice);
                    if (imperiali) unita(3, 3, 1, true);
                    else unita(0, 0, 0, false);
                    ASSERT_TRUE(scegli_ventola(QString::fromLatin1(v.nome)));
                    {
                        frmGrafico w(s);
                        const auto doc = pdfcheck::stampa(QStringLiteral("tutte_grafico_") + nome,
                            [&](Superficie& sup) { stampa_grafico(sup, w.dati(), campi()); }, foglio);
                        foglio_ok(doc, true);
                        const LayoutGrafico lay = layout_grafico(doc.pagine[0].area.width(), doc.pagine[0].area.height());
                        con_grafico(doc, lay.grafico, 20);
                    }
                    {
                        s.disegno_da_esplora = true;
                        const DisegnoVentola d = carica_disegno(s, true);
                        const auto doc = pdfcheck::stampa(QStringLiteral("tutte_disegno_") + nome,
                            [&](Superficie& sup) { stampa_disegno(sup, d, campi()); }, foglio);
                        foglio_ok(doc, true);
                        EXPECT_TRUE(pdfcheck::parole_in_ordine(doc));
                    }
                    FanRecord fan = scheda(QString::fromLatin1(v.serie), QString::fromLatin1(v.nome));
                    {
                        frmVcurves2 f(s, DaScheda{1, 0});
                        f.Form_Load();
                        const auto doc = pdfcheck::stampa(QStringLiteral("tutte_curve_") + nome,
                            [&](Superficie& sup) { stampa_curve(sup, f.dati(), campi()); }, foglio);
                        foglio_ok(doc, true);
                        const LayoutCurve lay = layout_curve(doc.pagine[0].area.width(), doc.pagine[0].area.height());
                        con_grafico(doc, lay.grafico, 20);
                    }
                    {
                        IngressoCinghie ingresso;
                        std::optional<FoglioTrasmissione> mostrato;
                        script.rispostaModale = [&](QDialog* dlg) {
                            if (auto* w = qobject_cast<frmTrasmiss*>(dlg)) mostrato = w->foglio();
                            return 1;
                        };
                        Standard_Click(s, ingresso, fan, s.testi.testi_scheda[-1] + QStringLiteral(" - ") + fan.nome.trimmed());
                        script.rispostaModale = nullptr;
                        if (!mostrato) continue;  // no drive for this fan
                        mostrato->momento = QDateTime(QDate(2026, 12, 14), QTime(13, 30));
                        const auto doc = pdfcheck::stampa(QStringLiteral("tutte_trasmissione_") + nome,
                            [&](Superficie& sup) { stampa_trasmissione(sup, *mostrato, campi()); }, foglio);
                        foglio_ok(doc, false);
                        EXPECT_TRUE(pdfcheck::parole_in_ordine(doc));
                    }
                }
}

// After a recalculation the library refuses, the window shows the table it
// showed before with its duty row marked; the page prints that row, and only
// that row, in red.
TEST_F(PagineStampate, CurvesPageAfterAFailedRecalculation) {
    FanRecord fan = scheda(QStringLiteral("CBR-S"), QStringLiteral("CBR 400 S"));
    ASSERT_GT(fan.lwa_aspirazione, 0);
    frmVcurves2 f(s, DaScheda{1, 0});
    f.Form_Load();
    f.Form_KeyUp(Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(f.Output, 0);
    s.scheda_corrente.n_record = 999;  // the library cannot read the fan now
    f.Form_KeyUp(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(script.messaggi.size(), 1);
    ASSERT_EQ(f.Output, 0);

    QStringList segnata;
    for (int r = 2; r < 22; ++r)
        if (f.Grid1->item(r, 0)->font().bold())
            for (int c = 0; c < 7; ++c) segnata << f.Grid1->item(r, c)->text();
    ASSERT_EQ(segnata.size(), 7);
    SuperficieRegistrata sup(195, 280);
    stampa_curve(sup, f.dati(), campi());
    QStringList rossi;
    for (const OpStampa& op : sup.testi())
        if (op.colore == QColor(255, 0, 0)) rossi << op.testo;
    EXPECT_EQ(rossi, segnata);
    // The chart's duty point is the same row.
    EXPECT_EQ(f.dati().riga_grafico, f.dati().riga_lavoro - 1);
}

// Print on the chart, drawing, curves and belt-drive windows opens the print
// dialog for its kind; the dialog's Print writes the page (here into a PDF
// file, as where no printer is installed).
TEST_F(PagineStampate, PrintButtonsPrintThroughTheDialog) {
    QPrinter& stampante = stampante_applicazione();
    stampante.setOutputFileName(QString());
    stampante.setOutputFormat(QPrinter::PdfFormat);
    const auto stampa = [&](const char* nome, const std::function<void()>& premi) {
        script.fileSalvataggio = pdfcheck::pdf_temporaneo(QStringLiteral("pulsante_") + QLatin1String(nome));
        int dialoghi = 0;
        const auto prima = script.rispostaModale;
        script.rispostaModale = [&](QDialog* d) {
            auto* box = qobject_cast<frm_printbox*>(d);
            if (!box) return prima ? prima(d) : 0;
            ++dialoghi;
            box->Command1->click();
            return box->result();
        };
        premi();
        script.rispostaModale = prima;
        EXPECT_EQ(dialoghi, 1);
        return pdfcheck::leggi_pdf(script.fileSalvataggio);
    };

    {
        EXPECT_TRUE(scegli_ventola(QStringLiteral("PLR 400 S")));
        frmGrafico w(s);
        const auto doc = stampa("grafico", [&] { w.Command2->click(); });
        EXPECT_EQ(s.tipo_stampa, 1);
        foglio(doc, true);
        EXPECT_TRUE(doc.frase(0, QStringLiteral("Soffil Ver. 3.3.0")));
    }
    FanRecord fan = scheda(QStringLiteral("CBR-S"), QStringLiteral("CBR 400 S"));
    {
        s.disegno_da_esplora = false;
        frmDisegno w(s);
        w.Form_Load();
        const auto doc = stampa("disegno", [&] { w.Command3->click(); });
        EXPECT_EQ(s.tipo_stampa, 2);
        foglio(doc, true);
        EXPECT_TRUE(doc.frase(0, QStringLiteral("All dimensions in [mm]")));
    }
    {
        frmVcurves2 w(s, DaScheda{1, 0});
        w.Form_Load();
        const auto doc = stampa("curve", [&] { w.Command2->click(); });
        EXPECT_EQ(s.tipo_stampa, 4);
        foglio(doc, true);
        EXPECT_TRUE(doc.frase(0, QStringLiteral("Fan Speed:")));
    }
    {
        IngressoCinghie ingresso;
        std::optional<pdfcheck::Documento> doc;
        script.rispostaModale = [&](QDialog* d) {
            if (auto* w = qobject_cast<frmTrasmiss*>(d)) doc = stampa("trasmissione", [&] { w->C_stampa->click(); });
            return 1;
        };
        ASSERT_TRUE(Standard_Click(s, ingresso, fan, QStringLiteral("Data Sheet - CBR 400 S")));
        ASSERT_TRUE(doc);
        EXPECT_EQ(s.tipo_stampa, 5);
        foglio(*doc, false);
        EXPECT_TRUE(doc->frase(0, QStringLiteral("Belt Selection - Data Sheet - CBR 400 S")));
        // The moment of printing comes from the services' clock.
        const QDateTime ora = script.adesso();
        EXPECT_TRUE(doc->frase(0, QStringLiteral("printed ") + QLocale().toString(ora.date(), QLocale::ShortFormat) +
                                      QStringLiteral(" at ") + QLocale().toString(ora.time(), QLocale::ShortFormat)));
    }
}

// The company of the user data is the print box's first customer. The
// settings file keeps it in 80 characters, and a file an earlier
// installation wrote may fill them all, though the user data's box and the
// customer field keep 30: the field holds what it keeps, the first 30
// characters, and the data sheet and the belt-drive sheet print that inside
// the box of the header's values, whatever characters it has (the widest
// that the settings file can hold among them): whole at a printer's usual
// margins; where wide margins narrow the box, smaller or shortened, never
// past it.
TEST_F(PagineStampate, TheCompanyOfTheSettingsFilePrintsAsTheCustomerFieldKeepsItInsideItsBox) {
    QPrinter& stampante = stampante_applicazione();
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(QString());
    stampante.setPageSize(QPageSize(QPageSize::A4));
    // The widest characters of Windows-1252 in Arial and on the screen.
    const auto largo = [](qsizetype n) { return QStringLiteral("@\u2030\u0152\u2014").repeated(30).left(n); };
    const struct {
        const char* caso;
        QString azienda;  // as the settings file gives it back
        QString campo;    // what the customer field keeps, and the pages print
    } casi[] = {
        {"80 of the widest characters", largo(80), largo(30)},
        {"31 characters", largo(31).leftJustified(80), largo(30)},
        {"30 characters", largo(30).leftJustified(80), largo(30)},
        {"80 characters of words",
         QStringLiteral("Officine Meccaniche Riunite di Wolfsburg e M\u00FChlental S.p.A. Reparto Ventilazione"),
         QStringLiteral("Officine Meccaniche Riunite di")},
        {"a short company", QStringLiteral("ACME Fans").leftJustified(80), QStringLiteral("ACME Fans")},
    };
    const struct {
        const char* nome;
        double punti;  // each margin
        bool intero;   // the 30 characters print whole
    } margini[] = {{"usual margins", 10, true}, {"wide margins", 28, false}};
    FanRecord fan = scheda(QStringLiteral("CBR-S"), QStringLiteral("CBR 400 S"));
    for (const auto& m : margini)
        for (const auto& c : casi) {
            ASSERT_EQ(c.azienda.size(), 80) << c.caso;
            for (const int tipo : {3, 5}) {
                SCOPED_TRACE(std::string(c.caso) + ", " + m.nome + (tipo == 3 ? ", data sheet" : ", belt-drive sheet"));
                stampante.setPageMargins(QMarginsF(m.punti, m.punti, m.punti, m.punti), QPageLayout::Point);
                s.dati_utente[0] = c.azienda;
                s.dati_stampa = {};  // the run's first print
                script.fileSalvataggio = pdfcheck::pdf_temporaneo(QStringLiteral("cliente_%1").arg(tipo));
                QString nel_campo;
                int dialoghi = 0;
                script.rispostaModale = [&](QDialog* d) {
                    if (auto* w = qobject_cast<frmTrasmiss*>(d)) {
                        w->C_stampa->click();
                        return 1;
                    }
                    auto* box = qobject_cast<frm_printbox*>(d);
                    if (!box) return 0;
                    ++dialoghi;
                    nel_campo = box->Text2[0]->text();
                    box->Command1->click();
                    return box->result();
                };
                if (tipo == 3) {
                    auto w = apri(s.risultato_corrente);
                    w->C_stampa->click();
                } else {
                    IngressoCinghie ingresso;
                    Standard_Click(s, ingresso, fan,
                                   s.testi.testi_scheda[-1] + QStringLiteral(" - ") + fan.nome.trimmed());
                }
                script.rispostaModale = nullptr;
                ASSERT_EQ(dialoghi, 1);
                EXPECT_EQ(nel_campo, c.campo);
                pdfcheck::Documento doc =
                    pdfcheck::leggi_pdf(script.fileSalvataggio, QMarginsF(m.punti, m.punti, m.punti, m.punti) *
                                                                    pdfcheck::kMmPerPunto);
                pdfcheck::leggi_linee(doc);
                ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
                EXPECT_TRUE(pdfcheck::pezzi_nel_riquadro(doc, 0, c.campo));
                if (m.intero) {
                    EXPECT_TRUE(pdfcheck::valore_nel_riquadro(doc, 0, c.campo));
                }
            }
        }
}

}  // namespace
}  // namespace soffil
