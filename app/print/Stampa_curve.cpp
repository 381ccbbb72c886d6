/*
 * Prints the landscape fan-curves page. layout_curve turns the printable size into places, each a
 * fraction of width or height. stampa_curve then prints in order the logo, the fitted title, the
 * chart in its heavy frame, the speed line, the points table, an optional note and the footer. The
 * vertical position y carries from the table's foot to the note and on to the footer.
 * riga_rossa_curve chooses the red row and nota_certificazione_curve the statement text.
 */
#include "Stampa_curve.h"

#include <algorithm>

#include "Logo.h"
#include "Numeri.h"
#include "Stampa_adatta.h"
#include "Stampa_tabella.h"
#include "Stampa_testi.h"
#include "Superficie.h"
#include "Testi.h"

namespace soffil {

QString nota_certificazione_curve(const Testi& t, double codice, bool uscita_canalizzata) {
    // Per code: the statement for a ducted outlet, then for a free one.
    static constexpr int kTesti[5][2] = {{10, 11}, {12, 13}, {15, 16}, {17, 18}, {19, 20}};
    const int c = codice_certificazione(codice);
    // Codes outside 1..5 give an empty statement.
    if (c < 1 || c > 5) return {};
    // Example: code 3 with a ducted outlet reads kTesti[2][0], text 15; a free outlet reads text
    // 16.
    return t.testi_curve[kTesti[c - 1][uscita_canalizzata ? 0 : 1]];
}

LayoutCurve layout_curve(double W, double H) {
    LayoutCurve l;
    l.logo = QRectF(0.08 * W, 0.05 * H, 0.18 * W, 0.024 * H);
    l.y_titolo = 0.05 * H;
    l.grafico = QRectF(0.08 * W, 0.15 * H, 0.50 * W, 0.66 * H);
    // Height 0: only its left edge, top and width are used.
    l.giri = QRectF(0.63 * W, 0.10 * H, 0.35 * W, 0);
    l.tabella = QPointF(0.63 * W, 0.15 * H);
    l.colonna = 0.05 * W;
    l.pad = 0.0025 * H;
    l.stacco = 0.01 * H;
    return l;
}

int riga_rossa_curve(const CurveVentola& d) {
    // Rows 0 and 1 hold captions and units, so a duty row below 2 is not a point.
    if (d.riga_lavoro < 2 || d.riga_lavoro >= RIGHE_CURVE) return 0;
    const auto& riga = d.tabella[static_cast<std::size_t>(d.riga_lavoro)];
    const bool valori = std::any_of(riga.begin(), riga.end(), [](const QString& c) { return !c.trimmed().isEmpty(); });
    // One is added because the table counts red rows from 1, with 0 meaning none.
    return valori ? d.riga_lavoro + 1 : 0;
}

void stampa_curve(Superficie& s, const CurveVentola& d, const CampiStampa&) {
    s.impostaOrientamento(Orientamento::Orizzontale);
    const double W = s.larghezza(), H = s.altezza();
    const LayoutCurve l = layout_curve(W, H);
    s.impostaColore(Qt::black);

    s.immagine(l.logo, logo_pagina(l.logo.size()));

    // Centred over the page, between the logo and its mirror on the right.
    const QString titolo = d.titolo.trimmed();
    s.impostaFont(FontStampa{QStringLiteral("Times New Roman"), 14, true, false, false});
    // Width W minus twice the logo's right edge keeps the title between the logo and its mirror.
    // With the logo ending at 0.26 W, the title gets 0.48 W.
    s.impostaPunti(punti_adatti(s, titolo, W - 2 * l.logo.right()));
    stampa_centrato(s, 0, l.y_titolo, W, titolo);

    // The chart, drawn again from the window's inputs, inside its frame.
    if (d.con_grafico) {
        const CurveVentola* dati = &d;
        // The lambda captures a pointer to the data rather than copying it.
        stampa_grafico_vettoriale(s, l.grafico, [dati](charts::Canvas& c) {
            charts::disegna_curve(c, dati->punti, dati->riga_grafico, dati->ventola, dati->ingressi);
            return true;
        });
    } else if (!d.grafico.isNull()) {
        s.immagine(l.grafico, d.grafico);
    }
    // The frame is four printer dots wide; the width then goes back to one dot for what follows.
    s.impostaSpessore(4 * Superficie::kMmPerPunto);
    s.rettangolo(l.grafico.left(), l.grafico.top(), l.grafico.right(), l.grafico.bottom());
    s.impostaSpessore(Superficie::kMmPerPunto);

    // Speed line and table in bold Arial.
    s.impostaFont(FontStampa{QStringLiteral("Arial"), 12, true, false, false});
    const QString giri = d.etichetta_giri.trimmed() + QStringLiteral(":  ") + d.giri.trimmed() + QStringLiteral("  ") +
                         d.unita_giri.trimmed();
    s.impostaPunti(punti_adatti(s, giri, l.giri.width()));
    stampa_centrato(s, l.giri.left(), l.giri.top(), l.giri.width(), giri);

    TabellaStampa t;
    t.x0 = l.tabella.x();
    t.y0 = l.tabella.y();
    t.pad = l.pad;
    t.larghezze.assign(COLONNE_CURVE, l.colonna);
    t.allinea.assign(COLONNE_CURVE, 0);
    t.griglia = 1;
    t.riga_rossa = riga_rossa_curve(d);
    // Captions, units and the fan's points: no empty rows after them.
    for (int r = 0; r < fine_punti(d.tabella); ++r) {
        const auto& riga = d.tabella[static_cast<std::size_t>(r)];
        std::vector<QString> celle;
        for (const QString& c : riga) celle.push_back(c.trimmed());
        t.celle.push_back(std::move(celle));
    }
    // The table starts from 8 point before adatta_tabella shrinks it.
    s.impostaPunti(8);
    adatta_tabella(s, t);
    // A caption still too wide for its column wraps within it.
    t.intestazione = true;
    t.a_capo_intestazione.assign(COLONNE_CURVE, false);
    for (std::size_t i = 0; i < COLONNE_CURVE; ++i)
        t.a_capo_intestazione[i] = s.larghezzaTesto(t.celle[0][i]) > l.colonna - margine_cella(t, i);
    double y = stampa_tabella(s, t) + l.stacco;

    // The footer stays on the sheet; the note takes the room above it.
    const QString piede = riga_versione();
    s.impostaFont(FontStampa{QStringLiteral("Times New Roman"), 10, false, false, false});
    // The footer's size is found once and reused after the note has changed the font.
    const double punti_piede = punti_adatti(s, piede, W - l.tabella.x());
    s.impostaPunti(punti_piede);
    const double alto_piede = s.altezzaTesto();
    if (!d.nota.trimmed().isEmpty()) {
        s.impostaFont(FontStampa{QStringLiteral("Arial"), 8, false, false, false});
        // The note gets the room between the table and the footer, less one stacco; none if the
        // table already reaches there.
        const QRectF box(l.tabella.x(), y, l.giri.width(), std::max(0.0, H - alto_piede - l.stacco - y));
        y = stampa_blocco(s, box, d.nota);
        y += l.stacco;
    }
    s.impostaFont(FontStampa{QStringLiteral("Times New Roman"), 10, false, false, false});
    s.impostaPunti(punti_piede);
    // The footer follows the note or table but never goes below the sheet's foot.
    s.impostaPosizione(l.tabella.x(), std::min(y, H - alto_piede));
    s.stampaRiga(piede);
}

}  // namespace soffil
