/*
 * Keeps the order list in Stato. Rows 1 to n_selezionati of lista_selezionati hold the quantity
 * (column 0), the fan's cell (1) and a mark (2). Each row has its accessory choices in
 * accessori_disponibili and its chosen accessories in lista_accessori, whose item (i, 0, 0) holds
 * their count as text. Adding appends at the end, removing shifts the later rows up, and
 * prodotti_ordine reads the rows into standard and special order lines, with quantities read
 * through leggi_quantita and the locale's separator.
 */
#include "ListaSelezionati.h"

#include <algorithm>
#include <cmath>

#include "Global.h"
#include "Numeri.h"

namespace soffil {
namespace {

// Which product a row is: notes are kept by it.
QString chiave_ventola(const QString& cella) { return QStringLiteral("F|") + cella; }
// The fan's cell is part of the key, so the same accessory under two fans gets two keys.
QString chiave_accessorio(const QString& cella_ventola, const QString& cella) {
    return chiave_ventola(cella_ventola) + QStringLiteral("|A|") + cella;
}

// The row must lie within both the current count and the arrays' capacity.
bool in_lista(const Stato& s, int i) { return i >= 1 && i <= s.n_selezionati && i <= MAX_SELEZIONATI; }

}  // namespace

std::optional<double> leggi_quantita(const QString& testo, std::int16_t separatore_decimale) {
    return leggi_decimale(testo, separatore_decimale, true);
}

FormaNumero forma_quantita(std::int16_t separatore_decimale) {
    FormaNumero forma;
    forma.separatore_decimale = separatore_decimale;
    forma.lunghezza = CARATTERI_QUANTITA;
    forma.massimo = QUANTITA_MASSIMA;
    return forma;
}

// An unreadable text becomes "0"; a readable one is kept trimmed.
QString quantita_confermata(const QString& testo, std::int16_t separatore_decimale) {
    const QString t = testo.trimmed();
    return leggi_quantita(t, separatore_decimale) ? t : QStringLiteral("0");
}

QString testo_quantita(double quantita, std::int16_t separatore_decimale) {
    return testo_numero_pieno(quantita, separatore_decimale);
}

// "3.0", "abc" and any count of 0 or below give 0.
int leggi_conteggio(const QString& testo) {
    bool ok = false;
    const int n = testo.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

QString descrizione_accessorio(const QString& cella) { return designazione(cella); }

// A cell is "text,code,number" (cella_accessorio): "Foot,F12,2" gives "F12". Without a second
// comma, everything after the first is the code.
QString codice_accessorio(const QString& cella) {
    const qsizetype p1 = cella.indexOf(QLatin1Char(','));
    if (p1 < 0) return {};
    const qsizetype p2 = cella.indexOf(QLatin1Char(','), p1 + 1);
    return p2 < 0 ? cella.mid(p1 + 1) : cella.mid(p1 + 1, p2 - p1 - 1);
}

// "Foot,F12,2" gives "2"; a cell without a second comma has no number.
QString numero_accessorio(const QString& cella) {
    const qsizetype p1 = cella.indexOf(QLatin1Char(','));
    if (p1 < 0) return {};
    const qsizetype p2 = cella.indexOf(QLatin1Char(','), p1 + 1);
    return p2 < 0 ? QString() : cella.mid(p2 + 1);
}

QString cella_accessorio(const Accessorio& a) {
    return a.testo + QLatin1Char(',') + a.codice + QLatin1Char(',') + a.numero;
}

EsitoLista aggiungi_ventola(Stato& s, const QString& cella, const QList<Accessorio>& disponibili) {
    // Only a fan's cell holds the comma before its code; a range or series
    // name is no product.
    if (!cella.contains(QLatin1Char(',')) || designazione(cella).trimmed().isEmpty()) return EsitoLista::non_valido;
    // Every slot is scanned, the cleared ones past n_selezionati too: they are empty, so they
    // never match a cell that holds a comma. A duplicate is reported before a full list.
    for (int i = 1; i <= MAX_SELEZIONATI; ++i)
        if (s.lista_selezionati(i, 1) == cella) return EsitoLista::doppione;
    if (s.n_selezionati >= MAX_SELEZIONATI) return EsitoLista::piena;

    // A new fan starts with quantity "1" and no mark.
    const int n = ++s.n_selezionati;
    s.lista_selezionati(n, 0) = QStringLiteral("1");
    s.lista_selezionati(n, 1) = cella;
    s.lista_selezionati(n, 2).clear();
    QStringList& celle = s.accessori_disponibili[static_cast<std::size_t>(n)];
    celle.clear();
    for (const Accessorio& a : disponibili) {
        // A fan missing from its accessory archive comes with one blank item.
        if (a.testo.trimmed().isEmpty() && a.codice.trimmed().isEmpty() && a.numero.trimmed().isEmpty()) continue;
        celle.append(cella_accessorio(a));
    }
    // The accessory table of the row, count slot included, is cleared before the count is set to
    // "0", so nothing is kept from a fan that once lay in this row.
    for (int j = 0; j <= MAX_ACCESSORI; ++j)
        for (int k = 0; k <= 2; ++k) s.lista_accessori(n, j, k).clear();
    s.lista_accessori(n, 0, 0) = QStringLiteral("0");
    return EsitoLista::fatto;
}

// k counts from 1 into the row's choices. The quantity is the accessory's per-fan number times the
// fan's quantity: "Foot,F12,2" under a fan of quantity 3 gives 6, and an unreadable number gives
// 0.
EsitoLista aggiungi_accessorio(Stato& s, int i, int k, double quantita_ventola, int* posizione) {
    if (!in_lista(s, i)) return EsitoLista::non_valido;
    const QStringList& celle = s.accessori_disponibili[static_cast<std::size_t>(i)];
    if (k < 1 || k > celle.size()) return EsitoLista::non_valido;
    const QString& q = celle[k - 1];
    const int conteggio = numero_accessori(s, i);
    for (int j = 1; j <= MAX_ACCESSORI; ++j)
        if (s.lista_accessori(i, j, 0) == q) return EsitoLista::doppione;
    if (conteggio >= MAX_ACCESSORI) return EsitoLista::piena;

    const int m = conteggio + 1;
    s.n_accessori_nuovi = static_cast<std::int16_t>(m);
    const double per_ventola = leggi_quantita(numero_accessorio(q), s.separatore_decimale).value_or(0);
    s.lista_accessori(i, m, 0) = q;
    s.lista_accessori(i, m, 1) = testo_quantita(per_ventola * quantita_ventola, s.separatore_decimale);
    s.lista_accessori(i, m, 2).clear();
    s.lista_accessori(i, 0, 0) = QString::number(m);
    if (posizione) *posizione = m;
    return EsitoLista::fatto;
}

// Rows r+1 to n move up one, each with its columns, choices and accessories, then the old last row
// is cleared. For n = 3 and r = 1, rows 2 and 3 become 1 and 2, row 3 is emptied and n becomes 2.
void togli_ventola(Stato& s, int r) {
    if (!in_lista(s, r)) return;
    const int n = s.n_selezionati;
    for (int i = r; i < n; ++i) {
        for (int k = 0; k <= 2; ++k) s.lista_selezionati(i, k) = s.lista_selezionati(i + 1, k);
        s.accessori_disponibili[static_cast<std::size_t>(i)] = s.accessori_disponibili[static_cast<std::size_t>(i + 1)];
        for (int j = 0; j <= MAX_ACCESSORI; ++j)
            for (int k = 0; k <= 2; ++k) s.lista_accessori(i, j, k) = s.lista_accessori(i + 1, j, k);
    }
    for (int k = 0; k <= 2; ++k) s.lista_selezionati(n, k).clear();
    s.accessori_disponibili[static_cast<std::size_t>(n)].clear();
    for (int j = 0; j <= MAX_ACCESSORI; ++j)
        for (int k = 0; k <= 2; ++k) s.lista_accessori(n, j, k).clear();
    --s.n_selezionati;
}

// Same shift within one row's accessories; the count text drops by one.
void togli_accessorio(Stato& s, int i, int r) {
    if (!in_lista(s, i)) return;
    const int conteggio = numero_accessori(s, i);
    if (r < 1 || r > conteggio) return;
    for (int j = r; j < conteggio; ++j)
        for (int k = 0; k <= 2; ++k) s.lista_accessori(i, j, k) = s.lista_accessori(i, j + 1, k);
    for (int k = 0; k <= 2; ++k) s.lista_accessori(i, conteggio, k).clear();
    s.lista_accessori(i, 0, 0) = QString::number(conteggio - 1);
}

int numero_accessori(const Stato& s, int i) {
    if (i < 1 || i > MAX_SELEZIONATI) return 0;
    // An unreadable count gives 0, and a larger one is capped at MAX_ACCESSORI.
    return std::min(leggi_conteggio(s.lista_accessori(i, 0, 0)), MAX_ACCESSORI);
}

ProdottiOrdine prodotti_ordine(const Stato& s) {
    ProdottiOrdine p;
    // Only a line whose quantity reads above 0 is added. A fan that is skipped still has its
    // accessories checked one by one.
    auto aggiungi = [&p, &s](const QString& quantita, const QString& marca, RigaProdotto riga) {
        // Any quantity above 0 is ordered, a half piece too.
        if (leggi_quantita(quantita, s.separatore_decimale).value_or(0) <= 0) return;
        riga.quantita = quantita;
        (marca.trimmed() == QLatin1String("S") ? p.speciali : p.standard).append(std::move(riga));
    };
    // The clamp keeps a count out of range from indexing past the arrays.
    const int n = std::clamp<int>(s.n_selezionati, 0, MAX_SELEZIONATI);
    for (int i = 1; i <= n; ++i) {
        const QString& cella = s.lista_selezionati(i, 1);
        aggiungi(s.lista_selezionati(i, 0), s.lista_selezionati(i, 2),
                 {codice_prodotto(cella), designazione(cella), {}, chiave_ventola(cella)});
        for (int j = 1; j <= numero_accessori(s, i); ++j) {
            const QString& a = s.lista_accessori(i, j, 0);
            aggiungi(s.lista_accessori(i, j, 1), s.lista_accessori(i, j, 2),
                     {codice_accessorio(a), descrizione_accessorio(a), {}, chiave_accessorio(cella, a)});
        }
    }
    return p;
}

}  // namespace soffil
