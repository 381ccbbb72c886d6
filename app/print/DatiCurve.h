// The performance curves as their window shows them.
#pragma once

#include <QImage>
#include <QString>
#include <array>

namespace soffil {

constexpr int RIGHE_CURVE = 22;   // captions, units, 20 points
constexpr int COLONNE_CURVE = 7;
using TabellaCurve = std::array<std::array<QString, COLONNE_CURVE>, RIGHE_CURVE>;

// What the window shows; the performance-curves page prints only this.
struct CurveVentola {
    QString titolo;             // the window's caption
    QString etichetta_giri;     // Label1, " Fan Speed"
    QString giri;               // Label2
    QString unita_giri;         // Label3
    TabellaCurve tabella;       // grid rows 0..21
    int riga_lavoro = -1;       // grid row (2..21) of the duty point; -1 none
    QImage grafico;             // the chart as drawn
};

}  // namespace soffil
