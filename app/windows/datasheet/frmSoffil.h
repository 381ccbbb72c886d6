// The data sheet of one selection result at its duty point: working point,
// operational limits, sound levels, family chart, certification and the
// belt-drive input. It opens modally from the selection window and works on
// its own copy of the fan record; what it shows is kept in one DatiScheda.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>

#include "DatiScheda.h"
#include "IngressoCinghie.h"
#include "Struttura_Archivio.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace charts {
class GraficoBox;
}

namespace soffil {

struct Stato;
class frmVcurves2;

class frmSoffil : public QDialog {
    Q_OBJECT
public:
    // Loads the data sheet of s.risultati(s.risultato_corrente): captions,
    // values, sound, the warnings of its duty point, chart and certification.
    explicit frmSoffil(Stato& s, QWidget* parent = nullptr);

    // What the window shows, for the copy keys, the printed page and the
    // windows opened from here.
    const DatiScheda& dati() const { return dati_; }
    const FanRecord& record() const { return record_scheda; }

    void inizializza_testi();
    // Working point, limits and sound rows of record.
    void mostra_dati(const FanRecord& record);
    // The noise detail's values from the spectra of the last sound call.
    void mostra_dettagli_rumore(const FanRecord& record);
    void inizializza_testi_rumore();

    // The key-release commands: Ctrl+C, Ctrl+N, R (modifiers 1 Shift, 2 Ctrl,
    // 4 Alt). False for any other key, which is no command.
    bool comando_tasto(int codice_tasto, int maiuscole);

    // Chart switches and the pick of a new duty point at chart values (display units).
    void C_cambia_Click();
    void C_Press_Click();
    void scegli_punto(double x, double y);
    // The last pick was refused by the recalculation (the data sheet then
    // shows the selection's duty point again).
    bool scelta_rifiutata() const { return ultima_scelta_rifiutata_; }

    // The command buttons.
    void C_curve_Click();
    // The curves window of C_curve_Click, the fan's curves loaded, not yet
    // shown; none when they cannot be loaded.
    std::unique_ptr<frmVcurves2> finestra_curve();
    void C_DIsegno_Click();
    void C_info_Click();
    void Standard_Click();
    void Custom_Click();
    // What the belt-drive frame shows now.
    IngressoCinghie ingresso_cinghie() const;

    // Print: the out-of-limits warning again, then the print dialog for the
    // printed data sheet of what the window shows.
    void C_stampa_Click();

    // Public values other windows read.
    std::int16_t Flag_inst = 2;    // 2 ducted, 0 free outlet
    std::int16_t flag = 0;         // the fan's certification code
    std::int16_t noise_type = 1;   // 1 none, 2 BS 848, 3 AMCA 301
    std::int16_t noise_dec = 1;    // decimals of the sound values
    std::int16_t flag_round = -1;  // -1 AMCA 301 values in whole decibels

    // Controls, by the names the other windows and pages use.
    QFrame* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;  // sound
    QGroupBox* Frame3 = nullptr;  // working point
    QGroupBox* Frame4 = nullptr;  // limits
    QGroupBox* Frame6 = nullptr;  // belt-drive input
    std::array<QLabel*, 21> Label1{};
    std::array<QLabel*, 25> Label2{};
    std::array<QLabel*, 23> Label3{};
    std::array<QLabel*, 2> Label4{};
    std::array<QLabel*, 6> Label5{};
    std::array<QLabel*, 4> Label6{};
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QPushButton* Command1 = nullptr;  // Details
    charts::GraficoBox* GBilog = nullptr;
    QPlainTextEdit* Testo = nullptr;
    QPushButton* C_cambia = nullptr;
    QPushButton* C_Press = nullptr;
    QPushButton* C_curve = nullptr;
    QPushButton* C_DIsegno = nullptr;
    QPushButton* C_stampa = nullptr;
    QPushButton* C_Esci = nullptr;
    QPushButton* C_info = nullptr;
    QFrame* Line1 = nullptr;
    std::array<QLabel*, 4> Immagine_1{};
    QComboBox* Tipo_cingh = nullptr;
    QComboBox* Poli_mot = nullptr;
    QComboBox* Freq_mot = nullptr;
    std::array<QLineEdit*, 3> Trasm_in{};
    QPushButton* Standard = nullptr;
    QPushButton* Custom = nullptr;

protected:
    // The copy and rounding keys, let go on any control, are the window's
    // (and the control's no more); any other key is the control's.
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;

private:
    // Warns of a fan outside its limits; flag_calcolo keeps the answer (1 OK,
    // 2 closed), 0 when the fan is within them.
    void avviso_fuori_limiti();
    void costruisci();
    void carica();
    void disegna(bool ricalcola);
    void mostra_valori();
    void mostra_certificazione();
    void C_Esci_Click();
    void Command1_Click();

    Stato& s_;
    FanRecord record_scheda;
    bool bilog_scheda = true;
    bool totale_scheda = true;
    bool grafico_valido_ = false;  // the last drawing set the chart's scale
    bool ultima_scelta_rifiutata_ = false;
    DatiScheda dati_;
};

// Opens the data sheet of s.risultati(indice) modally, as the selection
// window's result rows do.
void apri_scheda(Stato& s, int indice);

}  // namespace soffil
