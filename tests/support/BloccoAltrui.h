// A lock held by another process: a child keeps an exclusive flock on a file
// or folder until it is released (at the end of the scope at the latest).
// flock locks of this process's own open files would not stop this process.
#pragma once

#include <QByteArray>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

class BloccoAltrui {
public:
    explicit BloccoAltrui(const QByteArray& percorso) {
        const int fd = ::open(percorso.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        if (::flock(fd, LOCK_EX) == 0) {
            custode_ = ::fork();
            if (custode_ == 0) {
                ::pause();
                std::_Exit(0);
            }
        }
        ::close(fd);
    }
    BloccoAltrui(const BloccoAltrui&) = delete;
    BloccoAltrui& operator=(const BloccoAltrui&) = delete;
    ~BloccoAltrui() { rilascia(); }

    bool preso() const { return custode_ > 0; }
    void rilascia() {
        if (custode_ <= 0) return;
        ::kill(custode_, SIGKILL);
        ::waitpid(custode_, nullptr, 0);
        custode_ = -1;
    }

private:
    pid_t custode_ = -1;
};
