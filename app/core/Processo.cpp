#include "Processo.h"

#include <csignal>

namespace soffil {

void prepara_processo() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace soffil
