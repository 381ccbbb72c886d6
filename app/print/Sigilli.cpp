/*
 * Paints certification seals with QPainter: a round badge carrying a tick and the words
 * "CERTIFIED" and "RATINGS", above a rounded banner that names the scope. The index chooses the
 * seal: 1 and 3 read SOUND over AIR and the others AIR alone, while 2 and above are green with an
 * extra FEG band and lower ones are blue. disegna_sigillo fits a seal of fixed proportions,
 * centred, into any rectangle; immagine_sigillo paints one onto a white image of the requested
 * size.
 */
#include "Sigilli.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace soffil {
namespace {

// For example, a seal 300 wide is 463 tall.
constexpr double kRapporto = 463.0 / 300.0;  // height over width

struct Colori {
    QColor fondo, segno;
};

// Air and sound seals in blue and yellow, the FEG ones in green and yellow.
Colori colori(int indice) {
    const QColor giallo(0xF2, 0xC2, 0x30);
    return indice >= 2 ? Colori{QColor(0x1E, 0x7A, 0x3C), giallo} : Colori{QColor(0x1F, 0x4E, 0x9A), giallo};
}

void testo_centrato(QPainter& p, const QRectF& r, const QString& testo, double altezza, bool grassetto) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(std::max(1, static_cast<int>(altezza)));
    f.setBold(grassetto);
    // Long words shrink to the width they have.
    const QFontMetricsF m(f);
    const double larghezza = m.horizontalAdvance(testo);
    // The font shrinks in proportion to the overflow: text 200 wide in a 100-wide box at 20 px
    // becomes 10 px. The zero check keeps an empty string from dividing by zero.
    if (larghezza > r.width() && larghezza > 0)
        f.setPixelSize(std::max(1, static_cast<int>(altezza * r.width() / larghezza)));
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, testo);
}

}  // namespace

void disegna_sigillo(QPainter& p, const QRectF& r, int indice) {
    // An index outside 0..N_SIGILLI-1 or an empty rectangle draws nothing.
    if (indice < 0 || indice >= N_SIGILLI || r.width() <= 0 || r.height() <= 0) return;
    double w = r.width();
    double h = w * kRapporto;
    // Width decides first and height limits second: a 100×100 box gives h = 154, which is too
    // tall, so h becomes 100 and w about 64.8.
    if (h > r.height()) {
        h = r.height();
        w = h / kRapporto;
    }
    const QRectF s(r.center().x() - w / 2, r.center().y() - h / 2, w, h);
    const Colori c = colori(indice);
    const bool suono = indice == 1 || indice == 3;
    const bool feg = indice >= 2;

    // Saving and restoring leaves the caller's pen, brush and hints as they were.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // A round badge over a banner that names the scope.
    const double d = w * 0.94;
    const QRectF cerchio(s.center().x() - d / 2, s.top() + w * 0.03, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(c.fondo);
    p.drawEllipse(cerchio);
    p.setBrush(c.segno);
    // The three nested discs form a ring of the seal's colour 7% of the diameter wide, a yellow
    // ring 5% wide, and a white face.
    p.drawEllipse(cerchio.adjusted(d * 0.07, d * 0.07, -d * 0.07, -d * 0.07));
    p.setBrush(Qt::white);
    p.drawEllipse(cerchio.adjusted(d * 0.12, d * 0.12, -d * 0.12, -d * 0.12));
    // A tick in the badge's middle.
    QPainterPath spunta;
    const QPointF o = cerchio.center();
    spunta.moveTo(o + QPointF(-d * 0.20, d * 0.02));
    spunta.lineTo(o + QPointF(-d * 0.06, d * 0.16));
    spunta.lineTo(o + QPointF(d * 0.22, -d * 0.14));
    QPen tratto(c.fondo, d * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(tratto);
    p.setBrush(Qt::NoBrush);
    p.drawPath(spunta);
    p.setPen(c.fondo);
    const QRectF alto(cerchio.left() + d * 0.15, cerchio.top() + d * 0.16, d * 0.70, d * 0.16);
    testo_centrato(p, alto, QStringLiteral("CERTIFIED"), d * 0.11, true);
    const QRectF basso(cerchio.left() + d * 0.15, cerchio.bottom() - d * 0.32, d * 0.70, d * 0.16);
    testo_centrato(p, basso, QStringLiteral("RATINGS"), d * 0.11, true);

    // The banner: the scope in yellow on the seal's colour, FEG in a band of its own.
    const double cima = cerchio.bottom() + w * 0.04;
    const double fondo = s.bottom() - w * 0.02;
    QRectF banda(s.left() + w * 0.04, cima, w * 0.92, fondo - cima);
    p.setPen(Qt::NoPen);
    p.setBrush(c.fondo);
    p.drawRoundedRect(banda, w * 0.05, w * 0.05);
    p.setPen(c.segno);
    // The banner is split into thirds; the FEG band takes 0.8 of the lowest third, and the
    // banner's bottom then moves up to that band so the scope lines share only the space above it.
    const double riga = banda.height() / 3.0;
    if (feg) {
        const QRectF fascia(banda.left() + w * 0.05, banda.bottom() - riga * 0.95, banda.width() - w * 0.10,
                            riga * 0.8);
        p.setPen(Qt::NoPen);
        p.setBrush(c.segno);
        p.drawRect(fascia);
        p.setPen(c.fondo);
        testo_centrato(p, fascia, QStringLiteral("FEG"), riga * 0.62, true);
        p.setPen(c.segno);
        banda.setBottom(fascia.top());
    }
    const QStringList righe =
        suono ? QStringList{QStringLiteral("SOUND"), QStringLiteral("AIR")} : QStringList{QStringLiteral("AIR")};
    // Each scope line gets an equal share of the banner's height; its font is 62% of that share,
    // but never more than a fifth of the seal's width.
    const double alt = banda.height() / righe.size();
    for (int i = 0; i < righe.size(); ++i)
        testo_centrato(p, QRectF(banda.left() + w * 0.05, banda.top() + alt * i, banda.width() - w * 0.10, alt),
                       righe[i], std::min(alt * 0.62, w * 0.2), true);
    p.restore();
}

QImage immagine_sigillo(int indice, QSize dimensione) {
    if (indice < 0 || indice >= N_SIGILLI || dimensione.isEmpty()) return {};
    QImage immagine(dimensione, QImage::Format_ARGB32_Premultiplied);
    // The white fill keeps the area outside the centred seal from holding whatever the new image's
    // memory contained.
    immagine.fill(Qt::white);
    QPainter p(&immagine);
    disegna_sigillo(p, QRectF(QPointF(0, 0), QSizeF(dimensione)), indice);
    return immagine;
}

}  // namespace soffil
