#include "RegolaNumerica.h"

#include <QFocusEvent>
#include <QLineEdit>

#include "Servizi.h"
#include "Testi.h"

namespace soffil {
namespace {

constexpr int kIntestazione = 23;
constexpr int kNonNumeroConSegno = 38;
constexpr int kPezzoMassimo = 40;  // characters of a long paste quoted in the message

int testo_motivo(RifiutoNumero perche) {
    switch (perche) {
    case RifiutoNumero::non_numero: return 24;
    case RifiutoNumero::gruppi: return 25;
    case RifiutoNumero::segno: return 26;
    case RifiutoNumero::troppo_lungo: return 27;
    case RifiutoNumero::troppo_grande: return 28;
    case RifiutoNumero::non_intero: return 29;
    }
    return 24;
}

QString nome_pulito(QString nome) {
    nome.remove(QLatin1Char('&'));
    nome = nome.simplified();
    while (nome.endsWith(QLatin1Char(':'))) nome.chop(1);
    return nome.trimmed();
}

// What a refusal quotes of an edit that put text in place of prima's part
// inizio..fine: that text when it alone is refused for the same reason (the
// fault lies in it), else the whole text the box would have held (a number
// put in after a separator, "12345," and "12 345", would be taken alone).
QString testo_citato(const QString& prima, const QString& dopo, int inizio, int fine, const FormaNumero& forma,
                     RifiutoNumero perche) {
    const qsizetype resto = prima.size() - fine;
    const qsizetype n = dopo.size() - inizio - resto;
    if (inizio < 0 || fine < inizio || fine > prima.size() || n <= 0 || !dopo.startsWith(prima.left(inizio)) ||
        !dopo.endsWith(prima.mid(fine)))
        return dopo;
    const QString messo = dopo.mid(inizio, n);
    const GiudizioModifica da_solo = giudica_modifica(QString(), messo, forma);
    return !da_solo.preso && da_solo.perche == perche ? messo : dopo;
}

}  // namespace

QString testo_rifiuti(const Testi& testi, const QList<CampoRifiutato>& campi) {
    QString testo = testi.testi_messaggi[kIntestazione];
    for (const CampoRifiutato& c : campi) {
        // Line breaks and tabs of a pasted cell would break the message's lines.
        QString pezzo = c.testo.simplified();
        if (pezzo.size() > kPezzoMassimo) pezzo = pezzo.left(kPezzoMassimo) + QChar(0x2026);
        // A box that takes a minus says so.
        const bool meno = c.perche == RifiutoNumero::non_numero && c.forma.segno;
        const QString& modello = testi.testi_messaggi[meno ? kNonNumeroConSegno : testo_motivo(c.perche)];
        // All at once, so that a "%3" pasted is not taken for the third.
        QString riga;
        if (c.perche == RifiutoNumero::non_numero)
            riga = modello.arg(nome_pulito(c.nome), pezzo, QChar(static_cast<char16_t>(c.forma.separatore_decimale)));
        else if (c.perche == RifiutoNumero::troppo_lungo)
            riga = modello.arg(nome_pulito(c.nome), pezzo, QString::number(c.forma.lunghezza));
        else
            riga = modello.arg(nome_pulito(c.nome), pezzo);
        testo += QStringLiteral("\r\n") + riga;
    }
    return testo;
}

void avvisa_rifiuti(const Testi& testi, const QList<CampoRifiutato>& campi) {
    if (campi.isEmpty()) return;
    servizi().messaggio(testo_rifiuti(testi, campi), testi.titolo_avviso, Servizi::Pulsanti::Ok, Servizi::Icona::Avviso);
}

bool entra_o_esce_davvero(const QFocusEvent* evento) { return evento->reason() != Qt::PopupFocusReason; }

class RegolaNumerica::Validatore : public QValidator {
public:
    explicit Validatore(RegolaNumerica* regola) : QValidator(regola), regola_(regola) {}
    State validate(QString& testo, int&) const override { return regola_->giudica(testo); }

private:
    RegolaNumerica* regola_;
};

RegolaNumerica* RegolaNumerica::applica(QLineEdit* casella, FormaNumero forma, const Testi& testi,
                                        std::function<QString()> nome) {
    return new RegolaNumerica(casella, forma, testi, std::move(nome));
}

RegolaNumerica::RegolaNumerica(QLineEdit* casella, FormaNumero forma, const Testi& testi,
                               std::function<QString()> nome)
    : QObject(casella), casella_(casella), forma_(forma), testi_(testi), nome_(std::move(nome)),
      prima_(casella->text()) {
    setObjectName(QStringLiteral("RegolaNumerica"));
    // The box's own limit would cut a paste silently: the rule counts.
    casella->setMaxLength(32767);
    casella->setValidator(new Validatore(this));
    // Every change, the program's too, is the text the next edit starts from.
    connect(casella, &QLineEdit::textChanged, this, [this] {
        prima_ = casella_->text();
        segna_scelta();
    });
    connect(casella, &QLineEdit::textEdited, this, &RegolaNumerica::modificata);
    // An edit reports its changes after it has been judged: until then these
    // hold what the user chose before it.
    connect(casella, &QLineEdit::selectionChanged, this, &RegolaNumerica::segna_scelta);
    connect(casella, &QLineEdit::cursorPositionChanged, this, &RegolaNumerica::segna_scelta);
    segna_scelta();
}

void RegolaNumerica::segna_scelta() {
    if (casella_->hasSelectedText()) {
        inizio_ = casella_->selectionStart();
        fine_ = inizio_ + static_cast<int>(casella_->selectedText().size());
    } else {
        inizio_ = fine_ = casella_->cursorPosition();
    }
}

QValidator::State RegolaNumerica::giudica(const QString& dopo) {
    rifiutata_.clear();
    if (dopo == prima_) return QValidator::Acceptable;
    // A text the program sets starts a new undo history, and Undo leaves a
    // step to redo: neither is a new edit of the user's. What Undo and Redo
    // bring back the box showed before (Redo repeats a step taken from the
    // very text it starts from, so it is taken again).
    if (!casella_->isUndoAvailable() || casella_->isRedoAvailable()) return QValidator::Acceptable;
    const GiudizioModifica g = giudica_modifica(prima_, dopo, forma_);
    if (g.preso && g.testo == dopo) return QValidator::Acceptable;
    // Refused or to be cleaned: the box undoes the edit at once, before
    // showing it, and keeps no step of it to redo. What follows comes after
    // the edit has ended: a drop's source waits for its drop to end, not
    // for the user to read a message.
    rifiutata_ = dopo;
    const QString prima = prima_;
    if (g.preso) {
        QMetaObject::invokeMethod(
            this, [this, prima, pulito = g.testo] { metti_pulito(prima, pulito); }, Qt::QueuedConnection);
    } else {
        const CampoRifiutato campo{nome_ ? nome_() : QString(),
                                   testo_citato(prima, dopo, inizio_, fine_, forma_, g.perche), g.perche, forma_};
        QMetaObject::invokeMethod(
            this, [this, campo] { avvisa_rifiuti(testi_, {campo}); }, Qt::QueuedConnection);
    }
    return QValidator::Invalid;
}

void RegolaNumerica::metti_pulito(const QString& prima, const QString& pulito) {
    // Nothing when the box has changed since (its program set another text).
    if (casella_->text() != prima || casella_->isReadOnly()) return;
    // One step of the box's undo, which Undo takes back to the text before
    // the paste; judged again, it is taken as typed.
    casella_->setSelection(0, static_cast<int>(prima.size()));
    casella_->insert(pulito);
    // Moving the caret closes the step, as the box does after its own
    // paste: a key typed next is a step of its own.
    casella_->setCursorPosition(0);
    casella_->setCursorPosition(static_cast<int>(pulito.size()));
}

void RegolaNumerica::modificata() {
    // An edit judged refused that the box has shown all the same (it undoes
    // a refused edit only after one it took): the text before comes back.
    if (!rifiutata_.isNull() && casella_->text() == rifiutata_) {
        const QString prima = prima_;
        rifiutata_.clear();
        casella_->setText(prima);
        return;
    }
    emit presa();
}

}  // namespace soffil
