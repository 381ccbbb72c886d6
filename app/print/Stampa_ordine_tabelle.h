// The offer request's two product tables as the table printer takes them,
// measured on the printing device, and the page plan made from them.
#pragma once

#include "Stampa_ordine.h"
#include "Stampa_tabella.h"
#include "Superficie.h"
#include "SuperficieMisura.h"

namespace soffil {

struct OrdinePreparato {
    GeometriaOrdine g;
    // Each with its title row as celle[0] and every product row after it.
    TabellaStampa standard;
    TabellaStampa speciali;
    MisureOrdine misure;
    PianoOrdine piano;
};

// Builds, measures and plans. A row taller than a whole later page has its
// wrapped cells shortened (ending in "...") until it fits one: the only way
// it can be printed on the sheet.
OrdinePreparato prepara_ordine(Superficie& s, const DatiOrdine& d);

// The table of rows prima .. prima + quante - 1 under the title row, at y.
TabellaStampa parte_tabella(const TabellaStampa& intera, int prima, int quante, double y);

}  // namespace soffil
