// Enhanced metafiles: what the writer records reads back the same, damaged
// files are refused, played metafiles keep their objects apart, and text
// extents follow Arial Bold's advance widths.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

#include <cstring>
#include <functional>

#include "platform/emf/EmfReader.h"
#include "platform/emf/EmfWriter.h"
#include "platform/emf/FontMetrics.h"

using namespace platform::emf;
using platform::FormatError;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

std::uint32_t get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
void set32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

LogFont arialBoldFont(std::int32_t height) {
    LogFont f;
    f.height = height;
    f.weight = 800;
    f.charSet = 1;
    f.quality = 2;
    f.faceName = u"Arial";
    return f;
}

const std::u16string kDescription(u"Soffil\0table\0\0", 14);

// A small drawing: state, a font, two polylines (one beyond 16 bits), text.
std::vector<std::uint8_t> sampleDrawing() {
    Writer w;
    w.setDescription(kDescription);
    w.setMapMode(MM_TEXT);
    w.setTextAlign(TA_LEFT_TOP);
    w.setBkMode(TRANSPARENT);
    const std::uint32_t font = w.createFont(arialBoldFont(18));
    w.selectObject(font);
    const Point square[] = {{10, 10}, {110, 10}, {110, 60}, {10, 60}, {10, 10}};
    w.polyline(square);
    const Point far[] = {{0, 0}, {40000, 5}};
    w.polyline(far);
    const std::int32_t dx[] = {11, 12};
    w.textOut({20, 30}, u"A\u00D8", dx, 18);
    return w.finish();
}

// Offset of record `index` (0 = header) of a metafile.
std::size_t recordOffset(const std::vector<std::uint8_t>& b, std::size_t index) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < index; ++i) at += get32(b, at + 4);
    return at;
}

std::vector<std::uint32_t> typesOf(const Metafile& m) {
    std::vector<std::uint32_t> types;
    for (std::size_t i = 0; i < m.recordCount(); ++i) types.push_back(m.record(i).type);
    return types;
}

}  // namespace

TEST(EmfWriterReader, RoundTripKeepsEveryRecord) {
    const Metafile m = Metafile::parse(sampleDrawing());
    const Header& h = m.header();
    EXPECT_EQ(h.bytes, m.bytes().size());
    EXPECT_EQ(h.records, m.recordCount());
    EXPECT_EQ(h.handles, 2);  // the metafile itself and one font
    EXPECT_EQ(h.device, referenceDevice());
    EXPECT_EQ(h.description, kDescription);
    // Bounds cover both lines and the text (x 20..42, y 30..47).
    EXPECT_EQ(h.bounds, (Rect{0, 0, 40000, 60}));
    // Without a given frame it follows the bounds: one unit is 0.25 mm, 25 x 0.01 mm.
    EXPECT_EQ(h.frame, (Rect{0, 0, 1000000, 1500}));

    ASSERT_THAT(typesOf(m), ElementsAre(EMR_HEADER, EMR_SETMAPMODE, EMR_SETTEXTALIGN, EMR_SETBKMODE,
                                        EMR_EXTCREATEFONTINDIRECTW, EMR_SELECTOBJECT, EMR_POLYLINE16, EMR_POLYLINE,
                                        EMR_EXTTEXTOUTW, EMR_EOF));
    EXPECT_EQ(decodeValue(m.record(1)), MM_TEXT);
    EXPECT_EQ(decodeValue(m.record(2)), TA_LEFT_TOP);
    EXPECT_EQ(decodeValue(m.record(3)), TRANSPARENT);
    const FontRecord font = decodeFont(m.record(4));
    EXPECT_EQ(font.index, 1u);
    EXPECT_EQ(font.font, arialBoldFont(18));
    EXPECT_EQ(m.record(4).bytes.size(), 332u);  // type, size, index and a 320-byte extended font
    EXPECT_EQ(decodeValue(m.record(5)), 1u);
    const Poly square = decodePoly(m.record(6));
    EXPECT_EQ(square.points, (std::vector<Point>{{10, 10}, {110, 10}, {110, 60}, {10, 60}, {10, 10}}));
    EXPECT_EQ(square.bounds, (Rect{10, 10, 110, 60}));
    EXPECT_EQ(decodePoly(m.record(7)).points, (std::vector<Point>{{0, 0}, {40000, 5}}));
    const TextRecord text = decodeText(m.record(8));
    EXPECT_EQ(text.reference, (Point{20, 30}));
    EXPECT_EQ(text.text, u"A\u00D8");
    EXPECT_EQ(text.dx, (std::vector<std::int32_t>{11, 12}));
    EXPECT_EQ(text.bounds, (Rect{20, 30, 42, 47}));
}

TEST(EmfWriterReader, GivenFrameAndEmptyDrawingAreKept) {
    Writer w;
    w.setFrame({-100, 0, 2500, 4000});
    const Metafile m = Metafile::parse(w.finish());
    EXPECT_EQ(m.header().frame, (Rect{-100, 0, 2500, 4000}));
    EXPECT_TRUE(m.header().bounds.empty());
    EXPECT_TRUE(m.header().description.empty());
    EXPECT_THAT(typesOf(m), ElementsAre(EMR_HEADER, EMR_EOF));
}

// Each case damages a sound file in one way; the reader must refuse it and
// say what is wrong.
TEST(EmfReader, RefusesDamagedFiles) {
    const std::vector<std::uint8_t> good = sampleDrawing();
    ASSERT_NO_THROW(Metafile::parse(good));
    const std::size_t polyAt = recordOffset(good, 6);
    const std::size_t textAt = recordOffset(good, 8);
    const std::size_t eofAt = recordOffset(good, 9);
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"shorter than a header", [](auto& b) { b.resize(80); }, "shorter than a metafile header"},
        {"not a header first", [](auto& b) { set32(b, 0, EMR_EOF); }, "not a header"},
        {"no signature", [](auto& b) { set32(b, 40, 0x12345678); }, "no EMF signature"},
        {"truncated file", [](auto& b) { b.resize(b.size() - 4); }, "the file holds"},
        {"byte count beyond the file", [](auto& b) { set32(b, 48, get32(b, 48) + 4); }, "the file holds"},
        {"record count too high", [](auto& b) { set32(b, 52, get32(b, 52) + 1); }, "header counts 11 records"},
        {"record count too low", [](auto& b) { set32(b, 52, get32(b, 52) - 1); }, "header counts 9 records"},
        {"record size not a multiple of 4", [=](auto& b) { set32(b, polyAt + 4, get32(b, polyAt + 4) + 2); },
         "not a multiple of 4"},
        {"record size below 8", [=](auto& b) { set32(b, polyAt + 4, 4); }, "is below 8"},
        {"record size zero", [=](auto& b) { set32(b, polyAt + 4, 0); }, "is below 8"},
        {"overlong record", [=](auto& b) { set32(b, eofAt + 4, 24); }, "runs past the end"},
        {"header size past the file", [](auto& b) { set32(b, 4, 1u << 20); }, "header record size"},
        {"no end-of-file record", [=](auto& b) { set32(b, eofAt, EMR_SETBKMODE); }, "no end-of-file record"},
        {"a second header", [=](auto& b) { set32(b, polyAt, EMR_HEADER); }, "a second header"},
        {"description outside the header", [](auto& b) { set32(b, 60, 400); }, "description"},
        {"empty object table", [](auto& b) { b[56] = 0; b[57] = 0; }, "object table of 0"},
        {"object index outside the table", [](auto& b) { set32(b, recordOffset(b, 5) + 8, 7); },
         "object index 7 outside"},
        {"no reference device", [](auto& b) { set32(b, 80, 0); }, "no reference device"},
        {"more points than bytes", [=](auto& b) { set32(b, polyAt + 24, 50); }, "50 points do not fit"},
        {"text past its record", [=](auto& b) { set32(b, textAt + 44, 400); }, "runs outside its record"},
        {"spacing past its record", [=](auto& b) { set32(b, textAt + 72, 4000); }, "spacing runs outside"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bad = good;
        c.damage(bad);
        try {
            Metafile::parse(bad);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const FormatError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.name;
        }
    }
}

TEST(EmfReader, LoadNamesTheFileItRefuses) {
    try {
        Metafile::load("/nonexistent/drawing.emf");
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_THAT(e.what(), HasSubstr("/nonexistent/drawing.emf"));
    }
}

// A destination spanning the whole coordinate range is scaled in floating
// point; its extent never overflows an integer.
TEST(EmfWriter, PlayIntoTheWidestDestination) {
    Writer source;
    source.setFrame({0, 0, 400 * 25, 200 * 25});
    const Point line[] = {{0, 0}, {399, 199}};
    source.polyline(line);
    const Metafile src = Metafile::parse(source.finish());
    Writer w;
    w.play(src, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
    EXPECT_NO_THROW(Metafile::parse(w.finish()));
}

// Playing a metafile copies its records behind a placement transform, moves
// its object indexes past the player's own and restores the state after it.
TEST(EmfWriter, PlayPlacesTheSourceAndKeepsObjectsApart) {
    Writer source;  // one font, a line from (0,0) to (399,199), frame 0..400 x 0..200 units
    source.setFrame({0, 0, 400 * 25, 200 * 25});
    source.selectObject(source.createFont(arialBoldFont(12)));
    const Point line[] = {{0, 0}, {399, 199}};
    source.polyline(line);
    const Metafile src = Metafile::parse(source.finish());

    Writer w;
    const std::uint32_t own = w.createFont(arialBoldFont(18));
    w.play(src, {1000, 500, 1800, 700});  // twice as wide, as high
    w.selectObject(own);
    const Metafile m = Metafile::parse(w.finish());

    ASSERT_THAT(typesOf(m), ElementsAre(EMR_HEADER, EMR_EXTCREATEFONTINDIRECTW, EMR_SAVEDC, EMR_SETGRAPHICSMODE,
                                        EMR_SETWORLDTRANSFORM, EMR_EXTCREATEFONTINDIRECTW, EMR_SELECTOBJECT,
                                        EMR_POLYLINE16, EMR_RESTOREDC, EMR_SELECTOBJECT, EMR_EOF));
    EXPECT_EQ(m.header().handles, 3);
    EXPECT_EQ(decodeFont(m.record(1)).index, 1u);
    EXPECT_EQ(decodeFont(m.record(5)).index, 2u);  // the source's font 1 moved past ours
    EXPECT_EQ(decodeValue(m.record(6)), 2u);
    EXPECT_EQ(decodeValue(m.record(3)), GM_ADVANCED);
    EXPECT_EQ(decodeXform(m.record(4)), (Xform{2, 0, 0, 1, 1000, 500}));
    EXPECT_EQ(static_cast<std::int32_t>(decodeValue(m.record(8))), -1);
    EXPECT_EQ(decodeValue(m.record(9)), 1u);
    // The source's bounds, placed: x 1000..1798, y 500..699.
    EXPECT_EQ(m.header().bounds, (Rect{1000, 500, 1798, 699}));
}

TEST(EmfWriter, PlayComposesTheSourcesOwnTransforms) {
    // A source that scales its drawing by 3 and saves and restores state,
    // then restores once more than it saved (which must not undo the player's save).
    Writer inner;
    inner.setFrame({0, 0, 100 * 25, 100 * 25});
    const Point dot[] = {{0, 0}, {1, 1}};
    inner.polyline(dot);
    std::vector<std::uint8_t> bytes = inner.finish();
    // Rebuild it with transform records around the line, by hand.
    const Metafile plain = Metafile::parse(bytes);
    std::vector<std::uint8_t> records;
    const auto add = [&](std::uint32_t type, std::initializer_list<std::uint32_t> values) {
        const std::size_t at = records.size();
        records.resize(at + 8 + 4 * values.size());
        set32(records, at, type);
        set32(records, at + 4, static_cast<std::uint32_t>(8 + 4 * values.size()));
        std::size_t k = at + 8;
        for (const std::uint32_t v : values) set32(records, (k += 4) - 4, v);
    };
    const auto f = [](float v) { std::uint32_t u; std::memcpy(&u, &v, 4); return u; };
    add(EMR_SAVEDC, {});
    add(EMR_SETWORLDTRANSFORM, {f(3), 0, 0, f(3), 0, 0});
    add(EMR_RESTOREDC, {static_cast<std::uint32_t>(-1)});
    add(EMR_MODIFYWORLDTRANSFORM, {f(1), 0, 0, f(1), f(5), 0, MWT_LEFTMULTIPLY});
    add(EMR_RESTOREDC, {static_cast<std::uint32_t>(-1)});  // nothing of the source's left to restore
    const std::size_t eof = recordOffset(bytes, plain.recordCount() - 1);
    std::vector<std::uint8_t> file(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(eof));
    file.insert(file.end(), records.begin(), records.end());
    file.insert(file.end(), bytes.begin() + static_cast<std::ptrdiff_t>(eof), bytes.end());
    set32(file, 48, static_cast<std::uint32_t>(file.size()));
    set32(file, 52, get32(file, 52) + 5);
    const Metafile src = Metafile::parse(file);

    Writer w;
    w.play(src, {10, 20, 110, 120});  // no scaling: the placement is a shift by (10, 20)
    const Metafile m = Metafile::parse(w.finish());
    std::vector<Xform> transforms;
    std::vector<std::int32_t> restores;
    for (std::size_t i = 0; i < m.recordCount(); ++i) {
        const RecordView r = m.record(i);
        if (r.type == EMR_SETWORLDTRANSFORM) transforms.push_back(decodeXform(r));
        if (r.type == EMR_RESTOREDC) restores.push_back(static_cast<std::int32_t>(decodeValue(r)));
    }
    EXPECT_THAT(transforms, ElementsAre(Xform{1, 0, 0, 1, 10, 20},   // placement
                                        Xform{3, 0, 0, 3, 10, 20},   // source's scale, then placement
                                        Xform{1, 0, 0, 1, 15, 20})); // shift 5 after the restore
    EXPECT_THAT(restores, ElementsAre(-1, -1));  // the source's own, then the player's
}

TEST(MulDiv, RoundsHalvesAwayFromZero) {
    struct Case {
        std::int32_t a, b, c, expected;
    };
    const Case cases[] = {
        {1, 5, 2, 3},   {1, -5, 2, -3}, {1, 4, 2, 2},   {1, 7, 3, 2}, {1, 8, 3, 3}, {10, 10, -3, -33},
        {7, 3, 0, -1},  {0x40000000, 4, 1, -1},  {1920, 480, 1920, 480},
        {100000, 100000, 100000, 100000},  // 64-bit intermediate
    };
    for (const Case& c : cases) EXPECT_EQ(mulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

// Widths of Arial Bold in font units (2048 an em), as its hmtx table gives
// them: '9' 1139, 'A' 1479, ' ' 569, 'W' 1933, 0xD8 (O slash) 1593; cell
// 1854 + 434 = 2288 units.
TEST(FontMetrics, ArialBoldExtentsFollowTheFontsAdvanceWidths) {
    const FontFace& face = arialBold();
    EXPECT_EQ(face.unitsPerEm, 2048);
    EXPECT_EQ(face.winAscent + face.winDescent, 2288);
    struct Width {
        char c;
        int units;
    };
    for (const Width w : {Width{'9', 1139}, Width{'A', 1479}, Width{' ', 569}, Width{'W', 1933},
                          Width{'\xD8', 1593}, Width{'d', 1251}})
        EXPECT_EQ(face.advances[static_cast<unsigned char>(w.c)], w.units) << w.c;

    struct Case {
        const char* text;
        int height;
        std::int32_t width;
    };
    // 18 px cell: em 18 x 2048 / 2288 = 16.1 -> 16 px; '9' 1139 x 16 / 2048 = 8.9 -> 9 px.
    // 10 px cell: em 8.95 -> 9 px; '9' 1139 x 9 / 2048 = 5.005 -> 5; 'A' 6.4995 -> 6; ' ' 2.5005 -> 3;
    // 0xD8 7.0005 -> 7; 'd' 5.4976 -> 5.
    const Case cases[] = {
        {"9999", 18, 36},
        {"9999", 10, 20},
        {"A ", 10, 9},
        {"\xD8" "d", 10, 12},
        {"W", 18, 15},  // 1933 x 16 / 2048 = 15.1
        {"", 18, 0},
    };
    for (const Case& c : cases) {
        const Size extent = textExtent(face, c.text, c.height);
        EXPECT_EQ(extent.cx, c.width) << c.text << " at " << c.height;
        EXPECT_EQ(extent.cy, c.height);
    }
}
