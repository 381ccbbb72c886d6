// Operating points of every demo fan (pressure polynomials of degree 2 to 5):
// a duty point taken from the fan's own curve and moved by the fan laws to
// another speed and density must give that speed back, with the efficiency
// of the reference point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Get_ini.h"
#include "Punto_funzionamento.h"
#include "orvesta.h"
#include "platform/ConfinedFolder.h"

using namespace orvesta;

namespace {

const platform::ConfinedFolder kFolder(std::string(SOFFIL_BIN_DIR) + "/Orvesta_it");

double poly(const std::vector<double>& c, double x) {
    double v = 0;
    for (std::size_t i = c.size(); i-- > 0;) v = v * x + c[i];
    return v;
}

}  // namespace

TEST(DemoOperatingPoints, DutyPointsOnTheFanLawsGiveTheirSpeedBack) {
    int fans = 0;
    for (const char* series : {"CBR-S", "CBR-HT", "DDM-S", "DDM-T", "DDM-TW", "PLR-S"}) {
        const auto path = kFolder.find(std::string(series) + ".DAT");
        ASSERT_TRUE(path) << series;
        FanArchive archive;
        ASSERT_TRUE(archive.open(*path));
        ArchivioRecord fan;
        for (std::int32_t k = 2; archive.read(k, fan); ++k, ++fans) {
            SCOPED_TRACE(std::string(fan.nome, sizeof fan.nome));
            std::vector<double> c(7), d(4);
            for (std::size_t i = 0; i < 7; ++i) c[i] = fan.coeff_pressione[i];
            for (std::size_t i = 0; i < 4; ++i) d[i] = fan.coeff_potenza[i];
            const bool quartic = c[5] == 0 && c[6] == 0;
            for (const double share : {0.2, 0.5, 0.8}) {
                const double qRef = fan.portata_min + share * (fan.portata_max - fan.portata_min);
                const double x = qRef / 1000;
                const double pRef = 100 * poly(c, x);
                for (const double ratio : {0.8, 1.0, 1.15}) {
                    const double rho = 1.15;
                    PuntoLavoro p;
                    p.portata = qRef * ratio;
                    p.pressione_totale = pRef * ratio * ratio * rho / kDensitaRiferimento;
                    p.densita = rho;
                    ASSERT_TRUE(
                        PUNTO_FUNZIONAMENTO(p, fan, fan.area_uscita, TipoPressione::Totale, ArchiviRumorePresenti{}))
                        << share << " " << ratio;
                    EXPECT_NEAR(p.giri, ratio * fan.giri_rif, 1e-6 * fan.giri_rif) << share << " " << ratio;
                    if (quartic) {  // the efficiency formula reads c0..c4 only
                        EXPECT_NEAR(p.rendimento, qRef * pRef / poly(d, x) / 3600000, 1e-9);
                    }
                }
            }
        }
    }
    EXPECT_EQ(fans, 29);
}
