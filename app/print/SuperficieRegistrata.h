// A page surface for exact tests: fixed metrics and a list of every drawn
// operation. A character is 0.2 mm wide per point of font size and a line
// 0.4 mm high per point (10 pt: 2 mm by 4 mm), whatever the font name.
#pragma once

#include <QPicture>
#include <vector>

#include "Superficie.h"

namespace soffil {

struct OpStampa {
    enum class Tipo { Testo, Linea, Rettangolo, Pieno, Immagine, Vettori, NuovaPagina };
    Tipo tipo = Tipo::Testo;
    int pagina = 1;
    QPointF da, a;   // Testo: top-left corner in da; Linea: its ends
    QRectF area;     // Rettangolo, Pieno, Immagine, Vettori; Testo: its box in the fixed metrics
    QString testo;
    FontStampa font;
    QColor colore;
    double spessore = 0;
    QPicture disegno;  // Vettori: what the drawing painted, in millimetres
};

class SuperficieRegistrata : public Superficie {
public:
    // Printable area of the portrait sheet; landscape swaps the two.
    explicit SuperficieRegistrata(double larghezza = 200.0, double altezza = 287.0)
        : larghezza_(larghezza), altezza_(altezza) {}

    static double larghezzaCarattere(const FontStampa& f) { return f.punti * 0.2; }
    static double altezzaRigaFissa(const FontStampa& f) { return f.punti * 0.4; }

    QString nomeStampante() const override { return QStringLiteral("Recording"); }

    // Failures to play: the start, the n-th new page (1 the first), the end.
    bool falliscaAvvio = false;
    int falliscaPagina = 0;
    bool falliscaFine = false;

    std::vector<OpStampa> operazioni;
    int pagine() const { return pagine_; }
    bool avviata() const { return avviata_; }
    bool chiusa() const { return chiusa_; }
    std::vector<Orientamento> orientamenti;  // of each page
    // The texts in drawing order; and only those of one page.
    std::vector<OpStampa> testi(int pagina = 0) const;

protected:
    double larghezzaArea() const override;
    double altezzaArea() const override;
    double misuraTesto(const FontStampa& f, const QString& testo) const override;
    double altezzaRiga(const FontStampa& f) const override { return altezzaRigaFissa(f); }
    bool avvia() override;
    bool paginaSeguente() override;
    bool chiudi() override;
    void disegnaTesto(QPointF inAlto, const QString& testo, const FontStampa& f, const QColor& c) override;
    void disegnaLinea(QPointF da, QPointF a, const QColor& c, double spessore) override;
    void disegnaRettangolo(const QRectF& r, const QColor& c, double spessore) override;
    void disegnaPieno(const QRectF& r, const QColor& c) override;
    void disegnaImmagine(const QRectF& r, const QImage& figura) override;
    void disegnaVettori(const QRectF& r, const DisegnoVettoriale& disegno) override;

private:
    OpStampa nuova(OpStampa::Tipo tipo) const;

    double larghezza_, altezza_;
    int pagine_ = 0;
    bool avviata_ = false;
    bool chiusa_ = false;
};

}  // namespace soffil
