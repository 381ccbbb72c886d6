// Drawing template .EMF, dimension order .SRT and series picture .BMP read by
// the drawing and picture exports. The first byte picks the file to damage;
// the others come from the demo archive.
#include "FuzzArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::folder();
    fuzz::copyDemo("CBR-S.DAT");
    static const char* kFiles[] = {"CBR-S.EMF", "CBR-S.SRT", "CBR-S.BMP"};
    const char* damaged = kFiles[data[0] % 3];
    std::filesystem::remove(fuzz::folder() / "Orvesta_it" / damaged);
    for (const char* f : kFiles)
        if (f != damaged) fuzz::copyDemo(f);
    fuzz::writeFile(damaged, data + 1, size - 1);

    const fuzz::Name fan("CBR 400 S");
    int32_t handle = 0;
    GET_WMF(fan.bytes, &handle);
    if (handle) ORV_DELETE_HANDLE(&handle);
    static char path[ORV_FILE_PATH_LEN];
    char labels[ORV_DIMENSIONS * 2];
    double values[ORV_DIMENSIONS];
    for (int16_t order : {int16_t(0), int16_t(1)}) {
        handle = 0;
        GET_WMF_DIM_LIST(fan.bytes, &handle, path, &order, labels, values);
        if (handle) ORV_DELETE_HANDLE(&handle);
    }
    handle = 0;
    GET_PICTURE(fan.bytes, &handle);
    if (handle) ORV_DELETE_HANDLE(&handle);
    GET_PICTURE_NAME(fan.bytes, path);
    return 0;
}
