// The data sheet's commands open their windows (through the services' modal
// hook) with the data sheet's fan; a pick on its chart at known chart
// coordinates gives the duty point of the fan laws, on log and linear axes,
// total and static pressure, in two unit systems; picks that are refused or
// that cannot be read are said once, in the user's language, and change
// nothing they should not.
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <cmath>
#include <limits>

#include "Calcolo2_programma.h"
#include "GraficoBox.h"
#include "SchedaFixture.h"
#include "frmVcurves2.h"

namespace {

using soffil::FanRecord;

class Comandi : public fixture::Scheda {
protected:
    int ventola(const QString& nome) const { return fixture::indice_risultato(s, nome); }
};

TEST_F(Comandi, EachButtonOpensItsWindowWithTheDataSheetsFan) {
    seleziona(fixture::kSerieDemo, 3000, 500);
    const int i = ventola("CBR 450 S");  // certified: More Info is shown
    ASSERT_GE(i, 0);
    auto w = apri(i);
    // A picked duty point is the one the commands pass on.
    w->scegli_punto(3300, 520);
    ASSERT_FALSE(w->scelta_rifiutata());
    const FanRecord scheda = w->record();
    ASSERT_NE(scheda.giri, s.risultati[static_cast<std::size_t>(i)].giri);

    QStringList aperte;
    int risposta = 1;
    script.rispostaModale = [&](QDialog* d) {
        aperte << d->objectName();
        if (auto* curve = qobject_cast<soffil::frmVcurves2*>(d)) {
            EXPECT_TRUE(curve->dati().titolo.endsWith(scheda.nome)) << curve->dati().titolo.toStdString();
        }
        return d->objectName() == "frmCustom" ? risposta : 1;
    };
    const struct {
        QPushButton* pulsante;
        QStringList finestre;
    } casi[] = {
        {w->C_curve, {"frmVcurves2"}}, {w->C_DIsegno, {"frmDisegno"}}, {w->C_info, {"frmSoffil_info"}},
        {w->Command1, {"frmDettRum"}}, {w->Standard, {"frmTrasmiss"}}, {w->Custom, {"frmCustom", "frmTrasmiss"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.pulsante->objectName().toStdString());
        aperte.clear();
        EXPECT_TRUE(c.pulsante->isEnabled());
        c.pulsante->click();
        EXPECT_EQ(aperte, c.finestre);
    }
    // Curves: the window's fan is the picked one, at its speed.
    EXPECT_EQ(s.scheda_corrente.giri, scheda.giri);
    EXPECT_EQ(s.giri_curve, static_cast<int>(std::nearbyint(scheda.giri)));

    // A cancelled custom dialog runs no design.
    risposta = 0;
    aperte.clear();
    w->Custom->click();
    EXPECT_EQ(aperte, QStringList{"frmCustom"});
    EXPECT_FALSE(s.dati_custom_ok);

    // The belt input as the frame shows it reaches the design.
    w->Tipo_cingh->setCurrentText("SPB");
    w->Poli_mot->setCurrentText("6");
    w->Freq_mot->setCurrentText("60");
    w->Trasm_in[0]->setText("30000");
    w->Trasm_in[1]->setText("80");
    w->Trasm_in[2]->setText("");  // empty: 0, the drive search chooses
    const soffil::IngressoCinghie ingresso = w->ingresso_cinghie();
    EXPECT_EQ(ingresso.tipo_cinghia, "SPB");
    aperte.clear();
    w->Standard->click();
    const auto& v = s.vettore_cinghie;
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[2], 30000);
    EXPECT_FLOAT_EQ(static_cast<float>(v[3]), scheda.giri);
    EXPECT_EQ(v[6], 60);
    EXPECT_EQ(v[7], 6);
    EXPECT_EQ(v[20], 80);

    // Exit forgets the custom motor.
    s.vettore_cinghie.fill(3);
    w->C_Esci->click();
    for (int k = 8; k <= 16; ++k) EXPECT_EQ(s.vettore_cinghie[static_cast<std::size_t>(k)], 0) << k;
    EXPECT_EQ(s.vettore_cinghie[17], 3);
}

// The point of the chart box that shows chart values (q, p): the box maps
// points to values affinely (in decades on a log chart), so three points
// give the map and its inverse.
QPointF punto_grafico(const charts::GraficoBox& box, bool bilog, double q, double p) {
    const auto u = [&](QPointF pt) {
        const auto v = box.valori(pt, bilog);
        EXPECT_TRUE(v.has_value());
        return bilog ? QPointF(std::log10(v->first), std::log10(v->second)) : QPointF(v->first, v->second);
    };
    const QPointF o = u({0, 0}), x = u({100, 0}), y = u({0, 100});
    const QPointF t = bilog ? QPointF(std::log10(q), std::log10(p)) : QPointF(q, p);
    return {100 * (t.x() - o.x()) / (x.x() - o.x()), 100 * (t.y() - o.y()) / (y.y() - o.y())};
}

void premi(charts::GraficoBox* box, QPointF punto, Qt::MouseButton pulsante) {
    QMouseEvent e(QEvent::MouseButtonPress, punto, box->mapToGlobal(punto), pulsante, pulsante, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &e);
}

TEST_F(Comandi, APickGivesTheDutyPointOfTheFanLaws) {
    // The outlet's dynamic pressure worked out here: CBR outlets are 0.46 D2,
    // ducted (factor 1), at the charts' reference density.
    const double area = 0.46 * 0.4 * 0.4;
    const auto dinamica = [&](double q) { return std::pow(q / 3600.0 / area, 2) * 1.22309485549 / 2.0; };
    struct Caso {
        bool bilog, totale;
        int unita_q, unita_p;  // display units
        double fq, fp;         // m3/h and Pa to them
        Qt::MouseButton pulsante;
    };
    const Caso casi[] = {
        {true, true, 0, 0, 1.0, 1.0, Qt::LeftButton},
        {false, true, 0, 0, 1.0, 1.0, Qt::RightButton},
        {true, false, 0, 0, 1.0, 1.0, Qt::MiddleButton},
        {false, false, 0, 0, 1.0, 1.0, Qt::LeftButton},
        {true, false, 2, 2, 1 / 3.6, 1 / 9.80665, Qt::LeftButton},
        {false, true, 2, 2, 1 / 3.6, 1 / 9.80665, Qt::LeftButton},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << (c.bilog ? "log" : "linear") << (c.totale ? " total" : " static")
                                        << " units " << c.unita_q << "/" << c.unita_p);
        unita(c.unita_q, c.unita_p, 0, false);
        seleziona(fixture::kSerieDemo, 3000, 500);
        const int i = ventola("CBR 400 S");
        ASSERT_GE(i, 0);
        s.opzioni_grafico = {c.bilog, c.totale};
        auto w = apri(i);
        const FanRecord r0 = s.risultati[static_cast<std::size_t>(i)];
        // Along the system curve through the duty point, 12 % more air.
        const double k = 1.12;
        const double q = r0.portata * k, pt = r0.pressione_totale * k * k;
        const double p = c.totale ? pt : pt - dinamica(q);
        const int segnali = script.segnali;
        premi(w->GBilog, punto_grafico(*w->GBilog, c.bilog, q * c.fq, p * c.fp), c.pulsante);
        EXPECT_FALSE(w->scelta_rifiutata());
        const FanRecord& r = w->record();
        EXPECT_NEAR(r.portata, q, q * 1e-4);
        EXPECT_NEAR(r.pressione_totale, pt, pt * 1e-3);
        EXPECT_NEAR(r.giri, r0.giri * k, r0.giri * k * 1e-3);
        EXPECT_TRUE(r.stato.trimmed().isEmpty());
        EXPECT_EQ(w->dati().record.portata, r.portata);
        EXPECT_EQ(script.segnali - segnali, w->dati().fuori_limiti.isEmpty() ? 0 : 2);
        // The selection keeps its point.
        EXPECT_EQ(s.risultati[static_cast<std::size_t>(i)].portata, r0.portata);
    }
}

TEST_F(Comandi, RefusedAndUnreadablePicksAreSignalled) {
    seleziona(fixture::kSerieDemo, 3000, 500);
    const int i = ventola("CBR 400 S");
    ASSERT_GE(i, 0);
    s.opzioni_grafico = {false, true};
    auto w = apri(i);
    const FanRecord r0 = s.risultati[static_cast<std::size_t>(i)];
    const int allarmi_selezione = w->dati().fuori_limiti.isEmpty() ? 0 : 2;

    w->scegli_punto(3300, 520);
    ASSERT_FALSE(w->scelta_rifiutata());
    ASSERT_NE(w->record().portata, r0.portata);

    // Left of the zero of a linear chart: the library refuses the point; the
    // data sheet shows the selection's duty point again and says why.
    int segnali = script.segnali;
    w->scegli_punto(-5, 520);
    EXPECT_TRUE(w->scelta_rifiutata());
    EXPECT_EQ(w->record().portata, r0.portata);
    EXPECT_EQ(w->record().giri, r0.giri);
    EXPECT_EQ(w->dati().record.portata, r0.portata);
    EXPECT_EQ(script.segnali - segnali, allarmi_selezione);
    ASSERT_EQ(script.messaggi.size(), 1);
    EXPECT_EQ(script.messaggi[0].testo, "CBR 400 S - Wrong input data\r\n"
                                        "The point picked on the chart cannot be computed; the data sheet shows the "
                                        "working point of the selection again.");
    EXPECT_EQ(script.messaggi[0].titolo, "ORVESTA DLL - ERROR when selecting a fan");

    // Without outlet area there is no dynamic pressure to read a pick by:
    // ignored, and said so each time.
    w->scegli_punto(3300, 520);
    const FanRecord prima = w->record();
    charts::stato_grafico().area_uscita = 0;
    segnali = script.segnali;
    script.messaggi.clear();
    w->scegli_punto(3500, 540);
    EXPECT_EQ(w->record().portata, prima.portata);
    for (const double x : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        w->scegli_punto(x, 540);
        EXPECT_EQ(w->record().portata, prima.portata);
    }
    EXPECT_EQ(script.segnali, segnali);
    ASSERT_EQ(script.messaggi.size(), 3);
    for (const auto& m : script.messaggi) {
        EXPECT_EQ(m.testo, "CBR 400 S - No working point can be read from the chart here; the data sheet keeps the "
                           "working point it shows.");
        EXPECT_EQ(m.titolo, "WARNING!");
    }
}

// A pick the library refuses, with its code: a point left of a linear chart's
// zero (102), one far outside the fan's range (105), and any point of a fan
// that the selection marks "OUT OF LIMIT" (105, where it stays out of its
// limits). Each pick gives one message and no beep of its own: the fan's
// name, the library's text of its code and what the data sheet does, titled
// as the code, in each of the five languages; the sheet shows the selection's
// duty point again.
TEST_F(Comandi, ARefusedPickSaysWhyOnceInTheUsersLanguage) {
    const struct {
        const char* cosa;
        const char* ventola;
        double portata, pressione;  // the selection
        bool fuori_limiti;          // the selection's status
        double q, p;                // the pick, m3/h and Pa on a linear total-pressure chart
        int codice;
    } casi[] = {
        {"left of the zero", "CBR 400 S", 3000, 500, false, -5, 520, 102},
        {"far outside the range", "CBR 400 S", 3000, 500, false, 1e6, 520, 105},
        {"out of its limits", "CBR 250 S", 3000, 1000, true, 3150, 1102.5, 105},
    };
    for (const auto& c : casi) {
        QStringList lingue;
        for (int l = 1; l <= 5; ++l) {
            SCOPED_TRACE(testing::Message() << c.cosa << ", language " << l);
            lingua(l);
            seleziona(fixture::kSerieDemo, c.portata, c.pressione);
            const int i = ventola(c.ventola);
            ASSERT_GE(i, 0);
            const FanRecord r0 = s.risultati[static_cast<std::size_t>(i)];
            EXPECT_EQ(r0.stato.startsWith("OUT OF LIMIT"), c.fuori_limiti);
            s.opzioni_grafico = {false, true};
            auto w = apri(i);
            script.messaggi.clear();
            const int segnali = script.segnali;
            w->scegli_punto(c.q, c.p);
            EXPECT_EQ(s.vettore_output[0], c.codice);
            EXPECT_TRUE(w->scelta_rifiutata());
            EXPECT_EQ(w->record().portata, r0.portata);
            EXPECT_EQ(script.segnali - segnali, w->dati().fuori_limiti.isEmpty() ? 0 : 2);  // the sheet's own alarm
            ASSERT_EQ(script.messaggi.size(), 1);
            const QString testo = QString::fromLatin1(c.ventola) + " - " + s.testi.testi_errori_dll[c.codice - 100] +
                                  "\r\n" + s.testi.testi_messaggi[35];
            EXPECT_EQ(script.messaggi[0].testo, testo);
            EXPECT_EQ(script.messaggi[0].titolo, s.testi.titoli_errori_dll[c.codice - 100]);
            EXPECT_FALSE(s.testi.testi_messaggi[35].isEmpty());
            lingue << script.messaggi[0].testo;
        }
        // Each language says it in its own words.
        EXPECT_EQ(lingue.removeDuplicates(), 0) << c.cosa;
    }
}

TEST_F(Comandi, APickWithoutAChartScaleIsIgnored) {
    seleziona(fixture::kSerieDemo, 3000, 500);
    // A fan whose archive record is not found: no chart, no scale.
    FanRecord r = s.risultati[0];
    r.nome = QStringLiteral("ZZZ 400 Q         ");
    r.n_record = 0;
    s.risultati[0] = r;
    auto w = apri(0);
    ASSERT_FALSE(w->GBilog->disegnato());
    const int segnali = script.segnali;
    script.messaggi.clear();
    premi(w->GBilog, {50, 50}, Qt::LeftButton);
    w->scegli_punto(3300, 520);
    EXPECT_EQ(w->record().portata, r.portata);
    EXPECT_EQ(script.segnali, segnali);
    ASSERT_EQ(script.messaggi.size(), 2);  // one for each pick
    for (const auto& m : script.messaggi) EXPECT_TRUE(m.testo.startsWith("ZZZ 400 Q - No working point")) << m.testo.toStdString();
}

}  // namespace
