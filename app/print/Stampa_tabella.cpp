#include "Stampa_tabella.h"

#include <algorithm>

#include "Stampa_adatta.h"
#include "Stampa_testi.h"
#include "Superficie.h"
#include "SuperficieMisura.h"

namespace soffil {

namespace {
// The floor of a centred cell that takes a smaller size to stay on one line:
// beside its row's 10 point texts it still reads.
constexpr double kPuntiCelleAdattate = 7.0;
}  // namespace

double stampa_tabella(Superficie& s, const TabellaStampa& t) {
    const std::size_t n = t.larghezze.size();
    if (n == 0) return t.y0;
    const double pad = t.pad;
    std::vector<double> colX(n);
    colX[0] = t.x0;
    for (std::size_t i = 1; i < n; ++i) colX[i] = colX[i - 1] + t.larghezze[i - 1];
    const double xR = colX[n - 1] + t.larghezze[n - 1];
    const int righe = static_cast<int>(t.celle.size());
    auto cella = [&](int r, std::size_t i) -> QString {  // r from 1
        const auto& riga = t.celle[static_cast<std::size_t>(r - 1)];
        return i < riga.size() ? riga[i] : QString();
    };
    auto allinea = [&](std::size_t i) { return i < t.allinea.size() ? t.allinea[i] : -1; };
    auto rule = [&](double x1, double y1, double x2, double y2) { s.linea(x1, y1, x2, y2); };
    // A centred cell; its line count when it was wrapped, else 0.
    auto centrata = [&](std::size_t i, double top, const QString& testo) -> int {
        const double w = t.larghezze[i];
        const bool adatta = i < t.adatta_centrate.size() && t.adatta_centrate[i];
        // Fitted within the padding the wrapped and left-aligned cells keep
        // from the rules (pad / 2 each side), measured as it is centred (its
        // blanks too).
        const double spazio = w - pad;
        if (!adatta || s.larghezzaTesto(testo) <= spazio) {
            stampa_centrato(s, colX[i], top + pad, w, testo);
            return 0;
        }
        // A code reads best on one line: a smaller size first, centred on the
        // row's line; only a text too wide even at the floor is wrapped.
        const FontStampa font = s.font();
        const double riga = s.altezzaTesto();
        s.impostaPunti(punti_adatti(s, testo, spazio, kPuntiCelleAdattate));
        if (s.larghezzaTesto(testo) <= spazio) {
            stampa_centrato(s, colX[i], top + pad + (riga - s.altezzaTesto()) / 2, w, testo);
            s.impostaFont(font);
            return 0;
        }
        s.impostaFont(font);
        const QStringList righe = righe_a_capo(s, w - pad, testo);
        double y = top + pad;
        for (const QString& riga : righe) {
            stampa_centrato(s, colX[i], y, w, riga.trimmed());
            y = s.currentY();
        }
        return static_cast<int>(righe.size());
    };

    // Where the previous row ended: the position its last printed cell left,
    // the foot of its tallest cell and its largest wrapped line count.
    double cy = 0, fondo = 0;
    int m = 0;
    auto prossima = [&] {
        const double dopo = m <= 1 ? cy + pad : cy + 2 * pad * m;
        return std::max(dopo, fondo + pad);
    };

    int prima = 1;
    if (t.intestazione && righe >= 1) {
        const double top = t.y0;
        if (t.griglia != 0) rule(colX[0], top, xR, top);
        cy = fondo = top;
        m = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const bool a_capo = i < t.a_capo_intestazione.size() && t.a_capo_intestazione[i];
            if (a_capo)
                m = std::max(m, stampa_a_capo(s, colX[i] + pad / 2, top + pad, t.larghezze[i] - pad, cella(1, i),
                                              ParolaLunga::spezzata));
            else
                m = std::max(m, centrata(i, top, cella(1, i)));
            fondo = std::max(fondo, s.currentY());
        }
        cy = s.currentY();
        prima = 2;
    } else {
        cy = fondo = t.y0 - pad;
        s.impostaY(cy);
        m = 0;
    }

    for (int r = prima; r <= righe; ++r) {
        const double top = prossima();
        if (t.griglia == 1 || (t.griglia == 2 && r == 1)) rule(colX[0], top, xR, top);
        const QColor prima_colore = s.colore();
        const bool rossa = r == t.riga_rossa;
        if (rossa) s.impostaColore(QColor(255, 0, 0));
        m = 0;
        fondo = top;
        for (std::size_t i = 0; i < n; ++i) {
            const double w = t.larghezze[i];
            switch (allinea(i)) {
            case -1: stampa_xy(s, colX[i] + pad / 2, top + pad, cella(r, i)); break;
            case 0: m = std::max(m, centrata(i, top, cella(r, i))); break;
            case 1: stampa_destra(s, colX[i], top + pad, w - pad / 2, cella(r, i)); break;
            case 2:
                m = std::max(m, stampa_a_capo(s, colX[i] + pad / 2, top + pad, w - pad, cella(r, i),
                                              ParolaLunga::spezzata));
                break;
            default: continue;
            }
            fondo = std::max(fondo, s.currentY());
        }
        cy = s.currentY();
        if (rossa) s.impostaColore(prima_colore);
    }

    const double bottom = prossima();
    if (t.griglia != 0) {
        rule(colX[0], bottom, xR, bottom);
        rule(colX[0], t.y0, colX[0], bottom);
        if (t.griglia == 1 || t.griglia == 3)
            for (std::size_t i = 1; i < n; ++i) rule(colX[i], t.y0, colX[i], bottom);
        rule(xR, t.y0, xR, bottom);
    } else {
        s.impostaPosizione(0, fondo);
    }
    return bottom;
}

}  // namespace soffil
