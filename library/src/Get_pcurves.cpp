// Performance curve of a selected fan at its operating speed and density,
// with the duty point placed among the points in air-volume order.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "Archivi_rumore.h"
#include "Get_ini.h"
#include "Punto_funzionamento.h"
#include "Scelta_soffilatore.h"
#include "Spettri.h"

namespace {

constexpr std::int32_t kRichiestaAspirazione = -1, kRichiestaMandata = -2;

// Side of a spectrum result or of the record's own levels, by the request.
bool latoAspirazione(std::int32_t richiesta, const FanRecord& f) {
    if (richiesta == kRichiestaAspirazione && f.lwa_aspirazione > 0) return true;
    if (richiesta == kRichiestaMandata && f.lwa_mandata > 0) return false;
    return !(f.lwa_mandata > 0);
}

void CALCOLA_CPREST(std::int32_t, const FanRecord& f, PuntoCurva* punti, std::int32_t n_punti,
                    std::int32_t& riga_punto, std::int32_t& codice) {
    codice = 0;
    if (!orvesta::fanRecordUsabile(f)) {  // no such record comes from the selection
        codice = -3;
        return;
    }
    const std::string nome = orvesta::fixed(orvesta::rtrim(std::string(f.nome, sizeof f.nome)) + '\0', 16);
    std::string fileBianco;
    const std::string percorso = orvesta::NOMEFILE(nome, "DAT", fileBianco);
    // The fan archive and its noise archives with one look at the data folder.
    const orvesta::ArchiviSerie file = orvesta::trovaArchiviSerie(percorso);
    const auto& dat = file.dat;
    orvesta::FanArchive archivio;
    ArchivioRecord r;
    if (!dat || !archivio.open(*dat) || archivio.count() == 0 || f.n_record < 1 || !archivio.read(f.n_record, r)) {
        codice = -3;
        return;
    }
    const int n = static_cast<int>(f.n_ventole);
    const float nf = f.n_ventole;
    const float area = f.portata / static_cast<float>(n) / f.velocita_uscita / 3600.f;
    const float rd = static_cast<float>(f.densita / orvesta::kDensitaRiferimento);
    const double rn = static_cast<double>(f.giri_base) / static_cast<double>(f.giri_rif);

    const orvesta::PercorsiRumore& rumore = file.rumore;
    std::optional<orvesta::RumoreNsa> nsa;
    std::optional<orvesta::RumoreNse> nse;
    const std::string_view nomeDat(r.nome, sizeof r.nome);
    if (rumore.nsa) {
        nsa.emplace();
        if (orvesta::APRI_NSA(*rumore.nsa, f.n_record, nomeDat, *nsa) != orvesta::kRumoreOk) codice = -3;
    } else if (rumore.nse) {
        nse.emplace();
        if (orvesta::APRI_NSE(*rumore.nse, f.n_record, nomeDat, *nse) != orvesta::kRumoreOk) codice = -3;
    }
    if (codice != 0) return;
    auto par = [&](int k) { return r.parametri_archivio[k]; };
    const double d = par(31) / 1000.0;
    // Both sides' spectra at one specific sound coefficient, fresh each call.
    const auto spettri = [&](float k, std::int16_t installazione, orvesta::SpettroLato& asp,
                             orvesta::SpettroLato& mand) {
        orvesta::CacheSpettro cache;
        return nsa ? orvesta::SPETTRO_AMCA301(k, installazione, 0, f.giri, *nsa, asp, mand,
                                              static_cast<float>(r.area_uscita / std::sqrt(par(9))), par(74), cache)
                   : orvesta::SPETTRO_BS848(k, installazione, 0, f.giri, *nse, asp, mand,
                                            static_cast<float>(r.area_uscita), cache);
    };
    // The record does not say how the fan was installed; its outlet velocity
    // tells it, the free outlet's area being the archive's one divided by the
    // root of the free-outlet factor.
    std::int16_t installazione = std::abs(r.area_uscita / area - 1) < 0.01 ? 2 : 0;
    if ((nsa || nse) && installazione == 2 && std::abs(std::sqrt(par(9)) - 1) < 0.01) {
        // With a factor of 1 both outlets have that area and the velocity is
        // the same either way: the record's own levels, which the selection
        // took from the noise tables at the duty point, tell it instead, so
        // that the curve through the duty point is the duty point's sound.
        const float kDuty = orvesta::coefficienteSonoro(r, f.pressione_totale, f.densita, f.portata);
        const auto scarto = [&](std::int16_t inst) {
            orvesta::SpettroLato asp{}, mand{};
            if (spettri(kDuty, inst, asp, mand) != orvesta::kRumoreOk) return HUGE_VALF;
            float somma = 0;
            if (f.lwa_aspirazione > 0) somma += std::abs(asp[orvesta::kTotaleA] - f.lwa_aspirazione);
            if (f.lwa_mandata > 0) somma += std::abs(mand[orvesta::kTotaleA] - f.lwa_mandata);
            return somma;
        };
        if (f.lwa_mandata > 0 || f.lwa_aspirazione > 0) {
            const float libera = scarto(0), canalizzata = scarto(2);
            if (libera < 0.01f && libera < canalizzata) installazione = 0;
        }
    }

    const std::int32_t richiesta = riga_punto;
    riga_punto = 0;
    const auto c = orvesta::coeffPressione(r);
    const auto w = orvesta::coeffPotenza(r);
    const auto s = orvesta::coeffRumore(r);
    const double passo = (r.portata_max - r.portata_min) / (n_punti - 2);
    double q = r.portata_min;
    std::int32_t riga = 1;
    bool inserito = false;
    const bool aspDuty = latoAspirazione(richiesta, f);
    const auto rigaLavoro = [&] {
        riga_punto = riga;
        punti[riga - 1] = {f.portata, f.pressione_statica, f.pressione_dinamica, f.pressione_totale, f.potenza,
                           f.rendimento * 100.f, aspDuty ? f.lwa_aspirazione : f.lwa_mandata};
    };
    for (std::int32_t visitati = 0; visitati < n_punti && riga <= n_punti; ++visitati) {
        const double x = q / 1000.0;
        const double pr = 100.0 * (c[0] + c[1] * x + c[2] * x * x + c[3] * x * x * x + c[4] * x * x * x * x);
        const double pw = w[0] + w[1] * x + w[2] * x * x + w[3] * x * x * x;
        double l0 = s[0] + s[1] * x + s[2] * x * x;
        const bool cubica = r.nome[0] == 'Q' && (r.nome[1] == 'N' || r.nome[1] == 'M');
        l0 = cubica ? l0 * std::pow(rn, static_cast<double>(1.0f / 3.0f)) : l0 + 49.9 * std::log10(rn);
        const float q1 = static_cast<float>(rn * q);

        if (!inserito && q1 > f.portata / static_cast<float>(n)) {
            inserito = true;
            rigaLavoro();
            if (++riga > n_punti) break;
        }
        const float pt = static_cast<float>(rd * pr * rn * rn);
        const float p1 = static_cast<float>(rd * pw * rn * rn * rn);
        const float v = q1 / (area * 3600.f);
        const float pd = static_cast<float>(v * orvesta::kDensitaRiferimento * v / 2.0) * rd;
        const float ps = pt - pd;
        const float qu = nf * q1;
        float suono = 0;
        if (nsa || nse) {
            const double u = static_cast<double>(qu) / 3600.0;
            const float k = static_cast<float>(pt * d * d * d * d / (f.densita * u * u));
            orvesta::SpettroLato asp{}, mand{};
            const std::int16_t esito = spettri(k, installazione, asp, mand);
            // A point outside the noise table gets zero sound; the table goes on.
            if (esito == orvesta::kRumoreOk) suono = (latoAspirazione(richiesta, f) ? asp : mand)[orvesta::kTotaleA];
        } else {
            const float mOut = par(11), mIn = par(20);
            double l = l0;
            if (richiesta == kRichiestaAspirazione) {
                if (mIn != -9999.f && mOut == -9999.f && mIn != 0) l = l0 + mIn;
            } else if (richiesta == kRichiestaMandata) {
                if (mOut != -9999.f && mIn == -9999.f && mOut != 0) l = l0 + mOut;
            } else if (mIn == -9999.f && mOut != 0 && mOut != -9999.f) {
                l = l0 + mOut;
            }
            suono = static_cast<float>(l + par(8));
        }
        const float potenza = par(6) * p1 + par(72) / 1000.f * f.giri / static_cast<float>(r.giri_rif);
        // The unit's air volume goes with the unit's power: with one fan's
        // power the air volume is one fan's.
        const float eta = static_cast<float>(static_cast<double>(pt) * q1 / (potenza * 3600000.0));
        punti[riga - 1] = {qu, ps, pd, pt, potenza, eta * 100.f, suono};
        ++riga;

        q += passo;
        if (q > r.portata_max + 1) break;
        if (q > r.portata_max) q = r.portata_max - 0.00001;
    }
    // A duty point at the end of the range is not below any grid point: the
    // selection's root search accepts a root up to one scan step past the
    // range. It closes the table, in the last row when the grid has filled
    // it, so that the table holds it and no row is left empty.
    if (!inserito) {
        riga = std::min(riga, n_punti);
        rigaLavoro();
    }
}

}  // namespace

extern "C" ORVESTA_API void GET_PCURVES(const FanRecord* record_ventola, PuntoCurva* punti_curva,
                                        int16_t* riga_punto) {
    std::int32_t riga = *riga_punto, codice = 0;
    CALCOLA_CPREST(0, *record_ventola, punti_curva, 20, riga, codice);
    *riga_punto = static_cast<int16_t>(codice == -3 ? 301 : riga);
}
