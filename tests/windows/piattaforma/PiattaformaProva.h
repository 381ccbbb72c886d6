// A window system for the on-screen tests, chosen as the platform
// "schermiprova" (QT_QPA_PLATFORM=schermiprova:configfile=<file>): the
// offscreen platform's screens and fonts, laid out as the file says (several
// screens side by side or one above the other, each with the free area its
// panels leave), and a window manager that puts a frame with a title bar
// around every window and dialog, maximises a window on the screen it lies
// on, keeps the size it restores to, moves a window to the screen its middle
// lies on and gives the focus back to the window under one that goes. What
// the manager does with a window it does as the program or the user asks; it
// moves no window on its own. The configuration file:
//     {"cornice": [4, 28, 4, 4],
//      "screens": [{"name": "A", "x": 0, "y": 0, "width": 1280, "height": 800,
//                   "libera": [0, 0, 1280, 770]}, ...]}
// "cornice" is the frame (left, top with the title bar, right, bottom);
// "libera" a screen's free area, the whole screen where it is left out. A
// test program may instead lay the screens out itself before the application
// exists (usa). The first screen is the primary.
#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWindow;

namespace piattaforma_prova {

struct Schermo {
    QString nome;
    QRect geometria;
    QRect libera = {};  // empty: the whole screen
};

// Before the application exists: the program's platform is this one, with
// these screens and this frame around a window with a title bar.
void usa(const QList<Schermo>& schermi, QMargins cornice = {4, 28, 4, 4});
// Whether the program runs on this platform.
bool in_uso();
// The frame the window manager puts around a window with a title bar.
QMargins cornice();
// The screens change while the program runs (a screen plugged in or
// removed, another layout), as the system reports it: screens by name, the
// first the primary. A screen kept by name keeps its QScreen (its geometry
// may change); a new one is plugged in before one that goes is unplugged, so
// the desktop never lies without a screen.
void imposta_schermi(const QList<Schermo>& schermi);
// What the window manager does when the user drags the frame of w by its
// title bar: the frame's top left corner at angolo.
void trascina_cornice(QWindow* w, QPoint angolo);
// What the window manager does when the user drags a corner of w's frame:
// the window's inside takes dimensione, its top left corner where it was.
void ridimensiona_dal_gestore(QWindow* w, QSize dimensione);
// The window manager's own maximise and restore (its title bar's button), in
// steps: maximised, the window at the maximised size inside the frame with
// its new borders, the frame still where it was, then the frame at the
// screen's free area, and the state; restored, the state, the window inside
// the frame with its normal borders, the frame where it was, then the frame
// at its normal place still at the maximised size, then its normal size (as
// openbox configures the window before it moves the frame, and Qt reads the
// place the frame has then). An X11 manager reports the state before the
// frame's steps or after them (openbox: the size first when it maximises,
// the state first when it restores), and its events reach the program in
// reads of their own or together as they happen to arrive: after step k of
// the manager's, bit k of a_parte set, the program handles what came so far
// before the next step comes. Its request meanwhile (a move) is the last
// one the manager takes. A window mapped maximised is restored to the place
// and size it asked for.
struct Passi {
    bool stato_prima;
    unsigned a_parte;
};
void massimizza_dal_gestore(QWindow* w, Passi passi = {false, 0});
void ripristina_dal_gestore(QWindow* w, Passi passi = {true, ~0u});
// Where the window manager gives the focus when the window that has it goes:
// to the window it belongs to, else to the one that had the focus before
// (openbox, the default); to the first of the program's windows still shown,
// its main window, whatever window the one that went belongs to (xfwm4). Its
// choice reaches the program before the program's own requests that follow
// the window's going, or after them (dopo: the manager handles what came
// before its choice first).
enum class FuocoDopoLaChiusura { appartiene, prima_finestra };
void fuoco_dopo_la_chiusura(FuocoDopoLaChiusura dove, bool dopo = false);
// The manager's maximise and restore of one axis at a time: openbox's
// maximise button by the middle (vertical) and the right (horizontal) mouse
// button, and a request for one of the two states (_NET_WM_STATE_MAXIMIZED_VERT
// or _HORZ alone) to openbox or xfwm4. On the axis maximised the frame spans
// the screen's free area; on the other the window keeps its place and size.
// The frame keeps its borders, but for its sides on the horizontal axis
// alone (openbox's; xfwm4 keeps them). The program sees the state only where
// both axes are or were maximised (Qt knows no state of one axis). Openbox
// changes the state before the frame, xfwm4 after it (stato_prima false).
// The frame's steps are those above: the window inside the frame with its
// new borders where the frame was, then the frame's new place (where an
// axis goes back, at the old size first), then the new size. An axis
// already so is left alone. The program's request while one axis alone
// is maximised moves the window along the other, and the manager keeps it,
// its size included, as the frame it restores to (xfwm4).
enum class Asse { orizzontale = 1, verticale = 2 };
void massimizza_asse_dal_gestore(QWindow* w, Asse asse, Passi passi = {true, 0});
void ripristina_asse_dal_gestore(QWindow* w, Asse asse, Passi passi = {true, ~0u});

}  // namespace piattaforma_prova
