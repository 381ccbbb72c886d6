// The program started as on its first screen on one of the test screens (or
// layouts of several screens), on a copy of the demo archive, its settings in
// the language asked for; messages and dialogs go to a recording services
// object.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "AppQt.h"
#include "ArchiveFixture.h"
#include "Global.h"
#include "Impostazioni.h"
#include "MDIfrm.h"
#include "Programma.h"
#include "SchermiProva.h"
#include "Servizi.h"

namespace fixture {

template <typename Parametro>
class ProgrammaSu : public ::testing::TestWithParam<Parametro> {
protected:
    void SetUp() override {
        sullo_schermo = schermo_di_prova(this->GetParam());
        appQt();
        precedenti = soffil::impostaServizi(&registrati);
        copiaProgramma(cartella);
        cartella_programma = QString::fromStdString(cartella.path().string());
    }
    void TearDown() override { soffil::impostaServizi(precedenti); }

    // The settings file holds what imposta leaves in the settings besides.
    std::unique_ptr<soffil::MDIfrm> avvia(int lingua, const std::function<void(soffil::Stato&)>& imposta = {}) {
        soffil::Stato impostazioni;
        soffil::stato_iniziale(impostazioni);
        impostazioni.cartella_programma = cartella_programma;
        impostazioni.lingua = static_cast<std::int16_t>(lingua);
        impostazioni.subset_corrente = 10;
        if (imposta) imposta(impostazioni);
        EXPECT_TRUE(soffil::salva_default(impostazioni));
        avvio = std::make_unique<soffil::Stato>();
        soffil::stato_iniziale(*avvio);
        avvio->cartella_programma = cartella_programma;
        return soffil::avvia_programma(*avvio, soffil::DialoghiAvvio{});
    }

    bool sullo_schermo = false;
    TempFolder cartella;
    QString cartella_programma;
    std::unique_ptr<soffil::Stato> avvio;
    soffil::ServiziRegistrati registrati;
    soffil::Servizi* precedenti = nullptr;
};

class ProgrammaSuSchermo : public ProgrammaSu<Schermo> {};

}  // namespace fixture
