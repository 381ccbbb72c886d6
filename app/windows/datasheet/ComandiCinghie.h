// The data sheet's belt-drive commands: Standard and Custom lay the frame's
// input into vettore_cinghie, run the design of the data sheet's fan and show
// its drives in the results window; Custom first asks for the motor.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "Global.h"
#include "IngressoCinghie.h"

class QComboBox;
class QWidget;

namespace soffil {

class CasellaNumerica;
class frmCustom;
class frmTrasmiss;

// Fills the belt frame's three lists with their items and their first choice.
void prepara_liste_cinghie(QComboBox* Tipo_cingh, QComboBox* Poli_mot, QComboBox* Freq_mot);
// One of the three whole-number boxes Trasm_in(indice) with its start text;
// nome gives its caption for a refusal's message.
CasellaNumerica* crea_casella_cinghie(int indice, const Testi& testi, std::function<QString()> nome,
                                      QWidget* genitore);

// The design of record_scheda with the belt input; on success the results
// window is shown modally over genitore (its caption ends with the data
// sheet's caption titolo_scheda). True when a design was shown.
bool Standard_Click(Stato& s, const IngressoCinghie& ingresso, const FanRecord& record_scheda,
                    const QString& titolo_scheda, QWidget* genitore = nullptr);
// The same with the motor of the custom dialog; no design when it is cancelled.
bool Custom_Click(Stato& s, const IngressoCinghie& ingresso, const FanRecord& record_scheda,
                  const QString& titolo_scheda, QWidget* genitore = nullptr);

// The belt design and its results window, once vettore_cinghie is laid.
bool progetta_cinghie(Stato& s, const QString& tipo_cinghia, const FanRecord& record_scheda,
                      const QString& titolo_scheda, QWidget* genitore = nullptr);

// The windows of these commands, made as each command makes them and not yet
// shown: Standard's results window (none when the design fails) and Custom's
// motor dialog.
std::unique_ptr<frmTrasmiss> trasmissione_standard(Stato& s, const IngressoCinghie& ingresso,
                                                   const FanRecord& record_scheda, const QString& titolo_scheda,
                                                   QWidget* genitore = nullptr);
std::unique_ptr<frmCustom> motore_custom(Stato& s, const IngressoCinghie& ingresso, const FanRecord& record_scheda,
                                         QWidget* genitore = nullptr);

}  // namespace soffil
