#include "Logo.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace soffil {

void disegna_logo(QPainter& d, const QRectF& area) {
    if (area.width() <= 0 || area.height() <= 0) return;
    d.save();
    d.setRenderHint(QPainter::Antialiasing);
    d.setClipRect(area);
    QLinearGradient fondo(area.topLeft(), area.topRight());
    fondo.setColorAt(0, QColor(16, 44, 96));
    fondo.setColorAt(1, QColor(70, 130, 200));
    d.fillRect(area, fondo);
    const double h = area.height();
    // The fan wheel: five white blades round a dark hub.
    d.translate(area.left() + h / 2 + h / 24, area.top() + h / 2);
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
    d.translate(-(area.left() + h / 2 + h / 24), -(area.top() + h / 2));
    QFont carattere(QStringLiteral("Liberation Sans"));
    carattere.setPixelSize(std::max(1, static_cast<int>(h * 2 / 5)));
    carattere.setBold(true);
    d.setFont(carattere);
    d.setPen(Qt::white);
    d.drawText(QRectF(area.left() + h * 1.15, area.top(), area.width() - h * 1.15, h),
               Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("ORVESTA Morsland"));
    carattere.setBold(false);
    carattere.setPixelSize(std::max(1, static_cast<int>(h / 4)));
    d.setFont(carattere);
    d.setPen(QColor(220, 232, 250));
    d.drawText(QRectF(area.left(), area.top(), area.width() - h / 10, h), Qt::AlignVCenter | Qt::AlignRight,
               QStringLiteral("Industrial fans"));
    d.restore();
}

QImage immagine_logo(QSize dimensione) {
    QImage p(dimensione, QImage::Format_RGB32);
    p.fill(Qt::white);
    QPainter d(&p);
    disegna_logo(d, QRectF(QPointF(0, 0), QSizeF(dimensione)));
    return p;
}

QImage logo_pagina(QSizeF mm, double dpi) {
    const auto pixel = [dpi](double x) { return std::clamp(static_cast<int>(std::lround(x * dpi / 25.4)), 1, 4000); };
    return immagine_logo(QSize(pixel(mm.width()), pixel(mm.height())));
}

}  // namespace soffil
