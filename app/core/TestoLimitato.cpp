#include "TestoLimitato.h"

#include <algorithm>

#include "Testo1252.h"

namespace soffil {

qsizetype lunghezza_casella(const QString& testo, const RegoleCasella& regole) {
    return testo.size() + (regole.peso_a_capo - 1) * testo.count(QLatin1Char('\n'));
}

bool in_1252(QChar c) {
    if (c.isSurrogate()) return false;
    const QString uno(c);
    return da1252(a1252(uno)) == uno;
}

ModificaTesto limita_modifica(const QString& prima, const QString& dopo, qsizetype cursore,
                              const RegoleCasella& regole) {
    cursore = std::clamp<qsizetype>(cursore, 0, dopo.size());
    // Where the edit lies: after the caret the text is what it was (an
    // insertion leaves the caret at its end); without that hint (a text set
    // whole) the longest common start and end frame it.
    qsizetype fine = dopo.size() - cursore;  // unchanged characters at the end
    const bool guidata = fine <= prima.size() && QStringView(prima).right(fine) == QStringView(dopo).right(fine);
    qsizetype inizio = 0;
    const qsizetype massimo_inizio = guidata ? std::min(cursore, prima.size() - fine) : std::min(prima.size(), dopo.size());
    while (inizio < massimo_inizio && prima[inizio] == dopo[inizio]) ++inizio;
    if (!guidata) {
        fine = 0;
        const qsizetype massimo_fine = std::min(prima.size(), dopo.size()) - inizio;
        while (fine < massimo_fine && prima[prima.size() - 1 - fine] == dopo[dopo.size() - 1 - fine]) ++fine;
    }
    // A character of two code units is inserted or kept whole, never half.
    if (inizio > 0 && inizio < dopo.size() && dopo[inizio - 1].isHighSurrogate() && dopo[inizio].isLowSurrogate())
        --inizio;
    if (fine > 0 && fine < dopo.size() - inizio && dopo[dopo.size() - fine].isLowSurrogate() &&
        dopo[dopo.size() - fine - 1].isHighSurrogate())
        --fine;
    const QString inserito = dopo.mid(inizio, dopo.size() - fine - inizio);
    const QString resto = dopo.left(inizio) + dopo.right(fine);

    ModificaTesto esito{dopo, cursore, false};
    if (inserito.isEmpty()) return esito;  // only removed: nothing to refuse

    QString ammesso;
    ammesso.reserve(inserito.size());
    for (qsizetype i = 0; i < inserito.size(); ++i) {
        const QChar c = inserito[i];
        if (regole.solo_1252 && !in_1252(c)) {
            esito.rifiutata = true;
            continue;
        }
        ammesso += c;
    }
    // As much as the limit leaves room for, in whole characters.
    qsizetype spazio = regole.limite - lunghezza_casella(resto, regole);
    qsizetype tenuti = 0;
    while (tenuti < ammesso.size()) {
        const bool coppia = ammesso[tenuti].isHighSurrogate() && tenuti + 1 < ammesso.size() &&
                            ammesso[tenuti + 1].isLowSurrogate();
        const qsizetype n = coppia ? 2 : 1;
        const qsizetype peso = ammesso[tenuti] == QLatin1Char('\n') ? regole.peso_a_capo : n;
        if (peso > spazio) break;
        spazio -= peso;
        tenuti += n;
    }
    if (tenuti < ammesso.size()) {
        esito.rifiutata = true;
        ammesso.truncate(tenuti);
    }
    if (!esito.rifiutata) return esito;
    esito.testo = dopo.left(inizio) + ammesso + dopo.right(fine);
    esito.cursore = guidata ? inizio + ammesso.size() : std::min(cursore, esito.testo.size());
    return esito;
}

QString testo_caricato(const QString& valore, const RegoleCasella& regole) {
    return limita_modifica(QString(), valore, valore.size(), regole).testo;
}

}  // namespace soffil
