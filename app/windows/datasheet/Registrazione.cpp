#include "Registrazione.h"

#include "FinestreCollegate.h"

namespace soffil {

void registra_finestre_scheda() {
    [[maybe_unused]] FinestreCollegate& finestre = finestre_collegate();
}

}  // namespace soffil
