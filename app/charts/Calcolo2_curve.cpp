// The performance-curve chart: its scales and its drawing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Assi2.h"
#include "Calcolo2.h"
#include "Calcolo2_curve.h"

namespace charts {

namespace {

// Largest whole number not above x, in the 16-bit range of the counts.
int16_t intero16(double x) {
    const double f = std::floor(x);
    if (!(f > -32768.0)) return -32768;
    if (f > 32767.0) return 32767;
    return static_cast<int16_t>(f);
}

// The decade of a quotient: its logarithm rounded to single precision and
// then down, so that a quotient such as 1000 whose computed logarithm falls
// just below 3 still gives 3.
int decade(double quoziente) { return static_cast<int>(std::floor(static_cast<float>(logaritmo_decimale(quoziente)))); }

const QColor kNero(0, 0, 0);
const QColor kBlu(0, 0, 255);
const QColor kVerde(50, 205, 50);
const QColor kRosso(255, 0, 0);
const QColor kOliva(128, 128, 0);

// Margins of the plot frame inside the picture, fractions of the extents.
constexpr double kMargineSinistro = 9.0;  // left: -top / 9
constexpr double kMargineDestro = 4.25;   // right: top + top / 4.25
constexpr double kMargineAlto = 8.25;     // top: top + top / 8.25
constexpr double kMargineBasso = 8.0;     // bottom: -top / 8

// Where the user scale starts on the left, where the efficiency and sound
// axes stand right of the plot, and where the user scale ends on the right.
struct Margini {
    double sinistra = 0.0;
    double assi = 0.0;
    double scala = 0.0;
};

// Vertical user coordinates that put `basso` at the bottom of the pressure
// frame and `alto` at its top, with the frame's relative margins, between
// the chart's left and right margins.
void scala_verticale(Canvas& g, const Margini& m, double basso, double alto) {
    const double h = alto - basso;
    g.setScale(m.sinistra, alto + h / kMargineAlto, m.scala, basso - h / kMargineBasso);
}

// The frame's places (the axes an eighth of the plot right of it, the scale a
// margin further on either side), or as much further as the value labels
// need to stand beside their ticks, wholly inside the picture: the pressure
// axis' labels left of their ticks, clear of the picture's left edge (the
// margin is a fixed share of the chart, the labels as wide as the box's font
// makes them); the power axis' labels clear of the axes right of them, theirs
// clear of the picture's edge (a sound axis of about 100 dB in half decibels
// writes "100.5" where "85" would fit; a fan of a few hundred watts "0.15"
// kW), and the titles and units of those axes room right of the power axis'
// labels. The plot narrows for them by at most a third, the pressure axis'
// labels taking their room first.
Margini margini_curve(const Canvas& g, const AsseCurva& pressione, const AsseCurva* potenza,
                      std::vector<AsseCurva> assi) {
    const double q_cima = pressione.ampiezza_altro, p_cima = pressione.fine_asse;
    const double sinistra_base = -q_cima / kMargineSinistro;
    const double assi_base = q_cima + q_cima / 8.0;
    const double base = q_cima + q_cima / kMargineDestro;
    const double in_piu = 0.5 * (base - sinistra_base);  // the most the scale may widen by
    const double larghezza = g.area().width();
    const double spazio = spazio_etichetta(g);
    // The device width that the widest pressure label takes left of the long
    // tick's end, with its gap; the tick's end in user units.
    double w_pressione = 0.0;
    for (const TestoAsse& t : etichette_asse_y(g, pressione))
        w_pressione = std::max(w_pressione, larghezza_inchiostro(g, t.testo) + spazio);
    const double fine_tacca = pressione.origine_x - 1.5 * kTaccaCurve / 100.0 * q_cima;
    // Where the efficiency axis' texts have less than two lines between its
    // top label and the sound axis' foot, its title and unit read as one row.
    // Device heights, whatever the horizontal scale.
    const double cima = p_cima + p_cima / kMargineAlto, fondo = -p_cima / kMargineBasso;
    auto y_dispositivo = [&](double y) { return g.area().top() + (y - cima) * g.area().height() / (fondo - cima); };
    const double linea = g.inkRect(0.0, 0.0, QStringLiteral("0")).height();
    bool in_riga = false;
    if (assi.size() == 2 && assi[0].modo_asse == kAsseRendimento && assi[1].modo_asse == kAsseRumore) {
        const std::vector<TestoAsse> sotto = etichette_asse_y(g, assi[0]);
        const std::vector<TestoAsse> sopra = etichette_asse_y(g, assi[1]);
        if (!sotto.empty() && !sopra.empty())
            in_riga = y_dispositivo(sotto.back().y) - (y_dispositivo(sopra.front().y) + linea) < 2.0 * linea;
    }
    Margini d{sinistra_base, assi_base, base};
    // Each pass widens the scale a little more on either side; the places
    // settle as the room each side needs stops growing.
    for (int passo = 0; passo < 50; ++passo) {
        Margini nuova{sinistra_base, assi_base, base};
        // Room from the picture's left edge to the tick's end for the
        // pressure labels, the right edge where it is.
        if (w_pressione < larghezza)
            nuova.sinistra = std::min(sinistra_base, (fine_tacca * larghezza - w_pressione * d.scala) /
                                                         (larghezza - w_pressione));
        nuova.sinistra = std::max(nuova.sinistra, sinistra_base - in_piu);
        const double sinistra = nuova.sinistra;
        const double unita = larghezza / (d.scala - d.sinistra);  // device units per user unit
        double x = assi_base;
        if (potenza)
            for (const TestoAsse& t : etichette_asse_y(g, *potenza))
                x = std::max(x, t.x + (larghezza_inchiostro(g, t.testo) + spazio) / unita);
        nuova.assi = x;
        nuova.scala = base + (x - assi_base);
        // Room from x to the edge for a text w device units wide.
        auto spazio_per = [&](double da, double w) {
            if (w < larghezza) nuova.scala = std::max(nuova.scala, sinistra + (da - sinistra) * larghezza / (larghezza - w));
        };
        for (AsseCurva& a : assi) {
            a.origine_x = x;
            for (const TestoAsse& t : etichette_asse_y(g, a)) spazio_per(t.x, larghezza_inchiostro(g, t.testo));
            // The axis' title and unit text may have to stand wholly right of
            // the power axis' labels, where one of those stands at their height.
            const std::vector<TestoAsse> testi = testi_asse_y(g, a);
            for (const TestoAsse& t : testi) spazio_per(x, larghezza_inchiostro(g, t.testo));
            if (in_riga && a.modo_asse == kAsseRendimento) {
                double w = 0.0;
                for (const TestoAsse& t : testi)
                    w += larghezza_inchiostro(g, t.testo) + (w > 0.0 ? 1.05 * spazio : 0.0);
                spazio_per(x, w);
            }
        }
        const double limite = base + in_piu - (sinistra_base - sinistra);
        if (nuova.scala > limite) {
            // No room for all: the frame's places, as far right as allowed.
            nuova.assi = std::min(nuova.assi, assi_base + (limite - base));
            nuova.scala = limite;
        }
        const double mosso = std::fabs(nuova.sinistra - d.sinistra) + std::fabs(nuova.scala - d.scala);
        d = nuova;
        if (mosso <= 1e-12 * (base - sinistra_base)) break;
    }
    return d;
}

// The segments joining the first n points of one quantity.
void curva(Canvas& g, const std::array<double, kPuntiCurva>& portate, const ValoriCurva& valori, int n, int quantita,
           const QColor& colore) {
    for (int i = 1; i < n; ++i)
        g.line(portate[i - 1], valori[i - 1][quantita], portate[i], valori[i][quantita], colore);
}

}  // namespace

std::array<double, 10> valori_punto(const FanRecord& rec, const IngressiCurve& in) {
    std::array<double, 10> v{};
    v[0] = rec.rendimento;
    v[1] = rec.potenza * (in.unita_imperiali ? in.fattore_hp : 1.0);
    v[2] = rec.pressione_dinamica * in.fattore_pressione;
    v[3] = rec.velocita_uscita * (in.unita_imperiali ? in.fattore_ft_min : 1.0);
    v[4] = rec.pressione_totale * in.fattore_pressione;
    v[5] = rec.giri;
    v[6] = rec.lwa_mandata > 0.0f ? rec.lwa_mandata : rec.lwa_aspirazione;
    v[7] = rec.potenza_motore;
    v[8] = rec.pressione_statica * in.fattore_pressione;
    v[9] = rec.portata * in.fattore_portata;
    return v;
}

int punti_scritti(const PuntiCurva& punti) {
    static const PuntoCurva vuoto{};
    int n = 0;
    while (n < kPuntiCurva && std::memcmp(&punti[n], &vuoto, sizeof vuoto) != 0) ++n;
    return n;
}

void min_max(const double* valori, int n, double& minimo, double& massimo) {
    minimo = massimo = 0.0;
    if (n < 1) return;
    minimo = valori[n - 1];
    for (int i = 0; i < n; ++i) {
        if (valori[i] < minimo) minimo = valori[i];
        if (valori[i] > massimo) massimo = valori[i];
    }
}

void min_max_riga(const ValoriCurva& valori, int n, int quantita, double& minimo, double& massimo) {
    n = std::clamp(n, 0, kPuntiCurva);
    double serie[kPuntiCurva] = {};
    for (int i = 0; i < n; ++i) serie[i] = valori[i][quantita];
    min_max(serie, n, minimo, massimo);
}

void scala_assi(double massimo, double minimo, int16_t n, double& cima, double& inizio, double& passo,
                int16_t& codice) {
    auto fallisce = [&](int16_t c) {
        cima = inizio = passo = c;
        codice = c;
    };
    const double d = massimo - minimo;
    if (!(d > 0.0)) return fallisce(1);
    if (n <= 0) return fallisce(2);
    // Nothing finite to divide (an infinite range).
    if (!std::isfinite(d)) return fallisce(3);
    // The steps 1, 2, 5 and 10 of the decade of d / n first; where none
    // covers the maximum (d / n just under a power of ten and the range
    // straddling a step), those of the next decades. Once a decade's unit
    // exceeds both ends, start and top only grow with the step: a single
    // interval across 0 is then all that stays uncovered.
    const double limite = std::max(std::fabs(minimo), std::fabs(massimo));
    for (int e = decade(d / n);; ++e) {
        const double unita = std::pow(10.0, e);
        if (!std::isfinite(unita)) break;
        for (const double k : {1.0, 2.0, 5.0, 10.0}) {
            const double s = k * unita;
            const double start = std::floor(minimo / s) * s;
            const double top = start + n * s;
            if (top >= massimo) {
                cima = top;
                inizio = start;
                passo = s;
                return;
            }
        }
        if (unita > limite) break;
    }
    fallisce(3);
}

void passo_assi(double massimo, int16_t n, int16_t& conteggio, double& passo, double& cima) {
    // Nothing to divide: one interval of 1 rather than a scale without height.
    if (!(massimo > 0.0) || !std::isfinite(massimo) || n <= 0) {
        conteggio = 1;
        passo = cima = 1.0;
        return;
    }
    const double unita = std::pow(10.0, decade(massimo / n));
    double migliore = 1e9;
    for (const double k : {1.0, 2.0, 5.0, 10.0}) {
        const double s = unita * k;
        const int16_t c = intero16(massimo / s + 1.0);
        const double distanza = std::fabs(static_cast<double>(c) - n);
        if (distanza < migliore) {
            conteggio = c;
            passo = s;
            migliore = distanza;
        }
    }
    cima = conteggio * passo;
}

ValoriCurva valori_curve(const PuntiCurva& punti, const IngressiCurve& in, std::array<double, kPuntiCurva>& portate) {
    const double f_potenza = in.unita_imperiali ? in.fattore_hp : 1.0;
    ValoriCurva v{};
    for (int i = 0; i < kPuntiCurva; ++i) {
        const PuntoCurva& p = punti[i];
        portate[i] = p.portata * in.fattore_portata;
        v[i][kCurvaTotale] = p.pressione_totale * in.fattore_pressione;
        v[i][kCurvaStatica] = p.pressione_statica * in.fattore_pressione;
        v[i][kCurvaDinamica] = p.pressione_dinamica * in.fattore_pressione;
        v[i][kCurvaPotenza] = p.potenza * f_potenza;
        v[i][kCurvaRendimento] = p.rendimento;
        v[i][kCurvaRumore] = p.rumore;
    }
    return v;
}

ScaleCurve scale_curve(const std::array<double, kPuntiCurva>& portate, const ValoriCurva& valori, int n) {
    ScaleCurve s;
    double q_min, q_max, minimo, massimo;
    n = std::clamp(n, 0, kPuntiCurva);
    min_max(portate.data(), n, q_min, q_max);

    // The air-volume axis starts at 0 and is lengthened at its end by as many
    // steps as fit below the smallest air volume.
    passo_assi(q_max, 40, s.q_conteggio, s.q_passo, s.q_cima);
    const int16_t sotto = std::max<int16_t>(0, intero16(q_min / s.q_passo));
    s.q_conteggio = static_cast<int16_t>(std::min(32767, s.q_conteggio + sotto));
    s.q_cima += sotto * s.q_passo;

    min_max_riga(valori, n, kCurvaTotale, minimo, massimo);
    passo_assi(1.05 * massimo, 40, s.p_conteggio, s.p_passo, s.p_cima);

    // Power: as many intervals as the pressure axis, from 0.
    min_max_riga(valori, n, kCurvaPotenza, minimo, massimo);
    int16_t codice = 0;
    scala_assi(massimo, 0.0, s.p_conteggio, s.pw_cima, s.pw_inizio, s.pw_passo, codice);
    s.con_potenza = codice == 0 && s.pw_cima > s.pw_inizio;

    // Efficiency: the lower half of the plot, at most 100 %, from 0 or above.
    s.n_rendimento = static_cast<int16_t>(s.p_conteggio / 2 - 2);
    min_max_riga(valori, n, kCurvaRendimento, minimo, massimo);
    codice = 0;
    scala_assi(massimo, minimo, s.n_rendimento, s.e_cima, s.e_inizio, s.e_passo, codice);
    s.con_rendimento = codice == 0;
    if (s.con_rendimento) {
        if (s.e_cima > 100.0) {
            double giu = std::ceil((s.e_cima - 100.0) / s.e_passo);
            if (s.e_cima - giu * s.e_passo > 100.0) giu += 1.0;
            s.e_cima -= giu * s.e_passo;
            s.e_inizio -= giu * s.e_passo;
        }
        if (s.e_inizio < 0.0) {
            double su = std::ceil(-s.e_inizio / s.e_passo);
            if (s.e_inizio + su * s.e_passo < 0.0) su += 1.0;
            s.e_inizio += su * s.e_passo;
            s.n_rendimento = intero16(s.n_rendimento - su);
        }
        s.con_rendimento = s.n_rendimento > 0;
    }

    // Sound: the upper part of the plot, five pressure intervals above the
    // efficiency axis. A fan without sound data (no level above 0) has none.
    s.n_rumore = static_cast<int16_t>(s.p_conteggio - (s.n_rendimento + 5));
    min_max_riga(valori, n, kCurvaRumore, minimo, massimo);
    codice = 0;
    scala_assi(massimo, minimo, s.n_rumore, s.n_cima, s.n_inizio, s.n_passo, codice);
    s.con_rumore = codice == 0 && massimo > 0.0;
    return s;
}

void disegna_curve(Canvas& g, const PuntiCurva& punti_curva, int16_t riga_lavoro, const FanRecord& rec,
                   const IngressiCurve& in) {
    const int r = riga_lavoro;
    g.clear();
    g.setBold(false);
    g.setLineWidth(1);
    g.setFillColour(std::nullopt);
    g.setDecimalSeparator(in.separatore);

    // The system parabola through the duty point; without an air volume it
    // has no constant and is left out.
    const std::array<double, 10> v = valori_punto(rec, in);
    const bool con_parabola = v[9] != 0.0 && std::isfinite(v[8] / (v[9] * v[9]));
    const double kp = con_parabola ? v[8] / (v[9] * v[9]) : 0.0;

    const QString nome_potenza = in.unita_imperiali ? QStringLiteral("hp") : in.nome_kw;
    std::array<double, kPuntiCurva> portate{};
    const ValoriCurva valori = valori_curve(punti_curva, in, portate);
    // Only the points the curve export wrote: a row left empty is no point of
    // the fan, and a curve through it would run back to the origin.
    const int n = punti_scritti(punti_curva);
    const ScaleCurve s = scale_curve(portate, valori, n);
    const double q_cima = s.q_cima, p_cima = s.p_cima, p_passo = s.p_passo;

    const int16_t div_q = q_cima >= 999.0 ? 1000 : 1;
    const int16_t div_p = p_cima >= 999.0 ? 1000 : 1;
    auto tra_parentesi = [](const QString& t) { return QStringLiteral("[") + t + QStringLiteral("]"); };

    AsseCurva x;
    x.fine_asse = q_cima;
    x.passo_tacche = s.q_passo;
    x.n_intervalli = s.q_conteggio;
    x.ampiezza_altro = p_cima;
    x.titolo = in.testi_curve[0];
    x.testo_unita = tra_parentesi(in.nome_portata);
    x.divisore = div_q;
    x.passo_valori = s.q_passo;

    AsseCurva y;
    y.fine_asse = p_cima;
    y.passo_tacche = p_passo;
    y.n_intervalli = s.p_conteggio;
    y.ampiezza_altro = q_cima;
    y.titolo = in.testi_curve[3];
    y.testo_unita = tra_parentesi(in.nome_pressione);
    y.divisore = div_p;
    y.passo_valori = p_passo;
    y.modo_asse = kAssePressione;
    y.legenda_statica = in.testi_curve[1];
    y.legenda_dinamica = in.testi_curve[2];

    AsseCurva secondario = y;  // the right-hand axes share the pressure grid
    secondario.divisore = 1;
    secondario.legenda_statica.clear();
    secondario.legenda_dinamica.clear();

    AsseCurva potenza = secondario;
    potenza.origine_x = q_cima;
    potenza.blu = 255;
    potenza.titolo = in.testi_curve[4];
    potenza.testo_unita = tra_parentesi(nome_potenza);
    potenza.valore_iniziale = s.pw_inizio;
    potenza.passo_valori = s.pw_passo;
    potenza.modo_asse = kAssePotenza;

    AsseCurva rendimento = secondario;
    rendimento.fine_asse = s.n_rendimento * p_passo;
    rendimento.n_intervalli = s.n_rendimento;
    rendimento.rosso = 50;
    rendimento.verde = 205;
    rendimento.blu = 50;
    rendimento.titolo = in.testi_curve[5];
    rendimento.testo_unita = tra_parentesi(QStringLiteral("%"));
    rendimento.valore_iniziale = s.e_inizio;
    rendimento.passo_valori = s.e_passo;
    rendimento.modo_asse = kAsseRendimento;
    AsseCurva rumore = secondario;
    rumore.origine_y = (s.n_rendimento + 5) * p_passo;
    rumore.n_intervalli = s.n_rumore;
    rumore.rosso = 255;
    rumore.titolo = in.titolo_rumore;
    rumore.testo_unita = tra_parentesi(QStringLiteral("dBA"));
    rumore.valore_iniziale = s.n_inizio;
    rumore.passo_valori = s.n_passo;
    rumore.modo_asse = kAsseRumore;
    std::vector<AsseCurva*> a_destra;
    if (s.con_rendimento) a_destra.push_back(&rendimento);
    if (s.con_rumore) a_destra.push_back(&rumore);
    std::vector<AsseCurva> copie;
    for (const AsseCurva* a : a_destra) copie.push_back(*a);
    const Margini margini = margini_curve(g, y, s.con_potenza ? &potenza : nullptr, copie);
    for (AsseCurva* a : a_destra) a->origine_x = margini.assi;
    scala_verticale(g, margini, 0.0, p_cima);
    asse_x_curve(g, x);
    asse_y_curve(g, y);

    // The efficiency and sound axes stand close right of the power axis. The
    // value labels of the three keep their places beside their ticks; the
    // lines of the two and then their titles and units hold their places
    // first, clear of every one of those labels, and the power axis' title
    // and unit keep clear of them all.
    std::vector<TestoAsse> etichette;
    if (s.con_potenza) {
        etichette = etichette_scritte_y(g, potenza);
        // Their texts stay off the plot, right of the power axis' line.
        g.reserveBox(q_cima, 0.0, q_cima, p_cima);
    }
    for (const AsseCurva* a : a_destra) {
        for (const TestoAsse& t : etichette_scritte_y(g, *a)) etichette.push_back(t);
        g.reserveBox(a->origine_x, a->origine_y, a->origine_x, a->origine_y + a->n_intervalli * p_passo);
    }
    // A title with no room for its unit under it takes the unit beside it.
    auto posa = [&](const AsseCurva& a) {
        std::vector<TestoAsse> testi = testi_asse_y(g, a);
        if (testi_liberi(g, testi, etichette)) return testi;
        std::vector<TestoAsse> riga = testi_in_riga(g, testi);
        return testi_liberi(g, riga, etichette) ? riga : testi;
    };
    std::vector<std::vector<TestoAsse>> testi_destra;
    for (const AsseCurva* a : a_destra) {
        testi_destra.push_back(posa(*a));
        for (const TestoAsse& t : testi_destra.back()) g.reserve(t.x, t.y, t.testo);
    }

    if (s.con_potenza) {
        const std::vector<TestoAsse> testi = posa(potenza);
        asse_y_curve(g, potenza, &testi);
    } else {
        // No power axis: the frame still needs its right edge.
        g.line(q_cima, 0.0, q_cima, p_cima, kNero);
    }

    g.line(0.0, p_cima, q_cima, p_cima, kNero);

    for (std::size_t i = 0; i < a_destra.size(); ++i) asse_y_curve(g, *a_destra[i], &testi_destra[i]);

    g.setLineWidth(2);
    curva(g, portate, valori, n, kCurvaTotale, colorePressioneTotale());
    curva(g, portate, valori, n, kCurvaStatica, colorePressioneStatica());

    if (con_parabola) {
        g.setPosition(0.0, 0.0);
        for (int i = 1; i <= s.q_conteggio + 1; ++i) {
            const double q = i * s.q_passo;
            const bool oltre_q = q > q_cima, oltre_p = kp * q * q > p_cima;
            if (!oltre_q && !oltre_p) {
                g.lineTo(q, kp * q * q, kOliva);
                continue;
            }
            if (oltre_q) g.lineTo(q_cima, kp * q_cima * q_cima, kOliva);
            if (oltre_p) g.lineTo(std::sqrt(p_cima / kp), p_cima, kOliva);
            break;
        }
    }

    // The duty point: only a row of the table is one.
    if (r >= 1 && r <= n) {
        g.setLineWidth(1);
        const double qd = portate[r - 1];
        g.line(qd, 0.0, qd, p_cima, kNero);
        g.setForeColour(kNero);
        g.setFillColour(kNero);
        g.circle(qd, valori[r - 1][kCurvaTotale], q_cima / 100.0);
        g.circle(qd, valori[r - 1][kCurvaStatica], q_cima / 100.0);
        g.setFillColour(std::nullopt);
    }

    g.setLineWidth(2);
    curva(g, portate, valori, n, kCurvaDinamica, colorePressioneDinamica());

    // Each secondary quantity mapped so that one of its steps takes the
    // height of one pressure interval, level with its own axis.
    if (s.con_potenza) {
        scala_verticale(g, margini, s.pw_inizio, s.pw_cima);
        curva(g, portate, valori, n, kCurvaPotenza, kBlu);
    }
    if (s.con_rendimento) {
        scala_verticale(g, margini, s.e_inizio, s.e_inizio + s.p_conteggio * s.e_passo);
        curva(g, portate, valori, n, kCurvaRendimento, kVerde);
    }
    if (s.con_rumore) {
        scala_verticale(g, margini, s.n_cima - s.p_conteggio * s.n_passo, s.n_cima);
        curva(g, portate, valori, n, kCurvaRumore, kRosso);
    }
    g.setLineWidth(1);
}

}  // namespace charts
