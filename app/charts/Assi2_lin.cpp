// Linear axes of the family chart: user units are the charted values.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Assi2.h"
#include "Calcolo2.h"

namespace charts {

namespace {

// A count of steps as an integer; false for one no axis can have (a step
// that underflowed to 0 on a range of a few denormals, say).
bool conteggio(double v, int& n) {
    if (!std::isfinite(v) || std::abs(v) > 1e6) return false;
    n = static_cast<int>(v);
    return true;
}

// The decade of a value; 0 for 0.
int decade(double valore) {
    if (valore == 0.0) return 0;
    return static_cast<int>(std::floor(static_cast<float>(logaritmo_decimale(valore))));
}

}  // namespace

bool passo_lineare(double valore_min, double valore_max, PassoLineare& passo) {
    if (!std::isfinite(valore_max) || !(valore_max > 0.0)) return false;
    // The axis runs from the origin: a negative start counts as 0.
    if (!std::isfinite(valore_min) || valore_min < 0.0) valore_min = 0.0;
    const int e_min = decade(valore_min);
    const int e_max = decade(valore_max);
    const double decade_max = std::pow(10.0, e_max);
    if (e_max - e_min == 1) {
        passo.passo = std::pow(10.0, e_min);
        passo.primo = passo.passo * (std::floor(valore_min / passo.passo + 1e-7) + 1.0);
        if (!conteggio(std::nearbyint((decade_max - passo.primo) / passo.passo), passo.n_prima)) return false;
        passo.ogni = 10;
    } else if (e_max - e_min >= 2) {
        passo.passo = std::pow(10.0, e_max - 1);
        passo.primo = passo.passo;
        if (!conteggio(std::nearbyint((decade_max - passo.primo) / passo.passo / 2.0), passo.n_prima)) return false;
        passo.ogni = 5;
    } else {
        // Both ends in one decade: steps of a tenth of the decade from the
        // origin, major ticks every half decade, or every decade once the
        // range reaches half of the next.
        passo.passo = decade_max / 10.0;
        passo.primo = passo.passo;
        passo.ogni = valore_max / decade_max >= 5.0 ? 10 : 5;
        passo.n_prima = passo.ogni - 1;
    }
    if (!conteggio(std::floor((valore_max - passo.primo) / passo.passo + 1e-6), passo.n_passi)) return false;
    passo.resto = valore_max - (passo.n_passi * passo.passo + passo.primo);
    return true;
}

namespace {

void asse_lin(Canvas& g, const AsseLin& a, bool verticale) {
    PassoLineare passo;
    if (!passo_lineare(a.valore_min, a.valore_max, passo)) return;
    const int divisore = std::max<int>(a.divisore, 1);
    int decimali = a.decimali;
    if (verticale && decade(a.valore_max) - decade(std::max(a.valore_min, 0.0)) >= 2) decimali = 1;

    const double riga = a.origine_y - a.ampiezza_altro * (1.2 + a.tacca) / 100.0;
    const double colonna = a.origine_x - a.ampiezza_altro * (a.tacca + 10.0) / 100.0;

    g.setForeColour(paletteColour(a.colore));
    g.setBold(a.grassetto);
    // The axis texts stay whole inside the picture.
    auto testo = [&](double x, double y, const QString& t) {
        g.setPosition(g.xInside(x, y, t), y);
        g.print(t);
    };
    if (verticale) testo(colonna, a.origine_y + 1.09 * a.valore_max, a.testo_unita);
    else testo(a.origine_x + a.valore_max, riga, a.testo_unita);
    if (!verticale && divisore > 1) testo(a.origine_x - 10.0 * a.valore_max / 100.0, riga, QStringLiteral("x%1").arg(divisore));

    // The ticks are walked twice: first only to find where the labels would
    // go, then to draw. Where labels would crowd, only every second (fourth,
    // fifth, ...) is written, counted from the origin.
    bool disegna = false;
    struct Etichetta {
        double x, y;
        QString testo;
        long indice;  // major ticks from the origin
    };
    std::vector<Etichetta> etichette;
    long ogni_quante = 1;
    const double passo_principale = passo.passo * passo.ogni;

    // A piece of the axis line between two positions along it.
    auto pezzo = [&](double da, double a_) {
        if (!disegna) return;
        if (verticale)
            g.line(a.origine_x, da, a.origine_x, a_);
        else
            g.line(da, a.origine_y, a_, a.origine_y);
    };
    auto tacca = [&](double x, bool principale) {
        double lunghezza = (principale ? 2.0 : 1.0) * a.tacca / 100.0;
        if (principale && static_cast<float>(lunghezza) > 1.0f) lunghezza = 1.0;
        const double h = lunghezza * a.ampiezza_altro;
        const bool con_etichetta = principale && lunghezza == 2.0 * a.tacca / 100.0;
        const double ex = verticale ? colonna : x - 2.0 * a.valore_max / 100.0;
        const double ey = verticale ? x + 4.0 * a.valore_max / 100.0 : riga;
        const long indice = std::lround(x / passo_principale);
        if (!disegna) {
            if (con_etichetta)
                etichette.push_back({ex, ey, printedNumber(valore_etichetta(x / divisore, decimali), g.decimalSeparator()),
                                     indice});
            return;
        }
        if (verticale) {
            if (a.modo_griglia == 0)
                g.line(a.origine_x - h, x, a.origine_x + h, x);
            else if (a.modo_griglia < 0)
                g.line(a.origine_x, x, a.origine_x - h, x);
            else
                g.line(a.origine_x, x, a.origine_x + h, x);
        } else {
            if (a.modo_griglia == 0)
                g.line(x, a.origine_y - h, x, a.origine_y + h);
            else if (a.modo_griglia < 0)
                g.line(x, a.origine_y, x, a.origine_y - h);
            else
                g.line(x, a.origine_y, x, a.origine_y + h);
        }
        // A major tick whose length was not limited gets its label and grid line.
        if (!con_etichetta) return;
        g.setPosition(ex, ey);
        g.setBold(a.grassetto);
        if (indice % ogni_quante == 0) g.printLabel(printedNumber(valore_etichetta(x / divisore, decimali), g.decimalSeparator()));
        const QColor colore = g.foreColour();
        g.setForeColour(gridColour());
        if (verticale)
            g.line(a.origine_x, x, a.fine_griglia, x);
        else
            g.line(x, a.origine_y, x, a.fine_griglia);
        g.setForeColour(colore);
    };

    auto percorri = [&] {
        const double d = passo.passo;
        const double origine = verticale ? a.origine_y : a.origine_x;
        pezzo(origine, passo.primo);
        double x = passo.primo;
        int c = 1;
        auto segmento = [&] {
            pezzo(x, x + d);
            x += d;
            ++c;
        };
        bool finito = false;
        for (int i = 0; i < passo.n_prima && !finito; ++i) {
            tacca(x, false);
            // The axis never runs past the range's end.
            if (c > passo.n_passi)
                finito = true;
            else
                segmento();
        }
        for (int j = 1; j <= passo.n_passi / passo.ogni + 1 && !finito; ++j) {
            tacca(x, true);
            for (int i = 1; i < passo.ogni; ++i) {
                if (c > passo.n_passi) {
                    finito = true;
                    break;
                }
                segmento();
                tacca(x, false);
            }
            if (finito) break;
            if (x + d - a.valore_max <= 1e-10)
                segmento();
            else
                finito = true;
        }
        if (passo.resto > 0.0) pezzo(x, x + passo.resto);
    };
    percorri();
    // The smallest thinning at which no two labels crowd.
    for (long k : {1L, 2L, 4L, 5L, 10L, 20L, 50L, 100L}) {
        ogni_quante = k;
        bool libere = true;
        const Etichetta* precedente = nullptr;
        for (const Etichetta& e : etichette) {
            if (e.indice % k != 0) continue;
            if (precedente && !g.apart(g.inkRect(precedente->x, precedente->y, precedente->testo),
                                       g.inkRect(e.x, e.y, e.testo)))
                libere = false;
            precedente = &e;
        }
        if (libere) break;
    }
    disegna = true;
    percorri();
}

}  // namespace

void asse_x_lin(Canvas& grafico, const AsseLin& asse) { asse_lin(grafico, asse, false); }
void asse_y_lin(Canvas& grafico, const AsseLin& asse) { asse_lin(grafico, asse, true); }

}  // namespace charts
