#include "Tastiera.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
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
        case QEvent::FocusOut:
            // A key pressed in a control and let go after the focus left it
            // acts nowhere, also where the focus has come back meanwhile.
            dimentica([oggetto](const QWidget* c) { return c == oggetto; });
            break;
        case QEvent::WindowDeactivate:
            if (oggetto->isWidgetType() && static_cast<QWidget*>(oggetto)->isWindow())
                dimentica([oggetto](const QWidget* c) { return c->window() == oggetto; });
            break;
        case QEvent::ApplicationStateChange:
            // The keyboard went to another program: what it does there is none of ours.
            // Its releases too, which the program may never see.
            if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
                premuti_.clear();
                visti_.clear();
            }
            break;
        default: break;
        }
        return false;
    }

private:
    // Whether the key event is kept from w (true) or goes on to it.
    bool tasto(QWidget* w, QKeyEvent* k) {
        // An event that passed its control passes up to the frames and the
        // window around it, each the parent of the one before; a control
        // with the focus is where an event begins.
        const QPointer<QWidget> prima = in_volo_.value(k);
        const bool risale = prima && prima->parentWidget() == w && w != QApplication::focusWidget();
        if (!risale && !al_controllo(w, k)) {
            in_volo_.remove(k);
            k->accept();
            return true;
        }
        if (w->isWindow()) {
            in_volo_.remove(k);
        } else {
            // Those that stopped short of their window are left behind: a
            // few, where events lie again and again.
            if (in_volo_.size() > 64) in_volo_.clear();
            in_volo_.insert(k, w);
        }
        return k->type() == QEvent::KeyPress && (preme_pulsante(w, k) || esce_dal_pulsante_giu(w, k));
    }

    // Whether key event k, reaching control w first, goes on to it.
    bool al_controllo(QWidget* w, const QKeyEvent* k) {
        if (k->type() == QEvent::KeyPress) {
            // A press waits for its release in the control that got it;
            // while it is held its repeats reach only that control.
            if (!k->isAutoRepeat() && !ripete_altrove(k)) {
                premuti_.insert(k->key(), w);
                visti_.insert(k->key());
            }
            return premuti_.value(k->key()) == w;
        }
        // A release of a key whose press the program never saw: the key is
        // held down since its press went to another program, and its
        // repeats come as a release and a press at the same moment.
        if (!visti_.contains(k->key())) altrove_.insert(k->key(), k->timestamp());
        else if (!k->isAutoRepeat()) visti_.remove(k->key());
        const QPointer<QWidget> premuto = premuti_.value(k->key());
        // The repeats' releases reach no one: each press has one release,
        // which ends it, and only in the control that got the press.
        if (!premuto || k->isAutoRepeat()) return false;
        premuti_.remove(k->key());
        return premuto == w;
    }

    // Whether press k repeats a key held down since its press went
    // elsewhere: it comes at the very moment of that key's last release,
    // which came with no press the program saw. X11 sends each repeat as a release
    // and a press at one time, and Qt marks them as repeats only where it
    // finds the press waiting behind the release; a key pressed anew comes
    // later. An event that carries no time tells nothing.
    bool ripete_altrove(const QKeyEvent* k) {
        const auto it = altrove_.constFind(k->key());
        if (it == altrove_.cend()) return false;
        const bool ripete = k->timestamp() != 0 && it.value() == k->timestamp();
        if (!ripete) altrove_.erase(it);
        return ripete;
    }

    template <typename Quale>
    void dimentica(Quale quale) {
        for (auto it = premuti_.begin(); it != premuti_.end();) {
            if (!it.value() || quale(it.value().data())) it = premuti_.erase(it);
            else ++it;
        }
    }

    // Enter on a focused push button or tool button (Qt's file and printer
    // dialogs have the latter).
    static bool preme_pulsante(QWidget* w, const QKeyEvent* k) {
        QAbstractButton* pulsante = qobject_cast<QPushButton*>(w);
        if (!pulsante) pulsante = qobject_cast<QToolButton*>(w);
        if (!pulsante || !pulsante->hasFocus()) return false;
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
        if (k->modifiers() & ~Qt::KeypadModifier) return false;
        if (!k->isAutoRepeat() && pulsante->isEnabled()) pulsante->click();
        return true;
    }

    // Escape on a button shown held down as a mark (the file dialog's view
    // in use) only lets the button up, where the user means the dialog's
    // Escape: it goes to the window, as from any other button. A button
    // the user holds down by a key or the mouse is let up as ever.
    bool esce_dal_pulsante_giu(QWidget* w, const QKeyEvent* k) {
        auto* pulsante = qobject_cast<QAbstractButton*>(w);
        if (!pulsante || !pulsante->isDown() || k->key() != Qt::Key_Escape || k->modifiers() != Qt::NoModifier)
            return false;
        if (QApplication::mouseButtons() != Qt::NoButton) return false;
        for (auto it = premuti_.cbegin(); it != premuti_.cend(); ++it)
            if (it.key() != Qt::Key_Escape && it.value() == w) return false;
        QWidget* finestra = w->window();
        if (finestra == w) return false;
        QKeyEvent copia(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), k->count());
        QApplication::sendEvent(finestra, &copia);
        return true;
    }

    // For each key held down, the control that got its press, until its
    // release, until the focus leaves that control or its window, or the
    // program.
    QHash<int, QPointer<QWidget>> premuti_;
    // The keys whose press the program saw and whose release has not come
    // yet (wherever the focus went meanwhile, as long as the program kept it).
    QSet<int> visti_;
    // For each key whose last release came with no press the program saw,
    // that release's time.
    QHash<int, quint64> altrove_;
    // The key events on their way up from their control that pass, each
    // with the receiver it last reached. Another event that lies later at
    // the same place in memory begins at the control with the focus.
    QHash<const QKeyEvent*, QPointer<QWidget>> in_volo_;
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
