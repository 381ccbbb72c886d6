#include "frmVcurves2.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

#include "Accessibile.h"
#include "CalcoliScheda.h"
#include "Finestre.h"
#include "GraficoBox.h"
#include "GrigliaFerma.h"
#include "Numeri.h"
#include "Pulsante.h"
#include "Servizi.h"
#include "Stampa_curve.h"
#include "Twips.h"

namespace soffil {
namespace {

const QColor kCiano(0, 255, 255);  // the duty point's row

// A unit index as stored (a double): the nearest whole number, halves to
// the even one, within the lists.
int indice(double valore) {
    if (!std::isfinite(valore)) return 0;
    // For example, 7 gives 3, and -1 gives 0.
    return std::clamp(static_cast<int>(std::nearbyint(valore)), 0, 3);
}

// The shared table of points as the chart takes it.
charts::PuntiCurva punti_tabella(const Stato& s) {
    charts::PuntiCurva punti{};
    // Only the first charts::kPuntiCurva points are copied.
    std::copy(s.punti_curva.data(), s.punti_curva.data() + charts::kPuntiCurva, punti.begin());
    return punti;
}

// The name is padded with blanks or cut to exactly 18 characters: "ABC" gains 15 blanks.
QString nome18(const FanRecord& r) { return r.nome.leftJustified(18, QLatin1Char(' '), true); }

}  // namespace

// A request of -1 gives side 0 when the fan has lwa_aspirazione data, and -2 gives side -1 when it
// has lwa_mandata data. Any other case gives -1 if lwa_mandata data exists, else 0. A fan with
// only lwa_aspirazione data and a request of -2 therefore gets 0.
std::int16_t lato_rumore(const FanRecord& v, std::int16_t richiesta) {
    if (richiesta == -1 && v.lwa_aspirazione > 0) return 0;
    if (richiesta == -2 && v.lwa_mandata > 0) return -1;
    return v.lwa_mandata > 0 ? -1 : 0;
}

// Row 0 holds the captions and row 1 the units. Row r from 2 holds point r - 1, converted and
// rounded per column, as text with the chosen decimal separator. Flow has 2 decimals at index 1,
// else 0. Pressures have 1 decimal at index 0, else 2. Power has 3 and efficiency 1.
TabellaCurve tabella_curve(const Stato& s, int noise_dec, std::int16_t lato) {
    const TabellaTesti& t = s.testi.testi_curve;
    TabellaCurve tab;
    for (int c = 0; c < 6; ++c) tab[0][static_cast<std::size_t>(c)] = t[c];
    // Side -1 takes a different caption for the noise column.
    tab[0][6] = lato == -1 ? t[14] : t[6];

    const int u = indice(s.dati_input[0][1]);
    const int p = indice(s.dati_input[1][1]);
    const double f_portata = u == 0 ? 1.0 : s.conversioni[0][0][static_cast<std::size_t>(u)];
    const double f_pressione = p == 0 ? 1.0 : s.conversioni[1][0][static_cast<std::size_t>(p)];
    const double f_potenza = s.unita_imperiali ? s.fattori_imperiali[3] : 1.0;
    tab[1] = {s.nomi_portata[static_cast<std::size_t>(u)], s.nomi_pressione[static_cast<std::size_t>(p)],
              s.nomi_pressione[static_cast<std::size_t>(p)], s.nomi_pressione[static_cast<std::size_t>(p)],
              s.unita_imperiali ? QStringLiteral("hp") : s.nome_kw, QStringLiteral("    %"), s.nome_dba};
    const std::array<double, COLONNE_CURVE> fattori{f_portata, f_pressione, f_pressione, f_pressione, f_potenza, 1, 1};
    const int dec_p = p == 0 ? 1 : 2;
    const std::array<int, COLONNE_CURVE> decimali{u == 1 ? 2 : 0, dec_p, dec_p, dec_p, 3, 1, 1};
    const int dec_rumore = std::clamp(noise_dec, 0, 3);

    // Rows after the points the library wrote stay empty.
    const int n = charts::punti_scritti(punti_tabella(s));
    for (int r = 2; r < 2 + n; ++r) {
        const PuntoCurva& q = s.punti_curva(r - 1);
        const std::array<double, COLONNE_CURVE> v{q.portata, q.pressione_statica, q.pressione_dinamica,
                                                  q.pressione_totale, q.potenza, q.rendimento, q.rumore};
        for (int c = 0; c < COLONNE_CURVE; ++c) {
            const auto k = static_cast<std::size_t>(c);
            // For example, 123.456 Pa with pressure index 0 has factor 1 and 1 decimal, giving
            // 123.5.
            double x = arrotonda(v[k] * fattori[k], decimali[k]);
            if (c == 6) {
                // Rounded once from the level itself, as the data sheet rounds
                // its own: a level first rounded to 0.1 would show 98 where
                // the data sheet shows 99 (98.54 -> 98.5 -> 98).
                x = arrotonda_pari(v[k], dec_rumore);
                if (x == 0) continue;  // no sound level: an empty cell
            }
            tab[static_cast<std::size_t>(r)][k] = testo_numero(x, s.separatore_decimale);
        }
    }
    return tab;
}

// These are the chart's inputs: the same unit choices as the table, the first six captions and the
// given noise caption.
charts::IngressiCurve ingressi_curve(const Stato& s, const QString& titolo_rumore) {
    charts::IngressiCurve in;
    const int u = indice(s.dati_input[0][1]);
    const int p = indice(s.dati_input[1][1]);
    in.fattore_portata = u == 0 ? 1.0 : s.conversioni[0][0][static_cast<std::size_t>(u)];
    in.fattore_pressione = p == 0 ? 1.0 : s.conversioni[1][0][static_cast<std::size_t>(p)];
    in.unita_imperiali = s.unita_imperiali;
    in.fattore_hp = s.fattori_imperiali[3];
    in.fattore_ft_min = s.fattori_imperiali[12];
    in.nome_portata = s.nomi_portata[static_cast<std::size_t>(u)];
    in.nome_pressione = s.nomi_pressione[static_cast<std::size_t>(p)];
    in.nome_kw = s.nome_kw;
    for (int c = 0; c < 6; ++c) in.testi_curve[static_cast<std::size_t>(c)] = s.testi.testi_curve[c];
    in.titolo_rumore = titolo_rumore;
    // The stored separator is taken as a UTF-16 code unit.
    in.separatore = QChar(static_cast<char16_t>(s.separatore_decimale));
    return in;
}

frmVcurves2::frmVcurves2(Stato& s, DaScheda scheda, QWidget* parent) : QDialog(parent), s_(s), scheda_(scheda) {
    setObjectName(QStringLiteral("frmVcurves2"));
    setFixedSize(px(9405) - 2, px(5760));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    graph = new charts::GraficoBox(this);
    graph->setObjectName(QStringLiteral("graph"));
    // The picture box ends where the table begins: the chart is drawn only
    // where it shows (the table would cover the box's last twips).
    graph->setGeometry(0, 0, px(5520), px(5760));

    // The speed caption, value and unit sit side by side at the top right.
    const auto etichetta = [this](const char* nome, int x, int w) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setGeometry(px(x), px(60), px(w), px(252));
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    Label1 = etichetta("Label1", 5640, 1692);
    Label1->setStyleSheet(QStringLiteral("background-color: palette(light); border: 1px solid gray;"));
    Label2 = etichetta("Label2", 7320, 852);
    Label2->setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 255); border: 1px solid gray;"));
    Label3 = etichetta("Label3", 8280, 372);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    Grid1 = new QTableWidget(RIGHE_CURVE, COLONNE_CURVE, this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setGeometry(px(5520), px(360), px(3852), px(4788));
    Grid1->verticalHeader()->hide();
    Grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionMode(QAbstractItemView::NoSelection);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(7);
    Grid1->setFont(arial);
    for (int c = 0; c < COLONNE_CURVE; ++c) Grid1->setColumnWidth(c, px(540));
    // Captions and units stay above the points however far the table scrolls.
    righe_di_titolo(Grid1, 2);
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every cell gets an item here, so riempi can use item(r, c) without a null check. Caption
    // rows are 18 pixels high and point rows 14.
    for (int r = 0; r < RIGHE_CURVE; ++r) {
        Grid1->setRowHeight(r, r < 2 ? 18 : 14);
        for (int c = 0; c < COLONNE_CURVE; ++c) {
            auto* cella = new QTableWidgetItem;
            cella->setTextAlignment(Qt::AlignCenter);
            if (r < 2) cella->setBackground(palette().button());
            Grid1->setItem(r, c, cella);
        }
    }

    const auto pulsante = [this](const char* nome, int x) {
        return pulsante_comando(this, QString::fromLatin1(nome), QRect(px(x), px(5280) - 4, px(972), px(372)));
    };
    Command1 = pulsante("Command1", 5640);
    Command2 = pulsante("Command2", 6960);
    Command3 = pulsante("Command3", 8280);
    connect(Command1, &QPushButton::clicked, this, &frmVcurves2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmVcurves2::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmVcurves2::Command3_Click);

    // The window sees its controls' keys first.
    for (QWidget* w : {static_cast<QWidget*>(Grid1), Grid1->viewport(), static_cast<QWidget*>(graph),
                       static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2),
                       static_cast<QWidget*>(Command3)})
        w->installEventFilter(this);
}

// Form_Load runs only once the constructor has made every widget it writes into.
std::unique_ptr<frmVcurves2> frmVcurves2::crea(Stato& s, const DaScheda& scheda, QWidget* parent) {
    auto f = std::make_unique<frmVcurves2>(s, scheda, parent);
    f->Form_Load();
    return f;
}

void frmVcurves2::apri(Stato& s, const DaScheda& scheda, QWidget* parent) {
    // The window lives only for the mostra_form call: the temporary unique_ptr deletes it at the
    // end of the statement.
    mostra_form(crea(s, scheda, parent).get(), 1);
}

void frmVcurves2::Form_Load() {
    const TabellaTesti& t = s_.testi.testi_curve;
    // The title is the caption, a blank and the current result's name cut or padded to 18
    // characters.
    dati_.titolo = t[-1] + QLatin1Char(' ') + nome18(s_.risultati[static_cast<std::size_t>(s_.risultato_corrente)]);
    setWindowTitle(dati_.titolo);
    // The table is the window's content: the window's title names it.
    nomina(Grid1, dati_.titolo);
    dati_.etichetta_giri = QLatin1Char(' ') + t[-2];
    dati_.giri = QString::number(s_.giri_curve);
    dati_.unita_giri = s_.nome_rpm;
    testo_adattato(Label1, dati_.etichetta_giri, font().pointSizeF());  // "Vitesse du ventilateur" is long
    valore_adattato(Label2, dati_.giri, font());
    Label3->setText(dati_.unita_giri);
    testo_pulsante_adattato(Command1, t[7]);
    testo_pulsante_adattato(Command2, t[8]);
    testo_pulsante_adattato(Command3, t[9]);
    dati_.nota = nota_certificazione_curve(s_.testi, s_.record_dat.parametri_archivio[73],
                                           !s_.vista_selezione.uscita_libera);
    // The starting noise side follows the request that came from the data sheet.
    riempi(lato_rumore(s_.scheda_corrente, scheda_.richiesta));
    disegna();
}

// Fills the table for noise side lato and marks the working row. Output keeps the side so that
// Form_KeyUp can tell which switch applies.
void frmVcurves2::riempi(std::int16_t lato) {
    Output = lato;
    dati_.tabella = tabella_curve(s_, scheda_.noise_dec, lato);
    // flag_calcolo names a point from 1 to the number written, and its row is one lower down the
    // list than... one further down: flag 3 marks row 4. Any other value marks no row (-1).
    const int riga = s_.flag_calcolo >= 1 && s_.flag_calcolo <= charts::punti_scritti(punti_tabella(s_))
                         ? s_.flag_calcolo + 1
                         : -1;
    dati_.riga_lavoro = riga;
    QFont normale = Grid1->font();
    QFont grassetto = normale;
    grassetto.setBold(true);
    for (int r = 0; r < RIGHE_CURVE; ++r) {
        for (int c = 0; c < COLONNE_CURVE; ++c) {
            QTableWidgetItem* cella = Grid1->item(r, c);
            const QString& testo = dati_.tabella[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            cella->setText(testo);
            // Only the row of this duty point is marked; a text wider than its
            // column takes a smaller font, never an ellipsis.
            cella->setFont(r < 2 ? normale : carattere_cella(Grid1, c, testo, r == riga ? grassetto : normale));
            if (r < 2) continue;
            cella->setBackground(r == riga ? QBrush(kCiano) : QBrush());
        }
    }
    // Column captions and units: never below the readable size.
    titoli_adattati(Grid1, 2);
    Grid1->setCurrentCell(1, 0);
}

void frmVcurves2::disegna() {
    // The chart draws the points the library wrote and no others.
    const charts::PuntiCurva punti = punti_tabella(s_);
    // The chart takes the marked point's index, so row 4 gives 3. With no marked row it takes 0.
    const std::int16_t riga = static_cast<std::int16_t>(dati_.riga_lavoro > 0 ? dati_.riga_lavoro - 1 : 0);
    const charts::IngressiCurve in = ingressi_curve(s_, dati_.tabella[0][6]);
    const FanRecordLibreria ventola = toLibrary(s_.scheda_corrente);
    graph->disegna([&](charts::Canvas& c) {
        charts::disegna_curve(c, punti, riga, ventola, in);
        return true;
    });
    // The picture and its inputs are kept so the print job can use them.
    dati_.grafico = graph->immagine();
    dati_.con_grafico = true;
    dati_.punti = punti;
    dati_.riga_grafico = riga;
    dati_.ventola = ventola;
    dati_.ingressi = in;
}

// Reloads the curves for the side that flag_calcolo requests. It returns false, with the earlier
// points back in place and flag_calcolo set to the earlier marked point's index, when carica_curve
// does not report -1.
bool frmVcurves2::ricalcola_curve() {
    const auto punti = s_.punti_curva;
    const std::int16_t riga = static_cast<std::int16_t>(dati_.riga_lavoro > 0 ? dati_.riga_lavoro - 1 : 0);
    // The request is read before carica_curve runs, and it then chooses the new side.
    const std::int16_t richiesta = s_.flag_calcolo;
    std::int16_t ok = 0;
    carica_curve(s_, ok, s_.scheda_corrente);
    if (ok != -1) {
        // The message has been shown; the window and the shared points stay
        // as they were shown.
        s_.punti_curva = punti;
        s_.flag_calcolo = riga;
        return false;
    }
    dati_.titolo = s_.testi.testi_curve[-1] + nome18(s_.risultati[static_cast<std::size_t>(s_.risultato_corrente)]);
    setWindowTitle(dati_.titolo);
    nomina(Grid1, dati_.titolo);
    riempi(lato_rumore(s_.scheda_corrente, richiesta));
    const float giri = s_.scheda_corrente.giri;
    // The speed rounds to the nearest whole number and is clamped to the range of std::int16_t:
    // 1449.6 gives 1450, and NaN gives 0.
    s_.giri_curve = static_cast<std::int16_t>(std::isfinite(giri) ? std::clamp(std::nearbyint(giri), -32768.0f, 32767.0f) : 0);
    dati_.giri = QString::number(s_.giri_curve);
    valore_adattato(Label2, dati_.giri, font());
    disegna();
    return true;
}

void frmVcurves2::Command1_Click() { CopySelectedTextToClipboard(Grid1); }

void frmVcurves2::Command2_Click() {
    // The lambda captures dati_ as it is at the click.
    apri_stampa(4, [d = dati_](Superficie& s, const CampiStampa& c) { stampa_curve(s, d, c); }, this, s_);
}

void frmVcurves2::Command3_Click() { close(); }

void frmVcurves2::CopySelectedTextToClipboard(QTableWidget* myFlex) {
    // The rows of the fan's points; the empty ones after them are no data.
    QString testo;
    // Only point rows are copied. Every cell is followed by a TAB, the last one included, and
    // every row ends in CR LF.
    for (int r = 2; r < std::min(myFlex->rowCount(), fine_punti(dati_.tabella)); ++r) {
        for (int c = 0; c < myFlex->columnCount(); ++c) {
            const QTableWidgetItem* cella = myFlex->item(r, c);
            testo += (cella ? cella->text() : QString()) + QLatin1Char('\t');
        }
        testo += QStringLiteral("\r\n");
    }
    servizi().copiaTesto(testo);
}

bool frmVcurves2::Form_KeyUp(int tasto, Qt::KeyboardModifiers modificatori) {
    // The modifiers must be exactly Ctrl. Returning true tells eventFilter to consume the key.
    if (modificatori != Qt::ControlModifier) return false;
    switch (tasto) {
    case Qt::Key_C:
        CopySelectedTextToClipboard(Grid1);
        return true;
    case Qt::Key_I:
        if (Output != -1) return true;
        s_.flag_calcolo = -1;
        ricalcola_curve();
        return true;
    case Qt::Key_O:
        if (Output != 0) return true;
        s_.flag_calcolo = -2;
        ricalcola_curve();
        return true;
    default:
        return false;
    }
}

bool frmVcurves2::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->matches(QKeySequence::Copy))
        return true;  // the table's own copy would bypass the window's
    // Copy acts on release through Form_KeyUp, after the press has been swallowed above.
    if (evento->type() == QEvent::KeyRelease) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        if (Form_KeyUp(k->key(), k->modifiers() & ~Qt::KeypadModifier)) return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

}  // namespace soffil
