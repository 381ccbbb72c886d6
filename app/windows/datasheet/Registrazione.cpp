#include "Registrazione.h"

#include "FinestreCollegate.h"
#include "frmSoffil.h"
#include "frmCertificazione.h"
#include "frmDisegno.h"
#include "frmGrafico.h"

namespace soffil {

void registra_finestre_scheda() {
    FinestreCollegate& finestre = finestre_collegate();
    finestre.scheda = apri_scheda;
    finestre.disegno_catalogo = [](Stato& s) { frmDisegno::apri_da_catalogo(s); };
    finestre.certificazione = [](Stato& s) { frmCertificazione::apri(s); };
    finestre.grafico_catalogo = [](Stato& s) { frmGrafico::apri(s); };
}

}  // namespace soffil
