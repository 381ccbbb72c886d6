/*
 * Records each operation that the base surface passes down as an OpStampa stamped with the current
 * page, and measures with fixed metrics instead of fonts so that tests can predict every position.
 * avvia() opens page 1, each paginaSeguente() adds one page and a NuovaPagina marker, and the
 * failure flags make a chosen step return false so that the base class's error path can be driven.
 */
#include "SuperficieRegistrata.h"

#include <QPainter>

namespace soffil {

double SuperficieRegistrata::larghezzaArea() const {
    // Landscape swaps the two sides: 200 by 287 becomes 287 by 200.
    return orientamento() == Orientamento::Verticale ? larghezza_ : altezza_;
}

double SuperficieRegistrata::altezzaArea() const {
    return orientamento() == Orientamento::Verticale ? altezza_ : larghezza_;
}

std::vector<OpStampa> SuperficieRegistrata::testi(int pagina) const {
    std::vector<OpStampa> r;
    for (const OpStampa& op : operazioni)
        if (op.tipo == OpStampa::Tipo::Testo && (pagina == 0 || op.pagina == pagina)) r.push_back(op);
    return r;
}

double SuperficieRegistrata::misuraTesto(const FontStampa& f, const QString& testo) const {
    // Counts UTF-16 code units: "abc" at 10 pt is 3 × 2 = 6 mm.
    return larghezzaCarattere(f) * testo.size();
}

bool SuperficieRegistrata::avvia() {
    // A failed start leaves avviata_ false and pagine_ at 0.
    if (falliscaAvvio) return false;
    avviata_ = true;
    pagine_ = 1;
    orientamenti.push_back(orientamento());
    return true;
}

bool SuperficieRegistrata::paginaSeguente() {
    // With falliscaPagina 1, the first new page fails while the document still has one sheet,
    // since pagine_ is 1 then.
    if (falliscaPagina == pagine_) return false;
    ++pagine_;
    orientamenti.push_back(orientamento());
    operazioni.push_back(nuova(OpStampa::Tipo::NuovaPagina));
    return true;
}

bool SuperficieRegistrata::chiudi() {
    // Marked closed even when the close is to fail, as the base class closes a failed document
    // too.
    chiusa_ = true;
    return !falliscaFine;
}

OpStampa SuperficieRegistrata::nuova(OpStampa::Tipo tipo) const {
    OpStampa op;
    op.tipo = tipo;
    // The NuovaPagina marker is made after the count grows, so it carries the number of the page
    // it opens.
    op.pagina = pagine_;
    return op;
}

void SuperficieRegistrata::disegnaTesto(QPointF inAlto, const QString& testo, const FontStampa& f, const QColor& c) {
    OpStampa op = nuova(OpStampa::Tipo::Testo);
    op.da = inAlto;
    // Box in the fixed metrics: "ab" at 10 pt from (5, 7) is 4 mm wide and 4 mm high.
    op.area = QRectF(inAlto, QSizeF(misuraTesto(f, testo), altezzaRiga(f)));
    op.testo = testo;
    op.font = f;
    op.colore = c;
    operazioni.push_back(op);
}

void SuperficieRegistrata::disegnaLinea(QPointF da, QPointF a, const QColor& c, double spessore) {
    OpStampa op = nuova(OpStampa::Tipo::Linea);
    op.da = da;
    op.a = a;
    op.colore = c;
    op.spessore = spessore;
    operazioni.push_back(op);
}

void SuperficieRegistrata::disegnaRettangolo(const QRectF& r, const QColor& c, double spessore) {
    OpStampa op = nuova(OpStampa::Tipo::Rettangolo);
    op.area = r;
    op.colore = c;
    op.spessore = spessore;
    operazioni.push_back(op);
}

void SuperficieRegistrata::disegnaPieno(const QRectF& r, const QColor& c) {
    OpStampa op = nuova(OpStampa::Tipo::Pieno);
    op.area = r;
    op.colore = c;
    operazioni.push_back(op);
}

void SuperficieRegistrata::disegnaImmagine(const QRectF& r, const QImage& figura) {
    OpStampa op = nuova(OpStampa::Tipo::Immagine);
    op.area = r;
    // Only the picture's size in pixels is kept, in a.
    op.a = QPointF(figura.width(), figura.height());
    operazioni.push_back(op);
}

void SuperficieRegistrata::disegnaVettori(const QRectF& r, const DisegnoVettoriale& disegno) {
    OpStampa op = nuova(OpStampa::Tipo::Vettori);
    op.area = r;
    {
        // The recording in op.disegno is complete only once this painter ends, hence the inner
        // block before the push_back.
        QPainter p(&op.disegno);
        p.setClipRect(r);
        // 25.4 / 96 mm is one pixel at 96 per inch, so line widths come out in the same
        // millimetres as r.
        disegno(p, r, 25.4 / 96.0);
    }
    operazioni.push_back(op);
}

}  // namespace soffil
