// The performance-curve chart of one fan: pressures, power, efficiency and
// sound against air volume from the fan's 20 curve points, with the system
// parabola and the duty point, on five axes.
//
// What the chart reads of the program's shared state (unit choices, unit
// names, texts) comes in through IngressiCurve; the window fills it.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "Canvas.h"
#include "orvesta.h"

namespace charts {

constexpr int kPuntiCurva = 20;
using PuntiCurva = std::array<PuntoCurva, kPuntiCurva>;  // punti_curva(1 To 20) at 0..19

// Quantities of one curve point in display units, as the chart keeps them.
enum QuantitaCurva : int {
    kCurvaTotale = 0,
    kCurvaStatica = 1,
    kCurvaDinamica = 2,
    kCurvaPotenza = 3,
    kCurvaRendimento = 4,
    kCurvaRumore = 5
};
using ValoriCurva = std::array<std::array<double, 6>, kPuntiCurva>;

struct IngressiCurve {
    double fattore_portata = 1.0;    // conversioni(0, 0, dati_input(0, 1)): m3/h to display
    double fattore_pressione = 1.0;  // conversioni(1, 0, dati_input(1, 1)): Pa to display
    bool unita_imperiali = false;    // power in hp
    double fattore_hp = 1.341;       // fattori_imperiali(3), kW to hp
    double fattore_ft_min = 196.85;  // fattori_imperiali(12), m/s to ft/min
    QString nome_portata = QStringLiteral("m³/h");  // nomi_portata(dati_input(0, 1))
    QString nome_pressione = QStringLiteral("Pa");  // nomi_pressione(dati_input(1, 1))
    QString nome_kw = QStringLiteral("kW");
    // testi_curve(0..5): air volume, static, dynamic and total pressure,
    // power, efficiency.
    std::array<QString, 6> testi_curve{QStringLiteral("A.Vol."), QStringLiteral("P.Stat"),
                                       QStringLiteral("P.Dyn"),  QStringLiteral("P.Tot"),
                                       QStringLiteral("Power"),  QStringLiteral("Effic.")};
    QString titolo_rumore = QStringLiteral("LwiA");  // heading of the curves table's sound column
    QChar separatore = QLatin1Char('.');             // the user's decimal separator, for the axis labels
};

// The record's duty point in display units: 0 efficiency, 1 power, 2 dynamic
// pressure, 3 outlet velocity, 4 total pressure, 5 speed, 6 sound level
// (outlet, else inlet), 7 motor power, 8 static pressure, 9 air volume.
std::array<double, 10> valori_punto(const FanRecord& rec, const IngressiCurve& ingressi);

// Range of the first n values: the minimum starts at the last of them, the
// maximum at 0 (so negative values give a maximum of 0). Nothing to range
// (n < 1): both 0.
void min_max(const double* valori, int n, double& minimo, double& massimo);
void min_max_riga(const ValoriCurva& valori, int n, int quantita, double& minimo, double& massimo);

// A rounded scale of exactly n intervals covering minimo..massimo. Sets
// codice only on failure (1 no range, 2 no interval, 3 no step fits), and
// then top, start and step to the code's value.
void scala_assi(double massimo, double minimo, int16_t n, double& cima, double& inizio, double& passo,
                int16_t& codice);

// A rounded step that divides 0..massimo into about n intervals; the top
// always lies above massimo. Without a positive maximum or count: one
// interval of 1.
void passo_assi(double massimo, int16_t n, int16_t& conteggio, double& passo, double& cima);

// The scales of one chart, in display units.
struct ScaleCurve {
    int16_t q_conteggio = 0;
    double q_passo = 0, q_cima = 0;
    int16_t p_conteggio = 0;
    double p_passo = 0, p_cima = 0;
    bool con_potenza = false;  // false: the power series gives no scale height
    double pw_cima = 0, pw_inizio = 0, pw_passo = 0;
    bool con_rendimento = false;
    int16_t n_rendimento = 0;
    double e_cima = 0, e_inizio = 0, e_passo = 0;
    bool con_rumore = false;  // false: no sound data
    int16_t n_rumore = 0;
    double n_cima = 0, n_inizio = 0, n_passo = 0;
};

// The points the curve export wrote: the rows before the first that it left
// as the caller cleared it (all zero). Only they are points of the fan.
int punti_scritti(const PuntiCurva& punti);

// The values of the 20 points in display units, and the scales that the
// first n of them give.
ValoriCurva valori_curve(const PuntiCurva& punti, const IngressiCurve& ingressi, std::array<double, kPuntiCurva>& portate);
ScaleCurve scale_curve(const std::array<double, kPuntiCurva>& portate, const ValoriCurva& valori, int n = kPuntiCurva);

// Paints the whole chart from the points the export wrote (punti_scritti).
// riga_lavoro is flag_calcolo, the row of the duty point; outside those
// points no duty point is drawn.
void disegna_curve(Canvas& graph, const PuntiCurva& punti_curva, int16_t riga_lavoro, const FanRecord& rec,
                   const IngressiCurve& ingressi);

}  // namespace charts
