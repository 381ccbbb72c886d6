// Noise archives .nse and .nsa read record by record and turned into spectra.
#include <cstring>
#include <type_traits>

#include "Archivi_rumore.h"
#include "FuzzArchive.h"
#include "Spettri.h"

namespace {

// A plausible duty point and one taken from the input's last bytes, so both
// the interpolation and the range checks get exercised.
template <typename Record>
void spettri(const Record& r, const uint8_t* data, size_t size) {
    float k = 3.f, giri = 1450.f;
    if (size >= 8) {
        std::memcpy(&k, data + size - 8, 4);
        std::memcpy(&giri, data + size - 4, 4);
    }
    orvesta::CacheSpettro cache;
    orvesta::SpettroLato s1, s2;
    for (const float kk : {3.f, k})
        for (const float g : {1500.f, giri})
            for (const std::int16_t installazione : {0, 2, 1})
                for (const std::int16_t lato : {0, 1, 2}) {
                    if constexpr (std::is_same_v<Record, orvesta::RumoreNse>)
                        orvesta::SPETTRO_BS848(kk, installazione, lato, g, r, s1, s2, 0.2f, cache);
                    else
                        orvesta::SPETTRO_AMCA301(kk, installazione, lato, g, r, s1, s2, 0.2f, 0.3f, cache);
                }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::folder();
    fuzz::writeFile("FZ.nse", data, size);
    fuzz::writeFile("FZ.nsa", data, size);
    const std::string cartella = (fuzz::folder() / "Orvesta_it").string() + "/";
    for (std::int32_t n = 0; n <= 3; ++n) {
        orvesta::RumoreNse nse;
        orvesta::APRI_NSE(cartella + "FZ.nse", n, "FZ 1", nse);
        spettri(nse, data, size);
        orvesta::RumoreNsa nsa;
        orvesta::APRI_NSA(cartella + "FZ.nsa", n, "FZ 1", nsa);
        spettri(nsa, data, size);
    }
    return 0;
}
