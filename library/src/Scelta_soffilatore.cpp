// Fan selection engine.
#include "Scelta_soffilatore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "Archivi_rumore.h"
#include "Get_ini.h"
#include "Punto_funzionamento.h"
#include "Spettri.h"

namespace orvesta {

namespace {

// Reference density as the status test holds it (4-byte).
constexpr double kDensitaRiferimentoCorta = 1.2230948209762573;

// Column indexes of RigaSelezione::valori; their order matches the twelve values built for each
// ranked row, so a new column must be added in both places.
enum Colonna { kEta, kPotenza, kPDinamica, kVelocita, kPTotale, kGiri, kLivMandata, kDensita, kPStatica, kGiriRif,
               kGiriBase, kLivAspirazione };

// Reads archive parameter k of a fan record as stored (4-byte real); the numbers used in this file
// are places in parametri_archivio.
float p(const ArchivioRecord& r, int k) { return r.parametri_archivio[k]; }

// A blank before the last non-blank character: a fan designation.
bool designaUnaVentola(const std::string& nome) {
    // Trailing blanks are cut first, so only an inner blank counts: "ABC 400" asks for one fan,
    // while "ABC" or "ABC   " names a whole series.
    const std::string t = rtrim(nome);
    const std::size_t blank = t.find(' ');
    return blank != std::string::npos;
}

// A positive caller factor always wins; otherwise parameters 65 and 66 bound the power bands and
// 67, 68 and 69 are their multipliers. Example: potenza 10 with p65 = 5 and p66 = 20 falls in the
// middle band, giving p68 * 10. When p66 <= 0, every power above p65 takes p68.
double potenzaMotore(const ArchivioRecord& r, double potenza, double fattore) {
    if (fattore > 0) return fattore * potenza;
    if (potenza <= p(r, 65)) return p(r, 67) * potenza;
    if (p(r, 66) <= 0 || potenza <= p(r, 66)) return p(r, 68) * potenza;
    return p(r, 69) * potenza;
}

enum class Lato { Aspirazione, Mandata };

// Assigned field by field: the record is packed.
void scriviSpettro(const SpettroLato& s, FanRecord& f, Lato lato) {
    // Copies the linear total, the A-weighted total and the eight octave bands of one side into
    // the packed record.
    if (lato == Lato::Aspirazione) {
        f.lw_aspirazione_tot = s[kTotaleLineare];
        f.lwa_aspirazione = s[kTotaleA];
        for (std::size_t i = 0; i < 8; ++i) f.spettro_aspirazione[i] = s[kPrimaBanda + i];
    } else {
        f.lw_mandata_tot = s[kTotaleLineare];
        f.lwa_mandata = s[kTotaleA];
        for (std::size_t i = 0; i < 8; ++i) f.spettro_mandata[i] = s[kPrimaBanda + i];
    }
}

// Bands from the polynomial level and the archive's octave corrections.
void spettroDaLivello(double livello, const ArchivioRecord& r, int primo, float& totale, float (&bande)[8]) {
    // A level of 0 marks a side without sound; without this early exit the bands would still
    // receive the bare archive corrections.
    if (livello == 0) {
        totale = 0;
        std::fill(std::begin(bande), std::end(bande), 0.f);
        return;
    }
    double somma = 0;
    for (int i = 0; i < 8; ++i) {
        // Each band is the level plus one archive correction from parameters primo..primo+7. The
        // sum uses the stored float band, so the total agrees with the bands actually written.
        bande[i] = static_cast<float>(livello + p(r, primo + i));
        somma += std::pow(10.0, static_cast<double>(bande[i]) / 10.0);
    }
    // Energetic sum of the bands: eight bands of 80 dB give 10*log10(8e8), about 89.03 dB.
    totale = static_cast<float>(10.0 * std::log10(somma));
}

// Both sides' spectra from the series' noise archive: .nsa when it exists,
// else .nse, read whole at the first fan that needs it. False when the fan's
// noise record or its spectrum cannot be had.
bool spettriDaArchivio(const PercorsiRumore& rumore, ArchivioRumore& file, std::int32_t n_record,
                       const ArchivioRecord& r, const float* v, const PuntoRichiesto& punto,
                       SpettroLato& aspirazione, SpettroLato& mandata) {
    const float ks = coefficienteSonoro(r, v[kPTotale], v[kDensita], punto.portata);
    // 0 is passed for a free outlet and 2 otherwise, as the spectrum routines' installation code.
    const std::int16_t installazione = punto.uscita_libera ? 0 : 2;
    // The fixed-width record name is handed over so that the noise record can be matched against
    // the fan.
    const std::string_view nome(r.nome, sizeof r.nome);
    // A fresh interpolation for every fan, as the cache cleared before each.
    CacheSpettro cache;
    cache.monouso = true;
    // A .nsa archive is preferred over a .nse one when both exist.
    if (rumore.nsa) {
        // The file object is shared by every row of one call, so it is opened at the first need
        // only; a failed open is tried again for the next row.
        if (!file.aperto() && !file.apri(*rumore.nsa, RumoreNsa::kLunghezza)) return false;
        VistaNsa rec;
        if (file.record(n_record, nome, rec) != kRumoreOk) return false;
        // The same reduced outlet area the selection uses for a free outlet: the outlet area
        // divided by sqrt(p9).
        const float areaUscita = static_cast<float>(r.area_uscita / std::sqrt(static_cast<double>(p(r, 9))));
        return SPETTRO_AMCA301(ks, installazione, 0, v[kGiri], rec, aspirazione, mandata, areaUscita, p(r, 74),
                               cache) == kRumoreOk;
    }
    if (rumore.nse) {
        if (!file.aperto() && !file.apri(*rumore.nse, RumoreNse::kLunghezza)) return false;
        VistaNse rec;
        if (file.record(n_record, nome, rec) != kRumoreOk) return false;
        return SPETTRO_BS848(ks, installazione, 0, v[kGiri], rec, aspirazione, mandata,
                             static_cast<float>(r.area_uscita), cache) == kRumoreOk;
    }
    return false;
}

}  // namespace

// The flow in m3/h becomes m3/s and the diameter (parameter 31, mm) becomes m. Example: d = 500
// mm, 3600 m3/h, 1000 Pa and 1.2 kg/m3 give 0.0625*1000/(1.2*1) = 52.08.
float coefficienteSonoro(const ArchivioRecord& r, float pressione_totale, float densita, float portata) {
    const double q = portata / 3600.0;
    const double d = p(r, 31) / 1000.0;
    return static_cast<float>(d * d * d * d * pressione_totale / (densita * q * q));
}

namespace {

// ORDINA_ARRAY's exchanges made on the rows' positions instead of the rows:
// the same order, without moving 72-byte rows. The efficiencies move with
// the positions, so the comparisons read one array.
void ordinaIndici(std::int32_t ultimo, const std::vector<RigaSelezione>& righe, std::vector<std::size_t>& ordine) {
    // eta[i] always belongs to ordine[i], so the two arrays are swapped together.
    std::vector<float> eta(ordine.size());
    for (std::size_t i = 0; i < ordine.size(); ++i) eta[i] = righe[ordine[i]].valori[kEta];
    // For each place i, any later entry with a strictly higher efficiency is swapped into it.
    // Place i thus ends with the largest efficiency of i..ultimo, in descending order. Equal
    // efficiencies are not exchanged, and the last place keeps what remains.
    for (std::int32_t i = 0; i < ultimo; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        for (auto uj = ui; uj <= static_cast<std::size_t>(ultimo); ++uj)
            if (eta[uj] > eta[ui]) {
                std::swap(ordine[ui], ordine[uj]);
                std::swap(eta[ui], eta[uj]);
            }
    }
}

}  // namespace

// Control characters and DEL reject the name, and so does a name made only of blanks.
bool nomeFanRecordValido(const FanRecord& f) {
    bool vuoto = true;
    for (char c : f.nome) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
        if (c != ' ') vuoto = false;
    }
    return !vuoto;
}

// A row is usable only with a valid name, a record number of at least 1, a unit count between 1
// and 1000, positive finite speeds, flow and density, and finite pressures, power, efficiency and
// A-weighted levels.
bool fanRecordUsabile(const FanRecord& f) {
    auto positivo = [](float x) { return std::isfinite(x) && x > 0; };
    const float n = f.n_ventole;
    return nomeFanRecordValido(f) && f.n_record >= 1 && std::isfinite(n) && n >= 1 && n <= 1000 &&
           positivo(f.velocita_uscita) && positivo(f.giri) && positivo(f.giri_base) && positivo(f.giri_rif) &&
           positivo(f.portata) && positivo(f.densita) && std::isfinite(f.pressione_totale) &&
           std::isfinite(f.pressione_statica) && std::isfinite(f.pressione_dinamica) && std::isfinite(f.potenza) &&
           std::isfinite(f.rendimento) && std::isfinite(f.lwa_mandata) && std::isfinite(f.lwa_aspirazione);
}

// The in-place form of the same exchange ordering; ultimo is the last index, that is the row count
// minus one.
void ORDINA_ARRAY(std::int32_t ultimo, RigaSelezione* righe) {
    for (std::int32_t i = 0; i < ultimo; ++i)
        for (std::int32_t j = i; j <= ultimo; ++j)
            if (righe[j].valori[kEta] > righe[i].valori[kEta]) std::swap(righe[i], righe[j]);
}

std::int32_t SCELTA_SOFFILATORE(const std::string& nomeIn, const PuntoRichiesto& punto, FanRecord* righe,
                                std::int32_t max_righe) {
    // The wanted name is padded or cut to 15 characters, the width compared against the archive
    // names.
    const std::string nome = fixed(nomeIn, 15);
    const bool unaVentola = designaUnaVentola(nome);

    std::string percorso;
    // For one fan, the trimmed designation with a NUL appended, padded to 16, is passed with a
    // blank 20-character file name; otherwise the name itself fills the file field.
    if (unaVentola) {
        std::string fileBianco = fixed("", 20);
        percorso = NOMEFILE(fixed(rtrim(nome) + '\0', 16), "DAT", fileBianco);
    } else {
        std::string file = fixed(nome, 20);
        percorso = NOMEFILE(fixed("", 16), "DAT", file);
    }
    // The three files with one look at the data folder.
    const ArchiviSerie file = trovaArchiviSerie(percorso);
    const PercorsiRumore& rumore = file.rumore;
    if (!file.dat) return kSceltaArchivioMancante;
    // The whole archive with one read, or as kept from an earlier call; the
    // records are used where they lie.
    FanArchive archivio;
    if (!archivio.open(*file.dat) || archivio.count() == 0) return kSceltaArchivioMancante;
    const ArchiviRumorePresenti presenti{rumore.nse.has_value(), rumore.nsa.has_value()};
    const std::int32_t nRecord = archivio.count();
    const auto recordN = [&](std::int32_t k) -> const ArchivioRecord& { return archivio.record(k); };

    // The caller's room is capped by kRigheSelezioneMax and raised to at least one row.
    const std::int32_t capienza = std::max<std::int32_t>(1, std::min(max_righe, kRigheSelezioneMax));
    std::vector<RigaSelezione> tabella;
    tabella.reserve(static_cast<std::size_t>(capienza));
    bool trovata = false;
    // The scan begins at record 2, so record 1 is never ranked.
    for (std::int32_t k = 2; k <= nRecord; ++k) {
        const ArchivioRecord& r = recordN(k);
        if (unaVentola) {
            // A match needs all 15 characters equal and a blank in the 16th place of the archive
            // name.
            if (std::string_view(r.nome, 15) != std::string_view(nome) || r.nome[15] != ' ') continue;
            trovata = true;
        } else if (static_cast<std::int32_t>(tabella.size()) >= capienza) {
            // The table is full: later fans are not ranked.
            break;
        }
        // n is the unit's fan count, truncated; each fan takes a share of the flow, and n < 1
        // rejects the record before the operating point is worked out.
        const double n = std::trunc(static_cast<double>(p(r, 5)));
        const double portataUnita = punto.portata;
        double area = r.area_uscita;
        if (punto.uscita_libera) area = r.area_uscita / std::sqrt(static_cast<double>(p(r, 9)));

        PuntoLavoro lavoro;
        lavoro.portata = portataUnita / n;
        (punto.pressione_totale ? lavoro.pressione_totale : lavoro.pressione_statica) = punto.pressione;
        lavoro.temperatura = punto.temperatura;
        lavoro.altitudine = punto.altitudine;
        lavoro.densita = punto.densita;
        const bool ok = n >= 1 && PUNTO_FUNZIONAMENTO(lavoro, r, area,
                                                      punto.pressione_totale ? TipoPressione::Totale
                                                                             : TipoPressione::Statica,
                                                      presenti);
        // In one-fan mode a point that cannot be found ends the call; in series mode only this fan
        // is dropped.
        if (!ok) {
            if (unaVentola) return kSceltaNessunaVentola;
            continue;
        }
        const double giriBase = lavoro.giri;
        // Parameters 6 and 7 scale power and speed, and 8 adds to the level. Parameter 72 then
        // adds power in proportion to speed: p72 = 500 at giri equal to giri_rif adds 0.5.
        double potenza = p(r, 6) * lavoro.potenza;
        const double giri = p(r, 7) * lavoro.giri;
        const double livello = lavoro.livello_sonoro + p(r, 8);
        potenza += p(r, 72) / 1000.0 * giri / r.giri_rif;

        double livMandata = 0, livAspirazione = 0;
        // Polynomial levels are used only without noise archives. A mode of -9999 takes the level
        // as it is, any other nonzero mode is an offset, and 0 leaves the side silent.
        if (!presenti.nse && !presenti.nsa) {
            auto livelloLato = [&](float modo) {
                if (modo == -9999.f) return livello;
                if (modo != 0) return modo + livello;
                return 0.0;
            };
            livMandata = livelloLato(p(r, 11));
            livAspirazione = livelloLato(p(r, 20));
        }
        // The unit's air volume goes with the unit's power: the power here is
        // that of one of its n fans, so the air volume is one fan's share.
        const double eta = RENDIMENTO(portataUnita / n, lavoro.pressione_totale, potenza);

        RigaSelezione riga{};
        const double valori[12] = {eta,  potenza, lavoro.pressione_dinamica, lavoro.velocita_uscita,
                                   lavoro.pressione_totale, giri, livMandata, lavoro.densita,
                                   lavoro.pressione_statica, r.giri_rif, giriBase, livAspirazione};
        for (int i = 0; i < 12; ++i) riga.valori[i] = static_cast<float>(valori[i]);
        riga.n_record = k;
        // The name is blank-filled first, so any room past the archive name stays blank.
        std::memset(riga.nome, ' ', sizeof riga.nome);
        std::memcpy(riga.nome, r.nome, sizeof r.nome);
        tabella.push_back(riga);
        // In one-fan mode the matching record is the only row.
        if (unaVentola) break;
    }
    if (unaVentola && !trovata) return kSceltaVentolaAssente;
    if (tabella.empty()) return kSceltaNessunaVentola;

    // Row j of the answer is tabella[ordine[j]].
    std::vector<std::size_t> ordine(tabella.size());
    for (std::size_t i = 0; i < ordine.size(); ++i) ordine[i] = i;
    const std::int32_t ultimo = static_cast<std::int32_t>(tabella.size()) - 1;
    std::int32_t stato = 0;
    // Only a series is ranked. Its status is the last index (five rows give 4), while one fan
    // always returns 0.
    if (!unaVentola) {
        ordinaIndici(ultimo, tabella, ordine);
        stato = ultimo;
    }

    ArchivioRumore fileRumore;  // read once for all rows
    for (std::int32_t j = 0; j <= ultimo; ++j) {
        const RigaSelezione& riga = tabella[ordine[static_cast<std::size_t>(j)]];
        const ArchivioRecord& r = recordN(riga.n_record);
        const float* v = riga.valori;
        const double motore = potenzaMotore(r, v[kPotenza], punto.fattore_motore);
        const double q = punto.portata / 3600.0;
        // The point's resistance coefficient referred to the reference density: 1000 Pa at 1 m3/s
        // and reference density gives k = 1000, which is checked against parameters 70 and 71.
        const double k = v[kPTotale] / (q * q) * kDensitaRiferimentoCorta / v[kDensita];

        const char* testo = "";
        // Out of limit: the temperature is outside p2..p3, the motor power exceeds p0, or the
        // speed lies above p1 or below p4.
        if (punto.temperatura < p(r, 2) || punto.temperatura > p(r, 3) || motore > p(r, 0) ||
            v[kGiri] > p(r, 1) || v[kGiri] < p(r, 4))
            testo = "OUT OF LIMIT";
        else if (p(r, 70) != 0 && k > p(r, 70))
            testo = "TOO LEFT";
        else if (p(r, 71) != 0 && k < p(r, 71))
            testo = "TOO RIGHT";
        // A single fan out of limit gives no answer; TOO LEFT and TOO RIGHT still return its row.
        if (unaVentola && std::strcmp(testo, "OUT OF LIMIT") == 0) return kSceltaNessunaVentola;

        // Output row j follows the ranking, not the scan order.
        FanRecord& f = righe[j];
        writeText(f.nome, sizeof f.nome, std::string_view(r.nome, sizeof r.nome));
        writeText(f.stato, sizeof f.stato, testo);
        f.n_record = riga.n_record;
        f.rendimento = v[kEta];
        f.portata = punto.portata;
        f.pressione_totale = v[kPTotale];
        f.pressione_statica = v[kPStatica];
        f.pressione_dinamica = v[kPDinamica];
        f.giri = v[kGiri];
        f.potenza = v[kPotenza];
        f.potenza_motore = static_cast<float>(motore);
        // Example: 1450 rpm with a 500 mm diameter gives 1450/60*250/1000, about 6.04.
        f.velocita_periferica = static_cast<float>(static_cast<double>(v[kGiri]) / 60.0 * p(r, 31) / 2.0 / 1000.0);
        f.velocita_uscita = v[kVelocita];
        const bool senzaArchivi = !presenti.nse && !presenti.nsa;
        f.densita = v[kDensita];
        f.giri_base = v[kGiriBase];
        f.giri_rif = v[kGiriRif];
        f.giri_max = static_cast<float>(r.giri_max);
        f.valore_178 = static_cast<float>(r.valore_178);
        f.diametro = p(r, 31);
        f.parametro_32 = p(r, 32);
        f.potenza_max = p(r, 0);
        f.giri_max_ammessi = p(r, 1);
        f.temperatura_min = p(r, 2);
        f.temperatura_max = p(r, 3);
        f.giri_min_ammessi = p(r, 4);
        f.n_ventole = p(r, 5);
        f.fattore_potenza = p(r, 6);
        f.fattore_giri = p(r, 7);
        f.correzione_rumore = p(r, 8);

        // Sound: a fan whose noise record or spectrum cannot be had keeps its
        // row with zero sound values, and the later fans are still written.
        SpettroLato aspirazione{}, mandata{};
        // On the polynomial path the delivery corrections start at parameter 12 and the suction
        // ones at 21. The A total is the level itself, while the linear total comes from the
        // bands.
        if (senzaArchivi) {
            float bande[8], totale = 0;
            spettroDaLivello(v[kLivMandata], r, 12, totale, bande);
            mandata[kTotaleLineare] = totale;
            mandata[kTotaleA] = v[kLivMandata];
            std::copy(std::begin(bande), std::end(bande), mandata.begin() + kPrimaBanda);
            spettroDaLivello(v[kLivAspirazione], r, 21, totale, bande);
            aspirazione[kTotaleLineare] = totale;
            aspirazione[kTotaleA] = v[kLivAspirazione];
            std::copy(std::begin(bande), std::end(bande), aspirazione.begin() + kPrimaBanda);
        } else if (!spettriDaArchivio(rumore, fileRumore, riga.n_record, r, v, punto, aspirazione, mandata)) {
            aspirazione.fill(0.f);
            mandata.fill(0.f);
        }
        scriviSpettro(aspirazione, f, Lato::Aspirazione);
        scriviSpettro(mandata, f, Lato::Mandata);
        // Parameters 29 and 30 are the bearing data passed on to the belt design.
        f.esponente_cuscinetto = p(r, 29);
        f.carico_cuscinetto = p(r, 30);
    }
    return stato;
}

}  // namespace orvesta
