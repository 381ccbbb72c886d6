// The real libOrvesta.so for the tests that call it, and selection runs on
// it as the selection window's Start makes them. The build's program folder
// holds the library and the demo archive (Orvesta_it).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstring>

#include "Global.h"
#include "Libreria.h"
#include "Selezione.h"

namespace fixture {

// The library's data folder: a program folder that holds Orvesta_it. False
// when the library is missing or the path longer than it takes.
[[nodiscard]] inline bool cartellaLibreria(const QString& cartella) {
    auto percorso = ORV_ROUTINE(SETDLLPATH);
    const QByteArray nome = QFile::encodeName(cartella);
    if (percorso == nullptr || nome.size() >= ORV_PATH_LEN) return false;
    QByteArray testo(ORV_PATH_LEN, '\0');
    std::memcpy(testo.data(), nome.constData(), static_cast<std::size_t>(nome.size()));
    percorso(testo.data());
    return true;
}

// The library loaded from the program folder, reading its archives from
// cartella (the demo archive's folder unless told). The library takes its
// data folder at its first call: this comes before anything else asks.
[[nodiscard]] inline bool libreriaDemo(const QString& cartella = QStringLiteral(SOFFIL_BIN_DIR)) {
    soffil::Libreria::istanza().impostaCartella(QStringLiteral(SOFFIL_BIN_DIR));
    return cartellaLibreria(cartella);
}

// The series of the demo archive, in the order of its archive list.
inline const QStringList kSerieDemo = {"CBR-S", "CBR-HT", "DDM-S", "DDM-T", "DDM-TW", "PLR-S"};

// A duty point at 20 degC: total (or static) pressure, free (or ducted) outlet.
inline void puntoDiLavoro(soffil::Stato& s, double portata, double pressione, bool totale = true, bool libera = true,
                          double densita = 1.2) {
    s.vettore_input = {};
    s.vettore_input[0] = totale ? 2 : 1;
    s.vettore_input[1] = libera ? 1 : 2;
    s.vettore_input[2] = densita;
    s.vettore_input[3] = 20;
    s.vettore_input[5] = portata;
    s.vettore_input[totale ? 7 : 6] = pressione;
}

// One run calling the library for each series in turn, then the rows sorted
// (soffil::esegui_selezione is the program's parallel run).
inline void seleziona_in_ordine(soffil::Stato& s, const QStringList& serie) {
    s.ultimo_risultato = -1;
    for (const QString& nome : serie) soffil::seleziona_ventole(s, nome);
    soffil::ordina_risultati(s);
}

// The index of the named fan among the results, or -1.
inline int indice_risultato(const soffil::Stato& s, const QString& nome) {
    for (int i = 0; i <= s.ultimo_risultato; ++i)
        if (s.risultati[static_cast<std::size_t>(i)].nome.trimmed() == nome) return i;
    return -1;
}

}  // namespace fixture
