// The chart, drawing, curves and belt-drive pages on the recording surface:
// where their parts go on the printable areas the pages were laid out for,
// the drawing's size for every proportion (and for none), the red row of the
// curves table, and long or broken texts kept inside their boxes.
#include <gtest/gtest.h>

#include <QLocale>
#include <QPainter>
#include <cmath>
#include <memory>

#include "AppQt.h"
#include "Canvas.h"
#include "Global.h"
#include "Stampa_adatta.h"
#include "Stampa_curve.h"
#include "Stampa_disegno.h"
#include "Stampa_grafico.h"
#include "Stampa_trasmissione.h"
#include "SuperficieRegistrata.h"
#include "Testi.h"
#include "platform/emf/EmfWriter.h"

using namespace soffil;
using Tipo = OpStampa::Tipo;

namespace {

constexpr double kEps = 1e-6;

// A landscape printable area W x H.
std::unique_ptr<SuperficieRegistrata> orizzontale(double W, double H) {
    return std::make_unique<SuperficieRegistrata>(H, W);
}

std::vector<OpStampa> ops(const SuperficieRegistrata& s, Tipo tipo) {
    std::vector<OpStampa> r;
    for (const OpStampa& op : s.operazioni)
        if (op.tipo == tipo) r.push_back(op);
    return r;
}

const OpStampa* testo(const SuperficieRegistrata& s, const QString& t) {
    for (const OpStampa& op : s.operazioni)
        if (op.tipo == Tipo::Testo && op.testo == t) return &op;
    return nullptr;
}

void rettangolo_uguale(const QRectF& r, double x, double y, double w, double h, double eps = 1e-3) {
    EXPECT_NEAR(r.x(), x, eps);
    EXPECT_NEAR(r.y(), y, eps);
    EXPECT_NEAR(r.width(), w, eps);
    EXPECT_NEAR(r.height(), h, eps);
}

// Every text and line lies on the sheet with finite coordinates.
void sul_foglio(const SuperficieRegistrata& s) {
    const QRectF foglio(-kEps, -kEps, s.larghezza() + 2 * kEps, s.altezza() + 2 * kEps);
    for (const OpStampa& op : s.operazioni) {
        const QRectF r = op.tipo == Tipo::Linea ? QRectF(op.da, op.a).normalized() : op.area;
        EXPECT_TRUE(std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
                    std::isfinite(r.height()));
        const bool dentro = r.left() >= foglio.left() && r.top() >= foglio.top() && r.right() <= foglio.right() &&
                            r.bottom() <= foglio.bottom();
        if (op.tipo == Tipo::Testo || op.tipo == Tipo::Vettori || op.tipo == Tipo::Immagine) {
            EXPECT_TRUE(dentro) << op.testo.toStdString() << " at " << r.x() << ", " << r.y() << " size " << r.width()
                                << " x " << r.height();
        }
    }
}

// A drawing whose frame is w x h hundredths of a millimetre.
std::shared_ptr<const platform::emf::Metafile> disegno(std::int32_t w, std::int32_t h) {
    platform::emf::Writer scrittore;
    scrittore.setFrame(platform::emf::Rect{0, 0, w, h});
    const platform::emf::Point linea[] = {{0, 0}, {100, 50}};
    scrittore.polyline(linea);
    return std::make_shared<const platform::emf::Metafile>(platform::emf::Metafile::parse(scrittore.finish()));
}

// ---- chart page ----------------------------------------------------------------------------

DatiGrafico grafico_certificato() {
    DatiGrafico d;
    d.titolo = QStringLiteral("Performance Curves - Fan CBR 400 S         ");
    d.disegno = [](charts::Canvas& c) {
        c.setScale(0, 1, 1, 0);
        c.line(0, 0, 1, 1);
        return true;
    };
    d.dichiarazione_visibile = true;
    d.dichiarazione =
        QStringLiteral("Orvesta Morsland certifies that the fan shown herein is licensed to bear the seal.");
    d.sigillo = 1;
    d.immagine_sigillo = QImage(25, 35, QImage::Format_RGB32);
    return d;
}

TEST(PaginaGrafico, PartsAtTheirPlacesOn280By195) {
    fixture::appQt();
    const auto s = orizzontale(280, 195);
    stampa_grafico(*s, grafico_certificato(), {});
    ASSERT_TRUE(s->fine());
    EXPECT_EQ(s->orientamenti, std::vector<Orientamento>{Orientamento::Orizzontale});
    const auto vettori = ops(*s, Tipo::Vettori);
    ASSERT_EQ(vettori.size(), 1u);
    rettangolo_uguale(vettori[0].area, 30, 35, 165, 145);  // w = 165, 30..195 across, 35..180 down
    const auto immagini = ops(*s, Tipo::Immagine);
    ASSERT_EQ(immagini.size(), 2u);
    rettangolo_uguale(immagini[0].area, 15, 12, 53.12, 4.98);  // the logo
    rettangolo_uguale(immagini[1].area, 196, 135, 25, 35);     // the seal
    const OpStampa* titolo = testo(*s, grafico_certificato().titolo);
    ASSERT_NE(titolo, nullptr);
    EXPECT_NEAR(titolo->da.y(), 30, kEps);
    EXPECT_EQ(titolo->font, (FontStampa{"Times New Roman", 14, true, false, false}));
    // Centred with its padding blanks.
    EXPECT_NEAR(titolo->area.center().x(), 140, 0.01);
    const auto testi = s->testi();
    const auto prima =
        std::find_if(testi.begin(), testi.end(), [](const OpStampa& op) { return op.testo.startsWith("Orvesta"); });
    ASSERT_NE(prima, testi.end());
    EXPECT_NEAR(prima->da.x(), 196, kEps);
    EXPECT_NEAR(prima->da.y(), 45, kEps);
    EXPECT_EQ(prima->font, (FontStampa{"Arial", 8, false, false, false}));
    for (const OpStampa& op : testi)
        if (op.font.nome == "Arial") {
            EXPECT_LE(op.area.right(), 196 + 59 + kEps) << op.testo.toStdString();
        }
    const OpStampa* piede = testo(*s, riga_versione());
    ASSERT_NE(piede, nullptr);
    EXPECT_EQ(piede->da, QPointF(196, 175));
    EXPECT_EQ(piede->font, (FontStampa{"Times New Roman", 10, true, false, false}));
    sul_foglio(*s);
}

TEST(PaginaGrafico, UncertifiedFanAndAChartKeptOnlyAsAPicture) {
    fixture::appQt();
    DatiGrafico d = grafico_certificato();
    d.dichiarazione_visibile = false;
    d.sigillo = -1;
    d.immagine_sigillo = {};
    d.disegno = nullptr;
    d.grafico = QImage(400, 300, QImage::Format_RGB32);
    const auto s = orizzontale(280, 195);
    stampa_grafico(*s, d, {});
    EXPECT_TRUE(ops(*s, Tipo::Vettori).empty());
    const auto immagini = ops(*s, Tipo::Immagine);
    ASSERT_EQ(immagini.size(), 2u);  // logo and chart
    rettangolo_uguale(immagini[1].area, 30, 35, 165, 145);
    EXPECT_EQ(s->testi().size(), 2u);  // title and footer
}

// A statement longer than the column between 45 mm and the seal prints in a
// smaller font rather than running into the seal; without a seal it may use
// the room down to the footer.
TEST(PaginaGrafico, LongStatementStaysAboveTheSealAndTheFooter) {
    fixture::appQt();
    for (const bool sigillo : {true, false}) {
        SCOPED_TRACE(sigillo);
        DatiGrafico d = grafico_certificato();
        d.dichiarazione = QString();
        for (int i = 0; i < 40; ++i)
            d.dichiarazione += QStringLiteral("Zertifizierte Leistungsdaten gemäß AMCA-Norm. ");
        if (!sigillo) {
            d.sigillo = -1;
            d.immagine_sigillo = {};
        }
        const auto s = orizzontale(280, 195);
        stampa_grafico(*s, d, {});
        int righe = 0;
        for (const OpStampa& op : s->testi()) {
            if (op.font.nome != "Arial") continue;
            ++righe;
            EXPECT_LE(op.area.bottom(), (sigillo ? 135 : 175) + kEps) << op.testo.toStdString();
            EXPECT_LE(op.area.right(), 196 + 59 + kEps);
            EXPECT_LT(op.font.punti, 8);
        }
        EXPECT_GT(righe, 20);
    }
}

// ---- dimension drawing page ---------------------------------------------------------------

// The drawing's place for each proportion on 287 x 198 mm, the unit line at
// 170: wide drawings as the page was laid out for, taller ones capped above
// the unit line, and none where there is no proportion.
TEST(PaginaDisegno, DrawingSizeForEachProportion) {
    fixture::appQt();
    const struct {
        const char* nome;
        std::int32_t w, h;  // frame, 0.01 mm
        QRectF atteso;      // empty: no drawing
    } casi[] = {
        {"2:1", 20000, 10000, QRectF(30, 40, 227, 113.5)},
        {"3:1", 30000, 10000, QRectF(30, 40, 227, 227.0 / 3)},
        {"square", 10000, 10000, QRectF(30, 40, 128, 128)},  // 138 tall would reach the unit line
        {"1:2", 10000, 20000, QRectF(30, 40, 64, 128)},
        {"no width", 0, 10000, QRectF()},
        {"no height", 10000, 0, QRectF()},
        {"none", -1, -1, QRectF()},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        DisegnoVentola d;
        d.titolo = QStringLiteral("Fan Dimensional Data: CBR 400 S");
        d.riga_unita = QStringLiteral("All dimensions in [mm]");
        for (std::size_t i = 0; i < N_QUOTE; ++i) {
            d.lettere[i] = QString(QChar('A' + static_cast<int>(i)));
            d.valori[i] = QString::number(100 + i);
        }
        if (c.w >= 0) d.disegno = disegno(c.w, c.h);
        const auto s = orizzontale(287, 198);
        stampa_disegno(*s, d, {});
        ASSERT_TRUE(s->fine());
        const auto vettori = ops(*s, Tipo::Vettori);
        if (c.atteso.isEmpty()) {
            EXPECT_TRUE(vettori.empty());
        } else {
            ASSERT_EQ(vettori.size(), 1u);
            rettangolo_uguale(vettori[0].area, c.atteso.x(), c.atteso.y(), c.atteso.width(), c.atteso.height());
        }
        // Title, unit line and table whatever the drawing.
        const OpStampa* titolo = testo(*s, d.titolo);
        ASSERT_NE(titolo, nullptr);
        EXPECT_NEAR(titolo->da.y(), 20, kEps);
        const OpStampa* unita = testo(*s, d.riga_unita);
        ASSERT_NE(unita, nullptr);
        EXPECT_EQ(unita->da, QPointF(15, 170));
        EXPECT_EQ(unita->font, (FontStampa{"Times New Roman", 9, true, false, false}));
        const OpStampa* a = testo(*s, QStringLiteral("A"));
        ASSERT_NE(a, nullptr);
        EXPECT_NEAR(a->area.center().x(), 20, kEps);  // first 10 mm column from 15
        EXPECT_NEAR(a->da.y(), 177.5, kEps);          // table top 175, padding 2.5
        const OpStampa* ultimo = testo(*s, QStringLiteral("124"));
        ASSERT_NE(ultimo, nullptr);
        EXPECT_NEAR(ultimo->area.center().x(), 260, kEps);  // the 25th column ends at 265
        sul_foglio(*s);
    }
}

TEST(PaginaDisegno, AreaOfTheWorkedExamples) {
    // 287 x 198: a 2:1 drawing is first 276 x 138, then narrowed to 227 x 113.5.
    rettangolo_uguale(area_disegno(287, 198, QSizeF(200, 100), 170), 30, 40, 227, 113.5);
    // A page whose unit line stands lower lets a square drawing reach 138 mm.
    rettangolo_uguale(area_disegno(287, 198, QSizeF(100, 100), 185), 30, 40, 138, 138);
    EXPECT_TRUE(area_disegno(287, 198, QSizeF(), 170).isEmpty());
    EXPECT_TRUE(area_disegno(287, 198, QSizeF(100, 100), 41).isEmpty());  // no room at all
}

// On a sheet too short for the table at 175 mm the table rises so that its
// foot stays on the sheet; the unit line and the drawing's cap follow it.
// A value too wide for its column widens that column.
TEST(PaginaDisegno, ShortSheetAndWideValues) {
    fixture::appQt();
    DisegnoVentola d;
    d.titolo = QStringLiteral("Fan Dimensional Data: CBR 400 S");
    d.riga_unita = QStringLiteral("All dimensions in [in]");
    for (std::size_t i = 0; i < N_QUOTE; ++i) {
        d.lettere[i] = QString(QChar('A' + static_cast<int>(i)));
        d.valori[i] = QString::number(10.5 + static_cast<double>(i));
    }
    d.lettere[24] = QStringLiteral("UxS");
    d.valori[24] = QStringLiteral("15.75x15.75");
    d.disegno = disegno(10000, 10000);
    const auto s = orizzontale(277.2, 190.2);
    stampa_disegno(*s, d, {});
    const OpStampa* unita = testo(*s, d.riga_unita);
    ASSERT_NE(unita, nullptr);
    const OpStampa* valore = testo(*s, d.valori[24]);
    ASSERT_NE(valore, nullptr);
    EXPECT_LT(unita->da.y(), 170);
    const auto vettori = ops(*s, Tipo::Vettori);
    ASSERT_EQ(vettori.size(), 1u);
    EXPECT_LT(vettori[0].area.bottom(), unita->da.y());
    EXPECT_NEAR(vettori[0].area.width(), vettori[0].area.height(), kEps);
    double fondo = 0;
    for (const OpStampa& op : s->operazioni)
        if (op.tipo == Tipo::Linea) fondo = std::max(fondo, std::max(op.da.y(), op.a.y()));
    EXPECT_LE(fondo, 190.2 + kEps);
    // The widened last column holds its value between its rules.
    double destra = 0;
    for (const OpStampa& op : s->operazioni)
        if (op.tipo == Tipo::Linea && op.da.x() == op.a.x()) destra = std::max(destra, op.da.x());
    EXPECT_LE(valore->area.right(), destra);
    EXPECT_EQ(valore->font.punti, 9);
    sul_foglio(*s);
}

// ---- performance-curves page ---------------------------------------------------------------

CurveVentola curve_prova() {
    CurveVentola d;
    d.titolo = QStringLiteral("  Performance Curves - Fan CBR 400 S         ");
    d.etichetta_giri = QStringLiteral(" Fan Speed");
    d.giri = QStringLiteral("1571");
    d.unita_giri = QStringLiteral("rpm");
    d.tabella[0] = {"A.Vol.", "P.Stat", "P.Dyn", "P.Tot", "Power", "Effic.", "LwoA"};
    d.tabella[1] = {"m³/h", "Pa", "Pa", "Pa", "kW", "    %", "dBA"};
    for (int r = 2; r < RIGHE_CURVE; ++r)
        for (int c = 0; c < COLONNE_CURVE; ++c)
            d.tabella[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = QString::number(r * 10 + c);
    d.riga_lavoro = 9;
    d.nota =
        QStringLiteral("Orvesta Morsland S.p.A. certifies that the fan shown herein is licensed to bear the seal.");
    return d;
}

TEST(PaginaCurve, FrameTableAndFooterOn280By195) {
    fixture::appQt();
    const auto s = orizzontale(280, 195);
    const CurveVentola d = curve_prova();
    stampa_curve(*s, d, {});
    ASSERT_TRUE(s->fine());
    EXPECT_EQ(s->orientamenti, std::vector<Orientamento>{Orientamento::Orizzontale});
    // The heavy frame from (22.4, 29.25) to (162.4, 157.95), four printer dots wide.
    const auto cornici = ops(*s, Tipo::Rettangolo);
    ASSERT_EQ(cornici.size(), 1u);
    rettangolo_uguale(cornici[0].area, 22.4, 29.25, 140, 128.7);
    EXPECT_NEAR(cornici[0].spessore, 0.4, kEps);
    const auto immagini = ops(*s, Tipo::Immagine);
    ASSERT_EQ(immagini.size(), 1u);
    rettangolo_uguale(immagini[0].area, 22.4, 9.75, 50.4, 4.68);  // the logo
    // The title without its blanks, centred over the page.
    const OpStampa* titolo = testo(*s, d.titolo.trimmed());
    ASSERT_NE(titolo, nullptr);
    EXPECT_NEAR(titolo->area.center().x(), 140, kEps);
    EXPECT_NEAR(titolo->da.y(), 9.75, kEps);
    const OpStampa* giri = testo(*s, QStringLiteral("Fan Speed:  1571  rpm"));
    ASSERT_NE(giri, nullptr);
    EXPECT_NEAR(giri->area.center().x(), 176.4 + 49, kEps);
    EXPECT_NEAR(giri->da.y(), 19.5, kEps);
    EXPECT_EQ(giri->font, (FontStampa{"Arial", 12, true, false, false}));
    // The table from x 176.4: seven 14 mm columns, captions centred in the first row.
    const OpStampa* cap = testo(*s, QStringLiteral("A.Vol."));
    ASSERT_NE(cap, nullptr);
    EXPECT_NEAR(cap->area.center().x(), 176.4 + 7, kEps);
    EXPECT_NEAR(cap->da.y(), 29.25 + 0.4875, kEps);
    EXPECT_EQ(cap->font, (FontStampa{"Arial", 8, true, false, false}));
    EXPECT_NE(testo(*s, QStringLiteral("%")), nullptr);  // leading blanks removed
    // Note under the table, footer under the note, both from x 176.4.
    const OpStampa* nota = testo(*s, QStringLiteral("Orvesta"));
    const OpStampa* piede = testo(*s, riga_versione());
    ASSERT_NE(piede, nullptr);
    EXPECT_NEAR(piede->da.x(), 176.4, kEps);
    EXPECT_EQ(piede->font, (FontStampa{"Times New Roman", 10, false, false, false}));
    double fondo_tabella = 0, fondo_nota = 0;
    for (const OpStampa& op : s->testi()) {
        if (op.font.punti == 8 && op.font.grassetto) fondo_tabella = std::max(fondo_tabella, op.area.bottom());
        if (op.font.nome == "Arial" && !op.font.grassetto) fondo_nota = std::max(fondo_nota, op.area.bottom());
    }
    (void)nota;
    EXPECT_GT(fondo_nota, fondo_tabella);
    EXPECT_NEAR(piede->da.y(), fondo_nota + 1.95, kEps);
    sul_foglio(*s);
}

// The red row is the duty point's row, and only while that row shows values:
// no row at all, a row outside the points, or an emptied row print no red.
TEST(PaginaCurve, RedRowOnlyBesideItsOwnValues) {
    fixture::appQt();
    const struct {
        const char* nome;
        int riga;
        bool svuota;
        int rossa;  // table row, 0 none
    } casi[] = {
        {"duty row 9", 9, false, 10},     {"first point", 2, false, 3}, {"last point", 21, false, 22},
        {"none", -1, false, 0},           {"captions", 0, false, 0},    {"units", 1, false, 0},
        {"past the table", 22, false, 0}, {"empty row", 21, true, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        CurveVentola d = curve_prova();
        d.riga_lavoro = c.riga;
        if (c.svuota) d.tabella[21] = {};
        EXPECT_EQ(riga_rossa_curve(d), c.rossa);
        const auto s = orizzontale(280, 195);
        stampa_curve(*s, d, {});
        QStringList rossi;
        for (const OpStampa& op : s->testi())
            if (op.colore == QColor(255, 0, 0)) rossi << op.testo;
        QStringList attesi;
        if (c.rossa)
            for (const QString& t : d.tabella[static_cast<std::size_t>(c.riga)]) attesi << t;
        EXPECT_EQ(rossi, attesi);
    }
}

TEST(PaginaCurve, CertificationNoteByCodeAndOutlet) {
    Testi t;
    for (int i = 10; i <= 20; ++i) t.testi_curve[i] = QString::number(i);
    const struct {
        double codice;
        QString canalizzata, libera;
    } casi[] = {
        {0, "", ""},       {0.4, "", ""},   {1, "10", "11"}, {2, "12", "13"}, {3, "15", "16"}, {4, "17", "18"},
        {4.5, "17", "18"}, {5, "19", "20"}, {5.5, "", ""},   {6, "", ""},     {-3, "", ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice);
        EXPECT_EQ(nota_certificazione_curve(t, c.codice, true), c.canalizzata);
        EXPECT_EQ(nota_certificazione_curve(t, c.codice, false), c.libera);
    }
}

// A long note and long captions keep to the table's column and the page.
TEST(PaginaCurve, LongCaptionsAndNoteStayInTheirColumns) {
    fixture::appQt();
    CurveVentola d = curve_prova();
    d.tabella[0] = {"Volumenstrom",   "Statischer Druck", "P.Dyn", "Gesamtdruck",
                    "Wellenleistung", "Wirkungsgrad",     "LwoA"};
    d.nota.clear();
    for (int i = 0; i < 60; ++i) d.nota += QStringLiteral("Zertifizierte Leistungsdaten. ");
    const auto s = orizzontale(280, 195);
    stampa_curve(*s, d, {});
    // The caption too wide even in the smallest font wraps in its column,
    // above the units row.
    double fondo_caption = 0;
    for (const OpStampa& op : s->testi()) {
        if (op.testo.trimmed() != "Statischer" && op.testo.trimmed() != "Druck") continue;
        EXPECT_GE(op.area.left(), 176.4 + 14);
        EXPECT_LE(s->larghezzaCarattere(op.font) * op.testo.trimmed().size() + op.area.left(), 176.4 + 28);
        fondo_caption = std::max(fondo_caption, op.area.bottom());
    }
    ASSERT_GT(fondo_caption, 0);
    const OpStampa* unita = testo(*s, QStringLiteral("m³/h"));
    ASSERT_NE(unita, nullptr);
    EXPECT_GT(unita->da.y(), fondo_caption);
    for (const OpStampa& op : s->testi()) EXPECT_LE(op.area.right(), 176.4 + 98 + kEps) << op.testo.toStdString();
    const OpStampa* piede = testo(*s, riga_versione());
    ASSERT_NE(piede, nullptr);
    EXPECT_LE(piede->area.bottom(), 195 + kEps);
    for (const OpStampa& op : s->testi())
        if (op.font.nome == "Arial" && !op.font.grassetto) {
            EXPECT_LE(op.area.bottom(), piede->da.y()) << op.testo.toStdString();
        }
    sul_foglio(*s);
}

// ---- belt-drive sheet ------------------------------------------------------------------------

FoglioTrasmissione foglio_prova() {
    FoglioTrasmissione f;
    f.titolo = QStringLiteral("Belt Selection - Data Sheet - CBR 400 S");
    f.trasmissione = QStringLiteral("Drive details 100/90 x 1 SPA");
    f.motore = QStringLiteral("MOTOR");
    f.soffilatore = QStringLiteral("FAN");
    f.nuovo_pf = QStringLiteral("New Working Point");
    for (std::size_t k = 0; k < 35; ++k) {
        f.nomi[k] = QStringLiteral(" Name %1").arg(k);
        f.valori[k] = QString::number(1000 + k);
        f.unita[k] = QStringLiteral("mm");
    }
    f.nomi[33] = QStringLiteral("Required Point");
    f.simboli = {QStringLiteral("Pst"), QStringLiteral("V")};
    f.sede = QStringLiteral("Orvesta Morsland S.p.A.");
    f.indirizzo_sede = QStringLiteral(
        "Via delle Pale 1\r\n00000 Orvesano (XX) - Italy\r\nTel. +39 000 0000100\r\n"
        "Fax +39 000 0000199\r\nwww.orvesta-morsland.example\r\ninfo@orvesta-morsland.example");
    f.legale = QStringLiteral("Orvesta Morsland S.p.A. - VAT IT00000000000. ");
    f.avvertenza = QStringLiteral("Dimensions and performances can be modified without prior notice");
    f.versione = QStringLiteral("Version");
    f.stampato = QStringLiteral("printed");
    f.alle = QStringLiteral("at");
    f.momento = QDateTime(QDate(2026, 12, 14), QTime(13, 30));
    return f;
}

CampiStampa campi_prova() {
    CampiStampa c;
    c.etichette = {QStringLiteral("Customer"), QStringLiteral("Project"), QStringLiteral("Reference")};
    c.dati = {QStringLiteral("ACME Fans"), QStringLiteral("Hall 4"), QStringLiteral("Q-117")};
    return c;
}

TEST(FoglioTrasmissione, HeadTablesAndFooterAtTheirPlaces) {
    fixture::appQt();
    SuperficieRegistrata s(200, 287);
    const FoglioTrasmissione f = foglio_prova();
    stampa_trasmissione(s, f, campi_prova());
    ASSERT_TRUE(s.fine());
    EXPECT_EQ(s.orientamenti, std::vector<Orientamento>{Orientamento::Verticale});
    // Head boxes, title band and body frame.
    const auto r = ops(s, Tipo::Rettangolo);
    ASSERT_EQ(r.size(), 6u);
    rettangolo_uguale(r[0].area, 15, 5, 34, 28);
    rettangolo_uguale(r[1].area, 49, 5, 61, 28);
    rettangolo_uguale(r[2].area, 110, 5, 25, 28);
    rettangolo_uguale(r[3].area, 135, 5, 60, 28);
    rettangolo_uguale(r[4].area, 15, 33, 180, 12);
    rettangolo_uguale(r[5].area, 15, 45, 180, 157);
    rettangolo_uguale(ops(s, Tipo::Immagine).at(0).area, 16, 17, 32, 3);
    // Office: name at (51, 6), the address from 6 + 4.4 in lines 1.1 x 3.2 apart.
    EXPECT_EQ(testo(s, f.sede)->da, QPointF(51, 6));
    EXPECT_NEAR(testo(s, QStringLiteral("Via delle Pale 1"))->da.y(), 10.4, kEps);
    EXPECT_NEAR(testo(s, QStringLiteral("info@orvesta-morsland.example"))->da.y(), 10.4 + 5 * 3.52, kEps);
    // Header fields 1.5 x 4 mm apart from y 8.
    EXPECT_EQ(testo(s, QStringLiteral("Reference"))->da, QPointF(112, 20));
    EXPECT_EQ(testo(s, QStringLiteral("Q-117"))->da, QPointF(137, 20));
    // Tables: titles and first rows.
    EXPECT_NEAR(testo(s, f.titolo)->da.y(), 37, kEps);
    EXPECT_NEAR(testo(s, f.motore)->area.center().x(), 146, kEps);
    EXPECT_NEAR(testo(s, f.motore)->da.y(), 47, kEps);
    EXPECT_EQ(testo(s, QStringLiteral("Name 0"))->da, QPointF(20.75, 58.5));
    EXPECT_EQ(testo(s, QStringLiteral("Name 27"))->da, QPointF(20.75, 156.5));
    EXPECT_EQ(testo(s, QStringLiteral("Name 12"))->da, QPointF(105.75, 58.5));
    EXPECT_EQ(testo(s, QStringLiteral("Name 20"))->da, QPointF(105.75, 128.5));
    EXPECT_NEAR(testo(s, f.nomi[33])->da.y(), 180, kEps);
    EXPECT_NEAR(testo(s, QStringLiteral("Pst"))->area.center().x(), 109.25, kEps);
    EXPECT_NEAR(testo(s, QStringLiteral("Pst"))->da.y(), 191.5, kEps);
    // Footer at (17, 204) in 6 point.
    const auto testi = s.testi();
    QString piede;
    for (const OpStampa& op : testi) {
        if (op.da.y() < 204) continue;
        EXPECT_EQ(op.da.x(), 17);
        EXPECT_EQ(op.font.punti, 6);
        EXPECT_NEAR(op.da.y(), 204 + 2.4 * (piede.isEmpty() ? 0 : 1), kEps);
        piede += op.testo;
    }
    EXPECT_EQ(piede,
              "Orvesta Morsland S.p.A. - VAT IT00000000000. Dimensions and performances can be modified "
              "without prior notice - Version 3.3.0 printed " +
                  QLocale().toString(QDate(2026, 12, 14), QLocale::ShortFormat) + " at " +
                  QLocale().toString(QTime(13, 30), QLocale::ShortFormat));
    sul_foglio(s);
}

// Address blocks with CR LF, with lone CRs or LFs, without any break, and
// long ones; long names, captions and entries: each stays in its box of the
// head and loses no character.
TEST(FoglioTrasmissione, HeadBlocksStayInTheirBoxes) {
    fixture::appQt();
    const struct {
        const char* nome;
        QString sede, indirizzo, campo;
        QStringList righe;  // the address lines expected, when known
    } casi[] = {
        {"CR LF",
         "Orvesta Morsland S.p.A.",
         "Via delle Pale 1\r\n00000 Orvesano",
         "ACME",
         {"Via delle Pale 1", "00000 Orvesano"}},
        {"lone CR and LF",
         "Orvesta Morsland S.p.A.",
         "Via delle Pale 1\rOrvesano\nItaly",
         "ACME",
         {"Via delle Pale 1", "Orvesano", "Italy"}},
        {"ends with CR LF", "Orvesta Morsland S.p.A.", "Via delle Pale 1\r\n", "ACME", {"Via delle Pale 1", ""}},
        {"no break",
         "Orvesta Morsland S.p.A.",
         "Via delle Pale 1 - 00000 Orvesano (XX) - Italy - Tel. +39 000 0000100 - Fax +39 000 0000199 - "
         "www.orvesta-morsland.example - info@orvesta-morsland.example",
         "ACME",
         {}},
        {"ten lines",
         "Orvesta Morsland North America Incorporated Ventilation Division",
         "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10",
         "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
         {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        FoglioTrasmissione f = foglio_prova();
        f.sede = c.sede;
        f.indirizzo_sede = c.indirizzo;
        CampiStampa campi = campi_prova();
        campi.etichette[2] = QStringLiteral("Référence du client");
        campi.dati[0] = c.campo;
        SuperficieRegistrata s(200, 287);
        stampa_trasmissione(s, f, campi);
        QStringList indirizzo;
        for (const OpStampa& op : s.testi()) {
            const QPointF p = op.da;
            if (p.y() >= 33) continue;  // below the head
            const double destra = p.x() < 110 ? 110 : p.x() < 135 ? 135 : 195;
            EXPECT_LE(op.area.right(), destra - 0.9) << op.testo.toStdString();
            EXPECT_LE(op.area.bottom(), 33 + kEps) << op.testo.toStdString();
            if (p.x() == 51 && op.font.punti <= 8 && !op.font.grassetto) indirizzo << op.testo;
        }
        if (!c.righe.isEmpty()) {
            EXPECT_EQ(indirizzo, c.righe);
        }
        if (QString(c.nome) == "no break") {
            EXPECT_GT(indirizzo.size(), 2);
            EXPECT_EQ(indirizzo.join(' '), c.indirizzo);
        }
    }
}

// Long translated row names and frame captions: every table's texts keep to
// their columns, the tables one font size, and nothing leaves the body.
TEST(FoglioTrasmissione, LongCaptionsKeepToTheirColumns) {
    fixture::appQt();
    FoglioTrasmissione f = foglio_prova();
    for (std::size_t k = 0; k < 33; ++k) f.nomi[k] = QStringLiteral(" Statische Riemenvorspannung Nr. %1").arg(k);
    f.trasmissione = QStringLiteral("Riemendetails 100/90 x 1 SPA mit Spannrolle und Schutzgitter");
    f.titolo = QStringLiteral("Riemenauslegung - ") + QString(60, QChar('X'));
    SuperficieRegistrata s(200, 287);
    stampa_trasmissione(s, f, campi_prova());
    double punti = 0;
    for (const OpStampa& op : s.testi()) {
        if (op.testo.startsWith("Statische")) {
            EXPECT_LE(op.area.right(), (op.da.x() < 100 ? 70 : 155) - 0.75 + kEps) << op.testo.toStdString();
            if (punti == 0) punti = op.font.punti;
            EXPECT_EQ(op.font.punti, punti);
        }
        if (op.da.y() > 33 && op.da.y() < 202) {
            EXPECT_GE(op.area.left(), 15 - kEps) << op.testo.toStdString();
            EXPECT_LE(op.area.right(), 195 + kEps) << op.testo.toStdString();
        }
    }
    EXPECT_LT(punti, 10);
    EXPECT_GE(punti, kPuntiMinimi);
    const OpStampa* titolo = testo(s, f.trasmissione);
    ASSERT_NE(titolo, nullptr);
    EXPECT_GE(titolo->area.left(), 20 - kEps);
    EXPECT_LE(titolo->area.right(), 102 + kEps);
    sul_foglio(s);
}

}  // namespace
