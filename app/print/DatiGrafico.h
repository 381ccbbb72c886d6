// The catalogue chart as its window shows it.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>

namespace charts {
class Canvas;
}

namespace soffil {

// What the catalogue chart window shows; the chart page prints only this.
struct DatiGrafico {
    QString titolo;  // the window's caption: chart title and the 18-character fan name (trailing blanks kept)
    QString nome;    // the fan's 18-character name

    // The chart as drawn now (axes and pressure kind of the window's switches).
    bool bilog = true;
    bool totale = true;
    QImage grafico;
    // The same chart as vectors: draws it again on any surface (the page keeps
    // it sharp). Empty: the page prints grafico.
    std::function<bool(charts::Canvas&)> disegno;

    // Certification: the statement beside the chart and the seal shown.
    std::int16_t codice_certificazione = 0;  // the fan's code as read from the catalogue
    bool dichiarazione_visibile = false;     // Etichetta_1 shown
    QString dichiarazione;                   // its caption; empty when hidden
    // Seal 0..3 shown (Immagine_1(i)), -1 none; a page draws it sharp with
    // disegna_sigillo (Sigilli.h).
    std::int16_t sigillo = -1;
    QImage immagine_sigillo;  // that seal's picture; null when none

    // The chart title by unit system, testi_grafico(-1) ("... (1.2 kg/m³) - Fan
    // Type: ") or testi_grafico(-2) (the 0.075 lbm/ft³ one): titolo is this
    // followed by nome.
    QString didascalia;
};

}  // namespace soffil
