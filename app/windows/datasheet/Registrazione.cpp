#include "Registrazione.h"

#include "FinestreCollegate.h"
#include "frmSoffil.h"

namespace soffil {

void registra_finestre_scheda() {
    FinestreCollegate& finestre = finestre_collegate();
    finestre.scheda = apri_scheda;
}

}  // namespace soffil
