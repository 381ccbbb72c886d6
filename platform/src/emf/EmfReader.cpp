/*
 * Parses an EMF byte buffer into a Metafile that owns the bytes and keeps an index of records by
 * type, offset and size, and decodes single records on request. parse checks the header record
 * field by field, then walks the records up to the byte count the header declares, checking each
 * record's size and, through checkContent, what the record declares inside itself. Because every
 * record is run through the matching decoder during parsing, a later decode of any indexed record
 * reads only within its span. Failures are FormatError exceptions whose message names the record
 * number and byte offset, and load adds the file path. The decoders are shared with the writer's
 * play, which reads transforms and restore depths through them.
 */
#include "platform/emf/EmfReader.h"

#include "../ByteIo.h"

namespace platform::emf {
namespace {

using bytes::f32;
using bytes::i32;
using bytes::u16;
using bytes::u32;

// 64 MiB (64 << 20 bytes), passed to readFileBytes by load as the largest file it reads.
constexpr std::size_t kMaxFile = std::size_t{64} << 20;
// Size of the header record up to and including the reference device's millimetre size at bytes
// 80..87, the last field parse reads from every header.
constexpr std::size_t kBaseHeader = 88;
// Text option bits tested by decodeText: the first drops the clipping rectangle from the fixed
// part, the second gives each character an x and a y spacing value.
constexpr std::uint32_t ETO_NO_RECT = 0x100;
constexpr std::uint32_t ETO_PDY = 0x2000;

[[noreturn]] void fail(const std::string& what) { throw FormatError(what); }

// Reads four 32-bit signed values as left, top, right, bottom, the same order putRect in the
// writer writes.
Rect rectAt(const std::uint8_t* p) { return {i32(p), i32(p + 4), i32(p + 8), i32(p + 12)}; }

// Throws unless the record, its 8-byte type and size included, is at least n bytes long; every
// decoder calls it before reading fixed offsets.
void need(const RecordView& r, std::size_t n, const char* what) {
    if (r.bytes.size() < n)
        fail(std::string(what) + " record of " + std::to_string(r.bytes.size()) + " bytes, at least " +
             std::to_string(n) + " needed");
}

// Copies count 16-bit units starting at p; the caller must already have checked that 2 * count
// bytes lie in range.
std::u16string utf16At(const std::uint8_t* p, std::size_t count) {
    std::u16string s;
    s.reserve(count);
    for (std::size_t i = 0; i < count; ++i) s.push_back(static_cast<char16_t>(u16(p + 2 * i)));
    return s;
}

// Record types whose whole content is one 32-bit value at offset 8, checked through decodeValue.
bool isSingleValue(std::uint32_t type) {
    switch (type) {
    case EMR_SETMAPMODE: case EMR_SETBKMODE: case EMR_SETTEXTALIGN: case EMR_RESTOREDC: case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT: case EMR_SETGRAPHICSMODE:
        return true;
    default:
        return false;
    }
}

// Checks what a record declares inside itself against its size.
void checkContent(const RecordView& r, std::uint16_t handles) {
    // Index 0 and indices at or past the header's handle count are refused; a stock-object index
    // passes only for the select and delete types. Example: with handles 3, index 2 passes and 3
    // fails.
    if (carriesObjectIndex(r.type)) {
        need(r, 12, "object");
        const std::uint32_t index = u32(r.bytes.data() + 8);
        const bool selects = r.type == EMR_SELECTOBJECT || r.type == EMR_SELECTPALETTE || r.type == EMR_DELETEOBJECT;
        if (!((index & kStockObject) && selects) && (index == 0 || index >= handles))
            fail("object index " + std::to_string(index) + " outside the object table of " +
                 std::to_string(handles));
    }
    // The decoders run only for their checks here: the value is dropped, but a record that passes
    // will decode later without throwing.
    if (isPoly(r.type)) decodePoly(r);
    else if (isSingleValue(r.type)) decodeValue(r);
    else if (r.type == EMR_EXTCREATEFONTINDIRECTW) decodeFont(r);
    else if (r.type == EMR_EXTTEXTOUTW) decodeText(r);
    else if (r.type == EMR_SETWORLDTRANSFORM) decodeXform(r);
    else if (r.type == EMR_MODIFYWORLDTRANSFORM) decodeModifyMode(r);
    else if (r.type == EMR_EOF) {
        // Count and offset are widened to 64 bits so offset + entries * 4 cannot wrap; 2 entries
        // at offset 16 need a record of at least 24 bytes.
        need(r, 20, "end-of-file");
        const std::uint64_t entries = u32(r.bytes.data() + 8);
        const std::uint64_t offset = u32(r.bytes.data() + 12);
        if (entries > 0 && (offset < 16 || offset + entries * 4 > r.bytes.size()))
            fail("palette runs past the end-of-file record");
    }
}

}  // namespace

// Takes ownership of data; the first failed check throws FormatError with the "metafile: " prefix
// and no Metafile is returned.
Metafile Metafile::parse(std::vector<std::uint8_t> data) {
    Metafile m;
    m.bytes_ = std::move(data);
    const std::vector<std::uint8_t>& b = m.bytes_;
    const std::size_t size = b.size();
    const std::string prefix = "metafile: ";
    if (size < kBaseHeader)
        fail(prefix + "file of " + std::to_string(size) + " bytes is shorter than a metafile header");
    const std::uint8_t* p = b.data();
    if (u32(p) != EMR_HEADER) fail(prefix + "the first record is not a header");
    const std::uint32_t headerSize = u32(p + 4);
    // The header must hold the 88 base bytes, be a multiple of 4 and fit in the file; reads past
    // byte 87 are made only when headerSize reaches 100.
    if (headerSize < kBaseHeader || headerSize % 4 != 0 || headerSize > size)
        fail(prefix + "header record size " + std::to_string(headerSize) + " is impossible");
    if (u32(p + 40) != kSignature) fail(prefix + "no EMF signature");

    Header& h = m.header_;
    h.bounds = rectAt(p + 8);
    h.frame = rectAt(p + 24);
    h.bytes = u32(p + 48);
    h.records = u32(p + 52);
    h.handles = u16(p + 56);
    const std::uint32_t nDescription = u32(p + 60);
    const std::uint32_t offDescription = u32(p + 64);
    h.palEntries = u32(p + 68);
    h.device.pixels = {i32(p + 72), i32(p + 76)};
    h.device.millimeters = {i32(p + 80), i32(p + 84)};

    // Records are walked up to h.bytes rather than the buffer size, so bytes past the declared
    // size are never read.
    if (h.bytes > size)
        fail(prefix + "header gives " + std::to_string(h.bytes) + " bytes, the file holds " + std::to_string(size));
    if (h.bytes < headerSize) fail(prefix + "header gives " + std::to_string(h.bytes) + " bytes, less than itself");
    if (h.handles == 0) fail(prefix + "header gives an object table of 0 entries");
    // frameInDeviceUnits divides by these sizes, so all four must be positive.
    if (h.device.pixels.cx <= 0 || h.device.pixels.cy <= 0 || h.device.millimeters.cx <= 0 ||
        h.device.millimeters.cy <= 0)
        fail(prefix + "header gives no reference device size");
    // A description is read only when both count and offset are non-zero; it must start after the
    // base header and end inside the header record, summed in 64 bits so 2 * nDescription cannot
    // wrap.
    if (nDescription > 0 && offDescription > 0) {
        if (offDescription < kBaseHeader ||
            static_cast<std::uint64_t>(offDescription) + 2ull * nDescription > headerSize)
            fail(prefix + "description runs outside the header record");
        h.description = utf16At(p + offDescription, nDescription);
    }
    // Headers of at least 100 bytes carry a pixel-format size and offset at 88 and 92; a non-empty
    // one must lie past those first 100 bytes and inside the header.
    if (headerSize >= 100) {
        const std::uint64_t cbPixelFormat = u32(p + 88);
        const std::uint64_t offPixelFormat = u32(p + 92);
        if (cbPixelFormat > 0 && (offPixelFormat < 100 || offPixelFormat + cbPixelFormat > headerSize))
            fail(prefix + "pixel format runs outside the header record");
    }

    // The walk starts at 0, so the header record is indexed as record 1 and goes through
    // checkContent like the rest.
    std::size_t offset = 0;
    bool ended = false;
    while (offset < h.bytes) {
        const auto where = [&] {
            return prefix + "record " + std::to_string(m.records_.size() + 1) + " at byte " + std::to_string(offset) +
                   ": ";
        };
        // Tested at the top of the next pass, so an end-of-file record must be the last record
        // within h.bytes.
        if (ended) fail(where() + "records after the end-of-file record");
        const std::size_t left = h.bytes - offset;
        if (left < 8) fail(where() + "only " + std::to_string(left) + " bytes left");
        const std::uint32_t type = u32(p + offset);
        const std::uint32_t recordSize = u32(p + offset + 4);
        // Eight bytes hold type and size; a size of at least 8 that fits what is left guarantees
        // offset grows each pass and the loop ends.
        if (recordSize < 8) fail(where() + "size " + std::to_string(recordSize) + " is below 8");
        if (recordSize % 4 != 0) fail(where() + "size " + std::to_string(recordSize) + " is not a multiple of 4");
        if (recordSize > left)
            fail(where() + "size " + std::to_string(recordSize) + " runs past the end (" + std::to_string(left) +
                 " bytes left)");
        // Only offset 0 may hold a header record.
        if (type == EMR_HEADER && offset != 0) fail(where() + "a second header");
        const RecordView view{type, std::span<const std::uint8_t>(p + offset, recordSize)};
        // Content errors are rethrown with the record number, offset and type put in front of
        // their message.
        try {
            checkContent(view, h.handles);
        } catch (const FormatError& e) {
            fail(where() + "type " + std::to_string(type) + ": " + e.what());
        }
        m.records_.push_back({type, offset, recordSize});
        ended = type == EMR_EOF;
        offset += recordSize;
    }
    if (!ended) fail(prefix + "no end-of-file record");
    // The header's count includes the header and end-of-file records, as the writer's finish
    // counts them with records_ + 2.
    if (m.records_.size() != h.records)
        fail(prefix + "header counts " + std::to_string(h.records) + " records, the file holds " +
             std::to_string(m.records_.size()));
    return m;
}

// Prefixes parse errors with the path; exceptions from readFileBytes are outside the try and pass
// through without it.
Metafile Metafile::load(const std::string& path) {
    auto data = readFileBytes(path, kMaxFile);
    try {
        return parse(std::move(data));
    } catch (const FormatError& e) {
        throw FormatError(path + ": " + e.what());
    }
}

// Builds a view into the owned bytes; at throws std::out_of_range for an index at or past the
// record count.
RecordView Metafile::record(std::size_t index) const {
    const Entry& e = records_.at(index);
    return {e.type, std::span<const std::uint8_t>(bytes_.data() + e.offset, e.size)};
}

// The frame is kept in 0.01 mm and becomes reference-device pixels through pixels / (100 *
// millimetres): 1000 px over 250 mm gives 0.04, so a frame right of 10000 becomes 400.
void Metafile::frameInDeviceUnits(double& left, double& top, double& right, double& bottom) const {
    const double sx = static_cast<double>(header_.device.pixels.cx) / (100.0 * header_.device.millimeters.cx);
    const double sy = static_cast<double>(header_.device.pixels.cy) / (100.0 * header_.device.millimeters.cy);
    left = header_.frame.left * sx;
    right = header_.frame.right * sx;
    top = header_.frame.top * sy;
    bottom = header_.frame.bottom * sy;
}

// True for the two contiguous type ranges, one with 32-bit point coordinates and one with 16-bit
// ones.
bool isPoly(std::uint32_t type) {
    return (type >= EMR_POLYBEZIER && type <= EMR_POLYLINETO) ||
           (type >= EMR_POLYBEZIER16 && type <= EMR_POLYLINETO16);
}

// The fixed part is 28 bytes: type, size, bounds, point count at 24. checkContent calls this only
// for types isPoly accepts.
Poly decodePoly(const RecordView& r) {
    need(r, 28, "polyline");
    const std::uint8_t* p = r.bytes.data();
    // Every type from EMR_POLYBEZIER16 upwards is read with two 16-bit coordinates per point.
    const bool small = r.type >= EMR_POLYBEZIER16;
    const std::size_t pointSize = small ? 4 : 8;
    const std::uint32_t count = u32(p + 24);
    // Dividing the space left by the point size cannot overflow as count * pointSize could: a
    // 44-byte 16-bit record holds at most (44 - 28) / 4 = 4 points.
    if (count > (r.bytes.size() - 28) / pointSize)
        fail(std::to_string(count) + " points do not fit a record of " + std::to_string(r.bytes.size()) + " bytes");
    Poly poly;
    poly.bounds = rectAt(p + 8);
    poly.points.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* q = p + 28 + i * pointSize;
        poly.points.push_back(small ? Point{bytes::i16(q), bytes::i16(q + 2)} : Point{i32(q), i32(q + 4)});
    }
    return poly;
}

std::uint32_t decodeValue(const RecordView& r) {
    need(r, 12, "one-value");
    return u32(r.bytes.data() + 8);
}

// An object index at 8 is followed by a 92-byte font description from 12: five 32-bit values,
// eight single bytes, and the face name as 32 UTF-16 units at 40.
FontRecord decodeFont(const RecordView& r) {
    need(r, 12 + 92, "font");
    const std::uint8_t* p = r.bytes.data();
    FontRecord f;
    f.index = u32(p + 8);
    LogFont& l = f.font;
    l.height = i32(p + 12);
    l.width = i32(p + 16);
    l.escapement = i32(p + 20);
    l.orientation = i32(p + 24);
    l.weight = i32(p + 28);
    l.italic = p[32];
    l.underline = p[33];
    l.strikeOut = p[34];
    l.charSet = p[35];
    l.outPrecision = p[36];
    l.clipPrecision = p[37];
    l.quality = p[38];
    l.pitchAndFamily = p[39];
    const std::u16string face = utf16At(p + 40, 32);
    // The name is cut at its first NUL; with no NUL, find gives npos and all 32 units are kept.
    l.faceName = face.substr(0, face.find(u'\0'));
    return f;
}

// Fixed fields up to 60: bounds, graphics mode, two float scales, reference point, character count
// and string offset, options, then either the spacing offset or a rectangle.
TextRecord decodeText(const RecordView& r) {
    need(r, 60, "text");
    const std::uint8_t* p = r.bytes.data();
    TextRecord t;
    t.bounds = rectAt(p + 8);
    t.graphicsMode = u32(p + 24);
    t.exScale = f32(p + 28);
    t.eyScale = f32(p + 32);
    t.reference = {i32(p + 36), i32(p + 40)};
    const std::uint64_t chars = u32(p + 44);
    const std::uint64_t offString = u32(p + 48);
    t.options = u32(p + 52);
    std::size_t fixedPart = 60;
    std::uint64_t offDx = u32(p + 56);
    // Without ETO_NO_RECT the clipping rectangle fills bytes 56..71, which moves the spacing
    // offset to 72 and the fixed part to 76.
    if (!(t.options & ETO_NO_RECT)) {
        need(r, 76, "text");
        t.rectangle = rectAt(p + 56);
        offDx = u32(p + 72);
        fixedPart = 76;
    }
    const std::uint64_t size = r.bytes.size();
    if (chars > 0) {
        // The string and the spacing must start after the fixed part and end inside the record;
        // 64-bit sums keep 2 * chars and 4 * perChar * chars from wrapping.
        if (offString < fixedPart || offString + 2 * chars > size)
            fail("text of " + std::to_string(chars) + " characters runs outside its record");
        t.text = utf16At(p + offString, static_cast<std::size_t>(chars));
    }
    if (offDx != 0 && chars > 0) {
        // With ETO_PDY each character has an x and a y spacing, so 3 characters read 6 values.
        const std::uint64_t perChar = (t.options & ETO_PDY) ? 2 : 1;
        if (offDx < fixedPart || offDx + 4 * perChar * chars > size)
            fail("character spacing runs outside its record");
        for (std::uint64_t i = 0; i < chars * perChar; ++i)
            t.dx.push_back(i32(p + offDx + 4 * i));
    }
    return t;
}

Xform decodeXform(const RecordView& r) {
    need(r, 32, "transform");
    const std::uint8_t* p = r.bytes.data();
    return {f32(p + 8), f32(p + 12), f32(p + 16), f32(p + 20), f32(p + 24), f32(p + 28)};
}

// Needs the six floats plus the mode at 32; decodeXform is called only for its size check and its
// result is dropped.
std::uint32_t decodeModifyMode(const RecordView& r) {
    need(r, 36, "transform");
    decodeXform(r);
    return u32(r.bytes.data() + 32);
}

}  // namespace platform::emf
