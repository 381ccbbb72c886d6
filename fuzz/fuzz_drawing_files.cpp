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
    // Only the file damaged by the previous input is put back.
    static const char* previous = nullptr;
    if (previous == nullptr) {
        for (const char* f : kFiles) fuzz::copyDemo(f);
    } else if (previous != damaged) {
        std::filesystem::copy_file(std::filesystem::path(SOFFIL_BIN_DIR) / "Orvesta_it" / previous,
                                   fuzz::folder() / "Orvesta_it" / previous,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    previous = damaged;
    fuzz::writeFile(damaged, data + 1, size - 1);

    // Only the exports that read the damaged file: the others would decode
    // the intact demo files again for every input.
    const fuzz::Name fan("CBR 400 S");
    int32_t handle = 0;
    static char path[ORV_FILE_PATH_LEN];
    if (damaged == kFiles[0]) {
        GET_WMF(fan.bytes, &handle);
        if (handle) ORV_DELETE_HANDLE(&handle);
    }
    if (damaged != kFiles[2]) {
        char labels[ORV_DIMENSIONS * 2];
        double values[ORV_DIMENSIONS];
        for (int16_t order : {int16_t(0), int16_t(1)}) {
            handle = 0;
            GET_WMF_DIM_LIST(fan.bytes, &handle, path, &order, labels, values);
            if (handle) ORV_DELETE_HANDLE(&handle);
        }
    } else {
        handle = 0;
        GET_PICTURE(fan.bytes, &handle);
        if (handle) ORV_DELETE_HANDLE(&handle);
        GET_PICTURE_NAME(fan.bytes, path);
    }
    return 0;
}
