// Whether every text of a window lies whole in its control, measured with the
// font the control draws it in: labels (less the indent that Qt keeps beside
// the text of a framed label; the ink of a caption on two lines inside
// the label), buttons (one or more lines), frame titles,
// table cells (less the margins of an item's text) and one-line boxes.
#pragma once

#include <QAbstractButton>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "TestoAdattato.h"

#include "CasellaNumerica.h"
#include "Testi.h"

namespace fixture {

// The width a label gives its text, by Qt's rule for labels: the contents
// rectangle less the margin, and less the indent on the side the text is
// aligned to; a framed label without an indent of its own keeps half the
// width of an "x".
inline int larghezza_testo(const QLabel& l) {
    l.ensurePolished();
    int larghezza = l.contentsRect().width() - 2 * l.margin();
    int rientro = l.indent();
    if (rientro < 0 && l.frameWidth() > 0)
        rientro = l.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - l.margin();
    if (rientro > 0) {
        if (l.alignment() & Qt::AlignLeft) larghezza -= rientro;
        if (l.alignment() & Qt::AlignRight) larghezza -= rientro;
    }
    return larghezza;
}

// The same width for the label's text drawn in font f.
inline int larghezza_testo(const QLabel& l, const QFont& f) {
    int larghezza = larghezza_testo(l);
    if (l.indent() < 0 && l.frameWidth() > 0) {
        const int differenza = QFontMetrics(f).horizontalAdvance(QLatin1Char('x')) / 2 -
                               l.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
        if (l.alignment() & Qt::AlignLeft) larghezza -= differenza;
        if (l.alignment() & Qt::AlignRight) larghezza -= differenza;
    }
    return larghezza;
}

// The width of the widest line of the text drawn in font f, in whole pixels,
// as Qt lays the text out to draw it (or to elide it in a cell).
inline int riga_piu_larga(const QFont& f, const QString& testo) {
    int massima = 0;
    for (const QString& riga : testo.split(QLatin1Char('\n'))) massima = std::max(massima, soffil::larghezza_riga(f, riga));
    return massima;
}

// The first and last rows of ink (in the label's coordinates) of a label's
// plain text drawn as the label draws it: in its contents less its margins,
// with its alignment, but unclipped, so ink that the label's own drawing
// would cut off at its edges counts too. {0, -1} without ink.
inline std::pair<int, int> righe_inchiostro(const QLabel& l) {
    l.ensurePolished();
    const QRect testo = l.contentsRect().marginsRemoved(QMargins(l.margin(), l.margin(), l.margin(), l.margin()));
    constexpr int kFuori = 20;  // room above and below for ink past the label's edges
    QImage immagine(l.width(), l.height() + 2 * kFuori, QImage::Format_RGB32);
    immagine.fill(Qt::white);
    {
        QPainter p(&immagine);
        p.setFont(l.font());
        p.setPen(Qt::black);
        p.translate(0, kFuori);
        p.drawText(testo, static_cast<int>(QStyle::visualAlignment(l.layoutDirection(), l.alignment())) |
                              Qt::TextDontClip,
                   l.text());
    }
    int prima = -1, ultima = -2;
    for (int y = 0; y < immagine.height(); ++y) {
        const auto* riga = reinterpret_cast<const QRgb*>(immagine.constScanLine(y));
        for (int x = 0; x < immagine.width(); ++x)
            if (qGray(riga[x]) < 255) {
                if (prima < 0) prima = y;
                ultima = y;
                break;
            }
    }
    return {prima - kFuori, ultima - kFuori};
}

inline bool etichetta_intera(const QLabel& l) {
    if (l.text().isEmpty()) return true;
    const QFontMetrics m(l.font());
    if (l.wordWrap()) {
        // Wrapped: every word on its line, and the lines within the height.
        const QRect r = l.contentsRect();
        const QRect serve = m.boundingRect(QRect(0, 0, larghezza_testo(l), 10000), Qt::TextWordWrap, l.text());
        for (const QString& parola : l.text().split(QLatin1Char(' ')))
            if (riga_piu_larga(l.font(), parola) > larghezza_testo(l)) return false;
        return serve.height() <= r.height();
    }
    // Lines of their own: each within the width, all of them within the
    // height; the ink of a caption on two or more lines (the descenders of
    // its last line) wholly inside the label's contents.
    const int righe = static_cast<int>(l.text().count(QLatin1Char('\n'))) + 1;
    if (riga_piu_larga(l.font(), l.text()) > larghezza_testo(l) ||
        m.height() + (righe - 1) * m.lineSpacing() > l.contentsRect().height() - 2 * l.margin())
        return false;
    if (righe == 1) return true;
    const auto [prima, ultima] = righe_inchiostro(l);
    const int margine = l.margin();
    return prima >= l.contentsRect().top() + margine && ultima <= l.contentsRect().bottom() - margine;
}

// A push button draws its caption inside its frame and the style's margin.
inline bool pulsante_intero(const QPushButton& b) {
    if (b.text().isEmpty()) return true;
    const QFontMetrics m(b.font());
    const int cornice = b.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &b);
    QString testo = b.text();
    testo.remove(QLatin1Char('&'));
    const int righe = static_cast<int>(testo.count(QLatin1Char('\n'))) + 1;
    return riga_piu_larga(b.font(), testo) <= b.width() - 2 * cornice - 4 &&
           m.height() + (righe - 1) * m.lineSpacing() <= b.height() - 2 * cornice;
}

// A check box or option button: its indicator, the gap and the caption.
inline bool scelta_intera(const QAbstractButton& b) {
    if (b.text().isEmpty()) return true;
    const int indicatore = b.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &b) +
                           b.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &b);
    return riga_piu_larga(b.font(), b.text()) <= b.width() - indicatore;
}

inline bool titolo_intero(const QGroupBox& g) {
    if (g.title().isEmpty()) return true;
    return riga_piu_larga(g.font(), g.title()) <= g.width() - 16;
}

// An item view draws a cell's text inside its column, less the grid line and
// a margin of the focus frame plus one on either side, and elides it beyond;
// lines of their own need the row's height.
inline bool cella_intera(const QTableWidget& t, int riga, int colonna) {
    const QTableWidgetItem* cella = t.item(riga, colonna);
    if (!cella || cella->text().isEmpty()) return true;
    const int margine = t.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &t) + 1;
    const int larghezza = t.columnWidth(colonna) - (t.showGrid() ? 1 : 0) - 2 * margine;
    // An item without a font of its own is drawn in the table's.
    const QFont f = cella->data(Qt::FontRole).isValid() ? cella->font() : t.font();
    // A caption on two lines has a row tall enough for both.
    const QFontMetrics m(f);
    const int righe = static_cast<int>(cella->text().count(QLatin1Char('\n'))) + 1;
    // A view that elides nothing cuts only what runs past the column: blanks
    // that pad a heading may go unseen.
    const QString testo = t.textElideMode() == Qt::ElideNone ? cella->text().trimmed() : cella->text();
    return riga_piu_larga(f, testo) <= larghezza &&
           (righe == 1 || m.height() + (righe - 1) * m.lineSpacing() <= t.rowHeight(riga) - 1);
}

// A header section draws its lines inside the section less the style's
// header margin on either side, and within the header's height.
inline bool testata_intera(const QTableWidget& t, int colonna) {
    const QTableWidgetItem* testa = t.horizontalHeaderItem(colonna);
    if (!testa || testa->text().trimmed().isEmpty()) return true;
    const QHeaderView* h = t.horizontalHeader();
    const QFont f = testa->data(Qt::FontRole).isValid() ? testa->font() : h->font();
    const QFontMetrics m(f);
    const int margine = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    const int larghezza = t.columnWidth(colonna) - 2 * margine;
    // A header that wraps its titles breaks them between words.
    const QVariant a = testa->data(Qt::TextAlignmentRole);
    const int allineamento = a.isValid() ? a.toInt() : int(h->defaultAlignment());
    const QStringList pezzi = testa->text().split(QRegularExpression(
        allineamento & Qt::TextWordWrap ? QStringLiteral("\\s+") : QStringLiteral("\n")));
    int larga = 0;
    for (const QString& p : pezzi) larga = std::max(larga, soffil::larghezza_riga(f, p.trimmed()));
    const int altezza = h->isVisible() ? h->height() : h->sizeHint().height();
    return larga <= larghezza &&
           m.boundingRect(QRect(0, 0, larghezza, 10000), allineamento, testa->text()).height() <= altezza;
}

// A one-line box: its text, and for a box for numbers as many of its widest
// digit as typing lets into it, inside its frame and the box's own margins.
inline bool casella_intera(const QLineEdit& e, bool cifre_massime) {
    const QFontMetrics m(e.font());
    const int cornice = e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &e);
    const QMargins t = e.textMargins();
    const int larghezza = e.width() - 2 * cornice - 4 - t.left() - t.right();
    int serve = riga_piu_larga(e.font(), e.text());
    const auto* numeri = qobject_cast<const soffil::CasellaNumerica*>(&e);
    if (cifre_massime && numeri) {
        int cifra = 0;
        for (char c = '0'; c <= '9'; ++c) cifra = std::max(cifra, m.horizontalAdvance(QLatin1Char(c)));
        serve = std::max(serve, cifra * numeri->lunghezza());
    }
    return serve <= larghezza;
}

// Every shown text of the window that does not lie whole in its control,
// as "name: text". Boxes for numbers are judged by the longest number they
// take when cifre_massime is set.
inline std::vector<std::string> testi_tagliati(const QWidget& finestra, bool cifre_massime = true) {
    std::vector<std::string> tagliati;
    const auto segna = [&](const QWidget* w, const QString& testo) {
        tagliati.push_back(w->objectName().toStdString() + ": " + testo.toStdString());
    };
    for (const QWidget* w : finestra.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&finestra)) continue;
        if (auto* l = qobject_cast<const QLabel*>(w)) {
            if (!etichetta_intera(*l)) segna(w, l->text());
        } else if (auto* b = qobject_cast<const QPushButton*>(w)) {
            if (!pulsante_intero(*b)) segna(w, b->text());
        } else if (auto* a = qobject_cast<const QAbstractButton*>(w)) {
            if (!scelta_intera(*a)) segna(w, a->text());
        } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
            if (!titolo_intero(*g)) segna(w, g->title());
        } else if (auto* t = qobject_cast<const QTableWidget*>(w)) {
            // A hidden row shows nothing; the header shows what it holds.
            for (int r = 0; r < t->rowCount(); ++r)
                for (int c = 0; c < t->columnCount(); ++c)
                    if (!t->isRowHidden(r) && !cella_intera(*t, r, c))
                        segna(w, QStringLiteral("(%1, %2) ").arg(r).arg(c) + t->item(r, c)->text());
            if (!t->horizontalHeader()->isHidden())
                for (int c = 0; c < t->columnCount(); ++c)
                    if (!testata_intera(*t, c))
                        segna(w, QStringLiteral("(header %1) ").arg(c) + t->horizontalHeaderItem(c)->text());
        } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
            if (!e->isReadOnly() || !e->text().isEmpty())
                if (!casella_intera(*e, cifre_massime)) segna(w, e->text());
        }
    }
    return tagliati;
}

// A custom-language file with the German texts, the longest of the built-in
// ones, each label on its own line, written as orv_lang.ini in the folder;
// its path, empty where it could not be written.
inline QString file_lingua_custom(const QString& cartella) {
    soffil::Testi tedesco;
    soffil::carica_testi(1, QStringLiteral("Soffil"), tedesco);
    QByteArray contenuto = "\xEF\xBB\xBF";
    for (const soffil::EtichettaCustom& e : soffil::ordine_etichette_custom()) {
        QString testo = *soffil::voce(tedesco, e.tabella, e.indice);
        // A label of the file is one line: its line ends escaped where the
        // label takes escapes, else blanks.
        if (e.escape)
            testo.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"))
                .replace(QLatin1Char('\t'), QStringLiteral("\\t"));
        else
            testo.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        contenuto += (e.riga_intera ? testo : QLatin1Char('"') + testo + QLatin1Char('"')).toUtf8() + "\r\n";
    }
    QFile f(QDir(cartella).filePath(QStringLiteral("orv_lang.ini")));
    if (!f.open(QIODevice::WriteOnly) || f.write(contenuto) != contenuto.size()) return {};
    return f.fileName();
}

}  // namespace fixture
