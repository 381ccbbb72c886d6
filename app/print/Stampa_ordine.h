// The printed offer request: a portrait document of one or more pages. Page 1
// carries the title, the sender and receiver blocks, compiler and date, the
// products heading, as much of the product tables as fits and the closing
// block (prescriptions, annexes, signature); further pages carry the frame,
// the numbered title and the rest of the tables, each under its heading.
//
// Rows are planned with the maker's row budget (at most 21 standard rows on
// page 1, 33 rows a later page, the special table's allowances) as an upper
// bound, and each row is measured on the printing device before it is placed:
// a row that would reach the continue line above the closing block on page 1,
// or the continue line above the frame's foot on a later page, goes to the
// next page (the blank top of the continue line's letters, 0.5 mm, may be
// reached). No row is lost and none prints over the closing block or off the
// sheet. On a sheet shorter than the page was drawn for (US Letter) the
// closing block rises so that it ends inside the frame.
#pragma once

#include <vector>

#include "DatiOrdine.h"

namespace soffil {

class Superficie;
struct Testi;

// The page geometry, taken once from the printable area: the frame runs from
// (15, 5) to (15 + W, 5 + H); the closing block from y_chiusura to 5 + H.
struct GeometriaOrdine {
    double W = 0;
    double H = 0;
    double y_chiusura = 245;
    // The continue line of a later page: 3 mm above the frame's foot, or
    // higher where its letters would reach the frame.
    double y_continua = 0;

    double fondo() const { return 5 + H; }
    double destra() const { return 15 + W; }
    double mezzo() const { return 15 + W / 2; }
    // Where the continue line stands on page 1 and on a later page; the
    // rows of a page end above it.
    double continua_1() const { return y_chiusura - 5; }
    double continua_seguenti() const { return y_continua; }
};
// altezza_continua: the line height of the continue line (0: not known).
GeometriaOrdine geometria_ordine(double larghezza, double altezza, double altezza_continua = 0);

enum class TabellaProdotti { standard, speciali };

// One table's part on one page: rows prima .. prima + quante - 1 (0-based,
// product rows only) under the heading whose rule is at y_titolo; the table
// (title row first) starts at y_titolo + 10 and ends at fondo.
struct BloccoOrdine {
    TabellaProdotti tabella = TabellaProdotti::standard;
    int prima = 0;
    int quante = 0;
    double y_titolo = 0;
    double fondo = 0;
    double y_tabella() const { return y_titolo + 10; }
};

struct PaginaOrdine {
    int numero = 0;  // 0 for page 1, which carries no number; then 1, 2, ...
    std::vector<BloccoOrdine> blocchi;
    bool continua = false;  // the document goes on: the continue line closes this page
};

// What the planner needs to know of the printed heights (mm).
struct MisureOrdine {
    double dopo_titolo_prodotti = 0;  // the print position after the products heading
    double testa_standard = 7;        // the title rows
    double testa_speciali = 7;
    std::vector<double> righe_standard;  // one height per product row
    std::vector<double> righe_speciali;
};

struct PianoOrdine {
    std::vector<PaginaOrdine> pagine;  // pagine[0] is page 1; the closing block is on it
    int pagine_standard = 0;           // continuation pages of the standard table
    // Rows of a table on each page, in page order (for tests and messages).
    std::vector<int> righe(TabellaProdotti t) const;
};

// The pages of the two product tables, from the row budget and the measured heights.
PianoOrdine pianifica_ordine(const GeometriaOrdine& g, const MisureOrdine& m);

// Measures the rows of d on the surface's device (the surface draws nothing
// and keeps its state) and plans the pages.
PianoOrdine piano_ordine(Superficie& s, const DatiOrdine& d);

// The page's own texts in the language of t: signature, the notes column's
// title and the continue line.
void testi_pagina_ordine(DatiOrdine& d, const Testi& t);

// The whole document: sets portrait, prints every page; the caller ends the document.
void stampa_ordine(Superficie& s, const DatiOrdine& d);

// Parts of the page, for the tests of each.
void stampa_cornice_ordine(Superficie& s, const DatiOrdine& d, const GeometriaOrdine& g, int numero);
void stampa_chiusura_ordine(Superficie& s, const DatiOrdine& d, const GeometriaOrdine& g);

}  // namespace soffil
