// What the printed offer request shows, as the offer-request window holds it
// when asked: captions in the current language, the receiver and sender
// blocks, the compiler and the date, the two product tables with the note of
// each special product, the prescriptions and the annexes choice, and the
// page's own texts. Plain values only: the printed page reads this and never
// the window.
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

// One product table: its title, the column titles as the grid's title row
// holds them and one row per product (every column, as the grid shows it;
// the grid's blank last row left out).
struct TabellaOrdine {
    QString titolo;
    QStringList intestazioni;
    QList<QStringList> righe;
};

struct DatiOrdine {
    QString titolo;  // the window's caption, "Offer Request"

    QString etichetta_destinatario;  // "Receiver"
    QString destinatario;            // office name and address, one line each
    QString etichetta_mittente;      // "Sender"
    QString mittente;                // the sender's lines
    QString etichetta_compilatore;   // "User Name"
    QString compilatore;
    QString etichetta_data;  // "Date"
    QString data;

    QString titolo_prodotti;  // "Requested Products"
    TabellaOrdine standard;   // Code, Description, Quantity, Date
    TabellaOrdine speciali;   // Code, Description, Actual Quantity, Annual Quantity, Date
    // The note of each special row, note[i] beside speciali.righe[i]; a
    // missing entry is an empty note.
    QStringList note;

    QString titolo_prescrizioni;               // "Prescription"
    std::array<SceltaOrdine, 4> prescrizioni;  // by index: Accompanying Documents, Product with S/N,
                                               // Customised Packaging, Tests (shown in the order 1, 0, 2, 3)
    QString titolo_allegati;                   // "Annexes"
    std::array<SceltaOrdine, 2> allegati;      // Yes, No

    // The printed page's own texts (testi_stampa 9 to 11).
    QString firma;        // "Signature"
    QString titolo_note;  // "Notes", the title of the notes column
    QString continua;     // "continue next page"
};

}  // namespace soffil
