#include "Stampa_ordine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Stampa_adatta.h"
#include "Stampa_ordine_tabelle.h"
#include "Stampa_testi.h"
#include "Superficie.h"
#include "SuperficieMisura.h"
#include "Testi.h"

namespace soffil {

namespace {

// Blanks removed at both ends (line breaks stay: a caption is one line).
QString senza_blank(const QString& t) {
    qsizetype a = 0, b = t.size();
    while (a < b && t[a] == QLatin1Char(' ')) ++a;
    while (b > a && t[b - 1] == QLatin1Char(' ')) --b;
    return t.mid(a, b - a);
}

// The text without the line break that ends its last line (it prints no letter).
QString senza_riga_finale(QString t) {
    if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    if (t.endsWith(QLatin1Char('\r'))) t.chop(1);
    return t;
}

QString maiuscolo(const QString& t) { return senza_blank(t).toUpper(); }

void font(Superficie& s, double punti, bool grassetto, bool corsivo = false, bool sottolineato = false) {
    s.impostaFont(FontStampa{QStringLiteral("Arial"), punti, grassetto, corsivo, sottolineato});
}

// A square's cross, drawn three printer dots wide.
void croce(Superficie& s, double x, double y) {
    s.impostaSpessore(3 * Superficie::kMmPerPunto);
    s.linea(x, y, x + 4, y + 4);
    s.linea(x, y + 4, x + 4, y);
    s.impostaSpessore(Superficie::kMmPerPunto);
}

// A caption in 8 point bold and a block of lines below it, in one address
// box. The block is 10 point where it fits the box; one too tall (an office
// with telephone, fax, web and mail lines) or with a word too wide (a long
// e-mail address) gets smaller, down to 7 point. There a word still too wide
// is broken between characters, and a block still too tall gets smaller down
// to the pages' floor, where the last line that fits ends in "...": nothing
// runs over the other box or the compiler line.
void indirizzo(Superficie& s, double b, double larghezza, const QString& etichetta, const QString& testo) {
    font(s, 8, true);
    stampa_xy(s, b + 2, 17, senza_blank(etichetta));
    constexpr double kCima = 23, kFondo = 49.5, kLeggibile = 7;
    const double w = larghezza - 4;  // the wrapping width; lines are at most w - 1 wide
    const QString blocco = senza_riga_finale(testo);
    SuperficieMisura misura(s);
    const auto alto = [&](qsizetype righe) { return kCima + static_cast<double>(righe) * misura.altezzaTesto(); };
    double punti = 10;
    bool trovato = false;
    for (; punti >= kLeggibile && !trovato; punti -= 0.5) {
        misura.impostaFont(FontStampa{QStringLiteral("Arial"), punti});
        const QStringList righe = righe_a_capo(misura, w, blocco, ParolaLunga::intera);
        trovato = alto(righe.size()) <= kFondo &&
                  std::all_of(righe.begin(), righe.end(), [&](const QString& r) { return misura.larghezzaTesto(r) <= w - 1; });
    }
    if (trovato) {
        punti += 0.5;
    } else {
        for (punti = kLeggibile; punti > kPuntiMinimi; punti -= 0.5) {
            misura.impostaFont(FontStampa{QStringLiteral("Arial"), punti});
            if (alto(righe_a_capo(misura, w, blocco).size()) <= kFondo) break;
        }
    }
    font(s, punti, false);
    QStringList righe = righe_a_capo(s, w, blocco);
    const double h = s.altezzaTesto();
    const auto entrano = static_cast<qsizetype>(std::max(1.0, std::floor((kFondo - kCima) / h + 1e-9)));
    if (righe.size() > entrano) {
        righe = righe.mid(0, entrano);
        righe.last() = con_puntini(s, righe.last(), w - 1);
    }
    for (qsizetype i = 0; i < righe.size(); ++i) stampa_xy(s, b + 2, kCima + static_cast<double>(i) * h, righe[i]);
}

// "Label:  " and the value in italic after it, in the half of the frame
// from b: smaller where a long name would run into the other half, and at
// the pages' floor cut to end in "..." before it.
void voce(Superficie& s, double b, double larghezza, const QString& etichetta, const QString& valore) {
    const QString testo = senza_blank(etichetta) + QStringLiteral(":  ");
    const QString v = senza_blank(valore);
    const FontStampa prima = s.font();
    // The value is measured in italic, as it prints.
    SuperficieMisura misura(s);
    const auto entra = [&](double punti) {
        misura.impostaFont(FontStampa{prima.nome, punti, prima.grassetto});
        const double w = misura.larghezzaTesto(testo);
        misura.impostaCorsivo(true);
        return w + misura.larghezzaTesto(v) <= larghezza - 3;
    };
    double punti = prima.punti;
    while (punti > kPuntiMinimi && !entra(punti)) punti = std::max(kPuntiMinimi, punti - 0.5);
    s.impostaPunti(punti);
    stampa_xy(s, b + 2, 57, testo);
    const double x = b + 2 + s.larghezzaTesto(testo);
    s.impostaCorsivo(true);
    const double resta = b + larghezza - 1 - x;
    stampa_xy(s, x, 57, s.larghezzaTesto(v) <= resta ? v : con_puntini(s, v, resta));
    s.impostaFont(prima);
}

void continua(Superficie& s, const DatiOrdine& d, const GeometriaOrdine& g, double y) {
    font(s, 9, true, true);
    stampa_centrato(s, 15, y, g.W, d.continua);
}

}  // namespace

void stampa_cornice_ordine(Superficie& s, const DatiOrdine& d, const GeometriaOrdine& g, int numero) {
    s.impostaColore(Qt::black);
    s.rettangolo(15, 5, g.destra(), g.fondo());
    s.rettangolo(15, 5, g.destra(), 15);
    font(s, 14, true);
    QString titolo = maiuscolo(d.titolo);
    if (numero > 0) titolo += QStringLiteral("   -  #") + QString::number(numero);
    stampa_centrato(s, 15, 7, g.W, titolo);
}

void stampa_chiusura_ordine(Superficie& s, const DatiOrdine& d, const GeometriaOrdine& g) {
    const double y = g.y_chiusura;
    const double m = g.mezzo();
    s.impostaColore(Qt::black);
    s.rettangolo(15, y, m, g.fondo());
    s.rettangolo(m, y, g.destra(), g.fondo());

    font(s, 10, true);
    stampa_xy(s, 17, y + 2, maiuscolo(d.titolo_prescrizioni));
    // Top to bottom as the window shows its check boxes.
    constexpr std::array<int, 4> ordine{1, 0, 2, 3};
    s.impostaGrassetto(false);
    for (std::size_t i = 0; i < ordine.size(); ++i) {
        const SceltaOrdine& c = d.prescrizioni[static_cast<std::size_t>(ordine[i])];
        const double yb = y + 11 + 6 * static_cast<double>(i);
        s.rettangolo(17, yb, 21, yb + 4);
        if (c.scelta) croce(s, 17, yb);
        stampa_xy(s, 25, yb, senza_blank(c.didascalia));
    }

    s.impostaGrassetto(true);
    stampa_xy(s, m + 2, y + 2, maiuscolo(d.titolo_allegati));
    for (std::size_t j = 0; j < d.allegati.size(); ++j) {
        const double bx = m + 32 + 10 * static_cast<double>(j);
        stampa_xy(s, bx, y + 6, senza_blank(d.allegati[j].didascalia));
        s.rettangolo(bx, y + 11, bx + 4, y + 15);
        if (d.allegati[j].scelta) croce(s, bx, y + 11);
    }

    // The signature goes in the space below its label.
    font(s, 10, true, false, true);
    stampa_xy(s, m + 2, y + 20, senza_blank(d.firma));
}

void testi_pagina_ordine(DatiOrdine& d, const Testi& t) {
    d.firma = t.testi_stampa[9];
    d.titolo_note = t.testi_stampa[10];
    d.continua = t.testi_stampa[11];
}

void stampa_ordine(Superficie& s, const DatiOrdine& d) {
    s.impostaOrientamento(Orientamento::Verticale);
    const OrdinePreparato o = prepara_ordine(s, d);
    const GeometriaOrdine& g = o.g;

    // Page 1: title, the two address boxes, compiler and date, products heading.
    stampa_cornice_ordine(s, d, g, 0);
    s.rettangolo(15, 15, g.mezzo(), 50);
    s.rettangolo(g.mezzo(), 15, g.destra(), 50);
    indirizzo(s, 15, g.W / 2, d.etichetta_mittente, d.mittente);
    indirizzo(s, g.mezzo(), g.W / 2, d.etichetta_destinatario, d.destinatario);
    font(s, 12, false);
    voce(s, 15, g.W / 2, d.etichetta_compilatore, d.compilatore);
    voce(s, g.mezzo(), g.W / 2, d.etichetta_data, d.data);
    font(s, 12, true, false, true);
    stampa_centrato(s, 15, 67, g.W, maiuscolo(d.titolo_prodotti));

    for (std::size_t n = 0; n < o.piano.pagine.size(); ++n) {
        const PaginaOrdine& pagina = o.piano.pagine[n];
        if (n > 0) {
            if (!s.nuovaPagina()) return;
            stampa_cornice_ordine(s, d, g, pagina.numero);
        }
        for (const BloccoOrdine& b : pagina.blocchi) {
            const bool standard = b.tabella == TabellaProdotti::standard;
            s.linea(15, b.y_titolo, g.destra(), b.y_titolo);
            font(s, 10, true);
            stampa_xy(s, 17, b.y_titolo + 3, maiuscolo(standard ? d.standard.titolo : d.speciali.titolo));
            s.impostaGrassetto(false);
            stampa_tabella(s, parte_tabella(standard ? o.standard : o.speciali, b.prima, b.quante, b.y_tabella()));
        }
        if (n == 0) stampa_chiusura_ordine(s, d, g);
        if (pagina.continua) continua(s, d, g, n == 0 ? g.continua_1() : g.continua_seguenti());
    }
}

}  // namespace soffil
