// The noise detail of the data sheet's fan: its four sound rows with the
// eight octave bands and both totals. It lives for the whole run: Exit and
// the close box hide it, and it keeps what the last data sheet wrote.
#pragma once

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QPushButton;

namespace soffil {

struct DatiScheda;

class frmDettRum : public QDialog {
    Q_OBJECT
public:
    explicit frmDettRum(QWidget* parent = nullptr);

    // Texts, names and values of the four rows as the data sheet holds them.
    void mostra(const DatiScheda& dati);

    QGroupBox* Frame1 = nullptr;
    QLabel* Label19 = nullptr;                        // "Frequency"
    std::array<QLabel*, 10> Label9{};                 // band headings, linear and A-weighted total
    QLabel* Label29 = nullptr;                        // "Hz"
    std::array<QLabel*, 4> nomi{};                    // Label20 .. Label23
    std::array<std::array<QLabel*, 10>, 4> valori{};  // Label10 .. Label13, cells 0..9
    std::array<QLabel*, 4> unita_bande{};             // Label30 .. Label33
    std::array<QLabel*, 4> unita_lineare{};           // Label34 .. Label37
    std::array<QLabel*, 4> unita_pesato{};            // Label38 .. Label41
    QPushButton* Command1 = nullptr;                  // Exit
};

// The one noise detail window of the run, made on first use.
frmDettRum& finestra_dettaglio_rumore();

}  // namespace soffil
