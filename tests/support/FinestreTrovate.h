// Every top-level window that the toolkit shows while a test runs, found as
// it appears, never taken from a list the program keeps: a widget's window at
// its Show event, a toolkit window without widgets at the next look at the
// toolkit's windows (guarda). Each is told by the command the test was giving
// when it appeared (the innermost one, where a command is given in a dialog
// that another command opened) and by the window that command was given in.
//
// A command's windows are handed to the test as the user meets them: a modal
// one from within its own event loop once it shows (the command returns only
// when it has gone), the others once the command has returned. A window that
// appears while no command waits for one (a check pressed a button) is gone
// over by senza_comando, which closes it by default, as the user does.
//
//     trovate.dai("Tools > Language", "MDIfrm", [&] { m.mnu_Lingua->trigger(); },
//                 [&](const Comparsa& c) { ... });
#pragma once

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "TastiSistema.h"

namespace fixture {

struct Comparsa {
    QPointer<QWidget> widget;    // the window, where it is a widget's
    QPointer<QWindow> finestra;  // the toolkit's window
    QString classe;              // its class: "frmTrasmiss", "QFileDialog", "QWindow"
    QString comando;             // the command that brought it up: "Data sheet > Standard"
    QString sopra;               // the window that command was given in
    bool modale = false;
    bool consegnata = false;       // handed to the test
    QPointer<QWindow> prima = {};  // the window that had the focus as it came up
};

class FinestreTrovate : public QObject {
public:
    using Prova = std::function<void(const Comparsa&)>;

    FinestreTrovate() {
        qApp->installEventFilter(this);
        // What the toolkit shows already is none of the test's.
        for (QWindow* w : QGuiApplication::topLevelWindows()) visti_.push_back(w);
    }
    ~FinestreTrovate() override {
        if (qApp) qApp->removeEventFilter(this);
    }

    // Every window found so far, in the order they appeared.
    const std::deque<Comparsa>& trovate() const { return trovate_; }

    // Gives command nome (fai, as the user gives it) in the window sopra and
    // hands each window that it brings up to prova, as the user meets it;
    // the windows prova leaves open go as the user closes them (chiudi).
    // Returns how many windows the command brought up.
    int dai(const QString& nome, const QString& sopra, const std::function<void()>& fai, const Prova& prova) {
        comandi_.push_back({nome, sopra, prova, trovate_.size(), false});
        fai();
        QApplication::processEvents();
        guarda();
        // Those that came up without a loop of their own, in their order.
        const std::size_t primo = comandi_.back().primo;
        for (std::size_t i = primo; i < trovate_.size(); ++i)
            if (trovate_[i].comando == nome && !trovate_[i].consegnata) consegna(i);
        const int n =
            static_cast<int>(std::count_if(trovate_.begin() + static_cast<std::ptrdiff_t>(primo), trovate_.end(),
                                           [&](const Comparsa& c) { return c.comando == nome; }));
        comandi_.pop_back();
        return n;
    }

    // The windows of the toolkit without widgets shown since the last look.
    void guarda() {
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (!w->isVisible() || std::find(visti_.begin(), visti_.end(), w) != visti_.end()) continue;
            visti_.push_back(w);
            if (w->inherits("QWidgetWindow")) continue;
            if (!da_guardare(w->type())) continue;
            aggiungi(nullptr, w, QString::fromLatin1(w->metaObject()->className()), w->modality() != Qt::NonModal);
        }
    }

    // A window that the test shows itself carries this property, true: it
    // is none of the program's, and the test alone closes it.
    static constexpr const char* kDellaProva = "finestra_della_prova";

    // What happens to a window that no command waits for.
    Prova senza_comando = [](const Comparsa& c) { chiudi(c); };

    // The window closed as the user closes it: Escape, and where it stays
    // (a dialog that only its own button ends) its Cancel, as the program's
    // own end would close it.
    static void chiudi(const Comparsa& c) {
        const QPointer<QWidget> w = c.widget;
        if (!w || !w->isVisible()) return;
        // The window under it, which the window manager then gives the
        // focus: the one it belongs to, else the one that had the focus.
        const QPointer<QWindow> sotto =
            w->parentWidget() ? w->parentWidget()->window()->windowHandle() : c.prima.data();
        if (QWindow* f = w->windowHandle(); f && QGuiApplication::focusWindow() != f) fuoco_di_ritorno(f);
        batti_tasto(Qt::Key_Escape);
        if (w && w->isVisible()) {
            if (auto* d = qobject_cast<QDialog*>(w.data())) d->reject();
            if (w && w->isVisible()) w->close();
            if (w && w->isVisible()) w->hide();
            QApplication::processEvents();
        }
        dopo_la_chiusura(sotto);
    }
    // What the window manager does once a window has gone: the window under
    // it (the one it belonged to) takes the focus, where no other has it.
    static void dopo_la_chiusura(QWindow* sotto) {
        QWindow* f = sotto && sotto->isVisible() ? sotto : nullptr;
        QWindow* ora = QGuiApplication::focusWindow();
        if (f && (!ora || !ora->isVisible())) fuoco_di_ritorno(f);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || !da_guardare(w->windowType()) || w->property(kDellaProva).toBool()) return false;
        // A window shown again is met again.
        aggiungi(w, w->windowHandle(),
                 QString::fromLatin1(w->metaObject()->className()).section(QLatin1String("::"), -1), w->isModal());
        return false;
    }

private:
    // Windows and dialogs; not menus, lists that drop down, tips or the
    // windows inside others.
    static bool da_guardare(Qt::WindowType tipo) {
        return tipo == Qt::Window || tipo == Qt::Dialog || tipo == Qt::Sheet || tipo == Qt::Tool ||
               tipo == Qt::SplashScreen;
    }

    struct Dato {
        QString nome, sopra;
        Prova prova;
        std::size_t primo;
        bool occupato;  // its prova runs: windows that come up meanwhile are no longer its own
    };

    void aggiungi(QWidget* w, QWindow* f, const QString& classe, bool modale) {
        Comparsa c{w, f, classe, {}, {}, modale, false, QGuiApplication::focusWindow()};
        if (!comandi_.empty() && !comandi_.back().occupato) {
            c.comando = comandi_.back().nome;
            c.sopra = comandi_.back().sopra;
        }
        trovate_.push_back(c);
        if (f && std::find(visti_.begin(), visti_.end(), f) == visti_.end()) visti_.push_back(f);
        // A modal window is met within its own loop, once it has shown.
        if (modale) {
            const std::size_t i = trovate_.size() - 1;
            QTimer::singleShot(0, this, [this, i] { consegna(i); });
        }
    }

    void consegna(std::size_t i) {
        Comparsa& c = trovate_[i];
        if (c.consegnata) return;
        c.consegnata = true;
        const bool visibile = c.widget ? c.widget->isVisible() : (c.finestra && c.finestra->isVisible());
        if (!visibile) return;
        Dato* comando = nullptr;
        for (Dato& d : comandi_)
            if (d.nome == c.comando) comando = &d;
        const Comparsa copia = c;
        // The user meets it once the window manager has made it the active
        // window, as it does with every window that comes up.
        // (The toolkit counts a dialog as active already while the window it
        // belongs to is: the window system's focus tells.)
        if (QWindow* f = c.widget ? c.widget->windowHandle() : c.finestra.data())
            (void)QTest::qWaitFor([f] { return QGuiApplication::focusWindow() == f; }, 1000);
        if (!comando || comando->occupato) {
            senza_comando(copia);
            return;
        }
        comando->occupato = true;
        comando->prova(copia);
        // The command may have ended meanwhile (its window closed); find it again.
        for (Dato& d : comandi_)
            if (d.nome == copia.comando) d.occupato = false;
        chiudi(copia);
    }

    std::deque<Comparsa> trovate_;
    std::vector<Dato> comandi_;
    std::vector<QPointer<QWindow>> visti_;
};

}  // namespace fixture
