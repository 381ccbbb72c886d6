// The banner picture of the splash and the About box, drawn by the program.
#pragma once

#include <QWidget>

namespace soffil {

class Banner : public QWidget {
public:
    explicit Banner(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {420, 90}; }

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace soffil
