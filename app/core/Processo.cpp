#include "Processo.h"

#include <csignal>

namespace soffil {
namespace {

// Nothing to do: the write that went beyond the limit fails with EFBIG.
void limite_superato(int) {}

}  // namespace

void prepara_processo() {
    // Caught rather than ignored: a program started from here, by the
    // program or by a library it uses, gets a caught signal back at its
    // default, where an ignored one would stay ignored.
    struct sigaction azione {};
    azione.sa_handler = limite_superato;
    sigemptyset(&azione.sa_mask);
    azione.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &azione, nullptr);
}

}  // namespace soffil
