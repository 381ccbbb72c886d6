// Every row the selection writes over a generated catalogue, byte for byte,
// against the dump kept in tests/library/data: a faster reader or a
// parallel run must not change a single bit of the results.
// SOFFIL_RISCRIVI_DUMP=1 rewrites the dump (only after a change meant to
// alter the results).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CatalogoGenerato.h"
#include "Get_ini.h"
#include "orvesta.h"

namespace {

const std::filesystem::path kDump = std::filesystem::path(SOFFIL_DUMP_DIR) / "selezione_catalogo.dump";

void esadecimale(std::ostringstream& out, const void* dati, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(dati);
    char h[3];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(h, sizeof h, "%02x", b[i]);
        out << h;
    }
    out << '\n';
}

std::vector<double> punto(bool totale, bool libera) {
    std::vector<double> v(13, 0.0);
    v[0] = totale ? 2 : 1;
    v[1] = libera ? 1 : 2;
    v[2] = totale ? 1.2230948 : 0;  // 0: from temperature and altitude
    v[3] = totale ? 15 : 40;
    v[4] = totale ? 0 : 500;
    v[5] = fixture::kCatalogoQ;
    v[6] = 0.9 * fixture::kCatalogoPt;
    v[7] = fixture::kCatalogoPt;
    return v;
}

// The rows of every series at two duty points and three single fans of each.
std::string dumpSelezione(const fixture::CatalogoGenerato& c, int nVentole) {
    std::ostringstream out;
    for (const bool totale : {true, false}) {
        const std::vector<double> in = punto(totale, !totale);
        for (const std::string& s : c.serie) {
            char nome[ORV_NAME_LEN] = {};
            std::memcpy(nome, s.data(), s.size());
            std::vector<FanRecord> righe(ORV_MAX_SELECTED);
            std::memset(righe.data(), 0, righe.size() * sizeof(FanRecord));
            double codice = -1;
            GET_CALCULATION_MULTIFANS(nullptr, nullptr, in.data(), nome, nullptr, nullptr, &codice, righe.data());
            out << s << (totale ? " total" : " static") << " code " << codice << '\n';
            for (const FanRecord& f : righe)
                if (f.nome[0] != 0) esadecimale(out, &f, sizeof f);
            for (const int i : {1, 7, nVentole}) {
                const std::string ventola = s + " " + std::to_string(i);
                char nomeV[ORV_NAME_LEN] = {};
                std::memcpy(nomeV, ventola.data(), ventola.size());
                std::vector<double> uscita(ORV_OUTPUT_VECTOR, 0.0);
                GET_CALCULATION_FANALONE(nullptr, nullptr, in.data(), nomeV, nullptr, nullptr, uscita.data());
                out << ventola << ' ';
                esadecimale(out, uscita.data(), uscita.size() * sizeof(double));
            }
        }
    }
    return out.str();
}

}  // namespace

TEST(SelezioneIdentica, EveryRowOfTheWholeCatalogueMatchesTheKeptDump) {
    constexpr int kVentole = 20;
    std::filesystem::create_directories(SOFFIL_TEST_TMP);
    const fixture::CatalogoGenerato catalogo(14, kVentole, SOFFIL_TEST_TMP, true);
    orvesta::setDataFolder(catalogo.cartella.string());
    const std::string dump = dumpSelezione(catalogo, kVentole);
    orvesta::resetDataFolder();

    if (const char* r = std::getenv("SOFFIL_RISCRIVI_DUMP"); r && std::string(r) == "1") {
        std::ofstream(kDump, std::ios::binary) << dump;
        GTEST_SKIP() << "dump rewritten: " << kDump;
    }
    std::ifstream in(kDump, std::ios::binary);
    ASSERT_TRUE(in) << kDump;
    std::stringstream atteso;
    atteso << in.rdbuf();
    // Line by line, so a failure names the first row that differs.
    std::istringstream a(atteso.str()), b(dump);
    std::string la, lb;
    int riga = 0;
    while (true) {
        const bool fa = static_cast<bool>(std::getline(a, la));
        const bool fb = static_cast<bool>(std::getline(b, lb));
        ++riga;
        if (!fa && !fb) break;
        ASSERT_EQ(la, lb) << "line " << riga;
    }
}
