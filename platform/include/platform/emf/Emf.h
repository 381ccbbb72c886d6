// Enhanced metafiles (EMF): the geometry types, record types and constants
// shared by the reader and the writer, and the reference device that our
// metafiles are recorded on.
#pragma once

#include <cstdint>
#include <string>

namespace platform::emf {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    bool operator==(const Size&) const = default;
};

// Inclusive rectangle, as metafile headers and records keep them.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = -1;
    std::int32_t bottom = -1;
    bool operator==(const Rect&) const = default;
    bool empty() const { return right < left || bottom < top; }
};

// World transform: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
struct Xform {
    float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    bool operator==(const Xform&) const = default;
};
// The transform that applies `first`, then `then`.
Xform combine(const Xform& first, const Xform& then);
Point apply(const Xform& xform, Point p);

// Record types.
enum RecordType : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_EOF = 14,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETTEXTALIGN = 22,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_SELECTPALETTE = 48,
    EMR_CREATEPALETTE = 49,
    EMR_SETPALETTEENTRIES = 50,
    EMR_RESIZEPALETTE = 51,
    EMR_SETGRAPHICSMODE = 67,
    EMR_GDICOMMENT = 70,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_CREATEMONOBRUSH = 93,
    EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
    EMR_CREATECOLORSPACE = 99,
    EMR_SETCOLORSPACE = 100,
    EMR_DELETECOLORSPACE = 101,
    EMR_COLORCORRECTPALETTE = 111,
    EMR_CREATECOLORSPACEW = 122,
};

// Records whose first field is an index into the metafile's object table.
bool carriesObjectIndex(std::uint32_t type);
// Indexes with this bit name stock objects, not entries of the table.
constexpr std::uint32_t kStockObject = 0x80000000u;

// Pen styles: the line style in the low four bits, then the end cap, the join
// and the pen type (a geometric pen is as wide as its width in logical units,
// a cosmetic one a device pixel).
constexpr std::uint32_t PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
                        PS_INSIDEFRAME = 6, PS_USERSTYLE = 7, PS_ALTERNATE = 8, PS_STYLE_MASK = 0xF;
constexpr std::uint32_t PS_ENDCAP_ROUND = 0, PS_ENDCAP_SQUARE = 0x100, PS_ENDCAP_FLAT = 0x200, PS_ENDCAP_MASK = 0xF00;
constexpr std::uint32_t PS_JOIN_ROUND = 0, PS_JOIN_BEVEL = 0x1000, PS_JOIN_MITER = 0x2000, PS_JOIN_MASK = 0xF000;
constexpr std::uint32_t PS_COSMETIC = 0, PS_GEOMETRIC = 0x10000;

constexpr std::uint32_t MM_TEXT = 1;
constexpr std::uint32_t TRANSPARENT = 1;
constexpr std::uint32_t TA_LEFT_TOP = 0;  // TA_LEFT | TA_TOP | TA_NOUPDATECP
constexpr std::uint32_t GM_COMPATIBLE = 1;
constexpr std::uint32_t GM_ADVANCED = 2;
constexpr std::uint32_t MWT_IDENTITY = 1;
constexpr std::uint32_t MWT_LEFTMULTIPLY = 2;
constexpr std::uint32_t MWT_RIGHTMULTIPLY = 3;
constexpr std::uint32_t MWT_SET = 4;
constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"

// The logical font of EMR_EXTCREATEFONTINDIRECTW.
struct LogFont {
    std::int32_t height = 0;  // > 0: cell height, < 0: character (em) height
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 400;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 1;  // DEFAULT_CHARSET
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::u16string faceName;  // at most 31 characters
    bool operator==(const LogFont&) const = default;
};

// The device a metafile is recorded for: its size in pixels and millimetres.
struct Device {
    Size pixels;
    Size millimeters;
    bool operator==(const Device&) const = default;
};
// Our metafiles' reference device: 1920 x 1080 pixels on 480 x 270 mm, so one
// device unit is 0.25 mm.
Device referenceDevice();

// a * b / c with 64-bit intermediate, rounded to the nearest integer, halves
// away from zero; -1 for c = 0 or a result outside 32 bits (as Windows' MulDiv).
std::int32_t mulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

}  // namespace platform::emf
