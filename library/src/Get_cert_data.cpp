// Certification codes of a series and of one of its fans.
#include <cmath>

#include "Get_ini.h"

// Error codes: 400 when the archive is missing or cannot be opened, 401 when any read fails, 402
// when no fan matches. Record 1 holds the series' code and fan records start at 2.
extern "C" ORVESTA_API void GET_CERT_DATA(const char* nome_ventola, int32_t* cert_archivio, int32_t* cert_ventola,
                                          int32_t* codice_errore) {
    *codice_errore = 0;
    const auto path = orvesta::fanArchivePathSecondRule(nome_ventola);
    orvesta::FanArchive archive;
    if (!path || !archive.open(*path)) {
        *codice_errore = 400;
        return;
    }
    ArchivioRecord record;
    if (!archive.read(1, record)) {
        *codice_errore = 401;
        return;
    }
    *cert_archivio = orvesta::troncaInt(record.parametri_archivio[73]);
    const std::string search = orvesta::secondRuleSearchText(nome_ventola);
    // The first matching record wins; cert_ventola is written only on a match.
    for (int32_t k = 2; k <= archive.count(); ++k) {
        if (!archive.read(k, record)) {
            *codice_errore = 401;
            return;
        }
        if (orvesta::matchesSecondRule(record, search)) {
            *cert_ventola = orvesta::troncaInt(record.parametri_archivio[73]);
            return;
        }
    }
    *codice_errore = 402;
}
