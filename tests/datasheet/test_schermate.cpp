// Pictures of the data sheet and its noise detail for a look by eye; they
// are written only when SOFFIL_SCHERMATE names a folder.
#include <QImage>

#include "SchedaFixture.h"
#include "frmDettRum.h"

namespace {

using Schermate = fixture::Scheda;

TEST_F(Schermate, DataSheetAndNoiseDetail) {
    const QString cartella = qEnvironmentVariable("SOFFIL_SCHERMATE");
    if (cartella.isEmpty()) GTEST_SKIP() << "SOFFIL_SCHERMATE not set";
    for (int l : {2, 1}) {
        lingua(l);
        seleziona({"CBR-S", "CBR-HT", "DDM-S", "DDM-T", "DDM-TW", "PLR-S"}, 3000, 500);
        const int i = risultato("DDM", "S");
        ASSERT_GE(i, 0);
        auto scheda = apri(i);
        scheda->show();
        scheda->grab().save(cartella + QStringLiteral("/scheda_%1.png").arg(l));
        soffil::frmDettRum& d = soffil::finestra_dettaglio_rumore();
        d.show();
        d.grab().save(cartella + QStringLiteral("/dettaglio_%1.png").arg(l));
        d.hide();
        for (int r = 0; r <= s.ultimo_risultato; ++r) std::printf("%d %s %s\n", r, qPrintable(s.risultati[r].nome), qPrintable(s.risultati[r].stato));
    }
}

}  // namespace
