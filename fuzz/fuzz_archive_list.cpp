// Archive list ORV_INI.INI read by the list, product and version exports.
#include "FuzzArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::folder();
    fuzz::writeFile("ORV_INI.INI", data, size);
    int32_t n = 0;
    static char names[ORV_MAX_ARCHIVES * ORV_SERIES_NAME_LEN];
    GET_INI_CONFIG(&n, names);
    if (n < 0 || n > ORV_MAX_ARCHIVES) __builtin_trap();
    // The texts built from the listed series: for short lists only, where
    // the demo series' archives are there to be found; a long list of names
    // without archives would only repeat the same failed lookups.
    if (n <= 8) {
        static const bool copied = [] {
            for (const char* f : {"CBR-S.PRD", "CBR-S.DAT", "DDM-T.PRD", "DDM-T.DAT"}) fuzz::copyDemo(f);
            return true;
        }();
        (void)copied;
        static char products[ORV_PRODUCTS_LEN];
        GET_PRODUCTS(products);
        static char text[ORV_TEXT_LEN];
        const int16_t language = 2;
        GET_ARC_VERSION(&language, text);
    }
    return 0;
}
