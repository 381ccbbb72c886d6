/*
 * The custom motor dialog. The constructor lays out six numeric boxes, each loaded from its
 * vettore_cinghie slot, with name and unit labels, a seventh label beside the bearing combo, and
 * OK and Cancel. OK runs salva, which writes every valid box and the exponent into Stato, and then
 * either focuses the first invalid box or accepts. Cancel, Escape and the close box all go through
 * reject, which clears dati_custom_ok.
 */
#include "frmCustom.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "Accessibile.h"
#include "CasellaNumerica.h"
#include "Caratteri.h"
#include "IngressoCinghie.h"
#include "Numeri.h"
#include "TestoAdattato.h"

namespace soffil {
namespace {

// Positions in twips, as the dialog's layout gives them; 15 twips a pixel.
QRect tw(int x, int y, int w, int h) { return QRect(x / 15, y / 15, w / 15, h / 15); }

}  // namespace

QString testo_casella_custom(double valore, std::int16_t separatore_decimale) {
    QString testo = testo_numero(valore, separatore_decimale);
    // Starts from the full text and retries with 7, 6 and fewer decimals until the text fits
    // kCifreCustom characters or 0 decimals is reached; a value that fits is never rounded.
    for (int decimali = 7; testo.size() > kCifreCustom && decimali >= 0; --decimali)
        testo = testo_numero(arrotonda(valore, decimali), separatore_decimale);
    return testo;
}

frmCustom::frmCustom(Stato& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("frmCustom"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const auto& t = s_.testi.testi_custom;
    setWindowTitle(t[-1]);
    setFont(carattere_scheda());
    // Height covers the frame, the button row and a margin, in twips divided by 15.
    setFixedSize(4635 / 15, (2280 + 372 + 120) / 15);

    Frame1 = new QGroupBox(t[-2], this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(tw(120, 60, 4332, 2112));

    const bool imperiali = s_.unita_imperiali;
    const QString unita[6] = {s_.nome_rpm, s_.nome_kw, imperiali ? QStringLiteral("in") : s_.nome_mm,
                              QStringLiteral(" - "), imperiali ? QStringLiteral("lb") : s_.nome_newton, s_.nome_ore};
    for (int k = 0; k < 7; ++k) {
        const int y = 300 + 240 * k;
        Label1[k] = new QLabel(t[k], Frame1);
        Label1[k]->setObjectName(QStringLiteral("Label1_%1").arg(k));
        Label1[k]->setGeometry(tw(120, y, 2412, 228));
        // The seventh label sits beside the combo, so it gets no box and no unit.
        if (k == 6) break;
        const QLabel* nome_casella = Label1[k];
        // The box receives a callback that reads its label's current text rather than a copy.
        MaskEdBox1[k] = CasellaNumerica::decimale(kCifreCustom, s_.separatore_decimale, s_.testi,
                                                  [nome_casella] { return nome_casella->text(); }, Frame1);
        MaskEdBox1[k]->setObjectName(QStringLiteral("MaskEdBox1_%1").arg(k));
        nomina(MaskEdBox1[k], t[k]);
        MaskEdBox1[k]->setGeometry(tw(2640, y - 15, 900, 240));
        MaskEdBox1[k]->setAlignment(Qt::AlignRight);
        MaskEdBox1[k]->setText(testo_casella_custom(s_.vettore_cinghie[static_cast<std::size_t>(kSlotCustom[k])],
                                                    s_.separatore_decimale));
        Label2[k] = new QLabel(unita[k], Frame1);
        Label2[k]->setObjectName(QStringLiteral("Label2_%1").arg(k));
        Label2[k]->setGeometry(tw(3600, y, 492, 228));
    }
    // Long names take a smaller font, two lines or a wider column rather than run under their boxes.
    std::vector<std::pair<QLabel*, QString>> nomi;
    // Collected here and fitted only at the end, once every widget exists.
    for (int k = 0; k < 7; ++k) nomi.emplace_back(Label1[k], t[k]);
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(tw(2640, 300 + 240 * 6 - 30, 1212, 300));
    Combo1->addItems({t[7], t[8]});
    const double esponente = s_.vettore_cinghie[kSlotEsponente];
    // A stored exponent of 0 or the ball exponent selects item 0; any other value, such as 3.333,
    // selects item 1.
    Combo1->setCurrentIndex(esponente != 0 && esponente != kEsponenteSfere ? 1 : 0);
    connect(Combo1, &QComboBox::currentIndexChanged, this, &frmCustom::Combo1_Click);
    // The index was set before the connection, so this call brings esponente_scelto in line with
    // the shown item.
    Combo1_Click();

    Command2 = new QPushButton(t[10], this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(tw(2280, 2220, 972, 372));
    Command2->setAutoDefault(false);
    connect(Command2, &QPushButton::clicked, this, &frmCustom::Command2_Click);
    Command1 = new QPushButton(t[9], this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(tw(3480, 2220, 972, 372));
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &frmCustom::Command1_Click);
    testi_adattati(nomi, font().pointSizeF());
    MaskEdBox1[0]->setFocus();
}

void frmCustom::Combo1_Click() {
    esponente_scelto = Combo1->currentIndex() == 0 ? kEsponenteSfere : kEsponenteRulli;
}

void frmCustom::salva() {
    for (std::size_t k = 0; k < MaskEdBox1.size(); ++k) {
        const std::optional<double> valore = valore_decimale(MaskEdBox1[k]->text(), s_.separatore_decimale);
        // An empty, unreadable, zero or negative entry marks the box and leaves its slot
        // unchanged.
        if (valore && *valore > 0) {
            s_.vettore_cinghie[static_cast<std::size_t>(kSlotCustom[k])] = *valore;
            dato_non_valido[k] = 0;
        } else {
            dato_non_valido[k] = -1;
        }
    }
    // The exponent is stored whatever the boxes hold.
    s_.vettore_cinghie[kSlotEsponente] = esponente_scelto;
}

void frmCustom::Command1_Click() {
    salva();
    // Valid boxes are already stored; the first marked box in order takes focus with its text
    // selected, and the dialog stays open.
    for (std::size_t k = 0; k < dato_non_valido.size(); ++k) {
        if (dato_non_valido[k] == -1) {
            MaskEdBox1[k]->setFocus(Qt::OtherFocusReason);
            MaskEdBox1[k]->selectAll();
            return;
        }
    }
    accept();
}

void frmCustom::Command2_Click() { reject(); }

void frmCustom::reject() {
    // Cleared before closing, so any path that ends in reject reports no usable custom data.
    s_.dati_custom_ok = false;
    QDialog::reject();
}

}  // namespace soffil
