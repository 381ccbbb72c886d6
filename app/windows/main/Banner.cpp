/*
 * Paints the banner by hand on every paint event: a horizontal dark-to-light blue gradient, an
 * impeller figure at the left and the bold title text to its right. Every size comes from the
 * widget's height, so the picture keeps its proportions as the widget grows.
 */
#include "Banner.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace soffil {

Banner::Banner(QWidget* parent) : QWidget(parent) { setMinimumSize(200, 60); }

void Banner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QLinearGradient sfondo(r.topLeft(), r.topRight());
    sfondo.setColorAt(0, QColor(0, 40, 110));
    sfondo.setColorAt(1, QColor(70, 140, 210));
    p.fillRect(r, sfondo);

    // An impeller of backward-curved blades on the left.
    const qreal raggio = r.height() * 0.38;
    // For example, at a height of 90 the radius is 34.2 and the centre stands 54 from the left
    // edge.
    const QPointF centro(r.left() + r.height() * 0.6, r.center().y());
    p.setPen(QPen(QColor(255, 255, 255, 220), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centro, raggio, raggio);
    for (int i = 0; i < 10; ++i) {
        // Ten blades, 36 degrees apart. Each is a quadratic curve from 0.35 to 0.95 of the radius,
        // swept 0.9 radians forward, which gives the curved look.
        const qreal a = i * 2 * M_PI / 10;
        QPainterPath pala;
        pala.moveTo(centro + QPointF(std::cos(a), std::sin(a)) * raggio * 0.35);
        pala.quadTo(centro + QPointF(std::cos(a + 0.5), std::sin(a + 0.5)) * raggio * 0.75,
                    centro + QPointF(std::cos(a + 0.9), std::sin(a + 0.9)) * raggio * 0.95);
        p.drawPath(pala);
    }
    p.setBrush(Qt::white);
    p.drawEllipse(centro, raggio * 0.18, raggio * 0.18);

    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPointSizeF(r.height() * 0.22);
    p.setFont(f);
    p.setPen(Qt::white);
    // The text starts 1.3 heights from the left. That clears the impeller, whose right edge lies
    // at 0.6 + 0.38 = 0.98 heights.
    p.drawText(QRectF(r.left() + r.height() * 1.3, r.top(), r.width(), r.height()), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("ORVESTA Morsland"));
}

}  // namespace soffil
