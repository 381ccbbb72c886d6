// A family chart of a demo fan redrawn in its picture box (900 x 680): the
// drawing into the box's image and the box's paint, as a chart window's
// redraw makes them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

#include "Calcolo2_programma.h"
#include "GraficoBox.h"
#include "Global.h"
#include "GraficoDemo.h"
#include "Libreria.h"
#include "RecordDat.h"
#include "Servizi.h"
#include "Testi.h"
#include "Unita.h"

namespace {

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

// Made and destroyed in main, while the application lives.
Grafico* g_grafico = nullptr;
Grafico& grafico() { return *g_grafico; }

void BM_RidisegnoGraficoFamiglia(benchmark::State& stato) {
    Grafico& g = grafico();
    for (auto _ : stato) benchmark::DoNotOptimize(g.ridisegna());
}
BENCHMARK(BM_RidisegnoGraficoFamiglia)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(false);

class Resoconto : public benchmark::ConsoleReporter {
public:
    std::vector<double> tempi;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) tempi.push_back(r.GetAdjustedRealTime());
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto g = std::make_unique<Grafico>();
    g_grafico = g.get();
    Resoconto resoconto;
    benchmark::RunSpecifiedBenchmarks(&resoconto);
    auto& t = resoconto.tempi;
    if (!t.empty()) {
        std::sort(t.begin(), t.end());
        std::cout << "family chart redraw (900 x 680): min " << t.front() << " ms, median " << t[t.size() / 2]
                  << " ms over " << t.size() << " repetitions\n";
    }
    g.reset();
    benchmark::Shutdown();
    return 0;
}
