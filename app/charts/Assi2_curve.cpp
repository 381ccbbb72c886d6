// Axes of the performance-curve chart: the air-volume axis below the plot and
// the vertical axes of pressure, power, efficiency and sound. Every length is
// a fraction of the chart's extents in user units, so the layout follows the
// chart's size.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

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

// Where the value labels of an axis would run together, only every second
// (fourth, fifth, ...) labelled division keeps its label, counted from the
// value 0: the smallest such thinning at which no two labels crowd.
struct Etichettata {
    TestoAsse testo;
    long indice;  // labelled divisions from the value 0
};
long diradamento(const Canvas& g, const std::vector<Etichettata>& etichette) {
    for (long k : {1L, 2L, 4L, 5L, 10L, 20L, 50L, 100L}) {
        bool libere = true;
        const TestoAsse* precedente = nullptr;
        for (const Etichettata& e : etichette) {
            if (e.indice % k != 0) continue;
            if (precedente && !g.apart(g.inkRect(precedente->x, precedente->y, precedente->testo),
                                       g.inkRect(e.testo.x, e.testo.y, e.testo.testo)))
                libere = false;
            precedente = &e.testo;
        }
        if (libere) return k;
    }
    return 1000;
}

long indice_etichetta(double valore, double passo_valori, int n) {
    return std::lround(valore / (n * passo_valori));
}

// An axis text in its place inside the picture; where a text already stands
// there (one of the other axes), it moves left until it is clear, by at most
// its own width.
void scrivi_testo_asse(Canvas& g, const TestoAsse& t) {
    double x = g.xInside(t.x, t.y, t.testo);
    const double passo = g.textGap() / 2.0;
    const double larghezza = g.textWidth(t.testo);
    for (double spostato = 0.0; passo > 0.0 && spostato <= larghezza; spostato += passo) {
        if (g.fits(x - spostato, t.y, t.testo)) {
            x -= spostato;
            break;
        }
    }
    scrivi(g, x, t.y, t.testo);
}

}  // namespace

double larghezza_inchiostro(const Canvas& g, const QString& testo) { return g.inkRect(0.0, 0.0, testo).width() + 0.5; }

double spazio_etichetta(const Canvas& g) { return larghezza_inchiostro(g, QStringLiteral("0")) + 1.0; }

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

namespace {

// Where the value label of a division goes.
TestoAsse etichetta_x(QChar separatore, double x, double y, double estensione_x, double estensione_y, double valore,
                      bool principale) {
    static const double lunga[5] = {10, 20, 25, 40, 56};
    static const double corta[5] = {10, 22, 34, 46, 58};
    const QString testo = testo_etichetta(valore, separatore);
    const double f = scostamento(principale ? lunga : corta, static_cast<int>(testo.trimmed().size()));
    return {x - f / 1000.0 * estensione_x, y - 0.0275 * estensione_y, testo};
}

// A pressure label, left of its axis, is measured in the box's font: its ink
// ends a label's gap left of the long tick's end, short tick or long, so that
// whatever the font the numbers stand in a column beside their ticks.
TestoAsse etichetta_y(const Canvas& g, double x, double y, double tacca, double estensione_x, double estensione_y,
                      int16_t modo_asse, double valore, bool principale) {
    const QString testo = testo_etichetta(valore, g.decimalSeparator());
    double sx, sy;
    if (modo_asse == kAssePressione) {
        const double lunga = 1.5 * tacca / 100.0 * estensione_x;
        sx = x - lunga - (larghezza_inchiostro(g, testo) + spazio_etichetta(g)) / std::fabs(g.unitX());
        sy = y + (principale ? 0.023 : 0.025) * estensione_y;
    } else {
        sx = x + (principale ? 0.035 : 0.025) * estensione_x;
        sy = y + (modo_asse == kAsseRendimento ? 0.05 : 0.025) * estensione_y;
    }
    return {sx, sy, testo};
}

}  // namespace

// A value label always stands beside its division: the axis texts keep clear
// of it, not it of them.
void tacca_x(Canvas& g, double x, double y, double tacca, double estensione_x, double estensione_y,
             bool senza_tacche, double valore, bool principale, bool con_etichetta) {
    if (senza_tacche) return;
    const double lunghezza = (principale ? 1.5 : 1.0) * tacca / 100.0;
    g.line(x, y, x, y - lunghezza * estensione_y);
    if (!con_etichetta) return;
    const TestoAsse t = etichetta_x(g.decimalSeparator(), x, y, estensione_x, estensione_y, valore, principale);
    scrivi(g, t.x, t.y, t.testo);
}

void tacca_y(Canvas& g, double x, double y, double tacca, double estensione_x, double estensione_y,
             int16_t modo_asse, double valore, bool principale, bool con_etichetta) {
    const double lunghezza = (principale ? 1.5 : 1.0) * tacca / 100.0 * estensione_x;
    const bool sinistra = modo_asse == kAssePressione;
    g.line(x, y, sinistra ? x - lunghezza : x + lunghezza, y);
    if (!con_etichetta) return;
    const TestoAsse t = etichetta_y(g, x, y, tacca, estensione_x, estensione_y, modo_asse, valore, principale);
    scrivi(g, t.x, t.y, t.testo);
}

void asse_x_curve(Canvas& g, const AsseCurva& a) {
    g.setLineWidth(1);
    g.setForeColour(QColor(a.rosso, a.verde, a.blu));
    g.setBold(a.grassetto);

    // Without a step there is nothing to divide the axis by: only the line.
    const bool senza = a.senza_tacche || !passo_valido(a.passo_valori) || !passo_valido(a.passo_tacche);
    const int n = 5;
    const double e_x = a.fine_asse, e_y = a.ampiezza_altro;
    // A hair's breadth below the end still counts as the end, so that the
    // rounding of the steps does not put a grid line on the last division.
    const double fine = a.fine_asse - 1e-9 * std::fabs(a.passo_tacche);

    // The labels the divisions would have, for the thinning.
    long ogni = 1;
    std::vector<Etichettata> etichette;
    if (!senza) {
        for (int i = 0; i <= a.n_intervalli; ++i) {
            const double x = a.origine_x + i * a.passo_tacche;
            const double v = a.valore_iniziale + i * a.passo_valori;
            if (multiplo_intero(v, a.passo_valori, n))
                etichette.push_back({etichetta_x(g.decimalSeparator(), x, a.origine_y, e_x, e_y,
                                                 valore_mostrato(v, a.divisore), i == 0 ? v == 0.0 : true),
                                     indice_etichetta(v, a.passo_valori, n)});
            if (i > 0 && x >= fine) break;
        }
        ogni = diradamento(g, etichette);
    }

    // Title, unit and multiplier read as one row under the labels: each
    // starts clear of the one before and the row stays inside the picture.
    double riga = a.origine_y - 0.07 * a.ampiezza_altro;
    {
        // Lowered below the labels where it would touch them, as far as the
        // picture allows.
        const double lead = g.textHeight(QStringLiteral("0")) * std::fabs(g.unitY()) / 6.0;
        double fondo = -1e300;  // device y of the labels' lowest ink
        for (const Etichettata& e : etichette)
            if (e.indice % ogni == 0) {
                const QRectF r = g.inkRect(e.testo.x, e.testo.y, e.testo.testo);
                if (!r.isEmpty()) fondo = std::max(fondo, r.bottom());
            }
        const QRectF riga_ink = g.inkRect(a.origine_x, riga, a.titolo.isEmpty() ? QStringLiteral("0") : a.titolo);
        if (!riga_ink.isEmpty() && fondo + lead > riga_ink.top()) {
            const double giu = std::min(fondo + lead - riga_ink.top(), g.area().bottom() - riga_ink.bottom());
            if (giu > 0.0) riga += giu / g.unitY();
        }
    }
    std::vector<TestoAsse> testi{{a.origine_x + 0.8 * a.fine_asse, riga, a.titolo},
                                 {a.origine_x + 0.98 * a.fine_asse, riga, a.testo_unita}};
    if (a.divisore > 1) testi.push_back({a.origine_x + 1.12 * a.fine_asse, riga, testo_moltiplicatore(a.divisore)});
    const double spazio = 1.05 * g.textGap();  // the least distance and a hair
    auto inchiostro = [&](const TestoAsse& t) { return g.inkRect(t.x, t.y, t.testo); };
    for (std::size_t i = 1; i < testi.size(); ++i) {
        const QRectF prima = inchiostro(testi[i - 1]), questo = inchiostro(testi[i]);
        if (prima.isEmpty() || questo.isEmpty() || g.apart(prima, questo)) continue;
        testi[i].x += (prima.right() - questo.left()) / g.unitX() + spazio;
    }
    for (std::size_t i = testi.size(); i-- > 0;) {
        testi[i].x = g.xInside(testi[i].x, riga, testi[i].testo);
        if (i + 1 < testi.size()) {
            const QRectF questo = inchiostro(testi[i]), dopo = inchiostro(testi[i + 1]);
            if (!questo.isEmpty() && !dopo.isEmpty() && !g.apart(questo, dopo))
                testi[i].x -= (questo.right() - dopo.left()) / g.unitX() + spazio;
        }
    }
    for (const TestoAsse& t : testi) scrivi(g, t.x, t.y, t.testo);

    auto scritta = [&](double v) { return indice_etichetta(v, a.passo_valori, n) % ogni == 0; };

    double v = a.valore_iniziale;
    if (v == 0.0)
        tacca_x(g, a.origine_x, a.origine_y, kTaccaCurve, e_x, e_y, senza, 0.0, true, true);
    else
        tacca_x(g, a.origine_x, a.origine_y, kTaccaCurve, e_x, e_y, senza, valore_mostrato(v, a.divisore), false,
                multiplo_intero(v, a.passo_valori, n) && scritta(v));

    double x = a.origine_x;
    for (int i = 1; i <= a.n_intervalli; ++i) {
        const double x1 = a.origine_x + i * a.passo_tacche;
        g.line(x, a.origine_y, x1, a.origine_y);
        x = x1;
        v = a.valore_iniziale + i * a.passo_valori;
        const bool intero = multiplo_intero(v, a.passo_valori, n);
        const double mostrato = valore_mostrato(v, a.divisore);
        if (x >= fine) {
            tacca_x(g, x, a.origine_y, kTaccaCurve, e_x, e_y, senza, mostrato, intero, intero && scritta(v));
            break;
        }
        tacca_x(g, x, a.origine_y, kTaccaCurve, e_x, e_y, senza, mostrato, intero, intero && scritta(v));
        if (intero && !senza) {
            g.line(x, a.origine_y, x, a.ampiezza_altro, gridColour());
        }
    }
}

std::vector<TestoAsse> testi_asse_y(const Canvas& g, const AsseCurva& a) {
    const double t = a.fine_asse, y0 = a.origine_y, x = a.origine_x, am = a.ampiezza_altro;
    double alto, basso;  // the rows of the title and of the unit text
    std::vector<TestoAsse> testi;
    switch (a.modo_asse) {
    case kAssePressione:
        alto = y0 + 1.11 * t;
        basso = y0 + 1.07 * t;
        break;
    case kAssePotenza:
        alto = y0 + 1.11 * t;
        basso = y0 + 1.07 * t;
        break;
    case kAsseRendimento:
        alto = y0 + 1.21 * t;
        basso = y0 + 1.13 * t;
        break;
    default:
        // The sound axis ends at the top of the plot: its texts stand where
        // the power axis' stand.
        alto = 1.11 * t;
        basso = 1.07 * t;
        break;
    }
    // The unit text stands under the title, never over it (a hair more than
    // a line below, for the rounding).
    const double riga = (1.0 + 1e-6) * g.textHeight(a.titolo.isEmpty() ? QStringLiteral("0") : a.titolo);
    if (std::isfinite(riga) && basso > alto - riga) basso = alto - riga;
    if (a.modo_asse == kAssePressione) {
        testi.push_back({x, alto, a.titolo});
        testi.push_back({x + 0.275 * am, alto, a.legenda_statica});
        testi.push_back({x + 0.55 * am, alto, a.legenda_dinamica});
        testi.push_back({x - 0.105 * am, basso, a.testo_unita});
        if (a.divisore > 1) {
            // The multiplier follows the unit text, clear of it.
            double xm = x;
            const QRectF unita = g.inkRect(x - 0.105 * am, basso, a.testo_unita);
            const QRectF molt = g.inkRect(xm, basso, testo_moltiplicatore(a.divisore));
            if (!unita.isEmpty() && !molt.isEmpty() && !g.apart(unita, molt))
                xm += (unita.right() - molt.left()) / g.unitX() + 1.05 * g.textGap();
            testi.push_back({xm, basso, testo_moltiplicatore(a.divisore)});
        }
    } else {
        testi.push_back({x - 0.015 * am, alto, a.titolo});
        testi.push_back({x - 0.015 * am, basso, a.testo_unita});
    }
    for (TestoAsse& testo : testi) testo.x = g.xInside(testo.x, testo.y, testo.testo);
    return testi;
}

namespace {

// Every how many divisions a vertical axis is labelled: a sound axis in half
// decibels every 2 dB, any other every five divisions.
int divisioni_per_etichetta(const AsseCurva& a) { return a.modo_asse == kAsseRumore && a.passo_valori == 0.5 ? 4 : 5; }

bool senza_divisioni(const AsseCurva& a) { return !passo_valido(a.passo_valori) || !passo_valido(a.passo_tacche); }

// The value labels that the divisions of a vertical axis would have, before
// any is left out.
std::vector<Etichettata> etichette_y(const Canvas& g, const AsseCurva& a) {
    std::vector<Etichettata> etichette;
    if (senza_divisioni(a)) return etichette;
    const int n = divisioni_per_etichetta(a);
    const double fine = a.fine_asse - 1e-9 * std::fabs(a.passo_tacche);
    for (int i = 0; i <= a.n_intervalli; ++i) {
        const double y = a.origine_y + i * a.passo_tacche;
        const double v = a.valore_iniziale + i * a.passo_valori;
        if (multiplo_intero(v, a.passo_valori, n))
            etichette.push_back({etichetta_y(g, a.origine_x, y, kTaccaCurve, a.ampiezza_altro, a.fine_asse,
                                             a.modo_asse, valore_mostrato(v, a.divisore), i > 0),
                                 indice_etichetta(v, a.passo_valori, n)});
        if (i > 0 && y >= fine) break;
    }
    return etichette;
}

}  // namespace

std::vector<TestoAsse> etichette_asse_y(const Canvas& g, const AsseCurva& a) {
    std::vector<TestoAsse> testi;
    for (const Etichettata& e : etichette_y(g, a)) testi.push_back(e.testo);
    return testi;
}

std::vector<TestoAsse> etichette_scritte_y(const Canvas& g, const AsseCurva& a) {
    const std::vector<Etichettata> tutte = etichette_y(g, a);
    const long ogni = diradamento(g, tutte);
    std::vector<TestoAsse> testi;
    for (const Etichettata& e : tutte)
        if (e.indice % ogni == 0) testi.push_back(e.testo);
    return testi;
}

std::vector<TestoAsse> testi_in_riga(const Canvas& g, const std::vector<TestoAsse>& testi) {
    std::vector<TestoAsse> riga;
    for (const TestoAsse& t : testi) {
        TestoAsse r = t;
        if (!riga.empty()) {
            r.y = riga.front().y;
            const QRectF prima = g.inkRect(riga.back().x, riga.back().y, riga.back().testo);
            const QRectF questo = g.inkRect(r.x, r.y, r.testo);
            if (!prima.isEmpty() && !questo.isEmpty())
                r.x += (prima.right() - questo.left()) / g.unitX() + 1.05 * g.textGap();
        }
        riga.push_back(r);
    }
    return riga;
}

bool testi_liberi(const Canvas& g, std::vector<TestoAsse>& testi, const std::vector<TestoAsse>& etichette) {
    // Device units: a digit's width, a line's height.
    const QRectF cifra = g.inkRect(g.scaleLeft(), g.scaleTop(), QStringLiteral("0"));
    if (cifra.isEmpty() || testi.empty()) return false;
    const double largo = cifra.width(), alto = cifra.height();
    std::vector<QRectF> inchiostri, etichette_ink;
    QRectF gruppo;
    for (const TestoAsse& t : testi) {
        inchiostri.push_back(g.inkRect(t.x, t.y, t.testo));
        gruppo |= inchiostri.back();
    }
    // The moves looked at: up to the group's width across and three lines up
    // and down, in steps of half a digit and a quarter of a line, and those
    // that bring a text just clear of a label near.
    const double fino_x = gruppo.width() + largo, fino_y = 3.0 * alto;
    const QRectF vicino = gruppo.adjusted(-fino_x - largo, -fino_y - alto, fino_x + largo, fino_y + alto);
    for (const TestoAsse& e : etichette) {
        const QRectF r = g.inkRect(e.x, e.y, e.testo);
        if (!r.isEmpty() && r.intersects(vicino)) etichette_ink.push_back(r);
    }

    // The group moved by (dx, dy) device units, each text kept inside the
    // picture from left to right, clear of the labels by `lead` above and
    // below; empty where a text finds no room.
    auto spostati = [&](double dx, double dy, double lead) {
        std::vector<TestoAsse> mossi;
        std::vector<QRectF> gia;  // the group's texts moved before this one
        for (const TestoAsse& t : testi) {
            const double y = t.y + dy / g.unitY();
            const double x = g.xInside(t.x + dx / g.unitX(), y, t.testo);
            const QRectF r = g.inkRect(x, y, t.testo);
            if (!r.isEmpty()) {
                const QRectF attorno = r.adjusted(-largo, -lead, largo, lead);
                for (const QRectF& o : etichette_ink)
                    if (attorno.intersects(o)) return std::vector<TestoAsse>{};
                for (const QRectF& o : gia)
                    if (!g.apart(r, o)) return std::vector<TestoAsse>{};
                if (!g.fits(x, y, t.testo)) return std::vector<TestoAsse>{};
                gia.push_back(r);
            }
            mossi.push_back({x, y, t.testo});
        }
        return mossi;
    };
    // Clear by a sixth of a line where there is room for it, else touching.
    for (const double lead : {alto / 6.0, 0.0}) {
        std::vector<double> dxs, dys;
        for (double d = -fino_x; d <= fino_x; d += largo / 2.0) dxs.push_back(d);
        for (double d = -fino_y; d <= fino_y; d += alto / 4.0) dys.push_back(d);
        // A hair more than the least distance, for the rounding.
        const double hair = 1e-6 * (g.area().width() + g.area().height());
        for (const QRectF& o : etichette_ink)
            for (const QRectF& r : inchiostri) {
                dxs.push_back(o.right() + largo + hair - r.left());
                dxs.push_back(o.left() - largo - hair - r.right());
                dys.push_back(o.bottom() + lead + hair - r.top());
                dys.push_back(o.top() - lead - hair - r.bottom());
            }
        struct Passo {
            double dx, dy;
        };
        std::vector<Passo> passi;
        for (double dx : dxs)
            for (double dy : dys)
                if (std::fabs(dx) <= fino_x + largo && std::fabs(dy) <= fino_y + alto) passi.push_back({dx, dy});
        // The nearest place first; of two as near, the one found first.
        std::stable_sort(passi.begin(), passi.end(), [](const Passo& p, const Passo& q) {
            return std::hypot(p.dx, p.dy) < std::hypot(q.dx, q.dy);
        });
        for (const Passo& p : passi) {
            std::vector<TestoAsse> mossi = spostati(p.dx, p.dy, lead);
            if (!mossi.empty()) {
                testi = std::move(mossi);
                return true;
            }
        }
    }
    return false;
}

void asse_y_curve(Canvas& g, const AsseCurva& a, const std::vector<TestoAsse>* testi) {
    const int n = divisioni_per_etichetta(a);
    g.setForeColour(QColor(a.rosso, a.verde, a.blu));
    g.setBold(a.grassetto);

    const double t = a.fine_asse, y0 = a.origine_y, x = a.origine_x, am = a.ampiezza_altro;
    // The legend of the three pressure curves above the plot: a short line
    // in each curve's colour, from `da` to `da` + 0.05 of the other extent.
    const double riga_legenda = y0 + 1.09 * t;
    const struct {
        double da;
        QColor colore;
    } campioni[] = {{-0.075, colorePressioneTotale()},
                    {0.2, colorePressioneStatica()},
                    {0.475, colorePressioneDinamica()}};
    if (a.modo_asse == kAssePressione) {
        for (const auto& c : campioni) {
            g.setLineWidth(3);
            g.line(x + c.da * am, riga_legenda, x + (c.da + 0.05) * am, riga_legenda, c.colore);
            g.setLineWidth(1);
        }
    }
    if (testi) {
        for (const TestoAsse& testo : *testi) scrivi(g, testo.x, testo.y, testo.testo);
    } else if (a.modo_asse == kAssePressione) {
        // The legend's texts stay beside their lines; the unit text and the
        // multiplier keep clear of the labels and, as the texts of the axes
        // right of the plot do, of the axis' line with its ticks, of the plot
        // and of the legend's lines.
        g.reserveBox(x - 1.5 * kTaccaCurve / 100.0 * am, y0, am, y0 + t);
        for (const auto& c : campioni) g.reserveBox(x + c.da * am, riga_legenda, x + (c.da + 0.05) * am, riga_legenda);
        std::vector<TestoAsse> propri = testi_asse_y(g, a);
        std::vector<TestoAsse> unita(propri.begin() + std::min<std::ptrdiff_t>(3, std::ssize(propri)), propri.end());
        propri.resize(propri.size() - unita.size());
        for (const TestoAsse& testo : propri) scrivi_testo_asse(g, testo);
        testi_liberi(g, unita, etichette_scritte_y(g, a));
        for (const TestoAsse& testo : unita) scrivi(g, testo.x, testo.y, testo.testo);
    } else {
        std::vector<TestoAsse> propri = testi_asse_y(g, a);
        testi_liberi(g, propri, etichette_scritte_y(g, a));
        for (const TestoAsse& testo : propri) scrivi(g, testo.x, testo.y, testo.testo);
    }

    const bool senza = senza_divisioni(a);
    const double e_x = am, e_y = t;

    const double fine = a.fine_asse - 1e-9 * std::fabs(a.passo_tacche);
    const long ogni = senza ? 1 : diradamento(g, etichette_y(g, a));
    auto scritta = [&](double v) { return indice_etichetta(v, a.passo_valori, n) % ogni == 0; };

    double v = a.valore_iniziale;
    if (!senza)
        tacca_y(g, x, y0, kTaccaCurve, e_x, e_y, a.modo_asse, valore_mostrato(v, a.divisore), false,
                multiplo_intero(v, a.passo_valori, n) && scritta(v));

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
            tacca_y(g, x, y, kTaccaCurve, e_x, e_y, a.modo_asse, mostrato, intero, intero && scritta(v));
            break;
        }
        tacca_y(g, x, y, kTaccaCurve, e_x, e_y, a.modo_asse, mostrato, intero, intero && scritta(v));
        if (intero && a.modo_asse == kAssePressione) g.line(x, y, a.ampiezza_altro, y, gridColour());
    }
}

}  // namespace charts
