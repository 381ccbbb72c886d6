// An offer request as the offer-request window would hand it over, in English.
#pragma once

#include <QString>

#include "DatiOrdine.h"
#include "Stampa_ordine.h"
#include "Testi.h"

namespace fixture {

// ns standard and nx special products; each special row has a note of
// lunghezza_nota characters (words of five letters), none when 0.
inline soffil::DatiOrdine ordine(int ns, int nx, int lunghezza_nota = 0) {
    soffil::DatiOrdine d;
    d.titolo = QStringLiteral("Offer Request");
    d.etichetta_destinatario = QStringLiteral("Receiver");
    d.destinatario =
        QStringLiteral("Orvesta Morsland S.p.A.\r\nVia delle Pale 1\r\n00000 Orvesano (XX) - Italy\r\ninfo@orvesta-morsland.example");
    d.etichetta_mittente = QStringLiteral("Sender");
    d.mittente = QStringLiteral(
        "ACME Air Ltd\r\nUnited Kingdom - M1 2AB Manchester (GM) \r\n12 Mill Street\r\nTel. 0161 555 0101 - Fax 0161 "
        "555 0102\r\nE-mail: buyer@acme-air.example\r\n");
    d.etichetta_compilatore = QStringLiteral("User Name");
    d.compilatore = QStringLiteral("J. Smith");
    d.etichetta_data = QStringLiteral("Date");
    d.data = QStringLiteral("14/12/2026");
    d.titolo_prodotti = QStringLiteral("Requested Products");
    // Titles as the grids hold them: each but the last with a trailing blank.
    d.standard.titolo = QStringLiteral("Standard Products");
    d.standard.intestazioni = {"Code ", "Description ", "Quantity ", "Date"};
    for (int i = 1; i <= ns; ++i)
        d.standard.righe.append({QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0')),
                                 QStringLiteral("CBX %1 centrifugal fan").arg(i), QString::number(i % 5 + 1),
                                 QString()});
    d.speciali.titolo = QStringLiteral("Special Products");
    d.speciali.intestazioni = {"Code ", "Description ", "Actual Quantity ", "Annual Quantity ", "Date"};
    for (int i = 1; i <= nx; ++i) {
        d.speciali.righe.append({QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0')),
                                 QStringLiteral("HTX %1 hot-gas fan").arg(i), QStringLiteral("1"),
                                 QStringLiteral("12"), QStringLiteral("03/2027")});
        QString nota;
        while (nota.size() < lunghezza_nota) nota += QStringLiteral("n%1 ").arg(i % 1000, 3, 10, QLatin1Char('0'));
        d.note.append(nota.left(lunghezza_nota));
    }
    d.titolo_prescrizioni = QStringLiteral("Prescription");
    d.prescrizioni = {{{QStringLiteral("Accompanying Documents"), false},
                       {QStringLiteral("Product with S/N"), true},
                       {QStringLiteral("Customised Packaging"), false},
                       {QStringLiteral("Tests"), true}}};
    d.titolo_allegati = QStringLiteral("Annexes");
    d.allegati = {{{QStringLiteral("Yes"), false}, {QStringLiteral("No"), true}}};
    d.firma = QStringLiteral("Signature");
    d.titolo_note = QStringLiteral("Notes");
    d.continua = QStringLiteral("continue next page");
    return d;
}

// The captions, titles and the page's own texts of the language of t, as the
// window's grids and labels hold them.
inline void in_lingua(soffil::DatiOrdine& d, const soffil::Testi& t) {
    const soffil::TabellaTesti& o = t.testi_ordine;
    d.titolo = o[-1];
    d.etichetta_destinatario = o[1];
    d.etichetta_mittente = o[2];
    d.etichetta_compilatore = t.testi_utente[1];
    d.etichetta_data = o[-2];
    d.titolo_prodotti = o[3];
    d.standard.titolo = o[4];
    d.speciali.titolo = o[5];
    d.standard.intestazioni = {o[20] + ' ', o[21] + ' ', o[19] + ' ', o[24]};
    d.speciali.intestazioni = {o[20] + ' ', o[21] + ' ', o[22] + ' ', o[23] + ' ', o[24]};
    d.titolo_prescrizioni = o[6];
    for (int i = 0; i < 4; ++i) d.prescrizioni[static_cast<std::size_t>(i)].didascalia = o[7 + i];
    d.titolo_allegati = o[11];
    d.allegati[0].didascalia = o[12];
    d.allegati[1].didascalia = o[13];
    soffil::testi_pagina_ordine(d, t);
}

}  // namespace fixture
