// Captions and values that fit their labels and buttons in every language.
// A caption keeps its size when it fits; else it shrinks, but never below a
// readable size; else it takes two lines, its row growing to hold them; else
// its column widens and the window grows, as far as the screen lets it. Only
// a caption that still cannot fit at the screen's edge is elided, whole in its
// tool tip. A value shrinks rather than being cut.
#pragma once

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSize>
#include <QStringList>
#include <QStyle>
#include <QTableWidget>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace soffil {

// The width, in whole pixels, that a line of text takes drawn in font f: as
// Qt lays it out, which may be a little more than the sum of its advances.
inline int larghezza_riga(const QFont& f, const QString& riga) {
    QTextLayout disposizione(riga, f);
    disposizione.beginLayout();
    const QTextLine linea = disposizione.createLine();
    disposizione.endLayout();
    const double larghezza = std::max(linea.isValid() ? linea.naturalTextWidth() : 0.0,
                                      QFontMetricsF(f).horizontalAdvance(riga));
    return static_cast<int>(std::ceil(larghezza));
}

// The width of the widest line of the text in font f.
inline int riga_piu_larga(const QFont& f, const QString& testo) {
    int massima = 0;
    for (const QString& riga : testo.split(QLatin1Char('\n'))) massima = std::max(massima, larghezza_riga(f, riga));
    return massima;
}

// The height that lines of text take in font f, in whole pixels, as a label
// or a button draws them: each line its ascent and descent, the leading
// between lines. Rounded up from the font's exact measures, so the descenders
// of the last line (a "g", a "j") stay inside: the whole-pixel height and line
// spacing each lose a fraction, and the drawing is clipped to its rectangle.
inline int altezza_righe(const QFont& f, int righe) {
    const QFontMetricsF m(f);
    const double altezza = righe * (m.ascent() + m.descent()) + (righe - 1) * m.leading();
    return static_cast<int>(std::ceil(altezza - 1e-6));
}

// The smallest size a caption of the window is drawn in: 7 points, or the
// window's own font less one and a half points when that is larger.
inline double punti_leggibili(const QWidget* controllo) {
    return std::max(7.0, controllo->window()->font().pointSizeF() - 1.5);
}

// The text on two lines, broken at the blank that makes the longer line
// shortest in font f; the text itself when it has no blank.
QString due_righe(const QFont& f, const QString& testo);

// The width a label gives its text in font f: its contents less the indent
// that a framed label keeps on the side its text is aligned to (half an "x"),
// and never closer than three pixels to either edge of the label.
inline int spazio_testo(const QLabel* etichetta, const QFont& f) {
    etichetta->ensurePolished();  // a style sheet's border and padding count
    const int margine = etichetta->margin();
    int spazio = etichetta->contentsRect().width() - 2 * margine;
    int rientro = etichetta->indent();
    if (rientro < 0 && etichetta->frameWidth() > 0)
        rientro = QFontMetrics(f).horizontalAdvance(QLatin1Char('x')) / 2 - margine;
    if (rientro > 0) {
        if (etichetta->alignment() & Qt::AlignLeft) spazio -= rientro;
        if (etichetta->alignment() & Qt::AlignRight) spazio -= rientro;
    }
    return std::min(spazio, etichetta->width() - 6);
}

// The height a label gives its lines: its contents less its margins.
inline int spazio_verticale(const QLabel* etichetta) {
    etichetta->ensurePolished();
    return etichetta->contentsRect().height() - 2 * etichetta->margin();
}

// Every line of the text lies whole in the label in font f.
inline bool testo_entra(const QLabel* etichetta, const QString& testo, const QFont& f) {
    return riga_piu_larga(f, testo) <= spazio_testo(etichetta, f);
}

// The label's font at punti points, or smaller in quarter points until the
// text fits: a value is never cut.
inline QFont carattere_adatto(const QLabel* etichetta, const QString& testo, double punti) {
    QFont f = etichetta->font();
    f.setPointSizeF(punti);
    while (f.pointSizeF() > 1 && !testo_entra(etichetta, testo, f)) f.setPointSizeF(f.pointSizeF() - 0.25);
    return f;
}

// The room a window may still take on its screen, across and down: the
// screen's available area less the window and its frame (a title bar and
// borders' worth before the window manager has framed it). Where the window
// stands does not count: only its size against the screen's.
QSize spazio_schermo(const QWidget* finestra);

// Makes delta pixels of room across the line at posizione (an x for
// Qt::Horizontal, a y for Qt::Vertical) of the container: its controls wholly
// beyond the line move on, those reaching the line grow; then the same in the
// container's own container, up to the window, which grows by delta.
void inserisci_spazio(QWidget* contenitore, Qt::Orientation verso, int posizione, int delta);

// Puts the window back as its layout draws it, before its captions are fitted
// again in another language. The first call records the layout.
void ripristina_disegno(QWidget* finestra);

// Captions of one column of labels in one size, from punti points down to
// the readable size: the largest at which each fits on one line, or on two
// lines where it cannot fit on one. The column widens for a caption that fits
// neither way; a row grows for a caption on two lines.
void testi_adattati(const std::vector<std::pair<QLabel*, QString>>& etichette, double punti);

// One caption by the same rule.
inline void testo_adattato(QLabel* etichetta, const QString& testo, double punti) {
    testi_adattati({{etichetta, testo}}, punti);
}

// A value in the font f, or in a smaller one where it would not fit: a value
// is never cut (a seven-digit bearing life keeps its first digit).
inline void valore_adattato(QLabel* etichetta, const QString& valore, const QFont& f) {
    etichetta->setFont(f);
    const QFont adatto = carattere_adatto(etichetta, valore, f.pointSizeF());
    etichetta->setFont(adatto);
    etichetta->setText(valore);
    etichetta->setToolTip(adatto.pointSizeF() < punti_leggibili(etichetta) ? valore : QString());
}

// The width a table cell gives its text: its column less the grid line and
// the margins that the style keeps on either side of an item's text.
inline int spazio_cella(const QTableWidget* tabella, int colonna) {
    const int margine = tabella->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tabella) + 1;
    return tabella->columnWidth(colonna) - (tabella->showGrid() ? 1 : 0) - 2 * margine;
}

// The width a title row's cell gives its text: a cell's; where the table
// shows its title rows in its header (righe_di_titolo), no more than the
// header's section gives its text inside the margins the style keeps on
// either side of it.
inline int spazio_titolo(const QTableWidget* tabella, int colonna) {
    int spazio = spazio_cella(tabella, colonna);
    const QHeaderView* testata = tabella->horizontalHeader();
    if (!testata->isHidden() && tabella->rowCount() > 0 && tabella->isRowHidden(0)) {
        const int margine = testata->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, testata);
        spazio = std::min(spazio, tabella->columnWidth(colonna) - 2 * margine);
    }
    return spazio;
}

// The cell's font f, or a smaller one where its text would not fit its column.
inline QFont carattere_cella(const QTableWidget* tabella, int colonna, const QString& testo, QFont f) {
    const int spazio = spazio_cella(tabella, colonna);
    while (f.pointSizeF() > 1 && larghezza_riga(f, testo) > spazio) f.setPointSizeF(f.pointSizeF() - 0.25);
    return f;
}

// The title and unit rows of a table (its first righe rows), captions by the
// captions' rule from the font each cell has: smaller, else on two lines in a
// taller row, else in a wider column; the table, and the window with it, grow
// when its columns no longer fit it.
void titoli_adattati(QTableWidget* tabella, int righe);

// The box's font f, or a smaller one in which as many of its widest digit as
// typing lets into it fit inside its frame and margins: a number typed to its
// last digit stays whole in sight.
inline QFont carattere_casella(const QLineEdit* casella, QFont f, int cifre) {
    const int cornice = casella->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, casella);
    const QMargins margini = casella->textMargins();
    const int spazio = casella->width() - 2 * cornice - 4 - margini.left() - margini.right();
    const auto serve = [&](const QFont& g) {
        int cifra = 0;
        for (char c = '0'; c <= '9'; ++c) cifra = std::max(cifra, larghezza_riga(g, QString(cifre, QLatin1Char(c))));
        return cifra;
    };
    while (f.pointSizeF() > 1 && serve(f) > spazio) f.setPointSizeF(f.pointSizeF() - 0.25);
    return f;
}

// A button's caption, never below the readable size: on one line, else on
// two lines broken at the blank nearest its middle, at the largest size that
// fits (a bold face first turns plain, which is narrower); else the button
// widens.
void testo_pulsante_adattato(QPushButton* pulsante, const QString& testo);

}  // namespace soffil
