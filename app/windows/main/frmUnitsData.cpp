/*
 * Lets the user choose metric or imperial units, in two modes set by s_.primo_avvio. On the first
 * start the built-in English texts stay, metric is preselected and "All units" is locked checked.
 * OK then writes the system, its preset units and two graph options straight into the state,
 * without saving. Later the texts come from testi_unita and the stored system is preselected. OK
 * resets the unit choices only when "All units" is checked, then saves the defaults and emits
 * unita_cambiate. reject does nothing, so OK is the only way out.
 */
#include "frmUnitsData.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Avvio.h"
#include "Finestre.h"
#include "GruppoScelte.h"
#include "Notifiche.h"

namespace soffil {

// System 1 gives {3, 3, 1, 1, 1}; any other value, 0 included, gives five zeros.
std::array<std::int16_t, 5> frmUnitsData::preimpostate(std::int16_t sistema) {
    if (sistema == 1) return {3, 3, 1, 1, 1};
    return {0, 0, 0, 0, 0};
}

frmUnitsData::frmUnitsData(Stato& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("frmUnitsData"));
    Option1[0] = new QRadioButton(QStringLiteral("Metric Units"), this);
    Option1[1] = new QRadioButton(QStringLiteral("Imperial Units"), this);
    chk_all = new QCheckBox(QStringLiteral("All units"), this);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    setWindowTitle(QStringLiteral("Default Units"));
    for (int i = 0; i < 2; ++i) {
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    chk_all->setObjectName(QStringLiteral("chk_all"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &frmUnitsData::Command1_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Option1[0]);
    layout->addWidget(Option1[1]);
    layout->addSpacing(6);
    layout->addWidget(chk_all);
    layout->addSpacing(6);
    layout->addWidget(Command1);
    setMinimumWidth(240);
    // OK is the only way out: no title-bar button, no closing by the window manager.
    cornice_senza_pulsanti(this, Command1);

    chk_all->setChecked(true);
    if (s_.primo_avvio) {
        Option1[0]->setChecked(true);
        chk_all->setEnabled(false);
    } else {
        setWindowTitle(s_.testi.testi_unita[0]);
        Option1[0]->setText(s_.testi.testi_unita[2]);
        Option1[1]->setText(s_.testi.testi_unita[1]);
        chk_all->setText(s_.testi.testi_unita[3]);
        chk_all->setEnabled(true);
        // Any non-zero stored system preselects imperial.
        Option1[s_.sistema_unita != 0 ? 1 : 0]->setChecked(true);
    }
    // The two systems are one group of choices to the keyboard, which holds
    // the focus, shown at once, when the dialog opens.
    (new GruppoScelte({Option1[0], Option1[1]}, this))->fuoco_all_apertura();
}

void frmUnitsData::Option1_Click(int indice) {
    // Indices other than 0 and 1 are ignored.
    if (indice == 0 || indice == 1) Option1[indice]->setChecked(true);
}

void frmUnitsData::Command1_Click() {
    // 1 when imperial is checked, 0 otherwise.
    const std::int16_t sistema = Option1[1]->isChecked() ? 1 : 0;
    if (s_.primo_avvio) {
        s_.sistema_unita = sistema;
        s_.unita_scelte = preimpostate(sistema);
        // On the first start both graph options follow the system: true for metric (0), false for
        // imperial (1).
        s_.opzioni_grafico.bilog = sistema == 0;
        s_.opzioni_grafico.totale = sistema == 0;
        accept();
        // The first start returns here, so it neither saves the defaults nor notifies listeners.
        return;
    }
    // With the box unchecked, the stored system and unit choices are left as they are.
    if (chk_all->isChecked()) {
        // Every unit box returns to the preset of the system, also when the
        // system did not change.
        s_.sistema_unita = sistema;
        s_.unita_scelte = preimpostate(sistema);
    }
    // Derived from the stored system after any change above, so it always agrees with
    // sistema_unita.
    s_.unita_imperiali = s_.sistema_unita == 1;
    salva_default_segnalando(s_);
    // Listeners learn whether every unit was reset to its preset.
    emit Notifiche::istanza().unita_cambiate(chk_all->isChecked());
    accept();
}

}  // namespace soffil
