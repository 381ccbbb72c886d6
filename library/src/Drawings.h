// Internals of the drawing and picture exports: series file paths from a fan
// designation and the 28 dimension slots of a fan record.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "Get_ini.h"

namespace orvesta {

// Path of a series file named after a fan designation (16-byte buffer, name
// ended by NUL): <folder><range>-<version>.<extension>. Blank when no name or
// no path results.
std::string seriesFilePath(const char* nome_ventola, std::string_view extension);
// The same path resolved to an existing file of the data folder, ignoring
// letter case; nothing for a missing file or an unsafe name.
std::optional<std::string> existingSeriesFile(const char* nome_ventola, std::string_view extension);

// Dimension slots 0..27: a two-character label (Windows-1252) and the value
// parametri_archivio(33 + slot) of the fan record.
constexpr int kDimensionSlots = ORV_DIMENSIONS;
constexpr int kFirstDimensionParameter = 33;
constexpr std::array<std::string_view, kDimensionSlots> kDimensionLabels = {
    "A ", "B ", "C ", "E ", "F ", "G ", "H ", "L ", "M ", "P ", "Q ",  "R ", "S ", "V ",
    "K ", "X1", "X2", "X3", "X4", "t ", "t1", "w ", "z ", "\xD8" "d", "U ", "S ", "  ", "  "};

inline float dimensionValue(const ArchivioRecord& record, int slot) {
    return record.parametri_archivio[kFirstDimensionParameter + slot];
}

}  // namespace orvesta
