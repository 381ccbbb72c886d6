// Keys and the focus as the window system delivers them to the program
// (through Qt's window-system interface, as a platform does): each press and
// each release an event of its own to the window that has the focus, the
// repeats of a key held down, the focus leaving the program for another one
// and coming back. Needs Qt's private Gui headers (Qt6::GuiPrivate).
#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QString>
#include <QWindow>

#include <qpa/qwindowsysteminterface.h>

namespace fixture {

// The text a key gives without a modifier but Shift, as a keyboard's layout gives it.
inline QString testo_tasto(int tasto, Qt::KeyboardModifiers modificatori) {
    switch (tasto) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return QStringLiteral("\r");
        case Qt::Key_Escape:
            return QStringLiteral("\x1b");
        case Qt::Key_Tab:
            return QStringLiteral("\t");
        case Qt::Key_Backspace:
            return QStringLiteral("\b");
        case Qt::Key_Space:
            return QStringLiteral(" ");
        default:
            break;
    }
    if (modificatori & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return {};
    if (tasto >= Qt::Key_A && tasto <= Qt::Key_Z)
        return QString(QChar(modificatori & Qt::ShiftModifier ? tasto : tasto - Qt::Key_A + 'a'));
    if (tasto > 0x20 && tasto < 0x7f) return QString(QChar(tasto));
    return {};
}

// The window system's time of a key event it sends now, dopo milliseconds
// after the one before: the user's presses and releases come one after
// another, each at a time of its own (the two events of a repeat share one).
inline ulong ora_tasto(ulong dopo = 1) {
    static ulong ora = 1000000000;
    return ora += dopo;
}

// One key event, delivered now to the window that has the focus; none where
// no window of the program has it (the key goes to another program).
inline void evento_tasto(QEvent::Type tipo, int tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier,
                         bool ripetuto = false) {
    QWindow* w = QGuiApplication::focusWindow();
    if (!w) return;
    // Shift+Tab comes as Backtab, as every platform sends it.
    if (tasto == Qt::Key_Tab && (modificatori & Qt::ShiftModifier)) tasto = Qt::Key_Backtab;
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        w, ora_tasto(), tipo, tasto, modificatori, testo_tasto(tasto, modificatori), ripetuto);
}

inline void premi_tasto(int tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
    evento_tasto(QEvent::KeyPress, tasto, modificatori);
    QApplication::processEvents();
}
inline void rilascia_tasto(int tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
    evento_tasto(QEvent::KeyRelease, tasto, modificatori);
    QApplication::processEvents();
}
inline void batti_tasto(int tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
    premi_tasto(tasto, modificatori);
    rilascia_tasto(tasto, modificatori);
}

// One repeat of a key held down, as X11 sends it: a release and a press at
// one time, which Qt marks as repeats (segnata) only where it finds the press
// already waiting behind the release.
inline void ripetizione_tasto(int tasto, Qt::KeyboardModifiers modificatori, bool segnata) {
    QWindow* w = QGuiApplication::focusWindow();
    if (!w) return;
    const ulong ora = ora_tasto(33);
    for (const QEvent::Type tipo : {QEvent::KeyRelease, QEvent::KeyPress})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            w, ora, tipo, tasto, modificatori, testo_tasto(tasto, modificatori), segnata);
}

// A key held down for volte repeats, as X11 sends them: after the press, a
// release and a press marked as repeats for each, at one time, a keyboard's
// repeat after the other; then the release.
inline void tieni_tasto(int tasto, int volte, Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
    evento_tasto(QEvent::KeyPress, tasto, modificatori);
    for (int k = 0; k < volte; ++k) ripetizione_tasto(tasto, modificatori, true);
    QApplication::processEvents();
    evento_tasto(QEvent::KeyRelease, tasto, modificatori);
    QApplication::processEvents();
}

// Another program takes the focus: no window of the program is active.
inline void fuoco_ad_altro_programma() {
    QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
        nullptr, Qt::ActiveWindowFocusReason);
    QApplication::processEvents();
}
// The focus comes back to w, as the window manager gives it back.
inline void fuoco_di_ritorno(QWindow* w) {
    QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
        w, Qt::ActiveWindowFocusReason);
    QApplication::processEvents();
}

}  // namespace fixture
