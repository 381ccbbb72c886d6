// Plays an enhanced metafile onto any QPainter: the screen, the clipboard
// image and the printed pages all show drawings through it. The metafile's
// picture frame is mapped onto a target rectangle of the painter.
#pragma once

#include <QRectF>

#include "platform/emf/EmfReader.h"

class QPainter;

namespace charts {

struct OpzioniEmf {
    // Width in pixels of the paint device of a line drawn with a pen of width
    // 0 (one device pixel in the metafile): 1 on the screen, more on a printer.
    double linea_sottile = 1.0;
};

// Paints every drawing record of `metafile` so that its frame fills
// `target` (painter coordinates). Lines, polygons, Bézier curves,
// rectangles, ellipses and texts are drawn with the metafile's pens,
// brushes, fonts and colours; records of other kinds are passed over.
// Nothing is drawn outside `target`; the painter's state is restored after.
void disegna_emf(QPainter& painter, const platform::emf::Metafile& metafile, const QRectF& target,
                 const OpzioniEmf& opzioni = {});

// The size of the metafile's frame in millimetres (0 x 0 for an empty frame).
QSizeF dimensione_emf_mm(const platform::emf::Metafile& metafile);

}  // namespace charts
