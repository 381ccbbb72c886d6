// A family chart of a demo fan redrawn in its picture box (900 x 680): the
// drawing into the box's image and the box's paint, as a chart window's
// redraw makes them.
#include <QApplication>
#include <QFont>
#include <iostream>
#include <memory>
#include <vector>

#include "Calcolo2_programma.h"
#include "GraficoBox.h"
#include "Global.h"
#include "GraficoDemo.h"
#include "Libreria.h"
#include "Misura.h"
#include "RecordDat.h"
#include "Servizi.h"
#include "Testi.h"
#include "Unita.h"

namespace {

constexpr int kRipetizioni = 50;
constexpr unsigned kLimiteSecondi = 120;

struct Grafico {
    soffil::ServiziRegistrati servizi;
    std::unique_ptr<soffil::Stato> s = std::make_unique<soffil::Stato>();
    soffil::FanRecord scheda;
    charts::GraficoBox box;

    Grafico() {
        soffil::impostaServizi(&servizi);
        if (!fixture::statoGraficoDemo(*s)) std::cerr << "library not found\n";
        if (!fixture::punto_medio_demo(*s, QStringLiteral("CBR 400 S"), scheda)) std::cerr << "demo fan not found\n";
        box.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
        box.resize(900, 680);
        box.show();
        // The first drawing computes the families; the timed ones redraw them.
        s->ricalcola_famiglie = true;
        ridisegna();
        s->ricalcola_famiglie = false;
    }
    ~Grafico() { soffil::impostaServizi(nullptr); }

    bool ridisegna() {
        const bool ok = box.disegna([&](charts::Canvas& c) {
            return charts::disegna_grafico(c, *s, true, true, scheda, false);
        });
        box.repaint();
        return ok;
    }
};

}  // namespace

int main(int argc, char** argv) {
    misura::limite("bench_grafico", kLimiteSecondi);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::cout << "chart benchmark: family chart of a demo fan redrawn in its box (900 x 680), " << kRipetizioni
              << " repetitions; load before: " << misura::carico() << "\n";
    auto g = std::make_unique<Grafico>();
    // Twice untimed: the fonts and the code into memory.
    g->ridisegna();
    g->ridisegna();
    std::vector<double> ms;
    bool ok = true;
    for (int i = 0; i < kRipetizioni; ++i) ms.push_back(misura::tempoMs([&] { ok = g->ridisegna() && ok; }));
    g.reset();
    if (!ok) {
        std::cerr << "the chart was not drawn\n";
        return 1;
    }
    std::cout << misura::riga("chart redraw", ms) << "\n";
    std::cout << "chart redraw min ms: " << misura::cifra(misura::minimo(ms)) << "\n";
    return 0;
}
