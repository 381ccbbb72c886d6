/*
 * Keeps operations instead of painting them, and sizes text from fixed per-character metrics
 * whatever the font or weight.
 */
#include "RecordingCanvas.h"

namespace charts {

RecordingCanvas::RecordingCanvas(QSizeF deviceSize) : Canvas(QRectF(QPointF(0.0, 0.0), deviceSize)) {}

std::vector<CanvasOp> RecordingCanvas::ops(CanvasOp::Kind kind) const {
    std::vector<CanvasOp> found;
    for (const CanvasOp& op : ops_)
        if (op.kind == kind) found.push_back(op);
    return found;
}

QSizeF RecordingCanvas::measureText(const QString& text, bool) const {
    // For example, "abc" measures 21 x 13.
    return QSizeF(kCharWidth * text.size(), kTextHeight);
}

}  // namespace charts
