// Start-up of the program on a generated catalogue of 150 series of 48 fans:
// from the exec of Soffil to its main window shown (the program's hook
// SOFFIL_FINE_DOPO_AVVIO prints the moment of the first paint and ends it).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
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

// One start: nanoseconds from the exec to the first paint of the main window.
long long avvio(const fs::path& programma) {
    int tubo[2];
    if (::pipe(tubo) != 0) return -1;
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, tubo[1], 1);
    posix_spawn_file_actions_addclose(&azioni, tubo[0]);
    // SOFFIL_PROGRAMMA: another build of the program, to compare.
    const char* altro = std::getenv("SOFFIL_PROGRAMMA");
    const std::string eseguibile = altro ? std::string(altro) : std::string(SOFFIL_BIN_DIR) + "/Soffil";
    char* argv[] = {const_cast<char*>(eseguibile.c_str()), nullptr};
    const fs::path prima = fs::current_path();
    fs::current_path(programma);
    pid_t pid = 0;
    const long long t0 = adesso();
    const int esito = posix_spawn(&pid, eseguibile.c_str(), &azioni, nullptr, argv, environ);
    fs::current_path(prima);
    posix_spawn_file_actions_destroy(&azioni);
    ::close(tubo[1]);
    std::string uscita;
    char b[256];
    for (ssize_t n; (n = ::read(tubo[0], b, sizeof b)) > 0;) uscita.append(b, static_cast<std::size_t>(n));
    ::close(tubo[0]);
    if (esito != 0) return -1;
    int stato = 0;
    ::waitpid(pid, &stato, 0);
    const auto p = uscita.find("shown ");
    if (p == std::string::npos) return -1;
    return std::stoll(uscita.substr(p + 6)) - t0;
}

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
    // Folder listings younger than a second are not kept: time the steady state.
    ::sleep(2);
    std::vector<double> ms;
    avvio(programma);  // the program and Qt into the page cache
    for (int i = 0; i < kRipetizioni; ++i) {
        const long long ns = avvio(programma);
        if (ns < 0) {
            std::cerr << "the program did not show its main window\n";
            fs::remove_all(programma);
            return 1;
        }
        ms.push_back(static_cast<double>(ns) / 1e6);
    }
    // SOFFIL_TIENI_CATALOGO=1 keeps the generated program folder (to profile).
    if (const char* t = std::getenv("SOFFIL_TIENI_CATALOGO"); t && t[0] == '1')
        std::cout << "catalogue kept in " << programma << "\n";
    else
        fs::remove_all(programma);
    std::sort(ms.begin(), ms.end());
    std::cout << "start-up to the main window, 150 series: min " << ms.front() << " ms, median "
              << ms[ms.size() / 2] << " ms over " << ms.size() << " starts\n";
    return 0;
}
