// Window layouts are designed in twips (1/1440 inch). The screen has 96
// pixels to the inch, 15 twips to a pixel; the layouts are drawn a little
// larger (13 twips to a pixel) because the system's sans-serif fonts run wider
// than the narrow bitmap font the layouts were measured for.
#pragma once

#include <QRect>
#include <cmath>

#include "TestoAdattato.h"

namespace soffil {

constexpr int tw(int twips) { return (twips + 6) / 13; }
inline QRect tw(int x, int y, int larghezza, int altezza) { return QRect(tw(x), tw(y), tw(larghezza), tw(altezza)); }

// The screen's own scale, 15 twips to a pixel, rounded: for the layouts that
// keep their drawn size (the drawing and the curves windows).
inline int px(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

}  // namespace soffil
