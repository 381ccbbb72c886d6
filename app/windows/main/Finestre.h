// Helpers every window uses: centring on the screen, showing with a given
// modality, and the fixed-size dialog frame of the small settings windows.
#pragma once

#include <cstdint>

#include <QMargins>
#include <QMdiSubWindow>
#include <QRect>
#include <QRegion>

class QAbstractButton;
class QDialog;
class QScrollArea;
class QWidget;

namespace soffil {

// Moves w to the centre of its screen without showing it, at a width that
// leaves its title whole in the frame's title bar.
void centra_form(QWidget* w);

// The narrowest width at which the window manager's title bar shows w's title
// whole: the title in a bold face a little larger than the program's, plus
// room for the icon and the frame's buttons.
int larghezza_titolo(const QWidget* w);
// A dialog (a message box, a dialog of Qt's own too) as wide as its title
// needs in the title bar (larghezza_titolo), never wider than its screen's
// free area: where the title cannot fit, the dialog takes the screen's width.
// One of fixed size widens, the controls it places by hand kept in the
// middle; one whose layout fixes its size takes the width into the layout.
// Nothing changes for a dialog wide enough, nor for any other window.
void largo_quanto_il_titolo(QWidget* w);
// Centres w and shows it: modeless (0, returns at once) or modal (1,
// returns when the window has closed; a dialog runs through the services,
// so tests answer for the user).
void mostra_form(QWidget* w, int modalita);

// The screen's size class: 0 up to 1024 x 768 (except 800 x 600, class 1),
// then 2 to 5 for each larger step; the thresholds are strict.
std::int16_t classe_schermo(int larghezza, int altezza);
std::int16_t classe_schermo();

// A dialog, modal or not, whose one way out is its own button uscita (it has
// no close, minimise or maximise box). A window manager asked for a title bar
// without buttons may draw them all the same (openbox draws close, minimise
// and maximise on every title bar it draws), buttons that could only do
// nothing here: the dialog asks the manager for a border alone and shows its
// title in a caption bar of its own, by which it moves. Its size is fixed
// where it is first shown (wide enough for its title), so that no window
// manager maximises it. The user's request to close it through the window
// manager (Alt+F4) is refused with the warning sound, and its button takes
// the focus; Escape gives the same sound and does nothing else; the program's
// own close() (at its end) is left to the dialog. Called once the dialog has
// its layout and its title.
void cornice_senza_pulsanti(QDialog* d, QAbstractButton* uscita);

// The frame that the window manager puts around top-level window w (title
// bar and borders): its own once it has been shown, before that the frame of
// another window of the program already shown, or a title bar's worth.
QMargins cornice_finestra(const QWidget* w);

// The desktop: the free areas of all the screens together. A window across
// two screens lies on it as well as one on one of them.
QRegion scrivania();
// Whether every point of rettangolo lies on the desktop.
bool sulla_scrivania(const QRect& rettangolo);
// Whether the title bar of a window whose frame lies at cornice, its title
// bar the frame's top titolo rows, is within the mouse's reach: a stretch of
// it, its whole height, lies on the desktop.
bool titolo_raggiungibile(const QRect& cornice, int titolo);
// The place of the frame's top left corner nearest to cornice's at which
// its title bar is within reach: cornice's own where it is, else the
// nearest at which a stretch of it lies on one screen's free area.
QPoint posto_raggiungibile(const QRect& cornice, int titolo);

// A window opens inside the area it opens in, its frame included: where the
// frame reaches past an edge the window moves in; where the window is larger
// than the area it takes the area's size and its content scrolls, so every
// control stays within reach. Where it fits, nothing changes. A window shrunk
// so grows back towards its own size when it opens again with more room.
// A top-level window against the free area of its screen:
void entro_lo_schermo(QWidget* w);
// A child window of the main window against the area that holds it (in the
// area's viewport coordinates), every time it is laid out: at its own size
// (dimensione_propria) where the area has room for it, else as large as the
// area, its content scrolling (the control with the focus kept in view);
// moved in where it reaches past an edge.
void entro_area(QMdiSubWindow* f, const QRect& area);
// The size of child window f's content where the area has room for it: the
// size the user gave it, where he sized it, no smaller than its content
// needs; else the size its content asks for now (in the language in force),
// the size it starts with.
QSize dimensione_propria(const QMdiSubWindow* f);
// The least size of child window f's content at which it shows without
// scrolling: a content of fixed size (or with its controls placed by
// position) its own size, else what its layout needs at least.
QSize dimensione_minima(const QMdiSubWindow* f);
// A child window of the main window that knows whether the user has given
// it a size or a place of his own, by dragging its frame or its title bar or
// through its menu's Size and Move. Maximised, minimised or restored (by its
// buttons or its menu) it changes size too, but that size is the state's:
// the user's stays as it was.
class FinestraFiglia : public QMdiSubWindow {
public:
    explicit FinestraFiglia(QWidget* parent = nullptr);
    bool dimensionata() const { return dimensionata_; }
    // The size of the content that the user gave it last.
    QSize dimensione_utente() const { return dimensione_utente_; }
    bool spostata() const { return spostata_; }
    // The program has laid the window out again (a cascade): the user's
    // size and place are gone.
    void disposta_dal_programma() { dimensionata_ = spostata_ = false; }

protected:
    // Where the user sizes or moves the window: each step of a drag, the
    // release that ends one, the keys of a sizing or move through the
    // window's menu. The release of a click on a button of the title bar
    // changes the state instead.
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;

private:
    // The window's size, place and state before one of the user's events.
    struct Prima {
        QSize dimensione;
        QPoint posto;
        Qt::WindowStates stato;
    };
    Prima adesso() const { return {size(), pos(), windowState()}; }
    // Whether the event that followed prima gave the window a size or a
    // place of the user's own.
    void nota_dimensione_e_posto(const Prima& prima);
    bool dimensionata_ = false;
    bool spostata_ = false;
    QSize dimensione_utente_;
    // The frame took the focus by Tab or Shift+Tab and has not passed it on
    // to a control yet.
    bool di_passaggio_ = false;
};

// A child window laid out again after its content changed (captions in
// another language). One that the user has not sized lays itself out as at
// its start: the size its content now asks for, its frame fitted to it. One
// that the user sized keeps his size, larger only where its content now
// needs more room. Then inside the area as entro_area; with no area (the
// main window not shown yet) at that size.
void ridisponi_figlia(QMdiSubWindow* f, const QRect& area);
// The scroll area that holds w's content once w has been shrunk to fit;
// none while w shows at its own size.
QScrollArea* scorrimento(const QWidget* w);
// The control of window w that has the focus shown in w's view, as far as
// the view holds it, where w's content scrolls: Qt's scroll area follows
// the focus only on Tab.
void fuoco_in_vista(QWidget* w);
// The part parte (in c's own coordinates) of control c scrolled into view
// where c's window's content scrolls: whole where the view holds it, else
// from its top left corner.
void parte_in_vista(QWidget* c, const QRect& parte);

// What every window of the program shares, set once before the first window
// opens: every top-level window carries the program's icon, whatever window
// it belongs to; every dialog, message boxes included, is as wide as its
// title needs (largo_quanto_il_titolo), and a message box shows a word wider
// than a third of its screen (a file's path) shortened in the middle, its
// whole text in its details; every top-level window opens inside the screen
// (entro_lo_schermo); every file dialog tells the files it lists
// by their names and kinds, never by their content (which a file that does
// not answer would make it wait for); and windows that the user can neither minimise nor
// maximise where they have no such button. Some window managers give
// every dialog a minimise button all the same; a window without one that is
// minimised (or maximised without its button) comes back at once as it was,
// so that a modal window never hides behind the program it blocks. A screen
// unplugged while the program runs takes none of its windows with it: a
// window whose title bar is no longer within reach comes back inside a
// screen that remains (a maximised one is the window manager's to place).
// A window that goes while it has the focus gives it back to the window it
// was opened over, whatever window the window manager would give it to.
// And the keyboard's rules (regole_tastiera); every table's rows whole at the
// end of its scrolling (righe_intere_in_fondo), and what the accessibility
// bus reads of it (tabelle_accessibili).
void prepara_applicazione();

}  // namespace soffil
