// The PDF harness's check on the recording surface, exactly: each text cut
// into words as pdftotext cuts a line (runs without blanks), each word's box
// in the fixed metrics (its characters' width by one line height), and no two
// words of a page overlapping by more than a tolerance in both directions,
// every word inside the printable area. Shared by the page tests and the
// page-layout fuzz target, so it answers with a description, not an
// assertion: empty when every word is in order.
#pragma once

#include <QRectF>
#include <QString>
#include <algorithm>
#include <vector>

#include "SuperficieRegistrata.h"

namespace registrata {

struct Parola {
    QString testo;
    QRectF mm;
    int pagina = 1;
};

// Every word of every page, in drawing order.
inline std::vector<Parola> parole(const soffil::SuperficieRegistrata& s) {
    std::vector<Parola> r;
    for (const soffil::OpStampa& op : s.testi()) {
        const double c = soffil::SuperficieRegistrata::larghezzaCarattere(op.font);
        const double h = soffil::SuperficieRegistrata::altezzaRigaFissa(op.font);
        const QString& t = op.testo;
        for (qsizetype i = 0; i < t.size();) {
            if (t[i].isSpace()) {
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < t.size() && !t[j].isSpace()) ++j;
            r.push_back({t.mid(i, j - i), QRectF(op.da.x() + c * static_cast<double>(i), op.da.y(),
                                                 c * static_cast<double>(j - i), h),
                         op.pagina});
            i = j;
        }
    }
    return r;
}

inline QString descrivi(const Parola& p) {
    return QStringLiteral("page %1: \"%2\" at (%3, %4)-(%5, %6)")
        .arg(p.pagina)
        .arg(p.testo.left(40))
        .arg(p.mm.left())
        .arg(p.mm.top())
        .arg(p.mm.right())
        .arg(p.mm.bottom());
}

// Empty when no two words overlap and every word lies inside the printable
// area (both within tolleranza, mm); else what is wrong with the first pair
// or word found.
inline QString difetto_parole(const std::vector<Parola>& tutte, const QRectF& area, double tolleranza = 0.05) {
    const QRectF dentro = area.adjusted(-tolleranza, -tolleranza, tolleranza, tolleranza);
    std::vector<const Parola*> ordinate;
    for (const Parola& p : tutte) {
        if (!dentro.contains(p.mm)) return descrivi(p) + QStringLiteral(" leaves the printable area");
        ordinate.push_back(&p);
    }
    // By page and top: only words whose tops lie within one word's height
    // of each other can overlap.
    std::sort(ordinate.begin(), ordinate.end(), [](const Parola* a, const Parola* b) {
        return a->pagina != b->pagina ? a->pagina < b->pagina : a->mm.top() < b->mm.top();
    });
    for (std::size_t i = 0; i < ordinate.size(); ++i) {
        const Parola& a = *ordinate[i];
        for (std::size_t j = i + 1; j < ordinate.size(); ++j) {
            const Parola& b = *ordinate[j];
            if (b.pagina != a.pagina || b.mm.top() >= a.mm.bottom() - tolleranza) break;
            const QRectF comune = a.mm.intersected(b.mm);
            if (comune.width() > tolleranza && comune.height() > tolleranza)
                return descrivi(a) + QStringLiteral(" overlaps ") + descrivi(b);
        }
    }
    return {};
}

inline QString difetto_parole(const soffil::SuperficieRegistrata& s, double tolleranza = 0.05) {
    return difetto_parole(parole(s), QRectF(0, 0, s.larghezza(), s.altezza()), tolleranza);
}

}  // namespace registrata
