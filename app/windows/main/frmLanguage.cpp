#include "frmLanguage.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Avvio.h"
#include "Finestre.h"
#include "GruppoScelte.h"
#include "Impostazioni.h"
#include "Notifiche.h"

namespace soffil {

namespace {

// The language that a dialog closed without a choice gives: English.
constexpr std::int16_t kLinguaSenzaScelta = 2;

}  // namespace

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

    // With none chosen yet (the first start) the language that OK gives shows chosen.
    Option1[(s_.lingua > 0 && s_.lingua <= 6 ? s_.lingua : kLinguaSenzaScelta) - 1]->setChecked(true);
    Option1[5]->setEnabled(s_.lingua_custom_presente);

    // The options are one group of choices to the keyboard, which holds the
    // focus, shown at once, when the dialog opens; Enter, wherever the focus
    // is, is OK.
    (new GruppoScelte({Option1.begin(), Option1.end()}, this))->fuoco_all_apertura();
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
    if (s_.lingua <= 0) s_.lingua = kLinguaSenzaScelta;
    QDialog::done(esito);
}

}  // namespace soffil
