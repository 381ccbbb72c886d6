// The printed data sheet of demo fans opened offscreen: one portrait page
// whose key values stand at their places and equal what the window shows,
// clean of overlaps and inside the printable area in every language, with
// long notes and statements, without a drawing, and through the window's Print
// button and the print dialog.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>

#include "../print/PdfCheck.h"
#include "SchedaFixture.h"
#include "Stampa_scheda.h"
#include "Stampante.h"
#include "frmAbout.h"
#include "frmDisegno.h"
#include "frm_printbox.h"

namespace {

using namespace soffil;

class StampaScheda : public fixture::Scheda {
protected:
    // The selection window's inputs as it would show them.
    void vista(bool libera = false, bool automatica = true) {
        VistaSelezione& v = s.vista_selezione;
        const TabellaTesti& t = s.testi.testi_selezione;
        v.uscita_libera = libera;
        v.densita_auto = automatica;
        v.temperatura = QStringLiteral("20");
        v.altitudine = QStringLiteral("0");
        v.densita = QStringLiteral("1.2041");
        v.rendimento_motore = QStringLiteral("85");
        v.unita_temperatura = QStringLiteral("°C");
        v.unita_altitudine = QStringLiteral("m");
        v.unita_densita = QStringLiteral("kg/m³");
        v.indice_unita_densita = 0;
        v.unita_rendimento = QStringLiteral(" %");
        v.etichetta_temperatura = t[12];
        v.etichetta_altitudine = t[13];
        v.etichetta_densita = t[14];
        v.etichetta_rendimento = t[6];
    }

    CampiStampa campi(const QString& note = {}) const {
        CampiStampa c;
        for (int i = 0; i < 3; ++i) c.etichette[static_cast<std::size_t>(i)] = s.testi.testi_opzioni_stampa[5 + i];
        c.dati = {QStringLiteral("Acme Ventilation Ltd"), QStringLiteral("North Hall"), QStringLiteral("R-2026/17")};
        c.titolo_note = s.testi.testi_opzioni_stampa[0];
        c.note = note;
        return c;
    }

    // A fan of the demo archive at a duty point on its curve.
    std::unique_ptr<frmSoffil> scheda() {
        vista();
        seleziona(fixture::kSerieDemo, 3000, 500);
        const int i = risultato("CBR", "S");
        EXPECT_GE(i, 0);
        return apri(std::max(i, 0));
    }

    PaginaScheda pagina(const frmSoffil& w) {
        s.disegno_da_esplora = false;
        const DisegnoVentola d = carica_disegno(s, false);
        return pagina_scheda(s, w.dati(), d, s.record_dat, QStringLiteral("Version 3.3.0 - May 2, 2016"));
    }
};

// A sheet shorter than the page (US Letter) prints it this much smaller: the
// page ends at its frame's foot (269 mm where no text moved a block down)
// and 1 mm below for the frame's line.
double scala(const pdfcheck::Documento& doc, double fondo = 269) {
    return std::min(1.0, doc.pagine[0].area.height() / (fondo + 1));
}

// The page's frame moves left on the harness's narrow printable area.
double scostamento(const pdfcheck::Documento& doc, double fondo = 269) {
    return std::min(0.0, doc.pagine[0].area.width() / scala(doc, fondo) - 195);
}

// The words of the chart are the chart's own (its labels may touch one
// another as on the screen): the page's check leaves them out, and they
// stay inside the chart's cell.
pdfcheck::Documento senza_grafico(const pdfcheck::Documento& doc, double fondo = 269) {
    pdfcheck::Documento d = doc;
    const double k = scala(doc, fondo);
    const QRectF cella((13.2 + scostamento(doc, fondo)) * k, 41.2 * k, 109.6 * k, 68.435756 * k);
    for (pdfcheck::Pagina& p : d.pagine) {
        std::vector<pdfcheck::Parola> restano;
        for (const pdfcheck::Parola& w : p.parole) {
            if (!cella.contains(w.mm.center())) {
                restano.push_back(w);
            } else {
                EXPECT_TRUE(cella.adjusted(-0.3, -0.3, 0.3, 0.3).contains(w.mm)) << w.testo.toStdString();
            }
        }
        p.parole = restano;
    }
    return d;
}

// The word t somewhere in zona (page mm before the frame's shift).
bool in_zona(const pdfcheck::Documento& doc, const QString& t, QRectF zona) {
    zona.translate(scostamento(doc), 0);
    for (const pdfcheck::Parola& w : doc.pagine[0].parole)
        if (w.testo == t && zona.contains(w.mm.center())) return true;
    return false;
}

TEST_F(StampaScheda, DemoFanKeyValuesAtTheirPlacesInEveryLanguage) {
    for (int lingua_ : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(lingua_);
        lingua(lingua_);
        auto w = scheda();
        const PaginaScheda p = pagina(*w);
        ASSERT_NE(p.disegno.disegno, nullptr);
        auto doc = pdfcheck::stampa(QStringLiteral("scheda_demo_%1").arg(lingua_),
                                    [&](Superficie& sup) { stampa_scheda(sup, p, campi()); });
        ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
        ASSERT_EQ(doc.pagine.size(), 1u);
        EXPECT_FALSE(doc.pagine[0].orizzontale());
        EXPECT_TRUE(pdfcheck::parole_in_ordine(senza_grafico(doc)));

        // The title centred over the chart.
        const auto nome = doc.frase(0, w->Label2[0]->text().simplified());
        ASSERT_TRUE(nome);
        EXPECT_NEAR(nome->center().x(), 68 + scostamento(doc), 1.0);
        EXPECT_NEAR(nome->top(), 32.5, 1.5);
        // Working point: the values the window shows, in the value column of their rows.
        const double riga = 4.65;  // one 9-point row
        struct Valore {
            int etichetta;
            int riga;
        };
        for (const Valore v : {Valore{18, 0}, Valore{1, 1}, Valore{4, 4}, Valore{7, 7}, Valore{9, 9}}) {
            const QString t = w->Label2[static_cast<std::size_t>(v.etichetta)]->text().trimmed();
            ASSERT_FALSE(t.isEmpty());
            EXPECT_TRUE(in_zona(doc, t, QRectF(166, 39 + v.riga * riga, 15, riga))) << t.toStdString();
        }
        EXPECT_TRUE(in_zona(doc, w->Label2[19]->text().trimmed(), QRectF(160, 104, 15, 6)));
        // Limits and sound under them (a few millimetres lower when a
        // translated name takes two lines), the dimensions in the drawing band.
        EXPECT_TRUE(in_zona(doc, w->Label2[11]->text().trimmed(), QRectF(166, 118, 15, 10)));
        EXPECT_TRUE(in_zona(doc, w->Label2[24]->text().trimmed(), QRectF(169, 176, 14, 12)));
        EXPECT_TRUE(in_zona(doc, p.disegno.valori[0].trimmed(), QRectF(169, 201, 8, 5)));
        // The sound values are those of the data sheet's noise detail.
        for (int r = 0; r < 4; ++r)
            for (int b = 0; b < 8; ++b)
                EXPECT_EQ(p.rumore[static_cast<std::size_t>(r + 1)][static_cast<std::size_t>(b + 1)],
                          w->dati().rumore[static_cast<std::size_t>(r)].valori[static_cast<std::size_t>(b)].trimmed());
        EXPECT_TRUE(doc.frase(0, s.testi.testi_scheda[15] + QStringLiteral(" [dB]")));
        EXPECT_TRUE(doc.frase(0, QStringLiteral("Acme Ventilation Ltd")));
    }
}

// The About box gives the maker as the head office that heads the printed
// page: its name, street, and post code with town and country, each line in
// the page's address box, in that order.
TEST_F(StampaScheda, AboutBoxShowsTheHeadOfficeThePagePrints) {
    for (const int lingua_ : {2, 1}) {
        SCOPED_TRACE(lingua_);
        lingua(lingua_);
        auto w = scheda();
        const PaginaScheda p = pagina(*w);
        const auto doc = pdfcheck::stampa(QStringLiteral("scheda_sede_%1").arg(lingua_),
                                          [&](Superficie& sup) { stampa_scheda(sup, p, campi()); });
        ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();

        frmAbout about(s);
        const QStringList righe = about.lblDesc->text().split(QLatin1Char('\n'));
        ASSERT_EQ(righe.size(), 3);
        const QRectF riquadro = QRectF(47, 3, 61, 28).translated(scostamento(doc), 0);
        double sopra = 0;
        for (const QString& riga : righe) {
            const auto r = doc.frase(0, riga);
            ASSERT_TRUE(r) << riga.toStdString();
            EXPECT_TRUE(riquadro.contains(r->center())) << riga.toStdString();
            EXPECT_GT(r->top(), sopra) << riga.toStdString();
            sopra = r->top();
        }
        EXPECT_EQ(righe[0], p.nome_sede);
    }
}

// The sheet on A4 and on US Letter, in English, German and French, metric
// and imperial, for a plain, a certified and a twin fan: one portrait page,
// every word clean, no value left as nan or inf.
TEST_F(StampaScheda, OnA4AndLetterInThreeLanguagesAndBothUnits) {
    struct Ventola {
        const char* gamma;
        const char* versione;
    };
    for (const int lingua_ : {2, 1, 4})
        for (const bool imperiali : {false, true})
            for (const bool letter : {false, true})
                for (const Ventola v : {Ventola{"CBR", "S"}, Ventola{"PLR", "S"}, Ventola{"DDM", "TW"}}) {
                    const QString nome = QStringLiteral("scheda_%1_%2_%3_%4%5")
                                             .arg(lingua_)
                                             .arg(imperiali ? "imp" : "met", letter ? "letter" : "a4",
                                                  QLatin1String(v.gamma), QLatin1String(v.versione));
                    SCOPED_TRACE(nome.toStdString());
                    lingua(lingua_);
                    if (imperiali) unita(3, 3, 1, true);
                    else unita(0, 0, 0, false);
                    vista();
                    seleziona(fixture::kSerieDemo, 3000, 500);
                    const int i = risultato(QLatin1String(v.gamma), QLatin1String(v.versione));
                    ASSERT_GE(i, 0);
                    auto w = apri(i);
                    const PaginaScheda p = pagina(*w);
                    // The twin unit carries the warning that an out-of-limits fan offers as its notes.
                    const CampiStampa c = campi(QLatin1String(v.versione) == "TW" ? QStringLiteral("WARNING! OUT OF LIMITS") : QString());
                    const auto doc = pdfcheck::stampa(nome, [&](Superficie& sup) { stampa_scheda(sup, p, c); },
                                                      QPageSize(letter ? QPageSize::Letter : QPageSize::A4));
                    ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
                    ASSERT_EQ(doc.pagine.size(), 1u);
                    EXPECT_FALSE(doc.pagine[0].orizzontale());
                    EXPECT_TRUE(pdfcheck::parole_in_ordine(senza_grafico(doc)));
                    for (const QString& t : doc.testi()) {
                        EXPECT_FALSE(t.contains(QLatin1String("nan"), Qt::CaseInsensitive) && t.size() <= 4) << t.toStdString();
                        EXPECT_FALSE(t.contains(QLatin1String("inf"), Qt::CaseInsensitive) && t.size() <= 4) << t.toStdString();
                    }
                }
}

// A note with a long unbroken word, on A4 and on US Letter, in every
// language: the word is broken inside the frame, the office's address block
// stays in its box, nothing overlaps or leaves the sheet, and the same notes
// fit on both sheets.
TEST_F(StampaScheda, LongUnbrokenNoteOnA4AndLetterInEveryLanguage) {
    const QString nota = QStringLiteral("Ref. ") + QStringLiteral("Zq").repeated(70) +
                         QStringLiteral(" - delivery with vibration dampers and flexible connections.");
    for (int lingua_ = 1; lingua_ <= 5; ++lingua_) {
        SCOPED_TRACE(lingua_);
        lingua(lingua_);
        auto w = scheda();
        const PaginaScheda p = pagina(*w);
        std::vector<int> stampate;
        for (const bool letter : {false, true}) {
            SCOPED_TRACE(letter ? "Letter" : "A4");
            EsitoScheda esito;
            const auto doc = pdfcheck::stampa(QStringLiteral("scheda_nota_%1_%2").arg(lingua_).arg(letter ? "letter" : "a4"),
                                              [&](Superficie& sup) { esito = stampa_scheda(sup, p, campi(nota)); },
                                              QPageSize(letter ? QPageSize::Letter : QPageSize::A4));
            ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
            ASSERT_EQ(doc.pagine.size(), 1u);
            EXPECT_TRUE(esito.note_intere());
            stampate.push_back(esito.righe_stampate);
            EXPECT_TRUE(pdfcheck::parole_in_ordine(senza_grafico(doc, esito.fondo)));
            // The note's pieces inside the frame (x 13 to 193 before the
            // frame's shift, at the page's scale), no letter lost.
            const double k = scala(doc, esito.fondo), dx = scostamento(doc, esito.fondo);
            QString letto;
            for (const pdfcheck::Parola& parola : doc.pagine[0].parole) {
                static const QRegularExpression pezzo(QStringLiteral("^([Zq]+|Ref\\.)$"));
                if (!pezzo.match(parola.testo).hasMatch()) continue;
                EXPECT_GE(parola.mm.left(), (13 + dx) * k);
                EXPECT_LE(parola.mm.right(), (193 + dx) * k);
                if (parola.testo != QLatin1String("Ref.")) letto += parola.testo;
            }
            EXPECT_EQ(letto.toStdString(), QStringLiteral("Zq").repeated(70).toStdString());
            // The address block's lines above the header band's rule at 31 mm.
            for (const QString& riga : s.testi.indirizzi_sedi[0].split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
                const auto r = doc.frase(0, riga.simplified());
                ASSERT_TRUE(r) << riga.toStdString();
                EXPECT_LT(r->bottom(), 31 * k) << riga.toStdString();
                EXPECT_LT(r->right(), (108 + dx) * k) << riga.toStdString();
            }
        }
        EXPECT_EQ(stampate[0], stampate[1]);
    }
}

TEST_F(StampaScheda, StatementAndTitleFollowTheSelectionsOutlet) {
    seleziona(fixture::kSerieDemo, 10000, 500);
    // A certified fan of the results.
    int i = 0;
    while (i <= s.ultimo_risultato && apri(i)->dati().codice_certificazione < 1) ++i;
    ASSERT_LE(i, s.ultimo_risultato);
    for (const bool libera : {false, true}) {
        SCOPED_TRACE(libera);
        vista(libera);
        auto w = apri(i);
        ASSERT_GE(w->dati().codice_certificazione, 1);
        const PaginaScheda p = pagina(*w);
        const int k = indice_certificazione(w->dati().codice_certificazione, !libera);
        EXPECT_EQ(k, indice_certificazione(w->dati().codice_certificazione, true) + (libera ? 1 : 0));
        EXPECT_EQ(p.certificazione, s.testi.testi_curve[k]);
        EXPECT_EQ(p.unita_e_uscita, libera ? "Single Unit - Free Outlet" : "Single Unit - Ducted Outlet");
    }
}

TEST_F(StampaScheda, StressLongNotesStatementAndFieldsStayClean) {
    auto w = scheda();
    PaginaScheda p = pagina(*w);
    p.certificazione = QString(s.testi.testi_curve[16] + QStringLiteral("\r\n")).repeated(4);
    QString note;
    for (int i = 0; note.size() < 300; ++i)
        note += (i % 3 == 0 ? QStringLiteral("\r\n") : QString()) + QStringLiteral("Note %1 about the fan installation, ").arg(i);
    CampiStampa c = campi(note.left(300));
    c.dati = {QString(30, QLatin1Char('W')), QString(30, QLatin1Char('M')), QString(30, QLatin1Char('0'))};
    EsitoScheda esito;
    auto doc = pdfcheck::stampa("scheda_stress", [&](Superficie& sup) { esito = stampa_scheda(sup, p, c); });
    ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
    EXPECT_EQ(doc.pagine.size(), 1u);
    EXPECT_TRUE(pdfcheck::parole_in_ordine(senza_grafico(doc)));
    EXPECT_GT(esito.righe_note, 0);

    // Only line breaks: far more lines than the band holds.
    c.note = QString(QStringLiteral("x\r\n")).repeated(100);
    doc = pdfcheck::stampa("scheda_stress_righe", [&](Superficie& sup) { esito = stampa_scheda(sup, p, c); });
    ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
    EXPECT_EQ(doc.pagine.size(), 1u);
    EXPECT_TRUE(pdfcheck::parole_in_ordine(senza_grafico(doc)));
    EXPECT_FALSE(esito.note_intere());
    EXPECT_TRUE(doc.frase(0, QStringLiteral("x...")));
}

TEST_F(StampaScheda, FanWithoutADrawingPrintsTheRest) {
    auto w = scheda();
    PaginaScheda p = pagina(*w);
    p.disegno.disegno = nullptr;
    auto doc = pdfcheck::stampa("scheda_senza_disegno", [&](Superficie& sup) { stampa_scheda(sup, p, campi()); });
    ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
    EXPECT_EQ(doc.pagine.size(), 1u);
    EXPECT_TRUE(pdfcheck::parole_in_ordine(senza_grafico(doc)));
    EXPECT_TRUE(doc.frase(0, w->Label2[0]->text().simplified()));
    EXPECT_TRUE(in_zona(doc, p.disegno.valori[0].trimmed(), QRectF(169, 201, 8, 5)));
}

// The application's printer writes the file, with the harness's sheet and
// margins; the file question of the print is answered with the same file.
class StampanteFile {
public:
    StampanteFile(const QString& file, ServiziRegistrati& script) {
        script.fileSalvataggio = file;
        QPrinter& p = stampante_applicazione();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(file);
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageMargins(pdfcheck::margini_punti(), QPageLayout::Point);
    }
    ~StampanteFile() { stampante_applicazione().setOutputFileName(QString()); }
};

TEST_F(StampaScheda, PrintButtonWarnsOffersTheWarningAsNotesAndRefusesNotesThatDoNotFit) {
    vista();
    seleziona(fixture::kSerieDemo, 3000, 500);
    const int i = risultato("CBR", "S");
    ASSERT_GE(i, 0);
    soffil::FanRecord r = s.risultati[static_cast<std::size_t>(i)];
    r.stato = QStringLiteral("OUT OF LIMIT");
    r.potenza_motore = r.potenza_max + 1;
    s.risultati[0] = r;
    auto w = apri(0);
    ASSERT_FALSE(w->dati().fuori_limiti.isEmpty());
    ASSERT_TRUE(w->C_stampa->isEnabled());

    const QString file = pdfcheck::pdf_temporaneo(QStringLiteral("scheda_pulsante"));
    StampanteFile stampante(file, script);
    QString note_offerte;
    script.messaggi.clear();
    script.rispostaModale = [&](QDialog* d) {
        auto* box = qobject_cast<frm_printbox*>(d);
        if (!box) return int(QDialog::Rejected);
        note_offerte = box->Text1->toPlainText();
        box->Command1_Click();
        return box->result();
    };
    w->C_stampa->click();
    ASSERT_FALSE(script.messaggi.isEmpty());
    EXPECT_EQ(script.messaggi.front().testo, s.testi.testi_messaggi[9]);
    EXPECT_EQ(note_offerte, "WARNING! OUT OF LIMITS");
    EXPECT_EQ(s.tipo_stampa, 3);
    const auto doc = pdfcheck::leggi_pdf(file);
    ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
    ASSERT_EQ(doc.pagine.size(), 1u);
    const auto avviso = doc.frase(0, QStringLiteral("WARNING! OUT OF LIMITS"));
    ASSERT_TRUE(avviso);
    EXPECT_GT(avviso->top(), 185);
    EXPECT_TRUE(pdfcheck::parole_in_ordine(senza_grafico(doc)));

    // Notes that will not fit: the dialog says so and prints nothing.
    QFile::remove(file);
    script.messaggi.clear();
    bool rimasto_aperto = false;
    script.rispostaModale = [&](QDialog* d) {
        auto* box = qobject_cast<frm_printbox*>(d);
        if (!box) return int(QDialog::Rejected);
        box->Text1->setPlainText(QString(QStringLiteral("x\n")).repeated(150));
        box->Command1_Click();
        rimasto_aperto = box->result() != QDialog::Accepted && !box->stampato();
        box->Command3_Click();
        return box->result();
    };
    w->C_stampa->click();
    EXPECT_TRUE(rimasto_aperto);
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_FALSE(script.messaggi.isEmpty());
    EXPECT_TRUE(script.messaggi.back().testo.startsWith("The notes are too long")) << script.messaggi.back().testo.toStdString();
    script.rispostaModale = nullptr;
}

}  // namespace
