// The axis painters of the family chart: logarithmic axes (user units in
// decades) and linear axes (user units the charted values). They keep no
// state and read no shared data; they leave the fore colour at `colore`.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace charts {

// Arguments of the logarithmic painters.
struct AsseLog {
    double origine_x = 0.0;       // lower-left corner of the data area, user units
    double origine_y = 0.0;
    double valore_min = 1.0;      // range of this axis in display units (not a logarithm)
    double valore_max = 10.0;
    float tacca = 1.0f;           // ordinary tick, per cent of ampiezza_altro; decade ticks twice as long
    double ampiezza_altro = 1.0;  // extent of the other axis, user units
    int16_t modo_griglia = -1;    // <0 ticks outwards with grey grid lines; 0 across; >0 inwards
    int16_t schema = 1;           // decade subdivision pattern 0..4
    float scala_decade = 1.0f;    // user units per decade
    int16_t colore = 0;           // palette index
    bool grassetto = false;
    QString testo_unita;
    int16_t divisore = 1;         // labels show value / divisore
    int16_t decimali = 0;         // label decimals, 0..4
    double fine_griglia = 0.0;    // where the grid lines end, across the axis
};

// Arguments of the linear painters.
struct AsseLin {
    double origine_x = 0.0;       // where the axes meet
    double origine_y = 0.0;
    double valore_min = 0.0;      // range of this axis, display units
    double valore_max = 1.0;
    int16_t tacca = 1;            // minor tick, per cent of ampiezza_altro; major ticks twice as long
    double ampiezza_altro = 1.0;  // extent of the other axis
    int16_t modo_griglia = -1;
    int16_t colore = 0;
    bool grassetto = false;
    QString testo_unita;
    int16_t divisore = 1;
    int16_t decimali = 0;
    double fine_griglia = 0.0;
};

void asse_x_log(Canvas& grafico, const AsseLog& asse);
void asse_y_log(Canvas& grafico, const AsseLog& asse);
void asse_x_lin(Canvas& grafico, const AsseLin& asse);
void asse_y_lin(Canvas& grafico, const AsseLin& asse);

// The tick layout of a linear axis: step, first tick, minor ticks before the
// first major one, steps between major ticks, steps to the range's end and
// the remainder after the last step.
struct PassoLineare {
    double passo = 0.0;
    double primo = 0.0;
    int n_prima = 0;
    int ogni = 0;
    int n_passi = 0;
    double resto = 0.0;
};
// Nothing for a range without positive end.
bool passo_lineare(double valore_min, double valore_max, PassoLineare& passo);

// A label value rounded half up to at least `decimali` decimals, and to as
// many more (up to 6) as the value needs, so that a tick below the last
// shown decimal is not labelled 0.
double valore_etichetta(double valore, int decimali);

// ---- axes of the performance-curve chart -----------------------------------

// Modes of a vertical axis of the performance-curve chart.
enum ModoAsse : int16_t { kAssePressione = 0, kAssePotenza = 1, kAsseRendimento = 2, kAsseRumore = 3 };

// Arguments of asse_x_curve and asse_y_curve, in user units of the chart.
// Along a horizontal axis origine_x..fine_asse runs along it and
// ampiezza_altro is the vertical extent; along a vertical axis
// origine_y..fine_asse runs along it and ampiezza_altro is the horizontal
// extent (where grid lines end).
struct AsseCurva {
    double origine_x = 0.0;
    double origine_y = 0.0;
    double fine_asse = 1.0;
    double passo_tacche = 1.0;    // distance between divisions
    int16_t n_intervalli = 0;
    double ampiezza_altro = 1.0;
    int16_t rosso = 0, verde = 0, blu = 0;
    bool grassetto = false;
    QString titolo;
    QString testo_unita;
    int16_t divisore = 1;         // above 1: labels in thousands with the multiplier text
    double valore_iniziale = 0.0;
    double passo_valori = 1.0;    // value added per division
    bool senza_tacche = false;    // horizontal axis: only the line and its texts
    int16_t modo_asse = kAssePressione;  // vertical axis
    // The pressure axis' legend of the static and dynamic pressure curves.
    QString legenda_statica, legenda_dinamica;
};

// Ordinary tick length, per cent of the extent across the axis.
constexpr double kTaccaCurve = 1.75;

// The colours of the three pressure curves, shared by the chart and the
// pressure axis' legend.
inline QColor colorePressioneTotale() { return QColor(205, 133, 63); }
inline QColor colorePressioneStatica() { return QColor(0, 0, 0); }
inline QColor colorePressioneDinamica() { return QColor(255, 0, 255); }

// A text of an axis at its place (user units, top-left corner).
struct TestoAsse {
    double x = 0.0, y = 0.0;
    QString testo;
};

// The value labels stand beside their ticks, always; the axis texts go
// where they keep clear of them. testi: the vertical axis' title and unit
// where the chart has placed them (testi_liberi); without them the axis
// places its own.
void asse_x_curve(Canvas& grafico, const AsseCurva& asse);
void asse_y_curve(Canvas& grafico, const AsseCurva& asse, const std::vector<TestoAsse>* testi = nullptr);

// The title, unit, legend and multiplier texts of a vertical axis at their
// own places: inside the picture, the unit text under the title. A chart
// moves them clear of the labels (testi_liberi) and reserves them before the
// axes beside it are drawn, so that those axes' texts keep clear of them.
std::vector<TestoAsse> testi_asse_y(const Canvas& grafico, const AsseCurva& asse);
// The value labels of a vertical axis' labelled divisions, where asse_y_curve
// would print them (before crowded ones are thinned out); a pressure axis'
// measured in the box's font at its current scale.
std::vector<TestoAsse> etichette_asse_y(const Canvas& grafico, const AsseCurva& asse);
// The value labels that asse_y_curve prints: those left after crowded ones
// are thinned out.
std::vector<TestoAsse> etichette_scritte_y(const Canvas& grafico, const AsseCurva& asse);
// A group of axis texts (a title and its unit text) moved together, as little
// as possible, to where each lies inside the picture, clear of the texts
// written or reserved and of the reserved boxes, and clear of the given value
// labels by a digit side by side and a sixth of a line above and below.
// False, and the texts stay, where there is no such place near.
bool testi_liberi(const Canvas& grafico, std::vector<TestoAsse>& testi, const std::vector<TestoAsse>& etichette);
// The texts of a vertical axis read as one row from its title's place, each a
// digit's width and a hair after the one before (where a unit text finds no
// room under its title).
std::vector<TestoAsse> testi_in_riga(const Canvas& grafico, const std::vector<TestoAsse>& testi);

// One division with its tick and, when con_etichetta, its value printed.
void tacca_x(Canvas& grafico, double x, double y, double tacca, double estensione_x, double estensione_y,
             bool senza_tacche, double valore, bool principale, bool con_etichetta);
void tacca_y(Canvas& grafico, double x, double y, double tacca, double estensione_x, double estensione_y,
             int16_t modo_asse, double valore, bool principale, bool con_etichetta);

// The device width of a text's ink, a hair more for the rounding.
double larghezza_inchiostro(const Canvas& grafico, const QString& testo);
// The least distance (device units) of a value label from the line beside
// it, its axis' long tick's end or the next axis' line: a digit's width, and
// the pixel that line holds either side.
double spazio_etichetta(const Canvas& grafico);

// Whether v is a whole multiple of n steps of passo. Zero is one; without a
// step (0 or not finite) nothing is.
bool multiplo_intero(double valore, double passo_valori, int n);

// A label of the performance-curve chart: shortest form with at most 15
// significant digits, 0 before the separator below 1, no leading blank.
QString testo_etichetta(double valore, QChar separatore);

}  // namespace charts
