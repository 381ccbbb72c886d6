#include "GrigliaFerma.h"

#include "Finestre.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <optional>

namespace soffil {

void GrigliaFerma::mousePressEvent(QMouseEvent* evento) {
    const int riga = verticalScrollBar()->value();
    const int colonna = horizontalScrollBar()->value();
    // Without it the view scrolls the pressed cell into view once the time
    // of a double click has passed.
    const bool scorre = hasAutoScroll();
    setAutoScroll(false);
    QTableWidget::mousePressEvent(evento);
    setAutoScroll(scorre);
    verticalScrollBar()->setValue(riga);
    horizontalScrollBar()->setValue(colonna);
}

namespace {

constexpr char kNome[] = "titoli_in_testa";
constexpr char kRigheIntere[] = "righe_intere";

// Keeps a table's header showing its title rows.
class TitoliInTesta : public QObject {
public:
    TitoliInTesta(QTableWidget* tabella, int righe) : QObject(tabella), tabella_(tabella), righe_(righe) {
        setObjectName(QLatin1String(kNome));
        QAbstractItemModel* modello = tabella->model();
        connect(modello, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& da, const QModelIndex&) {
                    if (da.row() < righe_) aggiorna();
                });
        for (auto segnale : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                             &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
            connect(modello, segnale, this, &TitoliInTesta::aggiorna);
        connect(modello, &QAbstractItemModel::modelReset, this, &TitoliInTesta::aggiorna);
        QHeaderView* testata = tabella->horizontalHeader();
        testata->setSectionsClickable(false);
        testata->setHighlightSections(false);
        // Each line of a title is fitted to its column: one that would not
        // fit is cut at the column's edge, never elided as if the lines were
        // one.
        testata->setTextElideMode(Qt::ElideNone);
        testata->show();
        aggiorna();
    }

    int righe() const { return righe_; }

    void aggiorna() {
        // The table is going: its headers, made before its model, went first.
        if (!verticale_ || !orizzontale_) return;
        for (int r = 0; r < righe_ && r < tabella_->rowCount(); ++r)
            if (!tabella_->isRowHidden(r)) tabella_->setRowHidden(r, true);
        for (int c = 0; c < tabella_->columnCount(); ++c) {
            QStringList linee;
            std::optional<QFont> carattere;
            QString suggerimento;
            for (int r = 0; r < righe_ && r < tabella_->rowCount(); ++r) {
                const QTableWidgetItem* cella = tabella_->item(r, c);
                QStringList testo;
                if (cella)
                    for (const QString& linea : cella->text().split(QLatin1Char('\n'))) testo << linea.trimmed();
                linee << testo.join(QLatin1Char('\n'));
                if (!cella) continue;
                if (cella->data(Qt::FontRole).isValid() &&
                    (!carattere || cella->font().pointSizeF() < carattere->pointSizeF()))
                    carattere = cella->font();
                if (suggerimento.isEmpty()) suggerimento = cella->toolTip();
            }
            QTableWidgetItem* testa = tabella_->horizontalHeaderItem(c);
            if (!testa) {
                testa = new QTableWidgetItem;
                tabella_->setHorizontalHeaderItem(c, testa);
            }
            const QString testo = linee.join(QLatin1Char('\n'));
            if (testa->text() != testo) testa->setText(testo);
            if (carattere) {
                if (!testa->data(Qt::FontRole).isValid() || testa->font() != *carattere) testa->setFont(*carattere);
            } else if (testa->data(Qt::FontRole).isValid()) {
                testa->setData(Qt::FontRole, QVariant());
            }
            if (!suggerimento.isEmpty() && testa->toolTip() != suggerimento) testa->setToolTip(suggerimento);
        }
    }

private:
    QTableWidget* tabella_;
    QPointer<QHeaderView> verticale_ = tabella_->verticalHeader();
    QPointer<QHeaderView> orizzontale_ = tabella_->horizontalHeader();
    int righe_;
};

// Keeps a table's last scroll position on whole rows: Qt takes a table
// scrolled row by row to its end with its last row at the bottom of the
// view, which leaves the first row in view cut at the top, under the header;
// the rows begin there at a row, as at every other position, and whatever
// room is left lies below the last one.
class RigheIntere : public QObject {
public:
    explicit RigheIntere(QTableView* vista) : QObject(vista), vista_(vista) {
        setObjectName(QLatin1String(kRigheIntere));
        QScrollBar* barra = vista->verticalScrollBar();
        // After the view's own, which moves its rows.
        connect(barra, &QScrollBar::valueChanged, this, &RigheIntere::allinea);
        connect(barra, &QScrollBar::rangeChanged, this, &RigheIntere::allinea);
        vista->viewport()->installEventFilter(this);
        // The current row whole in its window's view too, where the window's
        // content scrolls (cut to the main window's area or to the screen):
        // the table keeps it in its own view, which may reach past the
        // window's edge. Where the keys moved it; a click moves nothing, so
        // that the row stays under the mouse.
        if (QItemSelectionModel* selezione = vista->selectionModel())
            connect(selezione, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& ora) {
                const QWidget* fuoco = QApplication::focusWidget();
                if (!ora.isValid() || QGuiApplication::mouseButtons() != Qt::NoButton || !fuoco ||
                    (fuoco != vista_ && !vista_->isAncestorOf(fuoco)))
                    return;
                // Once the table has scrolled to it and laid its rows out.
                QMetaObject::invokeMethod(this, &RigheIntere::corrente_in_vista, Qt::QueuedConnection);
            });
    }

    bool eventFilter(QObject*, QEvent* evento) override {
        // The view lays its rows out again after its resize.
        if (evento->type() == QEvent::Resize)
            QMetaObject::invokeMethod(this, &RigheIntere::allinea, Qt::QueuedConnection);
        return false;
    }

private:
    void corrente_in_vista() {
        const QRect cella = vista_->visualRect(vista_->currentIndex()) & vista_->viewport()->rect();
        if (!cella.isEmpty()) parte_in_vista(vista_->viewport(), cella);
    }

    void allinea() {
        QScrollBar* barra = vista_->verticalScrollBar();
        if (vista_->verticalScrollMode() != QAbstractItemView::ScrollPerItem || barra->maximum() <= 0 ||
            barra->value() != barra->maximum())
            return;
        QHeaderView* righe = vista_->verticalHeader();
        const int prima = righe->offset();
        righe->setOffsetToSectionPosition(barra->value());
        // The rows and the editors open over them move together.
        if (righe->offset() != prima) vista_->viewport()->scroll(0, prima - righe->offset());
    }

    QTableView* vista_;
};

void accessibile_nostra(QTableWidget* tabella);

class SuOgniTabella : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() == QEvent::Polish) {
            if (auto* vista = qobject_cast<QTableView*>(oggetto);
                vista && !vista->findChild<QObject*>(QLatin1String(kRigheIntere), Qt::FindDirectChildrenOnly))
                new RigheIntere(vista);
            if (auto* tabella = qobject_cast<QTableWidget*>(oggetto)) accessibile_nostra(tabella);
        }
        return false;
    }
};

const TitoliInTesta* titoli_di(const QTableWidget* tabella) {
    return static_cast<const TitoliInTesta*>(
        tabella->findChild<QObject*>(QLatin1String(kNome), Qt::FindDirectChildrenOnly));
}

// The part of the header that shows title row riga of column colonna (a
// band of its section, one for each title row, top to bottom), in the
// header's viewport; empty where the header does not show it.
QRect posto_titolo(const QTableWidget* t, int righe, int riga, int colonna) {
    const QHeaderView* testata = t->horizontalHeader();
    if (!testata->isVisible() || testata->isSectionHidden(colonna)) return {};
    const QRect sezione(testata->sectionViewportPosition(colonna), 0, testata->sectionSize(colonna),
                        testata->viewport()->height());
    const int alto = sezione.height() * riga / righe;
    const int basso = sezione.height() * (riga + 1) / righe;
    return QRect(sezione.left(), alto, sezione.width(), basso - alto) & testata->viewport()->rect();
}

// What the screen shows of posto, a place in w: the part of it inside w and
// inside each widget w lies in, up to its window (a child window's area, a
// window's content scrolled or cut to the screen), on a screen; on the
// screen, empty where none of it shows.
QRect parte_mostrata(const QWidget* w, const QRect& posto) {
    if (!w || posto.isEmpty() || !w->isVisible() || w->window()->isMinimized()) return {};
    QRect parte(w->mapToGlobal(posto.topLeft()), posto.size());
    for (const QWidget* p = w; p && !parte.isEmpty(); p = p->isWindow() ? nullptr : p->parentWidget())
        parte &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    if (parte.isEmpty()) return {};
    QRegion schermi;
    for (const QScreen* schermo : QGuiApplication::screens()) schermi += schermo->geometry();
    return (QRegion(parte) & schermi).boundingRect();
}

// A part of a table that the accessibility bus reads on its own (a cell, a
// header's section): no object of its own and no children, the table its
// parent. It reports where the screen shows it, and nothing where the user
// sees none of it (scrolled under the header or past the view's edge, cut by
// a window's edge), and tells the bus each time that changes: a screen
// reader keeps what it read of a part until it is told otherwise.
class ParteTabella : public QAccessibleInterface {
public:
    explicit ParteTabella(QTableWidget* tabella) : tabella_(tabella) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return tabella_ ? tabella_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(tabella_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override { return isValid() ? mostrata() : QRect(); }

    // Shown or not, as the bus was last told: a change since goes to it.
    void annuncia() {
        if (detta_ < 0 || !isValid()) return;
        const int ora = mostrata().isEmpty() ? 0 : 1;
        if (ora == detta_) return;
        detta_ = ora;
        QAccessibleEvent evento(this, ora ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&evento);
    }

protected:
    // Where the screen shows the part (empty where it does not).
    virtual QRect mostrata() const = 0;

    // Invisible and offscreen where the screen shows none of the part; what
    // is said is kept, for annuncia.
    QAccessible::State visibilita() const {
        QAccessible::State stato;
        const bool mostra = isValid() && !mostrata().isEmpty();
        if (!mostra) {
            stato.invisible = true;
            stato.offscreen = true;
        }
        detta_ = mostra ? 1 : 0;
        return stato;
    }

    QPointer<QTableWidget> tabella_;

private:
    // -1: never said.
    mutable int detta_ = -1;
};

// A cell of a table as the accessibility bus reads it. In a table with title
// rows a title row's cell is a column header, in its band of the table's
// header; a row's cell shows in the table's view below the header.
class CellaAccessibile : public ParteTabella, public QAccessibleTableCellInterface {
public:
    CellaAccessibile(QTableWidget* tabella, int riga, int colonna)
        : ParteTabella(tabella), indice_(tabella->model()->index(riga, colonna)) {}

    bool isValid() const override { return tabella_ && indice_.isValid(); }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        switch (t) {
        case QAccessible::Name:
        case QAccessible::Value: return indice_.data(Qt::DisplayRole).toString().simplified();
        case QAccessible::Description: return indice_.data(Qt::ToolTipRole).toString();
        default: return {};
        }
    }
    QAccessible::Role role() const override { return titolo() ? QAccessible::ColumnHeader : QAccessible::Cell; }

    QAccessible::State state() const override {
        QAccessible::State stato = visibilita();
        if (!isValid() || titolo()) return stato;
        const Qt::ItemFlags flag = indice_.flags();
        if (!(flag & Qt::ItemIsEnabled)) stato.disabled = true;
        if (flag & Qt::ItemIsSelectable && tabella_->selectionMode() != QAbstractItemView::NoSelection) {
            stato.selectable = true;
            stato.selected = isSelected();
        }
        stato.focusable = tabella_->focusPolicy() != Qt::NoFocus;
        stato.focused = tabella_->hasFocus() && tabella_->currentIndex() == QModelIndex(indice_);
        return stato;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override {
        return isValid() && tabella_->selectionModel() && tabella_->selectionModel()->isSelected(indice_);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return indice_.column(); }
    // The rows below the title rows count from 0; the title rows are the
    // header's.
    int rowIndex() const override { return titolo() ? indice_.row() : indice_.row() - righe(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

protected:
    QRect mostrata() const override {
        if (titolo()) {
            const QHeaderView* testata = tabella_->horizontalHeader();
            return parte_mostrata(testata->viewport(),
                                  posto_titolo(tabella_, righe(), indice_.row(), indice_.column()));
        }
        return parte_mostrata(tabella_->viewport(), tabella_->visualRect(indice_));
    }

private:
    int righe() const {
        const TitoliInTesta* titoli = tabella_ ? titoli_di(tabella_) : nullptr;
        return titoli ? titoli->righe() : 0;
    }
    bool titolo() const { return indice_.row() < righe(); }

    QPersistentModelIndex indice_;
};

// A section of a table's header as the accessibility bus reads it: a column's
// (its title rows' texts, one after the other), a row's, or the corner where
// they meet. The row headers and the corner are hidden where the table hides
// them.
class TestaAccessibile : public ParteTabella {
public:
    // sezione: the column, for Qt::Horizontal; the row, for Qt::Vertical; -1
    // for the corner (either).
    TestaAccessibile(QTableWidget* tabella, Qt::Orientation verso, int sezione)
        : ParteTabella(tabella), verso_(verso), sezione_(sezione) {}

    bool isValid() const override {
        if (!tabella_) return false;
        const int sezioni = verso_ == Qt::Horizontal ? tabella_->columnCount() : tabella_->rowCount();
        return sezione_ < sezioni;
    }
    QString text(QAccessible::Text t) const override {
        if (!isValid() || sezione_ < 0 || (t != QAccessible::Name && t != QAccessible::Value)) return {};
        return tabella_->model()->headerData(sezione_, verso_, Qt::DisplayRole).toString().simplified();
    }
    QAccessible::Role role() const override {
        // The corner heads the column of the row headers.
        return verso_ == Qt::Horizontal && sezione_ >= 0 ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }
    QAccessible::State state() const override { return visibilita(); }

protected:
    QRect mostrata() const override {
        if (sezione_ < 0) return {};
        const QHeaderView* h = verso_ == Qt::Horizontal ? tabella_->horizontalHeader() : tabella_->verticalHeader();
        if (!h->isVisible() || h->isSectionHidden(sezione_)) return {};
        const int inizio = h->sectionViewportPosition(sezione_);
        const QRect r = verso_ == Qt::Horizontal ? QRect(inizio, 0, h->sectionSize(sezione_), h->viewport()->height())
                                                 : QRect(0, inizio, h->viewport()->width(), h->sectionSize(sezione_));
        return parte_mostrata(h->viewport(), r & h->viewport()->rect());
    }

private:
    Qt::Orientation verso_;
    int sezione_;
};

class TabellaAccessibile;

// Watches what moves a table's rows on the screen (its scrolling, its
// header, its rows, the table or a widget it lies in moved, resized, shown,
// hidden or given another parent) and then, once the moves are over, has
// each part of the table the bus has read tell the bus whether it shows now.
class Vedetta : public QObject {
public:
    explicit Vedetta(QTableWidget* tabella) : QObject(tabella), tabella_(tabella) {
        for (QScrollBar* barra : {tabella->verticalScrollBar(), tabella->horizontalScrollBar()}) {
            connect(barra, &QScrollBar::valueChanged, this, &Vedetta::dopo);
            connect(barra, &QScrollBar::rangeChanged, this, &Vedetta::dopo);
        }
        for (QHeaderView* testata : {tabella->horizontalHeader(), tabella->verticalHeader()}) {
            connect(testata, &QHeaderView::sectionResized, this, &Vedetta::dopo);
            connect(testata, &QHeaderView::sectionCountChanged, this, &Vedetta::dopo);
            connect(testata, &QHeaderView::geometriesChanged, this, &Vedetta::dopo);
        }
        const QAbstractItemModel* modello = tabella->model();
        connect(modello, &QAbstractItemModel::layoutChanged, this, &Vedetta::dopo);
        connect(modello, &QAbstractItemModel::modelReset, this, &Vedetta::dopo);
        connect(modello, &QAbstractItemModel::rowsInserted, this, &Vedetta::dopo);
        connect(modello, &QAbstractItemModel::rowsRemoved, this, &Vedetta::dopo);
        segui();
    }

    bool eventFilter(QObject*, QEvent* evento) override {
        switch (evento->type()) {
        case QEvent::ParentChange: riseguire_ = true; [[fallthrough]];
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange: dopo(); break;
        default: break;
        }
        return false;
    }

private:
    // The table, its views and every widget it lies in, up to its window.
    void segui() {
        for (const QPointer<QWidget>& w : std::as_const(seguiti_))
            if (w) w->removeEventFilter(this);
        seguiti_.clear();
        if (!tabella_) return;
        seguiti_ << tabella_->viewport() << tabella_->horizontalHeader()->viewport();
        for (QWidget* w = tabella_; w; w = w->isWindow() ? nullptr : w->parentWidget()) seguiti_ << w;
        for (const QPointer<QWidget>& w : std::as_const(seguiti_)) w->installEventFilter(this);
    }

    void dopo() {
        if (in_coda_ || !QAccessible::isActive()) return;
        in_coda_ = true;
        QMetaObject::invokeMethod(this, &Vedetta::annuncia, Qt::QueuedConnection);
    }

    void annuncia();

    QPointer<QTableWidget> tabella_;
    QList<QPointer<QWidget>> seguiti_;
    bool in_coda_ = false;
    bool riseguire_ = false;
};

// A table as the accessibility bus reads it: its title rows, where it has
// some, are the column headers, the rows below them its rows. Its children
// lie as Qt's item views number them in the events they send (the current
// cell, the selection): the header's sections on the first line after the
// corner, then each row of the model (the title rows first) after its row
// header.
class TabellaAccessibile : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TabellaAccessibile(QTableWidget* tabella)
        : QAccessibleWidget(tabella, QAccessible::Table), vedetta_(new Vedetta(tabella)) {}
    ~TabellaAccessibile() override {
        dimentica_celle();
        delete vedetta_.data();
    }

    QTableWidget* tabella() const { return static_cast<QTableWidget*>(widget()); }
    int titoli() const {
        const TitoliInTesta* t = titoli_di(tabella());
        return t ? std::min(t->righe(), tabella()->rowCount()) : 0;
    }

    // The cell of the model's row riga, column colonna.
    QAccessibleInterface* cella(int riga, int colonna) const {
        QTableWidget* t = tabella();
        if (riga < 0 || colonna < 0 || riga >= t->rowCount() || colonna >= t->columnCount()) return nullptr;
        const quint64 chiave = (quint64(quint32(riga)) << 32) | quint32(colonna);
        if (const QAccessible::Id id = celle_.value(chiave))
            if (QAccessibleInterface* c = QAccessible::accessibleInterface(id)) return c;
        auto* c = new CellaAccessibile(t, riga, colonna);
        celle_.insert(chiave, QAccessible::registerAccessibleInterface(c));
        return c;
    }

    // Each part the bus has read tells it whether it shows now.
    void annuncia() const {
        QList<QAccessible::Id> parti = celle_.values();
        parti += teste_.values();
        for (const QAccessible::Id id : std::as_const(parti))
            if (QAccessibleInterface* parte = id ? QAccessible::accessibleInterface(id) : nullptr)
                static_cast<ParteTabella*>(parte)->annuncia();
    }

    // The cells and sections, and the view's area while an editor is open
    // over a cell: the editor lies there, where a screen reader finds it.
    int childCount() const override { return parti() + (editore() ? 1 : 0); }
    QAccessibleInterface* child(int i) const override {
        QTableWidget* t = tabella();
        const int colonne = t->columnCount() + 1;
        if (i == parti() && editore()) return QAccessible::queryAccessibleInterface(t->viewport());
        if (i < 0 || i >= parti()) return nullptr;
        const int riga = i / colonne - 1, colonna = i % colonne - 1;
        if (riga >= 0 && colonna >= 0) return cella(riga, colonna);
        QAccessible::Id& id = teste_[i];
        if (QAccessibleInterface* c = id ? QAccessible::accessibleInterface(id) : nullptr) return c;
        auto* testa = riga < 0 ? new TestaAccessibile(t, Qt::Horizontal, colonna)
                               : new TestaAccessibile(t, Qt::Vertical, riga);
        id = QAccessible::registerAccessibleInterface(testa);
        return testa;
    }
    int indexOfChild(const QAccessibleInterface* figlio) const override {
        if (!figlio) return -1;
        if (figlio->object() && figlio->object() == tabella()->viewport()) return editore() ? parti() : -1;
        if (figlio->parent() != this) return -1;
        for (auto it = teste_.cbegin(); it != teste_.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == figlio) return it.key();
        auto* c = const_cast<QAccessibleInterface*>(figlio)->tableCellInterface();
        if (!c) return -1;
        const int riga = figlio->role() == QAccessible::ColumnHeader ? c->rowIndex() : c->rowIndex() + titoli();
        return (riga + 1) * (tabella()->columnCount() + 1) + c->columnIndex() + 1;
    }
    // The part the screen shows at x, y: a title (or the header's section
    // of a table without title rows), a row's cell.
    QAccessibleInterface* childAt(int x, int y) const override {
        QTableWidget* t = tabella();
        const QPoint punto(x, y);
        QAccessibleInterface* parte = nullptr;
        QHeaderView* testata = t->horizontalHeader();
        const QPoint nella_testata = testata->viewport()->mapFromGlobal(punto);
        if (testata->isVisible() && testata->viewport()->rect().contains(nella_testata)) {
            const int colonna = testata->logicalIndexAt(nella_testata.x());
            if (colonna >= 0 && titoli() == 0) parte = child(colonna + 1);
            for (int r = 0; r < titoli() && !parte; ++r)
                if (posto_titolo(t, titoli(), r, colonna).contains(nella_testata)) parte = cella(r, colonna);
        } else {
            const QModelIndex i = t->indexAt(t->viewport()->mapFromGlobal(punto));
            if (i.isValid()) parte = cella(i.row(), i.column());
        }
        return parte && parte->rect().contains(punto) ? parte : nullptr;
    }
    // The current cell of a row, where the table has the focus (a title is
    // never current to the user); the editor open over a cell, where it has it.
    QAccessibleInterface* focusChild() const override {
        QTableWidget* t = tabella();
        if (QWidget* editor = editore(); editor && editor->hasFocus()) return QAccessible::queryAccessibleInterface(editor);
        const QModelIndex i = t->currentIndex();
        return t->hasFocus() && i.isValid() && i.row() >= titoli() ? cella(i.row(), i.column()) : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int riga, int colonna) const override {
        return riga >= 0 ? cella(riga + titoli(), colonna) : nullptr;
    }
    int rowCount() const override { return tabella()->rowCount() - titoli(); }
    int columnCount() const override { return tabella()->columnCount(); }
    QString columnDescription(int colonna) const override {
        const QTableWidgetItem* testa = tabella()->horizontalHeaderItem(colonna);
        return testa ? testa->text().simplified() : QString();
    }
    QString rowDescription(int) const override { return {}; }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> celle;
        if (const QItemSelectionModel* scelta = tabella()->selectionModel())
            for (const QModelIndex& i : scelta->selectedIndexes())
                if (i.row() >= titoli()) celle << cella(i.row(), i.column());
        return celle;
    }
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    QList<int> selectedRows() const override {
        QList<int> righe;
        if (const QItemSelectionModel* scelta = tabella()->selectionModel())
            for (const QModelIndex& i : scelta->selectedRows())
                if (i.row() >= titoli()) righe << i.row() - titoli();
        return righe;
    }
    QList<int> selectedColumns() const override { return {}; }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    int selectedColumnCount() const override { return 0; }
    bool isRowSelected(int riga) const override { return selectedRows().contains(riga); }
    bool isColumnSelected(int) const override { return false; }
    // The table's selection is the program's, by the user's keys and mouse.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // A cell reads its text, colours and state from the model as they are:
    // a change of data (the highlighted row of the belt drives, moved by a
    // key) keeps every part the bus has read. Rows or columns come or go:
    // the parts go, and the bus hears of each, since a screen reader keeps
    // what it read of each part until it is told otherwise.
    void modelChange(QAccessibleTableModelChangeEvent* evento) override {
        if (evento->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged) dimentica_celle(true);
    }

private:
    int parti() const { return (tabella()->rowCount() + 1) * (tabella()->columnCount() + 1); }

    // The editor open over a cell (a widget of the view's area), if any.
    QWidget* editore() const {
        for (QObject* o : tabella()->viewport()->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && w->isVisible()) return w;
        return nullptr;
    }

    void dimentica_celle(bool detto = false) {
        QList<QAccessible::Id> parti = celle_.values();
        parti += teste_.values();
        celle_.clear();
        teste_.clear();
        for (const QAccessible::Id id : std::as_const(parti)) {
            QAccessibleInterface* parte = id ? QAccessible::accessibleInterface(id) : nullptr;
            if (!parte) continue;
            if (detto && QAccessible::isActive()) {
                QAccessibleEvent distrutta(parte, QAccessible::ObjectDestroyed);
                QAccessible::updateAccessibility(&distrutta);
            }
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    QPointer<Vedetta> vedetta_;
    mutable QHash<quint64, QAccessible::Id> celle_;
    // The header's sections and the corner, by their child's number.
    mutable QHash<int, QAccessible::Id> teste_;
};

void Vedetta::annuncia() {
    in_coda_ = false;
    if (riseguire_) {
        riseguire_ = false;
        segui();
    }
    if (!tabella_ || !QAccessible::isActive()) return;
    if (const auto* t = dynamic_cast<const TabellaAccessibile*>(QAccessible::queryAccessibleInterface(tabella_)))
        t->annuncia();
}

QList<QAccessibleInterface*> CellaAccessibile::columnHeaderCells() const {
    QList<QAccessibleInterface*> testate;
    const auto* t = dynamic_cast<const TabellaAccessibile*>(parent());
    if (!isValid() || titolo() || !t) return testate;
    if (t->titoli() == 0) {
        // The header's section of the column, where the table shows it.
        if (!tabella_->horizontalHeader()->isHidden()) testate << t->child(indice_.column() + 1);
        return testate;
    }
    for (int r = 0; r < t->titoli(); ++r) testate << t->cella(r, indice_.column());
    return testate;
}

QAccessibleInterface* tabella_accessibile(const QString&, QObject* oggetto) {
    auto* tabella = qobject_cast<QTableWidget*>(oggetto);
    return tabella ? new TabellaAccessibile(tabella) : nullptr;
}

// The table's interface on the bus is this file's: one Qt made before the
// factory was there gives way to it.
void accessibile_nostra(QTableWidget* tabella) {
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* interfaccia = QAccessible::queryAccessibleInterface(tabella);
    if (!interfaccia || dynamic_cast<TabellaAccessibile*>(interfaccia)) return;
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(interfaccia));
    QAccessible::queryAccessibleInterface(tabella);
}

}  // namespace

void righe_intere_in_fondo() {
    static QPointer<SuOgniTabella> filtro;
    if (filtro || !qApp) return;
    filtro = new SuOgniTabella(qApp);
    qApp->installEventFilter(filtro);
}

void tabelle_accessibili() {
    static const bool fatto = (QAccessible::installFactory(tabella_accessibile), true);
    Q_UNUSED(fatto);
}

void righe_di_titolo(QTableWidget* tabella, int righe) {
    if (!tabella || righe <= 0 || titoli_di(tabella)) return;
    new TitoliInTesta(tabella, righe);
    tabelle_accessibili();
    accessibile_nostra(tabella);
}

}  // namespace soffil
