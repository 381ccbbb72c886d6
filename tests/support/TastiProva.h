// Keys and windows as the user brings them: a window brought up, a key
// held down.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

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

}  // namespace fixture
