// Window layouts are designed in twips (1/1440 inch). The screen has 96
// pixels to the inch, 15 twips to a pixel; the layouts are drawn a little
// larger (13 twips to a pixel) because the system's sans-serif fonts run wider
// than the narrow bitmap font the layouts were measured for.
#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <cmath>

namespace soffil {

constexpr int tw(int twips) { return (twips + 6) / 13; }
inline QRect tw(int x, int y, int larghezza, int altezza) { return QRect(tw(x), tw(y), tw(larghezza), tw(altezza)); }

// The screen's own scale, 15 twips to a pixel, rounded: for the layouts that
// keep their drawn size (the drawing and the curves windows).
inline int px(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

// Sets the label's text in the font of punti points, smaller (down to 6.5
// points) when it would not fit the label's width; a text that still does not
// fit shows whole in the tool tip.
inline void testo_adattato(QLabel* etichetta, const QString& testo, double punti) {
    QFont f = etichetta->font();
    f.setPointSizeF(punti);
    const int spazio = etichetta->width() - 2 * etichetta->frameWidth() - 4;
    while (f.pointSizeF() > 6.5 && QFontMetrics(f).horizontalAdvance(testo) > spazio)
        f.setPointSizeF(f.pointSizeF() - 0.25);
    etichetta->setFont(f);
    etichetta->setText(testo);
    etichetta->setToolTip(QFontMetrics(f).horizontalAdvance(testo) > spazio ? testo : QString());
}

}  // namespace soffil
