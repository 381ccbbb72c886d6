// Keys and windows as the user brings them: a window brought up, a key
// held down, the ways a key's press and release reach a control.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace fixture {

// Shows w as the active window, as the window manager does when the user
// brings it up.
inline void attiva(QWidget* w) {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// A key held down: the releases and presses of its repeats, as the
// keyboard sends them while the key stays down.
inline void ripeti(QWidget* w, Qt::Key tasto, Qt::KeyboardModifiers modificatori, int volte) {
    for (int k = 0; k < volte; ++k)
        for (const QEvent::Type tipo : {QEvent::KeyRelease, QEvent::KeyPress}) {
            QKeyEvent ripetuto(tipo, tasto, modificatori, QString(), true);
            QApplication::sendEvent(w, &ripetuto);
        }
}

// A key held down since it was pressed elsewhere, as X11 sends its repeats to
// w once the focus is here: a release and a press at one time for each, which
// Qt marks as repeats only where it finds the press already waiting behind
// the release (here every other one, the first not).
inline void ripeti_da_altrove(QWidget* w, Qt::Key tasto, Qt::KeyboardModifiers modificatori, int volte) {
    static quint64 ora = 1000000;
    for (int k = 0; k < volte; ++k) {
        ora += 33;
        for (const QEvent::Type tipo : {QEvent::KeyRelease, QEvent::KeyPress}) {
            QKeyEvent ripetuto(tipo, tasto, modificatori, QString(), k % 2 == 1);
            ripetuto.setTimestamp(ora);
            QApplication::sendEvent(w, &ripetuto);
        }
    }
}

// The focus leaves the program for a window of another program, where la
// (when given) presses keys, and comes back to w's window.
inline void altro_programma(QWidget* w, const std::function<void(QWindow*)>& la = {}) {
    QWindow altrui;
    altrui.resize(160, 90);
    altrui.show();
    altrui.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&altrui));
    ASSERT_EQ(QApplication::activeWindow(), nullptr) << "the program has kept the focus";
    if (la) la(&altrui);
    altrui.hide();
    attiva(w->window());
}

// Another control of c's window that takes the focus, a button only where
// there is nothing else (Enter on a button presses it).
inline QWidget* altro_controllo(QWidget* c) {
    QWidget* pulsante = nullptr;
    for (QWidget* a : c->window()->findChildren<QWidget*>()) {
        if (a == c || a->isAncestorOf(c) || c->isAncestorOf(a) || !a->isVisible() || !a->isEnabled() ||
            !(a->focusPolicy() & Qt::TabFocus) || a->focusProxy())
            continue;
        if (!qobject_cast<QAbstractButton*>(a)) return a;
        if (!pulsante) pulsante = a;
    }
    return pulsante;
}

// A key's release to the control that has the focus, as the keyboard sends it.
inline void rilascia(Qt::Key tasto, Qt::KeyboardModifiers modificatori) {
    if (QWidget* f = QApplication::focusWidget()) QTest::keyRelease(f, tasto, modificatori);
}

// How a key comes to control c of a window that has the focus on it, up to
// its release, which follows (rilascia): what the keyboard and the window
// system deliver on each way, the key held for some repeats wherever it was
// pressed. The control has the focus again at the release. What the key
// does there: a key that acts at its release has acted rilasci_prima times
// before it, and acts once more at it when rilascio; one that acts at its
// press (Enter on a button) has acted pressioni times.
struct Arrivo {
    const char* nome;
    int rilasci_prima;
    bool rilascio;
    int pressioni;
    std::function<void(QWidget* c, Qt::Key tasto, Qt::KeyboardModifiers modificatori, int ripetizioni)> fai;
};

inline const std::vector<Arrivo>& arrivi() {
    const auto premi = [](QWidget* c, Qt::Key tasto, Qt::KeyboardModifiers modificatori, int ripetizioni) {
        QTest::keyPress(c, tasto, modificatori);
        ripeti(c, tasto, modificatori, ripetizioni);
    };
    static const std::vector<Arrivo> tutti = {
        {"pressed in the control", 0, true, 1, premi},
        {"pressed and let go in the control, then a release alone", 1, false, 1,
         [premi](QWidget* c, Qt::Key tasto, Qt::KeyboardModifiers modificatori, int ripetizioni) {
             premi(c, tasto, modificatori, ripetizioni);
             QTest::keyRelease(c, tasto, modificatori);
             // Where the key moved the focus on (a paste), the user clicks
             // back.
             if (!c->hasFocus()) c->setFocus(Qt::MouseFocusReason);
         }},
        {"pressed in a message over the window, which closes", 0, false, 0,
         [](QWidget* c, Qt::Key tasto, Qt::KeyboardModifiers modificatori, int ripetizioni) {
             QMessageBox messaggio(QMessageBox::Warning, QStringLiteral("WARNING!"), QStringLiteral("Text"),
                                   QMessageBox::Ok);
             // Its modality plays no part in where the key goes.
             messaggio.setWindowModality(Qt::NonModal);
             attiva(&messaggio);
             QWidget* ok = messaggio.button(QMessageBox::Ok);
             ASSERT_EQ(QApplication::focusWidget(), ok);
             // Enter closes it; after any other key the mouse does. The
             // window under it is active again, where the rest of the key
             // arrives.
             QTest::keyPress(ok, tasto, modificatori);
             if (messaggio.isVisible()) QTest::mouseClick(ok, Qt::LeftButton);
             ASSERT_FALSE(messaggio.isVisible());
             attiva(c->window());
             ripeti(c, tasto, modificatori, ripetizioni);
         }},
        {"pressed in another program, the focus back to the control", 0, false, 0,
         [](QWidget* c, Qt::Key tasto, Qt::KeyboardModifiers modificatori, int ripetizioni) {
             altro_programma(c, [&](QWindow* altrui) {
                 QTest::keyPress(altrui, tasto, modificatori);
                 for (int k = 0; k < ripetizioni; ++k) QTest::keyPress(altrui, tasto, modificatori, -1);
             });
         }},
        {"held down in another program, its repeats here once the focus is back", 0, false, 0,
         [](QWidget* c, Qt::Key tasto, Qt::KeyboardModifiers modificatori, int ripetizioni) {
             altro_programma(c, [&](QWindow* altrui) { QTest::keyPress(altrui, tasto, modificatori); });
             ripeti_da_altrove(c, tasto, modificatori, ripetizioni + 2);
         }},
        {"pressed, the focus to another program and back", 0, false, 1,
         [premi](QWidget* c, Qt::Key tasto, Qt::KeyboardModifiers modificatori, int ripetizioni) {
             premi(c, tasto, modificatori, ripetizioni);
             altro_programma(c);
         }},
        {"pressed, another window of the program active and back", 0, false, 1,
         [premi](QWidget* c, Qt::Key tasto, Qt::KeyboardModifiers modificatori, int ripetizioni) {
             premi(c, tasto, modificatori, ripetizioni);
             QWidget altra;
             altra.resize(160, 90);
             attiva(&altra);
             altra.hide();
             attiva(c->window());
         }},
        {"pressed, the focus to another control and back", 0, false, 1,
         [premi](QWidget* c, Qt::Key tasto, Qt::KeyboardModifiers modificatori, int ripetizioni) {
             premi(c, tasto, modificatori, ripetizioni);
             QWidget* altro = altro_controllo(c);
             ASSERT_NE(altro, nullptr);
             altro->setFocus(Qt::MouseFocusReason);
             c->setFocus(Qt::MouseFocusReason);
         }},
        {"pressed in another control, let go in this one", 0, false, 0,
         [premi](QWidget* c, Qt::Key tasto, Qt::KeyboardModifiers modificatori, int ripetizioni) {
             QWidget* altro = altro_controllo(c);
             ASSERT_NE(altro, nullptr);
             altro->setFocus(Qt::MouseFocusReason);
             premi(altro, tasto, modificatori, ripetizioni);
             c->setFocus(Qt::MouseFocusReason);
         }},
    };
    return tutti;
}

// The ways above after which the key is still down, the key then held on: its
// repeats come to the control as X11 sends them to a busy program, a release
// and a press at one time, not all marked as repeats (ripeti_da_altrove).
// They act nowhere, as the repeats marked as such: the press went to another
// window of the program, one that closed, another control, or before the
// focus left the control.
inline const std::vector<Arrivo>& arrivi_tenuti() {
    static const std::vector<Arrivo> tenuti = [] {
        const std::pair<const char*, const char*> quali[] = {
            {"pressed in a message over the window, which closes",
             "pressed in a message over the window, which closes, held on: its repeats here, not all marked"},
            {"pressed, another window of the program active and back",
             "pressed, another window of the program active and back, held on: repeats not all marked"},
            {"pressed, the focus to another control and back",
             "pressed, the focus to another control and back, held on: repeats not all marked"},
            {"pressed in another control, let go in this one",
             "pressed in another control, held on in this one: repeats not all marked"},
            {"pressed, the focus to another program and back",
             "pressed, the focus to another program and back, held on: repeats not all marked"},
        };
        std::vector<Arrivo> v;
        for (const auto& [da, nome] : quali)
            for (const Arrivo& a : arrivi())
                if (std::string_view(a.nome) == da) {
                    Arrivo t = a;
                    t.nome = nome;
                    t.fai = [prima = a.fai](QWidget* c, Qt::Key tasto, Qt::KeyboardModifiers modificatori,
                                            int ripetizioni) {
                        prima(c, tasto, modificatori, ripetizioni);
                        if (::testing::Test::HasFatalFailure()) return;
                        ripeti_da_altrove(c, tasto, modificatori, ripetizioni + 2);
                    };
                    v.push_back(t);
                }
        return v;
    }();
    return tenuti;
}

}  // namespace fixture
