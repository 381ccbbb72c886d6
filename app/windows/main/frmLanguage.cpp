#include "frmLanguage.h"

#include <algorithm>

#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Avvio.h"
#include "Finestre.h"
#include "Impostazioni.h"
#include "Notifiche.h"

namespace soffil {

frmLanguage::frmLanguage(Stato& s, QWidget* parent) : QDialog(parent), s_(s), lingua_precedente(s.lingua) {
    setObjectName(QStringLiteral("frmLanguage"));
    setWindowTitle(QStringLiteral("Language Selection"));

    Frame1 = new QGroupBox(this);
    auto* opzioni = new QVBoxLayout(Frame1);
    const char* nomi[6] = {"   Deutsch", "   English", "   Espa\u00f1ol", "   Fran\u00e7ais", "   Italiano", "   Custom"};
    for (int i = 0; i < 6; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(nomi[i]), Frame1);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        opzioni->addWidget(Option1[i]);
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    Command1 = new QPushButton(QStringLiteral("OK"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    opzioni->addSpacing(8);
    opzioni->addWidget(Command1);
    connect(Command1, &QPushButton::clicked, this, &frmLanguage::Command1_Click);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    // OK is the only way out: no title-bar button, no closing by the window manager.
    cornice_senza_pulsanti(this, Command1);

    if (s_.lingua > 0 && s_.lingua <= 6) Option1[s_.lingua - 1]->setChecked(true);
    Option1[5]->setEnabled(s_.lingua_custom_presente);

    // The options are one group of choices to the keyboard: the focus starts
    // on the chosen one, shown at once, and Tab enters and leaves the group
    // there; Enter, wherever the focus is, is OK.
    for (QRadioButton* opzione : Option1) {
        opzione->installEventFilter(this);
        connect(opzione, &QRadioButton::toggled, this, &frmLanguage::segna_fermata);
    }
    segna_fermata();
    fermata()->setFocus();
}

void frmLanguage::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // The focus frame shows from the start, not only after a first Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

QRadioButton* frmLanguage::fermata() const {
    for (QRadioButton* opzione : Option1)
        if (opzione->isChecked() && opzione->isEnabled()) return opzione;
    for (QRadioButton* opzione : Option1)
        if (opzione->isEnabled()) return opzione;
    return Option1[0];
}

void frmLanguage::segna_fermata() {
    QRadioButton* f = fermata();
    for (QRadioButton* opzione : Option1) opzione->setFocusPolicy(opzione == f ? Qt::StrongFocus : Qt::ClickFocus);
}

bool frmLanguage::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return QDialog::eventFilter(oggetto, evento);
    int passo = 0;
    switch (static_cast<QKeyEvent*>(evento)->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left: passo = -1; break;
    case Qt::Key_Down:
    case Qt::Key_Right: passo = 1; break;
    default: return QDialog::eventFilter(oggetto, evento);
    }
    // The next option that can be chosen, past the greyed-out one; none past
    // the first or the last.
    const auto da = std::find(Option1.begin(), Option1.end(), oggetto);
    if (da == Option1.end()) return QDialog::eventFilter(oggetto, evento);
    for (int i = static_cast<int>(da - Option1.begin()) + passo; i >= 0 && i < 6; i += passo) {
        if (!Option1[i]->isEnabled()) continue;
        Option1[i]->setFocus(passo < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        Option1[i]->click();
        break;
    }
    return true;
}

void frmLanguage::Option1_Click(int indice) {
    if (indice < 0 || indice >= 6 || !Option1[indice]->isEnabled()) return;
    Option1[indice]->setChecked(true);
    s_.lingua = static_cast<std::int16_t>(indice + 1);
}

void frmLanguage::Command1_Click() {
    if (s_.lingua != lingua_precedente && !s_.avvio_in_corso) {
        if (!costruisci_testi(s_)) {
            // The custom file turned out damaged or gone: the message has been
            // shown; the current language and its texts stay.
            s_.lingua = lingua_precedente;
            if (lingua_precedente > 0 && lingua_precedente <= 6) Option1[lingua_precedente - 1]->setChecked(true);
            accept();
            return;
        }
        salva_default_segnalando(s_);
        emit Notifiche::istanza().testi_cambiati();
    }
    accept();
}

void frmLanguage::done(int esito) {
    // Closed without a choice (also after an unreadable settings file, which
    // leaves -1): English.
    if (s_.lingua <= 0) s_.lingua = 2;
    QDialog::done(esito);
}

}  // namespace soffil
