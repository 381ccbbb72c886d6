// Which certification seal and statement a fan shows, by its certification
// code: 1 air performance; 2, 3 sound and air; 4, 5 sound, air and FEG (even
// codes signed by the Sdn. Bhd. company, odd ones by the S.p.A.). Below 1 a
// fan is not certified. The data sheet and its statement window read a code
// of 6 or more as code 1 (the air-performance seal and statements); the
// catalogue chart and the printed statements know only the codes 1 to 5.
#pragma once

#include <QString>
#include <cstdint>

namespace soffil {

struct Stato;

// The seal (0..3, -1 none) and the text-table index of the statement (-1 none).
struct Certificazione {
    int sigillo = -1;
    int testo = -1;
    bool certificata() const { return sigillo >= 0; }
};

// The data sheet: the small seal and the short statement (testi_scheda).
Certificazione certificazione_scheda(std::int16_t codice, bool canalizzata);
// The statement window: the large seal and the full statement (testi_scheda).
Certificazione certificazione_info(std::int16_t codice, bool canalizzata);
// The catalogue chart: its seal and statement (testi_grafico) by the fan's
// code compared as a number (4.5 is no code).
Certificazione certificazione_grafico(double codice);
// The certification window: the seal of a series code; a negative code
// stands for its absolute value.
int sigillo_serie(std::int16_t codice);

// The certification text of range g in the current language, from
// <range>_C_<LNG>.txt in the archive folder (the English file for the custom
// language when its own is missing): each line trimmed and ended by CR LF.
// "File txt not found." when there is no such file or it cannot be read; a
// range name that is no plain file name finds no file.
QString testo_certificazione(const Stato& s, int g);
inline const char* const kFileCertificazioneMancante = "File txt not found.";

}  // namespace soffil
