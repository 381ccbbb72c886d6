// A lock held by another process: a child keeps a lock on a file or folder
// until it is released (at the end of the scope at the latest). Locks of this
// process's own open files would not stop this process.
//
// esclusivo: an exclusive flock, which any descriptor that can read takes;
// condiviso: a shared flock; scrittura: a write lock of an open file
// description, on a descriptor open for writing (another run's turn to save,
// on the lock file of the turns);
// lettura: a read lock of the same kind, which anyone who may read the file
// can take; lettura_processo: a read lock of the process (fcntl's older
// kind). The child may take it as another user (utente, when the test runs
// as root).
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

class BloccoAltrui {
public:
    enum class Tipo { esclusivo, condiviso, scrittura, lettura, lettura_processo };

    explicit BloccoAltrui(const char* percorso, Tipo tipo = Tipo::esclusivo, uid_t utente = static_cast<uid_t>(-1)) {
        int pronto[2];
        if (::pipe2(pronto, O_CLOEXEC) != 0) return;
        custode_ = ::fork();
        if (custode_ == 0) {
            ::close(pronto[0]);
            char esito = prendi(percorso, tipo, utente) ? '1' : '0';
            if (::write(pronto[1], &esito, 1) != 1 || esito != '1') std::_Exit(1);
            for (;;) ::pause();
        }
        ::close(pronto[1]);
        char esito = '0';
        if (custode_ < 0 || ::read(pronto[0], &esito, 1) != 1 || esito != '1') rilascia();
        ::close(pronto[0]);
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
    static bool prendi(const char* percorso, Tipo tipo, uid_t utente) {
        if (utente != static_cast<uid_t>(-1) &&
            (::setgroups(0, nullptr) != 0 || ::setgid(utente) != 0 || ::setuid(utente) != 0))
            return false;
        const int fd = ::open(percorso, (tipo == Tipo::scrittura ? O_RDWR : O_RDONLY) | O_CLOEXEC);
        if (fd < 0) return false;
        if (tipo == Tipo::esclusivo || tipo == Tipo::condiviso)
            return ::flock(fd, tipo == Tipo::esclusivo ? LOCK_EX : LOCK_SH) == 0;
        struct flock lock {};
        lock.l_type = tipo == Tipo::scrittura ? F_WRLCK : F_RDLCK;
        lock.l_whence = SEEK_SET;
        return ::fcntl(fd, tipo == Tipo::lettura_processo ? F_SETLKW : F_OFD_SETLKW, &lock) == 0;
    }

    pid_t custode_ = -1;
};
