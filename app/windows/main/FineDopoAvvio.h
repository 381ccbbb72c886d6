// For the start-up benchmark: at the first paint of a window (or of a widget
// inside it), once that paint is done, prints "shown <ns>" on the system's
// monotonic clock and ends the program. The program and the bare window the
// benchmark compares it with stop the clock the same way.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace soffil {

class FineDopoAvvio : public QObject {
public:
    explicit FineDopoAvvio(QWidget* principale) : principale_(principale) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !fatto_ && o->isWidgetType() &&
            (o == principale_ || principale_->isAncestorOf(static_cast<QWidget*>(o)))) {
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
    QWidget* principale_;
    bool fatto_ = false;
};

}  // namespace soffil
