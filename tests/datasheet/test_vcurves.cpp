// The performance-curves window: the table against the library's curve
// export in both unit systems, the duty row, the sound side and its switch,
// a failed recalculation, rows the library did not write, the copy, and the
// chart's texts in its box beside the table.
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "CalcoliScheda.h"
#include "Calcolo2.h"
#include "EtichetteCurve.h"
#include "GraficoBox.h"
#include "RecordingCanvas.h"
#include "SchedaFixture.h"
#include "Stampa_curve.h"
#include "SuperficieRegistrata.h"
#include "frmVcurves2.h"

namespace soffil {
namespace {

// The curve export called here directly, for the expected values.
std::array<PuntoCurva, ORV_CURVE_POINTS> esporta(const FanRecord& fan, std::int16_t richiesta, std::int16_t& riga) {
    std::array<PuntoCurva, ORV_CURVE_POINTS> punti{};
    auto pcurves = ORV_ROUTINE(GET_PCURVES);
    EXPECT_NE(pcurves, nullptr);
    const FanRecordLibreria ventola = toLibrary(fan);
    riga = richiesta;
    pcurves(&ventola, punti.data(), &riga);
    return punti;
}

QString numero(double v, double fattore, int decimali) {
    const double scala = std::pow(10.0, decimali);
    return QString::number(std::floor(v * fattore * scala + 0.5) / scala, 'g', 15);
}

// A sound level to a tenth, a half to the even neighbour.
QString suono(double v) { return QString::number(std::nearbyint(v * 10) / 10, 'g', 15); }

// The chart measured in the font of its box, as the window paints it.
class CanvasNelFont : public charts::RecordingCanvas {
public:
    CanvasNelFont(QSizeF misura, const QFont& font) : RecordingCanvas(misura), metriche_(font) {}
    QRectF inchiostro(QPointF angolo, const QString& testo) const {
        const QString t = testo.trimmed();
        const double prima = metriche_.horizontalAdvance(testo.left(testo.indexOf(t)));
        return QRectF(angolo + QPointF(prima, 0.0), QSizeF(metriche_.horizontalAdvance(t), metriche_.height()));
    }

protected:
    QSizeF measureText(const QString& testo, bool) const override {
        return QSizeF(metriche_.horizontalAdvance(testo), metriche_.height());
    }

private:
    QFontMetricsF metriche_;
};

class Curve : public fixture::Scheda {
protected:
    QString cella(const frmVcurves2& f, int r, int c) const { return f.Grid1->item(r, c)->text(); }
    using DisegnoNelFont =
        std::function<void(const frmVcurves2& f, const CanvasNelFont& canvas, const charts::ScaleCurve& sc)>;
    void nel_font(bool imperiali, int lingua, const DisegnoNelFont& prova, int larghezza = 0);
};

TEST_F(Curve, TableInEveryUnitAgainstTheCurveExport) {
    const FanRecord fan = seleziona_ventola("CBR-S", "CBR 400 S");
    ASSERT_GT(fan.lwa_mandata, 0);
    std::int16_t riga = 0;
    const auto punti = esporta(fan, 0, riga);
    ASSERT_GE(riga, 1);

    struct Caso {
        bool imperiali;
        int portata, pressione;  // unit indexes
        int dec_portata, dec_pressione;
        const char* nome_portata;
        const char* nome_pressione;
        const char* nome_potenza;
    };
    const Caso casi[] = {
        {false, 0, 0, 0, 1, "m³/h", "Pa", "kW"},
        {false, 1, 1, 2, 2, "m³/s", "N/m²", "kW"},
        {false, 2, 2, 0, 2, "l/s", "mm wg", "kW"},
        {true, 3, 3, 0, 2, "cfm", "in wg", "hp"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome_portata);
        s.unita_imperiali = c.imperiali;
        s.dati_input[0][1] = c.portata;
        s.dati_input[1][1] = c.pressione;
        carica_curve_scheda(fan);
        frmVcurves2 f(s, DaScheda{1, 0});
        f.Form_Load();
        EXPECT_EQ(f.windowTitle(), "Performance Curves - Fan  CBR 400 S         ");
        EXPECT_EQ(f.Label1->text(), " Fan Speed");
        EXPECT_EQ(f.Label2->text(), QString::number(s.giri_curve));
        EXPECT_EQ(f.Label3->text(), "rpm");
        const QStringList intestazione{"A.Vol.", "P.Stat", "P.Dyn", "P.Tot", "Power", "Effic.", "LwoA"};
        const QStringList unita{QString::fromUtf8(c.nome_portata), QString::fromUtf8(c.nome_pressione),
                                QString::fromUtf8(c.nome_pressione), QString::fromUtf8(c.nome_pressione),
                                c.nome_potenza, "    %", "dBA"};
        // A unit too wide for its column at the readable size takes two lines.
        for (int col = 0; col < 7; ++col) {
            EXPECT_EQ(cella(f, 0, col), intestazione[col]);
            const QString mostrata = cella(f, 1, col).replace(QLatin1Char('\n'), QLatin1Char(' '));
            EXPECT_EQ(mostrata.normalized(QString::NormalizationForm_KC),
                      unita[col].normalized(QString::NormalizationForm_KC));
        }
        const double fq = c.portata == 0 ? 1 : s.conversioni[0][0][static_cast<std::size_t>(c.portata)];
        const double fp = c.pressione == 0 ? 1 : s.conversioni[1][0][static_cast<std::size_t>(c.pressione)];
        const double fw = c.imperiali ? 0.0 + s.fattori_imperiali[3] : 1.0;
        for (int r = 2; r < 22; ++r) {
            const PuntoCurva& p = punti[static_cast<std::size_t>(r - 2)];
            SCOPED_TRACE(r);
            EXPECT_EQ(cella(f, r, 0), numero(p.portata, fq, c.dec_portata));
            EXPECT_EQ(cella(f, r, 1), numero(p.pressione_statica, fp, c.dec_pressione));
            EXPECT_EQ(cella(f, r, 2), numero(p.pressione_dinamica, fp, c.dec_pressione));
            EXPECT_EQ(cella(f, r, 3), numero(p.pressione_totale, fp, c.dec_pressione));
            EXPECT_EQ(cella(f, r, 4), numero(p.potenza, fw, 3));
            EXPECT_EQ(cella(f, r, 5), numero(p.rendimento, 1, 1));
            EXPECT_EQ(cella(f, r, 6), suono(p.rumore));
            // Only the duty row is marked, bold on cyan.
            const QTableWidgetItem* it = f.Grid1->item(r, 3);
            EXPECT_EQ(it->font().bold(), r == riga + 1);
            EXPECT_EQ(it->background().color() == QColor(0, 255, 255), r == riga + 1);
        }
        EXPECT_EQ(f.dati().riga_lavoro, riga + 1);
        EXPECT_EQ(f.Output, -1);  // the library's default side is the outlet
        EXPECT_FALSE(f.dati().grafico.isNull());
    }
}

// Ctrl+I asks for the inlet side and Ctrl+O for the outlet; each acts only
// from the other side. A failed recalculation keeps everything shown.
TEST_F(Curve, SideSwitchItsRefusalAndAFailedRecalculation) {
    const FanRecord fan = seleziona_ventola("CBR-S", "CBR 400 S");
    ASSERT_GT(fan.lwa_aspirazione, 0);
    carica_curve_scheda(fan);
    frmVcurves2 f(s, DaScheda{1, 0});
    f.Form_Load();
    ASSERT_EQ(f.Output, -1);
    const TabellaCurve uscita = f.dati().tabella;

    // Refused: Ctrl+O on the outlet side, Ctrl+Shift+I, a plain I.
    f.Form_KeyUp(Qt::Key_O, Qt::ControlModifier);
    f.Form_KeyUp(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    f.Form_KeyUp(Qt::Key_I, {});
    EXPECT_EQ(f.Output, -1);
    EXPECT_EQ(f.dati().tabella, uscita);
    EXPECT_EQ(s.flag_calcolo, f.dati().riga_lavoro - 1);

    // The inlet side: the library's inlet column, one blank less in the caption.
    f.Form_KeyUp(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(f.Output, 0);
    EXPECT_EQ(cella(f, 0, 6), "LwiA");
    EXPECT_EQ(f.windowTitle(), "Performance Curves - Fan CBR 400 S         ");
    std::int16_t riga = 0;
    const auto ingresso = esporta(fan, -1, riga);
    for (int r = 2; r < 22; ++r) EXPECT_EQ(cella(f, r, 6), suono(ingresso[static_cast<std::size_t>(r - 2)].rumore));
    EXPECT_NE(f.dati().tabella, uscita);
    const TabellaCurve aspirazione = f.dati().tabella;

    // A recalculation the library refuses: its message, and the inlet table,
    // caption, side and points stay.
    s.scheda_corrente.n_record = 999;
    const QString titolo = f.windowTitle();
    f.Form_KeyUp(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(script.messaggi.size(), 1);
    EXPECT_EQ(f.Output, 0);
    EXPECT_EQ(f.dati().tabella, aspirazione);
    EXPECT_EQ(f.windowTitle(), titolo);
    EXPECT_EQ(s.flag_calcolo, f.dati().riga_lavoro - 1);
    EXPECT_EQ(s.punti_curva(1).rumore, ingresso[0].rumore);
    for (int c = 0; c < 7; ++c) EXPECT_TRUE(f.Grid1->item(f.dati().riga_lavoro, c)->font().bold());

    // Back to the outlet once the fan is readable again.
    s.scheda_corrente.n_record = fan.n_record;
    f.Form_KeyUp(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(f.Output, -1);
    EXPECT_EQ(f.dati().tabella, uscita);
}

// A fan without an inlet level: the library gives the outlet column for an
// inlet request, and the caption names the outlet.
TEST_F(Curve, CaptionNamesTheSideTheLibraryUsed) {
    FanRecord v;
    v.lwa_mandata = 80;
    v.lwa_aspirazione = 0;
    EXPECT_EQ(lato_rumore(v, -1), -1);
    EXPECT_EQ(lato_rumore(v, -2), -1);
    EXPECT_EQ(lato_rumore(v, 0), -1);
    v.lwa_aspirazione = 78;
    EXPECT_EQ(lato_rumore(v, -1), 0);
    v.lwa_mandata = 0;
    EXPECT_EQ(lato_rumore(v, -2), 0);
    EXPECT_EQ(lato_rumore(v, 0), 0);
}

// Rows the library did not write (left as the call cleared them) are no data
// anywhere: after 12 points, the window's rows stay empty and unmarked, the
// chart joins the 12 points alone and none runs back to the origin, and the
// copy and the printed page hold the 12 rows and no empty one. A duty row
// among the empty ones marks nothing. A failed call leaves no earlier fan's
// rows behind.
TEST_F(Curve, RowsTheLibraryDidNotWriteAreNoData) {
    const FanRecord fan = seleziona_ventola("CBR-S", "CBR 400 S");
    for (const std::int16_t duty : {7, 15}) {
        SCOPED_TRACE(duty);
        carica_curve_scheda(fan);
        for (int i = 13; i <= 20; ++i) s.punti_curva(i) = PuntoCurva{};
        s.flag_calcolo = duty;
        const bool marcata = duty <= 12;
        frmVcurves2 f(s, DaScheda{1, 0});
        f.Form_Load();
        for (int r = 2; r < 22; ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(cella(f, r, 0).isEmpty(), r >= 14);
            EXPECT_EQ(f.Grid1->item(r, 0)->font().bold(), marcata && r == duty + 1);
        }
        EXPECT_EQ(f.dati().riga_lavoro, marcata ? duty + 1 : -1);

        const CurveVentola& d = f.dati();
        charts::RecordingCanvas c(f.graph->size());
        charts::disegna_curve(c, d.punti, d.riga_grafico, d.ventola, d.ingressi);
        int segmenti = 0;
        for (const charts::CanvasOp& op : c.ops(charts::CanvasOp::Kind::Line)) {
            if (op.colour != charts::colorePressioneTotale() || op.lineWidth != 2) continue;
            ++segmenti;
            EXPECT_GE(op.to.x(), s.punti_curva(1).portata * d.ingressi.fattore_portata);
        }
        EXPECT_EQ(segmenti, 11);
        EXPECT_EQ(c.ops(charts::CanvasOp::Kind::Circle).size(), marcata ? 2u : 0u);

        // The page's table: a rule over each of its 14 rows and one under the last.
        SuperficieRegistrata sup(195, 280);
        stampa_curve(sup, d, CampiStampa{});
        const double x = layout_curve(280, 195).tabella.x();
        int regole = 0;
        for (const OpStampa& op : sup.operazioni)
            regole += op.tipo == OpStampa::Tipo::Linea && op.da.y() == op.a.y() && std::abs(op.da.x() - x) < 1e-9;
        EXPECT_EQ(regole, 15);

        f.Form_KeyUp(Qt::Key_C, Qt::ControlModifier);
        const QStringList righe = script.appunti.split(QStringLiteral("\r\n"));
        ASSERT_EQ(righe.size(), 13);  // 12 rows, each ended
        EXPECT_TRUE(righe[0].startsWith(cella(f, 2, 0) + QLatin1Char('\t')));
        EXPECT_TRUE(righe[11].startsWith(cella(f, 13, 0) + QLatin1Char('\t')));
        EXPECT_TRUE(righe[12].isEmpty());
    }

    // A failed call after a whole table: not one of its rows is left.
    carica_curve_scheda(fan);
    ASSERT_NE(s.punti_curva(20).portata, 0);
    FanRecord ignota = fan;
    ignota.n_record = 999;
    std::int16_t ok = 0;
    carica_curve(s, ok, ignota);
    EXPECT_EQ(s.flag_calcolo, 301);
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(s.punti_curva(i).portata, 0) << i;
}

// The chart stands in its box left of the table of points: every text of it
// (in the recording surface's fixed metrics, wider than the screen's font)
// inside the box and none under the table, and the sound axis keeps its value
// labels beside its ticks, at duty points of DDM 12-12 T whose sound levels
// run from about 90 to about 103 dB ("100.5" is wider than "91"), in every
// language and both unit systems.
TEST_F(Curve, ChartTextsInsideItsBoxClearOfTheTable) {
    const struct {
        double portata, pressione;  // m3/h, Pa
    } punti[] = {{3000, 500}, {5000, 900}, {4500, 1200}};
    for (const auto& punto : punti) {
        unita(0, 0, 0, false);
        seleziona({"DDM-T"}, punto.portata, punto.pressione, true, true);
        const int i = fixture::indice_risultato(s, "DDM 12-12 T");
        ASSERT_GE(i, 0);
        s.risultato_corrente = static_cast<std::int16_t>(i);
        carica_curve_scheda(s.risultati[static_cast<std::size_t>(i)]);
        for (const bool imperiali : {false, true})
            for (int lingua = 1; lingua <= 5; ++lingua) {
                SCOPED_TRACE(testing::Message() << punto.portata << " m3/h " << punto.pressione << " Pa, language "
                                                << lingua << (imperiali ? " imperial" : " metric"));
                unita(imperiali ? 3 : 0, imperiali ? 3 : 0, imperiali ? 1 : 0, imperiali);
                carica_testi(lingua, "Soffil", s.testi);
                frmVcurves2 f(s, DaScheda{1, 0});
                f.Form_Load();
                const QRect box = f.graph->geometry();
                const QRect tabella = f.Grid1->geometry();
                EXPECT_LE(box.right(), tabella.left() - 1);
                EXPECT_EQ(f.dati().grafico.size(), box.size());

                charts::RecordingCanvas c(box.size());
                const CurveVentola& d = f.dati();
                charts::disegna_curve(c, d.punti, d.riga_grafico, d.ventola, d.ingressi);
                int suono = 0;
                for (const charts::CanvasOp& op : c.ops(charts::CanvasOp::Kind::Text)) {
                    const QString testo = op.text.trimmed();
                    if (testo.isEmpty()) continue;
                    const double w = charts::RecordingCanvas::kCharWidth;
                    const QPointF angolo = op.deviceFrom + QPointF(box.topLeft());
                    const QRectF ink(angolo + QPointF(w * double(op.text.indexOf(testo)), 0),
                                     QSizeF(w * double(testo.size()), charts::RecordingCanvas::kTextHeight));
                    EXPECT_TRUE(QRectF(box).adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(ink)) << op.text.toStdString();
                    EXPECT_FALSE(ink.intersects(QRectF(tabella))) << op.text.toStdString();
                    bool numero = false;
                    testo.toDouble(&numero);
                    if (numero && op.colour == QColor(255, 0, 0)) ++suono;
                }
                EXPECT_GE(suono, 2);
            }
    }
}


// The current fan's curves window in a language and unit system, its chart
// drawn in the font of its box (in a box as tall and `larghezza` pixels wide,
// where that is given), handed over with the chart's scales.
void Curve::nel_font(bool imperiali, int lingua, const DisegnoNelFont& prova, int larghezza) {
    unita(imperiali ? 3 : 0, imperiali ? 3 : 0, imperiali ? 1 : 0, imperiali);
    carica_testi(lingua, "Soffil", s.testi);
    frmVcurves2 f(s, DaScheda{1, 0});
    f.Form_Load();
    const CurveVentola& d = f.dati();
    QSize misura = f.graph->size();
    if (larghezza > 0) misura.setWidth(larghezza);
    CanvasNelFont canvas(misura, f.graph->font());
    charts::disegna_curve(canvas, d.punti, d.riga_grafico, d.ventola, d.ingressi);
    std::array<double, charts::kPuntiCurva> portate{};
    prova(f, canvas, charts::scale_curve(portate, charts::valori_curve(d.punti, d.ingressi, portate)));
}

// In the box's own font, where the efficiency axis' title once took the place
// of a power label, and where the pressure axis' numbers ran into its ticks
// (total and static pressure, free outlet, entered in m3/h and Pa or in cfm
// and in wg): every labelled division of every axis keeps its label beside
// it, clear of the axis' line and ticks, and no text touches another (a digit
// apart side by side), in every language, metric and imperial.
TEST_F(Curve, EveryAxisLabelInTheBoxsFont) {
    const struct {
        const char *serie, *ventola;
        double portata, pressione;
        int unita;       // of the duty point: 0 m3/h and Pa, 3 cfm and in wg
        bool totale;     // total, else static pressure
        double densita;  // 0: from 20 degC at 0 m, as the selection window passes it
    } casi[] = {{"DDM-T", "DDM 12-12 T", 5000, 900, 0, true, 1.2}, {"PLR-S", "PLR 400 S", 3000, 400, 0, true, 1.2},
                {"CBR-S", "CBR 355 S", 3000, 400, 0, true, 1.2},   {"CBR-S", "CBR 450 S", 1000, 200, 0, false, 0.0},
                {"DDM-T", "DDM 9-9 T", 5000, 200, 0, false, 0.0},  {"PLR-S", "PLR 400 S", 1766, 1.606, 3, false, 0.0},
                {"DDM-T", "DDM 12-12 T", 2943, 3.613, 3, false, 0.0}};
    for (const auto& c : casi) {
        unita(c.unita, c.unita, c.unita == 3 ? 1 : 0, c.unita == 3);
        fixture::puntoDiLavoro(s, converti(s, PORTATA, c.unita, 0, c.portata),
                               converti(s, PRESSIONE, c.unita, 0, c.pressione), c.totale, true, c.densita);
        fixture::seleziona_in_ordine(s, {c.serie});
        const int i = fixture::indice_risultato(s, c.ventola);
        ASSERT_GE(i, 0) << c.ventola;
        s.risultato_corrente = static_cast<std::int16_t>(i);
        carica_curve_scheda(s.risultati[static_cast<std::size_t>(i)]);
        for (const bool imperiali : {false, true})
            for (int lingua = 1; lingua <= 5; ++lingua) {
                SCOPED_TRACE(testing::Message() << c.ventola << " at " << c.portata << "/"
                                                << QString::number(c.pressione).toStdString() << ", language " << lingua
                                                << (imperiali ? " imperial" : " metric"));
                nel_font(imperiali, lingua, [&](const frmVcurves2& f, const CanvasNelFont& canvas,
                                                const charts::ScaleCurve& sc) {
                    const CurveVentola& d = f.dati();
                    const auto ink = [&](QPointF angolo, const QString& t) { return canvas.inchiostro(angolo, t); };
                    const etichette_curve::Lettura letta = etichette_curve::leggi(canvas.ops(), sc, d.ingressi.separatore, ink);
                    for (const std::string& guasto : letta.guasti) ADD_FAILURE() << guasto;
                    for (const auto& [asse, ogni] : letta.ogni)
                        if (asse != "air volume") {
                            EXPECT_EQ(ogni, 1) << asse;
                        }

                    std::vector<std::pair<QRectF, QString>> testi;
                    for (const charts::CanvasOp& op : canvas.ops(charts::CanvasOp::Kind::Text))
                        if (!op.text.trimmed().isEmpty()) testi.emplace_back(ink(op.deviceFrom, op.text), op.text.trimmed());
                    const double cifra = canvas.inchiostro(QPointF(), QStringLiteral("0")).width();
                    for (std::size_t a = 0; a < testi.size(); ++a) {
                        EXPECT_TRUE(QRectF(QPointF(), QSizeF(f.graph->size())).adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(testi[a].first))
                            << testi[a].second.toStdString();
                        for (std::size_t b = 0; b < a; ++b)
                            EXPECT_FALSE(testi[a].first.adjusted(-cifra, 0, cifra, 0).intersects(testi[b].first))
                                << testi[b].second.toStdString() << " and " << testi[a].second.toStdString();
                    }
                });
            }
    }
}

// DDM 12-12 T at 2943 cfm and 3.613 in wg static pressure, where the pressure
// axis' top division is labelled beside its unit text: in the box's font, in
// every language, imperial and metric, free and ducted outlet, the pressure
// axis' title, unit text and multiplier (and the other black texts) keep off
// its line and ticks, off the plot and off the legend's lines, and a digit
// beside its numbers. So too in a box as tall and wider (576 pixels): there,
// in imperial units, the nearest place of the unit text clear of the top
// label "4.5" is under that label, across the axis' ticks and line, and only
// the places the axis reserves keep the text off.
TEST_F(Curve, PressureAxisTextsOffItsLineAndThePlot) {
    for (const bool libera : {true, false}) {
        unita(3, 3, 1, true);
        fixture::puntoDiLavoro(s, converti(s, PORTATA, 3, 0, 2943), converti(s, PRESSIONE, 3, 0, 3.613), false, libera,
                               0.0);
        fixture::seleziona_in_ordine(s, {"DDM-T"});
        const int i = fixture::indice_risultato(s, "DDM 12-12 T");
        ASSERT_GE(i, 0);
        s.risultato_corrente = static_cast<std::int16_t>(i);
        carica_curve_scheda(s.risultati[static_cast<std::size_t>(i)]);
        for (const bool imperiali : {true, false})
            for (int lingua = 1; lingua <= 5; ++lingua)
                for (const int larghezza : {0, 576}) {
                    SCOPED_TRACE(testing::Message() << (libera ? "free" : "ducted") << ", language " << lingua
                                                    << (imperiali ? " imperial" : " metric")
                                                    << (larghezza > 0 ? ", the wider box" : ""));
                    nel_font(imperiali, lingua, [&](const frmVcurves2& f, const CanvasNelFont& canvas,
                                                    const charts::ScaleCurve& sc) {
                        const CurveVentola& d = f.dati();
                        std::vector<QRectF> linee{etichette_curve::riquadro_pressione(canvas.ops(), sc)};
                        ASSERT_FALSE(linee.front().isEmpty());
                        for (const charts::CanvasOp& op : canvas.ops(charts::CanvasOp::Kind::Line))
                            if (op.lineWidth == 3)
                                linee.push_back(
                                    QRectF(op.deviceFrom, op.deviceTo).normalized().adjusted(0, -1.5, 0, 1.5));
                        ASSERT_EQ(linee.size(), 4u);

                        // The black texts: the numbers, a digit wide either
                        // side, and the others.
                        const double cifra = canvas.inchiostro(QPointF(), QStringLiteral("0")).width();
                        std::vector<QRectF> numeri;
                        std::vector<std::pair<QRectF, std::string>> altri;
                        for (const charts::CanvasOp& op : canvas.ops(charts::CanvasOp::Kind::Text)) {
                            const QString testo = op.text.trimmed();
                            if (op.colour != QColor(0, 0, 0) || testo.isEmpty()) continue;
                            bool numero = false;
                            QString(testo).replace(d.ingressi.separatore, QLatin1Char('.')).toDouble(&numero);
                            const QRectF ink = canvas.inchiostro(op.deviceFrom, op.text);
                            if (numero)
                                numeri.push_back(ink.adjusted(-cifra, 0, cifra, 0));
                            else
                                altri.emplace_back(ink, testo.toStdString());
                        }
                        for (const auto& [ink, testo] : altri) {
                            for (const QRectF& l : linee) EXPECT_FALSE(ink.intersects(l)) << testo << " crosses a line";
                            for (const QRectF& n : numeri)
                                EXPECT_FALSE(ink.intersects(n)) << testo << " against a number";
                        }
                        const std::size_t testi = altri.size();
                        // The legend's three, the unit text, the air volume's
                        // title and unit and their multipliers.
                        EXPECT_GE(testi, 7u);
                    }, larghezza);
                }
    }
}

// What a drawn chart lacks of the efficiency or the sound axis and curve: its
// line, its unit text, two value labels, the 19 segments of its curve.
std::vector<std::string> assi_mancanti(const charts::RecordingCanvas& c, const QColor& colore, const QString& unita,
                                       const std::string& nome) {
    int linee = 0, segmenti = 0, etichette = 0;
    bool testo_unita = false;
    for (const charts::CanvasOp& op : c.ops(charts::CanvasOp::Kind::Line)) {
        if (op.colour != colore) continue;
        linee += op.lineWidth == 1 && op.from.x() == op.to.x();
        segmenti += op.lineWidth == 2;
    }
    for (const charts::CanvasOp& op : c.ops(charts::CanvasOp::Kind::Text)) {
        if (op.colour != colore) continue;
        testo_unita |= op.text.trimmed() == unita;
        bool numero = false;
        op.text.trimmed().toDouble(&numero);
        etichette += numero;
    }
    std::vector<std::string> mancanti;
    if (linee == 0) mancanti.push_back(nome + " axis line");
    if (!testo_unita) mancanti.push_back(nome + " unit " + unita.toStdString());
    if (etichette < 2) mancanti.push_back(nome + " labels");
    if (segmenti != 19) mancanti.push_back(nome + " curve (" + std::to_string(segmenti) + " segments)");
    return mancanti;
}

// Efficiencies and sound levels whose range divided by the intervals of their
// axis lies just under a power of ten: every chart the data sheet shows of
// the demo fans selected over a grid of duty points (static pressure, 20 degC
// at 0 m, free and ducted outlet, every series; one point entered in cfm and
// in wg), drawn in metric and in imperial units, has both axes and both
// curves where its table has efficiencies and sound levels; drawn in its
// box's font, every axis' labels stand beside their divisions, clear of the
// axis' line and ticks.
TEST_F(Curve, EfficiencyAndSoundAxesAtEveryDutyPoint) {
    const struct {
        double portata, pressione;
        int unita;  // the selection window's units: 0 m3/h and Pa, 3 cfm and in wg
    } punti[] = {
        {1000, 200, 0}, {1000, 300, 0}, {1000, 600, 0}, {1000, 800, 0},  {4000, 200, 0},  {4000, 300, 0},
        {4000, 600, 0}, {4000, 800, 0}, {7000, 200, 0}, {7000, 300, 0},  {7000, 600, 0},  {7000, 800, 0},
        {10000, 200, 0}, {10000, 300, 0}, {10000, 600, 0}, {10000, 800, 0}, {1766, 1.606, 3},
    };
    int grafici = 0;
    std::set<QString> serie_viste;
    for (const QString& serie : fixture::kSerieDemo)
        for (const bool libera : {true, false})
            for (const auto& punto : punti) {
                const bool imperiali = punto.unita == 3;
                unita(punto.unita, punto.unita, imperiali ? 1 : 0, imperiali);
                fixture::puntoDiLavoro(s, converti(s, PORTATA, punto.unita, 0, punto.portata),
                                       converti(s, PRESSIONE, punto.unita, 0, punto.pressione), false, libera, 0.0);
                fixture::seleziona_in_ordine(s, {serie});
                for (int i = 0; i <= s.ultimo_risultato; ++i) {
                    const FanRecord fan = s.risultati[static_cast<std::size_t>(i)];
                    SCOPED_TRACE(testing::Message() << fan.nome.trimmed().toStdString() << " at " << punto.portata
                                                    << "/" << punto.pressione << (imperiali ? " cfm/in wg" : " m3/h/Pa")
                                                    << (libera ? " free" : " ducted"));
                    s.risultato_corrente = static_cast<std::int16_t>(i);
                    unita(punto.unita, punto.unita, imperiali ? 1 : 0, imperiali);
                    carica_curve_scheda(fan);
                    if (HasFatalFailure()) return;
                    frmVcurves2 f(s, DaScheda{1, 0});
                    f.Form_Load();
                    const CurveVentola& d = f.dati();
                    bool rendimento = false, rumore = false;
                    for (const PuntoCurva& p : d.punti) {
                        rendimento |= p.rendimento > 0;
                        rumore |= p.rumore > 0;
                    }
                    if (!rendimento || !rumore) continue;
                    // In the window's units, then in the other system's.
                    for (const bool altre : {false, true}) {
                        charts::IngressiCurve in = d.ingressi;
                        if (altre) {
                            const int u = imperiali ? 0 : 3;
                            unita(u, u, imperiali ? 0 : 1, !imperiali);
                            in = ingressi_curve(s, d.ingressi.titolo_rumore);
                        }
                        charts::RecordingCanvas c(f.graph->size());
                        charts::disegna_curve(c, d.punti, d.riga_grafico, d.ventola, in);
                        for (const auto& [colore, unita_testo, nome] :
                             {std::tuple{QColor(50, 205, 50), QStringLiteral("[%]"), std::string("efficiency")},
                              std::tuple{QColor(255, 0, 0), QStringLiteral("[dBA]"), std::string("sound")}})
                            for (const std::string& manca : assi_mancanti(c, colore, unita_testo, nome))
                                ADD_FAILURE() << "no " << manca << " in " << in.nome_portata.toStdString();
                        // In the box's font, every axis' labels beside their
                        // divisions, clear of the axis' line and ticks.
                        CanvasNelFont nel(f.graph->size(), f.graph->font());
                        charts::disegna_curve(nel, d.punti, d.riga_grafico, d.ventola, in);
                        std::array<double, charts::kPuntiCurva> portate{};
                        const charts::ValoriCurva valori = charts::valori_curve(d.punti, in, portate);
                        const charts::ScaleCurve sc =
                            charts::scale_curve(portate, valori, charts::punti_scritti(d.punti));
                        const auto ink = [&](QPointF angolo, const QString& t) { return nel.inchiostro(angolo, t); };
                        const etichette_curve::Lettura letta =
                            etichette_curve::leggi(nel.ops(), sc, in.separatore, ink);
                        for (const std::string& guasto : letta.guasti)
                            ADD_FAILURE() << guasto << " in " << in.nome_portata.toStdString();
                        ++grafici;
                    }
                    serie_viste.insert(serie);
                }
            }
    EXPECT_EQ(serie_viste.size(), static_cast<std::size_t>(fixture::kSerieDemo.size()));
    EXPECT_GT(grafici, 500);
}

// The speed caption above the table shows whole in every language, each of
// its lines within the label.
TEST_F(Curve, SpeedCaptionWholeInEveryLanguage) {
    carica_curve_scheda(seleziona_ventola("CBR-S", "CBR 400 S"));
    for (int lingua = 1; lingua <= 5; ++lingua) {
        carica_testi(lingua, "Soffil", s.testi);
        frmVcurves2 f(s, DaScheda{1, 0});
        f.Form_Load();
        ASSERT_FALSE(f.Label1->text().isEmpty());
        for (const QString& riga : f.Label1->text().split(QLatin1Char('\n')))
            EXPECT_LE(QFontMetrics(f.Label1->font()).horizontalAdvance(riga), f.Label1->width() - 4)
                << lingua << " " << f.Label1->text().toStdString();
    }
}

// The sound cell rounded once, from the level itself, to the data sheet's
// decimals with a half going to the even neighbour, as the data sheet rounds
// its levels: never first to a tenth and then again (98.54 would give 98.5,
// then 98).
TEST_F(Curve, TheSoundCellIsRoundedOnceFromTheLevel) {
    struct Caso {
        float livello;
        int decimali;
        const char* cella;
    };
    const Caso casi[] = {
        {98.54f, 0, "99"}, {99.47f, 0, "99"}, {72.5f, 0, "72"}, {73.5f, 0, "74"},  {98.49f, 0, "98"},
        {85.25f, 1, "85.2"}, {85.75f, 1, "85.8"}, {85.04f, 1, "85"}, {0.4f, 0, ""}, {0, 1, ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.livello << " to " << c.decimali);
        s.punti_curva(1) = PuntoCurva{3000, 400, 50, 450, 0.6f, 70, c.livello};
        s.flag_calcolo = 1;
        frmVcurves2 f(s, DaScheda{c.decimali, 0});
        f.Form_Load();
        EXPECT_EQ(cella(f, 2, 6).toStdString(), c.cella);
    }
}

// At a duty point whose level lies just under or above a half (PLR 500 S at
// 11000 m3/h and 550 Pa static, free outlet: 98.53 dBA; at 3500 cfm, 900 Pa
// static, 140 F and 3000 ft, ducted outlet: 99.48 dBA) the data sheet, the
// curves window it opens and the window's printed page show one whole
// number, 99.
TEST_F(Curve, TheDutyPointsSoundAsTheDataSheetShowsIt) {
    struct Caso {
        const char* nome;
        double portata;  // in the volume unit
        int unita;       // of the volume: 0 m3/h, 3 cfm
        double pressione;                // static, Pa
        double temperatura, altitudine;  // degC, m
        bool libera;
    };
    const Caso casi[] = {{"metric, free outlet", 11000, 0, 550, 20, 0, true},
                         {"imperial, ducted outlet", 3500, 3, 900, 60, 914.4, false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        unita(c.unita, 0, c.unita == 3 ? 1 : 0, c.unita == 3);
        const std::optional<double> densita = charts::densita_aria(float(c.temperatura), float(c.altitudine));
        ASSERT_TRUE(densita);
        fixture::puntoDiLavoro(s, converti(s, PORTATA, c.unita, 0, c.portata), c.pressione, false,
                               c.libera, static_cast<float>(*densita));
        s.vettore_input[3] = c.temperatura;
        fixture::seleziona_in_ordine(s, {"PLR-S"});
        const int i = fixture::indice_risultato(s, "PLR 500 S");
        ASSERT_GE(i, 0);
        auto scheda = apri(i);
        // The outlet's A-weighted level, in the duct or free.
        const QString sul_foglio = scheda->Label2[c.libera ? 24 : 23]->text();
        EXPECT_EQ(sul_foglio.toStdString(), "99");
        int aperte = 0;
        script.rispostaModale = [&](QDialog* d) {
            auto* curve = qobject_cast<frmVcurves2*>(d);
            if (!curve) return 0;
            ++aperte;
            const CurveVentola& dati = curve->dati();
            EXPECT_EQ(cella(*curve, 0, 6), "LwoA");
            EXPECT_EQ(cella(*curve, dati.riga_lavoro, 6).toStdString(), sul_foglio.toStdString());
            // On the page: the duty row's sound in the sound column.
            SuperficieRegistrata sup(195, 280);
            stampa_curve(sup, dati, CampiStampa{});
            const LayoutCurve lay = layout_curve(280, 195);
            const QString portata = cella(*curve, dati.riga_lavoro, 0);
            QStringList stampato;
            for (const OpStampa& a : sup.testi(1))
                if (a.testo.trimmed() == portata && a.area.center().x() < lay.tabella.x() + lay.colonna)
                    for (const OpStampa& b : sup.testi(1))
                        if (std::abs(b.area.center().y() - a.area.center().y()) < 1e-6 &&
                            b.area.center().x() > lay.tabella.x() + 6 * lay.colonna)
                            stampato << b.testo.trimmed();
            EXPECT_EQ(stampato.join(QLatin1Char(' ')).toStdString(), sul_foglio.toStdString());
            return 1;
        };
        scheda->C_curve->click();
        script.rispostaModale = {};
        EXPECT_EQ(aperte, 1);
    }
}

// Points set by hand: the copy's text, sound rounded to whole decibels with
// halves to the even one, empty sound cells, and no rows after the points.
TEST_F(Curve, CopyTextOfTheTable) {
    PuntoCurva a{3000.4f, 450.25f, 49.75f, 500, 0.6544f, 72.46f, 72.5f};
    PuntoCurva b{3600, 400, 60, 460, 0.71f, 70, 73.5f};
    PuntoCurva c{4000, 300, 80, 380, 0.7f, 65, 0};
    s.punti_curva(1) = a;
    s.punti_curva(2) = b;
    s.punti_curva(3) = c;
    s.flag_calcolo = 2;
    frmVcurves2 f(s, DaScheda{0, 0});
    f.Form_Load();
    EXPECT_EQ(cella(f, 0, 6), "LwiA");  // a record without levels: the inlet
    f.Form_KeyUp(Qt::Key_C, Qt::ControlModifier);
    const QString atteso = "3000\t450.3\t49.8\t500\t0.654\t72.5\t72\t\r\n"
                           "3600\t400\t60\t460\t0.71\t70\t74\t\r\n"
                           "4000\t300\t80\t380\t0.7\t65\t\t\r\n";
    EXPECT_EQ(script.appunti, atteso);
    script.appunti.clear();
    f.Command1->click();
    EXPECT_EQ(script.appunti, atteso);
    EXPECT_TRUE(f.Grid1->item(3, 0)->font().bold());
    EXPECT_TRUE(f.Command2->isEnabled());
}

}  // namespace
}  // namespace soffil
