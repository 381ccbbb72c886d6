// A table taken to its last rows as the user takes it there, and what the
// user then sees of its title rows (column titles, units): each title whole,
// above the rows the table shows, in its header or in a row of the view; the
// rows below it whole.
#pragma once

#include <QAbstractItemModel>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <string>

namespace fixture {

// The ways the user takes a table to its last rows.
enum class VersoLaFine { Rotella, Giu, PaginaGiu, CtrlFine, Barra };

inline constexpr VersoLaFine kVersiLaFine[] = {VersoLaFine::Rotella, VersoLaFine::Giu, VersoLaFine::PaginaGiu,
                                               VersoLaFine::CtrlFine, VersoLaFine::Barra};

inline std::string nome_verso(VersoLaFine v) {
    switch (v) {
    case VersoLaFine::Rotella: return "the mouse wheel";
    case VersoLaFine::Giu: return "Down";
    case VersoLaFine::PaginaGiu: return "Page Down";
    case VersoLaFine::CtrlFine: return "Ctrl+End";
    case VersoLaFine::Barra: return "the scroll bar";
    }
    return {};
}

// The keys reach a table only where the user can give it the focus; its
// scroll bar only where it shows one.
inline bool verso_possibile(const QTableView* t, VersoLaFine v) {
    switch (v) {
    case VersoLaFine::Rotella: return true;
    case VersoLaFine::Barra: return t->verticalScrollBar()->isVisible();
    default: return t->focusPolicy() != Qt::NoFocus;
    }
}

// Where the table shows the cell of row r, column c, in its viewport; an
// empty rectangle for a hidden row.
inline QRect posto_cella(const QTableView* t, int r, int c) {
    if (t->isRowHidden(r)) return {};
    return t->visualRect(t->model()->index(r, c));
}

// Row r lies whole inside the table's view.
inline bool riga_in_vista(const QTableView* t, int r) {
    const QRect cella = posto_cella(t, r, 0);
    return cella.isValid() && t->viewport()->rect().contains(cella);
}

// The rows the table shows begin with a whole one right below its header:
// none shows cut at the top, its lower part under the title rows.
inline bool righe_intere_in_cima(const QTableView* t) {
    const int r = t->rowAt(0);
    return r < 0 || t->rowViewportPosition(r) == 0;
}

// The table taken to its end by verso, the way the user does it, from
// wherever it stands: the wheel turned over its rows notch by notch, Down or
// Page Down pressed in the focused table, Ctrl+End once, or clicks in the
// scroll bar's groove below its handle, each until the table moves no
// further.
inline void fino_in_fondo(QTableView* t, VersoLaFine verso) {
    QScrollBar* barra = t->verticalScrollBar();
    const int volte = t->model()->rowCount() + 5;
    const auto fermo = [&](auto passo) {
        for (int k = 0; k < volte; ++k) {
            const int prima = barra->value();
            const QModelIndex corrente = t->currentIndex();
            passo();
            QApplication::processEvents();
            if (barra->value() == prima && t->currentIndex() == corrente) return;
        }
    };
    const auto tasto = [&](Qt::Key k, Qt::KeyboardModifiers m) {
        QWidget* fuoco = QApplication::focusWidget();
        QTest::keyClick(fuoco ? fuoco : t, k, m);
    };
    switch (verso) {
    case VersoLaFine::Rotella:
        fermo([&] {
            const QPointF centro = QRectF(t->viewport()->rect()).center();
            QWheelEvent rotella(centro, QPointF(t->viewport()->mapToGlobal(centro.toPoint())), QPoint(0, 0),
                                QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(t->viewport(), &rotella);
        });
        break;
    case VersoLaFine::Giu: fermo([&] { tasto(Qt::Key_Down, Qt::NoModifier); }); break;
    case VersoLaFine::PaginaGiu: fermo([&] { tasto(Qt::Key_PageDown, Qt::NoModifier); }); break;
    case VersoLaFine::CtrlFine: tasto(Qt::Key_End, Qt::ControlModifier); break;
    case VersoLaFine::Barra:
        // Two pixels above the groove's end: below the handle until it
        // reaches the end (the arrow buttons, where a style has them, lie
        // beyond).
        fermo([&] {
            const QRect scanalatura = barra->style()->subControlRect(QStyle::CC_ScrollBar, nullptr,
                                                                      QStyle::SC_ScrollBarGroove, barra);
            const QPoint punto = scanalatura.isValid() ? QPoint(scanalatura.center().x(), scanalatura.bottom() - 2)
                                                       : QPoint(barra->width() / 2, barra->height() - 20);
            QTest::mouseClick(barra, Qt::LeftButton, {}, punto);
        });
        break;
    }
    QApplication::processEvents();
}

// The words of a text, whatever blanks and line breaks part them.
inline QStringList parole(const QString& testo) {
    return testo.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The words of cercato stand one after the other among those of testo.
inline bool contiene_parole(const QString& testo, const QString& cercato) {
    const QStringList tutte = parole(testo), cercate = parole(cercato);
    if (cercate.isEmpty()) return false;
    for (qsizetype i = 0; i + cercate.size() <= tutte.size(); ++i)
        if (tutte.mid(i, cercate.size()) == cercate) return true;
    return false;
}

// The title testo of column c shows whole above the rows of the table: in
// the column's header section (inside the header's view, each line within
// the section less the style's margins, every line within the header's
// height), or in a row of the table that lies whole in its view.
inline bool titolo_in_vista(const QTableView* t, int c, const QString& testo) {
    const QHeaderView* testata = t->horizontalHeader();
    const QAbstractItemModel* m = t->model();
    if (testata->isVisible() && !testata->isSectionHidden(c)) {
        const QString scritto = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (contiene_parole(scritto, testo)) {
            const QVariant carattere = m->headerData(c, Qt::Horizontal, Qt::FontRole);
            const QFontMetrics misura(carattere.isValid() ? carattere.value<QFont>() : testata->font());
            const int margine = testata->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, testata);
            const int larghezza = testata->sectionSize(c) - 2 * margine;
            // A header that wraps its titles breaks them between words.
            const QVariant allineamento = m->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole);
            const int a = allineamento.isValid() ? allineamento.toInt() : int(testata->defaultAlignment());
            const QStringList linee = scritto.split(QLatin1Char('\n'));
            QStringList pezzi = linee;
            if (a & Qt::TextWordWrap) pezzi = parole(scritto);
            bool larghe = true;
            for (const QString& l : pezzi) larghe = larghe && misura.horizontalAdvance(l.trimmed()) <= larghezza;
            const QRect occupato = misura.boundingRect(QRect(0, 0, larghezza, 10000), a, scritto);
            const int x = testata->sectionViewportPosition(c);
            return larghe && x >= 0 && x + testata->sectionSize(c) <= testata->viewport()->width() &&
                   occupato.height() <= testata->height();
        }
    }
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex i = m->index(r, c);
        if (!contiene_parole(i.data().toString(), testo)) continue;
        const QRect cella = posto_cella(t, r, c);
        if (cella.isValid() && t->viewport()->rect().contains(cella)) return true;
    }
    return false;
}

}  // namespace fixture
