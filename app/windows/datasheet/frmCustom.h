// The custom motor dialog: the motor of a belt drive described by the user
// (speed, power, shaft, service factor, radial load, bearing life and type),
// read from and stored into the custom motor slots of vettore_cinghie.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "Global.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace soffil {

class CasellaNumerica;

// The slot of vettore_cinghie behind each box, and the bearing exponents.
constexpr std::array<int, 6> kSlotCustom = {8, 9, 12, 13, 14, 15};
constexpr int kSlotEsponente = 16;
constexpr double kEsponenteSfere = 3.0;
constexpr double kEsponenteRulli = 3.33333333333333;
constexpr int kCifreCustom = 8;  // characters a box takes

// A stored value as its box shows it: the locale's separator, no trailing
// zeros, rounded to as few decimals as it takes to fit the box (a whole
// number too long for it is shown whole, never cut into another number).
QString testo_casella_custom(double valore, std::int16_t separatore_decimale);

class frmCustom : public QDialog {
    Q_OBJECT
public:
    explicit frmCustom(Stato& s = stato(), QWidget* parent = nullptr);

    QGroupBox* Frame1;
    std::array<QLabel*, 7> Label1{};
    std::array<CasellaNumerica*, 6> MaskEdBox1{};
    std::array<QLabel*, 6> Label2{};
    QComboBox* Combo1;
    QPushButton* Command1;  // OK
    QPushButton* Command2;  // Cancel

    double esponente_scelto = kEsponenteSfere;
    // Per box: -1 when the last OK found no value greater than 0, else 0.
    std::array<std::int16_t, 6> dato_non_valido{};

    // Stores every box holding a number greater than 0 into its slot, and
    // the bearing exponent; the others keep their slot and are marked.
    void salva();
    void Combo1_Click();
    void Command1_Click();
    void Command2_Click();

protected:
    // The close box and Escape are a Cancel: no design with half-entered data.
    void reject() override;

private:
    Stato& s_;
};

}  // namespace soffil
