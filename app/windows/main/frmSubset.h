// The subset dialog of the first start: which product subset the catalogue
// and the selection show, or all fans.
#pragma once

#include <QDialog>

#include "Global.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace soffil {

class frmSubset : public QDialog {
    Q_OBJECT
public:
    explicit frmSubset(Stato& s = stato(), QWidget* parent = nullptr);

    QLabel* lbl_subsets;
    QListWidget* lst_subsets;  // item data: the value for subset_corrente
    QPushButton* p_ok;

    void p_ok_Click();
    void lst_subsets_DblClick();

private:
    Stato& s_;
};

}  // namespace soffil
