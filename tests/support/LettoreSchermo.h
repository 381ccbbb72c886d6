// A table as a screen reader reads it over the accessibility bus, held
// against what the screen shows: each of its cells and header sections the
// bus reports as showing shows on the screen at the place reported, and each
// one the screen does not show is reported invisible and offscreen, with no
// place over the table's header or rows. A screen reader keeps what it read
// of each part (libatspi keeps a part's states until the program tells it of
// a change), so what it read before a scroll must be told after it too.
// Needs Qt's private platform headers (Qt6::GuiPrivate).
#pragma once

#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QSet>
#include <QHeaderView>
#include <QScrollBar>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "TitoliInVista.h"

namespace fixture {

// Qt's list of those that watch the bus switched on or off must be made
// before the tests' application (a static, AppQt.h) so that it is destroyed
// after it: the application empties it at exit. Switching the bus on makes
// it.
inline const bool osservatori_accessibilita = (QAccessible::setActive(false), true);

// The accessibility bus switched on, as a screen reader switches it on for
// the program, and a reader on it that keeps what it read of each part of a
// table, changing it only where the program tells it: a part shown, a part
// hidden.
class LettoreSchermo {
public:
    LettoreSchermo() {
        corrente() = this;
        QAccessible::installUpdateHandler(&LettoreSchermo::evento);
        piattaforma_ = QGuiApplicationPrivate::platformIntegration()
                           ? QGuiApplicationPrivate::platformIntegration()->accessibility()
                           : nullptr;
        if (piattaforma_) {
            attivo_prima_ = piattaforma_->isActive();
            piattaforma_->setActive(true);
        }
    }
    ~LettoreSchermo() {
        if (piattaforma_) piattaforma_->setActive(attivo_prima_);
        QAccessible::installUpdateHandler(nullptr);
        corrente() = nullptr;
    }
    LettoreSchermo(const LettoreSchermo&) = delete;
    LettoreSchermo& operator=(const LettoreSchermo&) = delete;

    static bool acceso() { return QAccessible::isActive(); }

    // Every part of the table read, as a reader walking it reads them.
    void leggi(QAccessibleInterface* tabella) {
        for (int i = 0; i < tabella->childCount(); ++i)
            if (QAccessibleInterface* parte = tabella->child(i))
                tenute_[QAccessible::uniqueId(parte)] = mostrata(parte->state());
    }

    // Whether the reader holds part as showing: as it read it, or as the
    // program told it since; nothing where it never read it.
    std::optional<bool> tenuta(QAccessibleInterface* parte) const {
        const auto it = tenute_.constFind(QAccessible::uniqueId(parte));
        if (it == tenute_.cend()) return std::nullopt;
        return *it;
    }

    static bool mostrata(const QAccessible::State& s) { return !s.invisible && !s.offscreen; }

    // The part the program last told the reader has the focus (its Focus
    // event), where it still lives; nothing where it told none or the part
    // is gone.
    QAccessibleInterface* fuoco() const { return fuoco_ ? QAccessible::accessibleInterface(fuoco_) : nullptr; }
    // How many parts the reader holds (read, or told it of the focus) that
    // are gone without the program telling it (its ObjectDestroyed event): a
    // reader that asks one of them more asks a dead object.
    int morte_taciute() const {
        int n = 0;
        for (auto it = tenute_.cbegin(); it != tenute_.cend(); ++it)
            if (!QAccessible::accessibleInterface(it.key()) && !distrutte_.contains(it.key())) ++n;
        return n;
    }

private:
    static LettoreSchermo*& corrente() {
        static LettoreSchermo* l = nullptr;
        return l;
    }
    static void evento(QAccessibleEvent* e) {
        LettoreSchermo* l = corrente();
        if (!l) return;
        if (e->type() == QAccessible::ObjectDestroyed) {
            // A part of no object of its own is told by its id; a widget's
            // is half gone, and no part the reader reads.
            if (!e->object() && e->uniqueId()) l->distrutte_.insert(e->uniqueId());
            return;
        }
        if (e->type() == QAccessible::Focus) {
            QAccessibleInterface* parte = e->accessibleInterface();
            l->fuoco_ = parte ? QAccessible::uniqueId(parte) : 0;
            return;
        }
        if (e->type() != QAccessible::ObjectShow && e->type() != QAccessible::ObjectHide) return;
        QAccessibleInterface* parte = e->accessibleInterface();
        if (!parte) return;
        const QAccessible::Id id = QAccessible::uniqueId(parte);
        if (l->tenute_.contains(id)) l->tenute_[id] = e->type() == QAccessible::ObjectShow;
    }

    QPlatformAccessibility* piattaforma_ = nullptr;
    bool attivo_prima_ = false;
    QHash<QAccessible::Id, bool> tenute_;
    QAccessible::Id fuoco_ = 0;
    QSet<QAccessible::Id> distrutte_;
};

// Notches of the mouse wheel over the table's rows, one right after the
// other (down where tacche is positive), before the program handles
// anything else.
inline void rotella(QTableView* t, int tacche) {
    const QPointF centro = QRectF(t->viewport()->rect()).center();
    for (int k = 0; k < std::abs(tacche); ++k) {
        QWheelEvent e(centro, QPointF(t->viewport()->mapToGlobal(centro.toPoint())), QPoint(0, 0),
                      QPoint(0, tacche > 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(t->viewport(), &e);
    }
}

// One step of the way verso to the table's end, from where it stands: one
// notch of the wheel over its rows, one press of Down or Page Down in it
// (from the first row: the step the user takes first), Ctrl+End, one click in
// its scroll bar's groove below the handle.
inline void un_passo(QTableView* t, VersoLaFine verso) {
    const auto tasto = [&](Qt::Key k, Qt::KeyboardModifiers m) {
        QWidget* fuoco = QApplication::focusWidget();
        QTest::keyClick(fuoco ? fuoco : t, k, m);
    };
    switch (verso) {
    case VersoLaFine::Rotella: rotella(t, 1); break;
    case VersoLaFine::Giu: tasto(Qt::Key_Down, Qt::NoModifier); break;
    case VersoLaFine::PaginaGiu: tasto(Qt::Key_PageDown, Qt::NoModifier); break;
    case VersoLaFine::CtrlFine: tasto(Qt::Key_End, Qt::ControlModifier); break;
    case VersoLaFine::Barra: {
        QScrollBar* barra = t->verticalScrollBar();
        const QRect scanalatura =
            barra->style()->subControlRect(QStyle::CC_ScrollBar, nullptr, QStyle::SC_ScrollBarGroove, barra);
        const QPoint punto = scanalatura.isValid() ? QPoint(scanalatura.center().x(), scanalatura.bottom() - 2)
                                                   : QPoint(barra->width() / 2, barra->height() - 20);
        QTest::mouseClick(barra, Qt::LeftButton, {}, punto);
        break;
    }
    }
    // The program tells the bus once the moves are over.
    QApplication::processEvents();
    QApplication::processEvents();
}

namespace dettaglio {

// Points of a place on the screen, to look at what shows there: every pixel
// of its edges and of its middle lines (what a view, a window or the screen
// cuts away of a cell leaves a corner or a middle of it).
inline QList<QPoint> punti(const QRect& r) {
    QList<QPoint> p;
    if (r.isEmpty()) return p;
    for (const int x : {r.left(), r.center().x(), r.right()})
        for (int y = r.top(); y <= r.bottom(); ++y) p << QPoint(x, y);
    for (const int y : {r.top(), r.center().y(), r.bottom()})
        for (int x = r.left(); x <= r.right(); ++x) p << QPoint(x, y);
    return p;
}

// What the screen shows at p (on the screen) of table t: 'c' with the cell
// of row, column, 'h' with the header's section of column, 'r' with the row
// header's section of row; ' ' for anything else.
struct Visto {
    char cosa = ' ';
    int riga = -1;
    int colonna = -1;
};

inline Visto visto(const QTableView* t, const QPoint& p) {
    const QWidget* sotto = QApplication::widgetAt(p);
    if (!sotto) return {};
    if (sotto == t->viewport()) {
        const QModelIndex i = t->indexAt(t->viewport()->mapFromGlobal(p));
        return i.isValid() ? Visto{'c', i.row(), i.column()} : Visto{};
    }
    if (sotto == t->horizontalHeader()->viewport()) {
        const int c = t->horizontalHeader()->logicalIndexAt(t->horizontalHeader()->viewport()->mapFromGlobal(p));
        return c >= 0 ? Visto{'h', -1, c} : Visto{};
    }
    if (sotto == t->verticalHeader()->viewport()) {
        const int r = t->verticalHeader()->logicalIndexAt(t->verticalHeader()->viewport()->mapFromGlobal(p));
        return r >= 0 ? Visto{'r', r, -1} : Visto{};
    }
    return {};
}

inline QRect globale(const QWidget* w, const QRect& r) {
    return r.isEmpty() ? QRect() : QRect(w->mapToGlobal(r.topLeft()), r.size());
}

}  // namespace dettaglio

// What the bus reports of each row of table t (and of each title, each
// header section) that the screen does not bear out, one line each; empty
// where it bears out everything. Child i of the table on the bus stands for
// the model's row i / (columns + 1) - 1 and column i % (columns + 1) - 1, as
// Qt's item views number them (row -1: the header's sections; column -1: the
// row headers). A row the view hides, a title row, shows in its column's
// header section. The window of t is in front. With a reader, what it holds
// of each part it read is held against the screen too.
inline QStringList bus_contro_schermo(const QTableView* t, const LettoreSchermo* lettore = nullptr) {
    using dettaglio::Visto;
    QStringList torti;
    QAccessibleInterface* tabella = QAccessible::queryAccessibleInterface(const_cast<QTableView*>(t));
    if (!tabella) return {QStringLiteral("the table is not on the bus")};
    const QAbstractItemModel* m = t->model();
    const int colonne = m->columnCount() + 1;
    const QHeaderView* testata = t->horizontalHeader();
    // Child 0 is the corner.
    for (int figlio = 1; figlio < tabella->childCount(); ++figlio) {
        QAccessibleInterface* parte = tabella->child(figlio);
        const int riga = figlio / colonne - 1, colonna = figlio % colonne - 1;
        if (!parte) {
            torti << QStringLiteral("child %1 (row %2, column %3) missing").arg(figlio).arg(riga).arg(colonna);
            continue;
        }
        // Where the screen would show it, and what shows there of it.
        QRect posto;
        Visto atteso;
        if (riga < 0) {
            posto = dettaglio::globale(testata->viewport(), QRect(testata->sectionViewportPosition(colonna), 0,
                                                                  testata->sectionSize(colonna),
                                                                  testata->viewport()->height()));
            atteso = {'h', -1, colonna};
        } else if (colonna < 0) {
            const QHeaderView* righe = t->verticalHeader();
            posto = dettaglio::globale(righe->viewport(), QRect(0, righe->sectionViewportPosition(riga),
                                                                righe->viewport()->width(), righe->sectionSize(riga)));
            atteso = {'r', riga, -1};
        } else if (t->isRowHidden(riga)) {
            // A title row: its column's header section.
            posto = dettaglio::globale(testata->viewport(), QRect(testata->sectionViewportPosition(colonna), 0,
                                                                  testata->sectionSize(colonna),
                                                                  testata->viewport()->height()));
            atteso = {'h', -1, colonna};
        } else {
            posto = dettaglio::globale(t->viewport(), t->visualRect(m->index(riga, colonna)));
            atteso = {'c', riga, colonna};
        }
        const auto uguale = [](const Visto& a, const Visto& b) {
            return a.cosa == b.cosa && a.riga == b.riga && a.colonna == b.colonna;
        };
        bool si_vede = false;
        // Nothing of it shows outside the table.
        if (!posto.intersects(QRect(t->mapToGlobal(QPoint(0, 0)), t->size()))) posto = QRect();
        for (const QPoint& p : dettaglio::punti(posto))
            if (uguale(dettaglio::visto(t, p), atteso)) {
                si_vede = true;
                break;
            }
        const QString nome = parte->text(QAccessible::Name).simplified();
        const QString chi = QStringLiteral("\"%1\" (row %2, column %3)").arg(nome).arg(riga).arg(colonna);
        const QAccessible::State stato = parte->state();
        const QRect detto = parte->rect();
        const bool mostrata = LettoreSchermo::mostrata(stato);
        if (mostrata != si_vede) {
            torti << chi + (si_vede ? QStringLiteral(" shows on the screen, reported hidden")
                                    : QStringLiteral(" does not show on the screen, reported showing at %1,%2 %3x%4")
                                          .arg(detto.x()).arg(detto.y()).arg(detto.width()).arg(detto.height()));
        } else if (mostrata) {
            // Where reported, the screen shows it: at the middle and the
            // corners of its place.
            for (const QPoint& p : {detto.center(), detto.topLeft(), detto.bottomRight()})
                if (detto.isEmpty() || !uguale(dettaglio::visto(t, p), atteso)) {
                    torti << chi + QStringLiteral(" reported at %1,%2 %3x%4, where the screen shows something else")
                                       .arg(detto.x()).arg(detto.y()).arg(detto.width()).arg(detto.height());
                    break;
                }
        } else if (!detto.isEmpty()) {
            // Hidden: no place over what the table shows.
            for (const QPoint& p : {detto.center(), detto.topLeft(), detto.bottomRight()})
                if (dettaglio::visto(t, p).cosa != ' ') {
                    torti << chi + QStringLiteral(" hidden, reported at %1,%2 %3x%4, over the table's %5")
                                       .arg(detto.x()).arg(detto.y()).arg(detto.width()).arg(detto.height())
                                       .arg(dettaglio::visto(t, p).cosa == 'c' ? QStringLiteral("rows")
                                                                               : QStringLiteral("header"));
                    break;
                }
        }
        if (lettore)
            if (const std::optional<bool> tenuta = lettore->tenuta(parte); tenuta && *tenuta != si_vede)
                torti << chi + (si_vede ? QStringLiteral(" shows; a screen reader that read it before holds it hidden")
                                        : QStringLiteral(" does not show; a screen reader that read it before holds it "
                                                         "showing"));
    }
    return torti;
}

}  // namespace fixture
