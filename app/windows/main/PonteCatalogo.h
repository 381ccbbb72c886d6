// >>> Temporary bridge to the catalogue index and the product subsets of the
// core, which are being built beside this code: these calls reach them when
// they are present and do nothing otherwise. Replace each by its direct call
// once the core has them.
#pragma once

#include <QString>

namespace soffil {

struct Stato;

void ponte_carica_subset(Stato& s);
bool ponte_carica_archivi(Stato& s);
// Subset i (0 .. n_subset - 1) named in the current language.
QString ponte_nome_subset(const Stato& s, int i);

}  // namespace soffil
