// The language dialog: German, English, Spanish, French, Italian or the
// custom language of orv_lang.ini.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "Global.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace soffil {

class frmLanguage : public QDialog {
    Q_OBJECT
public:
    explicit frmLanguage(Stato& s = stato(), QWidget* parent = nullptr);

    QGroupBox* Frame1;
    std::array<QRadioButton*, 6> Option1{};
    QPushButton* Command1;

    void Option1_Click(int indice);
    void Command1_Click();

protected:
    void done(int esito) override;  // the unload
    void reject() override {}       // OK is the only way out

private:
    Stato& s_;
    std::int16_t lingua_precedente;
};

}  // namespace soffil
