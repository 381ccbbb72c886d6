// The offer request's page plan: which product rows go on which page.
#include <algorithm>
#include <cmath>

#include "Stampa_ordine.h"
#include "Stampa_ordine_tabelle.h"

namespace soffil {

GeometriaOrdine geometria_ordine(double larghezza, double altezza, double altezza_continua) {
    GeometriaOrdine g;
    g.W = std::floor(larghezza) - 30;
    g.H = std::floor(altezza) - 10;
    g.y_continua = std::min(g.H + 2, g.fondo() - altezza_continua - 0.5);
    // The closing block's contents are 33 mm tall; on a sheet shorter than
    // the page was drawn for it rises, keeping 2 mm above the frame's foot.
    g.y_chiusura = std::min(245.0, g.fondo() - 35);
    return g;
}

std::vector<int> PianoOrdine::righe(TabellaProdotti t) const {
    std::vector<int> r;
    for (const PaginaOrdine& p : pagine) {
        int n = 0;
        for (const BloccoOrdine& b : p.blocchi)
            if (b.tabella == t) n += b.quante;
        r.push_back(n);
    }
    return r;
}

namespace {

// A table may end this far into the continue line's box: the blank above
// its letters (a 9 point line's ascent passes its tallest letters by more).
constexpr double kTolleranza = 0.5;

// The maker's row budget.
constexpr int kRighePagina1 = 21;      // standard rows on page 1 once they pass 145 mm
constexpr int kRighePagina = 33;       // rows on a later page
constexpr int kAltezzaNominale = 7;    // mm a row
constexpr int kBudgetPagina1 = 146;    // mm of rows on page 1
constexpr int kMarginiSpeciali = 27;   // the special table's heading and title row
constexpr int kMinimoSpeciali = 34;    // room below which the special table does not start

struct Posati {
    int righe = 0;
    double fondo = 0;
};

// How many rows from prima, at most massimo, fit with their title row under
// a heading at y_titolo without passing limite. Where nothing fits and
// almeno_una is set (an empty later page), one row is taken all the same:
// the rows were made to fit such a page.
Posati posa(const std::vector<double>& altezze, double testa, int prima, int massimo, double y_titolo,
            double limite, bool almeno_una) {
    Posati p;
    p.fondo = y_titolo + 10 + testa;
    const int n = static_cast<int>(altezze.size());
    while (p.righe < massimo && prima + p.righe < n &&
           p.fondo + altezze[static_cast<std::size_t>(prima + p.righe)] <= limite + kTolleranza) {
        p.fondo += altezze[static_cast<std::size_t>(prima + p.righe)];
        ++p.righe;
    }
    if (p.righe == 0 && almeno_una && massimo > 0 && prima < n) {
        p.fondo += altezze[static_cast<std::size_t>(prima)];
        p.righe = 1;
    }
    return p;
}

}  // namespace

PianoOrdine pianifica_ordine(const GeometriaOrdine& g, const MisureOrdine& m) {
    PianoOrdine piano;
    piano.pagine.emplace_back();
    const int ns = static_cast<int>(m.righe_standard.size());
    const int nx = static_cast<int>(m.righe_speciali.size());

    auto pagina_seguente = [&]() -> PaginaOrdine& {
        piano.pagine.back().continua = true;
        PaginaOrdine p;
        p.numero = static_cast<int>(piano.pagine.size());
        piano.pagine.push_back(p);
        return piano.pagine.back();
    };
    auto aggiungi = [](PaginaOrdine& p, TabellaProdotti t, int prima, const Posati& posati, double y_titolo) {
        p.blocchi.push_back(BloccoOrdine{t, prima, posati.righe, y_titolo, posati.fondo});
    };

    // The print position after the last table printed.
    double posizione = m.dopo_titolo_prodotti;

    // Standard table: page 1, then its own pages.
    int posate = 0;
    if (ns > 0) {
        const int massimo = kAltezzaNominale * ns <= 145 ? ns : kRighePagina1;
        const Posati p = posa(m.righe_standard, m.testa_standard, 0, massimo, 75, g.continua_1(), false);
        if (p.righe > 0) {
            aggiungi(piano.pagine[0], TabellaProdotti::standard, 0, p, 75);
            posizione = p.fondo;
        }
        posate = p.righe;
    }
    while (posate < ns) {
        PaginaOrdine& pagina = pagina_seguente();
        const Posati p =
            posa(m.righe_standard, m.testa_standard, posate, kRighePagina, 25, g.continua_seguenti(), true);
        aggiungi(pagina, TabellaProdotti::standard, posate, p, 25);
        posate += p.righe;
        posizione = p.fondo;
        ++piano.pagine_standard;
    }
    if (nx == 0) return piano;

    // Special table: below the standard table on the page where that ends,
    // then on its own pages.
    const bool pagina1 = piano.pagine.size() == 1;
    int massimo = 0;
    if (pagina1) {
        const int hs = kAltezzaNominale * ns;
        const int hx = kAltezzaNominale * nx;
        if (hs + hx + kMarginiSpeciali <= kBudgetPagina1)
            massimo = nx;
        else if (kBudgetPagina1 - (hs + kAltezzaNominale) >= kMinimoSpeciali)
            massimo = (kBudgetPagina1 - hs - kMarginiSpeciali) / kAltezzaNominale;
    } else {
        const double spazio = g.fondo() - posizione;
        if (kAltezzaNominale * nx + kMinimoSpeciali <= spazio)
            massimo = nx;
        else if (spazio >= kMinimoSpeciali)
            massimo = static_cast<int>(std::floor((spazio - kMarginiSpeciali) / kAltezzaNominale));
    }
    posate = 0;
    if (massimo > 0) {
        const double y0 = posizione + 5;
        const double limite = pagina1 ? g.continua_1() : g.continua_seguenti();
        const Posati p = posa(m.righe_speciali, m.testa_speciali, 0, massimo, y0, limite, false);
        if (p.righe > 0) aggiungi(piano.pagine.back(), TabellaProdotti::speciali, 0, p, y0);
        posate = p.righe;
    }
    while (posate < nx) {
        PaginaOrdine& pagina = pagina_seguente();
        const Posati p =
            posa(m.righe_speciali, m.testa_speciali, posate, kRighePagina, 25, g.continua_seguenti(), true);
        aggiungi(pagina, TabellaProdotti::speciali, posate, p, 25);
        posate += p.righe;
    }
    return piano;
}

}  // namespace soffil
