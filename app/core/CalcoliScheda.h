// The data sheet's and the about box's calls of the library: belt drive,
// performance curves, sound spectra and archive versions.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "Struttura_Archivio.h"
#include "orvesta.h"

namespace soffil {

struct Stato;

// Designs the belt drive of record with the belt section tipo_cinghia. True
// when solutions were found: soluzioni and scheda_corrente then hold them and
// the belt-drive window is to be shown; false after the error message.
bool calcola_cinghie(Stato& s, const QString& tipo_cinghia, const FanRecord& record);
// The same with the library's routine given (a build that links the library
// instead of loading it).
bool calcola_cinghie(Stato& s, const QString& tipo_cinghia, const FanRecord& record,
                     decltype(&::GET_CALCULATION_MULTI_BELT) multiBelt);

// vettore_cinghie as the library takes it: in imperial display the centre
// distance, motor shaft and motor radial load entered in inches and
// pound-force become millimetres and newtons.
std::array<double, ORV_BELT_INPUT_VECTOR> vettore_cinghie_metrico(const Stato& s);

// What a belt design answered: its error shown as a message (true), or
// nothing to show (false). The table of 30 solutions is then copied.
bool errore_cinghie(const Stato& s, double codice);

// One row of the belt-drive grid: belts, motor pulley, fan pulley, fan speed,
// fan bearing life, centre distance, belt length, belt speed.
using RigaCinghia = std::array<QString, 8>;
// The rows of soluzioni 1 .. up to the first without belts, in the units in force.
std::vector<RigaCinghia> righe_cinghie(const Stato& s);

// Performance-curve points of record into punti_curva; flag_calcolo carries
// the request in and the duty-point row or 301 out. answer: -1, or the
// button of the failure message (1 = OK).
void carica_curve(Stato& s, std::int16_t& risposta, const FanRecord& record);

// The four sound spectra of record at installation (0 free, 2 ducted outlet);
// status: the library's code, or 1 after its message. The spectra are
// cleared first, so a failed call leaves them empty.
void carica_rumore(Stato& s, std::int16_t& stato_rumore, std::int16_t installazione, const FanRecord& record);
// The message of a noise status (empty for none).
QString messaggio_rumore(const Stato& s, std::int16_t codice, const FanRecord& record);

// The archive-versions text into buffer_dll.
void versione_archivi(Stato& s);

}  // namespace soffil
