// The About box: title, version and build, the maker's address, the licence
// text and the archive versions.
#pragma once

#include <QDialog>

#include "Global.h"

class QLabel;
class QPushButton;

namespace soffil {

class Banner;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(Stato& s = stato(), QWidget* parent = nullptr);

    Banner* Image1;
    QLabel* lblAppInfo;
    QLabel* lblDesc;
    QPushButton* Command1;    // License
    QPushButton* Command2;    // Arch data
    QPushButton* ExitButton;  // OK

    void Command1_Click();
    void Command2_Click();
    void ExitButton_Click();

    // The About menu text without its first "&".
    static QString titolo_da_menu(const QString& testo_menu);

private:
    Stato& s_;
};

}  // namespace soffil
