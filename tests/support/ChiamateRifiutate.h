// The system's calls of this process refused from now on, as a file system
// that cannot do them refuses them: a seccomp filter, which nothing undoes,
// so it goes in a process of its own (a child). A call may be refused only
// when one of its arguments has one of some bits (openat with O_TMPFILE), or
// is one value (fcntl's commands, which share their bits).
// Only this machine's own calls are made here: no check of the architecture.
#pragma once

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fixture {

struct ChiamataRifiutata {
    long numero;   // SYS_...
    int errore;    // the errno the caller gets
    int argomento = -1;      // from 0; -1: the call is refused whatever its arguments
    std::uint32_t bit = 0;   // refused when that argument has any of these bits (its low 32 bits)
    bool uguale = false;     // refused when that argument (its low 32 bits) is bit itself instead
};

// False where the filter cannot be set.
inline bool rifiutaChiamate(const std::vector<ChiamataRifiutata>& chiamate) {
    std::vector<sock_filter> filtro;
    const sock_filter numero = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr));
    for (const ChiamataRifiutata& c : chiamate) {
        const sock_filter rifiuta =
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<__u32>(c.errore) & SECCOMP_RET_DATA));
        filtro.push_back(numero);
        if (c.argomento < 0) {
            filtro.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(c.numero), 0, 1));
            filtro.push_back(rifiuta);
            continue;
        }
        // The low half of the 64-bit argument.
        constexpr unsigned kBasso = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4 : 0;
        const auto argomento = static_cast<__u32>(offsetof(struct seccomp_data, args) +
                                                  8 * static_cast<unsigned>(c.argomento) + kBasso);
        filtro.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(c.numero), 0, 3));
        filtro.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, argomento));
        filtro.push_back(BPF_JUMP(BPF_JMP | (c.uguale ? BPF_JEQ : BPF_JSET) | BPF_K, c.bit, 0, 1));
        filtro.push_back(rifiuta);
    }
    filtro.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog programma{static_cast<unsigned short>(filtro.size()), filtro.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programma) == 0;
}

// The hard links that a file system without them (FAT, a network share)
// refuses.
inline std::vector<ChiamataRifiutata> senzaLink() {
    return {
        {SYS_linkat, EPERM},
#ifdef SYS_link
        {SYS_link, EPERM},
#endif
    };
}

// The calls numeri, whatever their arguments, all refused with errore.
inline bool rifiutaChiamate(const std::vector<long>& numeri, int errore) {
    std::vector<ChiamataRifiutata> chiamate;
    for (const long n : numeri) chiamate.push_back({n, errore});
    return rifiutaChiamate(chiamate);
}

}  // namespace fixture
