// The one QApplication of a widget test, made on first use.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QInputDevice>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace fixture {

// The windows that live for the run (the noise detail) go with the program's
// application, which main() holds, while Qt is whole. The tests' application
// is a static that goes only after some of Qt's own, which a window once
// shown still needs as it goes: they go once the tests have run.
class FinestreRimaste : public ::testing::Environment {
    // QWidget::destroy, which takes a widget's window away and leaves the widget.
    struct SenzaFinestra : QWidget {
        static auto togli() { return &SenzaFinestra::destroy; }
    };

public:
    void TearDown() override {
        const QList<QWidget*> rimaste = QApplication::topLevelWidgets();
        const QList<QPointer<QWidget>> vive(rimaste.begin(), rimaste.end());
        for (const QPointer<QWidget>& w : vive) delete w.data();
        // Qt's hidden desktop widget, which it makes when a modal window
        // blocks a window of its own, goes with the application: its
        // window goes now, while Qt is whole (Qt keeps the window of a
        // desktop widget to the end).
        for (QWidget* w : QApplication::allWidgets())
            if (w->windowType() == Qt::Desktop) {
                w->setWindowFlags(Qt::Window);
                (w->*SenzaFinestra::togli())(true, true);
            }
    }
};
inline ::testing::Environment* const finestre_rimaste = ::testing::AddGlobalTestEnvironment(new FinestreRimaste);

inline QApplication& appQt() {
    // Qt's list of input devices must be made before the application so that
    // it is destroyed after it: the application's devices leave it at exit.
    [[maybe_unused]] static const bool dispositivi = (QInputDevice::devices(), true);
    // So must Qt's cache of theme icons (a box's context menu fills it): the
    // application empties it at exit.
    [[maybe_unused]] static const bool icone = (QIcon::fromTheme(QString()), true);
    static int argc = 1;
    static char nome[] = "test";
    static char* argv[] = {nome, nullptr};
    static QApplication app(argc, argv);
    return app;
}

}  // namespace fixture
