// A generated catalogue of series of fans in a fresh folder: fan archives,
// noise archives of both kinds and an archive list, for the selection
// benchmark and the test that keeps the selection's rows unchanged.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "NoiseFixture.h"
#include "VentolaProva.h"
#include "orvesta.h"

namespace fixture {

// The duty point every series is asked for: 2000 m³/h at 600 Pa total.
constexpr double kCatalogoQ = 2000, kCatalogoPt = 600;

// The selection's input vector for that duty point: total pressure, ducted
// outlet, a fixed density of 1.2230948 kg/m³ at 15 °C.
inline std::array<double, ORV_INPUT_VECTOR> ingressoCatalogo() {
    std::array<double, ORV_INPUT_VECTOR> in{};
    in[0] = 2;
    in[1] = 2;
    in[2] = 1.2230948;
    in[3] = 15;
    in[5] = kCatalogoQ;
    in[7] = kCatalogoPt;
    return in;
}

// "S000" .. "S999".
inline std::string nomeSerieGenerata(int s) {
    char n[8];
    std::snprintf(n, sizeof n, "S%03d", s % 1000);
    return n;
}

// Fan i of series s: p = 100·(A − x²) Pa at the reference speed (x in
// thousands of m³/h), A growing along the series so that every fan meets the
// duty point at its own speed; a third of the series carry a small cubic or
// fifth-degree term, so all three kinds of root finding are met.
inline ArchivioRecord ventolaGenerata(int s, int i) {
    ArchivioRecord r = fanRecord(nomeSerieGenerata(s) + " " + std::to_string(i + 1));
    const double a = 4.0 + 0.75 * i;
    r.coeff_pressione[0] = a;
    r.coeff_pressione[2] = -1;
    if (s % 3 == 1) r.coeff_pressione[3] = -0.01;
    if (s % 3 == 2) r.coeff_pressione[5] = -1e-5;
    const double eta = 0.55 + 0.3 * std::sin(0.37 * i + s);
    r.coeff_potenza[0] = kCatalogoQ * kCatalogoPt / 3600000.0 / std::abs(eta);
    ventolaAccettata(r);
    r.portata_max = 10000;
    r.parametri_archivio[74] = 0.1f;
    return r;
}

// Noise tables covering every K and speed the selection meets: m rows of K
// on a geometric ladder, c frequency-axis values, levels varying smoothly.
inline NoiseTable tabellaGenerata(bool bs848, int m, int c) {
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

struct CatalogoGenerato {
    std::filesystem::path cartella;   // the data folder (holds Orvesta_it)
    std::vector<std::string> serie;   // in archive-list order
    std::vector<std::filesystem::path> file;  // every file a selection of all series opens

    // varia: besides the benchmark's plain shapes, series whose archive
    // names are in lower case, whose noise records partly name other fans
    // (in lower case too) and that hold both noise archives.
    CatalogoGenerato(int nSerie, int nVentole, const std::filesystem::path& base = "/tmp", bool varia = false) {
        std::string modello = (base / "soffil-catalogo-XXXXXX").string();
        if (!::mkdtemp(modello.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        cartella = modello;
        const std::filesystem::path archivio = cartella / "Orvesta_it";
        std::filesystem::create_directories(archivio);
        std::string lista;
        std::vector<std::filesystem::path> dat;
        for (int s = 0; s < nSerie; ++s) {
            const std::string nome = nomeSerieGenerata(s);
            serie.push_back(nome);
            lista += nome + "\r\n";
            std::vector<ArchivioRecord> ventole{fanRecord("HDR")};
            for (int i = 0; i < nVentole; ++i) {
                ventole.push_back(ventolaGenerata(s, i));
                if (varia && i % 4 == 1) {
                    // Openings that differ from fan to fan within a series.
                    ArchivioRecord& r = ventole.back();
                    r.area_uscita = 0.05 + 0.01 * i;
                    r.parametri_archivio[9] = 0.8f + 0.05f * static_cast<float>(i % 3);
                    r.parametri_archivio[74] = 0.08f + 0.004f * static_cast<float>(i);
                    r.parametri_archivio[31] = 315.f + 5.f * static_cast<float>(i);
                }
            }
            const bool minuscolo = varia && s % 5 == 3;
            const std::filesystem::path f = archivio / (minuscolo ? nomeMinuscolo(nome) + ".dat" : nome + ".DAT");
            scrivi(f, ventole.data(), ventole.size() * sizeof(ArchivioRecord));
            dat.push_back(f);
            // Half the series have a .nse archive, a quarter a .nsa, the rest
            // only the sound polynomial.
            const bool entrambi = varia && s % 7 == 2;
            const char* tipo = s % 2 == 0 ? "nse" : s % 4 == 1 ? "nsa" : nullptr;
            if (!tipo) continue;
            for (int t = 0; t < (entrambi ? 2 : 1); ++t) {
                const bool bs848 = (std::strcmp(tipo, "nse") == 0) != (t == 1);
                std::vector<NoiseRecord> rumore;
                int i = 0;
                for (const ArchivioRecord& r : ventole) {
                    const auto tab = tabellaGenerata(bs848, bs848 ? 10 : 12, bs848 ? 24 : 28);
                    std::string nomeRumore(r.nome, sizeof r.nome);
                    if (varia && i % 6 == 4) nomeRumore = nomeMinuscolo(nomeRumore);
                    if (varia && i % 9 == 5) nomeRumore = "ANOTHER FAN";
                    rumore.push_back({nomeRumore, {tab, tab, tab, tab}});
                    ++i;
                }
                const auto byte = noiseArchiveBytes(bs848 ? kNse : kNsa, rumore);
                const std::filesystem::path fr = archivio / (nome + (bs848 ? ".nse" : ".nsa"));
                scrivi(fr, byte.data(), byte.size());
                if (!entrambi || !bs848) file.push_back(fr);
            }
        }
        file.insert(file.end(), dat.begin(), dat.end());
        scrivi(archivio / "ORV_INI.INI", lista.data(), lista.size());
    }
    ~CatalogoGenerato() {
        std::error_code ec;
        std::filesystem::remove_all(cartella, ec);
    }
    CatalogoGenerato(const CatalogoGenerato&) = delete;
    CatalogoGenerato& operator=(const CatalogoGenerato&) = delete;

    static std::string nomeMinuscolo(std::string t) {
        for (char& c : t)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        return t;
    }
    static void scrivi(const std::filesystem::path& f, const void* dati, std::size_t n) {
        std::ofstream out(f, std::ios::binary);
        out.write(static_cast<const char*>(dati), static_cast<std::streamsize>(n));
    }
};

}  // namespace fixture
