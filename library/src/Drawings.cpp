/*
 * Builds the path of a series file from a fan's fixed-length name, with leading blanks trimmed,
 * and resolves that path in the data folder.
 */
#include "Drawings.h"

namespace orvesta {

std::string seriesFilePath(const char* nome_ventola, std::string_view extension) {
    std::string base;
    return NOMEFILE(ltrim(std::string(nome_ventola, ORV_NAME_LEN)), extension, base);
}

std::optional<std::string> existingSeriesFile(const char* nome_ventola, std::string_view extension) {
    return findDataPath(seriesFilePath(nome_ventola, extension));
}

}  // namespace orvesta
