// Where the texts of a chart drawn on the recording surface stand: the ink
// of each text (its blanks left out) in device units, and the faults a user
// would see: two texts over each other, a text cut by the picture's edge.
#pragma once

#include <QRectF>
#include <string>
#include <vector>

#include "RecordingCanvas.h"

namespace text_layout {

struct Placed {
    QRectF ink;
    std::string text;
};

// The ink of a text printed with its top-left corner at a device point.
inline QRectF ink(QPointF corner, const QString& text) {
    const QString trimmed = text.trimmed();
    const double w = charts::RecordingCanvas::kCharWidth;
    return QRectF(corner + QPointF(w * double(text.indexOf(trimmed)), 0.0),
                  QSizeF(w * double(trimmed.size()), charts::RecordingCanvas::kTextHeight));
}

inline std::vector<Placed> placedTexts(const charts::RecordingCanvas& c) {
    std::vector<Placed> out;
    for (const charts::CanvasOp& op : c.ops(charts::CanvasOp::Kind::Text)) {
        const QString trimmed = op.text.trimmed();
        if (trimmed.isEmpty()) continue;
        out.push_back({ink(op.deviceFrom, op.text), trimmed.toStdString()});
    }
    return out;
}

// One line per fault: texts whose ink overlaps or comes closer side by side
// than `gap` device units (above and below than `lead`), texts not wholly
// inside the picture.
inline std::vector<std::string> faults(const charts::RecordingCanvas& c, double gap = 0.0, double lead = 0.0) {
    std::vector<std::string> out;
    const std::vector<Placed> placed = placedTexts(c);
    const QRectF box(QPointF(0.0, 0.0), c.area().size());
    auto where = [](const QRectF& r) {
        return "(" + std::to_string(int(r.x())) + "," + std::to_string(int(r.y())) + ")";
    };
    for (std::size_t i = 0; i < placed.size(); ++i) {
        // A hair inside, for the rounding of positions on the edge.
        if (!box.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(placed[i].ink))
            out.push_back("'" + placed[i].text + "' at " + where(placed[i].ink) + " leaves the picture");
        for (std::size_t j = 0; j < i; ++j)
            if (placed[i].ink.adjusted(-gap, -lead, gap, lead).intersects(placed[j].ink))
                out.push_back("'" + placed[j].text + "' at " + where(placed[j].ink) + " and '" + placed[i].text +
                              "' at " + where(placed[i].ink) + " overlap");
    }
    return out;
}

}  // namespace text_layout
