// The dimension drawing as its window shows it.
#pragma once

#include <QString>
#include <array>
#include <memory>

#include "platform/emf/EmfReader.h"

namespace soffil {

constexpr int N_QUOTE = 25;

// What the window shows; the dimension drawing page and the data sheet's
// drawing block print only this.
struct DisegnoVentola {
    QString titolo;  // the window's caption
    // The series' drawing; none when its file is missing or cannot be read.
    std::shared_ptr<const platform::emf::Metafile> disegno;
    std::array<QString, N_QUOTE> lettere;  // "A" ... "UxS"
    std::array<QString, N_QUOTE> valori;   // in the unit of riga_unita
    QString riga_unita;                    // "All dimensions in [mm]"
};

}  // namespace soffil
