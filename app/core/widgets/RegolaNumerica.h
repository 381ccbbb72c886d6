// The rule of a numeric input box for text that no key typed: a paste from
// the box's menu or the paste key, a drop, the mouse's selection paste. The
// box's key filter holds typing to its form; whatever else arrives is judged
// as a whole (giudica_modifica): kept, cleaned to its digits, or refused with
// a message naming the box and the reason, the box keeping its text. So what
// a box shows is always the number it stands for. One rule for every numeric
// box of the program.
//
// The rule judges each edit before the box shows it (as the box's
// validator): a refused edit is undone by the box itself and leaves no trace
// in its undo history; a cleaned paste replaces it as one step of that
// history. Undo and Redo bring back what the box showed before and are not
// judged again.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QValidator>
#include <functional>

#include "Numeri.h"

class QFocusEvent;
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

// Whether a focus change is the user's entering or leaving a box. A menu
// opened on the box (its Paste, Undo ..) takes the focus while it is open and
// gives it back as it closes: the user stays in the box, whose text, caret
// and undo history stay as he left them. Tab, a click and the program's
// focus do enter and leave it.
bool entra_o_esce_davvero(const QFocusEvent* evento);

class RegolaNumerica : public QObject {
    Q_OBJECT
public:
    // Puts the rule on the box (it lives as long as the box). nome gives the
    // box's caption when a refusal names it; testi outlives the box.
    static RegolaNumerica* applica(QLineEdit* casella, FormaNumero forma, const Testi& testi,
                                   std::function<QString()> nome);

signals:
    // An edit of the user's that the box keeps, as typed or cleaned, or
    // brought back by Undo or Redo.
    void presa();

private:
    class Validatore;
    RegolaNumerica(QLineEdit* casella, FormaNumero forma, const Testi& testi, std::function<QString()> nome);
    QValidator::State giudica(const QString& dopo);
    void modificata();
    void metti_pulito(const QString& prima, const QString& pulito);
    void segna_scelta();

    QLineEdit* casella_;
    FormaNumero forma_;
    const Testi& testi_;
    std::function<QString()> nome_;
    QString prima_;     // the text before the edit being judged
    int inizio_ = 0;    // the part of it that the next edit replaces: the
    int fine_ = 0;      // selection, or the caret
    QString rifiutata_; // the text of the last edit refused
};

}  // namespace soffil
