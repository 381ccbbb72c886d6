#include "Stampa_disegno.h"

#include <algorithm>
#include <cmath>

#include "EmfPlayer.h"
#include "Logo.h"
#include "Stampa_adatta.h"
#include "Stampa_tabella.h"
#include "Stampa_testi.h"
#include "Superficie.h"

namespace soffil {
namespace {

constexpr double kXTabella = 15;
constexpr double kYTabella = 175;
constexpr double kSopraTabella = 5;  // the unit line stands this far above the table
constexpr double kColonna = 10;
constexpr double kPad = 2.5;
constexpr double kStacco = 2;  // clear space between the drawing and the unit line

}  // namespace

QSizeF dimensione_disegno_stampa(const DisegnoVentola& d) {
    if (!d.disegno) return {};
    const QSizeF mm = charts::dimensione_emf_mm(*d.disegno);
    if (!(mm.width() > 0) || !(mm.height() > 0) || !std::isfinite(mm.width()) || !std::isfinite(mm.height())) return {};
    return mm;
}

QRectF area_disegno(double W, double H, QSizeF dimensione, double y_unita) {
    if (dimensione.isEmpty()) return {};
    const double r = dimensione.width() / dimensione.height();
    if (!std::isfinite(r) || r <= 0) return {};
    double h = H - 60;
    double w = h * r;
    if (W - 60 < w) {
        w = W - 60;
        h = w / r;
    }
    // A tall drawing stops above the unit line, keeping its proportions.
    const double h_max = y_unita - kStacco - 40;
    if (h > h_max) {
        h = h_max;
        w = h * r;
    }
    if (!(w > 0) || !(h > 0)) return {};
    return QRectF(30, 40, w, h);
}

void stampa_disegno(Superficie& s, const DisegnoVentola& d, const CampiStampa&) {
    s.impostaOrientamento(Orientamento::Orizzontale);
    const double W = s.larghezza(), H = s.altezza();
    s.impostaColore(Qt::black);

    const QRectF logo(15, 12, 53.12, 4.98);
    s.immagine(logo, logo_pagina(logo.size()));

    s.impostaFont(FontStampa{QStringLiteral("Times New Roman"), 14, true, false, false});
    s.impostaPunti(punti_adatti(s, d.titolo, W));
    stampa_centrato(s, 0, 20, W, d.titolo);

    // The table: letters over values, one 10 mm column each. A value wider
    // than its column widens it while the page has room, taking it from the
    // narrower columns when it must; else the table's font gets smaller.
    TabellaStampa t;
    t.x0 = kXTabella;
    t.pad = kPad;
    t.griglia = 1;
    t.celle.assign(2, std::vector<QString>(N_QUOTE));
    for (std::size_t i = 0; i < N_QUOTE; ++i) {
        t.celle[0][i] = d.lettere[i].trimmed();
        t.celle[1][i] = d.valori[i].trimmed();
    }
    t.allinea.assign(N_QUOTE, 0);
    s.impostaFont(FontStampa{QStringLiteral("Times New Roman"), 9, true, false, false});
    const double spazio = std::max(0.0, W - 2 * kXTabella);
    const double colonna = std::min(kColonna, spazio / N_QUOTE);
    t.larghezze.assign(N_QUOTE, colonna);
    std::vector<double> serve(N_QUOTE), larghe(N_QUOTE);
    double somma_serve = 0, somma_larghe = 0;
    for (std::size_t i = 0; i < N_QUOTE; ++i) {
        serve[i] = std::max(s.larghezzaTesto(t.celle[0][i]), s.larghezzaTesto(t.celle[1][i])) + 2 * margine_cella(t, i);
        larghe[i] = std::max(colonna, serve[i]);
        somma_serve += serve[i];
        somma_larghe += larghe[i];
    }
    if (somma_larghe <= spazio) {
        t.larghezze = larghe;
    } else if (somma_serve <= spazio) {
        const double resto = (spazio - somma_serve) / N_QUOTE;
        for (std::size_t i = 0; i < N_QUOTE; ++i) t.larghezze[i] = serve[i] + resto;
    }
    adatta_tabella(s, t);

    // The table keeps its place unless the sheet is too short for it; the
    // unit line follows it.
    const double alto_tabella = 2 * (s.altezzaTesto() + 2 * kPad);
    t.y0 = std::max(0.0, std::min(kYTabella, H - alto_tabella));
    const double y_unita = t.y0 - kSopraTabella;

    const QRectF area = area_disegno(W, H, dimensione_disegno_stampa(d), y_unita);
    if (!area.isEmpty()) {
        const auto disegno = d.disegno;
        s.vettori(area, [disegno](QPainter& p, const QRectF& dove, double pixel) {
            charts::disegna_emf(p, *disegno, dove, {pixel});
        });
    }

    stampa_tabella(s, t);
    const double punti_tabella = s.font().punti;
    s.impostaPunti(std::min(punti_tabella, punti_adatti(s, d.riga_unita, W - kXTabella)));
    s.impostaPosizione(kXTabella, y_unita);
    s.stampaRiga(d.riga_unita);
}

}  // namespace soffil
