// Curve families of the catalogue chart and the system-coefficient limits.
#include <cstring>

#include "Get_ini.h"

namespace {


// Looks the fan up by the standard rule and fills the caller's array as follows: index 0 is the
// status (0 found, 1 archive missing or unreadable, 2 record past the end or not found), index 1
// is the number of curves, and nine doubles per curve follow from index 2. On failure, only index
// 0 is written.
void copyFamily(const char* nome_ventola, double* vettore_curve, const CurvaRecord (ArchivioRecord::*family)[15]) {
    orvesta::FoundFan fan;
    switch (orvesta::findFanStandard(nome_ventola, fan)) {
    case orvesta::Lookup::FileMissing:
        vettore_curve[0] = 1.0;
        return;
    case orvesta::Lookup::PastEnd:
    case orvesta::Lookup::NotFound:
        vettore_curve[0] = 2.0;
        return;
    case orvesta::Lookup::Found:
        break;
    }
    // Member pointer to one of the record's 15-entry curve arrays, so the four exports share this
    // body and differ only in the family they pass.
    const CurvaRecord* curves = fan.record.*family;
    int n = 0;
    // Copying stops at the first curve whose parameter is 0 or after 15 curves, so the caller's
    // array needs room for 2 + 15 × 9 = 137 doubles.
    for (int k = 0; k < 15 && curves[k].parametro != 0.0; ++k) {
        const double values[9] = {curves[k].parametro, curves[k].coeff[0], curves[k].coeff[1],
                                  curves[k].coeff[2],  curves[k].coeff[3], curves[k].coeff[4],
                                  curves[k].coeff[5],  curves[k].portata_min, curves[k].portata_max};
        // Per curve: the parameter, the six coefficients, then the minimum and maximum air volume.
        std::memcpy(vettore_curve + 2 + n, values, sizeof values);
        n += 9;
    }
    // n grows by 9 per curve, so with three curves n is 27 and index 1 becomes 3.
    vettore_curve[1] = n / 9;
    vettore_curve[0] = 0.0;
}

}  // namespace

extern "C" ORVESTA_API void GET_GRAPH_POWER(const char* nome_ventola, void*, void*, double* vettore_curve) {
    copyFamily(nome_ventola, vettore_curve, &ArchivioRecord::curve_potenza);
}

extern "C" ORVESTA_API void GET_GRAPH_SOUND(const char* nome_ventola, void*, void*, double* vettore_curve) {
    copyFamily(nome_ventola, vettore_curve, &ArchivioRecord::curve_rumore);
}

extern "C" ORVESTA_API void GET_GRAPH_RPM(const char* nome_ventola, void*, void*, double* vettore_curve) {
    copyFamily(nome_ventola, vettore_curve, &ArchivioRecord::curve_giri);
}

extern "C" ORVESTA_API void GET_GRAPH_ETA(const char* nome_ventola, void*, void*, double* vettore_curve) {
    copyFamily(nome_ventola, vettore_curve, &ArchivioRecord::curve_rendimento);
}

// Error codes are 410 for an archive missing or unreadable, 411 for past the end, 412 for a fan
// not found and 413 for a negative density. Each k is the archive's value scaled by density / 1.2:
// at 0.6 both k values are half of parametri_archivio[70] and [71].
extern "C" ORVESTA_API void GET_GRAPH_K(const char* nome_ventola, float* massa_volumica, float* k_sinistra,
                                        float* k_destra, int32_t* codice_errore) {
    *codice_errore = 0;
    orvesta::FoundFan fan;
    switch (orvesta::findFanSecondRule(nome_ventola, fan)) {
    case orvesta::Lookup::FileMissing:
        *codice_errore = 410;
        return;
    case orvesta::Lookup::PastEnd:
        *codice_errore = 411;
        return;
    case orvesta::Lookup::NotFound:
        *codice_errore = 412;
        return;
    case orvesta::Lookup::Found:
        break;
    }
    if (*massa_volumica < 0.0f) {
        *codice_errore = 413;
        return;
    }
    constexpr float kReferenceDensity = 1.2f;
    // A zero density means the reference density, and that value is written back into the caller's
    // variable.
    if (*massa_volumica == 0.0f) *massa_volumica = kReferenceDensity;
    // Product and quotient in extended precision, rounded once.
    const long double density = *massa_volumica;
    *k_sinistra = static_cast<float>(static_cast<long double>(fan.record.parametri_archivio[70]) * density /
                                     static_cast<long double>(kReferenceDensity));
    *k_destra = static_cast<float>(static_cast<long double>(fan.record.parametri_archivio[71]) * density /
                                   static_cast<long double>(kReferenceDensity));
}
