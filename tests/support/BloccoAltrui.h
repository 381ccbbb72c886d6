// A lock held by another process: a child keeps a lock on a file or folder
// until it is released (at the end of the scope at the latest). Locks of this
// process's own open files would not stop this process.
//
// esclusivo: an exclusive flock, which any descriptor that can read takes;
// condiviso: a shared flock; scrittura: a write lock of an open file
// description, on a descriptor open for writing; turno: the same on the lock
// file of the saves' turns, as another run's save holds its turn, which it
// ends as that save does: the lock file's name goes while the lock is still
// held (where it still leads to that file), so nothing is left behind;
// lettura: a read lock of the same kind, which anyone who may read the file
// can take; lettura_processo: a read lock of the process (fcntl's older
// kind). The child may take it as another user (utente, when the test runs
// as root).
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

class BloccoAltrui {
public:
    enum class Tipo { esclusivo, condiviso, scrittura, turno, lettura, lettura_processo };

    explicit BloccoAltrui(const char* percorso, Tipo tipo = Tipo::esclusivo, uid_t utente = static_cast<uid_t>(-1)) {
        int pronto[2];
        if (::pipe2(pronto, O_CLOEXEC) != 0) return;
        // A socket pair, not a pipe: the word to let go never raises
        // SIGPIPE here where the child has gone.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fine_) != 0) {
            ::close(pronto[0]);
            ::close(pronto[1]);
            return;
        }
        custode_ = ::fork();
        if (custode_ == 0) {
            ::close(pronto[0]);
            ::close(fine_[1]);
            const int fd = prendi(percorso, tipo, utente);
            char esito = fd >= 0 ? '1' : '0';
            if (::write(pronto[1], &esito, 1) != 1 || esito != '1') std::_Exit(1);
            // Held until the word to let go (or for ever, where the test
            // ends first: it is killed then).
            char via = 0;
            while (::read(fine_[0], &via, 1) < 0 && errno == EINTR) {
            }
            struct stat aperto {}, ora {};
            if (tipo == Tipo::turno && ::fstat(fd, &aperto) == 0 && ::stat(percorso, &ora) == 0 &&
                aperto.st_dev == ora.st_dev && aperto.st_ino == ora.st_ino)
                ::unlink(percorso);
            std::_Exit(0);
        }
        ::close(pronto[1]);
        ::close(fine_[0]);
        fine_[0] = -1;
        char esito = '0';
        if (custode_ < 0 || ::read(pronto[0], &esito, 1) != 1 || esito != '1') rilascia();
        ::close(pronto[0]);
    }
    BloccoAltrui(const BloccoAltrui&) = delete;
    BloccoAltrui& operator=(const BloccoAltrui&) = delete;
    ~BloccoAltrui() { rilascia(); }

    bool preso() const { return custode_ > 0; }
    // The lock goes (a turn ends as a save ends it), and the child with it.
    void rilascia() {
        if (fine_[1] >= 0) {
            const char via = 'x';
            if (::send(fine_[1], &via, 1, MSG_NOSIGNAL) != 1 && custode_ > 0) ::kill(custode_, SIGKILL);
            ::close(fine_[1]);
            fine_[1] = -1;
        }
        if (custode_ <= 0) return;
        ::waitpid(custode_, nullptr, 0);
        custode_ = -1;
    }

private:
    // The file open and locked as tipo says; -1 where it cannot be.
    static int prendi(const char* percorso, Tipo tipo, uid_t utente) {
        if (utente != static_cast<uid_t>(-1) &&
            (::setgroups(0, nullptr) != 0 || ::setgid(utente) != 0 || ::setuid(utente) != 0))
            return -1;
        const bool scrive = tipo == Tipo::scrittura || tipo == Tipo::turno;
        const int fd = ::open(percorso, (scrive ? O_RDWR : O_RDONLY) | O_CLOEXEC);
        if (fd < 0) return -1;
        if (tipo == Tipo::esclusivo || tipo == Tipo::condiviso)
            return ::flock(fd, tipo == Tipo::esclusivo ? LOCK_EX : LOCK_SH) == 0 ? fd : -1;
        struct flock lock {};
        lock.l_type = scrive ? F_WRLCK : F_RDLCK;
        lock.l_whence = SEEK_SET;
        return ::fcntl(fd, tipo == Tipo::lettura_processo ? F_SETLKW : F_OFD_SETLKW, &lock) == 0 ? fd : -1;
    }

    pid_t custode_ = -1;
    int fine_[2] = {-1, -1};
};
