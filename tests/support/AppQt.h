// The one QApplication of a widget test, made on first use.
#pragma once

#include <QApplication>

namespace fixture {

inline QApplication& appQt() {
    static int argc = 1;
    static char nome[] = "test";
    static char* argv[] = {nome, nullptr};
    static QApplication app(argc, argv);
    return app;
}

}  // namespace fixture
