#include "frmAbout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

#include "Banner.h"
#include "Finestre.h"
#include "Libreria.h"
#include "Testo1252.h"
#include "Versione.h"
#include "frmTesto.h"
#include "frm_griglia_about.h"

namespace soffil {

namespace {

constexpr int kBufferDll = 20000;

// >>> The archive-versions text of the library into buffer_dll; the core's
// versione_archivi takes its place once it is in.
void versione_archivi(Stato& s) {
    s.buffer_dll.clear();
    auto routine = ORV_ROUTINE(GET_ARC_VERSION);
    if (!routine) return;
    // One byte more than the library may write keeps the text ended.
    std::vector<char> testo(kBufferDll + 1, '\0');
    const std::int16_t lingua = s.lingua;
    routine(&lingua, testo.data());
    testo[kBufferDll] = '\0';
    s.buffer_dll = da1252(testo.data(), static_cast<qsizetype>(std::strlen(testo.data())));
}

}  // namespace

QString frmAbout::titolo_da_menu(const QString& testo_menu) {
    QString titolo = testo_menu;
    const qsizetype e = titolo.indexOf(QLatin1Char('&'));
    if (e >= 0) titolo.remove(e, 1);
    return titolo;
}

frmAbout::frmAbout(Stato& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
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
    setFixedWidth(460);

    lblDesc->setText(QStringLiteral("ORVESTA Morsland S.r.l.\r\nVia dei Ventilatori 12\r\n20100 Milano (MI) - Italy")
                         .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    setWindowTitle(titolo_da_menu(s_.testi.testi_menu[31]));
    centra_form(this);
    lblAppInfo->setText(versione::titolo + QStringLiteral(" Ver. ") + versione::numeri() + QStringLiteral("\nBuild ") +
                        versione::commenti + QStringLiteral("\nLicensed to the user named in the licence text."));
}

void frmAbout::Command1_Click() { mostra_licenza(s_.cartella_programma); }

void frmAbout::Command2_Click() {
    versione_archivi(s_);
    frm_griglia_about versioni(s_, this);
    versioni.exec();
}

void frmAbout::ExitButton_Click() { close(); }

}  // namespace soffil
