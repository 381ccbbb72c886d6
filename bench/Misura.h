// What the benchmarks share: a clock, min and median of repetitions, the
// machine's load beside the figures, and a time limit on the whole run.
#pragma once

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace misura {

inline double adessoMs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Milliseconds that f takes.
template <typename F>
double tempoMs(F&& f) {
    const double t0 = adessoMs();
    f();
    return adessoMs() - t0;
}

inline double minimo(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
inline double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The load averages over 1, 5 and 15 minutes, as uptime gives them.
inline std::string carico() {
    std::ifstream in("/proc/loadavg");
    double a = 0, b = 0, c = 0;
    if (!(in >> a >> b >> c)) return "unknown";
    char testo[64];
    std::snprintf(testo, sizeof testo, "%.2f %.2f %.2f", a, b, c);
    return testo;
}

inline std::string cifra(double v) {
    char testo[32];
    std::snprintf(testo, sizeof testo, "%.3g", v);
    return testo;
}

// "name: min X ms, median Y ms over N repetitions (load L)"
inline std::string riga(const std::string& nome, const std::vector<double>& ms) {
    std::ostringstream out;
    out << nome << ": min " << cifra(minimo(ms)) << " ms, median " << cifra(mediana(ms)) << " ms over " << ms.size()
        << " repetitions (load " << carico() << ")";
    return out.str();
}

namespace detail {
inline const char*& nomeLimite() {
    static const char* nome = "benchmark";
    return nome;
}
inline void scaduto(int) {
    // Only what is safe in a signal handler.
    const char* nome = nomeLimite();
    (void)!::write(2, nome, __builtin_strlen(nome));
    const char testo[] = ": timed out, no figures\n";
    (void)!::write(2, testo, sizeof testo - 1);
    ::_exit(3);
}
}  // namespace detail

// Ends the process with a message and status 3 when it runs past the limit
// (a run that hangs on a file, a dialog or a loaded machine).
inline void limite(const char* nome, unsigned secondi) {
    detail::nomeLimite() = nome;
    struct sigaction sa {};
    sa.sa_handler = detail::scaduto;
    ::sigaction(SIGALRM, &sa, nullptr);
    ::alarm(secondi);
}

}  // namespace misura
