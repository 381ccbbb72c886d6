/*
 * Models fan performance. ImpellerShape gives the dimensionless pressure coefficient psi and the
 * efficiency eta as functions of the flow coefficient phi. ScaledFan scales that shape by diameter
 * and speed into air volume, total pressure and shaft power, with tipSpeed and tipPressure as the
 * scale factors. fitPolynomial turns sampled curves into coefficients, lowest power first, that
 * evaluate reads back.
 */
#include "FanModel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace demo {

double ImpellerShape::psi(double phi) const {
    const double t = phi / phiMax;
    // At t = 0 this gives psiStart, and at t = 1 it gives psiEnd for any linearShare and bend,
    // because both terms then sum to 1.
    return psiStart - (psiStart - psiEnd) * (linearShare * t + (1.0 - linearShare) * std::pow(t, bend));
}

double ImpellerShape::eta(double phi) const {
    // Eta is a parabola with a different width on each side of phiPeak. It is etaPeak at the peak,
    // 0 one width away, and negative beyond that.
    const double w = phi < phiPeak ? widthLeft : widthRight;
    const double d = (phi - phiPeak) / w;
    return etaPeak * (1.0 - d * d);
}

double ScaledFan::airVolume(double phi) const {
    // phi times the impeller's swept area times the tip speed gives m3/s, and the factor 3600
    // converts it to m3/h.
    return phi * kPi * diameter * diameter / 4.0 * tipSpeed() * 3600.0;
}

// airVolume is linear in phi, so dividing by the volume at phi = 1 inverts it.
double ScaledFan::phi(double airVolume) const { return airVolume / this->airVolume(1.0); }

double ScaledFan::tipPressure() const { return kReferenceDensity * tipSpeed() * tipSpeed() / 2.0; }

double ScaledFan::pressure(double airVolume) const { return shape.psi(phi(airVolume)) * tipPressure(); }

double ScaledFan::power(double airVolume) const {
    // Dividing by 3600 gives m3/s, and m3/s times Pa gives W. Dividing by eta gives shaft power,
    // and dividing by 1000 gives kW.
    return airVolume / 3600.0 * pressure(airVolume) / shape.eta(phi(airVolume)) / 1000.0;
}

double evaluate(const Poly& c, double x) {
    double v = 0.0;
    // Horner's scheme runs from the highest coefficient down. For c = {1, 2, 3} and x = 2, v goes
    // 3, then 8, then 17.
    for (auto it = c.rbegin(); it != c.rend(); ++it) v = v * x + *it;
    return v;
}

Poly fitPolynomial(const std::vector<double>& x, const std::vector<double>& y, int degree) {
    const std::size_t n = static_cast<std::size_t>(degree) + 1;
    if (x.size() != y.size() || x.size() < n) throw std::invalid_argument("too few points for the fit");
    // Fit in s = (x - m) / h, which spans [-1, 1], so the normal equations
    // stay well conditioned; then expand back into powers of x.
    double lo = x.front(), hi = x.front();
    for (double v : x) lo = std::min(lo, v), hi = std::max(hi, v);
    const double m = (lo + hi) / 2.0;
    // If every x is equal, h falls back to 1 to avoid dividing by zero.
    const double h = hi > lo ? (hi - lo) / 2.0 : 1.0;

    std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
    for (std::size_t k = 0; k < x.size(); ++k) {
        const double s = (x[k] - m) / h;
        std::vector<double> pw(2 * n, 1.0);
        for (std::size_t i = 1; i < pw.size(); ++i) pw[i] = pw[i - 1] * s;
        for (std::size_t i = 0; i < n; ++i) {
            // Entry (i, j) of the normal equations is the sum of s^(i+j) over the points.
            for (std::size_t j = 0; j < n; ++j) a[i][j] += pw[i + j];
            a[i][n] += pw[i] * y[k];
        }
    }
    // Gauss-Jordan elimination with partial pivoting clears each column above and below the pivot,
    // so the matrix ends diagonal.
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < n; ++r)
            if (std::abs(a[r][col]) > std::abs(a[pivot][col])) pivot = r;
        std::swap(a[col], a[pivot]);
        if (a[col][col] == 0.0) throw std::runtime_error("singular fit");
        for (std::size_t r = 0; r < n; ++r) {
            if (r == col) continue;
            const double f = a[r][col] / a[col][col];
            for (std::size_t j = col; j <= n; ++j) a[r][j] -= f * a[col][j];
        }
    }
    Poly inS(n);
    // Once the matrix is diagonal, each coefficient is its right-hand side over its diagonal
    // entry.
    for (std::size_t i = 0; i < n; ++i) inS[i] = a[i][n] / a[i][i];

    // sum_j b_j ((x - m) / h)^j = sum_j b_j / h^j sum_i C(j, i) x^i (-m)^(j - i)
    Poly inX(n, 0.0);
    for (std::size_t j = 0; j < n; ++j) {
        double binom = 1.0;  // C(j, i), built up from i = 0
        for (std::size_t i = 0; i <= j; ++i) {
            inX[i] += inS[j] / std::pow(h, static_cast<double>(j)) * binom *
                      std::pow(-m, static_cast<double>(j - i));
            // This uses C(j, i+1) = C(j, i) * (j - i) / (i + 1). For j = 3 it yields 1, 3, 3, 1.
            binom = binom * static_cast<double>(j - i) / static_cast<double>(i + 1);
        }
    }
    return inX;
}

}  // namespace demo
