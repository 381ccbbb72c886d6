// The program state that draws the charts of demo fans, as a chart window
// has it, and a duty point on a demo fan's own curves.
#pragma once

#include <QFile>
#include <QString>
#include <cmath>
#include <cstring>
#include <vector>

#include "Global.h"
#include "LibreriaDemo.h"
#include "RecordDat.h"
#include "Testi.h"
#include "Testo1252.h"
#include "Unita.h"

namespace fixture {

// The demo archive's series.
inline const char* const kSerie[] = {"CBR-S", "CBR-HT", "DDM-S", "DDM-T", "DDM-TW", "PLR-S"};

// The fan names of a demo series, from its archive (record 1 is the header).
inline std::vector<QString> ventole(const char* serie) {
    std::vector<QString> nomi;
    QFile f(QStringLiteral(SOFFIL_BIN_DIR "/Orvesta_it/") + QString::fromLatin1(serie) + QStringLiteral(".DAT"));
    if (!f.open(QIODevice::ReadOnly)) return nomi;
    const QByteArray tutto = f.readAll();
    const qsizetype n = tutto.size() / qsizetype(sizeof(ArchivioRecord));
    for (qsizetype r = 1; r < n; ++r) {
        ArchivioRecord rec;
        std::memcpy(&rec, tutto.constData() + r * qsizetype(sizeof rec), sizeof rec);
        nomi.push_back(soffil::da1252(rec.nome, sizeof rec.nome).trimmed());
    }
    return nomi;
}

// The library on the demo archive; folders, unit conversions and names, and
// the English texts in the state. False when the library is missing.
[[nodiscard]] inline bool statoGraficoDemo(soffil::Stato& s) {
    if (!libreriaDemo()) return false;
    s.cartella_programma = QStringLiteral(SOFFIL_BIN_DIR);
    s.cartella_archivi = QStringLiteral(SOFFIL_BIN_DIR "/Orvesta_it");
    soffil::inizializza_conversioni(s);
    soffil::nomi_unita(s);
    soffil::carica_testi(2, QStringLiteral("Soffil"), s.testi);
    return true;
}

// The archives' reference density, kg/m3.
constexpr double kDensitaArchivi = 1.22309485549;

// The pressure of a speed curve at air volume q.
inline double pressione_curva(const CurvaRecord& c, double q) {
    double p = 0, qn = 1;
    for (int i = 0; i < 6; ++i, qn *= q) p += c.coeff[i] * qn;
    return p;
}

// The fan with a duty point in the middle of its fourth of six speed curves,
// at 1.2 kg/m3; its static pressure 80 % of the total. The fan's archive
// record is left in the state; false when the archive has no such fan.
inline bool punto_medio_demo(soffil::Stato& s, const QString& nome, soffil::FanRecord& f) {
    f = soffil::FanRecord{};
    f.nome = nome;
    f.densita = 1.2f;
    if (!soffil::cerca_record_dat(s, nome)) return false;
    const CurvaRecord& media = s.record_dat.curve_giri[3];
    const double q = std::sqrt(media.portata_min * media.portata_max);
    const double pt = pressione_curva(media, q) * 1.2 / kDensitaArchivi;
    f.portata = float(q);
    f.pressione_totale = float(pt);
    f.pressione_statica = float(pt * 0.8);
    return true;
}

}  // namespace fixture
