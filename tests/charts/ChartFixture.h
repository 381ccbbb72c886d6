// Curves of a hand-made fan for the chart tests.
#pragma once

#include <array>

#include "orvesta.h"

namespace chart_fixture {

using Coefficients = std::array<double, 6>;
constexpr double kRef = 1.22309485549;  // reference density of the archive curves

inline double poly(const Coefficients& c, double q) {
    double p = 0.0, qn = 1.0;
    for (double ci : c) {
        p += ci * qn;
        qn *= q;
    }
    return p;
}

inline void setCurve(CurvaRecord& r, double parametro, const Coefficients& c, double qmin, double qmax) {
    r.parametro = parametro;
    for (int i = 0; i < 6; ++i) r.coeff[i] = c[i];
    r.portata_min = qmin;
    r.portata_max = qmax;
}

// Constant-speed curves by the fan laws: shut-off pressure with n^2, range with n.
inline Coefficients speedCurve(double n) { return {0.0009 * n * n, 0.01, -2e-6, -1e-12, 1e-17, -1e-22}; }

}  // namespace chart_fixture
