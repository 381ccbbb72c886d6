// Lines of constant sound power: the air volumes and pressures at which a fan,
// run at whatever speed it takes, emits a given A-weighted sound power level.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "Archivi_rumore.h"
#include "Get_ini.h"
#include "Punto_funzionamento.h"
#include "Spettri.h"

namespace {

using namespace orvesta;

// Reference density of the noise tables' K (held as a 4-byte real).
constexpr float kDensitaRifRumore = 1.2230948f;
// The non-cubic law is n = giri_rif * 10^((L - l) / 49.9), so a level 49.9 above the polynomial's
// multiplies the speed by ten.
constexpr double kDivisoreLegge = 49.9;
// The bisection stops once the interval is within this fraction of giri_max, e.g. 1 for a giri_max
// of 2000.
constexpr float kTolleranzaGiri = 0.0005f;
// The bisection's lower end lies this far below giri_min.
constexpr float kMargineGiriMin = 20.0f;
// A fan's flow range must be wider than this, and a grid step only runs while q is more than this
// below portata_max.
constexpr float kMargineFine = 0.1f;
// A pass that stores fewer points than this (and not exactly s) is repeated with one more grid
// interval.
constexpr int kPuntiMinimi = 15;
// The result arrays hold 100 points after the count.
constexpr int kPuntiMax = 100;
// Refinement passes before the line is given up (code 3).
constexpr int kPassateMax = 100;
// Halvings of the speed interval; far more than the tolerance needs.
constexpr int kBisezioniMax = 64;

// Codes written to codice_errore; noise-search codes such as kBloccoVuoto pass through unchanged.
enum : std::int16_t {
    kOk = 0,
    kArchivioMancante = 1,
    kVentolaMancante = 2,
    kRaffinamentoFallito = 3,
    kPuntiFuoriLimiti = 4,  // a point count below 2 or beyond the 100 the arrays hold
};
// No table for the installation and side asked for.
constexpr std::int16_t kBloccoVuoto = 106;
// The noise archive's name gives no table kind.
constexpr std::int16_t kTipoSconosciuto = 113;

// Horner evaluation of the quartic in the first five coefficients, times 100; c[5] and c[6] are
// not read.
float pressioneRif(const std::array<double, 7>& c, double x) {
    return static_cast<float>(100.0 * (c[0] + x * (c[1] + x * (c[2] + x * (c[3] + x * c[4])))));
}

// Closed-form speed at which the sound polynomial gives the target level.
double PRESS_RUMORE_COST(double livello, double portata, double& giri_out, double giri_rif,
                         const std::array<double, 7>& coeff_pressione, const std::array<double, 3>& coeff_rumore,
                         std::string_view nome) {
    // The flow in thousands is rounded to 4-byte precision before the polynomials see it.
    const double x = static_cast<float>(portata / 1000.0);
    const double p_ref = pressioneRif(coeff_pressione, x);
    const double l = coeff_rumore[0] + coeff_rumore[1] * x + coeff_rumore[2] * x * x;
    // Series names starting QM or QN use n = giri_rif * (L / l)^3, so L = l gives giri_rif. The
    // pressure then scales with the square of n / giri_rif.
    const bool leggeCubica = nome.substr(0, 2) == "QM" || nome.substr(0, 2) == "QN";
    const double n = leggeCubica ? giri_rif * std::pow(livello / l, 3.0)
                                 : giri_rif * std::pow(10.0, (livello - l) / kDivisoreLegge);
    giri_out = n;
    return p_ref * (n / giri_rif) * (n / giri_rif);
}

// Inputs of the noise-table search; CALCOLO_DB_CONST fills them only when a noise archive exists.
struct Ricerca {
    std::string percorso_rumore;
    std::int32_t n_record = 0;
    std::string_view nome_dat;
    float diametro = 0;
    float massa_volumica = 0;
    double giri_min = 0, giri_max = 0, livello = 0, giri_rif = 0;
    std::int16_t installazione = 0, lato = 0;
    float n_ventole = 0, fattore_giri = 0;
    float area_uscita = 0, area_ingresso = 0;
};

// Bisects speed between giri_min - 20 and giri_max, assuming the A-weighted total rises with
// speed. The level is read on side 1 or side 2, and any spectrum error code is returned at once.
template <typename Record, typename Spettro>
std::int16_t bisezione(const Ricerca& r, const Record& record, float k, Spettro spettro, float& giri) {
    CacheSpettro cache;
    std::int16_t codice = 0;
    auto livelloA = [&](float v, float& l) {
        SpettroLato s1{}, s2{};
        codice = spettro(k, r.installazione, r.lato, v, record, s1, s2, cache);
        l = r.lato == 1 ? s1[kTotaleA] : s2[kTotaleA];
        return codice == 0;
    };
    const float tolleranza = kTolleranzaGiri * static_cast<float>(r.giri_max);
    const float livello = static_cast<float>(r.livello);
    float lo = static_cast<float>(r.giri_min) - kMargineGiriMin;
    float hi = static_cast<float>(r.giri_max);
    float l_lo = 0, l_hi = 0, mid = lo, l_mid = 0;
    if (!livelloA(lo, l_lo) || !livelloA(hi, l_hi)) return codice;
    for (int passo = 0; passo < kBisezioniMax; ++passo) {
        mid = (lo + hi) / 2;
        if (!livelloA(mid, l_mid)) return codice;
        // A target at or below the level at lo gives lo, and one at or above the level at hi gives
        // hi, with no further halving.
        if (livello <= l_lo) {
            mid = lo;
            break;
        }
        if (livello >= l_hi) {
            mid = hi;
            break;
        }
        if (livello >= l_mid) {
            lo = mid;
            l_lo = l_mid;
        } else {
            hi = mid;
            l_hi = l_mid;
        }
        // Ends when the interval is within tolerance, or after 64 halvings; the last midpoint is
        // the result.
        if (std::fabs(hi - lo) <= tolleranza) break;
    }
    giri = mid;
    return kRumoreOk;
}

// Speed search on the noise tables: the speed (in the scale of the archive's
// polynomials) at which the fan emits the wanted level, and the pressure there.
std::int16_t NUOVO_MODELLO(const Ricerca& r, double portata, const std::array<double, 7>& coeff_pressione,
                           double& giri_out, double& pressione_out) {
    // Trailing blanks are dropped. A final E selects the NSE tables and BS848 spectra, a final A
    // the NSA tables and AMCA301 spectra; any other ending gives 113.
    const std::string percorso = r.percorso_rumore.substr(0, r.percorso_rumore.find_last_not_of(' ') + 1);
    const char ultimo = percorso.empty() ? ' ' : percorso.back();
    const bool nse = ultimo == 'E' || ultimo == 'e';
    if (!nse && ultimo != 'A' && ultimo != 'a') return kTipoSconosciuto;
    // Only installation 0 or 2 and side 1 or 2 have tables; the block index installazione + lato
    // is therefore 1 to 4.
    if ((r.installazione != 0 && r.installazione != 2) || (r.lato != 1 && r.lato != 2)) return kBloccoVuoto;

    const double x = portata / 1000.0;
    const float p_ref = pressioneRif(coeff_pressione, x);
    const float q = static_cast<float>(portata / 3600.0 * r.n_ventole);
    const float d2 = r.diametro * r.diametro;
    // The spectrum functions take k = p_ref * d^4 / (rho_ref * q^2), where q is the flow divided
    // by 3600 and multiplied by the fan count.
    const float k = p_ref * d2 * d2 / (kDensitaRifRumore * q * q);
    const int blocco = r.installazione + r.lato;

    float giri = 0;
    std::int16_t codice = 0;
    if (nse) {
        RumoreNse record;
        codice = APRI_NSE(percorso, r.n_record, r.nome_dat, record);
        if (codice != kRumoreOk) return codice;
        if (record.blocco(blocco).n_righe == 0) return kBloccoVuoto;
        codice = bisezione(r, record, k,
                           [&r](float kk, std::int16_t i, std::int16_t l, float v, const RumoreNse& rec,
                                SpettroLato& s1, SpettroLato& s2, CacheSpettro& c) {
                               return SPETTRO_BS848(kk, i, l, v, rec, s1, s2, r.area_uscita, c);
                           },
                           giri);
    } else {
        RumoreNsa record;
        codice = APRI_NSA(percorso, r.n_record, r.nome_dat, record);
        if (codice != kRumoreOk) return codice;
        if (record.blocco(blocco).n_righe == 0) return kBloccoVuoto;
        codice = bisezione(r, record, k,
                           [&r](float kk, std::int16_t i, std::int16_t l, float v, const RumoreNsa& rec,
                                SpettroLato& s1, SpettroLato& s2, CacheSpettro& c) {
                               return SPETTRO_AMCA301(kk, i, l, v, rec, s1, s2, r.area_uscita, r.area_ingresso, c);
                           },
                           giri);
    }
    if (codice != kRumoreOk) return codice;
    // The found speed is brought back to the archive's scale by dividing by fattore_giri. The
    // pressure scales by density ratio and by speed ratio squared.
    giri_out = giri / r.fattore_giri;
    pressione_out = (r.massa_volumica / kDensitaRifRumore) * p_ref * (giri_out / r.giri_rif) * (giri_out / r.giri_rif);
    return kRumoreOk;
}

void CALCOLO_DB_CONST(const char* nome_ventola, float livello_db, float& portata_iniziale, float* pressioni_db,
                      float* portate_db, int n_punti, std::int16_t installazione, std::int16_t lato,
                      float massa_volumica, std::int16_t& codice_errore) {
    // Every outcome leaves a count: 0 until a pass has stored points, and 0
    // again on any failure.
    pressioni_db[0] = 0;
    // Slot 0 of the outputs is a header: portate_db[0] carries the level and pressioni_db[0] the
    // point count.
    portate_db[0] = livello_db;
    // A grid needs two points and a step; the arrays hold 100 points.
    if (n_punti < 2 || n_punti > kPuntiMax) {
        codice_errore = kPuntiFuoriLimiti;
        return;
    }
    FoundFan fan;
    switch (findFanStandard(nome_ventola, fan)) {
    case Lookup::FileMissing:
        codice_errore = kArchivioMancante;
        return;
    case Lookup::PastEnd:
    case Lookup::NotFound:
        codice_errore = kVentolaMancante;
        return;
    case Lookup::Found:
        break;
    }
    const ArchivioRecord& v = fan.record;
    const std::string nome = standardSearchName(nome_ventola);
    // The noise archives are looked up beside the fan archive; with no path an empty string is
    // searched.
    const PercorsiRumore rumore = trovaArchiviRumore(fanArchivePath(nome_ventola).value_or(std::string()));
    const bool conRumore = rumore.nsa || rumore.nse;

    const auto coeff_pressione = coeffPressione(v);
    const auto coeff_rumore = coeffRumore(v);
    const double portata_min = v.portata_min, portata_max = v.portata_max, giri_rif = v.giri_rif;
    const float p5 = v.parametri_archivio[5];
    const float p7 = v.parametri_archivio[7];
    const float p8 = v.parametri_archivio[8];
    const float p9 = v.parametri_archivio[9];
    // A point whose speed is at or below this, the first curve's parameter over p7 minus 1, ends
    // the line.
    const double giri_fine = v.curve_giri[0].parametro / p7 - 1.0;

    Ricerca ricerca;
    if (conRumore) {
        ricerca.percorso_rumore = rumore.nsa ? *rumore.nsa : *rumore.nse;
        ricerca.n_record = fan.number;
        ricerca.nome_dat = std::string_view(v.nome, sizeof v.nome);
        ricerca.diametro = v.parametri_archivio[31] / 1000.0f;
        ricerca.massa_volumica = massa_volumica;
        ricerca.giri_min = v.giri_min;
        ricerca.giri_max = v.giri_max;
        ricerca.livello = livello_db;
        ricerca.giri_rif = giri_rif;
        ricerca.installazione = installazione;
        ricerca.lato = lato;
        ricerca.n_ventole = p5;
        ricerca.fattore_giri = p7;
        ricerca.area_uscita = static_cast<float>(v.area_uscita);
        // Only for NSA tables on side 2 with installation 0, the outlet area is divided by
        // sqrt(p9).
        if (rumore.nsa && lato == 2 && installazione == 0) ricerca.area_uscita /= std::sqrt(p9);
        ricerca.area_ingresso = v.parametri_archivio[74];
    }
    // With several fans and p8 > 0 the closed-form target is lowered by p8; the noise-table search
    // keeps the unreduced livello_db.
    const float target = (p5 > 1 && p8 > 0) ? livello_db - p8 : livello_db;

    portate_db[0] = livello_db;
    pressioni_db[0] = 0;
    codice_errore = kOk;
    // A fan without a range or a reference speed has no line.
    if (!(portata_max - portata_min > kMargineFine) || !(giri_rif > 0) || !std::isfinite(portata_max)) return;

    struct Punto {
        bool valido = false;  // false: the line ends before it
        double giri = 0, pressione = 0, portata = 0;
    };
    // The point of one grid air volume; a failed noise search sets codice.
    std::int16_t codice_rumore = 0;
    auto trova = [&](double q) {
        Punto p;
        if (conRumore) {
            codice_rumore = NUOVO_MODELLO(ricerca, q, coeff_pressione, p.giri, p.pressione);
            if (codice_rumore != 0) return p;
        } else {
            p.pressione = PRESS_RUMORE_COST(target, q, p.giri, giri_rif, coeff_pressione, coeff_rumore, nome);
        }
        // The grid flow is scaled to the found speed by n / giri_rif, then multiplied by the fan
        // count p5 when it is positive.
        p.portata = q * p.giri / giri_rif;
        if (p5 > 0) p.portata *= p5;
        // A level no speed gives (or bad data) ends the line like a too slow fan.
        p.valido = std::isfinite(p.giri) && std::isfinite(p.pressione) && std::isfinite(p.portata) &&
                   !(p.giri <= giri_fine);
        return p;
    };

    // s is the number of intervals: n_punti 10 gives s = 9 and steps of (max - min) / 9 starting
    // at portata_min.
    int s = n_punti - 1;
    for (int passata = 0; passata < kPassateMax; ++passata) {
        const double dq = (portata_max - portata_min) / s;
        double q = portata_min - dq;
        int k = 0;
        bool primo = true;
        double qp = 0, pp = 0;
        // Each accepted or dropped point is one grid step; s + 2 is past the end.
        for (int passo = 0; passo <= s + 2 && q < portata_max - kMargineFine; ++passo) {
            ++k;
            q += dq;
            bool chiusura = false;
            for (;;) {
                const Punto p = trova(q);
                if (codice_rumore != 0) {
                    codice_errore = codice_rumore;
                    pressioni_db[0] = 0;
                    return;
                }
                // With noise tables the caller's starting flow is overwritten with 0, so no point
                // is skipped or interpolated.
                if (conRumore) portata_iniziale = 0;
                // Points below portata_iniziale are not stored; the last one is kept so the first
                // stored point can be interpolated.
                if (p.portata < portata_iniziale && std::isfinite(p.portata)) {
                    qp = p.portata;
                    pp = p.pressione;
                    --k;
                    break;
                }
                double portata = p.portata, pressione = p.pressione;
                if (primo && p.valido && portata_iniziale != 0) {
                    // Linear interpolation to portata_iniziale: qp 100, pp 500, next point 200 at
                    // 300 and a start of 150 give 500 + 50 * (-200) / 100 = 400.
                    if (p.portata != qp) pressione = pp + (portata_iniziale - qp) * (p.pressione - pp) / (p.portata - qp);
                    portata = portata_iniziale;
                }
                // An invalid point is not stored and ends the pass with the count of points before
                // it.
                if (!p.valido) {
                    --k;
                    q = portata_max;  // ends the pass
                    break;
                }
                // Past n_punti, the point is re-evaluated once at portata_max and stored in slot
                // n_punti, which closes the line.
                if (k > n_punti && !chiusura) {
                    // Close the line at the end of the range instead.
                    chiusura = true;
                    q = portata_max;
                    k = n_punti;
                    continue;
                }
                primo = false;
                pressioni_db[k] = static_cast<float>(pressione);
                portate_db[k] = static_cast<float>(portata);
                if (chiusura) q = portata_max;
                break;
            }
            if (chiusura) {
                k = n_punti;
                break;
            }
        }
        pressioni_db[0] = static_cast<float>(k);
        portate_db[0] = livello_db;
        // The pass is kept unless it stored between 1 and 14 points and not exactly s; k = 0
        // returns at once with a count of 0. Otherwise s grows by one for a finer grid.
        if (!(k > 0 && k < kPuntiMinimi && k != s)) return;
        ++s;
    }
    // No acceptable pass within 100 tries: code 3 and a count of 0.
    codice_errore = kRaffinamentoFallito;
    pressioni_db[0] = 0;
}

}  // namespace

extern "C" ORVESTA_API void POINTS_DB_CONST(const char* nome_ventola, const float* livello_db, float* portata_iniziale,
                                            const float* /*portata_finale*/, float* pressioni_db, float* portate_db,
                                            const int16_t* n_punti, const int16_t* installazione, const int16_t* lato,
                                            const float* massa_volumica, int16_t* codice_errore) {
    CALCOLO_DB_CONST(nome_ventola, *livello_db, *portata_iniziale, pressioni_db, portate_db, *n_punti, *installazione,
                     *lato, *massa_volumica, *codice_errore);
}

extern "C" ORVESTA_API void PRESS_DB_CONST(const char* nome_ventola, const float* livello_db, float* portata_iniziale,
                                           const float* /*portata_finale*/, float* pressioni_db, float* portate_db,
                                           const int16_t* n_punti, int16_t* codice_errore) {
    // Fixed installation 2, side 1 and density 1.2.
    CALCOLO_DB_CONST(nome_ventola, *livello_db, *portata_iniziale, pressioni_db, portate_db, *n_punti, 2, 1, 1.2f,
                     *codice_errore);
}
