/*
 * Builds the About dialog: a banner, the version label, the centre's address, and the License,
 * Arch data and default OK buttons. The constructor lays out and fills the labels. The two buttons
 * open the licence text and a modal grid of archive versions, and OK accepts the dialog, which
 * deletes itself when closed.
 */
#include "frmAbout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>


#include "Banner.h"
#include "CalcoliScheda.h"
#include "Finestre.h"
#include "Servizi.h"
#include "Versione.h"
#include "frmTesto.h"
#include "frm_griglia_about.h"

namespace soffil {

QString frmAbout::titolo_da_menu(const QString& testo_menu) {
    QString titolo = testo_menu;
    // Only the first '&' is dropped: "&About" becomes "About", while a text with two of them keeps
    // the second.
    const qsizetype e = titolo.indexOf(QLatin1Char('&'));
    if (e >= 0) titolo.remove(e, 1);
    return titolo;
}

frmAbout::frmAbout(Stato& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("frmAbout"));
    // The dialog is deleted on close, so a caller must not use its pointer once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont carattere(QStringLiteral("Liberation Sans"));
    carattere.setPointSizeF(8.25);
    carattere.setBold(true);
    setFont(carattere);

    Image1 = new Banner(this);
    lblAppInfo = new QLabel(this);
    lblAppInfo->setObjectName(QStringLiteral("lblAppInfo"));
    lblDesc = new QLabel(this);
    lblDesc->setObjectName(QStringLiteral("lblDesc"));
    for (QLabel* l : {lblAppInfo, lblDesc}) {
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
    }
    QFont normale = carattere;
    normale.setBold(false);
    lblDesc->setFont(normale);
    Command1 = new QPushButton(QStringLiteral("License"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Arch data"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    ExitButton = new QPushButton(QStringLiteral("&OK"), this);
    ExitButton->setObjectName(QStringLiteral("ExitButton"));
    ExitButton->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &frmAbout::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmAbout::Command2_Click);
    connect(ExitButton, &QPushButton::clicked, this, &frmAbout::ExitButton_Click);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    pulsanti->addStretch();
    pulsanti->addWidget(ExitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1);
    layout->addSpacing(8);
    layout->addWidget(lblAppInfo);
    layout->addSpacing(8);
    layout->addWidget(lblDesc);
    layout->addSpacing(8);
    layout->addLayout(pulsanti);
    // The width is fixed, and the height follows the layout.
    setFixedWidth(460);

    // The address lines are joined with newlines, so the centred label shows one of them per line.
    lblDesc->setText(sede_centrale_in_breve(s_.testi).join(QLatin1Char('\n')));
    setWindowTitle(titolo_da_menu(s_.testi.testi_menu[31]));
    // OK is the only way out: no title-bar button, no closing by the window manager.
    cornice_senza_pulsanti(this, ExitButton);
    centra_form(this);
    lblAppInfo->setText(versione::titolo + QStringLiteral(" Ver. ") + versione::numeri() + QStringLiteral("\nBuild ") +
                        versione::commenti + QStringLiteral("\nLicensed to the user named in the licence text."));
}

void frmAbout::Command1_Click() { mostra_licenza(s_.cartella_programma); }

void frmAbout::Command2_Click() {
    // versione_archivi is given the state before the grid is built from that same state. The grid
    // lives on the stack, so it must run modally, and it is gone when this call returns.
    versione_archivi(s_);
    frm_griglia_about versioni(s_, this);
    servizi().eseguiModale(&versioni);
}

void frmAbout::ExitButton_Click() { accept(); }

}  // namespace soffil
