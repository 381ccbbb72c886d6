// Selection runs and the recalculation of one fan: the program's calls of the
// library's selection exports, their failures as messages, their rows in
// risultati, and the rows of the selection window's result grid.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "Struttura_Archivio.h"
#include "orvesta.h"

namespace soffil {

struct Stato;

// A name for the library: the text in single-byte form, one NUL, blanks up to
// n; a text of n or more characters is cut to n and has no NUL.
QByteArray buffer_nome(const QString& testo, qsizetype n = ORV_NAME_LEN);

// One selection call for a series at the duty point of vettore_input; its
// fans are appended to risultati.
void seleziona_ventole(Stato& s, const QString& serie);

// The selection run over several series: the library is called for them in
// parallel (a pool of threads, one call per series) and the answers are then
// taken in the order of serie, so risultati and the messages are exactly
// those of seleziona_ventole called for each series in turn.
void seleziona_serie(Stato& s, const std::vector<QString>& serie);

// What one selection call answered: its failure code shown as a message, or
// its rows (up to the first whose name begins with NUL, at most n) appended
// to risultati, 301 entries at most. The cut is reported once per run; a run
// starts when ultimo_risultato is -1.
void accoda_risultati(Stato& s, const QString& serie, double codice, const FanRecordLibreria* righe, int n);

// A failure code of the library (101 .. 105) shown as its message for the
// series; false for any other code, whose rows are then read.
bool segnala_codice(const Stato& s, const QString& serie, double codice);

// A whole selection run at the duty point of vettore_input: every series in
// turn (their failures as messages, in this order), then risultati holds the
// fans found by total efficiency, highest first. When more than N_RISULTATI
// fans were found, the best of them stay and the cut is reported once.
void esegui_selezione(Stato& s, const QStringList& serie);

// What the library answered for one series: its code and its rows (the list
// ends at the first row whose name begins with NUL).
struct RispostaSerie {
    double codice = 0;
    std::vector<FanRecordLibreria> righe;
};
// The second half of a run: the answers of the series, in the order of the
// names, become risultati as esegui_selezione says.
void raccogli_risultati(Stato& s, const QStringList& serie, const std::vector<RispostaSerie>& risposte);

// risultati 0 .. ultimo_risultato by total efficiency, highest first; equal
// efficiencies keep the order in which the exchange sort meets them.
void ordina_risultati(Stato& s);

// One row of the result grid.
struct RigaRisultato {
    int indice = 0;                // the entry of risultati (the row's data)
    std::array<QString, 9> celle;  // name, efficiencies, power, speed, velocity, sound, SFP, limit mark
    bool fuori_limiti = false;     // cell 8 holds a limit mark: bold, red, left-aligned
};
// The rows of risultati 0 .. ultimo_risultato, in the units in force. A
// quotient by zero leaves its cell empty.
std::vector<RigaRisultato> righe_risultati(const Stato& s);

// Recalculates the fan at the duty point of input and rewrites record; on a
// failure the record becomes a copy of risultati(risultato_corrente).
void calcola_ventola(Stato& s, const QString& nome, const std::array<double, ORV_INPUT_VECTOR>& input,
                     FanRecord& record);

// The record rebuilt from vettore_output and the selection result
// risultati(risultato_corrente), once the recalculation answered 0.
void ricostruisci_record(const Stato& s, const QString& nome, FanRecord& record);

}  // namespace soffil
