// Belt-drive design: the sizing search and the check of a given drive.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "BeltFixture.h"
#include "S_cingh.h"

using namespace orvesta::cinghie;

namespace {

using Array = std::array<SoluzioneCinghia, ORV_MAX_BELT_SOLUTIONS>;

// Fan TB 400 (C = 12 kN, p = 3, 40 mm shaft) at 1000 rpm and 5.5 kW on a
// 4-pole 50 Hz motor from the table.
DatiTrasmissione fanDrive(const char* section, int ic = 2) {
    DatiTrasmissione d;
    d.albero_ventola = 40;
    d.carico_base_ventola = 12000.0f;
    d.esponente_ventola = 3.0f;
    d.giri_ventola = 1000.0f;
    d.potenza_ventola = 5.5f;
    d.frequenza = 50.0f;
    d.poli = 4;
    d.modo_calcolo = ic;
    d.sezione = section;
    return d;
}

DatiTrasmissione checkDrive(int motorPulley, int fanPulley, int grooves, int wantedCentre = 0) {
    DatiTrasmissione d = fanDrive("SPA", 3);
    d.puleggia_motore = motorPulley;
    d.puleggia_ventola = fanPulley;
    d.n_gole = grooves;
    d.interasse = wantedCentre;
    return d;
}

std::vector<SoluzioneCinghia> design(DatiTrasmissione d, std::int16_t* status = nullptr) {
    Array out{};
    const std::int16_t n = TRASMISSIONE(d, out);
    if (status) *status = n;
    return {out.begin(), out.begin() + std::max<int>(n, 0)};
}

DatiCinghia section(int index) {
    DatiCinghia dati;
    EXPECT_TRUE(caricaSezione(demo::beltSections()[static_cast<std::size_t>(index)], dati));
    return dati;
}

bool isStandardLength(const DatiCinghia& dati, int length) {
    const auto end = dati.lunghezze_std.begin() + dati.n_lunghezze;
    return std::find(dati.lunghezze_std.begin(), end, length) != end;
}

class BeltDesign : public testing::Test {
protected:
    void SetUp() override { belt_test::makeDataFolder("design", demo::beltSections()); }
};

// Every drive found keeps every limit, recomputed here from its own fields.
TEST_F(BeltDesign, SizingFindsDrivesWithinTheLimits) {
    const DatiCinghia spa = section(1);
    std::int16_t status = 0;
    const auto drives = design(fanDrive("SPA"), &status);
    ASSERT_GE(drives.size(), 5u);
    EXPECT_EQ(status, static_cast<int>(drives.size()));

    // The table motor: the first 4-pole 50 Hz motor of at least 5.5 kW.
    const double motorC = std::floor(1660.0 * std::cbrt(60.0 * 1430.0 * 20000.0 / 1e6));
    std::set<int> smallPulleys;
    int lastBelts = 0;
    int lastSmall = 0;
    for (const SoluzioneCinghia& s : drives) {
        SCOPED_TRACE(testing::Message() << s.n_cinghie << " x " << s.diametro_puleggia_motore << "/"
                                        << s.diametro_puleggia_ventola);
        EXPECT_EQ(s.poli, 4);
        EXPECT_EQ(s.giri_motore, 1430);
        EXPECT_FLOAT_EQ(s.potenza_nominale_motore, 5.5f);
        EXPECT_FLOAT_EQ(s.potenza_progetto, 1.3f * 5.5f);
        EXPECT_FLOAT_EQ(s.potenza_richiesta, 5.5f);
        EXPECT_FLOAT_EQ(s.giri_richiesti, 1000.0f);
        EXPECT_EQ(s.albero_motore, 38);
        EXPECT_EQ(s.albero_ventola, 40);
        // Motor pulley small (the fan runs below the synchronous speed).
        const int d = s.diametro_puleggia_motore;
        const int D = s.diametro_puleggia_ventola;
        EXPECT_LE(d, D);
        EXPECT_NEAR(s.giri_ventola, 1430.0 * d / D, 0.51);
        EXPECT_LE(std::abs(s.giri_ventola - 1000), 50);
        const double v = M_PI * d * 1430 / 60000.0;
        EXPECT_NEAR(s.velocita_cinghia, v, 1e-4);
        EXPECT_LE(s.velocita_cinghia, 40.0f);
        EXPECT_GE(s.potenza_trasmissibile, s.potenza_progetto);
        // Geometry: a standard belt of that length spans that centre distance.
        EXPECT_TRUE(isStandardLength(spa, s.lunghezza_cinghia));
        const double length = 2.0 * s.interasse + M_PI * (D + d) / 2.0 + double(D - d) * (D - d) / (4.0 * s.interasse);
        EXPECT_NEAR(length, s.lunghezza_cinghia, 8.0);
        EXPECT_EQ(s.arco_contatto, static_cast<int>(M_PI - 2.0 * std::asin((D - d) / (2.0 * s.interasse))));
        // Fan bearing: the running load within the load for 40000 h, and its life.
        const double load = s.carico_albero * 1000.0;  // N
        const double admissible = 12000.0 * std::cbrt(1e6 / (60.0 * s.giri_ventola * 40000.0));
        EXPECT_LE(load, admissible);
        EXPECT_NEAR(s.durata_cuscinetto_ventola, std::pow(12000.0 / load, 3) * 1e6 / (60.0 * s.giri_ventola),
                    s.durata_cuscinetto_ventola * 1e-4);
        EXPECT_GE(s.durata_cuscinetto_ventola, 40000.0f * 0.999f);
        // Motor bearing, rated 20000 h at 1430 rpm under 1660 N.
        EXPECT_NEAR(s.durata_cuscinetto_motore, std::pow(motorC / load, 3) * 1e6 / (60.0 * 1430),
                    s.durata_cuscinetto_motore * 1e-4);
        EXPECT_EQ(s.carico_radiale_motore, 1660.0f);
        EXPECT_EQ(s.durata_richiesta_motore, 20000.0f);
        EXPECT_EQ(s.esponente_cuscinetto_motore, 3.0f);
        EXPECT_EQ(s.forza_prova, 50.0f);
        EXPECT_GT(s.freccia, 0.0f);
        EXPECT_GT(s.tensione_cinghia, 0.0f);
        EXPECT_EQ(s.bussola_ventola, CODICE_BUSSOLA(D, s.n_cinghie, 40, "SPA"));
        EXPECT_EQ(s.bussola_motore, CODICE_BUSSOLA(d, s.n_cinghie, 38, "SPA"));
        // Ordered by belt count, then small diameter; each small pulley once.
        EXPECT_TRUE(s.n_cinghie > lastBelts || (s.n_cinghie == lastBelts && d > lastSmall));
        EXPECT_TRUE(smallPulleys.insert(d).second);
        lastBelts = s.n_cinghie;
        lastSmall = d;
    }
}

TEST_F(BeltDesign, BushesRequiredOnlyWithIc1) {
    const auto withBushes = design(fanDrive("SPA", 1));
    const auto any = design(fanDrive("SPA", 2));
    ASSERT_FALSE(withBushes.empty());
    for (const auto& s : withBushes) {
        EXPECT_NE(s.bussola_ventola, 0);
        EXPECT_NE(s.bussola_motore, 0);
    }
    EXPECT_TRUE(std::any_of(any.begin(), any.end(),
                            [](const SoluzioneCinghia& s) { return s.bussola_ventola == 0 || s.bussola_motore == 0; }));
}

TEST_F(BeltDesign, BeltCountRange) {
    struct Case {
        const char* section;
        std::int16_t z1, z2;
        int low, high;
    };
    const Case cases[] = {
        {"SPA", 0, 0, 1, 10}, {"SPA", 4, 2, 2, 4}, {"SPA", 3, 3, 3, 3}, {"SPB", 12, 15, 10, 10}, {"SPA", 0, 5, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.section << " " << c.z1 << "," << c.z2);
        DatiTrasmissione d = fanDrive(c.section);
        d.cinghie_1 = c.z1;
        d.cinghie_2 = c.z2;
        Array out{};
        const int n = TRASMISSIONE(d, out);
        ASSERT_GT(n, 0);
        EXPECT_EQ(d.cinghie_1, 0);
        EXPECT_EQ(d.cinghie_2, 0);
        for (int i = 0; i < n; ++i) {
            EXPECT_GE(out[static_cast<std::size_t>(i)].n_cinghie, c.low);
            EXPECT_LE(out[static_cast<std::size_t>(i)].n_cinghie, c.high);
        }
    }
}

TEST_F(BeltDesign, MotorChoice) {
    struct Case {
        float fanSpeed, fanPower, frequency;
        int poles;
        int motorSpeed;
        float motorPower;
        int shaft;
    };
    const Case cases[] = {
        {1000.0f, 5.5f, 50.0f, 4, 1430, 5.5f, 38},      {1000.0f, 5.0f, 59.9f, 4, 1430, 5.5f, 38},
        {1200.0f, 5.5f, 60.0f, 4, 1735, 6.4f, 38},      {600.0f, 3.0f, 50.0f, 8, 700, 3.0f, 38},
        {900.0f, 1000.0f, 50.0f, 4, 1486, 355.0f, 100},  // above every motor: the largest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fanSpeed << " rpm " << c.fanPower << " kW " << c.frequency << " Hz");
        DatiTrasmissione d = fanDrive("SPB");
        d.giri_ventola = c.fanSpeed;
        d.potenza_ventola = c.fanPower;
        d.frequenza = c.frequency;
        d.poli = c.poles;
        d.carico_base_ventola = 1e6f;  // no bearing limit here
        d.delta_giri = 100.0f;
        Array out{};
        const int n = TRASMISSIONE(d, out);
        EXPECT_FLOAT_EQ(d.potenza_motore, c.motorPower);
        EXPECT_EQ(d.albero_motore, c.shaft);
        if (c.fanPower < 100.0f) {
            ASSERT_GT(n, 0);
            EXPECT_EQ(out[0].giri_motore, c.motorSpeed);
        }
    }
}

// A fan faster than the motor's synchronous speed carries the small pulley.
TEST_F(BeltDesign, SmallPulleyOnTheFan) {
    DatiTrasmissione d = fanDrive("SPA");
    d.giri_ventola = 2000.0f;
    const auto drives = design(d);
    ASSERT_FALSE(drives.empty());
    for (const auto& s : drives) {
        EXPECT_GT(s.diametro_puleggia_motore, s.diametro_puleggia_ventola);
        const double ratio = double(s.diametro_puleggia_motore) / s.diametro_puleggia_ventola;
        EXPECT_NEAR(s.giri_ventola, std::floor(1430 * ratio), 1.0);
        EXPECT_NEAR(s.velocita_cinghia, M_PI * s.diametro_puleggia_ventola * s.giri_ventola / 60000.0, 1e-3);
    }
}

// 30 small pulleys that all pass fill the 30 places and no more.
TEST_F(BeltDesign, AtMostThirtyDrives) {
    auto sections = demo::beltSections();
    CinghieRecord& spz = sections[0];
    spz.n_diametri_piccoli = spz.n_pulegge;
    for (int i = 0; i < spz.n_pulegge; ++i) {
        spz.diametri_piccoli[i] = spz.catalogo_pulegge[i][0];
        spz.giri_max_diametro[i] = 10000;
    }
    spz.limiti_cinghia[0] = 100;
    ASSERT_EQ(spz.n_diametri_piccoli, 30);
    belt_test::makeDataFolder("thirty", sections);
    DatiTrasmissione d = fanDrive("SPZ");
    d.giri_ventola = 1430.0f;  // ratio 1: every small pulley has its pair
    d.potenza_ventola = 0.3f;
    d.carico_base_ventola = 1e6f;
    std::int16_t status = 0;
    const auto drives = design(d, &status);
    EXPECT_EQ(status, 30);
    EXPECT_EQ(drives.size(), 30u);
}

TEST_F(BeltDesign, InputFailures) {
    const std::vector<std::pair<std::function<void(DatiTrasmissione&)>, int>> cases = {
        {[](DatiTrasmissione& d) { d.sezione = "SPX"; }, -2},
        {[](DatiTrasmissione& d) { d.poli = 5; }, -3},
        {[](DatiTrasmissione& d) { d.potenza_motore = 7.5f; }, -4},
        {[](DatiTrasmissione& d) { d.potenza_motore = 7.5f, d.giri_motore = 0.5f, d.frequenza = 50.0f; }, -4},
        {[](DatiTrasmissione& d) { d.potenza_motore = 7.5f, d.giri_motore = 1450.0f, d.frequenza = 0.0f; }, -4},
        {[](DatiTrasmissione& d) { d.modo_calcolo = 3, d.puleggia_motore = 0, d.puleggia_ventola = 200, d.n_gole = 2; },
         -5},
        {[](DatiTrasmissione& d) {
             d.modo_calcolo = 3, d.puleggia_motore = 140, d.puleggia_ventola = 200, d.n_gole = 0;
         },
         -5},
        {[](DatiTrasmissione& d) { d.modo_calcolo = 4; }, -6},
        {[](DatiTrasmissione& d) { d.giri_ventola = 0.0f; }, -7},
        {[](DatiTrasmissione& d) { d.giri_ventola = -1000.0f; }, -7},
        {[](DatiTrasmissione& d) { d.giri_ventola = NAN; }, -7},
        {[](DatiTrasmissione& d) { d.giri_ventola = 100000.0f; }, 0},
    };
    int row = 0;
    for (const auto& [change, expected] : cases) {
        DatiTrasmissione d = fanDrive("SPA");
        change(d);
        Array out{};
        EXPECT_EQ(TRASMISSIONE(d, out), expected) << "case " << row++;
        EXPECT_EQ(out[0].n_cinghie, 0);
    }
    // A wanted bearing life of 0 becomes 40000 h.
    DatiTrasmissione d = fanDrive("SPA");
    Array out{};
    TRASMISSIONE(d, out);
    EXPECT_EQ(d.durata_cuscinetto, 40000);
}

TEST_F(BeltDesign, BeltArchiveFailures) {
    std::int16_t status = 0;
    belt_test::makeDataFolder("no-archive", {}, false);
    design(fanDrive("SPA"), &status);
    EXPECT_EQ(status, -1);
    // A damaged section is no section; the sound ones still work.
    auto sections = demo::beltSections();
    sections[1].n_lunghezze = 81;
    belt_test::makeDataFolder("damaged", sections);
    design(fanDrive("SPA"), &status);
    EXPECT_EQ(status, -1);
    design(fanDrive("SPB"), &status);
    EXPECT_GT(status, 0);
    // The small pulley turns slower than the belt catalogue covers.
    sections = demo::beltSections();
    sections[1].giri_min_cinghia = 1500;
    belt_test::makeDataFolder("slow", sections);
    for (int ic : {1, 2}) {
        design(fanDrive("SPA", ic), &status);
        EXPECT_EQ(status, -10) << ic;
    }
}

// A pulley list whose diameters round to nothing gives no drive ratio: those
// pulleys are skipped, never divided by.
TEST_F(BeltDesign, PulleysWithoutDiameterAreSkipped) {
    auto sections = demo::beltSections();
    CinghieRecord& spa = sections[1];
    for (int i = 0; i < spa.n_pulegge; ++i) spa.catalogo_pulegge[i][0] = 0;
    belt_test::makeDataFolder("no-diameters", sections);
    std::int16_t status = -99;
    const auto drives = design(fanDrive("SPA"), &status);
    EXPECT_GE(status, 0);
    for (const auto& drive : drives) EXPECT_GT(drive.diametro_puleggia_ventola, 0);
}

// A wanted centre distance too short for a pulley pair skips that pair while
// sizing: no drive with undefined values or overlapping pulleys.
TEST_F(BeltDesign, SizingSkipsImpossibleGeometry) {
    DatiTrasmissione d = fanDrive("SPA");
    d.interasse = 60;
    d.carico_base_ventola = 1e6f;
    const auto drives = design(d);
    EXPECT_GT(drives.size(), 3u);
    for (const auto& s : drives) {
        EXPECT_TRUE(std::isfinite(s.fattore_cg) && std::isfinite(s.carico_albero) && std::isfinite(s.freccia));
        EXPECT_GT(2 * s.interasse, s.diametro_puleggia_motore + s.diametro_puleggia_ventola);
    }
}

TEST_F(BeltDesign, CheckingAGivenDrive) {
    struct Case {
        const char* what;
        int motorPulley, fanPulley, grooves, wantedCentre;
        int status;
        double actual, limit;  // in the belt counts after a failure
    };
    const Case cases[] = {
        {"passes", 140, 200, 2, 0, 1, 0, 0},
        {"small pulley not standard", 141, 200, 2, 0, -100, 141, 0},
        {"large pulley not in the catalogue", 140, 205, 2, 0, -200, 205, 0},
        {"one belt too weak", 140, 200, 1, 0, -300, 4.1, 7.15},
        // Length 950 for C0 200: centre distance 203 < 0.7 x 340 = 238.
        {"centre distance too short", 140, 200, 2, 200, -500, 203, 238},
        // No centre distance at all for 200/630 on the belt of 1900 mm.
        {"no geometry", 200, 630, 2, 150, -500, 0, 581},
        // Length 2500 for C0 1000: centre distance 981 >= 2 x 340.
        {"centre distance too long", 140, 200, 2, 1000, -600, 981, 680},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DatiTrasmissione d = checkDrive(c.motorPulley, c.fanPulley, c.grooves, c.wantedCentre);
        d.cinghie_1 = 7;
        d.cinghie_2 = 9;
        Array out{};
        std::memset(out.data(), 0x5A, sizeof out);
        const SoluzioneCinghia untouched = out[0];
        EXPECT_EQ(TRASMISSIONE(d, out), c.status);
        if (c.status > 0) {
            EXPECT_EQ(d.cinghie_1, 0);
            continue;
        }
        EXPECT_NEAR(d.cinghie_1, c.actual, 1.0);
        EXPECT_NEAR(d.cinghie_2, c.limit, 1.0);
        EXPECT_EQ(std::memcmp(&out[0], &untouched, sizeof untouched), 0);
    }
}

TEST_F(BeltDesign, CheckedDriveFields) {
    DatiTrasmissione d = checkDrive(140, 200, 2);
    Array out{};
    std::memset(out.data(), 0x5A, sizeof out);
    const SoluzioneCinghia before = out[0];
    ASSERT_EQ(TRASMISSIONE(d, out), 1);
    const SoluzioneCinghia& s = out[0];
    EXPECT_EQ(s.poli, 4);
    EXPECT_EQ(s.giri_motore, 1430);
    EXPECT_EQ(s.n_cinghie, 2);
    EXPECT_EQ(s.diametro_puleggia_motore, 140);
    EXPECT_EQ(s.diametro_puleggia_ventola, 200);
    EXPECT_NEAR(s.giri_ventola, 1430.0 * 140 / 200, 1.0);
    EXPECT_NEAR(s.velocita_cinghia, M_PI * 140 * 1430 / 60000.0, 1e-4);
    EXPECT_GE(s.potenza_trasmissibile, s.potenza_progetto);
    const double load = s.carico_albero * 1000.0;
    EXPECT_NEAR(s.durata_cuscinetto_ventola, std::pow(12000.0 / load, 3) * 1e6 / (60.0 * s.giri_ventola),
                s.durata_cuscinetto_ventola * 1e-4);
    // Fields 20 to 31 are not the check's.
    EXPECT_EQ(std::memcmp(&s.bussola_ventola, &before.bussola_ventola,
                          sizeof s - offsetof(SoluzioneCinghia, bussola_ventola)),
              0);
    out.fill(SoluzioneCinghia{});

    // Equal pulleys: the motor pulley is the small one, the fan runs at motor speed.
    DatiTrasmissione equal = checkDrive(140, 140, 3);
    ASSERT_EQ(TRASMISSIONE(equal, out), 1);
    EXPECT_EQ(out[0].giri_ventola, 1430);

    // A fan pulley smaller than the motor pulley turns faster than the motor.
    DatiTrasmissione faster = checkDrive(200, 140, 2);
    ASSERT_EQ(TRASMISSIONE(faster, out), 1);
    EXPECT_NEAR(out[0].giri_ventola, 1430.0 * 200 / 140, 1.0);
}

// Belt speed above the limit, after the power check: a 2-pole motor driving
// the fan pulley of 250 mm at 3654 rpm gives 47.8 m/s.
TEST_F(BeltDesign, CheckingBeltSpeed) {
    DatiTrasmissione d = checkDrive(315, 250, 2);
    d.poli = 2;
    d.giri_ventola = 3650.0f;
    Array out{};
    EXPECT_EQ(TRASMISSIONE(d, out), -400);
    EXPECT_EQ(d.cinghie_1, 47);
    EXPECT_EQ(d.cinghie_2, 40);
}

}  // namespace
