#include "Stampa_testi.h"

#include <QStringList>

#include "Superficie.h"

namespace soffil {

namespace {

QString senza_blank(const QString& t) {
    qsizetype a = 0, b = t.size();
    while (a < b && t[a] == QLatin1Char(' ')) ++a;
    while (b > a && t[b - 1] == QLatin1Char(' ')) --b;
    return t.mid(a, b - a);
}

QString senza_blank_iniziali(const QString& t) {
    qsizetype a = 0;
    while (a < t.size() && t[a] == QLatin1Char(' ')) ++a;
    return t.mid(a);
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

// The longest prefix of s (at least one character) not wider than limite.
qsizetype prefisso_che_entra(const Superficie& sup, const QString& s, double limite) {
    qsizetype n = 1;
    while (n < s.size() && sup.larghezzaTesto(s.left(n + 1)) <= limite) ++n;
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

int stampa_a_capo(Superficie& s, double x, double y, double w, const QString& testo, ParolaLunga lunga) {
    const double limite = w - 1;
    int righe = 0;
    s.impostaY(y);
    auto stampa = [&](const QString& riga) {
        s.impostaX(x);
        s.stampaRiga(riga);
        ++righe;
    };
    for (QString p : paragrafi(testo)) {
        if (p.isEmpty()) {
            stampa(p);
            continue;
        }
        while (!p.isEmpty()) {
            // The whole rest when it fits (strictly) or holds no blank.
            const qsizetype primo = p.indexOf(QLatin1Char(' '));
            if (s.larghezzaTesto(p) < limite || (primo < 0 && lunga == ParolaLunga::intera)) {
                stampa(p);
                break;
            }
            // The last blank whose prefix (blank included) still fits.
            qsizetype taglio = 0;  // characters of the line
            for (qsizetype b = primo; b >= 0; b = p.indexOf(QLatin1Char(' '), b + 1)) {
                if (s.larghezzaTesto(p.left(b + 1)) > limite) break;
                taglio = b + 1;
            }
            if (taglio > 0 && senza_blank(p.left(taglio)).isEmpty()) {
                // Only blanks fit before the next word: they go with it.
                taglio = 0;
            }
            if (taglio == 0) {
                // The first word is wider than the column: a line of its own
                // (with the paragraph's leading blanks), or as much of it as
                // fits when words may be broken.
                const qsizetype inizio = p.size() - senza_blank_iniziali(p).size();
                const qsizetype blank = p.indexOf(QLatin1Char(' '), inizio);
                const qsizetype parola = blank < 0 ? p.size() : blank;
                if (lunga == ParolaLunga::spezzata && s.larghezzaTesto(p.left(parola)) > limite)
                    taglio = prefisso_che_entra(s, p, limite);
                else
                    taglio = blank < 0 ? p.size() : blank + 1;
            }
            stampa(p.left(taglio));
            p = senza_blank_iniziali(p.mid(taglio));
        }
    }
    return righe;
}

}  // namespace soffil
