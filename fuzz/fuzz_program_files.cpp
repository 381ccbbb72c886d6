// The files the program reads at start-up: settings orv_def.ini, custom
// language orv_lang.ini, a subset file and the archive list. The first byte
// picks the file; the rest is its content. Seeds: the demo subsets and archive
// list, and a settings and two language files in fuzz/seeds/.
#include <QCoreApplication>
#include <QDir>

#include <memory>

#include "Catalogo.h"
#include "FuzzArchive.h"
#include "Global.h"
#include "Impostazioni.h"
#include "Subset.h"
#include "Testi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto base = fuzz::folder();
    const QString program = QString::fromStdString(base.string());
    // One state for all runs: building it costs more than reading a file.
    static const auto state = std::make_unique<soffil::Stato>();
    soffil::Stato& s = *state;
    s.cartella_programma = program;
    const auto write = [&](const std::filesystem::path& p) {
        std::filesystem::create_directories(p.parent_path());
        fuzz::writePath(p.string(), data + 1, size - 1);
    };
    switch (data[0] % 4) {
    case 0:
        write(base / "orv_def.ini");
        soffil::leggi_default(s);
        break;
    case 1:
        write(base / "orv_lang.ini");
        soffil::carica_testi_custom(program, s.testi);
        break;
    case 2:
        write(base / "Orvesta_it" / "subsets" / "fuzz.txt");
        soffil::carica_subset(s, program);
        std::filesystem::remove(base / "Orvesta_it" / "subsets" / "fuzz.txt");
        break;
    default:
        fuzz::copyDemo("CBR-S.PRD");
        fuzz::copyDemo("CBR-S.DAT");
        write(base / "Orvesta_it" / "orv_ini.ini");
        soffil::carica_archivi(s, program);
        std::filesystem::remove(base / "Orvesta_it" / "orv_ini.ini");
        break;
    }
    return 0;
}
