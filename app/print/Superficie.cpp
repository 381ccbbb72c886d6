/*
 * Keeps the page surface's own state and checks, and hands each finished drawing to the device
 * through the protected virtual calls. A drawing call with something to draw first asks pronta(),
 * which starts the document once, on the first drawing, new page or end. After the first recorded
 * failure nothing more reaches the device, but the print position still moves as if it had, so the
 * layout that follows sees the same positions. fine() closes only a document that was opened, and
 * reports false if any step failed.
 */
#include "Superficie.h"

#include "Global.h"
#include "TestiStampa.h"

namespace soffil {

void Superficie::impostaOrientamento(Orientamento o) {
    // Setting the same orientation again never reaches orientamentoCambiato().
    if (o == orientamento_) return;
    orientamento_ = o;
    orientamentoCambiato();
}

void Superficie::impostaScala(double k) {
    // Anything outside (0, 1], NaN included since it fails k > 0, becomes 1: both 1.5 and -0.2
    // print at full size.
    if (!(k > 0) || k > 1) k = 1;
    if (k == scala_) return;
    scala_ = k;
    scalaCambiata();
}

bool Superficie::pronta() {
    // A finished or failed document refuses every further drawing.
    if (finito_ || !ok()) return false;
    if (avviata_) return true;
    // Marked before avvia() so that a failed start is tried only once: avviata_ stays true and
    // aperta_ false, and later calls stop at ok().
    avviata_ = true;
    if (!avvia()) {
        // A reason that the surface already gave through fallisce() is kept; only otherwise is the
        // generic start message recorded.
        if (ok()) fallisceFase(testo_stampa(TestoStampa::inizio_fallito));
        return false;
    }
    aperta_ = true;
    return true;
}

void Superficie::fallisce(const QString& perche) {
    // Only the first reason is kept; an empty one becomes "?" so that ok() still turns false.
    if (errore_.isEmpty()) errore_ = perche.isEmpty() ? QStringLiteral("?") : perche;
}

void Superficie::fallisceFase(const QString& fase) {
    const QString motivo = motivoSistema();
    fallisce(motivo.isEmpty() ? fase : fase + QStringLiteral(" (") + motivo + QStringLiteral(")"));
}

bool Superficie::nuovaPagina() {
    // When this is the first call, pronta() starts the document with its first sheet and
    // paginaSeguente() then adds a second one.
    if (!pronta()) return false;
    x_ = 0;
    y_ = 0;
    if (!paginaSeguente()) {
        fallisceFase(testo_stampa(TestoStampa::pagina_fallita));
        return false;
    }
    return true;
}

bool Superficie::fine() {
    if (finito_) return ok();
    const bool iniziata = pronta();
    // Set only after pronta(), which refuses to start a finished document; this way an undrawn
    // document still starts and ends as one blank sheet.
    finito_ = true;
    // A document that failed is still closed, so that the device is released.
    if (aperta_ && !chiudi()) fallisceFase(testo_stampa(TestoStampa::fine_fallita));
    return iniziata && ok();
}

void Superficie::stampaRiga(const QString& testo) {
    if (pronta()) disegnaTesto(QPointF(x_, y_), testo, font_, colore_);
    x_ = 0;
    y_ += altezzaRiga(font_);
}

void Superficie::stampaSegue(const QString& testo) {
    if (pronta()) disegnaTesto(QPointF(x_, y_), testo, font_, colore_);
    x_ += misuraTesto(font_, testo);
}

void Superficie::linea(double x1, double y1, double x2, double y2) {
    if (pronta()) disegnaLinea(QPointF(x1, y1), QPointF(x2, y2), colore_, spessore_);
    // The position takes the end point as given, not the corner of the normalized rectangle.
    x_ = x2;
    y_ = y2;
}

void Superficie::rettangolo(double x1, double y1, double x2, double y2) {
    // The corners may come in any order: (50, 30) and (10, 10) give the rectangle at (10, 10), 40
    // by 20.
    if (pronta()) disegnaRettangolo(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(), colore_, spessore_);
    x_ = x2;
    y_ = y2;
}

void Superficie::riempi(double x1, double y1, double x2, double y2, const QColor& colore) {
    if (pronta()) disegnaPieno(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(), colore);
    x_ = x2;
    y_ = y2;
}

void Superficie::immagine(const QRectF& area, const QImage& figura) {
    // An empty picture or area draws nothing and, unlike the lines, leaves the position where it
    // was.
    if (figura.isNull() || area.isEmpty()) return;
    if (pronta()) disegnaImmagine(area.normalized(), figura);
}

void Superficie::vettori(const QRectF& area, const DisegnoVettoriale& disegno) {
    if (!disegno || area.isEmpty()) return;
    if (pronta()) disegnaVettori(area.normalized(), disegno);
}

}  // namespace soffil
