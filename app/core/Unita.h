// Unit tables. Every calculation is in fixed metric units; values are turned
// into the user's units only for display and input, with these factors.
#pragma once

namespace soffil {

struct Stato;

// Quantities of conversioni and the index of each unit in its list (the order
// of the selection window's unit boxes, of unita_scelte and dati_input).
enum Grandezza { PORTATA = 0, PRESSIONE = 1, TEMPERATURA = 2, LUNGHEZZA = 3, DENSITA = 4 };
// air volume: 0 m3/h, 1 m3/s, 2 l/s, 3 cfm; pressure: 0 Pa, 1 N/m2, 2 mm wg, 3 in wg;
// temperature: 0 degC, 1 degF; length: 0 m, 1 ft; density: 0 kg/m3, 1 lbm/ft3.
constexpr int N_UNITA[5] = {4, 4, 2, 2, 2};

// Fills conversioni and fattori_imperiali.
void inizializza_conversioni(Stato& s);
// Sets the unit names.
void nomi_unita(Stato& s);

// Value x of quantity q from unit f to unit t through conversioni: a product
// for every quantity but temperature, which also takes its offset (cells of
// target index 2).
double converti(const Stato& s, int q, int f, int t, double x);

}  // namespace soffil
