// The units dialog: metric or imperial units, on the first start and later.
#pragma once

#include <QDialog>
#include <array>

#include "Global.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace soffil {

class frmUnitsData : public QDialog {
    Q_OBJECT
public:
    explicit frmUnitsData(Stato& s = stato(), QWidget* parent = nullptr);

    std::array<QRadioButton*, 2> Option1{};  // 0 metric, 1 imperial
    QCheckBox* chk_all;
    QPushButton* Command1;

    void Option1_Click(int indice);
    void Command1_Click();

    // The unit choices of a system: m3/h, Pa, degC, m, kg/m3 or cfm, in wg, degF, ft, lbm/ft3.
    static std::array<std::int16_t, 5> preimpostate(std::int16_t sistema);

protected:
    void reject() override {}  // OK is the only way out

private:
    Stato& s_;
};

}  // namespace soffil
