#include "GrigliaFerma.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QPointer>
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
    }

    bool eventFilter(QObject*, QEvent* evento) override {
        // The view lays its rows out again after its resize.
        if (evento->type() == QEvent::Resize)
            QMetaObject::invokeMethod(this, &RigheIntere::allinea, Qt::QueuedConnection);
        return false;
    }

private:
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

class SuOgniTabella : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() == QEvent::Polish)
            if (auto* vista = qobject_cast<QTableView*>(oggetto);
                vista && !vista->findChild<QObject*>(QLatin1String(kRigheIntere), Qt::FindDirectChildrenOnly))
                new RigheIntere(vista);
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

// A part of a table that the accessibility bus reads on its own (a cell, a
// header's section): no object of its own and no children, the table its
// parent.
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

protected:
    QPointer<QTableWidget> tabella_;
};

// A cell of a table with title rows as the accessibility bus reads it: where
// the screen shows it, and whether it shows at all. A title row's cell is a
// column header, in its band of the table's header; a row's cell shows in
// the table's view below the header, and where it lies under the header or
// past the view's edge it is hidden from the user.
class CellaAccessibile : public ParteTabella, public QAccessibleTableCellInterface {
public:
    CellaAccessibile(QTableWidget* tabella, int riga, int colonna)
        : ParteTabella(tabella), indice_(tabella->model()->index(riga, colonna)) {}

    bool isValid() const override { return tabella_ && indice_.isValid() && titoli_di(tabella_); }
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

    // On the screen: the part of the cell the user sees; where he sees none
    // of it, its place.
    QRect rect() const override {
        if (!isValid()) return {};
        const QWidget* vista = nullptr;
        QRect posto;
        if (titolo()) {
            vista = tabella_->horizontalHeader()->viewport();
            posto = posto_titolo(tabella_, righe(), indice_.row(), indice_.column());
        } else {
            vista = tabella_->viewport();
            posto = tabella_->visualRect(indice_);
            if (posto.intersects(vista->rect())) posto &= vista->rect();
        }
        if (posto.isEmpty()) return {};
        return posto.translated(vista->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::State state() const override {
        QAccessible::State stato;
        if (!isValid()) return stato;
        const bool titoli = titolo();
        const QWidget* vista = titoli ? tabella_->horizontalHeader()->viewport() : tabella_->viewport();
        const QRect posto = titoli ? posto_titolo(tabella_, righe(), indice_.row(), indice_.column())
                                   : tabella_->visualRect(indice_);
        if (!tabella_->isVisible() || !vista->isVisible() || !posto.intersects(vista->rect())) {
            stato.invisible = true;
            stato.offscreen = true;
        }
        if (titoli) return stato;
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
    QRect rect() const override {
        const QRect r = posto();
        return r.isEmpty() ? QRect() : r.translated(testata()->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::State state() const override {
        QAccessible::State stato;
        if (posto().isEmpty() || !tabella_->isVisible()) {
            stato.invisible = true;
            stato.offscreen = true;
        }
        return stato;
    }

private:
    QHeaderView* testata() const {
        return verso_ == Qt::Horizontal ? tabella_->horizontalHeader() : tabella_->verticalHeader();
    }
    // Where the header shows the section, in its viewport.
    QRect posto() const {
        if (!isValid() || sezione_ < 0) return {};
        const QHeaderView* h = testata();
        if (!h->isVisible() || h->isSectionHidden(sezione_)) return {};
        const int inizio = h->sectionViewportPosition(sezione_);
        const QRect r = verso_ == Qt::Horizontal ? QRect(inizio, 0, h->sectionSize(sezione_), h->viewport()->height())
                                                 : QRect(0, inizio, h->viewport()->width(), h->sectionSize(sezione_));
        return r & h->viewport()->rect();
    }

    Qt::Orientation verso_;
    int sezione_;
};

// A table with title rows as the accessibility bus reads it: its title rows
// are the column headers, the rows below them its rows. Its children lie as
// Qt's item views number them in the events they send (the current cell, the
// selection): the header's sections on the first line after the corner, then
// each row of the model (the title rows first) after its row header.
class TabellaAccessibile : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TabellaAccessibile(QTableWidget* tabella) : QAccessibleWidget(tabella, QAccessible::Table) {}
    ~TabellaAccessibile() override { dimentica_celle(); }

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

    int childCount() const override { return (tabella()->rowCount() + 1) * (tabella()->columnCount() + 1); }
    QAccessibleInterface* child(int i) const override {
        QTableWidget* t = tabella();
        const int colonne = t->columnCount() + 1;
        if (i < 0 || i >= childCount()) return nullptr;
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
        if (!figlio || figlio->parent() != this) return -1;
        for (auto it = teste_.cbegin(); it != teste_.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == figlio) return it.key();
        auto* c = const_cast<QAccessibleInterface*>(figlio)->tableCellInterface();
        if (!c) return -1;
        const int riga = figlio->role() == QAccessible::ColumnHeader ? c->rowIndex() : c->rowIndex() + titoli();
        return (riga + 1) * (tabella()->columnCount() + 1) + c->columnIndex() + 1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QTableWidget* t = tabella();
        QHeaderView* testata = t->horizontalHeader();
        const QPoint nella_testata = testata->viewport()->mapFromGlobal(QPoint(x, y));
        if (testata->isVisible() && testata->viewport()->rect().contains(nella_testata)) {
            const int colonna = testata->logicalIndexAt(nella_testata.x());
            for (int r = 0; r < titoli(); ++r)
                if (posto_titolo(t, titoli(), r, colonna).contains(nella_testata)) return cella(r, colonna);
            return nullptr;
        }
        const QPoint nella_vista = t->viewport()->mapFromGlobal(QPoint(x, y));
        if (!t->viewport()->rect().contains(nella_vista)) return nullptr;
        const QModelIndex i = t->indexAt(nella_vista);
        return i.isValid() ? cella(i.row(), i.column()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex i = tabella()->currentIndex();
        return tabella()->hasFocus() && i.isValid() ? cella(i.row(), i.column()) : nullptr;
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
    void modelChange(QAccessibleTableModelChangeEvent*) override { dimentica_celle(); }

private:
    void dimentica_celle() {
        for (const QAccessible::Id id : std::as_const(celle_)) QAccessible::deleteAccessibleInterface(id);
        for (const QAccessible::Id id : std::as_const(teste_))
            if (id) QAccessible::deleteAccessibleInterface(id);
        celle_.clear();
        teste_.clear();
    }

    mutable QHash<quint64, QAccessible::Id> celle_;
    // The header's sections and the corner, by their child's number.
    mutable QHash<int, QAccessible::Id> teste_;
};

QList<QAccessibleInterface*> CellaAccessibile::columnHeaderCells() const {
    QList<QAccessibleInterface*> testate;
    const auto* t = dynamic_cast<const TabellaAccessibile*>(parent());
    if (!isValid() || titolo() || !t) return testate;
    for (int r = 0; r < t->titoli(); ++r) testate << t->cella(r, indice_.column());
    return testate;
}

QAccessibleInterface* tabella_accessibile(const QString&, QObject* oggetto) {
    auto* tabella = qobject_cast<QTableWidget*>(oggetto);
    return tabella && titoli_di(tabella) ? new TabellaAccessibile(tabella) : nullptr;
}

}  // namespace

void righe_intere_in_fondo() {
    static QPointer<SuOgniTabella> filtro;
    if (filtro || !qApp) return;
    filtro = new SuOgniTabella(qApp);
    qApp->installEventFilter(filtro);
}

void righe_di_titolo(QTableWidget* tabella, int righe) {
    if (!tabella || righe <= 0 || titoli_di(tabella)) return;
    new TitoliInTesta(tabella, righe);
    // What the accessibility bus reads of the table.
    static const bool accessibile = (QAccessible::installFactory(tabella_accessibile), true);
    Q_UNUSED(accessibile);
}

}  // namespace soffil
