#include "Registrazione.h"

#include "FinestreCollegate.h"
#include "frmSoffil.h"
#include "frmDisegno.h"

namespace soffil {

void registra_finestre_scheda() {
    FinestreCollegate& finestre = finestre_collegate();
    finestre.scheda = apri_scheda;
    finestre.disegno_catalogo = [](Stato& s) { frmDisegno::apri_da_catalogo(s); };
}

}  // namespace soffil
