#include "frmSubset.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "Subset.h"
#include "Servizi.h"
#include "Versione.h"

namespace soffil {

frmSubset::frmSubset(Stato& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("frmSubset"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lbl_subsets = new QLabel(this);
    lbl_subsets->setObjectName(QStringLiteral("lbl_subsets"));
    lst_subsets = new QListWidget(this);
    lst_subsets->setObjectName(QStringLiteral("lst_subsets"));
    p_ok = new QPushButton(this);
    p_ok->setObjectName(QStringLiteral("p_ok"));
    p_ok->setDefault(true);
    connect(p_ok, &QPushButton::clicked, this, &frmSubset::p_ok_Click);
    connect(lst_subsets, &QListWidget::itemDoubleClicked, this, &frmSubset::lst_subsets_DblClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_subsets);
    layout->addWidget(lst_subsets);
    layout->addWidget(p_ok, 0, Qt::AlignRight);
    resize(340, 280);

    for (int i = 0; i < s_.n_subset && i < MAX_SUBSET; ++i) {
        auto* voce = new QListWidgetItem(s_.subsets[i] ? s_.subsets[i]->get_name(sigla_lingua(s_.lingua)) : QString(), lst_subsets);
        voce->setData(Qt::UserRole, i);
    }
    auto* tutti = new QListWidgetItem(s_.testi.testi_subset[2], lst_subsets);
    tutti->setData(Qt::UserRole, 10);
    // No entry is chosen when the dialog opens, and none is shown as if it
    // were: the list has no current entry, also once it takes the focus (the
    // list would make its first entry current, in the colour of the focus,
    // while OK answers that no subset is chosen). The first arrow key chooses.
    lst_subsets->setCurrentIndex(QModelIndex());
    lst_subsets->clearSelection();

    setWindowTitle(s_.testi.testi_subset[0]);
    p_ok->setText(s_.testi.testi_subset[3]);
    lbl_subsets->setText(s_.testi.testi_subset[1]);
}

void frmSubset::p_ok_Click() {
    const QList<QListWidgetItem*> scelte = lst_subsets->selectedItems();
    if (scelte.isEmpty()) {
        servizi().messaggio(s_.testi.testi_subset[4], versione::titolo);
        return;
    }
    s_.subset_corrente = static_cast<std::int16_t>(scelte.first()->data(Qt::UserRole).toInt());
    accept();
}

void frmSubset::lst_subsets_DblClick() { p_ok_Click(); }

}  // namespace soffil
