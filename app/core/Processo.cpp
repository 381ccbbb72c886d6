#include "Processo.h"

#include <csignal>

namespace soffil {

void prepara_processo() { std::signal(SIGXFSZ, SIG_IGN); }

void ripristina_segnali_figlio() { std::signal(SIGXFSZ, SIG_DFL); }

}  // namespace soffil
