// Text extents of the fonts our metafiles write, from the fonts' own advance
// widths, so a table laid out here fits wherever the metafile is shown.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/emf/Emf.h"

namespace platform::emf {

struct FontFace {
    int unitsPerEm;
    int winAscent;   // the cell of a font is winAscent + winDescent high
    int winDescent;
    const std::uint16_t* advances;  // 256, by Windows-1252 code, in font units
};

// Arial Bold, measured on Liberation Sans Bold, which has the same widths.
const FontFace& arialBold();

// Pixels per em of a font whose cell is cellHeight pixels high (as a positive
// font height asks): cellHeight x unitsPerEm / (winAscent + winDescent), rounded.
int pixelsPerEm(const FontFace& face, int cellHeight);

// The advance of each character in pixels: its width scaled to the em and
// rounded, as grid-fitted text advances by whole pixels.
std::vector<std::int32_t> advances(const FontFace& face, std::string_view win1252, int cellHeight);

// Width (sum of the advances) and height (the cell) of a line of text.
Size textExtent(const FontFace& face, std::string_view win1252, int cellHeight);

}  // namespace platform::emf
