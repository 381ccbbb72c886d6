// The charts of every demo-archive fan through the program's own path: the
// archive record, the library's constant-sound lines and performance curves,
// drawn on the recording surface (no coordinate without a value) and painted
// into images for a look.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Assi2.h"
#include "CalcoliScheda.h"
#include "EtichetteCurve.h"
#include "Calcolo2.h"
#include "Calcolo2_curve.h"
#include "Calcolo2_programma.h"
#include "Global.h"
#include "GraficoDemo.h"
#include "Libreria.h"
#include "PainterCanvas.h"
#include "RecordDat.h"
#include "RecordingCanvas.h"
#include "Selezione.h"
#include "Servizi.h"
#include "Testi.h"
#include "Testo1252.h"
#include "TextLayout.h"
#include "Unita.h"

namespace {

using charts::CanvasOp;
using Kind = CanvasOp::Kind;

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "test_demo_charts";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

using fixture::kSerie;
using fixture::ventole;

bool finito(const CanvasOp& op) {
    return std::isfinite(op.from.x()) && std::isfinite(op.from.y()) && std::isfinite(op.to.x()) &&
           std::isfinite(op.to.y()) && std::isfinite(op.radius) && std::isfinite(op.deviceFrom.x()) &&
           std::isfinite(op.deviceFrom.y()) && std::isfinite(op.deviceTo.x()) && std::isfinite(op.deviceTo.y());
}

class DemoCharts : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        precedenti = soffil::impostaServizi(&servizi);
        ASSERT_TRUE(fixture::statoGraficoDemo(*s));
    }
    void TearDown() override { soffil::impostaServizi(precedenti); }

    soffil::FanRecord scheda(const QString& nome) {
        soffil::FanRecord f;
        EXPECT_TRUE(fixture::punto_medio_demo(*s, nome, f)) << nome.toStdString();
        return f;
    }

    // The 20-point table of a fan selected in its series at its duty point.
    void curveSelezionate(const QString& nome, charts::PuntiCurva& tabella, std::int16_t& riga, FanRecord& lib,
                          const QString& serie = QStringLiteral("CBR-S")) {
        const soffil::FanRecord punto = scheda(nome);
        std::array<double, ORV_INPUT_VECTOR> input{};
        input[0] = 2;
        input[1] = 2;
        input[2] = 1.2;
        input[3] = 20;
        input[5] = punto.portata;
        input[7] = punto.pressione_totale;
        // The selection of its series first: the recalculation completes that row.
        for (std::size_t i = 0; i < input.size(); ++i) s->vettore_input[i] = input[i];
        soffil::seleziona_ventole(*s, serie);
        int riga_selezione = -1;
        for (int i = 0; i <= s->ultimo_risultato; ++i)
            if (soffil::senzaBlanchi(s->risultati[std::size_t(i)].nome) == nome) riga_selezione = i;
        ASSERT_GE(riga_selezione, 0) << "not among the selected fans";
        s->risultato_corrente = std::int16_t(riga_selezione);
        soffil::FanRecord record;
        soffil::calcola_ventola(*s, nome, input, record);
        ASSERT_EQ(s->vettore_output[0], 0) << "the fan was not selected";
        EXPECT_NEAR(record.portata, punto.portata, 1e-3 * punto.portata);

        s->flag_calcolo = 0;
        std::int16_t risposta = 0;
        soffil::carica_curve(*s, risposta, record);
        ASSERT_EQ(risposta, -1) << (servizi.messaggi.isEmpty() ? std::string() : servizi.messaggi[0].testo.toStdString())
                                << " row " << s->flag_calcolo;
        riga = s->flag_calcolo;
        ASSERT_GE(riga, 1);
        ASSERT_LE(riga, charts::kPuntiCurva);
        std::memcpy(tabella.data(), s->punti_curva.data(), sizeof tabella);
        // The duty point is a row of the table.
        const float q_riga = tabella[std::size_t(riga - 1)].portata;
        EXPECT_NEAR(q_riga, record.portata, 1e-3 * record.portata);

        lib = soffil::toLibrary(record);
    }

    soffil::ServiziRegistrati servizi;
    soffil::Servizi* precedenti = nullptr;
    std::unique_ptr<soffil::Stato> s = std::make_unique<soffil::Stato>();
};

}  // namespace

TEST_F(DemoCharts, FamilyChartsOfEveryFanHaveNoCoordinateWithoutValue) {
    int ventole_viste = 0, linee_suono = 0;
    for (const char* serie : kSerie) {
        const std::vector<QString> nomi = ventole(serie);
        ASSERT_FALSE(nomi.empty()) << serie;
        for (const QString& nome : nomi) {
            ++ventole_viste;
            for (bool bilog : {true, false})
                for (bool totale : {true, false})
                    for (bool libera : {false, true}) {
                        SCOPED_TRACE(testing::Message() << nome.toStdString() << " bilog " << bilog << " totale "
                                                        << totale << " libera " << libera);
                        soffil::FanRecord f = scheda(nome);
                        s->ricalcola_famiglie = true;
                        charts::RecordingCanvas canvas(QSizeF(800, 600));
                        ASSERT_TRUE(charts::disegna_grafico(canvas, *s, bilog, totale, f, libera));
                        EXPECT_GT(f.n_record, 0);
                        EXPECT_EQ(canvas.leftOutCount(), 0);
                        std::size_t linee = 0;
                        for (const CanvasOp& op : canvas.ops()) {
                            EXPECT_TRUE(finito(op)) << int(op.kind) << " " << op.text.toStdString();
                            linee += op.kind == Kind::Line;
                        }
                        EXPECT_GT(linee, 60u);
                        // The constant-sound lines come from the library itself.
                        for (const CanvasOp& op : canvas.ops(Kind::Line))
                            linee_suono += op.colour == charts::paletteColour(12) && op.lineWidth == 1;
                        // The shared values the data sheet reads back.
                        EXPECT_TRUE(std::isfinite(s->densita_grafico) && s->densita_grafico > 0);
                        EXPECT_TRUE(std::isfinite(s->pmin_curve));
                    }
        }
    }
    EXPECT_EQ(ventole_viste, 29);
    EXPECT_GT(linee_suono, 0);
    EXPECT_TRUE(servizi.messaggi.isEmpty());  // the library and its routines were found
}

// What a user sees of the labels: on the data sheet's small box and on a big
// one, in metric and imperial units, every kind of chart keeps its texts apart
// (a blank's width side by side) and inside the picture.
TEST_F(DemoCharts, FamilyChartTextsNeitherOverlapNorLeaveThePicture) {
    const struct {
        int portata, pressione;
        bool imperiali;
    } unita[] = {{0, 0, false}, {3, 3, true}, {1, 2, false}};
    const QSizeF misure[] = {QSizeF(352, 309), QSizeF(430, 380), QSizeF(1400, 1000)};
    s->fattori_imperiali[3] = 1.341;
    for (const char* serie : kSerie) {
        const QString nome = ventole(serie).front();
        for (const auto& u : unita)
            for (const QSizeF& misura : misure)
                for (bool bilog : {true, false})
                    for (bool totale : {true, false}) {
                        SCOPED_TRACE(testing::Message() << nome.toStdString() << " units " << u.portata << "/"
                                                        << u.pressione << " size " << misura.width() << " bilog "
                                                        << bilog << " totale " << totale);
                        s->dati_input[0][1] = u.portata;
                        s->dati_input[1][1] = u.pressione;
                        s->unita_imperiali = u.imperiali;
                        soffil::FanRecord f = scheda(nome);
                        s->ricalcola_famiglie = true;
                        charts::RecordingCanvas canvas(misura);
                        ASSERT_TRUE(charts::disegna_grafico(canvas, *s, bilog, totale, f, false));
                        for (const std::string& guasto : text_layout::faults(canvas, charts::RecordingCanvas::kCharWidth))
                            ADD_FAILURE() << guasto;
                    }
    }
}

// Every label of every demo fan's chart as a user reads it: the catalogue
// chart (1.2 kg/m3, no duty point) and the data sheet's (a duty point), each
// kind, metric and imperial, ducted and free outlet, in the boxes of the data
// sheet, the catalogue chart window, the printed data sheet and an enlarged
// window. No two texts overlap or come closer than a digit side by side (axis
// labels and titles are texts too), every text lies inside the picture, and
// the labels of the power, sound and efficiency curves lie inside the data
// area (off its frame), clear of the axes and their labels.
class DemoChartLabels : public DemoCharts, public ::testing::WithParamInterface<const char*> {};

TEST_P(DemoChartLabels, NoTwoLabelsOverlapAndCurveLabelsStayInTheDataArea) {
    const struct {
        int portata, pressione;
        bool imperiali;
    } unita[] = {{0, 0, false}, {3, 3, true}};
    const QSizeF misure[] = {QSizeF(352, 309), QSizeF(472, 435), QSizeF(580, 362), QSizeF(1000, 760)};
    s->fattori_imperiali[3] = 1.341;
    int etichette_curve = 0;
    for (const QString& nome : ventole(GetParam())) {
        for (const bool catalogo : {true, false}) {
            for (const auto& u : unita)
                for (const QSizeF& misura : misure)
                    for (bool bilog : {true, false})
                        for (bool totale : {true, false})
                            for (bool libera : {false, true}) {
                                SCOPED_TRACE(testing::Message()
                                             << nome.toStdString() << (catalogo ? " catalogue" : " duty point")
                                             << " units " << u.portata << "/" << u.pressione << " size "
                                             << misura.width() << "x" << misura.height() << " bilog " << bilog
                                             << " totale " << totale << " libera " << libera);
                                s->dati_input[0][1] = u.portata;
                                s->dati_input[1][1] = u.pressione;
                                s->unita_imperiali = u.imperiali;
                                soffil::FanRecord f = scheda(nome);
                                if (catalogo) {
                                    f = soffil::FanRecord{};
                                    f.nome = nome;
                                    f.densita = 1.2f;
                                }
                                s->ricalcola_famiglie = true;
                                charts::RecordingCanvas canvas(misura);
                                ASSERT_TRUE(charts::disegna_grafico(canvas, *s, bilog, totale, f, libera));
                                // A sixth of a line above and below, less a hair.
                                for (const std::string& guasto :
                                     text_layout::faults(canvas, charts::RecordingCanvas::kCharWidth,
                                                         charts::RecordingCanvas::kTextHeight / 6 - 0.01))
                                    ADD_FAILURE() << guasto;

                                // The curve labels: every text after the last title.
                                const std::vector<CanvasOp> box = canvas.ops(Kind::Box);
                                ASSERT_FALSE(box.empty());
                                const QRectF area = QRectF(box.front().deviceFrom, box.front().deviceTo).normalized();
                                const std::vector<text_layout::Placed> testi = text_layout::placedTexts(canvas);
                                std::size_t primo = 0;
                                for (std::size_t i = 0; i < testi.size(); ++i)
                                    if (testi[i].text.find('[') != std::string::npos) primo = i + 1;
                                for (std::size_t i = primo; i < testi.size(); ++i) {
                                    const QRectF& r = testi[i].ink;
                                    // Speed labels stand right of the frame, at its edge.
                                    if (std::fabs(r.left() - area.right()) < 0.5) continue;
                                    ++etichette_curve;
                                    EXPECT_TRUE(area.adjusted(1, 1, -1, -1).contains(r))
                                        << "'" << testi[i].text << "' at (" << r.x() << "," << r.y()
                                        << ") leaves the data area " << area.x() << "," << area.y() << " "
                                        << area.width() << "x" << area.height();
                                }
                            }
        }
    }
    EXPECT_GT(etichette_curve, 0);
}

INSTANTIATE_TEST_SUITE_P(EverySeries, DemoChartLabels, ::testing::ValuesIn(kSerie),
                         [](const testing::TestParamInfo<const char*>& i) {
                             std::string n = i.param;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

TEST_F(DemoCharts, AnUnknownFanClearsThePreviousFansChart) {
    soffil::FanRecord f = scheda(QStringLiteral("CBR 400 S"));
    s->ricalcola_famiglie = true;
    charts::RecordingCanvas canvas(QSizeF(800, 600));
    ASSERT_TRUE(charts::disegna_grafico(canvas, *s, true, true, f, false));
    canvas.forget();

    soffil::FanRecord ignota;
    ignota.nome = QStringLiteral("CBR 999 S");
    ignota.densita = 1.2f;
    s->ricalcola_famiglie = true;
    EXPECT_FALSE(charts::disegna_grafico(canvas, *s, true, true, ignota, false));
    ASSERT_EQ(canvas.ops().size(), 1u);
    EXPECT_EQ(canvas.ops().front().kind, Kind::Clear);
}

// One image per chart kind of a demo fan, with the library's constant-sound
// lines, for a look at build/test-tmp/demo_family_*.png.
TEST_F(DemoCharts, PaintsEachFamilyChartKind) {
    const struct {
        bool bilog, totale;
        const char* file;
    } tipi[] = {{true, true, "demo_family_log_total.png"},
                {true, false, "demo_family_log_static.png"},
                {false, true, "demo_family_lin_total.png"},
                {false, false, "demo_family_lin_static.png"}};
    QDir().mkpath(QStringLiteral(SOFFIL_TEST_TMP));
    for (const auto& t : tipi) {
        SCOPED_TRACE(t.file);
        soffil::FanRecord f = scheda(QStringLiteral("CBR 400 S"));
        s->ricalcola_famiglie = true;
        QImage image(900, 680, QImage::Format_ARGB32);
        image.fill(Qt::white);
        bool ok = false;
        {
            QPainter painter(&image);
            painter.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
            charts::PainterCanvas canvas(painter, QRectF(0, 0, 900, 680));
            ok = charts::disegna_grafico(canvas, *s, t.bilog, t.totale, f, false);
        }
        ASSERT_TRUE(ok);
        const QString path = QStringLiteral(SOFFIL_TEST_TMP "/") + QString::fromLatin1(t.file);
        ASSERT_TRUE(image.save(path));
        EXPECT_GT(QFileInfo(path).size(), 0);
    }
}

// The performance curves of a demo fan selected at a duty point through the
// library: its 20-point table drawn finitely, and painted into an image
// (build/test-tmp/demo_performance_curves.png).
TEST_F(DemoCharts, PerformanceCurvesOfASelectedDemoFan) {
    charts::PuntiCurva tabella;
    std::int16_t riga = 0;
    FanRecord lib;
    curveSelezionate(QStringLiteral("CBR 400 S"), tabella, riga, lib);
    if (HasFatalFailure()) return;
    charts::RecordingCanvas registrato(QSizeF(369, 385));
    charts::disegna_curve(registrato, tabella, riga, lib, charts::IngressiCurve{});
    EXPECT_EQ(registrato.leftOutCount(), 0);
    for (const CanvasOp& op : registrato.ops()) EXPECT_TRUE(finito(op));
    EXPECT_GT(registrato.ops(Kind::Line).size(), 80u);
    EXPECT_FALSE(registrato.ops(Kind::Circle).empty());  // the duty points

    QImage image(738, 770, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 7));
        charts::PainterCanvas canvas(painter, QRectF(0, 0, 738, 770));
        charts::disegna_curve(canvas, tabella, riga, lib, charts::IngressiCurve{});
    }
    QDir().mkpath(QStringLiteral(SOFFIL_TEST_TMP));
    const QString path = QStringLiteral(SOFFIL_TEST_TMP "/demo_performance_curves.png");
    ASSERT_TRUE(image.save(path));
}

// The performance curves as the curves window and a printed page show them:
// in every unit and in every language, no text over another and none cut by
// the picture's edge; where the air-volume labels would run together only
// every second (fourth, ...) is written. The curves window's chart box is
// the picture box left of its table of points (5520 x 5760 twips): every
// axis keeps its value labels there, beside its ticks, however wide the
// labels run (a sound axis in half decibels about 100 dB). Every demo fan,
// selected in its series.
TEST_F(DemoCharts, PerformanceCurveTextsNeitherOverlapNorLeaveThePicture) {
    const struct {
        int portata, pressione;
        bool imperiali;
    } unita[] = {{0, 0, false}, {3, 3, true}, {1, 2, false}, {2, 1, false}};
    const QSizeF finestra(368, 384);
    const QSizeF piccola(300, 320);
    const QSizeF misure[] = {finestra, piccola, QSizeF(1400, 1500)};
    s->fattori_imperiali[3] = 1.341;
    std::vector<std::pair<QString, QString>> tutte;  // series, fan
    for (const char* serie : kSerie)
        for (const QString& ventola : ventole(serie)) tutte.emplace_back(QString::fromLatin1(serie), ventola);
    EXPECT_EQ(tutte.size(), 29u);
    for (const auto& [serie, ventola] : tutte) {
        const std::string nome = ventola.toStdString();
        charts::PuntiCurva tabella;
        std::int16_t riga = 0;
        FanRecord lib;
        curveSelezionate(ventola, tabella, riga, lib, serie);
        if (HasFatalFailure()) return;
        for (int lingua = 1; lingua <= 5; ++lingua) {
            soffil::carica_testi(lingua, QStringLiteral("Soffil"), s->testi);
            for (const auto& u : unita)
                for (const QSizeF& misura : misure) {
                    SCOPED_TRACE(testing::Message() << nome << " language " << lingua << " units " << u.portata << "/"
                                                    << u.pressione << " size " << misura.width());
                    charts::IngressiCurve in;
                    in.fattore_portata = u.portata == 0 ? 1.0 : s->conversioni[0][0][std::size_t(u.portata)];
                    in.fattore_pressione = u.pressione == 0 ? 1.0 : s->conversioni[1][0][std::size_t(u.pressione)];
                    in.unita_imperiali = u.imperiali;
                    in.nome_portata = s->nomi_portata[std::size_t(u.portata)];
                    in.nome_pressione = s->nomi_pressione[std::size_t(u.pressione)];
                    for (int c = 0; c < 6; ++c) in.testi_curve[std::size_t(c)] = s->testi.testi_curve[c];
                    in.titolo_rumore = s->testi.testi_curve[14];
                    charts::RecordingCanvas canvas(misura);
                    charts::disegna_curve(canvas, tabella, riga, lib, in);
                    // A box much smaller than the window has no room for
                    // every title beside every label at this text size:
                    // there the texts only stay inside the picture.
                    for (const std::string& guasto : text_layout::faults(canvas, charts::RecordingCanvas::kCharWidth))
                        if (misura != piccola || guasto.find("leaves") != std::string::npos) ADD_FAILURE() << guasto;
                    // Every labelled division of every axis has its label
                    // beside it: a title gives way, a number never.
                    std::array<double, charts::kPuntiCurva> portate{};
                    const charts::ValoriCurva valori = charts::valori_curve(tabella, in, portate);
                    const charts::ScaleCurve sc = charts::scale_curve(portate, valori);
                    const etichette_curve::Lettura letta =
                        etichette_curve::leggi(canvas.ops(), sc, in.separatore, text_layout::ink);
                    for (const std::string& guasto : letta.guasti) ADD_FAILURE() << guasto;
                    // The axes' titles and units keep off the pressure axis'
                    // line and ticks and off the plot.
                    const QRectF riquadro = etichette_curve::riquadro_pressione(canvas.ops(), sc);
                    for (const text_layout::Placed& t : text_layout::placedTexts(canvas)) {
                        bool numero = false;
                        QString::fromStdString(t.text).replace(in.separatore, QLatin1Char('.')).toDouble(&numero);
                        if (!numero) {
                            EXPECT_FALSE(t.ink.intersects(riquadro))
                                << "'" << t.text << "' over the pressure axis or the plot";
                        }
                    }
                    // Only the air-volume labels run together.
                    for (const auto& [asse, ogni] : letta.ogni)
                        if (asse != "air volume") {
                            EXPECT_EQ(ogni, 1) << asse;
                        }
                }
        }
    }
}
