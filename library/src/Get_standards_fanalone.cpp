// Standard data of one fan for the catalogue window.
#include <cmath>

#include "Get_ini.h"

extern "C" ORVESTA_API void GET_STANDARDS_FANALONE(const char* nome_ventola, void*, void*, double* vettore_standard) {
    orvesta::FoundFan fan;
    switch (orvesta::findFanStandard(nome_ventola, fan)) {
    case orvesta::Lookup::FileMissing:
        vettore_standard[0] = 1.0;
        return;
    case orvesta::Lookup::PastEnd:
    case orvesta::Lookup::NotFound:
        vettore_standard[0] = 2.0;
        return;
    case orvesta::Lookup::Found:
        break;
    }
    vettore_standard[1] = 0.0;
    for (int i = 0; i < 12; ++i) {
        // Keep the stored float's own digits up to the fifth decimal.
        const double widened = static_cast<double>(fan.record.valori_standard[i]);
        vettore_standard[i + 2] = std::trunc(widened * 100000.0) / 100000.0;
    }
    vettore_standard[0] = 0.0;
}
