// The belt-drive sheet: the chosen drive, the motor, the fan side, the new
// working point and the required point on one portrait sheet, under a head
// of the maker's logo and office and the print dialog's header fields, above
// a footer with the version and the moment of printing.
#pragma once

#include "DatiTrasmissione.h"
#include "frm_printbox.h"

namespace soffil {

// The footer: legal line, disclaimer, " - ", "Version" and the program's
// version, "printed" with the date, "at" with the time, as the locale writes them.
QString piede_trasmissione(const FoglioTrasmissione& f);

void stampa_trasmissione(Superficie& s, const FoglioTrasmissione& f, const CampiStampa& campi);

}  // namespace soffil
