// A data sheet opened offscreen on the demo archive, from the rows of a real
// selection run through the library, as the selection window opens it.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QLabel>
#include <QString>
#include <cmath>
#include <cstring>
#include <memory>

#include "AppQt.h"
#include "Global.h"
#include "Libreria.h"
#include "Selezione.h"
#include "Servizi.h"
#include "Testi.h"
#include "Unita.h"
#include "frmSoffil.h"

namespace fixture {

// The library's data folder: the program folder that holds Orvesta_it.
inline void cartellaLibreria(const QString& cartella) {
    auto percorso = ORV_ROUTINE(SETDLLPATH);
    ASSERT_NE(percorso, nullptr);
    QByteArray testo(ORV_PATH_LEN, '\0');
    const QByteArray nome = QFile::encodeName(cartella);
    std::memcpy(testo.data(), nome.constData(), static_cast<std::size_t>(nome.size()));
    percorso(testo.data());
}

class Scheda : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        soffil::Libreria::istanza().impostaCartella(QStringLiteral(SOFFIL_BIN_DIR));
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(SOFFIL_BIN_DIR)));
        cartellaLibreria(QStringLiteral(SOFFIL_BIN_DIR));
    }

    void SetUp() override {
        appQt();
        soffil::impostaServizi(&script);
        s.cartella_programma = QStringLiteral(SOFFIL_BIN_DIR);
        s.cartella_archivi = s.cartella_programma + QStringLiteral("/Orvesta_it");
        lingua(2);
        soffil::inizializza_conversioni(s);
        soffil::nomi_unita(s);
        s.separatore_decimale = '.';
        s.rendimento_motore = 0.85f;
        s.opzioni_grafico = {true, true};
        unita(0, 0, 0, false);
    }
    void TearDown() override { soffil::impostaServizi(nullptr); }

    void lingua(int n) {
        s.lingua = static_cast<std::int16_t>(n);
        soffil::carica_testi(n, QStringLiteral("Soffil"), s.testi);
    }

    // The selection's units: air volume, pressure, temperature index, imperial display.
    void unita(int portata, int pressione, int temperatura, bool imperiali) {
        s.dati_input[0][1] = portata;
        s.dati_input[1][1] = pressione;
        s.dati_input[2][1] = temperatura;
        s.dati_input[2][0] = temperatura == 0 ? 20 : 68;
        s.unita_imperiali = imperiali;
    }

    // A selection run at 20 degC over the series: total (or static)
    // pressure, free (or ducted) outlet.
    void seleziona(const QStringList& serie, double portata, double pressione, bool totale = true,
                   bool libera = false) {
        s.vettore_input = {};
        s.vettore_input[0] = totale ? 2 : 1;
        s.vettore_input[1] = libera ? 1 : 2;
        s.vettore_input[2] = 1.2;
        s.vettore_input[3] = 20;
        s.vettore_input[5] = portata;
        s.vettore_input[totale ? 7 : 6] = pressione;
        s.ultimo_risultato = -1;
        for (const QString& nome : serie) soffil::seleziona_ventole(s, nome);
        soffil::ordina_risultati(s);
    }

    // The first result of a series ("DDM-S" for DDM nnn S), or -1.
    int risultato(const QString& gamma, const QString& versione) const {
        for (int i = 0; i <= s.ultimo_risultato; ++i) {
            const QStringList parti = s.risultati[static_cast<std::size_t>(i)].nome.simplified().split(' ');
            if (parti.size() == 3 && parti[0] == gamma && parti[2] == versione) return i;
        }
        return -1;
    }

    std::unique_ptr<soffil::frmSoffil> apri(int indice) {
        s.risultato_corrente = static_cast<std::int16_t>(indice);
        return std::make_unique<soffil::frmSoffil>(s);
    }

    soffil::ServiziRegistrati script;
    soffil::Stato s;
};

inline QString testo(const std::array<QLabel*, 25>& l, int i) { return l[static_cast<std::size_t>(i)]->text(); }

}  // namespace fixture
