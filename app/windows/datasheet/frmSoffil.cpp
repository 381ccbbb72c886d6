/*
 * Shows the data sheet of one selection result, s.risultati[risultato_corrente]. The constructor
 * builds the fixed layout in costruisci and then fills it in carica. Helper functions gather
 * values and texts into dati_ (DatiScheda), which is then written to the labels; the same dati_
 * feeds the noise detail window, the clipboard copies and the printed page. GBilog draws the
 * family chart: carica and the two chart switches redraw it with the families recalculated. A
 * click on the chart goes through scegli_punto, which recalculates the fan at the picked duty
 * through the library and shows the sheet again. In carica, the chart draw leaves the fan's
 * archive record in s.record_dat before the FEG and certification code reads it, so the order of
 * those steps matters.
 */
#include "frmSoffil.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>

#include "Accessibile.h"
#include "Calcolo2.h"
#include "Calcolo2_programma.h"
#include "CalcoliScheda.h"
#include "CasellaNumerica.h"
#include "Certificazione.h"
#include "ComandiCinghie.h"
#include "FiltriTasti.h"
#include "Finestre.h"
#include "Global.h"
#include "GraficoBox.h"
#include "MessaggiDll.h"
#include "Numeri.h"
#include "Pulsante.h"
#include "Selezione.h"
#include "Servizi.h"
#include "Stampa_scheda.h"
#include "Twips.h"
#include "ValoriScheda.h"
#include "Versione.h"
#include "frmDettRum.h"
#include "frmDisegno.h"
#include "frmSoffil_info.h"
#include "frmVcurves2.h"

namespace soffil {
namespace {

// Red marks an exceeded limit and the out-of-limits text.
const QColor kRosso(0xFF, 0x00, 0x00);
// Light grey is the background of every operational-limits cell.
const QColor kGrigio(0xE0, 0xE0, 0xE0);

// Each label starts left-aligned and vertically centred; callers change the alignment where
// needed.
QLabel* etichetta(QWidget* genitore, const QString& nome, QRect r) {
    auto* l = new QLabel(genitore);
    l->setObjectName(nome);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// The Window colour is painted only when autofill is on.
void sfondo(QLabel* l, const QColor& colore) {
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, colore);
    l->setPalette(p);
}

// Only WindowText changes, so any background set by sfondo stays.
void colore_testo(QLabel* l, const QColor& colore) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colore);
    l->setPalette(p);
}

// The picture of a sound-method icon: a small bordered badge.
QPixmap icona_metodo(const QString& testo, const QColor& colore) {
    // The badge is a 480-twip square. A text longer than two characters (AMCA) takes an 8-pixel
    // font; "!" and "BS" take 14 pixels.
    QPixmap p(tw(480), tw(480));
    p.fill(colore);
    QPainter painter(&p);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, p.width() - 1, p.height() - 1);
    QFont f = painter.font();
    f.setPixelSize(testo.size() > 2 ? 8 : 14);
    f.setBold(true);
    painter.setFont(f);
    painter.drawText(p.rect(), Qt::AlignCenter, testo);
    return p;
}

// Modifiers are summed as Shift 1, Ctrl 2, Alt 4. comando_tasto compares exact sums, so Ctrl+C is
// 2 and Ctrl+Shift+R is 3, while Ctrl+Alt+C gives 6 and copies nothing.
int modificatori(Qt::KeyboardModifiers m) {
    return (m.testFlag(Qt::ShiftModifier) ? 1 : 0) + (m.testFlag(Qt::ControlModifier) ? 2 : 0) +
           (m.testFlag(Qt::AltModifier) ? 4 : 0);
}

// Extra width of the name columns (twips): the texts of every language fit.
constexpr int kL = 540;
// Shift of everything right of the left frames: the names plus a wider unit column.
constexpr int kD = kL + 200;
// What the sound frame gives up on its right (its icon and Details button
// closer to its units) and the belt frame gives up inside (its second column
// closer to its first), so that the sheet, the wider by kD, fits whole within a
// window's frame on an 800x600 screen.
constexpr int kSuonoStretto = 240;
constexpr int kCinghieStrette = 60;
// With kD = 740, the width is 9900 + 740 − 240 − 60 − 60 = 10280 twips.
constexpr int kLarghezza = 9900 + kD - kSuonoStretto - kCinghieStrette - 60;

// Rows 1 to 9 use name k, value k and unit k − 1. Row 0 uses 10, 18 and 16, and row 10 uses 20, 19
// and 17.
constexpr int kRigheLavoro = 11;
// Row k of the working point: name label, value label, unit label.
constexpr int kRigaLavoro[kRigheLavoro][3] = {{10, 18, 16}, {1, 1, 0}, {2, 2, 1}, {3, 3, 2}, {4, 4, 3},   {5, 5, 4},
                                              {6, 6, 5},    {7, 7, 6}, {8, 8, 7}, {9, 9, 8}, {20, 19, 17}};
// Sound row r: linear value, its unit, A-weighted value, its unit.
constexpr int kRigaSuono[4][4] = {{16, 14, 15, 13}, {17, 15, 20, 18}, {21, 19, 23, 21}, {22, 20, 24, 22}};

}  // namespace

frmSoffil::frmSoffil(Stato& s, QWidget* parent) : QDialog(parent), s_(s) {
    // carica writes to widgets that only costruisci creates, so this order is fixed.
    costruisci();
    carica();
}

void frmSoffil::costruisci() {
    setObjectName(QStringLiteral("frmSoffil"));
    // The customize hint with only the title and close hints leaves the title bar without minimise
    // or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(tw(kLarghezza), tw(7250));
    // Bold 8.25 is the window's font, so names and units are bold. Values take the non-bold copy.
    QFont grassetto = font();
    grassetto.setPointSizeF(8.25);
    grassetto.setBold(true);
    setFont(grassetto);
    QFont normale = grassetto;
    normale.setBold(false);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(tw(0, 0, kLarghezza, 7250));

    const QColor chiaro = palette().color(QPalette::Midlight);
    const QColor bianco = palette().color(QPalette::Base);
    // Each helper stores its label in Label1, Label2 or Label3 at the given index. Across all
    // frames each index is used once, so Label2 ends with slots 0 to 24 filled, which
    // mostra_valori's loop of 25 relies on.
    auto nome = [&](QWidget* g, int i, QRect r) {
        QLabel* l = etichetta(g, QStringLiteral("Label1(%1)").arg(i), r);
        Label1[static_cast<std::size_t>(i)] = l;
        return l;
    };
    auto valore = [&](QWidget* g, int i, QRect r) {
        QLabel* l = etichetta(g, QStringLiteral("Label2(%1)").arg(i), r);
        l->setFont(normale);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label2[static_cast<std::size_t>(i)] = l;
        return l;
    };
    auto unita = [&](QWidget* g, int i, QRect r) {
        QLabel* l = etichetta(g, QStringLiteral("Label3(%1)").arg(i), r);
        Label3[static_cast<std::size_t>(i)] = l;
        return l;
    };

    // Working point.
    Frame3 = new QGroupBox(Frame1);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(tw(60, 360, 3372 + kD, 3135));
    for (int k = 0; k < kRigheLavoro; ++k) {
        // Rows step by 240 but are 255 high, so neighbouring boxes overlap by 15 twips and share a
        // border.
        const int y = 360 + 240 * k;
        QLabel* n = nome(Frame3, kRigaLavoro[k][0], tw(120, y, 1710 + kL, 255));
        n->setFrameShape(QFrame::Box);
        sfondo(n, chiaro);
        QLabel* v = valore(Frame3, kRigaLavoro[k][1], tw(1800 + kL, y, 735, 255));
        v->setFrameShape(QFrame::Box);
        sfondo(v, bianco);
        unita(Frame3, kRigaLavoro[k][2], tw(2640 + kL, y, 900, 255));
    }
    // The names of the first two rows (indices 10 and 1) take the highlight colour.
    colore_testo(Label1[10], palette().color(QPalette::Highlight));
    colore_testo(Label1[1], palette().color(QPalette::Highlight));

    // Operational limits.
    Frame4 = new QGroupBox(Frame1);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setGeometry(tw(60, 3480, 3372 + kD, 1425));
    // Label2[10] is the out-of-limits mark. inizializza_testi later moves it according to the
    // language.
    QLabel* fuori = valore(Frame4, 10, tw(1540 + kL, 130, 1935, 255));
    QFont corsivo = grassetto;
    corsivo.setItalic(true);
    fuori->setFont(corsivo);
    fuori->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    colore_testo(fuori, kRosso);
    // Limit rows j = 1 to 4 take names and values 11 to 14 and units 9 to 12, all on grey.
    for (int j = 1; j <= 4; ++j) {
        const int y = 360 + 240 * (j - 1);
        QLabel* n = nome(Frame4, j + 10, tw(120, y, 1704 + kL, 255));
        n->setFrameShape(QFrame::Box);
        sfondo(n, kGrigio);
        QLabel* v = valore(Frame4, j + 10, tw(1800 + kL, y, 732, 255));
        v->setFrameShape(QFrame::Box);
        sfondo(v, kGrigio);
        sfondo(unita(Frame4, j + 8, tw(2640 + kL, y, 900, 255)), kGrigio);
    }

    // FEG row, shown only for a fan that has one.
    for (int i = 0; i < 2; ++i) {
        // The FEG name and value stay hidden until carica finds a FEG above zero.
        QLabel* l = etichetta(Frame1, QStringLiteral("Label4(%1)").arg(i),
                              i == 0 ? tw(180, 5050, 1710 + kL, 300) : tw(1860 + kL, 5050, 732, 300));
        QFont f = i == 0 ? grassetto : normale;
        f.setPointSizeF(9.75);
        l->setFont(f);
        if (i == 1) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->hide();
        Label4[static_cast<std::size_t>(i)] = l;
    }

    // Sound power levels.
    Frame2 = new QGroupBox(Frame1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(tw(60, 5520, 4812 + kD - kSuonoStretto, 1620));
    for (int r = 0; r < 4; ++r) {
        // Rows step by 250. On each row, lato 0 holds the linear value and unit, and lato 1 holds
        // the A-weighted pair, following kRigaSuono.
        const int y = 300 + 250 * r;
        nome(Frame2, 15 + r, tw(60, y, 1800 + kL, 255));
        const int* c = kRigaSuono[r];
        for (int lato = 0; lato < 2; ++lato) {
            QLabel* v = valore(Frame2, c[2 * lato], tw((lato == 0 ? 1880 : 2740) + kL, y, 480, 255));
            v->setFrameShape(QFrame::Box);
            sfondo(v, bianco);
            unita(Frame2, c[2 * lato + 1], tw((lato == 0 ? 2380 : 3240) + kL, y, 420, 255))->setFont(normale);
        }
    }
    struct Icona {
        QLabel** campo;
        const char* nome;
        const char* testo;
        QColor colore;
    };
    const Icona icone[3] = {{&Image1, "Image1", "!", QColor(0xFF, 0xE0, 0x60)},
                            {&Image2, "Image2", "BS", QColor(0xC8, 0xE0, 0xFF)},
                            {&Image3, "Image3", "AMCA", QColor(0xC8, 0xF0, 0xC8)}};
    // All three icons sit in one spot. mostra_dati shows the one matching noise_type 1, 2 or 3,
    // and none for any other value.
    for (const Icona& i : icone) {
        QLabel* l = etichetta(Frame2, QString::fromLatin1(i.nome), tw(4080 + kD - kSuonoStretto, 300, 480, 480));
        l->setPixmap(icona_metodo(QString::fromLatin1(i.testo), i.colore));
        l->setCursor(Qt::WhatsThisCursor);
        l->hide();
        *i.campo = l;
    }
    Command1 =
        pulsante_comando(Frame2, QStringLiteral("Command1"), tw(3720 + kD - kSuonoStretto, 1080, 1000, 372));
    connect(Command1, &QPushButton::clicked, this, &frmSoffil::Command1_Click);

    // Chart and certification statement.
    GBilog = new charts::GraficoBox(Frame1);
    GBilog->setObjectName(QStringLiteral("GBilog"));
    GBilog->setGeometry(tw(3480 + kD, 240, 4572, 4020));
    QFont piccolo = normale;
    piccolo.setPointSizeF(7);
    GBilog->setFont(piccolo);
    // Any mouse button picks a point; the button is ignored.
    connect(GBilog, &charts::GraficoBox::premuto, this, [this](QPointF punto, Qt::MouseButton) {
        // A point the chart's scale cannot read is refused like any unreadable pick.
        const auto valori = GBilog->valori(punto, bilog_scheda);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        scegli_punto(valori ? valori->first : nan, valori ? valori->second : nan);
    });
    // Read-only box for the certification statement, shown only when the fan is certified.
    Testo = new QPlainTextEdit(Frame1);
    Testo->setObjectName(QStringLiteral("Testo"));
    Testo->setGeometry(tw(3480 + kD, 4320, 5892, 1185));
    Testo->setReadOnly(true);
    QFont minuscolo = normale;
    minuscolo.setPointSizeF(6.75);
    Testo->setFont(minuscolo);

    // Command column.
    C_cambia = pulsante_comando(Frame1, QStringLiteral("C_cambia"), tw(8160 + kD, 525, 1226, 372));
    C_Press = pulsante_comando(Frame1, QStringLiteral("C_Press"), tw(8160 + kD, 1005, 1226, 372));
    C_curve = pulsante_comando(Frame1, QStringLiteral("C_curve"), tw(8160 + kD, 1485, 1226, 372));
    C_DIsegno = pulsante_comando(Frame1, QStringLiteral("C_DIsegno"), tw(8160 + kD, 1965, 1226, 372));
    C_stampa = pulsante_comando(Frame1, QStringLiteral("C_stampa"), tw(8160 + kD, 2445, 1226, 372));
    C_Esci = pulsante_comando(Frame1, QStringLiteral("C_Esci"), tw(8160 + kD, 2925, 1226, 372));
    connect(C_cambia, &QPushButton::clicked, this, &frmSoffil::C_cambia_Click);
    connect(C_Press, &QPushButton::clicked, this, &frmSoffil::C_Press_Click);
    connect(C_Esci, &QPushButton::clicked, this, &frmSoffil::C_Esci_Click);
    connect(C_curve, &QPushButton::clicked, this, &frmSoffil::C_curve_Click);
    connect(C_DIsegno, &QPushButton::clicked, this, &frmSoffil::C_DIsegno_Click);
    connect(C_stampa, &QPushButton::clicked, this, &frmSoffil::C_stampa_Click);
    Line1 = new QFrame(Frame1);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setGeometry(tw(8040 + kD, 3458, 1440, 15));
    // The seal images fill the left part of the square below the line, and the statement button
    // fills its right part.
    Immagine_1 = crea_sigilli(Frame1, tw(8160 + kD, 3600, 420, 615), false);
    // C_info is parented to the dialog, not to Frame1. mostra_certificazione shows it only for a
    // certified fan.
    C_info = pulsante_comando(this, QStringLiteral("C_info"), tw(8560 + kD, 3600, 826, 615));
    C_info->hide();
    connect(C_info, &QPushButton::clicked, this, &frmSoffil::C_info_Click);

    // Belt-drive input.
    Frame6 = new QGroupBox(Frame1);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    Frame6->setGeometry(tw(4920 + kD - kSuonoStretto, 5520, 4860 - kCinghieStrette, 1620));
    auto nome_cinghia = [&](int i, QRect r) {
        QLabel* l = etichetta(Frame6, QStringLiteral("Label5(%1)").arg(i), r);
        l->setFont(normale);
        Label5[static_cast<std::size_t>(i)] = l;
    };
    auto unita_cinghia = [&](int i, QRect r) {
        QLabel* l = etichetta(Frame6, QStringLiteral("Label6(%1)").arg(i), r);
        l->setFont(normale);
        Label6[static_cast<std::size_t>(i)] = l;
    };
    auto lista = [&](const QString& nome_lista, QRect r) {
        auto* c = new QComboBox(Frame6);
        c->setObjectName(nome_lista);
        c->setGeometry(r);
        c->setFont(normale);
        return c;
    };
    // Each combo and box sits 15 twips above its caption row and is 330 high, against the
    // captions' 300.
    constexpr int kRiga[3] = {270, 600, 930};
    nome_cinghia(0, tw(90, kRiga[0], 1160, 300));
    nome_cinghia(1, tw(90, kRiga[1], 1160, 300));
    nome_cinghia(2, tw(90, kRiga[2], 1160, 300));
    Tipo_cingh = lista(QStringLiteral("Tipo_cingh"), tw(1260, kRiga[0] - 15, 720, 330));
    Poli_mot = lista(QStringLiteral("Poli_mot"), tw(1260, kRiga[1] - 15, 720, 330));
    Freq_mot = lista(QStringLiteral("Freq_mot"), tw(1260, kRiga[2] - 15, 720, 330));
    prepara_liste_cinghie(Tipo_cingh, Poli_mot, Freq_mot);
    unita_cinghia(3, tw(2010, kRiga[2], 300 - kCinghieStrette, 300));
    for (int i = 0; i < 3; ++i) {
        nome_cinghia(3 + i, tw(2330 - kCinghieStrette, kRiga[i], 1590, 300));
        // Whole numbers only, the whole text selected on entry.
        const QLabel* nome_casella = Label5[static_cast<std::size_t>(3 + i)];
        // The lambda keeps the caption label, so the box reads the caption's current text, the one
        // inizializza_testi sets later.
        CasellaNumerica* e = crea_casella_cinghie(i, s_.testi, [nome_casella] { return nome_casella->text(); }, Frame6);
        e->setObjectName(QStringLiteral("Trasm_in(%1)").arg(i));
        e->setGeometry(tw(3930 - kCinghieStrette, kRiga[i] - 15, 560, 330));
        // The font is sized so that kCifreCinghie digits fit the box.
        e->setFont(carattere_casella(e, normale, kCifreCinghie));
        Trasm_in[static_cast<std::size_t>(i)] = e;
    }
    unita_cinghia(0, tw(4500 - kCinghieStrette, kRiga[0], 330, 300));
    unita_cinghia(1, tw(4500 - kCinghieStrette, kRiga[1], 330, 300));
    unita_cinghia(2, tw(4500 - kCinghieStrette, kRiga[2], 330, 300));
    Standard = pulsante_comando(Frame6, QStringLiteral("Standard"), tw(1260, 1260, 1560, 330));
    Custom = pulsante_comando(Frame6, QStringLiteral("Custom"), tw(2940, 1260, 1560, 330));
    Standard->setFont(normale);
    Custom->setFont(normale);
    connect(Standard, &QPushButton::clicked, this, &frmSoffil::Standard_Click);
    connect(Custom, &QPushButton::clicked, this, &frmSoffil::Custom_Click);

    // Hidden labels: the fan type heading and the fan name.
    nome(Frame1, 0, tw(3960 + kD, 240, 2300, 255))->hide();
    valore(Frame1, 0, tw(6360 + kD, 240, 1800, 255))->hide();
}

void frmSoffil::carica() {
    // -1 is the default rounding of the noise values. Ctrl+R sets 0 and Ctrl+Shift+R returns to
    // -1.
    flag_round = -1;
    Command1->setText(s_.testi.testi_selezione[-3]);
    C_info->hide();
    const int indice = s_.risultato_corrente;
    // An index outside 0 to N_RISULTATI − 1 shows an empty FanRecord.
    record_scheda = indice >= 0 && indice < N_RISULTATI ? s_.risultati[static_cast<std::size_t>(indice)] : FanRecord{};
    // The order matters: texts first, then the values (which use flag_round and set Flag_inst),
    // the noise detail and its texts, the limits warning, and last the chart, drawn with the
    // families recalculated.
    inizializza_testi();
    mostra_dati(record_scheda);
    mostra_dettagli_rumore(record_scheda);
    inizializza_testi_rumore();
    avviso_fuori_limiti();
    bilog_scheda = s_.opzioni_grafico.bilog;
    C_cambia->setText(s_.testi.testi_scheda[bilog_scheda ? 36 : 37]);
    totale_scheda = s_.opzioni_grafico.totale;
    C_Press->setText(s_.testi.testi_scheda[totale_scheda ? 44 : 45]);
    disegna(true);

    // Every control's key release reaches the window first (copy and rounding keys).
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

    // FEG and certification come from this fan's archive record, which the
    // chart has just read; a failed lookup leaves it empty, never another fan's.
    const float feg = s_.record_dat.parametri_archivio[75];
    // Zero, a negative value or NaN all hide the FEG row, since each fails feg > 0.
    dati_.feg_visibile = feg > 0;
    dati_.feg_nome = dati_.feg_visibile ? s_.testi.testi_scheda[71] : QString();
    dati_.feg_valore = dati_.feg_visibile ? testo_singolo(feg, s_.separatore_decimale) : QString();
    Label4[0]->setText(dati_.feg_nome);
    QFont feg_carattere = Label4[1]->font();
    feg_carattere.setPointSizeF(9.75);
    // The value shrinks its font if needed to fit the 732-wide cell at most at 9.75 points.
    valore_adattato(Label4[1], dati_.feg_valore, feg_carattere);
    Label4[0]->setVisible(dati_.feg_visibile);
    Label4[1]->setVisible(dati_.feg_visibile);

    mostra_certificazione();
}

void frmSoffil::mostra_certificazione() {
    // The code comes from archive parameter 73 of the record the chart just read.
    flag = codice_certificazione(s_.record_dat.parametri_archivio[73]);
    dati_.codice_certificazione = flag;
    // Depends on Flag_inst, which mostra_dati sets, so this must run after it.
    const Certificazione c = certificazione_scheda(flag, Flag_inst != 0);
    dati_.sigillo = static_cast<std::int16_t>(c.sigillo);
    dati_.dichiarazione = c.certificata() ? s_.testi.testi_scheda[c.testo] : QString();
    // Never a previous data sheet's code for the statement window.
    s_.codice_amca_scheda = c.certificata() ? flag : 0;
    mostra_sigillo(Immagine_1, c.sigillo);
    C_info->setVisible(c.certificata());
    Testo->setVisible(c.certificata());
    // The stored statement keeps CR LF for the page; the box gets plain LF line breaks.
    Testo->setPlainText(QString(dati_.dichiarazione).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void frmSoffil::inizializza_testi() {
    const auto& ts = s_.testi.testi_scheda;
    dati_.titolo = ts[-1] + QStringLiteral(" - ") + record_scheda.nome;
    setWindowTitle(dati_.titolo);
    // Names 0 to 14 get a leading space, and slot 20 takes ts[22]. The sound names 15 to 18 come
    // from testi_rumore.
    for (int i = 0; i <= 14; ++i) dati_.etichette_nome[static_cast<std::size_t>(i)] = QLatin1Char(' ') + ts[i];
    dati_.etichette_nome[20] = ts[22];
    dati_.titolo_rumore = ts[15];
    dati_.titolo_limiti = ts[20];
    dati_.titolo_punto_lavoro = ts[21];
    Frame2->setTitle(dati_.titolo_rumore);
    Frame4->setTitle(dati_.titolo_limiti);
    Frame3->setTitle(dati_.titolo_punto_lavoro);
    Image1->setToolTip(ts[18]);
    Image2->setToolTip(ts[38]);
    Image3->setToolTip(ts[46]);
    // The out-of-limits mark is longer in German and takes the frame's whole
    // width; placed before the names, so that a wider name column takes it along.
    // It ends where the first row of limits begins: lower, that row cut its text.
    constexpr int kSopraRighe = 360 - 255;
    Label2[10]->setGeometry(s_.lingua == 1 ? tw(140, kSopraRighe, 3135 + kL, 255)
                                           : tw(1540 + kL, kSopraRighe, 1935, 255));
    // One size for the names of a frame, the largest at which all of them fit
    // (on two lines, or in a wider column, where the readable size is too wide).
    const auto nomi = [&](std::initializer_list<int> indici) {
        std::vector<std::pair<QLabel*, QString>> etichette;
        for (int i : indici)
            etichette.emplace_back(Label1[static_cast<std::size_t>(i)],
                                   dati_.etichette_nome[static_cast<std::size_t>(i)]);
        testi_adattati(etichette, 8.25);
    };
    nomi({10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20});
    nomi({11, 12, 13, 14});
    testo_adattato(Label1[0], dati_.etichette_nome[0], 8.25);

    auto& u = dati_.etichette_unita;
    // Imperial units use hp and fpm; metric units use the names held in the state.
    const QString potenza = s_.unita_imperiali ? QStringLiteral("hp") : s_.nome_kw;
    u[0] = QStringLiteral(" %");
    u[4] = u[5] = u[9] = potenza;
    u[7] = s_.unita_imperiali ? QStringLiteral("fpm") : s_.nome_ms;
    u[8] = u[10] = s_.nome_rpm;
    u[13] = u[18] = u[21] = u[22] = s_.nome_dba;
    u[14] = u[15] = u[19] = u[20] = s_.nome_db;
    u[16] = QStringLiteral(" %");
    u[17] = s_.nome_sfp;

    Frame6->setTitle(ts[23]);
    std::vector<std::pair<QLabel*, QString>> nomi_cinghie;
    // The six belt captions share one size, fitted from 7.5 points.
    for (int i = 0; i < 6; ++i) nomi_cinghie.emplace_back(Label5[static_cast<std::size_t>(i)], ts[24 + i]);
    testi_adattati(nomi_cinghie, 7.5);
    prepara_liste_cinghie(Tipo_cingh, Poli_mot, Freq_mot);
    Label6[0]->setText(s_.nome_ore);
    Label6[1]->setText(s_.nome_rpm);
    Label6[2]->setText(s_.unita_imperiali ? QStringLiteral("in") : s_.nome_mm);
    Label6[3]->setText(s_.nome_hz);
    // Every load resets the three belt boxes to their initial texts.
    for (int i = 0; i < 3; ++i) Trasm_in[static_cast<std::size_t>(i)]->setText(QLatin1String(kTestiInizialiCinghie[i]));
    // The belt boxes by their captions, the statement by the sheet's title.
    for (int i = 0; i < 3; ++i) nomina(Trasm_in[static_cast<std::size_t>(i)], ts[27 + i]);
    nomina(Testo, dati_.titolo);

    testo_pulsante_adattato(Standard, ts[30]);
    testo_pulsante_adattato(Custom, ts[31]);
    testo_pulsante_adattato(C_curve, ts[32]);
    testo_pulsante_adattato(C_DIsegno, ts[33]);
    testo_pulsante_adattato(C_stampa, ts[34]);
    testo_pulsante_adattato(C_Esci, ts[35]);
    testo_pulsante_adattato(C_info, ts[43]);

    const QString stato = record_scheda.stato;
    int messaggio = 0;
    // The check is on a case-sensitive prefix: "TOO LEFT…" shows message 7 and "TOO RIGHT…" shows
    // message 8. Any other status shows no message.
    if (stato.left(8) == QLatin1String("TOO LEFT"))
        messaggio = 7;
    else if (stato.left(9) == QLatin1String("TOO RIGHT"))
        messaggio = 8;
    if (messaggio)
        servizi().messaggio(s_.testi.testi_messaggi[messaggio], s_.testi.titolo_avviso, Servizi::Pulsanti::Ok,
                            Servizi::Icona::Avviso);
}

void frmSoffil::mostra_dati(const FanRecord& record) {
    noise_type = metodo_rumore(s_, record.nome);
    // The decimals depend on the method and on flag_round, so a rounding key takes effect through
    // this call.
    noise_dec = decimali_rumore(noise_type, flag_round);
    dati_.metodo_rumore = noise_type;
    dati_.decimali_rumore = noise_dec;
    Image1->setVisible(noise_type == 1);
    Image2->setVisible(noise_type == 2);
    Image3->setVisible(noise_type == 3);

    // Fills the working-point and limits values, the exceeded-limit flags and the out-of-limits
    // text in dati_.
    valori_punto_lavoro(s_, record, dati_);
    if (!dati_.fuori_limiti.isEmpty()) {
        // Two beeps when the point is outside the limits.
        servizi().segnaleAcustico();
        servizi().segnaleAcustico();
    }

    // The selection's outlet: slot 1 of its input is 1 for a free outlet.
    Flag_inst = s_.vettore_input[1] == 1 ? 0 : 2;
    // Flag_inst is 0 for a free outlet and 2 otherwise. The chart takes Flag_inst == 0, and the
    // certification and the information window take Flag_inst != 0.
    dati_.installazione = Flag_inst;
    std::int16_t stato_rumore = 0;
    // The noise status written into stato_rumore is not read afterwards.
    carica_rumore(s_, stato_rumore, Flag_inst, record);
    valori_rumore(s_, dati_);
    dati_.record = record;
    mostra_valori();
}

void frmSoffil::mostra_valori() {
    QFont normale = font();
    normale.setPointSizeF(8.25);
    normale.setBold(false);
    QFont marcato = normale;  // an exceeded limit, and the out-of-limits mark
    marcato.setBold(true);
    QFont corsivo = marcato;
    corsivo.setItalic(true);
    for (int i = 0; i < 25; ++i) {
        // Only the four limit values (11 to 14) can be marked bold, each by its own exceeded flag.
        const bool limite = i >= 11 && i <= 14 && dati_.limite_superato[static_cast<std::size_t>(i - 11)];
        valore_adattato(Label2[static_cast<std::size_t>(i)], dati_.etichette_valore[static_cast<std::size_t>(i)],
                        i == 10 ? corsivo : limite ? marcato : normale);
    }
    // The sound units (13 to 15 and 18 to 22) are not set here; inizializza_testi_rumore sets
    // them.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17})
        Label3[static_cast<std::size_t>(i)]->setText(dati_.etichette_unita[static_cast<std::size_t>(i)]);
    Label3[0]->setText(dati_.etichette_unita[0]);
    for (int j = 0; j < 4; ++j) {
        const bool rosso = dati_.limite_superato[static_cast<std::size_t>(j)];
        // Black is set explicitly, so a limit no longer exceeded after a new pick loses its red.
        colore_testo(Label2[static_cast<std::size_t>(11 + j)], rosso ? kRosso : QColor(Qt::black));
    }
}

// The record argument is unused; the shared detail window shows what dati_ holds now.
void frmSoffil::mostra_dettagli_rumore(const FanRecord&) { finestra_dettaglio_rumore().mostra(dati_); }

void frmSoffil::inizializza_testi_rumore() {
    testi_rumore(s_, dati_);
    std::vector<std::pair<QLabel*, QString>> nomi;
    for (std::size_t r = 0; r < 4; ++r) nomi.emplace_back(Label1[15 + r], dati_.rumore[r].nome);
    testi_adattati(nomi, 8.25);
    for (int r = 0; r < 4; ++r) {
        const RigaRumore& riga = dati_.rumore[static_cast<std::size_t>(r)];
        QLabel* n = Label1[static_cast<std::size_t>(15 + r)];
        n->setToolTip(riga.suggerimento);
        Label3[static_cast<std::size_t>(kRigaSuono[r][1])]->setText(riga.unita_lineare);
        Label3[static_cast<std::size_t>(kRigaSuono[r][3])]->setText(riga.unita_pesato);
    }
    frmDettRum& dettaglio = finestra_dettaglio_rumore();
    dettaglio.mostra(dati_);
    // The detail window's Exit uses the same text, ts[35], as the sheet's Exit.
    testo_pulsante_adattato(dettaglio.Command1, s_.testi.testi_scheda[35]);
}

void frmSoffil::disegna(bool ricalcola) {
    // The recalculation flag holds only for this draw. The result of the draw is kept in
    // grafico_valido_ for scegli_punto.
    s_.ricalcola_famiglie = ricalcola;
    grafico_valido_ = GBilog->disegna([this](charts::Canvas& canvas) {
        return charts::disegna_grafico(canvas, s_, bilog_scheda, totale_scheda, record_scheda, Flag_inst == 0);
    });
    s_.ricalcola_famiglie = false;
    dati_.bilog = bilog_scheda;
    dati_.totale = totale_scheda;
    dati_.record = record_scheda;
    // dati_ takes a snapshot of the bitmap for the page and the copies.
    dati_.grafico = GBilog->immagine();
}

void frmSoffil::C_cambia_Click() {
    bilog_scheda = !bilog_scheda;
    C_cambia->setText(s_.testi.testi_scheda[bilog_scheda ? 36 : 37]);
    disegna(true);
}

void frmSoffil::C_Press_Click() {
    totale_scheda = !totale_scheda;
    C_Press->setText(s_.testi.testi_scheda[totale_scheda ? 44 : 45]);
    disegna(true);
}

void frmSoffil::scegli_punto(double portata, double pressione) {
    // Without a chart drawn in the mode shown there is no scale to read a pick
    // by; a fan without outlet area has no dynamic pressure to add. Either
    // way the pick is refused, the user told so, and nothing changes.
    const charts::StatoGrafico& grafico = charts::stato_grafico();
    // The test !(area × count > 0) also refuses a NaN area.
    if (!grafico_valido_ || !std::isfinite(portata) || !std::isfinite(pressione) ||
        !(grafico.area_uscita * grafico.n_ventole > 0)) {
        servizi().messaggio(record_scheda.nome.trimmed() + QStringLiteral(" - ") + s_.testi.testi_messaggi[36],
                            s_.testi.titolo_avviso, Servizi::Pulsanti::Ok, Servizi::Icona::Avviso);
        return;
    }
    // A unit code that intero_pari rejects for the range 0 to 3 falls back to slot 0.
    const auto indice = [](double v) { return static_cast<std::size_t>(intero_pari(v, 0, 3).value_or(0)); };
    // These are the factors of the flow and pressure units chosen in the input, from
    // conversioni[0] and conversioni[1].
    const double fq = charts::fattore_valido(s_.conversioni[0][0][indice(s_.dati_input[0][1])]);
    const double fp = charts::fattore_valido(s_.conversioni[1][0][indice(s_.dati_input[1][1])]);
    // On a static-pressure chart the pick is a static pressure: the recalculation takes a total one.
    if (!totale_scheda) pressione += charts::pressione_dinamica(charts::stato_grafico(), portata / fq) * fp;
    double vettore[ORV_INPUT_VECTOR];
    // The library call works on a copy of the input vector, so the selection's own vector is left
    // unchanged.
    std::copy(s_.vettore_input.begin(), s_.vettore_input.end(), vettore);
    FanRecordLibreria rec = toLibrary(record_scheda);
    // The recalculation's result code lands in slot 0; it stays non-zero when
    // the library could not be called at all.
    s_.vettore_output[0] = 1;
    charts::punto_da_grafico(portata / fq, pressione / fp, rec, vettore,
                             [this](const std::string&, const double* v, FanRecordLibreria& r) {
                                 std::array<double, ORV_INPUT_VECTOR> ingressi;
                                 std::copy(v, v + ORV_INPUT_VECTOR, ingressi.begin());
                                 FanRecord nuovo = record_scheda;
                                 calcola_ventola(s_, record_scheda.nome, ingressi, nuovo);
                                 r = toLibrary(nuovo);
                             });
    const std::int32_t n_record = record_scheda.n_record;
    record_scheda = fromLibrary(rec);
    // A record number of 0 in the returned record is replaced by the previous one.
    if (record_scheda.n_record == 0) record_scheda.n_record = n_record;
    // A refused point brings back the selection's duty point; once the sheet
    // shows it, one message says why, in the library's words for its code
    // (many desks sound no beep).
    const double codice = s_.vettore_output[0];
    // Any non-zero code counts as a refusal.
    ultima_scelta_rifiutata_ = codice != 0;
    mostra_dati(record_scheda);
    mostra_dettagli_rumore(record_scheda);
    // No family recalculation here, so the families drawn at load stay and only the duty point
    // moves.
    disegna(false);
    if (ultima_scelta_rifiutata_) {
        const MessaggioDll m = messaggio_punto_rifiutato(s_, record_scheda.nome, codice);
        servizi().messaggio(m.testo, m.titolo, Servizi::Pulsanti::Ok, Servizi::Icona::Avviso);
    }
}

bool frmSoffil::comando_tasto(int codice, int maiuscole) {
    if (codice == Qt::Key_C && maiuscole == 2) {
        servizi().copiaTesto(testo_copia(dati_));
    } else if (codice == Qt::Key_N && maiuscole == 2) {
        servizi().copiaTesto(testo_numeri(dati_));
    } else if (codice == Qt::Key_R) {
        // Ctrl+R sets flag_round to 0 and Ctrl+Shift+R sets it to -1. A release of R with any
        // other modifiers still redisplays and is consumed, leaving flag_round as it was.
        if (maiuscole == 2) flag_round = 0;
        if (maiuscole == 3) flag_round = -1;
        mostra_dati(record_scheda);
        mostra_dettagli_rumore(record_scheda);
    } else {
        return false;
    }
    return true;
}

bool frmSoffil::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::KeyRelease) {
        const auto* tasto = static_cast<QKeyEvent*>(evento);
        // A handled release returns true, so the child control never receives it.
        if (comando_tasto(tasto->key(), modificatori(tasto->modifiers()))) return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void frmSoffil::keyReleaseEvent(QKeyEvent* evento) {
    // Covers releases aimed at the dialog itself, which the filter does not see.
    if (!comando_tasto(evento->key(), modificatori(evento->modifiers()))) QDialog::keyReleaseEvent(evento);
}

void frmSoffil::C_Esci_Click() {
    // Forget the custom motor data: the next data sheet starts without them.
    dimentica_motore_custom(s_);
    accept();
}

void frmSoffil::avviso_fuori_limiti() {
    // flag_calcolo is 0 when the point is within the limits, 1 when the warning is confirmed with
    // Ok, and 2 for any other answer.
    s_.flag_calcolo = 0;
    if (dati_.fuori_limiti.isEmpty()) return;
    const auto risposta = servizi().messaggio(
        s_.testi.testi_messaggi[9], s_.testi.titolo_avviso + QLatin1Char(' ') + s_.testi.testo_fuori_limiti,
        Servizi::Pulsanti::Ok, Servizi::Icona::Avviso);
    s_.flag_calcolo = risposta == Servizi::Risposta::Ok ? 1 : 2;
}

void frmSoffil::C_stampa_Click() {
    // The warning is asked again at each print, and the answer decides whether the page carries
    // it.
    avviso_fuori_limiti();
    // The print dialog offers the warning as the notes of this page.
    s_.avviso_fuori_limiti = s_.flag_calcolo == 1;
    // The drawing block: the drawing window's content for this fan, loaded
    // without the window; it also leaves the fan's archive record in record_dat.
    s_.disegno_da_esplora = false;
    const DisegnoVentola disegno = carica_disegno(s_, false);
    // The page is built once, as a shared snapshot of dati_, the drawing, the archive record and a
    // footer of testi_stampa[4] plus the version text.
    auto pagina = std::make_shared<const PaginaScheda>(
        pagina_scheda(s_, dati_, disegno, s_.record_dat,
                      s_.testi.testi_stampa[4] + QLatin1Char(' ') + versione::numeri() + QStringLiteral(" - ") +
                          versione::commenti));
    apri_stampa_scheda(pagina, this, s_);
}

void frmSoffil::Command1_Click() { servizi().eseguiModale(&finestra_dettaglio_rumore()); }

std::unique_ptr<frmVcurves2> frmSoffil::finestra_curve() {
    // The side request the curves window starts from is whatever flag_calcolo
    // holds now; the call then leaves the duty row there.
    const std::int16_t richiesta = s_.flag_calcolo;
    std::int16_t ok = 0;
    carica_curve(s_, ok, record_scheda);
    s_.scheda_corrente = record_scheda;
    // Only ok == -1 opens the curves window; any other value returns no window.
    if (ok != -1) return nullptr;
    // The speed goes through intero_pari over the int16 range, and 0 is used when intero_pari
    // gives no value.
    s_.giri_curve = static_cast<std::int16_t>(intero_pari(record_scheda.giri, INT16_MIN, INT16_MAX).value_or(0));
    return frmVcurves2::crea(s_, DaScheda{noise_dec, richiesta}, this);
}

void frmSoffil::C_curve_Click() {
    if (const std::unique_ptr<frmVcurves2> curve = finestra_curve()) mostra_form(curve.get(), 1);
}

void frmSoffil::C_DIsegno_Click() { frmDisegno::apri_da_scheda(s_, this); }

void frmSoffil::C_info_Click() {
    // The information window is told whether the outlet is ducted, from Flag_inst != 0, and gets
    // the Exit text.
    frmSoffil_info info(s_, Flag_inst != 0, s_.testi.testi_scheda[35], this);
    servizi().eseguiModale(&info);
}

IngressoCinghie frmSoffil::ingresso_cinghie() const {
    // Reads the lists and boxes as they stand when the button is pressed, with no checks here.
    IngressoCinghie ingresso;
    ingresso.tipo_cinghia = Tipo_cingh->currentText();
    ingresso.poli = Poli_mot->currentText();
    ingresso.frequenza = Freq_mot->currentText();
    for (int i = 0; i < 3; ++i) ingresso.trasm_in[i] = Trasm_in[static_cast<std::size_t>(i)]->text();
    return ingresso;
}

void frmSoffil::Standard_Click() { soffil::Standard_Click(s_, ingresso_cinghie(), record_scheda, windowTitle(), this); }

void frmSoffil::Custom_Click() { soffil::Custom_Click(s_, ingresso_cinghie(), record_scheda, windowTitle(), this); }

void apri_scheda(Stato& s, int indice) {
    // Set before construction, because carica reads risultato_corrente.
    s.risultato_corrente = static_cast<std::int16_t>(indice);
    frmSoffil scheda(s);
    servizi().eseguiModale(&scheda);
}

}  // namespace soffil
