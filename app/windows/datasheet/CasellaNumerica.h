// A one-line box for numbers: every typed key passes a key filter of the core
// (whole numbers, or decimals with the locale's separator), typing stops at
// the box's length, and receiving the focus selects the whole text so that
// typing replaces it. Shortcuts (copy, paste) still reach the box; whatever
// a paste leaves is judged by the reader of the box.
#pragma once

#include <QLineEdit>
#include <functional>

namespace soffil {

class CasellaNumerica : public QLineEdit {
    Q_OBJECT
public:
    // filtro: the key code when the key may be typed, else 0.
    CasellaNumerica(std::function<int(int)> filtro, int lunghezza, QWidget* parent = nullptr);

    // A box for whole numbers (filtro_tasto_intero) and one for decimals
    // (filtro_tasto_decimale with the given separator).
    static CasellaNumerica* intera(int lunghezza, QWidget* parent = nullptr);
    static CasellaNumerica* decimale(int lunghezza, int separatore_decimale, QWidget* parent = nullptr);

    int lunghezza() const { return lunghezza_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;

private:
    std::function<int(int)> filtro_;
    int lunghezza_;
};

}  // namespace soffil
