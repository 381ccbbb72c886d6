// The performance curves as their window shows them.
#pragma once

#include <QImage>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>

#include "Calcolo2_curve.h"

namespace soffil {

constexpr int RIGHE_CURVE = 22;   // captions, units, 20 points
constexpr int COLONNE_CURVE = 7;
using TabellaCurve = std::array<std::array<QString, COLONNE_CURVE>, RIGHE_CURVE>;

// One past the last row of the table that shows a value: the rows of the
// fan's points end there, and the rows after them (points the library did not
// write) are empty and no data.
inline int fine_punti(const TabellaCurve& t) {
    int fine = RIGHE_CURVE;
    while (fine > 2 && std::all_of(t[static_cast<std::size_t>(fine - 1)].begin(),
                                   t[static_cast<std::size_t>(fine - 1)].end(),
                                   [](const QString& c) { return c.trimmed().isEmpty(); }))
        --fine;
    return fine;
}

// What the window shows; the performance-curves page prints only this.
struct CurveVentola {
    QString titolo;             // the window's caption
    QString etichetta_giri;     // Label1, " Fan Speed"
    QString giri;               // Label2
    QString unita_giri;         // Label3
    TabellaCurve tabella;       // grid rows 0..21
    int riga_lavoro = -1;       // grid row (2..21) of the duty point; -1 none
    QImage grafico;             // the chart as drawn

    // What the chart was drawn from, so that a page draws it again as vectors.
    bool con_grafico = false;
    charts::PuntiCurva punti{};
    std::int16_t riga_grafico = 0;  // the duty point's row of the points (1..20); 0 none
    ::FanRecord ventola{};
    charts::IngressiCurve ingressi;

    // The fan's certification statement for the outlet chosen; empty: none.
    QString nota;
};

}  // namespace soffil
