// Fan selection: the engine through its two exports, on the demo archive and
// on small archives made here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ArchiveFixture.h"
#include "Get_ini.h"
#include "Scelta_soffilatore.h"
#include "orvesta.h"

namespace {

constexpr double kRhoRif = 1.22309485549;

double poli(const double* c, int n, double x) {
    double v = 0;
    for (int k = n; k-- > 0;) v = v * x + c[k];
    return v;
}

std::string nomeDi(const FanRecord& f) { return orvesta::rtrim(std::string(f.nome, sizeof f.nome)); }

struct DemoArchive : ::testing::Test {
    void SetUp() override { orvesta::setDataFolder(SOFFIL_BIN_DIR); }
    void TearDown() override { orvesta::resetDataFolder(); }

    ArchivioRecord leggi(const std::string& serie, const std::string& nome) {
        orvesta::FanArchive a;
        EXPECT_TRUE(a.open(std::string(SOFFIL_BIN_DIR) + "/Orvesta_it/" + serie + ".DAT"));
        ArchivioRecord r{};
        for (std::int32_t k = 2; a.read(k, r); ++k)
            if (orvesta::rtrim(std::string(r.nome, sizeof r.nome)) == nome) return r;
        ADD_FAILURE() << nome;
        return r;
    }
};

// vettore_input: total pressure, ducted outlet, density given.
std::vector<double> ingresso(double portata, double pt, double rho, double temperatura = 15) {
    std::vector<double> v(13, 0.0);
    v[0] = 2;
    v[1] = 2;
    v[2] = rho;
    v[3] = temperatura;
    v[5] = portata;
    v[7] = pt;
    return v;
}

}  // namespace

TEST_F(DemoArchive, FanOnItsReferenceCurveIsSelectedAtReferenceSpeed) {
    struct Caso {
        const char* serie;
        const char* ventola;
    };
    for (const Caso c : {Caso{"CBR-S", "CBR 400 S"}, Caso{"DDM-S", "DDM 12-12 S"}, Caso{"DDM-TW", "DDM 10-10 TW"}}) {
        SCOPED_TRACE(c.ventola);
        const ArchivioRecord r = leggi(c.serie, c.ventola);
        const double n = std::trunc(r.parametri_archivio[5]);
        const double qFan = (r.portata_min + r.portata_max) / 2;
        const double x = qFan / 1000;
        double cp[7], cw[5];
        std::memcpy(cp, r.coeff_pressione, sizeof cp);
        std::memcpy(cw, r.coeff_potenza, sizeof cw);
        const double pt = 100 * poli(cp, 5, x);
        const double rho = static_cast<float>(kRhoRif);
        const double potenza = r.parametri_archivio[6] * poli(cw, 4, x) * rho / kRhoRif +
                               r.parametri_archivio[72] / 1000.0;
        const auto in = ingresso(qFan * n, pt, rho);
        std::vector<FanRecord> righe(100);
        double codice = -1;
        GET_CALCULATION_MULTIFANS(nullptr, nullptr, in.data(), fixture::Name(c.serie), nullptr, nullptr, &codice,
                                  righe.data());
        ASSERT_EQ(codice, 0);
        const FanRecord* trovata = nullptr;
        for (const FanRecord& f : righe)
            if (nomeDi(f) == c.ventola) trovata = &f;
        ASSERT_NE(trovata, nullptr);
        EXPECT_NEAR(trovata->giri, r.giri_rif, 1e-4 * r.giri_rif);
        EXPECT_NEAR(trovata->potenza, potenza, 1e-4 * potenza);
        // Unit air volume with unit power: one fan's share with one fan's power.
        const double eta = qFan * pt / (potenza * 3600000.0);
        EXPECT_NEAR(trovata->rendimento, eta, 1e-4 * eta);
        EXPECT_LT(trovata->rendimento, 1.0);
        const double v = qFan / 3600.0 / r.area_uscita;
        EXPECT_NEAR(trovata->pressione_statica, pt - rho * v * v / 2, 1e-3 * pt);
        EXPECT_FLOAT_EQ(trovata->portata, static_cast<float>(qFan * n));
        // Sorted by efficiency.
        for (std::size_t i = 1; i < righe.size() && righe[i].nome[0] != '\0'; ++i)
            EXPECT_GE(righe[i - 1].rendimento, righe[i].rendimento);
    }
}
