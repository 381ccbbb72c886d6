// The chart module: fan laws, air density and dynamic pressure, and the data
// of the family chart (its curve families sampled over the chart, the chart's
// ranges and the system curves).
//
// The module keeps its state in one StatoGrafico that lives for the whole run
// (one chart is current at a time). What it reads of the program's shared
// state comes in as arguments: the fan records, the archive record
// `record_dat` and the chart inputs of IngressiGrafico.
#pragma once

#include <QChar>
#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orvesta.h"

namespace charts {

// Air density of the reference air, kg/m3: every stored curve is at it.
constexpr double kDensitaRiferimento = 1.22309485549;

// ---- fan laws, density, dynamic pressure ------------------------------------

// The duty point of the data sheet's fan moved to a belt-drive fan speed.
struct PuntoTrasmissione {
    float portata = 0;            // m3/h
    float pressione_totale = 0;   // Pa
    float pressione_statica = 0;  // Pa
    float pressione_dinamica = 0; // Pa
    float potenza = 0;            // kW
    float rumore = 0;             // dB(A)
    int16_t giri = 0;             // rpm
    float rendimento = 0;         // fraction, unchanged
};

// Base-10 logarithm. A value that is not positive has none: it gets the
// logarithm of the smallest positive single-precision value, so that a point
// without one lies far off any chart instead of at an infinite coordinate.
double logaritmo_decimale(double valore);

// The fan of the open data sheet (`scheda_corrente`) at the speed giri, by the
// fan laws. Without two positive speeds (the new one and the record's own)
// there is no ratio: air volume, pressures, power and sound are then 0.
PuntoTrasmissione scala_giri(const FanRecord& scheda_corrente, int16_t giri);

// Air density, kg/m3, from temperature (C) and altitude (m) by the standard
// atmosphere; nothing outside its domain (at or below absolute zero, at or
// above the altitude where its pressure ends, about 44.3 km), so that the
// caller keeps the density it has.
std::optional<double> densita_aria(float temperatura, float altitudine);

// The inputs for which the program takes densita_aria as the density of the
// air, ends included: temperatures from -273 C (absolute zero, the lowest the
// library takes), altitudes over the standard atmosphere's lowest layer, whose
// fall of 6.5 C per km the formula assumes (-2000 m to 11000 m); above it the
// formula's pressure drops far below the real one.
constexpr float kTemperaturaMinimaDensita = -273.0f;
constexpr float kAltitudineMinimaDensita = -2000.0f;
constexpr float kAltitudineMassimaDensita = 11000.0f;

// ---- the family chart ---------------------------------------------------------

// Curve families, in this order everywhere.
enum FamigliaCurve : int {
    kGiri = 0,        // constant speed, ArchivioRecord.curve_giri
    kPotenza = 1,     // constant shaft power, curve_potenza
    kRumore = 2,      // constant sound power, curve_rumore (lines from the library)
    kRendimento = 3,  // constant efficiency, curve_rendimento
    kImpianto = 4     // system curves, computed
};
constexpr int kCurvePerFamiglia = 15;
constexpr int kIntervalli = 60;  // samples 0..60 per curve

// The family chart's working record `dati_grafico`.
struct GraficoDati {
    int16_t famiglia = 0;
    int16_t curva = 0;
    int16_t punto = 0;
    float raggio = 0;
    int16_t ultima_curva[5] = {};  // -1 for an empty family; 2 for the system curves
    int16_t ultima_famiglia = 0;
    double portata_min_famiglia[4] = {};
    double portata_max_famiglia[4] = {};
    double portata_min_grafico = 0;
    double portata_max_grafico = 0;
    double portata_min_curva[5][kCurvePerFamiglia] = {};
    double portata_max_curva[5][kCurvePerFamiglia] = {};
    double bordo_destro = 0;
    float valori_curva[5][kCurvePerFamiglia][kIntervalli + 1] = {};
    float pos_x = 0, pos_y = 0;
    float inizio_x = 0, inizio_y = 0;
    int16_t sistema_entrato = 0;
    double pressione_min_famiglia[4] = {};
    double pressione_max_famiglia[4] = {};
    double pressione_min_grafico = 0;
    double pressione_max_grafico = 0;
    float passo_y = 0, passo_x = 0;
    int16_t colore_curva = 0;
    int16_t curva_iniziata = 0;
    int16_t modo_inizio = 0;
    float db_linea = 0, portata_inizio_linea = 0, portata_fine_linea = 0;
    int16_t indice_max_linea = 0;
    int16_t n_punti_linea = 0;
    int16_t passi_linea = 0;
    double k_sistema[3] = {};
    int16_t sistema_presente[3] = {};
    int16_t etichetta_giri_inizio = 0;
    double pd_punto = 0, pd_precedente = 0;
    float scala_x1 = 0, scala_x2 = 0, scala_y1 = 0, scala_y2 = 0;
    float ampiezza_x = 0, ampiezza_y = 0;
    QString etichetta_unita;
    int16_t decimali_asse = 0, divisore_asse = 0;
    std::vector<float> pressioni_linea, portate_linea;
};

// The module's state, zeroed at start, kept between drawings.
struct StatoGrafico {
    int16_t ricalcola_famiglie = 0;  // -1: the next drawing recalculates the families
    double densita_grafico = 0;      // kg/m3
    double area_uscita = 0;          // m2, one fan
    double n_ventole = 0;            // fans in the unit
    double fattore_pd = 0;           // 1 ducted outlet, parametri_archivio(9) free outlet
    double pmin_curve = 0;           // smallest raw curve value met while sampling, Pa
    // The last recalculation found something to chart; a redraw without
    // recalculation draws only then.
    bool famiglie_pronte = false;
    GraficoDati dati_grafico;
    // The constant-sound lines the library gave since the last
    // recalculation, by what they were asked with: a redraw asks again for
    // the same lines, and each costs a sound spectrum at every point.
    struct LineaRumore {
        std::string nome;
        float db, portata_inizio, portata_fine, densita;
        int16_t passi;
        std::vector<float> pressioni, portate;
    };
    std::vector<LineaRumore> linee_rumore;
};

// What the family chart reads of the program's shared state.
struct IngressiGrafico {
    bool bilog = true;          // logarithmic chart (the windows' -1), else linear
    bool totale = true;         // total pressure, else static
    bool uscita_libera = false; // the selection window's free outlet Outlet(1), else ducted Outlet(0)
    double fattore_portata = 1.0;    // cQ = conversioni(0, 0, dati_input(0, 1)): m3/h to display
    double fattore_pressione = 1.0;  // cP = conversioni(1, 0, dati_input(1, 1)): Pa to display
};

// Outlet dynamic pressure (Pa) of the charted fan at air volume Q (m3/h), at
// the reference density. A fan without outlet area gives 0.
double pressione_dinamica(const StatoGrafico& stato, double portata);

// Duty point picked on the data sheet's chart: the fan recalculated at air
// volume Q (m3/h) and total pressure p (Pa) through calcola_ventola on a copy
// of vettore_input; vettore_input itself is not changed.
using CalcolaVentola = std::function<void(const std::string& nome, const double* vettore, FanRecord& rec)>;
void punto_da_grafico(double portata, double pressione, FanRecord& rec, const double (&vettore_input)[13],
                      const CalcolaVentola& calcola_ventola);

// A unit factor that cannot convert (a damaged unit index) leaves values as
// they are: 1 in place of a factor that is not a positive number.
double fattore_valido(double fattore);

// The block of 15 curves of a stored family (0, 1, 2 or 3).
const CurvaRecord* blocco_famiglia(const ArchivioRecord& rec, int famiglia);

// The air volume of sample k of n over Qa..Qb, spaced logarithmically or
// linearly (linearly when the range has no logarithm).
double portata_campione(bool bilog, double portata_min, double portata_max, int indice, int n_intervalli);

// Air-volume ranges of one family's curves; returns the index of its last
// curve (-1 when the first has parametro 0, 14 when all 15 are used).
int16_t campo_curve(GraficoDati& dati, int famiglia, const CurvaRecord* blocco);

// Pressure of a curve at air volume Q (m3/h): total, or static when totale is
// false. Updates pmin_curve with the raw value.
float valore_curva(StatoGrafico& stato, bool totale, const std::array<double, 6>& coefficienti, double portata);

// Sample k of n of a curve over the chart's range: its pressure, or -100
// before the curve's start, -200 past its end.
float campione_curva(StatoGrafico& stato, bool bilog, bool totale, const std::array<double, 6>& coefficienti,
                     double portata_min_grafico, double portata_max_grafico, double portata_min_curva,
                     double portata_max_curva, int indice, int n_intervalli);

// Samples every curve of a family into valori_curva, closes each at its own
// ends, scales to densita_grafico and sets the family's pressure range.
void campiona_famiglia(StatoGrafico& stato, bool bilog, bool totale, int famiglia, const CurvaRecord* blocco,
                       int n_intervalli);

// The recalculation of the curve families of the fan in record_dat for
// scheda_ventola (its density): families, sampling, chart ranges and the
// conversion to display units. False when there is nothing to chart (no
// curve, a zero range, or no positive range on a logarithmic chart); the
// drawing then stops and leaves the picture as it was.
bool calcola_famiglie(StatoGrafico& stato, const IngressiGrafico& ingressi, const FanRecord& scheda_ventola,
                      const ArchivioRecord& record_dat);

// The system curves (family 4), in display units, at every drawing.
void calcola_curve_impianto(StatoGrafico& stato, const IngressiGrafico& ingressi, const FanRecord& scheda_ventola,
                            const ArchivioRecord& record_dat);

// ---- drawing the family chart --------------------------------------------------

class Canvas;
struct UserScale;

// The library's points of a line of constant sound power, with the signature
// of its export POINTS_DB_CONST.
using PuntiDbConst = std::function<void(const char* nome_ventola, const float* livello_db, float* portata_iniziale,
                                        const float* portata_finale, float* pressioni_db, float* portate_db,
                                        const int16_t* n_punti, const int16_t* installazione, const int16_t* lato,
                                        const float* massa_volumica, int16_t* codice_errore)>;

// Units and texts of the chart: the selection window's unit choices and the
// program's unit names.
struct UnitaGrafico {
    int indice_portata = 0;    // dati_input(0, 1): 0 m3/h, 1 m3/s, 2 l/s, 3 cfm
    int indice_pressione = 0;  // dati_input(1, 1): 0 Pa, 1 N/m2, 2 mm wg, 3 in wg
    QString nome_portata;      // nomi_portata(indice_portata)
    QString nome_pressione;    // nomi_pressione(indice_pressione)
    bool unita_imperiali = false;
    double fattore_hp = 1.341;  // fattori_imperiali(3): kW to hp
    QChar separatore = QLatin1Char('.');
};

// The points of one line of constant sound power of the fan in record_dat at
// the level db (dB(A)) into pressioni (Pa) and portate (m3/h), entries 1..n,
// with n in pressioni[0]; both are resized to 61 entries. A status other
// than 0, or a count that the library's arrays cannot hold, gives no point.
void punti_db_costante(const StatoGrafico& stato, const ArchivioRecord& record_dat, const PuntiDbConst& libreria,
                       float db, float portata_inizio, float portata_fine, std::vector<float>& pressioni,
                       std::vector<float>& portate, int16_t passi);

// The curve families on the chart's scale (after frame, axes and titles):
// sampled curves, lines of constant sound power and their labels.
void disegna_famiglie(Canvas& grafico, StatoGrafico& stato, const IngressiGrafico& ingressi,
                      const UnitaGrafico& unita, const ArchivioRecord& record_dat, const PuntiDbConst& libreria);

// The family chart of the fan scheda_ventola, whose archive record is
// record_dat: recalculation when stato.ricalcola_famiglie is -1, system
// curves, then clear, scale, frame, axes, titles, curves and duty-point
// marks. False when there is nothing to chart: the surface is then cleared,
// so that the previous fan's chart never stays on show as this one's.
bool disegna_grafico(Canvas& grafico, StatoGrafico& stato, const IngressiGrafico& ingressi,
                     const UnitaGrafico& unita, const FanRecord& scheda_ventola, const ArchivioRecord& record_dat,
                     const PuntiDbConst& libreria);

// A point of the surface (device units) as chart values in display units:
// air volume and pressure (the powers of ten on a logarithmic chart).
// Nothing where the values are not numbers.
std::optional<std::pair<double, double>> valori_da_punto(const UserScale& scala, bool bilog, QPointF dispositivo);

}  // namespace charts
