// The offer request's two product tables as the table printer takes them,
// measured on the printing device, and the page plan made from them.
#pragma once

#include "Stampa_ordine.h"
#include "Stampa_tabella.h"
#include "Superficie.h"

namespace soffil {

// Measures with the fonts of another surface and draws nothing; the other
// surface's font is left as it was.
class SuperficieMisura final : public Superficie {
public:
    explicit SuperficieMisura(Superficie& vera) : vera_(vera) { impostaOrientamento(vera.orientamento()); }
    double larghezza() const override { return vera_.larghezza(); }
    double altezza() const override { return vera_.altezza(); }
    QString nomeStampante() const override { return vera_.nomeStampante(); }

protected:
    double misuraTesto(const FontStampa& f, const QString& testo) const override {
        const FontStampa prima = vera_.font();
        vera_.impostaFont(f);
        const double w = vera_.larghezzaTesto(testo);
        vera_.impostaFont(prima);
        return w;
    }
    double altezzaRiga(const FontStampa& f) const override {
        const FontStampa prima = vera_.font();
        vera_.impostaFont(f);
        const double h = vera_.altezzaTesto();
        vera_.impostaFont(prima);
        return h;
    }
    bool avvia() override { return true; }
    bool paginaSeguente() override { return true; }
    bool chiudi() override { return true; }
    void disegnaTesto(QPointF, const QString&, const FontStampa&, const QColor&) override {}
    void disegnaLinea(QPointF, QPointF, const QColor&, double) override {}
    void disegnaRettangolo(const QRectF&, const QColor&, double) override {}
    void disegnaPieno(const QRectF&, const QColor&) override {}
    void disegnaImmagine(const QRectF&, const QImage&) override {}
    void disegnaVettori(const QRectF&, const DisegnoVettoriale&) override {}

private:
    Superficie& vera_;
};

struct OrdinePreparato {
    GeometriaOrdine g;
    // Each with its title row as celle[0] and every product row after it.
    TabellaStampa standard;
    TabellaStampa speciali;
    MisureOrdine misure;
    PianoOrdine piano;
};

// Builds, measures and plans. A row taller than a whole later page has its
// wrapped cells shortened (ending in "...") until it fits one: the only way
// it can be printed on the sheet.
OrdinePreparato prepara_ordine(Superficie& s, const DatiOrdine& d);

// The table of rows prima .. prima + quante - 1 under the title row, at y.
TabellaStampa parte_tabella(const TabellaStampa& intera, int prima, int quante, double y);

}  // namespace soffil
