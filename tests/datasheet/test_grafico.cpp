// The catalogue chart window on the demo archive: its fan record, caption in
// both unit systems, seal and statement by the fan's code, the two switches,
// Copy, and the catalogue's hooks that open it and the certification window.
#include <QLabel>
#include <QPushButton>

#include "FinestreCollegate.h"
#include "GraficoBox.h"
#include "Registrazione.h"
#include "SchedaFixture.h"
#include "frmCertificazione.h"
#include "frmGrafico.h"

namespace {

using Scheda = fixture::Scheda;

// Runs every case in metric and then imperial units with both chart options on; a fan's record
// name is padded with blanks to 18 characters, and the window title is the density caption
// followed by that padded name.
TEST_F(Scheda, CatalogueChartRecordCaptionAndCertificationByUnitSystem) {
    s.opzioni_grafico = {true, true};
    struct Caso {
        const char* nome;
        // With -1 the seal label is hidden, no statement is shown and the seal image is null.
        int sigillo;  // -1 none
        // Index of the expected statement in s.testi.testi_grafico; -1 expects an empty QString.
        int testo;    // testi_grafico
    };
    const Caso casi[] = {{"PLR 400 S", 3, 10}, {"DDM 10-10 TW", 3, 11}, {"DDM 10-10 T", 1, 9},  {"CBR 500 HT", 1, 8},
                         {"CBR 250 S", 0, 5},  {"CBR 400 S", -1, -1},   {"CBR 400 HT", -1, -1}};
    for (const bool imperiali : {false, true}) {
        s.unita_imperiali = imperiali;
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(c.nome) + (imperiali ? " imperial" : " metric"));
            ASSERT_TRUE(scegli_ventola(c.nome));
            soffil::frmGrafico w(s);
            // leftJustified pads with spaces, so "CBR 400 S" (9 characters) gains 9 blanks to
            // match the record.
            const QString nome18 = QString::fromLatin1(c.nome).leftJustified(18);
            EXPECT_EQ(w.record().nome, nome18);
            EXPECT_FLOAT_EQ(w.record().densita, 1.2f);
            EXPECT_EQ(w.record().portata, 0.0f);  // no duty point
            const QString titolo = imperiali ? "Performance Curves at Standard Air Density (0.075 lbm/ft³) - Fan Type: "
                                             : "Performance Curves at Standard Air Density (1.2 kg/m³) - Fan Type: ";
            EXPECT_EQ(w.windowTitle(), titolo + nome18);
            EXPECT_EQ(w.dati().titolo, w.windowTitle());
            // The caption plus the padded name gives the whole title, so the caption must end with
            // "Fan Type: ".
            EXPECT_EQ(w.dati().didascalia + nome18, w.dati().titolo);
            EXPECT_TRUE(w.GBilog->disegnato());
            EXPECT_FALSE(w.dati().grafico.isNull());

            // The seal drawn in the window and the one in its data must both match the case.
            EXPECT_EQ(fixture::sigillo_visibile(w.Immagine_1), c.sigillo);
            EXPECT_EQ(w.dati().sigillo, c.sigillo);
            EXPECT_EQ(w.Etichetta_1->isHidden(), c.sigillo < 0);
            EXPECT_EQ(w.dati().dichiarazione_visibile, c.sigillo >= 0);
            EXPECT_EQ(w.dati().dichiarazione, c.testo < 0 ? QString() : s.testi.testi_grafico[c.testo]);
            EXPECT_EQ(w.dati().immagine_sigillo.isNull(), c.sigillo < 0);

            EXPECT_EQ(w.Command1->text(), "Exit");
            EXPECT_EQ(w.Command2->text(), "Print");
            EXPECT_EQ(w.Command4->text(), "Copy");
            EXPECT_TRUE(w.Command2->isEnabled());
        }
    }
}

// Each switch changes only the window's own chart: Command3 toggles bilog and linear, Command5
// total and static pressure, and each caption names the mode a click switches to.
TEST_F(Scheda, CatalogueChartSwitchesAndCopy) {
    ASSERT_TRUE(scegli_ventola("PLR 500 S"));
    s.opzioni_grafico = {true, true};
    soffil::frmGrafico w(s);
    EXPECT_EQ(w.Command3->text(), "Linear");
    EXPECT_EQ(w.Command5->text(), "Press. St.");
    // Kept to show that two clicks on each switch give back the same picture.
    const QImage primo = w.dati().grafico;
    w.Command3->click();
    EXPECT_EQ(w.Command3->text(), "Bilog.");
    EXPECT_FALSE(w.dati().bilog);
    EXPECT_NE(w.dati().grafico, primo);
    w.Command5->click();
    EXPECT_EQ(w.Command5->text(), "Press. Tot.");
    EXPECT_FALSE(w.dati().totale);
    w.Command3->click();
    w.Command5->click();
    EXPECT_EQ(w.Command3->text(), "Linear");
    EXPECT_EQ(w.Command5->text(), "Press. St.");
    EXPECT_EQ(w.dati().grafico, primo);
    // The switches never touch the user's settings.
    EXPECT_TRUE(s.opzioni_grafico.bilog);
    EXPECT_TRUE(s.opzioni_grafico.totale);

    // Copy: the chart as drawn now, as a picture.
    w.Command3->click();
    w.Command4->click();
    ASSERT_EQ(script.formatiCopiati.size(), 1);
    EXPECT_TRUE(script.formatiCopiati[0].contains("application/x-qt-image"));
    // Both sides go to RGB32 so that a difference in pixel format or alpha alone cannot fail the
    // comparison.
    EXPECT_EQ(script.immagineAppunti.convertToFormat(QImage::Format_RGB32),
              w.GBilog->immagine().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(script.immagineAppunti.size(), w.GBilog->size());
    // The user settings linear and static give the other captions first.
    s.opzioni_grafico = {false, false};
    soffil::frmGrafico lineare(s);
    EXPECT_EQ(lineare.Command3->text(), "Bilog.");
    EXPECT_EQ(lineare.Command5->text(), "Press. Tot.");
}

// The chart window keeps its designed size (a fixed frame); the chart fills
// its whole box, drawn at the box's size, left of the statement.
TEST_F(Scheda, CatalogueChartFillsItsBoxInAFixedWindow) {
    ASSERT_TRUE(scegli_ventola("CBR 315 S"));
    soffil::frmGrafico w(s);
    w.show();
    QApplication::processEvents();
    // Equal minimum and maximum sizes are what make the frame fixed.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    const QSize progetto = w.size();
    // A resize 400 by 300 pixels larger must be refused, leaving the designed size.
    w.resize(progetto + QSize(400, 300));
    QApplication::processEvents();
    EXPECT_EQ(w.size(), progetto);
    // The chart image is drawn at the box's own size, not scaled afterwards.
    EXPECT_EQ(w.dati().grafico.size(), w.GBilog->size());
    EXPECT_LT(w.GBilog->geometry().right(), w.Etichetta_1->geometry().left());
    EXPECT_GT(w.GBilog->width(), w.width() / 2);
}

TEST_F(Scheda, CatalogueHooksOpenTheChartAndTheCertificationModally) {
    // Fills the hooks; finestre_collegate would hold empty functions without this call first.
    soffil::registra_finestre_scheda();
    const auto& finestre = soffil::finestre_collegate();
    ASSERT_TRUE(finestre.grafico_catalogo);
    ASSERT_TRUE(finestre.certificazione);
    ASSERT_TRUE(scegli_ventola("DDM 9-9 T"));
    QStringList aperte;
    // Records each modal dialog's object name and title in order and returns 0 at once, so no
    // dialog waits for input.
    script.rispostaModale = [&](QDialog* d) {
        aperte << d->objectName() << d->windowTitle();
        return 0;
    };
    finestre.grafico_catalogo(s);
    // Set before the certification hook runs, which with this value titles its window "DDM-T".
    s.codice_amca_modello = 3;
    finestre.certificazione(s);
    EXPECT_EQ(aperte,
              QStringList({"frmGrafico",
                           "Performance Curves at Standard Air Density (1.2 kg/m³) - Fan Type: DDM 9-9 T         ",
                           "frmCertificazione", "DDM-T"}));
}

}  // namespace
