// The demo belt archive cinghie.arc: narrow V-belts SPZ, SPA, SPB and SPC.
#pragma once

#include <filesystem>
#include <vector>

#include "S_cingh.h"

namespace demo {

// The four sections of the demo archive, in record order.
std::vector<orvesta::cinghie::CinghieRecord> beltSections();
// Writes the records as cinghie.arc into the folder.
void writeBeltArchive(const std::filesystem::path& folder,
                      const std::vector<orvesta::cinghie::CinghieRecord>& sections);

}  // namespace demo
