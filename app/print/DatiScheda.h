// What the fan data sheet shows, as one plain record: the copy keys and the
// printed data sheet read this, never the window's controls, so they work the
// same whether the window or its noise detail is open, hidden or closed.
// Arrays are indexed like the controls they fill (etichette_valore[18] is
// the total efficiency of Label2(18)).
#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

#include "Struttura_Archivio.h"

namespace soffil {

// One sound row of the data sheet and of the noise detail: 1 inlet in duct,
// 2 inlet external, 3 outlet in duct, 4 outlet external.
struct RigaRumore {
    QString nome;             // row name with its suffix; empty for a row without data
    QString suggerimento;     // its tool tip
    QString lineare, pesato;  // linear and A-weighted totals as shown
    QString unita_lineare, unita_pesato;
    std::array<QString, 10> valori;          // noise detail: bands 63 Hz..8 kHz, linear, A-weighted
    std::array<QString, 3> unita_dettaglio;  // noise detail: band, linear, A-weighted units
    std::array<float, 10> spettro{};         // the spectrum of the last sound call, dB
};

struct DatiScheda {
    QString titolo;  // the window's caption
    QString nome;    // Label2(0): the fan's 18-character name

    // Working point (Frame3) and limits (Frame4): captions of Label1(i),
    // Label2(i) and Label3(i) as shown.
    QString titolo_punto_lavoro;  // Frame3
    QString titolo_limiti;        // Frame4
    std::array<QString, 21> etichette_nome;
    std::array<QString, 25> etichette_valore;
    std::array<QString, 23> etichette_unita;
    std::array<bool, 4> limite_superato{};  // Label2(11..14) in bold red
    QString fuori_limiti;                   // Label2(10): empty within the limits

    bool feg_visibile = false;  // Label4(0..1)
    QString feg_nome, feg_valore;

    // Sound (Frame2) and its noise detail window.
    QString titolo_rumore;               // Frame2
    std::int16_t metodo_rumore = 1;      // 1 no noise archive, 2 BS 848, 3 AMCA 301
    std::int16_t decimali_rumore = 1;    // noise_dec
    std::int16_t installazione = 2;      // Flag_inst: 2 ducted, 0 free outlet
    std::array<RigaRumore, 4> rumore;    // rows 1..4 at 0..3
    QString titolo_dettaglio;            // caption of the noise detail window
    QString titolo_tabella_dettaglio;    // its frame
    QString testo_frequenza;             // Label19
    QString testo_totale, testo_pesato;  // Label9(8), Label9(9)

    // Certification: the statement under the chart and the seal shown (-1 none).
    std::int16_t codice_certificazione = 0;
    QString dichiarazione;
    std::int16_t sigillo = -1;

    // The chart: its mode, the duty point charted and the picture drawn.
    bool bilog = true;
    bool totale = true;
    FanRecord record;
    QImage grafico;
};

}  // namespace soffil
