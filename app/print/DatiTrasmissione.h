// The chosen belt drive as its results window shows it.
#pragma once

#include <QDateTime>
#include <QString>
#include <array>

namespace soffil {

// What the window shows of the chosen drive, as the belt-drive sheet prints
// it: every text as shown, already in the chosen units and rounded.
struct FoglioTrasmissione {
    QString titolo;        // the window's caption
    QString trasmissione;  // frame captions: drive (with pulleys and belts),
    QString motore;        //   motor,
    QString soffilatore;   //   fan,
    QString nuovo_pf;      //   new working point
    // Rows 0 to 32: name, value, unit; 33 the required pressure (name: the
    // heading of the required point), 34 the required air volume (no name).
    std::array<QString, 35> nomi;
    std::array<QString, 35> valori;
    std::array<QString, 35> unita;
    std::array<QString, 2> simboli;  // "Pst" or "Pt", and "V"
    bool bussola_motore_mancante = false;   // row 14 on red
    bool bussola_ventola_mancante = false;  // row 22 on red

    // The printed sheet's head and foot in the language shown: the maker's
    // head office (name, and its address with CR LF between lines), and the
    // legal line, the disclaimer, "Version", "printed" and "at".
    QString sede;
    QString indirizzo_sede;
    QString legale, avvertenza, versione, stampato, alle;
    QDateTime momento;  // when the sheet is printed
};

}  // namespace soffil
