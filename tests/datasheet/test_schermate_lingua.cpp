// Pictures of the program after a change of language, for a look by eye,
// in the folder SOFFIL_SCHERMATE names (see Fotografia.h): the main window with the
// offer request in front, started in English and changed through the language
// dialog to German, Spanish and French, as ordine_<language>.png. On a real
// display the whole screen is taken, window frames included.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>

#include "AppQt.h"
#include "ArchiveFixture.h"
#include "Finestre.h"
#include "Fotografia.h"
#include "Global.h"
#include "Impostazioni.h"
#include "MDIfrm.h"
#include "Programma.h"
#include "Servizi.h"
#include "frmLanguage.h"

using namespace soffil;
namespace fs = std::filesystem;

namespace {

TEST(SchermateLingua, OfferRequestAfterALanguageChange) {
    const QString cartella = fixture::cartella_fotografie();
    fixture::appQt();
    ServiziRegistrati registrati;
    Servizi* precedenti = impostaServizi(&registrati);
    fixture::TempFolder programma;
    fs::copy(fs::path(SOFFIL_BIN_DIR) / "Orvesta_it", programma.archive(), fs::copy_options::recursive);
    prepara_applicazione();
    for (int lingua : {1, 3, 4}) {
        Stato impostazioni;
        stato_iniziale(impostazioni);
        impostazioni.cartella_programma = QString::fromStdString(programma.path().string());
        impostazioni.lingua = 2;
        impostazioni.subset_corrente = 10;
        ASSERT_TRUE(salva_default(impostazioni));
        Stato avvio;
        stato_iniziale(avvio);
        avvio.cartella_programma = impostazioni.cartella_programma;
        const auto m = avvia_programma(avvio, DialoghiAvvio{});
        ASSERT_NE(m, nullptr);
        m->show();
        m->mnu_Ordine_Click();
        QApplication::processEvents();
        avvio.avvio_in_corso = false;
        frmLanguage dialogo(avvio);
        dialogo.Option1_Click(lingua - 1);
        dialogo.Command1_Click();
        ASSERT_EQ(avvio.lingua, lingua);
        QApplication::processEvents();
        fixture::fotografa(*m, cartella + QStringLiteral("/ordine_%1.png").arg(lingua));
        m->close();
    }
    impostaServizi(precedenti);
}

}  // namespace
