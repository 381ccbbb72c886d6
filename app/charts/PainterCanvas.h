// The drawing surface of the screen, the clipboard image and the printer:
// every operation is painted at once through a QPainter, so a chart painted
// on a printer or into a PDF stays vectors.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <optional>

#include "Canvas.h"

class QPainter;

namespace charts {

class PainterCanvas : public Canvas {
public:
    // area: the rectangle of the painter's coordinates that the surface
    // covers (drawing is clipped to it); pixel: painter units per pixel, for
    // the line widths (1 on an image or the screen). Texts use the painter's
    // font as it is when the surface is made. The painter must outlive the
    // surface; its state is restored when the surface goes.
    PainterCanvas(QPainter& painter, QRectF area, double pixel = 1.0, QColor background = Qt::white);
    ~PainterCanvas() override;

protected:
    void draw(const CanvasOp& op) override;
    QSizeF measureText(const QString& text, bool bold) const override;

private:
    QFont fontFor(bool bold) const;
    // The metrics of the surface's font, plain and bold, made once: a chart
    // measures the same few texts many times over (every label placed is
    // checked against every text already placed).
    struct Misure {
        std::optional<QFontMetricsF> metriche;
        qreal altezza = 0;
        QHash<QString, qreal> larghezze;
    };
    Misure& misure(bool bold) const;

    QPainter& painter_;
    double pixel_;
    QColor background_;
    QFont font_;
    mutable Misure misure_[2];
};

}  // namespace charts
