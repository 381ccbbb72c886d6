// A process of the test's stopped at its system calls, as a debugger stops
// it (ptrace): at the entry to and the exit from each call, before it goes
// on, the test acts. So another process's step falls exactly between two
// steps of the program: a rename of another run's right after the
// program's own rename and before it looks at what it moved, or a name
// swapped right before that rename.
#pragma once

#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace fixture {

// A stop at a system call: its number, at its entry or at its exit, and there
// what it returned (a negative error number where it failed).
struct Fermata {
    long numero = -1;
    bool uscita = false;
    long esito = 0;
};

// Whether numero is one of the calls that rename (rename, renameat, renameat2).
inline bool rinomina(long numero) {
    return
#ifdef SYS_rename
        numero == SYS_rename ||
#endif
#ifdef SYS_renameat
        numero == SYS_renameat ||
#endif
        numero == SYS_renameat2;
}

// Runs corpo in a child process traced by this one (its first thread) and
// calls alla_fermata at each of its stops at a system call, while it waits;
// once alla_fermata returns false the child goes on alone. The child's exit
// code, or -1 where it did not exit (or could not be traced: 120 + the step
// that failed in the child).
inline int fermato_alle_chiamate(const std::function<int()>& corpo,
                                 const std::function<bool(const Fermata&)>& alla_fermata) {
    const pid_t figlio = ::fork();
    if (figlio < 0) return -1;
    if (figlio == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) std::_Exit(120);
        ::raise(SIGSTOP);
        std::_Exit(corpo());
    }
    int stato = 0;
    const auto fine = [&]() -> int {
        while (::waitpid(figlio, &stato, 0) == figlio) {
            if (WIFEXITED(stato)) return WEXITSTATUS(stato);
            if (WIFSIGNALED(stato)) return -1;
        }
        return -1;
    };
    if (::waitpid(figlio, &stato, 0) != figlio || !WIFSTOPPED(stato) ||
        ::ptrace(PTRACE_SETOPTIONS, figlio, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
        ::kill(figlio, SIGKILL);
        fine();
        return -1;
    }
    Fermata f;
    int segnale = 0;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, figlio, nullptr, segnale) != 0) return fine();
        segnale = 0;
        if (::waitpid(figlio, &stato, 0) != figlio) return -1;
        if (WIFEXITED(stato)) return WEXITSTATUS(stato);
        if (WIFSIGNALED(stato)) return -1;
        if (WSTOPSIG(stato) != (SIGTRAP | 0x80)) {
            segnale = WSTOPSIG(stato);  // a signal of its own: it gets it
            continue;
        }
        __ptrace_syscall_info info {};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, figlio, sizeof info, &info) <= 0) continue;
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
            f = Fermata{static_cast<long>(info.entry.nr), false, 0};
        } else if (info.op == PTRACE_SYSCALL_INFO_EXIT) {
            f.uscita = true;
            f.esito = static_cast<long>(info.exit.rval);
        } else {
            continue;
        }
        if (!alla_fermata(f)) break;
    }
    ::ptrace(PTRACE_DETACH, figlio, nullptr, 0);
    return fine();
}

}  // namespace fixture
