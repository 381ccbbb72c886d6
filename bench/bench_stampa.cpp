// A long text laid out in one table row on a PDF printer's measures, as the
// offer request measures a special product's note before it plans its pages:
// texts of 1,000, 10,000 and 100,000 characters, words of 1 to 12 letters.
// The time grows with the text's length; the minimum of each is printed.
#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "Misura.h"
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

// Milliseconds of each of kRipetizioni layouts of a text of the given length.
constexpr int kRipetizioni = 5;

std::vector<double> tempi(int caratteri) {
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
    t.celle = {{QStringLiteral("X0001"), QStringLiteral("HTX 1 hot-gas fan"), testo(caratteri), QStringLiteral("1"),
                QStringLiteral("12"), QStringLiteral("03/2027")}};
    std::vector<double> ms;
    double altezza = 0;
    for (int i = 0; i < kRipetizioni; ++i) ms.push_back(misura::tempoMs([&] { altezza += soffil::stampa_tabella(misura, t); }));
    if (!(altezza > 0)) std::cerr << "no row laid out\n";
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    misura::limite("text layout benchmark", 300);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const int caratteri : {1000, 10000, 100000})
        std::cout << misura::riga("text of " + std::to_string(caratteri) + " characters in one table row", tempi(caratteri))
                  << "\n";
    return 0;
}
