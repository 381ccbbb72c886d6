/*
 * The list window that lets the user build the chosen fans of an offer and the accessories of
 * each. The upper grid holds one row per fan: designation, quantity and special mark. The lower
 * half shows two things for the current fan: the accessories it can take (a tree list) and the
 * ones already chosen (a grid). Adding and removing fans or accessories call aggiungi_ventola,
 * togli_ventola, aggiungi_accessorio and togli_accessorio on the shared Stato at once. Quantities
 * and marks typed in the grids reach the list only through scrivi_accessori and Esci_Click. Those
 * run after conferma_editor has settled both cell editors. selezionato_corrente_ (1-based, 0 for
 * none) ties the lower half to one row of the upper grid.
 */
#include "frmConferma.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Accessibile.h"
#include "EditorGriglia.h"
#include "Finestre.h"
#include "ListaSelezionati.h"
#include "Servizi.h"

namespace soffil {
namespace {

// Character code that EditorGriglia::carattere reports for the Enter key; Enter in the mark column
// toggles the mark just as a click does.
constexpr int kInvio = 13;

// Builds a grid with one row and three columns: name, quantity and mark. The name column stretches
// to take any extra width. The minimum width adds the three column widths and 24 pixels; with a
// name width of 180 that is 308 pixels.
QTableWidget* griglia(QWidget* padre, const char* nome, int larghezza_nome) {
    auto* g = new QTableWidget(1, 3, padre);
    g->setObjectName(QString::fromLatin1(nome));
    g->verticalHeader()->setVisible(false);
    // Rows are eight pixels taller than a line of text in the grid's font.
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().lineSpacing() + 8);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setColumnWidth(0, larghezza_nome);
    g->setColumnWidth(1, 70);
    g->setColumnWidth(2, 34);
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    g->setMinimumWidth(larghezza_nome + 70 + 34 + 24);
    return g;
}

// Icon-only button of fixed 44 x 36 pixels. autoDefault is off, so the dialog never treats it as
// the button that Enter presses.
QPushButton* pulsante_immagine(QWidget* padre, const char* nome, QStyle::StandardPixmap immagine) {
    auto* p = new QPushButton(padre);
    p->setObjectName(QString::fromLatin1(nome));
    p->setIcon(padre->style()->standardIcon(immagine));
    p->setIconSize(QSize(24, 24));
    p->setFixedSize(44, 36);
    p->setAutoDefault(false);
    return p;
}

// The pictures below the remove buttons: a bin, and the bin as it takes the
// removed row during the flash.
QPixmap cestino(bool pieno) {
    // Draws on a transparent 28 x 28 pixmap. The empty bin is grey; the full one is yellow and has
    // a blue block drawn above its lid.
    QPixmap p(28, 28);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::darkGray, 1.5));
    g.setBrush(pieno ? QColor(255, 200, 0) : QColor(220, 220, 220));
    g.drawRect(QRectF(7, 9, 14, 16));
    g.drawLine(QPointF(5, 8), QPointF(23, 8));
    g.drawLine(QPointF(11, 6), QPointF(17, 6));
    if (pieno) {
        g.setBrush(QColor(0, 0, 255));
        g.drawRect(QRectF(9, 1, 10, 5));
    }
    return p;
}

// A centred label that shows the empty or the full bin; lampeggia and Timer1_Timer swap the two by
// visibility.
QLabel* immagine(QWidget* padre, const char* nome, bool pieno) {
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nome));
    l->setPixmap(cestino(pieno));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// A cell that has never been written has no item, so it reads as an empty string rather than
// failing.
QString testo(const QTableWidget* g, int riga, int colonna) {
    const QTableWidgetItem* i = g->item(riga, colonna);
    return i ? i->text() : QString();
}

// The first write to a cell creates its item: the name column is aligned left and the other
// columns centred. Later writes only change the text.
void imposta(QTableWidget* g, int riga, int colonna, const QString& t) {
    QTableWidgetItem* i = g->item(riga, colonna);
    if (!i) {
        i = new QTableWidgetItem;
        i->setTextAlignment(colonna == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        g->setItem(riga, colonna, i);
    }
    i->setText(t);
    if (colonna == 0) i->setToolTip(t);  // a long name is cut in its column
}

// Empties a grid down to its one blank row.
void svuota(QTableWidget* g) {
    // setRowCount(1) drops every row past the first. The three cells of row 0 are then blanked,
    // and created if they are missing, so the grid is left with one empty row.
    g->setRowCount(1);
    for (int c = 0; c < 3; ++c) imposta(g, 0, c, QString());
}

}  // namespace

// Copies columns 0, 1 and 2 of each top-level row, in order, into one Accessorio. A null list
// gives an empty list.
QList<Accessorio> frmConferma::accessori_da(const QTreeWidget* lista) {
    QList<Accessorio> a;
    if (!lista) return a;
    for (int k = 0; k < lista->topLevelItemCount(); ++k) {
        const QTreeWidgetItem* item = lista->topLevelItem(k);
        a.append({item->text(0), item->text(1), item->text(2)});
    }
    return a;
}

// Builds the two halves and the Done button, connects their signals, and then loads the upper grid
// from the shared list.
frmConferma::frmConferma(Stato& s, QList<Accessorio> accessori_catalogo, QWidget* parent)
    : QDialog(parent), s_(s), accessori_catalogo_(std::move(accessori_catalogo)) {
    setObjectName(QStringLiteral("frmConferma"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const TabellaTesti& t = s_.testi.testi_conferma;
    // Every caption of the window comes from the same text table; index -1 gives the title.
    setWindowTitle(t[-1]);

    // In catalogue mode only a fan node has a product to add.
    if (!s_.modifica_da_ordine && s_.indice_gamma >= 1 && s_.indice_gamma <= 50 && s_.indice_serie >= 1 &&
        s_.indice_serie <= 50 && s_.indice_ventola >= 1 && s_.indice_ventola <= 50) {
        // The catalogue indexes are used only when all three lie in 1..50. A cell counts as a fan
        // only if it contains a comma; otherwise cella_catalogo_ stays empty and Aggiungi stays
        // disabled at load.
        const QString cella = s_.catalogo(s_.indice_gamma, s_.indice_serie, s_.indice_ventola).toString();
        if (cella.contains(QLatin1Char(','))) cella_catalogo_ = cella;
    }

    // ---- upper half: the fans ----
    Frame2 = new QGroupBox(t[5], this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Label1 = new QLabel(t[0], Frame2);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont grassetto = Label1->font();
    grassetto.setBold(true);
    Label1->setFont(grassetto);
    Label5 = new QLabel(t[7], Frame2);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label6 = new QLabel(Frame2);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setFrameShape(QFrame::Panel);
    Label6->setFrameShadow(QFrame::Sunken);
    Label6->setMinimumWidth(150);
    Label7 = new QLabel(t[10], Frame2);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setWordWrap(true);
    Label7->setFrameShape(QFrame::Box);
    Label7->setAutoFillBackground(true);
    QPalette chiaro = Label7->palette();
    // The hint box is painted with the dialog's Light colour so that it stands apart from the
    // frame behind it.
    chiaro.setColor(QPalette::Window, palette().color(QPalette::Light));
    Label7->setPalette(chiaro);
    Label7->setMargin(4);
    Label7->setMaximumWidth(170);

    Aggiungi = pulsante_immagine(Frame2, "Aggiungi", QStyle::SP_ArrowRight);
    Aggiungi->setToolTip(t[2]);
    Togli = pulsante_immagine(Frame2, "Togli", QStyle::SP_ArrowLeft);
    Togli->setToolTip(t[3]);
    Image1 = immagine(Frame2, "Image1", false);
    Image3 = immagine(Frame2, "Image3", true);

    Label2 = new QLabel(t[1], Frame2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    MSFlexGrid1 = griglia(Frame2, "MSFlexGrid1", 180);
    // The grid headers use text 7 for the name column, text 9 for the quantity column and text 8
    // for the mark column; ListView3 reuses 7 and 9.
    MSFlexGrid1->setHorizontalHeaderLabels({t[7], t[9], t[8]});
    // The editor is numeric and opens on column 1, the quantity column, only; the mark column is
    // toggled instead of typed.
    txtEdit = new EditorGriglia(MSFlexGrid1, EditorGriglia::Modo::numerico, {1}, s_);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(Label1);
    sinistra->addSpacing(6);
    sinistra->addWidget(Label5);
    sinistra->addWidget(Label6);
    sinistra->addSpacing(10);
    sinistra->addWidget(Label7);
    sinistra->addStretch();
    auto* pulsanti = new QVBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Aggiungi, 0, Qt::AlignHCenter);
    pulsanti->addWidget(Togli, 0, Qt::AlignHCenter);
    pulsanti->addWidget(Image1, 0, Qt::AlignHCenter);
    pulsanti->addWidget(Image3, 0, Qt::AlignHCenter);
    pulsanti->addStretch();
    auto* destra = new QVBoxLayout;
    destra->addWidget(Label2);
    destra->addWidget(MSFlexGrid1);
    auto* alto = new QHBoxLayout(Frame2);
    alto->addLayout(sinistra);
    alto->addLayout(pulsanti);
    alto->addLayout(destra, 1);

    // ---- lower half: the accessories of the current fan ----
    Frame1 = new QGroupBox(t[6], this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label3 = new QLabel(Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(grassetto);
    ListView3 = new QTreeWidget(Frame1);
    ListView3->setObjectName(QStringLiteral("ListView3"));
    ListView3->setColumnCount(2);
    ListView3->setHeaderLabels({t[7], t[9]});
    ListView3->setRootIsDecorated(false);
    ListView3->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView3->setColumnWidth(0, 210);
    ListView3->setMinimumWidth(290);
    Add_acces = pulsante_immagine(Frame1, "Add_acces", QStyle::SP_ArrowRight);
    Add_acces->setToolTip(t[2]);
    Rem_acces = pulsante_immagine(Frame1, "Rem_acces", QStyle::SP_ArrowLeft);
    Rem_acces->setToolTip(t[3]);
    Image2 = immagine(Frame1, "Image2", false);
    Image4 = immagine(Frame1, "Image4", true);
    Label4 = new QLabel(t[1], Frame1);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAlignment(Qt::AlignCenter);
    MSFlexGrid2 = griglia(Frame1, "MSFlexGrid2", 200);
    MSFlexGrid2->setHorizontalHeaderLabels({t[7], t[9], t[8]});
    TxtEdit1 = new EditorGriglia(MSFlexGrid2, EditorGriglia::Modo::numerico, {1}, s_);
    TxtEdit1->setObjectName(QStringLiteral("TxtEdit1"));
    // A refused quantity is named by its column.
    txtEdit->nome = [this] { return MSFlexGrid1->horizontalHeaderItem(1)->text(); };
    TxtEdit1->nome = [this] { return MSFlexGrid2->horizontalHeaderItem(1)->text(); };
    // The blank row of an empty grid has no quantity.
    txtEdit->riga_modificabile = [this](int riga) { return riga < s_.n_selezionati; };
    // In the accessory grid, only rows that hold a chosen accessory of the current fan can be
    // edited; the counts come from numero_accessori.
    TxtEdit1->riga_modificabile = [this](int riga) { return riga < numero_accessori(s_, selezionato_corrente_); };

    // The buttons show arrows, the same in both halves, and the lists the
    // same caption: a screen reader names each by its half too.
    const auto in_meta = [](const QString& meta, const QString& cosa) { return meta + QStringLiteral(": ") + cosa; };
    nomina(Aggiungi, in_meta(t[5], t[2]));
    nomina(Togli, in_meta(t[5], t[3]));
    nomina(MSFlexGrid1, in_meta(t[5], t[1]));
    nomina(ListView3, t[6]);
    nomina(Add_acces, in_meta(t[6], t[2]));
    nomina(Rem_acces, in_meta(t[6], t[3]));
    nomina(MSFlexGrid2, in_meta(t[6], t[1]));

    auto* sinistra2 = new QVBoxLayout;
    sinistra2->addWidget(Label3);
    sinistra2->addWidget(ListView3);
    auto* pulsanti2 = new QVBoxLayout;
    pulsanti2->addStretch();
    pulsanti2->addWidget(Add_acces, 0, Qt::AlignHCenter);
    pulsanti2->addWidget(Rem_acces, 0, Qt::AlignHCenter);
    pulsanti2->addWidget(Image2, 0, Qt::AlignHCenter);
    pulsanti2->addWidget(Image4, 0, Qt::AlignHCenter);
    pulsanti2->addStretch();
    auto* destra2 = new QVBoxLayout;
    destra2->addWidget(Label4);
    destra2->addWidget(MSFlexGrid2);
    auto* basso = new QHBoxLayout(Frame1);
    basso->addLayout(sinistra2);
    basso->addLayout(pulsanti2);
    basso->addLayout(destra2, 1);

    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setFlat(true);
    Esci = new QPushButton(t[4], Frame3);
    Esci->setObjectName(QStringLiteral("Esci"));
    Esci->setAutoDefault(false);
    Esci->setMinimumWidth(100);
    auto* fine = new QHBoxLayout(Frame3);
    fine->addStretch();
    fine->addWidget(Esci);

    auto* tutto = new QVBoxLayout(this);
    // The two halves get equal stretch, so they share the height evenly; the Done strip keeps its
    // natural height.
    tutto->addWidget(Frame2, 1);
    tutto->addWidget(Frame1, 1);
    tutto->addWidget(Frame3);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The full bin stays on screen for one 200 ms interval; Timer1_Timer then restores the empty
    // bin and stops the timer.
    Timer1->setInterval(200);

    connect(Aggiungi, &QPushButton::clicked, this, &frmConferma::Aggiungi_Click);
    connect(Togli, &QPushButton::clicked, this, &frmConferma::Togli_Click);
    connect(Add_acces, &QPushButton::clicked, this, &frmConferma::Add_acces_Click);
    connect(Rem_acces, &QPushButton::clicked, this, &frmConferma::Rem_acces_Click);
    connect(Esci, &QPushButton::clicked, this, &frmConferma::Esci_Click);
    connect(Timer1, &QTimer::timeout, this, &frmConferma::Timer1_Timer);
    // A click on a cell handles the first choice of a fan and mark toggling. Any move of the
    // current cell (mouse or keys) goes through MSFlexGrid1_EnterCell, which acts only on column
    // 0.
    connect(MSFlexGrid1, &QTableWidget::cellClicked, this, &frmConferma::MSFlexGrid1_Click);
    connect(MSFlexGrid2, &QTableWidget::cellClicked, this, &frmConferma::MSFlexGrid2_Click);
    connect(MSFlexGrid1, &QTableWidget::currentCellChanged, this,
            [this](int riga, int colonna, int, int) { MSFlexGrid1_EnterCell(riga, colonna); });
    // Enter in column 2 toggles the mark of the grid's current row; Enter in other columns is left
    // to the editor.
    connect(txtEdit, &EditorGriglia::carattere, this, [this](int, int colonna, int codice) {
        if (colonna == 2 && codice == kInvio) cambia_speciale(MSFlexGrid1);
    });
    connect(TxtEdit1, &EditorGriglia::carattere, this, [this](int, int colonna, int codice) {
        if (colonna == 2 && codice == kInvio) cambia_speciale(MSFlexGrid2);
    });

    // ---- load ----
    if (s_.modifica_da_ordine) {
        // When editing an existing order, nothing can be taken from the catalogue: the fan name
        // stays blank and Aggiungi is disabled.
        Label6->setText(QStringLiteral(" "));
        Aggiungi->setEnabled(false);
    } else {
        Label6->setText(QLatin1Char(' ') + designazione(cella_catalogo_));
        Aggiungi->setEnabled(!cella_catalogo_.isEmpty());
    }
    // The count is clamped to 0..MAX_SELEZIONATI. With 0 the grid keeps its one blank row. With 3
    // it gets rows 0..2: the designation of list column 1, the quantity from column 0 and the mark
    // from column 2.
    const int n = std::clamp<int>(s_.n_selezionati, 0, MAX_SELEZIONATI);
    svuota(MSFlexGrid1);
    MSFlexGrid1->setRowCount(std::max(1, n));
    for (int i = 1; i <= n; ++i) {
        imposta(MSFlexGrid1, i - 1, 0, designazione(s_.lista_selezionati(i, 1)));
        imposta(MSFlexGrid1, i - 1, 1, s_.lista_selezionati(i, 0));
        imposta(MSFlexGrid1, i - 1, 2, s_.lista_selezionati(i, 2));
    }
    svuota(MSFlexGrid2);
    // In catalogue mode the lower list starts with the catalogue fan's accessories. All accessory
    // controls stay disabled until a fan row is chosen or added.
    if (!s_.modifica_da_ordine) carica_accessori_catalogo();
    abilita_accessori(false);
    Image3->setVisible(false);
    Image4->setVisible(false);
    // The current cell is placed in column 1, so MSFlexGrid1_EnterCell (which reacts to column 0
    // only) picks no fan at load. Clearing the selection leaves no cell marked.
    MSFlexGrid1->setCurrentCell(0, 1);
    MSFlexGrid1->clearSelection();
    // A fixed size: the one its content asks for where the screen's free
    // area holds it within the window manager's frame, else as large as that
    // area lets it be, its lists giving up rows (never below what its
    // controls need).
    QSize propria = sizeHint().expandedTo(QSize(640, 560));
    // The parent's screen is used, or else the primary one. With no screen, the size is not
    // bounded by any screen area.
    if (const QScreen* schermo = parent ? parent->screen() : QGuiApplication::primaryScreen())
        propria = propria.boundedTo(schermo->availableGeometry().size().shrunkBy(cornice_finestra(this)));
    setFixedSize(propria.expandedTo(minimumSizeHint()));
}

void frmConferma::keyPressEvent(QKeyEvent* evento) {
    if (evento->matches(QKeySequence::Cancel)) {
        evento->accept();
        servizi().segnaleAcustico();
        return;
    }
    // Every key other than Esc gets the dialog's usual handling.
    QDialog::keyPressEvent(evento);
}

void frmConferma::carica_accessori_catalogo() {
    // The lower title takes the catalogue fan's designation as Label6 shows it, leading space
    // included.
    Label3->setText(Label6->text());
    for (const Accessorio& a : accessori_catalogo_) {
        // Rows whose three fields are all blank after trimming are skipped. Only the text and the
        // number are shown; the code is used just for this test.
        if (a.testo.trimmed().isEmpty() && a.codice.trimmed().isEmpty() && a.numero.trimmed().isEmpty()) continue;
        (new QTreeWidgetItem(ListView3, {a.testo, a.numero}))->setToolTip(0, a.testo);
    }
}

void frmConferma::mostra_accessori_disponibili() {
    // The list is cleared before it is filled, so it never mixes two fans. With no current fan it
    // stays empty.
    ListView3->clear();
    if (selezionato_corrente_ < 1) return;
    // accessori_disponibili is indexed by the 1-based fan number. The description and number of
    // each entry are cut out of its cell.
    for (const QString& cella : s_.accessori_disponibili[static_cast<std::size_t>(selezionato_corrente_)])
        (new QTreeWidgetItem(ListView3, {descrizione_accessorio(cella), numero_accessorio(cella)}))
            ->setToolTip(0, descrizione_accessorio(cella));
}

void frmConferma::mostra_accessori_scelti(int flag) {
    // The grid is emptied first. Flag 1, or no current fan, leaves it as a single blank row
    // whatever the list holds.
    svuota(MSFlexGrid2);
    if (flag == 1 || selezionato_corrente_ < 1) return;
    const int c = selezionato_corrente_;
    const int n = numero_accessori(s_, c);
    // The grid gets at least one row. Entry j of fan c fills row j - 1: the description of field
    // 0, then the quantity and the mark from fields 1 and 2.
    MSFlexGrid2->setRowCount(std::max(1, n));
    for (int j = 1; j <= n; ++j) {
        imposta(MSFlexGrid2, j - 1, 0, descrizione_accessorio(s_.lista_accessori(c, j, 0)));
        imposta(MSFlexGrid2, j - 1, 1, s_.lista_accessori(c, j, 1));
        imposta(MSFlexGrid2, j - 1, 2, s_.lista_accessori(c, j, 2));
    }
}

void frmConferma::scrivi_accessori() {
    const int c = selezionato_corrente_;
    // Nothing is written without a current fan inside the list, for example after the last fan has
    // been removed.
    if (c < 1 || c > s_.n_selezionati) return;
    // Only rows present in both the list and the grid are written, so a grid shorter than the list
    // never indexes past its end.
    const int n = std::min(numero_accessori(s_, c), MSFlexGrid2->rowCount());
    for (int j = 1; j <= n; ++j) {
        const QString quantita = testo(MSFlexGrid2, j - 1, 1);
        // A quantity is written only if leggi_quantita accepts it. If the grid shows "abc", the
        // list keeps its old quantity. The mark is always written, an empty one included.
        if (leggi_quantita(quantita, s_.separatore_decimale)) s_.lista_accessori(c, j, 1) = quantita;
        s_.lista_accessori(c, j, 2) = testo(MSFlexGrid2, j - 1, 2);
    }
}

void frmConferma::conferma_editor() {
    // Both grid editors are confirmed before any handler reads, rebuilds or moves through the
    // grids.
    txtEdit->conferma();
    TxtEdit1->conferma();
}

void frmConferma::abilita_accessori(bool si) {
    // The tree list, the accessory grid and both accessory buttons always change state together.
    for (QWidget* w : {static_cast<QWidget*>(ListView3), static_cast<QWidget*>(MSFlexGrid2),
                       static_cast<QWidget*>(Add_acces), static_cast<QWidget*>(Rem_acces)})
        w->setEnabled(si);
}

void frmConferma::evidenzia(int selezionato) {
    // The name of the fan whose accessories the lower half shows stands out.
    for (int r = 0; r < MSFlexGrid1->rowCount(); ++r) {
        // selezionato is 1-based. Row selezionato - 1 turns white on blue and every other name
        // cell gets the default brushes back; 0 matches no row and clears all highlighting. For
        // example, 2 highlights row 1.
        QTableWidgetItem* i = MSFlexGrid1->item(r, 0);
        if (!i) continue;
        const bool scelto = r == selezionato - 1;
        i->setForeground(scelto ? QBrush(Qt::white) : QBrush());
        i->setBackground(scelto ? QBrush(QColor(0, 0, 255)) : QBrush());
    }
}

void frmConferma::lampeggia(int stato) {
    // State 1 flashes the upper bin and state 2 the lower one; the remembered state tells
    // Timer1_Timer which pair of images to swap back.
    stato_lampeggio_ = stato;
    (stato == 1 ? Image3 : Image4)->setVisible(true);
    (stato == 1 ? Image1 : Image2)->setVisible(false);
    Timer1->start();
}

void frmConferma::Timer1_Timer() {
    // With no flash running, the tick does nothing.
    if (stato_lampeggio_ == 0) return;
    (stato_lampeggio_ == 1 ? Image3 : Image4)->setVisible(false);
    (stato_lampeggio_ == 1 ? Image1 : Image2)->setVisible(true);
    Timer1->stop();
    stato_lampeggio_ = 0;
}

void frmConferma::avviso(const QString& testo) {
    // Shows the given text with the shared warning title, an OK button and a warning icon.
    servizi().messaggio(testo, s_.testi.titolo_avviso, Servizi::Pulsanti::Ok, Servizi::Icona::Avviso);
}

void frmConferma::Aggiungi_Click() {
    // Set before anything else and even if the addition then fails. From here on,
    // MSFlexGrid1_Click no longer takes its first-choice path.
    aggiunta_eseguita_ = true;
    conferma_editor();
    // The shown fan's accessory edits are saved before the list changes.
    scrivi_accessori();
    const EsitoLista esito = aggiungi_ventola(s_, cella_catalogo_, accessori_catalogo_);
    if (esito == EsitoLista::doppione) return avviso(s_.testi.testi_messaggi[1]);
    if (esito == EsitoLista::piena) return avviso(s_.testi.testi_conferma[11]);
    // A duplicate or a full list is reported. Any other outcome apart from fatto returns without a
    // message.
    if (esito != EsitoLista::fatto) return;

    const int n = s_.n_selezionati;
    // The new fan is row n - 1. For the first fan (n = 1) the existing blank row is reused, so the
    // row count is left alone.
    if (n > 1) MSFlexGrid1->setRowCount(n);
    imposta(MSFlexGrid1, n - 1, 0, designazione(cella_catalogo_));
    imposta(MSFlexGrid1, n - 1, 1, QStringLiteral("1"));
    imposta(MSFlexGrid1, n - 1, 2, QString());
    MSFlexGrid1->setCurrentCell(n - 1, 1);

    // The new fan becomes current. Its available accessories are listed and the chosen grid is
    // shown blank (flag 1). The accessory controls are enabled, and the quantity editor is opened
    // on the new row.
    selezionato_corrente_ = n;
    nessuna_scelta_ = false;
    Label3->setText(QLatin1Char(' ') + designazione(cella_catalogo_));
    mostra_accessori_disponibili();
    mostra_accessori_scelti(1);
    evidenzia(n);
    abilita_accessori(true);
    MSFlexGrid1->setFocus();
    txtEdit->apri(32);
}

void frmConferma::Togli_Click() {
    conferma_editor();
    const int n = s_.n_selezionati;
    if (n < 1) return;
    // The fan removed is the current row + 1; with no current row it is the first fan. On the
    // blank row of an empty grid r exceeds n, and nothing happens.
    const int r = std::max(1, MSFlexGrid1->currentRow() + 1);
    if (r > n) return;
    lampeggia(1);
    // Edits of the shown fan's accessories go into the list before the rows move.
    scrivi_accessori();
    // The list is changed first, then the grid. When only one row is left it is blanked rather
    // than removed, because the grid always keeps at least one row.
    togli_ventola(s_, r);
    if (MSFlexGrid1->rowCount() == 1)
        svuota(MSFlexGrid1);
    else
        MSFlexGrid1->removeRow(r - 1);

    if (s_.n_selezionati > 0) {
        // After a removal the first fan becomes current, whichever row was removed.
        selezionato_corrente_ = 1;
        Label3->setText(QLatin1Char(' ') + designazione(s_.lista_selezionati(1, 1)));
        mostra_accessori_disponibili();
        mostra_accessori_scelti(0);
        evidenzia(1);
    } else {
        // With the list empty the window goes back to its opening state. The catalogue accessories
        // return in catalogue mode, and the flags again allow a first choice by clicking a name.
        selezionato_corrente_ = 0;
        ListView3->clear();
        Label3->clear();
        if (!s_.modifica_da_ordine) carica_accessori_catalogo();
        mostra_accessori_scelti(1);
        nessuna_scelta_ = true;
        aggiunta_eseguita_ = false;
        evidenzia(0);
        // With no fan there is nothing to hang accessories on.
        abilita_accessori(false);
    }
    // Signals are blocked for this move, so currentCellChanged does not reach
    // MSFlexGrid1_EnterCell.
    const bool occupata = MSFlexGrid1->blockSignals(true);
    MSFlexGrid1->setCurrentCell(0, 0);
    MSFlexGrid1->blockSignals(occupata);
}

void frmConferma::Add_acces_Click() {
    const int c = selezionato_corrente_;
    if (c < 1 || c > s_.n_selezionati) return;
    conferma_editor();
    scrivi_accessori();
    // The fan's quantity, read from its row in the upper grid, is passed to each accessory added;
    // a quantity that cannot be read counts as 0.
    const double quantita_ventola =
        leggi_quantita(testo(MSFlexGrid1, c - 1, 1), s_.separatore_decimale).value_or(0);
    // n_accessori_nuovi is reset to 0 before each batch of additions.
    s_.n_accessori_nuovi = 0;
    int ultimo = 0;
    QList<int> scelti;
    for (int k = 0; k < ListView3->topLevelItemCount(); ++k)
        if (ListView3->topLevelItem(k)->isSelected()) scelti.append(k + 1);
    for (int k : scelti) {
        int m = 0;
        const EsitoLista esito = aggiungi_accessorio(s_, c, k, quantita_ventola, &m);
        // m is the 1-based row of the accessory just added; after the loop, ultimo holds the row
        // of the last one that went in.
        if (esito == EsitoLista::fatto) ultimo = m;
        else if (esito == EsitoLista::doppione) avviso(s_.testi.testi_messaggi[2]);
        else if (esito == EsitoLista::piena) {
            // A full list ends the batch after its warning; a duplicate only warns and the loop
            // goes on.
            avviso(s_.testi.testi_conferma[12]);
            break;
        }
    }
    // If nothing was added, the grid is left as it is and no editor opens.
    if (ultimo == 0) return;
    mostra_accessori_scelti(0);
    MSFlexGrid2->setCurrentCell(ultimo - 1, 1);
    MSFlexGrid2->setFocus();
    TxtEdit1->apri(32);
}

void frmConferma::Rem_acces_Click() {
    const int c = selezionato_corrente_;
    if (c < 1 || c > s_.n_selezionati) return;
    conferma_editor();
    const int n = numero_accessori(s_, c);
    if (n < 1) return;
    // As in Togli_Click, the row is the current row + 1, at least 1; the blank row of an empty
    // grid is past n and is ignored.
    const int r = std::max(1, MSFlexGrid2->currentRow() + 1);
    if (r > n) return;
    lampeggia(2);
    scrivi_accessori();
    togli_accessorio(s_, c, r);
    mostra_accessori_scelti(0);
    // The cursor stays at the same position, clamped to the rows left. With n = 3 and r = 3 it
    // moves to row index 1; with n = 1 it lands on the blank row 0.
    MSFlexGrid2->setCurrentCell(std::min(r, std::max(1, n - 1)) - 1, 0);
}

void frmConferma::Esci_Click() {
    conferma_editor();
    // Rows are written back only for fans present in both the list and the grid.
    const int n = std::min<int>(s_.n_selezionati, MSFlexGrid1->rowCount());
    for (int i = 1; i <= n; ++i) {
        const QString quantita = testo(MSFlexGrid1, i - 1, 1);
        // Quantities that cannot be read keep their list value; marks are always copied.
        if (leggi_quantita(quantita, s_.separatore_decimale)) s_.lista_selezionati(i, 0) = quantita;
        s_.lista_selezionati(i, 2) = testo(MSFlexGrid1, i - 1, 2);
    }
    scrivi_accessori();
    // accept() closes the window only after the fans' and the accessories' edits have been
    // written.
    accept();
}

void frmConferma::MSFlexGrid1_Click(int riga, int colonna) {
    const int n = s_.n_selezionati;
    // The first choice of a fan is made only by a click on a name, before any fan has been added
    // and while no fan is chosen. After that, changes of fan go through MSFlexGrid1_EnterCell.
    if (colonna == 0 && !aggiunta_eseguita_ && nessuna_scelta_ && n > 0 && riga >= 0 && riga < n) {
        nessuna_scelta_ = false;
        selezionato_corrente_ = riga + 1;
        evidenzia(selezionato_corrente_);
        mostra_accessori_disponibili();
        mostra_accessori_scelti(0);
        abilita_accessori(true);
    }
    if (colonna == 0 && selezionato_corrente_ > 0)
        Label3->setText(QLatin1Char(' ') + designazione(s_.lista_selezionati(selezionato_corrente_, 1)));
    // A click in the mark column toggles the mark of the current row.
    if (colonna == 2) cambia_speciale(MSFlexGrid1);
}

void frmConferma::MSFlexGrid1_EnterCell(int riga, int colonna) {
    const int n = s_.n_selezionati;
    // Only a move into column 0 of a filled row counts; the blank row and the other columns change
    // nothing.
    if (colonna != 0 || n < 1 || riga < 0 || riga >= n) return;
    // Staying on the shown fan does nothing, so its accessory grid is not rebuilt over edits that
    // are still unsaved.
    if (riga + 1 == selezionato_corrente_) return;
    // The old fan's accessory edits are saved before selezionato_corrente_ moves to the new fan.
    scrivi_accessori();
    selezionato_corrente_ = riga + 1;
    evidenzia(selezionato_corrente_);
    Label3->setText(QLatin1Char(' ') + designazione(s_.lista_selezionati(selezionato_corrente_, 1)));
    mostra_accessori_disponibili();
    mostra_accessori_scelti(0);
}

void frmConferma::MSFlexGrid2_Click(int, int colonna) {
    // Only clicks in the mark column matter in the accessory grid.
    if (colonna == 2) cambia_speciale(MSFlexGrid2);
}

void frmConferma::cambia_speciale(QTableWidget* g) {
    const int r = g->currentRow();
    // With no current row there is nothing to toggle.
    if (r < 0) return;
    // The blank row of an empty grid is no product.
    if (testo(g, r, 0).trimmed().isEmpty()) return;
    // The mark flips between "S" and empty. Any other text counts as no mark and becomes "S".
    imposta(g, r, 2, testo(g, r, 2) == QLatin1String("S") ? QString() : QStringLiteral("S"));
}

}  // namespace soffil
