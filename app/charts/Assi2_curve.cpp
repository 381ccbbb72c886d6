// Axes of the performance-curve chart: the air-volume axis below the plot and
// the vertical axes of pressure, power, efficiency and sound. Every length is
// a fraction of the chart's extents in user units, so the layout follows the
// chart's size.
#include <cmath>
#include <cstdio>

#include "Assi2.h"

namespace charts {

namespace {

bool passo_valido(double passo) { return std::isfinite(passo) && passo != 0.0; }

// Offsets (thousandths of the extent) of a label left of its division, by the
// label's length 1..5; longer labels have none.
double scostamento(const double (&tabella)[5], int lunghezza) {
    if (lunghezza < 1 || lunghezza > 5) return 0.0;
    return tabella[lunghezza - 1];
}

void scrivi(Canvas& g, double x, double y, const QString& testo) {
    g.setPosition(x, y);
    g.print(testo);
}

double valore_mostrato(double valore, int16_t divisore) { return divisore > 1 ? valore / 1000.0 : valore; }

QString testo_moltiplicatore(int16_t divisore) { return QStringLiteral("x") + QString::number(divisore); }

}  // namespace

QString testo_etichetta(double valore, QChar separatore) {
    if (valore == 0.0) valore = 0.0;  // no "-0"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", valore);
    QString testo = QString::fromLatin1(buffer);
    testo.replace(QLatin1Char('e'), QLatin1Char('E'));
    testo.replace(QLatin1Char('.'), separatore);
    return testo;
}

bool multiplo_intero(double valore, double passo_valori, int n) {
    if (!passo_valido(passo_valori) || n == 0) return false;
    // Zero is a multiple of every step (its quotient would divide 0 by 0).
    if (valore == 0.0) return true;
    const double q = valore / (n * passo_valori);
    if (!std::isfinite(q)) return false;
    // Single precision absorbs the error that adding steps leaves behind; the
    // remainder is measured against |q|, so that a negative value is not a
    // multiple merely because its quotient is negative.
    const float qs = static_cast<float>(q);
    return (qs - std::floor(qs)) / std::fabs(q) <= 0.00001;
}

void tacca_x(Canvas& g, double x, double y, double tacca, double estensione_x, double estensione_y,
             bool senza_tacche, double valore, bool principale, bool con_etichetta) {
    if (senza_tacche) return;
    const double lunghezza = (principale ? 1.5 : 1.0) * tacca / 100.0;
    g.line(x, y, x, y - lunghezza * estensione_y);
    if (!con_etichetta) return;
    static const double lunga[5] = {10, 20, 25, 40, 56};
    static const double corta[5] = {10, 22, 34, 46, 58};
    const QString testo = testo_etichetta(valore, g.decimalSeparator());
    const double f = scostamento(principale ? lunga : corta, static_cast<int>(testo.trimmed().size()));
    scrivi(g, x - f / 1000.0 * estensione_x, y - 0.0275 * estensione_y, testo);
}

void tacca_y(Canvas& g, double x, double y, double tacca, double estensione_x, double estensione_y,
             int16_t modo_asse, double valore, bool principale, bool con_etichetta) {
    const double lunghezza = (principale ? 1.5 : 1.0) * tacca / 100.0 * estensione_x;
    const bool sinistra = modo_asse == kAssePressione;
    g.line(x, y, sinistra ? x - lunghezza : x + lunghezza, y);
    if (!con_etichetta) return;

    const QString testo = testo_etichetta(valore, g.decimalSeparator());
    double sx, sy;
    if (sinistra) {
        static const double lunga[5] = {55, 75, 93, 105, 115};
        static const double corta[5] = {45, 65, 85, 105, 125};
        const int n = static_cast<int>(testo.trimmed().size());
        sx = n >= 1 && n <= 5 ? x - scostamento(principale ? lunga : corta, n) / 1000.0 * estensione_x
                              : x - lunghezza;
        sy = y + (principale ? 0.023 : 0.025) * estensione_y;
    } else {
        sx = x + (principale ? 0.035 : 0.025) * estensione_x;
        sy = y + (modo_asse == kAsseRendimento ? 0.05 : 0.025) * estensione_y;
    }
    scrivi(g, sx, sy, testo);
}

void asse_x_curve(Canvas& g, const AsseCurva& a) {
    g.setLineWidth(1);
    g.setForeColour(QColor(a.rosso, a.verde, a.blu));
    g.setBold(a.grassetto);

    const double riga = a.origine_y - 0.07 * a.ampiezza_altro;
    scrivi(g, a.origine_x + 0.8 * a.fine_asse, riga, a.titolo);
    scrivi(g, a.origine_x + 0.98 * a.fine_asse, riga, a.testo_unita);
    if (a.divisore > 1) scrivi(g, a.origine_x + 1.12 * a.fine_asse, riga, testo_moltiplicatore(a.divisore));

    // Without a step there is nothing to divide the axis by: only the line.
    const bool senza = a.senza_tacche || !passo_valido(a.passo_valori) || !passo_valido(a.passo_tacche);
    const int n = 5;
    const double e_x = a.fine_asse, e_y = a.ampiezza_altro;

    double v = a.valore_iniziale;
    if (v == 0.0)
        tacca_x(g, a.origine_x, a.origine_y, kTaccaCurve, e_x, e_y, senza, 0.0, true, true);
    else
        tacca_x(g, a.origine_x, a.origine_y, kTaccaCurve, e_x, e_y, senza, valore_mostrato(v, a.divisore), false,
                multiplo_intero(v, a.passo_valori, n));

    // A hair's breadth below the end still counts as the end, so that the
    // rounding of the steps does not put a grid line on the last division.
    const double fine = a.fine_asse - 1e-9 * std::fabs(a.passo_tacche);
    double x = a.origine_x;
    for (int i = 1; i <= a.n_intervalli; ++i) {
        const double x1 = a.origine_x + i * a.passo_tacche;
        g.line(x, a.origine_y, x1, a.origine_y);
        x = x1;
        v = a.valore_iniziale + i * a.passo_valori;
        const bool intero = multiplo_intero(v, a.passo_valori, n);
        const double mostrato = valore_mostrato(v, a.divisore);
        if (x >= fine) {
            tacca_x(g, x, a.origine_y, kTaccaCurve, e_x, e_y, senza, mostrato, intero, intero);
            break;
        }
        tacca_x(g, x, a.origine_y, kTaccaCurve, e_x, e_y, senza, mostrato, intero, intero);
        if (intero && !senza) {
            g.line(x, a.origine_y, x, a.ampiezza_altro, gridColour());
        }
    }
}

void asse_y_curve(Canvas& g, const AsseCurva& a) {
    const int n = a.modo_asse == kAsseRumore && a.passo_valori == 0.5 ? 4 : 5;
    g.setForeColour(QColor(a.rosso, a.verde, a.blu));
    g.setBold(a.grassetto);

    const double t = a.fine_asse, y0 = a.origine_y, x = a.origine_x, am = a.ampiezza_altro;
    switch (a.modo_asse) {
    case kAssePressione: {
        // The legend of the three pressure curves above the plot.
        const double riga = y0 + 1.09 * t, testi = y0 + 1.11 * t;
        auto campione = [&](double da, double a_x, const QColor& colore) {
            g.setLineWidth(3);
            g.line(x + da * am, riga, x + a_x * am, riga, colore);
            g.setLineWidth(1);
        };
        campione(-0.075, -0.025, colorePressioneTotale());
        scrivi(g, x, testi, a.titolo);
        campione(0.2, 0.25, colorePressioneStatica());
        scrivi(g, x + 0.275 * am, testi, a.legenda_statica);
        campione(0.475, 0.525, colorePressioneDinamica());
        scrivi(g, x + 0.55 * am, testi, a.legenda_dinamica);
        scrivi(g, x - 0.105 * am, y0 + 1.07 * t, a.testo_unita);
        if (a.divisore > 1) scrivi(g, x, y0 + 1.07 * t, testo_moltiplicatore(a.divisore));
        break;
    }
    case kAssePotenza:
        scrivi(g, x - 0.015 * am, y0 + 1.11 * t, a.titolo);
        scrivi(g, x - 0.015 * am, y0 + 1.07 * t, a.testo_unita);
        break;
    case kAsseRendimento:
        scrivi(g, x - 0.015 * am, y0 + 1.21 * t, a.titolo);
        scrivi(g, x - 0.015 * am, y0 + 1.13 * t, a.testo_unita);
        break;
    default:
        // The sound axis ends at the top of the plot: its texts stand where
        // the power axis' stand.
        scrivi(g, x - 0.015 * am, 1.11 * t, a.titolo);
        scrivi(g, x - 0.015 * am, 1.07 * t, a.testo_unita);
        break;
    }

    const bool senza = !passo_valido(a.passo_valori) || !passo_valido(a.passo_tacche);
    const double e_x = am, e_y = t;

    double v = a.valore_iniziale;
    if (!senza)
        tacca_y(g, x, y0, kTaccaCurve, e_x, e_y, a.modo_asse, valore_mostrato(v, a.divisore), false,
                multiplo_intero(v, a.passo_valori, n));

    const double fine = a.fine_asse - 1e-9 * std::fabs(a.passo_tacche);
    double y = y0;
    for (int i = 1; i <= a.n_intervalli; ++i) {
        const double y1 = y0 + i * a.passo_tacche;
        g.line(x, y, x, y1);
        y = y1;
        if (senza) continue;
        v = a.valore_iniziale + i * a.passo_valori;
        const bool intero = multiplo_intero(v, a.passo_valori, n);
        const double mostrato = valore_mostrato(v, a.divisore);
        if (y >= fine) {
            tacca_y(g, x, y, kTaccaCurve, e_x, e_y, a.modo_asse, mostrato, intero, intero);
            break;
        }
        tacca_y(g, x, y, kTaccaCurve, e_x, e_y, a.modo_asse, mostrato, intero, intero);
        if (intero && a.modo_asse == kAssePressione) g.line(x, y, a.ampiezza_altro, y, gridColour());
    }
}

}  // namespace charts
