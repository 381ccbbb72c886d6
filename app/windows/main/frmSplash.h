// The start-up splash: title and version while the program loads. A key or
// a click closes it early.
#pragma once

#include <QWidget>

class QFrame;
class QLabel;

namespace soffil {

class Banner;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QFrame* Frame1;
    Banner* Image1;
    QLabel* lblProductName;
    QLabel* lblCompanyProduct;
    QLabel* lblPlatform;
    QLabel* lblVersion;
    QLabel* lblAvviso;

protected:
    void keyPressEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
};

}  // namespace soffil
