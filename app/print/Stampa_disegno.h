// The dimension drawing page: the drawing window's title, the fan's drawing
// at its own proportions, the unit line and the table of the 25 dimensions,
// on one landscape sheet under the maker's logo.
#pragma once

#include <QRectF>
#include <QSizeF>

#include "DatiDisegno.h"
#include "frm_printbox.h"

namespace soffil {

// The drawing's size in mm, or an empty size when there is none or its frame
// gives no proportion (no width or no height).
QSizeF dimensione_disegno_stampa(const DisegnoVentola& d);

// Where the drawing goes on a printable area W x H (mm) for a drawing of the
// given size whose unit line stands at y_unita: from (30, 40), as tall as the
// page allows down to 20 mm above its foot unless its width (at most W - 60)
// limits it, and never reaching the unit line. Empty: no drawing to print.
QRectF area_disegno(double W, double H, QSizeF dimensione, double y_unita);

void stampa_disegno(Superficie& s, const DisegnoVentola& d, const CampiStampa& campi);

}  // namespace soffil
