/*
 * The noise detail window. The constructor builds a fixed grid of boxed labels: a heading row of
 * eight bands, Hz and two totals, then four sound rows, each with a name, eight band values, two
 * totals and three unit cells. mostra fills the grid from a DatiScheda prepared by valori_rumore
 * and testi_rumore. finestra_dettaglio_rumore hands out one window made on its first call, so
 * every caller fills and shows the same instance.
 */
#include "frmDettRum.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "DatiScheda.h"
#include "Twips.h"

namespace soffil {
namespace {

// A framed cell with its own background colour and black text; vertical centring is added to any
// alignment given.
QLabel* cella(QWidget* genitore, const QString& nome, QRect posizione, Qt::Alignment allineamento,
              const QColor& sfondo) {
    auto* l = new QLabel(genitore);
    l->setObjectName(nome);
    l->setGeometry(posizione);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(allineamento | Qt::AlignVCenter);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, sfondo);
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    return l;
}

// Row tops are 240 twips apart but cells are 255 high, so neighbouring frames overlap by 15 twips.
constexpr int kRigaY[5] = {360, 600, 840, 1080, 1320};
constexpr int kAltezza = 255;

}  // namespace

frmDettRum::frmDettRum(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDettRum"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(tw(9450), tw(2420));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(tw(120, 0, 9205, 1740));
    QFont grassetto = Frame1->font();
    grassetto.setBold(true);
    Frame1->setFont(grassetto);
    QFont normale = grassetto;
    normale.setBold(false);

    // Heading and name cells are grey; value and unit cells take the palette's Base colour.
    const QColor grigio(0xE0, 0xE0, 0xE0);
    const QColor sfondo = palette().color(QPalette::Base);
    auto testa = [&](const QString& nome, QRect r) {
        QLabel* l = cella(Frame1, nome, r, Qt::AlignHCenter, grigio);
        l->setFont(grassetto);
        return l;
    };
    Label19 = testa(QStringLiteral("Label19"), tw(120, kRigaY[0], 2295, kAltezza));
    // The frequency caption is the only left-aligned heading.
    Label19->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    static const char* const kBande[8] = {"63", "125", "250", "500", "1000", "2000", "4000", "8000"};
    for (int k = 0; k < 8; ++k) {
        Label9[static_cast<std::size_t>(k)] =
            testa(QStringLiteral("Label9(%1)").arg(k), tw(2520 + 480 * k, kRigaY[0], 495, kAltezza));
        Label9[static_cast<std::size_t>(k)]->setText(QString::fromLatin1(kBande[k]));
    }
    Label29 = testa(QStringLiteral("Label29"), tw(6480, kRigaY[0], 375, kAltezza));
    Label29->setText(QStringLiteral("Hz"));
    // Total headings get their texts in mostra.
    Label9[8] = testa(QStringLiteral("Label9(8)"), tw(6960, kRigaY[0], 975, kAltezza));
    Label9[9] = testa(QStringLiteral("Label9(9)"), tw(8040, kRigaY[0], 1045, kAltezza));

    for (int r = 0; r < 4; ++r) {
        const auto i = static_cast<std::size_t>(r);
        const int y = kRigaY[r + 1];
        // Name cells are Label20 to Label23.
        nomi[i] =
            cella(Frame1, QStringLiteral("Label%1").arg(20 + r), tw(120, y, 2295, kAltezza), Qt::AlignLeft, grigio);
        nomi[i]->setFont(grassetto);
        auto valore = [&](int k, QRect pos) {
            // Value cells are named Label10(k) to Label13(k), one name prefix per row.
            QLabel* l = cella(Frame1, QStringLiteral("Label%1(%2)").arg(10 + r).arg(k), pos, Qt::AlignHCenter, sfondo);
            l->setFont(normale);
            valori[i][static_cast<std::size_t>(k)] = l;
        };
        for (int k = 0; k < 8; ++k) valore(k, tw(2520 + 480 * k, y, 495, kAltezza));
        // Total values use the wider 615-twip cells under the two total headings.
        valore(8, tw(6960, y, 615, kAltezza));
        valore(9, tw(8040, y, 615, kAltezza));
        auto unita = [&](int n, QRect pos) {
            QLabel* l = cella(Frame1, QStringLiteral("Label%1").arg(n), pos, Qt::AlignHCenter, sfondo);
            l->setFont(normale);
            return l;
        };
        // Unit cells are Label30 to Label41, in three groups of four by column.
        unita_bande[i] = unita(30 + r, tw(6480, y, 375, kAltezza));
        unita_lineare[i] = unita(34 + r, tw(7560, y, 375, kAltezza));
        unita_pesato[i] = unita(38 + r, tw(8640, y, 445, kAltezza));
    }

    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(tw(8280, 1860, 972, 400));
    Command1->setFont(grassetto);
    // Exit only hides: the values stay for the copy keys, the page and the next showing.
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
}

void frmDettRum::mostra(const DatiScheda& d) {
    // The texts of another language are fitted to the window as it was drawn.
    ripristina_disegno(this);
    setWindowTitle(d.titolo_dettaglio);
    Frame1->setTitle(d.titolo_tabella_dettaglio);
    // Headings get the texts of the current language from DatiScheda on each showing.
    testo_adattato(Label19, d.testo_frequenza, 8.25);
    testo_adattato(Label9[8], d.testo_totale, 8.25);
    testo_adattato(Label9[9], d.testo_pesato, 8.25);
    // The row names in one size, the largest at which all of them fit.
    std::vector<std::pair<QLabel*, QString>> righe;
    for (std::size_t r = 0; r < 4; ++r) righe.emplace_back(nomi[r], d.rumore[r].nome);
    testi_adattati(righe, 8.25);
    // Values use the frame's font without bold.
    QFont normale = Frame1->font();
    normale.setBold(false);
    for (std::size_t r = 0; r < 4; ++r) {
        const RigaRumore& riga = d.rumore[r];
        nomi[r]->setToolTip(riga.suggerimento);
        // Cells 0 to 7 take the bands and 8 and 9 the totals, matching the order valori_rumore
        // stores.
        for (std::size_t k = 0; k < 10; ++k) valore_adattato(valori[r][k], riga.valori[k], normale);
        // unita_dettaglio holds the band, linear total and weighted total units, in that order.
        unita_bande[r]->setText(riga.unita_dettaglio[0]);
        unita_lineare[r]->setText(riga.unita_dettaglio[1]);
        unita_pesato[r]->setText(riga.unita_dettaglio[2]);
    }
}

frmDettRum& finestra_dettaglio_rumore() {
    // Kept to the end of the run; a dialog is never deleted by its close box.
    static frmDettRum* finestra = new frmDettRum;
    return *finestra;
}

}  // namespace soffil
