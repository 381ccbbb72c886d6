// The user-data dialog: the ten fields of the sender of offer requests.
#pragma once

#include <QDialog>
#include <array>

#include "Global.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace soffil {

class frmUserData : public QDialog {
    Q_OBJECT
public:
    explicit frmUserData(Stato& s = stato(), QWidget* parent = nullptr);

    std::array<QLabel*, 10> Label1{};
    // Field 2 (address) spans several lines; the others are single lines.
    std::array<QLineEdit*, 10> Text1{};
    QPlainTextEdit* Text1_indirizzo;
    QPushButton* Command1;

    QString testo(int i) const;
    void impostaTesto(int i, const QString& testo);
    void Command1_Click();

protected:
    void reject() override {}  // OK is the only way out

private:
    Stato& s_;
};

}  // namespace soffil
