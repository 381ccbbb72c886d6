// The value labels of a drawn performance-curve chart read against its axes:
// every labelled division of each axis (every fifth, every fourth on a sound
// axis in half decibels) and the numbers written beside it. A label shows a
// division's value and stands nearer to it than to any other labelled
// division, and a vertical axis' numbers touch neither its line nor any of
// its ticks; an axis whose labels run together may keep only every second
// (fourth, fifth, ...) one, counted from the value 0, but never leaves out a
// single one.
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Assi2.h"
#include "Calcolo2_curve.h"
#include "Canvas.h"

namespace etichette_curve {

// The five axes as the chart's scales lay them out.
struct Asse {
    std::string nome;
    QColor colore;
    bool orizzontale;
    double inizio, passo_valori, origine, passo_posto;  // values; user positions along the axis
    int n, ogni;
    double divisore;
};
inline std::vector<Asse> assi_curve(const charts::ScaleCurve& sc) {
    const double div_q = sc.q_cima >= 999.0 ? 1000.0 : 1.0, div_p = sc.p_cima >= 999.0 ? 1000.0 : 1.0;
    std::vector<Asse> assi{
        {"air volume", QColor(0, 0, 0), true, 0.0, sc.q_passo, 0.0, sc.q_passo, sc.q_conteggio, 5, div_q},
        {"pressure", QColor(0, 0, 0), false, 0.0, sc.p_passo, 0.0, sc.p_passo, sc.p_conteggio, 5, div_p}};
    if (sc.con_potenza)
        assi.push_back({"power", QColor(0, 0, 255), false, sc.pw_inizio, sc.pw_passo, 0.0, sc.p_passo, sc.p_conteggio,
                        5, 1.0});
    if (sc.con_rendimento)
        assi.push_back({"efficiency", QColor(50, 205, 50), false, sc.e_inizio, sc.e_passo, 0.0, sc.p_passo,
                        sc.n_rendimento, 5, 1.0});
    if (sc.con_rumore)
        assi.push_back({"sound", QColor(255, 0, 0), false, sc.n_inizio, sc.n_passo,
                        (sc.n_rendimento + 5) * sc.p_passo, sc.p_passo, sc.n_rumore, sc.n_passo == 0.5 ? 4 : 5, 1.0});
    return assi;
}

// The value labels of the labelled divisions of every vertical axis.
inline std::vector<QString> etichette_verticali(const charts::ScaleCurve& sc, QChar separatore) {
    std::vector<QString> testi;
    for (const Asse& a : assi_curve(sc))
        for (int i = 0; i <= a.n && !a.orizzontale; ++i) {
            const double v = a.inizio + i * a.passo_valori;
            if (charts::multiplo_intero(v, a.passo_valori, a.ogni))
                testi.push_back(charts::testo_etichetta(v / a.divisore, separatore));
        }
    return testi;
}

// The pressure frame's scale of a drawn chart: the first scale set after the
// last clear; null without one.
inline const charts::CanvasOp* scala_pressione(const std::vector<charts::CanvasOp>& ops) {
    const charts::CanvasOp* scala = nullptr;
    for (const charts::CanvasOp& op : ops) {
        if (op.kind == charts::CanvasOp::Kind::Clear) scala = nullptr;
        if (op.kind == charts::CanvasOp::Kind::Scale && !scala) scala = &op;
    }
    return scala;
}

// The device box that the pressure axis' line with its ticks and the plot
// cover (the texts of the axes keep off it); empty without a scale.
inline QRectF riquadro_pressione(const std::vector<charts::CanvasOp>& ops, const charts::ScaleCurve& sc) {
    const charts::CanvasOp* scala = scala_pressione(ops);
    if (!scala) return {};
    auto dispositivo = [&](double x, double y) {
        const QPointF a = scala->from, b = scala->to, da = scala->deviceFrom, db = scala->deviceTo;
        return QPointF(da.x() + (x - a.x()) * (db.x() - da.x()) / (b.x() - a.x()),
                       da.y() + (y - a.y()) * (db.y() - da.y()) / (b.y() - a.y()));
    };
    const double tacca = 1.5 * charts::kTaccaCurve / 100.0 * sc.q_cima;
    return QRectF(dispositivo(-tacca, 0.0), dispositivo(sc.q_cima, sc.p_cima)).normalized();
}

struct Lettura {
    std::vector<std::string> guasti;   // one line per label missing or out of place
    std::map<std::string, long> ogni;  // per axis: every how many labelled divisions carry a label
};

// ink: the ink of a text printed with its top-left corner at a device point.
inline Lettura leggi(const std::vector<charts::CanvasOp>& ops, const charts::ScaleCurve& sc, QChar separatore,
                     const std::function<QRectF(QPointF, const QString&)>& ink) {
    using charts::CanvasOp;
    Lettura out;
    // The axes are drawn in the first scale after the last clear.
    const CanvasOp* scala = scala_pressione(ops);
    if (!scala) {
        out.guasti.push_back("no scale was set");
        return out;
    }
    auto dispositivo = [&](double x, double y) {
        const QPointF a = scala->from, b = scala->to, da = scala->deviceFrom, db = scala->deviceTo;
        return QPointF(da.x() + (x - a.x()) * (db.x() - da.x()) / (b.x() - a.x()),
                       da.y() + (y - a.y()) * (db.y() - da.y()) / (b.y() - a.y()));
    };

    const std::vector<Asse> assi = assi_curve(sc);
    // The black labels below the air-volume axis are its own, the others the
    // pressure axis'.
    const double y_asse_x = dispositivo(0.0, 0.0).y();
    for (const Asse& a : assi) {
        struct Divisione {
            double posto;  // device units along the axis
            QString testo;
            long indice;
        };
        std::vector<Divisione> divisioni;
        for (int i = 0; i <= a.n; ++i) {
            const double v = a.inizio + i * a.passo_valori;
            if (!charts::multiplo_intero(v, a.passo_valori, a.ogni)) continue;
            const double u = a.origine + i * a.passo_posto;
            const QPointF p = a.orizzontale ? dispositivo(u, 0.0) : dispositivo(0.0, u);
            divisioni.push_back({a.orizzontale ? p.x() : p.y(), charts::testo_etichetta(v / a.divisore, separatore),
                                 std::lround(v / (a.ogni * a.passo_valori))});
        }
        // A vertical axis' line and its ticks: the lines a pixel wide in its
        // colour that start on it (the pressure axis stands at 0, the others
        // where their line is), each with the half pixel either side that
        // its pen covers.
        std::vector<QRectF> tratti;
        if (!a.orizzontale) {
            std::optional<double> x_asse;
            if (a.colore == QColor(0, 0, 0)) x_asse = 0.0;
            for (const CanvasOp& op : ops)
                if (!x_asse && op.kind == CanvasOp::Kind::Line && op.colour == a.colore && op.lineWidth == 1 &&
                    op.from.x() == op.to.x())
                    x_asse = op.from.x();
            for (const CanvasOp& op : ops)
                if (x_asse && op.kind == CanvasOp::Kind::Line && op.colour == a.colore && op.lineWidth == 1 &&
                    op.from.x() == *x_asse)
                    tratti.push_back(QRectF(op.deviceFrom, op.deviceTo).normalized().adjusted(-0.5, -0.5, 0.5, 0.5));
        }
        std::set<long> scritte;
        std::vector<std::pair<double, const Divisione*>> lette;  // the label's middle, its division
        for (const CanvasOp& op : ops) {
            if (op.kind != CanvasOp::Kind::Text || op.colour != a.colore) continue;
            const QString testo = op.text.trimmed();
            bool numero = false;
            QString(testo).replace(separatore, QLatin1Char('.')).toDouble(&numero);
            if (!numero) continue;
            if (a.colore == QColor(0, 0, 0) && (op.deviceFrom.y() > y_asse_x) != a.orizzontale) continue;
            const QRectF r = ink(op.deviceFrom, op.text);
            const Divisione* sua = nullptr;
            for (const Divisione& d : divisioni)
                if (d.testo == testo) sua = &d;
            if (!sua) {
                out.guasti.push_back("'" + testo.toStdString() + "' is no labelled value of the " + a.nome + " axis");
                continue;
            }
            if (!scritte.insert(sua->indice).second)
                out.guasti.push_back("'" + testo.toStdString() + "' twice on the " + a.nome + " axis");
            for (const QRectF& t : tratti)
                if (r.intersects(t)) {
                    out.guasti.push_back("'" + testo.toStdString() + "' touches the " + a.nome +
                                         " axis' line or a tick");
                    break;
                }
            lette.emplace_back(a.orizzontale ? r.center().x() : r.center().y(), sua);
        }
        // Each stands nearer its own division than any other labelled one.
        for (const auto& [centro, sua] : lette)
            for (const auto& altra : lette)
                if (std::fabs(altra.second->posto - centro) < std::fabs(sua->posto - centro))
                    out.guasti.push_back("'" + sua->testo.toStdString() + "' stands against the " + a.nome +
                                         " axis' " + altra.second->testo.toStdString());
        // The thinning the written labels follow: the largest that holds
        // them all; every label of it must be there.
        long ogni = 1;
        for (long k : {2L, 4L, 5L, 10L, 20L, 50L, 100L, 1000L}) {
            bool tutte = !scritte.empty();
            for (long i : scritte) tutte = tutte && i % k == 0;
            if (tutte) ogni = k;
        }
        out.ogni[a.nome] = ogni;
        for (const Divisione& d : divisioni)
            if (d.indice % ogni == 0 && !scritte.count(d.indice))
                out.guasti.push_back("the " + a.nome + " axis lacks its label " + d.testo.toStdString() +
                                     (ogni > 1 ? " (every " + std::to_string(ogni) + ")" : std::string()));
    }
    return out;
}

}  // namespace etichette_curve
