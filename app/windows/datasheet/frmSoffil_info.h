// The certification statement of the data sheet's fan: the large seal and
// the full statement of its code for the selection's outlet.
#pragma once

#include <QDialog>
#include <array>

#include "Global.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace soffil {

class frmSoffil_info : public QDialog {
    Q_OBJECT
public:
    // codice_amca_scheda gives the code; canalizzata the outlet the data
    // sheet shows; titolo_esci the data sheet's Exit caption.
    frmSoffil_info(Stato& s, bool canalizzata, const QString& titolo_esci, QWidget* parent = nullptr);

    QPlainTextEdit* Testo;
    std::array<QLabel*, 4> Immagine_1{};
    QPushButton* Bottone_1;

    int sigillo() const { return sigillo_; }

private:
    int sigillo_ = -1;
};

// The seal pictures of a window: four stacked bordered labels at r (pixels),
// all hidden.
std::array<QLabel*, 4> crea_sigilli(QWidget* genitore, const QRect& r, bool bordo);
// Shows seal indice (-1 none) and hides the others.
void mostra_sigillo(const std::array<QLabel*, 4>& immagini, int indice);

}  // namespace soffil
