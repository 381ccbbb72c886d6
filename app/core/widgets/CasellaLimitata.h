// A text box that keeps at most a number of characters (TestoLimitato.h):
// a key past the limit is refused with a beep and the text and caret stay; a
// paste is cut at the limit at the caret. One rule for every limited box of
// the program, single-line or multi-line. Keys and the paste key are judged
// before they reach the box, so what is refused never enters its undo
// history; other edits (a paste from the menu or the mouse) are corrected
// after the fact. A value the program loads into the box comes in quietly
// (the user typed nothing that was refused), whole or cut at the limit as
// its window chooses (Caricamento).
#pragma once

#include <QObject>
#include <QString>

#include "TestoLimitato.h"

class QLineEdit;
class QPlainTextEdit;

namespace soffil {

// How a value the program loads into a box meets the box's limit, chosen by
// the window by where the value goes back to. A box whose window writes the
// value back where it is kept (the user data, which OK stores in the settings
// file) loads it whole, also beyond the limit: the file keeps 80 characters
// of each field, more than a box takes, and a value an earlier installation
// stored there would otherwise lose its end at the next OK, also when the
// user changed only another field. Typing and pasting into it stay limited;
// what the user deletes goes. Every other box holds its value for the run
// only, a copy for a page (the company as the print box's customer, the
// user's name as the offer request's author, what the box held at its last
// closing): it cuts the value at the limit, which loses nothing kept, and the
// page prints no more than the box holds.
enum class Caricamento {
    intero,   // the value whole
    tagliato  // the value as a paste into the empty box keeps it (testo_caricato)
};

class CasellaLimitata : public QObject {
    Q_OBJECT
public:
    // Puts the rule on the box (the rule lives as long as the box). The
    // text the box holds now counts as a copy loaded: it is cut at the limit
    // (a box that loads its value whole loads it after, with carica).
    static CasellaLimitata* applica(QLineEdit* casella, RegoleCasella regole);
    static CasellaLimitata* applica(QPlainTextEdit* casella, RegoleCasella regole);

    // Loads valore into the box, whole or cut as modo says (a box without a
    // rule takes it whole); its undo history starts there.
    static void carica(QLineEdit* casella, const QString& valore, Caricamento modo);
    static void carica(QPlainTextEdit* casella, const QString& valore, Caricamento modo);

    const RegoleCasella& regole() const { return regole_; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    CasellaLimitata(QObject* casella, RegoleCasella regole);
    static CasellaLimitata* di(QObject* casella);
    void metti(const QString& valore, Caricamento modo);
    void cambiato();
    bool inserisci(const QString& testo);

    QLineEdit* riga_ = nullptr;
    QPlainTextEdit* righe_ = nullptr;
    RegoleCasella regole_;
    QString prima_;
    bool correggendo_ = false;
};

// The rule put on a box, or nothing.
const CasellaLimitata* regola_casella(const QObject* casella);

}  // namespace soffil
