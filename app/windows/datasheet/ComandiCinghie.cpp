/*
 * Runs the data sheet's belt-drive commands and prepares the belt frame's lists and number boxes.
 * Standard and Custom both go through crea_trasmissione, which runs calcola_cinghie on the input
 * already written by a scrivi_cinghie_* call and makes the results window only when the design
 * succeeds. Custom first shows the motor dialog modally, with s.dati_custom_ok set beforehand. The
 * flag is cleared unless the dialog is accepted, and cleared again when the command ends. Each
 * shown window is owned by a unique_ptr and destroyed when its command returns.
 */
#include "ComandiCinghie.h"

#include <QComboBox>

#include "CalcoliScheda.h"
#include "CasellaNumerica.h"
#include "Finestre.h"
#include "Servizi.h"
#include "frmCustom.h"
#include "frmTrasmiss.h"

namespace soffil {

void prepara_liste_cinghie(QComboBox* Tipo_cingh, QComboBox* Poli_mot, QComboBox* Freq_mot) {
    // Clearing first keeps a repeated call from doubling the items; a list that cannot be edited
    // accepts only its own items.
    const auto lista = [](QComboBox* c, const QStringList& voci, int scelta) {
        c->clear();
        c->addItems(voci);
        c->setEditable(false);
        c->setCurrentIndex(scelta);
    };
    lista(Tipo_cingh, voci_tipo_cinghia(), kVoceTipoCinghia);
    lista(Poli_mot, voci_poli_motore(), kVocePoliMotore);
    lista(Freq_mot, voci_frequenza_motore(), kVoceFrequenzaMotore);
}

CasellaNumerica* crea_casella_cinghie(int indice, const Testi& testi, std::function<QString()> nome,
                                      QWidget* genitore) {
    auto* casella = CasellaNumerica::intera(kCifreCinghie, testi, std::move(nome), genitore);
    casella->setObjectName(QStringLiteral("Trasm_in_%1").arg(indice));
    casella->setAlignment(Qt::AlignRight);
    // Only indices 0 to 2 have a start text; a box with any other index starts empty.
    if (indice >= 0 && indice < 3) casella->setText(QLatin1String(kTestiInizialiCinghie[indice]));
    return casella;
}

namespace {

std::unique_ptr<frmTrasmiss> crea_trasmissione(Stato& s, const QString& tipo_cinghia, const FanRecord& record_scheda,
                                               const QString& titolo_scheda, QWidget* genitore) {
    // A failed design makes no window, and the null result tells each caller to show nothing and
    // return false.
    if (!calcola_cinghie(s, tipo_cinghia, record_scheda)) return nullptr;
    auto finestra = std::make_unique<frmTrasmiss>(s, tipo_cinghia, titolo_scheda, genitore);
    finestra->riempi_griglia();
    // The grid is filled before LOAD_VALUE(1) runs, so the window is complete before any caller
    // receives it.
    finestra->LOAD_VALUE(1);
    return finestra;
}

}  // namespace

bool progetta_cinghie(Stato& s, const QString& tipo_cinghia, const FanRecord& record_scheda,
                      const QString& titolo_scheda, QWidget* genitore) {
    const std::unique_ptr<frmTrasmiss> finestra =
        crea_trasmissione(s, tipo_cinghia, record_scheda, titolo_scheda, genitore);
    if (!finestra) return false;
    // The unique_ptr destroys the window when this returns, so it lives only while mostra_form
    // shows it.
    mostra_form(finestra.get(), 1);
    return true;
}

std::unique_ptr<frmTrasmiss> trasmissione_standard(Stato& s, const IngressoCinghie& ingresso,
                                                   const FanRecord& record_scheda, const QString& titolo_scheda,
                                                   QWidget* genitore) {
    // The standard input must be written before crea_trasmissione runs the design that reads it.
    scrivi_cinghie_standard(s, ingresso, record_scheda);
    return crea_trasmissione(s, ingresso.tipo_cinghia, record_scheda, titolo_scheda, genitore);
}

bool Standard_Click(Stato& s, const IngressoCinghie& ingresso, const FanRecord& record_scheda,
                    const QString& titolo_scheda, QWidget* genitore) {
    const std::unique_ptr<frmTrasmiss> finestra =
        trasmissione_standard(s, ingresso, record_scheda, titolo_scheda, genitore);
    if (!finestra) return false;
    mostra_form(finestra.get(), 1);
    return true;
}

std::unique_ptr<frmCustom> motore_custom(Stato& s, const IngressoCinghie& ingresso, const FanRecord& record_scheda,
                                         QWidget* genitore) {
    // The flag is true while the dialog runs; Custom_Click clears it unless the dialog is
    // accepted.
    s.dati_custom_ok = true;
    scrivi_cinghie_ventola(s, ingresso, record_scheda);
    return std::make_unique<frmCustom>(s, genitore);
}

bool Custom_Click(Stato& s, const IngressoCinghie& ingresso, const FanRecord& record_scheda,
                  const QString& titolo_scheda, QWidget* genitore) {
    {
        // The inner block destroys the dialog before the design window opens.
        const std::unique_ptr<frmCustom> dialogo = motore_custom(s, ingresso, record_scheda, genitore);
        centra_form(dialogo.get());
        // However the dialog ended, only its OK confirmed the motor.
        if (servizi().eseguiModale(dialogo.get()) != QDialog::Accepted) s.dati_custom_ok = false;
    }
    // The custom input is written even after a cancel, but no design follows then.
    scrivi_cinghie_custom(s, ingresso);
    bool mostrato = false;
    if (s.dati_custom_ok) mostrato = progetta_cinghie(s, ingresso.tipo_cinghia, record_scheda, titolo_scheda, genitore);
    // Reset after every run, so the next command starts with the flag false.
    s.dati_custom_ok = false;
    return mostrato;
}

}  // namespace soffil
