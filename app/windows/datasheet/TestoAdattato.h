// Captions and values that fit their labels and buttons in every language:
// a smaller font where a text would not fit, never a cut text.
#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QVariant>
#include <QTableWidget>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// Every line of the text lies whole in the label in font f.
inline bool testo_entra(const QLabel* etichetta, const QString& testo, const QFont& f) {
    const int spazio = spazio_testo(etichetta, f);
    for (const QString& riga : testo.split(QLatin1Char('\n')))
        if (larghezza_riga(f, riga) > spazio) return false;
    return true;
}

// The label's font at punti points, or smaller in quarter points until the
// text fits: a text is never cut.
inline QFont carattere_adatto(const QLabel* etichetta, const QString& testo, double punti) {
    QFont f = etichetta->font();
    f.setPointSizeF(punti);
    while (f.pointSizeF() > 1 && !testo_entra(etichetta, testo, f)) f.setPointSizeF(f.pointSizeF() - 0.25);
    return f;
}

// Below this size a text is hard to read: its tool tip shows it again.
constexpr double kPuntiLeggibili = 6.5;

// Sets the label's text in the font of punti points, smaller where it would
// not fit the label's width; a text shrunk below a readable size shows again
// in the tool tip.
inline void testo_adattato(QLabel* etichetta, const QString& testo, double punti) {
    const QFont f = carattere_adatto(etichetta, testo, punti);
    etichetta->setFont(f);
    etichetta->setText(testo);
    etichetta->setToolTip(f.pointSizeF() < kPuntiLeggibili ? testo : QString());
}

// The captions of one frame in one size: the largest, from punti points
// down, at which every one of them fits its label.
inline void testi_adattati(const std::vector<std::pair<QLabel*, QString>>& etichette, double punti) {
    double comune = punti;
    for (const auto& [etichetta, testo] : etichette)
        comune = std::min(comune, carattere_adatto(etichetta, testo, punti).pointSizeF());
    for (const auto& [etichetta, testo] : etichette) {
        QFont f = etichetta->font();
        f.setPointSizeF(comune);
        etichetta->setFont(f);
        etichetta->setText(testo);
        etichetta->setToolTip(comune < kPuntiLeggibili ? testo : QString());
    }
}

// A value in the font f, or in a smaller one where it would not fit: a value
// is never cut (a seven-digit bearing life keeps its first digit).
inline void valore_adattato(QLabel* etichetta, const QString& valore, const QFont& f) {
    etichetta->setFont(f);
    const QFont adatto = carattere_adatto(etichetta, valore, f.pointSizeF());
    etichetta->setFont(adatto);
    etichetta->setText(valore);
    etichetta->setToolTip(adatto.pointSizeF() < kPuntiLeggibili ? valore : QString());
}

// The width a table cell gives its text: its column less the grid line and
// the margins that the style keeps on either side of an item's text.
inline int spazio_cella(const QTableWidget* tabella, int colonna) {
    const int margine = tabella->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tabella) + 1;
    return tabella->columnWidth(colonna) - (tabella->showGrid() ? 1 : 0) - 2 * margine;
}

// The cell's font f, or a smaller one where its text would not fit its column.
inline QFont carattere_cella(const QTableWidget* tabella, int colonna, const QString& testo, QFont f) {
    const int spazio = spazio_cella(tabella, colonna);
    while (f.pointSizeF() > 1 && larghezza_riga(f, testo) > spazio) f.setPointSizeF(f.pointSizeF() - 0.25);
    return f;
}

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

// A small button's caption, whole inside the button: on one line when it
// fits, else on two lines broken at the blank nearest its middle; in a
// smaller font where neither fits (a bold face first turns plain, which is
// narrower). A caption shrunk below a readable size is its tool tip too.
inline void testo_pulsante_adattato(QPushButton* pulsante, const QString& testo) {
    const int larghezza = pulsante->width() - 8;
    const int altezza = pulsante->height() - 4;
    const auto entra = [&](const QFont& f, const QString& t) {
        const QFontMetrics m(f);
        const QStringList righe = t.split(QLatin1Char('\n'));
        for (const QString& riga : righe)
            if (larghezza_riga(f, riga) > larghezza) return false;
        return m.height() + (righe.size() - 1) * m.lineSpacing() <= altezza;
    };
    QString due_righe = testo;
    qsizetype migliore = -1;
    for (qsizetype i = testo.indexOf(QLatin1Char(' ')); i >= 0; i = testo.indexOf(QLatin1Char(' '), i + 1))
        if (migliore < 0 || std::abs(2 * i - testo.size()) < std::abs(2 * migliore - testo.size())) migliore = i;
    if (migliore >= 0) due_righe = testo.left(migliore) + QLatin1Char('\n') + testo.mid(migliore + 1);

    // Each caption starts from the button's own font, not from one shrunk for an earlier caption.
    static const char* const kCarattere = "carattere_disegno";
    if (!pulsante->property(kCarattere).isValid()) pulsante->setProperty(kCarattere, pulsante->font());
    const QFont base = pulsante->property(kCarattere).value<QFont>();
    std::vector<QFont> facce{base};
    if (base.bold()) {
        facce.push_back(base);
        facce.back().setBold(false);
    }
    const auto prova = [&](QFont f, double fino_a) -> std::pair<QFont, QString> {
        for (; f.pointSizeF() >= fino_a; f.setPointSizeF(f.pointSizeF() - 0.25)) {
            if (entra(f, testo)) return {f, testo};
            if (entra(f, due_righe)) return {f, due_righe};
        }
        return {QFont(), QString()};
    };
    std::pair<QFont, QString> scelta;
    for (const QFont& f : facce) {
        scelta = prova(f, kPuntiLeggibili);
        if (!scelta.second.isEmpty()) break;
    }
    if (scelta.second.isEmpty()) scelta = prova(facce.back(), 1);
    if (scelta.second.isEmpty()) scelta = {facce.back(), due_righe};
    pulsante->setFont(scelta.first);
    pulsante->setText(scelta.second);
    pulsante->setToolTip(scelta.first.pointSizeF() < kPuntiLeggibili ? testo : QString());
}

}  // namespace soffil
