// The demo noise-archive writer run on a fixture folder: it writes only for
// series whose fan archive exists, and leaves the caller's data folder set.
#include <gtest/gtest.h>

#include <cstring>

#include "ArchiveFixture.h"
#include "Archivi_rumore.h"
#include "DemoWriters.h"
#include "Get_ini.h"

namespace {

demo::Writer noiseWriter() {
    for (const auto& e : demo::registeredWriters())
        if (e.order == 20) return e.writer;
    return nullptr;
}

ArchivioRecord fan(const char* name) {
    ArchivioRecord r = fixture::fanRecord(name);
    const double pressure[4] = {10, -0.5, -0.2, 0};
    for (int i = 0; i < 4; ++i) r.coeff_pressione[i] = pressure[i];
    r.coeff_rumore[0] = 80;
    r.portata_min = 1000;
    r.portata_max = 5000;
    r.giri_rif = 1450;
    r.giri_min = 360;
    r.giri_max = 2900;
    r.parametri_archivio[5] = 1;
    r.parametri_archivio[7] = 1;
    r.parametri_archivio[31] = 400;
    return r;
}

}  // namespace

TEST(DemoNoiseWriter, WritesForExistingFanArchivesAndKeepsTheDataFolder) {
    const demo::Writer write = noiseWriter();
    ASSERT_NE(write, nullptr);
    const fixture::TempFolder temp;
    const auto archive = temp.archive();
    // CBR-S has a fan archive; DDM-S and PLR-S are listed without one.
    fixture::writeText(archive / "ORV_INI.INI", "CBR-S\r\nDDM-S\r\nPLR-S\r\n");
    // The second fan has no diameter: no table can be made for it.
    ArchivioRecord withoutDiameter = fan("CBR 500 S");
    withoutDiameter.parametri_archivio[31] = 0;
    fixture::writeRecords<ArchivioRecord>(archive / "CBR-S.DAT",
                                          {fixture::fanRecord("CBR V1"), fan("CBR 400 S"), withoutDiameter});
    fixture::writeBytes(archive / "DDM-S.DAT", "short", 5);  // no whole record
    orvesta::setDataFolder(temp.path().string());
    const std::string before = orvesta::dataFolder();

    write(archive);

    EXPECT_EQ(orvesta::dataFolder(), before);
    EXPECT_TRUE(std::filesystem::exists(archive / "CBR-S.nse"));
    EXPECT_FALSE(std::filesystem::exists(archive / "DDM-S.nsa"));
    EXPECT_FALSE(std::filesystem::exists(archive / "PLR-S.nsa"));
    orvesta::RumoreNse record;
    EXPECT_EQ(orvesta::APRI_NSE((archive / "CBR-S.nse").string(), 2, "CBR 400 S", record), orvesta::kRumoreOk);
    EXPECT_EQ(record.blocco(2).n_righe, 17);
    EXPECT_EQ(orvesta::APRI_NSE((archive / "CBR-S.nse").string(), 3, "CBR 500 S", record), orvesta::kRumoreOk);
    for (int b = 1; b <= 4; ++b) EXPECT_EQ(record.blocco(b).n_righe, 0);
    orvesta::resetDataFolder();
}
