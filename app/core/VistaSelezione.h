// What the selection window shows that the data sheet and the printed pages
// read: the outlet, the density inputs and the motor efficiency as shown,
// with their labels and units. The window refreshes it on every change.
#pragma once

#include <QString>

namespace soffil {

struct VistaSelezione {
    bool uscita_libera = false;  // Free Outlet chosen, else Ducted Outlet
    bool densita_auto = true;    // density from temperature and altitude
    // Texts of the temperature, altitude, density and motor-efficiency boxes.
    QString temperatura, altitudine, densita, rendimento_motore;
    // Unit texts of those boxes; the density unit's index (0 kg/m3, 1 lbm/ft3).
    QString unita_temperatura, unita_altitudine, unita_densita, unita_rendimento;
    int indice_unita_densita = 0;
    // Captions of the labels of the same inputs.
    QString etichetta_temperatura, etichetta_altitudine, etichetta_densita, etichetta_rendimento;
};

}  // namespace soffil
