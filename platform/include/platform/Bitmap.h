// Windows bitmap files (.BMP): a validating reader and a 24-bit writer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct Bitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, rows from the top

    std::uint32_t at(std::int32_t x, std::int32_t y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// Reads an uncompressed bitmap (1, 4, 8, 16, 24 or 32 bits per pixel, bit
// fields allowed; core, info and V2 to V5 headers). Throws FormatError for a
// damaged file: headers, palette or pixel rows that do not fit the bytes,
// impossible sizes, compressed (RLE, JPEG, PNG) content.
Bitmap readBmp(std::span<const std::uint8_t> file);
Bitmap loadBmp(const std::string& path);

// A 24-bit bottom-up bitmap file of the pixels (alpha dropped).
std::vector<std::uint8_t> writeBmp24(const Bitmap& bitmap);

}  // namespace platform
