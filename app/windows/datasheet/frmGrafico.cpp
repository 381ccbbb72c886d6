#include "frmGrafico.h"

#include <QLabel>
#include <QMimeData>
#include <QPushButton>

#include "Calcolo2_programma.h"
#include "Catalogo_albero.h"
#include "Certificazione.h"
#include "Finestre.h"
#include "Pulsante.h"
#include "GraficoBox.h"
#include "Servizi.h"
#include "Sigilli.h"
#include "Stampa_grafico.h"
#include "Testo1252.h"
#include "Twips.h"
#include "frmSoffil_info.h"

namespace soffil {
namespace {

constexpr float kDensitaStandard = 1.2f;

bool cella_valida(const Stato& s, int g, int v, int k) {
    const auto& c = s.catalogo;
    return g >= c.basso(0) && g <= c.alto(0) && v >= c.basso(1) && v <= c.alto(1) && k >= c.basso(2) && k <= c.alto(2);
}

}  // namespace

FanRecord record_catalogo(const Stato& s) {
    FanRecord r{};
    const int g = s.indice_gamma, v = s.indice_serie, k = s.indice_ventola;
    const QString cella = cella_valida(s, g, v, k) ? s.catalogo(g, v, k).toString() : QString();
    r.nome = testoFisso(designazione(cella), 18);
    r.n_record = 0;
    r.densita = kDensitaStandard;
    return r;
}

frmGrafico::frmGrafico(Stato& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("frmGrafico"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The chart's box keeps the screen's own scale across (the chart fills
    // whatever box it has), the statement, seal and buttons beside it the
    // layouts' larger one for their texts: drawn all at the larger scale the
    // window would be wider than an 800x600 screen leaves inside a window's
    // frame. The controls on the right move in by what the chart gives up.
    const int ceduto = tw(120 + 6132) - (tw(120) + px(6132));
    const auto a_destra = [ceduto](QRect r) { return r.translated(-ceduto, 0); };
    setFixedSize(tw(10410) - ceduto, tw(5910));
    GBilog = new charts::GraficoBox(this);
    GBilog->setObjectName(QStringLiteral("GBilog"));
    GBilog->setGeometry(tw(120), tw(120), px(6132), tw(5652));
    QFont piccolo = font();
    piccolo.setPointSizeF(7);
    GBilog->setFont(piccolo);
    // The catalogue chart has no duty point to pick.
    GBilog->setCursor(Qt::ArrowCursor);
    Etichetta_1 = new QLabel(this);
    Etichetta_1->setObjectName(QStringLiteral("Etichetta_1"));
    Etichetta_1->setGeometry(a_destra(tw(6345, 120, 4000, 3810)));
    Etichetta_1->setWordWrap(true);
    Etichetta_1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont minuscolo = font();
    minuscolo.setPointSizeF(6.75);
    Etichetta_1->setFont(minuscolo);
    Immagine_1 = crea_sigilli(this, a_destra(tw(7800, 4020, 1215, 1815)), true);
    Command3 = pulsante_comando(this, QStringLiteral("Command3"), a_destra(tw(9360, 3855, 972, 372)));
    Command5 = pulsante_comando(this, QStringLiteral("Command5"), a_destra(tw(9360, 4256, 972, 372)));
    Command4 = pulsante_comando(this, QStringLiteral("Command4"), a_destra(tw(9360, 4657, 972, 372)));
    Command2 = pulsante_comando(this, QStringLiteral("Command2"), a_destra(tw(9360, 5058, 972, 372)));
    Command1 = pulsante_comando(this, QStringLiteral("Command1"), a_destra(tw(9360, 5460, 972, 372)));
    connect(Command3, &QPushButton::clicked, this, &frmGrafico::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &frmGrafico::Command5_Click);
    connect(Command4, &QPushButton::clicked, this, &frmGrafico::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &frmGrafico::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &frmGrafico::Command1_Click);

    // The fan.
    record_grafico = record_catalogo(s_);
    dati_.nome = record_grafico.nome;

    // Seal and statement by the fan's code.
    const int g = s_.indice_gamma, v = s_.indice_serie, k = s_.indice_ventola;
    bool numero = false;
    const double codice = cella_valida(s_, g, v, k) ? s_.catalogo_amca(g, v, k).toDouble(&numero) : 0.0;
    const Certificazione c = certificazione_grafico(numero ? codice : 0.0);
    dati_.codice_certificazione = c.certificata() ? static_cast<std::int16_t>(codice) : 0;
    dati_.sigillo = static_cast<std::int16_t>(c.sigillo);
    dati_.dichiarazione_visibile = c.certificata();
    dati_.dichiarazione = c.certificata() ? s_.testi.testi_grafico[c.testo] : QString();
    if (c.certificata()) dati_.immagine_sigillo = Immagine_1[static_cast<std::size_t>(c.sigillo)]->pixmap().toImage();
    mostra_sigillo(Immagine_1, c.sigillo);
    Etichetta_1->setText(QString(dati_.dichiarazione).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Etichetta_1->setVisible(dati_.dichiarazione_visibile);

    // Caption by unit system; the chart itself is always at 1.2 kg/m3.
    const TabellaTesti& t = s_.testi.testi_grafico;
    dati_.didascalia = t[s_.unita_imperiali ? -2 : -1];
    dati_.titolo = dati_.didascalia + record_grafico.nome;
    setWindowTitle(dati_.titolo);

    Command1->setText(t[0]);
    Command2->setText(t[1]);
    Command4->setText(t[4]);
    bilog_grafico = s_.opzioni_grafico.bilog;
    Command3->setText(t[bilog_grafico ? 3 : 2]);
    totale_grafico = s_.opzioni_grafico.totale;
    Command5->setText(t[totale_grafico ? 6 : 7]);
    disegna();
}

void frmGrafico::apri(Stato& s, QWidget* parent) {
    frmGrafico f(s, parent);
    mostra_form(&f, 1);
}

void frmGrafico::disegna() {
    // Each drawing reloads the fan's archive record and recomputes its families.
    s_.ricalcola_famiglie = true;
    GBilog->disegna([this](charts::Canvas& canvas) {
        return charts::disegna_grafico(canvas, s_, bilog_grafico, totale_grafico, record_grafico,
                                       s_.vista_selezione.uscita_libera);
    });
    s_.ricalcola_famiglie = false;
    dati_.bilog = bilog_grafico;
    dati_.totale = totale_grafico;
    dati_.grafico = GBilog->immagine();
    // The page draws the same chart again as vectors, recalculating the
    // families: another chart may have been drawn since.
    dati_.disegno = [s = &s_, record = record_grafico, bilog = bilog_grafico, totale = totale_grafico,
                     libera = s_.vista_selezione.uscita_libera](charts::Canvas& canvas) mutable {
        s->ricalcola_famiglie = true;
        const bool fatto = charts::disegna_grafico(canvas, *s, bilog, totale, record, libera);
        s->ricalcola_famiglie = false;
        return fatto;
    };
}

void frmGrafico::Command1_Click() { accept(); }

void frmGrafico::Command2_Click() {
    apri_stampa(1, [d = dati_](Superficie& s, const CampiStampa& c) { stampa_grafico(s, d, c); }, this, s_);
}

void frmGrafico::Command3_Click() {
    bilog_grafico = !bilog_grafico;
    Command3->setText(s_.testi.testi_grafico[bilog_grafico ? 3 : 2]);
    disegna();
}

void frmGrafico::Command5_Click() {
    totale_grafico = !totale_grafico;
    Command5->setText(s_.testi.testi_grafico[totale_grafico ? 6 : 7]);
    disegna();
}

void frmGrafico::Command4_Click() {
    auto* dati = new QMimeData;
    dati->setImageData(GBilog->immagine());
    servizi().copiaDati(dati);
}

}  // namespace soffil
