/*
 * Builds the certification dialog in its constructor: a fixed layout with a read-only text, the
 * seal labels and an exit button, then a title, text and seal taken from the catalogue indices in
 * Stato. apri makes it on the stack and shows it through mostra_form, so the window lives only
 * while it is shown.
 */
#include "frmCertificazione.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "Accessibile.h"
#include "Certificazione.h"
#include "Finestre.h"
#include "Twips.h"
#include "frmSoffil_info.h"

namespace soffil {

frmCertificazione::frmCertificazione(Stato& s, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCertificazione"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(tw(6270), tw(3510));
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(tw(1920, 120, 4212, 3252));
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Immagine_1 = crea_sigilli(this, tw(120, 120, 1695, 2655), true);
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(tw(240, 3000, 1452, 372));
    Command1->setText(s.testi.testi_scheda[35]);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    const int g = s.indice_gamma, v = s.indice_serie;
    // The title is set only when both indices lie within the catalogue's bounds; otherwise it
    // stays empty, and so does the name nomina gives.
    const bool valido =
        g >= s.catalogo.basso(0) && g <= s.catalogo.alto(0) && v >= s.catalogo.basso(1) && v <= s.catalogo.alto(1);
    if (valido)
        setWindowTitle(s.catalogo(g, 0, 0).toString().trimmed() + QLatin1Char('-') +
                       s.catalogo(g, v, 0).toString().trimmed());
    // The statement is the window's content: the window's title names it.
    nomina(Text1, windowTitle());
    // testo_ keeps the text's CR LF line ends for testo(); only the shown copy uses LF.
    testo_ = testo_certificazione(s, g);
    Text1->setPlainText(QString(testo_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // A code outside the defined ones shows no seal, never all four at once.
    sigillo_ = sigillo_serie(s.codice_amca_modello);
    mostra_sigillo(Immagine_1, sigillo_);
}

void frmCertificazione::apri(Stato& s, QWidget* parent) {
    frmCertificazione f(s, parent);
    mostra_form(&f, 1);
}

}  // namespace soffil
