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
        soffil::Libreria::istanza().impostaCartella(QStringLiteral(SOFFIL_BIN_DIR));
        if (auto cartella = ORV_ROUTINE(SETDLLPATH)) {
            char percorso[ORV_PATH_LEN] = {};
            std::strncpy(percorso, SOFFIL_BIN_DIR, sizeof percorso - 1);
            cartella(percorso);
        }
        s->cartella_programma = QStringLiteral(SOFFIL_BIN_DIR);
        s->cartella_archivi = QStringLiteral(SOFFIL_BIN_DIR "/Orvesta_it");
        soffil::inizializza_conversioni(*s);
        s->nomi_portata = {"m³/h", "m³/s", "l/s", "cfm"};
        s->nomi_pressione = {"Pa", "N/m²", "mm wg", "in wg"};
        soffil::carica_testi(2, QStringLiteral("Soffil"), s->testi);
        // A duty point in the middle of the fan's fourth speed curve.
        scheda.nome = QStringLiteral("CBR 400 S");
        scheda.densita = 1.2f;
        if (!soffil::cerca_record_dat(*s, scheda.nome)) std::cerr << "demo fan not found\n";
        const CurvaRecord& media = s->record_dat.curve_giri[3];
        const double q = std::sqrt(media.portata_min * media.portata_max);
        double pt = 0, qn = 1;
        for (int i = 0; i < 6; ++i, qn *= q) pt += media.coeff[i] * qn;
        pt *= 1.2 / 1.22309485549;
        scheda.portata = float(q);
        scheda.pressione_totale = float(pt);
        scheda.pressione_statica = float(pt * 0.8);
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
