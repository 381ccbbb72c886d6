/*
 * Wraps the library routines for the belt drive, performance curves, sound spectra and archive
 * versions. Each routine is fetched through ORV_ROUTINE and is never called when that gives
 * nothing. Each wrapper packs the shared Stato's inputs into the library's buffers, calls the
 * routine, and writes its results back into Stato: soluzioni and scheda_corrente, punti_curva, the
 * four rumore_* spectra, flag_calcolo or buffer_dll. Status codes become message boxes through
 * messaggio_ok, and the button's answer is handed back to the caller.
 */
#include "CalcoliScheda.h"

#include <cmath>
#include <cstring>

#include "Global.h"
#include "Libreria.h"
#include "MessaggiDll.h"
#include "Numeri.h"
#include "Selezione.h"
#include "Servizi.h"
#include "Testo1252.h"

namespace soffil {
namespace {

// The button answered, as the callers read it: OK = 1.
std::int16_t messaggio_ok(const QString& testo, const QString& titolo) {
    // Any answer other than Ok, whatever the dialog returns, comes back as 2.
    const Servizi::Risposta r = servizi().messaggio(testo, titolo, Servizi::Pulsanti::Ok, Servizi::Icona::Avviso);
    return r == Servizi::Risposta::Ok ? 1 : 2;
}

// The name is cut or padded to the width of the library record's name field.
QString nome18(const FanRecord& record) { return testoFisso(record.nome, sizeof(FanRecordLibreria::nome)); }

}  // namespace

// Copies the vector and converts only entries 1, 12 and 14 to the nearest whole number; floor(x +
// 0.4999…) rounds halves down, so a quotient of 254.6 gives 255 and an exact 254.5 gives 254.
std::array<double, ORV_BELT_INPUT_VECTOR> vettore_cinghie_metrico(const Stato& s) {
    std::array<double, ORV_BELT_INPUT_VECTOR> v = s.vettore_cinghie;
    if (s.unita_imperiali) {
        const auto& f = s.fattori_imperiali;
        v[1] = std::floor(v[1] / f[7] + 0.499999999);
        v[12] = std::floor(v[12] / f[7] + 0.49999999);
        v[14] = std::floor(v[14] / f[11] + 0.49999999);
    }
    return v;
}

// A NaN also fails the test, so a NaN code counts as no error.
bool errore_cinghie(const Stato& s, double codice) {
    if (!(codice > 0)) return false;
    // A code the table does not know still gets a message that names it; one
    // too large for an integer is never converted to one.
    const bool intero = codice < 1e9;
    // Only positive codes below 1e9 reach lround, so the result always fits in an int.
    const int n = intero ? static_cast<int>(std::lround(codice)) : 0;
    QString testo = intero ? testo_errore_cinghie(s, n) : QString();
    if (testo.isEmpty())
        testo = QStringLiteral("Belt drive error %1").arg(intero ? QString::number(n) : QString::number(codice));
    // The title is entry 200 of the same belt-error table.
    messaggio_ok(testo, testo_errore_cinghie(s, 200));
    return true;
}

bool calcola_cinghie(Stato& s, const QString& tipo_cinghia, const FanRecord& record) {
    // With no routine the result is false and nothing is designed.
    auto multiBelt = ORV_ROUTINE(GET_CALCULATION_MULTI_BELT);
    return multiBelt && calcola_cinghie(s, tipo_cinghia, record, multiBelt);
}

bool calcola_cinghie(Stato& s, const QString& tipo_cinghia, const FanRecord& record,
                     decltype(&::GET_CALCULATION_MULTI_BELT) multiBelt) {
    const QByteArray nome = buffer_nome(senzaBlanchiFinali(record.nome));
    // Both names are padded to the library's fixed widths; the belt section uses
    // ORV_BELT_TYPE_LEN.
    const QByteArray cinghia = buffer_nome(senzaBlanchiFinali(tipo_cinghia), ORV_BELT_TYPE_LEN);
    const std::array<double, ORV_BELT_INPUT_VECTOR> vettore = vettore_cinghie_metrico(s);
    // The reserved arguments go in as zeros and a blank-filled text, never as uninitialised
    // memory.
    std::int32_t riservato[4] = {};
    char riservato_testo[80];
    std::memset(riservato_testo, ' ', sizeof riservato_testo);
    double codice = 0;
    SoluzioneCinghia soluzioni[ORV_MAX_BELT_SOLUTIONS];
    // Zeroing the table gives every unused solution n_cinghie 0, and righe_cinghie stops at the
    // first such row.
    std::memset(soluzioni, 0, sizeof soluzioni);
    multiBelt(&riservato[0], &riservato[1], vettore.data(), nome.constData(), cinghia.constData(), riservato_testo,
              &riservato[2], &riservato[3], &codice, soluzioni);
    if (errore_cinghie(s, codice)) return false;
    // On error the earlier solutions and scheda_corrente stay as they were.
    std::memcpy(s.soluzioni.data(), soluzioni, sizeof soluzioni);
    s.scheda_corrente = record;
    return true;
}

std::vector<RigaCinghia> righe_cinghie(const Stato& s) {
    std::vector<RigaCinghia> righe;
    const auto testo = [&](double x) { return testo_numero(x, s.separatore_decimale); };
    const double pollici = s.fattori_imperiali[7];
    // Millimetres as stored, or inches to one decimal.
    const auto lunghezza = [&](std::int32_t mm) {
        return s.unita_imperiali ? testo(arrotonda(mm * pollici, 1)) : QString::number(mm);
    };
    // The solutions are 1-based; the loop ends at the first solution without belts or after
    // ORV_MAX_BELT_SOLUTIONS.
    for (int i = 1; i <= ORV_MAX_BELT_SOLUTIONS && s.soluzioni(i).n_cinghie != 0; ++i) {
        const SoluzioneCinghia& c = s.soluzioni(i);
        righe.push_back({QString::number(c.n_cinghie), lunghezza(c.diametro_puleggia_motore),
                         lunghezza(c.diametro_puleggia_ventola), QString::number(c.giri_ventola),
                         testo(arrotonda(c.durata_cuscinetto_ventola, 0)), lunghezza(c.interasse),
                         lunghezza(c.lunghezza_cinghia),
                         s.unita_imperiali ? testo(arrotonda(double(c.velocita_cinghia) * s.fattori_imperiali[12], 0))
                                           : testo(arrotonda(c.velocita_cinghia, 1))});
    }
    return righe;
}

void carica_curve(Stato& s, std::int16_t& risposta, const FanRecord& record) {
    auto pcurves = ORV_ROUTINE(GET_PCURVES);
    if (!pcurves) {
        risposta = 1;  // nothing to show; the missing routine was reported
        return;
    }
    const FanRecordLibreria ventola = toLibrary(record);
    // Rows the library does not reach stay empty, never an earlier fan's.
    for (int i = 1; i <= ORV_CURVE_POINTS; ++i) s.punti_curva(i) = PuntoCurva{};
    pcurves(&ventola, s.punti_curva.data(), &s.flag_calcolo);
    // A flag of 301 is the only one that raises a message; every other flag answers -1.
    risposta = -1;
    if (s.flag_calcolo == 301)
        risposta = messaggio_ok(nome18(record) + QStringLiteral(" - ") + testo_errore_dll(s, 3), titolo_errore_dll(s, 3));
}

// Example: code 507 gives "<name> - <title 5> - 507", while 500 and 502 give DLL texts 3 and 4
// after the name.
QString messaggio_rumore(const Stato& s, std::int16_t codice, const FanRecord& record) {
    if (codice <= 0) return {};
    const QString nome = nome18(record) + QStringLiteral(" - ");
    if (codice == 500) return nome + testo_errore_dll(s, 3);
    if (codice == 502) return nome + testo_errore_dll(s, 4);
    return nome + titolo_errore_dll(s, 5) + QStringLiteral(" - ") + QString::number(codice);
}

void carica_rumore(Stato& s, std::int16_t& stato_rumore, std::int16_t installazione, const FanRecord& record) {
    // A failed call never leaves the previous fan's spectra to be shown as this fan's.
    s.rumore_asp_est = {};
    s.rumore_asp_can = {};
    s.rumore_mand_est = {};
    s.rumore_mand_can = {};
    auto noise = ORV_ROUTINE(GET_NOISE_DATA);
    if (!noise) {
        stato_rumore = 1;
        return;
    }
    const FanRecordLibreria ventola = toLibrary(record);
    float riservato[ORV_SPECTRUM] = {};
    noise(s.rumore_asp_est.data(), s.rumore_asp_can.data(), s.rumore_mand_est.data(), s.rumore_mand_can.data(),
          riservato, &installazione, &s.flag_calcolo, &ventola);
    // The library's code is kept unless a message is shown; then the button's answer takes its
    // place.
    stato_rumore = s.flag_calcolo;
    const QString testo = messaggio_rumore(s, s.flag_calcolo, record);
    if (!testo.isEmpty()) stato_rumore = messaggio_ok(testo, titolo_errore_dll(s, 3));
}

void versione_archivi(Stato& s) {
    // If the routine is missing, buffer_dll gets the blank-filled buffer converted as it stands.
    QByteArray buffer(ORV_TEXT_LEN, ' ');
    if (auto versione = ORV_ROUTINE(GET_ARC_VERSION)) {
        const std::int16_t lingua = s.lingua;
        versione(&lingua, buffer.data());
    }
    s.buffer_dll = da1252(buffer);
}

}  // namespace soffil
