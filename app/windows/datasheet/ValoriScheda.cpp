/*
 * Turns a fan record and the shared Stato into the data sheet texts held in DatiScheda.
 * valori_punto_lavoro fills the working point and limit cells. valori_rumore copies the four sound
 * spectra into the rows and formats their cells. testi_rumore then names the rows that hold data,
 * so it must run after valori_rumore, because it reads the spectra that call stored. testo_copia
 * and testo_numeri read only DatiScheda, so the clipboard shows whatever these calls last stored.
 * Cells are addressed by fixed indices into etichette_valore, etichette_unita and etichette_nome.
 */
#include "ValoriScheda.h"

#include <QFile>
#include <cmath>

#include "Global.h"
#include "Numeri.h"
#include "RecordDat.h"
#include "platform/ConfinedFolder.h"

namespace soffil {
namespace {

// floor(x * 10^d + 0.4999999) / 10^d: the data sheet's rounding of shown values.
double arrotonda_scheda(double x, int decimali) {
    // Example: 1.26 at one decimal gives 12.6 + 0.4999999 = 13.0999999, floored to 13, so 1.3; an
    // exact half step goes down, since 12.5 + 0.4999999 floors to 12.
    const double scala = std::pow(10.0, decimali);
    return std::floor(x * scala + 0.4999999) / scala;
}

// A unit index of the selection (dati_input(i, 1)); a damaged one counts as the first unit.
int indice_unita(double valore, int ultimo) { return intero_pari(valore, 0, ultimo).value_or(0); }

// Rows 0 to 3 follow the sound table's column order; any row above 2 gets rumore_mand_est.
const std::array<float, ORV_SPECTRUM>& spettro_riga(const Stato& s, int riga) {
    switch (riga) {
    case 0: return s.rumore_asp_can;
    case 1: return s.rumore_asp_est;
    case 2: return s.rumore_mand_can;
    default: return s.rumore_mand_est;
    }
}

// Data sheet controls of each sound row: linear total, its unit, A-weighted total, its unit.
struct ControlliRiga {
    int lineare, unita_lineare, pesato, unita_pesato;
};
// The first and third index of each row point into etichette_valore, the second and fourth into
// etichette_unita, so equal numbers in different places are different labels.
constexpr ControlliRiga kControlliRiga[4] = {{16, 14, 15, 13}, {17, 15, 20, 18}, {21, 19, 23, 21}, {22, 20, 24, 22}};
// Name and tool-tip texts of each row in testi_scheda.
constexpr int kNomeRiga[4] = {51, 17, 52, 16};
constexpr int kSuggerimentoRiga[4] = {57, 60, 58, 59};

}  // namespace

std::int16_t metodo_rumore(const Stato& s, const QString& nome_ventola) {
    const QString chiave = nome_serie_da_ventola(nome_ventola);
    // An empty series key gives 1 without looking in the archive folder.
    if (chiave.isEmpty()) return 1;
    const platform::ConfinedFolder cartella(QFile::encodeName(s.cartella_archivi).toStdString());
    // Folder and file names are passed in the file system's encoding.
    if (cartella.exists(QFile::encodeName(chiave + QStringLiteral(".NSA")).toStdString())) return 3;
    if (cartella.exists(QFile::encodeName(chiave + QStringLiteral(".NSE")).toStdString())) return 2;
    return 1;
}

std::int16_t decimali_rumore(std::int16_t metodo, std::int16_t flag_round) {
    // Example: method 3 with flag_round 1 gives 0 decimals; method 3 with flag_round 0, or method
    // 2, gives 1.
    return metodo == 3 && flag_round != 0 ? 0 : 1;
}

QString testo_singolo(float x, std::int16_t separatore_decimale) {
    if (!std::isfinite(x)) return {};
    // Seven significant digits print a float without its binary tail: 0.1f shows as "0.1", not
    // 0.100000001.
    QString testo = QString::number(static_cast<double>(x), 'g', 7);
    // A negative zero would print as "-0".
    if (testo == QLatin1String("-0")) testo = QStringLiteral("0");
    // separatore_decimale is a character code, and only the dot is replaced.
    if (separatore_decimale != '.') testo.replace(QLatin1Char('.'), QChar(static_cast<char16_t>(separatore_decimale)));
    return testo;
}

float temperatura_aria(const Stato& s) {
    // The input temperature is used as it is unless its unit index is 1; a damaged index counts as
    // 0 and so is not converted.
    float t = static_cast<float>(s.dati_input[2][0]);
    if (indice_unita(s.dati_input[2][1], 1) == 1)
        t = static_cast<float>((t + s.conversioni[2][1][2]) * s.conversioni[2][1][0]);
    return t;
}

void valori_punto_lavoro(const Stato& s, const FanRecord& r, DatiScheda& d) {
    const std::int16_t sep = s.separatore_decimale;
    auto testo = [sep](double x) { return testo_numero(x, sep); };
    // Unit indices: air volume and pressure take 0 to 3, temperature 0 or 1; a damaged one counts
    // as 0.
    const int a = indice_unita(s.dati_input[0][1], 3);
    const int u = indice_unita(s.dati_input[1][1], 3);
    const int t = indice_unita(s.dati_input[2][1], 1);
    // Power multiplier applied when imperial units are in force.
    const double hp = s.fattori_imperiali[3];
    auto& v = d.etichette_valore;
    auto& n = d.etichette_unita;

    v[0] = r.nome;
    d.nome = r.nome;
    // The efficiency is a fraction shown as a percentage with one decimal: 0.7234 gives 72.34,
    // shown as 72.3.
    v[18] = testo(arrotonda_scheda(double(r.rendimento) * 100, 1));
    // Static efficiency: without a total pressure there is none, and the cell stays empty.
    v[1] = testo(arrotonda_scheda(double(r.rendimento) * r.pressione_statica / r.pressione_totale * 100, 1));

    const float pressioni[3] = {r.pressione_statica, r.pressione_dinamica, r.pressione_totale};
    for (int i = 0; i < 3; ++i) {
        const double p = pressioni[i];
        // Unit 0 rounds the raw pressure to whole numbers, for example 123.6 to 124; other units
        // multiply by conversioni[1][0][u], with 2 decimals for unit 3 and none otherwise.
        v[2 + i] =
            testo(u == 0 ? std::floor(p + 0.4999999) : arrotonda_scheda(p * s.conversioni[1][0][u], u == 3 ? 2 : 0));
        // The three pressures share one unit name, in unit labels 1 to 3.
        n[1 + i] = s.nomi_pressione[static_cast<std::size_t>(u)];
    }

    const float potenze[2] = {r.potenza, r.potenza_motore};
    for (int i = 0; i < 2; ++i)
        v[5 + i] = testo(arrotonda_scheda(double(potenze[i]) * (s.unita_imperiali ? hp : 1.0), 3));

    const double q = r.portata;
    // Unit 0 shows the raw air volume rounded to whole numbers; unit 1 keeps 3 decimals after
    // conversion, and units 2 and 3 none.
    if (a == 0)
        v[7] = testo(std::floor(q + 0.4999999));
    else
        v[7] = testo(arrotonda_scheda(q * s.conversioni[0][0][a], a == 1 ? 3 : 0));
    n[6] = s.nomi_portata[static_cast<std::size_t>(a)];

    // Imperial outlet velocity is converted and shown whole; metric keeps one decimal.
    v[8] = s.unita_imperiali ? testo(std::floor(double(r.velocita_uscita) * s.fattori_imperiali[12] + 0.4999999))
                             : testo(arrotonda_scheda(r.velocita_uscita, 1));
    v[9] = testo(std::floor(double(r.giri) + 0.4999999));
    // Specific fan power: undefined without air volume or motor efficiency, then empty.
    v[19] = testo(arrotonda_scheda(double(r.potenza) / r.portata / double(s.rendimento_motore) * 3600, 3));

    // Limits: plain black text unless marked below.
    d.limite_superato = {};
    // Only the imperial maximum power is converted and rounded; the metric one is the record's
    // single-precision value as it is.
    v[11] =
        s.unita_imperiali ? testo(arrotonda_scheda(double(r.potenza_max) * hp, 1)) : testo_singolo(r.potenza_max, sep);
    v[12] = testo_singolo(r.giri_max_ammessi, sep);
    const float temperature[2] = {r.temperatura_min, r.temperatura_max};
    for (int i = 0; i < 2; ++i) {
        // Unit 0 shows the stored limits; unit 1 applies scale then offset and floors without
        // adding a half, so 40 with 1.8 and 32 gives exactly 104.
        v[13 + i] = t == 0
                        ? testo_singolo(temperature[i], sep)
                        : testo(std::floor(double(temperature[i]) * s.conversioni[2][0][1] + s.conversioni[2][0][2]));
        n[11 + i] = s.nomi_temperatura[static_cast<std::size_t>(t)];
    }

    // Only this exact status turns on the text and the marks; any other leaves all four marks
    // false.
    if (r.stato != QLatin1String("OUT OF LIMIT")) {
        d.fuori_limiti.clear();
    } else {
        d.fuori_limiti = s.testi.testo_fuori_limiti;
        // The limits are compared with the air temperature of the input, not with a value of the
        // record.
        const float aria = temperatura_aria(s);
        d.limite_superato[0] = r.potenza_motore > r.potenza_max;
        d.limite_superato[1] = r.giri > r.giri_max_ammessi;
        d.limite_superato[2] = aria < r.temperatura_min;
        d.limite_superato[3] = aria > r.temperatura_max;
    }
    // Cell 10 carries the out-of-limits text, or nothing.
    v[10] = d.fuori_limiti;
}

void valori_rumore(const Stato& s, DatiScheda& d) {
    const int dec = d.decimali_rumore;
    auto testo = [&](float x) { return testo_numero(arrotonda_pari(x, dec), s.separatore_decimale); };
    for (int r = 0; r < 4; ++r) {
        RigaRumore& riga = d.rumore[static_cast<std::size_t>(r)];
        const auto& spettro = spettro_riga(s, r);
        // Copies only as many values as riga.spettro holds.
        std::copy_n(spettro.begin(), riga.spettro.size(), riga.spettro.begin());
        // Index 8 is the linear total and index 9 the A-weighted one; a total at or below 0, or
        // NaN, leaves every cell of the row empty.
        const bool dati = riga.spettro[8] > 0;
        riga.lineare = dati ? testo(riga.spettro[8]) : QString();
        riga.pesato = dati ? testo(riga.spettro[9]) : QString();
        // valori 0 to 7 are the bands and 8 and 9 repeat the two totals, as the noise detail's
        // columns take them.
        for (int k = 0; k < 10; ++k)
            riga.valori[static_cast<std::size_t>(k)] =
                dati ? testo(riga.spettro[static_cast<std::size_t>(k)]) : QString();
        const ControlliRiga& c = kControlliRiga[r];
        d.etichette_valore[static_cast<std::size_t>(c.lineare)] = riga.lineare;
        d.etichette_valore[static_cast<std::size_t>(c.pesato)] = riga.pesato;
    }
}

void testi_rumore(const Stato& s, DatiScheda& d) {
    // Reads riga.spettro as valori_rumore left it.
    const auto& ts = s.testi.testi_scheda;
    d.titolo_tabella_dettaglio = s.testi.testi_selezione[26];
    d.titolo_dettaglio = s.testi.testi_selezione[36];
    d.testo_totale = ts[55];
    d.testo_pesato = ts[56];
    d.testo_frequenza = ts[19];
    for (int r = 0; r < 4; ++r) {
        RigaRumore& riga = d.rumore[static_cast<std::size_t>(r)];
        const ControlliRiga& c = kControlliRiga[r];
        // A row names itself when its linear total is not 0 (its values need one above 0).
        if (riga.spettro[8] != 0) {
            // Only outlet kinds 2 and 0 set the name and tool tip; any other kind leaves them as
            // they were.
            if (d.installazione == 2 || d.installazione == 0) {
                // The row number counts from 1; the second argument is 2 for kind 2 and 1 for kind
                // 0.
                const QString& suffisso = s.suffissi_rumore(r + 1, d.installazione == 2 ? 2 : 1);
                riga.nome = ts[kNomeRiga[r]] + suffisso;
                riga.suggerimento = ts[kSuggerimentoRiga[r]] + suffisso;
            }
            riga.unita_lineare = s.nome_db;
            riga.unita_pesato = s.nome_dba;
            // Units of the detail: bands, linear total, weighted total.
            riga.unita_dettaglio = {QStringLiteral("dB"), QStringLiteral("dB"), QStringLiteral("dBA")};
        } else {
            riga.nome.clear();
            riga.suggerimento.clear();
            riga.unita_lineare.clear();
            riga.unita_pesato.clear();
            riga.unita_dettaglio = {};
        }
        // Row names go to name labels 15 to 18.
        d.etichette_nome[static_cast<std::size_t>(15 + r)] = riga.nome;
        d.etichette_unita[static_cast<std::size_t>(c.unita_lineare)] = riga.unita_lineare;
        d.etichette_unita[static_cast<std::size_t>(c.unita_pesato)] = riga.unita_pesato;
    }
}

namespace {

const QString kTab = QStringLiteral("\t");
const QString kFineRiga = QStringLiteral("\r\n");

// One line of the sound table: the heading (when there is one), then inlet in
// duct, inlet external, an empty column, outlet in duct, outlet external.
QString riga_tabella(const QString* intestazione, const std::array<QString, 4>& celle) {
    QStringList campi;
    if (intestazione) campi << *intestazione;
    campi << celle[0] << celle[1] << QString() << celle[2] << celle[3];
    return campi.join(kTab);
}

// Cells in row order 0 to 3, the order riga_tabella expects.
std::array<QString, 4> colonna(const DatiScheda& d, auto&& campo) {
    return {campo(d.rumore[0]), campo(d.rumore[1]), campo(d.rumore[2]), campo(d.rumore[3])};
}

// Ten lines: linear total, weighted total, then the eight bands; when headings are given, at least
// ten are needed.
QStringList righe_numeri(const DatiScheda& d, const QStringList* intestazioni) {
    QStringList righe;
    auto intestazione = [&](int i) { return intestazioni ? &(*intestazioni)[i] : nullptr; };
    righe << riga_tabella(intestazione(0), colonna(d, [](const RigaRumore& r) { return r.lineare; }));
    righe << riga_tabella(intestazione(1), colonna(d, [](const RigaRumore& r) { return r.pesato; }));
    for (std::size_t b = 0; b < 8; ++b)
        righe << riga_tabella(intestazione(2 + static_cast<int>(b)),
                              colonna(d, [b](const RigaRumore& r) { return r.valori[b]; }));
    return righe;
}

}  // namespace

QString testo_copia(const DatiScheda& d) {
    const auto& nome = d.etichette_nome;
    const auto& valore = d.etichette_valore;
    const auto& unita = d.etichette_unita;
    QStringList righe;
    // The fan name, then a blank line.
    righe << valore[0] << QString();
    // Caption, three TABs, value, TAB, unit: (Label1, Label2, Label3) of each row.
    constexpr int kRighe[7][3] = {{7, 7, 6}, {4, 4, 3}, {2, 2, 1}, {9, 9, 8}, {5, 5, 4}, {10, 18, 16}, {1, 1, 0}};
    for (const auto& r : kRighe)
        righe << nome[static_cast<std::size_t>(r[0])] + kTab + kTab + kTab + valore[static_cast<std::size_t>(r[1])] +
                     kTab + unita[static_cast<std::size_t>(r[2])];
    righe << QString();
    const QString dbw = QStringLiteral("dBW");
    // Heading line: the dBW caption over the four row names.
    righe << riga_tabella(&dbw, colonna(d, [](const RigaRumore& r) { return r.nome; }));
    const QStringList intestazioni = {QStringLiteral("Lin."),   QStringLiteral("AW"),     QStringLiteral("63 Hz"),
                                      QStringLiteral("125 Hz"), QStringLiteral("250 Hz"), QStringLiteral("500 Hz"),
                                      QStringLiteral("1 kHz"),  QStringLiteral("2 kHz"),  QStringLiteral("4 kHz"),
                                      QStringLiteral("8 kHz")};
    // Headings in the order righe_numeri writes its lines: two totals, then the bands.
    righe << righe_numeri(d, &intestazioni);
    return righe.join(kFineRiga);
}

// The same ten lines without headings.
QString testo_numeri(const DatiScheda& d) { return righe_numeri(d, nullptr).join(kFineRiga); }

}  // namespace soffil
