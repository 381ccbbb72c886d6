/*
 * Supplies the fixed items of the belt-drive lists, turns the texts of the whole-number boxes into
 * values, and lays a design's inputs into the slots of s.vettore_cinghie. scrivi_cinghie_standard
 * calls scrivi_cinghie_ventola for slots 1 to 7 and then clears the motor slots.
 * scrivi_cinghie_custom leaves slots 1 to 9 and 12 to 16 as they are, so the fan slots and the
 * custom motor must already be there.
 */
#include "IngressoCinghie.h"

#include <cmath>

#include "Global.h"
#include "Numeri.h"

namespace soffil {

const QStringList& voci_tipo_cinghia() {
    static const QStringList voci = {QStringLiteral("SPZ"), QStringLiteral("SPA"), QStringLiteral("SPB"),
                                     QStringLiteral("SPC")};
    return voci;
}

const QStringList& voci_poli_motore() {
    static const QStringList voci = {QStringLiteral("8"), QStringLiteral("6"), QStringLiteral("4"), QStringLiteral("2")};
    return voci;
}

const QStringList& voci_frequenza_motore() {
    static const QStringList voci = {QStringLiteral("50"), QStringLiteral("60")};
    return voci;
}

// Leading zeros go before the digits are counted, so "000123456" gives 123456, while "0001234567"
// keeps 7 digits and gives 10^6 - 1 = 999999.
double valore_intero_cinghie(const QString& testo) {
    const QString t = testo.trimmed();
    if (t.isEmpty()) return 0;
    // Only ASCII digits pass, so a sign, a separator, an exponent or a digit of another script
    // makes the whole text 0.
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    qsizetype inizio = 0;
    while (inizio < t.size() - 1 && t[inizio] == QLatin1Char('0')) ++inizio;
    const QString cifre = t.mid(inizio);
    if (cifre.size() > kCifreCinghie) return std::pow(10.0, kCifreCinghie) - 1;
    return cifre.toDouble();
}

// The same reader as leggi_quantita, with its last argument false instead of true.
std::optional<double> valore_decimale(const QString& testo, std::int16_t separatore_decimale) {
    return leggi_decimale(testo, separatore_decimale, false);
}

// Writes slots 1 to 7 only; slot 0 and the motor slots are left to the callers.
void scrivi_cinghie_ventola(Stato& s, const IngressoCinghie& ingresso, const FanRecord& record_scheda) {
    auto& v = s.vettore_cinghie;
    v[1] = valore_intero_cinghie(ingresso.trasm_in[kInterasse]);
    v[2] = valore_intero_cinghie(ingresso.trasm_in[kDurataCuscinetto]);
    v[3] = record_scheda.giri;
    v[4] = record_scheda.potenza;
    v[5] = 0;
    // The lists offer whole numbers only; anything else is no choice.
    v[6] = valore_intero_cinghie(ingresso.frequenza);
    v[7] = valore_intero_cinghie(ingresso.poli);
}

void scrivi_cinghie_custom(Stato& s, const IngressoCinghie& ingresso) {
    auto& v = s.vettore_cinghie;
    for (const int k : {10, 11, 17, 18, 19}) v[static_cast<std::size_t>(k)] = 0;
    v[0] = 2;  // the design switch this program always passes
    v[20] = valore_intero_cinghie(ingresso.trasm_in[kVariazioneGiri]);
    for (std::size_t k = 21; k <= 23; ++k) v[k] = 0;
}

void scrivi_cinghie_standard(Stato& s, const IngressoCinghie& ingresso, const FanRecord& record_scheda) {
    auto& v = s.vettore_cinghie;
    // Runs first because it writes only slots 1 to 7, which the clearing of 8 to 19 that follows
    // does not reach.
    scrivi_cinghie_ventola(s, ingresso, record_scheda);
    for (std::size_t k = 8; k <= 19; ++k) v[k] = 0;
    v[0] = 2;
    v[20] = valore_intero_cinghie(ingresso.trasm_in[kVariazioneGiri]);
    for (std::size_t k = 21; k <= 23; ++k) v[k] = 0;
}

// Slots 17 to 19 and the rest keep their values; only the standard design clears them.
void dimentica_motore_custom(Stato& s) {
    for (std::size_t k = 8; k <= 16; ++k) s.vettore_cinghie[k] = 0;
}

}  // namespace soffil
