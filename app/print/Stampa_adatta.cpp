/*
 * Prints texts, blocks and tables that shrink their font in half-point steps until they fit their
 * room, plus the shared footer line and vector charts. The anonymous prima_misura holds the shared
 * search: it tries sizes from the current font's down towards a floor, stops at the first that
 * passes a test, restores the font and returns the size found. punti_adatti, adatta_tabella and
 * stampa_blocco each hand it their own fit test, and stampa_blocco then prints at the returned
 * size. righe_blocco does the wrapping that stampa_blocco uses both while testing a size and when
 * printing.
 */
#include "Stampa_adatta.h"

#include <QFont>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>

#include "PainterCanvas.h"
#include "Stampa_testi.h"
#include "Superficie.h"
#include "SuperficieMisura.h"
#include "Versione.h"

namespace soffil {
namespace {

constexpr double kPasso = 0.5;  // font sizes are tried in half points

// Blanks at either end are not counted, so padding spaces never force a smaller font.
double larghezza_netta(const Superficie& s, const QString& testo) { return s.larghezzaTesto(testo.trimmed()); }

// Sizes from the current one down to minimo, largest first.
template <typename Prova>
double prima_misura(Superficie& s, double minimo, Prova va_bene) {
    const FontStampa prima = s.font();
    double punti = prima.punti;
    // When no size above minimo passes, the loop ends on minimo itself, which is returned
    // untested. A start at or below minimo returns the start size without calling the test.
    // Example: start 8, floor 5: tries 8, 7.5 … 5.5, then returns 5.
    while (punti > minimo) {
        s.impostaPunti(punti);
        if (va_bene()) break;
        // The clamp lands exactly on the floor: from 5.3 with floor 5 the next size is 5, not 4.8.
        punti = std::max(minimo, punti - kPasso);
    }
    // The caller's font is put back, so callers must set the returned size themselves.
    s.impostaFont(prima);
    return punti;
}

}  // namespace

double margine_cella(const TabellaStampa& t, std::size_t colonna) {
    // A column with no alignment entry counts as not centred (-1) and keeps the full padding.
    const int a = colonna < t.allinea.size() ? t.allinea[colonna] : -1;
    // A centred text needs only to keep off the rules; the others start pad / 2 in.
    return a == 0 ? std::min(t.pad, 0.8) : t.pad;
}

double punti_adatti(Superficie& s, const QString& testo, double larghezza, double minimo) {
    return prima_misura(s, minimo, [&] { return larghezza_netta(s, testo) <= larghezza; });
}

void stampa_in_larghezza(Superficie& s, double x, double y, double w, const QString& testo, bool centrato,
                         double minimo) {
    const FontStampa prima = s.font();
    s.impostaPunti(punti_adatti(s, testo, w, minimo));
    // At the floor a text may still be too wide; only then is it cut with "...".
    const QString riga = larghezza_netta(s, testo) <= w ? testo : con_puntini(s, testo.trimmed(), w);
    if (centrato)
        stampa_centrato(s, x, y, w, riga);
    else
        stampa_xy(s, x, y, riga);
    s.impostaFont(prima);
}

void adatta_tabella(Superficie& s, const TabellaStampa& t, double minimo) {
    const auto entra = [&] {
        for (const auto& riga : t.celle)
            for (std::size_t i = 0; i < riga.size() && i < t.larghezze.size(); ++i)
                if (larghezza_netta(s, riga[i]) > t.larghezze[i] - margine_cella(t, i)) return false;
        return true;
    };
    s.impostaPunti(prima_misura(s, minimo, entra));
}

QStringList righe_blocco(Superficie& s, const QString& testo, double larghezza) {
    // CR LF is listed first, so that pair ends one line, not two.
    static const QRegularExpression fine_riga(QStringLiteral("\r\n|\r|\n"));
    QStringList righe;
    for (const QString& paragrafo : testo.split(fine_riga)) {
        // A paragraph that fits is kept as it is, blanks included. Only a wrapped one is split on
        // spaces, which collapses runs of blanks.
        if (s.larghezzaTesto(paragrafo) <= larghezza) {
            righe.append(paragrafo);
            continue;
        }
        QString riga;
        for (const QString& parola : paragrafo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString prova = riga.isEmpty() ? parola : riga + QLatin1Char(' ') + parola;
            if (s.larghezzaTesto(prova) <= larghezza) {
                riga = prova;
                continue;
            }
            if (!riga.isEmpty()) righe.append(riga);
            // A word wider than the box is broken between characters.
            QStringView resto(parola);
            // The loop runs while the remainder is still too wide; what finally fits becomes the
            // start of the next line.
            for (qsizetype n; (n = caratteri_che_entrano(s, resto, larghezza)) < resto.size();) {
                // At least one character is taken per line, so a single character wider than the
                // box still makes progress.
                n = std::max<qsizetype>(1, n);
                // A surrogate pair is never split: the cut steps back one, or forward to take both
                // halves when the pair is the first thing on the line.
                if (n < resto.size() && resto[n - 1].isHighSurrogate() && resto[n].isLowSurrogate()) n = n > 1 ? n - 1 : n + 1;
                righe.append(resto.left(n).toString());
                resto = resto.mid(n);
            }
            riga = resto.toString();
        }
        // The paragraph's last line is appended even when empty, so a paragraph of blanks still
        // takes a line.
        righe.append(riga);
    }
    return righe;
}

double stampa_blocco(Superficie& s, const QRectF& box, const QString& testo, double passo, double minimo) {
    const FontStampa prima = s.font();
    const auto entra = [&] {
        const QStringList righe = righe_blocco(s, testo, box.width());
        // The first line counts its full height, each further one passo lines: 3 lines, passo 1.2,
        // height 4 gives 2·1.2·4 + 4 = 13.6.
        const double alto = (righe.size() - 1) * passo * s.altezzaTesto() + s.altezzaTesto();
        if (alto > box.height()) return false;
        // Widths are checked too, since a line broken between characters can still be wider than
        // the box.
        return std::all_of(righe.begin(), righe.end(),
                           [&](const QString& r) { return s.larghezzaTesto(r) <= box.width(); });
    };
    s.impostaPunti(prima_misura(s, minimo, entra));
    const QStringList righe = righe_blocco(s, testo, box.width());
    const double riga = passo * s.altezzaTesto();
    double fondo = box.top();
    for (qsizetype n = 0; n < righe.size(); ++n) {
        const double y = box.top() + static_cast<double>(n) * riga;
        // The small tolerance keeps a line that ends exactly on the box's foot despite rounding.
        if (y + s.altezzaTesto() > box.bottom() + 1e-9) break;
        stampa_xy(s, box.left(), y, righe[n]);
        fondo = y + s.altezzaTesto();
    }
    s.impostaFont(prima);
    return fondo;
}

QString riga_versione() {
    return versione::titolo + QStringLiteral(" Ver. ") + versione::numeri() + QStringLiteral(" - ") +
           versione::commenti;
}

bool stampa_grafico_vettoriale(Superficie& s, const QRectF& area, const std::function<bool(charts::Canvas&)>& disegno,
                               double punti) {
    if (!disegno || area.isEmpty()) return false;
    bool fatto = false;
    // fatto stays false if the callback never runs.
    s.vettori(area, [&](QPainter& p, const QRectF& dove, double pixel) {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(punti);
        p.setFont(f);
        charts::PainterCanvas tela(p, dove, pixel);
        fatto = disegno(tela);
    });
    return fatto;
}

}  // namespace soffil
