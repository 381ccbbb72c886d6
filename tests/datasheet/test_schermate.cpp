// Pictures of the data sheet and its noise detail for a look by eye, in
// German and English; written only when SOFFIL_SCHERMATE names a folder. On a
// real display the whole screen is taken, window frames included.
#include "Fotografia.h"
#include "SchedaFixture.h"
#include "frmDettRum.h"

namespace {

using Schermate = fixture::Scheda;
using fixture::fotografa;

TEST_F(Schermate, DataSheetAndNoiseDetail) {
    const QString cartella = qEnvironmentVariable("SOFFIL_SCHERMATE");
    if (cartella.isEmpty()) GTEST_SKIP() << "SOFFIL_SCHERMATE not set";
    for (int l : {1, 2}) {
        lingua(l);
        seleziona(fixture::kSerieDemo, 3000, 500);
        const int i = risultato("DDM", "S");
        ASSERT_GE(i, 0);
        auto scheda = apri(i);
        scheda->move(20, 20);
        scheda->show();
        fotografa(*scheda, cartella + QStringLiteral("/scheda_%1.png").arg(l));
        soffil::frmDettRum& d = soffil::finestra_dettaglio_rumore();
        d.move(20, 620);
        d.show();
        d.raise();
        fotografa(d, cartella + QStringLiteral("/dettaglio_%1.png").arg(l));
        d.hide();
    }
}

}  // namespace
