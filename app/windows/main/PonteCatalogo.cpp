/*
 * Forwards subset and archive loading and subset naming to the core when both its headers exist;
 * otherwise loading does nothing, archives report success, names are empty.
 */
#include "PonteCatalogo.h"

#include "Global.h"

#if __has_include("Subset.h") && __has_include("Catalogo.h")
#include "Catalogo.h"
#include "Subset.h"
#define SOFFIL_CON_CATALOGO 1
#endif

namespace soffil {

#ifdef SOFFIL_CON_CATALOGO
void ponte_carica_subset(Stato& s) { carica_subset(s, s.cartella_programma); }
bool ponte_carica_archivi(Stato& s) { return carica_archivi(s, s.cartella_programma); }
QString ponte_nome_subset(const Stato& s, int i) {
    // An out-of-range index or an empty slot yields an empty name.
    if (i < 0 || i >= s.n_subset || !s.subsets[i]) return {};
    return s.subsets[i]->get_name(sigla_lingua(s.lingua));
}
#else
void ponte_carica_subset(Stato&) {}
bool ponte_carica_archivi(Stato&) { return true; }
QString ponte_nome_subset(const Stato&, int) { return {}; }
#endif

}  // namespace soffil
