// The maker's logo: the banner of the catalogue window and the header of the
// printed pages. Painted, not loaded, so that a page prints it as vectors at
// any size.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace soffil {

// Paints the logo filling area (painter coordinates); the painter's state is
// kept.
void disegna_logo(QPainter& painter, const QRectF& area);

// The logo as a picture of the given size.
QImage immagine_logo(QSize dimensione);

}  // namespace soffil
