// Fan archive .DAT read by every query export. The seeds are demo archives
// whose fan records are renamed "FZ 1", "FZ 2", ... (run-fuzzers.sh), the
// names asked for here, so the lookups reach the records.
#include "FuzzArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::folder();
    fuzz::writeTextOnce("ORV_INI.INI", "FZ\r\n");
    fuzz::writeFile("FZ.DAT", data, size);
    // Record 1's name (a designation only by chance) and a fan picked by the
    // input's last byte.
    const std::string first = size >= 15 ? std::string(reinterpret_cast<const char*>(data), 15) : "FZ 1";
    const std::string picked = "FZ " + std::to_string(size > 0 ? data[size - 1] % 12 + 1 : 3);
    for (const std::string& n : {first, picked}) {
        const fuzz::Name fan(n.find(' ') == std::string::npos ? "FZ 1" : n);
        double standard[ORV_STANDARD_VALUES];
        GET_STANDARDS_FANALONE(fan.bytes, nullptr, nullptr, standard);
        double curves[ORV_CURVE_VECTOR];
        GET_GRAPH_ETA(fan.bytes, nullptr, nullptr, curves);
        GET_GRAPH_POWER(fan.bytes, nullptr, nullptr, curves);
        GET_GRAPH_RPM(fan.bytes, nullptr, nullptr, curves);
        GET_GRAPH_SOUND(fan.bytes, nullptr, nullptr, curves);
        int32_t a = 0, b = 0, code = 0;
        GET_CERT_DATA(fan.bytes, &a, &b, &code);
        float density = 0.0f, left = 0.0f, right = 0.0f;
        GET_GRAPH_K(fan.bytes, &density, &left, &right, &code);
    }
    static char text[ORV_TEXT_LEN];
    const int16_t language = 2;
    GET_ARC_VERSION(&language, text);
    return 0;
}
