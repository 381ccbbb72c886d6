// The page surface over a QPrinter: a real printer or a PDF file. Fonts are
// measured on the printer, never on the screen; the orientation goes to the
// printer before the document starts.
#pragma once

#include <QPainter>

#include "Superficie.h"

class QPrinter;

namespace soffil {

class SuperficieStampante : public Superficie {
public:
    // The printer must outlive the surface. A surface that is destroyed
    // before fine() ends its document.
    explicit SuperficieStampante(QPrinter& stampante);
    ~SuperficieStampante() override;

    QString nomeStampante() const override;

protected:
    double larghezzaArea() const override;
    double altezzaArea() const override;
    void scalaCambiata() override;
    double misuraTesto(const FontStampa& f, const QString& testo) const override;
    double altezzaRiga(const FontStampa& f) const override;
    bool avvia() override;
    bool paginaSeguente() override;
    bool chiudi() override;
    void orientamentoCambiato() override;
    QString motivoSistema() const override;
    void disegnaTesto(QPointF inAlto, const QString& testo, const FontStampa& f, const QColor& c) override;
    void disegnaLinea(QPointF da, QPointF a, const QColor& c, double spessore) override;
    void disegnaRettangolo(const QRectF& r, const QColor& c, double spessore) override;
    void disegnaPieno(const QRectF& r, const QColor& c) override;
    void disegnaImmagine(const QRectF& r, const QImage& figura) override;
    void disegnaVettori(const QRectF& r, const DisegnoVettoriale& disegno) override;

private:
    QFont qfont(const FontStampa& f) const;
    QPen penna(const QColor& c, double spessore) const;
    QPointF dispositivo(QPointF mm) const { return mm * k_; }
    QRectF dispositivo(const QRectF& mm) const { return QRectF(mm.topLeft() * k_, mm.size() * k_); }

    QPrinter& stampante_;
    QPainter painter_;
    double k_;  // device units per millimetre
};

// The printer's name as the print dialog shows it: its own name, or the
// name of the PDF file that stands in for it.
QString nome_stampante(const QPrinter& stampante);

}  // namespace soffil
