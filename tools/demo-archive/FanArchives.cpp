// Writes the archive list ORV_INI.INI and, for every series, its fan archive
// (.DAT), product archive (.PRD) and accessory archives in five languages
// (_DEU.ACS ... _ITA.ACS). The fans follow FanModel's dimensionless curves;
// tools/demo-archive/README.md lists what each series holds.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "DemoWriters.h"
#include "FanModel.h"
#include "SoundSpectrum.h"
#include "Get_ini.h"
#include "orvesta.h"
#include "platform/Win1252.h"

namespace demo {
namespace {

static_assert(std::endian::native == std::endian::little, "the archives are little-endian");

// ---- accessories -------------------------------------------------------------

enum Accessory {
    InletCone,
    MeasuringCone,
    FlexOutlet,
    FlexInlet,
    FlexOutletHot,
    InspectionDoor,
    DrainPlug,
    Mounts,
    SlideRails,
    InletGuard,
    OutletDamper,
    BeltGuard,
    CoolingDisc,
};

constexpr std::array<const char*, 5> kLanguages = {"DEU", "ENU", "ESP", "FRA", "ITA"};

struct AccessoryText {
    const char* tag;                   // start of the accessory code
    std::array<const char*, 5> text;   // UTF-8, in the order of kLanguages
};

// Indexed by Accessory. No commas: the library joins the fields with commas.
const AccessoryText kAccessoryTexts[] = {
    {"IC",
     {"Einströmdüse", "Inlet cone", "Cono de aspiración", "Pavillon d'aspiration", "Boccaglio di aspirazione"}},
    {"MN",
     {"Einströmdüse mit Messstutzen für die Volumenstrommessung",
      "Inlet cone with pressure tap for air volume measurement",
      "Cono de aspiración con toma de presión para medir el caudal",
      "Pavillon d'aspiration avec prise de pression pour la mesure du débit",
      "Boccaglio con presa di pressione per la misura della portata"}},
    {"FO",
     {"Elastischer Stutzen druckseitig", "Flexible connection on outlet", "Conexión flexible en impulsión",
      "Manchette souple au refoulement", "Giunto antivibrante lato mandata"}},
    {"FI",
     {"Elastischer Stutzen saugseitig", "Flexible connection on inlet", "Conexión flexible en aspiración",
      "Manchette souple à l'aspiration", "Giunto antivibrante lato aspirazione"}},
    {"FH",
     {"Elastischer Stutzen druckseitig hitzebeständig bis 200 °C",
      "Heat-resistant flexible connection on outlet up to 200 °C",
      "Conexión flexible en impulsión resistente hasta 200 °C",
      "Manchette souple au refoulement résistante jusqu'à 200 °C",
      "Giunto antivibrante lato mandata resistente fino a 200 °C"}},
    {"ID",
     {"Revisionsöffnung mit Schnellverschlüssen", "Inspection door with quick-release fasteners",
      "Puerta de inspección con cierres rápidos", "Porte de visite à fermetures rapides",
      "Portello d'ispezione con chiusure rapide"}},
    {"DP",
     {"Kondensatablauf mit Verschlussstopfen", "Condensate drain plug", "Tapón de drenaje de condensados",
      "Bouchon de vidange des condensats", "Tappo di scarico condensa"}},
    {"AV",
     {"Schwingungsdämpfer aus Gummi", "Rubber anti-vibration mounts", "Amortiguadores antivibratorios de goma",
      "Plots antivibratoires en caoutchouc", "Supporti antivibranti in gomma"}},
    {"SR",
     {"Motorspannschienen", "Motor slide rails", "Carriles tensores para el motor",
      "Glissières tendeuses pour moteur", "Slitte tendicinghia per motore"}},
    {"IG",
     {"Schutzgitter saugseitig", "Inlet guard", "Rejilla de protección en aspiración",
      "Grille de protection à l'aspiration", "Rete di protezione in aspirazione"}},
    {"OD",
     {"Drosselklappe druckseitig", "Outlet damper", "Compuerta de regulación en impulsión",
      "Registre de réglage au refoulement", "Serranda di regolazione in mandata"}},
    {"BG",
     {"Keilriemenschutz", "Belt guard", "Protector de correas", "Carter de protection des courroies",
      "Carter di protezione cinghie"}},
    {"CD",
     {"Kühlscheibe für die Welle", "Shaft cooling disc", "Disco de refrigeración del eje",
      "Disque de refroidissement de l'arbre", "Disco di raffreddamento dell'albero"}},
};
static_assert(std::size(kAccessoryTexts) == CoolingDisc + 1, "one text per accessory");

struct AccessoryUse {
    Accessory what;
    int pieces;  // per unit
};

// ---- series ------------------------------------------------------------------

struct FanSize {
    const char* designation;
    double diameterMm;
    const char* code;
    int cert;  // the series' code (its sign aside), or 0 or below: not certified
    int feg;
    int accessories;  // entries of its accessory record; -1: no record
};

struct MotorClasses {
    float limit1, limit2, margin1, margin2, margin3;
};

// Dimensions of the drawing per impeller diameter, in the order of p(33..60);
// the shaft slot is overwritten by the fan's shaft diameter.
using Dimensions = std::array<double, 28>;
constexpr int kSlotShaft = 23;  // "Ød" in the drawing's dimension table

// The slots of the overall width, height and depth in a series' drawing: the
// housing drawings show the width as A (side view), the height as H and the
// depth as B (front view); the plug fan's frame shows A across, B upright
// and C along the shaft.
struct SizeSlots {
    int width, height, depth;
};

const Dimensions kScrollHousing = {1.62, 0.86, 1.12, 0.66, 0.58, 0.72, 1.74, 0.95, 1.30, 0.98,
                                   1.18, 0.86, 0.10, 0.04, 0.45, 0.52, 0.30, 0.25, 0.12, 0.08,
                                   0.60, 0.70, 0.35, 0.20, 0.16, 0.05, 0.40, 0.22};
const Dimensions kDoubleInlet = {1.48, 1.30, 1.36, 1.20, 1.04, 0.82, 1.62, 0.90, 1.24, 1.20,
                                 1.10, 1.06, 0.12, 0.04, 0.50, 0.58, 0.34, 0.28, 0.12, 0.09,
                                 0.66, 0.74, 0.40, 0.22, 0.18, 0.05, 0.44, 0.24};
const Dimensions kTwinDoubleInlet = {1.48, 2.70, 1.36, 1.20, 1.04, 0.82, 1.62, 0.90, 2.80, 1.20,
                                     2.62, 1.06, 0.12, 0.04, 1.52, 0.58, 0.34, 0.28, 0.12, 0.09,
                                     0.66, 0.74, 0.40, 0.22, 0.18, 0.05, 0.44, 0.24};
const Dimensions kPlugFan = {1.70, 1.70, 0.96, 1.05, 0.74, 0.88, 0.62, 0.55, 1.50, 1.50,
                             1.30, 1.30, 0.08, 0.03, 0.40, 0.50, 0.28, 0.22, 0.10, 0.06,
                             0.58, 0.66, 0.32, 0.18, 0.14, 0.04, 0.36, 0.20};

struct Series {
    const char* name;
    const char* datVersion;   // 18 characters at most
    const char* prdVersion;   // 20
    const char* acsVersion;   // 15
    const char* description;  // 30, UTF-8
    int cert;
    ImpellerShape shape;
    int pressureDegree;
    double tipSpeedMax;    // m/s: sets the largest admissible speed of each size
    double soundConstant;  // dB: Lw = this + 10 log10(Q m3/s) + 20 log10(rho u^2 / 2)
    int fans;
    float tempMin, tempMax;
    float powerFactor, soundAddition, freeOutletFactor;
    float soundOutlet, soundInlet;  // p(11), p(20): -9999 the polynomial itself, else dB added to it
    MotorClasses motor;
    double lossPerArea;    // extra power loss at the reference speed, W per m2 of D^2
    int blades;
    double outletArea;     // m2 per m2 of D^2, one fan
    double inletArea;      // m2 per m2 of D^2, one fan
    double impellerWidth;  // per D
    double impellerMass;   // kg per m^2.3 of D
    double weight;         // kg per m2 of D^2, whole unit
    const Dimensions* dimensions;
    std::vector<AccessoryUse> accessories;
    std::vector<FanSize> sizes;
};

//                               phi range    psi start/end  lin  bend  eta peak/at  widths
constexpr ImpellerShape kBackward{0.05, 0.30, 1.05, 0.42, 0.25, 2.5, 0.80, 0.19, 0.26, 0.20};
constexpr ImpellerShape kBackwardHot{0.05, 0.30, 1.03, 0.41, 0.25, 2.5, 0.76, 0.19, 0.26, 0.20};
constexpr ImpellerShape kForward{0.55, 1.35, 2.90, 1.40, 0.30, 2.2, 0.68, 0.90, 0.75, 0.90};
constexpr ImpellerShape kForwardHeavy{0.55, 1.35, 2.80, 1.35, 0.30, 2.3, 0.66, 0.90, 0.75, 0.90};
constexpr ImpellerShape kPlug{0.06, 0.32, 0.95, 0.38, 0.20, 2.3, 0.82, 0.20, 0.26, 0.22};


constexpr MotorClasses kMotorStandard{0.75f, 7.5f, 1.3f, 1.2f, 1.15f};
constexpr MotorClasses kMotorBelt{1.1f, 11.0f, 1.35f, 1.25f, 1.15f};
constexpr MotorClasses kMotorPlug{2.2f, 0.0f, 1.25f, 1.15f, 1.1f};

const std::vector<Series>& catalogue() {
    static const std::vector<Series> list = {
        {"CBR-S", "CBR V2.3 2026", "P2.3 2026", "A2.1 2026", "Backward-curved centrifugal", 1, kBackward, 3,
         55.0, 34.0, 1, -20, 60, 1.0f, 0.0f, 1.2f, -9999, -3, kMotorStandard,
         160.0, 9, 0.46, 0.385, 0.30, 70.0, 200.0, &kScrollHousing,
         {{InletCone, 1}, {FlexOutlet, 1}, {InspectionDoor, 1}, {DrainPlug, 1}, {Mounts, 4}, {InletGuard, 1}},
         {{"CBR 250 S", 250, "CB0250-001", 1, 71, 0},
          {"CBR 280 S", 280, "CB0280-001", 1, 71, 2},
          {"CBR 315 S", 315, "CB0315-001", 1, 71, 3},
          {"CBR 355 S", 355, "CB0355-001", 1, 80, 4},
          {"CBR 400 S", 400, "CB0400-001", 0, 80, 5},
          {"CBR 450 S", 450, "CB0450-001", 1, 80, 6},
          {"CBR 500 S", 500, "CB0500-001", 1, 85, 6},
          {"CBR 560 S", 560, "CB0560-001", 1, 85, 6},
          {"CBR 630 S", 630, "CB0630-001", 1, 85, -1}}},
        {"CBR-HT", "CBR-HT V1.1 2026", "P1.1 2026", "A1.0 2026", "Backward-curved up to 200 °C", -2,
         kBackwardHot, 4, 50.0, 34.0, 1, -20, 200, 1.03f, 1.0f, 1.2f, -9999, -3,
         kMotorStandard, 400.0, 9, 0.46, 0.385, 0.30, 78.0, 240.0, &kScrollHousing,
         {{FlexOutletHot, 1}, {CoolingDisc, 1}, {InspectionDoor, 1}, {DrainPlug, 1}, {Mounts, 4}, {InletGuard, 1}},
         {{"CBR 315 HT", 315, "CH0315-001", 0, 63, 3},
          {"CBR 400 HT", 400, "CH0400-001", -3, 71, 4},
          {"CBR 500 HT", 500, "CH0500-001", 2, 71, 5},
          {"CBR 630 HT", 630, "CH0630-001", 2, 71, 6}}},
        {"DDM-S", "DDM V3.0 2026", "P3.0 2026", "A3.0 2026", "Double-inlet forward-curved", 0, kForward, 3,
         22.0, 41.0, 1, -10, 40, 1.0f, 0.0f, 1.1f, -9999, -9999, kMotorStandard,
         0.0, 42, 1.25, 0.94, 1.00, 40.0, 260.0, &kDoubleInlet,
         {{FlexOutlet, 1}, {Mounts, 4}, {SlideRails, 2}, {InletGuard, 2}, {OutletDamper, 1}, {DrainPlug, 1}},
         {{"DDM 7-7 S", 178, "DD0707-001", 0, 56, 1},
          {"DDM 9-9 S", 229, "DD0909-001", 0, 56, 2},
          {"DDM 10-10 S", 254, "DD1010-001", 0, 60, 3},
          {"DDM 12-12 S", 305, "DD1212-001", 0, 60, 4},
          {"DDM 15-15 S", 381, "DD1515-001", 0, 63, 5}}},
        {"DDM-T", "DDM-T V1.4 2026", "P1.4 2026", "A1.2 2026", "Double-inlet heavy duty", 3, kForwardHeavy,
         5, 28.0, 41.0, 1, -20, 60, 1.05f, 1.0f, 1.1f, 2, -9999, kMotorBelt, 480.0,
         42, 1.25, 0.94, 1.00, 46.0, 300.0, &kDoubleInlet,
         {{SlideRails, 2}, {BeltGuard, 1}, {FlexOutlet, 1}, {Mounts, 4}, {InspectionDoor, 1}, {InletGuard, 2}},
         {{"DDM 9-9 T", 229, "DT0909-001", 3, 0, 2},
          {"DDM 10-10 T", 254, "DT1010-001", 3, 0, 0},
          {"DDM 12-12 T", 305, "DT1212-001", 3, 0, 4}}},
        {"DDM-TW", "DDM-TW V1.0 2026", "P1.0 2026", "A1.0 2026", "Twin double-inlet fans", -5, kForward,
         3, 22.0, 41.0, 2, -10, 40, 1.02f, 3.0f, 1.15f, -9999, -3, kMotorStandard,
         0.0, 42, 1.25, 0.94, 1.00, 40.0, 520.0, &kTwinDoubleInlet,
         {{FlexOutlet, 2}, {Mounts, 6}, {SlideRails, 2}, {InletGuard, 4}, {OutletDamper, 2}, {DrainPlug, 1}},
         {{"DDM 9-9 TW", 229, "DW0909-001", 5, 60, 3},
          {"DDM 10-10 TW", 254, "DW1010-001", 5, 60, 4},
          {"DDM 12-12 TW", 305, "DW1212-001", 5, 63, 5}}},
        {"PLR-S", "PLR V2.0 2026", "P2.0 2026", "A2.0 2026", "Plug fans with free impeller", 4, kPlug, 2, 60.0,
         31.0, 1, -20, 70, 1.0f, 2.0f, 1.0f, 0, -9999, kMotorPlug, 0.0, 7, 1.60, 0.41,
         0.32, 70.0, 180.0, &kPlugFan,
         {{MeasuringCone, 1}, {Mounts, 4}, {InletGuard, 1}, {FlexInlet, 1}, {InspectionDoor, 1}, {DrainPlug, 1}},
         {{"PLR 400 S", 400, "PL0400-001", 4, 80, 2},
          {"PLR 500 S", 500, "PL0500-001", 4, 80, 3},
          {"PLR 630 S", 630, "PL0630-001", 4, 85, 4},
          {"PLR 800 S", 800, "PL0800-001", 4, 85, 5},
          {"PLR 1000 S", 1000, "PL1000-001", 0, 85, 6}}},
    };
    return list;
}

// ---- one fan -----------------------------------------------------------------

double roundTo(double v, double step) { return std::round(v / step) * step; }

// Motor speeds of the reference curves; a size takes the fastest one well
// below its largest speed.
double referenceSpeed(double maxSpeed) {
    for (double n : {2900.0, 1450.0, 960.0, 720.0}) {
        if (n <= 0.8 * maxSpeed) return n;
    }
    return 480.0;
}

double standardMotor(double kw) {
    static const double sizes[] = {0.18, 0.25, 0.37, 0.55, 0.75, 1.1, 1.5, 2.2, 3.0, 4.0, 5.5, 7.5, 11, 15,
                                   18.5, 22, 30, 37, 45, 55, 75, 90, 110, 132, 160, 200, 250};
    for (double s : sizes) {
        if (s >= kw) return s;
    }
    return std::ceil(kw / 50.0) * 50.0;
}

double shaftDiameter(double diameter) {
    const double wanted = 60.0 * std::pow(diameter, 0.8);
    for (double d : {20.0, 24.0, 25.0, 28.0, 30.0, 35.0, 40.0, 45.0, 50.0, 55.0, 60.0, 65.0, 70.0}) {
        if (d >= wanted) return d;
    }
    return 80.0;
}

// Increasing f on [lo, hi]: the argument where it reaches target.
double solveIncreasing(const std::function<double(double)>& f, double target, double lo, double hi) {
    for (int i = 0; i < 80; ++i) {
        const double mid = (lo + hi) / 2.0;
        (f(mid) < target ? lo : hi) = mid;
    }
    return (lo + hi) / 2.0;
}

// Everything the families need about one fan at its reference speed.
struct FanCurves {
    Poly pressure;  // Pa/100 over x = Q/1000, one fan
    Poly power;     // kW over x
    Poly sound;     // dB over x
    double xMin, xMax;
    double speedRef, speedMin, speedMax;
    int fans;
    double powerFactor, lossW, soundAddition;

    double pressurePa(double x) const { return 100.0 * evaluate(pressure, x); }
    double efficiency(double x) const {
        return x * 1000.0 / 3600.0 * pressurePa(x) / (powerFactor * evaluate(power, x) * 1000.0);
    }
    std::vector<double> grid(int n) const {
        std::vector<double> g;
        for (int i = 0; i < n; ++i) g.push_back(xMin + (xMax - xMin) * i / (n - 1));
        return g;
    }
};

// A curve of constant unit power or sound: at each reference point x the speed
// ratio r where the quantity reaches the level, moved there by the fan laws.
bool isoCurve(const FanCurves& fan, double level, const std::function<double(double x, double r)>& quantity,
              CurvaRecord& curve) {
    const double rMin = fan.speedMin / fan.speedRef, rMax = fan.speedMax / fan.speedRef;
    std::vector<double> q, p;
    for (double x : fan.grid(40)) {
        const auto f = [&](double r) { return quantity(x, r); };
        if (f(rMin) > level || f(rMax) < level) continue;
        const double r = solveIncreasing(f, level, rMin, rMax);
        q.push_back(fan.fans * x * 1000.0 * r);
        p.push_back(fan.pressurePa(x) * r * r);
    }
    if (q.size() < 8) return false;
    const Poly c = fitPolynomial(q, p, 3);
    curve.parametro = level;
    std::copy(c.begin(), c.end(), curve.coeff);
    curve.portata_min = *std::min_element(q.begin(), q.end());
    curve.portata_max = *std::max_element(q.begin(), q.end());
    return true;
}

// Round levels inside (lo, hi), at most max of them, spread evenly.
std::vector<double> levelsBetween(const std::vector<double>& candidates, double lo, double hi, std::size_t max) {
    std::vector<double> inside;
    for (double v : candidates) {
        if (v > lo && v < hi) inside.push_back(v);
    }
    if (inside.size() <= max) return inside;
    std::vector<double> picked;
    for (std::size_t i = 0; i < max; ++i) picked.push_back(inside[i * (inside.size() - 1) / (max - 1)]);
    return picked;
}

void fillFamilies(const FanCurves& fan, ArchivioRecord& r) {
    const double n = fan.fans;
    // Constant speed: the reference polynomial moved by the fan laws, exactly.
    for (int i = 0; i < 6; ++i) {
        const double speed =
            roundTo(fan.speedMin * std::pow(fan.speedMax / fan.speedMin, i / 5.0), 10.0);
        const double ratio = speed / fan.speedRef;
        CurvaRecord& c = r.curve_giri[i];
        c.parametro = speed;
        for (int k = 0; k < 6; ++k) {
            const double coeff = k < static_cast<int>(fan.pressure.size()) ? fan.pressure[k] : 0.0;
            c.coeff[k] = 100.0 * coeff * std::pow(ratio, 2 - k) / std::pow(1000.0 * n, k);
        }
        c.portata_min = n * fan.xMin * 1000.0 * ratio;
        c.portata_max = n * fan.xMax * 1000.0 * ratio;
    }

    // Constant shaft power of the unit.
    const auto power = [&](double x, double ratio) {
        return n * (fan.powerFactor * evaluate(fan.power, x) * ratio * ratio * ratio + fan.lossW / 1000.0 * ratio);
    };
    double pLo = 1e30, pHi = 0.0;
    for (double x : fan.grid(40)) {
        pLo = std::min(pLo, power(x, fan.speedMin / fan.speedRef));
        pHi = std::max(pHi, power(x, fan.speedMax / fan.speedRef));
    }
    std::vector<double> nice;
    for (double decade = 0.001; decade < 1000.0; decade *= 10.0) {
        for (double m : {1.0, 1.5, 2.0, 3.0, 5.0, 7.5}) nice.push_back(m * decade);
    }
    int k = 0;
    for (double level : levelsBetween(nice, pLo * 1.3, pHi / 1.3, 7)) {
        if (isoCurve(fan, level, power, r.curve_potenza[k])) ++k;
    }

    // Constant sound power of the unit, as the library's constant-sound lines
    // count it (the sound addition only for a unit of several fans).
    const double add = fan.fans > 1 && fan.soundAddition > 0 ? fan.soundAddition : 0.0;
    const auto sound = [&](double x, double ratio) { return evaluate(fan.sound, x) + 49.9 * std::log10(ratio) + add; };
    const double lLo = sound(fan.xMin, fan.speedMin / fan.speedRef);
    const double lHi = sound(fan.xMax, fan.speedMax / fan.speedRef);
    std::vector<double> fives;
    for (double l = 0.0; l <= 150.0; l += 5.0) fives.push_back(l);
    k = 0;
    for (double level : levelsBetween(fives, lLo + 2.0, lHi - 2.0, 7)) {
        if (isoCurve(fan, level, sound, r.curve_rumore[k])) ++k;
    }

    // Constant efficiency: the system parabolas through the points of equal
    // efficiency, over the accepted speeds. The parameter is in per cent.
    const std::vector<double> g = fan.grid(400);
    double peak = 0.0, low = 1.0;
    for (double x : g) peak = std::max(peak, fan.efficiency(x)), low = std::min(low, fan.efficiency(x));
    k = 0;
    for (double level = 5.0 * std::ceil(low * 20.0); level < peak * 100.0 - 0.5 && k < 14; level += 5.0) {
        const double e = level / 100.0;
        for (std::size_t i = 1; i < g.size() && k < 14; ++i) {
            const double a = fan.efficiency(g[i - 1]) - e, b = fan.efficiency(g[i]) - e;
            if ((a < 0) == (b < 0)) continue;
            double lo = g[i - 1], hi = g[i];
            for (int it = 0; it < 60; ++it) {
                const double mid = (lo + hi) / 2.0;
                ((fan.efficiency(mid) - e < 0) == (a < 0) ? lo : hi) = mid;
            }
            const double x = (lo + hi) / 2.0;
            const double q = n * x * 1000.0;
            CurvaRecord& c = r.curve_rendimento[k++];
            c.parametro = level;
            c.coeff[2] = fan.pressurePa(x) / (q * q);
            c.portata_min = q * fan.speedMin / fan.speedRef;
            c.portata_max = q * fan.speedMax / fan.speedRef;
        }
    }
}

ArchivioRecord buildFan(const Series& s, const FanSize& size) {
    ArchivioRecord r{};
    orvesta::writeText(r.nome, sizeof r.nome, size.designation);

    const double d = size.diameterMm / 1000.0;
    const double maxSpeed = std::floor(s.tipSpeedMax * 60.0 / (kPi * d) / 10.0) * 10.0;
    const double speedRef = referenceSpeed(maxSpeed);
    const ScaledFan model{s.shape, d, speedRef};

    FanCurves fan;
    fan.fans = s.fans;
    fan.speedRef = speedRef;
    fan.speedMin = roundTo(0.25 * speedRef, 10.0);
    fan.speedMax = roundTo(1.08 * maxSpeed, 10.0);
    fan.powerFactor = s.powerFactor;
    fan.lossW = roundTo(s.lossPerArea * d * d, 1.0);
    fan.soundAddition = s.soundAddition;
    fan.xMin = roundTo(model.airVolume(s.shape.phiMin), 10.0) / 1000.0;
    fan.xMax = roundTo(model.airVolume(s.shape.phiMax), 10.0) / 1000.0;

    // Sampled reference curves, fitted in the archive's units.
    const std::vector<double> xs = fan.grid(61);
    std::vector<double> pressure, power, sound;
    for (double x : xs) {
        const double q = x * 1000.0;
        pressure.push_back(model.pressure(q) / 100.0);
        power.push_back(model.power(q));
        sound.push_back(s.soundConstant + 10.0 * std::log10(q / 3600.0) + 20.0 * std::log10(model.tipPressure()));
    }
    if (s.pressureDegree == 5) {
        // The routines other than the root search read c0..c4 only, so c5
        // stays a small term (0.5 % of the pressure at the end of the range);
        // large enough that the search on the monic polynomial converges.
        const double c5 = -0.005 * pressure.front() / std::pow(fan.xMax, 5);
        std::vector<double> rest;
        for (std::size_t i = 0; i < xs.size(); ++i) rest.push_back(pressure[i] - c5 * std::pow(xs[i], 5));
        fan.pressure = fitPolynomial(xs, rest, 4);
        fan.pressure.push_back(c5);
    } else {
        fan.pressure = fitPolynomial(xs, pressure, s.pressureDegree);
    }
    fan.power = fitPolynomial(xs, power, 3);
    fan.sound = fitPolynomial(xs, sound, 2);

    std::copy(fan.pressure.begin(), fan.pressure.end(), r.coeff_pressione);
    std::copy(fan.power.begin(), fan.power.end(), r.coeff_potenza);
    std::copy(fan.sound.begin(), fan.sound.end(), r.coeff_rumore);
    r.portata_min = fan.xMin * 1000.0;
    r.portata_max = fan.xMax * 1000.0;
    r.giri_rif = speedRef;
    r.giri_min = fan.speedMin;
    r.giri_max = fan.speedMax;
    r.area_uscita = s.outletArea * d * d;

    double peakEta = 0.0, maxPressure = 0.0, maxPower = 0.0;
    for (double x : fan.grid(200)) {
        peakEta = std::max(peakEta, fan.efficiency(x));
        maxPressure = std::max(maxPressure, fan.pressurePa(x));
        maxPower = std::max(maxPower, evaluate(fan.power, x));
    }
    r.valore_178 = roundTo(peakEta * 100.0, 0.1);

    // Largest shaft power of one fan at the largest admissible speed.
    const double top = maxSpeed / speedRef;
    const double shaftTop = s.powerFactor * maxPower * top * top * top + fan.lossW / 1000.0 * top;
    const MotorClasses& m = s.motor;
    const double margin = shaftTop <= m.limit1 ? m.margin1
                          : (m.limit2 <= 0 || shaftTop <= m.limit2) ? m.margin2
                                                                     : m.margin3;
    const double shaft = shaftDiameter(d);
    const double bearingRating = roundTo(25.0 * shaft * shaft, 100.0);

    // The system coefficient of the unit at the reference density at 15 %
    // and 85 % of the range: duty points outside work too far left or right.
    const auto systemCoefficient = [&](double x) {
        const double qUnit = s.fans * x * 1000.0 / 3600.0;
        return fan.pressurePa(x) / (qUnit * qUnit);
    };

    // Filled aside: the record is packed, its floats are not aligned.
    float p[91] = {};
    std::memcpy(p, r.parametri_archivio, sizeof p);
    p[0] = static_cast<float>(standardMotor(margin * shaftTop));
    p[1] = static_cast<float>(maxSpeed);
    p[2] = s.tempMin;
    p[3] = s.tempMax;
    p[4] = static_cast<float>(roundTo(0.3 * speedRef, 10.0));
    p[5] = static_cast<float>(s.fans);
    p[6] = s.powerFactor;
    p[7] = 1.0f;
    p[8] = s.soundAddition;
    p[9] = s.freeOutletFactor;
    p[11] = s.soundOutlet;
    p[20] = s.soundInlet;
    // Band corrections of the polynomial's level (used where a series has no
    // noise archive): the series' spectrum at the reference speed.
    const std::array<float, 8> octave = octaveCorrections(*soundSpectrumOf(s.name), s.blades, speedRef);
    for (std::size_t i = 0; i < 8; ++i) {
        p[12 + i] = octave[i];
        p[21 + i] = octave[i];
    }
    p[29] = 3.0f;
    p[30] = static_cast<float>(bearingRating);
    p[31] = static_cast<float>(size.diameterMm);
    p[32] = static_cast<float>(std::round(s.impellerWidth * size.diameterMm));
    for (int i = 0; i < 28; ++i)
        p[33 + i] = static_cast<float>(std::max(5.0, std::round((*s.dimensions)[i] * size.diameterMm)));
    // The drawing's shaft (its slot "Ød") is the shaft of the standard data.
    p[33 + kSlotShaft] = static_cast<float>(shaft);
    p[65] = m.limit1;
    p[66] = m.limit2;
    p[67] = m.margin1;
    p[68] = m.margin2;
    p[69] = m.margin3;
    p[70] = static_cast<float>(roundTo(systemCoefficient(fan.xMin + 0.15 * (fan.xMax - fan.xMin)), 0.1));
    p[71] = static_cast<float>(roundTo(systemCoefficient(fan.xMin + 0.85 * (fan.xMax - fan.xMin)), 0.1));
    p[72] = static_cast<float>(fan.lossW);
    p[73] = static_cast<float>(size.cert);
    p[74] = static_cast<float>(s.inletArea * d * d);
    p[75] = static_cast<float>(size.feg);

    const double impellerMass = s.impellerMass * std::pow(d, 2.3);
    float v[16] = {};
    std::memcpy(v, r.valori_standard, sizeof v);
    v[0] = static_cast<float>(roundTo(s.fans * fan.xMax * 1000.0 * top, 10.0));
    v[1] = static_cast<float>(std::round(maxPressure * top * top));
    v[2] = static_cast<float>(maxSpeed);
    v[3] = static_cast<float>(roundTo(s.fans * shaftTop, 0.01));
    v[4] = static_cast<float>(roundTo(s.fans * 0.35 * impellerMass * d * d / 4.0, 0.001));
    v[5] = static_cast<float>(s.blades);
    v[6] = static_cast<float>(std::round(s.weight * d * d + 5.0));
    // The standard data's sizes are the drawing's.
    const SizeSlots sizes = s.dimensions == &kPlugFan ? SizeSlots{0, 1, 2} : SizeSlots{0, 6, 1};
    v[7] = p[33 + sizes.width];
    v[8] = p[33 + sizes.height];
    v[9] = p[33 + sizes.depth];
    v[10] = static_cast<float>(shaft);
    v[11] = static_cast<float>(roundTo(0.25 * bearingRating, 10.0));
    std::memcpy(r.parametri_archivio, p, sizeof p);
    std::memcpy(r.valori_standard, v, sizeof v);

    fillFamilies(fan, r);
    return r;
}

// ---- files -------------------------------------------------------------------

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string field(std::string_view text, std::size_t width) {
    std::string f(width, ' ');
    orvesta::writeText(f.data(), width, platform::utf8ToWin1252(text));
    return f;
}

void writeFanArchive(const std::filesystem::path& folder, const Series& s) {
    std::vector<ArchivioRecord> records(1);
    records[0] = ArchivioRecord{};
    orvesta::writeText(records[0].nome, sizeof records[0].nome, s.datVersion);
    records[0].parametri_archivio[73] = static_cast<float>(s.cert);
    for (const FanSize& size : s.sizes) records.push_back(buildFan(s, size));
    std::string bytes(records.size() * sizeof(ArchivioRecord), '\0');
    std::memcpy(bytes.data(), records.data(), bytes.size());
    writeFile(folder / (std::string(s.name) + ".DAT"), bytes);
}

void writeProductArchive(const std::filesystem::path& folder, const Series& s) {
    std::string bytes = field(s.prdVersion, 20) + field("", 10) + field(s.description, 30);
    for (const FanSize& size : s.sizes) bytes += field(size.designation, 20) + field(size.code, 10);
    writeFile(folder / (std::string(s.name) + ".PRD"), bytes);
}

constexpr std::size_t kAccessoryRecord = 1067;

std::string accessoryRecord(std::string_view name, const std::vector<std::string>& entries) {
    std::string record = field(name, 15);
    const auto count = static_cast<std::int16_t>(entries.size());
    record.append(reinterpret_cast<const char*>(&count), 2);
    for (const std::string& e : entries) record += e;
    record.resize(kAccessoryRecord, ' ');
    return record;
}

void writeAccessoryArchives(const std::filesystem::path& folder, const Series& s) {
    for (std::size_t lang = 0; lang < kLanguages.size(); ++lang) {
        std::string bytes = accessoryRecord(s.acsVersion, {});
        for (const FanSize& size : s.sizes) {
            if (size.accessories < 0) continue;
            std::vector<std::string> entries;
            for (int i = 0; i < size.accessories; ++i) {
                const AccessoryUse& use = s.accessories[static_cast<std::size_t>(i)];
                const AccessoryText& t = kAccessoryTexts[use.what];
                const std::string code = std::string(t.tag) + "-" + std::string(size.code).substr(0, 6);
                entries.push_back(field(code, 20) + field(t.text[lang], 80) + field(std::to_string(use.pieces), 5));
            }
            bytes += accessoryRecord(size.designation, entries);
        }
        writeFile(folder / (std::string(s.name) + "_" + kLanguages[lang] + ".ACS"), bytes);
    }
}

void writeFanArchives(const std::filesystem::path& folder) {
    std::string list;
    for (const Series& s : catalogue()) {
        list += std::string(s.name) + "\r\n";
        writeFanArchive(folder, s);
        writeProductArchive(folder, s);
        writeAccessoryArchives(folder, s);
    }
    writeFile(folder / "ORV_INI.INI", list);
}

const bool registered = registerWriter(10, "fan, product and accessory archives", &writeFanArchives);

}  // namespace
}  // namespace demo
