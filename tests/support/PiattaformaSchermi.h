// A desktop of several monitors for the test program that links this
// platform ("soffilschermi", in place of the offscreen one): screens laid out
// side by side, one above the other, the primary anywhere among them, each
// with a free area of its own, changed while the program runs (a monitor
// unplugged or plugged in), and every top-level window framed as an X11
// window manager frames it, a title bar across its top. What the manager
// does with a window (its place, maximise, restore) it does as the program
// asks; it moves no window on its own.
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>

namespace fixture {

struct Monitor {
    QString nome;
    QRect geometria;
    // The free area: the screen less the manager's panels (none where empty).
    QRect libera = {};
};

// The frame around a top-level window with a title: a border and, above
// it, the title bar; a window that asks for a border alone gets the border.
inline constexpr QMargins kCorniceGestore{4, 24, 4, 4};
inline constexpr int kBordoGestore = 4;

// Before the application exists: its platform is this one, with these
// screens, the first the primary.
void usa_monitor(const QList<Monitor>& monitor);
// While the program runs: the screens become these, the first the primary.
// A screen kept by name keeps its QScreen (its geometry may change); a new
// one is plugged in before a screen that goes is unplugged, so the desktop
// never lies without a screen.
void cambia_monitor(const QList<Monitor>& monitor);

}  // namespace fixture
