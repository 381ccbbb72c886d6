// The family chart on its surface: scale, frame, axes, titles, the curve
// families and the duty-point marks, on logarithmic or linear axes.
#include <algorithm>
#include <cmath>
#include <vector>

#include <QLineF>

#include "Assi2.h"
#include "Calcolo2.h"
#include "Canvas.h"

namespace charts {

namespace {

// A title of the chart, whole inside the picture.
struct Titolo {
    QString testo;
    int colore;
    double x, y;
};

// The titles hold their places before the axes are drawn, so that no axis
// label is written over them.
void riserva(Canvas& g, std::vector<Titolo>& titoli) {
    for (Titolo& t : titoli) {
        t.x = g.xInside(t.x, t.y, t.testo);
        g.reserve(t.x, t.y, t.testo);
    }
}

void scrivi(Canvas& g, const std::vector<Titolo>& titoli) {
    for (const Titolo& t : titoli) {
        g.setForeColour(paletteColour(t.colore));
        g.setPosition(t.x, t.y);
        g.print(t.testo);
    }
}

// The duty point's cross-hairs on the chart's scale: from the left edge to
// the static and to the total point, and up from the foot to them. On a
// logarithmic chart a value that is not positive has no place: its marks are
// left out and the others drawn.
struct Mirino {
    bool con_x = false, con_s = false, con_t = false;
    double x = 0.0, s = 0.0, t = 0.0;
    double sinistra = 0.0, fondo = 0.0;

    // Its lines as drawn, user coordinates.
    std::vector<QLineF> linee() const {
        std::vector<QLineF> l;
        if (!con_x) return l;
        if (con_s) l.emplace_back(sinistra, s, x, s);
        if (con_t) l.emplace_back(sinistra, t, x, t);
        if (con_s) l.emplace_back(x, fondo, x, s);
        if (con_t) l.emplace_back(x, con_s ? s : fondo, x, t);
        return l;
    }
};

Mirino mirino(const GraficoDati& d, const IngressiGrafico& in, const FanRecord& scheda) {
    Mirino m;
    if (scheda.portata == 0.0f) return m;
    const double cq = fattore_valido(in.fattore_portata), cp = fattore_valido(in.fattore_pressione);
    m.x = scheda.portata * cq;
    m.s = scheda.pressione_statica * cp;
    m.t = scheda.pressione_totale * cp;
    m.con_x = std::isfinite(m.x);
    m.con_s = std::isfinite(m.s);
    m.con_t = std::isfinite(m.t);
    if (in.bilog) {
        m.con_x = m.con_x && m.x > 0.0;
        m.con_s = m.con_s && m.s > 0.0;
        m.con_t = m.con_t && m.t > 0.0;
        m.x = logaritmo_decimale(m.x);
        m.s = logaritmo_decimale(m.s);
        m.t = logaritmo_decimale(m.t);
        m.sinistra = logaritmo_decimale(d.portata_min_grafico);
        m.fondo = logaritmo_decimale(d.pressione_min_grafico);
    }
    return m;
}

// The room a line of the cross-hairs holds, device coordinates: its stroke
// and half a digit's width and a quarter line on each side, so that no text
// runs through it or touches it.
std::vector<QRectF> posti_linee(const Canvas& g, const std::vector<QLineF>& linee) {
    const double dx = g.textGap() * std::fabs(g.unitX()) / 2.0;
    const double dy = g.textHeight(QStringLiteral("0")) * std::fabs(g.unitY()) / 4.0;
    std::vector<QRectF> posti;
    for (const QLineF& l : linee) {
        const QPointF a = g.toDevice(l.x1(), l.y1()), b = g.toDevice(l.x2(), l.y2());
        if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())) continue;
        posti.push_back(QRectF(a, b).normalized().adjusted(-dx, -dy, dx, dy));
    }
    return posti;
}

// The curve labels keep off the cross-hairs, as they keep off the titles.
void tieni_libere(Canvas& g, const std::vector<QLineF>& linee) {
    for (const QRectF& r : posti_linee(g, linee)) {
        const QPointF a = g.toUser(r.topLeft()), b = g.toUser(r.bottomRight());
        g.reserveBox(a.x(), a.y(), b.x(), b.y());
    }
}

// A title that the cross-hairs would run through moves the least way clear
// of them: across a vertical line to its left or right, past a horizontal
// one above or below it (and past the next where that one is in the way);
// inside the frame where it lay there, else inside the picture. Where no
// such place is free it stays.
void fuori_dal_mirino(Canvas& g, std::vector<Titolo>& titoli, const std::vector<QLineF>& linee,
                      const QRectF& cornice_utente) {
    const std::vector<QRectF> posti = posti_linee(g, linee);
    if (posti.empty()) return;
    const QRectF cornice = QRectF(g.toDevice(cornice_utente.left(), cornice_utente.top()),
                                  g.toDevice(cornice_utente.right(), cornice_utente.bottom()))
                               .normalized()
                               .adjusted(1.5, 1.5, -1.5, -1.5);
    const auto libero = [&](const QRectF& ink) {
        return std::none_of(posti.begin(), posti.end(), [&](const QRectF& r) { return r.intersects(ink); });
    };
    for (Titolo& t : titoli) {
        const QRectF ink = g.inkRect(t.x, t.y, t.testo);
        if (ink.isEmpty() || libero(ink)) continue;
        const QRectF dentro = cornice.contains(ink) ? cornice : g.area();
        // The moves past each line in the way, from where the title would
        // stand after the moves before, past three lines at most.
        std::vector<QPointF> mosse{QPointF()}, libere;
        for (int passo = 0; passo < 3 && !mosse.empty(); ++passo) {
            std::vector<QPointF> dopo;
            for (const QPointF& prima : mosse) {
                const QRectF qui = ink.translated(prima);
                for (const QRectF& r : posti) {
                    if (!r.intersects(qui)) continue;
                    for (const QPointF& m : {QPointF(r.left() - qui.right(), 0.0), QPointF(r.right() - qui.left(), 0.0),
                                             QPointF(0.0, r.top() - qui.bottom()), QPointF(0.0, r.bottom() - qui.top())}) {
                        const QPointF tutta = prima + m;
                        const QRectF nuovo = ink.translated(tutta);
                        if (!dentro.contains(nuovo)) continue;
                        (libero(nuovo) ? libere : dopo).push_back(tutta);
                    }
                }
            }
            mosse = std::move(dopo);
        }
        const auto via = std::min_element(libere.begin(), libere.end(), [](const QPointF& a, const QPointF& b) {
            return std::fabs(a.x()) + std::fabs(a.y()) < std::fabs(b.x()) + std::fabs(b.y());
        });
        if (via != libere.end()) {
            t.x += via->x() / g.unitX();
            t.y += via->y() / g.unitY();
        }
    }
}

QString titolo_pressione(bool totale, const QString& etichetta) {
    return (totale ? QStringLiteral(" Ptot ") : QStringLiteral(" Pstat ")) + etichetta;
}

QString titolo_potenza(bool imperiali) { return imperiali ? QStringLiteral(" [hp]") : QStringLiteral(" [kW]"); }

void scala_logaritmica(Canvas& g, GraficoDati& d, const IngressiGrafico& in, const UnitaGrafico& u,
                       const std::vector<QLineF>& mirino) {
    const double qa = d.portata_min_grafico, qb = d.portata_max_grafico;
    const double pa = d.pressione_min_grafico, pb = d.pressione_max_grafico;
    const double lqa = logaritmo_decimale(qa), lqb = logaritmo_decimale(qb);
    const double lpa = logaritmo_decimale(pa), lpb = logaritmo_decimale(pb);
    d.ampiezza_x = static_cast<float>(logaritmo_decimale(qb / qa));
    d.ampiezza_y = static_cast<float>(logaritmo_decimale(pb / pa));
    d.scala_x1 = static_cast<float>(lqa - d.ampiezza_x / 8.0);
    d.scala_x2 = static_cast<float>(lqb + d.ampiezza_x / 8.0);
    d.scala_y1 = static_cast<float>(lpa - d.ampiezza_y / 8.5);
    d.scala_y2 = static_cast<float>(lpb + d.ampiezza_y / 8.5);
    g.setScale(d.scala_x1, d.scala_y2, d.scala_x2, d.scala_y1);
    g.setLineWidth(1);
    g.box(lqa, lpa, lqb, lpb, paletteColour(0));
    d.passo_y = (d.scala_y2 - d.scala_y1) / 80.0f;
    d.passo_x = (d.scala_x2 - d.scala_x1) / 80.0f;

    const double dx = d.passo_x, dy = d.passo_y;
    const QString unita_pressione = QLatin1Char('[') + u.nome_pressione + QLatin1Char(']');
    std::vector<Titolo> titoli{{titolo_pressione(in.totale, unita_pressione), 0, lqa - 7 * dx, lpb + 6 * dy},
                               {QStringLiteral("     [rpm]"), 0, lqb - 2 * dx, lpb + 6 * dy},
                               {titolo_potenza(u.unita_imperiali), 9, lqa, lpb - 1 * dy},
                               {QStringLiteral(" Lws [dB(A)]"), 12, lqb - 20 * dx, lpa + 8 * dy}};
    tieni_libere(g, mirino);
    fuori_dal_mirino(g, titoli, mirino, QRectF(QPointF(lqa, lpb), QPointF(lqb, lpa)));
    riserva(g, titoli);

    d.etichetta_unita = QLatin1Char('[') + u.nome_portata + QLatin1Char(']');
    d.divisore_asse = u.indice_portata == 1 ? 1 : 1000;
    AsseLog x;
    x.origine_x = lqa;
    x.origine_y = lpa;
    x.valore_min = qa;
    x.valore_max = qb;
    x.tacca = 2;
    x.ampiezza_altro = d.ampiezza_y;
    x.modo_griglia = -1;
    x.schema = 1;
    x.scala_decade = 1;
    x.colore = 0;
    x.grassetto = false;
    x.testo_unita = d.etichetta_unita;
    x.divisore = d.divisore_asse;
    x.decimali = 1;
    x.fine_griglia = lpb;
    asse_x_log(g, x);

    d.decimali_asse = u.indice_pressione == 3 ? 2 : 0;
    AsseLog y = x;
    y.valore_min = pa;
    y.valore_max = pb;
    y.tacca = 1;
    y.ampiezza_altro = d.ampiezza_x;
    y.testo_unita.clear();
    y.divisore = 1;
    y.decimali = d.decimali_asse;
    y.fine_griglia = lqb;
    asse_y_log(g, y);

    g.setBold(false);
    g.setForeColour(paletteColour(0));
    d.etichetta_unita = unita_pressione;
    scrivi(g, titoli);
}

void scala_lineare(Canvas& g, GraficoDati& d, const IngressiGrafico& in, const UnitaGrafico& u,
                   const std::vector<QLineF>& mirino) {
    // The linear axes run from the origin, so a negative least value of a
    // damaged archive counts as 0 here too: the texts placed from it and the
    // other axis's tick lengths stay on the picture.
    const double qa = std::max(d.portata_min_grafico, 0.0), qb = d.portata_max_grafico;
    const double pa = std::max(d.pressione_min_grafico, 0.0), pb = d.pressione_max_grafico;
    d.ampiezza_x = static_cast<float>(qb);
    d.ampiezza_y = static_cast<float>(pb);
    d.scala_x1 = -d.ampiezza_x / 8.0f;
    d.scala_x2 = static_cast<float>(d.ampiezza_x / 8.0 + qb);
    d.scala_y1 = -d.ampiezza_y / 8.5f;
    d.scala_y2 = static_cast<float>(d.ampiezza_y / 8.5 + pb);
    g.setScale(d.scala_x1, d.scala_y2, d.scala_x2, d.scala_y1);
    g.setLineWidth(1);
    g.box(0.0, 0.0, qb, pb, paletteColour(0));
    d.passo_y = (d.scala_y2 - d.scala_y1) / 80.0f;
    d.passo_x = (d.scala_x2 - d.scala_x1) / 80.0f;

    const double dx = d.passo_x, dy = d.passo_y;
    std::vector<Titolo> titoli{
        {QStringLiteral("Lws [dB(A)]"), 12, qb - 20 * dx, pa + 6 * dy},
        {QStringLiteral("     [rpm]"), 0, qb - 2 * dx, pb + 6 * dy},
        {titolo_potenza(u.unita_imperiali), 9, qa, pb - 1 * dy},
        {titolo_pressione(in.totale, QLatin1Char('[') + u.nome_pressione + QLatin1Char(']')), 0, qa - 7 * dx,
         pb + 6 * dy}};
    tieni_libere(g, mirino);
    fuori_dal_mirino(g, titoli, mirino, QRectF(QPointF(0.0, pb), QPointF(qb, 0.0)));
    riserva(g, titoli);

    d.etichetta_unita = QLatin1Char('[') + u.nome_portata + QLatin1Char(']');
    d.decimali_asse = u.indice_portata == 3 ? 1 : 0;
    d.divisore_asse = u.indice_portata == 1 ? 1 : 1000;
    AsseLin x;
    x.origine_x = 0;
    x.origine_y = 0;
    x.valore_min = qa;
    x.valore_max = qb;
    x.tacca = 2;
    x.ampiezza_altro = pb - pa;
    x.modo_griglia = -1;
    x.colore = 0;
    x.grassetto = false;
    x.testo_unita = d.etichetta_unita;
    x.divisore = d.divisore_asse;
    x.decimali = d.decimali_asse;
    x.fine_griglia = pb;
    asse_x_lin(g, x);

    AsseLin y = x;
    y.valore_min = pa;
    y.valore_max = pb;
    y.tacca = 1;
    y.ampiezza_altro = qb - qa;
    y.testo_unita.clear();
    y.divisore = 1;
    y.decimali = 0;
    y.fine_griglia = qb;
    asse_y_lin(g, y);

    g.setBold(false);
    d.etichetta_unita = QLatin1Char('[') + u.nome_pressione + QLatin1Char(']');
    scrivi(g, titoli);
}

// Cross-hairs and rings of the static and total duty point.
void punto_lavoro(Canvas& g, GraficoDati& d, const Mirino& m) {
    if (!m.con_x) return;
    const double x = m.x, s = m.s, t = m.t;
    const bool con_s = m.con_s, con_t = m.con_t;
    const QColor magenta = paletteColour(13), blu = paletteColour(9);
    if (con_s) {
        g.point(m.sinistra, s, magenta);
        g.lineTo(x, s, magenta);
    }
    if (con_t) {
        g.point(m.sinistra, t, blu);
        g.lineTo(x, t, blu);
    }
    g.point(x, m.fondo, magenta);
    if (con_s) g.lineTo(x, s, magenta);
    if (con_t) g.lineTo(x, t, blu);
    g.setFillColour(std::nullopt);
    if (con_s) {
        g.setForeColour(paletteColour(12));
        for (d.raggio = 3.0f; d.raggio <= 5.0f; d.raggio += 0.5f) g.circle(x, s, d.passo_x / d.raggio);
    }
    if (con_t) {
        g.setForeColour(paletteColour(1));
        for (d.raggio = 3.0f; d.raggio <= 5.0f; d.raggio += 0.5f) g.circle(x, t, d.passo_x / d.raggio);
    }
}

}  // namespace

bool disegna_grafico(Canvas& grafico, StatoGrafico& stato, const IngressiGrafico& ingressi,
                     const UnitaGrafico& unita, const FanRecord& scheda_ventola, const ArchivioRecord& record_dat,
                     const PuntiDbConst& libreria) {
    const bool famiglie = stato.ricalcola_famiglie == -1 ? calcola_famiglie(stato, ingressi, scheda_ventola, record_dat)
                                                         : stato.famiglie_pronte;  // a redraw keeps the families
    if (!famiglie) {
        grafico.clear();
        return false;
    }
    calcola_curve_impianto(stato, ingressi, scheda_ventola, record_dat);

    GraficoDati& d = stato.dati_grafico;
    // The duty point's lines hold their place before any text is written:
    // the titles and labels keep clear of them.
    const Mirino punto = mirino(d, ingressi, scheda_ventola);
    grafico.clear();
    grafico.setDecimalSeparator(unita.separatore);
    // Labels stacked at the frame's edge (speeds) or in a crowd of curves
    // would read as one block where their lines touched.
    grafico.setLead(1.0 / 6.0);
    if (ingressi.bilog) scala_logaritmica(grafico, d, ingressi, unita, punto.linee());
    else scala_lineare(grafico, d, ingressi, unita, punto.linee());

    d.colore_curva = 0;
    grafico.setLineWidth(2);
    disegna_famiglie(grafico, stato, ingressi, unita, record_dat, libreria);

    punto_lavoro(grafico, d, punto);
    return true;
}

std::optional<std::pair<double, double>> valori_da_punto(const UserScale& scala, bool bilog, QPointF dispositivo) {
    const QPointF p = scala.toUser(dispositivo);
    double q = p.x(), pr = p.y();
    if (bilog) {
        q = std::pow(10.0, q);
        pr = std::pow(10.0, pr);
    }
    if (!std::isfinite(q) || !std::isfinite(pr)) return std::nullopt;
    return std::make_pair(q, pr);
}

}  // namespace charts
