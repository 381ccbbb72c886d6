// Belt-drive ratings: geometry, power per belt, tensions and loads,
// deflection and bearing life, checked against the textbook relations.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "S_cingh.h"

using namespace orvesta::cinghie;

namespace {

// Belt data with the given standard lengths and simple factor coefficients.
DatiCinghia beltData(const std::vector<int>& lengths, int wantedCentre = 0) {
    DatiCinghia d;
    d.sezione = Sezione::SPA;
    d.sezione_cinghia = "SPA ";
    d.n_lunghezze = static_cast<int>(lengths.size());
    for (std::size_t i = 0; i < lengths.size(); ++i) d.lunghezze_std[i] = lengths[i];
    d.coeff_CG = {1.76f, 0.444f};
    d.coeff_CL = {0.85f, 0.17f};
    d.interasse_richiesto = wantedCentre;
    return d;
}

// Open-belt length of a drive with centre distance C.
double beltLength(double C, double d, double D) {
    return 2.0 * C + M_PI * (D + d) / 2.0 + (D - d) * (D - d) / (4.0 * C);
}

TEST(BeltGeometry, LengthCentreDistanceAndArc) {
    struct Case {
        int d;
        float ratio;
        int wantedCentre;
        std::vector<int> lengths;
        int length;  // the standard length chosen
    };
    const Case cases[] = {
        // C0 250, theoretical length 981: 1000 is nearer than 950.
        {100, 2.0f, 0, {950, 1000}, 1000},
        // C0 200, theoretical length 714, halfway: the longer one.
        {100, 1.0f, 0, {700, 728}, 728},
        // Above the last and below the first standard length.
        {100, 1.0f, 0, {500, 600}, 600},
        {100, 1.0f, 0, {900, 1000}, 900},
        // A wanted centre distance of 500 gives the theoretical length 1476.
        {100, 2.0f, 500, {1400, 1500}, 1500},
        // From ratio 3 on C0 = d i: 350 and the length 1451.1 for ratio 3.5
        // (C0 = d (i + 1) / 2 + d would give 1404.6).
        {100, 3.0f, 0, {1200, 1262, 1400}, 1262},
        {100, 3.5f, 0, {1400, 1450, 1500}, 1450},
        // C0 368, theoretical length 1395.4.
        {160, 1.6f, 0, {800, 900, 1000, 1120, 1250, 1400}, 1400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << " mm, ratio " << c.ratio);
        const DatiCinghia dati = beltData(c.lengths, c.wantedCentre);
        Geometria g;
        ASSERT_TRUE(DIMENS_CINGHIA(dati, c.d, c.ratio, g));
        EXPECT_EQ(g.lunghezza, c.length);
        const double d = c.d;
        const double D = c.d * static_cast<double>(c.ratio);
        // Centre distance of that length, solved from the belt-length relation;
        // the drive's value is worked out in whole millimetres, rounded down.
        const double b = c.length - M_PI * (D + d) / 2.0;
        const double centre = (b + std::sqrt(b * b - 2.0 * (D - d) * (D - d))) / 4.0;
        EXPECT_LE(g.interasse, centre);
        EXPECT_GE(g.interasse, centre - 3.0);
        EXPECT_NEAR(beltLength(g.interasse, d, D), c.length, 5.0);
        // Arc of contact on the small pulley for that centre distance.
        const double arc = M_PI - 2.0 * std::asin((D - d) / (2.0 * g.interasse));
        EXPECT_NEAR(g.arco, arc, 1e-4);
        EXPECT_NEAR(g.cl, 0.17 * std::log(c.length / 1000.0) + 0.85, 1e-5);
        EXPECT_NEAR(g.cg, 0.444 * std::log(arc * 180.0 / M_PI / 1000.0) + 1.76, 1e-4);
    }
}

// A standard length too short for the pulleys has no real centre distance or
// arc of contact: the geometry fails instead of giving NaN.
TEST(BeltGeometry, TooShortForThePulleys) {
    Geometria g;
    // d 200, D 600, L 1300: no real root.
    EXPECT_FALSE(DIMENS_CINGHIA(beltData({1300}), 200, 3.0f, g));
    // L 1826: a centre distance of 154 mm, less than (D - d) / 2.
    EXPECT_FALSE(DIMENS_CINGHIA(beltData({1826}), 200, 3.0f, g));
    // Ratio 1 on a belt shorter than the pulley's circumference.
    EXPECT_FALSE(DIMENS_CINGHIA(beltData({600}), 200, 1.0f, g));
    EXPECT_TRUE(DIMENS_CINGHIA(beltData({2000}), 200, 3.0f, g));
}

TEST(BeltRatings, PowerPerBelt) {
    DatiCinghia dati = beltData({1000});
    dati.n_coeff = 1;
    dati.grado_potenza = 0;
    dati.coeff_potenza_cinghia[0] = 1.25f;
    EXPECT_FLOAT_EQ(WB(dati, 2900, 250.0f), 1.25f);

    dati.n_coeff = 9;
    dati.grado_potenza = 2;
    for (std::size_t k = 0; k < 9; ++k) dati.coeff_potenza_cinghia[k] = static_cast<float>(k + 1) * 0.1f;
    double expected = 0.0;
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j) expected += (i * 3 + j + 1) * 0.1 * std::pow(2.0, i) * std::pow(1.5, j);
    EXPECT_NEAR(WB(dati, 2000, 150.0f), expected, 1e-4);

    // Additional power by speed-ratio band: n * factor + addend.
    dati.n_fasce = 3;
    dati.fasce_rapporto[0] = {1.0f, 0.01f, 1e-4f};
    dati.fasce_rapporto[1] = {1.5f, 0.02f, 2e-4f};
    dati.fasce_rapporto[2] = {2.0f, 0.03f, 3e-4f};
    const std::pair<float, float> bands[] = {{1.0f, 1000 * 1e-4f + 0.01f},
                                             {1.49f, 1000 * 1e-4f + 0.01f},
                                             {1.5f, 1000 * 2e-4f + 0.02f},
                                             {2.5f, 1000 * 3e-4f + 0.03f},
                                             {0.5f, 1000 * 3e-4f + 0.03f}};
    for (const auto& [ratio, power] : bands) EXPECT_NEAR(WD(dati, 1000, ratio), power, 1e-6) << ratio;
}

TEST(BeltRatings, TensionShaftLoadAndDeflection) {
    DatiCinghia dati = beltData({2000});
    const float v = 15.0f, pd = 9.75f, cg = 0.95f;
    const int z = 3;
    const double pull = pd / v;  // kN
    const double tight = 1.02 * pull / cg;
    const double slack = tight - pull;  // effective pull = tight - slack
    for (const double arc : {M_PI, 2.0 * M_PI / 3.0, 2.6}) {
        SCOPED_TRACE(arc);
        const Spinta s = SPINTA_TRASM(dati, v, pd, static_cast<float>(arc), cg, z);
        // Static tension per belt: 500 (2.02 - CG) P / (CG z v) + m v^2, in N.
        const double tension = (500.0 * (2.02 - cg) * pd / (cg * z * v) + 0.12 * v * v) / 1000.0;
        EXPECT_NEAR(s.tensione, tension, 1e-5);
        EXPECT_NEAR(s.carico_statico, 2.0 * z * tension * std::sin(arc / 2.0), 1e-5);
        // Running load: the vector sum of the two strand pulls, which leave the
        // pulley at angles +-(pi - arc) / 2 to the line of centres.
        const double half = (M_PI - arc) / 2.0;
        const double fx = tight * std::cos(half) + slack * std::cos(half);
        const double fy = tight * std::sin(half) - slack * std::sin(half);
        EXPECT_NEAR(s.carico, 1.4 * std::hypot(fx, fy), 1e-5);
    }

    // Deflection: span length times the section's quartic of the tension in N.
    Geometria g;
    ASSERT_TRUE(DIMENS_CINGHIA(dati, 200, 2.0f, g));
    const float tension = 0.3f;
    float force = 0.0f;
    const float deflection = IMPRONTA(dati, tension, g.interasse, g.arco, force);
    const double t = 300.0;
    const double y = 5.15613 - 0.00855437 * t + 6.9042e-06 * t * t - 2.49107e-09 * t * t * t;
    const double span = std::sqrt(double(g.interasse) * g.interasse - 100.0 * 100.0);  // (D - d) / 2 = 100
    EXPECT_EQ(force, 50.0f);
    EXPECT_NEAR(deflection, span * y / 100.0, 1e-3);
}

TEST(BeltRatings, BearingLife) {
    // L10h = (C / P)^p * 10^6 / (60 n).
    struct Case {
        float C, p, n, loadKN;
        double hours;
    };
    const Case cases[] = {
        {12000.0f, 3.0f, 1000.0f, 1.2f, 1000.0 * 1.0e6 / 60000.0},
        {30000.0f, 10.0f / 3.0f, 1500.0f, 3.0f, std::pow(10.0, 10.0 / 3.0) * 1.0e6 / 90000.0},
        {41000.0f, 3.0f, 2900.0f, 0.5f, std::pow(82.0, 3.0) * 1.0e6 / (60.0 * 2900.0)},
    };
    for (const Case& c : cases) {
        DatiCinghia dati;
        dati.cuscinetto_ventola = {c.C, c.p};
        EXPECT_NEAR(DURATA_CUSCINETTO(dati, c.n, c.loadKN), c.hours, c.hours * 1e-5);
        // The admissible load for a life is the load that gives that life.
        EXPECT_NEAR(CARICO_CUSCINETTO(dati, c.n, static_cast<float>(c.hours)), c.loadKN, c.loadKN * 1e-5);
    }
    // A motor bearing rated for 20000 h at 1430 rpm under 1660 N lasts 20000 h
    // under that load.
    DatiCinghia dati;
    dati.cuscinetto_motore.esponente = 3.0f;
    dati.cuscinetto_motore.carico_base = caricoBaseMotore(1430.0f, 20000, 3.0f, 1660.0f);
    EXPECT_EQ(dati.cuscinetto_motore.carico_base, static_cast<int>(1660.0 * std::cbrt(60.0 * 1430.0 * 20000.0 / 1e6)));
    EXPECT_NEAR(DURATA_CUSCINETTO_MOT(dati, 1430.0f, 1.66f), 20000.0f, 10.0f);
}

TEST(BeltRatings, DiameterLookupAndGrooves) {
    DatiCinghia dati = beltData({1000});
    const int small[] = {90, 100, 112};
    dati.n_diametri_piccoli = 3;
    std::copy(std::begin(small), std::end(small), dati.diametri_piccoli.begin());
    const int catalogue[] = {90, 100, 112, 125, 140};
    dati.n_pulegge = 5;
    for (std::size_t i = 0; i < 5; ++i) dati.catalogo_pulegge[i].diametro = catalogue[i];
    dati.catalogo_pulegge[1].gole = {1, 2, 3, 5};

    struct Case {
        float x;
        Lista list;
        Modo mode;
        float result;
        int place;
    };
    const Case cases[] = {
        {106.0f, Lista::Catalogo, Modo::Vicino, 100.0f, 2},  // halfway: the smaller
        {107.0f, Lista::Catalogo, Modo::Vicino, 112.0f, 3}, {125.0f, Lista::Catalogo, Modo::Vicino, 125.0f, 4},
        {90.0f, Lista::Catalogo, Modo::Vicino, 90.0f, 1},   {140.0f, Lista::Catalogo, Modo::Vicino, 140.0f, 5},
        {141.0f, Lista::Catalogo, Modo::Vicino, -1.0f, -1}, {0.0f, Lista::Catalogo, Modo::Vicino, -1.0f, -1},
        {112.0f, Lista::Piccoli, Modo::Esatto, 112.0f, 3},  {125.0f, Lista::Piccoli, Modo::Esatto, -1.0f, -1},
        {105.0f, Lista::Piccoli, Modo::Esatto, -1.0f, 7},  // place kept
    };
    for (const Case& c : cases) {
        int place = 7;
        EXPECT_EQ(SELEZIONA_DIAMETRO(dati, c.x, place, c.list, c.mode), c.result) << c.x;
        EXPECT_EQ(place, c.place) << c.x;
    }

    EXPECT_TRUE(VERIFICA_NGOLE(dati, 5, 2));
    EXPECT_FALSE(VERIFICA_NGOLE(dati, 4, 2));
    EXPECT_FALSE(VERIFICA_NGOLE(dati, 5, 1));
    EXPECT_FALSE(VERIFICA_NGOLE(dati, 1, -1));
}

}  // namespace
