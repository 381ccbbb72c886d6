/*
 * Builds and runs the belt-drive results window. The constructor lays out the labels of five group
 * boxes, the grid of drives with its two fixed rows, and the buttons. load_text then writes
 * captions, names and units into foglio_. riempi_griglia adds one row per solution and makes the
 * first row current. Each change of the current row goes through EnterCell and LeaveCell, which
 * highlight the row and let LOAD_VALUE compute the chosen solution into foglio_ for mostra_foglio
 * to show. foglio_ feeds the labels, the clipboard text and the print job. s_.griglia_occupata is
 * raised around row changes made by code, so EnterCell and LeaveCell skip highlighting while it is
 * up.
 */
#include "frmTrasmiss.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>

#include "Calcolo2.h"
#include "Caratteri.h"
#include "GrigliaFerma.h"
#include "CalcoliScheda.h"
#include "IngressoCinghie.h"
#include "Numeri.h"
#include "Pulsante.h"
#include "Servizi.h"
#include "Stampa_trasmissione.h"
#include "TestoAdattato.h"
#include "ValoriScheda.h"

namespace soffil {
namespace {

// Positions in twips, as the window's layout gives them; 15 twips a pixel.
QRect tw(int x, int y, int w, int h) { return QRect(x / 15, y / 15, w / 15, h / 15); }

// Colours of the highlighted drive row: white text on blue.
const QColor kBlu(0, 0, 255);
const QColor kBianco(255, 255, 255);

// Rows of the detail frames: first k, last k, left of name, value, unit.
struct Colonna {
    QGroupBox* cornice;
    // The indices from primo to ultimo share one frame column. nome, valore and unita are the twip
    // x positions of the name, value and unit boxes.
    int primo, ultimo, nome, valore, unita;
};

bool e_ctrl_c(const QKeyEvent* e) {
    // Only the keypad flag is stripped from the modifiers, so Ctrl+C matches, but Ctrl+Shift+C or
    // Ctrl+Alt+C do not.
    return e->key() == Qt::Key_C && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// The grid's Ctrl+C would put one cell on the clipboard before the window's
// own copy: the window answers the key alone.
class FiltroCopiaGriglia : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override {
        // Returning true swallows the grid's Ctrl+C press. The copy itself happens on release, in
        // the window's keyReleaseEvent.
        return e->type() == QEvent::KeyPress && e_ctrl_c(static_cast<QKeyEvent*>(e));
    }
};

}  // namespace

QString testo_copia_trasmissione(const FoglioTrasmissione& f) {
    const QString a_capo = QStringLiteral("\r\n");
    const QChar tab(QLatin1Char('\t'));
    QString t;
    // Appends the rows from da to a, both included, each as name, TAB, value, TAB, unit, then CR
    // LF.
    const auto righe = [&](int da, int a) {
        for (std::size_t k = static_cast<std::size_t>(da); k <= static_cast<std::size_t>(a); ++k)
            t += f.nomi[k] + tab + f.valori[k] + tab + f.unita[k] + a_capo;
    };
    t += f.trasmissione + a_capo;
    righe(0, 11);
    t += a_capo + f.motore + a_capo;
    righe(12, 19);
    t += a_capo + f.soffilatore + a_capo;
    righe(20, 26);
    // Entry 33 is the required point's heading and is written alone. Slots 33 and 34 then carry
    // its two values, with the symbols in the name column.
    t += a_capo + f.nomi[33] + a_capo;
    t += f.simboli[0] + tab + f.valori[33] + tab + f.unita[33] + a_capo;
    t += f.simboli[1] + tab + f.valori[34] + tab + f.unita[34] + a_capo;
    t += a_capo + f.nuovo_pf + a_capo;
    righe(27, 32);
    return t;
}

frmTrasmiss::frmTrasmiss(Stato& s, const QString& tipo_cinghia, const QString& titolo_scheda, QWidget* parent)
    : QDialog(parent), s_(s), tipo_cinghia_(tipo_cinghia), titolo_scheda_(titolo_scheda) {
    setObjectName(QStringLiteral("frmTrasmiss"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const QFont normale = carattere_scheda();
    const QFont grassetto = carattere_scheda(true);
    setFont(normale);
    // At 15 twips a pixel the window is 627 by 384 pixels.
    setFixedSize(9405 / 15, 5760 / 15);

    // Every frame title uses the bold font. The labels inside reset their own font to the normal
    // one.
    const auto cornice = [&](const char* nome, QRect r) {
        auto* c = new QGroupBox(this);
        c->setObjectName(QLatin1String(nome));
        c->setFont(grassetto);
        c->setGeometry(r);
        return c;
    };
    trasmissione = cornice("trasmissione", tw(0, 0, 9384, 1332));
    motore = cornice("motore", tw(0, 1320, 3132, 2260));
    soffilatore = cornice("soffilatore", tw(3120, 1320, 3132, 2260));
    Nuovo_pf = cornice("Nuovo_pf", tw(6240, 1320, 3132, 2260));
    frame_all_trasm = cornice("frame_all_trasm", tw(0, 3600, 7836, 2102));

    // %1 takes the background colour of each kind of box.
    const QString bordo = QStringLiteral("QLabel { border: 1px solid palette(mid); background: %1; padding: 0 2px; }");
    const auto etichetta = [&](QWidget* genitore, const QString& nome, QRect r, Qt::Alignment allineamento,
                               const QString& stile) {
        auto* l = new QLabel(genitore);
        l->setObjectName(nome);
        l->setFont(normale);
        l->setGeometry(r);
        l->setAlignment(allineamento | Qt::AlignVCenter);
        if (!stile.isEmpty()) l->setStyleSheet(stile);
        return l;
    };
    // Each entry lays out one column of consecutive sheet entries. The drive frame holds three
    // columns of four, and the motor, fan and new-point frames hold one column each.
    const Colonna colonne[] = {
        {trasmissione, 0, 3, 120, 1800, 2640},   {trasmissione, 4, 7, 3240, 4920, 5760},
        {trasmissione, 8, 11, 6360, 8040, 8880}, {motore, 12, 19, 120, 1800, 2640},
        {soffilatore, 20, 26, 120, 1800, 2640},  {Nuovo_pf, 27, 32, 120, 1800, 2640},
    };
    for (const Colonna& c : colonne) {
        for (int k = c.primo; k <= c.ultimo; ++k) {
            // Rows are 240 twips apart below a 240-twip top margin. For example, k 14 in the motor
            // column sits at 240 + 240 * 2 = 720 twips, which is 48 pixels.
            const int y = 240 + 240 * (k - c.primo);
            const auto i = static_cast<std::size_t>(k);
            Label1[i] = etichetta(c.cornice, QStringLiteral("Label1_%1").arg(k), tw(c.nome, y, 1692, 240),
                                  Qt::AlignLeft, bordo.arg(QStringLiteral("palette(light)")));
            // Entries 0, 12 and 20 (belt section, motor pulley and fan pulley) get the cyan value
            // box.
            const bool primo = k == 0 || k == 12 || k == 20;
            Label2[i] = etichetta(c.cornice, QStringLiteral("Label2_%1").arg(k), tw(c.valore, y, 732, 240),
                                  Qt::AlignRight, bordo.arg(primo ? QStringLiteral("rgb(192,255,255)")
                                                                  : QStringLiteral("palette(base)")));
            // Entries 27 to 29 take the pressure unit's name, so their unit box is centred and
            // wider, at x 2560.
            const bool centrata = k >= 27 && k <= 29;
            Label3[i] = etichetta(c.cornice, QStringLiteral("Label3_%1").arg(k),
                                  centrata ? tw(2560, y, 552, 240) : tw(c.unita, y, 480, 240),
                                  centrata ? Qt::AlignHCenter : Qt::AlignLeft, {});
        }
    }
    // The required point at the foot of the new working point.
    Label1[33] = etichetta(Nuovo_pf, QStringLiteral("Label1_33"), tw(600, 1720, 1692, 200), Qt::AlignHCenter, {});
    Label1[33]->setFont(grassetto);
    const QString simbolo = bordo.arg(QStringLiteral("palette(light)"));
    const QString valore = bordo.arg(QStringLiteral("palette(base)"));
    // The required point's row, from left to right: symbol, value, unit, then the second symbol,
    // value and unit. Slots 33 and 34 of the value and unit arrays belong to this row.
    Label4[0] = etichetta(Nuovo_pf, QStringLiteral("Label4_0"), tw(60, 1950, 312, 240), Qt::AlignHCenter, simbolo);
    Label2[33] = etichetta(Nuovo_pf, QStringLiteral("Label2_33"), tw(372, 1950, 492, 240), Qt::AlignRight, valore);
    Label3[33] = etichetta(Nuovo_pf, QStringLiteral("Label3_33"), tw(880, 1950, 600, 240), Qt::AlignHCenter, {});
    Label4[1] = etichetta(Nuovo_pf, QStringLiteral("Label4_1"), tw(1500, 1950, 312, 240), Qt::AlignHCenter, simbolo);
    Label2[34] = etichetta(Nuovo_pf, QStringLiteral("Label2_34"), tw(1812, 1950, 732, 240), Qt::AlignRight, valore);
    Label3[34] = etichetta(Nuovo_pf, QStringLiteral("Label3_34"), tw(2560, 1950, 552, 240), Qt::AlignHCenter, {});

    // riempi_griglia sets the real row count later.
    Trasmis_Grid = new GrigliaFerma(3, 8, frame_all_trasm);
    Trasmis_Grid->setObjectName(QStringLiteral("Trasmis_Grid"));
    Trasmis_Grid->setFont(normale);
    Trasmis_Grid->setGeometry(tw(120, 240, 7624, 1812));
    Trasmis_Grid->verticalHeader()->hide();
    // Titles and units stay above the drives however far the grid scrolls.
    righe_di_titolo(Trasmis_Grid, kRigheFisse);
    Trasmis_Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are 16 pixels high.
    Trasmis_Grid->verticalHeader()->setDefaultSectionSize(16);
    Trasmis_Grid->setSelectionMode(QAbstractItemView::NoSelection);
    Trasmis_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter is parented to the window, which therefore deletes it.
    Trasmis_Grid->installEventFilter(new FiltroCopiaGriglia(this));
    // Moving onto row 0 or 1 puts the previous row back with signals blocked, so this handler is
    // not entered again. Leaving a drive row unhighlights it, and entering a row loads its
    // solution. A riga of -1 means the grid has no current cell.
    connect(Trasmis_Grid, &QTableWidget::currentCellChanged, this, [this](int riga, int, int precedente, int) {
        if (riga == precedente) return;
        if (riga >= 0 && riga < kRigheFisse) {
            // Titles and units are never the current row.
            const QSignalBlocker blocco(Trasmis_Grid);
            Trasmis_Grid->setCurrentCell(precedente, 0);
            return;
        }
        if (precedente >= kRigheFisse) LeaveCell(precedente);
        if (riga >= 0) EnterCell(riga);
    });

    const auto pulsante = [&](const char* nome, QRect r) { return pulsante_comando(this, QLatin1String(nome), r); };
    C_Salva = pulsante("C_Salva", tw(8040, 3720, 1212, 372));
    C_stampa = pulsante("C_stampa", tw(8040, 4800, 1212, 372));
    C_Esci = pulsante("C_Esci", tw(8040, 5280, 1212, 372));
    connect(C_Salva, &QPushButton::clicked, this, &frmTrasmiss::C_Salva_Click);
    connect(C_stampa, &QPushButton::clicked, this, &frmTrasmiss::C_stampa_Click);
    connect(C_Esci, &QPushButton::clicked, this, &frmTrasmiss::C_Esci_Click);

    // load_text writes into the widgets made above, so it must run after them.
    load_text();
    s_.griglia_occupata = false;
    soluzione_scelta = 1;
}

// Fills every text that does not depend on the chosen drive: the title, frame captions, the grid's
// two fixed rows, entry names, fixed units and button captions. It then shows the sheet as it
// stands.
void frmTrasmiss::load_text() {
    const Testi& t = s_.testi;
    const bool imp = s_.unita_imperiali;
    FoglioTrasmissione& f = foglio_;
    f.titolo = t.testi_cinghie[-1] + QStringLiteral(" - ") + titolo_scheda_;
    setWindowTitle(f.titolo);
    frame_all_trasm->setTitle(t.testi_trasmissione[-1]);
    f.motore = t.testi_trasmissione[-3];
    f.soffilatore = t.testi_trasmissione[-2];
    f.nuovo_pf = t.testi_trasmissione[-5];

    // Grid: titles, units.
    const QString sei = QStringLiteral("      ");
    // These are the grid's unit texts, column by column. In imperial units lengths read "in" and
    // the last column reads "fpm".
    const QString lung = imp ? QStringLiteral("        in") : sei + s_.nome_mm;
    const QString unita_griglia[8] = {QStringLiteral("       - "), lung, lung, sei + s_.nome_rpm,
                                      sei + s_.nome_ore, lung, lung,
                                      imp ? QStringLiteral("       fpm") : sei + s_.nome_ms};
    for (int c = 0; c < 8; ++c) {
        // Each column is 910 / 15 = 60 pixels wide, since integer division drops the fraction.
        Trasmis_Grid->setColumnWidth(c, 910 / 15);
        for (int r = 0; r < kRigheFisse; ++r) {
            const QString testo = r == 0 ? t.testi_trasmissione[c] : unita_griglia[c];
            auto* cella = new QTableWidgetItem(testo);
            cella->setFont(Trasmis_Grid->font());
            // Fixed rows: never current, in the button colour.
            cella->setFlags(Qt::NoItemFlags);
            cella->setBackground(palette().button());
            cella->setForeground(palette().buttonText());
            cella->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Trasmis_Grid->setItem(r, c, cella);
        }
    }
    titoli_adattati(Trasmis_Grid, kRigheFisse);

    // Names 0 to 26 come from the belt texts. Names 27 to 30 come from data sheet texts 2 to 5 (k
    // - 25), 31 from text 7 and 32 from belt text 27. The leading blank keeps a name clear of its
    // box's border. Name 33 is centred and has no blank.
    for (std::size_t k = 0; k <= 26; ++k) f.nomi[k] = QLatin1Char(' ') + t.testi_cinghie[static_cast<int>(k)];
    for (std::size_t k = 27; k <= 30; ++k) f.nomi[k] = QLatin1Char(' ') + t.testi_scheda[static_cast<int>(k) - 25];
    f.nomi[31] = QLatin1Char(' ') + t.testi_scheda[7];
    f.nomi[32] = QLatin1Char(' ') + t.testi_cinghie[27];
    f.nomi[33] = t.testi_cinghie[28];
    // The second required-point symbol is fixed. The first one depends on the pressure kind and is
    // set by LOAD_VALUE.
    f.simboli[1] = QStringLiteral("V");
    f.sede = t.nomi_sedi[kSedeCentrale];
    f.indirizzo_sede = t.indirizzi_sedi[kSedeCentrale];
    f.versione = t.testi_stampa[4];
    f.stampato = t.testi_stampa[5];
    f.alle = t.testi_stampa[6];
    f.legale = t.testi_stampa[7];
    f.avvertenza = t.testi_stampa[8];

    const QString mm = imp ? QStringLiteral("in") : s_.nome_mm;
    const QString kw = imp ? QStringLiteral("hp") : s_.nome_kw;
    const QString newton = imp ? QStringLiteral("lb") : s_.nome_newton;
    // Clearing the units leaves every entry not listed with none: 0, 1, 14, 18 and 22. LOAD_VALUE
    // sets 27 to 29, 31, 33 and 34.
    f.unita = {};
    f.unita[2] = f.unita[3] = mm;
    f.unita[4] = imp ? QStringLiteral("fpm") : s_.nome_ms;
    f.unita[5] = f.unita[6] = kw;
    f.unita[7] = f.unita[8] = f.unita[9] = newton;
    f.unita[10] = mm;
    f.unita[11] = newton;
    f.unita[12] = f.unita[13] = mm;
    f.unita[15] = s_.nome_ore;
    f.unita[16] = kw;
    f.unita[17] = s_.nome_rpm;
    f.unita[19] = s_.nome_hz;
    f.unita[20] = f.unita[21] = mm;
    f.unita[23] = s_.nome_ore;
    f.unita[24] = kw;
    f.unita[25] = f.unita[26] = s_.nome_rpm;
    f.unita[30] = kw;
    f.unita[32] = s_.nome_dba;

    // The names of some languages are long: one size for the names of a
    // column, wrapped or in a wider column where even the readable size is
    // too wide. Names and heading stay the same for every drive shown.
    const auto nomi = [&](std::size_t primo, std::size_t ultimo) {
        // Each group of names is fitted with one font size, so a long name in a group shrinks the
        // whole group.
        std::vector<std::pair<QLabel*, QString>> etichette;
        for (std::size_t k = primo; k <= ultimo; ++k) etichette.emplace_back(Label1[k], f.nomi[k]);
        testi_adattati(etichette, carattere_scheda().pointSizeF());
    };
    nomi(0, 3);  // the drive's three columns
    nomi(4, 7);
    nomi(8, 11);
    nomi(12, 19);
    nomi(20, 26);
    nomi(27, 32);
    testo_adattato(Label1[33], f.nomi[33], carattere_scheda(true).pointSizeF());

    testo_pulsante_adattato(C_Salva, t.testi_cinghie[-4]);
    testo_pulsante_adattato(C_stampa, t.testi_cinghie[-3]);
    testo_pulsante_adattato(C_Esci, t.testi_cinghie[-2]);
    // Until LOAD_VALUE runs, the values and the drive caption are still empty.
    mostra_foglio();
}

// Rebuilds the drive rows from righe_cinghie and highlights the first one.
void frmTrasmiss::riempi_griglia() {
    const std::vector<RigaCinghia> righe = righe_cinghie(s_);
    const int n = static_cast<int>(righe.size());
    {
        const QSignalBlocker blocco(Trasmis_Grid);
        // Two fixed rows, n drives and one blank row. For example, 5 drives give 8 rows: rows 2 to
        // 6 hold drives and row 7 is blank. Signals are blocked so that resizing and refilling do
        // not reach EnterCell.
        Trasmis_Grid->setRowCount(kRigheFisse + n + 1);
        for (int r = kRigheFisse; r < Trasmis_Grid->rowCount(); ++r) {
            for (int c = 0; c < 8; ++c) {
                const QString testo = r - kRigheFisse < n ? righe[static_cast<std::size_t>(r - kRigheFisse)][static_cast<std::size_t>(c)] : QString();
                auto* cella = new QTableWidgetItem(testo);
                cella->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // A long value (a bearing life of nine digits) takes a smaller
                // font: every column stays in sight, no value is cut.
                cella->setFont(carattere_cella(Trasmis_Grid, c, testo, Trasmis_Grid->font()));
                // The blank last row holds no drive: it is never the
                // highlighted row, which Save takes.
                if (r - kRigheFisse >= n) cella->setFlags(Qt::NoItemFlags);
                Trasmis_Grid->setItem(r, c, cella);
            }
        }
    }
    // With no drives no row becomes current, and the sheet's values stay as they were.
    if (n == 0) return;
    // Making row 2 current loads solution 1 through EnterCell. With griglia_occupata up, EnterCell
    // skips the highlight, which evidenzia_riga then draws once.
    s_.griglia_occupata = true;
    Trasmis_Grid->setCurrentCell(kRigheFisse, 0);
    s_.griglia_occupata = false;
    evidenzia_riga(true, kRigheFisse);
}

// Fills foglio_ for solution i, from 1 to ORV_MAX_BELT_SOLUTIONS (any other i is ignored). It
// scales the data sheet's fan to the drive's fan speed, stores that new working point in
// s_.punto_trasmissione, writes the drive caption and every value and unit, and shows the sheet.
void frmTrasmiss::LOAD_VALUE(std::int16_t i) {
    if (i < 1 || i > ORV_MAX_BELT_SOLUTIONS) return;
    const SoluzioneCinghia c = s_.soluzioni(i);
    const FanRecord& scheda = s_.scheda_corrente;
    const bool imp = s_.unita_imperiali;
    const auto& fi = s_.fattori_imperiali;
    const std::int16_t sep = s_.separatore_decimale;
    const auto n = [&](double x) { return testo_numero(x, sep); };
    FoglioTrasmissione& f = foglio_;

    // The fan at the drive's speed, a whole number of rpm.
    const double giri = std::floor(double(c.giri_ventola) + 0.5);
    // A speed that is no number scales the fan to nothing rather than to an undefined conversion.
    const auto giri16 = static_cast<std::int16_t>(std::isfinite(giri) ? std::clamp(giri, -32768.0, 32767.0) : 0.0);
    const charts::PuntoTrasmissione p = charts::scala_giri(toLibrary(scheda), giri16);
    s_.punto_trasmissione = {p.portata, p.pressione_totale, p.pressione_statica, p.pressione_dinamica, p.potenza,
                             p.rumore};

    // Drive caption: in imperial units the fan pulley and the belt count keep
    // a blank for their sign and a full stop, as the sheet has always read.
    const auto con_segno = [](double x) {
        return (x >= 0 ? QStringLiteral(" ") : QString()) + QString::number(x, 'g', 15);
    };
    const QString dettagli = s_.testi.testi_trasmissione[-4] + QLatin1Char(' ');
    if (imp)
        f.trasmissione = dettagli + n(arrotonda(c.diametro_puleggia_motore * fi[7], 2)) + QLatin1Char('/') +
                         con_segno(arrotonda(c.diametro_puleggia_ventola * fi[7], 2)) + QStringLiteral(" x ") +
                         con_segno(c.n_cinghie) + QLatin1Char(' ') + tipo_cinghia_;
    else
        f.trasmissione = dettagli + QString::number(c.diametro_puleggia_motore) + QLatin1Char('/') +
                         QString::number(c.diametro_puleggia_ventola) + QStringLiteral(" x ") +
                         QString::number(c.n_cinghie) + QLatin1Char(' ') + tipo_cinghia_;

    // Lengths: mm as stored, or inches to d decimals; powers kW or hp; forces N or lbf.
    const auto lunghezza = [&](std::int32_t mm, int d) {
        // In imperial units fi[7] turns the stored millimetres into the inch figure that is shown.
        return imp ? n(arrotonda(mm * fi[7], d)) : QString::number(mm);
    };
    const auto potenza = [&](double kw) { return imp ? n(arrotonda(kw * fi[3], 3)) : n(arrotonda(kw, 3)); };
    // The value times 1000 gives whole newtons, so 1.2346 becomes 1235. In imperial units it is
    // multiplied further by fi[11].
    const auto kilonewton = [&](double kn) {
        return imp ? n(arrotonda(kn * 1000 * fi[11], 0)) : n(arrotonda(kn * 1000, 0));
    };
    auto& v = f.valori;
    v[0] = tipo_cinghia_;
    v[1] = QString::number(c.n_cinghie);
    v[2] = lunghezza(c.lunghezza_cinghia, 1);
    v[3] = lunghezza(c.interasse, 1);
    v[4] = imp ? n(arrotonda(double(c.velocita_cinghia) * fi[12], 0)) : n(arrotonda(c.velocita_cinghia, 1));
    v[5] = potenza(c.potenza_progetto);
    v[6] = potenza(c.potenza_trasmissibile);
    v[7] = kilonewton(c.carico_albero);
    v[8] = kilonewton(c.carico_statico);
    v[9] = kilonewton(c.tensione_cinghia);
    v[10] = imp ? n(arrotonda(double(c.freccia) * fi[7], 2)) : n(arrotonda(c.freccia, 1));
    v[11] = imp ? n(arrotonda(double(c.forza_prova) * fi[11], 0)) : n(arrotonda(c.forza_prova, 0));
    v[12] = lunghezza(c.diametro_puleggia_motore, 2);
    v[13] = lunghezza(c.albero_motore, 2);
    v[14] = QString::number(c.bussola_motore);
    v[15] = n(arrotonda(c.durata_cuscinetto_motore, 0));
    v[16] = potenza(c.potenza_nominale_motore);
    v[17] = QString::number(c.giri_motore);
    v[18] = QString::number(c.poli);
    v[19] = n(s_.vettore_cinghie[6]);
    v[20] = lunghezza(c.diametro_puleggia_ventola, 2);
    v[21] = lunghezza(c.albero_ventola, 2);
    v[22] = QString::number(c.bussola_ventola);
    v[23] = n(arrotonda(c.durata_cuscinetto_ventola, 0));
    v[24] = potenza(c.potenza_richiesta);
    v[25] = QString::number(c.giri_ventola);
    // This is the fan's speed minus the required speed: 1480 and 1450 give 30.
    v[26] = n(arrotonda(double(c.giri_ventola) - double(c.giri_richiesti), 0));
    // A bush code of 0 is the case mostra_foglio shows on red.
    f.bussola_motore_mancante = c.bussola_motore == 0;
    f.bussola_ventola_mancante = c.bussola_ventola == 0;

    // Pressures and air volumes in the selection's units.
    const auto unita_scelta = [](double u) {
        // A unit index rounds to the nearest whole number and must lie from 0 to 3. Anything else,
        // NaN included, falls back to 0: 2.6 gives 3, and 5 gives 0.
        const long i = std::isfinite(u) ? std::lrint(u) : 0;
        return i >= 0 && i <= 3 ? static_cast<int>(i) : 0;
    };
    const int up = unita_scelta(s_.dati_input[1][1]);
    const int uq = unita_scelta(s_.dati_input[0][1]);
    const auto pressione = [&](double pa) {
        // Index 0 shows the value as stored, to the whole unit. Other indices convert it, and only
        // index 3 keeps 2 decimals.
        if (up == 0) return n(arrotonda(pa, 0));
        return n(arrotonda(pa * s_.conversioni[1][0][static_cast<std::size_t>(up)], up == 3 ? 2 : 0));
    };
    const auto portata = [&](double q) {
        if (uq == 0) return n(arrotonda(q, 0));
        // Only flow index 1 keeps 3 decimals.
        return n(arrotonda(q * s_.conversioni[0][0][static_cast<std::size_t>(uq)], uq == 1 ? 3 : 0));
    };
    const QString& nome_p = s_.nomi_pressione[static_cast<std::size_t>(up)];
    const QString& nome_q = s_.nomi_portata[static_cast<std::size_t>(uq)];
    v[27] = pressione(p.pressione_statica);
    v[28] = pressione(p.pressione_dinamica);
    v[29] = pressione(p.pressione_totale);
    f.unita[27] = f.unita[28] = f.unita[29] = nome_p;
    v[30] = potenza(p.potenza);
    v[31] = portata(p.portata);
    f.unita[31] = nome_q;
    // A fan without sound data has no level to scale.
    const bool rumore = scheda.lwa_mandata > 0 || scheda.lwa_aspirazione > 0;
    v[32] = rumore ? n(arrotonda(p.rumore, 1)) : QString();

    // A non-zero vettore_input[7] makes the required point a total pressure. Otherwise it is a
    // static one. Either way it is the data sheet's own point, not the scaled one.
    const bool totale = s_.vettore_input[7] != 0;
    f.simboli[0] = totale ? QStringLiteral("Pt") : QStringLiteral("Pst");
    v[33] = pressione(totale ? scheda.pressione_totale : scheda.pressione_statica);
    f.unita[33] = nome_p;
    v[34] = portata(scheda.portata);
    f.unita[34] = nome_q;
    mostra_foglio();
}

// Copies foglio_ into the frame titles and into every value, unit and symbol label, slots 33 and
// 34 included.
void frmTrasmiss::mostra_foglio() {
    const FoglioTrasmissione& f = foglio_;
    trasmissione->setTitle(f.trasmissione);
    motore->setTitle(f.motore);
    soffilatore->setTitle(f.soffilatore);
    Nuovo_pf->setTitle(f.nuovo_pf);
    // A value wider than its box is shown in a smaller font, never cut.
    for (std::size_t k = 0; k < Label2.size(); ++k) {
        valore_adattato(Label2[k], f.valori[k], carattere_scheda());
        testo_adattato(Label3[k], f.unita[k], carattere_scheda().pointSizeF());
    }
    Label4[0]->setText(f.simboli[0]);
    Label4[1]->setText(f.simboli[1]);
    // No taper bush fits: the code shows on red.
    const auto bussola = [](QLabel* l, bool mancante) {
        l->setStyleSheet(QStringLiteral("QLabel { border: 1px solid palette(mid); padding: 0 2px; background: %1; }")
                             .arg(mancante ? QStringLiteral("rgb(255,0,0)") : QStringLiteral("rgb(255,255,255)")));
    };
    // The bush boxes are recoloured only when they show a code. This style replaces the plain one
    // the constructor gave them.
    if (!f.valori[14].isEmpty()) bussola(Label2[14], f.bussola_motore_mancante);
    if (!f.valori[22].isEmpty()) bussola(Label2[22], f.bussola_ventola_mancante);
}

void frmTrasmiss::evidenzia_riga(bool evidenzia, int riga) {
    // Fixed rows and rows outside the grid are ignored. The empty brushes bring back the grid's
    // default colours.
    if (riga < kRigheFisse || riga >= Trasmis_Grid->rowCount()) return;
    s_.griglia_occupata = true;
    for (int c = 0; c < Trasmis_Grid->columnCount(); ++c) {
        QTableWidgetItem* cella = Trasmis_Grid->item(riga, c);
        if (!cella) continue;
        cella->setBackground(evidenzia ? QBrush(kBlu) : QBrush());
        cella->setForeground(evidenzia ? QBrush(kBianco) : QBrush());
    }
    // Only a shown grid knows which rows it shows.
    if (evidenzia && Trasmis_Grid->isVisible()) Trasmis_Grid->scrollToItem(Trasmis_Grid->item(riga, 0));
    s_.griglia_occupata = false;
}

// Row r holds solution r - 1: row 2 is solution 1 and row 5 is solution 4. A row whose first cell
// is empty loads nothing and keeps the chosen solution.
void frmTrasmiss::EnterCell(int riga) {
    if (!s_.griglia_occupata) evidenzia_riga(true, riga);
    const QTableWidgetItem* cella = Trasmis_Grid->item(riga, 0);
    if (riga < Trasmis_Grid->rowCount() && riga >= kRigheFisse && cella && !cella->text().isEmpty()) {
        const auto i = static_cast<std::int16_t>(riga - kRigheFisse + 1);
        LOAD_VALUE(i);
        soluzione_scelta = i;
    }
}

void frmTrasmiss::LeaveCell(int riga) {
    // While griglia_occupata is up the row keeps its colours.
    if (!s_.griglia_occupata) evidenzia_riga(false, riga);
}

// Writes the chosen solution's motor into s_.vettore_cinghie. Some values are read back from the
// text on the sheet, and any text that cannot be parsed is stored as 0.
void frmTrasmiss::C_Salva_Click() {
    if (soluzione_scelta < 1 || soluzione_scelta > ORV_MAX_BELT_SOLUTIONS) return;
    const SoluzioneCinghia c = s_.soluzioni(soluzione_scelta);
    const auto numero = [&](std::size_t k) {
        return valore_decimale(foglio_.valori[k], s_.separatore_decimale).value_or(0);
    };
    auto& v = s_.vettore_cinghie;
    v[8] = numero(17);
    v[9] = arrotonda(c.potenza_nominale_motore, 3);
    v[12] = numero(13);
    v[13] = 1.3;
    // The motor's radial load and bearing life as they were typed, without
    // the noise of their conversions: a single-precision value as its
    // shortest decimal, and pounds-force with the fewest decimals that stand
    // for the same whole newtons the design turns them into (450 lb typed in
    // the custom dialog come back as 450, not as 450.0696).
    const auto decimale = [](float x) { return testo_singolo(x, '.').toDouble(); };
    v[14] = decimale(c.carico_radiale_motore);
    if (s_.unita_imperiali) {
        // The load is first taken as whole newtons. It is then tried with 0, 1, 2 and 3 decimals,
        // and the first one whose metric form gives the same newtons is kept. If none does, the
        // 3-decimal value stays.
        const double newton = std::floor(v[14] + 0.5);
        for (int d = 0; d <= 3; ++d) {
            v[14] = arrotonda(newton * s_.fattori_imperiali[11], d);
            if (vettore_cinghie_metrico(s_)[14] == newton) break;
        }
    }
    v[15] = decimale(c.durata_richiesta_motore);
    v[16] = c.esponente_cuscinetto_motore;
}

void frmTrasmiss::C_stampa_Click() {
    apri_stampa(
        5,
        [f = foglio_](Superficie& s, const CampiStampa& c) mutable {
            f.momento = servizi().adesso();
            stampa_trasmissione(s, f, c);
        },
        this, s_);
}

void frmTrasmiss::C_Esci_Click() { accept(); }

// The text comes from foglio_, not from the labels, so it always matches the sheet being shown.
void frmTrasmiss::copia() { servizi().copiaTesto(testo_copia_trasmissione(foglio_)); }

// Ctrl+C acts on release, after the filter has swallowed the grid's press. Every other key goes on
// to QDialog.
void frmTrasmiss::keyReleaseEvent(QKeyEvent* evento) {
    if (e_ctrl_c(evento)) {
        copia();
        return;
    }
    QDialog::keyReleaseEvent(evento);
}

}  // namespace soffil
