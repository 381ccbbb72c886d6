#include "RegolaNumerica.h"

#include <QLineEdit>
#include <algorithm>

#include "Servizi.h"
#include "Testi.h"

namespace soffil {
namespace {

constexpr int kIntestazione = 23;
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

// What the message quotes: the text put in at the caret when the edit only
// added it there (the caret stands after it), else the whole text the box
// would have held.
QString messo(const QString& prima, const QString& dopo, int cursore) {
    const qsizetype n = dopo.size() - prima.size();
    const qsizetype inizio = cursore - n;
    if (n > 0 && inizio >= 0 && cursore <= dopo.size() && dopo.left(inizio) + dopo.mid(cursore) == prima)
        return dopo.mid(inizio, n);
    return dopo;
}

}  // namespace

QString testo_rifiuti(const Testi& testi, const QList<CampoRifiutato>& campi) {
    QString testo = testi.testi_messaggi[kIntestazione];
    for (const CampoRifiutato& c : campi) {
        // Line breaks and tabs of a pasted cell would break the message's lines.
        QString pezzo = c.testo.simplified();
        if (pezzo.size() > kPezzoMassimo) pezzo = pezzo.left(kPezzoMassimo) + QChar(0x2026);
        const QString& modello = testi.testi_messaggi[testo_motivo(c.perche)];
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
    // Every change, the program's too, is the text the next edit starts from.
    connect(casella, &QLineEdit::textChanged, this, [this] { prima_ = casella_->text(); });
    connect(casella, &QLineEdit::textEdited, this, &RegolaNumerica::modificata);
}

void RegolaNumerica::modificata() {
    // textEdited comes before textChanged: prima_ still holds the text before the edit.
    const QString dopo = casella_->text();
    const QString prima = prima_;
    const int cursore_dopo = casella_->cursorPosition();
    const GiudizioModifica g = giudica_modifica(prima_, dopo, forma_);
    if (g.testo != dopo) {
        const int cursore = g.preso ? static_cast<int>(g.testo.size()) : casella_->cursorPosition();
        casella_->setText(g.testo);
        casella_->setCursorPosition(g.preso ? cursore : std::min(cursore, static_cast<int>(g.testo.size())));
    }
    prima_ = g.testo;
    if (g.preso) {
        emit presa();
        return;
    }
    // After the edit has ended: a drop's source waits for its drop to end,
    // not for the user to read a message.
    const CampoRifiutato campo{nome_ ? nome_() : QString(), messo(prima, dopo, cursore_dopo), g.perche, forma_};
    QMetaObject::invokeMethod(
        this, [this, campo] { avvisa_rifiuti(testi_, {campo}); }, Qt::QueuedConnection);
}

}  // namespace soffil
