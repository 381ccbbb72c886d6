#include "EtichettaAccorciata.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace soffil {

namespace {

// The least width the label is laid out at: a few characters either side of
// the mark of what is left out.
constexpr int kCaratteriMinimi = 8;

}  // namespace

EtichettaAccorciata::EtichettaAccorciata(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void EtichettaAccorciata::impostaTesto(const QString& testo) {
    intero_ = testo;
    updateGeometry();
    accorcia();
}

int EtichettaAccorciata::larghezzaIntera() const {
    const QMargins m = contentsMargins();
    return fontMetrics().horizontalAdvance(intero_) + 2 * margin() + m.left() + m.right();
}

QSize EtichettaAccorciata::sizeHint() const {
    const QScreen* schermo = screen() ? screen() : QGuiApplication::primaryScreen();
    const int massima = schermo ? schermo->availableGeometry().width() * 2 / 3 : larghezzaIntera();
    return {std::min(larghezzaIntera(), massima), QLabel::sizeHint().height()};
}

QSize EtichettaAccorciata::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    const int minima = fontMetrics().averageCharWidth() * kCaratteriMinimi + 2 * margin() + m.left() + m.right();
    return {std::min(larghezzaIntera(), minima), QLabel::minimumSizeHint().height()};
}

void EtichettaAccorciata::resizeEvent(QResizeEvent* evento) {
    QLabel::resizeEvent(evento);
    accorcia();
}

void EtichettaAccorciata::changeEvent(QEvent* evento) {
    QLabel::changeEvent(evento);
    if (evento->type() == QEvent::FontChange || evento->type() == QEvent::ContentsRectChange) {
        updateGeometry();
        accorcia();
    }
}

void EtichettaAccorciata::showEvent(QShowEvent* evento) {
    QLabel::showEvent(evento);
    accorcia();
}

void EtichettaAccorciata::accorcia() {
    // Not laid out yet, the label has no width of its own: the whole value
    // until it has one.
    if (!isVisible() && !testAttribute(Qt::WA_Resized)) {
        setText(intero_);
        setToolTip(QString());
        return;
    }
    const int spazio = contentsRect().width() - 2 * margin();
    const QString mostrato = fontMetrics().elidedText(intero_, Qt::ElideMiddle, std::max(spazio, 0));
    setText(mostrato);
    setToolTip(mostrato == intero_ ? QString() : intero_);
}

}  // namespace soffil
