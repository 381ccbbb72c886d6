// The data sheet opened from a selection result on the demo archive: the
// working point against the library's record in each unit system, the limits
// in red, the warnings before the window shows, quotients by zero and a fan
// whose archive record cannot be found.
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "FinestreCollegate.h"
#include "Numeri.h"
#include "Registrazione.h"
#include "SchedaFixture.h"
#include "ValoriScheda.h"
#include "GraficoBox.h"
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using fixture::testo;
using soffil::FanRecord;

// Counts the characters after the first '.', or 0 when there is none. For example, "12.345" has p
// = 2 and size 6, giving 3. A value written with a comma or an exponent counts as 0 decimals.
int decimali(const QString& t) {
    const qsizetype p = t.indexOf(QLatin1Char('.'));
    return p < 0 ? 0 : static_cast<int>(t.size() - p - 1);
}

// A shown value: a number with at most d decimals, within the rounding of the expected one.
void vicino(const QString& t, double atteso, int d, const char* cosa) {
    SCOPED_TRACE(cosa);
    bool ok = false;
    const double v = t.toDouble(&ok);
    ASSERT_TRUE(ok) << t.toStdString();
    // Fewer decimals than d also pass, so a value shown as "500" meets a limit of 1 decimal.
    EXPECT_LE(decimali(t), d) << t.toStdString();
    // The tolerance is half a unit of the last allowed decimal, plus 1e-9 for binary error. With d
    // = 1 and 87.34 expected, any shown value from 87.29 to 87.39 passes, so the window's own
    // rounding is accepted.
    EXPECT_NEAR(v, atteso, 0.5 * std::pow(10.0, -d) + 1e-9) << t.toStdString();
}

using Scheda = fixture::Scheda;

TEST_F(Scheda, MetricWorkingPointFromATotalPressureSelection) {
    seleziona(fixture::kSerieDemo, 3000, 500);
    const int i = risultato("CBR", "S");
    ASSERT_GE(i, 0);
    // A copy of the selected record, taken before the window opens, gives the values the sheet is
    // checked against.
    const FanRecord r = s.risultati[static_cast<std::size_t>(i)];
    auto w = apri(i);
    const auto& v = w->Label2;
    EXPECT_EQ(w->windowTitle(), "FAN TYPE - " + r.nome);
    // Fan names in the results are 18 characters long, and the window title and row 0 show them
    // with their padding.
    EXPECT_EQ(r.nome.size(), 18);
    EXPECT_EQ(testo(v, 0), r.nome);
    vicino(testo(v, 18), r.rendimento * 100.0, 1, "total efficiency");
    // Static efficiency is total efficiency scaled by static over total pressure. For example, 70
    // % total with 400 of 500 Pa static gives 56.0 %.
    vicino(testo(v, 1), r.rendimento * 100.0 * r.pressione_statica / r.pressione_totale, 1, "static efficiency");
    vicino(testo(v, 2), r.pressione_statica, 0, "static pressure");
    vicino(testo(v, 3), r.pressione_dinamica, 0, "dynamic pressure");
    // Total pressure is checked against the requested 500 Pa, not against a record field.
    vicino(testo(v, 4), 500, 0, "total pressure");
    vicino(testo(v, 5), r.potenza, 3, "shaft power");
    vicino(testo(v, 6), r.potenza_motore, 3, "motor power");
    vicino(testo(v, 7), 3000, 0, "air volume");
    vicino(testo(v, 8), r.velocita_uscita, 1, "outlet velocity");
    vicino(testo(v, 9), r.giri, 0, "speed");
    // Specific fan power is shaft power over the volume in m³/s, divided by 0.85. For example, 1.2
    // kW at 3000 m³/h (0.8333 m³/s) gives 1.2 / 0.8333 / 0.85 ≈ 1.694. The same 0.85 is restored
    // as rendimento_motore in the zero-quotient test.
    vicino(testo(v, 19), r.potenza / (3000 / 3600.0) / 0.85, 3, "specific fan power");
    // Limits unrounded in metric units.
    EXPECT_EQ(testo(v, 11).toFloat(), r.potenza_max);
    EXPECT_EQ(testo(v, 12).toFloat(), r.giri_max_ammessi);
    EXPECT_EQ(testo(v, 13).toFloat(), r.temperatura_min);
    EXPECT_EQ(testo(v, 14).toFloat(), r.temperatura_max);

    // Label3 has its own index numbering, which does not match Label2's. The volume unit sits at
    // Label3[6], while the volume value is Label2[7].
    const std::pair<int, QString> unita[] = {{0, " %"},   {1, "Pa"},   {2, "Pa"},  {3, "Pa"},  {4, "kW"},
                                             {5, "kW"},   {6, "m³/h"}, {7, "m/s"}, {8, "rpm"}, {9, "kW"},
                                             {10, "rpm"}, {11, "°C"},  {12, "°C"}, {16, " %"}, {17, "kW/(m³/s)"}};
    for (const auto& [k, nome] : unita) EXPECT_EQ(w->Label3[static_cast<std::size_t>(k)]->text(), nome) << k;
    EXPECT_EQ(w->Label1[10]->text(), " Total EFFICIENCY");
    EXPECT_EQ(w->Label1[20]->text(), "Specific Fan Power");
    EXPECT_EQ(w->Frame3->title(), "Working Point Data");
    EXPECT_EQ(w->Frame4->title(), "Operational Limits");
    // A working point with no out-of-range status raises no message box. If one did appear, its
    // first text is printed.
    EXPECT_TRUE(script.messaggi.isEmpty()) << script.messaggi.value(0).testo.toStdString();
    // The chart is drawn, with its mode from the saved options.
    EXPECT_TRUE(w->GBilog->disegnato());
    EXPECT_EQ(w->C_cambia->text(), "Linear");
    EXPECT_EQ(w->C_Press->text(), "St. Press.");
}

TEST_F(Scheda, ImperialAndOtherUnitsFromAStaticPressureSelection) {
    seleziona(fixture::kSerieDemo, 3000, 400, false);
    const int i = risultato("CBR", "S");
    ASSERT_GE(i, 0);
    const FanRecord r = s.risultati[static_cast<std::size_t>(i)];
    EXPECT_NEAR(r.pressione_statica, 400, 0.5);

    unita(1, 3, 1, true);  // m3/s, in wg, degF, imperial powers and velocity
    {
        auto w = apri(i);
        const auto& v = w->Label2;
        // 249.089 Pa make one inch of water, so 400 Pa is about 1.606 and shows as 1.61.
        vicino(testo(v, 2), 400 / 249.089, 2, "static pressure in wg");
        vicino(testo(v, 4), r.pressione_totale / 249.089, 2, "total pressure in wg");
        // 1.341 hp per kW.
        vicino(testo(v, 5), r.potenza * 1.341, 3, "shaft power hp");
        vicino(testo(v, 7), 3000 / 3600.0, 3, "air volume m3/s");
        // 196.85 fpm per m/s, so 10 m/s shows as 1969 with no decimals.
        vicino(testo(v, 8), r.velocita_uscita * 196.85, 0, "velocity fpm");
        vicino(testo(v, 11), r.potenza_max * 1.341, 1, "power limit hp");
        // Temperature limits in degF are cut down to the whole degree below.
        EXPECT_EQ(testo(v, 13).toDouble(), std::floor(r.temperatura_min * 1.8 + 32));
        EXPECT_EQ(testo(v, 14).toDouble(), std::floor(r.temperatura_max * 1.8 + 32));
        const std::pair<int, QString> nomi[] = {{1, "in wg"}, {4, "hp"}, {5, "hp"},  {6, "m³/s"},
                                                {7, "fpm"},   {9, "hp"}, {11, "°F"}, {17, "kW/(m³/s)"}};
        for (const auto& [k, nome] : nomi) EXPECT_EQ(w->Label3[static_cast<std::size_t>(k)]->text(), nome) << k;
        // The belt-input length unit follows the unit system: "mm" in metric (see
        // BeltInputDefaultsAndCommands) and "in" here.
        EXPECT_EQ(w->Label6[2]->text(), "in");
    }
    // Each block opens a new window after the units change, so the values and names are read under
    // the new unit set.
    unita(2, 2, 0, false);  // l/s, mm wg
    {
        auto w = apri(i);
        // 3.6 converts m³/h to l/s, so 3000 becomes 833.
        vicino(testo(w->Label2, 7), 3000 / 3.6, 0, "air volume l/s");
        // 9.80665 Pa per mm of water, so 400 Pa becomes 40.8 and shows as 41.
        vicino(testo(w->Label2, 2), 400 / 9.80665, 0, "static pressure mm wg");
    }
    unita(3, 1, 0, false);  // cfm, N/m2
    {
        auto w = apri(i);
        // 3000 m³/h divided by 1.6990107955 m³/h per cfm is about 1765.8, shown as 1766.
        vicino(testo(w->Label2, 7), 3000 / 1.6990107955, 0, "air volume cfm");
        // N/m² equals Pa, so the number is unchanged and only the unit name differs.
        vicino(testo(w->Label2, 2), 400, 0, "static pressure N/m2");
        EXPECT_EQ(w->Label3[1]->text(), "N/m²");
    }
}

// A real fan of the demo with its limits and state set by the case.
struct CasoLimiti {
    const char* nome;
    const char* stato;
    // Replace the record's motor power, power limit, speed, speed limit and temperature range. In
    // each case, power and speed are compared against their limits, and the air temperature
    // against t_min and t_max.
    float potenza_motore, potenza_max, giri, giri_max, t_min, t_max;
    double aria;  // in the temperature unit below
    // 0 means the air temperature is in °C and 1 means °F, as the 68 F and 150 F cases show.
    int unita_temperatura;
    // The expected red state of Label2[11] to [14], in the order power, speed, lowest and highest
    // temperature.
    std::array<bool, 4> rossi;
};

TEST_F(Scheda, LimitsAreRedExactlyWhenExceeded) {
    seleziona(fixture::kSerieDemo, 3000, 500);
    const int i = risultato("CBR", "S");
    ASSERT_GE(i, 0);
    const FanRecord base = s.risultati[static_cast<std::size_t>(i)];
    // Equal values stay black (motor power 1.5 against 1.5, air 20 within 20–20), so a limit is
    // red only when strictly exceeded. 68 °F is 20 °C, under 60. 150 °F is about 65.6 °C, over 60.
    // With a blank status nothing is red, even when every value is beyond its limit.
    const CasoLimiti casi[] = {
        {"motor power above", "OUT OF LIMIT", 2.0f, 1.5f, 1000, 1650, -10, 40, 20, 0, {true, false, false, false}},
        {"motor power equal", "OUT OF LIMIT", 1.5f, 1.5f, 1650, 1650, 20, 20, 20, 0, {false, false, false, false}},
        {"speed above", "OUT OF LIMIT", 1.0f, 1.5f, 1651, 1650, -10, 40, 20, 0, {false, true, false, false}},
        {"air below", "OUT OF LIMIT", 1.0f, 1.5f, 1000, 1650, 25, 40, 20, 0, {false, false, true, false}},
        {"air above", "OUT OF LIMIT", 1.0f, 1.5f, 1000, 1650, -10, 60, 70, 0, {false, false, false, true}},
        {"68 F under 60 C", "OUT OF LIMIT", 1.0f, 1.5f, 1000, 1650, -10, 60, 68, 1, {false, false, false, false}},
        {"150 F above 60 C", "OUT OF LIMIT", 1.0f, 1.5f, 1000, 1650, -10, 60, 150, 1, {false, false, false, true}},
        {"within the status", "            ", 9.0f, 1.5f, 9000, 1650, 50, 10, 20, 0, {false, false, false, false}},
    };
    for (const CasoLimiti& c : casi) {
        SCOPED_TRACE(c.nome);
        FanRecord r = base;
        r.stato = QString::fromLatin1(c.stato);
        r.potenza_motore = c.potenza_motore;
        r.potenza_max = c.potenza_max;
        r.giri = c.giri;
        r.giri_max_ammessi = c.giri_max;
        r.temperatura_min = c.t_min;
        r.temperatura_max = c.t_max;
        // The case replaces slot 0 and opens index 0, so the test does not depend on which fan was
        // first.
        s.risultati[0] = r;
        s.dati_input[2][0] = c.aria;
        s.dati_input[2][1] = c.unita_temperatura;
        auto w = apri(0);
        const bool fuori = QString::fromLatin1(c.stato) == "OUT OF LIMIT";
        // The 12-character status "OUT OF LIMIT" is shown as the mark "OUT OF LIMITS". Any other
        // status leaves the mark empty.
        EXPECT_EQ(w->Label2[10]->text(), fuori ? "OUT OF LIMITS" : "");
        for (int j = 0; j < 4; ++j) {
            QLabel* l = w->Label2[static_cast<std::size_t>(11 + j)];
            const bool rosso = c.rossi[static_cast<std::size_t>(j)];
            EXPECT_EQ(w->dati().limite_superato[static_cast<std::size_t>(j)], rosso) << j;
            EXPECT_EQ(l->font().bold(), rosso) << j;
            // A limit is drawn red, exactly (255, 0, 0), and bold. Otherwise it is black and not
            // bold.
            EXPECT_EQ(l->palette().color(QPalette::WindowText), rosso ? QColor(255, 0, 0) : QColor(Qt::black)) << j;
        }
    }
}

TEST_F(Scheda, WarningsBeforeTheWindowShows) {
    seleziona(fixture::kSerieDemo, 3000, 500);
    const int i = risultato("CBR", "S");
    ASSERT_GE(i, 0);
    struct Caso {
        const char* stato;
        int messaggio;  // testi_messaggi index, 0 none
        QString titolo;
        int segnali;
        int flag_calcolo;
    };
    // Status strings are padded to 12 characters. Only "OUT OF LIMIT" sends two signals and sets
    // flag_calcolo to 1. The too-left and too-right warnings share one title.
    const Caso casi[] = {
        {"TOO LEFT    ", 7, "WARNING!", 0, 0},
        {"TOO RIGHT   ", 8, "WARNING!", 0, 0},
        {"OUT OF LIMIT", 9, "WARNING! OUT OF LIMITS", 2, 1},
        {"            ", 0, "", 0, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.stato);
        script.messaggi.clear();
        script.segnali = 0;
        // 77 is a value the window would not write itself, so the check sees the 0 or 1 that
        // opening the window stores.
        s.flag_calcolo = 77;
        // Copying the selected fan into slot 0 lets only its status change between cases.
        s.risultati[0] = s.risultati[static_cast<std::size_t>(i)];
        s.risultati[0].stato = QString::fromLatin1(c.stato);
        auto w = apri(0);
        if (c.messaggio == 0) {
            EXPECT_TRUE(script.messaggi.isEmpty());
        } else {
            ASSERT_EQ(script.messaggi.size(), 1);
            // The message text is taken from testi_messaggi at index 7, 8 or 9, and it is offered
            // with an Ok button only.
            EXPECT_EQ(script.messaggi[0].testo, s.testi.testi_messaggi[c.messaggio]);
            EXPECT_EQ(script.messaggi[0].titolo, c.titolo);
            EXPECT_EQ(script.messaggi[0].pulsanti, soffil::Servizi::Pulsanti::Ok);
        }
        EXPECT_EQ(script.segnali, c.segnali);
        EXPECT_EQ(s.flag_calcolo, c.flag_calcolo);
        // Too far left or right is no limit: the mark stays empty.
        EXPECT_EQ(w->Label2[10]->text().isEmpty(), c.messaggio != 9);
    }
}

TEST_F(Scheda, OutOfLimitsMarkPlacedByLanguage) {
    seleziona(fixture::kSerieDemo, 3000, 500);
    s.risultati[0] = s.risultati[static_cast<std::size_t>(risultato("CBR", "S"))];
    s.risultati[0].stato = QStringLiteral("OUT OF LIMIT");
    lingua(1);
    auto tedesco = apri(0);
    lingua(2);
    auto inglese = apri(0);
    // The longer German mark starts further left and is wider than the English one.
    EXPECT_LT(tedesco->Label2[10]->x(), inglese->Label2[10]->x());
    EXPECT_GT(tedesco->Label2[10]->width(), inglese->Label2[10]->width());
    EXPECT_EQ(tedesco->Label2[10]->text(), "AUSSERHALB DER GRENZEN") << tedesco->Label2[10]->text().toStdString();
    // In every language the mark shows whole, above the limits' rows and
    // clear of them (the German mark, the widest, was cut by the first row).
    for (int l = 1; l <= 5; ++l) {
        SCOPED_TRACE(l);
        lingua(l);
        auto w = apri(0);
        const QLabel* mark = w->Label2[10];
        ASSERT_FALSE(mark->text().isEmpty());
        // Both the text's advance and its line height must fit inside the label.
        EXPECT_LE(mark->fontMetrics().horizontalAdvance(mark->text()), mark->width());
        EXPECT_LE(mark->fontMetrics().height(), mark->height());
        for (int j = 11; j <= 14; ++j) {
            // The mark must not overlap the name or the value of any limit row, 11 to 14.
            EXPECT_FALSE(mark->geometry().intersects(w->Label1[static_cast<std::size_t>(j)]->geometry())) << j;
            EXPECT_FALSE(mark->geometry().intersects(w->Label2[static_cast<std::size_t>(j)]->geometry())) << j;
        }
    }
}

TEST_F(Scheda, FegRowShowsTheArchiveValueOnlyWhenThereIsOne) {
    seleziona(fixture::kSerieDemo, 3000, 500);
    int con = 0, senza = 0;
    // The loop runs over every result, up to and including ultimo_risultato.
    for (int i = 0; i <= s.ultimo_risultato; ++i) {
        SCOPED_TRACE(s.risultati[static_cast<std::size_t>(i)].nome.toStdString());
        auto w = apri(i);
        // The record the window read for this fan.
        const float feg = s.record_dat.parametri_archivio[75];
        // The record name is 18 raw bytes. Matching it, trimmed, against the result's name shows
        // that the record read belongs to this fan.
        ASSERT_EQ(QByteArray(s.record_dat.nome, 18).trimmed(), s.risultati[static_cast<std::size_t>(i)].nome.toLatin1().trimmed());
        // The row shows only for a value strictly above zero. Zero, negative and NaN values all
        // hide it, because NaN > 0 is false.
        EXPECT_EQ(w->Label4[0]->isHidden(), !(feg > 0));
        EXPECT_EQ(w->Label4[1]->isHidden(), !(feg > 0));
        EXPECT_EQ(w->dati().feg_visibile, feg > 0);
        if (feg > 0) {
            ++con;
            EXPECT_EQ(w->Label4[0]->text(), s.testi.testi_scheda[71]);
            EXPECT_EQ(w->Label4[1]->text().toFloat(), feg);
        } else {
            ++senza;
            EXPECT_TRUE(w->dati().feg_valore.isEmpty());
        }
    }
    // The demo must contain fans with and without the value, so both branches run.
    EXPECT_GT(con, 0);
    EXPECT_GT(senza, 0);
}

// Every command and name of the data sheet shows whole in each language,
// the narrow More Info button too (on two lines where one is too long).
TEST_F(Scheda, CaptionsAndNamesFitInEveryLanguage) {
    seleziona(fixture::kSerieDemo, 3000, 500);
    int certificato = -1;  // CBR 500 S carries the seal
    for (int i = 0; i <= s.ultimo_risultato; ++i)
        if (s.risultati[static_cast<std::size_t>(i)].nome.trimmed() == QLatin1String("CBR 500 S")) certificato = i;
    ASSERT_GE(certificato, 0);
    for (int n = 1; n <= 5; ++n) {
        lingua(n);
        auto w = apri(certificato);
        // This fan's More Info button must be shown, so the button check below covers it.
        ASSERT_FALSE(w->C_info->isHidden());
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            if (b->isHidden() || b->text().isEmpty()) continue;
            const QFontMetrics m(b->font());
            // Each line of a caption must fit within the button width less 6 px.
            for (const QString& riga : b->text().split(QLatin1Char('\n')))
                EXPECT_LE(m.horizontalAdvance(riga), b->width() - 6)
                    << n << " " << b->objectName().toStdString() << " " << riga.toStdString();
            // The height needed is one line height per line, that is the number of '\n' plus one.
            // For example, a two-line caption needs twice the font height.
            EXPECT_LE(m.height() * b->text().count(QLatin1Char('\n')) + m.height(), b->height())
                << n << " " << b->objectName().toStdString();
        }
        // The names of the working point and of the belt-drive input, whole.
        std::vector<QLabel*> nomi(w->Label1.begin(), w->Label1.end());
        nomi.insert(nomi.end(), w->Label5.begin(), w->Label5.end());
        for (QLabel* l : nomi) {
            if (!l || l->isHidden() || l->text().isEmpty()) continue;
            // The text must fit inside the label less its frame on both sides and 4 px more.
            EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width() - 2 * l->frameWidth() - 4)
                << n << " " << l->text().toStdString();
        }
    }
}

TEST_F(Scheda, QuotientsByZeroAndValuesThatAreNoNumberShowEmpty) {
    seleziona(fixture::kSerieDemo, 3000, 500);
    const FanRecord base = s.risultati[static_cast<std::size_t>(risultato("CBR", "S"))];
    struct Caso {
        const char* nome;
        std::function<void(FanRecord&, soffil::Stato&)> prepara;
        std::vector<int> vuoti;  // Label2 indexes shown empty
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A zero total pressure empties static efficiency (row 1). A zero volume or zero motor
    // efficiency empties specific fan power (row 19). A NaN power empties both power and row 19.
    // An infinite speed limit empties row 12.
    const Caso casi[] = {
        {"no total pressure", [](FanRecord& r, soffil::Stato&) { r.pressione_totale = 0; }, {1}},
        {"no air volume", [](FanRecord& r, soffil::Stato&) { r.portata = 0; }, {19}},
        {"no motor efficiency", [](FanRecord&, soffil::Stato& st) { st.rendimento_motore = 0; }, {19}},
        {"power not a number", [nan](FanRecord& r, soffil::Stato&) { r.potenza = nan; }, {5, 19}},
        {"infinite speed limit", [inf](FanRecord& r, soffil::Stato&) { r.giri_max_ammessi = inf; }, {12}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Restoring the motor efficiency before each case undoes the case that sets it to 0 on the
        // shared state.
        s.rendimento_motore = 0.85f;
        FanRecord r = base;
        c.prepara(r, s);
        s.risultati[0] = r;
        auto w = apri(0);
        for (int k : c.vuoti) EXPECT_EQ(testo(w->Label2, k), "") << k;
        // No label anywhere in the window may show "inf" or "nan", in any letter case.
        for (QLabel* l : w->findChildren<QLabel*>())
            EXPECT_FALSE(l->text().contains(QRegularExpression("inf|nan", QRegularExpression::CaseInsensitiveOption)))
                << l->objectName().toStdString() << " " << l->text().toStdString();
        const QString copia = soffil::testo_copia(w->dati());
        EXPECT_FALSE(copia.contains("inf") || copia.contains("nan"));
    }
}

TEST_F(Scheda, AFailedArchiveLookupShowsNothingOfAnotherFan) {
    seleziona(fixture::kSerieDemo, 3000, 500);
    const FanRecord base = s.risultati[static_cast<std::size_t>(risultato("CBR", "S"))];
    // One name whose series is not in the archive and one with an unknown size. Both are 18
    // characters long, like real names.
    for (const char* nome : {"ZZZ 400 Q         ", "CBR 999 S         "}) {
        SCOPED_TRACE(nome);
        // What the previous fan left: its archive record and its spectra.
        s.record_dat.parametri_archivio[75] = 3.5f;
        s.record_dat.parametri_archivio[73] = 3;
        s.rumore_mand_est.fill(90);
        s.rumore_asp_est.fill(90);
        s.codice_amca_scheda = 3;
        script.messaggi.clear();
        FanRecord r = base;
        r.nome = QString::fromLatin1(nome);
        // A record number of 0 is set for the unknown fan.
        r.n_record = 0;
        s.risultati[0] = r;
        auto w = apri(0);
        EXPECT_FALSE(w->dati().feg_visibile);
        EXPECT_TRUE(w->Label4[0]->isHidden());
        EXPECT_TRUE(w->Label4[1]->isHidden());
        EXPECT_EQ(w->flag, 0);
        EXPECT_EQ(s.codice_amca_scheda, 0);
        EXPECT_EQ(w->dati().sigillo, -1);
        EXPECT_TRUE(w->Testo->toPlainText().isEmpty());
        EXPECT_FALSE(w->GBilog->disegnato());
        // The sound call reported its failure; no row shows the previous fan's levels.
        ASSERT_EQ(script.messaggi.size(), 1);
        // The single failure message starts with the fan's name and " - ".
        EXPECT_TRUE(script.messaggi[0].testo.startsWith(QString::fromLatin1(nome) + " - "));
        for (const auto& riga : w->dati().rumore) {
            EXPECT_TRUE(riga.lineare.isEmpty());
            EXPECT_TRUE(riga.nome.isEmpty());
        }
        // Rows 15 to 17 and 20 to 24 must be empty, not left over from the previous fan.
        for (int k : {15, 16, 17, 20, 21, 22, 23, 24}) EXPECT_EQ(testo(w->Label2, k), "") << k;
    }
}

TEST_F(Scheda, BeltInputDefaultsAndCommands) {
    seleziona(fixture::kSerieDemo, 3000, 500);
    auto w = apri(risultato("CBR", "S"));
    // Default belt input: SPA belts, a 4-pole 50 Hz motor, and 40000, 50 and 0 in the three boxes.
    EXPECT_EQ(w->Tipo_cingh->currentText(), "SPA");
    EXPECT_EQ(w->Poli_mot->currentText(), "4");
    EXPECT_EQ(w->Freq_mot->currentText(), "50");
    EXPECT_EQ(w->Trasm_in[0]->text(), "40000");
    EXPECT_EQ(w->Trasm_in[1]->text(), "50");
    EXPECT_EQ(w->Trasm_in[2]->text(), "0");
    EXPECT_EQ(w->Label6[2]->text(), "mm");
    for (QPushButton* b : {w->C_curve, w->C_DIsegno, w->Standard, w->Custom, w->C_info, w->C_stampa})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // Only digits reach the belt-input boxes.
    w->Trasm_in[0]->clear();
    for (const QString& t : {QString("1"), QString("a"), QString("."), QString("2")}) {
        // The key event carries only text, with key 0. Typing "1a.2" must leave "12", since
        // letters and the point are rejected.
        QKeyEvent premuto(QEvent::KeyPress, 0, Qt::NoModifier, t);
        QCoreApplication::sendEvent(w->Trasm_in[0], &premuto);
    }
    EXPECT_EQ(w->Trasm_in[0]->text(), "12");

    // Exit forgets the custom motor data.
    s.vettore_cinghie.fill(7);
    w->C_Esci->click();
    // Exit zeroes entries 8 to 16 and leaves the other entries at 7.
    for (int k = 0; k < 24; ++k)
        EXPECT_EQ(s.vettore_cinghie[static_cast<std::size_t>(k)], k >= 8 && k <= 16 ? 0 : 7) << k;
}

TEST_F(Scheda, ChartSwitchesAndAPickedDutyPoint) {
    seleziona(fixture::kSerieDemo, 3000, 500);
    const int i = risultato("CBR", "S");
    auto w = apri(i);
    // The button names the mode a click switches to. After one click the chart is linear (bilog
    // false) and the caption reads "Bilog.".
    w->C_cambia_Click();
    EXPECT_EQ(w->C_cambia->text(), "Bilog.");
    EXPECT_FALSE(w->dati().bilog);
    w->C_Press_Click();
    EXPECT_EQ(w->C_Press->text(), "Tot. Press.");
    EXPECT_TRUE(w->GBilog->disegnato());
    // Two more clicks restore the start. The saved chart options then hold bilog as true again.
    w->C_cambia_Click();
    w->C_Press_Click();
    EXPECT_EQ(w->C_cambia->text(), "Linear");
    EXPECT_EQ(w->C_Press->text(), "St. Press.");
    EXPECT_TRUE(s.opzioni_grafico.bilog);

    // A pick on the total-pressure chart recomputes the fan there; the selection keeps its point.
    w->scegli_punto(3300, 520);
    vicino(testo(w->Label2, 7), 3300, 0, "picked air volume");
    vicino(testo(w->Label2, 4), 520, 0, "picked total pressure");
    EXPECT_NEAR(s.risultati[static_cast<std::size_t>(i)].portata, 3000, 1);
    // A point the library refuses brings back the selection's duty point.
    w->scegli_punto(-5, 520);
    vicino(testo(w->Label2, 7), 3000, 0, "selection air volume");
}

TEST(Certificazione, CodesConvertWithoutOverflow) {
    // Halves round to the even integer (2.5 to 2, 3.5 to 4). NaN, infinities, 1e10, −1e10 and
    // 40000 all give 0.
    const std::pair<double, int> casi[] = {{3, 3},        {2.5, 2},   {3.5, 4},   {-4, -4},          {0.4, 0},
                                           {1e10, 0},     {-1e10, 0}, {40000, 0}, {std::nan(""), 0}, {INFINITY, 0},
                                           {-INFINITY, 0}};
    for (const auto& [codice, atteso] : casi) EXPECT_EQ(soffil::codice_certificazione(codice), atteso) << codice;
    // INT32_MAX fits exactly. 2^31 is one past the range and gives an empty optional. 1450.5
    // becomes 1450.
    EXPECT_EQ(soffil::intero_pari(2147483647.0, INT32_MIN, INT32_MAX), 2147483647);
    EXPECT_FALSE(soffil::intero_pari(2147483648.0, INT32_MIN, INT32_MAX).has_value());
    EXPECT_EQ(soffil::intero_pari(1450.5, 0, 32767), 1450);
}

}  // namespace

namespace {

TEST_F(Scheda, TheSelectionOpensTheDataSheetThroughItsSlot) {
    soffil::registra_finestre_scheda();
    ASSERT_TRUE(soffil::finestre_collegate().scheda);
    seleziona(fixture::kSerieDemo, 3000, 500);
    const int i = risultato("DDM", "S");
    QString titolo;
    // The modal hook receives the dialog in place of showing it. It checks that the dialog is the
    // data sheet, records its title, and returns 0.
    script.rispostaModale = [&](QDialog* d) {
        titolo = d->windowTitle();
        EXPECT_TRUE(qobject_cast<soffil::frmSoffil*>(d));
        return 0;
    };
    soffil::finestre_collegate().scheda(s, i);
    // Opening through the slot also sets risultato_corrente to the index passed in.
    EXPECT_EQ(s.risultato_corrente, i);
    EXPECT_EQ(titolo, "FAN TYPE - " + s.risultati[static_cast<std::size_t>(i)].nome);
}

}  // namespace
