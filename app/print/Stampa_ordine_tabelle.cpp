#include "Stampa_ordine_tabelle.h"

#include <algorithm>

#include "Superficie.h"

namespace soffil {

namespace {

QString senza_blank_iniziali(const QString& t) {
    qsizetype a = 0;
    while (a < t.size() && t[a] == QLatin1Char(' ')) ++a;
    return t.mid(a);
}

QString cella(const QStringList& riga, qsizetype i) {
    return i < riga.size() ? senza_blank_iniziali(riga[i]) : QString();
}

// The columns keep their widths where the frame holds them; inside a
// narrower frame (a printer with wide margins) they shrink alike, so that the
// table stays inside the frame.
TabellaStampa forma(double larghezza_cornice, std::vector<double> larghezze, std::vector<int> allinea,
                    std::vector<bool> a_capo) {
    double totale = 0;
    for (double w : larghezze) totale += w;
    if (larghezza_cornice > 0 && totale > larghezza_cornice)
        for (double& w : larghezze) w *= larghezza_cornice / totale;
    TabellaStampa t;
    t.x0 = 15;
    t.pad = 1.5;
    t.larghezze = std::move(larghezze);
    t.allinea = std::move(allinea);
    t.a_capo_intestazione = std::move(a_capo);
    // A code, quantity, date or column title wider than its column is
    // wrapped inside it, as descriptions and notes are.
    t.adatta_centrate.assign(t.allinea.size(), true);
    t.intestazione = true;
    t.griglia = 1;
    return t;
}

TabellaStampa tabella_standard(const DatiOrdine& d, double W) {
    // The description wraps within its column rather than running over the
    // quantity; a description that fits prints as a plain left-aligned text.
    TabellaStampa t = forma(W, {25, 80, 20, 24}, {0, 2, 0, 0}, {false, false, false, false});
    auto riga = [](const QStringList& r) {
        std::vector<QString> c;
        for (qsizetype i = 0; i < 4; ++i) c.push_back(cella(r, i));
        return c;
    };
    t.celle.push_back(riga(d.standard.intestazioni));
    for (const QStringList& r : d.standard.righe) t.celle.push_back(riga(r));
    return t;
}

TabellaStampa tabella_speciali(const DatiOrdine& d, double W) {
    TabellaStampa t = forma(W, {20, 43, 45, 20, 18, 21}, {0, 2, 2, 0, 0, 0}, {false, false, false, true, true, false});
    auto riga = [](const QStringList& r, const QString& nota) {
        return std::vector<QString>{cella(r, 0), cella(r, 1), nota, cella(r, 2), cella(r, 3), cella(r, 4)};
    };
    t.celle.push_back(riga(d.speciali.intestazioni, d.titolo_note));
    for (qsizetype i = 0; i < d.speciali.righe.size(); ++i)
        t.celle.push_back(riga(d.speciali.righe[i], i < d.note.size() ? d.note[i] : QString()));
    return t;
}

// The printed heights of a table's title row and of each product row: a row
// of the table printer is as tall alone as among others.
double altezza_testa(Superficie& misura, const TabellaStampa& t) {
    TabellaStampa sola = t;
    sola.y0 = 0;
    sola.celle.resize(1);
    return stampa_tabella(misura, sola);
}

double altezza_riga(Superficie& misura, const TabellaStampa& t, const std::vector<QString>& riga) {
    TabellaStampa sola = t;
    sola.y0 = 0;
    sola.intestazione = false;
    sola.celle = {riga};
    return stampa_tabella(misura, sola);
}

// Heights of the product rows; a row taller than massimo is shortened first.
std::vector<double> misura_righe(Superficie& misura, TabellaStampa& t, double massimo) {
    std::vector<double> h;
    for (std::size_t r = 1; r < t.celle.size(); ++r) {
        std::vector<QString>& riga = t.celle[r];
        double a = altezza_riga(misura, t, riga);
        while (a > massimo) {
            std::size_t lunga = riga.size();
            for (std::size_t i = 0; i < riga.size() && i < t.allinea.size(); ++i)
                if (t.allinea[i] == 2 && (lunga == riga.size() || riga[i].size() > riga[lunga].size())) lunga = i;
            if (lunga == riga.size() || riga[lunga].size() <= 4) break;
            QString& testo = riga[lunga];
            testo = testo.left(testo.size() * 3 / 4 - 3) + QStringLiteral("...");
            a = altezza_riga(misura, t, riga);
        }
        h.push_back(a);
    }
    return h;
}

}  // namespace

TabellaStampa parte_tabella(const TabellaStampa& intera, int prima, int quante, double y) {
    TabellaStampa t = intera;
    t.y0 = y;
    t.celle.clear();
    if (!intera.celle.empty()) t.celle.push_back(intera.celle[0]);
    for (int i = 0; i < quante; ++i) {
        const std::size_t r = static_cast<std::size_t>(prima + i + 1);
        if (r < intera.celle.size()) t.celle.push_back(intera.celle[r]);
    }
    return t;
}

OrdinePreparato prepara_ordine(Superficie& s, const DatiOrdine& d) {
    OrdinePreparato o;
    SuperficieMisura misura(s);
    misura.impostaFont(FontStampa{QStringLiteral("Arial"), 9, true, true, false});
    o.g = geometria_ordine(s.larghezza(), s.altezza(), misura.altezzaTesto());
    o.standard = tabella_standard(d, o.g.W);
    o.speciali = tabella_speciali(d, o.g.W);

    misura.impostaFont(FontStampa{QStringLiteral("Arial"), 12, true, false, true});
    o.misure.dopo_titolo_prodotti = 67 + misura.altezzaTesto();
    misura.impostaFont(FontStampa{QStringLiteral("Arial"), 10});
    o.misure.testa_standard = altezza_testa(misura, o.standard);
    o.misure.testa_speciali = altezza_testa(misura, o.speciali);
    // What one row may take: a later page's room under the title row.
    const double pagina = o.g.continua_seguenti() - 35;
    o.misure.righe_standard = misura_righe(misura, o.standard, pagina - o.misure.testa_standard);
    o.misure.righe_speciali = misura_righe(misura, o.speciali, pagina - o.misure.testa_speciali);
    o.piano = pianifica_ordine(o.g, o.misure);
    return o;
}

PianoOrdine piano_ordine(Superficie& s, const DatiOrdine& d) { return prepara_ordine(s, d).piano; }

}  // namespace soffil
