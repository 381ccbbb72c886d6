// A grid whose rows stay where they are under the mouse, and the title rows
// of a table kept in view.
#pragma once

#include <QTableWidget>

namespace soffil {

// A click or a double click on a row, one the grid shows cut too, scrolls
// the grid neither at once (the current row that the window's highlight
// brings into view) nor a moment later: the second click of a double click
// lands on the row of the first. The keys and the program still bring the
// current row into view.
class GrigliaFerma : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

protected:
    void mousePressEvent(QMouseEvent* evento) override;
};

// Every table of the program, scrolled row by row to its end, shows whole
// rows there too, the first right below its header; and its current row,
// moved by the keys, whole in its window where the window's content scrolls
// (parte_in_vista): set once for the program (prepara_applicazione).
void righe_intere_in_fondo();

// Every table of the program (QTableWidget), as the accessibility bus reads
// it: its header's sections, or its title rows (righe_di_titolo), are its
// column headers; each cell and section reports where the screen shows it,
// and where the user sees none of it (under the header, past the view's
// edge, cut by its window's edge or the screen's) that it is invisible and
// offscreen, with no place; each change of that after a scroll, a move or a
// resize is told to the bus, since a screen reader keeps what it read. Set
// once for the program (prepara_applicazione), before any table is made.
void tabelle_accessibili();

// The first righe rows of the table are its title rows (column titles,
// units): whatever rows the table scrolls to, by the wheel, the keys or its
// scroll bar, they stay in view above them, as the table's header. Each
// column's header shows the texts of its title rows one row a line (blanks
// that pad a cell left out), in the smallest font those cells have, with the
// tool tip one of them has; it follows every later change of those cells.
// The rows stay in the table, hidden, for whoever reads their cells, and are
// never current. The header takes no click (a table that sorts by its
// columns makes it clickable again) and highlights nothing. Over the
// accessibility bus the title rows are the column headers, each at the part
// of the header that shows it (tabelle_accessibili).
void righe_di_titolo(QTableWidget* tabella, int righe);

}  // namespace soffil
