#include "GrigliaFerma.h"

#include <QScrollBar>

namespace soffil {

void GrigliaFerma::mousePressEvent(QMouseEvent* evento) {
    const int riga = verticalScrollBar()->value();
    const int colonna = horizontalScrollBar()->value();
    // Without it the view scrolls the pressed cell into view once the time
    // of a double click has passed.
    const bool scorre = hasAutoScroll();
    setAutoScroll(false);
    QTableWidget::mousePressEvent(evento);
    setAutoScroll(scorre);
    verticalScrollBar()->setValue(riga);
    horizontalScrollBar()->setValue(colonna);
}

}  // namespace soffil
