// A grid whose rows stay where they are under the mouse.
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

}  // namespace soffil
