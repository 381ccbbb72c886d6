/*
 * Builds an EMF in memory: each drawing call encodes one record into body_, counts it in records_
 * and widens bounds_, and finish prepends a header and appends an end-of-file record whose sizes
 * and counts come from that state. Object-creating calls hand out indices from nextObject_ in
 * order, and play copies the records of a parsed Metafile under a placement transform, shifting
 * its object indices past those already taken. The layouts written here are the ones EmfReader
 * reads back, such as the 76-byte text fixed part and the end-of-file palette offset of 16.
 */
#include "platform/emf/EmfWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "../ByteIo.h"

namespace platform::emf {
namespace {

using bytes::put16;
using bytes::put32;
using bytes::putF32;
using bytes::putI32;

// The 88 base bytes, 12 bytes of pixel-format and OpenGL fields, and 8 bytes of micrometre size;
// the description starts at this offset.
constexpr std::size_t kHeaderSize = 108;  // with both header extensions
// Bytes of the font block after the object index; the 92 bytes createFont writes are padded with
// zeros up to it.
constexpr std::size_t kLogFontPanose = 320;

void putRect(std::vector<std::uint8_t>& out, const Rect& r) {
    putI32(out, r.left);
    putI32(out, r.top);
    putI32(out, r.right);
    putI32(out, r.bottom);
}

void putXform(std::vector<std::uint8_t>& out, const Xform& x) {
    for (const float v : {x.m11, x.m12, x.m21, x.m22, x.dx, x.dy}) putF32(out, v);
}

// Needs at least one point since it starts from points[0]; polyline returns early on empty input
// and play passes two corners.
Rect boundsOf(std::span<const Point> points) {
    Rect r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Point& p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

// Computes v * num / den in double, so the product cannot overflow 32 bits, and rounds to nearest
// with halves away from zero.
std::int32_t scaled(std::int32_t v, std::int32_t num, std::int32_t den) {
    return static_cast<std::int32_t>(std::lround(static_cast<double>(v) * num / den));
}

}  // namespace

Writer::Writer(Device device) : device_(device) {}

// Rects that report empty are skipped, and the first non-empty rect replaces bounds_ instead of
// being merged with it.
void Writer::include(const Rect& r) {
    if (r.empty()) return;
    if (bounds_.empty()) {
        bounds_ = r;
        return;
    }
    bounds_.left = std::min(bounds_.left, r.left);
    bounds_.top = std::min(bounds_.top, r.top);
    bounds_.right = std::max(bounds_.right, r.right);
    bounds_.bottom = std::max(bounds_.bottom, r.bottom);
}

// Writes type and a zero size, the payload, zero padding to a multiple of 4, then patches the real
// size at byte 4: a 5-byte payload gives 13 bytes, padded to 16, size 16.
void Writer::append(std::uint32_t type, const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> record;
    record.reserve(8 + payload.size() + 3);
    put32(record, type);
    put32(record, 0);
    record.insert(record.end(), payload.begin(), payload.end());
    record.resize((record.size() + 3) / 4 * 4, 0);
    bytes::set32(record, 4, static_cast<std::uint32_t>(record.size()));
    appendRaw(record);
}

// Copies a whole record as given and counts it; finish writes records_ + 2 into the header.
void Writer::appendRaw(std::span<const std::uint8_t> record) {
    body_.insert(body_.end(), record.begin(), record.end());
    ++records_;
}

// One value after the 8-byte header makes a 12-byte record, the size decodeValue requires.
void Writer::value(std::uint32_t type, std::uint32_t v) {
    std::vector<std::uint8_t> payload;
    put32(payload, v);
    append(type, payload);
}

void Writer::transform(const Xform& xform) {
    std::vector<std::uint8_t> payload;
    putXform(payload, xform);
    append(EMR_SETWORLDTRANSFORM, payload);
}

// Takes the next object index and returns it for later selection.
std::uint32_t Writer::createFont(const LogFont& font) {
    const std::uint32_t index = nextObject_++;
    std::vector<std::uint8_t> payload;
    put32(payload, index);
    const std::size_t start = payload.size();
    putI32(payload, font.height);
    putI32(payload, font.width);
    putI32(payload, font.escapement);
    putI32(payload, font.orientation);
    putI32(payload, font.weight);
    for (const std::uint8_t b : {font.italic, font.underline, font.strikeOut, font.charSet, font.outPrecision,
                                 font.clipPrecision, font.quality, font.pitchAndFamily})
        payload.push_back(b);
    // At most 31 units of the name are kept and unit 31 is always zero, so the reader's cut at the
    // first NUL always finds one.
    for (std::size_t i = 0; i < 32; ++i)
        put16(payload, i < 31 && i < font.faceName.size() ? static_cast<std::uint16_t>(font.faceName[i]) : 0);
    // The rest of the extended font (full name, style, panose) stays empty.
    payload.resize(start + kLogFontPanose, 0);
    append(EMR_EXTCREATEFONTINDIRECTW, payload);
    return index;
}

// A 28-byte record: index, style, width as a point, colour.
std::uint32_t Writer::createPen(std::uint32_t style, std::int32_t width, std::uint32_t colour) {
    const std::uint32_t index = nextObject_++;
    std::vector<std::uint8_t> payload;
    put32(payload, index);
    put32(payload, style);
    putI32(payload, width);  // a point: its x is the width
    putI32(payload, 0);
    put32(payload, colour);
    append(EMR_CREATEPEN, payload);
    return index;
}

std::uint32_t Writer::createExtPen(std::uint32_t style, std::int32_t width, std::uint32_t colour,
                                   std::span<const std::uint32_t> styleEntries) {
    const std::uint32_t index = nextObject_++;
    std::vector<std::uint8_t> payload;
    put32(payload, index);
    // Offset and size of a brush bitmap are all zero; the style count is followed by each style
    // entry.
    for (int i = 0; i < 4; ++i) put32(payload, 0);  // no brush bitmap
    put32(payload, style);
    putI32(payload, width);
    put32(payload, 0);  // BS_SOLID
    put32(payload, colour);
    put32(payload, 0);  // hatch
    put32(payload, static_cast<std::uint32_t>(styleEntries.size()));
    for (const std::uint32_t e : styleEntries) put32(payload, e);
    append(EMR_EXTCREATEPEN, payload);
    return index;
}

// Empty spans write nothing. Each point lies within the bounds, so when all four bounds fit int16
// every coordinate does and the 16-bit record is used; an x of 40000 switches to EMR_POLYLINE with
// 32-bit points.
void Writer::polyline(std::span<const Point> points) {
    if (points.empty()) return;
    const Rect bounds = boundsOf(points);
    const auto fits16 = [](std::int32_t v) {
        return v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max();
    };
    const bool small = fits16(bounds.left) && fits16(bounds.top) && fits16(bounds.right) && fits16(bounds.bottom);
    std::vector<std::uint8_t> payload;
    putRect(payload, bounds);
    put32(payload, static_cast<std::uint32_t>(points.size()));
    for (const Point& p : points) {
        if (small) {
            // The cast keeps the bit pattern of negative coordinates, which the reader's 16-bit
            // signed read turns back into the same value.
            put16(payload, static_cast<std::uint16_t>(p.x));
            put16(payload, static_cast<std::uint16_t>(p.y));
        } else {
            putI32(payload, p.x);
            putI32(payload, p.y);
        }
    }
    append(small ? EMR_POLYLINE16 : EMR_POLYLINE, payload);
    include(bounds);
}

// The bounds cover the summed advances of the characters, missing advances counting 0, by height
// rows, both ends inclusive: at (10, 20) with advances 7, 8, 9 and height 16 they run from 10,20
// to 33,35.
void Writer::textOut(Point at, std::u16string_view text, std::span<const std::int32_t> advances,
                     std::int32_t height) {
    std::int64_t width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) width += i < advances.size() ? advances[i] : 0;
    const Rect bounds{at.x, at.y, static_cast<std::int32_t>(at.x + width - 1), at.y + height - 1};
    // Record offset where the string starts: the fixed part with the rectangle present, which
    // decodeText expects when ETO_NO_RECT is clear.
    constexpr std::uint32_t kFixed = 76;
    const std::uint32_t chars = static_cast<std::uint32_t>(text.size());
    // String bytes padded to 4: 3 characters take 6 bytes, padded to 8, so the spacing starts at
    // record offset 84.
    const std::uint32_t stringBytes = (chars * 2 + 3) / 4 * 4;
    std::vector<std::uint8_t> payload;
    putRect(payload, bounds);
    put32(payload, GM_COMPATIBLE);
    // Page units to 0.01 mm, as compatible-mode text records carry them.
    putF32(payload, 100.0f * static_cast<float>(device_.millimeters.cx) / static_cast<float>(device_.pixels.cx));
    putF32(payload, 100.0f * static_cast<float>(device_.millimeters.cy) / static_cast<float>(device_.pixels.cy));
    putI32(payload, at.x);
    putI32(payload, at.y);
    put32(payload, chars);
    put32(payload, kFixed);
    put32(payload, 0);  // no options: the rectangle below is present and unused
    putRect(payload, Rect{0, 0, -1, -1});
    // Spacing offset, right after the padded string.
    put32(payload, kFixed + stringBytes);
    for (const char16_t c : text) put16(payload, static_cast<std::uint16_t>(c));
    // Payload offsets are record offsets minus the 8-byte header, so padding to kFixed - 8 +
    // stringBytes places the spacing array at kFixed + stringBytes in the record.
    payload.resize(kFixed - 8 + stringBytes, 0);
    // One advance per character, the same values the bounds were summed from.
    for (std::size_t i = 0; i < text.size(); ++i) putI32(payload, i < advances.size() ? advances[i] : 0);
    append(EMR_EXTTEXTOUTW, payload);
    include(bounds);
}

// Copies the source's drawing records into this one between a SAVEDC and a RESTOREDC, with a world
// transform that maps the source frame onto destination.
void Writer::play(const Metafile& source, const Rect& destination) {
    double fl, ft, fr, fb;
    source.frameInDeviceUnits(fl, ft, fr, fb);
    Xform placement;
    // Scale and offset map the frame onto destination: a frame from 0 to 400 placed on 100..300
    // gives m11 0.5 and dx 100. A frame of zero width keeps a scale of 1.
    placement.m11 = fr != fl ? static_cast<float>((static_cast<double>(destination.right) - destination.left) / (fr - fl)) : 1.0f;
    placement.m22 = fb != ft ? static_cast<float>((static_cast<double>(destination.bottom) - destination.top) / (fb - ft)) : 1.0f;
    placement.dx = static_cast<float>(destination.left - fl * placement.m11);
    placement.dy = static_cast<float>(destination.top - ft * placement.m22);

    // The RESTOREDC written after the loop returns to the state saved here, undoing the graphics
    // mode and transform set below.
    append(EMR_SAVEDC, {});
    value(EMR_SETGRAPHICSMODE, GM_ADVANCED);  // world transforms act only in advanced mode
    transform(placement);

    // Source indices start at 1, as parse refuses 0, so source index i becomes base + i and index
    // 1 lands on the old nextObject_.
    const std::uint32_t base = nextObject_ - 1;
    Xform current;  // the source's own world transform
    std::vector<Xform> saved;
    for (std::size_t i = 0; i < source.recordCount(); ++i) {
        const RecordView r = source.record(i);
        switch (r.type) {
        case EMR_HEADER:
        case EMR_EOF:
        case EMR_GDICOMMENT:  // comments may carry a second (EMF+) drawing that would not be placed
            continue;
        case EMR_SAVEDC:
            // The source transform at each save is kept so a later restore can return to it.
            saved.push_back(current);
            appendRaw(r.bytes);
            continue;
        case EMR_RESTOREDC: {
            const auto relative = static_cast<std::int32_t>(decodeValue(r));
            // Restoring past the source's own saves would undo ours.
            if (relative >= 0 || static_cast<std::size_t>(-static_cast<std::int64_t>(relative)) > saved.size())
                continue;
            // With 3 source saves open, a relative restore of -1 keeps 2 and returns current to
            // the transform saved at the third save.
            const std::size_t keep = saved.size() - static_cast<std::size_t>(-static_cast<std::int64_t>(relative));
            current = saved[keep];
            saved.resize(keep);
            appendRaw(r.bytes);
            continue;
        }
        case EMR_SETWORLDTRANSFORM:
            // The source's own transform is tracked apart and re-emitted combined with placement,
            // so later drawing stays placed.
            current = decodeXform(r);
            transform(combine(current, placement));
            continue;
        case EMR_MODIFYWORLDTRANSFORM: {
            const Xform x = decodeXform(r);
            switch (decodeModifyMode(r)) {
            case MWT_IDENTITY: current = Xform{}; break;
            case MWT_LEFTMULTIPLY: current = combine(x, current); break;
            case MWT_RIGHTMULTIPLY: current = combine(current, x); break;
            case MWT_SET: current = x; break;
            // Unknown modes leave current unchanged but it is still re-emitted.
            default: break;
            }
            transform(combine(current, placement));
            continue;
        }
        default:
            break;
        }
        // Object records get their index shifted by base on a copy, since the source bytes are
        // read-only; stock indices keep their value.
        if (carriesObjectIndex(r.type)) {
            std::vector<std::uint8_t> copy(r.bytes.begin(), r.bytes.end());
            const std::uint32_t index = bytes::u32(copy.data() + 8);
            if (!(index & kStockObject)) bytes::set32(copy, 8, index + base);
            appendRaw(copy);
        } else {
            appendRaw(r.bytes);
        }
    }
    // Pops every save the source left open plus the one made above: with two source saves still
    // open the value is -3.
    value(EMR_RESTOREDC, static_cast<std::uint32_t>(-static_cast<std::int32_t>(saved.size() + 1)));
    // Reserves the indices the source's table used: with nextObject_ 4 and handles 3, source
    // indices 1 and 2 became 4 and 5 and nextObject_ is now 6.
    nextObject_ += source.header().handles - 1u;

    // The source's bounds go through the placement by their two corners and widen this file's
    // bounds.
    const Rect& b = source.header().bounds;
    if (!b.empty()) {
        const Point corners[] = {apply(placement, {b.left, b.top}), apply(placement, {b.right, b.bottom})};
        include(boundsOf(corners));
    }
}

// Throws when indices exceed the header's 16-bit handle count. Without frame_, the frame is
// bounds_ turned from pixels to 0.01 mm: with 1000 px over 250 mm a bound of 400 becomes 400 *
// 25000 / 1000 = 10000.
std::vector<std::uint8_t> Writer::finish() const {
    if (nextObject_ > std::numeric_limits<std::uint16_t>::max())
        throw FormatError("metafile: more objects than a metafile can index");
    const Rect frame = frame_.value_or(
        bounds_.empty() ? Rect{0, 0, -1, -1}
                        : Rect{scaled(bounds_.left, 100 * device_.millimeters.cx, device_.pixels.cx),
                               scaled(bounds_.top, 100 * device_.millimeters.cy, device_.pixels.cy),
                               scaled(bounds_.right, 100 * device_.millimeters.cx, device_.pixels.cx),
                               scaled(bounds_.bottom, 100 * device_.millimeters.cy, device_.pixels.cy)});
    // The description is padded to a multiple of 4 so the header size, and with it every record
    // offset, stays a multiple of 4 as parse requires.
    const std::size_t descriptionBytes = (description_.size() * 2 + 3) / 4 * 4;
    const std::size_t headerSize = kHeaderSize + descriptionBytes;
    constexpr std::size_t kEofSize = 20;
    const std::size_t total = headerSize + body_.size() + kEofSize;

    std::vector<std::uint8_t> out;
    out.reserve(total);
    put32(out, EMR_HEADER);
    put32(out, static_cast<std::uint32_t>(headerSize));
    putRect(out, bounds_);
    putRect(out, frame);
    put32(out, kSignature);
    put32(out, 0x10000);
    // Total bytes, then the record count including header and end-of-file record, both checked by
    // parse against what it finds.
    put32(out, static_cast<std::uint32_t>(total));
    put32(out, records_ + 2);
    put16(out, static_cast<std::uint16_t>(nextObject_));
    put16(out, 0);
    put32(out, static_cast<std::uint32_t>(description_.size()));
    // Offset 0 when there is no description, so parse does not read one.
    put32(out, description_.empty() ? 0 : static_cast<std::uint32_t>(kHeaderSize));
    put32(out, 0);  // no palette
    putI32(out, device_.pixels.cx);
    putI32(out, device_.pixels.cy);
    putI32(out, device_.millimeters.cx);
    putI32(out, device_.millimeters.cy);
    put32(out, 0);  // no pixel format
    put32(out, 0);
    put32(out, 0);  // no OpenGL records
    // The reference device size again, in micrometres.
    putI32(out, device_.millimeters.cx * 1000);
    putI32(out, device_.millimeters.cy * 1000);
    for (const char16_t c : description_) put16(out, static_cast<std::uint16_t>(c));
    out.resize(headerSize, 0);
    out.insert(out.end(), body_.begin(), body_.end());
    // A 20-byte record: no palette entries, their offset 16, and the record's size repeated last.
    put32(out, EMR_EOF);
    put32(out, kEofSize);
    put32(out, 0);   // palette entries
    put32(out, 16);  // where they would start
    put32(out, kEofSize);
    return out;
}

}  // namespace platform::emf
