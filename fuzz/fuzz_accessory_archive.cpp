// Accessory archive .ACS read by the accessory and version exports. The seeds
// are demo archives whose fan records are renamed "FZ 1", "FZ 2", ...
// (run-fuzzers.sh), the names asked for here.
#include "FuzzArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::folder();
    fuzz::writeTextOnce("ORV_INI.INI", "FZ\r\n");
    fuzz::writeFile("FZ_ENU.ACS", data, size);
    static char text[ORV_TEXT_LEN];
    const std::string first = size >= 15 ? std::string(reinterpret_cast<const char*>(data), 15) : "FZ 1";
    const std::string picked = "FZ " + std::to_string(size > 0 ? data[size - 1] % 12 + 1 : 3);
    // English, and one of the custom language (falls back to English), none,
    // or a language out of range, by the last byte.
    static const int16_t kLanguages[] = {6, 0, 77, 1};
    const int16_t other = kLanguages[size > 0 ? data[size - 1] / 16 % 4 : 0];
    for (const std::string& n : {first, picked}) {
        const fuzz::Name fan(n);
        for (int16_t language : {int16_t(2), other}) GET_ACCESSORY(fan.bytes, &language, text);
    }
    const int16_t language = 2;
    GET_ARC_VERSION(&language, text);
    return 0;
}
