// The rule of every text box that keeps at most a number of characters (the
// user data, the print dialog's fields and notes, the offer request's date,
// author and product notes): what is typed or pasted goes in at the caret as
// far as the limit allows and the rest is refused, with a beep; the text and
// the caret otherwise stay as they were. A box whose text is kept as
// single-byte Windows-1252 (the user data of the settings file) refuses, the
// same way, every character that the stored form cannot hold, so what is
// shown is what is stored. A value the program loads into a box that takes a
// copy of it (the company as the print box's customer) keeps what a paste of
// it into the empty box would keep: one longer than the limit (a settings
// file's 80 characters in a box of 30) is cut at the limit, so the box, and
// every page printed from it, holds no more than the limit. A box that edits
// the value where it is kept loads it whole (CasellaLimitata.h says why).
#pragma once

#include <QString>

namespace soffil {

struct RegoleCasella {
    qsizetype limite = 0;      // characters the box keeps
    bool solo_1252 = false;    // only characters of Windows-1252
    int peso_a_capo = 1;       // characters a line break takes (2 where it is kept as CR LF)
};

struct ModificaTesto {
    QString testo;         // what the box keeps
    qsizetype cursore = 0; // where its caret goes
    bool rifiutata = false;  // something typed or pasted was refused (a beep)
};

// The length of testo as the box counts it.
qsizetype lunghezza_casella(const QString& testo, const RegoleCasella& regole);

// True when c has a Windows-1252 code.
bool in_1252(QChar c);

// One edit of a box: prima the text before it, dopo the text after it with
// the caret at cursore (where an insertion leaves it: after what was
// inserted). What was inserted is cut where it would pass the limit, without
// splitting a character, and stripped of what the box refuses; what was
// removed stays removed. A change that passes every rule is kept as it is.
ModificaTesto limita_modifica(const QString& prima, const QString& dopo, qsizetype cursore,
                              const RegoleCasella& regole);

// What a box keeps of valore loaded into it: valore cut at the limit, in
// whole characters, without what the box refuses.
QString testo_caricato(const QString& valore, const RegoleCasella& regole);

}  // namespace soffil
