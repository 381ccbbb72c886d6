#include "CasellaLimitata.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include "Servizi.h"

namespace soffil {

CasellaLimitata::CasellaLimitata(QObject* casella, RegoleCasella regole) : QObject(casella), regole_(regole) {
    setObjectName(QStringLiteral("CasellaLimitata"));
}

CasellaLimitata* CasellaLimitata::applica(QLineEdit* casella, RegoleCasella regole) {
    auto* r = new CasellaLimitata(casella, regole);
    r->riga_ = casella;
    // The rule counts itself: the box's own limit would drop a key silently.
    casella->setMaxLength(32767);
    r->metti(casella->text(), Caricamento::tagliato);
    connect(casella, &QLineEdit::textChanged, r, &CasellaLimitata::cambiato);
    casella->installEventFilter(r);
    return r;
}

CasellaLimitata* CasellaLimitata::applica(QPlainTextEdit* casella, RegoleCasella regole) {
    auto* r = new CasellaLimitata(casella, regole);
    r->righe_ = casella;
    r->metti(casella->toPlainText(), Caricamento::tagliato);
    connect(casella, &QPlainTextEdit::textChanged, r, &CasellaLimitata::cambiato);
    casella->installEventFilter(r);
    return r;
}

CasellaLimitata* CasellaLimitata::di(QObject* casella) {
    return casella ? casella->findChild<CasellaLimitata*>(QStringLiteral("CasellaLimitata"), Qt::FindDirectChildrenOnly)
                   : nullptr;
}

void CasellaLimitata::carica(QLineEdit* casella, const QString& valore, Caricamento modo) {
    if (CasellaLimitata* r = di(casella))
        r->metti(valore, modo);
    else
        casella->setText(valore);
}

void CasellaLimitata::carica(QPlainTextEdit* casella, const QString& valore, Caricamento modo) {
    if (CasellaLimitata* r = di(casella))
        r->metti(valore, modo);
    else
        casella->setPlainText(valore);
}

// The box shows what it keeps of valore, as loaded: no beep.
void CasellaLimitata::metti(const QString& valore, Caricamento modo) {
    const QString tenuto = modo == Caricamento::intero ? valore : testo_caricato(valore, regole_);
    correggendo_ = true;
    if (riga_)
        riga_->setText(tenuto);
    else
        righe_->setPlainText(tenuto);
    correggendo_ = false;
    prima_ = tenuto;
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
            // Undoing the correction would bring the refused text back, to
            // be refused again at once: the box's history ends here, as a
            // single-line box's does when its text is set.
            righe_->document()->clearUndoRedoStacks();
        }
        correggendo_ = false;
    }
    prima_ = esito.testo;
    if (esito.rifiutata) servizi().segnaleAcustico();
}

bool CasellaLimitata::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return QObject::eventFilter(oggetto, evento);
    const auto* tasto = static_cast<QKeyEvent*>(evento);
    if (tasto->matches(QKeySequence::Paste)) return inserisci(QGuiApplication::clipboard()->text());
    QString testo = tasto->text();
    if (righe_ && (tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter)) testo = QStringLiteral("\n");
    // Shortcuts and editing keys (their texts are control characters) go
    // their own way.
    for (const QChar c : testo)
        if (c != QLatin1Char('\n') && !c.isPrint() && !c.isSurrogate() && !c.isMark()) return false;
    return !testo.isEmpty() && inserisci(testo);
}

// What testo typed or pasted at the caret would do: false when the rule lets
// all of it in (the box takes it its own way); else the part the rule keeps
// goes in as one step of the box's undo, the rest is refused with a beep.
bool CasellaLimitata::inserisci(const QString& testo) {
    if (riga_ ? riga_->isReadOnly() : righe_->isReadOnly()) return false;
    const QString prima = riga_ ? riga_->text() : righe_->toPlainText();
    qsizetype da = 0, a = 0;
    if (riga_) {
        da = riga_->hasSelectedText() ? riga_->selectionStart() : riga_->cursorPosition();
        a = riga_->hasSelectedText() ? riga_->selectionEnd() : da;
    } else {
        const QTextCursor c = righe_->textCursor();
        da = c.selectionStart();
        a = c.selectionEnd();
    }
    da = std::clamp<qsizetype>(da, 0, prima.size());
    a = std::clamp<qsizetype>(a, da, prima.size());
    const QString dopo = prima.left(da) + testo + prima.mid(a);
    const ModificaTesto esito = limita_modifica(prima, dopo, da + testo.size(), regole_);
    if (!esito.rifiutata) return false;
    const QString tenuto = esito.testo.mid(da, esito.testo.size() - (prima.size() - a) - da);
    if (!tenuto.isEmpty()) {
        if (riga_) riga_->insert(tenuto);
        else righe_->insertPlainText(tenuto);
    }
    servizi().segnaleAcustico();
    return true;
}

const CasellaLimitata* regola_casella(const QObject* casella) {
    return casella ? casella->findChild<const CasellaLimitata*>(QStringLiteral("CasellaLimitata"),
                                                                Qt::FindDirectChildrenOnly)
                   : nullptr;
}

}  // namespace soffil
