// Belt-drive design for one fan: every drive found, up to 30.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "Get_ini.h"
#include "S_cingh.h"

namespace orvesta::cinghie {

namespace {

// A whole number written in a belt text, blanks ignored; empty counts as 0.
std::optional<int> numeroIntero(std::string_view testo) {
    int valore = 0;
    int cifre = 0;
    for (const char c : testo) {
        if (c == ' ') continue;
        if (c < '0' || c > '9' || ++cifre > 5) return std::nullopt;
        valore = valore * 10 + (c - '0');
    }
    if (valore > 32767) return std::nullopt;
    return valore;
}

// Every slot the design reads must be a number its conversion can hold:
// NaN, infinities and values beyond a 4-byte integer (or real) are refused
// before any conversion.
bool slotValidi(const double* v) {
    constexpr int kInteri[] = {1, 2, 7, 12, 15, 21, 22, 23};
    constexpr int kReali[] = {3, 4, 6, 8, 9, 13, 14, 16, 20};
    // Slot 0 is rounded, the integer slots truncated toward zero.
    if (!(v[0] > -2147483648.5 && v[0] < 2147483647.5)) return false;
    for (const int k : kInteri)
        if (!(v[k] > -2147483649.0 && v[k] < 2147483648.0)) return false;
    for (const int k : kReali)
        if (!(std::fabs(v[k]) <= static_cast<double>(FLT_MAX))) return false;
    return true;
}

int codiceDaStato(int stato) {
    if (stato > 0) return 0;
    if (stato == 0) return 206;
    if (stato >= -7) return 209 - stato;  // -1 .. -7 -> 210 .. 216
    if (stato == -10) return 217;
    if (stato <= -100 && stato >= -600 && stato % 100 == 0) return 217 - stato / 100;  // -> 218 .. 223
    return 201;
}

}  // namespace

std::optional<TipoCinghia> leggiTipoCinghia(const char* tipo_cinghia) {
    const std::string t = UCASE(fixed(ltrim(std::string_view(tipo_cinghia, ORV_BELT_TYPE_LEN)), ORV_BELT_TYPE_LEN))
                              .substr(0, ORV_BELT_TYPE_LEN);
    const std::size_t nul = t.find('\0');
    if (nul == std::string::npos || nul < 3) return std::nullopt;
    const std::string_view testo = std::string_view(t).substr(0, nul);
    TipoCinghia tipo;
    const std::size_t blank = testo.find(' ');
    if (blank == std::string_view::npos) {
        tipo.sezione = std::string(testo.substr(0, kLunghezzaNome));
        return tipo;
    }
    tipo.sezione = std::string(testo.substr(0, std::min(blank, kLunghezzaNome)));
    const std::string_view conteggi = testo.substr(blank + 1);
    const std::size_t virgola = conteggi.find(',');
    const auto z1 = numeroIntero(conteggi.substr(0, virgola));
    const auto z2 = virgola == std::string_view::npos ? z1 : numeroIntero(conteggi.substr(virgola + 1));
    if (!z1 || !z2) return std::nullopt;
    tipo.z1 = *z1;
    tipo.z2 = *z2 == 0 ? *z1 : *z2;
    return tipo;
}

int calcolaCinghie(const double* v, const char* nome_ventola, const char* tipo_cinghia, Soluzioni soluzioni) {
    const auto tipo = leggiTipoCinghia(tipo_cinghia);
    if (!tipo || !slotValidi(v)) return 201;

    FoundFan fan;
    switch (findFanStandard(nome_ventola, fan)) {
        case Lookup::FileMissing:
        case Lookup::PastEnd:
            return 202;
        case Lookup::NotFound:
            return 203;
        case Lookup::Found:
            break;
    }
    DatiTrasmissione d;
    d.carico_base_ventola = fan.record.parametri_archivio[30];
    d.esponente_ventola = fan.record.parametri_archivio[29];
    d.albero_ventola = troncaInt(fan.record.valori_standard[10]);
    // Without bearing data no bearing life or admissible load exists: the
    // fan's record is unusable for a belt drive.
    if (!(d.carico_base_ventola > 0.0f && d.esponente_ventola > 0.0f) || !std::isfinite(d.carico_base_ventola) ||
        !std::isfinite(d.esponente_ventola))
        return 202;

    const auto intero = [&](int k) { return static_cast<std::int32_t>(v[k]); };  // truncated toward zero
    const auto reale = [&](int k) { return static_cast<float>(v[k]); };
    d.modo_calcolo = static_cast<std::int32_t>(std::lround(v[0]));
    d.interasse = intero(1);
    d.durata_cuscinetto = intero(2);
    d.giri_ventola = reale(3);
    d.potenza_ventola = reale(4);
    d.frequenza = reale(6);
    d.poli = intero(7);
    d.giri_motore = reale(8);
    d.potenza_motore = reale(9);
    d.albero_motore = intero(12);
    d.fattore_servizio = reale(13);
    d.cuscinetto_motore.carico_radiale = reale(14);
    d.cuscinetto_motore.durata = intero(15);
    d.cuscinetto_motore.esponente = reale(16);
    d.delta_giri = reale(20);
    d.puleggia_motore = intero(21);
    d.puleggia_ventola = intero(22);
    d.n_gole = intero(23);
    d.sezione = tipo->sezione;
    d.cinghie_1 = static_cast<std::int16_t>(tipo->z1);
    d.cinghie_2 = static_cast<std::int16_t>(tipo->z2);

    // A negative motor power is no motor to size for nor the absence of one:
    // refused as bad motor data instead of falling back to the motor table.
    if (d.potenza_motore < 0.0f) return 205;
    if (d.potenza_motore > 0.0f && d.giri_motore > 0.0f) {
        // A given motor is always sized, with a wider speed tolerance.
        d.modo_calcolo = 2;
        d.delta_giri = 100.0f;
        auto& m = d.cuscinetto_motore;
        if (!(m.esponente > 0.0f && m.carico_radiale > 0.0f && m.durata > 0)) return 205;
        m.carico_base = caricoBaseMotore(d.giri_motore, m.durata, m.esponente, m.carico_radiale);
    } else {
        if (!(d.potenza_ventola > 0.0f) || d.poli <= 0) return 204;
        if (d.modo_calcolo != 2 && d.modo_calcolo != 3) d.modo_calcolo = 1;
    }
    if (d.modo_calcolo == 3) {
        d.durata_cuscinetto = 0;
        d.delta_giri = 0.0f;
        d.cinghie_1 = 0;
        d.cinghie_2 = 0;
    } else {
        d.puleggia_motore = 0;
        d.puleggia_ventola = 0;
        d.n_gole = 0;
    }
    return codiceDaStato(TRASMISSIONE(d, soluzioni));
}

}  // namespace orvesta::cinghie

extern "C" ORVESTA_API void GET_CALCULATION_MULTI_BELT(void*, void*, const double* vettore_cinghie,
                                                       const char* nome_ventola, const char* tipo_cinghia, void*, void*,
                                                       void*, double* codice_errore,
                                                       SoluzioneCinghia* soluzioni_cinghia) {
    *codice_errore =
        orvesta::cinghie::calcolaCinghie(vettore_cinghie, nome_ventola, tipo_cinghia,
                                         orvesta::cinghie::Soluzioni(soluzioni_cinghia, ORV_MAX_BELT_SOLUTIONS));
}
