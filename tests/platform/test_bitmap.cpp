// Windows bitmap files: the 24-bit writer reads back, the other pixel forms
// decode to the colours their palettes and masks give, damaged files are refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/Bitmap.h"
#include "platform/FormatError.h"

using platform::Bitmap;
using platform::FormatError;
using platform::readBmp;
using ::testing::HasSubstr;

namespace {

// Writes the low n bytes of v at offset at, least significant first, so put(b, 28, 16, 2) stores
// 0x10 then 0x00; at + n must lie inside b, since it indexes without growing the vector.
void put(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v, int n = 4) {
    for (int i = 0; i < n; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A file with a 40-byte info header; `extra` bytes (palette or masks) and the
// pixel rows follow it.
std::vector<std::uint8_t> infoFile(std::int32_t width, std::int32_t height, int bits, std::uint32_t compression,
                                   const std::vector<std::uint8_t>& extra, const std::vector<std::uint8_t>& rows,
                                   std::uint32_t colorsUsed = 0) {
    // 54 bytes are the 14-byte file header plus the 40-byte info header; every field not set below
    // stays zero.
    std::vector<std::uint8_t> b(54);
    b[0] = 'B';
    b[1] = 'M';
    // Pixel rows start right after the headers and the palette or masks: an 8-byte palette gives
    // offset 62, and with 8 bytes of rows the file size written at offset 2 is 70.
    const std::size_t offBits = 54 + extra.size();
    put(b, 2, static_cast<std::uint32_t>(offBits + rows.size()));
    put(b, 10, static_cast<std::uint32_t>(offBits));
    put(b, 14, 40);
    put(b, 18, static_cast<std::uint32_t>(width));
    put(b, 22, static_cast<std::uint32_t>(height));
    put(b, 26, 1, 2);
    put(b, 28, static_cast<std::uint32_t>(bits), 2);
    put(b, 30, compression);
    // Offset 46 is the count of palette entries in use; the 4-bit case below passes 2 so that
    // index 5 falls outside the palette.
    put(b, 46, colorsUsed);
    b.insert(b.end(), extra.begin(), extra.end());
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

}  // namespace

TEST(Bitmap, TwentyFourBitRoundTrip) {
    Bitmap in;
    in.width = 3;  // rows of 9 bytes padded to 12
    in.height = 2;
    in.pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456, 0xFFFFFFFF, 0xFF000000};
    const auto file = platform::writeBmp24(in);
    // 54 header bytes plus two rows, each 9 pixel bytes padded to a multiple of 4, which gives 12.
    EXPECT_EQ(file.size(), 54u + 2 * 12);
    const Bitmap out = readBmp(file);
    EXPECT_EQ(out.width, 3);
    EXPECT_EQ(out.height, 2);
    EXPECT_EQ(out.pixels, in.pixels);
    // Bottom-up on disk: the first stored pixel is the bottom-left one, blue-green-red.
    EXPECT_EQ(file[54], 0x56);
    // pixels[3] (0xFF123456) starts the bottom row in memory, so it is the first pixel written,
    // with its bytes reversed.
    EXPECT_EQ(file[55], 0x34);
    EXPECT_EQ(file[56], 0x12);
}

TEST(Bitmap, PalettesMasksAndTopDownRows) {
    // 1 bit, 2 x 2, palette black/white, top-down (negative height).
    {
        const std::vector<std::uint8_t> palette = {0, 0, 0, 0, 255, 255, 255, 0};
        // Each 1-bit row holds 2 bits padded to 4 bytes; 0x80 sets the first pixel of the top row
        // (white), and 0x40 sets the second pixel of the next row.
        const std::vector<std::uint8_t> rows = {0x80, 0, 0, 0, 0x40, 0, 0, 0};
        const Bitmap b = readBmp(infoFile(2, -2, 1, 0, palette, rows));
        EXPECT_EQ(b.pixels, (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF}));
    }
    // 4 bits, 3 x 1, two palette entries used; index 5 lies past the palette: black.
    {
        const std::vector<std::uint8_t> palette = {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0};
        // The high nibble comes first: 0x01 gives indexes 0 and 1, and 0x50 gives index 5 followed
        // by a padding nibble.
        const std::vector<std::uint8_t> rows = {0x01, 0x50, 0, 0};
        const Bitmap b = readBmp(infoFile(3, 1, 4, 0, palette, rows, 2));
        // Palette entries are stored blue, green, red, unused, so 10 20 30 reads as 0xFF302010.
        EXPECT_EQ(b.pixels, (std::vector<std::uint32_t>{0xFF302010, 0xFF605040, 0xFF000000}));
    }
    // 16 bits with 5-6-5 masks: full red and full green.
    {
        std::vector<std::uint8_t> masks(12);
        put(masks, 0, 0xF800);
        put(masks, 4, 0x07E0);
        put(masks, 8, 0x001F);
        // Little-endian 0xF800 and 0x07E0 fill the red and green masks completely, and full 5- and
        // 6-bit fields widen to 0xFF.
        const std::vector<std::uint8_t> rows = {0x00, 0xF8, 0xE0, 0x07};
        // Compression 3 takes the 12 mask bytes that follow the info header.
        const Bitmap b = readBmp(infoFile(2, 1, 16, 3, masks, rows));
        EXPECT_EQ(b.pixels, (std::vector<std::uint32_t>{0xFFFF0000, 0xFF00FF00}));
    }
    // 32 bits without masks: blue, green, red, unused.
    {
        const std::vector<std::uint8_t> rows = {0x11, 0x22, 0x33, 0x00};
        EXPECT_EQ(readBmp(infoFile(1, 1, 32, 0, {}, rows)).pixels, (std::vector<std::uint32_t>{0xFF332211}));
    }
}

TEST(Bitmap, RefusesDamagedFiles) {
    Bitmap small;
    small.width = 4;
    small.height = 4;
    small.pixels.assign(16, 0xFF808080);
    const auto good = platform::writeBmp24(small);
    // The undamaged 4 x 4 file must load, so each refusal below comes from its one change alone.
    ASSERT_NO_THROW(readBmp(good));
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"too short", [](auto& b) { b.resize(20); }, "shorter than its headers"},
        {"no signature", [](auto& b) { b[0] = 'X'; }, "signature"},
        {"unknown header size", [](auto& b) { put(b, 14, 44); }, "unknown header size 44"},
        {"header past the end", [](auto& b) { put(b, 14, 124); b.resize(100); }, "header runs past"},
        {"truncated pixel rows", [](auto& b) { b.resize(b.size() - 1); }, "pixel rows run past"},
        {"pixel offset past the end", [](auto& b) { put(b, 10, 1u << 30); }, "pixel rows run past"},
        {"pixel offset inside the header", [](auto& b) { put(b, 10, 20); }, "overlap the headers"},
        {"zero width", [](auto& b) { put(b, 18, 0); }, "impossible size"},
        {"huge height", [](auto& b) { put(b, 22, 0x7FFFFFFF); }, "impossible size"},
        {"two planes", [](auto& b) { put(b, 26, 2, 2); }, "plane count 2"},
        {"odd bit count", [](auto& b) { put(b, 28, 7, 2); }, "7 bits per pixel"},
        {"RLE compression", [](auto& b) { put(b, 28, 8, 2); put(b, 30, 1); }, "compression 1"},
        {"palette larger than the bits allow", [](auto& b) { put(b, 28, 1, 2); put(b, 46, 3); }, "palette of 3"},
        {"palette past the end", [](auto& b) { put(b, 28, 8, 2); b.resize(60); }, "palette runs past"},
        {"masks not contiguous",
         [](auto& b) {
             put(b, 28, 16, 2);
             put(b, 30, 3);
             // Offset 54 held pixel bytes; it is now read as a red mask 0xF0F0, whose set bits
             // have a gap.
             put(b, 54, 0xF0F0);
         },
         "not contiguous"},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so the changes never add up across cases.
        std::vector<std::uint8_t> bad = good;
        c.damage(bad);
        try {
            readBmp(bad);
            // Only reached if readBmp returned; any other exception type escapes the catch and
            // fails the test.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const FormatError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.name;
        }
    }
}
