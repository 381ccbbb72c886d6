// A value too wide for its box even at the pages' smallest size prints cut to
// end in "...", inside the box: a custom language's header-field label and an
// office name on the data sheet, the label on the belt-drive sheet, and the
// offer request's author after a custom language's long label. On the
// recording surface (a character 0.2 mm wide per point), where each value
// below is wider than its box at 5 point.
#include <gtest/gtest.h>

#include <functional>

#include "AppQt.h"
#include "DatiOrdine.h"
#include "DatiTrasmissione.h"
#include "OrdineFixture.h"
#include "Stampa_adatta.h"
#include "Stampa_ordine.h"
#include "Stampa_scheda.h"
#include "Stampa_trasmissione.h"
#include "SuperficieRegistrata.h"
#include "Testi.h"

using namespace soffil;
using Tipo = OpStampa::Tipo;

namespace {

constexpr double kEps = 1e-6;

CampiStampa campi() {
    CampiStampa c;
    c.etichette = {QStringLiteral("Customer"), QStringLiteral("Project"), QStringLiteral("Reference")};
    c.dati = {QStringLiteral("ACME Fans"), QStringLiteral("Hall 4"), QStringLiteral("Q-117")};
    c.titolo_note = QStringLiteral("Notes");
    return c;
}

PaginaScheda scheda() {
    PaginaScheda p;
    p.nome_sede = QStringLiteral("Orvesta Morsland S.p.A.");
    p.indirizzo_sede = QStringLiteral("Via delle Pale 1\r\n00000 Orvesano");
    p.nome_ventola = QStringLiteral("CBR 400 S");
    p.titolo_punto_lavoro = QStringLiteral("Working Point Data");
    p.titolo_limiti = QStringLiteral("Operational Limits");
    p.titolo_rumore = QStringLiteral("Sound Power Level [dB]");
    return p;
}

FoglioTrasmissione foglio() {
    FoglioTrasmissione f;
    f.titolo = QStringLiteral("Belt Selection - Data Sheet - CBR 400 S");
    f.sede = QStringLiteral("Orvesta Morsland S.p.A.");
    f.indirizzo_sede = QStringLiteral("Via delle Pale 1\r\n00000 Orvesano");
    for (std::size_t k = 0; k < 35; ++k) f.nomi[k] = QStringLiteral(" Name %1").arg(k);
    return f;
}

// The innermost box drawn around p: the one the text there belongs to.
std::optional<QRectF> riquadro(const SuperficieRegistrata& s, QPointF p) {
    std::optional<QRectF> dentro;
    for (const OpStampa& op : s.operazioni)
        if (op.tipo == Tipo::Rettangolo && op.area.normalized().contains(p) &&
            (!dentro || op.area.width() * op.area.height() < dentro->width() * dentro->height()))
            dentro = op.area.normalized();
    return dentro;
}

TEST(ValoriTagliati, AValueTooWideForItsBoxAtTheSmallestSizeEndsInDotsInsideIt) {
    fixture::appQt();
    // A custom language's label and an office's name, each wider than its
    // box at 5 point.
    const QString etichetta = QStringLiteral("Nome e indirizzo completo del cliente finale");
    const QString sede = QStringLiteral("Orvesta Morsland North America Incorporated Ventilation Division and Service");
    const QString autore = QStringLiteral("W").repeated(30);
    const struct {
        const char* caso;
        QString valore;
        // Prints the page with the value in its place; the right edge the
        // value must keep to, 0 where it is the edge of the box around it.
        std::function<double(SuperficieRegistrata&)> stampa;
    } casi[] = {
        {"the data sheet's header-field label", etichetta,
         [&](SuperficieRegistrata& s) {
             CampiStampa c = campi();
             c.etichette[0] = etichetta;
             stampa_scheda(s, scheda(), c);
             return 0.0;
         }},
        {"the data sheet's office name", sede,
         [&](SuperficieRegistrata& s) {
             PaginaScheda p = scheda();
             p.nome_sede = sede;
             stampa_scheda(s, p, campi());
             return 0.0;
         }},
        {"the belt-drive sheet's header-field label", etichetta,
         [&](SuperficieRegistrata& s) {
             CampiStampa c = campi();
             c.etichette[1] = etichetta;
             stampa_trasmissione(s, foglio(), c);
             return 0.0;
         }},
        {"the offer request's author after a long label", autore,
         [&](SuperficieRegistrata& s) {
             DatiOrdine d = fixture::ordine(1, 0);
             d.etichetta_compilatore = QStringLiteral("Nome e cognome del responsabile tecnico della richiesta d'offerta");
             d.compilatore = autore;
             stampa_ordine(s, d);
             // Its half of the frame, one millimetre off the date's.
             return 15 + (s.larghezza() - 30) / 2 - 1;
         }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        SuperficieRegistrata s(200, 287);
        const double limite = c.stampa(s);
        s.fine();
        std::vector<OpStampa> stampati;
        for (const OpStampa& op : s.testi())
            if (!op.testo.isEmpty() && c.valore.startsWith(op.testo.left(8))) stampati.push_back(op);
        ASSERT_EQ(stampati.size(), 1u) << "the value prints once";
        const OpStampa& op = stampati.front();
        EXPECT_DOUBLE_EQ(op.font.punti, kPuntiMinimi) << op.testo.toStdString();
        // Cut: the characters that fit, then "...".
        EXPECT_TRUE(op.testo.endsWith(QStringLiteral("..."))) << op.testo.toStdString();
        EXPECT_LT(op.testo.size(), c.valore.size()) << op.testo.toStdString();
        EXPECT_TRUE(c.valore.startsWith(op.testo.chopped(3))) << op.testo.toStdString();
        const std::optional<QRectF> box = riquadro(s, op.area.topLeft());
        ASSERT_TRUE(limite > 0 || box) << "no box around " << op.testo.toStdString();
        const double destra = limite > 0 ? limite : box->right();
        EXPECT_LE(op.area.right(), destra + kEps) << op.testo.toStdString() << " ends at " << op.area.right()
                                                  << " mm, its box at " << destra;
    }
}

}  // namespace
