#include "Stampa_trasmissione.h"

#include <QLocale>
#include <algorithm>

#include "Logo.h"
#include "Stampa_adatta.h"
#include "Stampa_tabella.h"
#include "Stampa_testi.h"
#include "Superficie.h"
#include "Versione.h"

namespace soffil {
namespace {

constexpr double kSinistra = 15;
constexpr double kDestra = 195;
constexpr double kCimaTesta = 5, kFondoTesta = 33, kFondoTitolo = 45, kFondoCorpo = 202;
constexpr double kXSede = 49, kXNomi = 110, kXValori = 135;
constexpr double kLarghezzaTabella = 82;
constexpr double kPad = 1.5;
constexpr double kMargine = 1;  // a text keeps this far off a box's right rule

FontStampa arial(double punti, bool grassetto) {
    return FontStampa{QStringLiteral("Arial"), punti, grassetto, false, false};
}

// The three-column tables: name, value, unit of rows primo..primo + righe - 1.
struct Tabella3 {
    QString titolo;
    int primo, righe;
    double x, y_titolo, y_tabella;
};

TabellaStampa tabella3(const FoglioTrasmissione& f, const Tabella3& d) {
    TabellaStampa t;
    t.x0 = d.x;
    t.y0 = d.y_tabella;
    t.pad = kPad;
    t.larghezze = {50, 20, 12};
    t.allinea = {-1, 0, 0};
    t.griglia = 1;
    for (int r = 0; r < d.righe; ++r) {
        const auto k = static_cast<std::size_t>(d.primo + r);
        t.celle.push_back({f.nomi[k].trimmed(), f.valori[k].trimmed(), f.unita[k].trimmed()});
    }
    return t;
}

}  // namespace

QString piede_trasmissione(const FoglioTrasmissione& f) {
    const QLocale locale;
    // The texts as the tables hold them: the legal line ends in the blank
    // that parts it from the disclaimer.
    return f.legale + f.avvertenza + QStringLiteral(" - ") + f.versione + QLatin1Char(' ') + versione::numeri() +
           QLatin1Char(' ') + f.stampato + QLatin1Char(' ') + locale.toString(f.momento.date(), QLocale::ShortFormat) +
           QLatin1Char(' ') + f.alle + QLatin1Char(' ') + locale.toString(f.momento.time(), QLocale::ShortFormat);
}

void stampa_trasmissione(Superficie& s, const FoglioTrasmissione& f, const CampiStampa& campi) {
    s.impostaOrientamento(Orientamento::Verticale);
    s.impostaColore(Qt::black);
    // The boxes end at 195 mm, or at the printable area's edge on a narrower sheet.
    const double destra = std::min(kDestra, s.larghezza() - 0.2);

    // Head: logo, office, header-field names, their values.
    for (const auto& [x1, x2] :
         {std::pair{kSinistra, kXSede}, {kXSede, kXNomi}, {kXNomi, kXValori}, {kXValori, destra}})
        s.rettangolo(x1, kCimaTesta, x2, kFondoTesta);
    s.immagine(QRectF(16, 17, 32, 3), logo_pagina(QSizeF(32, 3)));

    const double x_sede = kXSede + 2;
    const double w_sede = kXNomi - kMargine - x_sede;
    // The office's name on one line of its font, or smaller on two; the
    // address below it fills the box down to the band's foot.
    s.impostaFont(arial(11, true));
    const double y_indirizzo =
        std::max(6 + s.altezzaTesto(), stampa_blocco(s, QRectF(x_sede, 6, w_sede, s.altezzaTesto()), f.sede.trimmed()));
    s.impostaFont(arial(8, false));
    stampa_blocco(s, QRectF(x_sede, y_indirizzo, w_sede, kFondoTesta - 0.5 - y_indirizzo), f.indirizzo_sede, 1.1);

    s.impostaFont(arial(10, false));
    const double passo = 1.5 * s.altezzaTesto();
    for (std::size_t i = 0; i < 3; ++i) {
        const double y = 8 + static_cast<double>(i) * passo;
        stampa_in_larghezza(s, kXNomi + 2, y, kXValori - kMargine - (kXNomi + 2), campi.etichette[i].trimmed());
        stampa_in_larghezza(s, kXValori + 2, y, destra - kMargine - (kXValori + 2), campi.dati[i].trimmed());
    }

    // Title band and the body's frame.
    s.impostaFont(arial(14, true));
    s.rettangolo(kSinistra, kFondoTesta, destra, kFondoTitolo);
    s.rettangolo(kSinistra, kFondoTitolo, destra, kFondoCorpo);
    stampa_in_larghezza(s, kSinistra, 37, destra - kSinistra, f.titolo.trimmed(), true);

    // The four tables share one font size, the largest at which all fit.
    const Tabella3 tabelle[] = {
        {f.trasmissione, 0, 12, 20, 47, 57},
        {f.nuovo_pf, 27, 6, 20, 145, 155},
        {f.motore, 12, 8, 105, 47, 57},
        {f.soffilatore, 20, 7, 105, 117, 127},
    };
    TabellaStampa richiesto;
    richiesto.x0 = 105;
    richiesto.y0 = 190;
    richiesto.pad = kPad;
    richiesto.larghezze = {8.5, 15, 15, 8.5, 20, 15};
    richiesto.allinea.assign(6, 0);
    richiesto.griglia = 1;
    richiesto.celle = {{f.simboli[0].trimmed(), f.valori[33].trimmed(), f.unita[33].trimmed(), f.simboli[1].trimmed(),
                        f.valori[34].trimmed(), f.unita[34].trimmed()}};
    double punti = 10;
    s.impostaFont(arial(10, false));
    for (const Tabella3& d : tabelle) {
        adatta_tabella(s, tabella3(f, d));
        punti = std::min(punti, s.font().punti);
        s.impostaPunti(10);
    }
    adatta_tabella(s, richiesto);
    punti = std::min(punti, s.font().punti);

    for (const Tabella3& d : tabelle) {
        s.impostaFont(arial(12, true));
        stampa_in_larghezza(s, d.x, d.y_titolo, kLarghezzaTabella, d.titolo.trimmed(), true);
        s.impostaFont(arial(punti, false));
        stampa_tabella(s, tabella3(f, d));
    }
    s.impostaFont(arial(12, true));
    stampa_in_larghezza(s, 105, 180, kLarghezzaTabella, f.nomi[33].trimmed(), true);
    s.impostaFont(arial(punti, false));
    stampa_tabella(s, richiesto);

    s.impostaFont(arial(6, false));
    stampa_a_capo(s, 17, 204, std::min(176.0, s.larghezza() - 17), piede_trasmissione(f));
}

}  // namespace soffil
