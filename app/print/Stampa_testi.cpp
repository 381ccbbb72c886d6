#include "Stampa_testi.h"

#include <QStringList>
#include <algorithm>

#include "Superficie.h"

namespace soffil {

namespace {

QString senza_blank(const QString& t) {
    qsizetype a = 0, b = t.size();
    while (a < b && t[a] == QLatin1Char(' ')) ++a;
    while (b > a && t[b - 1] == QLatin1Char(' ')) --b;
    return t.mid(a, b - a);
}

// Paragraphs at CR LF, lone CR and lone LF.
QStringList paragrafi(const QString& testo) {
    QStringList r;
    QString corrente;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            r.append(corrente);
            corrente.clear();
            if (c == QLatin1Char('\r') && i + 1 < testo.size() && testo[i + 1] == QLatin1Char('\n')) ++i;
        } else {
            corrente.append(c);
        }
    }
    r.append(corrente);
    return r;
}

// Where a word wider than the column is broken: after the last hyphen or
// slash of the part that fits (a code "DW0710-" "001"), else after as many
// characters as fit, at least one; never inside a surrogate pair.
qsizetype taglio_parola(QStringView p, qsizetype entrano) {
    qsizetype n = std::max<qsizetype>(1, entrano);
    for (qsizetype i = n - 1; i > 0; --i)
        if (p[i] == QLatin1Char('-') || p[i] == QLatin1Char('/')) {
            if (i + 1 < n) n = i + 1;
            break;
        }
    if (n < p.size() && p[n - 1].isHighSurrogate() && p[n].isLowSurrogate()) n = n > 1 ? n - 1 : n + 1;
    return n;
}

}  // namespace

void stampa_xy(Superficie& s, double x, double y, const QString& testo) {
    s.impostaPosizione(x, y);
    s.stampaRiga(testo);
}

void stampa_destra(Superficie& s, double x, double y, double w, const QString& testo) {
    double d = w - s.larghezzaTesto(senza_blank(testo));
    if (d < 0) d = 0;
    s.impostaPosizione(x + d, y);
    s.stampaRiga(testo);
}

void stampa_centrato(Superficie& s, double x, double y, double w, const QString& testo) {
    double d = (w - s.larghezzaTesto(testo)) / 2;
    if (d < 0) d = 0;
    s.impostaPosizione(x + d, y);
    s.stampaRiga(testo);
}

qsizetype caratteri_che_entrano(const Superficie& s, QStringView testo, double larghezza) {
    if (testo.isEmpty() || larghezza < 0) return 0;
    const auto entra = [&](qsizetype n) { return s.larghezzaTesto(testo.left(n).toString()) <= larghezza; };
    // Lengths that double until one is too wide, then halving between the
    // last that fits and it: the longest text measured is at most twice the
    // answer, so a line costs the same in a short text as in a long one.
    qsizetype buono = 0, troppo = 0;
    for (qsizetype n = 8;; n *= 2) {
        if (n >= testo.size()) {
            if (entra(testo.size())) return testo.size();
            troppo = testo.size();
            break;
        }
        if (!entra(n)) {
            troppo = n;
            break;
        }
        buono = n;
    }
    while (troppo - buono > 1) {
        const qsizetype m = buono + (troppo - buono) / 2;
        (entra(m) ? buono : troppo) = m;
    }
    return buono;
}

int stampa_a_capo(Superficie& s, double x, double y, double w, const QString& testo, ParolaLunga lunga) {
    const double limite = w - 1;
    int righe = 0;
    s.impostaY(y);
    auto stampa = [&](QStringView riga) {
        s.impostaX(x);
        s.stampaRiga(riga.toString());
        ++righe;
    };
    const QLatin1Char blank(' ');
    for (const QString& paragrafo : paragrafi(testo)) {
        if (paragrafo.isEmpty()) {
            stampa(paragrafo);
            continue;
        }
        // The rest of the paragraph; only its next line's worth is measured.
        QStringView p(paragrafo);
        while (!p.isEmpty()) {
            const qsizetype entrano = caratteri_che_entrano(s, p, limite);
            // The whole rest when it fits (strictly) or holds no blank.
            const qsizetype primo = p.indexOf(blank);
            if ((entrano == p.size() && s.larghezzaTesto(p.toString()) < limite) ||
                (primo < 0 && lunga == ParolaLunga::intera)) {
                stampa(p);
                break;
            }
            // The last blank whose prefix (blank included) still fits.
            qsizetype taglio = entrano > 0 ? p.lastIndexOf(blank, entrano - 1) + 1 : 0;
            if (taglio > 0 && senza_blank(p.left(taglio).toString()).isEmpty()) {
                // Only blanks fit before the next word: they go with it.
                taglio = 0;
            }
            if (taglio == 0) {
                // The first word is wider than the column: a line of its own
                // (with the paragraph's leading blanks), or as much of it as
                // fits when words may be broken.
                qsizetype inizio = 0;
                while (inizio < p.size() && p[inizio] == blank) ++inizio;
                const qsizetype b = p.indexOf(blank, inizio);
                const qsizetype parola = b < 0 ? p.size() : b;
                if (lunga == ParolaLunga::spezzata && parola > entrano)
                    taglio = taglio_parola(p, entrano);
                else
                    taglio = b < 0 ? p.size() : b + 1;
            }
            stampa(p.left(taglio));
            p = p.mid(taglio);
            while (!p.isEmpty() && p.front() == blank) p = p.mid(1);
        }
    }
    return righe;
}

}  // namespace soffil
