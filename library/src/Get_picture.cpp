// GET_PICTURE: the series picture of a fan as a bitmap handle.
#include "Drawings.h"
#include "Handles.h"
#include "platform/FormatError.h"

extern "C" ORVESTA_API void GET_PICTURE(const char* nome_ventola, int32_t* bitmap) {
    *bitmap = 0;
    const auto path = orvesta::existingSeriesFile(nome_ventola, "BMP");
    if (!path) return;
    try {
        *bitmap = orvesta::addHandle(platform::loadBmp(*path));
    } catch (const platform::FormatError&) {
        // A file that is no sound bitmap loads as no bitmap.
    }
}
