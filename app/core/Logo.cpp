/*
 * Paints the logo and the program icon with QPainter instead of loading them. The banner is a
 * left-to-right blue gradient with the fan wheel from ruota at its left and two lines of text, all
 * sized from the area's height. The icon squares reuse ruota with a slightly larger shape on a
 * diagonal gradient. immagine_logo paints the banner onto a white picture, and logo_pagina first
 * turns millimetres into pixels at the given resolution.
 */
#include "Logo.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace soffil {

namespace {

// A blade's ellipse (its left and top edge from the centre, width, height)
// and the hub's radius, as parts of the height h; the blades' opacity.
struct FormaRuota {
    double sinistra, cima, larghezza, altezza, mozzo;
    int opacita;
};

// The fan wheel of the maker's mark: five white blades round a dark hub,
// centred on centro.
void ruota(QPainter& d, QPointF centro, double h, const FormaRuota& f) {
    d.save();
    d.translate(centro);
    for (int i = 0; i < 5; ++i) {
        d.save();
        // Each blade is the same ellipse turned a fifth of a turn (72 degrees) about the centre;
        // save and restore undo the turn, so each rotation starts again from zero.
        d.rotate(72.0 * i);
        d.setBrush(QColor(255, 255, 255, f.opacita));
        // With h 100 and the banner's shape, the ellipse spans x -9..11 and y -42..-6, so before
        // its turn every blade stands above the centre.
        d.drawEllipse(QRectF(-h * f.sinistra, -h * f.cima, h * f.larghezza, h * f.altezza));
        d.restore();
    }
    d.setBrush(QColor(16, 44, 96));
    d.drawEllipse(QPointF(0, 0), h * f.mozzo, h * f.mozzo);
    d.restore();
}

}  // namespace

void disegna_logo(QPainter& d, const QRectF& area) {
    if (area.width() <= 0 || area.height() <= 0) return;
    d.save();
    d.setRenderHint(QPainter::Antialiasing);
    // The clip keeps the wheel and the text inside area; the final restore lifts it along with the
    // pen, font and render hint, as the header promises.
    d.setClipRect(area);
    QLinearGradient fondo(area.topLeft(), area.topRight());
    fondo.setColorAt(0, QColor(16, 44, 96));
    fondo.setColorAt(1, QColor(70, 130, 200));
    d.fillRect(area, fondo);
    const double h = area.height();
    d.setPen(Qt::NoPen);
    ruota(d, QPointF(area.left() + h / 2 + h / 24, area.top() + h / 2), h, {0.09, 0.42, 0.2, 0.36, 0.08, 220});
    QFont carattere(QStringLiteral("Liberation Sans"));
    // A height below 2.5 pixels gives a size of 0 here, which max raises to 1.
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
    // The logo's wheel, a little larger in its square.
    ruota(d, QPointF(h / 2, h / 2), h, {0.11, 0.44, 0.22, 0.38, 0.09, 235});
    return p;
}

}  // namespace

QIcon icona_programma() {
    // The static local is built on the first call only; later calls return the same icon with all
    // seven sizes.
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
    // There are 25.4 mm to the inch: 40 mm at 600 dpi is 944.9, rounded to 945 pixels, then kept
    // within 1..4000.
    const auto pixel = [dpi](double x) { return std::clamp(static_cast<int>(std::lround(x * dpi / 25.4)), 1, 4000); };
    return immagine_logo(QSize(pixel(mm.width()), pixel(mm.height())));
}

}  // namespace soffil
