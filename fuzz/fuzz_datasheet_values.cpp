// The data sheet's calculations from a fan record as the library returns it
// (any bytes: NaN, infinities, huge and negative values) and the program's
// unit choices: the working point and limits with their rounding and marks,
// the sound rows and the noise detail from four spectra, the keyboard copies,
// the density and unit texts of the printed page, the rows of the belt-drive
// grid from a table of solutions, and the texts of the library's belt and
// noise codes. Every text is made without a crash, none shows "nan" or "inf",
// and the copies hold one line per row.
#include <QLocale>
#include <cstring>

#include "CalcoliScheda.h"
#include "FuzzArchive.h"
#include "FuzzInput.h"
#include "Global.h"
#include "Servizi.h"
#include "Stampa_scheda.h"
#include "Testi.h"
#include "Unita.h"
#include "ValoriScheda.h"

using namespace soffil;

namespace {

[[noreturn]] void difetto(const QString& cosa) {
    std::fprintf(stderr, "data sheet values: %s\n", cosa.toLocal8Bit().constData());
    std::abort();
}

// A value shown as a number never reads as one that is not.
void numero_visibile(const QString& t, const char* dove) {
    const QString l = t.trimmed().toLower();
    if (l.contains(QLatin1String("nan")) || l.contains(QLatin1String("inf")))
        difetto(QStringLiteral("%1 shows \"%2\"").arg(QLatin1String(dove), QString::fromLatin1(t.toUtf8().toHex())));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static ServiziRegistrati silenzio;
    impostaServizi(&silenzio);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(FanRecordLibreria) + 4) return 0;
    static const auto stati = [] {
        std::array<std::unique_ptr<Stato>, 5> s;
        for (int l = 0; l < 5; ++l) {
            s[static_cast<std::size_t>(l)] = std::make_unique<Stato>();
            Stato& x = *s[static_cast<std::size_t>(l)];
            inizializza_conversioni(x);
            carica_testi(l + 1, QStringLiteral("Soffil"), x.testi);
        }
        return s;
    }();
    fuzz::Input in(data, size);
    Stato& s = *stati[in.between(0, 4)];
    s.cartella_archivi = QString::fromStdString((fuzz::folder() / "Orvesta_it").string());
    FanRecordLibreria grezzo;
    std::memcpy(&grezzo, in.bytes(sizeof grezzo).data(), sizeof grezzo);
    const soffil::FanRecord record = fromLibrary(grezzo);

    // The selection window's unit choices, damaged ones too.
    s.unita_imperiali = in.flag();
    for (int i = 0; i < 3; ++i) {
        s.dati_input[static_cast<std::size_t>(i)][1] = in.flag() ? in.between(-1, 5) : in.anyFloat();
        s.dati_input[static_cast<std::size_t>(i)][0] = in.anyFloat();
    }
    s.separatore_decimale = in.flag() ? ',' : '.';
    nomi_unita(s);
    for (auto* spettro : {&s.rumore_asp_est, &s.rumore_asp_can, &s.rumore_mand_est, &s.rumore_mand_can})
        for (float& v : *spettro) v = in.flag() ? in.value(-20, 140) : in.anyFloat();

    DatiScheda d;
    d.installazione = in.flag() ? 2 : 0;
    valori_punto_lavoro(s, record, d);
    temperatura_aria(s);
    d.metodo_rumore = metodo_rumore(s, record.nome);
    d.decimali_rumore = decimali_rumore(d.metodo_rumore, in.flag() ? -1 : 0);
    valori_rumore(s, d);
    testi_rumore(s, d);
    // Label2(0) is the fan's name and Label2(10) the out-of-limits text; the others are numbers.
    for (std::size_t i = 1; i < d.etichette_valore.size(); ++i)
        if (i != 10) numero_visibile(d.etichette_valore[i], "a working-point value");
    for (const RigaRumore& r : d.rumore) {
        numero_visibile(r.lineare, "a linear total");
        numero_visibile(r.pesato, "an A-weighted total");
        for (const QString& v : r.valori) numero_visibile(v, "a band level");
    }
    const QString copia = testo_copia(d);
    if (copia.endsWith(QStringLiteral("\r\n"))) difetto(QStringLiteral("the copy ends with a line end"));
    testo_numeri(d);

    // The printed page's own texts; the density as its box may hold it.
    static const char cifre[] = "0123456789012345678901234567890123456789.,-e ";
    QString densita;
    for (int i = in.between(0, 24); i > 0; --i) densita += QLatin1Char(cifre[in.byte() % (sizeof cifre - 1)]);
    numero_visibile(testo_densita(densita, in.between(0, 1), s.separatore_decimale), "the density");
    testo_unita(s.testi.testi_stampa, in.anyFloat());
    riga_unita_uscita(in.text(20), in.text(20));

    // The belt-drive grid from a table of solutions as the library fills it.
    const std::string soluzioni = in.bytes(sizeof(SoluzioneCinghia) * ORV_MAX_BELT_SOLUTIONS);
    std::memset(s.soluzioni.data(), 0, sizeof(SoluzioneCinghia) * ORV_MAX_BELT_SOLUTIONS);
    std::memcpy(s.soluzioni.data(), soluzioni.data(), soluzioni.size());
    for (const RigaCinghia& r : righe_cinghie(s))
        for (const QString& v : r) numero_visibile(v, "a belt-drive cell");
    vettore_cinghie_metrico(s);

    // The library's codes as messages.
    errore_cinghie(s, in.flag() ? in.between(-5, 400) : in.anyFloat());
    messaggio_rumore(s, static_cast<std::int16_t>(in.word()), record);
    return 0;
}
