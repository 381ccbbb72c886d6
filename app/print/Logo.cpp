/*
 * Draws the maker's banner into an RGB image: a left-to-right gradient from dark to lighter blue,
 * a five-petal flower of translucent white ellipses near the left edge, the bold name beside it
 * and a smaller tagline flush right. logo_pagina converts a size in millimetres to pixels at the
 * given resolution and hands it to logo_produttore.
 */
#include "Logo.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace soffil {

QImage logo_produttore(QSize dimensione) {
    // A zero or negative size is raised to 1×1, so the image and painter always have pixels to
    // work on.
    dimensione = dimensione.expandedTo(QSize(1, 1));
    QImage p(dimensione, QImage::Format_RGB32);
    QPainter d(&p);
    d.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fondo(0, 0, dimensione.width(), 0);
    fondo.setColorAt(0, QColor(16, 44, 96));
    fondo.setColorAt(1, QColor(70, 130, 200));
    d.fillRect(p.rect(), fondo);
    const int h = dimensione.height();
    // The flower's centre sits half the height in from the left edge (plus 4 px); each of the five
    // petals is rotated a further 72°, so together they fill the full turn.
    d.translate(h / 2 + 4, h / 2);
    d.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        d.save();
        d.rotate(72.0 * i);
        d.setBrush(QColor(255, 255, 255, 220));
        d.drawEllipse(QRectF(-h * 0.09, -h * 0.42, h * 0.2, h * 0.36));
        d.restore();
    }
    d.setBrush(QColor(16, 44, 96));
    d.drawEllipse(QPointF(0, 0), h * 0.08, h * 0.08);
    // Dropping the flower's transform places the text in plain image coordinates.
    d.resetTransform();
    QFont carattere(QStringLiteral("Liberation Sans"));
    carattere.setPixelSize(std::max(1, h * 2 / 5));
    carattere.setBold(true);
    d.setFont(carattere);
    d.setPen(Qt::white);
    d.drawText(QRect(h + 14, 0, dimensione.width(), h), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("ORVESTA Morsland"));
    carattere.setBold(false);
    carattere.setPixelSize(std::max(1, h / 4));
    d.setFont(carattere);
    d.setPen(QColor(220, 232, 250));
    d.drawText(QRect(0, 0, dimensione.width() - 10, h), Qt::AlignVCenter | Qt::AlignRight,
               QStringLiteral("Industrial fans"));
    return p;
}

QImage logo_pagina(QSizeF mm, double dpi) {
    // Millimetres to pixels as x·dpi/25.4: for example, 40 mm at 600 dpi gives 945 px; the result
    // is clamped to 1..4000.
    const auto pixel = [dpi](double x) { return std::clamp(static_cast<int>(std::lround(x * dpi / 25.4)), 1, 4000); };
    return logo_produttore(QSize(pixel(mm.width()), pixel(mm.height())));
}

}  // namespace soffil
