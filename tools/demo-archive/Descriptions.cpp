// Writes the descriptions of the catalogue window: one text per range
// (<range>_<LNG>.txt) and per series (<range>-<version>_<LNG>.txt) in the five
// languages, Windows-1252 with CR LF, and the maker's logo picture logo.bmp.
// The series pictures (<series>.BMP) come from the drawings writer.
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DemoWriters.h"
#include "platform/Bitmap.h"
#include "platform/Win1252.h"

namespace {

// The index into this array is also the index into each Description's texts, and the code becomes
// the file-name suffix.
constexpr std::array<const char*, 5> kLanguages = {"DEU", "ENU", "ESP", "FRA", "ITA"};

struct Description {
    const char* name;                   // range, or range "-" version
    // Entry l must be in the language kLanguages[l]; a swapped entry goes into the wrong
    // language's file without any error.
    std::array<const char*, 5> texts;  // UTF-8, lines separated by "\n", in kLanguages order
};

// Nine entries: three ranges, then six series. Each name is also the file stem, so "CBR-S" with
// ENU gives CBR-S_ENU.txt. The accented letters and the degree sign reach the files through the
// Windows-1252 conversion in writeText1252.
const std::vector<Description> kDescriptions = {
    {"CBR",
     {"Radialventilatoren mit rückwärts gekrümmten Schaufeln.\nHoher Wirkungsgrad, stabile Kennlinie, "
      "Gehäuse aus verzinktem Stahlblech.\nLaufraddurchmesser 250 bis 630 mm.",
      "Centrifugal fans with backward-curved blades.\nHigh efficiency, stable curve, housing in galvanised "
      "sheet steel.\nImpeller diameters 250 to 630 mm.",
      "Ventiladores centrífugos con álabes curvados hacia atrás.\nAlto rendimiento, curva estable, carcasa de "
      "chapa de acero galvanizada.\nDiámetros de rodete de 250 a 630 mm.",
      "Ventilateurs centrifuges à aubes incurvées vers l'arrière.\nRendement élevé, courbe stable, volute en "
      "tôle d'acier galvanisée.\nDiamètres de roue de 250 à 630 mm.",
      "Ventilatori centrifughi a pale rovesce.\nAlto rendimento, curva stabile, coclea in lamiera d'acciaio "
      "zincata.\nDiametri della girante da 250 a 630 mm."}},
    {"DDM",
     {"Doppelseitig saugende Radialventilatoren mit vorwärts gekrümmten Schaufeln.\nKompakt und leise, für "
      "Lüftungsgeräte und Klimazentralen.",
      "Double-inlet centrifugal fans with forward-curved blades.\nCompact and quiet, for air handling units "
      "and air conditioning plants.",
      "Ventiladores centrífugos de doble oído con álabes curvados hacia delante.\nCompactos y silenciosos, "
      "para unidades de tratamiento de aire.",
      "Ventilateurs centrifuges double ouïe à aubes incurvées vers l'avant.\nCompacts et silencieux, pour "
      "centrales de traitement d'air.",
      "Ventilatori centrifughi a doppia aspirazione a pale avanti.\nCompatti e silenziosi, per unità di "
      "trattamento aria."}},
    {"PLR",
     {"Freilaufende Räder (Plug-Fans) mit Direktantrieb.\nFür den Einbau in Kammern, ohne Spiralgehäuse.",
      "Plug fans with free-running impeller and direct drive.\nFor installation in plenums, without scroll "
      "housing.",
      "Ventiladores plug con rodete libre y accionamiento directo.\nPara montaje en cámaras, sin voluta.",
      "Ventilateurs à roue libre (plug fans) à entraînement direct.\nPour montage en caisson, sans volute.",
      "Ventilatori plug-fan a girante libera con trasmissione diretta.\nPer installazione in camera, senza "
      "coclea."}},
    {"CBR-S",
     {"Serie S: Standardausführung bis 60 °C.\nMotor direkt gekuppelt, Drehrichtung rechts.",
      "Series S: standard construction up to 60 °C.\nDirect-coupled motor, clockwise rotation.",
      "Serie S: ejecución estándar hasta 60 °C.\nMotor acoplado directamente, giro a derechas.",
      "Série S : exécution standard jusqu'à 60 °C.\nMoteur accouplé en direct, rotation à droite.",
      "Serie S: esecuzione standard fino a 60 °C.\nMotore direttamente accoppiato, rotazione oraria."}},
    {"CBR-HT",
     {"Serie HT: Hochtemperaturausführung bis 200 °C.\nMit Kühlscheibe und wärmebeständiger Dichtung.",
      "Series HT: high-temperature construction up to 200 °C.\nWith cooling disc and heat-resistant seal.",
      "Serie HT: ejecución para alta temperatura hasta 200 °C.\nCon disco de refrigeración y junta "
      "resistente al calor.",
      "Série HT : exécution haute température jusqu'à 200 °C.\nAvec disque de refroidissement et joint "
      "résistant à la chaleur.",
      "Serie HT: esecuzione per alta temperatura fino a 200 °C.\nCon disco di raffreddamento e guarnizione "
      "resistente al calore."}},
    {"DDM-S",
     {"Serie S: Standardausführung mit Motor im Luftstrom.", "Series S: standard construction with the "
      "motor in the air stream.",
      "Serie S: ejecución estándar con motor en el flujo de aire.",
      "Série S : exécution standard avec moteur dans le flux d'air.",
      "Serie S: esecuzione standard con motore nel flusso d'aria."}},
    {"DDM-T",
     {"Serie T: verstärkte Ausführung für Riemenantrieb.\nWelle und Lager für hohe Drehzahlen.",
      "Series T: heavy-duty construction for belt drive.\nShaft and bearings for high speeds.",
      "Serie T: ejecución reforzada para transmisión por correa.\nEje y rodamientos para altas velocidades.",
      "Série T : exécution renforcée pour transmission par courroie.\nArbre et paliers pour vitesses "
      "élevées.",
      "Serie T: esecuzione rinforzata per trasmissione a cinghia.\nAlbero e cuscinetti per alte velocità."}},
    {"DDM-TW",
     {"Serie TW: Doppelventilator, zwei Laufräder auf einer Welle.\nDoppelter Volumenstrom bei gleichem "
      "Druck.",
      "Series TW: twin fan, two impellers on one shaft.\nTwice the air volume at the same pressure.",
      "Serie TW: ventilador gemelo, dos rodetes en un eje.\nDoble caudal a la misma presión.",
      "Série TW : ventilateur jumelé, deux roues sur un arbre.\nDébit double à la même pression.",
      "Serie TW: ventilatore gemellare, due giranti su un albero.\nPortata doppia alla stessa pressione."}},
    {"PLR-S",
     {"Serie S: Standardausführung bis 70 °C, mit Messdüse.",
      "Series S: standard construction up to 70 °C, with measuring cone.",
      "Serie S: ejecución estándar hasta 70 °C, con cono de medición.",
      "Série S : exécution standard jusqu'à 70 °C, avec cône de mesure.",
      "Serie S: esecuzione standard fino a 70 °C, con cono di misura."}},
};

// The maker's mark: five white blades on a blue disc, a bar beneath.
platform::Bitmap logo() {
    platform::Bitmap b;
    b.width = 160;
    b.height = 120;
    // Pixels are stored row by row; every pixel starts white, and the loop below overwrites each
    // one.
    b.pixels.assign(static_cast<std::size_t>(b.width * b.height), 0xFFFFFFFF);
    // The disc is centred above the middle so it spans rows 8 to 96 (52 ± 44), leaving room for
    // the bar at rows 104 to 111.
    const double cx = 80, cy = 52, outer = 44, hub = 8;
    constexpr double pi = 3.14159265358979323846;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            // Each pixel is sampled at its centre, so the disc stays symmetric about (80, 52).
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double r = std::hypot(dx, dy);
            std::uint32_t c = 0xFFFFFFFF;
            if (r < hub) {
                c = 0xFF102C60;
            } else if (r < outer) {
                c = 0xFF1E5AA8;
                // The angle is shifted in proportion to the radius, from 0 at the hub to 0.7 rad
                // at the rim, which bends the blades.
                const double a = std::atan2(dy, dx) + 0.7 * (r - hub) / (outer - hub);
                const double sector = 2 * pi / 5;
                // fmod keeps the sign of its first argument and atan2 can be negative, so the
                // second fmod maps the angle into [0, sector). For example, a = -0.3 with sector ≈
                // 1.2566 gives -0.3, then 0.9566.
                const double within = std::fmod(std::fmod(a, sector) + sector, sector);
                // Blades take 0.55 of each ≈ 1.2566 rad sector, about 44 %. Stopping them 4 pixels
                // short of the edge leaves a blue rim around them.
                if (within < 0.55 && r < outer - 4) c = 0xFFFFFFFF;
            }
            // The bar is tested after the disc, so it overrides whatever colour the disc gave
            // those pixels; it covers columns 20 to 139.
            if (y >= 104 && y < 112 && x >= 20 && x < 140) c = 0xFF102C60;
            b.pixels[static_cast<std::size_t>(y * b.width + x)] = c;
        }
    }
    return b;
}

void writeDescriptions(const std::filesystem::path& folder) {
    // One file per description and language: 9 × 5 = 45 text files.
    for (const Description& d : kDescriptions)
        for (std::size_t l = 0; l < kLanguages.size(); ++l)
            demo::writeText1252(folder / (std::string(d.name) + "_" + kLanguages[l] + ".txt"), d.texts[l]);
    // The logo is encoded as a 24-bit BMP and written under a lower-case name, unlike the
    // upper-case .BMP series pictures.
    const std::vector<std::uint8_t> bytes = platform::writeBmp24(logo());
    std::ofstream out(folder / "logo.bmp", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Order 60 puts this writer after the writers registered with 10 and 40, when the writers are run
// in ascending order.
const bool registered = demo::registerWriter(60, "range and series descriptions, logo", &writeDescriptions);

}  // namespace
