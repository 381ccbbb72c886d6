// Belt archive reader, demo belt archive and the built-in motor and bush tables.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "BeltFixture.h"
#include "S_cingh.h"

using namespace orvesta::cinghie;

namespace {

// Records are 1-based: LEGGI_ARC_CINGHIE(2) loads the second demo section, sections[1], which is
// SPA. TIPOCINGHIE pads each listed name to 10 characters, while the loaded section name is 4
// characters.
TEST(BeltArchive, ListsAndLoadsTheSectionsInRecordOrder) {
    const auto sections = demo::beltSections();
    belt_test::makeDataFolder("list", sections);
    NomiCinghie nomi;
    // TIPOCINGHIE returns the number of sections it listed.
    ASSERT_EQ(TIPOCINGHIE(nomi), 4);
    EXPECT_EQ(nomi[0], "SPZ       ");
    EXPECT_EQ(nomi[1], "SPA       ");
    EXPECT_EQ(nomi[2], "SPB       ");
    EXPECT_EQ(nomi[3], "SPC       ");

    DatiCinghia dati;
    ASSERT_TRUE(LEGGI_ARC_CINGHIE(2, dati));
    const CinghieRecord& r = sections[1];
    EXPECT_EQ(dati.sezione_cinghia, "SPA ");
    EXPECT_EQ(dati.sezione, Sezione::SPA);
    EXPECT_EQ(+dati.n_pulegge, +r.n_pulegge);
    // Each catalogue row stores the diameter in column 0, so gole[k] comes from column k + 1.
    EXPECT_EQ(dati.catalogo_pulegge[3].diametro, +r.catalogo_pulegge[3][0]);
    EXPECT_EQ(dati.catalogo_pulegge[3].gole[1], +r.catalogo_pulegge[3][2]);
    EXPECT_EQ(dati.diametri_piccoli[0], 90);
    EXPECT_EQ(dati.giri_max_diametro[4], +r.giri_max_diametro[4]);
    EXPECT_EQ(+dati.limiti_cinghia[0], 40.0f);
    // The CG coefficients start at index 2 of the archive's factor array. The CL coefficients sit
    // further on, with CL[1] at index 7.
    EXPECT_EQ(+dati.coeff_CG[0], +r.coeff_fattori[2]);
    EXPECT_EQ(+dati.coeff_CL[1], +r.coeff_fattori[7]);
    // With 16 coefficients the power polynomial has degree 3; see the degree test below.
    EXPECT_EQ(dati.n_coeff, 16);
    EXPECT_EQ(dati.grado_potenza, 3);
    EXPECT_EQ(dati.fasce_rapporto[9].limite, +r.fasce_rapporto[9][0]);
    // n_lunghezze counts the used entries of lunghezze_std, so the last standard length is at
    // n_lunghezze - 1, here 4500 mm.
    EXPECT_EQ(dati.lunghezze_std[static_cast<std::size_t>(dati.n_lunghezze - 1)], 4500);
}

// The codes differ by case. With no archive file TIPOCINGHIE returns -99. An empty file lists 0
// sections. A 1259-byte file also lists 0, because it does not hold one whole record, and loading
// record 1 from it fails.
TEST(BeltArchive, MissingEmptyOrShortArchives) {
    NomiCinghie nomi;
    const auto folder = belt_test::makeDataFolder("missing", {}, false);
    EXPECT_EQ(TIPOCINGHIE(nomi), -99);
    { std::ofstream(folder / "cinghie.arc"); }
    EXPECT_EQ(TIPOCINGHIE(nomi), 0);
    { std::ofstream(folder / "cinghie.arc") << std::string(1259, 'x'); }
    EXPECT_EQ(TIPOCINGHIE(nomi), 0);
    DatiCinghia dati;
    EXPECT_FALSE(LEGGI_ARC_CINGHIE(1, dati));
}

// A fifth record is ignored: the list still reports 4 sections.
TEST(BeltArchive, MoreThanFourRecordsListsTheFirstFour) {
    auto sections = demo::beltSections();
    sections.push_back(sections[0]);
    belt_test::makeDataFolder("five", sections);
    NomiCinghie nomi;
    EXPECT_EQ(TIPOCINGHIE(nomi), 4);
}

// A count outside its list, or a section the ratings do not know, refuses
// the whole section; so does a record past the end, whatever was loaded.
TEST(BeltArchive, DamagedSectionsAreRefused) {
    // From these cases: pulleys must number 1 to 30, small diameters at most 30, coefficients 1 to
    // 25, bands at most 10 and lengths 1 to 80, never negative. The section name must be one the
    // ratings know.
    const std::vector<std::pair<const char*, std::function<void(CinghieRecord&)>>> damages = {
        {"no pulleys", [](CinghieRecord& r) { r.n_pulegge = 0; }},
        {"31 pulleys", [](CinghieRecord& r) { r.n_pulegge = 31; }},
        {"31 small diameters", [](CinghieRecord& r) { r.n_diametri_piccoli = 31; }},
        {"no coefficients", [](CinghieRecord& r) { r.n_coeff = 0; }},
        {"26 coefficients", [](CinghieRecord& r) { r.n_coeff = 26; }},
        {"11 bands", [](CinghieRecord& r) { r.n_fasce = 11; }},
        {"no lengths", [](CinghieRecord& r) { r.n_lunghezze = 0; }},
        {"81 lengths", [](CinghieRecord& r) { r.n_lunghezze = 81; }},
        {"negative count", [](CinghieRecord& r) { r.n_lunghezze = -5; }},
        {"unknown section", [](CinghieRecord& r) { std::memcpy(r.sezione, "XPA ", 4); }},
    };
    for (const auto& [what, damage] : damages) {
        auto sections = demo::beltSections();
        damage(sections[1]);
        DatiCinghia dati;
        // caricaSezione checks a record held in memory, with no archive file involved.
        EXPECT_FALSE(caricaSezione(sections[1], dati)) << what;
    }

    belt_test::makeDataFolder("past-end", demo::beltSections());
    DatiCinghia dati;
    // A successful load of record 4 does not make the later refusals of record 5 (past the end)
    // and record 0 succeed.
    ASSERT_TRUE(LEGGI_ARC_CINGHIE(4, dati));
    EXPECT_FALSE(LEGGI_ARC_CINGHIE(5, dati));
    EXPECT_FALSE(LEGGI_ARC_CINGHIE(0, dati));
}

TEST(BeltArchive, DegreeOfThePowerPolynomial) {
    // The degree is the floor of the square root of the coefficient count, minus one. For example,
    // 10 gives floor(3.16) - 1 = 2, and 25 gives 5 - 1 = 4.
    const std::pair<int, int> cases[] = {{25, 4}, {16, 3}, {10, 2}, {9, 2}, {4, 1}, {1, 0}};
    for (const auto& [count, degree] : cases) {
        auto r = demo::beltSections()[0];
        r.n_coeff = static_cast<std::int16_t>(count);
        DatiCinghia dati;
        ASSERT_TRUE(caricaSezione(r, dati));
        EXPECT_EQ(dati.grado_potenza, degree) << count;
    }
}

// The demo sections follow narrow V-belt practice: smallest pulleys of the
// ISO minimum, pulley rows aligned with the small diameters, speeds within
// the belt-speed limit, and power ratings near the usual catalogue values.
TEST(BeltArchive, DemoSectionsAreConsistent) {
    // One row per demo section, in archive order: SPZ, SPA, SPB, SPC.
    struct Expected {
        int smallest;         // smallest datum diameter, mm
        int referenceLength;  // length factor 1, mm
        int d, n;             // a rating point: diameter mm, rpm
        float power;          // basic power per belt there, kW
    };
    const Expected expected[] = {
        {63, 1600, 100, 1450, 2.0f},
        {90, 2500, 100, 1450, 2.6f},
        {140, 3550, 160, 1450, 7.5f},
        {224, 5600, 250, 970, 14.0f},
    };
    const auto sections = demo::beltSections();
    ASSERT_EQ(sections.size(), 4u);
    for (std::size_t s = 0; s < 4; ++s) {
        DatiCinghia dati;
        ASSERT_TRUE(caricaSezione(sections[s], dati));
        const Expected& e = expected[s];
        SCOPED_TRACE(dati.sezione_cinghia);
        EXPECT_EQ(dati.diametri_piccoli[0], e.smallest);
        for (int i = 0; i < dati.n_diametri_piccoli; ++i) {
            const auto k = static_cast<std::size_t>(i);
            EXPECT_EQ(dati.diametri_piccoli[k], dati.catalogo_pulegge[k].diametro);
            // Belt speed in m/s from a diameter in mm and a speed in rpm. For example, 100 mm at
            // 1450 rpm gives π·100·1450/60000 ≈ 7.6 m/s.
            const double v = M_PI * dati.diametri_piccoli[k] * dati.giri_max_diametro[k] / 60000.0;
            EXPECT_LE(v, dati.limiti_cinghia[0]);
        }
        for (int i = 1; i < dati.n_pulegge; ++i)
            EXPECT_LT(dati.catalogo_pulegge[static_cast<std::size_t>(i - 1)].diametro,
                      dati.catalogo_pulegge[static_cast<std::size_t>(i)].diametro);
        for (int i = 1; i < dati.n_lunghezze; ++i)
            EXPECT_LT(dati.lunghezze_std[static_cast<std::size_t>(i - 1)],
                      dati.lunghezze_std[static_cast<std::size_t>(i)]);
        for (int i = 1; i < dati.n_fasce; ++i)
            EXPECT_LT(dati.fasce_rapporto[static_cast<std::size_t>(i - 1)].limite,
                      dati.fasce_rapporto[static_cast<std::size_t>(i)].limite);
        // The arc-of-contact factor is 1 at 180° (π rad) and 0.82 at 120°.
        EXPECT_NEAR(CG(dati, static_cast<float>(M_PI)), 1.0f, 1e-4);
        EXPECT_NEAR(CG(dati, static_cast<float>(M_PI * 120 / 180)), 0.82f, 1e-3);
        // The length factor is 1 at the section's reference length, for example 2500 mm for SPA.
        EXPECT_NEAR(CL(dati, static_cast<float>(e.referenceLength)), 1.0f, 1e-4);
        // The basic power per belt must be within 10% of the catalogue figure. For SPA at 100 mm
        // and 1450 rpm that is 2.6 ± 0.26 kW.
        EXPECT_NEAR(WB(dati, e.n, static_cast<float>(e.d)), e.power, 0.1f * e.power);
        // More speed and a larger pulley carry more power below the speed limit.
        EXPECT_GT(WB(dati, 2 * e.n, static_cast<float>(e.d)), WB(dati, e.n, static_cast<float>(e.d)));
        EXPECT_GT(WB(dati, e.n, 1.5f * static_cast<float>(e.d)), WB(dati, e.n, static_cast<float>(e.d)));
    }
}

// Each series of the motor table against its summary: count, synchronous
// speed, first and last motor.
TEST(BeltTables, MotorTable) {
    struct Summary {
        int count, sync;
        MotoreStandard first, last;
    };
    // Series 1 to 4 have the 50 Hz synchronous speeds 750, 1000, 1500 and 3000 rpm. Series 5 to 8
    // have the 60 Hz speeds 900, 1200, 1800 and 3600 rpm.
    const Summary summary[] = {
        {28, 750, {55, 650, 11, 40000, 300}, {160000, 742, 100, 40000, 12400}},
        {28, 1000, {120, 930, 14, 40000, 400}, {250000, 991, 100, 40000, 11300}},
        {31, 1500, {90, 1300, 9, 20000, 390}, {355000, 1486, 100, 40000, 9850}},
        {32, 3000, {90, 2800, 9, 20000, 310}, {355000, 2974, 70, 40000, 5300}},
        {28, 900, {70, 770, 11, 33000, 300}, {185000, 890, 100, 40000, 11160}},
        {28, 1200, {150, 1120, 14, 33000, 400}, {290000, 1189, 100, 40000, 10170}},
        {32, 1800, {90, 1560, 9, 20000, 363}, {410000, 1783, 100, 40000, 8865}},
        {32, 3600, {130, 3300, 9, 20000, 288}, {410000, 3569, 70, 40000, 4770}},
    };
    // Two motors count as the same only when all five fields match.
    auto same = [](const MotoreStandard& a, const MotoreStandard& b) {
        return a.potenza == b.potenza && a.giri == b.giri && a.albero == b.albero && a.durata == b.durata &&
               a.carico_radiale == b.carico_radiale;
    };
    // tabella_motori numbers its series from 1 to 8.
    for (int s = 1; s <= 8; ++s) {
        const SerieMotori& serie = tabella_motori(s);
        const Summary& e = summary[s - 1];
        SCOPED_TRACE(s);
        ASSERT_EQ(static_cast<int>(serie.motori.size()), e.count);
        EXPECT_EQ(serie.giri_sincroni, e.sync);
        EXPECT_TRUE(same(serie.motori.front(), e.first));
        EXPECT_TRUE(same(serie.motori.back(), e.last));
        for (std::size_t i = 0; i < serie.motori.size(); ++i) {
            if (i > 0) {
                EXPECT_GT(serie.motori[i].potenza, serie.motori[i - 1].potenza);
            }
            // Every rated speed stays below the series' synchronous speed, and the power rises
            // strictly along each list.
            EXPECT_LT(serie.motori[i].giri, serie.giri_sincroni);
        }
    }
    // A few rows inside the lists.
    EXPECT_TRUE(same(tabella_motori(3).motori[12], {5500, 1430, 38, 20000, 1660}));
    EXPECT_TRUE(same(tabella_motori(7).motori[13], {6400, 1735, 38, 20000, 1494}));
    EXPECT_TRUE(same(tabella_motori(2).motori[16], {22000, 975, 55, 40000, 4150}));
    EXPECT_TRUE(same(tabella_motori(3).motori[2], {180, 1370, 11, 40000, 300}));  // a 40000 h row among 20000 h
    EXPECT_TRUE(same(tabella_motori(8).motori[3], {300, 3370, 11, 33000, 260}));
    EXPECT_TRUE(same(tabella_motori(5).motori[16], {17000, 875, 55, 40000, 5292}));
}

// From these cases: code 0 means no bush is available. That includes an unknown section, a zero
// diameter, zero or negative grooves, and a shaft or groove count outside the fitting bush. A
// section name padded with trailing spaces is matched like the short name.
TEST(BeltTables, BushCodes) {
    struct Case {
        int diameter, grooves, shaft;
        const char* section;
        int code;
    };
    const Case cases[] = {
        {100, 4, 28, "SPA", 1615},   {100, 4, 45, "SPA", 0},
        {100, 7, 28, "SPA", 0},      {160, 8, 40, "SPB", 2525},
        {630, 10, 100, "SPC", 5050}, {630, 2, 100, "SPC", 0},
        {630, 9, 100, "SPC", 0},     {200, 3, 25, "SPC", 2517},
        {200, 1, 25, "SPC", 0},      {57, 1, 9, "SPZ", 0},
        {56, 1, 9, "SPZ", 0},        {56, 2, 9, "SPZ", 1108},
        {800, 6, 90, "SPZ", 3535},   {1250, 8, 125, "SPB", 5050},
        {140, 1, 12, "SPB", 1610},   {100, 4, 28, "SPA       ", 1615},
        {100, 4, 28, "XPA", 0},      {0, 4, 28, "SPA", 0},
        {100, 0, 28, "SPA", 0},      {100, -1, 28, "SPA", 0},
        {170, 5, 28, "SPA", 0},      {100, 5, 50, "SPZ", 2012},
        {400, 6, 30, "SPZ", 0},      {400, 6, 35, "SPZ", 3030},
        {630, 6, 100, "SPA", 4040},  {475, 8, 110, "SPC", 5050},
        {475, 10, 110, "SPC", 0},    {300, 1, 28, "SPB", 0},
    };
    // The trace names the section, diameter, groove count and shaft for the case that failed.
    for (const Case& c : cases)
        EXPECT_EQ(CODICE_BUSSOLA(c.diameter, c.grooves, c.shaft, c.section), c.code)
            << c.section << " " << c.diameter << " mm, " << c.grooves << " grooves, " << c.shaft << " mm shaft";
}

}  // namespace
