// The chart engine on a fan archive record (any bytes: curve blocks with
// NaN, huge or inverted ranges, any counts) and a duty point on it: the
// family chart, linear or logarithmic, total or static, with its lines of
// constant sound power from the library, then the fan's performance curves
// from the library and their chart, all on the recording canvas. The input
// is a flag byte, one archive record (4942 bytes) and the duty point's
// bytes; the record is written as the second record of its series' archive
// beside the demo noise archives, as the exports look it up. No crash, no
// hang, and nothing that is not a number reaches the canvas.
#include <QPointF>
#include <cmath>
#include <cstring>

#include "Calcolo2.h"
#include "Calcolo2_curve.h"
#include "FuzzArchive.h"
#include "FuzzInput.h"
#include "RecordingCanvas.h"

namespace {

[[noreturn]] void difetto(const char* cosa) {
    std::fprintf(stderr, "chart engine: %s\n", cosa);
    std::abort();
}

// Every point and rectangle the canvas kept is a number.
void tutto_finito(const charts::RecordingCanvas& c) {
    for (const charts::CanvasOp& op : c.ops()) {
        for (const QPointF& p : {op.deviceFrom, op.deviceTo})
            if (!std::isfinite(p.x()) || !std::isfinite(p.y())) difetto("a point that is not a number was drawn");
        if (op.text.contains(QLatin1String("nan"), Qt::CaseInsensitive) && op.text.size() <= 4)
        {
            std::fprintf(stderr, "label [%s] at (%g, %g) bold %d\n", qPrintable(op.text), op.from.x(), op.from.y(), op.bold);
            difetto("a label shows nan");
        }
    }
}

// The series archive's name of a fan "<range> <size> <version>": "<range>-<version>".
std::string serie(const char* nome) {
    std::string n(nome, strnlen(nome, 18));
    const auto a = n.find(' ');
    const auto b = n.rfind(' ');
    if (a == std::string::npos || b == a) return {};
    std::string r = n.substr(0, a) + "-" + n.substr(b + 1);
    for (char c : r)
        if (c == '/' || c == '\\' || c == '\0' || c == '.') return {};
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::application("fuzz_chart_engine");
    for (const char* f : {"CBR-S.nse", "CBR-HT.nsa", "CBR-HT.nse", "DDM-S.nsa", "DDM-T.nse", "PLR-S.nsa"}) {
        try {
            fuzz::copyDemo(f);
        } catch (const std::exception&) {
            // A demo archive without that file: the lines of constant sound are then not drawn.
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 + sizeof(ArchivioRecord)) return 0;
    fuzz::Input in(data, size);
    const uint8_t flag = in.byte();
    ArchivioRecord record;
    std::memcpy(&record, in.bytes(sizeof record).data(), sizeof record);

    // The duty point: on one of the record's speed curves where it has one.
    FanRecord fan{};
    std::memcpy(fan.nome, record.nome, sizeof fan.nome);
    std::memset(fan.stato, ' ', sizeof fan.stato);
    fan.n_record = 2;
    const CurvaRecord& c = record.curve_giri[in.between(0, 14)];
    const double t = in.between(0, 1000) / 1000.0;
    double q = c.portata_min + (c.portata_max - c.portata_min) * t;
    double p = 0;
    for (int i = 5; i >= 0; --i) p = p * q + c.coeff[i];
    if (in.flag()) {
        q = in.anyFloat();
        p = in.anyFloat();
    }
    fan.portata = static_cast<float>(q);
    fan.pressione_totale = static_cast<float>(p);
    fan.pressione_statica = static_cast<float>(p * in.between(0, 100) / 100.0);
    fan.pressione_dinamica = fan.pressione_totale - fan.pressione_statica;
    fan.densita = in.value(0.5f, 1.4f);
    fan.giri = static_cast<float>(record.giri_rif);
    fan.giri_rif = static_cast<float>(record.giri_rif);
    fan.giri_max = static_cast<float>(record.giri_max);
    fan.rendimento = in.value(0, 1);
    fan.potenza = in.value(0, 100);
    fan.n_ventole = record.parametri_archivio[5];

    // The series archive: a header and this record.
    const std::string nome_serie = serie(record.nome);
    if (!nome_serie.empty()) {
        std::string archivio(2 * sizeof(ArchivioRecord), '\0');
        std::memcpy(archivio.data() + sizeof(ArchivioRecord), &record, sizeof record);
        fuzz::writeFile(nome_serie + ".DAT", reinterpret_cast<const uint8_t*>(archivio.data()), archivio.size());
    }

    // The family chart.
    charts::StatoGrafico stato;
    stato.ricalcola_famiglie = -1;
    charts::IngressiGrafico ingressi;
    ingressi.bilog = flag & 1;
    ingressi.totale = flag & 2;
    ingressi.uscita_libera = flag & 4;
    ingressi.fattore_portata = flag & 8 ? 0.588578 : 1.0;  // cfm
    ingressi.fattore_pressione = flag & 8 ? 0.00401463 : 1.0;  // in wg
    charts::UnitaGrafico unita;
    unita.indice_portata = flag & 8 ? 3 : 0;
    unita.indice_pressione = flag & 8 ? 3 : 0;
    unita.unita_imperiali = flag & 8;
    unita.nome_portata = flag & 8 ? QStringLiteral("cfm") : QStringLiteral("m³/h");
    unita.nome_pressione = flag & 8 ? QStringLiteral("in wg") : QStringLiteral("Pa");
    const charts::PuntiDbConst libreria = [](const char* nome, const float* db, float* q0, const float* q1, float* pressioni,
                                             float* portate, const int16_t* n, const int16_t* inst, const int16_t* lato,
                                             const float* densita, int16_t* codice) {
        POINTS_DB_CONST(nome, db, q0, q1, pressioni, portate, n, inst, lato, densita, codice);
    };
    {
        charts::RecordingCanvas tela(QSizeF(900, 680));
        charts::disegna_grafico(tela, stato, ingressi, unita, fan, record, libreria);
        tutto_finito(tela);
        // A redraw without recalculation, as a window's repaint makes it.
        tela.forget();
        charts::disegna_grafico(tela, stato, ingressi, unita, fan, record, libreria);
        tutto_finito(tela);
    }

    // The performance curves from the library and their chart.
    charts::PuntiCurva punti{};
    int16_t riga = static_cast<int16_t>(flag & 16 ? 1 : 0);
    GET_PCURVES(&fan, punti.data(), &riga);
    if (flag & 32)
        for (PuntoCurva& pc : punti) {
            pc.portata = in.anyFloat();
            pc.pressione_totale = in.anyFloat();
        }
    charts::IngressiCurve ic;
    ic.unita_imperiali = flag & 8;
    charts::RecordingCanvas curve(QSizeF(900, 680));
    charts::disegna_curve(curve, punti, riga, fan, ic);
    tutto_finito(curve);
    return 0;
}
