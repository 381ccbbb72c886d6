/*
 * Prints the landscape chart page. layout_grafico gives the chart the left part of the sheet and a
 * column to its right for the statement, the seal and the footer. stampa_grafico prints the logo
 * and title, then the chart as vectors or else as a picture, then the statement, the seal and the
 * version footer.
 */
#include "Stampa_grafico.h"

#include <algorithm>
#include <cmath>

#include "Logo.h"
#include "Stampa_adatta.h"
#include "Stampa_testi.h"
#include "Superficie.h"

namespace soffil {
namespace {

constexpr double kXSigillo = 135;
constexpr double kYPiede = 175;
constexpr double kStacco = 2;  // clear space between a block and the next

}  // namespace

LayoutGrafico layout_grafico(double W, double H) {
    LayoutGrafico l;
    // Example: W = 277 gives floor(217 / 2) + 55 = 163 mm of chart, and the column starts at xs =
    // 194.
    const double w = std::floor((W - 60) / 2) + 55;
    const double xs = 30 + w + 1;
    l.logo = QRectF(15, 12, 53.12, 4.98);
    l.y_titolo = 30;
    l.grafico = QRectF(30, 35, w, std::max(0.0, H - 50));
    l.sigillo = QRectF(xs, kXSigillo, 25, 35);
    // The statement runs from y 45 to 2 mm above the seal's top, 88 mm tall, and ends 25 mm before
    // the right edge.
    l.dichiarazione = QRectF(xs, 45, std::max(0.0, W - xs - 25), kXSigillo - kStacco - 45);
    l.piede = QPointF(xs, kYPiede);
    return l;
}

void stampa_grafico(Superficie& s, const DatiGrafico& d, const CampiStampa&) {
    s.impostaOrientamento(Orientamento::Orizzontale);
    const double W = s.larghezza(), H = s.altezza();
    const LayoutGrafico l = layout_grafico(W, H);
    s.impostaColore(Qt::black);

    s.immagine(l.logo, logo_pagina(l.logo.size()));

    // The caption as the window shows it: its padding blanks count in the centring.
    s.impostaFont(FontStampa{QStringLiteral("Times New Roman"), 14, true, false, false});
    s.impostaPunti(punti_adatti(s, d.titolo, W));
    stampa_centrato(s, 0, l.y_titolo, W, d.titolo);

    // The picture is used only when the vector drawing reports nothing drawn.
    if (!stampa_grafico_vettoriale(s, l.grafico, d.disegno) && !d.grafico.isNull()) s.immagine(l.grafico, d.grafico);

    // A seal needs both an index of 0 or more and a non-null picture.
    const bool sigillo = d.sigillo >= 0 && !d.immagine_sigillo.isNull();
    if (d.dichiarazione_visibile && !d.dichiarazione.trimmed().isEmpty()) {
        s.impostaFont(FontStampa{QStringLiteral("Arial"), 8, false, false, false});
        // Without a seal the statement may use the room down to the footer.
        QRectF box = l.dichiarazione;
        if (!sigillo) box.setBottom(l.piede.y() - kStacco);
        stampa_blocco(s, box, d.dichiarazione);
    }
    if (sigillo) s.immagine(l.sigillo, d.immagine_sigillo);

    s.impostaFont(FontStampa{QStringLiteral("Times New Roman"), 10, true, false, false});
    const QString piede = riga_versione();
    s.impostaPunti(punti_adatti(s, piede, W - l.piede.x()));
    // The footer stays at 175 mm unless the sheet is too short for it there.
    s.impostaPosizione(l.piede.x(), std::min(l.piede.y(), H - s.altezzaTesto()));
    s.stampaRiga(piede);
}

}  // namespace soffil
