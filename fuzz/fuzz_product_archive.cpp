// Product archive .PRD read by the product and version exports.
#include "FuzzArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::folder();
    fuzz::writeTextOnce("ORV_INI.INI", "FZ\r\n");
    fuzz::writeFile("FZ.PRD", data, size);
    static char products[ORV_PRODUCTS_LEN];
    GET_PRODUCTS(products);
    static char text[ORV_TEXT_LEN];
    const int16_t language = 2;
    GET_ARC_VERSION(&language, text);
    return 0;
}
