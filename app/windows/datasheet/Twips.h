// Window layouts are designed in twips (1/1440 inch). The screen has 96
// pixels to the inch, 15 twips to a pixel; the layouts are drawn a little
// larger (13 twips to a pixel) because the system's sans-serif fonts run wider
// than the narrow bitmap font the layouts were measured for.
#pragma once

#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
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

// A small button's caption: on one line when it fits, else broken into two
// lines at the blank nearest its middle, in a smaller font (down to 6.5
// points, then plain) where a line is still too wide; the whole caption is its tool tip
// when even that does not fit.
inline void testo_pulsante_adattato(QPushButton* pulsante, const QString& testo) {
    QFont f = pulsante->font();
    const int spazio = pulsante->width() - 8;
    auto larghezza = [](const QFont& c, const QString& t) {
        int massima = 0;
        for (const QString& riga : t.split(QLatin1Char('\n'))) massima = std::max(massima, QFontMetrics(c).horizontalAdvance(riga));
        return massima;
    };
    QString righe = testo;
    if (larghezza(f, testo) > spazio) {
        qsizetype migliore = -1;
        for (qsizetype i = testo.indexOf(QLatin1Char(' ')); i >= 0; i = testo.indexOf(QLatin1Char(' '), i + 1))
            if (migliore < 0 || std::abs(2 * i - testo.size()) < std::abs(2 * migliore - testo.size())) migliore = i;
        if (migliore >= 0) righe = testo.left(migliore) + QLatin1Char('\n') + testo.mid(migliore + 1);
    }
    const double punti = f.pointSizeF();
    while (f.pointSizeF() > 6.5 && larghezza(f, righe) > spazio) f.setPointSizeF(f.pointSizeF() - 0.25);
    if (larghezza(f, righe) > spazio && f.bold()) {  // a plain face is narrower
        f.setBold(false);
        f.setPointSizeF(punti);
        while (f.pointSizeF() > 6.5 && larghezza(f, righe) > spazio) f.setPointSizeF(f.pointSizeF() - 0.25);
    }
    pulsante->setFont(f);
    pulsante->setText(righe);
    pulsante->setToolTip(larghezza(f, righe) > spazio ? testo : QString());
}

}  // namespace soffil
