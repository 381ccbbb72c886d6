// The certification text of the series being expanded in the catalogue: the
// range's text file in the current language beside the seal of the series
// code.
#pragma once

#include <QDialog>
#include <array>

#include "Global.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace soffil {

class frmCertificazione : public QDialog {
    Q_OBJECT
public:
    // Fills the window for indice_gamma, indice_serie and codice_amca_modello.
    explicit frmCertificazione(Stato& s = stato(), QWidget* parent = nullptr);

    // Modal in the screen's centre, as the catalogue window opens it.
    static void apri(Stato& s, QWidget* parent = nullptr);

    QPlainTextEdit* Text1;
    std::array<QLabel*, 4> Immagine_1{};
    QPushButton* Command1;  // Exit

    const QString& testo() const { return testo_; }
    int sigillo() const { return sigillo_; }

private:
    QString testo_;
    int sigillo_ = -1;
};

}  // namespace soffil
