// A one-line box for numbers: every typed key passes a key filter of the core
// (whole numbers, or decimals with the locale's separator), typing stops at
// the box's length, and entering the box (Tab, a click, the program's focus;
// not the focus coming back from its own menu) selects the whole text so
// that typing replaces it. Shortcuts (copy, paste) still reach the box; what a
// paste or a drop brings is judged by the numeric rule of every input box
// (RegolaNumerica): cleaned to its digits, or refused with a message.
#pragma once

#include <QLineEdit>
#include <functional>

#include "Numeri.h"

namespace soffil {

struct Testi;

class CasellaNumerica : public QLineEdit {
    Q_OBJECT
public:
    // filtro: the key code when the key may be typed, else 0; forma: what
    // the box may hold, for the text no key typed. A refusal names the box
    // by nome, in the texts' language.
    CasellaNumerica(std::function<int(int)> filtro, FormaNumero forma, const Testi& testi,
                    std::function<QString()> nome, QWidget* parent = nullptr);

    // A box for whole numbers (filtro_tasto_intero) and one for decimals
    // (filtro_tasto_decimale with the given separator).
    static CasellaNumerica* intera(int lunghezza, const Testi& testi, std::function<QString()> nome,
                                   QWidget* parent = nullptr);
    static CasellaNumerica* decimale(int lunghezza, int separatore_decimale, const Testi& testi,
                                     std::function<QString()> nome, QWidget* parent = nullptr);

    int lunghezza() const { return lunghezza_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;

private:
    std::function<int(int)> filtro_;
    int lunghezza_;
};

}  // namespace soffil
