#include "Logo.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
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

namespace {

QPixmap icona(int lato) {
    QPixmap p(lato, lato);
    p.fill(Qt::transparent);
    QPainter d(&p);
    d.setRenderHint(QPainter::Antialiasing);
    const double h = lato;
    QLinearGradient fondo(QPointF(0, 0), QPointF(h, h));
    fondo.setColorAt(0, QColor(16, 44, 96));
    fondo.setColorAt(1, QColor(70, 130, 200));
    d.setPen(Qt::NoPen);
    d.setBrush(fondo);
    d.drawRoundedRect(QRectF(0, 0, h, h), h / 6, h / 6);
    // The logo's wheel: five white blades round a dark hub.
    d.translate(h / 2, h / 2);
    for (int i = 0; i < 5; ++i) {
        d.save();
        d.rotate(72.0 * i);
        d.setBrush(QColor(255, 255, 255, 235));
        d.drawEllipse(QRectF(-h * 0.11, -h * 0.44, h * 0.22, h * 0.38));
        d.restore();
    }
    d.setBrush(QColor(16, 44, 96));
    d.drawEllipse(QPointF(0, 0), h * 0.09, h * 0.09);
    return p;
}

}  // namespace

QIcon icona_programma() {
    static const QIcon programma = [] {
        QIcon i;
        for (int lato : {16, 24, 32, 48, 64, 128, 256}) i.addPixmap(icona(lato));
        return i;
    }();
    return programma;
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
