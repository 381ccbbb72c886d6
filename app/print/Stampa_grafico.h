// The chart page: the catalogue chart window's chart on one landscape sheet
// with its title, the fan's certification statement and seal, the maker's
// logo and the program's version.
#pragma once

#include <QRectF>

#include "DatiGrafico.h"
#include "frm_printbox.h"

namespace soffil {

// Where the page puts its parts on a printable area of the given size (mm).
struct LayoutGrafico {
    QRectF logo, grafico, dichiarazione, sigillo;
    double y_titolo = 0;
    QPointF piede;
};
LayoutGrafico layout_grafico(double larghezza, double altezza);

void stampa_grafico(Superficie& s, const DatiGrafico& d, const CampiStampa& campi);

}  // namespace soffil
