/*
 * A small dialog window with an endless progress bar. Its close box and Escape both end up in
 * closeEvent. When alla_chiusura is set, closeEvent hands the close to it; otherwise the window
 * closes normally.
 */
#include "Filmato.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace soffil {

Filmato::Filmato(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Filmato"));
    setWindowTitle(QStringLiteral(" "));
    Animazione_1 = new QProgressBar(this);
    Animazione_1->setObjectName(QStringLiteral("Animazione_1"));
    // A range of 0 to 0 turns the bar into a moving busy indicator with no value.
    Animazione_1->setRange(0, 0);
    Animazione_1->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Animazione_1);
    setFixedSize(320, 60);
}

void Filmato::closeEvent(QCloseEvent* event) {
    if (!alla_chiusura) return QWidget::closeEvent(event);
    // The window stays open; only the hook decides what happens next.
    event->ignore();
    // Kept alive through the question, which may clear it.
    const std::function<void()> chiusura = alla_chiusura;
    chiusura();
}

void Filmato::keyPressEvent(QKeyEvent* event) {
    // Escape goes through close(), so it reaches closeEvent and the same hook.
    if (!event->matches(QKeySequence::Cancel)) return QWidget::keyPressEvent(event);
    event->accept();
    close();
}

}  // namespace soffil
