// Plausibility of the demo archive that the build writes: the archive list,
// the fans' curves over the ranges where the archive says they hold, and the
// product archives that must list the same fans in the same order.
#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "Get_ini.h"
#include "orvesta.h"
#include "platform/ConfinedFolder.h"
#include "platform/RecordFile.h"

namespace {

const platform::ConfinedFolder kFolder(std::string(SOFFIL_BIN_DIR) + "/Orvesta_it");

std::vector<std::string> archiveList() {
    std::ifstream in(kFolder.folder() + "/ORV_INI.INI", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> names;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) {
            ADD_FAILURE() << "line without CR LF: " << text.substr(pos);
            break;
        }
        names.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return names;
}

// The fan records (from record 2 on) of a series' fan archive.
std::vector<ArchivioRecord> fansOf(const std::string& series) {
    std::vector<ArchivioRecord> fans;
    const auto path = kFolder.find(series + ".DAT");
    orvesta::FanArchive archive;
    if (!path || !archive.open(*path)) return fans;
    ArchivioRecord record;
    for (std::int32_t k = 2; archive.read(k, record); ++k) fans.push_back(record);
    return fans;
}

// Coefficients of a packed record: copied out, never read through a misaligned pointer.
double polynomial(const void* coefficients, int terms, double x) {
    double c[8] = {};
    std::memcpy(c, coefficients, sizeof(double) * static_cast<std::size_t>(terms));
    double value = 0.0, power = 1.0;
    for (int i = 0; i < terms; ++i, power *= x) value += c[i] * power;
    return value;
}

const std::vector<std::string> kSeries = {"CBR-S", "CBR-HT", "DDM-S", "DDM-T", "DDM-TW", "PLR-S"};

TEST(DemoArchive, ListsSixSeriesWhoseFanArchivesExist) {
    EXPECT_EQ(archiveList(), kSeries);
    for (const std::string& series : kSeries) EXPECT_TRUE(kFolder.exists(series + ".DAT")) << series;
}

// At the reference speed and density: total pressure in Pa = 100 * c(x) and
// shaft power in kW = d(x), x the air volume in thousands of m3/h.
TEST(DemoArchive, EveryFanHasFallingPressureAndPlausibleEfficiency) {
    for (const std::string& series : kSeries) {
        const std::vector<ArchivioRecord> fans = fansOf(series);
        EXPECT_FALSE(fans.empty()) << series;
        for (const ArchivioRecord& fan : fans) {
            SCOPED_TRACE(orvesta::rtrim(std::string_view(fan.nome, sizeof fan.nome)));
            ASSERT_GT(+fan.portata_min, 0.0);
            ASSERT_LT(+fan.portata_min, +fan.portata_max);
            bool falls = true;
            double previous = std::numeric_limits<double>::infinity();
            double lowest = 1.0, highest = 0.0;
            for (int i = 0; i < 50; ++i) {
                const double q = fan.portata_min + (fan.portata_max - fan.portata_min) * i / 49.0;
                const double pressure = 100.0 * polynomial(fan.coeff_pressione, 7, q / 1000.0);
                const double power = polynomial(fan.coeff_potenza, 5, q / 1000.0);
                const double efficiency = q / 3600.0 * pressure / (power * 1000.0);
                falls = falls && pressure < previous && pressure > 0.0;
                previous = pressure;
                lowest = std::min(lowest, efficiency);
                highest = std::max(highest, efficiency);
            }
            EXPECT_TRUE(falls);
            EXPECT_GE(lowest, 0.4);
            EXPECT_LE(highest, 0.9);
        }
    }
}

TEST(DemoArchive, ProductArchivesListTheFansInArchiveOrder) {
    for (const std::string& series : kSeries) {
        SCOPED_TRACE(series);
        const std::vector<ArchivioRecord> fans = fansOf(series);
        const auto path = kFolder.find(series + ".PRD");
        platform::RecordFile products;
        ASSERT_TRUE(path && products.open(*path, 30));
        ASSERT_EQ(products.count(), static_cast<std::int64_t>(fans.size()) + 2);
        for (std::size_t k = 0; k < fans.size(); ++k) {
            char record[30];
            ASSERT_TRUE(products.read(static_cast<std::int64_t>(k) + 3, record));
            EXPECT_EQ(orvesta::rtrim(std::string_view(record, 20)),
                      orvesta::rtrim(std::string_view(fans[k].nome, sizeof fans[k].nome)));
        }
    }
}

}  // namespace
