// Plausibility of the demo archive that the build writes: the archive list,
// the fans' curves over the ranges where the archive says they hold, the
// product archives that must list the same fans in the same order, and one
// certification for a series, its fans and its range's certification text.
#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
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

// What a certification code stands for (the code of a series or of a fan,
// the sign of a series' code aside): the scope of the seal as the range's
// text words it, whether it covers FEG, and the company that signs it. None
// for a code outside 1 to 5: not certified.
struct Certification {
    std::string scope;
    bool feg = false;
    std::string company;
};

std::optional<Certification> certification(int code) {
    if (code < 1 || code > 5) return std::nullopt;
    const char* const scopes[] = {"air performance", "sound and air performance", "sound and air performance and FEG"};
    return Certification{scopes[code == 1 ? 0 : code <= 3 ? 1 : 2], code >= 4,
                         code % 2 ? "Orvesta Morsland S.p.A." : "Orvesta Morsland Sdn. Bhd."};
}

std::string describe(int code) {
    const auto c = certification(code);
    return std::to_string(code) + (c ? " (" + c->scope + ", " + c->company + ")" : " (not certified)");
}

// The lines of a range's certification text in language lng, CR LF apart.
std::vector<std::string> certificationText(const std::string& range, const char* lng) {
    std::vector<std::string> lines;
    const auto path = kFolder.find(range + "_C_" + lng + ".txt");
    if (!path) return lines;
    std::ifstream in(*path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t pos = 0; pos <= text.size();) {
        const std::size_t end = std::min(text.find("\r\n", pos), text.size());
        if (end > pos) lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

// The series or ranges that a sentence "<company> certifies that the A, B
// and C fans shown herein ..." names, and its company; none for another line.
std::pair<std::string, std::set<std::string>> certifier(const std::string& line) {
    const std::string verb = " certifies that the ", fans = " fans ";
    const std::size_t at = line.find(verb);
    const std::size_t end = at == std::string::npos ? at : line.find(fans, at);
    if (end == std::string::npos) return {};
    std::set<std::string> names;
    std::string list = line.substr(at + verb.size(), end - at - verb.size());
    for (std::size_t pos = 0; pos < list.size();) {
        std::size_t next = std::min({list.find(", ", pos), list.find(" and ", pos), list.size()});
        names.insert(list.substr(pos, next - pos));
        pos = next == list.size() ? next : list.find(' ', next + 1) + 1;
    }
    return {line.substr(0, at), names};
}

// Whatever part of the program shows a fan's certification (the catalogue
// tree's label, the data sheet's seal and statement, the catalogue chart),
// it says what the fan's series says: its code and its range's text. A fan
// may be left out of its series' certification (a code below 1); it never
// has another. The series of every range are checked, from the archive list.
TEST(DemoArchive, EveryFanIsCertifiedAsItsSeriesAndItsRangesText) {
    const std::vector<std::string> series = archiveList();
    ASSERT_FALSE(series.empty());
    // The companies that sign some series of each range.
    std::map<std::string, std::set<std::string>> companies;
    for (const std::string& name : series) {
        SCOPED_TRACE(name);
        const auto path = kFolder.find(name + ".DAT");
        orvesta::FanArchive archive;
        ArchivioRecord header;
        ASSERT_TRUE(path && archive.open(*path) && archive.read(1, header));
        const int code = std::abs(static_cast<int>(header.parametri_archivio[73]));
        const auto own = certification(code);
        for (const ArchivioRecord& fan : fansOf(name)) {
            const int fanCode = static_cast<int>(fan.parametri_archivio[73]);
            SCOPED_TRACE(orvesta::rtrim(std::string_view(fan.nome, sizeof fan.nome)));
            if (!certification(fanCode)) continue;
            EXPECT_EQ(fanCode, code) << "the fan: " << describe(fanCode) << ", its series: " << describe(code);
            if (own && own->feg) {
                EXPECT_GT(fan.parametri_archivio[75], 0.0f) << "certified for FEG without one";
            }
        }
        const std::string range = name.substr(0, name.find('-'));
        bool licensed = false, signedBy = false;
        for (const std::string& line : certificationText(range, "ENU")) {
            if (line.rfind(name + ": licensed for ", 0) == 0) {
                licensed = true;
                EXPECT_TRUE(own && line == name + ": licensed for " + own->scope + ".")
                    << "the text: \"" << line << "\", the series: " << describe(code);
            }
            const auto [company, names] = certifier(line);
            if (names.count(name) || names.count(range)) {
                signedBy = true;
                EXPECT_TRUE(own && company == own->company)
                    << "the text: \"" << line << "\", the series: " << describe(code);
            }
        }
        EXPECT_EQ(licensed, own.has_value()) << "the text names a scope of the series: " << licensed;
        EXPECT_EQ(signedBy, own.has_value()) << "the text names a company for the series: " << signedBy;
        if (own) companies[range].insert(own->company);
        else companies[range];
    }
    // Every language names the same companies as the English text.
    for (const auto& [range, signing] : companies) {
        for (const char* lng : {"DEU", "ENU", "ESP", "FRA", "ITA"}) {
            SCOPED_TRACE(range + "_C_" + lng);
            std::set<std::string> named;
            for (const std::string& line : certificationText(range, lng))
                for (const int code : {1, 2})
                    if (line.find(certification(code)->company) != std::string::npos)
                        named.insert(certification(code)->company);
            EXPECT_EQ(named, signing);
        }
    }
}

}  // namespace
