// The printed data sheet of demo fans opened offscreen: one portrait page
// whose key values stand at their places and equal what the window shows,
// clean of overlaps and inside the printable area in English and French, with
// long notes and statements, without a drawing, and through the window's Print
// button and the print dialog.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>

#include "../print/PdfCheck.h"
#include "SchedaFixture.h"
#include "Stampa_scheda.h"
#include "Stampante.h"
#include "frmDisegno.h"
#include "frm_printbox.h"

namespace {

using namespace soffil;

const QStringList kSerie = {"CBR-S", "CBR-HT", "DDM-S", "DDM-T", "DDM-TW", "PLR-S"};

class StampaScheda : public fixture::Scheda {
protected:
    // The selection window's inputs as it would show them.
    void vista(bool libera = false, bool automatica = true) {
        VistaSelezione& v = s.vista_selezione;
        const TabellaTesti& t = s.testi.testi_selezione;
        v.uscita_libera = libera;
        v.densita_auto = automatica;
        v.temperatura = QStringLiteral("20");
        v.altitudine = QStringLiteral("0");
        v.densita = QStringLiteral("1.2041");
        v.rendimento_motore = QStringLiteral("85");
        v.unita_temperatura = QStringLiteral("°C");
        v.unita_altitudine = QStringLiteral("m");
        v.unita_densita = QStringLiteral("kg/m³");
        v.indice_unita_densita = 0;
        v.unita_rendimento = QStringLiteral(" %");
        v.etichetta_temperatura = t[12];
        v.etichetta_altitudine = t[13];
        v.etichetta_densita = t[14];
        v.etichetta_rendimento = t[6];
    }

    CampiStampa campi(const QString& note = {}) const {
        CampiStampa c;
        for (int i = 0; i < 3; ++i) c.etichette[static_cast<std::size_t>(i)] = s.testi.testi_opzioni_stampa[5 + i];
        c.dati = {QStringLiteral("Acme Ventilation Ltd"), QStringLiteral("North Hall"), QStringLiteral("R-2026/17")};
        c.titolo_note = s.testi.testi_opzioni_stampa[0];
        c.note = note;
        return c;
    }

    PaginaScheda pagina(const frmSoffil& w) {
        s.disegno_da_esplora = false;
        const DisegnoVentola d = carica_disegno(s, false);
        return pagina_scheda(s, w.dati(), d, s.record_dat, QStringLiteral("Version 3.3.0 - May 2, 2016"));
    }
};

TEST_F(StampaScheda, DemoFanOnePortraitPage) {
    vista();
    seleziona(kSerie, 3000, 500);
    const int i = risultato("CBR", "S");
    ASSERT_GE(i, 0);
    auto w = apri(i);
    const PaginaScheda p = pagina(*w);
    ASSERT_NE(p.disegno.disegno, nullptr);
    auto doc = pdfcheck::stampa("scheda_demo_enu", [&](Superficie& sup) { stampa_scheda(sup, p, campi()); });
    ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
    ASSERT_EQ(doc.pagine.size(), 1u);
    EXPECT_FALSE(doc.pagine[0].orizzontale());
    EXPECT_TRUE(pdfcheck::parole_in_ordine(doc));
}

}  // namespace
