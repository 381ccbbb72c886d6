// The library's selection over a generated catalogue of 150 series of 48
// fans against the plain read of every file that selection opens, taken in
// turn within each repetition so that both see the same load:
// - the selection with the archives read afresh (as the first selection
//   after a start, or after the archives changed);
// - the selection repeated on unchanged archives, kept in memory (as the
//   user changing the duty point);
// - the program's selection run: libOrvesta.so asked for the series in
//   parallel, rows merged in series order.
// Ratios are taken from the minima: the machine is shared.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <QString>

#include "ArchiviInMemoria.h"
#include "CatalogoGenerato.h"
#include "Get_ini.h"
#include "Global.h"
#include "Libreria.h"
#include "LibreriaDemo.h"
#include "Misura.h"
#include "Selezione.h"
#include "Servizi.h"
#include "orvesta.h"

namespace {

constexpr int kSerie = 150;
constexpr int kVentole = 48;
// SOFFIL_BENCH_RIPETIZIONI=n changes it (a few under a profiler).
const int kRipetizioni = [] {
    const char* n = std::getenv("SOFFIL_BENCH_RIPETIZIONI");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 25;
}();
constexpr unsigned kLimiteSecondi = 300;

// One thread, every series in turn; the number of rows found.
std::int64_t selezione(const fixture::CatalogoGenerato& c) {
    auto in = fixture::ingressoCatalogo();
    static std::vector<FanRecord> righe(ORV_MAX_SELECTED);
    std::int64_t trovate = 0;
    for (const std::string& s : c.serie) {
        char nome[ORV_NAME_LEN] = {};
        std::memcpy(nome, s.data(), s.size());
        for (FanRecord& f : righe) f.nome[0] = 0;
        double codice = -1;
        GET_CALCULATION_MULTIFANS(nullptr, nullptr, in.data(), nome, nullptr, nullptr, &codice, righe.data());
        if (codice == 0)
            for (const FanRecord& f : righe)
                if (f.nome[0] == 'S') ++trovate;
    }
    return trovate;
}

// The two timed selections under names of their own, so that a profiler can
// take them apart (valgrind --tool=callgrind --toggle-collect=...).
[[gnu::noipa]] std::int64_t selezioneFresca(const fixture::CatalogoGenerato& c) { return selezione(c); }
[[gnu::noipa]] std::int64_t selezioneRipetuta(const fixture::CatalogoGenerato& c) { return selezione(c); }

// Every file the selection opens, read whole through a 1 MB buffer.
std::int64_t lettura(const fixture::CatalogoGenerato& c) {
    static std::vector<char> buffer(1 << 20);
    std::int64_t byte = 0;
    for (const std::filesystem::path& f : c.file) {
        std::ifstream in(f, std::ios::binary);
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
            byte += in.gcount();
    }
    return byte;
}

void rapporto(const char* nome, const std::vector<double>& a, const std::vector<double>& b) {
    std::cout << nome << ": " << misura::cifra(misura::minimo(a) / misura::minimo(b)) << "\n";
}

}  // namespace

int main() {
    misura::limite("bench_selection", kLimiteSecondi);
    std::cout << "selection benchmark: " << kSerie << " series of " << kVentole << " fans, " << kRipetizioni
              << " repetitions; load before: " << misura::carico() << "\n";
    const fixture::CatalogoGenerato catalogo(kSerie, kVentole);
    // Files changed within the last two seconds are read but not kept, and
    // folder listings younger than a second are not kept: time the state
    // of archives that were installed before.
    ::sleep(3);
    orvesta::setDataFolder(catalogo.cartella.string());

    soffil::ServiziRegistrati servizi;
    soffil::impostaServizi(&servizi);
    const bool programma = fixture::libreriaDemo(QString::fromStdString(catalogo.cartella.string()));
    if (!programma) std::cerr << "libOrvesta.so not found: no figure for the program's run\n";
    soffil::Stato s;
    s.vettore_input = fixture::ingressoCatalogo();
    std::vector<QString> serie;
    for (const std::string& n : catalogo.serie) serie.push_back(QString::fromStdString(n));

    // Once untimed: the files into the page cache, the code into memory.
    const std::int64_t byte = lettura(catalogo);
    const std::int64_t righe = selezione(catalogo);

    std::vector<double> letture, fresche, ripetute, parallele;
    for (int i = 0; i < kRipetizioni; ++i) {
        letture.push_back(misura::tempoMs([&] { lettura(catalogo); }));
        orvesta::svuotaArchiviInMemoria();
        fresche.push_back(misura::tempoMs([&] { selezioneFresca(catalogo); }));
        // An archive is kept from its second read on.
        selezione(catalogo);
        ripetute.push_back(misura::tempoMs([&] { selezioneRipetuta(catalogo); }));
        if (programma)
            parallele.push_back(misura::tempoMs([&] {
                s.ultimo_risultato = -1;
                soffil::seleziona_serie(s, serie);
            }));
    }
    soffil::impostaServizi(nullptr);

    std::cout << misura::riga("read of the " + std::to_string(catalogo.file.size()) + " files (" +
                                  misura::cifra(static_cast<double>(byte) / 1e6) + " MB)",
                              letture)
              << "\n";
    std::cout << misura::riga("selection, archives read afresh (" + std::to_string(righe) + " rows)", fresche)
              << "\n";
    rapporto("selection/read ratio", fresche, letture);
    std::cout << misura::riga("repeated selection, archives kept in memory", ripetute) << "\n";
    rapporto("repeated selection/read ratio", ripetute, letture);
    if (programma) {
        std::cout << misura::riga("program selection run (parallel, archives kept)", parallele) << "\n";
        rapporto("program selection run (parallel)/read ratio", parallele, letture);
    }
    return 0;
}
