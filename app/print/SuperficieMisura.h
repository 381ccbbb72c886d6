// A page surface that draws nothing and measures with another surface's
// device: it lays a page out exactly as that device would print it, to learn
// beforehand where texts end (how many lines a wrapped text takes, whether
// notes will fit) without starting a document.
#pragma once

#include <QStringList>

#include "Stampa_testi.h"
#include "Superficie.h"

namespace soffil {

class SuperficieMisura : public Superficie {
public:
    // fonte gives the printable area and the text measures; it must outlive
    // this surface and is left as it was (its font too).
    explicit SuperficieMisura(Superficie& fonte);

    QString nomeStampante() const override { return fonte_.nomeStampante(); }

    // Every text that would have been printed, in order.
    QStringList testi;

protected:
    double larghezzaArea() const override { return fonte_.larghezza(); }
    double altezzaArea() const override { return fonte_.altezza(); }
    double misuraTesto(const FontStampa& f, const QString& testo) const override;
    double altezzaRiga(const FontStampa& f) const override;
    bool avvia() override { return true; }
    bool paginaSeguente() override { return true; }
    bool chiudi() override { return true; }
    void disegnaTesto(QPointF, const QString& testo, const FontStampa&, const QColor&) override { testi.append(testo); }
    void disegnaLinea(QPointF, QPointF, const QColor&, double) override {}
    void disegnaRettangolo(const QRectF&, const QColor&, double) override {}
    void disegnaPieno(const QRectF&, const QColor&) override {}
    void disegnaImmagine(const QRectF&, const QImage&) override {}
    void disegnaVettori(const QRectF&, const DisegnoVettoriale&) override {}

private:
    Superficie& fonte_;
};

// The lines that stampa_a_capo prints for testo in a column w wide, in the
// current font of s; nothing is drawn on s and its state is kept.
QStringList righe_a_capo(Superficie& s, double w, const QString& testo, ParolaLunga lunga = ParolaLunga::spezzata);

// The line cut to whole characters so that it fits w with "..." after it,
// in the current font of s, and the "..." put after it.
QString con_puntini(Superficie& s, QString riga, double w);

}  // namespace soffil
