// The main window at start on a 1280 x 800 screen, and its size afterwards:
// the user's, whatever the catalogue, the language or the subset do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AppQt.h"
#include "ArchiveFixture.h"
#include "Finestre.h"
#include "Global.h"
#include "Impostazioni.h"
#include "MDIfrm.h"
#include "Notifiche.h"
#include "Programma.h"
#include "Servizi.h"
#include "Testi.h"
#include "Versione.h"
#include "frmExplore.h"

using namespace soffil;
namespace fs = std::filesystem;

namespace {

// This file's tests run on a 1280 x 800 screen: the offscreen platform reads
// its screens from a file named before the application exists.
const bool kSchermo = [] {
    const fs::path file = fs::path(SOFFIL_TEST_TMP) / ("schermo_1280x800_" + std::to_string(::getpid()) + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << R"({"screens": [{"name": "S", "x": 0, "y": 0, "width": 1280, "height": 800,)"
                           R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(file.string()));
    return true;
}();

class AvvioSchermo : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::appQt();
        precedenti = impostaServizi(&registrati);
        fs::copy(fs::path(SOFFIL_BIN_DIR) / "Orvesta_it", cartella.archive(), fs::copy_options::recursive);
        Stato s;
        stato_iniziale(s);
        s.cartella_programma = QString::fromStdString(cartella.path().string());
        s.lingua = 2;
        s.subset_corrente = 10;
        ASSERT_TRUE(salva_default(s));
        stato_iniziale(avvio);
        avvio.cartella_programma = s.cartella_programma;
    }
    void TearDown() override { impostaServizi(precedenti); }

    fixture::TempFolder cartella;
    Stato avvio;
    ServiziRegistrati registrati;
    Servizi* precedenti = nullptr;
};

// The main window starts at least at its design size, grown to hold the
// catalogue and every other child window without scroll bars, centred on
// the screen. Afterwards its size is the user's: the Catalog command, a
// language change and a subset switch leave a shrunk window as it was, and
// the catalogue keeps its own size, scrolling inside the smaller area.
TEST_F(AvvioSchermo, MainWindowHoldsTheCatalogueAtStartThenKeepsTheUsersSize) {
    ASSERT_TRUE(kSchermo);
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1280, 800));
    ASSERT_EQ(classe_schermo(), 2);
    const auto principale = avvia_programma(avvio, DialoghiAvvio{});
    ASSERT_NE(principale, nullptr);
    EXPECT_FALSE(principale->isMaximized());
    principale->show();
    QApplication::processEvents();
    const QRect schermo = principale->screen()->availableGeometry();
    EXPECT_GE(principale->width(), 961);
    EXPECT_GE(principale->height(), 660);
    EXPECT_TRUE(schermo.contains(principale->frameGeometry())) << principale->frameGeometry().x();
    EXPECT_LE(std::abs(principale->frameGeometry().center().x() - schermo.center().x()), 2);
    EXPECT_EQ(principale->area->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(principale->area->verticalScrollBar()->maximum(), 0);
    auto* catalogo = qobject_cast<QMdiSubWindow*>(principale->catalogo()->parentWidget());
    ASSERT_NE(catalogo, nullptr);
    EXPECT_EQ(principale->area->activeSubWindow(), catalogo);
    EXPECT_TRUE(principale->area->viewport()->rect().contains(catalogo->geometry()));
    // Once shown, asking again changes nothing.
    const QSize iniziale = principale->size();
    principale->contieni_figlie();
    EXPECT_EQ(principale->size(), iniziale);

    // The catalogue keeps its own size: in the user's smaller window it lies
    // inside the area, its content whole at that size and scrolling.
    const QSize propria = principale->catalogo()->size();
    const QSize utente(520, 380);
    principale->resize(utente);
    QApplication::processEvents();
    auto intera = [&] {
        const QScrollArea* scorre = scorrimento(principale->catalogo());
        return scorre ? scorre->widget()->size() : principale->catalogo()->size();
    };
    auto dentro = [&] { return principale->area->viewport()->rect().contains(catalogo->geometry()); };
    principale->mnu_Catalogo_Click();
    QApplication::processEvents();
    EXPECT_EQ(principale->size(), utente);
    EXPECT_EQ(intera(), propria);
    EXPECT_TRUE(dentro());
    for (int lingua : {1, 3, 4, 5, 2}) {
        avvio.lingua = static_cast<std::int16_t>(lingua);
        carica_testi(lingua, versione::titolo, avvio.testi);
        emit Notifiche::istanza().testi_cambiati();
        principale->mnu_Catalogo_Click();
        QApplication::processEvents();
        EXPECT_EQ(principale->size(), utente) << lingua;
        EXPECT_EQ(intera(), propria) << lingua;
        EXPECT_TRUE(dentro()) << lingua;
    }
    ASSERT_GE(avvio.n_subset, 1);
    principale->mnu_subsets_subset_Click(0);
    principale->mnu_Catalogo_Click();
    QApplication::processEvents();
    EXPECT_EQ(principale->size(), utente);
    EXPECT_EQ(intera(), propria);
    EXPECT_TRUE(dentro());
    // With room again, the catalogue opens at its own size.
    principale->resize(principale->size().grownBy(QMargins(0, 0, 400, 400)));
    QApplication::processEvents();
    principale->mnu_Catalogo_Click();
    QApplication::processEvents();
    EXPECT_EQ(principale->catalogo()->size(), propria);
    principale->close();
}

}  // namespace
