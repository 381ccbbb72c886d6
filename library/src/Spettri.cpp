// Octave-band spectra after BS 848 (.nse tables) and AMCA 301 (.nsa tables).
#include "Spettri.h"

#include <bit>
#include <cmath>

namespace orvesta {

namespace {

constexpr float kPiCorto = 3.1415927f;
constexpr float kToleranzaCache = 0.01f;

enum class Metodo { Bs848, Amca301 };

// Record: a RumoreRecord copied out of its archive, or a VistaRumore on the
// archive's bytes.
template <typename Record>
struct Calcolo {
    Metodo metodo;
    float k;
    std::int16_t installazione;
    float giri;
    const Record& record;
    float area_uscita;
    float area_ingresso;
};

// The duct-end corrections of the eight bands for one opening; the fans of a
// series share their openings, so the last ones computed are kept (per thread).
const std::array<float, 8>& correzioniTerminali(float c0, float area) {
    struct Ultime {
        bool valide = false;
        float c0 = 0, area = 0;
        std::array<float, 8> correzione{};
    };
    thread_local Ultime ultime;
    // Compared bit for bit, so -0 and NaN are kept apart from their look-alikes.
    const auto bit = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    if (!(ultime.valide && bit(ultime.c0) == bit(c0) && bit(ultime.area) == bit(area))) {
        for (std::size_t k = 0; k < 8; ++k)
            ultime.correzione[k] = correzioneTerminale(c0, area, kFrequenzeOttava[k], kPiCorto);
        ultime.c0 = c0;
        ultime.area = area;
        ultime.valide = true;
    }
    return ultime.correzione;
}

// One side s (1 inlet, 2 outlet) into out, from the columns of the side's
// cache entry when it was interpolated near K, else from columns
// interpolated now into nuovi (rinnovato then true). A code other than 0 ends
// the whole routine.
template <typename Record>
std::int16_t calcolaLato(const Calcolo<Record>& c, int s, const std::array<float, 8>& x, float logRps,
                         SpettroLato& out, const CacheSpettro::Lato& memoria, bool monouso,
                         CacheSpettro::Lato& nuovi, bool& rinnovato) {
    out.fill(0.f);
    constexpr int C = Record::Blocco::kColonne;
    const auto& b = c.record.blocco(c.installazione + s);
    if (b.n_righe == 0) return kRumoreOk;
    if (!b.contaValide()) return kRumoreIllegibile;

    const int m = c.metodo == Metodo::Bs848 ? (b.n_righe - 1) / 2 : b.n_righe - 1;
    const int colonne = b.n_colonne - 1;
    if (m < 1 || colonne < 1) return kInterpolazioneVuota;

    if (c.k < b.T(2, 1)) return kKSottoTabella;
    if (c.k > b.T(m + 1, 1)) return kKSopraTabella;
    if (x[0] < b.T(1, 2)) return kBandaSottoTabella;
    if (x[7] > b.T(1, colonne + 1)) return kBandaSopraTabella;

    // Column of each band, searched upwards from the previous band's.
    std::array<int, 8> colonna{};
    int j0 = 2;
    for (std::size_t k = 0; k < 8; ++k) {
        int trovata = 0;
        for (int j = j0; j <= colonne; ++j) {
            if (b.T(1, j) <= x[k] && x[k] <= b.T(1, j + 1)) {
                trovata = j;
                break;
            }
        }
        if (trovata == 0) return kInterpolazioneVuota;
        colonna[k] = j0 = trovata;
    }

    // The table's columns at K, unless this side was interpolated near K.
    // Each column is interpolated on its own, so the ones the bands read
    // come out the same whether the others are done or not.
    const CacheSpettro::Lato* valori = &memoria;
    if (!(memoria.valido && std::abs(c.k - memoria.k) <= kToleranzaCache)) {
        int r = 0;
        for (int i = 2; i <= m; ++i) {
            if (b.T(i, 1) <= c.k && c.k <= b.T(i + 1, 1)) {
                r = i;
                break;
            }
        }
        if (r == 0) return kInterpolazioneVuota;
        // The columns to interpolate: all of them for a cache that is kept,
        // else those of the bands (columns j and j + 1 of each; the bands'
        // columns never decrease, so each is met once, in order).
        std::array<int, C> scelte{};
        int n = 0;
        if (monouso) {
            for (const int j : colonna)
                for (const int jj : {j, j + 1})
                    if (n == 0 || jj > scelte[static_cast<std::size_t>(n - 1)]) scelte[static_cast<std::size_t>(n++)] = jj;
        } else {
            for (int j = 2; j <= C; ++j) scelte[static_cast<std::size_t>(n++)] = j;
        }
        if (c.metodo == Metodo::Bs848) {
            for (int i = 0; i < n; ++i) {
                const int j = scelte[static_cast<std::size_t>(i)];
                const auto uj = static_cast<std::size_t>(j);
                if (INTERP_LIN(b.T(r, 1), b.T(r, j), b.T(r + 1, 1), b.T(r + 1, j), c.k, nuovi.primo[uj]) != 0 ||
                    INTERP_LIN(b.T(m + r, 1), b.T(m + r, j), b.T(m + r + 1, 1), b.T(m + r + 1, j), c.k,
                               nuovi.secondo[uj]) != 0)
                    return kInterpolazioneVuota;
            }
        } else {
            if (b.T(r + 1, 1) == b.T(r, 1)) return kInterpolazioneVuota;
            const float frazione = (c.k - b.T(r, 1)) / (b.T(r + 1, 1) - b.T(r, 1));
            for (int i = 0; i < n; ++i) {
                const int j = scelte[static_cast<std::size_t>(i)];
                nuovi.primo[static_cast<std::size_t>(j)] = b.T(r, j) + frazione * (b.T(r + 1, j) - b.T(r, j));
            }
        }
        nuovi.valido = true;
        nuovi.k = c.k;
        valori = &nuovi;
        rinnovato = true;
    }

    std::array<float, 8> livelli{};
    for (std::size_t k = 0; k < 8; ++k) {
        const int j = colonna[k];
        const auto uj = static_cast<std::size_t>(j);
        float a = 0, bv = 0;
        if (INTERP_LIN(b.T(1, j), valori->primo[uj], b.T(1, j + 1), valori->primo[uj + 1], x[k], a) != 0)
            return kInterpolazioneVuota;
        if (c.metodo == Metodo::Bs848) {
            if (INTERP_LIN(b.T(1, j), valori->secondo[uj], b.T(1, j + 1), valori->secondo[uj + 1], x[k], bv) != 0)
                return kInterpolazioneVuota;
            livelli[k] = a + bv * logRps;
        } else {
            livelli[k] = 40.f * logRps + a + kLarghezzeBanda[k];
        }
    }

    // Duct-end correction: BS 848 gives the ducted outlet as radiated from the
    // duct's end; AMCA 301 gives every side so except the ducted outlet.
    const int blocco = c.installazione + s;
    float area = 0, c0 = 0;
    bool corretto = false;
    if (c.metodo == Metodo::Bs848) {
        corretto = blocco == 4;
        area = c.area_uscita;
        c0 = kC0Bs848;
    } else {
        corretto = blocco != 4;
        area = blocco == 2 ? c.area_uscita : c.area_ingresso;
        c0 = kC0Amca301;
    }
    if (corretto) {
        const std::array<float, 8>& correzione = correzioniTerminali(c0, area);
        for (std::size_t k = 0; k < 8; ++k) livelli[k] -= correzione[k];
    }

    out[kTotaleLineare] = sommaLivelli(livelli);
    out[kTotaleA] = sommaLivelli(livelli, kPesiA);
    for (std::size_t k = 0; k < 8; ++k) out[kPrimaBanda + k] = livelli[k];
    return kRumoreOk;
}

template <typename Record>
std::int16_t spettro(const Calcolo<Record>& c, std::int16_t lato, SpettroLato& spettro_1, SpettroLato& spettro_2,
                     CacheSpettro& cache) {
    if (c.installazione != 0 && c.installazione != 2) return kRumoreIllegibile;

    const float rps = c.giri / 60.f;
    const float logRps = std::log10(rps);  // once, not once per band or side
    std::array<float, 8> x{};
    for (std::size_t k = 0; k < 8; ++k)
        x[k] = c.metodo == Metodo::Bs848 ? std::log10(kFrequenzeOttava[k] / rps)
                                         : 10.f * std::log10(kFrequenzeOttava[k] / rps) + 20.f;

    // A failing side leaves the caller's spectra and cache as they were: the
    // sides' results and fresh columns are put in place only at the end.
    std::array<SpettroLato, 2> lati{};
    std::array<CacheSpettro::Lato, 2> nuovi;
    std::array<bool, 2> rinnovato{};
    for (int s = 1; s <= 2; ++s) {
        if ((s == 2 && lato == 1) || (s == 1 && lato == 2)) continue;
        const auto us = static_cast<std::size_t>(s - 1);
        const std::int16_t codice =
            calcolaLato(c, s, x, logRps, lati[us], cache.lati[us], cache.monouso, nuovi[us], rinnovato[us]);
        if (codice != kRumoreOk) return codice;
    }
    spettro_1 = lati[0];
    spettro_2 = lati[1];
    if (!cache.monouso)
        for (std::size_t us = 0; us < 2; ++us)
            if (rinnovato[us]) cache.lati[us] = nuovi[us];
    return kRumoreOk;
}

}  // namespace

std::int16_t INTERP_LIN(float x1, float y1, float x2, float y2, float x, float& y) {
    if (x2 == x1) return kInterpolazioneVuota;
    y = y1 + (x - x1) * ((y2 - y1) / (x2 - x1));
    return kRumoreOk;
}

std::int16_t SPETTRO_BS848(float coefficiente_k, std::int16_t installazione, std::int16_t lato, float giri,
                           const RumoreNse& record_rumore, SpettroLato& spettro_1, SpettroLato& spettro_2,
                           float area_uscita, CacheSpettro& cache) {
    const Calcolo<RumoreNse> c{Metodo::Bs848, coefficiente_k, installazione, giri, record_rumore, area_uscita, 0.f};
    return spettro(c, lato, spettro_1, spettro_2, cache);
}

std::int16_t SPETTRO_AMCA301(float coefficiente_k, std::int16_t installazione, std::int16_t lato, float giri,
                             const RumoreNsa& record_rumore, SpettroLato& spettro_1, SpettroLato& spettro_2,
                             float area_uscita, float area_ingresso, CacheSpettro& cache) {
    const Calcolo<RumoreNsa> c{Metodo::Amca301, coefficiente_k, installazione, giri,
                            record_rumore,   area_uscita,    area_ingresso};
    return spettro(c, lato, spettro_1, spettro_2, cache);
}

std::int16_t SPETTRO_BS848(float coefficiente_k, std::int16_t installazione, std::int16_t lato, float giri,
                           const VistaNse& record_rumore, SpettroLato& spettro_1, SpettroLato& spettro_2,
                           float area_uscita, CacheSpettro& cache) {
    const Calcolo<VistaNse> c{Metodo::Bs848, coefficiente_k, installazione, giri, record_rumore, area_uscita, 0.f};
    return spettro(c, lato, spettro_1, spettro_2, cache);
}

std::int16_t SPETTRO_AMCA301(float coefficiente_k, std::int16_t installazione, std::int16_t lato, float giri,
                             const VistaNsa& record_rumore, SpettroLato& spettro_1, SpettroLato& spettro_2,
                             float area_uscita, float area_ingresso, CacheSpettro& cache) {
    const Calcolo<VistaNsa> c{Metodo::Amca301, coefficiente_k, installazione, giri,
                              record_rumore,   area_uscita,    area_ingresso};
    return spettro(c, lato, spettro_1, spettro_2, cache);
}

}  // namespace orvesta
