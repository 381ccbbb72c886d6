// The chart-options dialog: bilogarithmic or linear family chart, total or
// static pressure. Each click is saved at once.
#pragma once

#include <QDialog>
#include <array>

#include "Global.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace soffil {

class frmGraphOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmGraphOptions(Stato& s = stato(), QWidget* parent = nullptr);

    QGroupBox* Frame1;
    std::array<QRadioButton*, 2> Option1{};  // bilog, linear
    QGroupBox* Frame2;
    std::array<QRadioButton*, 2> Option2{};  // total, static pressure
    QPushButton* Command1;

    void Option1_Click(int indice);
    void Option2_Click(int indice);
    void Command1_Click();

private:
    void update_bilog(bool flag);
    void update_total(bool flag);

    Stato& s_;
};

}  // namespace soffil
