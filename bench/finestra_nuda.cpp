// The yardstick of the start-up benchmark: a bare Qt main window (a menu bar,
// an empty central area and a status bar) that, like the program under
// SOFFIL_FINE_DOPO_AVVIO, prints "shown <ns>" on the system's monotonic clock
// once its first paint is done, and ends.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>

#include "FineDopoAvvio.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow finestra;
    finestra.setCentralWidget(new QMdiArea(&finestra));
    finestra.menuBar()->addMenu(QStringLiteral("&File"));
    finestra.statusBar();
    finestra.resize(961, 660);
    soffil::FineDopoAvvio fine(&finestra);
    app.installEventFilter(&fine);
    finestra.show();
    return QApplication::exec();
}
