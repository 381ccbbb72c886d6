// The fan archive and the exports that return a fan's stored data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ArchiveFixture.h"
#include "Get_ini.h"

namespace {

using fixture::Name;

// Each test gets a fresh temporary data folder with three archives. AB-C.DAT holds a header and
// two fans. HD-X.DAT holds only a header. EM-X.DAT is empty. TearDown resets the data folder so no
// later test reads these files.
class FanData : public ::testing::Test {
protected:
    void SetUp() override {
        auto header = fixture::fanRecord("AB HDR C");
        // Slot 73 of the header is where GET_CERT_DATA takes the series code from, so this -2
        // comes back as the series.
        header.parametri_archivio[73] = -2.0f;
        auto fan1 = fixture::fanRecord("AB 12 C");
        fan1.coeff_pressione[0] = 12.5;  // an 8-byte float right after the name
        // Slots 70 and 71 hold the system coefficient limits at density 1.2, which GET_GRAPH_K
        // scales by the requested density.
        fan1.parametri_archivio[70] = 3.0f;
        fan1.parametri_archivio[71] = 0.75f;
        // Slot 73 of a fan is its own certification code, and 3.9 comes back truncated to 3.
        fan1.parametri_archivio[73] = 3.9f;
        // valori_standard[i] comes back in v[i + 2], cut to five decimals.
        for (int i = 0; i < 16; ++i) fan1.valori_standard[i] = 1.23f * static_cast<float>(i + 1);
        // Each curve is returned as 9 doubles: the parameter, six coefficients, then the minimum
        // and maximum air volume.
        for (int k = 0; k < 2; ++k) {
            fan1.curve_rendimento[k].parametro = 0.7 + 0.05 * k;
            for (int j = 0; j < 6; ++j) fan1.curve_rendimento[k].coeff[j] = 10 * k + j;
            fan1.curve_rendimento[k].portata_min = 100 + k;
            fan1.curve_rendimento[k].portata_max = 900 + k;
        }
        // Curve 2 keeps a zero parameter, so the family counts 2 curves and this one is never
        // returned.
        fan1.curve_rendimento[3].parametro = 0.9;  // behind the end of the family
        // All 15 rpm curves have a nonzero parameter, so the whole family comes back and the last
        // one starts at v[2 + 9*14].
        for (int k = 0; k < 15; ++k) fan1.curve_giri[k].parametro = 1000 + k;
        auto fan2 = fixture::fanRecord("AB 14 C");
        fan2.parametri_archivio[73] = 1.0f;
        // This runs after the loop, so it replaces the 1.23*12 written there.
        fan1.valori_standard[11] = 1.234567f;  // comes back as 1.23456
        // The header is record 1, so fan1 is record 2 and fan2 is record 3.
        fixture::writeRecords(tmp.archive() / "AB-C.DAT", std::vector<ArchivioRecord>{header, fan1, fan2});
        fixture::writeRecords(tmp.archive() / "HD-X.DAT", std::vector<ArchivioRecord>{header});
        fixture::writeText(tmp.archive() / "EM-X.DAT", "");
        orvesta::setDataFolder(tmp.path().string());
    }
    void TearDown() override { orvesta::resetDataFolder(); }

    fixture::TempFolder tmp;
};

// count() includes the header, and read() takes a 1-based index, so index 2 is fan1.
TEST_F(FanData, ReaderCountsRecordsAndStopsAtTheEnd) {
    orvesta::FanArchive archive;
    ASSERT_TRUE(archive.open((tmp.archive() / "AB-C.DAT").string()));
    EXPECT_EQ(archive.count(), 3);
    ArchivioRecord r = fixture::fanRecord("unchanged");
    ASSERT_TRUE(archive.read(2, r));
    EXPECT_EQ(std::string(r.nome, 18), "AB 12 C           ");
    const double c0 = r.coeff_pressione[0];  // packed field: copy before binding a reference
    EXPECT_EQ(c0, 12.5);
    // This snapshot lets the test check that a failed read past the end leaves every byte of the
    // record as it was.
    const ArchivioRecord before = r;
    EXPECT_FALSE(archive.read(4, r));
    EXPECT_EQ(std::memcmp(&before, &r, sizeof r), 0);
}

TEST_F(FanData, StandardDataFindsTheFanByItsUpperCaseName) {
    double v[ORV_STANDARD_VALUES];
    std::fill(std::begin(v), std::end(v), -1.0);
    // v is prefilled with -1 so that any slot the call did not write shows up. v[0] is the status,
    // 0 on success.
    GET_STANDARDS_FANALONE(Name("ab 12 c"), nullptr, nullptr, v);  // file ab-c.DAT, record AB 12 C
    ASSERT_EQ(v[0], 0.0);
    EXPECT_EQ(v[1], 0.0);
    EXPECT_DOUBLE_EQ(v[13], 1.23456);
    for (int i = 0; i < 11; ++i) {
        // The stored float is widened to double and truncated, not rounded. For example, 1.234567
        // gives 1.23456.
        const double stored = static_cast<double>(1.23f * static_cast<float>(i + 1));
        EXPECT_DOUBLE_EQ(v[i + 2], std::trunc(stored * 1e5) / 1e5);
    }
}

TEST_F(FanData, QueriesReportMissingFilesAndFans) {
    struct Case {
        const char* name;
        double code;
    };
    // Code 1 means no archive file, which covers a path that tries to leave the folder. Code 2
    // means the file exists but the fan is not in it, as with the empty EM-X.DAT.
    for (const Case c : {Case{"ZZ 1", 1.0}, Case{"AB 99 C", 2.0}, Case{"EM 1 X", 2.0}, Case{"EMPTY", 1.0}, Case{"../AB 12 C", 1.0}}) {
        double v[ORV_STANDARD_VALUES] = {};
        v[5] = 42.0;
        GET_STANDARDS_FANALONE(Name(c.name), nullptr, nullptr, v);
        EXPECT_EQ(v[0], c.code) << c.name;
        // On failure only v[0] is written, so the 42 planted in v[5] must survive.
        EXPECT_EQ(v[5], 42.0) << "nothing else written";
        double curves[ORV_CURVE_VECTOR] = {};
        GET_GRAPH_RPM(Name(c.name), nullptr, nullptr, curves);
        EXPECT_EQ(curves[0], c.code) << c.name;
    }
}

TEST_F(FanData, CurveFamiliesComeOutCurveByCurveUpToTheFirstZeroParameter) {
    double v[ORV_CURVE_VECTOR];
    // The -7 fill marks slots past the last returned curve. v[0] is the status and v[1] is the
    // curve count.
    std::fill(std::begin(v), std::end(v), -7.0);
    GET_GRAPH_ETA(Name("AB 12 C"), nullptr, nullptr, v);
    ASSERT_EQ(v[0], 0.0);
    EXPECT_EQ(v[1], 2.0);
    const double curve2[9] = {0.75, 10, 11, 12, 13, 14, 15, 101, 901};
    for (int j = 0; j < 9; ++j) EXPECT_DOUBLE_EQ(v[2 + 9 + j], curve2[j]);
    EXPECT_EQ(v[20], -7.0);
    // v is not refilled before the next calls, so the rpm and power checks read only the slots
    // those calls write.
    EXPECT_EQ(v[136], -7.0);

    GET_GRAPH_RPM(Name("AB 12 C"), nullptr, nullptr, v);
    EXPECT_EQ(v[1], 15.0);
    EXPECT_EQ(v[2 + 9 * 14], 1014.0);

    GET_GRAPH_POWER(Name("AB 12 C"), nullptr, nullptr, v);
    // fan1 stores no power curves, so the count is 0.
    EXPECT_EQ(v[1], 0.0);
}

TEST_F(FanData, CertificationCodes) {
    int32_t series = 99, fan = 99, code = -1;
    GET_CERT_DATA(Name("ab 12 c"), &series, &fan, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(series, -2);
    EXPECT_EQ(fan, 3);  // truncated

    // Outputs are reset before each call to show which of them that call writes.
    series = fan = 99;
    GET_CERT_DATA(Name("AB HDR C"), &series, &fan, &code);  // the header never matches
    EXPECT_EQ(code, 402);

    series = fan = 99;
    // In a file that holds only a header, the series is still read (-2), but the fan output stays
    // untouched and the code is 402.
    GET_CERT_DATA(Name("HD 1 X"), &series, &fan, &code);
    EXPECT_EQ(code, 402);
    EXPECT_EQ(series, -2);
    EXPECT_EQ(fan, 99);

    series = fan = 99;
    // An empty file has no header, so the code is 401 and the series is not written. A missing
    // file gives 400.
    GET_CERT_DATA(Name("EM 1 X"), &series, &fan, &code);
    EXPECT_EQ(code, 401);
    EXPECT_EQ(series, 99);

    GET_CERT_DATA(Name("QQ 1"), &series, &fan, &code);
    EXPECT_EQ(code, 400);
}

// The archive is written after SetUp, which works because the file is opened at call time. A NaN
// series becomes 0, and 3.9e9 saturates at INT32_MAX.
TEST_F(FanData, CertificationCodesOutsideTheIntegerRangeSaturate) {
    auto header = fixture::fanRecord("SAT HDR X");
    header.parametri_archivio[73] = std::nanf("");
    auto fan = fixture::fanRecord("SAT 1 X");
    fan.parametri_archivio[73] = 3.9e9f;
    fixture::writeRecords(tmp.archive() / "SAT-X.DAT", std::vector<ArchivioRecord>{header, fan});
    int32_t series = 99, code = -1, fanCode = 99;
    GET_CERT_DATA(Name("SAT 1 X"), &series, &fanCode, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(series, 0);
    EXPECT_EQ(fanCode, INT32_MAX);
}

TEST_F(FanData, SecondRuleRefusesCharactersBehindTheNul) {
    Name dirty("AB 12 C");
    // Byte 10 lies past the end of the 7-character name. GET_CERT_DATA looks at it and finds no
    // fan (402).
    dirty.bytes[10] = 'x';
    int32_t series = 0, fan = 0, code = 0;
    GET_CERT_DATA(dirty, &series, &fan, &code);
    EXPECT_EQ(code, 402);
    double v[ORV_STANDARD_VALUES] = {};
    GET_STANDARDS_FANALONE(dirty, nullptr, nullptr, v);
    EXPECT_EQ(v[0], 0.0);  // the standard rule stops at the NUL
}

TEST_F(FanData, SystemCoefficientLimitsFollowTheDensity) {
    struct Case {
        float density, left, right, densityAfter;
        int32_t code;
    };
    // Density 0 means the default 1.2, which is written back. Each limit scales by density/1.2:
    // 2.4 doubles 3.0 and 0.75 to 6.0 and 1.5. A negative density gives 413 and leaves every
    // output untouched.
    const Case cases[] = {
        {0.0f, 3.0f, 0.75f, 1.2f, 0},
        {2.4f, 6.0f, 1.5f, 2.4f, 0},
        {-0.5f, -1.0f, -1.0f, -0.5f, 413},
    };
    for (const auto& c : cases) {
        float density = c.density, left = -1.0f, right = -1.0f;
        int32_t code = -1;
        GET_GRAPH_K(Name("ab 12 c"), &density, &left, &right, &code);
        EXPECT_EQ(code, c.code);
        EXPECT_FLOAT_EQ(left, c.left);
        EXPECT_FLOAT_EQ(right, c.right);
        EXPECT_FLOAT_EQ(density, c.densityAfter);
    }
    float density = 1.2f, left = 0, right = 0;
    int32_t code = 0;
    GET_GRAPH_K(Name("AB HDR C"), &density, &left, &right, &code);  // header matches here
    EXPECT_EQ(code, 0);
    GET_GRAPH_K(Name("AB 77 C"), &density, &left, &right, &code);
    // Code 412 means the file exists but the fan is missing, and 410 means no file.
    EXPECT_EQ(code, 412);
    GET_GRAPH_K(Name("NONE 1"), &density, &left, &right, &code);
    EXPECT_EQ(code, 410);
}

}  // namespace
