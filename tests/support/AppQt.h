// The one QApplication of a widget test, made on first use.
#pragma once

#include <QApplication>
#include <QInputDevice>

namespace fixture {

inline QApplication& appQt() {
    // Qt's list of input devices must be made before the application so that
    // it is destroyed after it: the application's devices leave it at exit.
    [[maybe_unused]] static const bool dispositivi = (QInputDevice::devices(), true);
    static int argc = 1;
    static char nome[] = "test";
    static char* argv[] = {nome, nullptr};
    static QApplication app(argc, argv);
    return app;
}

}  // namespace fixture
