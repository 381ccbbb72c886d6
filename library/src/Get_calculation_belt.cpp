// Belt-drive design for one fan: the first drive found as a vector.
#include <array>

#include "S_cingh.h"

extern "C" ORVESTA_API void GET_CALCULATION_BELT(void*, void*, const double* vettore_cinghie, const char* nome_ventola,
                                                 const char* tipo_cinghia, void*, void*, void*,
                                                 double* vettore_risultato_cinghia) {
    // Zero-initialised so the slots are defined; only the first solution is copied out.
    std::array<SoluzioneCinghia, ORV_MAX_BELT_SOLUTIONS> soluzioni{};
    const int codice = orvesta::cinghie::calcolaCinghie(vettore_cinghie, nome_ventola, tipo_cinghia, soluzioni);
    double* r = vettore_risultato_cinghia;
    r[0] = codice;
    // On any nonzero code only r[0] is written and r[1..19] keep whatever the caller passed.
    if (codice != 0) return;
    const SoluzioneCinghia& s = soluzioni[0];
    r[1] = s.giri_ventola;
    r[2] = s.n_cinghie;
    r[3] = s.diametro_puleggia_ventola;
    r[4] = s.bussola_ventola;
    r[5] = s.albero_ventola;
    r[6] = s.diametro_puleggia_motore;
    r[7] = s.bussola_motore;
    r[8] = s.albero_motore;
    r[9] = s.durata_cuscinetto_motore;
    r[10] = s.lunghezza_cinghia;
    r[11] = s.interasse;
    r[12] = s.potenza_trasmissibile;
    r[13] = s.velocita_cinghia;
    // Loads in N.
    r[14] = s.carico_albero * 1000.0;
    // Scaled by 1000 like r[14]; r[17] and later are copied unscaled.
    r[15] = s.tensione_cinghia * 1000.0;
    r[16] = s.carico_statico * 1000.0;
    r[17] = s.forza_prova;
    r[18] = s.freccia;
    r[19] = s.durata_cuscinetto_ventola;
}
