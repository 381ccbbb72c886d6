/*
 * Measures with another surface by lending it the requested font for one call and then giving back
 * its own, so that surface's state looks untouched. The free helpers use those measures to fit
 * text into a width.
 */
#include "SuperficieMisura.h"

namespace soffil {

SuperficieMisura::SuperficieMisura(Superficie& fonte) : fonte_(fonte) {
    impostaOrientamento(fonte.orientamento());
    impostaFont(fonte.font());
}

double SuperficieMisura::misuraTesto(const FontStampa& f, const QString& testo) const {
    const FontStampa prima = fonte_.font();
    // fonte_ is a reference, so this const method may change it; its font is restored before
    // returning.
    fonte_.impostaFont(f);
    const double w = fonte_.larghezzaTesto(testo);
    fonte_.impostaFont(prima);
    return w;
}

double SuperficieMisura::altezzaRiga(const FontStampa& f) const {
    const FontStampa prima = fonte_.font();
    fonte_.impostaFont(f);
    const double h = fonte_.altezzaTesto();
    fonte_.impostaFont(prima);
    return h;
}

QString con_puntini(Superficie& s, QString riga, double w) {
    const QString puntini = QStringLiteral("...");
    // Cuts one code unit at a time until text plus "..." fits; when nothing fits, "..." alone is
    // returned.
    while (!riga.isEmpty() && s.larghezzaTesto(riga + puntini) > w) {
        riga.chop(1);
        // A character of two code units goes whole.
        if (!riga.isEmpty() && riga.back().isHighSurrogate()) riga.chop(1);
    }
    return riga + puntini;
}

QStringList righe_a_capo(Superficie& s, double w, const QString& testo, ParolaLunga lunga) {
    // Runs the real wrapping code on a measuring copy, so the lines match the print.
    SuperficieMisura m(s);
    stampa_a_capo(m, 0, 0, w, testo, lunga);
    return m.testi;
}

}  // namespace soffil
