#include "Tastiera.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHash>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPersistentModelIndex>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

namespace soffil {
namespace {

// A list's, table's or tree's own moves, which QAbstractItemView keeps to
// its kinds.
struct Mosse : QAbstractItemView {
    // Where key k starts from in view v, which has no current entry: its
    // first entry, where the key moves on from there (End, Page Down), made
    // current without a word to anyone; none where the key goes to the first
    // entry anyway, as the view takes every key with no entry current.
    static QModelIndex dal_primo(QAbstractItemView* v, const QKeyEvent* k) {
        CursorAction azione;
        switch (k->key()) {
        case Qt::Key_End: azione = MoveEnd; break;
        case Qt::Key_PageDown: azione = MovePageDown; break;
        default: return {};
        }
        QItemSelectionModel* scelta = v->selectionModel();
        if (!scelta || !v->model() || v->currentIndex().isValid()) return {};
        const auto muovi = &Mosse::moveCursor;
        const QModelIndex primo = (v->*muovi)(MoveNext, Qt::NoModifier);
        if (!primo.isValid() || !(v->model()->flags(primo) & Qt::ItemIsEnabled)) return {};
        const QSignalBlocker zitto(scelta);
        scelta->setCurrentIndex(primo, QItemSelectionModel::NoUpdate);
        const QModelIndex dove = (v->*muovi)(azione, k->modifiers());
        if (dove.isValid() && dove != primo) return primo;
        scelta->clearCurrentIndex();
        return {};
    }
};

// Whether w takes typed text: a text box, a spin box, a combo box with one.
bool scrive(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    const auto* c = qobject_cast<const QComboBox*>(w);
    return c && c->isEditable();
}

class RegoleTastiera : public QObject {
    // Milliseconds from a key's press within which its release ends a
    // stroke of a machine's: a desktop repeats a key 100 times a second at
    // the most, a hand holds it down longer.
    static constexpr quint64 kColpo = 8;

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
            if (QGuiApplication::applicationState() != Qt::ApplicationActive) premuti_.clear();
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
        if (k->type() != QEvent::KeyPress) return false;
        if (!risale && senza_testo(w, k)) {
            // The box lets it pass up to its window, as one it has no use for.
            k->ignore();
            return true;
        }
        if (!risale) dal_primo(w, k);
        return preme_pulsante(w, k) || esce_dal_pulsante_giu(w, k);
    }

    // A key with Alt types nothing in a text box: the letter of a label's
    // Alt key that names no control of the window, or any other, is no text.
    // AltGr is no Alt: the characters of its level come without Alt (X11
    // reports it as a level of its own), and type as ever.
    static bool senza_testo(const QWidget* w, const QKeyEvent* k) {
        if (!(k->modifiers() & Qt::AltModifier) || !scrive(w)) return false;
        const QString testo = k->text();
        return !testo.isEmpty() && testo.front().isPrint();
    }

    // In a list, table or tree with nothing chosen, End and Page Down move as
    // from its first entry (the view would stop at that entry): End to the
    // last, Page Down a page on from the top; the other keys go to the first
    // entry. Where the key does not reach the view after all (a completer's
    // list passes End on to its box), the view is left with nothing chosen.
    void dal_primo(QWidget* w, const QKeyEvent* k) {
        auto* vista = qobject_cast<QAbstractItemView*>(w);
        if (!vista) return;
        const QPersistentModelIndex primo = Mosse::dal_primo(vista, k);
        if (!primo.isValid()) return;
        QMetaObject::invokeMethod(
            this,
            [vista = QPointer<QAbstractItemView>(vista), primo] {
                if (!vista || !vista->selectionModel() || primo != vista->currentIndex()) return;
                const QSignalBlocker zitto(vista->selectionModel());
                vista->selectionModel()->clearCurrentIndex();
                vista->viewport()->update();
            },
            Qt::QueuedConnection);
    }

    // Whether key event k, reaching control w first, goes on to it.
    bool al_controllo(QWidget* w, const QKeyEvent* k) {
        const int tasto = k->key();
        if (k->type() == QEvent::KeyPress) {
            // A press waits for its release in the control that got it;
            // while it is held its repeats reach only that control, those
            // not marked as such too.
            if (!ripete(k)) premuti_.insert(tasto, w);
            else if (!k->isAutoRepeat() && ultimo_rilascio(k) == w) premuti_.insert(tasto, w);
            else if (!k->isAutoRepeat()) premuti_.remove(tasto);
            pressioni_.insert(tasto, k->timestamp());
            return premuti_.value(tasto) == w;
        }
        // The repeats' releases reach no one: each press has one release,
        // which ends it, and only in the control that got the press.
        const auto pressione = pressioni_.constFind(tasto);
        const bool battuto = k->timestamp() != 0 && pressione != pressioni_.cend() && *pressione != 0 &&
                             k->timestamp() >= *pressione && k->timestamp() - *pressione < kColpo;
        if (k->isAutoRepeat() && !battuto) return false;
        const QPointer<QWidget> premuto = premuti_.take(tasto);
        const bool suo = premuto && premuto == w;
        rilasci_.insert(tasto, {k->timestamp(), suo ? premuto : nullptr, battuto});
        return suo;
    }

    // Whether press k repeats a key held down: it comes at the very moment
    // of that key's last release. X11 sends each repeat as a release and a
    // press at one time, and Qt marks them as repeats only where it finds the
    // press waiting behind the release, which a busy program may not; a key
    // pressed anew comes later. An event that carries no time tells nothing.
    // A release within kColpo milliseconds of the key's press ends a stroke,
    // no repeat: a keyboard repeats a key no faster than that. So the press
    // at its moment is a new one, marked as a repeat or not (Qt marks the
    // release and press of a burst so, where it finds them at one time):
    // typing tools and remote desktops send a key's press, release and next
    // press within a millisecond or two.
    bool ripete(const QKeyEvent* k) const {
        const auto it = rilasci_.constFind(k->key());
        if (it != rilasci_.cend() && k->timestamp() != 0 && it->ora == k->timestamp()) return !it->battuto;
        return k->isAutoRepeat();
    }
    // The control whose press the key's last release ended, none where that
    // press went to another program, another control or window of ours, or
    // one that has closed: the key is held down since, and acts nowhere
    // until it is let go.
    QWidget* ultimo_rilascio(const QKeyEvent* k) const { return rilasci_.value(k->key()).dove.data(); }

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
    // For each key, the time of its last release and the control whose
    // press it ended there (none where it ended none), and whether it ended
    // a stroke (within kColpo of the key's press).
    struct Rilascio {
        quint64 ora = 0;
        QPointer<QWidget> dove;
        bool battuto = false;
    };
    QHash<int, Rilascio> rilasci_;
    // For each key, the time of its last press.
    QHash<int, quint64> pressioni_;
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
