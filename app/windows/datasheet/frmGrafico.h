// The family chart of the fan chosen in the catalogue, without a duty point,
// at the standard air density, beside its certification statement and seal.
// The axes and pressure switches last while the window is open.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "DatiGrafico.h"
#include "Global.h"

class QLabel;
class QPushButton;

namespace charts {
class GraficoBox;
}

namespace soffil {

// The window's fan: the catalogue cell's designation as an 18-character
// name, record number 0 (the chart finds the archive record by name), the
// standard density and no duty point.
FanRecord record_catalogo(const Stato& s);

class frmGrafico : public QDialog {
    Q_OBJECT
public:
    // Loads the window for catalogo(indice_gamma, indice_serie, indice_ventola)
    // and draws its chart.
    explicit frmGrafico(Stato& s = stato(), QWidget* parent = nullptr);

    // Modal, as the catalogue window's chart command opens it.
    static void apri(Stato& s, QWidget* parent = nullptr);

    charts::GraficoBox* GBilog;
    QLabel* Etichetta_1;
    std::array<QLabel*, 4> Immagine_1{};
    QPushButton* Command3;  // axes switch
    QPushButton* Command5;  // pressure switch
    QPushButton* Command4;  // Copy
    QPushButton* Command2;  // Print: the chart page
    QPushButton* Command1;  // Exit

    const DatiGrafico& dati() const { return dati_; }
    const FanRecord& record() const { return record_grafico; }

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();

private:
    void disegna();

    Stato& s_;
    FanRecord record_grafico;
    bool bilog_grafico = true;
    bool totale_grafico = true;
    DatiGrafico dati_;
};

}  // namespace soffil
