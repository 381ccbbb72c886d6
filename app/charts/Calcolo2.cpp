// Fan laws, air density, dynamic pressure and the point picked on a chart.
#include <cmath>
#include <limits>

#include "Calcolo2.h"

namespace charts {

double logaritmo_decimale(double valore) {
    if (!(valore > 0.0)) valore = std::numeric_limits<float>::min();
    return std::log(valore) / std::log(10.0);
}

namespace {

// The text of the name before its first blank; empty when it has none or
// starts with one.
std::string prima_parola(const FanRecord& rec) {
    const std::string nome(rec.nome, sizeof rec.nome);
    const std::size_t blank = nome.find(' ');
    if (blank == std::string::npos) return {};
    return nome.substr(0, blank);
}

}  // namespace

PuntoTrasmissione scala_giri(const FanRecord& scheda_corrente, int16_t giri) {
    PuntoTrasmissione punto;
    punto.giri = giri;
    punto.rendimento = scheda_corrente.rendimento;
    // Without two positive speeds there is no ratio: no point.
    if (giri <= 0 || !(scheda_corrente.giri > 0.0f)) return punto;

    const double r = static_cast<double>(giri) / scheda_corrente.giri;
    punto.portata = static_cast<float>(scheda_corrente.portata * r);
    punto.pressione_totale = static_cast<float>(scheda_corrente.pressione_totale * r * r);
    punto.pressione_statica = static_cast<float>(scheda_corrente.pressione_statica * r * r);
    punto.pressione_dinamica = static_cast<float>(scheda_corrente.pressione_dinamica * r * r);
    punto.potenza = static_cast<float>(scheda_corrente.potenza * r * r * r);

    const double livello =
        scheda_corrente.lwa_mandata > 0.0f ? scheda_corrente.lwa_mandata : scheda_corrente.lwa_aspirazione;
    const std::string parola = prima_parola(scheda_corrente);
    // The QM and QN series carry a sound law of their own.
    if (parola == "QM" || parola == "QN")
        punto.rumore = static_cast<float>(livello * std::pow(r, 1.0 / 3.0));
    else
        punto.rumore = static_cast<float>(livello + 49.9 * logaritmo_decimale(r));
    return punto;
}

std::optional<double> densita_aria(float temperatura, float altitudine) {
    const float assoluta = static_cast<float>(static_cast<double>(temperatura) + 273.15);
    const double base = (288.15 - 0.0065 * static_cast<double>(altitudine)) / 288.15;
    if (!(assoluta > 0.0f) || !(base > 0.0)) return std::nullopt;
    const double esponente = 9.807 / 0.0065 / 287.055;
    const float pressione = static_cast<float>(101325.0 * std::pow(base, esponente));
    return pressione / (static_cast<double>(assoluta) * 287.5);
}

double pressione_dinamica(const StatoGrafico& stato, double portata) {
    const double area = stato.n_ventole * stato.area_uscita;
    if (!(area > 0.0)) return 0.0;
    const double velocita = portata / 3600.0 / area;
    return velocita * velocita * (kDensitaRiferimento / 2.0) * stato.fattore_pd;
}

void punto_da_grafico(double portata, double pressione, FanRecord& rec, const double (&vettore_input)[13],
                      const CalcolaVentola& calcola_ventola) {
    double vettore[13];
    for (int i = 0; i < 13; ++i) vettore[i] = vettore_input[i];
    vettore[0] = 2.0;  // total pressure given
    vettore[5] = portata;
    vettore[6] = 0.0;
    vettore[7] = pressione;
    calcola_ventola(std::string(rec.nome, sizeof rec.nome), vettore, rec);
}

}  // namespace charts
