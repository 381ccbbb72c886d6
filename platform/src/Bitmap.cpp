/*
 * Decodes BMP files into a Bitmap of opaque 0xFFRRGGBB pixels and writes 24-bit ones back. readBmp
 * checks the headers, colour masks, palette and row extent against the file's size before reading
 * any pixel. It then turns each row, bottom-up unless the height is negative, into pixels through
 * the palette or three Channel masks. loadBmp puts the path in front of its errors.
 */
#include "platform/Bitmap.h"

#include <bit>
#include <cstdlib>

#include "ByteIo.h"
#include "platform/FormatError.h"

namespace platform {
namespace {

using bytes::i32;
using bytes::u16;
using bytes::u32;

constexpr std::size_t kFileHeader = 14;
// Sides up to 32767 and at most 64 Mi pixels (256 MiB at 4 bytes each) bound the allocation before
// any pixel vector is made.
constexpr std::int64_t kMaxSide = 32767;
constexpr std::int64_t kMaxPixels = std::int64_t{64} << 20;
constexpr std::size_t kMaxFile = std::size_t{512} << 20;

// Only uncompressed rows and bit-field masks are read; run-length and other codes are refused.
enum Compression : std::uint32_t { kRgb = 0, kBitFields = 3, kAlphaBitFields = 6 };

[[noreturn]] void fail(const std::string& what) { throw FormatError("bitmap: " + what); }

// One colour channel described by a bit mask, widened to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int width = 0;

    // The mask must be one run of set bits: 0x03E0 gives shift 5, width 5, and 0x3E0 >> 5 = 0x1F;
    // 0x0500 fails. A 32-bit run is compared with all ones apart, since 1u << 32 is undefined. A
    // zero mask reads as 0.
    explicit Channel(std::uint32_t m = 0) : mask(m) {
        if (m == 0) return;
        shift = std::countr_zero(m);
        width = std::popcount(m);
        if ((m >> shift) != (width == 32 ? 0xFFFFFFFFu : (1u << width) - 1)) fail("colour mask is not contiguous");
    }
    // Scales the field to 0..255, rounded: a 5-bit value of 16 gives (16 x 255 + 15) / 31 = 132.
    // The 64-bit arithmetic lets a 32-bit field through without overflow.
    std::uint32_t operator()(std::uint32_t v) const {
        if (width == 0) return 0;
        const std::uint64_t raw = (v & mask) >> shift;
        const std::uint64_t full = (std::uint64_t{1} << width) - 1;
        return static_cast<std::uint32_t>((raw * 255 + full / 2) / full);
    }
};

}  // namespace

Bitmap readBmp(std::span<const std::uint8_t> file) {
    const std::size_t size = file.size();
    // The 14-byte file header plus the smallest, 12-byte info header; the offset of the pixel rows
    // sits at byte 10.
    if (size < kFileHeader + 12) fail("file shorter than its headers");
    const std::uint8_t* p = file.data();
    if (p[0] != 'B' || p[1] != 'M') fail("no \"BM\" signature");
    const std::uint32_t offBits = u32(p + 10);
    const std::uint32_t headerSize = u32(p + kFileHeader);
    // A 12-byte core header has 16-bit unsigned sizes and 3-byte palette entries; the 40-byte
    // header and its larger forms share the 40-byte layout first.
    const bool core = headerSize == 12;
    if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124)
        fail("unknown header size " + std::to_string(headerSize));
    if (kFileHeader + headerSize > size) fail("header runs past the end of the file");
    const std::uint8_t* h = p + kFileHeader;

    std::int64_t width, height;
    std::uint32_t planes, bitCount, compression = kRgb, colorsUsed = 0;
    if (core) {
        width = u16(h + 4);
        height = u16(h + 6);
        planes = u16(h + 8);
        bitCount = u16(h + 10);
    } else {
        width = i32(h + 4);
        height = i32(h + 8);
        planes = u16(h + 12);
        bitCount = u16(h + 14);
        compression = u32(h + 16);
        colorsUsed = u32(h + 32);
    }
    // A negative height stores the top row first; the size checks use its magnitude.
    const bool topDown = height < 0;
    height = std::llabs(height);
    if (planes != 1) fail("plane count " + std::to_string(planes) + " is not 1");
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        fail("impossible size " + std::to_string(width) + " x " + std::to_string(height));
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        fail("unsupported " + std::to_string(bitCount) + " bits per pixel");
    const bool fields = compression == kBitFields || compression == kAlphaBitFields;
    if (compression != kRgb && !(fields && (bitCount == 16 || bitCount == 32)))
        fail("compression " + std::to_string(compression) + " is not supported");
    if (topDown && compression != kRgb && !fields) fail("top-down rows with compression");

    // Colour masks: inside V2 and later headers, else just after the header.
    std::size_t tableAt = kFileHeader + headerSize;
    Channel red, green, blue;
    if (fields) {
        // Headers of 52 bytes or more hold the masks at their byte 40; a 40-byte header is
        // followed by them (three masks, or four with alpha), and the palette start moves past
        // them.
        const std::size_t masksAt = headerSize >= 52 ? kFileHeader + 40 : tableAt;
        if (masksAt + 12 > size) fail("colour masks run past the end of the file");
        red = Channel(u32(p + masksAt));
        green = Channel(u32(p + masksAt + 4));
        blue = Channel(u32(p + masksAt + 8));
        if (headerSize == 40) tableAt += compression == kAlphaBitFields ? 16 : 12;
    } else if (bitCount == 16) {
        red = Channel(0x7C00);
        green = Channel(0x03E0);
        blue = Channel(0x001F);
    } else if (bitCount >= 24) {
        red = Channel(0xFF0000);
        green = Channel(0x00FF00);
        blue = Channel(0x0000FF);
    }

    std::vector<std::uint32_t> palette;
    if (bitCount <= 8) {
        const std::uint32_t full = 1u << bitCount;
        // A count of 0 means all 2^bitCount entries. Entries are blue, green, red, with a fourth
        // unused byte outside core headers.
        const std::uint32_t count = colorsUsed == 0 ? full : colorsUsed;
        if (count > full) fail("palette of " + std::to_string(count) + " colours for " + std::to_string(bitCount) +
                               " bits per pixel");
        const std::size_t entry = core ? 3 : 4;
        if (tableAt + count * entry > size) fail("palette runs past the end of the file");
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* e = p + tableAt + i * entry;
            palette.push_back(0xFF000000u | (std::uint32_t{e[2]} << 16) | (std::uint32_t{e[1]} << 8) | e[0]);
        }
        tableAt += count * entry;
    }
    if (offBits < tableAt) fail("pixel rows overlap the headers");
    // Rows are padded to 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words,
    // 12 bytes. offBits is checked against size first so size - offBits cannot wrap.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
    if (offBits > size || stride * static_cast<std::uint64_t>(height) > size - offBits)
        fail("pixel rows run past the end of the file");

    Bitmap bitmap;
    bitmap.width = static_cast<std::int32_t>(width);
    bitmap.height = static_cast<std::int32_t>(height);
    bitmap.pixels.resize(static_cast<std::size_t>(width * height));
    for (std::int64_t row = 0; row < height; ++row) {
        const std::uint8_t* line = p + offBits + stride * static_cast<std::uint64_t>(row);
        const std::int64_t y = topDown ? row : height - 1 - row;
        std::uint32_t* out = bitmap.pixels.data() + y * width;
        for (std::int64_t x = 0; x < width; ++x) {
            std::uint32_t value;
            switch (bitCount) {
            case 1: case 4: case 8: {
                // Indexes are packed from the high bits: at 4 bits, x = 3 gives bit 12, byte 1,
                // shift 8 - 4 - 4 = 0, the low nibble. An index past a short palette gives opaque
                // black.
                const std::uint64_t bit = static_cast<std::uint64_t>(x) * bitCount;
                const std::uint32_t byte = line[bit / 8];
                const std::uint32_t index = (byte >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
                out[x] = index < palette.size() ? palette[index] : 0xFF000000u;
                continue;
            }
            case 16: value = u16(line + x * 2); break;
            // Stored blue, green, red; assembled as 0xRRGGBB so the default masks apply.
            case 24: value = line[x * 3] | (line[x * 3 + 1] << 8) | (static_cast<std::uint32_t>(line[x * 3 + 2]) << 16); break;
            default: value = u32(line + x * 4); break;
            }
            out[x] = 0xFF000000u | (red(value) << 16) | (green(value) << 8) | blue(value);
        }
    }
    return bitmap;
}

Bitmap loadBmp(const std::string& path) {
    // At most kMaxFile bytes are read.
    const auto bytes = readFileBytes(path, kMaxFile);
    try {
        return readBmp(bytes);
    } catch (const FormatError& e) {
        throw FormatError(path + ": " + e.what());
    }
}

std::vector<std::uint8_t> writeBmp24(const Bitmap& bitmap) {
    // A 54-byte header (14 + 40) with no palette, so the rows start at byte 54; width 1 needs 3
    // bytes per row and gets one zero byte of padding.
    const std::uint32_t stride = ((static_cast<std::uint32_t>(bitmap.width) * 24 + 31) / 32) * 4;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(bitmap.height);
    std::vector<std::uint8_t> out;
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    bytes::put32(out, 54 + imageSize);
    bytes::put32(out, 0);
    bytes::put32(out, 54);
    bytes::put32(out, 40);
    bytes::putI32(out, bitmap.width);
    bytes::putI32(out, bitmap.height);  // positive: rows from the bottom
    bytes::put16(out, 1);
    bytes::put16(out, 24);
    bytes::put32(out, kRgb);
    bytes::put32(out, imageSize);
    bytes::putI32(out, 2835);  // 72 dpi
    bytes::putI32(out, 2835);
    bytes::put32(out, 0);
    bytes::put32(out, 0);
    for (std::int32_t y = bitmap.height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (std::int32_t x = 0; x < bitmap.width; ++x) {
            // Only the low 24 bits are written, blue first; alpha is dropped.
            const std::uint32_t c = bitmap.at(x, y);
            out.push_back(static_cast<std::uint8_t>(c));
            out.push_back(static_cast<std::uint8_t>(c >> 8));
            out.push_back(static_cast<std::uint8_t>(c >> 16));
        }
        out.resize(start + stride, 0);
    }
    return out;
}

}  // namespace platform
