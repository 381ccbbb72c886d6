// One fan selection over a generated catalogue of 150 series of 48 fans,
// against the time it takes to read every file that selection opens.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "Get_ini.h"
#include "NoiseFixture.h"
#include "orvesta.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSerie = 150;
constexpr int kVentole = 48;
// The duty point every series is asked for: 2000 m³/h at 600 Pa total,
// ducted outlet, standard air.
constexpr double kQ = 2000, kPt = 600;

// "S000" .. "S149".
std::string nomeSerie(int s) {
    char n[8];
    std::snprintf(n, sizeof n, "S%03d", s);
    return n;
}

void testo(char* campo, std::size_t n, const std::string& t) {
    std::memset(campo, ' ', n);
    std::memcpy(campo, t.data(), std::min(n, t.size()));
}

// Fan i of series s: p = 100·(A − x²) Pa at the reference speed (x in
// thousands of m³/h), A growing along the series so that every fan meets the
// duty point at its own speed; a third of the series carry a small cubic or
// fifth-degree term, so all three kinds of root finding are timed.
ArchivioRecord ventola(int s, int i) {
    ArchivioRecord r;
    std::memset(&r, 0, sizeof r);
    testo(r.nome, sizeof r.nome, nomeSerie(s) + " " + std::to_string(i + 1));
    const double a = 4.0 + 0.75 * i;
    r.coeff_pressione[0] = a;
    r.coeff_pressione[2] = -1;
    if (s % 3 == 1) r.coeff_pressione[3] = -0.01;
    if (s % 3 == 2) r.coeff_pressione[5] = -1e-5;
    const double eta = 0.55 + 0.3 * std::sin(0.37 * i + s);
    r.coeff_potenza[0] = kQ * kPt / 3600000.0 / std::abs(eta);
    r.coeff_rumore[0] = 70;
    r.portata_min = 500;
    r.portata_max = 10000;
    r.giri_rif = 1000;
    r.giri_min = 100;
    r.giri_max = 5000;
    r.area_uscita = 0.1;
    float* p = r.parametri_archivio;
    p[0] = 100;
    p[1] = 4000;
    p[2] = -50;
    p[3] = 100;
    p[5] = 1;
    p[6] = 1;
    p[7] = 1;
    p[9] = 1;
    p[11] = -9999;
    for (int k = 0; k < 8; ++k) p[12 + k] = -5;
    p[31] = 400;
    p[65] = 0.5f;
    p[67] = 1.3f;
    p[68] = 1.2f;
    p[69] = 1.1f;
    p[74] = 0.1f;
    return r;
}

// Noise tables covering every K and speed the selection meets: m rows of K
// on a geometric ladder, c frequency-axis values, levels varying smoothly.
fixture::NoiseTable tabella(bool bs848, int m, int c) {
    const auto righe = static_cast<std::int16_t>(bs848 ? 2 * m + 1 : m + 1);
    return {righe, static_cast<std::int16_t>(c + 1), [=](int i, int j) -> float {
                const float asse = bs848 ? -3.f + 8.f * (j - 2) / (c - 1) : 80.f * (j - 2) / (c - 1);
                if (i == 1) return asse;
                const int riga = bs848 && i > m + 1 ? i - m : i;
                const float k = 1e-3f * std::pow(10.f, 9.f * (riga - 2) / (m - 1));
                if (j == 1) return k;
                if (bs848 && i > m + 1) return 50.f + 0.1f * static_cast<float>(j);
                return 40.f + 2.f * std::log10(k) - 0.2f * asse;
            }};
}

struct Catalogo {
    fs::path cartella;
    std::vector<std::string> serie;
    std::vector<fs::path> file;  // every file the selection opens

    Catalogo() {
        char modello[] = "/tmp/soffil-bench-XXXXXX";
        if (!::mkdtemp(modello)) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        cartella = modello;
        const fs::path archivio = cartella / "Orvesta_it";
        fs::create_directories(archivio);
        for (int s = 0; s < kSerie; ++s) {
            const std::string nome = nomeSerie(s);
            serie.push_back(nome);
            std::vector<ArchivioRecord> ventole(1);
            std::memset(&ventole[0], 0, sizeof(ArchivioRecord));
            testo(ventole[0].nome, sizeof ventole[0].nome, "HDR");
            for (int i = 0; i < kVentole; ++i) ventole.push_back(ventola(s, i));
            scrivi(archivio / (nome + ".DAT"), ventole.data(), ventole.size() * sizeof(ArchivioRecord));
            // Half the series have a .nse archive, a quarter a .nsa, the rest
            // only the sound polynomial.
            const char* tipo = s % 2 == 0 ? "nse" : s % 4 == 1 ? "nsa" : nullptr;
            if (!tipo) continue;
            const bool bs848 = std::strcmp(tipo, "nse") == 0;
            std::vector<fixture::NoiseRecord> rumore;
            for (const ArchivioRecord& r : ventole) {
                const auto t = tabella(bs848, bs848 ? 10 : 12, bs848 ? 24 : 28);
                rumore.push_back({std::string(r.nome, sizeof r.nome), {t, t, t, t}});
            }
            const auto byte = fixture::noiseArchiveBytes(bs848 ? fixture::kNse : fixture::kNsa, rumore);
            const fs::path f = archivio / (nome + "." + tipo);
            scrivi(f, byte.data(), byte.size());
            file.push_back(f);
        }
        for (const auto& n : serie) file.push_back(archivio / (n + ".DAT"));
        orvesta::setDataFolder(cartella.string());
    }
    ~Catalogo() {
        std::error_code ec;
        fs::remove_all(cartella, ec);
    }
    static void scrivi(const fs::path& f, const void* dati, std::size_t n) {
        std::ofstream out(f, std::ios::binary);
        out.write(static_cast<const char*>(dati), static_cast<std::streamsize>(n));
    }
};

Catalogo& catalogo() {
    static Catalogo c;
    return c;
}

void BM_SelezioneTutteLeSerie(benchmark::State& stato) {
    Catalogo& c = catalogo();
    std::vector<double> in(13, 0.0);
    in[0] = 2;
    in[1] = 2;
    in[2] = 1.2230948;
    in[3] = 15;
    in[5] = kQ;
    in[7] = kPt;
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

void BM_LetturaFile(benchmark::State& stato) {
    Catalogo& c = catalogo();
    std::vector<char> buffer(1 << 20);
    std::int64_t byte = 0;
    for (auto _ : stato) {
        byte = 0;
        for (const fs::path& f : c.file) {
            std::ifstream in(f, std::ios::binary);
            while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
                byte += in.gcount();
                benchmark::DoNotOptimize(buffer.data());
            }
        }
    }
    stato.counters["bytes"] = static_cast<double>(byte);
}

BENCHMARK(BM_SelezioneTutteLeSerie)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LetturaFile)->Unit(benchmark::kMillisecond);

// Keeps the mean time of each run so the ratio can be printed at the end.
class Resoconto : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> tempi;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) tempi[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    catalogo();
    Resoconto resoconto;
    benchmark::RunSpecifiedBenchmarks(&resoconto);
    const auto sel = resoconto.tempi.find("BM_SelezioneTutteLeSerie");
    const auto let = resoconto.tempi.find("BM_LetturaFile");
    if (sel != resoconto.tempi.end() && let != resoconto.tempi.end() && let->second > 0)
        std::cout << "selection / reading = " << sel->second << " ms / " << let->second
                  << " ms = " << sel->second / let->second << " (aim: at most 2)\n";
    benchmark::Shutdown();
    return 0;
}
