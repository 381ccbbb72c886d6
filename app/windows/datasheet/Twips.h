// Window layouts are designed in twips (1/1440 inch); the screen has 96
// pixels to the inch, 15 twips to a pixel.
#pragma once

#include <QRect>

namespace soffil {

constexpr int tw(int twips) { return (twips + 7) / 15; }
inline QRect tw(int x, int y, int larghezza, int altezza) { return QRect(tw(x), tw(y), tw(larghezza), tw(altezza)); }

}  // namespace soffil
