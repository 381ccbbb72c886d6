// Fixture folders for the belt-drive tests: a data folder holding the demo
// belt archive (or altered sections of it) and a small fan archive.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BeltArchive.h"
#include "Get_ini.h"
#include "orvesta.h"

namespace belt_test {

// Fan of the fixture archive TB.DAT.
struct FanData {
    const char* name;
    float loadRating;  // bearing C, N
    float exponent;    // bearing p
    float shaft;       // mm
};

// TB 400 has a 40 mm shaft on ball bearings of C = 12 kN (small enough for the
// bearing limit to matter); TB 500 carries no
// bearing data.
inline const std::vector<FanData> kFans = {{"TB 400", 12000.0f, 3.0f, 40.0f}, {"TB 500", 0.0f, 0.0f, 50.0f}};

inline void writeFanArchive(const std::filesystem::path& folder, const std::vector<FanData>& fans) {
    std::ofstream out(folder / "TB.DAT", std::ios::binary | std::ios::trunc);
    std::vector<ArchivioRecord> records(fans.size() + 1);
    for (auto& r : records) {
        std::memset(&r, 0, sizeof r);
        std::memset(r.nome, ' ', sizeof r.nome);
    }
    std::memcpy(records[0].nome, "TB 1.0", 6);
    for (std::size_t i = 0; i < fans.size(); ++i) {
        ArchivioRecord& r = records[i + 1];
        std::memcpy(r.nome, fans[i].name, std::strlen(fans[i].name));
        r.parametri_archivio[29] = fans[i].exponent;
        r.parametri_archivio[30] = fans[i].loadRating;
        r.valori_standard[10] = fans[i].shaft;
    }
    for (const auto& r : records) out.write(reinterpret_cast<const char*>(&r), sizeof r);
}

// A fresh data folder under the test folder, made the library's data folder.
// Returns its archive folder Orvesta_it/.
inline std::filesystem::path makeDataFolder(const std::string& name,
                                            const std::vector<orvesta::cinghie::CinghieRecord>& sections,
                                            bool withBeltArchive = true) {
    // CTest runs each test in its own process at the same time: one folder per test.
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path root = std::filesystem::path(SOFFIL_TEST_TMP) / "belt" /
                                       (std::string(test->test_suite_name()) + "." + test->name()) / name;
    const std::filesystem::path archive = root / "Orvesta_it";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(archive);
    if (withBeltArchive) demo::writeBeltArchive(archive, sections);
    writeFanArchive(archive, kFans);
    orvesta::setDataFolder(root.string());
    return archive;
}

// A fan name buffer as the exports take it: the name, a NUL, blanks.
inline std::string nameBuffer(const std::string& name, std::size_t length = ORV_NAME_LEN) {
    std::string b(length, ' ');
    std::memcpy(b.data(), name.data(), std::min(name.size(), length - 1));
    b[std::min(name.size(), length - 1)] = '\0';
    return b;
}

}  // namespace belt_test
