#include "CasellaLimitata.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "Servizi.h"

namespace soffil {

CasellaLimitata::CasellaLimitata(QObject* casella, RegoleCasella regole) : QObject(casella), regole_(regole) {
    setObjectName(QStringLiteral("CasellaLimitata"));
}

CasellaLimitata* CasellaLimitata::applica(QLineEdit* casella, RegoleCasella regole) {
    auto* r = new CasellaLimitata(casella, regole);
    r->riga_ = casella;
    r->prima_ = casella->text();
    // The rule counts itself: the box's own limit would drop a key silently.
    casella->setMaxLength(32767);
    connect(casella, &QLineEdit::textChanged, r, &CasellaLimitata::cambiato);
    return r;
}

CasellaLimitata* CasellaLimitata::applica(QPlainTextEdit* casella, RegoleCasella regole) {
    auto* r = new CasellaLimitata(casella, regole);
    r->righe_ = casella;
    r->prima_ = casella->toPlainText();
    connect(casella, &QPlainTextEdit::textChanged, r, &CasellaLimitata::cambiato);
    return r;
}

void CasellaLimitata::cambiato() {
    if (correggendo_) return;
    const QString dopo = riga_ ? riga_->text() : righe_->toPlainText();
    const qsizetype cursore = riga_ ? riga_->cursorPosition() : righe_->textCursor().position();
    const ModificaTesto esito = limita_modifica(prima_, dopo, cursore, regole_);
    if (esito.testo != dopo) {
        correggendo_ = true;
        if (riga_) {
            riga_->setText(esito.testo);
            riga_->setCursorPosition(static_cast<int>(esito.cursore));
        } else {
            // Only the part refused goes, as one more step of the box's undo.
            qsizetype inizio = 0;
            while (inizio < esito.testo.size() && inizio < dopo.size() && esito.testo[inizio] == dopo[inizio]) ++inizio;
            qsizetype fine = 0;
            while (fine < esito.testo.size() - inizio && fine < dopo.size() - inizio &&
                   esito.testo[esito.testo.size() - 1 - fine] == dopo[dopo.size() - 1 - fine])
                ++fine;
            QTextCursor c(righe_->document());
            c.setPosition(static_cast<int>(inizio));
            c.setPosition(static_cast<int>(dopo.size() - fine), QTextCursor::KeepAnchor);
            c.insertText(esito.testo.mid(inizio, esito.testo.size() - fine - inizio));
            QTextCursor caret = righe_->textCursor();
            caret.setPosition(static_cast<int>(esito.cursore));
            righe_->setTextCursor(caret);
        }
        correggendo_ = false;
    }
    prima_ = esito.testo;
    if (esito.rifiutata) servizi().segnaleAcustico();
}

const CasellaLimitata* regola_casella(const QObject* casella) {
    return casella ? casella->findChild<const CasellaLimitata*>(QStringLiteral("CasellaLimitata"),
                                                                Qt::FindDirectChildrenOnly)
                   : nullptr;
}

}  // namespace soffil
