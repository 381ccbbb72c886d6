// The accessory archive <series>_<LNG>.ACS, shared by the accessory and the
// version exports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvesta {

// Language code of an index 1..6 (DEU ENU ESP FRA ITA CUS); others are bounded.
std::string languageCode(int16_t indice_lingua);
// The accessory archive for a path ending in ".ACS": "_<LNG>.ACS" replaces
// the extension; CUS falls back to ENU.
std::optional<std::string> accessoryArchivePath(std::string path, int16_t indice_lingua);
// Version text of an accessory archive (record 1's name), "unknown" when unreadable.
std::string accessoryArchiveVersion(const std::string& path);

}  // namespace orvesta
