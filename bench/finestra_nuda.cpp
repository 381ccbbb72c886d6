// The yardstick of the start-up benchmark: a bare Qt main window (a menu bar,
// an empty central area and a status bar) that, like the program under
// SOFFIL_FINE_DOPO_AVVIO, prints "shown <ns>" on the system's monotonic clock
// once its first paint is done, and ends.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace {

class FineDopoPittura : public QObject {
public:
    explicit FineDopoPittura(QWidget* finestra) : finestra_(finestra) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !fatto_ && o->isWidgetType() &&
            (o == finestra_ || finestra_->isAncestorOf(static_cast<QWidget*>(o)))) {
            fatto_ = true;
            QTimer::singleShot(0, [] {
                timespec t{};
                ::clock_gettime(CLOCK_MONOTONIC, &t);
                std::printf("shown %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    QWidget* finestra_;
    bool fatto_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow finestra;
    finestra.setCentralWidget(new QMdiArea(&finestra));
    finestra.menuBar()->addMenu(QStringLiteral("&File"));
    finestra.statusBar();
    finestra.resize(961, 660);
    FineDopoPittura fine(&finestra);
    app.installEventFilter(&fine);
    finestra.show();
    return QApplication::exec();
}
