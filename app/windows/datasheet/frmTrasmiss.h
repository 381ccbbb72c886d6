// The belt-drive results window: the drives of the last belt design in a
// grid, and for the chosen one the drive, motor and fan details, the fan's
// new working point at the drive's speed and the required point. Save keeps
// the chosen motor as custom motor data; Ctrl+C copies the details.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "DatiTrasmissione.h"
#include "Global.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace soffil {


// Clipboard text of a sheet: drive, motor, fan, required point, new working
// point; TAB between fields, CR LF after every line.
QString testo_copia_trasmissione(const FoglioTrasmissione& foglio);

class frmTrasmiss : public QDialog {
    Q_OBJECT
public:
    // tipo_cinghia: the data sheet's belt section; titolo_scheda: its caption.
    frmTrasmiss(Stato& s, const QString& tipo_cinghia, const QString& titolo_scheda, QWidget* parent = nullptr);

    QGroupBox* trasmissione;
    QGroupBox* motore;
    QGroupBox* soffilatore;
    QGroupBox* Nuovo_pf;
    QGroupBox* frame_all_trasm;
    QTableWidget* Trasmis_Grid;
    QPushButton* C_Salva;
    QPushButton* C_stampa;  // Print: the belt-drive sheet
    QPushButton* C_Esci;
    std::array<QLabel*, 34> Label1{};
    std::array<QLabel*, 35> Label2{};
    std::array<QLabel*, 35> Label3{};
    std::array<QLabel*, 2> Label4{};

    // The solution (1 to 30) shown and kept by Save.
    std::int16_t soluzione_scelta = 1;

    void load_text();
    // Rows 2 onwards, one per solution of soluzioni, an empty row below, the
    // first solution highlighted.
    void riempi_griglia();
    // Shows soluzioni(i); soluzione_scelta stays.
    void LOAD_VALUE(std::int16_t i);
    void evidenzia_riga(bool evidenzia, int riga);
    void EnterCell(int riga);
    void LeaveCell(int riga);
    void C_Salva_Click();
    void C_stampa_Click();
    void C_Esci_Click();
    // Ctrl+C alone.
    void copia();

    const FoglioTrasmissione& foglio() const { return foglio_; }
    // Grid rows before the first solution: titles and units.
    static constexpr int kRigheFisse = 2;

protected:
    void keyReleaseEvent(QKeyEvent* evento) override;

private:
    void mostra_foglio();

    Stato& s_;
    QString tipo_cinghia_;
    QString titolo_scheda_;
    FoglioTrasmissione foglio_;
    int riga_corrente_ = -1;
};

}  // namespace soffil
