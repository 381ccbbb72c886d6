// Pictures of windows for a look by eye. On a real display the whole screen
// is taken once the window has settled, window frames included; offscreen,
// the window's own picture.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QString>
#include <QWidget>

namespace fixture {

inline void attendi(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Where the pictures go: the folder SOFFIL_SCHERMATE names, to look at them;
// otherwise one of the test build's own, so that every run still builds,
// shows and checks the windows they show.
inline QString cartella_fotografie() {
    QString cartella = qEnvironmentVariable("SOFFIL_SCHERMATE");
    if (cartella.isEmpty()) cartella = QStringLiteral(SOFFIL_TEST_TMP "/schermate");
    QDir().mkpath(cartella);
    return cartella;
}

inline void fotografa(QWidget& w, const QString& file) {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        attendi(800);
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
    } else {
        w.grab().save(file);
    }
}

}  // namespace fixture
