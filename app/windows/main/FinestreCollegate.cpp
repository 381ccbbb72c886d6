/*
 * Gives every caller the same single set of data-sheet window slots.
 */
#include "FinestreCollegate.h"

namespace soffil {

FinestreCollegate& finestre_collegate() {
    // Built on the first call, with every slot empty, then shared by all later calls.
    static FinestreCollegate finestre;
    return finestre;
}

}  // namespace soffil
