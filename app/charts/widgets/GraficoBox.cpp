/*
 * Keeps the chart in an off-screen image: disegna paints a drawing callback into it through a
 * PainterCanvas, and paintEvent only copies that image onto the widget. The user scale of the last
 * successful drawing is kept, so a click point can be turned back into chart values.
 */
#include "GraficoBox.h"

#include <QFont>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include "Calcolo2.h"
#include "PainterCanvas.h"

namespace charts {

GraficoBox::GraficoBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

bool GraficoBox::disegna(const std::function<bool(Canvas&)>& disegno) {
    // An empty widget still gets a 1 x 1 image, so the painter always has a valid device.
    const QSize dimensione = size().isEmpty() ? QSize(1, 1) : size();
    if (immagine_.size() != dimensione) {
        QImage nuova(dimensione, QImage::Format_ARGB32_Premultiplied);
        nuova.fill(Qt::white);
        // On a resize the old picture is copied into the corner of the new white image, because
        // new drawing goes over what the box holds.
        if (!immagine_.isNull()) QPainter(&nuova).drawImage(0, 0, immagine_);
        immagine_ = std::move(nuova);
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool fatto = false;
    std::optional<UserScale> scala;
    {
        QPainter painter(&immagine_);
        painter.setFont(font());
        PainterCanvas canvas(painter, QRectF(QPointF(0, 0), QSizeF(dimensione)));
        fatto = disegno && disegno(canvas);
        // The scale is read while the canvas still exists; the scope then ends the canvas and the
        // painter before the image is shown.
        if (fatto) scala = canvas.userScale();
    }
    QGuiApplication::restoreOverrideCursor();
    if (fatto) scala_ = scala;
    update();
    return fatto;
}

std::optional<std::pair<double, double>> GraficoBox::valori(QPointF punto, bool bilog) const {
    if (!scala_) return std::nullopt;
    return valori_da_punto(*scala_, bilog, punto);
}

void GraficoBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!immagine_.isNull()) painter.drawImage(0, 0, immagine_);
}

void GraficoBox::mousePressEvent(QMouseEvent* event) {
    emit premuto(event->position(), event->button());
    QWidget::mousePressEvent(event);
}

}  // namespace charts
