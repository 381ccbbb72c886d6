// The rule of a numeric input box for text that no key typed: a paste from
// the box's menu or the paste key, a drop, the mouse's selection paste. The
// box's key filter holds typing to its form; whatever else arrives is judged
// as a whole (giudica_modifica): kept, cleaned to its digits, or refused with
// a message naming the box and the reason, the box keeping its text. So what
// a box shows is always the number it stands for. One rule for every numeric
// box of the program.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "Numeri.h"

class QLineEdit;

namespace soffil {

struct Testi;

// A text that a numeric box did not take: the box's name, the text it would
// have held, why, and the box's form (its separator and length for the message).
struct CampoRifiutato {
    QString nome;
    QString testo;
    RifiutoNumero perche;
    FormaNumero forma;
};

// The message for one paste, one line per box, in the current language.
QString testo_rifiuti(const Testi& testi, const QList<CampoRifiutato>& campi);
// Shows it (the services' warning box); nothing when campi is empty.
void avvisa_rifiuti(const Testi& testi, const QList<CampoRifiutato>& campi);

class RegolaNumerica : public QObject {
    Q_OBJECT
public:
    // Puts the rule on the box (it lives as long as the box). nome gives the
    // box's caption when a refusal names it; testi outlives the box.
    static RegolaNumerica* applica(QLineEdit* casella, FormaNumero forma, const Testi& testi,
                                   std::function<QString()> nome);

signals:
    // An edit of the user's that the box keeps, as typed or cleaned.
    void presa();

private:
    RegolaNumerica(QLineEdit* casella, FormaNumero forma, const Testi& testi, std::function<QString()> nome);
    void modificata();

    QLineEdit* casella_;
    FormaNumero forma_;
    const Testi& testi_;
    std::function<QString()> nome_;
    QString prima_;  // the text before the edit being judged
};

}  // namespace soffil
