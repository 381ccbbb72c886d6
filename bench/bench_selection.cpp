// One fan selection over a generated catalogue of 150 series of 48 fans,
// against the time it takes to read every file that selection opens.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

#include "CatalogoGenerato.h"
#include "Get_ini.h"
#include "Global.h"
#include "Libreria.h"
#include "LibreriaDemo.h"
#include "Selezione.h"
#include "Servizi.h"
#include "orvesta.h"

namespace {

constexpr int kSerie = 150;
constexpr int kVentole = 48;

fixture::CatalogoGenerato& catalogo() {
    static fixture::CatalogoGenerato c(kSerie, kVentole);
    return c;
}

void BM_SelezioneTutteLeSerie(benchmark::State& stato) {
    fixture::CatalogoGenerato& c = catalogo();
    std::vector<double> in(13, 0.0);
    in[0] = 2;
    in[1] = 2;
    in[2] = 1.2230948;
    in[3] = 15;
    in[5] = fixture::kCatalogoQ;
    in[7] = fixture::kCatalogoPt;
    std::vector<FanRecord> righe(100);
    std::int64_t trovate = 0;
    for (auto _ : stato) {
        trovate = 0;
        for (const std::string& s : c.serie) {
            char nome[16] = {};
            std::memcpy(nome, s.data(), s.size());
            double codice = -1;
            GET_CALCULATION_MULTIFANS(nullptr, nullptr, in.data(), nome, nullptr, nullptr, &codice, righe.data());
            if (codice == 0)
                for (const FanRecord& f : righe)
                    if (f.nome[0] == 'S') ++trovate;
            benchmark::DoNotOptimize(righe.data());
            for (FanRecord& f : righe) f.nome[0] = 0;
        }
    }
    stato.counters["fans"] = static_cast<double>(trovate);
}

// The program's selection run with every series ticked: libOrvesta.so called
// for the series in parallel on this machine's cores, the rows merged in
// series order (past 301 entries the run keeps no more, as in the program).
void BM_SelezioneProgramma(benchmark::State& stato) {
    fixture::CatalogoGenerato& c = catalogo();
    static soffil::ServiziRegistrati servizi;
    soffil::impostaServizi(&servizi);
    if (!fixture::libreriaDemo(QString::fromStdString(c.cartella.string()))) {
        stato.SkipWithError("libOrvesta.so not found");
        return;
    }
    static soffil::Stato s;
    s.vettore_input = {};
    s.vettore_input[0] = 2;
    s.vettore_input[1] = 2;
    s.vettore_input[2] = 1.2230948;
    s.vettore_input[3] = 15;
    s.vettore_input[5] = fixture::kCatalogoQ;
    s.vettore_input[7] = fixture::kCatalogoPt;
    std::vector<QString> serie;
    for (const std::string& n : c.serie) serie.push_back(QString::fromStdString(n));
    for (auto _ : stato) {
        s.ultimo_risultato = -1;
        soffil::seleziona_serie(s, serie);
        benchmark::DoNotOptimize(s.ultimo_risultato);
    }
    stato.counters["entries"] = s.ultimo_risultato + 1;
    soffil::impostaServizi(nullptr);
}

void BM_LetturaFile(benchmark::State& stato) {
    fixture::CatalogoGenerato& c = catalogo();
    std::vector<char> buffer(1 << 20);
    std::int64_t byte = 0;
    for (auto _ : stato) {
        byte = 0;
        for (const std::filesystem::path& f : c.file) {
            std::ifstream in(f, std::ios::binary);
            while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
                byte += in.gcount();
                benchmark::DoNotOptimize(buffer.data());
            }
        }
    }
    stato.counters["bytes"] = static_cast<double>(byte);
}

BENCHMARK(BM_SelezioneTutteLeSerie)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(false);
BENCHMARK(BM_SelezioneProgramma)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(false);
BENCHMARK(BM_LetturaFile)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(false);

// Keeps every repetition's time so min and median can be printed at the end:
// the machine is shared, so the minimum is the figure that compares.
class Resoconto : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> tempi;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) tempi[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
    }
};

double minimo(std::vector<double> v) { return *std::min_element(v.begin(), v.end()); }
double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    catalogo();
    // Folder listings younger than a second are not kept: time the steady state.
    ::sleep(2);
    orvesta::setDataFolder(catalogo().cartella.string());
    Resoconto resoconto;
    benchmark::RunSpecifiedBenchmarks(&resoconto);
    for (const auto& [nome, t] : resoconto.tempi)
        std::cout << nome << ": min " << minimo(t) << " ms, median " << mediana(t) << " ms over " << t.size()
                  << " repetitions\n";
    const auto sel = resoconto.tempi.find("BM_SelezioneTutteLeSerie");
    const auto let = resoconto.tempi.find("BM_LetturaFile");
    const auto prog = resoconto.tempi.find("BM_SelezioneProgramma");
    if (sel != resoconto.tempi.end() && let != resoconto.tempi.end())
        std::cout << "selection/read ratio: " << minimo(sel->second) / minimo(let->second) << "\n";
    if (prog != resoconto.tempi.end() && let != resoconto.tempi.end())
        std::cout << "program selection run (parallel)/read ratio: " << minimo(prog->second) / minimo(let->second)
                  << "\n";
    benchmark::Shutdown();
    return 0;
}
