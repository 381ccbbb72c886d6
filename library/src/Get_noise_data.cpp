// The four sound power spectra of a selected fan for its data sheet.
#include <cmath>
#include <cstring>
#include <string>

#include "Archivi_rumore.h"
#include "Get_ini.h"
#include "Scelta_soffilatore.h"
#include "Spettri.h"

namespace {

using Spettro = float[10];  // bands 63 Hz..8 kHz, linear total, A-weighted total

void copia(Spettro& s, const float (&bande)[8], float totale, float livelloA) {
    for (int i = 0; i < 8; ++i) s[i] = bande[i];
    s[8] = totale;
    s[9] = livelloA;
}

void azzera(Spettro& s) { std::memset(s, 0, sizeof(Spettro)); }

// The derived row: the source bands moved by the end correction (segno +1
// raises, −1 lowers), totals recomputed; all zero when the source has none.
void deriva(const Spettro& sorgente, const double (&correzione)[8], double segno, Spettro& s) {
    azzera(s);
    if (sorgente[8] == 0) return;
    for (float l : sorgente)
        if (!std::isfinite(l)) return;
    double lineare = 0, pesata = 0;
    for (std::size_t k = 0; k < 8; ++k) {
        const double l = static_cast<double>(sorgente[k]) + segno * correzione[k];
        s[k] = static_cast<float>(l);
        lineare += std::pow(10.0, l / 10.0);
        pesata += std::pow(10.0, (l + static_cast<double>(orvesta::kPesiA[k])) / 10.0);
    }
    s[8] = static_cast<float>(10.0 * std::log10(lineare));
    s[9] = static_cast<float>(10.0 * std::log10(pesata));
}

void NOISEDATA_INT(const FanRecord& f, std::int16_t installazione, Spettro& asp_est, Spettro& asp_can,
                   Spettro& mand_est, Spettro& mand_can, std::int16_t& codice) {
    const std::string nome(f.nome, sizeof f.nome);
    if (!orvesta::nomeFanRecordValido(f)) {
        codice = 500;
        return;
    }
    // The name ends at a NUL right after its last character, so a
    // designation without a version ("YY 250") names the series file "YY.DAT"
    // as in the other exports.
    const std::string ricerca =
        orvesta::fixed(orvesta::rtrim(orvesta::UCASE(orvesta::ltrim(nome))) + '\0', 19);
    std::string fileBianco;
    const std::string percorso = orvesta::NOMEFILE(ricerca, "DAT", fileBianco);
    // The fan archive and its noise archives with one look at the data folder.
    const orvesta::ArchiviSerie file = orvesta::trovaArchiviSerie(percorso);
    const auto& dat = file.dat;
    if (!dat) {
        codice = 500;
        return;
    }
    orvesta::FanArchive archivio;
    if (!archivio.open(*dat)) {
        codice = 501;
        return;
    }
    const std::string cercato = orvesta::rtrim(nome);
    ArchivioRecord r;
    bool trovata = false;
    for (std::int32_t k = 1; k <= archivio.count(); ++k) {
        if (!archivio.read(k, r)) {
            codice = 501;
            return;
        }
        if (orvesta::rtrim(std::string(r.nome, sizeof r.nome)) == cercato) {
            trovata = true;
            break;
        }
    }
    if (!trovata) {
        codice = 502;
        return;
    }
    const orvesta::PercorsiRumore& rumore = file.rumore;

    copia(asp_est, f.spettro_aspirazione, f.lw_aspirazione_tot, f.lwa_aspirazione);
    if (installazione == 2) {
        // The selection reads the .nsa archive when both exist, so its
        // outlet spectrum is then the level in the duct: the .nsa treatment.
        const bool trattamentoNse = !rumore.nsa;
        const double c0 = trattamentoNse ? orvesta::kC0Bs848Esteso : orvesta::kC0Amca301Esteso;
        double correzione[8];
        for (std::size_t k = 0; k < 8; ++k)
            correzione[k] = orvesta::correzioneTerminale<double>(c0, r.area_uscita, orvesta::kFrequenzeOttava[k],
                                                                 3.14159265359);
        azzera(asp_can);
        if (trattamentoNse) {
            copia(mand_est, f.spettro_mandata, f.lw_mandata_tot, f.lwa_mandata);
            deriva(mand_est, correzione, +1, mand_can);
        } else {
            copia(mand_can, f.spettro_mandata, f.lw_mandata_tot, f.lwa_mandata);
            deriva(mand_can, correzione, -1, mand_est);
        }
    } else {
        copia(mand_est, f.spettro_mandata, f.lw_mandata_tot, f.lwa_mandata);
        azzera(asp_can);
        azzera(mand_can);
    }
    codice = 0;
}

}  // namespace

extern "C" ORVESTA_API void GET_NOISE_DATA(float* rumore_asp_est, float* rumore_asp_can, float* rumore_mand_est,
                                           float* rumore_mand_can, void*, const int16_t* installazione,
                                           int16_t* codice_errore, const FanRecord* record_ventola) {
    NOISEDATA_INT(*record_ventola, *installazione, *reinterpret_cast<Spettro*>(rumore_asp_est),
                  *reinterpret_cast<Spettro*>(rumore_asp_can), *reinterpret_cast<Spettro*>(rumore_mand_est),
                  *reinterpret_cast<Spettro*>(rumore_mand_can), *codice_errore);
}
