#include "Tastiera.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace soffil {
namespace {

class RegoleTastiera : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        switch (evento->type()) {
        case QEvent::Polish:
            if (auto* vista = qobject_cast<QAbstractItemView*>(oggetto)) vista->setTabKeyNavigation(false);
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // A key reaches a window (the platform's) before its control.
            if (oggetto->isWidgetType()) return tasto(static_cast<QWidget*>(oggetto), static_cast<QKeyEvent*>(evento));
            break;
        default: break;
        }
        return false;
    }

private:
    // Whether the key event is kept from w (true) or goes on to it.
    bool tasto(QWidget* w, QKeyEvent* k) {
        const bool pressione = k->type() == QEvent::KeyPress;
        if (pressione && !k->isAutoRepeat()) {
            QPointer<QWidget>& premuto = premuti_[k->key()];
            // A press that the control did not take passes up to the
            // frames and the window around it: the control keeps it.
            if (!premuto || premuto == w || !w->isAncestorOf(premuto)) premuto = w;
        } else {
            const QWidget* premuto = premuti_.value(k->key());
            const bool qui = premuto && (premuto == w || w->isAncestorOf(premuto));
            if (!qui || (!pressione && k->isAutoRepeat())) {
                k->accept();
                return true;
            }
        }
        return pressione && preme_pulsante(w, k);
    }

    // Enter on a focused push button.
    static bool preme_pulsante(QWidget* w, const QKeyEvent* k) {
        auto* pulsante = qobject_cast<QPushButton*>(w);
        if (!pulsante || !pulsante->hasFocus()) return false;
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
        if (k->modifiers() & ~Qt::KeypadModifier) return false;
        if (!k->isAutoRepeat() && pulsante->isEnabled()) pulsante->click();
        return true;
    }

    // For each key, the control that got its last press.
    QHash<int, QPointer<QWidget>> premuti_;
};

class FuocoSuUnControllo : public QObject {
public:
    FuocoSuUnControllo(QWidget* finestra, QWidget* primo) : QObject(finestra), finestra_(finestra), primo_(primo) {
        finestra->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ora) {
            if (ora && ora != finestra_ && finestra_->isAncestorOf(ora)) ultimo_ = ora;
        });
        segui_cornice();
    }

    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (oggetto != finestra_) return false;
        if (evento->type() == QEvent::ParentChange) {
            segui_cornice();
        } else if (evento->type() == QEvent::FocusIn && QApplication::focusWidget() == finestra_) {
            if (QWidget* c = controllo()) c->setFocus(static_cast<QFocusEvent*>(evento)->reason());
        }
        return false;
    }

private:
    // The control of the window that last had the focus, else the first.
    QWidget* controllo() const {
        QWidget* c = puo_averlo(ultimo_) ? ultimo_.data() : primo_.data();
        return puo_averlo(c) ? c : nullptr;
    }

    bool puo_averlo(const QWidget* w) const {
        return w && finestra_->isAncestorOf(w) && w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus;
    }

    // A child window of the main window that is activated with the focus
    // elsewhere gives it to a control it keeps from long before: the one
    // that had it when the window was left, unless the user came back to
    // the window by a click on another control, which Qt does not note.
    // The control that last had the focus takes it first.
    void segui_cornice() {
        auto* cornice = qobject_cast<QMdiSubWindow*>(finestra_->parentWidget());
        if (cornice == cornice_) return;
        if (cornice_) disconnect(cornice_, nullptr, this, nullptr);
        cornice_ = cornice;
        if (!cornice) return;
        connect(cornice, &QMdiSubWindow::aboutToActivate, this, [this] {
            const QWidget* fuoco = QApplication::focusWidget();
            if (!cornice_ || (fuoco && (fuoco == cornice_ || cornice_->isAncestorOf(fuoco)))) return;
            if (QWidget* c = controllo()) c->setFocus(Qt::OtherFocusReason);
        });
    }

    QWidget* finestra_;
    QPointer<QWidget> primo_;
    QPointer<QWidget> ultimo_;
    QPointer<QMdiSubWindow> cornice_;
};

}  // namespace

void regole_tastiera() {
    static QPointer<RegoleTastiera> regole;
    if (regole || !qApp) return;
    regole = new RegoleTastiera(qApp);
    qApp->installEventFilter(regole);
}

void fuoco_su_un_controllo(QWidget* finestra, QWidget* primo) { new FuocoSuUnControllo(finestra, primo); }

}  // namespace soffil
