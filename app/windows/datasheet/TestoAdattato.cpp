#include "TestoAdattato.h"

#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <map>
#include <optional>

namespace soffil {
namespace {

// Controls that start this close before a line of new room (the rows of a
// layout drawn in twips overlap by a pixel or two) count as beyond it.
constexpr int kTolleranza = 3;

// Before the window manager has framed a window: its borders and title bar.
constexpr int kCorniceOrizzontale = 8;
constexpr int kCorniceVerticale = 32;

constexpr char kGeometriaDisegno[] = "geometria_disegno";
constexpr char kCarattereDisegno[] = "carattere_disegno";

// The controls that the layout places by hand: children of the window, of a
// frame or of a plain panel (not the inner parts of a table or a list).
bool posto_a_mano(const QWidget* w) {
    const QWidget* p = w->parentWidget();
    if (!p || w->isWindow()) return false;
    return p->isWindow() || qobject_cast<const QGroupBox*>(p) || p->metaObject() == &QFrame::staticMetaObject ||
           p->metaObject() == &QWidget::staticMetaObject;
}

void cresci_finestra(QWidget* finestra, QSize aggiunta) {
    const QSize nuova = finestra->size() + aggiunta;
    if (finestra->minimumSize() == finestra->maximumSize())
        finestra->setFixedSize(nuova);
    else
        finestra->resize(nuova);
}

// Quarter points from massimo down to minimo.
template <typename F>
std::optional<double> primo_punto(double massimo, double minimo, F&& va_bene) {
    for (int q = static_cast<int>(std::floor(massimo * 4 + 1e-9)); q >= static_cast<int>(std::ceil(minimo * 4 - 1e-9));
         --q)
        if (va_bene(q / 4.0)) return q / 4.0;
    return std::nullopt;
}

}  // namespace

QString due_righe(const QFont& f, const QString& testo) {
    QString migliore = testo;
    int piu_corta = -1;
    for (qsizetype i = testo.indexOf(QLatin1Char(' ')); i >= 0; i = testo.indexOf(QLatin1Char(' '), i + 1)) {
        const QString prima = testo.left(i).trimmed();
        const QString dopo = testo.mid(i + 1).trimmed();
        if (prima.isEmpty() || dopo.isEmpty()) continue;
        const int larga = std::max(larghezza_riga(f, prima), larghezza_riga(f, dopo));
        if (piu_corta < 0 || larga < piu_corta) {
            piu_corta = larga;
            // A caption's leading blank stays on its first line.
            migliore = testo.left(i) + QLatin1Char('\n') + dopo;
        }
    }
    return migliore;
}

QSize spazio_schermo(const QWidget* controllo) {
    const QWidget* finestra = controllo->window();
    const QScreen* schermo = finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen();
    if (!schermo) return {};
    const QSize cornice = (finestra->frameGeometry().size() - finestra->size())
                              .expandedTo(QSize(kCorniceOrizzontale, kCorniceVerticale));
    const QSize libero = schermo->availableGeometry().size() - cornice - finestra->size();
    return libero.expandedTo(QSize(0, 0));
}

void inserisci_spazio(QWidget* contenitore, Qt::Orientation verso, int posizione, int delta) {
    if (delta <= 0) return;
    const bool orizzontale = verso == Qt::Horizontal;
    QWidget* w = contenitore;
    int linea = posizione;
    while (w) {
        for (QWidget* figlio : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!posto_a_mano(figlio)) continue;
            QRect r = figlio->geometry();
            const int inizio = orizzontale ? r.left() : r.top();
            const int fine = orizzontale ? r.right() + 1 : r.bottom() + 1;
            if (inizio >= linea - kTolleranza)
                r.translate(orizzontale ? delta : 0, orizzontale ? 0 : delta);
            else if (fine >= linea - kTolleranza)
                (orizzontale ? r.setWidth(r.width() + delta) : r.setHeight(r.height() + delta));
            else
                continue;
            figlio->setGeometry(r);
        }
        if (w->isWindow()) {
            cresci_finestra(w, orizzontale ? QSize(delta, 0) : QSize(0, delta));
            return;
        }
        // The container itself reaches across the line in its own container.
        linea += orizzontale ? w->x() : w->y();
        w = w->parentWidget();
    }
}

void ripristina_disegno(QWidget* finestra) {
    const QList<QWidget*> controlli = finestra->findChildren<QWidget*>();
    if (!finestra->property(kGeometriaDisegno).isValid()) {
        finestra->setProperty(kGeometriaDisegno, QRect(QPoint(), finestra->size()));
        for (QWidget* c : controlli)
            if (posto_a_mano(c)) c->setProperty(kGeometriaDisegno, c->geometry());
        return;
    }
    for (QWidget* c : controlli) {
        const QVariant g = c->property(kGeometriaDisegno);
        if (g.isValid() && posto_a_mano(c)) c->setGeometry(g.toRect());
    }
    const QSize disegno = finestra->property(kGeometriaDisegno).toRect().size();
    cresci_finestra(finestra, disegno - finestra->size());
}

void testi_adattati(const std::vector<std::pair<QLabel*, QString>>& etichette, double punti) {
    if (etichette.empty()) return;
    QLabel* primo = etichette.front().first;
    const double minimo = punti_leggibili(primo);
    const double massimo = std::max(punti, minimo);
    const auto carattere = [](const QLabel* l, double p) {
        QFont f = l->font();
        f.setPointSizeF(p);
        return f;
    };
    // Two lines fit the label's height, or the height its row can grow to on the screen.
    const auto due_righe_possibili = [](const QLabel* l, const QFont& f) {
        return altezza_righe(f, 2) - spazio_verticale(l) <= spazio_schermo(l).height();
    };

    // Each column widens by what a caption of it still lacks at the readable
    // size, on two lines where it can take them, else on one. The rightmost
    // column first, so that the line of each is still where it was measured.
    std::map<std::pair<QWidget*, int>, int> manca;
    for (const auto& [l, t] : etichette) {
        int& colonna = manca[{l->parentWidget(), l->geometry().right() + 1}];
        if (t.isEmpty()) continue;
        const QFont f = carattere(l, minimo);
        const int spazio = spazio_testo(l, f);
        int serve = riga_piu_larga(f, t);
        if (serve <= spazio) continue;
        const QString due = due_righe(f, t);
        if (due != t && due_righe_possibili(l, f)) serve = riga_piu_larga(f, due);
        colonna = std::max(colonna, serve - spazio);
    }
    for (auto c = manca.rbegin(); c != manca.rend(); ++c)
        if (c->second > 0)
            inserisci_spazio(c->first.first, Qt::Horizontal, c->first.second,
                             std::min(c->second, spazio_schermo(primo).width()));

    // One size for the column: the largest at which each caption that can
    // take one line at the readable size fits on one line, and each other on two.
    const auto in_forma = [&](const QLabel* l, const QString& t, double p) {
        if (t.isEmpty()) return true;
        const QFont f = carattere(l, p);
        if (testo_entra(l, t, carattere(l, minimo))) return testo_entra(l, t, f);
        const QString due = due_righe(f, t);
        // A caption that fits no way at the readable size is elided there.
        if (due == t || !testo_entra(l, due_righe(carattere(l, minimo), t), carattere(l, minimo))) return true;
        return testo_entra(l, due, f);
    };
    const double comune = primo_punto(massimo, minimo, [&](double p) {
                              for (const auto& [l, t] : etichette)
                                  if (!in_forma(l, t, p)) return false;
                              return true;
                          }).value_or(minimo);

    for (const auto& [l, t] : etichette) {
        const QFont f = carattere(l, comune);
        l->setFont(f);
        l->setToolTip(QString());
        if (t.isEmpty() || testo_entra(l, t, f)) {
            l->setText(t);
            continue;
        }
        const QString due = due_righe(f, t);
        if (due != t && testo_entra(l, due, f)) {
            const int manca_altezza = altezza_righe(f, 2) - spazio_verticale(l);
            if (manca_altezza > 0)
                inserisci_spazio(l->parentWidget(), Qt::Vertical, l->geometry().bottom() + 1,
                                 std::min(manca_altezza, spazio_schermo(l).height()));
            if (altezza_righe(f, 2) <= spazio_verticale(l)) {
                l->setText(due);
                continue;
            }
        }
        // The window is as large as the screen: the caption is elided at the
        // readable size and shows whole in its tool tip.
        l->setText(QFontMetrics(f).elidedText(t, Qt::ElideRight, spazio_testo(l, f)));
        l->setToolTip(t);
    }
}

void titoli_adattati(QTableWidget* tabella, int righe) {
    const double minimo = punti_leggibili(tabella);
    const auto carattere = [&](const QTableWidgetItem* cella, double p) {
        QFont f = cella->data(Qt::FontRole).isValid() ? cella->font() : tabella->font();
        f.setPointSizeF(p);
        return f;
    };
    const auto punti = [&](const QTableWidgetItem* cella) {
        return std::max(minimo, (cella->data(Qt::FontRole).isValid() ? cella->font() : tabella->font()).pointSizeF());
    };
    const auto titolo = [&](int r, int c) -> const QTableWidgetItem* {
        const QTableWidgetItem* cella = tabella->item(r, c);
        return cella && !cella->text().trimmed().isEmpty() ? cella : nullptr;
    };

    // Each column widens by what a caption of it still lacks at the readable
    // size on two lines, or on one where it has no blank.
    int aggiunta = 0;
    for (int c = 0; c < tabella->columnCount(); ++c) {
        int manca = 0;
        for (int r = 0; r < righe; ++r) {
            const QTableWidgetItem* cella = titolo(r, c);
            if (!cella) continue;
            const QFont f = carattere(cella, minimo);
            manca = std::max(manca, riga_piu_larga(f, due_righe(f, cella->text())) - spazio_titolo(tabella, c));
        }
        if (manca <= 0) continue;
        tabella->setColumnWidth(c, tabella->columnWidth(c) + manca);
        aggiunta += manca;
    }
    if (aggiunta > 0) {
        // The columns that no longer fit the table: the table widens.
        int colonne = 0;
        for (int c = 0; c < tabella->columnCount(); ++c) colonne += tabella->columnWidth(c);
        int spazio = tabella->width() - 2 * tabella->frameWidth();
        if (tabella->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            spazio -= tabella->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tabella);
        if (colonne > spazio)
            inserisci_spazio(tabella->parentWidget(), Qt::Horizontal, tabella->geometry().right() + 1,
                             std::min(colonne - spazio, spazio_schermo(tabella).width()));
    }

    for (int r = 0; r < righe; ++r)
        for (int c = 0; c < tabella->columnCount(); ++c) {
            QTableWidgetItem* cella = tabella->item(r, c);
            if (!titolo(r, c)) continue;
            const QString testo = cella->text().split(QLatin1Char('\n')).join(QLatin1Char(' '));
            const int spazio = spazio_titolo(tabella, c);
            QString scelto;
            const auto su_una = primo_punto(punti(cella), minimo, [&](double p) {
                return riga_piu_larga(carattere(cella, p), testo) <= spazio;
            });
            double p = su_una.value_or(minimo);
            if (su_una) {
                scelto = testo;
            } else if (const auto su_due = primo_punto(punti(cella), minimo, [&](double q) {
                           const QFont f = carattere(cella, q);
                           const QString due = due_righe(f, testo);
                           return due != testo && riga_piu_larga(f, due) <= spazio;
                       })) {
                p = *su_due;
                scelto = due_righe(carattere(cella, p), testo);
                tabella->setRowHeight(r, std::max(tabella->rowHeight(r), altezza_righe(carattere(cella, p), 2) + 2));
            } else {
                scelto = QFontMetrics(carattere(cella, p)).elidedText(testo, Qt::ElideRight, spazio);
                cella->setToolTip(testo);
            }
            cella->setFont(carattere(cella, p));
            cella->setText(scelto);
        }
}

void testo_pulsante_adattato(QPushButton* pulsante, const QString& testo) {
    const auto entra = [&](const QFont& f, const QString& t) {
        const int righe = static_cast<int>(t.count(QLatin1Char('\n'))) + 1;
        return riga_piu_larga(f, t) <= pulsante->width() - 8 && altezza_righe(f, righe) <= pulsante->height() - 4;
    };
    // Each caption starts from the button's own font, not from one shrunk for an earlier caption.
    if (!pulsante->property(kCarattereDisegno).isValid()) pulsante->setProperty(kCarattereDisegno, pulsante->font());
    const QFont base = pulsante->property(kCarattereDisegno).value<QFont>();
    std::vector<QFont> facce{base};
    if (base.bold()) {
        facce.push_back(base);
        facce.back().setBold(false);
    }
    const double minimo = punti_leggibili(pulsante);
    const double massimo = std::max(base.pointSizeF(), minimo);
    // A button is drawn tall enough for two lines: at each size the caption
    // takes two lines before it shrinks further.
    const auto cerca = [&]() -> std::optional<std::pair<QFont, QString>> {
        for (const QFont& faccia : facce) {
            QFont f = faccia;
            QString t;
            const auto punti = primo_punto(massimo, minimo, [&](double p) {
                f.setPointSizeF(p);
                t = testo;
                if (entra(f, t)) return true;
                t = due_righe(f, testo);
                return t != testo && entra(f, t);
            });
            if (punti) return std::make_pair(f, t);
        }
        return std::nullopt;
    };
    auto scelta = cerca();
    if (!scelta) {
        // Neither way at the readable size: the button widens as far as the
        // screen lets it.
        QFont f = facce.back();
        f.setPointSizeF(minimo);
        const QString due = due_righe(f, testo);
        int serve = riga_piu_larga(f, testo);
        if (due != testo && altezza_righe(f, 2) <= pulsante->height() - 4) serve = riga_piu_larga(f, due);
        const int manca = serve - (pulsante->width() - 8);
        if (manca > 0)
            inserisci_spazio(pulsante->parentWidget(), Qt::Horizontal, pulsante->geometry().right() + 1,
                             std::min(manca, spazio_schermo(pulsante).width()));
        scelta = cerca();
        if (!scelta)
            scelta = std::make_pair(f, QFontMetrics(f).elidedText(testo, Qt::ElideRight, pulsante->width() - 8));
    }
    pulsante->setFont(scelta->first);
    pulsante->setText(scelta->second);
    pulsante->setToolTip(scelta->second == testo || scelta->second.contains(QLatin1Char('\n')) ? QString() : testo);
}

}  // namespace soffil
