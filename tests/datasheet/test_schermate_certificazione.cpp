// Pictures for a look by eye: a certified fan's data sheet before and after a
// pick on its chart, its statement window, the catalogue chart and the
// certification window; in the folder SOFFIL_SCHERMATE names (see
// Fotografia.h).
#include <QMouseEvent>
#include <QPushButton>

#include "Fotografia.h"
#include "GraficoBox.h"
#include "SchedaFixture.h"
#include "frmCertificazione.h"
#include "frmGrafico.h"
#include "frmSoffil_info.h"

namespace {

using SchermateCertificazione = fixture::Scheda;

// The window shown on its own, taken, hidden again.
void fotografa(QWidget& w, const QString& file) {
    w.move(20, 20);
    w.show();
    w.raise();
    fixture::fotografa(w, file);
    w.hide();
}

TEST_F(SchermateCertificazione, CertifiedDataSheetPickAndCatalogueChart) {
    const QString cartella = fixture::cartella_fotografie();
    seleziona(fixture::kSerieDemo, 3000, 500);
    const int i = fixture::indice_risultato(s, "PLR 400 S");
    ASSERT_GE(i, 0);
    auto scheda = apri(i);
    fotografa(*scheda, cartella + "/cert_scheda.png");
    // A click right of and above the duty point.
    const QPointF punto(scheda->GBilog->width() * 0.62, scheda->GBilog->height() * 0.35);
    QMouseEvent e(QEvent::MouseButtonPress, punto, scheda->GBilog->mapToGlobal(punto), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(scheda->GBilog, &e);
    fotografa(*scheda, cartella + "/cert_scheda_scelta.png");
    soffil::frmSoffil_info info(s, true, "Exit");
    fotografa(info, cartella + "/cert_info.png");

    ASSERT_TRUE(scegli_ventola("PLR 400 S"));
    soffil::frmGrafico grafico(s);
    fotografa(grafico, cartella + "/cert_grafico.png");
    grafico.Command3->click();
    grafico.Command5->click();
    fotografa(grafico, cartella + "/cert_grafico_lineare.png");
    s.codice_amca_modello = 4;
    soffil::frmCertificazione certificazione(s);
    fotografa(certificazione, cartella + "/cert_certificazione.png");
}

}  // namespace
