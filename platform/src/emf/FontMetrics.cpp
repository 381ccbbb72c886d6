/*
 * Turns font-unit advances, looked up per byte of a Windows-1252 string, into pixel advances for a
 * text cell of a given height, and sums them into a text extent.
 */
#include "platform/emf/FontMetrics.h"

#include <cmath>

namespace platform::emf {

// Pixels per em from the cell height: 16 * 2048 / (1900 + 500) = 13.65, rounded to 14.
int pixelsPerEm(const FontFace& face, int cellHeight) {
    return static_cast<int>(std::lround(static_cast<double>(cellHeight) * face.unitsPerEm /
                                        (face.winAscent + face.winDescent)));
}

std::vector<std::int32_t> advances(const FontFace& face, std::string_view win1252, int cellHeight) {
    const int ppem = pixelsPerEm(face, cellHeight);
    std::vector<std::int32_t> out;
    out.reserve(win1252.size());
    // Each character is rounded by itself, so textExtent sums rounded values: 1139 units at 14
    // ppem and 2048 units per em give 7.79, rounded to 8.
    for (const char c : win1252) {
        const double units = face.advances[static_cast<unsigned char>(c)];
        out.push_back(static_cast<std::int32_t>(std::lround(units * ppem / face.unitsPerEm)));
    }
    return out;
}

Size textExtent(const FontFace& face, std::string_view win1252, int cellHeight) {
    std::int32_t width = 0;
    for (const std::int32_t a : advances(face, win1252, cellHeight)) width += a;
    return {width, cellHeight};
}

}  // namespace platform::emf
