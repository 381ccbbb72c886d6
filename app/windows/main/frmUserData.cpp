#include "frmUserData.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Accessibile.h"
#include "Avvio.h"
#include "CasellaLimitata.h"
#include "Finestre.h"
#include "Testo1252.h"

namespace soffil {
namespace {

constexpr int kLunghezze[10] = {30, 30, 80, 40, 40, 30, 10, 20, 20, 50};
constexpr int kIndirizzo = 2;

}  // namespace

frmUserData::frmUserData(Stato& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("frmUserData"));
    setWindowTitle(s_.testi.testi_utente[-1]);

    auto* campi = new QFormLayout;
    for (int i = 0; i < 10; ++i) {
        Label1[i] = new QLabel(s_.testi.testi_utente[i], this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        if (i == kIndirizzo) {
            Text1_indirizzo = new QPlainTextEdit(this);
            Text1_indirizzo->setObjectName(QStringLiteral("Text1_%1").arg(i));
            Text1_indirizzo->setFixedHeight(Text1_indirizzo->fontMetrics().lineSpacing() * 3 + 12);
            Text1_indirizzo->setTabChangesFocus(true);
            nomina(Text1_indirizzo, Label1[i]->text());
            campi->addRow(Label1[i], Text1_indirizzo);
        } else {
            Text1[i] = new QLineEdit(this);
            Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
            Text1[i]->setMinimumWidth(260);
            nomina(Text1[i], Label1[i]->text());
            campi->addRow(Label1[i], Text1[i]);
        }
        // Each box keeps at most its length, counted as the settings file
        // keeps it (the address's line breaks as CR LF), and only characters
        // the file can hold.
        const RegoleCasella regole{kLunghezze[i], true, i == kIndirizzo ? 2 : 1};
        // Fields come back from the settings file blank-padded, each in 80
        // characters (an earlier installation may have filled them all). OK
        // stores what the boxes hold, so each shows its value whole, also
        // beyond its length: a field the user leaves alone is stored as it
        // was. Addresses are kept with CR LF line breaks.
        QString valore = senzaBlanchiFinali(s_.dati_utente[i]);
        valore.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (i == kIndirizzo) {
            CasellaLimitata::applica(Text1_indirizzo, regole);
            CasellaLimitata::carica(Text1_indirizzo, valore, Caricamento::intero);
        } else {
            CasellaLimitata::applica(Text1[i], regole);
            CasellaLimitata::carica(Text1[i], valore, Caricamento::intero);
        }
    }
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(false);
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &frmUserData::Command1_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addWidget(Command1, 0, Qt::AlignRight);
    // OK is the only way out: no title-bar button, no closing by the window manager.
    cornice_senza_pulsanti(this, Command1);
}

QString frmUserData::testo(int i) const {
    return i == kIndirizzo ? Text1_indirizzo->toPlainText() : Text1[i]->text();
}

void frmUserData::impostaTesto(int i, const QString& testo) {
    if (i == kIndirizzo)
        Text1_indirizzo->setPlainText(testo);
    else
        Text1[i]->setText(testo);
}

void frmUserData::Command1_Click() {
    for (int i = 0; i < 10; ++i) {
        QString valore = testo(i).trimmed();
        if (i == kIndirizzo) valore.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        s_.dati_utente[i] = valore;
    }
    salva_default_segnalando(s_);
    accept();
}

}  // namespace soffil
