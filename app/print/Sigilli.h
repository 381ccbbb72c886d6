// The certification seals that the data sheet, its statement window, the
// catalogue's certification and chart windows and the printed pages show:
// 0 air performance, 1 sound and air performance, 2 air performance with
// FEG, 3 sound and air performance with FEG. Our own plain vector art, drawn
// at any size so that pages print it sharp.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace soffil {

constexpr int N_SIGILLI = 4;

// Draws seal indice (0..3) into r, keeping its proportions (about 2 wide to
// 3 high) and centred in r; any other index draws nothing.
void disegna_sigillo(QPainter& painter, const QRectF& r, int indice);

// The seal as a picture of that size on white; a null image for an index
// outside 0..3.
QImage immagine_sigillo(int indice, QSize dimensione);

}  // namespace soffil
