// A chart's picture box: the chart is drawn once into an image that the box
// keeps and shows (so it survives repaints and can be copied), and a click is
// mapped back to the chart's values.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

#include "Canvas.h"

namespace charts {

class GraficoBox : public QWidget {
    Q_OBJECT
public:
    explicit GraficoBox(QWidget* parent = nullptr);

    // Draws on a surface covering the box, over the drawing it holds. The
    // drawing returns false when it drew nothing: the box then keeps its
    // previous picture and scale.
    bool disegna(const std::function<bool(Canvas&)>& disegno);

    // The chart as drawn, for the clipboard or the printer.
    QImage immagine() const { return immagine_; }
    // Chart values (display units) at a point of the box; bilog: the scale is
    // in decades. Nothing before a chart has been drawn.
    std::optional<std::pair<double, double>> valori(QPointF punto, bool bilog) const;
    bool disegnato() const { return scala_.has_value(); }

signals:
    // A mouse button went down at this point of the box.
    void premuto(QPointF punto, Qt::MouseButton pulsante);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage immagine_;
    std::optional<UserScale> scala_;
};

}  // namespace charts
