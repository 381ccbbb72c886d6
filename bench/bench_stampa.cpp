// A long text laid out in one table row on a PDF printer's measures, as the
// offer request measures a special product's note before it plans its pages:
// texts of 1,000, 10,000 and 100,000 characters, words of 1 to 12 letters.
// The time grows with the text's length; the minimum of each is printed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <algorithm>
#include <iostream>
#include <map>
#include <vector>

#include "Stampa_tabella.h"
#include "SuperficieMisura.h"
#include "SuperficieStampante.h"

namespace {

QString testo(int caratteri) {
    QString t;
    unsigned seme = 11;
    while (t.size() < caratteri) {
        seme = seme * 1103515245u + 12345u;
        t += QString(1 + static_cast<int>((seme >> 16) % 12), QLatin1Char('n')) + QLatin1Char(' ');
    }
    return t.left(caratteri);
}

void BM_TestoLungoInUnaRiga(benchmark::State& stato) {
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(QDir::temp().filePath(QStringLiteral("bench_stampa.pdf")));
    soffil::SuperficieStampante superficie(stampante);
    soffil::SuperficieMisura misura(superficie);  // measures only: no file is written
    misura.impostaFont(soffil::FontStampa{QStringLiteral("Arial"), 10});
    // The special products' table: code, description, note, quantities, date.
    soffil::TabellaStampa t;
    t.x0 = 15;
    t.pad = 1.5;
    t.larghezze = {20, 43, 45, 20, 18, 21};
    t.allinea = {0, 2, 2, 0, 0, 0};
    t.griglia = 1;
    t.celle = {{QStringLiteral("X0001"), QStringLiteral("HTX 1 hot-gas fan"), testo(static_cast<int>(stato.range(0))),
                QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("03/2027")}};
    for (auto _ : stato) benchmark::DoNotOptimize(soffil::stampa_tabella(misura, t));
}
BENCHMARK(BM_TestoLungoInUnaRiga)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);

class Resoconto : public benchmark::ConsoleReporter {
public:
    std::map<long, std::vector<double>> tempi;  // by the text's length
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) tempi[r.run_name.args.empty() ? 0 : std::stol(r.run_name.args)].push_back(r.GetAdjustedRealTime());
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Resoconto resoconto;
    benchmark::RunSpecifiedBenchmarks(&resoconto);
    for (auto& [caratteri, t] : resoconto.tempi) {
        std::sort(t.begin(), t.end());
        std::cout << "text of " << caratteri << " characters in one table row: min " << t.front() << " ms over "
                  << t.size() << " repetitions\n";
    }
    benchmark::Shutdown();
    return 0;
}
