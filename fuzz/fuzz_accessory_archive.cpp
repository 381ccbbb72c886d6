// Accessory archive .ACS read by the accessory and version exports.
#include "FuzzArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::folder();
    fuzz::writeText("ORV_INI.INI", "FZ\r\n");
    fuzz::writeFile("FZ_ENU.ACS", data, size);
    static char text[ORV_TEXT_LEN];
    const std::string first = size >= 15 ? std::string(reinterpret_cast<const char*>(data), 15) : "FZ 1";
    for (const std::string& n : {first, std::string("FZ 1")}) {
        const fuzz::Name fan(n);
        for (int16_t language : {int16_t(2), int16_t(6), int16_t(0), int16_t(77)}) GET_ACCESSORY(fan.bytes, &language, text);
    }
    const int16_t language = 2;
    GET_ARC_VERSION(&language, text);
    return 0;
}
