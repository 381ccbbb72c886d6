// The shared state of a run on the demo archive in English, as a window of
// the main area finds it once the program has started: texts, units and
// archives loaded, every fan in the subset, the settings written into a
// folder of the test's own.
#pragma once

#include <QString>

#include "Catalogo.h"
#include "Global.h"
#include "Subset.h"
#include "Testi.h"
#include "Unita.h"

namespace fixture {

[[nodiscard]] inline bool statoDemo(soffil::Stato& s, const QString& cartella_impostazioni) {
    using namespace soffil;
    s.cartella_programma = cartella_impostazioni;
    s.lingua = 2;
    s.separatore_decimale = '.';
    carica_testi(2, QStringLiteral("Soffil"), s.testi);
    inizializza_conversioni(s);
    nomi_unita(s);
    if (!carica_archivi(s, QStringLiteral(SOFFIL_BIN_DIR))) return false;
    s.subset_corrente = SUBSET_TUTTI;
    s.avvio_in_corso = false;
    return true;
}

}  // namespace fixture
