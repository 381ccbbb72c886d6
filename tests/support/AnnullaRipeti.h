// The ways Undo and Redo reach a one-line text box: the keys as a keyboard
// gives them, and the box's menu, which takes the focus while it is open.
#pragma once

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <vector>

namespace fixture {

// The first key combination of a standard command, with the text a keyboard
// gives it: a control letter gives its control character (Ctrl+Z is 0x1A).
inline void comando_da_tasti(QWidget* w, QKeySequence::StandardKey comando) {
    const QKeyCombination tasti = QKeySequence::keyBindings(comando).value(0)[0];
    const Qt::Key tasto = tasti.key();
    QString testo;
    if ((tasti.keyboardModifiers() & Qt::ControlModifier) && tasto >= Qt::Key_A && tasto <= Qt::Key_Z)
        testo = QChar(static_cast<char16_t>(tasto - Qt::Key_A + 1));
    QTest::sendKeyEvent(QTest::Press, w, tasto, testo, tasti.keyboardModifiers());
    QTest::sendKeyEvent(QTest::Release, w, tasto, testo, tasti.keyboardModifiers());
}

// A command of the box's menu: the menu takes the focus as it opens (the box
// gets a focus-out of the popup kind), its item calls the box's slot, and the
// focus comes back as it closes. (The menu itself is not built: its theme
// icons would outlive the test's application at exit.)
inline void comando_da_menu(QLineEdit* e, void (QLineEdit::*slot)()) {
    QFocusEvent via(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(e, &via);
    (e->*slot)();
    QFocusEvent torna(QEvent::FocusIn, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(e, &torna);
}

struct StradaComando {
    const char* nome;
    std::function<void(QLineEdit*)> annulla;
    std::function<void(QLineEdit*)> ripeti;
};

inline const std::vector<StradaComando>& strade_annulla() {
    static const std::vector<StradaComando> strade = {
        {"the keys", [](QLineEdit* e) { comando_da_tasti(e, QKeySequence::Undo); },
         [](QLineEdit* e) { comando_da_tasti(e, QKeySequence::Redo); }},
        {"the box's menu", [](QLineEdit* e) { comando_da_menu(e, &QLineEdit::undo); },
         [](QLineEdit* e) { comando_da_menu(e, &QLineEdit::redo); }},
    };
    return strade;
}

}  // namespace fixture
