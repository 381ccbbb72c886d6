/*
 * Shows a dialog with two pairs of radio buttons in two frames (bilog or linear, total or static)
 * and an OK button. Each click writes the choice into the shared state's opzioni_grafico and saves
 * the defaults at once. Because of that, OK only closes the dialog. The buttons that start checked
 * come from that state, and the first frame holds the focus when the dialog opens.
 */
#include "frmGraphOptions.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Avvio.h"
#include "Finestre.h"
#include "GruppoScelte.h"

namespace soffil {

frmGraphOptions::frmGraphOptions(Stato& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("frmGraphOptions"));
    setAttribute(Qt::WA_DeleteOnClose);
    const TabellaTesti& t = s_.testi.testi_menu;
    setWindowTitle(t[33]);

    Frame1 = new QGroupBox(this);
    Frame2 = new QGroupBox(this);
    auto* scala = new QVBoxLayout(Frame1);
    auto* pressione = new QVBoxLayout(Frame2);
    // Pass i builds button i of both pairs, captioned t[34 + i] and t[36 + i]; index 0 stands for
    // true in the click handlers.
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(t[34 + i], Frame1);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        scala->addWidget(Option1[i]);
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        Option2[i] = new QRadioButton(t[36 + i], Frame2);
        Option2[i]->setObjectName(QStringLiteral("Option2_%1").arg(i));
        pressione->addWidget(Option2[i]);
        connect(Option2[i], &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
    }
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &frmGraphOptions::Command1_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addWidget(Command1);
    setMinimumWidth(220);
    // OK is the only way out: no title-bar button, no closing by the window manager.
    cornice_senza_pulsanti(this, Command1);
    // Tab goes frame by frame, as they stand, then to OK.
    QWidget* const ordine[] = {Option1[0], Option1[1], Option2[0], Option2[1], Command1};
    // Starting at 1 links each widget to the one before it: five widgets give four links.
    for (std::size_t k = 1; k < std::size(ordine); ++k) setTabOrder(ordine[k - 1], ordine[k]);

    // A true flag checks button 0, a false one button 1.
    Option1[s_.opzioni_grafico.bilog ? 0 : 1]->setChecked(true);
    Option2[s_.opzioni_grafico.totale ? 0 : 1]->setChecked(true);
    // Each frame is one group of choices to the keyboard; the first holds the
    // focus, shown at once, when the dialog opens.
    (new GruppoScelte({Option1[0], Option1[1]}, this))->fuoco_all_apertura();
    new GruppoScelte({Option2[0], Option2[1]}, this);
}

void frmGraphOptions::Option1_Click(int indice) {
    Option1[indice]->setChecked(true);
    update_bilog(indice == 0);
}

void frmGraphOptions::Option2_Click(int indice) {
    Option2[indice]->setChecked(true);
    update_total(indice == 0);
}

// The choices are already stored, so nothing is saved here.
void frmGraphOptions::Command1_Click() { accept(); }

// Writing the state before saving means the saved defaults always hold the latest click.
void frmGraphOptions::update_bilog(bool flag) {
    s_.opzioni_grafico.bilog = flag;
    salva_default_segnalando(s_);
}

void frmGraphOptions::update_total(bool flag) {
    s_.opzioni_grafico.totale = flag;
    salva_default_segnalando(s_);
}

}  // namespace soffil
