#include "Suggerimenti.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QTextDocument>

namespace soffil {

namespace {

constexpr QChar kPuntini(0x2026);

int larghezza(const QFontMetrics& m, QStringView testo) { return m.horizontalAdvance(testo.toString()); }

// testo shortened in the middle to about quanti characters, its start and its
// end kept and "…" between them; no character of two code units split.
QString accorciato(const QString& testo, qsizetype quanti) {
    quanti = std::clamp<qsizetype>(quanti, 2, testo.size());
    qsizetype inizio = quanti / 2;
    qsizetype fine = testo.size() - (quanti - inizio);
    if (inizio > 0 && testo[inizio - 1].isHighSurrogate()) --inizio;
    if (fine < testo.size() && testo[fine].isLowSurrogate()) ++fine;
    return testo.left(inizio) + kPuntini + testo.mid(fine);
}

// Qt's tooltip is one label, a window of its own; it is laid out afresh for
// every text it shows, and placed after.
class NelloSchermo : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        const QEvent::Type t = evento->type();
        if ((t == QEvent::Show || t == QEvent::Resize || t == QEvent::Move) && !adattando_) {
            auto* etichetta = qobject_cast<QLabel*>(oggetto);
            if (etichetta && etichetta->isWindow() && etichetta->objectName() == QLatin1String("qtooltip_label"))
                adatta(etichetta);
        }
        return QObject::eventFilter(oggetto, evento);
    }

private:
    void adatta(QLabel* etichetta) {
        const QScreen* schermo = QGuiApplication::screenAt(etichetta->geometry().center());
        if (!schermo) schermo = etichetta->screen();
        if (!schermo) return;
        const QRect libera = schermo->availableGeometry();
        QRect dentro = etichetta->geometry();
        if (libera.contains(dentro)) return;
        adattando_ = true;
        if (dentro.width() > libera.width() || dentro.height() > libera.height()) {
            // The text as the tooltip shows it, its lines laid out anew.
            QString testo = etichetta->text();
            if (etichetta->textFormat() == Qt::RichText ||
                (etichetta->textFormat() == Qt::AutoText && Qt::mightBeRichText(testo))) {
                QTextDocument documento;
                documento.setHtml(testo);
                testo = documento.toPlainText();
            }
            const int margine = 2 * etichetta->margin() + 2;
            const QSize spazio =
                libera.size() - (dentro.size() - etichetta->contentsRect().size()) - QSize(margine, margine);
            etichetta->setWordWrap(false);
            etichetta->setText(suggerimento_nello_spazio(testo, etichetta->fontMetrics(), spazio));
            etichetta->resize(etichetta->sizeHint().boundedTo(libera.size()));
            dentro = etichetta->geometry();
        }
        // Moved by its frame's corner (a tooltip has no frame on a desktop).
        const QPoint dove(std::clamp(dentro.x(), libera.left(), libera.right() + 1 - dentro.width()),
                          std::clamp(dentro.y(), libera.top(), libera.bottom() + 1 - dentro.height()));
        if (dove != dentro.topLeft()) etichetta->move(etichetta->pos() + dove - dentro.topLeft());
        adattando_ = false;
    }

    bool adattando_ = false;
};

}  // namespace

QStringList righe_suggerimento(const QString& testo, const QFontMetrics& metriche, int massima) {
    massima = std::max(massima, 1);
    QStringList righe;
    for (const QString& paragrafo : testo.split(QLatin1Char('\n'))) {
        QStringView resto(paragrafo);
        while (larghezza(metriche, resto) > massima) {
            // The most characters that fit: lengths that double from a
            // guess until one does not, then halving between (dentro fit,
            // fuori do not), so a line costs about its own length to measure.
            qsizetype dentro = 0;
            qsizetype fuori = std::max<qsizetype>(1, massima / std::max(1, metriche.averageCharWidth()));
            while (fuori < resto.size() && larghezza(metriche, resto.left(fuori)) <= massima) {
                dentro = fuori;
                fuori = std::min(resto.size(), fuori * 2);
            }
            fuori = std::min(fuori, resto.size());
            while (fuori - dentro > 1) {
                const qsizetype mezzo = (dentro + fuori) / 2;
                (larghezza(metriche, resto.left(mezzo)) <= massima ? dentro : fuori) = mezzo;
            }
            qsizetype n = std::max<qsizetype>(dentro, 1);
            if (n < resto.size() && resto[n - 1].isHighSurrogate() && resto[n].isLowSurrogate()) n += n > 1 ? -1 : 1;
            for (qsizetype k = n; k > 0; --k) {
                if (resto[k - 1] != QLatin1Char('/') && resto[k - 1] != QLatin1Char(' ')) continue;
                if (larghezza(metriche, resto.left(k)) * 3 >= massima) n = k;
                break;
            }
            righe.append(resto.left(n).toString());
            resto = resto.mid(n);
        }
        righe.append(resto.toString());
    }
    return righe;
}

QString suggerimento_nello_spazio(const QString& testo, const QFontMetrics& metriche, QSize spazio) {
    const auto massimo = static_cast<qsizetype>(std::max(1, spazio.height() / std::max(1, metriche.lineSpacing())));
    QString t = testo;
    QStringList righe = righe_suggerimento(t, metriche, spazio.width());
    // Shortened in the middle, by the share of lines too many, until they fit.
    for (int giro = 0; righe.size() > massimo && t.size() > 2 && giro < 64; ++giro) {
        const qsizetype quanti = std::min(t.size() - 1, t.size() * massimo / righe.size());
        t = accorciato(testo, std::min(quanti, t.size() - 1));
        righe = righe_suggerimento(t, metriche, spazio.width());
    }
    return Qt::convertFromPlainText(righe.join(QLatin1Char('\n')), Qt::WhiteSpacePre);
}

void suggerimenti_nello_schermo() {
    static NelloSchermo* regola = nullptr;
    if (regola || !qApp) return;
    regola = new NelloSchermo(qApp);
    qApp->installEventFilter(regola);
}

}  // namespace soffil
