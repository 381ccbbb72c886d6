// GET_PICTURE_NAME: the path of a fan's series picture.
#include <cstring>

#include "Drawings.h"

extern "C" ORVESTA_API void GET_PICTURE_NAME(const char* nome_ventola, char* percorso_bitmap) {
    using namespace orvesta;
    // A missing picture file leaves the output as an empty string.
    const auto path = existingSeriesFile(nome_ventola, "BMP");
    writeText(percorso_bitmap, ORV_FILE_PATH_LEN, path ? *path : std::string());
    // A path shorter than ORV_FILE_PATH_LEN gets a NUL right after its last character; a path that
    // fills the buffer gets none.
    if (path && path->size() < ORV_FILE_PATH_LEN) percorso_bitmap[path->size()] = '\0';
}
