// The belt-drive commands of the data sheet, the belt-drive results window
// and the custom motor dialog, on a fan of the demo archive: drives and
// details checked against the belt geometry and the fan laws worked out here.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>
#include <cstring>

#include "AnnullaRipeti.h"
#include "AppQt.h"
#include "CalcoliScheda.h"
#include "CasellaNumerica.h"
#include "ComandiCinghie.h"
#include "Global.h"
#include "Libreria.h"
#include "LibreriaDemo.h"
#include "Numeri.h"
#include "Selezione.h"
#include "Servizi.h"
#include "frmCustom.h"
#include "frmTrasmiss.h"

namespace soffil {
namespace {

// Millimetres per inch. The library works in millimetres and imperial units show inches, so 508 mm
// / 25.4 = 20 in.
constexpr double kPollice = 25.4;

// Fan speed of a drive from its pulleys; belt speed at the pulley rims, m/s;
// centre distance of an open drive of belt length L:
// C = B + sqrt(B^2 - (D - d)^2 / 8), B = (L - pi (D + d) / 2) / 4.
double giri_ventola(const SoluzioneCinghia& c) {
    // Both pulleys share one belt speed, so the fan turns at the motor speed times the ratio of
    // motor to fan pulley diameter. For example, 1450 rpm with a 150 mm motor pulley and a 300 mm
    // fan pulley gives 725 rpm.
    return double(c.giri_motore) * c.diametro_puleggia_motore / c.diametro_puleggia_ventola;
}
double velocita_cinghia(const SoluzioneCinghia& c) {
    // The rim covers pi·d millimetres per revolution. Times revolutions per minute, divided by
    // 60000 (1000 mm per m, 60 s per min), this gives m/s: pi·150·1450/60000 ≈ 11.388 m/s, the
    // belt speed that the Copia fixture stores.
    return M_PI * c.diametro_puleggia_motore * c.giri_motore / 60000;
}
// Worked through for L = 1732, D = 300, d = 150: B = (1732 − 706.86)/4 ≈ 256.29, B² ≈ 65682, (D −
// d)²/8 = 2812.5, and C ≈ 256.29 + 250.74 ≈ 507 mm.
double interasse(const SoluzioneCinghia& c) {
    const double dd = c.diametro_puleggia_ventola, d = c.diametro_puleggia_motore;
    const double b = (c.lunghezza_cinghia - M_PI * (dd + d) / 2) / 4;
    return b + std::sqrt(b * b - (dd - d) * (dd - d) / 8);
}

// Each test gets a fresh Stato with its messages routed to script, English captions, '.' as the
// decimal separator and the CBR 400 S fan selected at 3000 m3/h and 500 Pa total pressure.
class Cinghie : public ::testing::Test {
protected:
    // Runs once for the whole suite, before any SetUp. The Qt application and the demo archive
    // must exist before any selection, and the binary directory becomes the current one.
    static void SetUpTestSuite() {
        fixture::appQt();
        ASSERT_TRUE(fixture::libreriaDemo());
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(SOFFIL_BIN_DIR)));
    }

    // The services go to script first, so every message raised by the selection below lands in
    // script.messaggi and can be checked at the end of SetUp.
    void SetUp() override {
        impostaServizi(&script);
        // Language 2 gives the English captions that the expectations compare against, such as
        // "Grooves" and "Belt Selection - Data Sheet".
        carica_testi(2, "Soffil", s.testi);
        s.separatore_decimale = '.';
        s.rendimento_motore = 0.85f;
        // A total-pressure duty point of 3000 m3/h and 500 Pa, free outlet.
        fixture::puntoDiLavoro(s, 3000, 500);
        // Only the CBR-S series is selected. The fan is then looked up by its name among the
        // results, and a negative index stops the test before it is used as a subscript.
        fixture::seleziona_in_ordine(s, {"CBR-S"});
        const int i = fixture::indice_risultato(s, "CBR 400 S");
        ASSERT_GE(i, 0);
        fan = s.risultati[static_cast<std::size_t>(i)];
        // A valid duty point on a demo fan must raise no message; later tests assert on
        // script.messaggi and rely on it starting empty.
        ASSERT_TRUE(script.messaggi.isEmpty());
    }
    // Unregisters script before it is destroyed, so no later code reaches a dead service object.
    void TearDown() override { impostaServizi(nullptr); }

    // Standard on the data sheet; the results window is handed to guarda
    // while it is shown.
    bool standard(const std::function<void(frmTrasmiss&)>& guarda) {
        // Modal dialogs do not block: each one is passed to this callback, and its return value of
        // 1 stands as the dialog's result. Dialogs other than frmTrasmiss get the same 1 without
        // being inspected.
        script.rispostaModale = [&](QDialog* d) {
            if (auto* w = qobject_cast<frmTrasmiss*>(d)) guarda(*w);
            return 1;
        };
        // Returns whatever Standard_Click returns. The tests treat false as "no design shown".
        return Standard_Click(s, ingresso, fan, "Data Sheet - CBR 400 S");
    }

    // script records messages and clipboard text and answers modal dialogs; s is the whole program
    // state; fan is the selected fan; ingresso holds the belt-box inputs.
    ServiziRegistrati script;
    Stato s;
    FanRecord fan;
    IngressoCinghie ingresso;
};

// Text of the k-th value label of the details. The index is the label's slot in Label2, not a row
// of the grid.
QString etichetta(const frmTrasmiss& w, int k) { return w.Label2[static_cast<std::size_t>(k)]->text(); }
double numero(const frmTrasmiss& w, int k) { return etichetta(w, k).toDouble(); }

TEST_F(Cinghie, DrivesAndDetailsAgainstTheGeometry) {
    // Both unit systems run on the same Stato in turn. The design is run afresh for each, so the
    // metric pass leaves nothing in the imperial one.
    for (const bool imperiali : {false, true}) {
        SCOPED_TRACE(imperiali ? "imperial" : "metric");
        s.unita_imperiali = imperiali;
        // Selection units: mm wg and l/s in metric, in wg and cfm in imperial.
        s.dati_input[1][1] = imperiali ? 3 : 2;
        s.dati_input[0][1] = imperiali ? 3 : 2;
        // Counts how often the results window appeared. A single Standard click must show it
        // exactly once.
        int mostrate = 0;
        ASSERT_TRUE(standard([&](frmTrasmiss& w) {
            ++mostrate;
            EXPECT_EQ(w.windowTitle(), "Belt Selection - Data Sheet - CBR 400 S");
            EXPECT_TRUE(w.C_stampa->isEnabled());
            // The grid has two title rows (grooves, units), one row per drive and an empty last
            // row. So 5 rows mean n = 2 drives.
            const int n = w.Trasmis_Grid->rowCount() - 3;
            ASSERT_GE(n, 1);
            // With fewer than 30 drives, the slot after the last one is empty (zero belts). With
            // 30 the grid is full and slot 30 is a real drive. For example, n = 4 checks that slot
            // 5 has no belts.
            EXPECT_EQ(s.soluzioni(n + 1 > 30 ? 30 : n + 1).n_cinghie == 0, n < 30);
            EXPECT_EQ(w.Trasmis_Grid->item(0, 0)->text(), "Grooves");
            EXPECT_EQ(w.Trasmis_Grid->item(1, 1)->text(), imperiali ? "        in" : "      mm");
            EXPECT_TRUE(w.Trasmis_Grid->item(n + 2, 0)->text().isEmpty());
            // Grid row r shows drive r − 1: row 2 is drive 1.
            for (int r = 2; r < n + 2; ++r) {
                // Rows in the grid: each drive's geometry worked out here.
                w.Trasmis_Grid->setCurrentCell(r, 0);
                const SoluzioneCinghia c = s.soluzioni(r - 1);
                SCOPED_TRACE(r);
                EXPECT_EQ(w.soluzione_scelta, r - 1);
                // The stored fan speed is within 1 rpm of the pulley ratio. It is within 50 rpm of
                // the speed the fan was selected at. The centre distance is within 3 mm of the
                // open-drive formula.
                EXPECT_NEAR(c.giri_ventola, giri_ventola(c), 1.0);
                EXPECT_LE(std::abs(c.giri_ventola - std::round(fan.giri)), 50);
                EXPECT_NEAR(c.interasse, interasse(c), 3.0);
                // f converts millimetres to the units shown. The tolerance scales too, plus 0.05
                // for the rounding of the displayed text.
                const double f = imperiali ? 1 / kPollice : 1;
                EXPECT_NEAR(w.Trasmis_Grid->item(r, 5)->text().toDouble(), interasse(c) * f, 3.0 * f + 0.05);
                // Column 3 shows the stored speed exactly as QString::number writes it, so no
                // rounding is allowed here.
                EXPECT_EQ(w.Trasmis_Grid->item(r, 3)->text(), QString::number(c.giri_ventola));

                // The detail rows of the chosen drive.
                EXPECT_EQ(etichetta(w, 0), "SPA");
                EXPECT_EQ(etichetta(w, 1), QString::number(c.n_cinghie));
                EXPECT_NEAR(numero(w, 3), interasse(c) * f, 3.0 * f + 0.05);
                EXPECT_NEAR(numero(w, 2), c.lunghezza_cinghia * f, 0.05);
                const double v = velocita_cinghia(c);
                // Imperial belt speed is in ft/min: m/s × 60 / 0.3048. For example, 11.388 m/s
                // becomes 2241.7, shown as 2242. The tolerance is 0.06 m/s worth of ft/min plus 1
                // for display as a whole number.
                if (imperiali)
                    EXPECT_NEAR(numero(w, 4), v * 60 / 0.3048, 0.05 * 60 / 0.3048 + 1);
                else
                    EXPECT_NEAR(numero(w, 4), v, 0.06);
                EXPECT_NEAR(numero(w, 12), c.diametro_puleggia_motore * f, 0.005);
                EXPECT_NEAR(numero(w, 20), c.diametro_puleggia_ventola * f, 0.005);
                EXPECT_EQ(etichetta(w, 17), QString::number(c.giri_motore));
                EXPECT_EQ(etichetta(w, 19), "50");
                EXPECT_EQ(w.Label3[2]->text(), imperiali ? "in" : "mm");
                EXPECT_EQ(w.Label3[16]->text(), imperiali ? "hp" : "kW");

                // New working point by the fan laws at the drive's speed.
                const double q = c.giri_ventola / double(fan.giri);
                const double pt = fan.pressione_totale * q * q;
                const double ps = fan.pressione_statica * q * q;
                const double portata = fan.portata * q;
                if (imperiali) {
                    // 249.089 Pa per inch of water gauge, 1.6990107955 m3/h per cfm, and 1.341 hp
                    // per kW.
                    EXPECT_NEAR(numero(w, 29), pt / 249.089, 0.006);
                    EXPECT_NEAR(numero(w, 27), ps / 249.089, 0.006);
                    EXPECT_NEAR(numero(w, 31), portata / 1.6990107955, 0.6);
                    EXPECT_EQ(w.Label3[29]->text(), "in wg");
                    EXPECT_EQ(w.Label3[31]->text(), "cfm");
                    EXPECT_NEAR(numero(w, 30), fan.potenza * q * q * q * 1.341, 0.002);
                } else {
                    // 9.80665 Pa per mm of water gauge and 3.6 m3/h per l/s.
                    EXPECT_NEAR(numero(w, 29), pt / 9.80665, 0.6);
                    EXPECT_NEAR(numero(w, 31), portata / 3.6, 0.6);
                    EXPECT_EQ(w.Label3[29]->text(), "mm wg");
                    EXPECT_EQ(w.Label3[31]->text(), "l/s");
                    EXPECT_NEAR(numero(w, 30), fan.potenza * q * q * q, 0.0006);
                }
                // The sound power level shifts by 49.9·log10(q). At q = 0.5 that is −15.0 dB, so
                // 80 dBA becomes 65, the value in the copied text of the Copia test.
                EXPECT_NEAR(numero(w, 32), fan.lwa_mandata + 49.9 * std::log10(q), 0.06);
                // The required point: the duty point given as total pressure.
                EXPECT_EQ(w.Label4[0]->text(), "Pt");
                EXPECT_EQ(w.Label4[1]->text(), "V");
            }
        }));
        // Exactly one results window, no message, and the data sheet's current fan becomes the
        // selected one.
        EXPECT_EQ(mostrate, 1);
        EXPECT_TRUE(script.messaggi.isEmpty());
        EXPECT_EQ(s.scheda_corrente.nome, fan.nome);
    }
    // In imperial units a centre distance of 20 in reaches the library as 508 mm.
    s.unita_imperiali = true;
    // A centre distance typed in inches. vettore_cinghie keeps it in the units shown, and only the
    // metric view converts it: 20 × 25.4 = 508 mm.
    ingresso.trasm_in[kInterasse] = "20";
    scrivi_cinghie_standard(s, ingresso, fan);
    EXPECT_EQ(s.vettore_cinghie[1], 20);
    EXPECT_EQ(vettore_cinghie_metrico(s)[1], 508);
}

// The names of the details and of the custom motor data, in every language,
// show whole in their boxes (each line of a name on two lines), never below
// the readable size.
TEST_F(Cinghie, DetailNamesFitTheirBoxesInEveryLanguage) {
    // Width of the widest line of a caption that may be on two lines, measured in the label's own
    // font after fitting.
    const auto riga_piu_larga = [](const QLabel* l) {
        int larga = 0;
        for (const QString& riga : l->text().split(QLatin1Char('\n')))
            larga = std::max(larga, QFontMetrics(l->font()).horizontalAdvance(riga));
        return larga;
    };
    // The captions are reloaded for each language, and the results window and custom dialog are
    // built anew from them, so each language is fitted on its own.
    for (int lingua = 1; lingua <= 5; ++lingua) {
        carica_testi(lingua, "Soffil", s.testi);
        bool visto = false;
        EXPECT_TRUE(standard([&](frmTrasmiss& w) {
            visto = true;
            for (const QLabel* l : w.Label1) {
                if (l->text().isEmpty()) continue;
                // A detail label must leave three pixels clear on each side (6 in all). The custom
                // dialog's labels below are held to 4.
                EXPECT_LE(riga_piu_larga(l), l->width() - 6) << lingua << " " << l->text().toStdString();
                EXPECT_GE(l->font().pointSizeF(), 7.0) << lingua << " " << l->text().toStdString();
            }
        }));
        EXPECT_TRUE(visto) << lingua;
        // The custom dialog is built from the same texts, and its labels are checked without
        // opening it.
        frmCustom d(s);
        for (const QLabel* l : d.Label1) {
            EXPECT_LE(riga_piu_larga(l), l->width() - 4) << lingua << " " << l->text().toStdString();
            EXPECT_GE(l->font().pointSizeF(), 7.0) << lingua << " " << l->text().toStdString();
        }
    }
}

// The chosen drive's row is painted white on blue. Selecting another row moves the paint and the
// details, and rows that are not drives are refused.
TEST_F(Cinghie, HighlightFollowsTheChosenRow) {
    ASSERT_TRUE(standard([&](frmTrasmiss& w) {
        QTableWidget* g = w.Trasmis_Grid;
        ASSERT_GE(g->rowCount(), 5) << "two drives at least";
        // A highlighted row has every one of its eight cells blue with white text. A plain row has
        // no background brush on any cell.
        const auto blu = [&](int r) {
            for (int c = 0; c < 8; ++c)
                if (g->item(r, c)->background().color() != QColor(0, 0, 255) ||
                    g->item(r, c)->foreground().color() != QColor(255, 255, 255))
                    return false;
            return true;
        };
        const auto normale = [&](int r) {
            for (int c = 0; c < 8; ++c)
                if (g->item(r, c)->background().style() != Qt::NoBrush) return false;
            return true;
        };
        // The first drive is chosen and shown.
        EXPECT_TRUE(blu(2));
        // Drive 1 is chosen when the window opens, and its fan speed is already in detail label
        // 25.
        EXPECT_EQ(w.soluzione_scelta, 1);
        EXPECT_EQ(etichetta(w, 25), QString::number(s.soluzioni(1).giri_ventola));
        // Any column of a row chooses its drive; here column 4 of row 3 chooses drive 2.
        g->setCurrentCell(3, 4);
        EXPECT_TRUE(normale(2));
        EXPECT_TRUE(blu(3));
        EXPECT_EQ(w.soluzione_scelta, 2);
        EXPECT_EQ(etichetta(w, 12), QString::number(s.soluzioni(2).diametro_puleggia_motore));
        // foglio() holds the same value strings that the labels show; the copy text is built from
        // it.
        EXPECT_EQ(w.foglio().valori[12], etichetta(w, 12));
        // The titles and units never become current, nor does the empty
        // last row: the highlight stays on the drive that Save takes.
        const QString giri = etichetta(w, 25);
        // Row 0 is a title and the last row is empty. Making either current is refused: the
        // current row stays 3 and neither row is painted.
        for (const int riga : {0, g->rowCount() - 1}) {
            g->setCurrentCell(riga, 0);
            EXPECT_EQ(g->currentRow(), 3);
            EXPECT_TRUE(blu(3));
            EXPECT_FALSE(blu(riga));
        }
        EXPECT_EQ(w.soluzione_scelta, 2);
        EXPECT_EQ(etichetta(w, 25), giri);
        EXPECT_FALSE(s.griglia_occupata);
    }));
}

TEST_F(Cinghie, SaveThenCustomShowsTheSavedMotor) {
    for (const bool imperiali : {false, true}) {
        SCOPED_TRACE(imperiali ? "imperial" : "metric");
        s.unita_imperiali = imperiali;
        SoluzioneCinghia scelta{};
        ASSERT_TRUE(standard([&](frmTrasmiss& w) {
            // Chooses the second drive when there are at least two (more than 4 rows), otherwise
            // the first.
            w.Trasmis_Grid->setCurrentCell(w.Trasmis_Grid->rowCount() > 4 ? 3 : 2, 0);
            scelta = s.soluzioni(w.soluzione_scelta);
            // Save writes the chosen drive's motor into vettore_cinghie slots 8 to 16, checked
            // below.
            w.C_Salva->click();
        }));
        const auto& v = s.vettore_cinghie;
        EXPECT_EQ(v[8], scelta.giri_motore);
        // Power is rounded to three decimals with floor(x·1000 + 0.5)/1000, so a float such as 7.5
        // stays 7.5 and float noise past the third decimal is dropped.
        EXPECT_DOUBLE_EQ(v[9], std::floor(double(scelta.potenza_nominale_motore) * 1000 + 0.5) / 1000);
        // In imperial units the shaft is stored in inches, rounded to two decimals: 38 mm / 25.4 =
        // 1.496, which gives 1.5.
        EXPECT_DOUBLE_EQ(v[12], imperiali ? std::floor(scelta.albero_motore / kPollice * 100 + 0.5) / 100
                                          : scelta.albero_motore);
        EXPECT_EQ(v[13], 1.3);
        // The radial load in the units shown, without conversion noise: in
        // pounds-force it stands for the same whole newtons.
        if (imperiali) {
            // 0.22481 lbf per N, so 2500 N is stored as about 562.0 lbf, with at most one decimal.
            // The metric view turns it back into the same whole newtons.
            EXPECT_NEAR(v[14], scelta.carico_radiale_motore * 0.22481, 0.5);
            EXPECT_EQ(vettore_cinghie_metrico(s)[14], scelta.carico_radiale_motore);
            EXPECT_LE(testo_numero(v[14], '.').section('.', 1).size(), 1);
        } else {
            EXPECT_EQ(v[14], scelta.carico_radiale_motore);
        }
        EXPECT_EQ(v[15], scelta.durata_richiesta_motore);
        EXPECT_FLOAT_EQ(v[16], scelta.esponente_cuscinetto_motore);

        // Custom: the dialog shows the saved motor; its OK runs the design
        // with that motor, whose speed and power the drives then carry.
        int dialoghi = 0;
        script.rispostaModale = [&](QDialog* d) {
            ++dialoghi;
            if (auto* c = qobject_cast<frmCustom*>(d)) {
                EXPECT_EQ(c->MaskEdBox1[0]->text(), QString::number(scelta.giri_motore));
                EXPECT_EQ(c->MaskEdBox1[3]->text(), "1.3");
                EXPECT_EQ(c->Label2[2]->text(), imperiali ? "in" : "mm");
                EXPECT_EQ(c->Label2[4]->text(), imperiali ? "lb" : "N");
                EXPECT_EQ(c->Label2[1]->text(), "kW");
                // The bearing list shows ball bearings (index 0) for exponent 3 and roller
                // bearings (index 1) otherwise.
                EXPECT_EQ(c->Combo1->currentIndex(), scelta.esponente_cuscinetto_motore == 3.0f ? 0 : 1);
                c->Command1->click();
                return c->result();
            }
            auto* w = qobject_cast<frmTrasmiss*>(d);
            EXPECT_NE(w, nullptr);
            if (w) {
                EXPECT_EQ(etichetta(*w, 17), QString::number(scelta.giri_motore));
                EXPECT_EQ(etichetta(*w, 13), w->foglio().valori[13]);
            }
            return 1;
        };
        EXPECT_TRUE(Custom_Click(s, ingresso, fan, "Data Sheet"));
        EXPECT_EQ(dialoghi, 2);
        EXPECT_FALSE(s.dati_custom_ok);
        EXPECT_TRUE(script.messaggi.isEmpty()) << script.messaggi.value(0).testo.toStdString();

        // Standard then forgets the custom motor.
        script.rispostaModale = nullptr;
        // A later Standard design drops the custom motor: every slot from 8 to 19 returns to 0.
        EXPECT_TRUE(Standard_Click(s, ingresso, fan, "Data Sheet"));
        for (std::size_t k = 8; k <= 19; ++k) EXPECT_EQ(s.vettore_cinghie[k], 0) << k;
    }
}

// A motor typed in the custom dialog, designed with, saved from the results
// window and shown again: every box shows what was typed, 450 lb not
// 450.0696 lb, in either unit system.
TEST_F(Cinghie, CustomMotorComesBackAsTyped) {
    struct Caso {
        bool imperiali;
        std::array<const char*, 6> testi;  // speed, power, shaft, service factor, radial load, bearing life
    };
    const Caso casi[] = {
        {true, {"1450", "7.5", "1.5", "1.3", "450", "20000"}},
        {true, {"1450", "7.5", "1.5", "1.3", "450.5", "20000"}},
        {false, {"1450", "7.5", "38", "1.3", "2002", "20000"}},
        {false, {"1450", "7.5", "38", "1.3", "2002.5", "22500"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << (c.imperiali ? "imperial " : "metric ") << c.testi[4]);
        s.unita_imperiali = c.imperiali;
        // Clears any custom motor left by the previous case, so each case starts from an untouched
        // dialog.
        dimentica_motore_custom(s);
        int progetti = 0;
        // First the typed motor, then the dialog as the saved drive left it.
        bool scrivi = true;
        std::array<QString, 6> mostrati;
        // The custom dialog's boxes are recorded, filled when writing, and confirmed with OK. The
        // results window that follows saves its chosen drive, which stores the typed motor.
        script.rispostaModale = [&](QDialog* d) {
            if (auto* custom = qobject_cast<frmCustom*>(d)) {
                for (std::size_t k = 0; k < 6; ++k) {
                    mostrati[k] = custom->MaskEdBox1[k]->text();
                    if (scrivi) custom->MaskEdBox1[k]->setText(QString::fromLatin1(c.testi[k]));
                }
                custom->Command1->click();
                return custom->result();
            }
            auto* w = qobject_cast<frmTrasmiss*>(d);
            EXPECT_NE(w, nullptr);
            if (w) {
                ++progetti;
                w->C_Salva->click();
            }
            return 1;
        };
        ASSERT_TRUE(Custom_Click(s, ingresso, fan, "Data Sheet"))
            << (script.messaggi.isEmpty() ? "" : script.messaggi[0].testo.toStdString());
        // Exactly one results window means one design ran on the typed motor.
        ASSERT_EQ(progetti, 1);
        scrivi = false;
        // The second Custom click opens the dialog with the saved motor, and each box must read as
        // typed: "450", not the value after conversion.
        EXPECT_TRUE(Custom_Click(s, ingresso, fan, "Data Sheet"));
        for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(mostrati[k], QString::fromLatin1(c.testi[k])) << k;
    }
    script.rispostaModale = nullptr;
}

// Cancel, the close box and Escape, wherever the focus is, all cancel: no
// design, and nothing typed is kept.
TEST_F(Cinghie, CustomCancelledOrClosedRunsNoDesign) {
    // A stored motor speed that every way of cancelling must leave untouched.
    s.vettore_cinghie[8] = 1450;
    // Focus first and then the key, so that Escape reaches the dialog through the widget that
    // holds the focus, as it would for a user.
    const auto esc = [](QWidget* w) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
    };
    struct Caso {
        const char* nome;
        std::function<void(frmCustom&)> annulla;
    } casi[] = {
        {"Cancel", [](frmCustom& c) { c.Command2->click(); }},
        {"close box", [](frmCustom& c) { c.close(); }},
        {"Escape in the box typed into", [&](frmCustom& c) { esc(c.MaskEdBox1[1]); }},
        {"Escape in another box", [&](frmCustom& c) { esc(c.MaskEdBox1[5]); }},
        {"Escape on the bearing list", [&](frmCustom& c) { esc(c.Combo1); }},
        {"Escape on OK", [&](frmCustom& c) { esc(c.Command1); }},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        int dialoghi = 0;
        bool chiuso = false;
        // Each way of cancelling runs after the same edits: a half-entered power typed over the
        // selected text and the bearing list moved to rollers. Cancelling must keep neither.
        script.rispostaModale = [&](QDialog* d) {
            ++dialoghi;
            auto* c = qobject_cast<frmCustom*>(d);
            EXPECT_NE(c, nullptr);
            // A dialog that is not frmCustom answers 0, which counts as rejected.
            if (!c) return 0;
            c->show();
            c->activateWindow();
            c->MaskEdBox1[1]->setFocus();
            c->MaskEdBox1[1]->selectAll();
            QTest::keyClicks(c->MaskEdBox1[1], "7.5");  // half-entered
            EXPECT_EQ(c->MaskEdBox1[1]->text(), "7.5");
            c->Combo1->setCurrentIndex(1);
            caso.annulla(*c);
            // Whether the dialog was closed is read before its result is returned.
            chiuso = !c->isVisible();
            return c->result();
        };
        // A cancelled custom dialog runs no design and opens no second dialog.
        EXPECT_FALSE(Custom_Click(s, ingresso, fan, "Data Sheet"));
        EXPECT_EQ(dialoghi, 1);
        EXPECT_TRUE(chiuso);
        EXPECT_FALSE(s.dati_custom_ok);
        // Slot 8 keeps 1450. Power (slot 9) and the bearing exponent stay 0, so neither the typed
        // power nor the roller choice was stored.
        EXPECT_EQ(s.vettore_cinghie[8], 1450);
        EXPECT_EQ(s.vettore_cinghie[9], 0);
        EXPECT_EQ(s.vettore_cinghie[kSlotEsponente], 0);
    }
    script.rispostaModale = nullptr;
}

TEST_F(Cinghie, CustomDialogValidation) {
    struct Caso {
        const char* nome;
        std::array<const char*, 6> testi;
        int fuoco;  // first invalid box, -1 none
    };
    const Caso casi[] = {
        {"all valid", {"1450", "7.5", "38", "1.3", "2500", "20000"}, -1},
        {"untouched first use", {"0", "0", "0", "0", "0", "0"}, 0},
        {"service factor 0", {"1450", "7.5", "38", "0", "2500", "20000"}, 3},
        {"empty box", {"1450", "", "38", "1.3", "2500", "20000"}, 1},
        {"two separators", {"1450", "7.5", "3.8.1", "1.3", "2500", "20000"}, 2},
        {"pasted letters", {"1450", "7.5", "38", "1.3", "2500", "20000h"}, 5},
    };
    // Sentinel values show which slots OK overwrote and which it kept.
    const double prima[6] = {11, 12, 13, 14, 15, 16};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // kSlotCustom gives each of the six boxes its slot in vettore_cinghie.
        for (std::size_t k = 0; k < 6; ++k) s.vettore_cinghie[static_cast<std::size_t>(kSlotCustom[k])] = prima[k];
        // Exponent 0 opens the list on ball bearings; choosing rollers below must store
        // kEsponenteRulli.
        s.vettore_cinghie[kSlotEsponente] = 0;
        frmCustom d(s);
        d.show();
        EXPECT_EQ(d.Combo1->currentIndex(), 0);
        for (std::size_t k = 0; k < 6; ++k) d.MaskEdBox1[k]->setText(QString::fromLatin1(c.testi[k]));
        // Rollers are chosen, and the roller exponent must be stored even when some box is
        // refused.
        d.Combo1->setCurrentIndex(1);
        d.Command1->click();
        // An invalid box keeps the dialog open, and the first invalid box gets the focus with all
        // its text selected, ready to be retyped.
        EXPECT_EQ(d.isVisible(), c.fuoco >= 0);
        if (c.fuoco >= 0) {
            const CasellaNumerica* box = d.MaskEdBox1[static_cast<std::size_t>(c.fuoco)];
            EXPECT_EQ(d.focusWidget(), box);
            EXPECT_EQ(box->selectedText(), box->text());
        }
        // A box is valid only if it parses as a decimal greater than zero. "0", an empty box,
        // "3.8.1" and "20000h" all fail. A valid box writes its value; an invalid one keeps the
        // sentinel and is marked −1.
        for (std::size_t k = 0; k < 6; ++k) {
            const auto valore = valore_decimale(QString::fromLatin1(c.testi[k]), '.');
            const bool valido = valore && *valore > 0;
            EXPECT_EQ(d.dato_non_valido[k], valido ? 0 : -1) << k;
            EXPECT_EQ(s.vettore_cinghie[static_cast<std::size_t>(kSlotCustom[k])], valido ? *valore : prima[k]) << k;
        }
        EXPECT_EQ(s.vettore_cinghie[kSlotEsponente], kEsponenteRulli);
    }
}

TEST_F(Cinghie, CustomDialogShowsStoredValues) {
    struct Caso {
        double valore;
        const char* testo;
    };
    // Rounded to fit the box's eight characters, never cut into another number.
    const Caso casi[] = {{1450, "1450"},          {7.5, "7.5"},           {0, "0"},
                         {3.33333333333333, "3.333333"}, {123456.789, "123456.8"}, {1234567.89, "1234568"},
                         {123456789, "123456789"}, {0.000123456, "0.000123"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        EXPECT_EQ(testo_casella_custom(c.valore, '.'), c.testo);
    }
    // The box uses the program's decimal separator, here a comma.
    EXPECT_EQ(testo_casella_custom(7.25, ','), "7,25");

    // Bearing type from slot 16: 0 and 3 ball, anything else roller.
    for (const double e : {0.0, 3.0, 3.33333333333333, 2.5}) {
        s.vettore_cinghie[kSlotEsponente] = e;
        frmCustom d(s);
        EXPECT_EQ(d.Combo1->currentIndex(), e == 0 || e == 3 ? 0 : 1) << e;
        EXPECT_EQ(d.esponente_scelto, e == 0 || e == 3 ? kEsponenteSfere : kEsponenteRulli);
        EXPECT_EQ(d.windowTitle(), "Belt Selection Custom Data");
    }
}

// A drive of known values: the copied text, the units and the edge rows.
class Copia : public ::testing::Test {
protected:
    // Two drives of known values. The second differs only in its motor bush code, 1610 where the
    // first has 0, so the bush colour can be checked on both.
    void SetUp() override {
        fixture::appQt();
        impostaServizi(&script);
        carica_testi(2, "Soffil", s.testi);
        s.separatore_decimale = '.';
        SoluzioneCinghia c{};
        c.poli = 4;
        c.giri_motore = 1450;
        c.n_cinghie = 3;
        c.diametro_puleggia_motore = 150;
        c.diametro_puleggia_ventola = 300;
        // A drive speed of 722 against a required 724.5 rpm; the copied text shows the change as
        // −2.
        c.giri_ventola = 722;
        c.giri_richiesti = 724.5f;
        c.potenza_trasmissibile = 9.87654f;
        c.potenza_progetto = 7.15f;
        c.potenza_richiesta = 5.5f;
        c.potenza_nominale_motore = 7.5f;
        c.durata_cuscinetto_ventola = 54321.4f;
        // The shaft load, static load and belt tension are stored in kN and shown in newtons:
        // 1.2345 shows as 1235, 0.9876 as 988, and 0.4567 as 457.
        c.carico_albero = 1.2345f;
        c.interasse = 500;
        c.lunghezza_cinghia = 1732;
        c.velocita_cinghia = 11.388f;
        c.bussola_ventola = 2012;
        c.bussola_motore = 0;
        c.albero_motore = 38;
        c.albero_ventola = 30;
        c.durata_cuscinetto_motore = 30123.6f;
        c.tensione_cinghia = 0.4567f;
        c.freccia = 7.84f;
        c.forza_prova = 25.4f;
        c.carico_statico = 0.9876f;
        c.carico_radiale_motore = 2500;
        c.durata_richiesta_motore = 20000;
        c.esponente_cuscinetto_motore = 3;
        s.soluzioni(1) = c;
        c.bussola_motore = 1610;
        s.soluzioni(2) = c;
        s.scheda_corrente.nome = "CBR 400 S";
        // Fan speed 1444 makes the drive's ratio exactly 722/1444 = 0.5, so the new working point
        // halves the flow and quarters the pressures.
        s.scheda_corrente.giri = 1444;
        s.scheda_corrente.portata = 3000;
        s.scheda_corrente.pressione_totale = 500;
        s.scheda_corrente.pressione_statica = 450;
        s.scheda_corrente.pressione_dinamica = 50;
        s.scheda_corrente.potenza = 0.6f;
        s.scheda_corrente.lwa_mandata = 80;
        s.vettore_cinghie[6] = 50;
        // A non-zero value gives the required point as total pressure (Pt). The imperial test sets
        // it to 0 and gets Pst with the static pressure.
        s.vettore_input[7] = 500;
    }
    void TearDown() override { impostaServizi(nullptr); }

    ServiziRegistrati script;
    Stato s;
};

TEST_F(Copia, CtrlCCopiesTheDetailsInOrder) {
    // Built directly, without a design: riempi_griglia makes the rows from the stored drives and
    // LOAD_VALUE(1) fills the details of drive 1.
    frmTrasmiss w(s, "SPA", "Data Sheet");
    w.riempi_griglia();
    w.LOAD_VALUE(1);
    w.show();
    // Five rows: two titles, the two fixture drives and the empty last row.
    ASSERT_EQ(w.Trasmis_Grid->rowCount(), 5);
    // The speed ratio 722/1444 halves air volume, quarters pressures.
    const QString atteso = QStringLiteral(
        "Belt Details 150/300 x 3 SPA\r\n"
        " Belt Type\tSPA\t\r\n"
        " Belt Number\t3\t\r\n"
        " Belt Length\t1732\tmm\r\n"
        " Centre dist.\t500\tmm\r\n"
        " Belt Speed\t11.4\tm/s\r\n"
        " Design Power\t7.15\tkW\r\n"
        " Max Allowed Power\t9.877\tkW\r\n"
        " Dynamic Shaft Load\t1235\tN\r\n"
        " Static Shaft Load\t988\tN\r\n"
        " Static Belt Tension\t457\tN\r\n"
        " Test Belt Deflection\t7.8\tmm\r\n"
        " Test Force\t25\tN\r\n"
        "\r\nMOTOR\r\n"
        " Pulley Diameter\t150\tmm\r\n"
        " Shaft Diameter\t38\tmm\r\n"
        " Conical Bush Code\t0\t\r\n"
        " Bearings Life\t30124\th\r\n"
        " Nominal Power\t7.5\tkW\r\n"
        " Nom. Motor Speed\t1450\trpm\r\n"
        " Poles Number\t4\t\r\n"
        " Frequency\t50\tHz\r\n"
        "\r\nFAN\r\n"
        " Pulley Diameter\t300\tmm\r\n"
        " Shaft Diameter\t30\tmm\r\n"
        " Conical Bush Code\t2012\t\r\n"
        " Bearings Life\t54321\th\r\n"
        " Required Power\t5.5\tkW\r\n"
        " Fan Speed\t722\trpm\r\n"
        " Fan Speed Change\t-2\trpm\r\n"
        "\r\nRequired Point\r\n"
        "Pt\t500\tPa\r\n"
        "V\t3000\tm\u00B3/h\r\n"
        "\r\nNew Working Point\r\n"
        " Static Pressure\t113\tPa\r\n"
        " Velocity Pressure\t13\tPa\r\n"
        " Total Pressure\t125\tPa\r\n"
        " Fan Power\t0.075\tkW\r\n"
        " Volume Flow\t1500\tm\u00B3/h\r\n"
        " Sound Power Level\t65\tdBA\r\n");
    // Ctrl+C with the focus in the grid; Ctrl+Shift+C and C alone copy nothing.
    w.Trasmis_Grid->setFocus();
    // The copy acts on the key's release, and only for C with Control alone. Shift added or no
    // modifier puts nothing in the clipboard.
    QTest::keyRelease(w.Trasmis_Grid, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyRelease(w.Trasmis_Grid, Qt::Key_C);
    EXPECT_TRUE(script.appunti.isEmpty());
    QTest::keyRelease(w.Trasmis_Grid, Qt::Key_C, Qt::ControlModifier);
    // script.appunti receives what the window puts in the clipboard.
    EXPECT_EQ(script.appunti, atteso);
    // The same text is built from foglio() alone, without the widgets.
    EXPECT_EQ(testo_copia_trasmissione(w.foglio()), atteso);
    // The bush code 0 shows on red; the next drive with a code on white.
    EXPECT_TRUE(w.Label2[14]->styleSheet().contains("rgb(255,0,0)"));
    // Choosing row 3 loads drive 2, whose bush code 1610 turns the label white.
    w.Trasmis_Grid->setCurrentCell(3, 0);
    EXPECT_TRUE(w.Label2[14]->styleSheet().contains("rgb(255,255,255)"));
}

TEST_F(Copia, ImperialCaptionAndUnitRules) {
    s.unita_imperiali = true;
    s.dati_input[1][1] = 3;  // in wg
    s.dati_input[0][1] = 1;  // m3/s
    s.vettore_input[7] = 0;  // duty point as static pressure
    frmTrasmiss w(s, "SPA", "Data Sheet");
    w.LOAD_VALUE(1);
    // Pulley diameters in inches, padded to a fixed width: 150 / 25.4 = 5.91 and 300 / 25.4 =
    // 11.81, with the belt count padded as " 3".
    EXPECT_EQ(w.foglio().trasmissione, "Belt Details 5.91/ 11.81 x  3 SPA");
    EXPECT_EQ(w.trasmissione->title(), w.foglio().trasmissione);
    // Belt length 1732 mm / 25.4 = 68.19, shown as 68.2 in; belt speed 11.388 m/s gives 2242
    // ft/min; nominal power 7.5 kW × 1.341 = 10.0575, shown as 10.058 hp.
    EXPECT_EQ(etichetta(w, 2), "68.2");
    EXPECT_EQ(etichetta(w, 4), "2242");
    EXPECT_EQ(etichetta(w, 16), "10.058");
    EXPECT_EQ(w.Label4[0]->text(), "Pst");
    // With the duty point as static pressure, 450 Pa / 249.089 = 1.8066 is shown as 1.81 in wg.
    EXPECT_EQ(etichetta(w, 33), QString::number(std::floor(450 / 249.089 * 100 + 0.5) / 100));
    EXPECT_EQ(w.Label3[33]->text(), "in wg");
    // Flow units follow dati_input, not the unit system: 3000 m3/h / 3600 = 0.833 m³/s, even in
    // imperial units.
    EXPECT_EQ(etichetta(w, 34), "0.833");
    EXPECT_EQ(w.Label3[34]->text(), "m\u00B3/s");
}

TEST_F(Copia, FanWithoutSoundDataShowsNoLevel) {
    // With both sound levels at zero, the new level is left blank instead of computed, while the
    // flow next to it is still shown.
    s.scheda_corrente.lwa_mandata = 0;
    s.scheda_corrente.lwa_aspirazione = 0;
    frmTrasmiss w(s, "SPA", "Data Sheet");
    w.LOAD_VALUE(1);
    EXPECT_TRUE(etichetta(w, 32).isEmpty());
    EXPECT_FALSE(etichetta(w, 31).isEmpty());
}

TEST_F(Copia, DriveSpeedThatIsNoNumberShowsNoValue) {
    // A fan speed that is NaN, infinite or absurdly large must leave no label showing "nan" or
    // "inf".
    for (const float giri : {std::nanf(""), INFINITY, 1e9f}) {
        SCOPED_TRACE(giri);
        s.soluzioni(1).giri_ventola = giri;
        frmTrasmiss w(s, "SPA", "Data Sheet");
        w.LOAD_VALUE(1);
        for (const QLabel* l : w.findChildren<QLabel*>())
            EXPECT_FALSE(l->text().contains(QRegularExpression("nan|inf", QRegularExpression::CaseInsensitiveOption)))
                << l->objectName().toStdString() << " " << l->text().toStdString();
    }
}

TEST_F(Copia, ThirtyDrivesFillThirtyRows) {
    // Every slot up to the maximum is filled from the two fixture drives, so no slot is empty.
    for (int i = 1; i <= ORV_MAX_BELT_SOLUTIONS; ++i) s.soluzioni(i) = s.soluzioni(1 + (i % 2));
    frmTrasmiss w(s, "SPA", "Data Sheet");
    w.riempi_griglia();
    // Two title rows, one row per drive and the empty last row.
    EXPECT_EQ(w.Trasmis_Grid->rowCount(), 2 + ORV_MAX_BELT_SOLUTIONS + 1);
    // The last drive row chooses the last drive, numbered ORV_MAX_BELT_SOLUTIONS.
    w.Trasmis_Grid->setCurrentCell(2 + ORV_MAX_BELT_SOLUTIONS - 1, 0);
    EXPECT_EQ(w.soluzione_scelta, ORV_MAX_BELT_SOLUTIONS);
}

TEST_F(Copia, BeltBoxesTakeWholeNumbersOnly) {
    // The lambda gives the box its name, which rejection messages quote. The box has no parent, so
    // it is deleted by hand below.
    CasellaNumerica* c = crea_casella_cinghie(kInterasse, s.testi, [] { return QStringLiteral("Centre distance"); }, nullptr);
    c->show();
    // It opens on "0", and focus selects it so that the first key typed replaces it.
    EXPECT_EQ(c->text(), "0");
    c->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(c->selectedText(), "0");  // typing replaces it
    // Only digits are taken: "12a.5-3" keeps 1, 2, 5 and 3.
    QTest::keyClicks(c, "12a.5-3");
    EXPECT_EQ(c->text(), "1253");
    QTest::keyClicks(c, "4567");
    // After six digits further keys are refused, so of "4567" only "45" is added.
    EXPECT_EQ(c->text(), "125345");  // six digits at most
    QTest::keyClick(c, Qt::Key_Backspace);
    EXPECT_EQ(c->text(), "12534");

    // The paste key over the whole text: a whole number as a paste takes it;
    // anything else is refused with a message naming the box, which keeps
    // its text (it once showed "12a" while the design used 0).
    struct Incollato {
        const char* testo;
        const char* mostrato;
        bool rifiutato;
    } incollati[] = {
        {"40 000", "40000", false}, {" 750\r\n", "750", false}, {"12a", "750", true},
        {"2.5", "750", true},       {"1234567", "750", true},     {"-5", "750", true},
    };
    for (const Incollato& p : incollati) {
        SCOPED_TRACE(p.testo);
        script.messaggi.clear();
        QGuiApplication::clipboard()->setText(QString::fromLatin1(p.testo));
        c->selectAll();
        QTest::keyClick(c, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(c->text(), QString::fromLatin1(p.mostrato));
        // The value used by the design is read from the same text that is shown, so the two can
        // never differ.
        EXPECT_EQ(valore_intero_cinghie(c->text()), QString::fromLatin1(p.mostrato).toDouble());
        if (!p.rifiutato) {
            EXPECT_TRUE(script.messaggi.isEmpty());
            continue;
        }
        ASSERT_EQ(script.messaggi.size(), 1);
        // One message per refusal, naming the box and quoting the pasted text in curly quotes.
        EXPECT_TRUE(script.messaggi[0].testo.contains(QStringLiteral("Centre distance: \u201c") +
                                                      QString::fromLatin1(p.testo) + QStringLiteral("\u201d")))
            << script.messaggi[0].testo.toStdString();
    }
    delete c;

    QComboBox tipo, poli, freq;
    // The belt lists start on SPA, 4 poles and 50 Hz, with four belt types.
    prepara_liste_cinghie(&tipo, &poli, &freq);
    EXPECT_EQ(tipo.currentText(), "SPA");
    EXPECT_EQ(poli.currentText(), "4");
    EXPECT_EQ(freq.currentText(), "50");
    EXPECT_EQ(tipo.count(), 4);
}

// Undo and Redo, by the keys or from the box's menu, bring back what a belt
// or motor box showed before, without a message; a paste that the box
// cleaned is one step of its history.
TEST_F(Copia, UndoAndRedoInTheBeltAndMotorBoxes) {
    frmCustom motore(s);
    std::unique_ptr<CasellaNumerica> cinghia(
        crea_casella_cinghie(kInterasse, s.testi, [] { return QStringLiteral("Centre distance"); }, nullptr));
    struct Casella {
        const char* nome;
        CasellaNumerica* casella;
        const char* mostrato;  // as the program shows it
    };
    // The motor box takes decimals where the belt box takes whole numbers, so both kinds of box
    // are checked.
    const Casella caselle[] = {
        {"the centre distance", cinghia.get(), "500"},
        {"the motor's speed", motore.MaskEdBox1[0], "1450.125"},
    };
    struct Caso {
        const char* messo;
        bool incollato;
        const char* mostrato;
    };
    // A typed entry and a paste that the box cleaned ("40 000" to "40000") are each one step of
    // the history.
    const Caso casi[] = {{"750", false, "750"}, {"40 000", true, "40000"}};
    // Each way of giving Undo and Redo runs over both boxes and both entries.
    for (const fixture::StradaComando& strada : fixture::strade_annulla()) {
        for (const Casella& b : caselle) {
            for (const Caso& c : casi) {
                SCOPED_TRACE(std::string(strada.nome) + ", " + b.nome + ": " + c.messo);
                CasellaNumerica* e = b.casella;
                // setText sets the text that Undo must return to, and selectAll makes the entry
                // replace it whole.
                e->setText(QString::fromLatin1(b.mostrato));
                e->selectAll();
                script.messaggi.clear();
                if (c.incollato) {
                    QGuiApplication::clipboard()->setText(QString::fromLatin1(c.messo));
                    fixture::comando_da_tasti(e, QKeySequence::Paste);
                } else {
                    QTest::keyClicks(e, QString::fromLatin1(c.messo));
                }
                QApplication::processEvents();
                ASSERT_EQ(e->text(), QString::fromLatin1(c.mostrato));
                strada.annulla(e);
                EXPECT_EQ(e->text(), QString::fromLatin1(b.mostrato));
                strada.ripeti(e);
                EXPECT_EQ(e->text(), QString::fromLatin1(c.mostrato));
                // A second Undo after Redo shows that the history still alternates between the two
                // texts.
                strada.annulla(e);
                EXPECT_EQ(e->text(), QString::fromLatin1(b.mostrato));
                QApplication::processEvents();
                // Any message raised along the way fails the case.
                for (const auto& m : script.messaggi) ADD_FAILURE() << m.testo.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace soffil
