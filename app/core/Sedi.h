// The maker's branch offices as the program carries them, in UTF-8. Standard
// library only: the demo archive's generator writes its contacts page from the
// same table, so the program and the archive give one head office.
#pragma once

#include <span>

namespace soffil::testi_dati {

// Entry 0 is the head office; each address has its lines separated by CR LF.
extern const std::span<const char* const> nomi_sedi_dati;
extern const std::span<const char* const> indirizzi_sedi_dati;

}  // namespace soffil::testi_dati
