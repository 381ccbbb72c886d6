// Pictures of the data-sheet windows for a look by eye, in the folder
// SOFFIL_SCHERMATE names (see Fotografia.h): the data sheet and its noise detail in
// German, English and Italian; the data sheet, the belt-drive results of a
// drive whose motor bearings outlast a million hours, the dimension drawing
// and the performance curves in Spanish and French, with a decimal comma. On a real display the whole screen is
// taken, window frames included.
#include <functional>

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include "Fotografia.h"
#include "SchedaFixture.h"
#include "frmDettRum.h"
#include "frmDisegno.h"
#include "frmTrasmiss.h"

namespace {

using fixture::fotografa;

class Schermate : public fixture::Scheda {
protected:
    // The data sheet of the demo fan of gamma and versione chosen for
    // 3000 m3/h at 500 Pa in language l, shown and photographed as
    // scheda_<l>.png.
    std::unique_ptr<soffil::frmSoffil> scheda_fotografata(int l, const QString& gamma, const QString& versione) {
        lingua(l);
        seleziona(fixture::kSerieDemo, 3000, 500);
        const int i = risultato(gamma, versione);
        if (i < 0) return nullptr;
        auto scheda = apri(i);
        scheda->move(20, 20);
        scheda->show();
        fotografa(*scheda, cartella + QStringLiteral("/scheda_%1.png").arg(l));
        return scheda;
    }
    // Every dialog the data sheet opens is photographed as it shows, as
    // <nome(dialog)>_<l>.png, and counted in mostrate.
    void fotografa_dialoghi(int l, std::function<QString(QDialog*)> nome) {
        mostrate = 0;
        script.rispostaModale = [this, l, nome](QDialog* d) {
            ++mostrate;
            d->move(60, 60);
            d->show();
            d->raise();
            fotografa(*d, cartella + QStringLiteral("/%1_%2.png").arg(nome(d)).arg(l));
            d->hide();
            return 1;
        };
    }

    const QString cartella = fixture::cartella_fotografie();
    int mostrate = 0;
};

TEST_F(Schermate, DataSheetAndNoiseDetail) {
    for (int l : {1, 2, 5}) {
        auto scheda = scheda_fotografata(l, "DDM", "S");
        ASSERT_TRUE(scheda);
        soffil::frmDettRum& d = soffil::finestra_dettaglio_rumore();
        d.move(20, 620);
        d.show();
        d.raise();
        fotografa(d, cartella + QStringLiteral("/dettaglio_%1.png").arg(l));
        d.hide();
    }
}

TEST_F(Schermate, BeltDriveDrawingAndCurvesInSpanishAndFrench) {
    s.separatore_decimale = ',';  // as a Spanish or French desktop writes numbers
    for (int l : {3, 4}) {
        auto scheda = scheda_fotografata(l, "CBR", "S");
        ASSERT_TRUE(scheda);
        fotografa_dialoghi(l, [](QDialog* d) {
            return qobject_cast<soffil::frmTrasmiss*>(d)  ? QStringLiteral("cinghie")
                   : qobject_cast<soffil::frmDisegno*>(d) ? QStringLiteral("disegno")
                                                           : QStringLiteral("curve");
        });
        // SPB belts on a two-pole motor: the motor bearings last over a million hours.
        scheda->Tipo_cingh->setCurrentText(QStringLiteral("SPB"));
        scheda->Poli_mot->setCurrentText(QStringLiteral("2"));
        scheda->Standard->click();
        scheda->C_DIsegno->click();
        scheda->C_curve->click();
        EXPECT_EQ(mostrate, 3);
        script.rispostaModale = nullptr;
    }
}

// The data sheet and the belt-drive results of the default drive in German,
// English, Spanish and French, the languages whose captions run longest and
// the one whose captions fit as drawn.
TEST_F(Schermate, DataSheetAndBeltDriveInFourLanguages) {
    for (int l : {1, 2, 3, 4}) {
        auto scheda = scheda_fotografata(l, "DDM", "S");
        ASSERT_TRUE(scheda);
        fotografa_dialoghi(l, [](QDialog*) { return QStringLiteral("cinghie"); });
        scheda->Standard->click();
        EXPECT_EQ(mostrate, 1);
        script.rispostaModale = nullptr;
        scheda->hide();
    }
}

}  // namespace
