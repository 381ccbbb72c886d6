// The data-sheet windows on the demo archive: the real library, texts in
// English, metric units and scripted services.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <cstring>

#include "AppQt.h"
#include "Catalogo.h"
#include "Global.h"
#include "Libreria.h"
#include "Selezione.h"
#include "Servizi.h"
#include "Testi.h"
#include "Unita.h"

namespace fixture {

const QString kCartella = QStringLiteral(SOFFIL_BIN_DIR);

class SchedaDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        soffil::Libreria::istanza().impostaCartella(kCartella);
        QDir::setCurrent(kCartella);
        if (auto percorso = ORV_ROUTINE(SETDLLPATH)) {
            QByteArray cartella(ORV_PATH_LEN, '\0');
            std::memcpy(cartella.data(), SOFFIL_BIN_DIR, std::strlen(SOFFIL_BIN_DIR));
            percorso(cartella.data());
        }
    }
    void SetUp() override {
        appQt();
        precedenti = soffil::impostaServizi(&registrati);
        s.lingua = 2;
        s.separatore_decimale = '.';
        soffil::carica_testi(2, QStringLiteral("Soffil"), s.testi);
        soffil::inizializza_conversioni(s);
        soffil::nomi_unita(s);
        ASSERT_TRUE(soffil::carica_archivi(s, kCartella));
        s.rendimento_motore = 0.85f;
    }
    void TearDown() override { soffil::impostaServizi(precedenti); }

    // A selection at 3000 m3/h and 500 Pa total, 20 degC, free outlet, over
    // the given series; the index of the named fan among the results.
    int seleziona(const QString& serie, const QString& ventola) {
        s.vettore_input = {};
        s.vettore_input[0] = 2;
        s.vettore_input[1] = 1;
        s.vettore_input[2] = 1.2;
        s.vettore_input[3] = 20;
        s.vettore_input[5] = 3000;
        s.vettore_input[7] = 500;
        s.ultimo_risultato = -1;
        soffil::seleziona_ventole(s, serie);
        soffil::ordina_risultati(s);
        for (int i = 0; i <= s.ultimo_risultato; ++i)
            if (s.risultati[static_cast<std::size_t>(i)].nome.trimmed() == ventola) return i;
        ADD_FAILURE() << "no " << ventola.toStdString() << " in the selection";
        return 0;
    }

    soffil::Stato s;
    soffil::ServiziRegistrati registrati;
    soffil::Servizi* precedenti = nullptr;
};

}  // namespace fixture
