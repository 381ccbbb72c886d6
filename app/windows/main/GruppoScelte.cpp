/*
 * Lets the keyboard use one group of option buttons. The constructor installs the group as each
 * option's event filter and recomputes the stop whenever an option toggles. eventFilter recomputes
 * it when an option is enabled, shown, hidden or loses focus, and it sends arrow presses to
 * scegli_accanto. The stop gets StrongFocus and the other options get ClickFocus, so Tab passes
 * over the others.
 */
#include "GruppoScelte.h"

#include <algorithm>

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>

namespace soffil {

GruppoScelte::GruppoScelte(const QList<QAbstractButton*>& opzioni, QObject* parent)
    : QObject(parent), opzioni_(opzioni) {
    for (QAbstractButton* opzione : opzioni_) {
        opzione->installEventFilter(this);
        connect(opzione, &QAbstractButton::toggled, this, &GruppoScelte::segna_fermata);
    }
    // Sets the first stop before any toggle; where no option is checked, it is the first reachable
    // one.
    segna_fermata();
}

bool GruppoScelte::raggiungibile(const QAbstractButton* opzione) {
    return opzione->isEnabled() && opzione->isVisibleTo(opzione->window());
}

QAbstractButton* GruppoScelte::fermata() const {
    for (QAbstractButton* opzione : opzioni_)
        if (opzione->isChecked() && raggiungibile(opzione)) return opzione;
    for (QAbstractButton* opzione : opzioni_)
        if (raggiungibile(opzione)) return opzione;
    // Where no option is reachable, the first one is still the stop; for an empty list value(0)
    // gives nullptr, which fuoco_all_apertura checks.
    return opzioni_.value(0);
}

void GruppoScelte::segna_fermata() {
    QAbstractButton* f = fermata();
    for (QAbstractButton* opzione : opzioni_) opzione->setFocusPolicy(opzione == f ? Qt::StrongFocus : Qt::ClickFocus);
}

void GruppoScelte::fuoco_all_apertura() {
    QAbstractButton* f = fermata();
    if (!f) return;
    f->setFocus();
    finestra_ = f->window();
    finestra_->installEventFilter(this);
}

bool GruppoScelte::scegli_accanto(QObject* opzione, int passo) {
    const auto trovata = std::find(opzioni_.cbegin(), opzioni_.cend(), opzione);
    if (trovata == opzioni_.cend()) return false;
    const qsizetype da = trovata - opzioni_.cbegin();
    // Walks away from the option in steps of passo without wrapping: Up on index 0 starts at -1,
    // so nothing is clicked.
    for (qsizetype i = da + passo; i >= 0 && i < opzioni_.size(); i += passo) {
        QAbstractButton* accanto = opzioni_[i];
        if (!raggiungibile(accanto)) continue;
        accanto->setFocus(passo < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        accanto->click();
        break;
    }
    // True even when nothing was clicked, so the arrow key goes no further.
    return true;
}

bool GruppoScelte::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == finestra_) {
        // The window draws focus frames from its first showing, before any key press.
        if (evento->type() == QEvent::Show) finestra_->setAttribute(Qt::WA_KeyboardFocusChange);
        return QObject::eventFilter(oggetto, evento);
    }
    switch (evento->type()) {
    // An option out of reach is no stop. Qt makes an option that takes the
    // focus (a mouse press let go off it, which chooses nothing) the stop of
    // its group: once the focus has left it, the chosen option is the stop
    // again.
    case QEvent::EnabledChange:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::FocusOut: segna_fermata(); break;
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent*>(evento)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left: return scegli_accanto(oggetto, -1);
        case Qt::Key_Down:
        case Qt::Key_Right: return scegli_accanto(oggetto, 1);
        default: break;
        }
        break;
    default: break;
    }
    return QObject::eventFilter(oggetto, evento);
}

}  // namespace soffil
