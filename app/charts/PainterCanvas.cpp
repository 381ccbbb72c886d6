/*
 * Paints each canvas operation at once onto a borrowed QPainter, clipped to the surface's area,
 * with line widths multiplied by the painter units per pixel. The constructor saves the painter's
 * state and the destructor restores it, so the clip and render hints set here end with the
 * surface. Text sizes come from the font the painter had when the surface was made, and the
 * metrics and widths are cached per weight.
 */
#include "PainterCanvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

namespace charts {

// A pixel of zero or below falls back to 1, so line widths are never scaled to zero or turned
// negative.
PainterCanvas::PainterCanvas(QPainter& painter, QRectF area, double pixel, QColor background)
    : Canvas(area), painter_(painter), pixel_(pixel > 0.0 ? pixel : 1.0), background_(background),
      font_(painter.font()) {
    painter_.save();
    painter_.setClipRect(this->area());
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

PainterCanvas::~PainterCanvas() { painter_.restore(); }

QFont PainterCanvas::fontFor(bool bold) const {
    QFont font = font_;
    font.setBold(bold);
    return font;
}

PainterCanvas::Misure& PainterCanvas::misure(bool bold) const {
    Misure& m = misure_[bold ? 1 : 0];
    if (!m.metriche) {
        // Made on the first request for this weight and tied to the painter's device, so sizes
        // follow the resolution actually painted.
        m.metriche.emplace(fontFor(bold), painter_.device());
        m.altezza = m.metriche->height();
    }
    return m;
}

QSizeF PainterCanvas::measureText(const QString& text, bool bold) const {
    Misure& m = misure(bold);
    auto it = m.larghezze.constFind(text);
    // Each distinct text is measured once per weight; later calls read the cached width.
    if (it == m.larghezze.constEnd()) it = m.larghezze.insert(text, m.metriche->horizontalAdvance(text));
    return QSizeF(*it, m.altezza);
}

void PainterCanvas::draw(const CanvasOp& op) {
    QPen pen(op.colour, op.lineWidth * pixel_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (op.kind) {
    case CanvasOp::Kind::Scale:
        return;
    case CanvasOp::Kind::Clear:
        painter_.fillRect(area(), background_);
        return;
    case CanvasOp::Kind::Point:
        painter_.setPen(pen);
        painter_.drawPoint(op.deviceFrom);
        return;
    case CanvasOp::Kind::Line:
        painter_.setPen(pen);
        painter_.drawLine(op.deviceFrom, op.deviceTo);
        return;
    case CanvasOp::Kind::Box:
        pen.setJoinStyle(Qt::MiterJoin);
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
        // Normalising gives a positive size whichever two opposite corners are passed.
        painter_.drawRect(QRectF(op.deviceFrom, op.deviceTo).normalized());
        return;
    case CanvasOp::Kind::Circle:
        painter_.setPen(pen);
        painter_.setBrush(op.fill ? QBrush(*op.fill) : QBrush(Qt::NoBrush));
        painter_.drawEllipse(op.deviceFrom, op.deviceRadius, op.deviceRadius);
        return;
    case CanvasOp::Kind::Text: {
        painter_.setFont(fontFor(op.bold));
        painter_.setPen(op.colour);
        // drawText places the baseline, so adding the ascent makes deviceFrom the top-left corner
        // of the text.
        painter_.drawText(op.deviceFrom + QPointF(0.0, misure(op.bold).metriche->ascent()), op.text);
        return;
    }
    }
}

}  // namespace charts
