// Operating point: air density, the meeting of fan curve and system
// parabola for pressure polynomials of degree 2 to 6, and the fan laws.
// Intersections are found here by bisection or built from known roots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Punto_funzionamento.h"

using namespace orvesta;

namespace {

// Coefficients (x^0 first) of lead·Π(x − r).
std::vector<double> daRadici(double lead, const std::vector<double>& radici) {
    std::vector<double> c = {lead};
    for (double r : radici) {
        std::vector<double> n(c.size() + 1, 0.0);
        for (std::size_t i = 0; i < c.size(); ++i) {
            n[i + 1] += c[i];
            n[i] -= r * c[i];
        }
        c = n;
    }
    return c;
}

long double valore(const std::vector<double>& c, long double x) {
    long double v = 0;
    for (std::size_t k = c.size(); k-- > 0;) v = v * x + c[k];
    return v;
}

// Root of c(x) − K x² in [lo, hi] by bisection, in m³/h.
double bisezione(const std::vector<double>& c, double k, double lo, double hi) {
    auto f = [&](long double x) { return valore(c, x) - k * x * x; };
    long double a = lo / 1000.0L, b = hi / 1000.0L;
    EXPECT_NE(f(a) < 0, f(b) < 0) << "no sign change in the bracket";
    for (int i = 0; i < 200; ++i) {
        const long double m = (a + b) / 2;
        if ((f(m) < 0) == (f(a) < 0))
            a = m;
        else
            b = m;
    }
    return static_cast<double>((a + b) / 2 * 1000.0L);
}

std::array<double, 7> sette(const std::vector<double>& c) {
    std::array<double, 7> a{};
    for (std::size_t i = 0; i < c.size() && i < 7; ++i) a[i] = c[i];
    return a;
}

// Adds K x² so that c(x) − K x² has the given roots.
std::vector<double> curvaConRadici(double lead, const std::vector<double>& radici, double k) {
    std::vector<double> c = daRadici(lead, radici);
    c[2] += k;
    return c;
}

double kDi(double portata, double pressione) {
    return (pressione / 100.0) / std::pow(portata / 1000.0, 2);
}

}  // namespace

TEST(AirDensity, StandardAtmosphereThroughTheGasLaw) {
    // Pressures of the standard atmosphere (published tables, Pa) at the
    // altitude's standard temperature; the library's density times
    // 287.5·T must give them back.
    struct Riga {
        double altitudine, temperatura, pressione;
    };
    const Riga righe[] = {{0, 15.0, 101325.0}, {1000, 8.5, 89874.6}, {2000, 2.0, 79495.2}, {5000, -17.5, 54019.9}};
    for (const Riga& r : righe) {
        const double rho = densitaAria(r.temperatura, r.altitudine);
        EXPECT_NEAR(rho * 287.5 * (r.temperatura + 273.15), r.pressione, r.pressione * 1e-4) << r.altitudine;
    }
    EXPECT_NEAR(densitaAria(15, 0), 1.2230948554874, 1e-12);
    EXPECT_NEAR(densitaAria(15, 0), kDensitaRiferimento, 1e-11);
    // Same pressure, warmer air: density falls as 1/T.
    EXPECT_NEAR(densitaAria(40, 300) / densitaAria(0, 300), 273.15 / 313.15, 1e-12);
    // No real value above about 44 km, nor at absolute zero.
    EXPECT_EQ(densitaAria(15, 45000), 0.0);
    EXPECT_EQ(densitaAria(-273.15, 0), 0.0);
}

TEST(StandardAirVolume, ClosedFormsAndNumericSearchAgainstIndependentIntersections) {
    struct Caso {
        const char* cosa;
        std::vector<double> c;
        double portata_min, portata_max, portata, pressione;
        double lo, hi;  // bracket of the one intersection, m³/h
    };
    const Caso casi[] = {
        {"quadratic, falling curve (a1 > 0)", {10, -0.5, -0.2}, 1000, 6000, 4000, 500, 1000, 6000},
        {"quadratic, rising start (a1 < 0)", {8, 0.6, -0.5}, 500, 5000, 3000, 400, 500, 5000},
        {"quadratic without linear term", {9, 0, -0.4}, 1000, 6000, 3000, 450, 1000, 6000},
        {"cubic, one real root", {12, -0.8, 0.1, -0.05}, 1000, 8000, 5000, 600, 1000, 8000},
        {"cubic with a zero linear term", {12, 0, 0.1, -0.05}, 1000, 8000, 5000, 600, 1000, 8000},
        {"cubic whose square term cancels against the parabola",
         {12, -0.8, 0.24, -0.05},
         1000,
         8000,
         5000,
         600,
         1000,
         8000},
        {"quartic", {15, -1, 0.2, -0.1, 0.005}, 1000, 9000, 5000, 700, 1000, 9000},
        {"quartic whose square term cancels against the parabola",
         {15, -1, 0.28, -0.1, 0.005},
         1000,
         9000,
         5000,
         700,
         1000,
         9000},
        {"quartic with a zero square term", {15, -1, 0, -0.1, 0.005}, 1000, 9000, 5000, 700, 1000, 9000},
        {"degree 5", {14, -0.5, 0.1, -0.05, 0.002, -0.0001}, 1000, 9000, 5000, 600, 1000, 9000},
        {"degree 6", {14, -0.5, 0.1, -0.05, 0.002, -0.0001, 0.000005}, 1000, 9000, 5000, 600, 1000, 9000},
        {"degree 6 with zeros inside", {14, 0, 0.1, 0, 0.002, 0, -0.00001}, 1000, 9000, 5000, 1200, 1000, 9000},
    };
    for (const Caso& c : casi) {
        const double k = kDi(c.portata, c.pressione);
        const double atteso = bisezione(c.c, k, c.lo, c.hi);
        const double q = PORTATA_STANDARD(c.portata, c.pressione, c.portata_min, c.portata_max, sette(c.c));
        EXPECT_NEAR(q, atteso, 1e-3) << c.cosa;
    }
}

TEST(StandardAirVolume, RootSelectionWhenTheParabolaMeetsTheCurveMoreThanOnce) {
    // Curves built from their roots in thousands of m³/h: c(x) − K x² =
    // lead·Π(x − r). The range is 1000 to 8000 m³/h.
    const double q = 3000, p = 450;  // K = 0.5
    const double k = kDi(q, p);
    struct Caso {
        const char* cosa;
        double lead;
        std::vector<double> radici;
        double atteso;
    };
    const Caso casi[] = {
        {"cubic, three real roots, the one in range", -0.1, {-1, 4, 12}, 4000},
        {"cubic, three real roots, first in range of two", -0.1, {0.5, 4, 7}, 4000},
        {"quartic, two roots in range: the smaller", 0.01, {-3, 2, 6, 30}, 2000},
        {"degree 5, two roots in range: the smaller", -0.01, {-2, -1, 2, 5, 20}, 2000},
        {"degree 6, three roots in range: the smallest", 0.001, {-3, -2, 3, 5.5, 7, 25}, 3000},
        {"degree 5, one root in range", -0.01, {-2, -1, 4.5, 12, 20}, 4500},
        {"degree 6, no root in range", 0.001, {-3, -2, -1, 9, 12, 25}, 0},
        {"degree 5, no root at all in range", -0.01, {-4, -3, -2, -1, 9}, 0},
    };
    for (const Caso& c : casi) {
        const auto curva = curvaConRadici(c.lead, c.radici, k);
        EXPECT_NEAR(PORTATA_STANDARD(q, p, 1000, 8000, sette(curva)), c.atteso, 1e-2) << c.cosa;
    }
}

TEST(StandardAirVolume, DegenerateCurvesHaveNoOperatingPoint) {
    const std::array<double, 7> nulla{};
    EXPECT_EQ(PORTATA_STANDARD(3000, 450, 1000, 8000, nulla), 0.0);
    EXPECT_EQ(PORTATA_STANDARD(3000, 450, 1000, 8000, {5, -1, 0, 0, 0, 0, 0}), 0.0);  // a straight line
    EXPECT_EQ(PORTATA_STANDARD(0, 450, 1000, 8000, {9, 0, -0.4, 0, 0, 0, 0}), 0.0);   // no parabola
    // A curve above the parabola everywhere: no meeting.
    EXPECT_EQ(PORTATA_STANDARD(3000, 10, 1000, 2000, {9, 0, -0.4, 0, 0, 0, 0}), 0.0);
    // An empty range leaves the numeric search nothing to scan.
    EXPECT_EQ(PORTATA_STANDARD(5000, 600, 4000, 4000, {14, -0.5, 0.1, -0.05, 0.002, -0.0001, 0}), 0.0);
}

TEST(StandardAirVolume, NegligibleTopTermIsDropped) {
    // c0 > 1 and a top coefficient below 1e-15: solved as the lower degree.
    const std::vector<double> c = {5, -1, -2, 1e-17};
    const double k = kDi(2000, 100);
    const double atteso = bisezione({5, -1, -2}, k, 100, 3000);
    EXPECT_NEAR(PORTATA_STANDARD(2000, 100, 100, 3000, sette(c)), atteso, 1e-6);
}

TEST(RealRoots, ScanAndRefine) {
    // (x−1)(x−2)(x−3)(x−4)(x−5): all five, in order.
    const auto c = daRadici(1, {1, 2, 3, 4, 5});
    const auto radici = ROOTS(c, 1e-7, 0.05, 0.5, 5.5);
    ASSERT_EQ(radici.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(radici[i], static_cast<double>(i + 1), 1e-6);
    // A root exactly on the first grid point is found once.
    const auto sulBordo = ROOTS(daRadici(1, {1, 3, 8}), 1e-7, 0.25, 1.0, 4.0);
    ASSERT_EQ(sulBordo.size(), 2u);
    EXPECT_NEAR(sulBordo[0], 1.0, 1e-9);
    EXPECT_NEAR(sulBordo[1], 3.0, 1e-6);
    // No step width, no scan (and no endless loop).
    EXPECT_TRUE(ROOTS(c, 1e-7, 0.0, 0.5, 5.5).empty());
    // A step too small to move x past x_max (an air-volume range narrower
    // than the resolution of its values) ends the scan instead of looping.
    EXPECT_TRUE(ROOTS(c, 1e-7, 1e-18, 7.0, 7.0 + 1e-15).empty());
    const double q = 1000.0;
    EXPECT_EQ(PORTATA_STANDARD(q, 400, q, q * (1 + 1e-15), sette(daRadici(-1e-5, {-3, -2, 4, 12, 20}))), 0.0);
}


namespace {

const std::vector<double> kPotenza = {0.4, 0.5, 0.05, -0.004, 0};
const std::vector<double> kRumore = {70, 2, -0.1};

ArchivioRecord ventolaProva(const char* nome, const std::vector<double>& pressione) {
    ArchivioRecord v;
    std::memset(&v, 0, sizeof v);
    std::memset(v.nome, ' ', sizeof v.nome);
    std::memcpy(v.nome, nome, std::strlen(nome));
    for (std::size_t i = 0; i < pressione.size(); ++i) v.coeff_pressione[i] = pressione[i];
    for (std::size_t i = 0; i < kPotenza.size(); ++i) v.coeff_potenza[i] = kPotenza[i];
    for (std::size_t i = 0; i < kRumore.size(); ++i) v.coeff_rumore[i] = kRumore[i];
    v.portata_min = 1000;
    v.portata_max = 8000;
    v.giri_rif = 1450;
    v.giri_min = 300;
    v.giri_max = 3000;
    return v;
}

const std::vector<double> kCurva = {12, -0.8, 0.1, -0.05};

// The first n terms of a polynomial at x.
double polinomio(const std::vector<double>& c, std::size_t n, double x) {
    double v = 0;
    for (std::size_t k = std::min(n, c.size()); k-- > 0;) v = v * x + c[k];
    return v;
}

}  // namespace

TEST(OperatingPoint, FollowsTheFanLaws) {
    // At the operating point the fan, moved from its reference speed and
    // density by the fan laws, gives the duty pressure and the power scaled
    // by (n/n_ref)³·ρ/ρ_ref.
    const ArchivioRecord v = ventolaProva("AB 400", kCurva);
    struct Caso {
        double portata, pressione, temperatura, altitudine, densita;
        TipoPressione tipo;
    };
    const Caso casi[] = {
        {5000, 550, 15, 0, 0, TipoPressione::Statica},
        {6000, 900, 40, 1200, 0, TipoPressione::Totale},
        {3000, 300, 20, 0, 1.1, TipoPressione::Statica},
    };
    for (const Caso& c : casi) {
        PuntoLavoro p;
        p.portata = c.portata;
        (c.tipo == TipoPressione::Statica ? p.pressione_statica : p.pressione_totale) = c.pressione;
        p.temperatura = c.temperatura;
        p.altitudine = c.altitudine;
        p.densita = c.densita;
        const double area = 0.12;
        ASSERT_TRUE(PUNTO_FUNZIONAMENTO(p, v, area, c.tipo, {})) << c.portata;

        const double rho = c.densita != 0 ? c.densita : densitaAria(c.temperatura, c.altitudine);
        EXPECT_DOUBLE_EQ(p.densita, rho);
        const double velocita = c.portata / 3600 / area;
        EXPECT_NEAR(p.velocita_uscita, velocita, 1e-9);
        EXPECT_NEAR(p.pressione_dinamica, rho * velocita * velocita / 2, 1e-9);
        EXPECT_NEAR(p.pressione_totale - p.pressione_statica, p.pressione_dinamica, 1e-9);

        const double rapporto = p.giri / v.giri_rif;
        const double xStd = c.portata / rapporto / 1000;
        const double pressioneLeggi =
            100 * polinomio(kCurva, 5, xStd) * rapporto * rapporto * rho / kDensitaRiferimento;
        EXPECT_NEAR(pressioneLeggi, p.pressione_totale, 1e-6 * p.pressione_totale);
        const double potenzaLeggi =
            polinomio(kPotenza, 4, xStd) * std::pow(rapporto, 3) * rho / kDensitaRiferimento;
        EXPECT_NEAR(p.potenza, potenzaLeggi, 1e-6 * potenzaLeggi);
        EXPECT_NEAR(p.rendimento, c.portata * p.pressione_totale / (p.potenza * 3600000), 1e-9);
        EXPECT_NEAR(RENDIMENTO(c.portata, p.pressione_totale, p.potenza), p.rendimento, 1e-12);
        EXPECT_NEAR(p.livello_sonoro, polinomio(kRumore, 3, xStd) + 49.9 * std::log10(rapporto), 1e-9);
    }
}

TEST(OperatingPoint, SoundLawAndNoiseArchives) {
    PuntoLavoro base;
    base.portata = 5000;
    base.pressione_statica = 550;
    base.temperatura = 15;
    for (const char* nome : {"QM 400", "QN 400"}) {
        PuntoLavoro p = base;
        const ArchivioRecord v = ventolaProva(nome, kCurva);
        ASSERT_TRUE(PUNTO_FUNZIONAMENTO(p, v, 0.12, TipoPressione::Statica, {}));
        const double rapporto = p.giri / v.giri_rif;
        EXPECT_NEAR(p.livello_sonoro, polinomio(kRumore, 3, 5 / rapporto) * std::pow(rapporto, 1.0 / 3), 1e-9)
            << nome;
    }
    for (const ArchiviRumorePresenti archivi :
         {ArchiviRumorePresenti{true, false}, ArchiviRumorePresenti{false, true}}) {
        PuntoLavoro p = base;
        ASSERT_TRUE(PUNTO_FUNZIONAMENTO(p, ventolaProva("QM 400", kCurva), 0.12, TipoPressione::Statica, archivi));
        EXPECT_EQ(p.livello_sonoro, kLivelloDaArchivioRumore);
    }
}

TEST(OperatingPoint, Limits) {
    const double area = 0.12;
    PuntoLavoro base;
    base.portata = 5000;
    base.temperatura = 15;
    base.densita = 1.2;
    const double dinamica = 1.2 * std::pow(5000 / 3600.0 / area, 2) / 2;

    // A total pressure equal to the dynamic pressure: static 0, a point.
    PuntoLavoro p = base;
    p.pressione_totale = dinamica;
    ArchivioRecord v = ventolaProva("AB 400", kCurva);
    v.giri_min = 1;
    ASSERT_TRUE(PUNTO_FUNZIONAMENTO(p, v, area, TipoPressione::Totale, {}));
    EXPECT_NEAR(p.pressione_statica, 0.0, 1e-9);
    p = base;
    p.pressione_totale = dinamica - 1;
    EXPECT_FALSE(PUNTO_FUNZIONAMENTO(p, v, area, TipoPressione::Totale, {}));

    // Speed exactly at either limit is accepted; just beyond is not.
    p = base;
    p.pressione_statica = 550;
    ASSERT_TRUE(PUNTO_FUNZIONAMENTO(p, v, area, TipoPressione::Statica, {}));
    const double giri = p.giri;
    struct Caso {
        double min, max;
        bool punto;
    };
    for (const Caso c : {Caso{giri, giri, true}, Caso{std::nextafter(giri, 1e9), 3000, false},
                         Caso{300, std::nextafter(giri, 0.0), false}}) {
        v.giri_min = c.min;
        v.giri_max = c.max;
        p = base;
        p.pressione_statica = 550;
        EXPECT_EQ(PUNTO_FUNZIONAMENTO(p, v, area, TipoPressione::Statica, {}), c.punto);
        EXPECT_DOUBLE_EQ(p.giri, giri);  // written before it is tested
    }

    // Bad inputs: no density at 45 km, no outlet area, no power curve.
    v = ventolaProva("AB 400", kCurva);
    p = base;
    p.densita = 0;
    p.altitudine = 45000;
    p.pressione_statica = 550;
    EXPECT_FALSE(PUNTO_FUNZIONAMENTO(p, v, area, TipoPressione::Statica, {}));
    p = base;
    p.pressione_statica = 550;
    EXPECT_FALSE(PUNTO_FUNZIONAMENTO(p, v, 0.0, TipoPressione::Statica, {}));
    std::memset(v.coeff_potenza, 0, sizeof v.coeff_potenza);
    p = base;
    p.pressione_statica = 550;
    EXPECT_FALSE(PUNTO_FUNZIONAMENTO(p, v, area, TipoPressione::Statica, {}));
}

TEST(OperatingPoint, SeveralIntersectionsGiveADefinedResult) {
    // A degree-5 curve that the duty parabola meets twice in range: the
    // operating point is at the smaller air volume, and the call returns.
    const double q = 3000, p = 450;
    auto curva = curvaConRadici(-0.01, {-2, -1, 2, 5, 20}, kDi(q, p));
    ArchivioRecord v = ventolaProva("AB 400", curva);
    v.giri_min = 1;
    PuntoLavoro punto;
    punto.portata = q;
    punto.pressione_totale = p;
    punto.densita = kDensitaRiferimento;
    ASSERT_TRUE(PUNTO_FUNZIONAMENTO(punto, v, 1e6, TipoPressione::Totale, {}));
    EXPECT_NEAR(punto.giri, v.giri_rif * q / 2000, 1e-3);
}

namespace {

// Independent bracketing solver: the smallest meeting of c(x) and K·x² in
// [lo, hi] (m³/h). A fine scan finds each sign change, closed by bisection,
// and each touching point (a local minimum of |g| that reaches zero).
double primaIntersezione(const std::vector<double>& c, double k, double lo, double hi) {
    auto g = [&](long double x) { return valore(c, x) - k * x * x; };
    const long double a = lo / 1000.0L, b = hi / 1000.0L;
    const int n = 200000;
    const long double h = (b - a) / n;
    long double scala = 0;
    for (double v : c) scala = std::max(scala, std::abs(static_cast<long double>(v)));
    long double xp = a, gp = g(a);
    if (std::abs(gp) <= 1e-12L * scala) return lo;
    long double gpp = gp;
    for (int i = 1; i <= n; ++i) {
        const long double x = a + h * i, gx = g(x);
        if (gx == 0) return static_cast<double>(x * 1000);
        if ((gx < 0) != (gp < 0)) {
            long double u = xp, v = x;
            for (int j = 0; j < 100; ++j) {
                const long double m = (u + v) / 2;
                if ((g(m) < 0) == (gp < 0))
                    u = m;
                else
                    v = m;
            }
            return static_cast<double>((u + v) / 2 * 1000);
        }
        // Touching: |g| fell and rises again, and is nearly zero there.
        if (i >= 2 && std::abs(gp) < std::abs(gpp) && std::abs(gp) <= std::abs(gx) && std::abs(gp) < 1e-7L * scala)
            return static_cast<double>(xp * 1000);
        gpp = gp;
        xp = x;
        gp = gx;
    }
    return std::abs(g(b)) <= 1e-12L * scala ? hi : 0;
}

std::vector<double> perQuadratica(std::vector<double> c, double a, double b) {
    // c·(x² + a x + b): a complex pair when a² < 4b.
    std::vector<double> n(c.size() + 2, 0.0);
    for (std::size_t i = 0; i < c.size(); ++i) {
        n[i] += b * c[i];
        n[i + 1] += a * c[i];
        n[i + 2] += c[i];
    }
    return n;
}

}  // namespace

TEST(StandardAirVolume, EveryDegreeAgainstABracketingSolver) {
    // c(x) − K x² built from its roots (thousands of m³/h), range 1000..8000.
    const double q = 3000, p = 450;
    const double k = kDi(q, p);
    struct Caso {
        const char* cosa;
        std::vector<double> g;  // c(x) − K x²
        double tolleranza;      // m³/h
    };
    const Caso casi[] = {
        {"degree 2, root at the range's start", daRadici(-1, {1, 9}), 1e-3},
        {"degree 2, root at the range's end", daRadici(-1, {-2, 8}), 1e-3},
        {"degree 3, root at the range's start", daRadici(-0.1, {1, 9, 12}), 1e-3},
        {"degree 3, root at the range's end", daRadici(-0.1, {-1, 8, 12}), 1e-3},
        {"degree 3, three real roots in range", daRadici(-0.1, {2, 4, 6}), 1e-3},
        {"degree 3, one real root and a complex pair", perQuadratica(daRadici(-0.1, {5}), -2, 10), 1e-3},
        {"degree 4, four real roots, two in range", daRadici(0.01, {-3, 2.5, 6, 30}), 1e-3},
        {"degree 4, real pair and complex pair (Ferrari pairing)", perQuadratica(daRadici(0.01, {3, 6}), 2, 26),
         1e-3},
        {"degree 4, complex pair first, one real root in range", perQuadratica(daRadici(0.02, {4.5, 11}), -6, 13),
         1e-3},
        {"degree 4, root at the range's end", daRadici(0.01, {-3, -2, 8, 20}), 1e-3},
        {"degree 5, two roots close together", daRadici(-0.01, {-2, 3, 3.05, 9, 20}), 1e-2},
        {"degree 5, root at the range's start", daRadici(-0.01, {-2, 1, 9, 12, 20}), 1e-2},
        {"degree 5, root at the range's end", daRadici(-0.01, {-2, -1, 8, 12, 20}), 1e-2},
        {"degree 6, two roots close together", daRadici(0.001, {-3, -2, 4, 4.05, 12, 25}), 1e-2},
        {"degree 6, one root and a complex pair in range", perQuadratica(daRadici(0.001, {-3, -2, 5, 12}), -6, 10),
         1e-2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        std::vector<double> curva = c.g;
        curva[2] += k;
        const double atteso = primaIntersezione(c.g, 0, 1000, 8000);
        ASSERT_GT(atteso, 0);
        EXPECT_NEAR(PORTATA_STANDARD(q, p, 1000, 8000, sette(curva)), atteso, c.tolleranza);
    }
}

TEST(StandardAirVolume, TouchingCurveOfDegreeFiveOrSix) {
    // The parabola touches the curve (zero derivative at the meeting): the
    // search still finds the point, to the precision a double root allows.
    const double q = 3000, p = 450;
    const double k = kDi(q, p);
    const std::vector<double> casi[] = {daRadici(-0.01, {-2, 4, 4, 12, 20}), daRadici(0.001, {-3, -2, 5, 5, 12, 25})};
    for (const auto& g : casi) {
        std::vector<double> curva = g;
        curva[2] += k;
        const double atteso = primaIntersezione(g, 0, 1000, 8000);
        ASSERT_GT(atteso, 0);
        EXPECT_NEAR(PORTATA_STANDARD(q, p, 1000, 8000, sette(curva)), atteso, 5.0) << g.size() - 1;
    }
}

namespace {

// The scan as the root finder states it, every grid point evaluated, and
// the same refinement: what the root finder must return bit for bit,
// whatever stretches of the grid it steps over.
std::vector<double> radiciPuntoPerPunto(const std::vector<double>& c, double tolleranza, double passo, double x_min,
                                         double x_max) {
    struct V {
        double p = 0, d1 = 0, d2 = 0;
    };
    const auto valori = [&](double x) {
        V v;
        for (std::size_t k = c.size(); k-- > 0;) {
            v.d2 = v.d2 * x + 2.0 * v.d1;
            v.d1 = v.d1 * x + v.p;
            v.p = v.p * x + c[k];
        }
        return v;
    };
    const auto segno = [](double v) { return v < 0 ? -1.0 : 1.0; };
    std::vector<double> candidati, radici;
    int contatore = 0;
    const auto valuta = [&](double x) {
        const V v = valori(x);
        ++contatore;
        if (v.p == 0.0) {
            candidati.push_back(x);
            contatore = 0;
        }
        return v;
    };
    double x = x_min;
    V attuale = valuta(x);
    while (x <= x_max) {
        const double x_prec = x;
        const V prec = attuale;
        x += passo;
        attuale = valuta(x);
        const bool cambio = segno(attuale.p) != segno(prec.p);
        const bool svolta = segno(attuale.d1) != segno(prec.d1) && segno(attuale.p) == segno(attuale.d1);
        if (contatore >= 2 && (cambio || svolta)) candidati.push_back(x_prec == x_min ? x_min : (x + x_prec) / 2.0);
    }
    for (double xr : candidati) {
        for (int passi = 0;; ++passi) {
            const V v = valori(xr);
            if (passi == 30) break;
            if (std::abs(v.p) < tolleranza) {
                if (!radici.empty() && std::abs(radici.back() - xr) <= tolleranza)
                    radici.back() = xr;
                else if (radici.size() < kRadiciMax)
                    radici.push_back(xr);
                break;
            }
            const double g = v.d1 * v.d1 - 2.0 * v.p * v.d2;
            const double d = g > 0 ? v.d1 + segno(v.d1) * std::sqrt(g) : v.d1;
            if (d == 0.0 || !std::isfinite(d)) break;
            xr -= 2.0 * v.p / d;
        }
    }
    return radici;
}

}  // namespace

TEST(RealRoots, SteppingOverQuietStretchesChangesNoBitOfTheRoots) {
    // Monic polynomials of degree 1 to 8 from roots in and around the range
    // (double roots and close pairs among them), some with a complex pair,
    // and polynomials of random coefficients, on grids of 10 to 300 steps.
    std::mt19937_64 gen(35);
    std::uniform_real_distribution<double> uniforme(0.0, 1.0);
    int casi = 0, conRadici = 0;
    for (int prova = 0; prova < 4000; ++prova) {
        const int grado = 1 + prova % 8;
        const double x_min = 10.0 * uniforme(gen) - 2.0;
        const double x_max = x_min + 0.5 + 20.0 * uniforme(gen);
        std::vector<double> c;
        if (prova % 5 == 4) {
            for (int k = 0; k <= grado; ++k)
                c.push_back((2.0 * uniforme(gen) - 1.0) * std::pow(10.0, 4.0 * uniforme(gen) - 2.0));
        } else {
            std::vector<double> radici;
            while (static_cast<int>(radici.size()) < grado) {
                const double r = x_min - 3.0 + (x_max - x_min + 6.0) * uniforme(gen);
                radici.push_back(r);
                // A double root or a close pair now and then.
                if (static_cast<int>(radici.size()) < grado && uniforme(gen) < 0.2)
                    radici.push_back(r + (uniforme(gen) < 0.5 ? 0.0 : 1e-3));
            }
            if (grado >= 3 && prova % 7 == 0) {
                // The last two roots give way to a complex pair near the first.
                radici.resize(radici.size() - 2);
                c = perQuadratica(daRadici(1.0, radici), -2.0 * radici[0], radici[0] * radici[0] + 0.01);
            } else {
                c = daRadici(prova % 3 == 0 ? -1e-5 : 1.0, radici);
            }
            const double guida = c.back();
            for (double& v : c) v /= guida;
        }
        const double passo = (x_max - x_min) / (10.0 + static_cast<double>(prova % 291));
        const auto attese = radiciPuntoPerPunto(c, 1e-7, passo, x_min, x_max);
        const auto trovate = ROOTS(c, 1e-7, passo, x_min, x_max);
        ASSERT_EQ(trovate.size(), attese.size()) << "case " << prova;
        if (!attese.empty()) {
            ++conRadici;
            ASSERT_EQ(std::memcmp(trovate.data(), attese.data(), attese.size() * sizeof(double)), 0) << "case " << prova;
        }
        ++casi;
    }
    EXPECT_EQ(casi, 4000);
    EXPECT_GT(conRadici, 2000);

    // Coefficients below the normal range of doubles, where Horner's rule
    // rounds by whole steps of the smallest double: the same four roots.
    const std::vector<double> winzig{0x0.0000000148e44p-1022, 0x0.0000000091154p-1022, 0x0.000000001p-1022};
    const double passo = 0x1.22aa4de8ddff7p-9, x_min = -0x1.2304773025b33p+2, x_max = -0x1.209acd4a96db7p+2;
    const auto attese = radiciPuntoPerPunto(winzig, 1e-7, passo, x_min, x_max);
    const auto trovate = ROOTS(winzig, 1e-7, passo, x_min, x_max);
    ASSERT_EQ(attese.size(), 4u);
    ASSERT_EQ(trovate.size(), attese.size());
    EXPECT_EQ(std::memcmp(trovate.data(), attese.data(), attese.size() * sizeof(double)), 0);
}
