// The data-sheet windows offscreen on a copy of the demo archive: the real
// library, the catalogue loaded, texts in English, metric units and scripted
// services; a data sheet opened from the rows of a real selection run, as the
// selection window opens it, or a fan chosen in the catalogue, as the
// explorer does.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QLabel>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "AppQt.h"
#include "ArchiveFixture.h"
#include "CalcoliScheda.h"
#include "Catalogo.h"
#include "Global.h"
#include "Libreria.h"
#include "LibreriaDemo.h"
#include "Selezione.h"
#include "Servizi.h"
#include "Testi.h"
#include "Unita.h"
#include "frmSoffil.h"

namespace fixture {

class Scheda : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(libreriaDemo());
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(SOFFIL_BIN_DIR)));
    }

    // The program folder is a copy of the built one, and the working
    // directory while a case runs: what the windows write (settings, files
    // named relative to it) stays out of the folder a user keeps his own in.
    void SetUp() override {
        appQt();
        precedenti = soffil::impostaServizi(&script);
        copiaProgramma(programma);
        s.cartella_programma = QString::fromStdString(programma.path().string());
        cartella_prima = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(s.cartella_programma));
        lingua(2);
        soffil::inizializza_conversioni(s);
        soffil::nomi_unita(s);
        s.separatore_decimale = '.';
        s.rendimento_motore = 0.85f;
        s.opzioni_grafico = {true, true};
        unita(0, 0, 0, false);
        ASSERT_TRUE(soffil::carica_archivi(s, s.cartella_programma));
    }
    void TearDown() override {
        soffil::impostaServizi(precedenti);
        QDir::setCurrent(cartella_prima);
    }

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
        puntoDiLavoro(s, portata, pressione, totale, libera);
        seleziona_in_ordine(s, serie);
    }

    // A selection at 3000 m3/h and 500 Pa total, free outlet, over one
    // series; the named fan's row becomes the current result.
    soffil::FanRecord seleziona_ventola(const QString& serie, const QString& ventola) {
        seleziona({serie}, 3000, 500, true, true);
        const int i = indice_risultato(s, ventola);
        if (i < 0) ADD_FAILURE() << "no " << ventola.toStdString() << " in the selection";
        s.risultato_corrente = static_cast<std::int16_t>(std::max(i, 0));
        return s.risultati[static_cast<std::size_t>(s.risultato_corrente)];
    }

    // The fan's curve with the default side, as the data sheet's Curves
    // command loads it.
    void carica_curve_scheda(const soffil::FanRecord& fan) {
        s.scheda_corrente = fan;
        s.giri_curve = static_cast<std::int16_t>(std::nearbyint(fan.giri));
        s.flag_calcolo = 0;
        std::int16_t ok = 0;
        soffil::carica_curve(s, ok, fan);
        ASSERT_EQ(ok, -1);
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

    // Chooses a fan in the catalogue by its designation, as the explorer
    // does; false when no fan is so named.
    bool scegli_ventola(const QString& nome) {
        for (int g = 1; g <= s.n_gamme; ++g)
            for (int v = 1; v <= soffil::MAX_SERIE_GAMMA && !s.catalogo(g, v, 0).toString().isEmpty(); ++v) {
                const int n = s.catalogo(g, v, -1).toInt();
                for (int k = 1; k <= n; ++k)
                    if (s.catalogo(g, v, k).toString().section(',', 0, 0).trimmed() == nome) {
                        s.indice_gamma = static_cast<std::int16_t>(g);
                        s.indice_serie = static_cast<std::int16_t>(v);
                        s.indice_ventola = static_cast<std::int16_t>(k);
                        return true;
                    }
            }
        return false;
    }

    TempFolder programma;
    QString cartella_prima;
    soffil::ServiziRegistrati script;
    soffil::Servizi* precedenti = nullptr;
    soffil::Stato s;
};

inline QString testo(const std::array<QLabel*, 25>& l, int i) { return l[static_cast<std::size_t>(i)]->text(); }

// The one seal picture shown of four: its index, -1 for none, -2 for more than one.
inline int sigillo_visibile(const std::array<QLabel*, 4>& immagini) {
    int n = 0, indice = -1;
    for (int i = 0; i < 4; ++i)
        if (!immagini[static_cast<std::size_t>(i)]->isHidden()) {
            ++n;
            indice = i;
        }
    return n > 1 ? -2 : indice;
}

}  // namespace fixture
