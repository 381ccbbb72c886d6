// The curve families of the family chart on the chart's scale: the sampled
// curves (constant speed, iso-power, iso-efficiency, system curves), the
// lines of constant sound power from the library, and their labels.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Calcolo2.h"
#include "Canvas.h"

namespace charts {

namespace {

constexpr int kPuntiLibreria = 100;  // the library's arrays hold entries 0..100
constexpr int kIndiceMaxLinea = 60;  // the chart keeps entries 0..60 of a line
constexpr int16_t kPassiLinea = kIndiceMaxLinea / 3;
constexpr int16_t kInstallazione = 2;
constexpr int16_t kLato = 1;

// Draws one family's curves; the state of the drawing is dati_grafico.
class DisegnoFamiglie {
public:
    DisegnoFamiglie(Canvas& g, StatoGrafico& s, const IngressiGrafico& in, const UnitaGrafico& u,
                    const ArchivioRecord& rec, const PuntiDbConst& lib)
        : g_(g), s_(s), d_(s.dati_grafico), in_(in), u_(u), rec_(rec), lib_(lib),
          cq_(fattore_valido(in.fattore_portata)), cp_(fattore_valido(in.fattore_pressione)) {
        // The data area, the frame that the scale drew.
        if (in_.bilog) {
            area_x1_ = logaritmo_decimale(d_.portata_min_grafico);
            area_y1_ = logaritmo_decimale(d_.pressione_min_grafico);
            area_x2_ = logaritmo_decimale(d_.portata_max_grafico);
            area_y2_ = logaritmo_decimale(d_.pressione_max_grafico);
        } else {
            area_x2_ = d_.portata_max_grafico;
            area_y2_ = d_.pressione_max_grafico;
        }
    }

    void disegna() {
        for (int f = kGiri; f <= d_.ultima_famiglia && f <= kImpianto; ++f) {
            d_.famiglia = static_cast<int16_t>(f);
            if (f == kPotenza) d_.colore_curva = 9;
            else if (f == kRumore) d_.colore_curva = 12;
            else if (f == kRendimento) d_.colore_curva = 0;
            if (f > kGiri) g_.setLineWidth(1);
            const int ultima = std::min<int>(d_.ultima_curva[f], kCurvePerFamiglia - 1);
            for (int j = 0; j <= ultima; ++j) {
                d_.curva = static_cast<int16_t>(j);
                if (f == kRumore) linea_rumore(j);
                else curva_campionata(f, j);
            }
        }
    }

private:
    double parametro(int f, int j) const {
        const CurvaRecord* blocco = blocco_famiglia(rec_, f);
        return blocco ? blocco[j].parametro : 0.0;
    }
    QString testo(double v) const { return textNumber(v, u_.separatore); }
    QColor colore() const { return paletteColour(d_.colore_curva); }
    // A coordinate on the chart's scale: the decades on a logarithmic chart.
    double asse(double v) const { return in_.bilog ? logaritmo_decimale(v) : v; }

    // ---- labels ----
    // A label goes where the chart's rule puts it when that place is free:
    // clear of every text already written (axes, titles, the labels of the
    // curves drawn before; the speed labels come first, then power, sound,
    // efficiency) and inside the picture. A speed label stays beside its
    // leader at the frame's right edge. The labels of the power, sound and
    // efficiency curves stay inside the data area; where their place is
    // taken, or outside it, they move along their own curve to the first
    // free place beside it, or are left out.
    bool scrivi_se_libera(double x, double y, const QString& t) {
        if (!g_.fits(x, y, t)) return false;
        g_.setPosition(x, y);
        g_.print(t);
        return true;
    }
    bool scrivi_se_dentro(double x, double y, const QString& t) {
        if (!g_.fitsInside(x, y, t, area_x1_, area_y1_, area_x2_, area_y2_)) return false;
        g_.setPosition(x, y);
        g_.print(t);
        return true;
    }
    // The label of a curve at its anchor, by the chart's offset, or beside one
    // of the curve's points, in the order given.
    void etichetta_curva(const QString& t, double ax, double ay, double ox, double oy, bool dal_fondo) {
        g_.setForeColour(colore());
        if (scrivi_se_dentro(ax + ox, ay + oy, t)) return;
        const double w = g_.textWidth(t.trimmed()), h = g_.textHeight(t), gx = g_.textGap() / 2, gy = h / 4;
        // Text corners: above right, above left, below right, below left of a point.
        const double angoli[4][2] = {{gx, h + gy}, {-w - gx, h + gy}, {gx, -gy}, {-w - gx, -gy}};
        std::vector<QPointF> punti;
        punti.emplace_back(ax, ay);
        if (dal_fondo) punti.insert(punti.end(), punti_.rbegin(), punti_.rend());
        else punti.insert(punti.end(), punti_.begin(), punti_.end());
        for (const QPointF& p : punti)
            for (const auto& a : angoli)
                if (scrivi_se_dentro(p.x() + a[0], p.y() + a[1], t)) return;
    }

    void etichetta_giri(double ax, double ay) {
        g_.setForeColour(colore());
        g_.setLineWidth(1);
        d_.bordo_destro = in_.bilog ? logaritmo_decimale(d_.portata_max_grafico) : d_.portata_max_grafico;
        g_.line(ax, ay, d_.bordo_destro, ay, paletteColour(10));
        const QString t = testo(parametro(kGiri, d_.curva)) + QLatin1Char(' ');
        const double h = g_.textHeight(t);
        // Above its leader as the chart puts it, else centred on it, right
        // above or right below it.
        for (const double y : {ay + 2.0 * d_.passo_y, ay + h / 2, ay + h * 1.2, ay - h * 0.2})
            if (scrivi_se_libera(d_.bordo_destro, y, t)) break;
        g_.setLineWidth(2);
    }
    void etichetta_potenza(double ax, double ay) {
        const double p = parametro(kPotenza, d_.curva);
        etichetta_curva(testo(u_.unita_imperiali ? std::floor(p * u_.fattore_hp * 10.0 + 0.499999) / 10.0 : p), ax, ay,
                        -4.0 * d_.passo_x, 4.0 * d_.passo_y, false);
    }
    void etichetta_rumore(double ax, double ay) {
        etichetta_curva(testo(parametro(kRumore, d_.curva)) + QLatin1Char(' '), ax, ay, 0.0, 0.0, true);
    }
    void etichetta_rendimento(double ax, double ay) {
        etichetta_curva(testo(parametro(kRendimento, d_.curva)) + QLatin1Char(' '), ax, ay, -2.0 * d_.passo_x,
                        5.0 * d_.passo_y, true);
    }
    // The label at a curve's right end. A speed curve that ends inside the
    // chart carries it only where its label does not sit at its start; one
    // that reaches the chart's last sample is labelled there in every case.
    void etichetta_fine(int f, bool ultimo_campione) {
        if (f == kGiri && (ultimo_campione || d_.etichetta_giri_inizio == 0)) etichetta_giri(d_.pos_x, d_.pos_y);
        if (f == kRendimento) etichetta_rendimento(d_.pos_x, d_.pos_y);
    }

    // ---- a curve over its 61 samples ----
    // The power label belongs at the curve's first point; it is placed once
    // the curve is drawn, when its other points are known.
    void curva_campionata(int f, int j) {
        punti_.clear();
        potenza_in_attesa_ = false;
        punti_curva(f, j);
        if (potenza_in_attesa_) etichetta_potenza(ancora_potenza_.x(), ancora_potenza_.y());
    }
    void punto(double x, double y) {
        g_.point(x, y, colore());
        punti_.emplace_back(x, y);
    }
    void linea_a(double x, double y) {
        g_.lineTo(x, y, colore());
        punti_.emplace_back(x, y);
    }
    void attendi_potenza(double x, double y) {
        ancora_potenza_ = QPointF(x, y);
        potenza_in_attesa_ = true;
    }
    void punti_curva(int f, int j) {
        if (f == kImpianto) {
            d_.colore_curva = j == 0 ? 6 : 12;
            g_.setLineWidth(2);
        }
        d_.curva_iniziata = 0;
        d_.modo_inizio = 0;
        const float* valori = d_.valori_curva[f][j];
        const double qa = d_.portata_min_grafico, qb = d_.portata_max_grafico;
        const float minimo_grafico = static_cast<float>(d_.pressione_min_grafico);
        const float inizio = static_cast<float>(d_.portata_min_curva[f][j]);
        const float fine = static_cast<float>(d_.portata_max_curva[f][j]);
        const float uscita = static_cast<float>(d_.pressione_min_famiglia[kGiri] - 0.1);
        for (int k = 0; k <= kIntervalli; ++k) {
            if (f == kImpianto && d_.sistema_presente[j] == 0) return;
            if (f == kGiri && k > 0 && valori[k - 1] < minimo_grafico) continue;
            d_.pos_x = static_cast<float>(portata_campione(in_.bilog, qa, qb, k, kIntervalli));
            if (inizio > d_.pos_x) continue;  // the curve has not begun
            if (d_.curva_iniziata == 0) {
                // At the first sample there is no earlier one for the start value.
                if (inizio < d_.pos_x && k > 0) {
                    d_.inizio_x = static_cast<float>(asse(d_.portata_min_curva[f][j]));
                    d_.pos_y = static_cast<float>(asse(valori[k]));
                    if (f == kGiri && d_.etichetta_giri_inizio != 0) etichetta_giri(d_.inizio_x, d_.pos_y);
                    d_.modo_inizio = 1;
                } else {
                    d_.inizio_x = static_cast<float>(asse(d_.portata_min_curva[f][j]));
                    d_.modo_inizio = 2;
                }
            }
            if (fine < d_.pos_x) {
                // Ended before this sample: its end value is stored here.
                d_.pos_x = static_cast<float>(asse(d_.portata_max_curva[f][j]));
                d_.pos_y = static_cast<float>(asse(valori[k]));
                // A curve that begins and ends between the same two samples
                // starts at its own start point, not wherever the pen stands.
                if (d_.curva_iniziata == 0) {
                    d_.inizio_y = static_cast<float>(asse(d_.modo_inizio == 1 ? valori[k - 1] : valori[k]));
                    if (f == kPotenza) attendi_potenza(d_.inizio_x, d_.inizio_y);
                    punto(d_.inizio_x, d_.inizio_y);
                }
                linea_a(d_.pos_x, d_.pos_y);
                // A curve ending on the frame's right edge may miss the last
                // sample by a rounding: it still reaches it.
                etichetta_fine(f, k == kIntervalli && fine >= static_cast<float>(qb));
                return;
            }
            if (in_.bilog)
                d_.pos_x = static_cast<float>(logaritmo_decimale(qa) + logaritmo_decimale(qb / qa) / kIntervalli * k);
            d_.pos_y = static_cast<float>(asse(valori[k]));
            // Speed and power curves stop below the lowest speed curve.
            if (valori[k] < uscita && (f == kGiri || f == kPotenza)) return;
            if (d_.curva_iniziata == 0 && d_.modo_inizio == 1) {
                d_.inizio_y = static_cast<float>(asse(valori[k - 1]));
                if (f == kPotenza) attendi_potenza(d_.inizio_x, d_.inizio_y);
                punto(d_.inizio_x, d_.inizio_y);
                linea_a(d_.pos_x, d_.pos_y);
            } else if (d_.curva_iniziata == 0) {
                if (f == kPotenza) {
                    d_.inizio_x = d_.pos_x;
                    d_.inizio_y = d_.pos_y;
                    attendi_potenza(d_.inizio_x, d_.inizio_y);
                }
                punto(d_.pos_x, d_.pos_y);
            } else {
                linea_a(d_.pos_x, d_.pos_y);
                if (k == kIntervalli) etichetta_fine(f, true);
            }
            d_.curva_iniziata = 1;
        }
    }

    // ---- a line of constant sound power ----
    void linea_rumore(int j) {
        const CurvaRecord& r = rec_.curve_rumore[j];
        d_.db_linea = static_cast<float>(r.parametro);
        d_.portata_inizio_linea = static_cast<float>(r.portata_min);
        d_.portata_fine_linea = static_cast<float>(r.portata_max);
        d_.indice_max_linea = kIndiceMaxLinea;
        d_.passi_linea = kPassiLinea;
        linea_libreria();
        d_.n_punti_linea = static_cast<int16_t>(std::lrint(d_.pressioni_linea[0]));
        if (d_.n_punti_linea <= 0) return;
        const float minimo = static_cast<float>(d_.pressione_min_grafico);
        // Every point of a static line, the first included, is raised to the chart's bottom.
        auto pressione = [&](int i) {
            const double q = d_.portate_linea[i];
            if (in_.totale) return d_.pressioni_linea[i] * cp_;
            double p = (d_.pressioni_linea[i] - pressione_dinamica(s_, q)) * cp_;
            if (static_cast<float>(p) < minimo) p = d_.pressione_min_grafico;
            return p;
        };
        punti_.clear();
        d_.inizio_x = static_cast<float>(asse(d_.portate_linea[1] * cq_));
        d_.inizio_y = static_cast<float>(asse(pressione(1)));
        punto(d_.inizio_x, d_.inizio_y);
        d_.pos_x = d_.inizio_x;
        d_.pos_y = d_.inizio_y;
        for (int i = 2; i <= d_.n_punti_linea; ++i) {
            d_.punto = static_cast<int16_t>(i);
            d_.pos_x = static_cast<float>(asse(d_.portate_linea[i] * cq_));
            d_.pos_y = static_cast<float>(asse(pressione(i)));
            linea_a(d_.pos_x, d_.pos_y);
        }
        etichetta_rumore(d_.pos_x, d_.pos_y);
    }

    // The line of d_'s values, from the library or as it gave it before.
    void linea_libreria() {
        const std::string nome(rec_.nome, sizeof rec_.nome);
        const float densita = static_cast<float>(s_.densita_grafico);
        for (const auto& l : s_.linee_rumore)
            if (l.nome == nome && l.db == d_.db_linea && l.portata_inizio == d_.portata_inizio_linea &&
                l.portata_fine == d_.portata_fine_linea && l.densita == densita && l.passi == d_.passi_linea) {
                d_.pressioni_linea = l.pressioni;
                d_.portate_linea = l.portate;
                return;
            }
        punti_db_costante(s_, rec_, lib_, d_.db_linea, d_.portata_inizio_linea, d_.portata_fine_linea,
                          d_.pressioni_linea, d_.portate_linea, d_.passi_linea);
        s_.linee_rumore.push_back({nome, d_.db_linea, d_.portata_inizio_linea, d_.portata_fine_linea, densita,
                                   d_.passi_linea, d_.pressioni_linea, d_.portate_linea});
    }

    Canvas& g_;
    StatoGrafico& s_;
    GraficoDati& d_;
    const IngressiGrafico& in_;
    const UnitaGrafico& u_;
    const ArchivioRecord& rec_;
    const PuntiDbConst& lib_;
    double cq_, cp_;
    double area_x1_ = 0.0, area_y1_ = 0.0, area_x2_ = 0.0, area_y2_ = 0.0;
    std::vector<QPointF> punti_;  // the points of the curve being drawn
    QPointF ancora_potenza_;
    bool potenza_in_attesa_ = false;
};

}  // namespace

void punti_db_costante(const StatoGrafico& stato, const ArchivioRecord& record_dat, const PuntiDbConst& libreria,
                       float db, float portata_inizio, float portata_fine, std::vector<float>& pressioni,
                       std::vector<float>& portate, int16_t passi) {
    pressioni.assign(kIndiceMaxLinea + 1, 0.0f);
    portate.assign(kIndiceMaxLinea + 1, 0.0f);
    if (!libreria) return;

    // The trimmed designation, always NUL-terminated within 16 characters.
    char nome[16] = {};
    const char* inizio = record_dat.nome;
    const char* fine = record_dat.nome + sizeof record_dat.nome;
    fine = std::find(inizio, fine, '\0');
    while (inizio < fine && *inizio == ' ') ++inizio;
    while (fine > inizio && fine[-1] == ' ') --fine;
    std::memcpy(nome, inizio, std::min<std::size_t>(fine - inizio, sizeof nome - 1));

    float pressioni_lib[kPuntiLibreria + 1] = {};
    float portate_lib[kPuntiLibreria + 1] = {};
    float livello = db, da = portata_inizio, a = portata_fine;
    const float densita = static_cast<float>(stato.densita_grafico);
    const int16_t installazione = kInstallazione, lato = kLato;
    int16_t codice = 0;
    libreria(nome, &livello, &da, &a, pressioni_lib, portate_lib, &passi, &installazione, &lato, &densita, &codice);

    // A failed call draws no line; a count the library's arrays cannot
    // hold is not a count.
    if (codice != 0 || !std::isfinite(pressioni_lib[0])) return;
    const long n = std::lrint(pressioni_lib[0]);
    if (n <= 0 || n > kPuntiLibreria) return;
    const int tenuti = static_cast<int>(std::min<long>(n, kIndiceMaxLinea));
    for (int i = 1; i <= tenuti; ++i) {
        pressioni[i] = pressioni_lib[i];
        portate[i] = portate_lib[i];
        // A point without numbers ends the line there.
        if (!std::isfinite(pressioni[i]) || !std::isfinite(portate[i])) {
            pressioni[0] = static_cast<float>(i - 1);
            return;
        }
    }
    pressioni[0] = static_cast<float>(tenuti);
}

void disegna_famiglie(Canvas& grafico, StatoGrafico& stato, const IngressiGrafico& ingressi,
                      const UnitaGrafico& unita, const ArchivioRecord& record_dat, const PuntiDbConst& libreria) {
    DisegnoFamiglie(grafico, stato, ingressi, unita, record_dat, libreria).disegna();
}

}  // namespace charts
