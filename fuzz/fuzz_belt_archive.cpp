// Belt archive cinghie.arc read by the belt-drive exports.
#include "FuzzArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::folder();
    fuzz::copyDemo("CBR-S.DAT");
    fuzz::writeFile("cinghie.arc", data, size);
    const fuzz::Name fan("CBR 400 S");
    char belt[ORV_BELT_TYPE_LEN];
    static SoluzioneCinghia solutions[ORV_MAX_BELT_SOLUTIONS];
    double inputs[ORV_BELT_INPUT_VECTOR] = {};
    inputs[3] = 1200;
    inputs[4] = 3.0;
    inputs[6] = 50;
    inputs[7] = 4;
    int32_t reserved = 0;
    double code = 0;
    double result[ORV_BELT_RESULT_VECTOR];
    // One section and mode per input, picked by its last byte: every input
    // runs the design once instead of ten times.
    static const char* kSections[] = {"SPZ", "SPA", "SPB", "SPC", ""};
    const uint8_t pick = size > 0 ? data[size - 1] : 0;
    const char* section = kSections[pick % 5];
    std::memset(belt, ' ', sizeof belt);
    std::memcpy(belt, section, std::strlen(section));
    belt[std::strlen(section)] = '\0';  // the text's end; without it every call is refused
    inputs[0] = pick / 5 % 2 ? 3.0 : 2.0;
    inputs[21] = 112;
    inputs[22] = 160;
    inputs[23] = 2;
    GET_CALCULATION_MULTI_BELT(&reserved, &reserved, inputs, fan.bytes, belt, &reserved, &reserved, &reserved, &code,
                               solutions);
    GET_CALCULATION_BELT(&reserved, &reserved, inputs, fan.bytes, belt, &reserved, &reserved, &reserved, result);
    return 0;
}
