// Writes the product subset files of subsets/: each names its subset in the
// five languages and lists the demo series it holds.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DemoWriters.h"

namespace {

// One output file. Each name becomes an "L;code;name" line and each series an "S;series" line.
struct SubsetFile {
    const char* file;
    std::vector<std::pair<const char*, const char*>> names;  // language code, name (Windows-1252)
    std::vector<const char*> series;
};

void writeSubsets(const std::filesystem::path& folder) {
    // Literals are split after each \x escape because a hex escape would otherwise swallow a
    // following hex-digit letter, as in \xE9 followed by "action".
    const SubsetFile files[] = {
        {"Centrifugal.txt",
         {{"EN", "Backward-curved fans"},
          {"DE", "R\xFC" "ckw\xE4rts gekr\xFCmmte Ventilatoren"},
          {"ES", "Ventiladores de palas hacia atr\xE1s"},
          {"FR", "Ventilateurs \xE0 r\xE9" "action"},
          {"IT", "Ventilatori a pale rovesce"}},
         {"CBR-S", "CBR-HT", "PLR-S"}},
        {"DoubleInlet.txt",
         {{"EN", "Double-inlet fans"},
          {"DE", "Doppelseitig saugende Ventilatoren"},
          {"ES", "Ventiladores de doble o\xED" "do"},
          {"FR", "Ventilateurs double ou\xEF" "e"},
          {"IT", "Ventilatori a doppia aspirazione"}},
         {"DDM-S", "DDM-T", "DDM-TW"}},
        {"HighTemperature.txt",
         {{"EN", "High-temperature fans"},
          {"DE", "Hochtemperatur-Ventilatoren"},
          {"ES", "Ventiladores de alta temperatura"},
          {"FR", "Ventilateurs haute temp\xE9rature"},
          {"IT", "Ventilatori per alte temperature"}},
         {"CBR-HT", "DDM-T"}},
    };
    const auto dir = folder / "subsets";
    // This creates any missing parents and does nothing if the folder exists. On failure it
    // throws, which main reports.
    std::filesystem::create_directories(dir);
    for (const SubsetFile& f : files) {
        // Binary mode keeps "\r\n" exactly as written on every platform. trunc overwrites a file
        // left from an earlier run.
        std::ofstream out(dir / f.file, std::ios::binary | std::ios::trunc);
        for (const auto& [language, name] : f.names) out << "L;" << language << ';' << name << "\r\n";
        for (const char* series : f.series) out << "S;" << series << "\r\n";
    }
}

// The constant exists only so the registration call runs during static initialization. Order 50
// places this writer among the others when main sorts them.
const bool registered = demo::registerWriter(50, "product subsets", &writeSubsets);

}  // namespace
