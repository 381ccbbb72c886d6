// The one QApplication of a widget test, made on first use.
#pragma once

#include <QApplication>
#include <QIcon>
#include <QInputDevice>
#include <QOpenGLContext>

namespace fixture {

inline QApplication& appQt() {
    // Qt's list of input devices must be made before the application so that
    // it is destroyed after it: the application's devices leave it at exit.
    [[maybe_unused]] static const bool dispositivi = (QInputDevice::devices(), true);
    // So must Qt's cache of theme icons (a box's context menu fills it): the
    // application empties it at exit.
    [[maybe_unused]] static const bool icone = (QIcon::fromTheme(QString()), true);
    // And the thread storage of the current GL context, which a window still
    // open at exit (one that lives for the run) asks for as it goes.
    [[maybe_unused]] static const bool contesto = (QOpenGLContext::currentContext(), true);
    static int argc = 1;
    static char nome[] = "test";
    static char* argv[] = {nome, nullptr};
    static QApplication app(argc, argv);
    return app;
}

}  // namespace fixture
