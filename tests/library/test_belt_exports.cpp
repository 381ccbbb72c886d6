// The belt-drive exports GET_CALCULATION_MULTI_BELT and GET_CALCULATION_BELT.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "BeltFixture.h"
#include "S_cingh.h"

using namespace orvesta::cinghie;

namespace {

using Inputs = std::array<double, ORV_BELT_INPUT_VECTOR>;
// One record more than the exports may write, to see what they leave alone.
using Records = std::array<SoluzioneCinghia, ORV_MAX_BELT_SOLUTIONS + 1>;

// Sizing for TB 400 at 1000 rpm and 5.5 kW with a 4-pole 50 Hz table motor.
Inputs sizing() {
    // Every slot not set here stays zero. The other tests start from this base and change single
    // slots, so each failure code they expect comes from one changed value.
    Inputs v{};
    v[0] = 2;
    v[3] = 1000;
    v[4] = 5.5;
    v[6] = 50;
    v[7] = 4;
    return v;
}

// Mode 3 checks a drive the caller gives, where mode 2 searches for drives. Slots 21 to 23 carry
// the motor pulley, the fan pulley and the number of belts. In Codes, checking(140, 200, 2)
// succeeds, a motor pulley of 141 gives 218, a fan pulley of 205 gives 219 and one belt gives 220.
Inputs checking(int motorPulley, int fanPulley, int grooves) {
    Inputs v = sizing();
    v[0] = 3;
    v[21] = motorPulley;
    v[22] = fanPulley;
    v[23] = grooves;
    return v;
}

// Every byte gets the same filler. written() can then tell a stored record from an untouched one
// by plain byte comparison, without knowing the record's fields.
Records sentinelRecords() {
    Records r;
    std::memset(r.data(), 0x5A, sizeof r);
    return r;
}

// Holds what both exports return for one set of inputs. The code starts at -1, so a call that
// never stores a code fails every expected code, since those are 0 or at least 201.
struct Result {
    double code = -1;
    Records records = sentinelRecords();
    std::array<double, ORV_BELT_RESULT_VECTOR> vector{};
};

// Calls both exports with the same inputs. The multi-belt export fills the code and the records,
// and the single-belt export fills the flat vector, whose slot 0 repeats the code. The defaults
// name a fan and belt section found in the archive the fixture writes.
Result run(const Inputs& v, const std::string& fan = "TB 400", const std::string& belt = "SPA") {
    Result r;
    // The marker shows every vector slot the single-belt export leaves alone. After a failure,
    // Codes expects all slots past slot 0 to still hold it.
    r.vector.fill(-12345.0);
    const std::string name = belt_test::nameBuffer(fan);
    // The belt text gets a buffer of exactly ORV_BELT_TYPE_LEN characters, the length the exports
    // read. The fan name uses nameBuffer's default length.
    const std::string type = belt_test::nameBuffer(belt, ORV_BELT_TYPE_LEN);
    // One zero int is passed for every integer argument, and no test here varies them.
    int reserved = 0;
    GET_CALCULATION_MULTI_BELT(&reserved, &reserved, v.data(), name.data(), type.data(), &reserved, &reserved,
                               &reserved, &r.code, r.records.data());
    GET_CALCULATION_BELT(&reserved, &reserved, v.data(), name.data(), type.data(), &reserved, &reserved, &reserved,
                         r.vector.data());
    return r;
}

// Counts the leading records that differ from the filler and stops at the first untouched one. It
// then expects every record after it to be untouched, so a gap in the output fails the test.
// Records has one spare slot, so a write past ORV_MAX_BELT_SOLUTIONS also fails. With 30 drives, n
// is 30 and the spare record must still hold the filler.
int written(const Records& records) {
    const SoluzioneCinghia untouched = sentinelRecords()[0];
    int n = 0;
    while (n < static_cast<int>(records.size()) &&
           std::memcmp(&records[static_cast<std::size_t>(n)], &untouched, sizeof untouched) != 0)
        ++n;
    for (std::size_t i = static_cast<std::size_t>(n); i < records.size(); ++i)
        EXPECT_EQ(std::memcmp(&records[i], &untouched, sizeof untouched), 0) << "record " << i << " written";
    return n;
}

// Parses belt texts directly. The section is upper-cased and leading spaces are skipped. One count
// sets both z1 and z2. A second count of 0 or a missing second count repeats the first: "SPA 2,0"
// gives 2 and 2, "SPA 3," gives 3 and 3. A first count of 0 is kept: "SPA 0,5" gives 0 and 5.
TEST(BeltExports, BeltText) {
    struct Case {
        const char* text;
        bool valid;
        const char* section;
        int z1, z2;
    };
    const Case cases[] = {
        {"SPA", true, "SPA", 0, 0},     {"SPB 3", true, "SPB", 3, 3},
        {"SPZ 2,4", true, "SPZ", 2, 4}, {"SPA 3,", true, "SPA", 3, 3},
        {"SPA 2,0", true, "SPA", 2, 2}, {"SPA 0,5", true, "SPA", 0, 5},
        {"  spa", true, "SPA", 0, 0},   {"spc 12 , 15", true, "SPC", 12, 15},
        {"SPA ", true, "SPA", 0, 0},    {"SP", false, "", 0, 0},
        {"", false, "", 0, 0},          {"SPA x", false, "", 0, 0},
        {"SPA -3", false, "", 0, 0},    {"SPA 999999", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string buffer = belt_test::nameBuffer(c.text, ORV_BELT_TYPE_LEN);
        const auto type = leggiTipoCinghia(buffer.data());
        ASSERT_EQ(type.has_value(), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(type->sezione, c.section);
        EXPECT_EQ(type->z1, c.z1);
        EXPECT_EQ(type->z2, c.z2);
    }
    // A full-length buffer with no NUL among its ORV_BELT_TYPE_LEN characters has no end, so it is
    // refused.
    const std::string noNul(ORV_BELT_TYPE_LEN, 'A');
    EXPECT_FALSE(leggiTipoCinghia(noNul.data()).has_value());
}

class BeltExport : public testing::Test {
protected:
    // Before each test, writes a fresh data folder from the demo belt sections. Tests that need
    // other archive contents write their own folder over it.
    void SetUp() override { belt_test::makeDataFolder("exports", demo::beltSections()); }
};

// Each case edits the sizing inputs, and both exports must report the same code. A failure writes
// no record and leaves every vector slot past 0 at its marker. A success writes at least one
// record.
TEST_F(BeltExport, Codes) {
    struct Case {
        const char* what;
        std::function<void(Inputs&)> change;
        const char* fan;
        const char* belt;
        int code;
    };
    // Describes a motor the caller gives: speed in slot 8 and power in slot 9, then radial load,
    // required bearing life and bearing exponent in slots 14 to 16. Zeroing any one of slots 14 to
    // 16, or making the power negative, gives 205.
    auto given = [](Inputs& v) { v[8] = 1450, v[9] = 7.5, v[14] = 2000, v[15] = 20000, v[16] = 3; };
    // Replaces the whole input with a checking set, so the sizing base does not apply to these
    // cases.
    auto check = [](int m, int f, int z) { return [=](Inputs& v) { v = checking(m, f, z); }; };
    // Code 202 covers both an unknown fan family and a fan without bearing data. Code 203 covers a
    // family whose archive lacks the fan.
    const Case cases[] = {
        {"sizing", [](Inputs&) {}, "TB 400", "SPA", 0},
        {"checking", check(140, 200, 2), "TB 400", "SPA", 0},
        {"belt text", [](Inputs&) {}, "TB 400", "SP", 201},
        {"no fan archive", [](Inputs&) {}, "ZZ 100", "SPA", 202},
        {"fan without bearing data", [](Inputs&) {}, "TB 500", "SPA", 202},
        {"fan not in its archive", [](Inputs&) {}, "TB 999", "SPA", 203},
        {"no fan power", [](Inputs& v) { v[4] = 0; }, "TB 400", "SPA", 204},
        {"negative fan power", [](Inputs& v) { v[4] = -5.5; }, "TB 400", "SPA", 204},
        {"no poles", [](Inputs& v) { v[7] = 0; }, "TB 400", "SPA", 204},
        {"motor without radial load", [&](Inputs& v) { given(v), v[14] = 0; }, "TB 400", "SPA", 205},
        {"motor without bearing life", [&](Inputs& v) { given(v), v[15] = 0; }, "TB 400", "SPA", 205},
        {"motor without exponent", [&](Inputs& v) { given(v), v[16] = 0; }, "TB 400", "SPA", 205},
        {"negative motor power", [&](Inputs& v) { given(v), v[9] = -7.5; }, "TB 400", "SPA", 205},
        {"negative motor power alone", [](Inputs& v) { v[9] = -7.5; }, "TB 400", "SPA", 205},
        {"negative motor power, motor checked", [](Inputs& v) { v = checking(140, 200, 2), v[9] = -1; }, "TB 400",
         "SPA", 205},
        {"no drive within the speed change", [](Inputs& v) { v[3] = 100000; }, "TB 400", "SPA", 206},
        {"section not in the archive", [](Inputs&) {}, "TB 400", "SPX", 211},
        {"pole number", [](Inputs& v) { v[7] = 5; }, "TB 400", "SPA", 212},
        {"motor power without speed", [](Inputs& v) { v[9] = 7.5; }, "TB 400", "SPA", 213},
        {"given motor without frequency", [&](Inputs& v) { given(v), v[6] = 0; }, "TB 400", "SPA", 213},
        {"pulley to check", check(0, 200, 2), "TB 400", "SPA", 214},
        {"fan speed", [](Inputs& v) { v[3] = 0; }, "TB 400", "SPA", 216},
        {"small pulley", check(141, 200, 2), "TB 400", "SPA", 218},
        {"large pulley", check(140, 205, 2), "TB 400", "SPA", 219},
        {"power", check(140, 200, 1), "TB 400", "SPA", 220},
        {"belt speed", [](Inputs& v) { v = checking(315, 250, 2), v[7] = 2, v[3] = 3650; }, "TB 400", "SPA", 221},
        {"centre distance short", [](Inputs& v) { v = checking(140, 200, 2), v[1] = 200; }, "TB 400", "SPA", 222},
        {"no geometry", [](Inputs& v) { v = checking(200, 630, 2), v[1] = 150; }, "TB 400", "SPA", 222},
        {"centre distance long", [](Inputs& v) { v = checking(140, 200, 2), v[1] = 1000; }, "TB 400", "SPA", 223},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins from the plain sizing inputs, so no change from an earlier case carries
        // over.
        Inputs v = sizing();
        c.change(v);
        const Result r = run(v, c.fan, c.belt);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.vector[0], c.code);
        const int n = written(r.records);
        // On any failure, the records and the vector past slot 0 must stay exactly as run() left
        // them.
        if (c.code != 0) {
            EXPECT_EQ(n, 0);
            for (std::size_t i = 1; i < r.vector.size(); ++i) EXPECT_EQ(r.vector[i], -12345.0) << i;
        } else {
            EXPECT_GE(n, 1);
        }
    }
}

// A belt text whose 30 characters hold no NUL has no end: refused as a whole.
TEST_F(BeltExport, BeltTextWithoutItsEnd) {
    // Three texts that fill the whole ORV_BELT_TYPE_LEN: spaces only, "SPA" padded with spaces,
    // and "SPA 3" padded with 'A'. They go in through data() rather than nameBuffer, so no NUL
    // falls inside the buffer.
    for (const std::string& text : {std::string(ORV_BELT_TYPE_LEN, ' '), "SPA" + std::string(ORV_BELT_TYPE_LEN - 3, ' '),
                                   "SPA 3" + std::string(ORV_BELT_TYPE_LEN - 5, 'A')}) {
        ASSERT_EQ(text.size(), static_cast<std::size_t>(ORV_BELT_TYPE_LEN));
        const std::string name = belt_test::nameBuffer("TB 400");
        const Inputs v = sizing();
        int reserved = 0;
        double code = -1;
        Records records = sentinelRecords();
        GET_CALCULATION_MULTI_BELT(&reserved, &reserved, v.data(), name.data(), text.data(), &reserved, &reserved,
                                   &reserved, &code, records.data());
        EXPECT_EQ(code, 201) << text;
        EXPECT_EQ(written(records), 0) << text;
        std::array<double, ORV_BELT_RESULT_VECTOR> vector;
        vector.fill(-12345.0);
        GET_CALCULATION_BELT(&reserved, &reserved, v.data(), name.data(), text.data(), &reserved, &reserved, &reserved,
                             vector.data());
        EXPECT_EQ(vector[0], 201) << text;
        // Slot 1 still holds its marker, so the single-belt export stops after storing the code.
        EXPECT_EQ(vector[1], -12345.0) << text;
    }
}

// A slot the design reads that holds no number, or one beyond what its
// conversion (4-byte integer or real) can hold, is refused with 201 before
// anything else; slots the design does not read do not matter.
TEST_F(BeltExport, SlotsThatAreNoNumbersAreRefused) {
    struct Case {
        int slot;
        double value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The refused values are NaN, infinities, and numbers beyond the slot's conversion.
    // 2147483648.0 is one past the largest 4-byte integer, so slot 7 is converted to an integer.
    // 1e39 and -1e40 exceed the largest float, so slots 3 and 20 are converted to reals.
    const Case refused[] = {
        {0, nan},     {0, 3e9},    {0, -inf},    {1, 1e12},    {1, nan},      {2, -3e9},      {2, inf},
        {3, nan},     {3, 1e39},   {4, nan},     {4, -inf},    {6, nan},      {7, nan},       {7, 2147483648.0},
        {8, nan},     {9, inf},    {12, nan},    {13, nan},    {13, 1e300},   {14, nan},      {15, nan},
        {15, 1e10},   {16, nan},   {20, nan},    {20, -1e40},  {21, nan},     {22, inf},      {23, -1e20},
    };
    for (const Case& c : refused) {
        Inputs v = sizing();
        v[static_cast<std::size_t>(c.slot)] = c.value;
        const Result r = run(v, "TB 400", "SPA");
        EXPECT_EQ(r.code, 201) << "slot " << c.slot << " = " << c.value;
        EXPECT_EQ(r.vector[0], 201) << "slot " << c.slot;
        EXPECT_EQ(written(r.records), 0) << "slot " << c.slot;
        EXPECT_EQ(r.vector[1], -12345.0) << "slot " << c.slot;
        // Checked before the fan: a missing fan does not hide it.
        EXPECT_EQ(run(v, "TB 999", "SPA").code, 201) << "slot " << c.slot;
    }
    // Largest values that still convert, and slots the design never reads.
    Inputs v = sizing();
    v[1] = 2147483647.9;  // truncated to 2147483647: the longest standard belt then
    const Result longest = run(v);
    ASSERT_EQ(longest.code, 0);
    const auto sections = demo::beltSections();
    // sections[1] is the SPA record the fixture wrote, the section run() uses by default.
    const auto& spa = sections[1];
    // The last entry among the first n_lunghezze standard lengths is taken as the longest.
    const int longestBelt = spa.lunghezze_std[spa.n_lunghezze - 1];
    for (int i = 0; i < written(longest.records); ++i)
        EXPECT_EQ(longest.records[static_cast<std::size_t>(i)].lunghezza_cinghia, longestBelt);
    Inputs fast = sizing();  // a given motor of absurd speed: no drive keeps the fan speed
    fast[3] = 5000;
    // 2e9 still fits a 4-byte integer, so it passes the conversion check and reaches the drive
    // search. That search then fails with 206.
    fast[8] = 2e9;
    fast[9] = 7.5;
    fast[14] = 2000;
    fast[15] = 20000;
    fast[16] = 3;
    EXPECT_EQ(run(fast).code, 206);
    // NaN in slots 5, 10, 11, 17, 18 and 19 leaves plain sizing successful, so these slots are
    // never checked.
    for (const int unused : {5, 10, 11, 17, 18, 19}) {
        Inputs w = sizing();
        w[static_cast<std::size_t>(unused)] = nan;
        EXPECT_EQ(run(w).code, 0) << "slot " << unused;
    }
}

// Each call starts from its own inputs: a given motor reports the fan power
// of its own call, never one of an earlier call; a failure after a success
// writes nothing.
TEST_F(BeltExport, NoValuesFromAnEarlierCall) {
    const Result before = run(sizing());
    ASSERT_EQ(before.code, 0);
    // The 5.5 kW in slot 4 is stored as a float, so the comparison uses 5.5f.
    ASSERT_EQ(before.records[0].potenza_richiesta, 5.5f);

    Inputs given = sizing();
    given[4] = 0;  // no fan power with this call
    given[8] = 1450;
    given[9] = 7.5;
    given[14] = 2000;
    given[15] = 20000;
    given[16] = 3;
    // With a given motor, zero fan power is accepted, unlike the table motor's 204. Each record
    // then carries 0 as its required power and 1450 as its motor speed.
    const Result r = run(given);
    ASSERT_EQ(r.code, 0);
    const int n = written(r.records);
    ASSERT_GE(n, 1);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(r.records[static_cast<std::size_t>(i)].potenza_richiesta, 0.0f) << i;
        EXPECT_EQ(r.records[static_cast<std::size_t>(i)].giri_motore, 1450) << i;
    }

    // The table motor again, and a check that fails: nothing of the calls before.
    const Result again = run(sizing());
    // Repeating the first sizing reproduces its records byte for byte, so no state from the
    // given-motor call in between leaks in.
    EXPECT_EQ(std::memcmp(again.records.data(), before.records.data(), sizeof again.records), 0);
    // A checked drive with one belt fails with 220 right after successful calls, and the records
    // stay at the filler.
    const Result failed = run(checking(140, 200, 1));
    EXPECT_EQ(failed.code, 220);
    EXPECT_EQ(written(failed.records), 0);
}

TEST_F(BeltExport, ArchiveCodes) {
    // A folder written with no sections and the final flag false makes plain sizing fail with 210.
    belt_test::makeDataFolder("exports-no-belts", {}, false);
    EXPECT_EQ(run(sizing()).code, 210);
    auto sections = demo::beltSections();
    // Raising SPA's giri_min_cinghia to 2000 makes the 1000 rpm sizing fail with 217, both in IC 1
    // and in IC 2.
    sections[1].giri_min_cinghia = 2000;
    belt_test::makeDataFolder("exports-slow", sections);
    for (double ic : {1.0, 2.0}) {
        Inputs v = sizing();
        v[0] = ic;
        EXPECT_EQ(run(v).code, 217) << ic;
    }
}

// The drives go from the first record on; the first one also comes flattened
// into the result vector, loads in N.
TEST_F(BeltExport, SolutionsAndResultVector) {
    const Result r = run(sizing());
    ASSERT_EQ(r.code, 0);
    const int n = written(r.records);
    ASSERT_GE(n, 5);
    ASSERT_LE(n, ORV_MAX_BELT_SOLUTIONS);
    for (int i = 0; i < n; ++i) EXPECT_GT(r.records[static_cast<std::size_t>(i)].n_cinghie, 0);

    const SoluzioneCinghia& s = r.records[0];
    // Layout of the flat vector: the code, then fields of the first record. Shaft load, belt
    // tension and static load go from kN to N by the factor 1000. Test force, deflection and
    // bearing lives pass unchanged.
    const double expected[ORV_BELT_RESULT_VECTOR] = {0,
                                                     double(s.giri_ventola),
                                                     double(s.n_cinghie),
                                                     double(s.diametro_puleggia_ventola),
                                                     double(s.bussola_ventola),
                                                     double(s.albero_ventola),
                                                     double(s.diametro_puleggia_motore),
                                                     double(s.bussola_motore),
                                                     double(s.albero_motore),
                                                     s.durata_cuscinetto_motore,
                                                     double(s.lunghezza_cinghia),
                                                     double(s.interasse),
                                                     s.potenza_trasmissibile,
                                                     s.velocita_cinghia,
                                                     s.carico_albero * 1000.0,
                                                     s.tensione_cinghia * 1000.0,
                                                     s.carico_statico * 1000.0,
                                                     s.forza_prova,
                                                     s.freccia,
                                                     s.durata_cuscinetto_ventola};
    // The tolerance covers float and int record fields widened to double.
    for (std::size_t i = 0; i < ORV_BELT_RESULT_VECTOR; ++i) EXPECT_NEAR(r.vector[i], expected[i], 1e-3) << i;
    EXPECT_EQ(s.albero_ventola, 40);
    EXPECT_EQ(s.potenza_richiesta, 5.5f);

    // Belt counts from the belt text.
    const Result three = run(sizing(), "TB 400", "SPA 3");
    ASSERT_EQ(three.code, 0);
    for (int i = 0; i < written(three.records); ++i) EXPECT_EQ(three.records[static_cast<std::size_t>(i)].n_cinghie, 3);
}

// A given motor is always sized (IC 2) with a speed change of 100 rpm; its
// bearing comes from slots 14 to 16.
TEST_F(BeltExport, GivenMotor) {
    Inputs v = sizing();
    v[0] = 3;  // ignored: a given motor is sized
    v[8] = 1450;
    v[9] = 7.5;
    v[12] = 42;
    v[14] = 2000;
    v[15] = 20000;
    v[16] = 3;
    v[20] = 10;  // ignored: 100 rpm
    const Result r = run(v);
    ASSERT_EQ(r.code, 0);
    const int n = written(r.records);
    // Bearing rating that lasts 20000 h at 1450 rpm under 2000 N, with exponent 3. 60 × 1450 ×
    // 20000 / 1e6 = 1740, whose cube root is about 12.028, so C is about 24055.
    const double motorC = std::floor(2000.0 * std::cbrt(60.0 * 1450.0 * 20000.0 / 1e6));
    bool beyondTen = false;
    for (int i = 0; i < n; ++i) {
        const SoluzioneCinghia& s = r.records[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.giri_motore, 1450);
        EXPECT_FLOAT_EQ(s.potenza_nominale_motore, 7.5f);
        // The design power is 1.3 times the given motor's nominal 7.5 kW, that is 9.75 kW.
        EXPECT_FLOAT_EQ(s.potenza_progetto, 1.3f * 7.5f);
        EXPECT_FLOAT_EQ(s.potenza_richiesta, 5.5f);
        EXPECT_EQ(s.albero_motore, 42);
        // Every drive stays within 100 rpm of 1000 even though slot 20 asks for 10. beyondTen
        // below shows the wider band is really used.
        EXPECT_LE(std::abs(s.giri_ventola - 1000), 100);
        beyondTen = beyondTen || std::abs(s.giri_ventola - 1000) > 10;
        EXPECT_EQ(s.carico_radiale_motore, 2000.0f);
        EXPECT_EQ(s.durata_richiesta_motore, 20000.0f);
        EXPECT_EQ(s.esponente_cuscinetto_motore, 3.0f);
        const double load = s.carico_albero * 1000.0;
        // Life in hours is (C / load)^3 × 1e6 / (60 × 1450), with the shaft load in N. The check
        // is relative, to 1 part in 10^4.
        EXPECT_NEAR(s.durata_cuscinetto_motore, std::pow(motorC / load, 3) * 1e6 / (60.0 * 1450),
                    s.durata_cuscinetto_motore * 1e-4);
    }
    EXPECT_TRUE(beyondTen);
}

// Slot 0 other than 2 or 3 sizes with taper bushes required (IC 1).
TEST_F(BeltExport, SizingModeFromSlot0) {
    Inputs v = sizing();
    v[0] = 1;
    const Result withBushes = run(v);
    ASSERT_EQ(withBushes.code, 0);
    for (int i = 0; i < written(withBushes.records); ++i) {
        EXPECT_NE(withBushes.records[static_cast<std::size_t>(i)].bussola_ventola, 0);
        EXPECT_NE(withBushes.records[static_cast<std::size_t>(i)].bussola_motore, 0);
    }
    // Slot values 0, 7 and 0.6 give byte-identical records to IC 1, so none of them selects a mode
    // of its own.
    for (double ic : {0.0, 7.0, 0.6}) {
        v[0] = ic;
        const Result r = run(v);
        EXPECT_EQ(std::memcmp(r.records.data(), withBushes.records.data(), sizeof r.records), 0) << ic;
    }
    v[0] = 2;
    // IC 2 must give different records, so the equality above is not trivially true.
    EXPECT_NE(std::memcmp(run(v).records.data(), withBushes.records.data(), sizeof withBushes.records), 0);
}

// 30 drives fill every record the caller must provide and nothing beyond.
TEST_F(BeltExport, ThirtyDrivesAtMost) {
    auto sections = demo::beltSections();
    CinghieRecord& spz = sections[0];
    // Every SPZ catalogue pulley becomes a small-pulley candidate with a high speed limit.
    // Together with the low belt limit, enough drives qualify to reach the 30-record cap.
    spz.n_diametri_piccoli = spz.n_pulegge;
    for (int i = 0; i < spz.n_pulegge; ++i) {
        spz.diametri_piccoli[i] = spz.catalogo_pulegge[i][0];
        spz.giri_max_diametro[i] = 10000;
    }
    spz.limiti_cinghia[0] = 100;
    belt_test::makeDataFolder("exports-thirty", sections);
    Inputs v = sizing();
    v[2] = 1000;  // short bearing life: no bearing limit
    v[3] = 1430;  // ratio 1
    v[4] = 0.3;
    const Result r = run(v, "TB 400", "SPZ");
    ASSERT_EQ(r.code, 0);
    // Exactly 30 records are written, and written() also checks that the spare record stays
    // untouched.
    EXPECT_EQ(written(r.records), 30);
}

// Sizing on the demo archive itself (its cinghie.arc and the demo fans):
// every drive found keeps the allowed change of the fan speed, and the fan
// speed follows from the motor speed and the pulleys.
TEST(BeltDemoArchive, SizingKeepsTheAllowedSpeedChange) {
    // Uses the real data folder instead of the fixture's, and resets it at the end.
    orvesta::setDataFolder(SOFFIL_BIN_DIR);
    struct Case {
        const char* fan;
        const char* belt;
        double speed, power;  // rpm, kW
        int poles;
        double change;  // rpm
    };
    const Case cases[] = {
        {"CBR 400 S", "SPA", 1400, 3.0, 4, 30}, {"CBR 400 S", "SPZ", 1800, 1.5, 4, 20},
        {"CBR 400 S", "SPB", 1100, 5.5, 4, 15}, {"CBR 250 S", "SPZ", 2200, 0.75, 2, 50}, {"CBR 500 S", "SPB", 800, 7.5, 4, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fan << " " << c.belt << " " << c.speed << " rpm");
        Inputs v{};
        v[0] = 2;
        v[3] = c.speed;
        v[4] = c.power;
        v[6] = 50;
        v[7] = c.poles;
        v[20] = c.change;
        const Result r = run(v, c.fan, c.belt);
        ASSERT_EQ(r.code, 0);
        const int n = written(r.records);
        ASSERT_GE(n, 1);
        for (int i = 0; i < n; ++i) {
            const SoluzioneCinghia& s = r.records[static_cast<std::size_t>(i)];
            // Each drive keeps the allowed speed change of its case, for example 1400 ± 30 rpm.
            EXPECT_LE(std::abs(s.giri_ventola - c.speed), c.change) << i;
            EXPECT_EQ(s.poli, c.poles) << i;
            const double ratio = double(s.diametro_puleggia_motore) / s.diametro_puleggia_ventola;
            // Fan speed is motor speed times motor pulley diameter over fan pulley diameter, to
            // within 1 rpm.
            EXPECT_NEAR(s.giri_ventola, s.giri_motore * ratio, 1.0) << i;
            // The chosen motor is never weaker than the requested fan power, and the belts carry
            // at least the design power.
            EXPECT_GE(s.potenza_nominale_motore, c.power) << i;
            EXPECT_GE(s.potenza_trasmissibile, s.potenza_progetto) << i;
        }
    }
    orvesta::resetDataFolder();
}

}  // namespace
