// Operating points of every demo fan (pressure polynomials of degree 2 to 5):
// a duty point taken from the fan's own curve and moved by the fan laws to
// another speed and density must give that speed back, with the efficiency
// of the reference point; and the performance curve drawn through it must
// pass through its values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Get_ini.h"
#include "Punto_funzionamento.h"
#include "Scelta_soffilatore.h"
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

const char* const kSeries[] = {"CBR-S", "CBR-HT", "DDM-S", "DDM-T", "DDM-TW", "PLR-S"};

// Every fan record of every demo series' archive, in turn; the number of fans.
template <typename Prova>
int perOgniVentola(Prova prova) {
    int fans = 0;
    for (const char* series : kSeries) {
        const auto path = kFolder.find(std::string(series) + ".DAT");
        EXPECT_TRUE(path) << series;
        if (!path) continue;
        FanArchive archive;
        EXPECT_TRUE(archive.open(*path)) << series;
        ArchivioRecord fan;
        for (std::int32_t k = 2; archive.read(k, fan); ++k, ++fans) prova(fan);
    }
    return fans;
}

}  // namespace

TEST(DemoOperatingPoints, DutyPointsOnTheFanLawsGiveTheirSpeedBack) {
    const int fans = perOgniVentola([](const ArchivioRecord& fan) {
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
    });
    EXPECT_EQ(fans, 29);
}

// The performance curve holds the duty point's row, copied from the
// selection, among rows that the curve computes at the fan's speed and
// density. A duty point taken at one of the curve's own air volumes (a grid
// point moved by the fan laws) therefore has beside it a row at the same air
// volume, which must read the same: pressures, power, efficiency and the
// sound of the side asked for. Every demo fan, at three speeds and five grid
// points, free outlet and ducted, static pressure with the density from
// temperature and altitude and total pressure with the density given, each
// side asked for. The plug fans' archive gives their free outlet the ducted
// outlet's area, so the outlet velocity cannot tell the two apart, while
// their noise tables differ by installation.
TEST(DemoOperatingPoints, CurveThroughTheDutyPointReadsItsValues) {
    setDataFolder(SOFFIL_BIN_DIR);
    const int fans = perOgniVentola([](const ArchivioRecord& fan) {
        const std::string name = rtrim(std::string(fan.nome, sizeof fan.nome));
        SCOPED_TRACE(name);
        std::vector<double> c(7), c04(5);
        for (std::size_t i = 0; i < 7; ++i) c[i] = fan.coeff_pressione[i];
        for (std::size_t i = 0; i < 5; ++i) c04[i] = fan.coeff_pressione[i];
        const float* par = fan.parametri_archivio;
        const double units = std::trunc(static_cast<double>(par[5]));
        const double nMin = std::max<double>(par[4], fan.giri_min), nMax = std::min<double>(par[1], fan.giri_max);
        const double step = (fan.portata_max - fan.portata_min) / 18;
        int compared = 0, sounds = 0;
        for (const double speedShare : {0.1, 0.5, 0.9}) {
            const double n = nMin * std::pow(nMax / nMin, speedShare), rn = n / fan.giri_rif;
            for (const int point : {1, 5, 9, 13, 17}) {
                const double q = fan.portata_min + point * step;
                // The curve reads the pressure polynomial up to x^4, as the
                // operating point's efficiency does; the operating point
                // itself lies on the whole polynomial (DDM-T has an x^5 term).
                const double scale = poly(c04, q / 1000) / poly(c, q / 1000);
                for (const bool free : {true, false}) {
                    for (const bool total : {true, false}) {
                        PuntoRichiesto duty;
                        duty.uscita_libera = free;
                        duty.temperatura = 20;
                        duty.densita = total ? 1.2f : 0.f;
                        const double rho = total ? static_cast<double>(1.2f) : densitaAria(20, 0);
                        const double pt = 100 * poly(c, q / 1000) * rn * rn * rho / kDensitaRiferimento;
                        const double area = free ? fan.area_uscita / std::sqrt(static_cast<double>(par[9]))
                                                 : fan.area_uscita;
                        const double v = q * rn / (area * 3600);
                        duty.portata = static_cast<float>(units * q * rn);
                        duty.pressione = static_cast<float>(total ? pt : pt - rho * v * v / 2);
                        duty.pressione_totale = total;
                        std::string designation = name;
                        designation.resize(15, ' ');
                        FanRecord rows[31] = {};
                        if (SCELTA_SOFFILATORE(designation, duty, rows, 31) != 0) continue;  // out of limits
                        const float loss = par[72] / 1000.f * rows[0].giri / static_cast<float>(fan.giri_rif);
                        for (const std::int16_t side : {0, -1, -2}) {
                            SCOPED_TRACE(testing::Message() << "n " << n << " point " << point << (free ? " free" : " ducted")
                                                            << (total ? " total" : " static") << " side " << side);
                            PuntoCurva rowsOfCurve[20] = {};
                            std::int16_t row = side;
                            GET_PCURVES(&rows[0], rowsOfCurve, &row);
                            ASSERT_GE(row, 1);
                            ASSERT_LE(row, 20);
                            const PuntoCurva d = rowsOfCurve[row - 1];
                            // The grid row at the duty point's air volume: just before or after it.
                            const PuntoCurva before = rowsOfCurve[std::max(int{row} - 2, 0)];
                            const PuntoCurva after = rowsOfCurve[std::min(int{row}, 19)];
                            const PuntoCurva g = std::abs(before.portata - d.portata) < std::abs(after.portata - d.portata)
                                                     ? before
                                                     : after;
                            ASSERT_NEAR(g.portata, d.portata, 1e-5 * d.portata);
                            EXPECT_NEAR(g.pressione_dinamica, d.pressione_dinamica, 1e-4 * d.pressione_dinamica);
                            EXPECT_NEAR(g.pressione_totale, scale * d.pressione_totale, 1e-4 * d.pressione_totale);
                            EXPECT_NEAR(g.pressione_statica, scale * d.pressione_totale - d.pressione_dinamica,
                                        1e-4 * d.pressione_totale);
                            EXPECT_NEAR(g.potenza - loss, scale * (d.potenza - loss), 1e-4 * d.potenza);
                            if (scale == 1) {
                                EXPECT_NEAR(g.rendimento, d.rendimento, 1e-3);
                            }
                            if (d.rumore > 0) {
                                EXPECT_NEAR(g.rumore, d.rumore, 0.01);
                                ++sounds;
                            }
                            ++compared;
                        }
                    }
                }
            }
        }
        // Most duty points are within the fan's limits and its noise tables.
        EXPECT_GE(compared, 90);
        EXPECT_GE(sounds, compared * 3 / 4);
    });
    EXPECT_EQ(fans, 29);
    resetDataFolder();
}
