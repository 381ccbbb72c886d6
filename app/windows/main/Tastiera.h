// How the keys and the focus go in every window of the program.
#pragma once

class QWidget;

namespace soffil {

// The keyboard's rules that every window shares, set once for the program
// (prepara_applicazione):
// - A key acts where it was pressed. What follows its press (the release
//   when it is let go, the repeats while it is held) reaches only the
//   control that got the press, and the frames and window around it as it
//   passes up to them, and only while the press lasts: its release ends it,
//   and so does the focus leaving that control, its window or the program.
//   So the Enter or Space that closes a dialog, a key pressed before the
//   focus moved (to another control or window, or from a window that
//   closed), or one pressed in another program acts in no window of ours,
//   also held down while the focus comes here: its repeats, marked as such
//   or not, act nowhere until its release. A window that acts on a key's
//   release (the result grid's Enter, the copy keys) acts once for each
//   press in it. The repeats' releases reach no one: each press has one
//   release. A press at the moment of the key's release that came within a
//   few milliseconds of its press before is a new one, marked as a repeat or
//   not: a burst of a typing tool or a remote desktop, never a key held.
// - Enter on a focused push button or tool button (Qt's file and printer
//   dialogs have the latter) presses it, once for each press, as Space
//   does, also where the button is not the dialog's default. Escape on a
//   button shown held down as a mark goes to its dialog.
// - Tab and Shift+Tab leave every table, list and tree for the next and
//   previous control; the arrow keys move within it.
// - In a table, list or tree with nothing chosen, End and Page Down move as
//   from its first entry: End to the last (in a table, of the first row;
//   Ctrl+End to the last row), Page Down a page on from the top. Home, Up,
//   Page Up and Down choose the first entry.
// - A key with Alt types nothing in a text box (AltGr's characters type).
void regole_tastiera();

// Window finestra passes the focus on to a control: given the focus itself
// (a command that brings it up), the control of it that last had the focus
// takes it again, or primo when none has had it yet.
void fuoco_su_un_controllo(QWidget* finestra, QWidget* primo);

}  // namespace soffil
