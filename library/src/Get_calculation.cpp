// Selection exports: every fan of a series, or one named fan, at a duty point.
#include <cmath>
#include <limits>
#include <string>

#include "Get_ini.h"
#include "Scelta_soffilatore.h"

namespace {

using orvesta::PuntoRichiesto;

constexpr double kCodiceOk = 0, kOpzioneNonSupportata = 101, kDatiErrati = 102, kArchivioMancante = 103,
                 kVentolaAssente = 104, kNessunaVentola = 105;

std::string nomeRichiesto(const char* testo) {
    const std::string fino = orvesta::upToNul(testo, ORV_NAME_LEN);
    return orvesta::fixed(orvesta::UCASE(orvesta::ltrim(fino.substr(0, 15))), 15);
}

// A slot as a 4-byte float; a value beyond the float range becomes an
// infinity (never an undefined conversion) and is then refused.
float comeFloat(double v) {
    if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
    if (std::abs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

// Reads and checks the duty point; 0 when it can be computed. The kinds stay
// 8-byte values cut toward zero, so NaN, infinities and huge values never
// reach an integer and fall to "unsupported option".
double leggiPunto(const double* in, PuntoRichiesto& punto) {
    const double tipo = std::trunc(in[0]);
    const double uscita = std::trunc(in[1]);
    float f[13] = {};
    for (int i = 2; i <= 12; ++i) f[i] = comeFloat(in[i]);
    // Negated tests so that a NaN counts as wrong data; an infinite air
    // volume, temperature, altitude, density or motor factor too.
    if (!(f[5] > 0) || !std::isfinite(f[5]) || !(f[2] >= 0) || !std::isfinite(f[2]) || !(f[3] >= -273) ||
        !std::isfinite(f[3]) || !std::isfinite(f[4]) || !std::isfinite(f[12]))
        return kDatiErrati;
    if (tipo == 1) {
        if (!(f[6] > 0) || !std::isfinite(f[6])) return kDatiErrati;
        punto.pressione = f[6];
        punto.pressione_totale = false;
    } else if (tipo == 2) {
        if (!(f[7] > 0) || !std::isfinite(f[7])) return kDatiErrati;
        punto.pressione = f[7];
        punto.pressione_totale = true;
    } else {
        return kOpzioneNonSupportata;
    }
    if (uscita == 1)
        punto.uscita_libera = true;
    else if (uscita == 2)
        punto.uscita_libera = false;
    else
        return kOpzioneNonSupportata;
    punto.densita = f[2];
    punto.temperatura = f[3];
    punto.altitudine = f[4];
    punto.portata = f[5];
    punto.fattore_motore = f[12];
    return kCodiceOk;
}

double codice(std::int32_t stato) {
    switch (stato) {
    case orvesta::kSceltaArchivioMancante: return kArchivioMancante;
    case orvesta::kSceltaVentolaAssente: return kVentolaAssente;
    case orvesta::kSceltaNessunaVentola: return kNessunaVentola;
    default: return kCodiceOk;
    }
}

}  // namespace

extern "C" ORVESTA_API void GET_CALCULATION_MULTIFANS(void*, void*, const double* vettore_input,
                                                       const char* nome_serie, void*, void*, double* codice_errore,
                                                       FanRecord* risultati_serie) {
    const std::string nome = nomeRichiesto(nome_serie);
    PuntoRichiesto punto;
    const double controllo = leggiPunto(vettore_input, punto);
    if (controllo != kCodiceOk) {
        *codice_errore = controllo;
        return;
    }
    *codice_errore =
        codice(orvesta::SCELTA_SOFFILATORE(nome, punto, risultati_serie, orvesta::kRigheSelezioneMax));
}

extern "C" ORVESTA_API void GET_CALCULATION_FANALONE(void*, void*, const double* vettore_input,
                                                      const char* nome_ventola, void*, void*,
                                                      double* vettore_output) {
    const std::string nome = nomeRichiesto(nome_ventola);
    PuntoRichiesto punto;
    const double controllo = leggiPunto(vettore_input, punto);
    if (controllo != kCodiceOk) {
        vettore_output[0] = controllo;
        return;
    }
    // Zeroed so that values the engine leaves out (a noise failure) read 0.
    FanRecord tabella[31] = {};
    const double esito = codice(orvesta::SCELTA_SOFFILATORE(nome, punto, tabella, 31));
    if (esito != kCodiceOk) {
        vettore_output[0] = esito;
        return;
    }
    const FanRecord& f = tabella[0];
    for (int i = 1; i <= 5; ++i) vettore_output[i] = vettore_input[i];
    vettore_output[2] = f.densita;
    vettore_output[6] = f.pressione_statica;
    vettore_output[7] = f.pressione_totale;
    vettore_output[8] = f.giri;
    vettore_output[9] = f.potenza;
    vettore_output[10] = f.rendimento;
    vettore_output[11] = f.lwa_mandata;
    vettore_output[12] = f.lw_mandata_tot;
    vettore_output[13] = f.lw_aspirazione_tot;
    for (int i = 0; i < 8; ++i) {
        vettore_output[14 + i] = f.spettro_mandata[i];
        vettore_output[22 + i] = f.spettro_aspirazione[i];
    }
    vettore_output[30] = f.potenza_motore;
    vettore_output[31] = f.lwa_aspirazione;
    vettore_output[0] = kCodiceOk;
}
