// Start-up of the program on a generated catalogue of 150 series of 48 fans,
// from the exec of Soffil to its main window shown (the program's hook
// SOFFIL_FINE_DOPO_AVVIO prints the moment of the first paint and ends it),
// against a bare Qt main window started the same way, the two alternately.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "CatalogoGenerato.h"
#include "Global.h"
#include "Impostazioni.h"
#include "Programma.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kGamme = 15, kVersioni = 10, kVentole = 48, kRipetizioni = 15;

long long adesso() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The demo archive's own files, its archive list replaced by 150 series of
// generated product and fan archives.
void catalogo(const fs::path& programma) {
    const fs::path archivio = programma / "Orvesta_it";
    fs::copy(fs::path(SOFFIL_BIN_DIR) / "Orvesta_it", archivio, fs::copy_options::recursive);
    std::string lista;
    int s = 0;
    for (int g = 0; g < kGamme; ++g)
        for (int v = 0; v < kVersioni; ++v, ++s) {
            char nome[16];
            std::snprintf(nome, sizeof nome, "G%02d-V%d", g, v);
            lista += std::string(nome) + "\r\n";
            std::vector<char> prd(30 * (kVentole + 2), ' ');
            std::vector<ArchivioRecord> dat(kVentole + 1);
            std::memset(dat.data(), 0, sizeof(ArchivioRecord));
            for (int i = 0; i < kVentole; ++i) {
                char designazione[21], codice[11];
                std::snprintf(designazione, sizeof designazione, "G%02d %d %d", g, 100 + 10 * i, v);
                std::snprintf(codice, sizeof codice, "C%d", i);
                fixture::setText(&prd[30 * static_cast<std::size_t>(i + 2)], 20, designazione);
                fixture::setText(&prd[30 * static_cast<std::size_t>(i + 2) + 20], 10, codice);
                dat[static_cast<std::size_t>(i + 1)] = fixture::ventolaGenerata(s, i);
                fixture::setText(dat[static_cast<std::size_t>(i + 1)].nome, 18, designazione);
            }
            fixture::CatalogoGenerato::scrivi(archivio / (std::string(nome) + ".PRD"), prd.data(), prd.size());
            fixture::CatalogoGenerato::scrivi(archivio / (std::string(nome) + ".DAT"), dat.data(),
                                              dat.size() * sizeof(ArchivioRecord));
        }
    fixture::CatalogoGenerato::scrivi(archivio / "ORV_INI.INI", lista.data(), lista.size());
}

// The load of the machine over the last minute, as uptime shows it.
double carico() {
    double l[1] = {-1};
    return ::getloadavg(l, 1) == 1 ? l[0] : -1;
}

constexpr int kAttesaMassima = 30;  // seconds a start may take before it counts as stuck

// One start of eseguibile in the folder programma: nanoseconds from the exec
// to the first paint of its main window, or -1. A start that shows nothing
// within the time allowed (a message box waiting for a click, say) is killed.
long long avvio(const std::string& eseguibile, const fs::path& programma) {
    int tubo[2];
    if (::pipe(tubo) != 0) return -1;
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, tubo[1], 1);
    posix_spawn_file_actions_addclose(&azioni, tubo[0]);
    char* argv[] = {const_cast<char*>(eseguibile.c_str()), nullptr};
    const fs::path prima = fs::current_path();
    fs::current_path(programma);
    pid_t pid = 0;
    const long long t0 = adesso();
    const int esito = posix_spawn(&pid, eseguibile.c_str(), &azioni, nullptr, argv, environ);
    fs::current_path(prima);
    posix_spawn_file_actions_destroy(&azioni);
    ::close(tubo[1]);
    if (esito != 0) {
        ::close(tubo[0]);
        return -1;
    }
    std::string uscita;
    const long long scadenza = t0 + kAttesaMassima * 1000000000LL;
    bool scaduto = false;
    while (true) {
        const long long resta = scadenza - adesso();
        if (resta <= 0) {
            scaduto = true;
            break;
        }
        pollfd p{tubo[0], POLLIN, 0};
        const int pronti = ::poll(&p, 1, static_cast<int>(resta / 1000000 + 1));
        if (pronti < 0 && errno == EINTR) continue;
        if (pronti <= 0) continue;
        char b[256];
        const ssize_t n = ::read(tubo[0], b, sizeof b);
        if (n <= 0) break;
        uscita.append(b, static_cast<std::size_t>(n));
    }
    ::close(tubo[0]);
    if (scaduto) ::kill(pid, SIGKILL);
    int stato = 0;
    ::waitpid(pid, &stato, 0);
    const auto p = uscita.find("shown ");
    if (scaduto || p == std::string::npos) return -1;
    return std::stoll(uscita.substr(p + 6)) - t0;
}

struct Serie {
    std::vector<double> ms;
    double minimo() const { return *std::min_element(ms.begin(), ms.end()); }
    double mediana() const {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    char modello[] = "/tmp/soffil-avvio-XXXXXX";
    if (!::mkdtemp(modello)) return 1;
    const fs::path programma = modello;
    catalogo(programma);
    soffil::Stato s;
    soffil::stato_iniziale(s);
    s.cartella_programma = QString::fromStdString(programma.string());
    s.lingua = 1;
    s.subset_corrente = 10;
    if (!soffil::salva_default(s)) return 1;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("SOFFIL_FINE_DOPO_AVVIO", "1", 1);
    // SOFFIL_PROGRAMMA: another build of the program, to compare.
    const char* altro = std::getenv("SOFFIL_PROGRAMMA");
    const std::string soffil_ = altro ? std::string(altro) : std::string(SOFFIL_BIN_DIR) + "/Soffil";
    const std::string nuda = (fs::read_symlink("/proc/self/exe").parent_path() / "finestra_nuda").string();
    // Folder listings younger than a second are not kept: time the steady state.
    ::sleep(2);
    const double carico_prima = carico();
    int esito = 0;
    Serie programma_, finestra;
    // Both into the page cache, then each start of the program followed by
    // one of the bare window, so both see the same load.
    if (avvio(soffil_, programma) < 0 || avvio(nuda, programma) < 0) {
        std::cerr << "the program or the bare window did not show its main window within " << kAttesaMassima << " s\n";
        esito = 1;
    }
    for (int i = 0; i < kRipetizioni && esito == 0; ++i) {
        const long long a = avvio(soffil_, programma);
        const long long b = avvio(nuda, programma);
        if (a < 0 || b < 0) {
            std::cerr << (a < 0 ? "the program" : "the bare window") << " did not show its main window within "
                      << kAttesaMassima << " s\n";
            esito = 1;
            break;
        }
        programma_.ms.push_back(static_cast<double>(a) / 1e6);
        finestra.ms.push_back(static_cast<double>(b) / 1e6);
    }
    // SOFFIL_TIENI_CATALOGO=1 keeps the generated program folder (to profile).
    if (const char* t = std::getenv("SOFFIL_TIENI_CATALOGO"); t && t[0] == '1')
        std::cout << "catalogue kept in " << programma << "\n";
    else
        fs::remove_all(programma);
    if (esito != 0) return esito;
    std::cout << std::fixed << std::setprecision(1);
    std::cout << "start-up to the main window, 150 series: min " << programma_.minimo() << " ms, median "
              << programma_.mediana() << " ms over " << programma_.ms.size() << " starts\n";
    std::cout << "bare Qt main window: min " << finestra.minimo() << " ms, median " << finestra.mediana()
              << " ms over " << finestra.ms.size() << " starts\n";
    std::cout << std::setprecision(2);
    std::cout << "start-up/bare window ratio: " << programma_.minimo() / finestra.minimo() << "\n";
    std::cout << "start-up/bare window ratio of the medians: " << programma_.mediana() / finestra.mediana() << "\n";
    std::cout << "load average (1 min): " << carico_prima << " before, " << carico() << " after\n";
    return 0;
}
