// The belt-drive input of the data sheet as the user types it: the belt
// section, poles and frequency as the lists hold them (or damaged), the three
// whole-number boxes and the six boxes of the custom motor dialog as typed
// text, the fan's speed and power; turned into the library's belt input as
// the program does (imperial units converted), the design asked of the
// library on the demo belt and fan archives, and its solutions turned into
// the belt-drive grid. No crash; the whole-number slots stay within what the
// library's integers hold; no grid cell shows "nan" or "inf".
#include <cmath>
#include <cstring>

#include "CalcoliScheda.h"
#include "FuzzArchive.h"
#include "FuzzInput.h"
#include "Global.h"
#include "IngressoCinghie.h"
#include "Selezione.h"
#include "Servizi.h"
#include "Testi.h"
#include "Unita.h"
#include "Testo1252.h"

using namespace soffil;

namespace {

[[noreturn]] void difetto(const QString& cosa) {
    std::fprintf(stderr, "belt input: %s\n", cosa.toLocal8Bit().constData());
    std::abort();
}

// The custom motor's boxes and their slots: rated power, speed, shaft
// diameter, shaft length, radial load, frame; then the bearing exponent.
constexpr int kSlotCustom[6] = {8, 9, 12, 13, 14, 15};

// A text of the boxes: digits mostly, with what a paste may bring.
QString casella(fuzz::Input& in) {
    static const char caratteri[] = "0123456789012345678901234567890123456789.,-e +x";
    const int n = in.between(0, 12);
    QString t;
    for (int i = 0; i < n; ++i) t += QLatin1Char(caratteri[in.byte() % (sizeof caratteri - 1)]);
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static ServiziRegistrati silenzio;
    impostaServizi(&silenzio);
    fuzz::copyDemo("cinghie.arc");
    fuzz::copyDemo("CBR-S.DAT");
    fuzz::copyDemo("CBR-S.PRD");
    fuzz::copyDemo("DDM-S.DAT");
    fuzz::copyDemo("DDM-S.PRD");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto stato = [] {
        auto s = std::make_unique<Stato>();
        inizializza_conversioni(*s);
        carica_testi(2, QStringLiteral("Soffil"), s->testi);
        return s;
    }();
    Stato& s = *stato;
    fuzz::Input in(data, size);
    s.unita_imperiali = in.flag();
    s.separatore_decimale = in.flag() ? ',' : '.';

    IngressoCinghie ingresso;
    const auto voce = [&](const QStringList& voci) { return in.byte() < 240 ? voci[in.byte() % voci.size()] : casella(in); };
    ingresso.tipo_cinghia = voce(voci_tipo_cinghia());
    ingresso.poli = voce(voci_poli_motore());
    ingresso.frequenza = voce(voci_frequenza_motore());
    for (QString& t : ingresso.trasm_in) t = casella(in);

    soffil::FanRecord record;
    record.nome = in.flag() ? QStringLiteral("CBR 400 S") : QStringLiteral("DDM 250 S");
    record.giri = in.value(0, 5000);
    record.potenza = in.value(0, 60);

    s.vettore_cinghie = {};
    if (in.flag()) {
        scrivi_cinghie_standard(s, ingresso, record);
    } else {
        // The custom motor dialog keeps a box's value only when it reads as a
        // positive number; then the design goes on from the fan's slots.
        for (const int k : kSlotCustom)
            if (const auto v = valore_decimale(casella(in), s.separatore_decimale); v && *v > 0)
                s.vettore_cinghie[static_cast<std::size_t>(k)] = *v;
        s.vettore_cinghie[16] = in.flag() ? 3.0 : 3.33333333333333;
        scrivi_cinghie_ventola(s, ingresso, record);
        scrivi_cinghie_custom(s, ingresso);
    }
    const auto vettore = vettore_cinghie_metrico(s);
    for (const int k : {1, 2, 6, 7, 20})
        if (!(std::abs(vettore[static_cast<std::size_t>(k)]) < 2147483647.0))
            difetto(QStringLiteral("slot %1 holds %2, beyond the library's integers").arg(k).arg(vettore[static_cast<std::size_t>(k)]));

    // The design, as the program asks it.
    if (calcola_cinghie(s, ingresso.tipo_cinghia, record, &GET_CALCULATION_MULTI_BELT)) {
        for (const RigaCinghia& r : righe_cinghie(s))
            for (const QString& v : r) {
                const QString l = v.toLower();
                if (l.contains(QLatin1String("nan")) || l.contains(QLatin1String("inf")))
                    difetto(QStringLiteral("a belt-drive cell shows ") + v);
            }
    }
    return 0;
}
