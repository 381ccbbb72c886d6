// Small noise-archive fixtures written byte by byte from the file layout, so
// the readers are checked against the format rather than against themselves.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fixtures {

struct Forma {
    int righe;      // R
    int colonne;    // C
    int lunghezza;  // record length
    int blocco;     // block length S
};
constexpr Forma kNse{25, 30, 12041, 3004};
constexpr Forma kNsa{13, 31, 6489, 1616};

// One table of a fixture: counts and T(i, j) for the cells in use.
struct Tabella {
    std::int16_t n_righe = 0;
    std::int16_t n_colonne = 0;
    std::function<float(int i, int j)> valore;  // 1-based, over n_righe × n_colonne
};

struct RecordFixture {
    std::string nome;
    Tabella blocchi[4];
};

inline void mettiI16(std::vector<char>& b, std::size_t at, std::int16_t v) { std::memcpy(&b[at], &v, 2); }
inline void mettiF32(std::vector<char>& b, std::size_t at, float v) { std::memcpy(&b[at], &v, 4); }

// Bytes of one record: name at 0 (25 characters), block b at 25 + S(b-1):
// n_righe, n_colonne, then element (i, j) at 29 + S(b-1) + 4(i-1) + 4R(j-1).
inline std::vector<char> bytesRecord(const Forma& f, const RecordFixture& r) {
    std::vector<char> b(static_cast<std::size_t>(f.lunghezza), '\0');
    std::string nome = r.nome.substr(0, 25);
    nome.resize(25, ' ');
    std::memcpy(b.data(), nome.data(), 25);
    for (int k = 1; k <= 4; ++k) {
        const Tabella& t = r.blocchi[k - 1];
        const std::size_t inizio = 25 + static_cast<std::size_t>(f.blocco) * static_cast<std::size_t>(k - 1);
        mettiI16(b, inizio, t.n_righe);
        mettiI16(b, inizio + 2, t.n_colonne);
        if (!t.valore) continue;
        for (int i = 1; i <= std::min<int>(t.n_righe, f.righe); ++i)
            for (int j = 1; j <= std::min<int>(t.n_colonne, f.colonne); ++j)
                mettiF32(b, inizio + 4 + 4 * static_cast<std::size_t>(i - 1) +
                                4 * static_cast<std::size_t>(f.righe) * static_cast<std::size_t>(j - 1),
                         t.valore(i, j));
    }
    return b;
}

inline void scriviFile(const std::filesystem::path& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<char> bytesArchivio(const Forma& f, const std::vector<RecordFixture>& records) {
    std::vector<char> tutti;
    for (const auto& r : records) {
        const auto b = bytesRecord(f, r);
        tutti.insert(tutti.end(), b.begin(), b.end());
    }
    return tutti;
}

// A fresh folder per test below the build's test-tmp folder.
inline std::filesystem::path cartellaTemporanea() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string nome = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : nome)
        if (c == '/') c = '_';
    const std::filesystem::path p = std::filesystem::path(SOFFIL_TEST_TMP) / nome;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

}  // namespace fixtures
