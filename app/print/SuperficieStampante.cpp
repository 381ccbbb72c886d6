/*
 * Prints the surface's operations through a QPainter on a QPrinter. Positions arrive in
 * millimetres and pass through dispositivo() before reaching the painter; k_ is the printer's dots
 * per millimetre, and text measures come from QFontMetricsF on the printer, divided back by k_.
 * avvia() applies the orientation, begins the painter and sets the scale; paginaSeguente() and
 * chiudi() check the printer's state besides Qt's own result, and the destructor ends a painter
 * left active.
 */
#include "SuperficieStampante.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPrinter>

#include "FileStampa.h"
#include "TestiStampa.h"

namespace soffil {

QString nome_stampante(const QPrinter& stampante) {
    if (stampante.outputFormat() == QPrinter::PdfFormat) {
        const QString file = QFileInfo(stampante.outputFileName()).fileName();
        // With PDF output the name is the PDF label followed by the file's name without its
        // folder, or the label alone when no file is set yet.
        return file.isEmpty() ? testo_stampa(TestoStampa::file_pdf) : testo_stampa(TestoStampa::file_pdf) + " " + file;
    }
    return stampante.printerName();
}

SuperficieStampante::SuperficieStampante(QPrinter& stampante)
    : stampante_(stampante), k_(stampante.resolution() / 25.4) {
    // Every surface starts in portrait on the shared printer, matching the base class's default,
    // whatever a previous document left on it.
    stampante_.setPageOrientation(QPageLayout::Portrait);
}

SuperficieStampante::~SuperficieStampante() {
    // A surface destroyed without fine() still ends its painter, so the printer is released.
    if (painter_.isActive()) painter_.end();
}

double SuperficieStampante::larghezzaArea() const { return stampante_.pageRect(QPrinter::Millimeter).width(); }

double SuperficieStampante::altezzaArea() const { return stampante_.pageRect(QPrinter::Millimeter).height(); }

void SuperficieStampante::scalaCambiata() {
    // The painter draws the page's millimetres smaller; the fonts are still
    // measured at their own size, so every text keeps its place in the page.
    if (painter_.isActive()) painter_.setWorldTransform(QTransform::fromScale(scala(), scala()));
}

QString SuperficieStampante::nomeStampante() const { return nome_stampante(stampante_); }

QFont SuperficieStampante::qfont(const FontStampa& f) const {
    QFont font(f.nome);
    // A size of zero or less falls back to 1 pt.
    font.setPointSizeF(f.punti > 0 ? f.punti : 1.0);
    font.setBold(f.grassetto);
    font.setItalic(f.corsivo);
    font.setUnderline(f.sottolineato);
    // Device metrics: the printer's, not the screen's.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double SuperficieStampante::misuraTesto(const FontStampa& f, const QString& testo) const {
    // Measured in printer dots and divided by k_: 236 dots at 600 dpi are about 10 mm. The scale
    // is not applied here, so layouts stay in the page's millimetres.
    return QFontMetricsF(qfont(f), &stampante_).horizontalAdvance(testo) / k_;
}

double SuperficieStampante::altezzaRiga(const FontStampa& f) const {
    return QFontMetricsF(qfont(f), &stampante_).lineSpacing() / k_;
}

void SuperficieStampante::orientamentoCambiato() {
    // While the document runs, this takes effect at the next page.
    stampante_.setPageOrientation(orientamento() == Orientamento::Orizzontale ? QPageLayout::Landscape
                                                                              : QPageLayout::Portrait);
}

QString SuperficieStampante::motivoSistema() const {
    // Qt's PDF writer keeps the reason of a failed write to itself; the
    // file it left says whether the disk is full or the size limit reached.
    if (stampante_.outputFormat() != QPrinter::PdfFormat || stampante_.outputFileName().isEmpty()) return {};
    return perche_file_corto(stampante_.outputFileName());
}

bool SuperficieStampante::avvia() {
    // The orientation goes to the printer before the painter begins, so the first page already has
    // it.
    orientamentoCambiato();
    if (!painter_.begin(&stampante_)) return false;
    // Read again once the painter is active, so drawing uses the resolution the printer has at
    // begin rather than at construction.
    k_ = stampante_.resolution() / 25.4;
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    scalaCambiata();
    return true;
}

bool SuperficieStampante::paginaSeguente() {
    // A successful newPage() is not enough: an error state on the printer also fails the step.
    return stampante_.newPage() && stampante_.printerState() != QPrinter::Error;
}

bool SuperficieStampante::chiudi() {
    // A painter that never began cannot be closed.
    if (!painter_.isActive()) return false;
    const bool finito = painter_.end();
    return finito && stampante_.printerState() != QPrinter::Error && stampante_.printerState() != QPrinter::Aborted;
}

QPen SuperficieStampante::penna(const QColor& c, double spessore) const {
    QPen pen(c, spessore * k_);  // 0: the device's thinnest line
    // Square caps stretch each end by half the width, so lines meeting at a corner cover it fully.
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void SuperficieStampante::disegnaTesto(QPointF inAlto, const QString& testo, const FontStampa& f, const QColor& c) {
    const QFont font = qfont(f);
    painter_.setFont(font);
    painter_.setPen(c);
    const QFontMetricsF metriche(font, &stampante_);
    // drawText places the baseline; moving down by the ascent puts the text's top-left corner at
    // the position, as the base class promises.
    painter_.drawText(dispositivo(inAlto) + QPointF(0, metriche.ascent()), testo);
}

void SuperficieStampante::disegnaLinea(QPointF da, QPointF a, const QColor& c, double spessore) {
    painter_.setPen(penna(c, spessore));
    painter_.drawLine(dispositivo(da), dispositivo(a));
}

void SuperficieStampante::disegnaRettangolo(const QRectF& r, const QColor& c, double spessore) {
    painter_.setPen(penna(c, spessore));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(dispositivo(r));
}

void SuperficieStampante::disegnaPieno(const QRectF& r, const QColor& c) {
    painter_.fillRect(dispositivo(r), c);
}

void SuperficieStampante::disegnaImmagine(const QRectF& r, const QImage& figura) {
    painter_.drawImage(dispositivo(r), figura);
}

void SuperficieStampante::disegnaVettori(const QRectF& r, const DisegnoVettoriale& disegno) {
    // save() and restore() keep the clip, and whatever the drawing changes on the painter, out of
    // the drawings that follow.
    painter_.save();
    const QRectF area = dispositivo(r);
    painter_.setClipRect(area);
    // Printer dots per screen pixel at 96 per inch: at 600 dpi, 6.25.
    disegno(painter_, area, stampante_.resolution() / 96.0);
    painter_.restore();
}

}  // namespace soffil
