// The duty point's cross-hairs on the family chart run through no text: the
// titles ("Lws [dB(A)]", "[kW]", the pressure's and the speed's), the axes'
// numbers and the curves' labels keep clear of their lines, on the printed
// data sheet (the chart's cell in Arial 7 at a printer's resolution) and in
// the data sheet's window, for every demo fan at duty points over its speed
// curves, on every kind of chart.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Calcolo2.h"
#include "Calcolo2_programma.h"
#include "Global.h"
#include "GraficoDemo.h"
#include "PainterCanvas.h"
#include "Servizi.h"
#include "Testo1252.h"

namespace {

using charts::CanvasOp;
using Kind = CanvasOp::Kind;

QGuiApplication& applicazione() {
    static int argc = 1;
    static char nome[] = "test_punto_libero";
    static char* argv[] = {nome, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

using fixture::kSerie;
using fixture::ventole;

// The chart painted as the page or the window paints it, keeping the ink of
// every text and every line drawn, in device units.
class TelaVista : public charts::PainterCanvas {
public:
    using charts::PainterCanvas::PainterCanvas;
    struct Testo {
        QRectF inchiostro;
        QString testo;
    };
    std::vector<Testo> testi;
    // The duty point's lines: those drawn after the last text in its colours.
    std::vector<CanvasOp> linee_dopo;

protected:
    void draw(const CanvasOp& op) override {
        if (op.kind == Kind::Clear) {
            testi.clear();
            linee_dopo.clear();
        } else if (op.kind == Kind::Text) {
            const QString netto = op.text.trimmed();
            if (!netto.isEmpty()) {
                const double prima = measureText(op.text.left(op.text.indexOf(netto)), op.bold).width();
                testi.push_back({QRectF(op.deviceFrom + QPointF(prima, 0.0), measureText(netto, op.bold)), netto});
            }
            linee_dopo.clear();
        } else if (op.kind == Kind::Line && (op.colour == charts::paletteColour(13) ||
                                             op.colour == charts::paletteColour(9))) {
            // The cross-hairs, level or upright, in magenta (static) and
            // blue (total).
            const QPointF d = op.deviceTo - op.deviceFrom;
            if (std::fabs(d.x()) < 1e-6 || std::fabs(d.y()) < 1e-6) linee_dopo.push_back(op);
        }
        charts::PainterCanvas::draw(op);
    }
};

struct Resa {
    const char* dove;
    QSize pixel;   // the picture's size
    double dpi;    // its resolution
    double punti;  // the size of its texts
};

TEST(PuntoLibero, TheDutyPointsLinesRunThroughNoTextOfTheChart) {
    applicazione();
    soffil::ServiziRegistrati servizi;
    soffil::Servizi* precedenti = soffil::impostaServizi(&servizi);
    auto s = std::make_unique<soffil::Stato>();
    ASSERT_TRUE(fixture::statoGraficoDemo(*s));
    // The printed data sheet's chart cell, 109.6 x 68.4 mm at 600 dpi; the
    // data sheet window's chart box.
    const Resa rese[] = {{"the printed data sheet", QSize(2589, 1617), 600.0, 7.0},
                         {"the data sheet's window", QSize(305, 268), 96.0, 7.0}};
    std::vector<QImage> figure;
    for (const Resa& r : rese) {
        figure.emplace_back(r.pixel, QImage::Format_RGB32);
        figure.back().setDotsPerMeterX(int(std::lround(r.dpi / 0.0254)));
        figure.back().setDotsPerMeterY(int(std::lround(r.dpi / 0.0254)));
    }
    int grafici = 0, titoli_attraversati = 0;
    for (const char* serie : kSerie) {
        const std::vector<QString> nomi = ventole(serie);
        ASSERT_FALSE(nomi.empty()) << serie;
        for (const QString& nome : nomi) {
            soffil::FanRecord f;
            ASSERT_TRUE(fixture::punto_medio_demo(*s, nome, f)) << nome.toStdString();
            const ArchivioRecord record = s->record_dat;
            for (const int curva : {1, 3, 5}) {
                const CurvaRecord& c = record.curve_giri[static_cast<std::size_t>(curva)];
                if (c.parametro == 0) continue;
                for (const double dove : {0.1, 0.5, 0.9}) {
                    const double q = c.portata_min + dove * (c.portata_max - c.portata_min);
                    const double pt = fixture::pressione_curva(c, q) * 1.2 / fixture::kDensitaArchivi;
                    f.portata = float(q);
                    f.pressione_totale = float(pt);
                    f.pressione_statica = float(pt * 0.8);
                    for (std::size_t k = 0; k < std::size(rese); ++k)
                        for (const bool bilog : {true, false})
                            for (const bool totale : {true, false}) {
                                const Resa& r = rese[k];
                                SCOPED_TRACE(testing::Message() << nome.toStdString() << " curve " << curva << " at "
                                                                << dove << " " << r.dove << " bilog " << bilog
                                                                << " totale " << totale);
                                QPainter pittore(&figure[k]);
                                QFont carattere(QStringLiteral("Arial"));
                                carattere.setPointSizeF(r.punti);
                                pittore.setFont(carattere);
                                TelaVista tela(pittore, QRectF(QPointF(0, 0), QSizeF(r.pixel)), r.dpi / 96.0);
                                s->ricalcola_famiglie = true;
                                ASSERT_TRUE(charts::disegna_grafico(tela, *s, bilog, totale, f, false));
                                ++grafici;
                                ASSERT_FALSE(tela.linee_dopo.empty()) << "no duty point drawn";
                                for (const CanvasOp& l : tela.linee_dopo) {
                                    const double mezzo = l.lineWidth * r.dpi / 96.0 / 2.0;
                                    const QRectF tratto =
                                        QRectF(l.deviceFrom, l.deviceTo).normalized().adjusted(-mezzo, -mezzo, mezzo, mezzo);
                                    for (const TelaVista::Testo& t : tela.testi)
                                        if (t.inchiostro.intersects(tratto)) {
                                            ADD_FAILURE() << "the duty point's line from (" << l.deviceFrom.x() << ","
                                                          << l.deviceFrom.y() << ") to (" << l.deviceTo.x() << ","
                                                          << l.deviceTo.y() << ") runs through '"
                                                          << t.testo.toStdString() << "' at (" << t.inchiostro.x()
                                                          << "," << t.inchiostro.y() << ") "
                                                          << t.inchiostro.width() << "x" << t.inchiostro.height();
                                            titoli_attraversati += t.testo.contains(QLatin1Char('['));
                                        }
                                }
                            }
                }
            }
        }
    }
    EXPECT_GT(grafici, 1000);
    EXPECT_EQ(titoli_attraversati, 0) << "titles crossed";
    EXPECT_TRUE(servizi.messaggi.isEmpty());
    soffil::impostaServizi(precedenti);
}

}  // namespace
