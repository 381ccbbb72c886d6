// Operating point: density, fan laws, the meeting of the fan curve with the
// system parabola, efficiency, power and sound level.
#include "Punto_funzionamento.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace orvesta {

namespace {

// Horner's rule for the polynomial and its first two derivatives.
struct Valori {
    double p = 0, d1 = 0, d2 = 0;
};

Valori VALUES(std::span<const double> c, double x) {
    Valori v;
    for (std::size_t k = c.size(); k-- > 0;) {
        v.d2 = v.d2 * x + 2.0 * v.d1;
        v.d1 = v.d1 * x + v.p;
        v.p = v.p * x + c[k];
    }
    return v;
}

double segno(double v) {
    return v < 0 ? -1.0 : 1.0;
}

// ---- cubic --------------------------------------------------------------

struct RadiciCubica {
    std::array<double, 3> radici{};
    int n = 0;              // roots found: 3, 2 (double root) or 1
    bool treReali = false;  // three distinct real roots, in the unsorted order
};

RadiciCubica risolviCubica(double b2, double b1, double b0) {
    // Scaling by |b2| keeps the terms comparable; a cubic without the square
    // term needs none.
    double s = std::abs(b2);
    if (s == 0.0) s = 1.0;
    b2 /= s;
    b1 /= s * s;
    b0 /= s * s * s;
    const double q = (3.0 * b1 - b2 * b2) / 9.0;
    const double r = -(27.0 * b0 + 2.0 * b2 * b2 * b2 - 9.0 * b2 * b1) / 54.0;
    const double d = q * q * q + r * r;
    RadiciCubica out;
    if (d < 0) {
        const double coseno = std::clamp(r / std::sqrt(-q * q * q), -1.0, 1.0);
        const double theta = std::acos(coseno);
        constexpr double fasi[3] = {0.0, 2.09439510239, 4.18879020478};
        for (int k = 0; k < 3; ++k)
            out.radici[static_cast<std::size_t>(k)] =
                (2.0 * std::sqrt(-q) * std::cos(theta / 3.0 + fasi[k]) - b2 / 3.0) * s;
        out.n = 3;
        out.treReali = true;
        return out;
    }
    const double S = std::cbrt(r + std::sqrt(d));
    const double T = std::cbrt(r - std::sqrt(d));
    out.radici[0] = (S + T - b2 / 3.0) * s;
    out.n = 1;
    if (d == 0.0) {
        out.radici[1] = (-(S + T) / 2.0 - b2 / 3.0) * s;
        out.n = 2;
    }
    return out;
}

double gradoTre(const std::array<double, 7>& a, double portata_min, double portata_max) {
    const RadiciCubica c = risolviCubica(a[2], a[1], a[0]);
    if (c.treReali) {
        std::array<double, 3> ordinate = c.radici;
        std::sort(ordinate.begin(), ordinate.end());
        for (double x : ordinate)
            if (x >= portata_min / 1000.0 && x <= portata_max / 1000.0) return 1000.0 * x;
        return 0.0;
    }
    std::optional<double> migliore;
    for (int k = 0; k < c.n; ++k) {
        const double q = 1000.0 * c.radici[static_cast<std::size_t>(k)];
        if (q >= portata_min && q <= portata_max && (!migliore || q < *migliore)) migliore = q;
    }
    return migliore.value_or(0.0);
}

// ---- quartic (Ferrari) ----------------------------------------------------

double gradoQuattro(const std::array<double, 7>& a, double portata_min, double portata_max) {
    if (!(portata_max > 0)) return 0.0;
    const RadiciCubica risolvente =
        risolviCubica(-a[2], a[1] * a[3] - 4.0 * a[0], 4.0 * a[0] * a[2] - a[1] * a[1] - a[3] * a[3] * a[0]);
    const double y = risolvente.radici[0];
    const double e1 = a[3] * a[3] - 4.0 * a[2] + 4.0 * y;
    const double e2 = y * y - 4.0 * a[0];
    if (e1 < 0 || e2 < 0) return 0.0;
    const double u = std::sqrt(e1);
    const double w = std::sqrt(e2);
    // Both pairings of the factors; the residual test keeps the true roots.
    const double fattori[4][2] = {{(a[3] + u) / 2, (y + w) / 2},
                                  {(a[3] - u) / 2, (y - w) / 2},
                                  {(a[3] + u) / 2, (y - w) / 2},
                                  {(a[3] - u) / 2, (y + w) / 2}};
    const double tolleranza = std::pow(10.0, std::trunc(std::log10(portata_max)) - 6.0);
    const std::array<double, 5> monico = {a[0], a[1], a[2], a[3], 1.0};
    std::optional<double> migliore;
    for (const auto& f : fattori) {
        const double p = f[0], q = f[1];
        const double delta = p * p - 4.0 * q;
        if (delta < 0) continue;
        const double candidati[2] = {1000.0 * (std::sqrt(delta) / 2 - p / 2), 1000.0 * (-p / 2 - std::sqrt(delta) / 2)};
        for (double r : candidati) {
            if (std::abs(VALUES(monico, r / 1000.0).p) >= tolleranza) continue;
            if (r < portata_min - 1e-10 || r > portata_max + 1e-10) continue;
            if (!migliore || r < *migliore) migliore = r;
        }
    }
    return migliore.value_or(0.0);
}

// ---- degree 5 and 6 ---------------------------------------------------------

double gradoAlto(const std::array<double, 7>& a, int n, double portata_min, double portata_max) {
    const double x_min = portata_min / 1000.0;
    const double x_max = portata_max / 1000.0;
    const double passo = (x_max - x_min) / 100.0;
    if (!(passo > 0) || !std::isfinite(passo)) return 0.0;
    const std::vector<double> radici =
        ROOTS(std::span<const double>(a.data(), static_cast<std::size_t>(n) + 1), 1e-7, passo, x_min, x_max);
    if (radici.empty()) return 0.0;
    if (radici.size() == 1) return 1000.0 * radici.front();
    // Several intersections: the smallest one inside the fan's range, the
    // rule of the closed forms for degrees 3 and 4; outside the range the
    // polynomial does not describe the fan.
    std::optional<double> migliore;
    for (double x : radici)
        if (x >= x_min && x <= x_max && (!migliore || x < *migliore)) migliore = x;
    return migliore ? 1000.0 * *migliore : 0.0;
}

int gradoEffettivo(const std::array<double, 7>& a, int finoA) {
    int n = finoA;
    while (n > 0 && a[static_cast<std::size_t>(n)] == 0.0) --n;
    return n;
}

}  // namespace

// ---- density, efficiency ------------------------------------------------------

double densitaAria(double temperatura, double altitudine) {
    const double base = (288.15 - 0.0065 * altitudine) / 288.15;
    const double assoluta = temperatura + 273.15;
    if (!(base > 0) || !(assoluta > 0)) return 0.0;
    return 101325.0 * std::pow(base, 5.256028394451345) / (assoluta * 287.5);
}

double RENDIMENTO(double portata, double pressione_totale, double potenza) {
    return portata * pressione_totale / potenza / 3600000.0;
}

std::array<double, 7> coeffPressione(const ArchivioRecord& record) {
    std::array<double, 7> c{};
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = record.coeff_pressione[i];
    return c;
}

std::array<double, 5> coeffPotenza(const ArchivioRecord& record) {
    std::array<double, 5> c{};
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = record.coeff_potenza[i];
    return c;
}

std::array<double, 3> coeffRumore(const ArchivioRecord& record) {
    std::array<double, 3> c{};
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = record.coeff_rumore[i];
    return c;
}

// ---- roots in an interval -------------------------------------------------------

namespace {

// Value and slope by the same operations as VALUES, so the same values bit
// for bit, without the second derivative that only the refinement needs.
struct Pendenza {
    double p, d1;
};

Pendenza VALUES_scansione(std::span<const double> c, double x) {
    Pendenza v{0.0, 0.0};
    for (std::size_t k = c.size(); k-- > 0;) {
        v.d1 = v.d1 * x + v.p;
        v.p = v.p * x + c[k];
    }
    return v;
}

// Bounds, for |x| <= r, on the terms of P, P' and P'': the sizes against
// which the rounding of Horner's rule is measured, and the bound on P'' that
// limits how fast the slope can turn. Each is a polynomial in r with the
// coefficients' magnitudes.
class Limiti {
public:
    explicit Limiti(std::span<const double> c) : n_(c.size()) {
        for (std::size_t k = 0; k < n_; ++k) {
            const double kd = static_cast<double>(k), ck = std::abs(c[k]);
            p_[k] = ck;
            if (k >= 1) d1_[k - 1] = kd * ck;
            if (k >= 2) d2_[k - 2] = kd * (kd - 1.0) * ck;
        }
    }
    double p(double r) const { return horner(p_, n_, r); }
    double d1(double r) const { return horner(d1_, n_ - 1, r); }
    double d2(double r) const { return n_ >= 2 ? horner(d2_, n_ - 2, r) : 0.0; }

private:
    static double horner(const std::array<double, 9>& c, std::size_t n, double r) {
        double v = 0.0;
        for (std::size_t k = n; k-- > 0;) v = v * r + c[k];
        return v;
    }
    std::size_t n_;
    std::array<double, 9> p_{}, d1_{}, d2_{};
};

// Whether, between two grid points a < b whose values VALUES gave (va, vb),
// P and P' keep one sign, neither of them zero, at every point as VALUES
// would compute it: then no grid point between them can give a candidate
// and the scan may step over them. The slope cannot turn faster than the
// bound on P'' there, so P' keeps its sign; P is then monotone between two
// values of one sign. eP and eD stand for the rounding of Horner's rule
// anywhere in the scan, many times over; anything not finite gives false.
bool quieto(const Limiti& limiti, double eP, double eD, double a, double b, const Pendenza& va,
            const Pendenza& vb) {
    if (segno(va.p) != segno(vb.p) || segno(va.d1) != segno(vb.d1)) return false;
    if (!(std::abs(va.p) > 2.0 * eP && std::abs(vb.p) > 2.0 * eP)) return false;
    const double d2 = limiti.d2(std::max(std::abs(a), std::abs(b)));
    return std::abs(va.d1) + std::abs(vb.d1) - d2 * (b - a) > 4.0 * eD;
}

}  // namespace

std::vector<double> ROOTS(std::span<const double> coefficienti, double tolleranza, double passo, double x_min,
                          double x_max) {
    std::vector<double> radici;
    if (coefficienti.empty() || coefficienti.size() > 9 || !(passo > 0) || !std::isfinite(passo) ||
        !std::isfinite(x_min) || !std::isfinite(x_max))
        return radici;

    // The grid: from x_min by accumulated steps, up to the first point past
    // x_max. A step too small to move x would never get there: the scan ends.
    // (Points past the kept ones, and a step that stalls, are met below.)
    constexpr std::size_t kGrigliaMax = 512;
    std::array<double, kGrigliaMax> griglia;
    std::size_t nGriglia = 1;
    griglia[0] = x_min;
    double ultimo = x_min;
    while (ultimo <= x_max && nGriglia < kGrigliaMax) {
        ultimo += passo;
        griglia[nGriglia++] = ultimo;
    }
    const bool grigliaIntera = !(ultimo <= x_max);

    // Scanning: a sign change of P, or a turning point on the far side of
    // zero, between two grid points gives a candidate. Stretches over which
    // P and P' provably keep their signs are stepped over (grown while they
    // hold, halved where they do not): the same candidates as a visit of
    // every point, from far fewer evaluations.
    std::array<Pendenza, kGrigliaMax> valori;  // set where noto
    std::array<bool, kGrigliaMax> noto{};
    const auto valoreIn = [&](std::size_t j) -> const Pendenza& {
        if (!noto[j]) {
            valori[j] = VALUES_scansione(coefficienti, griglia[j]);
            noto[j] = true;
        }
        return valori[j];
    };
    std::vector<double> candidati;
    int contatore = 0;  // points visited since the start or the last exact zero
    const auto visita = [&](double x, const Pendenza& v) {
        ++contatore;
        if (v.p == 0.0) {
            candidati.push_back(x);
            contatore = 0;
        }
    };
    Pendenza attuale = valoreIn(0);
    visita(x_min, attuale);
    const auto passo_ = [&](double x_prec, double x, const Pendenza& v) {
        const Pendenza prec = attuale;
        attuale = v;
        visita(x, v);
        const bool cambioSegno = segno(attuale.p) != segno(prec.p);
        const bool svolta = segno(attuale.d1) != segno(prec.d1) && segno(attuale.p) == segno(attuale.d1);
        if (contatore >= 2 && (cambioSegno || svolta))
            candidati.push_back(x_prec == x_min ? x_min : (x + x_prec) / 2.0);
    };
    // Horner's rule rounds by a few units of the last place of the sizes of
    // the terms (at most those at the scan's farthest point): the margins.
    const Limiti limiti(coefficienti);
    const double n = static_cast<double>(coefficienti.size());
    const double margine = 64.0 * n * n * std::numeric_limits<double>::epsilon();
    const double lontano = std::max(std::abs(x_min), std::abs(griglia[nGriglia - 1]));
    // Below the normal range of doubles a rounding is no longer relative to
    // the sizes: a few of the smallest steps per term, grown by the powers
    // of x, stand for it (tiny coefficients of a damaged curve).
    double sotto = 4.0 * n * n * std::numeric_limits<double>::denorm_min();
    for (std::size_t k = 0; k < coefficienti.size(); ++k) sotto *= std::max(1.0, lontano);
    const double eP = margine * limiti.p(lontano) + sotto, eD = margine * limiti.d1(lontano) + n * sotto;
    std::size_t i = 0, salto = 8;
    while (i + 1 < nGriglia) {
        bool saltato = false;
        for (std::size_t l = std::min(salto, nGriglia - 1 - i); l >= 2; l /= 2) {
            if (quieto(limiti, eP, eD, griglia[i], griglia[i + l], attuale, valoreIn(i + l))) {
                // Every point stepped over counts as visited; none is zero.
                contatore += static_cast<int>(l);
                i += l;
                attuale = valori[i];
                salto = 2 * l;
                saltato = true;
                break;
            }
        }
        if (saltato) continue;
        salto = 2;
        passo_(griglia[i], griglia[i + 1], valoreIn(i + 1));
        ++i;
    }
    if (!grigliaIntera) {
        // Past the points kept: every point, as they come, until x_max or
        // until a step no longer moves x (it would never pass x_max).
        for (double x = griglia[nGriglia - 1]; x <= x_max;) {
            const double prossimo = x + passo;
            if (!(prossimo > x)) break;
            passo_(x, prossimo, VALUES_scansione(coefficienti, prossimo));
            x = prossimo;
        }
    }

    // Refinement by second-order steps (a Newton step where the square root
    // has no real value).
    constexpr int kPassiMax = 30;
    for (double candidato : candidati) {
        double xr = candidato;
        for (int passi = 0;; ++passi) {
            const Valori v = VALUES(coefficienti, xr);
            if (passi == kPassiMax) break;
            if (std::abs(v.p) < tolleranza) {
                if (!radici.empty() && std::abs(radici.back() - xr) <= tolleranza)
                    radici.back() = xr;
                else if (radici.size() < kRadiciMax)
                    radici.push_back(xr);
                break;
            }
            const double g = v.d1 * v.d1 - 2.0 * v.p * v.d2;
            const double denominatore = g > 0 ? v.d1 + segno(v.d1) * std::sqrt(g) : v.d1;
            if (denominatore == 0.0 || !std::isfinite(denominatore)) break;  // no step: drop it
            xr -= 2.0 * v.p / denominatore;
        }
    }
    return radici;
}

// ---- standard air volume ----------------------------------------------------------

double PORTATA_STANDARD(double portata, double pressione_ridotta, double portata_min, double portata_max,
                        const std::array<double, 7>& coeff_pressione) {
    // System parabola p/100 = K x², x in thousands of m³/h.
    const double k = (pressione_ridotta / 100.0) / ((portata / 1000.0) * (portata / 1000.0));
    if (!std::isfinite(k)) return 0.0;

    // The degree is that of the highest non-zero coefficient: a zero below
    // it is an ordinary coefficient of the curve.
    std::array<double, 7> a = coeff_pressione;
    int n = gradoEffettivo(a, 6);
    if (n >= 1 && a[0] > 1.0 && std::abs(a[static_cast<std::size_t>(n)]) < static_cast<double>(1.0e-15f)) {
        a[static_cast<std::size_t>(n)] = 0.0;
        n = gradoEffettivo(a, n - 1);
    }
    if (n < 2) return 0.0;
    for (int i = n + 1; i < 7; ++i) a[static_cast<std::size_t>(i)] = 0.0;

    a[2] -= k;
    const double guida = a[static_cast<std::size_t>(n)];
    if (guida == 0.0) return 0.0;
    for (int i = 0; i <= n; ++i) a[static_cast<std::size_t>(i)] /= guida;

    if (n >= 5) return gradoAlto(a, n, portata_min, portata_max);
    if (n == 4) return gradoQuattro(a, portata_min, portata_max);
    if (n == 3) return gradoTre(a, portata_min, portata_max);

    // Quadratic x² + a1 x + a0.
    const double d = a[1] * a[1] / 4.0 - a[0];
    if (d < 0) return 0.0;
    const double x1 = -a[1] / 2.0 - std::sqrt(d);
    const double x2 = -a[1] / 2.0 + std::sqrt(d);
    if (a[1] > 0) return 1000.0 * x2;  // the speed test decides on it
    const double x_min = portata_min / 1000.0, x_max = portata_max / 1000.0;
    if (x2 >= x_min && x2 <= x_max) return 1000.0 * x2;
    if (x1 >= x_min && x1 <= x_max) return 1000.0 * x1;
    return 0.0;
}

// ---- operating point --------------------------------------------------------------

bool PUNTO_FUNZIONAMENTO(PuntoLavoro& punto, const ArchivioRecord& ventola, double area_uscita, TipoPressione tipo,
                         ArchiviRumorePresenti rumore) {
    if (punto.densita == 0.0) punto.densita = densitaAria(punto.temperatura, punto.altitudine);
    const double rho = punto.densita;
    if (!(rho > 0) || !(area_uscita > 0) || !(punto.portata > 0)) return false;

    punto.velocita_uscita = punto.portata / (area_uscita * 3600.0);
    punto.pressione_dinamica = rho * punto.velocita_uscita * punto.velocita_uscita / 2.0;
    if (tipo == TipoPressione::Statica) {
        punto.pressione_totale = punto.pressione_statica + punto.pressione_dinamica;
    } else {
        punto.pressione_statica = punto.pressione_totale - punto.pressione_dinamica;
        if (punto.pressione_statica < 0) return false;
    }

    const double ridotta = punto.pressione_totale * kDensitaRiferimento / rho;
    const double standard =
        PORTATA_STANDARD(punto.portata, ridotta, ventola.portata_min, ventola.portata_max, coeffPressione(ventola));
    if (standard == 0.0 || !std::isfinite(standard)) return false;

    const double giri_rif = ventola.giri_rif;
    punto.giri = giri_rif * punto.portata / standard;
    if (!(punto.giri > 0 && punto.giri >= ventola.giri_min && punto.giri <= ventola.giri_max)) return false;

    const double x = standard / 1000.0;
    const auto c = coeffPressione(ventola);
    const auto d = coeffPotenza(ventola);
    const double pressioneStd = 100.0 * (c[0] + c[1] * x + c[2] * x * x + c[3] * x * x * x + c[4] * x * x * x * x);
    const double potenzaStd = d[0] + d[1] * x + d[2] * x * x + d[3] * x * x * x;
    punto.rendimento = pressioneStd * standard / potenzaStd / 3600000.0;
    // A power polynomial that gives no positive efficiency describes no fan.
    if (!(punto.rendimento > 0) || !std::isfinite(punto.rendimento)) return false;

    punto.potenza = ridotta * punto.portata / 3600000.0 / punto.rendimento * rho / kDensitaRiferimento;

    if (!rumore.nse && !rumore.nsa) {
        const auto e = coeffRumore(ventola);
        const double livello0 = e[0] + e[1] * x + e[2] * x * x;
        const double rapporto = punto.giri / giri_rif;
        const bool leggeCubica = ventola.nome[0] == 'Q' && (ventola.nome[1] == 'M' || ventola.nome[1] == 'N');
        punto.livello_sonoro = leggeCubica ? livello0 * std::cbrt(rapporto) : livello0 + 49.9 * std::log10(rapporto);
    } else {
        punto.livello_sonoro = kLivelloDaArchivioRumore;
    }
    return true;
}

}  // namespace orvesta
