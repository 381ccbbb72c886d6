// Logarithmic axes of the family chart: one user unit per decade.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Assi2.h"
#include "Calcolo2.h"

namespace charts {

namespace {

// Multipliers of the ticks within one decade; the first gives the decade tick.
struct Schema {
    // Count of multipliers used from the front of moltiplicatori; the entries past it are never
    // read.
    int n;
    int moltiplicatori[9];
};
// Tick patterns per decade, from all nine multipliers down to the decade tick alone;
// AsseLog::schema picks one, clamped to 0..4.
constexpr Schema kSchemi[5] = {
    {9, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {5, {1, 2, 4, 6, 8}},
    {4, {1, 3, 5, 7}},
    {2, {1, 5}},
    {1, {1}},
};

// The decade of a positive value, by the logarithm rounded to single precision.
int decade(double valore) {
    // The single-precision rounding can leave d one too low for an exact power of ten; the check
    // below raises it, e.g. 1000 with d = 2 gives 1000 / 100 = 10, so d becomes 3.
    int d = static_cast<int>(std::floor(static_cast<float>(logaritmo_decimale(valore))));
    if (valore / std::pow(10.0, d) >= 10.0) ++d;
    return d;
}

void asse_log(Canvas& g, const AsseLog& a, bool verticale) {
    // Both ends need a logarithm: a range that has none is not drawn.
    if (!std::isfinite(a.valore_min) || !std::isfinite(a.valore_max) || !(a.valore_min > 0.0) ||
        !(a.valore_max >= a.valore_min))
        return;
    // A divisor below 1 counts as 1, so labels are never divided by 0 or negated.
    const int divisore = std::max<int>(a.divisore, 1);
    const int decimali = std::clamp<int>(a.decimali, 0, 4);
    const Schema& schema = kSchemi[std::clamp<int>(a.schema, 0, 4)];

    const int d_min = decade(a.valore_min);
    const int d_max = decade(a.valore_max);
    // The axis length in decades, e.g. 10 to 1000 gives 2; the unit text and the divisor text are
    // placed by it.
    const double span = logaritmo_decimale(a.valore_max / a.valore_min);
    const double origine = verticale ? a.origine_y : a.origine_x;
    // Label row below the horizontal axis; label column left of the vertical one.
    const double riga = a.origine_y - a.ampiezza_altro * (a.tacca + 1.2) / 100.0;
    const double colonna = a.origine_x - a.ampiezza_altro * (10.0 + a.tacca) / 100.0;

    g.setForeColour(paletteColour(a.colore));
    g.setBold(a.grassetto);
    // The axis texts stay whole inside the picture.
    auto testo = [&](double x, double y, const QString& t) {
        g.setPosition(g.xInside(x, y, t), y);
        g.print(t);
    };
    if (verticale) testo(colonna, a.origine_y + 1.09 * span, a.testo_unita);
    else testo(a.origine_x + span, riga, a.testo_unita);
    if (!verticale && divisore > 1) testo(a.origine_x - 12.0 * span / 100.0, riga, QStringLiteral("x%1").arg(divisore));

    // One tick: p is its place along the axis, decade marks the first multiplier of its decade,
    // and scritta records whether its label won room.
    struct Tacca {
        double p;
        bool decade;
        double x, y;  // the label's corner
        QString etichetta;
        bool scritta = false;
    };
    std::vector<Tacca> tacche;
    // Multipliers rise within a decade, so the first one past the maximum ends that decade; those
    // below the minimum are skipped.
    for (int d = d_min; d <= d_max; ++d) {
        for (int i = 0; i < schema.n; ++i) {
            const double v = schema.moltiplicatori[i] * std::pow(10.0, d);
            if (v > a.valore_max) break;
            if (v < a.valore_min) continue;
            const double p = a.scala_decade * logaritmo_decimale(v / a.valore_min) + origine;
            Tacca t{p, i == 0, verticale ? colonna : p - 2.0 * span / 100.0,
                    verticale ? p + 4.0 * span / 100.0 : riga,
                    printedNumber(valore_etichetta(std::pow(10.0, p) / divisore, decimali), g.decimalSeparator())};
            tacche.push_back(t);
        }
    }
    // Where labels would crowd, the decade labels keep their place first,
    // then the others in order; the rest are left out.
    std::vector<QRectF> scritte;
    // Two passes over the ticks: every decade label claims its room before any other, and each
    // pass goes in tick order. A label outside the picture is dropped, and one whose ink would
    // touch an earlier kept label is dropped too; the first fitting label always stays, because
    // all_of holds on an empty list.
    for (bool decadi : {true, false})
        for (Tacca& t : tacche) {
            if (t.decade != decadi || !g.fits(t.x, t.y, t.etichetta)) continue;
            const QRectF r = g.inkRect(t.x, t.y, t.etichetta);
            t.scritta = std::all_of(scritte.begin(), scritte.end(), [&](const QRectF& o) { return g.apart(r, o); });
            if (t.scritta) scritte.push_back(r);
        }

    for (const Tacca& t : tacche) {
        const double p = t.p;
        // Decade ticks are twice the set length, capped at 100, that is the whole extent of the
        // other axis.
        const double lunghezza = (t.decade ? std::min(2.0 * a.tacca, 100.0) : double(a.tacca)) / 100.0;
        const double h = lunghezza * a.ampiezza_altro;
        // modo_griglia 0 draws the tick across the axis, a negative value draws it on the minus
        // side together with a grid line in the grid colour, and a positive value draws it on the
        // plus side.
        if (verticale) {
            if (a.modo_griglia == 0) {
                g.line(a.origine_x - h, p, a.origine_x + h, p);
            } else if (a.modo_griglia < 0) {
                g.line(a.origine_x, p, a.origine_x - h, p);
                const QColor colore = g.foreColour();
                g.setForeColour(gridColour());
                g.line(a.origine_x, p, a.fine_griglia, p);
                g.setForeColour(colore);
            } else {
                g.line(a.origine_x, p, a.origine_x + h, p);
            }
        } else {
            if (a.modo_griglia == 0) {
                g.line(p, a.origine_y - h, p, a.origine_y + h);
                g.line(p, a.origine_y, p, a.origine_y + 80.0);
            } else if (a.modo_griglia < 0) {
                g.line(p, a.origine_y, p, a.origine_y - h);
                const QColor colore = g.foreColour();
                g.setForeColour(gridColour());
                g.line(p, a.origine_y, p, a.fine_griglia);
                g.setForeColour(colore);
            } else {
                g.line(p, a.origine_y, p, a.origine_y + h);
                g.line(p, a.origine_y, p, a.origine_y + 80.0);
            }
        }
        g.setPosition(t.x, t.y);
        g.setBold(a.grassetto);
        if (t.scritta) g.printLabel(t.etichetta);
    }
}

}  // namespace

// Keeps the fewest decimals, at least decimali, that still show the value exactly to a relative
// 1e-9, and rounds half up to them; 0.25 with decimali 0 gets 2. With no match, the loop stops at
// d = 6, so 1/3 gives 0.333333.
double valore_etichetta(double valore, int decimali) {
    int d = std::max(decimali, 0);
    for (; d < 6; ++d) {
        const double scalato = valore * std::pow(10.0, d);
        if (std::fabs(scalato - std::nearbyint(scalato)) <= 1e-9 * std::max(1.0, std::fabs(scalato))) break;
    }
    const double fattore = std::pow(10.0, d);
    return std::floor(valore * fattore + 0.5) / fattore;
}

void asse_x_log(Canvas& grafico, const AsseLog& asse) { asse_log(grafico, asse, false); }
void asse_y_log(Canvas& grafico, const AsseLog& asse) { asse_log(grafico, asse, true); }

}  // namespace charts
