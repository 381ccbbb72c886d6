// What the printed offer request shows, as the offer-request window holds it
// when asked: captions in the current language, the receiver and sender
// blocks, the two product tables with the notes of the special products, the
// prescriptions and the annexes choice. Plain values only: the printed page
// reads this and never the window.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace soffil {

// A check box or option button: its caption and whether it is set.
struct SceltaOrdine {
    QString didascalia;
    bool scelta = false;
};

// One product table: its title, the column titles and one row per product
// (every column, as the grid shows it; the grid's blank last row left out).
struct TabellaOrdine {
    QString titolo;
    QStringList intestazioni;
    QList<QStringList> righe;
};

struct DatiOrdine {
    QString titolo;  // the window's caption, "Offer Request"

    QString etichetta_destinatario;  // "Receiver"
    QString destinatario;            // office name and address, lines joined by "\n"
    QString etichetta_mittente;      // "Sender"
    QString mittente;                // five lines, each ended by "\n"
    QString etichetta_compilatore;   // "User Name"
    QString compilatore;
    QString etichetta_data;  // "Date"
    QString data;

    QString titolo_prodotti;  // "Requested Products"
    TabellaOrdine standard;   // Code, Description, Quantity, Date
    TabellaOrdine speciali;   // Code, Description, Actual Quantity, Annual Quantity, Date
    QStringList note;         // the note of each special row, in row order (empty when none)

    QString titolo_prescrizioni;             // "Prescription"
    std::array<SceltaOrdine, 4> prescrizioni;  // by index: Accompanying Documents, Product with S/N,
                                               // Customised Packaging, Tests (shown in the order 1, 0, 2, 3)
    QString titolo_allegati;                 // "Annexes"
    std::array<SceltaOrdine, 2> allegati;    // Yes, No
};

}  // namespace soffil
