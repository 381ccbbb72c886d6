#include "Stampa_scheda.h"

#include <QFont>
#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>

#include "Calcolo2.h"
#include "Calcolo2_programma.h"
#include "DatiScheda.h"
#include "EmfPlayer.h"
#include "Global.h"
#include "Logo.h"
#include "Numeri.h"
#include "PainterCanvas.h"
#include "Servizi.h"
#include "Stampa_adatta.h"
#include "Stampa_tabella.h"
#include "Stampa_testi.h"
#include "Stampante.h"
#include "SuperficieMisura.h"
#include "SuperficieStampante.h"
#include "TestiStampa.h"

namespace soffil {

namespace {

// The page's frame and bands (mm). Blocks below a text that may grow start
// at these places or lower, never higher.
constexpr double kFondoTesta = 31;              // the header band's rule
constexpr double kSinistra = 13;
constexpr double kDestra = 193;
constexpr double kColonna = 123;                // the chart and statement left, the values right
constexpr double kRigaGrafico = 111.835756;     // under the chart: 41 + its height 68.835756 + 2
constexpr double kRigaSuono = 154;              // top of the sound header
constexpr double kRigaNote = 181;               // notes heading
constexpr double kRigaDisegno = 201;            // top of the drawing block
constexpr double kAltezzaDisegno = 68;          // the drawing block's height; 269 closes the frame
constexpr double kLarghezzaMaxDisegno = 148;
constexpr double kXQuote = 161;                 // the dimension tables
constexpr double kMarginiDestro = 2;            // kept free right of the frame on a narrow printable area
// Notes may push the drawing block down to here, on every sheet: an A4 page
// of 277 mm printable height holds it at full size, a shorter one is printed
// smaller, so the same notes fit on US Letter as on A4.
constexpr double kUltimoDisegno = 209;

const char* const kBande[8] = {"63", "125", "250", "500", "1000", "2000", "4000", "8000"};

QString trim(const QString& t) { return t.trimmed(); }

// The frame moves left only as far as a narrow printable area needs.
double scostamento(double larghezza) { return std::clamp(larghezza - kDestra - kMarginiDestro, -kSinistra, 0.0); }

void font(Superficie& s, double punti, bool grassetto = false) {
    s.impostaNomeFont(QStringLiteral("Arial"));
    s.impostaPunti(punti);
    s.impostaGrassetto(grassetto);
    s.impostaCorsivo(false);
    s.impostaSottolineato(false);
}

// The lines wrapped in w, at most max_righe of them (the last one then ends
// in "..."), printed from (x, y). Returns the number of lines of the whole text.
int stampa_righe(Superficie& s, double x, double y, double w, const QString& testo, int max_righe) {
    const QStringList righe = righe_a_capo(s, w, testo);
    const int n = static_cast<int>(righe.size());
    const int stampate = std::clamp(max_righe, 0, n);
    const double h = s.altezzaTesto();
    for (int i = 0; i < stampate; ++i) {
        QString riga = righe[i];
        if (i == stampate - 1 && stampate < n) riga = con_puntini(s, riga, w - 1);
        stampa_xy(s, x, y + i * h, riga);
    }
    s.impostaPosizione(0, y + stampate * h);
    return n;
}

TabellaStampa tabella(double x, double y, double pad, std::vector<double> larghezze, std::vector<int> allinea,
                      int griglia) {
    TabellaStampa t;
    t.x0 = x;
    t.y0 = y;
    t.pad = pad;
    t.larghezze = std::move(larghezze);
    t.allinea = std::move(allinea);
    t.griglia = griglia;
    return t;
}

// The name column opens with a blank: here a narrow empty column, so that a
// name wrapped on two lines keeps its indent on the second.
constexpr double kRientro = 1.0;
constexpr int kVuota = 9;  // an alignment that leaves the column empty

std::vector<QString> riga_rientrata(const RigaScheda& r) { return {QString(), r[0].trimmed(), r[1], r[2]}; }

template <std::size_t N>
std::vector<std::vector<QString>> righe(const std::array<RigaScheda, N>& r) {
    std::vector<std::vector<QString>> celle;
    for (const RigaScheda& riga : r) celle.push_back(riga_rientrata(riga));
    return celle;
}

// The statement under the chart in the room down to fondo: a smaller font
// (6 down to 4.5 point) rather than running into the sound table.
void stampa_certificazione(Superficie& s, double x, double y, double w, double fondo, const QString& testo) {
    if (testo.isEmpty()) return;
    double punti = 6;
    font(s, punti);
    while (punti > 4.5 && y + righe_a_capo(s, w, testo).size() * s.altezzaTesto() > fondo) {
        punti -= 0.5;
        s.impostaPunti(punti);
    }
    stampa_righe(s, x, y, w, testo, static_cast<int>(std::floor((fondo - y) / s.altezzaTesto() + 1e-9)));
}

// The drawing block from y: the drawing at its proportions at the left,
// the dimension letters and values at the right, rules on top and bottom.
void stampa_disegno(Superficie& s, double dx, double y, const DisegnoVentola& d) {
    const bool ha_quote = std::any_of(d.valori.begin(), d.valori.end(), [](const QString& v) { return !v.trimmed().isEmpty(); });
    if (!d.disegno && !ha_quote) return;
    if (d.disegno) {
        const QSizeF mm = charts::dimensione_emf_mm(*d.disegno);
        if (mm.width() > 0 && mm.height() > 0) {
            const double a = mm.width() / mm.height();
            double w = kAltezzaDisegno * a, h = kAltezzaDisegno;
            if (w > kLarghezzaMaxDisegno) {
                w = kLarghezzaMaxDisegno;
                h = kLarghezzaMaxDisegno / a;
            }
            const std::shared_ptr<const platform::emf::Metafile> disegno = d.disegno;
            s.vettori(QRectF(kSinistra + dx, y, w, h), [disegno](QPainter& p, const QRectF& area, double pixel) {
                charts::disegna_emf(p, *disegno, area, {pixel});
            });
        }
    }
    s.linea(kSinistra + dx, y, kDestra + dx, y);

    font(s, 7);
    TabellaStampa quote = tabella(kXQuote + dx, y, 0.9, {8, 8, 8, 8}, {0, 0, 0, 0}, 1);
    for (int r = 0; r < 12; ++r) {
        const auto i = static_cast<std::size_t>(r), j = static_cast<std::size_t>(r + 12);
        quote.celle.push_back({trim(d.lettere[i]), trim(d.valori[i]), trim(d.lettere[j]), trim(d.valori[j])});
    }
    stampa_tabella(s, quote);
    TabellaStampa uxs = tabella(kXQuote + dx, s.currentY(), 0.9, {16, 16}, {0, 0}, 1);
    uxs.celle.push_back({trim(d.lettere[24]), trim(d.valori[24])});
    stampa_tabella(s, uxs);
    font(s, 6);
    stampa_in_larghezza(s, kXQuote + dx, s.currentY() + 2, kDestra - kXQuote, d.riga_unita, true);
}

}  // namespace

// ---- tables ------------------------------------------------------------------------------

int indice_certificazione(int codice, bool uscita_canalizzata) {
    static constexpr int kTesti[5][2] = {{10, 11}, {12, 13}, {15, 16}, {17, 18}, {19, 20}};
    if (codice < 1 || codice > 5) return 0;
    return kTesti[codice - 1][uscita_canalizzata ? 0 : 1];
}

QString testo_unita(const TabellaTesti& testi_stampa, float n_ventole) {
    const auto n = intero_pari(n_ventole, 1, 3);
    return n ? testi_stampa[*n].trimmed() : QString();
}

QString riga_unita_uscita(const QString& unita, const QString& uscita) {
    const QString a = unita.trimmed(), b = uscita.trimmed();
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return a + QStringLiteral(" - ") + b;
}

QString testo_densita(const QString& testo, int indice_unita, std::int16_t separatore_decimale) {
    const QString shown = testo.trimmed();
    QString numero = shown;
    const QChar sep(static_cast<char16_t>(separatore_decimale));
    if (sep != QLatin1Char('.')) {
        if (numero.contains(QLatin1Char('.'))) return shown;
        numero.replace(sep, QLatin1Char('.'));
    }
    // No thousands separators: "1,204" under a period is no density of 1204.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double letto = c.toDouble(numero, &ok);
    // Held in single precision as the selection keeps it.
    const float v = static_cast<float>(letto);
    if (!ok || !std::isfinite(v)) return shown;
    const double scala = indice_unita == 0 ? 1000.0 : 100000.0;
    const double arrotondato = std::floor(static_cast<double>(v) * scala + 0.499999) / scala;
    if (!std::isfinite(arrotondato)) return shown;
    return testo_numero(arrotondato, separatore_decimale).trimmed();
}

// ---- filling ----------------------------------------------------------------------------

PaginaScheda pagina_scheda(const Stato& s, const DatiScheda& d, const DisegnoVentola& disegno,
                           const ArchivioRecord& archivio, const QString& versione) {
    const Testi& t = s.testi;
    const VistaSelezione& v = s.vista_selezione;
    const bool canalizzata = !v.uscita_libera;
    PaginaScheda p;

    p.nome_sede = t.nomi_sedi[kSedeCentrale].trimmed();
    p.indirizzo_sede = t.indirizzi_sedi[kSedeCentrale];

    p.nome_ventola = d.nome.trimmed();
    p.unita_e_uscita = riga_unita_uscita(testo_unita(t.testi_stampa, archivio.parametri_archivio[5]),
                                         t.testi_selezione[canalizzata ? 15 : 16]);

    // The chart again, as the data sheet drew it, on a working state of its
    // own: printing leaves the chart module's state alone.
    const charts::IngressiGrafico ingressi = charts::ingressi_programma(s, d.bilog, d.totale, d.installazione == 0);
    const charts::UnitaGrafico unita = charts::unita_programma(s);
    const FanRecordLibreria ventola = toLibrary(d.record);
    auto record = std::make_shared<const ArchivioRecord>(archivio);
    p.grafico = [ingressi, unita, ventola, record](charts::Canvas& c) {
        auto stato = std::make_unique<charts::StatoGrafico>();
        stato->ricalcola_famiglie = -1;
        return charts::disegna_grafico(c, *stato, ingressi, unita, ventola, *record, charts::punti_db_libreria());
    };
    p.immagine_grafico = d.grafico;

    const int k = indice_certificazione(d.codice_certificazione, canalizzata);
    if (k != 0) p.certificazione = t.testi_curve[k];

    p.titolo_punto_lavoro = d.titolo_punto_lavoro.trimmed();
    auto riga = [&](int nome, int valore, int unita_) -> RigaScheda {
        return {QLatin1Char(' ') + d.etichette_nome[static_cast<std::size_t>(nome)].trimmed(),
                d.etichette_valore[static_cast<std::size_t>(valore)].trimmed(),
                d.etichette_unita[static_cast<std::size_t>(unita_)].trimmed()};
    };
    p.punto_lavoro[0] = riga(10, 18, 16);
    for (int i = 1; i <= 9; ++i) p.punto_lavoro[static_cast<std::size_t>(i)] = riga(i, i, i - 1);
    const QString blank;
    p.punto_lavoro[10] = {QLatin1Char(' ') + v.etichetta_temperatura.trimmed(),
                          v.densita_auto ? v.temperatura.trimmed() : blank, v.unita_temperatura.trimmed()};
    p.punto_lavoro[11] = {QLatin1Char(' ') + v.etichetta_altitudine.trimmed(),
                          v.densita_auto ? v.altitudine.trimmed() : blank, v.unita_altitudine.trimmed()};
    p.punto_lavoro[12] = {QLatin1Char(' ') + v.etichetta_densita.trimmed(),
                          testo_densita(v.densita, v.indice_unita_densita, s.separatore_decimale),
                          v.unita_densita.trimmed()};
    p.punto_lavoro[13] = {QLatin1Char(' ') + v.etichetta_rendimento.trimmed(), v.rendimento_motore.trimmed(),
                          v.unita_rendimento.trimmed()};

    p.sfp_feg[0] = riga(20, 19, 17);
    if (d.feg_visibile)
        p.sfp_feg[1] = {QLatin1Char(' ') + d.feg_nome.trimmed(), d.feg_valore.trimmed(), QStringLiteral(" ")};
    else
        p.sfp_feg[1] = {QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")};

    p.titolo_limiti = d.titolo_limiti.trimmed();
    for (int j = 1; j <= 4; ++j) p.limiti[static_cast<std::size_t>(j - 1)] = riga(10 + j, 10 + j, 8 + j);

    p.riga_legale = t.testi_stampa[7];
    p.avvertenza = t.testi_stampa[8];
    p.versione = versione;
    p.stampato = t.testi_stampa[5];
    p.alle = t.testi_stampa[6];
    p.momento = servizi().adesso();

    p.titolo_rumore = t.testi_scheda[15] + QStringLiteral(" [dB]");
    p.rumore[0][0] = QStringLiteral("Hz");
    for (int b = 0; b < 8; ++b) p.rumore[0][static_cast<std::size_t>(1 + b)] = QString::fromLatin1(kBande[b]);
    for (int r = 0; r < 4; ++r) {
        const RigaRumore& sr = d.rumore[static_cast<std::size_t>(r)];
        auto& cella = p.rumore[static_cast<std::size_t>(r + 1)];
        cella[0] = sr.nome.trimmed();
        for (int b = 0; b < 8; ++b) cella[static_cast<std::size_t>(1 + b)] = sr.valori[static_cast<std::size_t>(b)].trimmed();
        cella[9] = QStringLiteral("    ") + sr.lineare.trimmed();
        cella[10] = sr.unita_lineare.trimmed();
        cella[11] = QStringLiteral("    ") + sr.pesato.trimmed();
        cella[12] = sr.unita_pesato.trimmed();
    }

    p.disegno = disegno;
    return p;
}

// ---- printing -----------------------------------------------------------------------------

namespace {

// The page at the scale set: where each block goes depends on the texts
// above it, never on the sheet.
EsitoScheda disponi_scheda(Superficie& s, const PaginaScheda& p, const CampiStampa& campi) {
    s.impostaColore(Qt::black);
    const double dx = scostamento(s.larghezza());
    auto X = [dx](double x) { return x + dx; };
    EsitoScheda esito;

    // Header band: four boxes.
    const std::pair<double, double> riquadri[] = {{13, 47}, {47, 108}, {108, 133}, {133, 193}};
    for (const auto& [x1, x2] : riquadri) s.rettangolo(X(x1), 3, X(x2), 31);
    s.vettori(QRectF(X(14), 16.5, 32, 3), [](QPainter& painter, const QRectF& area, double) { disegna_logo(painter, area); });

    font(s, 10, true);
    stampa_in_larghezza(s, X(50), 6, 108 - 50 - 1, p.nome_sede, false);
    // The address block fills its box down to just above the band's rule,
    // in a smaller font where its lines would reach the rule or the box's side.
    const double y = 6 + s.altezzaTesto();
    font(s, 8);
    stampa_blocco(s, QRectF(X(50), y, 108 - 50 - 1, kFondoTesta - 0.5 - y), righe_indirizzo(p.indirizzo_sede).join(QLatin1Char('\n')), 1.1);

    font(s, 9);
    const double passo_campi = 1.3 * s.altezzaTesto();
    for (int i = 0; i < 3; ++i) {
        const double yi = 7 + i * passo_campi;
        stampa_in_larghezza(s, X(109), yi, 133 - 109 - 0.5, campi.etichette[static_cast<std::size_t>(i)].trimmed(), false);
        stampa_in_larghezza(s, X(134), yi, 193 - 134 - 1, campi.dati[static_cast<std::size_t>(i)].trimmed(), false);
    }

    // Title.
    font(s, 10, true);
    s.linea(X(kSinistra), 41, X(kColonna), 41);
    stampa_in_larghezza(s, X(kSinistra), 32, kColonna - kSinistra, p.nome_ventola, true);
    font(s, 9);
    stampa_in_larghezza(s, X(kSinistra), 36, kColonna - kSinistra, p.unita_e_uscita, true);

    // Chart, 0.2 mm inside its cell.
    const QRectF cella_grafico(X(13.2), 41.2, 109.6, 68.435756);
    bool disegnato = false;
    if (p.grafico) {
        s.vettori(cella_grafico, [&](QPainter& painter, const QRectF& area, double pixel) {
            QFont f(QStringLiteral("Arial"));
            f.setPointSizeF(7);
            painter.setFont(f);
            charts::PainterCanvas canvas(painter, area, pixel);
            disegnato = p.grafico(canvas);
        });
    }
    if (!disegnato && !p.immagine_grafico.isNull()) s.immagine(cella_grafico, p.immagine_grafico);

    // Right column: working point, specific fan power and FEG.
    font(s, 9);
    stampa_in_larghezza(s, X(kColonna), 33, kDestra - kColonna, p.titolo_punto_lavoro, true);
    const double y_riga = s.currentY() + 2;
    s.linea(X(kColonna), y_riga, X(kDestra), y_riga);
    TabellaStampa lavoro = tabella(X(kColonna), std::max(39.0, y_riga + 0.3), 0.5, {kRientro, 43 - kRientro, 15, 12},
                                   {kVuota, 2, 0, 0}, 0);
    lavoro.celle = righe(p.punto_lavoro);
    stampa_tabella(s, lavoro);
    // The FEG row keeps its height without a value, but then needs no room
    // above the limits: the two rows print as two tables, the second where
    // the first table's own next row would go.
    TabellaStampa sfp = tabella(X(kColonna), s.currentY() + 0.5, 0.5, {kRientro, 37 - kRientro, 15, 18}, {kVuota, 2, 0, 0}, 0);
    sfp.celle = {riga_rientrata(p.sfp_feg[0])};
    stampa_tabella(s, sfp);
    double fondo_sfp = s.currentY();
    sfp.y0 = fondo_sfp + sfp.pad;
    sfp.celle = {riga_rientrata(p.sfp_feg[1])};
    stampa_tabella(s, sfp);
    if (std::any_of(p.sfp_feg[1].begin(), p.sfp_feg[1].end(), [](const QString& t) { return !t.trimmed().isEmpty(); }))
        fondo_sfp = s.currentY();

    // The rule under the chart; on the right it runs under the FEG row.
    s.linea(X(kSinistra), kRigaGrafico, X(kColonna), kRigaGrafico);
    const double riga_limiti = std::max(kRigaGrafico, fondo_sfp + 0.3);
    s.linea(X(kColonna), riga_limiti, X(kDestra), riga_limiti);

    // Limits, then the legal line, the disclaimer and the version line.
    font(s, 9);
    stampa_in_larghezza(s, X(kColonna), riga_limiti + 2, kDestra - kColonna, p.titolo_limiti, true);
    TabellaStampa limiti = tabella(X(kColonna), riga_limiti + 7, 0.3, {kRientro, 43 - kRientro, 15, 12}, {kVuota, 2, 0, 0}, 2);
    limiti.celle = righe(p.limiti);
    const double q = stampa_tabella(s, limiti);
    stampa_a_capo(s, X(125), q + 1, 66, p.riga_legale);
    font(s, 8);
    stampa_a_capo(s, X(125), std::max(q + 5, s.currentY() + 0.3), 66, p.avvertenza);
    font(s, 6);
    const QLocale locale;
    const QString versione = p.versione + QStringLiteral(" - ") + p.stampato + QLatin1Char(' ') +
                             locale.toString(p.momento.date(), QLocale::ShortFormat) + QLatin1Char(' ') + p.alle +
                             QLatin1Char(' ') + locale.toString(p.momento.time(), QLocale::ShortFormat);
    stampa_a_capo(s, X(125), std::max(q + 12, s.currentY() + 0.3), 66, versione);
    const double y_suono = std::max(kRigaSuono, s.currentY() + 0.5);

    // Certification statement in the room left under the chart.
    stampa_certificazione(s, X(14), kRigaGrafico + 0.5, 109.5, y_suono - 0.3, p.certificazione);

    s.linea(X(kSinistra), y_suono, X(kDestra), y_suono);
    s.linea(X(kColonna), 31, X(kColonna), y_suono);

    // Sound header and spectra.
    font(s, 9);
    TabellaStampa testata = tabella(X(kSinistra), y_suono, 0.5, {44, 88, 24, 24}, {0, 0, 0, 0}, 1);
    testata.celle.push_back({QString(), p.titolo_rumore, QStringLiteral("Lw-tot"), QStringLiteral("LwA-tot")});
    stampa_tabella(s, testata);
    font(s, 8);
    TabellaStampa suono = tabella(X(kSinistra), y_suono + 4.8, 0.5, {44, 11, 11, 11, 11, 11, 11, 11, 11, 14, 10, 14, 10},
                                  {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 3);
    for (const auto& r : p.rumore) suono.celle.emplace_back(r.begin(), r.end());
    const double fondo_suono = stampa_tabella(s, suono);

    // Notes: as many lines as fit above the drawing block, which moves down
    // as far as the page allows.
    const double y_note = std::max(kRigaNote, fondo_suono + 1);
    font(s, 9);
    stampa_in_larghezza(s, X(kSinistra), y_note, kDestra - kSinistra, campi.titolo_note.trimmed(), true);
    s.linea(X(kSinistra), y_note + 4, X(kDestra), y_note + 4);
    font(s, 8);
    const double y_testo = y_note + 5;
    const double h_nota = s.altezzaTesto();
    const int entrano = std::max(0, static_cast<int>(std::floor((kUltimoDisegno - 1 - y_testo) / h_nota + 1e-9)));
    esito.righe_note = campi.note.isEmpty() ? 0 : stampa_righe(s, X(15), y_testo, 176, campi.note, entrano);
    esito.righe_stampate = std::min(esito.righe_note, entrano);
    const double y_disegno = std::max(kRigaDisegno, y_testo + esito.righe_stampate * h_nota + 1);

    // Drawing block and the frame's sides down to its foot.
    stampa_disegno(s, dx, y_disegno, p.disegno);
    const double fondo = y_disegno + kAltezzaDisegno;
    s.linea(X(kSinistra), 31, X(kSinistra), fondo);
    s.linea(X(kDestra), 31, X(kDestra), fondo);
    s.linea(X(kSinistra), fondo, X(kDestra), fondo);
    esito.fondo = fondo;
    return esito;
}

}  // namespace

EsitoScheda stampa_scheda(Superficie& s, const PaginaScheda& p, const CampiStampa& campi) {
    s.impostaOrientamento(Orientamento::Verticale);
    // The page is laid out first, on the device's measures: where its blocks
    // end decides the scale, so a sheet shorter than the page (US Letter)
    // gets the whole page a little smaller, whatever the texts made it.
    double fondo = 0;
    {
        SuperficieMisura prova(s);
        fondo = disponi_scheda(prova, p, campi).fondo;
    }
    const double altezza_foglio = s.altezza() * s.scala();
    s.impostaScala(std::min(1.0, altezza_foglio / (fondo + 1)));
    return disponi_scheda(s, p, campi);
}

QString controllo_note_scheda(Superficie& misure, const PaginaScheda& pagina, const CampiStampa& campi,
                              const Stato& s) {
    SuperficieMisura prova(misure);
    const EsitoScheda esito = stampa_scheda(prova, pagina, campi);
    if (esito.note_intere()) return {};
    return testo_stampa(TestoStampa::note_troppo_lunghe, s).arg(esito.righe_note).arg(esito.righe_stampate);
}

bool apri_stampa_scheda(std::shared_ptr<const PaginaScheda> pagina, QWidget* padre, Stato& s) {
    auto stampa = [pagina](Superficie& superficie, const CampiStampa& campi) {
        PaginaScheda adesso = *pagina;
        adesso.momento = servizi().adesso();
        stampa_scheda(superficie, adesso, campi);
    };
    auto controllo = [pagina, &s](const CampiStampa& campi) {
        SuperficieStampante misure(stampante_applicazione());
        return controllo_note_scheda(misure, *pagina, campi, s);
    };
    return apri_stampa(3, stampa, padre, s, controllo);
}

}  // namespace soffil
