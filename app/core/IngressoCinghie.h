// The belt-drive input of the data sheet: what its lists offer, how its three
// whole-number boxes and the custom motor boxes read, and how a design's
// inputs are laid into vettore_cinghie for the standard and the custom motor.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "Struttura_Archivio.h"

namespace soffil {

struct Stato;

// The items of the belt-section, motor-poles and motor-frequency lists, and
// the item each shows first (SPA, 4 poles, 50 Hz).
const QStringList& voci_tipo_cinghia();
const QStringList& voci_poli_motore();
const QStringList& voci_frequenza_motore();
constexpr int kVoceTipoCinghia = 1;
constexpr int kVocePoliMotore = 2;
constexpr int kVoceFrequenzaMotore = 0;

// The three whole-number boxes Trasm_in(0..2): fan bearing life (h), allowed
// fan-speed change (rpm), centre distance (mm, or in with imperial units),
// their start texts and how many digits each takes.
enum CasellaCinghie { kDurataCuscinetto = 0, kVariazioneGiri = 1, kInterasse = 2 };
constexpr int kCifreCinghie = 6;
inline const char* const kTestiInizialiCinghie[3] = {"40000", "50", "0"};

// What the belt-drive frame shows when a design starts.
struct IngressoCinghie {
    QString tipo_cinghia = QStringLiteral("SPA");  // Tipo_cingh
    QString poli = QStringLiteral("4");             // Poli_mot
    QString frequenza = QStringLiteral("50");       // Freq_mot
    QString trasm_in[3] = {kTestiInizialiCinghie[0], kTestiInizialiCinghie[1], kTestiInizialiCinghie[2]};
};

// A whole-number box's value. An empty text or one that is not a plain
// whole number (a pasted "12a", "-5", "1e3") counts as 0, which the library
// reads as its default; more digits than the box takes are cut to its
// largest value, so the library's integer slots never overflow (an imperial
// centre distance stays within them once turned into millimetres too).
double valore_intero_cinghie(const QString& testo);

// A decimal box's value with the locale's separator: digits with at most one
// separator and at least one digit; nothing for any other text.
std::optional<double> valore_decimale(const QString& testo, std::int16_t separatore_decimale);

// Slots 1 to 7 from the frame and the data sheet's record: centre distance,
// fan bearing life, fan speed and power, slot 5 = 0, frequency, poles.
void scrivi_cinghie_ventola(Stato& s, const IngressoCinghie& ingresso, const FanRecord& record_scheda);
// The rest of a design with the motor that the custom dialog left in slots 8,
// 9 and 12 to 16: slots 10, 11, 17 to 19 = 0, slot 0 = 2, slot 20 the allowed
// speed change, slots 21 to 23 = 0 (no pulleys to check).
void scrivi_cinghie_custom(Stato& s, const IngressoCinghie& ingresso);
// A design with the motor that the drive search chooses: slots 1 to 7 as
// above, 8 to 19 = 0 (the custom motor is forgotten), 0 = 2, 20, 21 to 23 = 0.
void scrivi_cinghie_standard(Stato& s, const IngressoCinghie& ingresso, const FanRecord& record_scheda);
// The data sheet's Exit: the custom motor data (slots 8 to 16) are forgotten.
void dimentica_motore_custom(Stato& s);

}  // namespace soffil
