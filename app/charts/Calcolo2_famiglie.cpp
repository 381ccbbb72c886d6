// The data of the family chart: the stored curve families sampled over the
// chart's air-volume axis, the chart's ranges and the system curves.
#include <algorithm>
#include <cmath>

#include "Calcolo2.h"

namespace charts {

namespace {

constexpr double kNessunaPortata = 1e8;     // start of a minimum search
constexpr double kNessunaPressione = 1e6;   // start of a curve's minimum search
constexpr double kNessunaCurva = 100000.0;  // chart minima above this: no curve at all
constexpr int kFamiglieCampionate[] = {kGiri, kPotenza, kRendimento};
// A logarithmic chart whose lower end has no logarithm starts this many
// times below its upper end.
constexpr double kDecadiMinime = 1000.0;
constexpr float kFuoriGraficoSopra = -200.0f;  // sample past the curve's end
constexpr float kFuoriGraficoSotto = -100.0f;  // sample before its start

std::array<double, 6> coefficienti(const CurvaRecord& curva) {
    std::array<double, 6> c;
    for (int i = 0; i < 6; ++i) c[i] = curva.coeff[i];
    return c;
}

double polinomio(const std::array<double, 6>& c, double q) {
    return ((((c[5] * q + c[4]) * q + c[3]) * q + c[2]) * q + c[1]) * q + c[0];
}

}  // namespace

double fattore_valido(double fattore) { return std::isfinite(fattore) && fattore > 0.0 ? fattore : 1.0; }

const CurvaRecord* blocco_famiglia(const ArchivioRecord& rec, int famiglia) {
    switch (famiglia) {
    case kGiri: return rec.curve_giri;
    case kPotenza: return rec.curve_potenza;
    case kRumore: return rec.curve_rumore;
    case kRendimento: return rec.curve_rendimento;
    default: return nullptr;
    }
}

double portata_campione(bool bilog, double portata_min, double portata_max, int indice, int n_intervalli) {
    if (n_intervalli <= 0) return portata_min;
    if (bilog && portata_min > 0.0 && portata_max > 0.0)
        return std::pow(10.0, logaritmo_decimale(portata_min) +
                                  logaritmo_decimale(portata_max / portata_min) / n_intervalli * indice);
    return portata_min + (portata_max - portata_min) / n_intervalli * indice;
}

int16_t campo_curve(GraficoDati& dati, int famiglia, const CurvaRecord* blocco) {
    dati.portata_min_famiglia[famiglia] = kNessunaPortata;
    dati.portata_max_famiglia[famiglia] = 0.0;
    int i = 0;
    for (; i < kCurvePerFamiglia; ++i) {
        const CurvaRecord& curva = blocco[i];
        if (curva.parametro == 0.0) break;
        dati.portata_min_curva[famiglia][i] = curva.portata_min;
        dati.portata_max_curva[famiglia][i] = curva.portata_max;
        if (curva.portata_min < dati.portata_min_famiglia[famiglia])
            dati.portata_min_famiglia[famiglia] = curva.portata_min;
        if (curva.portata_max > dati.portata_max_famiglia[famiglia])
            dati.portata_max_famiglia[famiglia] = curva.portata_max;
    }
    return static_cast<int16_t>(i - 1);
}

float valore_curva(StatoGrafico& stato, bool totale, const std::array<double, 6>& coefficienti, double portata) {
    const float p = static_cast<float>(polinomio(coefficienti, portata));
    if (static_cast<float>(stato.pmin_curve) > p) stato.pmin_curve = p;
    if (!totale) return static_cast<float>(p - pressione_dinamica(stato, portata));
    return p;
}

float campione_curva(StatoGrafico& stato, bool bilog, bool totale, const std::array<double, 6>& coefficienti,
                     double portata_min_grafico, double portata_max_grafico, double portata_min_curva,
                     double portata_max_curva, int indice, int n_intervalli) {
    const double q = portata_campione(bilog, portata_min_grafico, portata_max_grafico, indice, n_intervalli);
    if (q - portata_min_curva < -1e-10) return kFuoriGraficoSotto;
    if (q - portata_max_curva > 1e-10) return kFuoriGraficoSopra;
    return valore_curva(stato, totale, coefficienti, q);
}

void campiona_famiglia(StatoGrafico& stato, bool bilog, bool totale, int famiglia, const CurvaRecord* blocco,
                       int n_intervalli) {
    GraficoDati& d = stato.dati_grafico;
    n_intervalli = std::clamp(n_intervalli, 1, kIntervalli);
    const double scala = stato.densita_grafico / kDensitaRiferimento;
    double minimo_famiglia = kNessunaPressione;
    double massimo_famiglia = 0.0;
    const int ultima = std::min<int>(d.ultima_curva[famiglia], kCurvePerFamiglia - 1);
    for (int j = 0; j <= ultima; ++j) {
        const std::array<double, 6> c = coefficienti(blocco[j]);
        const double inizio = d.portata_min_curva[famiglia][j];
        const double fine = d.portata_max_curva[famiglia][j];
        float* valori = d.valori_curva[famiglia][j];
        double minimo = kNessunaPressione;
        double massimo = 0.0;
        bool chiusa_destra = false;
        bool chiusa_sinistra = false;
        for (int k = 0; k <= n_intervalli; ++k) {
            float s = campione_curva(stato, bilog, totale, c, d.portata_min_grafico, d.portata_max_grafico,
                                     inizio, fine, k, n_intervalli);
            // The first sample past the curve's end carries its end value.
            if (s == kFuoriGraficoSopra && !chiusa_destra) {
                s = valore_curva(stato, totale, c, fine);
                chiusa_destra = true;
            }
            // The sample before the first one inside carries the start value.
            if (s > 0.0f && !chiusa_sinistra && k > 0) {
                valori[k - 1] = static_cast<float>(valore_curva(stato, totale, c, inizio) * scala);
                chiusa_sinistra = true;
                minimo = valori[k - 1];
            }
            // Codes and negative static pressures are neither scaled nor counted.
            if (s >= 0.0f) {
                s = static_cast<float>(s * scala);
                if (static_cast<float>(minimo) > s) minimo = s;
                if (static_cast<float>(massimo) < s) massimo = s;
            }
            valori[k] = s;
        }
        minimo_famiglia = std::min(minimo_famiglia, minimo);
        massimo_famiglia = std::max(massimo_famiglia, massimo);
    }
    d.pressione_min_famiglia[famiglia] = minimo_famiglia;
    d.pressione_max_famiglia[famiglia] = massimo_famiglia;
}

bool calcola_famiglie(StatoGrafico& stato, const IngressiGrafico& ingressi, const FanRecord& scheda_ventola,
                      const ArchivioRecord& record_dat) {
    GraficoDati& d = stato.dati_grafico;
    stato.famiglie_pronte = false;
    stato.linee_rumore.clear();

    stato.densita_grafico = scheda_ventola.densita > 0.0f ? scheda_ventola.densita : kDensitaRiferimento;
    stato.area_uscita = record_dat.area_uscita;
    stato.n_ventole = record_dat.parametri_archivio[5];
    stato.fattore_pd = ingressi.uscita_libera ? record_dat.parametri_archivio[9] : 1.0;
    d.etichetta_giri_inizio = (!ingressi.bilog || ingressi.uscita_libera) ? -1 : 0;

    for (int f = kGiri; f <= kRendimento; ++f) d.ultima_curva[f] = campo_curve(d, f, blocco_famiglia(record_dat, f));

    // The sound family never sets the chart's air-volume range.
    d.portata_min_grafico = kNessunaPortata;
    d.portata_max_grafico = 0.0;
    for (int f : kFamiglieCampionate) {
        d.portata_min_grafico = std::min(d.portata_min_grafico, d.portata_min_famiglia[f]);
        d.portata_max_grafico = std::max(d.portata_max_grafico, d.portata_max_famiglia[f]);
    }
    // A logarithmic axis cannot start at 0: it starts three decades below its
    // end, and curves starting further left start there.
    if (ingressi.bilog && d.portata_min_grafico <= 0.0) {
        d.portata_min_grafico = d.portata_max_grafico / kDecadiMinime;
        for (int f : kFamiglieCampionate) {
            d.portata_min_famiglia[f] = std::max(d.portata_min_famiglia[f], d.portata_min_grafico);
            for (int j = 0; j <= d.ultima_curva[f]; ++j) {
                d.portata_min_curva[f][j] = std::max(d.portata_min_curva[f][j], d.portata_min_grafico);
                d.portata_max_curva[f][j] = std::max(d.portata_max_curva[f][j], d.portata_min_grafico);
            }
        }
    }
    // No curve, or curves without air-volume extent: nothing to chart.
    if (!std::isfinite(d.portata_max_grafico) || !(d.portata_max_grafico > d.portata_min_grafico)) return false;

    stato.pmin_curve = kNessunaPortata;
    for (int f : kFamiglieCampionate)
        campiona_famiglia(stato, ingressi.bilog, ingressi.totale, f, blocco_famiglia(record_dat, f), kIntervalli);

    d.pressione_min_grafico = kNessunaPortata;
    d.pressione_max_grafico = 0.0;
    for (int f : kFamiglieCampionate) {
        d.pressione_min_grafico = std::min(d.pressione_min_grafico, d.pressione_min_famiglia[f]);
        d.pressione_max_grafico = std::max(d.pressione_max_grafico, d.pressione_max_famiglia[f]);
    }
    // The static logarithmic chart reaches down to the lowest curve value.
    if (ingressi.bilog && !ingressi.totale) d.pressione_min_grafico = stato.pmin_curve;
    if (d.portata_min_grafico > kNessunaCurva && d.pressione_min_grafico > kNessunaCurva) return false;

    // To display units.
    const double cq = fattore_valido(ingressi.fattore_portata);
    const double cp = fattore_valido(ingressi.fattore_pressione);
    d.portata_min_grafico *= cq;
    d.portata_max_grafico *= cq;
    d.pressione_min_grafico *= cp;
    d.pressione_max_grafico *= cp;
    // A logarithmic axis needs a positive lower pressure (off-chart samples
    // lie 0.00001 below it): else it starts three decades below the top.
    if (ingressi.bilog && d.pressione_min_grafico <= 0.00001)
        d.pressione_min_grafico = d.pressione_max_grafico / kDecadiMinime;
    if (ingressi.bilog && d.pressione_min_grafico <= 0.00001) return false;
    if (!std::isfinite(d.pressione_max_grafico) || !(d.pressione_max_grafico > d.pressione_min_grafico)) return false;

    const float minimo = static_cast<float>(d.pressione_min_grafico);
    const float fuori = static_cast<float>(d.pressione_min_grafico - 0.00001);
    for (int f = kGiri; f <= kRendimento; ++f) {
        d.portata_min_famiglia[f] *= cq;
        d.portata_max_famiglia[f] *= cq;
        d.pressione_min_famiglia[f] *= cp;
        d.pressione_max_famiglia[f] *= cp;
        for (int j = 0; j <= d.ultima_curva[f]; ++j) {
            d.portata_min_curva[f][j] *= cq;
            d.portata_max_curva[f][j] *= cq;
            for (float& v : d.valori_curva[f][j]) {
                v = static_cast<float>(v * cp);
                if (!(v >= minimo)) v = fuori;  // below the chart, or no number at all
            }
        }
    }
    // An empty family sets no range; its lowest pressure (the drop-out level
    // of the curves below the constant-speed family) is the chart's.
    for (int f : kFamiglieCampionate)
        if (d.ultima_curva[f] < 0) d.pressione_min_famiglia[f] = d.pressione_max_famiglia[f] = d.pressione_min_grafico;

    stato.famiglie_pronte = true;
    return true;
}

void calcola_curve_impianto(StatoGrafico& stato, const IngressiGrafico& ingressi, const FanRecord& scheda_ventola,
                            const ArchivioRecord& record_dat) {
    GraficoDati& d = stato.dati_grafico;
    const double cq = fattore_valido(ingressi.fattore_portata);
    const double cp = fattore_valido(ingressi.fattore_pressione);
    for (int j = 0; j < 3; ++j) d.sistema_presente[j] = 0;

    // Through the duty point.
    if (scheda_ventola.portata != 0.0f) {
        d.sistema_presente[0] = 1;
        d.k_sistema[0] = static_cast<double>(scheda_ventola.pressione_totale) / scheda_ventola.portata /
                         scheda_ventola.portata * cp / cq / cq;
    }
    // The limits of "TOO RIGHT" (71) and "TOO LEFT" (70), at the duty point's density.
    const float limiti[3] = {0.0f, record_dat.parametri_archivio[71], record_dat.parametri_archivio[70]};
    for (int j = 1; j < 3; ++j) {
        if (limiti[j] == 0.0f) continue;
        d.sistema_presente[j] = 1;
        d.k_sistema[j] = limiti[j] / (3600.0 * 3600.0) * cp / cq / cq / stato.densita_grafico * scheda_ventola.densita;
    }
    // A parabola without positive coefficient never rises into the chart.
    for (int j = 0; j < 3; ++j)
        if (d.sistema_presente[j] == 1 && !(std::isfinite(d.k_sistema[j]) && d.k_sistema[j] > 0.0))
            d.sistema_presente[j] = 0;

    d.ultima_famiglia = kImpianto;
    d.ultima_curva[kImpianto] = 2;

    const double qa = d.portata_min_grafico, qb = d.portata_max_grafico;
    const double pa = d.pressione_min_grafico, pb = d.pressione_max_grafico;
    for (int j = 0; j < 3; ++j) {
        if (d.sistema_presente[j] != 1) continue;
        const double k_sistema = d.k_sistema[j];
        float* valori = d.valori_curva[kImpianto][j];
        d.sistema_entrato = 0;
        d.pd_punto = 0.0;
        bool uscita = false;
        for (int k = 0; k <= kIntervalli; ++k) {
            d.pos_x = static_cast<float>(portata_campione(ingressi.bilog, qa, qb, k, kIntervalli));
            const double q = d.pos_x;
            const float v = static_cast<float>(q * (q * k_sistema));
            d.pd_precedente = d.pd_punto;
            d.pd_punto = ingressi.totale ? 0.0 : pressione_dinamica(stato, q / cq) * cp;
            valori[k] = static_cast<float>(v - d.pd_punto);
            const float valore = valori[k];
            // Where the curve comes up through the chart's bottom.
            if (valore >= static_cast<float>(pa) && d.sistema_entrato == 0) {
                if (k == 0) {
                    d.portata_min_curva[kImpianto][j] = qa;
                } else {
                    d.portata_min_curva[kImpianto][j] = std::sqrt(std::max(0.0, (pa + d.pd_precedente) / k_sistema));
                    valori[k - 1] = static_cast<float>(pa);
                }
                d.sistema_entrato = 1;
            }
            if (valore < static_cast<float>(pb)) {
                if (valore < static_cast<float>(pa)) valori[k] = static_cast<float>(pa);
                continue;
            }
            // It leaves the chart at the top.
            d.portata_max_curva[kImpianto][j] = std::sqrt(std::max(0.0, (pb + d.pd_punto) / k_sistema));
            valori[k] = static_cast<float>(pb + 0.1);
            uscita = true;
            break;
        }
        if (!uscita) d.portata_max_curva[kImpianto][j] = qb;
    }
}

}  // namespace charts
