// The performance-curves page: the curves window's chart in a heavy frame
// beside its table of 20 points with the duty point in red, the fan speed,
// the fan's certification statement and the program's version, on one
// landscape sheet under the maker's logo. Every place is a fraction of the
// printable area.
#pragma once

#include <QRectF>

#include "DatiCurve.h"
#include "frm_printbox.h"

namespace soffil {

struct Testi;

// The certification statement for the code c (the archive's code rounded,
// halves to the even number) and the outlet: none unless 0 < c < 6.
QString nota_certificazione_curve(const Testi& t, double codice, bool uscita_canalizzata);

struct LayoutCurve {
    QRectF logo, grafico;
    double y_titolo = 0;
    QRectF giri;  // the speed line: x, y and width
    QPointF tabella;
    double colonna = 0, pad = 0;  // the table's column width and padding
    double stacco = 0;            // between the table, the note and the footer
};
LayoutCurve layout_curve(double larghezza, double altezza);

// The table row (1..22) printed in red: the duty point's row when it lies
// among the points and shows values; otherwise none (0).
int riga_rossa_curve(const CurveVentola& d);

void stampa_curve(Superficie& s, const CurveVentola& d, const CampiStampa& campi);

}  // namespace soffil
