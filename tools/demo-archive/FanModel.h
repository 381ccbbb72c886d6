// Plausible fans for the demo archive: the dimensionless working curve of an
// impeller type, scaled by diameter and speed, and the least-squares fit that
// turns sampled curves into the archive's polynomials.
#pragma once

#include <vector>

namespace demo {

constexpr double kPi = 3.14159265358979323846;
constexpr double kReferenceDensity = 1.22309485549;  // kg/m3

// Working curve of one impeller type over the flow-coefficient range where it
// holds: phi = Q / (pi D^2 / 4 * u), psi = p_total / (rho u^2 / 2),
// u = pi D n / 60.
struct ImpellerShape {
    double phiMin;
    double phiMax;
    double psiStart;     // at shut-off
    double psiEnd;       // at phiMax
    double linearShare;  // part of the fall from psiStart to psiEnd that is linear in phi
    double bend;         // exponent of the rest of the fall
    double etaPeak;
    double phiPeak;
    double widthLeft;    // phi distance from the peak at which the efficiency would reach 0
    double widthRight;

    double psi(double phi) const;
    double eta(double phi) const;
};

// One impeller of diameter D at speed n, air at the reference density.
struct ScaledFan {
    ImpellerShape shape;
    double diameter;  // m
    double speed;     // rpm

    double tipSpeed() const { return kPi * diameter * speed / 60.0; }
    double airVolume(double phi) const;                   // m3/h
    double phi(double airVolume) const;                   // of an air volume in m3/h
    double pressure(double airVolume) const;              // total, Pa
    double power(double airVolume) const;                 // shaft, kW
    double tipPressure() const;                           // rho u^2 / 2, Pa
};

// Polynomial coefficients, lowest power first.
using Poly = std::vector<double>;

double evaluate(const Poly& c, double x);

// Least-squares polynomial of the given degree through the points, with its
// coefficients in powers of x itself.
Poly fitPolynomial(const std::vector<double>& x, const std::vector<double>& y, int degree);

}  // namespace demo
