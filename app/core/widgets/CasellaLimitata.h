// A text box that keeps at most a number of characters (TestoLimitato.h):
// a key past the limit is refused with a beep and the text and caret stay; a
// paste is cut at the limit at the caret. One rule for every limited box of
// the program, single-line or multi-line. Keys and the paste key are judged
// before they reach the box, so what is refused never enters its undo
// history; other edits (a paste from the menu or the mouse) are corrected
// after the fact. A value the program loads into the box is cut at the limit
// (testo_caricato), quietly: the user typed nothing that was refused.
#pragma once

#include <QObject>
#include <QString>

#include "TestoLimitato.h"

class QLineEdit;
class QPlainTextEdit;

namespace soffil {

class CasellaLimitata : public QObject {
    Q_OBJECT
public:
    // Puts the rule on the box (the rule lives as long as the box). The
    // text the box holds now counts as loaded: it is cut at the limit.
    static CasellaLimitata* applica(QLineEdit* casella, RegoleCasella regole);
    static CasellaLimitata* applica(QPlainTextEdit* casella, RegoleCasella regole);

    // Loads valore into the box as the rule on it keeps it (a box without
    // one takes it whole); its undo history starts there.
    static void carica(QLineEdit* casella, const QString& valore);
    static void carica(QPlainTextEdit* casella, const QString& valore);

    const RegoleCasella& regole() const { return regole_; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    CasellaLimitata(QObject* casella, RegoleCasella regole);
    static CasellaLimitata* di(QObject* casella);
    void metti(const QString& valore);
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
