#include "GrigliaFerma.h"

#include <QHeaderView>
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

}  // namespace

void righe_di_titolo(QTableWidget* tabella, int righe) {
    if (!tabella || righe <= 0 || tabella->findChild<QObject*>(QLatin1String(kNome), Qt::FindDirectChildrenOnly)) return;
    new TitoliInTesta(tabella, righe);
}

}  // namespace soffil
