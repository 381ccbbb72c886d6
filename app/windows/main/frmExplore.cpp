/*
 * The catalogue explorer window. On the left is a tree of root, ranges, series and fans; fans join
 * a series only when it first opens. On the right are a banner, the range and series descriptions,
 * three buttons and the series picture; below both is a two-row grid of the shown fan's standard
 * data. Tree events put the node key's indexes into the shared Stato and call mostra_nodo. That
 * shows a range, a series or a fan, and on a confirmed fan opens the list window through the
 * apri_lista hook. The flags nodo_libero_, da_evento_albero_ and amca_gestito_ decide when
 * mostra_nodo runs again or toggles expansion, and when the certification window opens.
 * Notifications reload the texts, the units or the whole tree.
 */
#include "frmExplore.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <map>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "Accessibile.h"
#include "Catalogo_albero.h"
#include "Logo.h"
#include "Notifiche.h"
#include "Subset.h"
#include "Tastiera.h"

namespace soffil {

namespace {

// 1440 twips to the inch at 96 pixels to the inch gives 15. px rounds to the nearest pixel:
// px(600) is 40, px(300) is 20 and px(1000) is 67.
constexpr double TWIP = 15.0;  // twips per pixel at 96 dpi
int px(double twip) { return static_cast<int>(std::lround(twip / TWIP)); }

// Each tree node holds its catalogue key as a string in one role and its image kind in the next.
constexpr int RUOLO_CHIAVE = Qt::UserRole;
constexpr int RUOLO_IMMAGINE = Qt::UserRole + 1;

// The four node images: a catalogue book, a closed and an open folder, a fan.
QIcon disegna_icona_nodo(int immagine) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter d(&p);
    d.setRenderHint(QPainter::Antialiasing);
    // Any kind not listed, as well as IMG_VENTOLA, is drawn as a fan.
    switch (immagine) {
    case IMG_RADICE:
        d.setPen(QColor(20, 40, 90));
        d.setBrush(QColor(40, 80, 160));
        d.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
        d.setPen(QPen(QColor(230, 236, 250), 1.2));
        d.drawLine(QPointF(5, 5), QPointF(11, 5));
        d.drawLine(QPointF(5, 8), QPointF(11, 8));
        break;
    case IMG_CHIUSO:
    case IMG_APERTO: {
        d.setPen(QColor(150, 110, 20));
        d.setBrush(QColor(240, 200, 90));
        d.drawRect(QRectF(1.5, 4.5, 13, 9));
        d.drawRect(QRectF(1.5, 2.5, 5, 2));
        if (immagine == IMG_APERTO) {
            QPainterPath aletta;
            aletta.moveTo(3.5, 7.5);
            aletta.lineTo(15.5, 7.5);
            aletta.lineTo(13.5, 13.5);
            aletta.lineTo(1.5, 13.5);
            aletta.closeSubpath();
            d.setBrush(QColor(252, 226, 140));
            d.drawPath(aletta);
        }
        break;
    }
    case IMG_VENTOLA:
    default:
        d.setPen(QColor(60, 60, 60));
        d.setBrush(QColor(225, 232, 240));
        d.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        d.setBrush(QColor(30, 110, 180));
        d.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            d.save();
            d.translate(8, 8);
            d.rotate(120.0 * i);
            d.drawEllipse(QRectF(-1.5, -6, 4, 6));
            d.restore();
        }
        d.setBrush(QColor(40, 40, 40));
        d.drawEllipse(QRectF(6.5, 6.5, 3, 3));
        break;
    }
    return QIcon(p);
}

// Each kind drawn once: the tree has thousands of nodes sharing four images.
QIcon icona_nodo(int immagine) {
    // Kept to the end of the process, never destroyed after the application.
    static auto* icone = new std::map<int, QIcon>;
    // Only the first request for a kind draws it; later ones return the stored icon.
    const auto it = icone->find(immagine);
    if (it != icone->end()) return it->second;
    return (*icone)[immagine] = disegna_icona_nodo(immagine);
}

// A framed, centred title that never widens the window: a text longer than
// the title's width is cut short with an ellipsis and shows whole in a tool tip.
class Titolo : public QLabel {
public:
    using QLabel::QLabel;
    // One line of text in its frame, however long the text.
    QSize minimumSizeHint() const override {
        // The minimum is one character and an ellipsis wide, plus the frame on both sides, so the
        // label can shrink to almost nothing. The height is one line plus the frame.
        return {2 * frameWidth() + fontMetrics().horizontalAdvance(QStringLiteral("W\u2026")),
                2 * frameWidth() + fontMetrics().height()};
    }
    // Asking for no more than the minimum keeps a long title from widening the window.
    QSize sizeHint() const override { return minimumSizeHint(); }
    // True when the whole text is wider than the space inside the frame.
    bool ridotto() const { return fontMetrics().horizontalAdvance(text()) > contentsRect().width(); }

protected:
    void paintEvent(QPaintEvent* evento) override {
        // QFrame draws only the frame, so the label's own text drawing is skipped; the elided text
        // is drawn in its place.
        QFrame::paintEvent(evento);
        QPainter p(this);
        const QRect r = contentsRect();
        style()->drawItemText(&p, r, static_cast<int>(alignment()), palette(), isEnabled(),
                              fontMetrics().elidedText(text(), Qt::ElideRight, r.width()), foregroundRole());
    }
    bool event(QEvent* evento) override {
        // The tool tip event is always consumed. The full text shows only when the title is cut;
        // otherwise any open tip is hidden.
        if (evento->type() == QEvent::ToolTip) {
            if (ridotto())
                QToolTip::showText(static_cast<QHelpEvent*>(evento)->globalPos(), text(), this);
            else
                QToolTip::hideText();
            return true;
        }
        return QLabel::event(evento);
    }
};

// The maker's banner, painted at the size it gets (so it keeps its
// proportions) when it is shown.
class Banner : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* evento) override {
        QFrame::paintEvent(evento);
        QPainter p(this);
        // The logo is drawn into the whole contents rectangle on every paint, so it follows the
        // size the label gets.
        disegna_logo(p, QRectF(contentsRect()));
    }
};

QLabel* titolo(QWidget* genitore, const char* nome) {
    // A Titolo: centred, bold and in a sunken panel.
    auto* l = new Titolo(genitore);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignCenter);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QTextEdit* riquadro(QWidget* genitore, const char* nome) {
    auto* t = new QTextEdit(genitore);
    t->setObjectName(QString::fromLatin1(nome));
    // Read-only plain text, so a description file's contents show as written.
    t->setReadOnly(true);
    t->setAcceptRichText(false);
    return t;
}

}  // namespace

// ---- tree control -----------------------------------------------------------------

bool AlberoCatalogo::etichetta_ridotta(QTreeWidgetItem* item) const {
    // The label counts as cut when the width the delegate asks for exceeds the visible part of the
    // item. That part is the item rectangle or the viewport from the item's left edge, whichever
    // is narrower. For example, 200 needed against 180 visible means cut.
    const QModelIndex indice = indexFromItem(item);
    if (!indice.isValid()) return false;
    QStyleOptionViewItem opzione;
    initViewItemOption(&opzione);
    const int serve = itemDelegateForIndex(indice)->sizeHint(opzione, indice).width();
    const QRect r = visualRect(indice);
    return serve > std::min(r.width(), viewport()->width() - r.left());
}

bool AlberoCatalogo::viewportEvent(QEvent* evento) {
    // The tip shows a node's full text only when its label is cut, and is placed over the node's
    // rectangle; the event is always consumed.
    if (evento->type() == QEvent::ToolTip) {
        const auto* aiuto = static_cast<QHelpEvent*>(evento);
        QTreeWidgetItem* sotto = itemAt(aiuto->pos());
        if (sotto && etichetta_ridotta(sotto))
            QToolTip::showText(aiuto->globalPos(), sotto->text(0), viewport(), visualItemRect(sotto));
        else
            QToolTip::hideText();
        return true;
    }
    return QTreeWidget::viewportEvent(evento);
}

void AlberoCatalogo::mousePressEvent(QMouseEvent* evento) {
    // MouseDown is emitted before the tree handles the press, so tvSoffil_MouseDown records the
    // button before any node event follows.
    emit MouseDown(evento->button());
    QTreeWidgetItem* sotto = itemAt(evento->position().toPoint());
    // A press on the expand sign opens or closes; it is no click on the node.
    if (sotto && evento->position().x() < visualItemRect(sotto).left()) sotto = nullptr;
    // The pressed node is kept so the release can tell a click from a drag onto another node.
    premuto_ = sotto;
    QTreeWidget::mousePressEvent(evento);
    // The right button selects too, so the node click that follows names it.
    if (sotto && evento->button() == Qt::RightButton) setCurrentItem(sotto);
}

void AlberoCatalogo::mouseReleaseEvent(QMouseEvent* evento) {
    // NodeClick fires only when the press and the release fall on the same node. premuto_ is
    // cleared each time, so every click needs a new press.
    QTreeWidget::mouseReleaseEvent(evento);
    QTreeWidgetItem* sotto = itemAt(evento->position().toPoint());
    QTreeWidgetItem* premuto = premuto_;
    premuto_ = nullptr;
    if (sotto && sotto == premuto) emit NodeClick(sotto);
}

void AlberoCatalogo::keyPressEvent(QKeyEvent* evento) {
    // KeyDown goes out before the tree moves, so tvSoffil_KeyDown still sees the node the key was
    // pressed on.
    emit KeyDown(evento->key());
    QTreeWidgetItem* prima = currentItem();
    QTreeWidget::keyPressEvent(evento);
    // Moving through the tree with the keys chooses the node reached.
    if (currentItem() && currentItem() != prima) emit NodoDaTastiera(currentItem());
}

void AlberoCatalogo::keyReleaseEvent(QKeyEvent* evento) {
    // KeyUp carries the modifiers so tvSoffil_KeyUp can tell Ctrl+N from Ctrl+Shift+N.
    emit KeyUp(evento->key(), evento->modifiers());
    QTreeWidget::keyReleaseEvent(evento);
}

// ---- window ---------------------------------------------------------------------------

frmExplore::frmExplore(Stato& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName(QStringLiteral("frmExplore"));
    // Closing the window does not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The tree on the left and the panes on the right share the window
    // through a splitter, so the user may widen the tree; the grid of
    // standard data lies below both.
    Divisore = new QSplitter(Qt::Horizontal, this);
    Divisore->setObjectName(QStringLiteral("Divisore"));
    // Neither side of the splitter can be dragged down to nothing.
    Divisore->setChildrenCollapsible(false);
    auto* sinistra = new QWidget(Divisore);
    auto* colonna_albero = new QVBoxLayout(sinistra);
    colonna_albero->setContentsMargins(0, 0, 0, 0);
    colonna_albero->setSpacing(2);
    lblInfoWnd[0] = titolo(sinistra, "lblInfoWnd_0");
    lblInfoWnd[0]->setFixedHeight(22);
    tvSoffil = new AlberoCatalogo(sinistra);
    tvSoffil->setObjectName(QStringLiteral("tvSoffil"));
    tvSoffil->setHeaderHidden(true);
    tvSoffil->setColumnCount(1);
    tvSoffil->setExpandsOnDoubleClick(false);
    tvSoffil->setIconSize(QSize(16, 16));
    // The tree takes the room the panes leave it: a longer label is cut short
    // with an ellipsis and shows whole in a tool tip; nothing scrolls sideways.
    tvSoffil->header()->setStretchLastSection(true);
    tvSoffil->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tvSoffil->setTextElideMode(Qt::ElideRight);
    tvSoffil->setMinimumWidth(120);
    colonna_albero->addWidget(lblInfoWnd[0]);
    colonna_albero->addWidget(tvSoffil, 1);

    auto* destra = new QWidget(Divisore);
    auto* riquadri = new QVBoxLayout(destra);
    riquadri->setContentsMargins(0, 0, 0, 0);
    riquadri->setSpacing(3);
    // The maker's banner above the panes; the printed pages carry the same.
    Image1 = new Banner(destra);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Image1->setFixedHeight(48);
    riquadri->addWidget(Image1);

    lblInfoWnd[1] = titolo(destra, "lblInfoWnd_1");
    lblInfoWnd[1]->setFixedHeight(22);
    riquadri->addWidget(lblInfoWnd[1]);
    Gamma_txt = riquadro(destra, "Gamma_txt");
    Gamma_txt->setMinimumHeight(60);
    riquadri->addWidget(Gamma_txt, 1);

    // The buttons in their frame and the series picture beside it, whole:
    // the picture keeps the bitmap's 4:3 shape inside its frame.
    const int altezza_centro = 118;
    auto* centro = new QHBoxLayout;
    centro->setSpacing(4);
    Frame1 = new QFrame(destra);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    Frame1->setFixedHeight(altezza_centro);
    auto* pulsanti = new QVBoxLayout(Frame1);
    pulsanti->setContentsMargins(8, 8, 8, 8);
    pulsanti->setSpacing(6);
    Command1 = new QPushButton(Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(Frame1);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(Frame1);
    Command3->setObjectName(QStringLiteral("Command3"));
    QFont grassetto = Command3->font();
    grassetto.setBold(true);
    Command3->setFont(grassetto);
    for (QPushButton* b : {Command1, Command2, Command3}) {
        b->setMinimumWidth(150);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        pulsanti->addWidget(b, 0, Qt::AlignHCenter);
    }
    Command4 = new QPushButton(QStringLiteral("Help"), Frame1);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setVisible(false);
    centro->addWidget(Frame1, 1);

    Picture1 = new QLabel(destra);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setScaledContents(true);
    Picture1->setStyleSheet(QStringLiteral("QLabel#Picture1 { background: white; }"));
    // 160 x 120 inside the frame's line on every side.
    const int bordo = Picture1->frameWidth();
    Picture1->setFixedSize(160 + 2 * bordo, 120 + 2 * bordo);
    centro->addWidget(Picture1, 0, Qt::AlignTop);
    riquadri->addLayout(centro);

    lblInfoWnd[2] = titolo(destra, "lblInfoWnd_2");
    lblInfoWnd[2]->setFixedHeight(22);
    riquadri->addWidget(lblInfoWnd[2]);
    Serie_txt = riquadro(destra, "Serie_txt");
    Serie_txt->setMinimumHeight(60);
    riquadri->addWidget(Serie_txt, 1);
    // The panes need the picture and the button frame side by side; the
    // tree gets the rest of the window's width.
    const int larghezza_riquadri = Picture1->width() + 4 + 170;
    destra->setMinimumWidth(larghezza_riquadri);

    Divisore->addWidget(sinistra);
    Divisore->addWidget(destra);
    Divisore->setStretchFactor(0, 0);
    Divisore->setStretchFactor(1, 1);

    ListAccessori = new QTreeWidget(this);
    ListAccessori->setObjectName(QStringLiteral("ListAccessori"));
    ListAccessori->setColumnCount(3);
    ListAccessori->setRootIsDecorated(false);
    ListAccessori->setVisible(false);

    // Row 0 holds the headings and row 1 the shown fan's values. Columns 0 and 1 hold the
    // designation and the product code; columns 2 to 13 hold the standard values.
    Grid1 = new QTableWidget(2, 14, this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    // Each row is px(300) - 1 = 19 pixels, and the grid is px(600) + 2 = 42 pixels high, with no
    // scroll bars.
    Grid1->setFixedHeight(px(600) + 2);
    Grid1->horizontalHeader()->setVisible(false);
    Grid1->verticalHeader()->setVisible(false);
    Grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionMode(QAbstractItemView::NoSelection);
    Grid1->setFocusPolicy(Qt::NoFocus);
    Grid1->setTextElideMode(Qt::ElideNone);
    // The unit headings must fit columns of 600 twips.
    QFont piccolo(QStringLiteral("Liberation Sans"));
    piccolo.setPixelSize(10);
    Grid1->setFont(piccolo);
    Grid1->setWordWrap(false);
    Grid1->verticalHeader()->setMinimumSectionSize(10);
    Grid1->setRowHeight(0, px(300) - 1);
    Grid1->setRowHeight(1, px(300) - 1);
    const QPalette tavolozza = Grid1->palette();
    for (int c = 0; c < 14; ++c) {
        for (int r = 0; r < 2; ++r) {
            auto* cella = new QTableWidgetItem;
            if (r == 0) {
                cella->setBackground(tavolozza.button());
                cella->setForeground(tavolozza.buttonText());
            }
            // The two text columns are aligned left and the numeric columns right.
            cella->setTextAlignment(c <= 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            Grid1->setItem(r, c, cella);
        }
    }
    Grid1->setMouseTracking(true);
    Grid1->viewport()->setMouseTracking(true);
    // Mouse moves over the grid's viewport reach eventFilter even with no button pressed; that
    // drives the heading tips.
    Grid1->viewport()->installEventFilter(this);

    auto* finestra = new QVBoxLayout(this);
    finestra->setContentsMargins(4, 4, 4, 4);
    finestra->setSpacing(4);
    finestra->addWidget(Divisore, 1);
    finestra->addWidget(Grid1);
    // 637 pixels wide (px(9560)) and px(6894) + 10 = 470 pixels high; the window does not resize.
    setFixedSize(px(9560), px(6294 + 600) + 10);
    // The panes at their least width, the tree everything else.
    Divisore->setSizes({width(), 0});

    // A hand-made tip: a frame with the tool-tip colour holding Label1, placed above the grid by
    // Grid1_MouseMove.
    Tip1 = new QFrame(this);
    Tip1->setObjectName(QStringLiteral("Tip1"));
    Tip1->setAutoFillBackground(true);
    QPalette tip = Tip1->palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    Tip1->setPalette(tip);
    Label1 = new QLabel(Tip1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->setAutoFillBackground(true);
    QPalette etichetta = Label1->palette();
    etichetta.setColor(QPalette::Window, etichetta.color(QPalette::ToolTipBase));
    etichetta.setColor(QPalette::WindowText, etichetta.color(QPalette::WindowText));
    Label1->setPalette(etichetta);
    Tip1->setVisible(false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    connect(tvSoffil, &AlberoCatalogo::NodeClick, this, &frmExplore::tvSoffil_NodeClick);
    connect(tvSoffil, &AlberoCatalogo::NodoDaTastiera, this, &frmExplore::tvSoffil_NodoDaTastiera);
    connect(tvSoffil, &QTreeWidget::itemExpanded, this, &frmExplore::tvSoffil_Expand);
    connect(tvSoffil, &QTreeWidget::itemCollapsed, this, &frmExplore::tvSoffil_Collapse);
    connect(tvSoffil, &AlberoCatalogo::MouseDown, this, &frmExplore::tvSoffil_MouseDown);
    connect(tvSoffil, &AlberoCatalogo::KeyDown, this, &frmExplore::tvSoffil_KeyDown);
    connect(tvSoffil, &AlberoCatalogo::KeyUp, this, &frmExplore::tvSoffil_KeyUp);
    connect(Command1, &QPushButton::clicked, this, &frmExplore::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmExplore::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmExplore::Command3_Click);
    // TO SELECT depends on the current node, so the buttons are checked again at every change of
    // node.
    connect(tvSoffil, &QTreeWidget::currentItemChanged, this, [this] { aggiorna_comandi(); });
    connect(Timer1, &QTimer::timeout, this, &frmExplore::Timer1_Timer);
    // Brought up again, the window gives the focus back to the control the
    // user left, else to the tree.
    fuoco_su_un_controllo(this, tvSoffil);

    Notifiche& notifiche = Notifiche::istanza();
    // A change of language relabels the window and the tree and reloads the description panes that
    // show text.
    connect(&notifiche, &Notifiche::testi_cambiati, this, [this] {
        inizializza_testi();
        ricarica_descrizioni();
    });
    connect(&notifiche, &Notifiche::unita_cambiate, this, [this] {
        ini_units();
        change_units();
    });
    // A new product subset rebuilds the tree from scratch.
    connect(&notifiche, &Notifiche::subset_cambiato, this, &frmExplore::ricarica);

    // Load.
    show_amca = true;
    Timer1->setInterval(1000);
    inizializza_testi();
    // The ten-character product code needs more than 800 twips in today's
    // fonts: it takes 200 from the designation; the value columns keep 600.
    Grid1->horizontalHeader()->setDefaultSectionSize(px(600));
    // Column 0 starts at px(1200) = 80 pixels and column 1 at 67. adatta_griglia then gives column
    // 0 whatever width the other thirteen leave.
    Grid1->setColumnWidth(0, px(1200));
    Grid1->setColumnWidth(1, px(1000));
    adatta_griglia();
    ini_units();
    // A button is enabled only while the window it opens is there to open.
    for (Aggancio* a : {&apri_certificazione, &apri_lista, &apri_disegno, &apri_grafico})
        a->al_cambio([this] { aggiorna_comandi(); });
    aggiorna_comandi();
    // The tree starts ready: mostra_nodo may run and no tree event is in progress.
    nodo_libero_ = true;
    da_evento_albero_ = false;
    amca_gestito_ = false;
    // Every second Timer1 hides the grid tip, so a tip lasts at most one second after the pointer
    // last moved.
    Timer1->start();
}

bool frmExplore::e_ventola(QTreeWidgetItem* nodo) {
    // A node is a fan when its key can be read and its fan index is not 0; a null node is not a
    // fan.
    if (!nodo) return false;
    std::int16_t g, v, k;
    return leggi_chiave_nodo(nodo->data(0, RUOLO_CHIAVE).toString(), g, v, k) && k != 0;
}

void frmExplore::imposta_immagine(QTreeWidgetItem* nodo, int immagine) {
    // The kind is stored with the node beside its icon from the shared cache.
    nodo->setData(0, RUOLO_IMMAGINE, immagine);
    nodo->setIcon(0, icona_nodo(immagine));
}

void frmExplore::riempi_albero() {
    // The root, the ranges and the series; the fans of a series join it when
    // it is first opened (aggiungi_ventole), until then it shows that it has some.
    const NodoCatalogo radice = albero_catalogo(s_, false);
    // The blocker lasts to the end of the function, so neither building the tree nor opening the
    // root runs tvSoffil_Expand or the current-node handler.
    const QSignalBlocker blocco(tvSoffil);
    QTreeWidgetItem* r = crea_nodi(radice);
    for (int i = 0; i < r->childCount(); ++i)
        for (int j = 0; j < r->child(i)->childCount(); ++j) {
            QTreeWidgetItem* serie = r->child(i)->child(j);
            std::int16_t g, v, k;
            // A series that has fans in the catalogue shows the expand sign even though it has no
            // children yet.
            leggi_chiave_nodo(serie->data(0, RUOLO_CHIAVE).toString(), g, v, k);
            if (numero_ventole(s_, g, v) > 0) serie->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
    tvSoffil->addTopLevelItem(r);
    // Each range is made visible: the root opens.
    if (r->childCount() > 0) r->setExpanded(true);
}

void frmExplore::adatta_griglia() {
    // Example: if the grid's inner width is 627 pixels and columns 1 to 13 take 67 + 12 × 40 =
    // 547, column 0 gets 80. It never drops below px(1200), even when that makes the grid wider
    // than the window.
    int altre = 0;
    for (int c = 1; c < 14; ++c) altre += Grid1->columnWidth(c);
    const QMargins margini = layout()->contentsMargins();
    const int griglia = width() - margini.left() - margini.right() - 2 * Grid1->frameWidth();
    Grid1->setColumnWidth(0, std::max(px(1200), griglia - altre));
}

void frmExplore::resizeEvent(QResizeEvent* evento) {
    // Column 0 follows any change of the window's width.
    QWidget::resizeEvent(evento);
    adatta_griglia();
}

QTreeWidgetItem* frmExplore::crea_nodi(const NodoCatalogo& n) {
    // Made outside the tree and handed to it at once: a node that belongs to
    // no tree yet tells no one of each text or image set.
    auto* item = new QTreeWidgetItem;
    item->setText(0, n.testo);
    item->setData(0, RUOLO_CHIAVE, n.chiave);
    imposta_immagine(item, n.immagine);
    // Children are built depth-first and handed to their parent in one call.
    if (!n.figli.empty()) {
        QList<QTreeWidgetItem*> figli;
        figli.reserve(static_cast<qsizetype>(n.figli.size()));
        for (const NodoCatalogo& figlio : n.figli) figli.append(crea_nodi(figlio));
        item->addChildren(figli);
    }
    return item;
}

void frmExplore::aggiungi_ventole(QTreeWidgetItem* serie) {
    // Fans are added at most once per series: only while it has no children and still shows the
    // expand sign set by riempi_albero.
    if (!serie || serie->childCount() > 0 || serie->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator) return;
    std::int16_t g, v, k;
    // Only a series key (series index set, fan index 0) loads fans.
    if (!leggi_chiave_nodo(serie->data(0, RUOLO_CHIAVE).toString(), g, v, k) || v == 0 || k != 0) return;
    QList<QTreeWidgetItem*> ventole;
    for (const NodoCatalogo& n : ventole_serie(s_, g, v)) ventole.append(crea_nodi(n));
    serie->addChildren(ventole);
    // From now on a series without fans shows no expand sign.
    serie->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QTreeWidgetItem* frmExplore::nodo(const QString& chiave) {
    // A linear search through every node already in the tree, matching on the stored key.
    const auto cerca = [this](const QString& c) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(tvSoffil); *it; ++it)
            if ((*it)->data(0, RUOLO_CHIAVE).toString() == c) return *it;
        return nullptr;
    };
    if (QTreeWidgetItem* trovato = cerca(chiave)) return trovato;
    // A fan of a series not opened yet: its series gets its fans now.
    std::int16_t g, v, k;
    // Only a fan key can be missing because its series is still unopened; any other key that is
    // not found gives null.
    if (!leggi_chiave_nodo(chiave, g, v, k) || k == 0) return nullptr;
    QTreeWidgetItem* serie = cerca(chiave_nodo(g, v, 0));
    // A series that is absent, or already filled, cannot hold a fan that was not found, so the
    // result is null.
    if (!serie || serie->childCount() > 0) return nullptr;
    aggiungi_ventole(serie);
    return cerca(chiave);
}

void frmExplore::ricarica() {
    // A new product subset: the window starts again, as freshly loaded.
    tvSoffil->clear();
    // The tree is cleared before the panes and buttons are reset. aggiorna_comandi then sees no
    // current node and disables TO SELECT.
    clear_all();
    ventola_mostrata_ = false;
    aggiorna_comandi();
    gamma_mostrata_.clear();
    serie_mostrata_.clear();
    show_amca = true;
    clic_albero_ = tasto_destro_ = conferma_tastiera_ = false;
    nodo_libero_ = true;
    da_evento_albero_ = amca_gestito_ = false;
    riga_ventola_ = false;
    lblInfoWnd[1]->setText(s_.testi.testi_catalogo[2]);
    lblInfoWnd[2]->setText(s_.testi.testi_catalogo[7]);
    Picture1->clear();
    riempi_albero();
}

// ---- node display ---------------------------------------------------------------------------

void frmExplore::mostra_logo() {
    // esito_logo_ records the logo's path, or empty when there is none. With no logo the picture
    // keeps what it showed.
    const auto logo = file_logo(s_);
    esito_logo_ = logo ? *logo : QString();
    if (logo) Picture1->setPixmap(QPixmap::fromImage(leggi_immagine(*logo)));
}

void frmExplore::svuota_riga() {
    // riga_ventola_ turns false, so change_units leaves the empty row empty.
    for (int c = 0; c < 14; ++c) Grid1->item(1, c)->setText(QString());
    riga_ventola_ = false;
}

void frmExplore::mostra_nodo(QTreeWidgetItem* nodo) {
    // mostra_nodo marks itself busy. Expand and collapse handlers set off by its own setExpanded
    // calls then skip showing the node again, and so does NodoDaTastiera.
    nodo_libero_ = false;
    percorso_logo_ = s_.cartella_archivi + QStringLiteral("/logo.bmp");
    const QString chiave = nodo->data(0, RUOLO_CHIAVE).toString();
    std::int16_t g = 0, v = 0, k = 0;
    // The root has no indexes: the shared indexes keep their old values, and the range pane is
    // cleared to show the logo.
    const bool radice = chiave == CHIAVE_RADICE;
    if (!radice) {
        leggi_chiave_nodo(chiave, g, v, k);
        // Every other node sets all three shared indexes, so a range sets the series and fan
        // indexes to 0.
        s_.indice_gamma = g;
        s_.indice_serie = v;
        s_.indice_ventola = k;
    } else {
        Gamma_txt->clear();
        mostra_logo();
    }
    svuota_riga();
    ListAccessori->clear();

    // Only a mouse click on a node with children toggles it; calls from tree events and from the
    // keyboard only show the node.
    if (!e_ventola(nodo)) {
        if (!da_evento_albero_ && ha_figli(nodo)) {
            if (nodo->isExpanded()) {
                nodo->setExpanded(false);
            } else {
                if (!radice && g != 0 && v != 0) {
                    // Before a series opens, its certification code is read from the cell at n +
                    // 2, where n is the value at index -1 and a negative value counts as 0. A
                    // non-zero code opens the certification window when show_amca is set and the
                    // hook exists.
                    const int n = std::max(0, s_.catalogo(g, v, -1).toInt());
                    s_.codice_amca_modello = static_cast<std::int16_t>(codice_certificazione(s_.catalogo(g, v, n + 2)));
                    if (s_.codice_amca_modello != 0) {
                        if (show_amca && apri_certificazione) apri_certificazione();
                        // Marks the code as handled, so the tvSoffil_Expand that this expansion
                        // triggers skips its own check and the window does not open twice.
                        amca_gestito_ = true;
                    }
                }
                nodo->setExpanded(true);
            }
        }
        // A range shows its description and the logo, a series shows both descriptions and its
        // picture, and the root only resets the titles.
        if (!radice && v == 0) {
            mostra_info_gamma();
            mostra_logo();
        } else if (!radice) {
            mostra_info_gamma();
            mostra_info_serie();
        } else {
            lblInfoWnd[1]->setText(s_.testi.testi_catalogo[2]);
            lblInfoWnd[2]->setText(s_.testi.testi_catalogo[7]);
        }
        ventola_mostrata_ = false;
        aggiorna_comandi();
    } else {
        // A fan shows its data row and fills the hidden accessory list before conferma_selezione
        // decides whether the list window opens.
        ventola_mostrata_ = true;
        aggiorna_comandi();
        mostra_dati_standard();
        carica_accessori();
        conferma_selezione();
    }
    nodo_libero_ = true;
}

void frmExplore::riempi_descrizione(QTextEdit* riquadro, const QString& nome) {
    const auto file = file_descrizione(s_, nome);
    // A range or series without a description file shows an empty pane.
    riquadro->setPlainText(file ? leggi_descrizione(*file) : QString());
}

void frmExplore::mostra_info_gamma() {
    Picture1->clear();
    // The shown range's name is remembered, so mostra_dati_standard reloads the pane only when a
    // fan lies in another range.
    gamma_mostrata_ = nome_gamma(s_, s_.indice_gamma);
    lblInfoWnd[1]->setText(s_.testi.testi_catalogo[2] + QStringLiteral(" - ") + gamma_mostrata_);
    riempi_descrizione(Gamma_txt, gamma_mostrata_);
}

void frmExplore::mostra_info_serie() {
    serie_mostrata_ = chiave_serie(s_, s_.indice_gamma, s_.indice_serie);
    lblInfoWnd[2]->setText(s_.testi.testi_catalogo[7] + QStringLiteral(" - ") + serie_mostrata_);
    riempi_descrizione(Serie_txt, serie_mostrata_);
    const auto immagine = file_immagine_serie(s_, serie_mostrata_);
    // A series without a picture file shows an empty picture.
    if (immagine)
        Picture1->setPixmap(QPixmap::fromImage(leggi_immagine(*immagine)));
    else
        Picture1->clear();
}

void frmExplore::mostra_dati_standard() {
    // The current fan's catalogue cell gives the designation and product code shown in columns 0
    // and 1.
    const QString cella = s_.catalogo(s_.indice_gamma, s_.indice_serie, s_.indice_ventola).toString();
    const QString d = designazione(cella);
    // The fan's range and series are those of its indexes; the panes follow
    // when they show another one.
    if (gamma_mostrata_ != nome_gamma(s_, s_.indice_gamma)) mostra_info_gamma();
    if (serie_mostrata_ != chiave_serie(s_, s_.indice_gamma, s_.indice_serie)) mostra_info_serie();
    Grid1->item(1, 0)->setText(d);
    Grid1->item(1, 1)->setText(codice_prodotto(cella));
    // A fan the library cannot give shows empty values, not zeros.
    riga_ventola_ = leggi_dati_standard(s_, d);
    if (!riga_ventola_) return;
    // Column c takes dati_standard[c], formatted for the current units by valore_standard.
    for (int c = 2; c <= 13; ++c)
        Grid1->item(1, c)->setText(valore_standard(s_, c, s_.dati_standard[static_cast<std::size_t>(c)]));
}

void frmExplore::carica_accessori() {
    const QString cella = s_.catalogo(s_.indice_gamma, s_.indice_serie, s_.indice_ventola).toString();
    // The hidden list takes the text, code and number of each accessory in columns 0 to 2, in that
    // order.
    for (const Accessorio& a : leggi_accessori(s_, designazione(cella))) {
        auto* item = new QTreeWidgetItem(ListAccessori);
        item->setText(0, a.testo);
        item->setText(1, a.codice);
        item->setText(2, a.numero);
    }
}

void frmExplore::ricarica_descrizioni() {
    // Only panes that show some text are reloaded, so an empty pane stays empty.
    if (!Gamma_txt->toPlainText().trimmed().isEmpty())
        riempi_descrizione(Gamma_txt, nome_gamma(s_, s_.indice_gamma));
    if (!Serie_txt->toPlainText().trimmed().isEmpty())
        riempi_descrizione(Serie_txt, chiave_serie(s_, s_.indice_gamma, s_.indice_serie));
}

// ---- tree events ------------------------------------------------------------------------------

void frmExplore::tvSoffil_NodeClick(QTreeWidgetItem* nodo) {
    // The shared indexes are set from the key before the node is shown. When the certification
    // window was already handled they are left alone; mostra_nodo sets them for every node but the
    // root in any case.
    if (!nodo) return;
    const QString chiave = nodo->data(0, RUOLO_CHIAVE).toString();
    if (chiave != CHIAVE_RADICE && !amca_gestito_)
        leggi_chiave_nodo(chiave, s_.indice_gamma, s_.indice_serie, s_.indice_ventola);
    mostra_nodo(nodo);
}

void frmExplore::tvSoffil_NodoDaTastiera(QTreeWidgetItem* nodo) {
    // A node reached by keys while mostra_nodo is running is ignored. Otherwise it is shown
    // without toggling its expansion.
    if (!nodo || !nodo_libero_) return;
    const QString chiave = nodo->data(0, RUOLO_CHIAVE).toString();
    if (chiave != CHIAVE_RADICE) leggi_chiave_nodo(chiave, s_.indice_gamma, s_.indice_serie, s_.indice_ventola);
    da_evento_albero_ = true;
    mostra_nodo(nodo);
    da_evento_albero_ = false;
}

void frmExplore::tvSoffil_Expand(QTreeWidgetItem* nodo) {
    // The series gets its fans before the expansion paints, so the first opening shows them.
    aggiungi_ventole(nodo);
    const QString chiave = nodo->data(0, RUOLO_CHIAVE).toString();
    if (chiave != CHIAVE_RADICE) imposta_immagine(nodo, IMG_APERTO);
    // The certification check runs here only for a series opened directly, for example with the
    // expand sign. When mostra_nodo has already handled it, amca_gestito_ skips the check and is
    // then cleared.
    if (chiave != CHIAVE_RADICE && !amca_gestito_) {
        leggi_chiave_nodo(chiave, s_.indice_gamma, s_.indice_serie, s_.indice_ventola);
        const int g = s_.indice_gamma, v = s_.indice_serie;
        if (g != 0 && v != 0 && s_.indice_ventola == 0) {
            const int n = std::max(0, s_.catalogo(g, v, -1).toInt());
            const int c = codice_certificazione(s_.catalogo(g, v, n + 2));
            if (c != 0) {
                s_.codice_amca_modello = static_cast<std::int16_t>(c);
                if (show_amca && apri_certificazione) apri_certificazione();
            }
        }
    }
    amca_gestito_ = false;
    // The opened node becomes current and is shown, unless mostra_nodo is running;
    // da_evento_albero_ stops mostra_nodo from toggling it back.
    tvSoffil->setCurrentItem(nodo);
    da_evento_albero_ = true;
    if (nodo_libero_) mostra_nodo(nodo);
    da_evento_albero_ = false;
}

void frmExplore::tvSoffil_Collapse(QTreeWidgetItem* nodo) {
    // Collapsing empties the panes and the data row before the node is shown again.
    if (nodo->data(0, RUOLO_CHIAVE).toString() != CHIAVE_RADICE) imposta_immagine(nodo, IMG_CHIUSO);
    clear_all();
    tvSoffil->setCurrentItem(nodo);
    da_evento_albero_ = true;
    if (nodo_libero_) mostra_nodo(nodo);
    da_evento_albero_ = false;
}

void frmExplore::tvSoffil_MouseDown(Qt::MouseButton pulsante) {
    // The press is recorded for conferma_selezione: a right-button click on a fan opens the list
    // window, and a left-button click only shows the fan.
    clic_albero_ = true;
    tasto_destro_ = pulsante == Qt::RightButton;
}

void frmExplore::tvSoffil_KeyDown(int tasto) {
    QTreeWidgetItem* scelto = tvSoffil->currentItem();
    if (!scelto) return;
    // Enter on a fan confirms it at once; any other key clears a pending keyboard confirmation.
    if ((tasto == Qt::Key_Return || tasto == Qt::Key_Enter) && e_ventola(scelto)) {
        conferma_tastiera_ = true;
        conferma_selezione();
    } else {
        conferma_tastiera_ = false;
    }
}

void frmExplore::tvSoffil_KeyUp(int tasto, Qt::KeyboardModifiers modificatori) {
    if (tasto != Qt::Key_N) return;
    // Only Ctrl, Shift and Alt are compared. Ctrl+N stops the certification window from opening
    // and Ctrl+Shift+N lets it open again; other combinations change nothing.
    const Qt::KeyboardModifiers m = modificatori & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (m == Qt::ControlModifier) show_amca = false;
    else if (m == (Qt::ControlModifier | Qt::ShiftModifier)) show_amca = true;
}

void frmExplore::conferma_selezione() {
    // Only a right-button click on the tree or a keyboard confirmation opens the list window, in
    // catalogue mode. Timer1 is stopped around the call and started again afterwards.
    if ((clic_albero_ && tasto_destro_) || conferma_tastiera_) {
        Timer1->stop();
        s_.modifica_da_ordine = false;
        if (apri_lista) apri_lista();
        tvSoffil->setFocus();
        Timer1->start();
    }
    // The flags are cleared whatever happened, so each opening needs a new right-button click or
    // Enter.
    clic_albero_ = tasto_destro_ = conferma_tastiera_ = false;
}

// ---- buttons ------------------------------------------------------------------------------------

void frmExplore::aggiorna_comandi() {
    // Drawing and curves need a shown fan and their hook; TO SELECT needs the list hook and a fan
    // as the current node.
    Command1->setEnabled(ventola_mostrata_ && static_cast<bool>(apri_disegno));
    Command2->setEnabled(ventola_mostrata_ && static_cast<bool>(apri_grafico));
    // TO SELECT works on a fan only: on a range or series it stays disabled.
    Command3->setEnabled(static_cast<bool>(apri_lista) && e_ventola(tvSoffil->currentItem()));
}

void frmExplore::Command1_Click() {
    // No range chosen, or a catalogue cell without a comma, means no fan, and nothing opens.
    if (s_.indice_gamma == 0 ||
        !s_.catalogo(s_.indice_gamma, s_.indice_serie, s_.indice_ventola).toString().contains(QLatin1Char(',')))
        return;
    // Set before the hook runs, so the drawing window opens knowing it came from the explorer.
    s_.disegno_da_esplora = true;
    if (apri_disegno) apri_disegno();
}

void frmExplore::Command2_Click() {
    if (s_.indice_gamma == 0 ||
        !s_.catalogo(s_.indice_gamma, s_.indice_serie, s_.indice_ventola).toString().contains(QLatin1Char(',')))
        return;
    if (apri_grafico) apri_grafico();
}

void frmExplore::Command3_Click() {
    // TO SELECT works like Enter on a fan: it opens the list window through conferma_selezione.
    if (!e_ventola(tvSoffil->currentItem())) return;
    conferma_tastiera_ = true;
    conferma_selezione();
}

// ---- texts, clearing, units -------------------------------------------------------------------

void frmExplore::clear_all() {
    // Clearing shows the logo in place of the series picture and empties the descriptions, the
    // titles, the data row and the hidden accessory list.
    percorso_logo_ = s_.cartella_archivi + QStringLiteral("/logo.bmp");
    Gamma_txt->clear();
    mostra_logo();
    Serie_txt->clear();
    // The panes show no range or series now: the next fan fills both again.
    gamma_mostrata_.clear();
    serie_mostrata_.clear();
    lblInfoWnd[1]->setText(s_.testi.testi_catalogo[2]);  // the titles name no range or series either
    lblInfoWnd[2]->setText(s_.testi.testi_catalogo[7]);
    svuota_riga();
    ListAccessori->clear();
}

void frmExplore::inizializza_testi() {
    const auto& t = s_.testi.testi_catalogo;
    setWindowTitle(t[-1]);
    QTreeWidgetItem* radice = tvSoffil->topLevelItemCount() > 0 ? tvSoffil->topLevelItem(0) : nullptr;
    // The root is relabelled only after start-up and only if the tree already exists.
    if (!s_.avvio_in_corso && radice) radice->setText(0, s_.testi.titolo_catalogo);
    lblInfoWnd[0]->setText(t[1]);
    lblInfoWnd[1]->setText(t[2]);
    lblInfoWnd[2]->setText(t[7]);
    Grid1->item(0, 0)->setText(t[3]);
    Grid1->item(0, 1)->setText(t[4]);
    ListAccessori->setHeaderLabels({t[5], t[4], t[6]});
    Command1->setText(t[8]);
    Command2->setText(t[9]);
    Command3->setText(t[10]);
    // The tree and the panes by the titles above them.
    nomina(tvSoffil, t[1]);
    nomina(Gamma_txt, t[2]);
    nomina(Serie_txt, t[7]);
    if (!radice) return;
    // Every series and fan takes its label in the new language; keys name them.
    for (QTreeWidgetItemIterator it(tvSoffil); *it; ++it) {
        // The root and the ranges (series index 0) keep their labels; only series and fans already
        // in the tree are relabelled.
        std::int16_t g, v, k;
        if (!leggi_chiave_nodo((*it)->data(0, RUOLO_CHIAVE).toString(), g, v, k) || v == 0) continue;
        (*it)->setText(0, k == 0 ? testo_serie(s_, g, v) : testo_ventola(s_, g, v, k));
    }
}

void frmExplore::ini_units() {
    // Headings of columns 2 to 13 for the unit system in use.
    for (int c = 2; c <= 13; ++c) Grid1->item(0, c)->setText(etichetta_unita(c, s_.unita_imperiali));
}

void frmExplore::change_units() {
    // Only a fan's own row is converted: an empty row stays empty.
    if (!riga_ventola_) return;
    // Values are converted again from the stored standard data.
    for (int c = 2; c <= 13; ++c)
        Grid1->item(1, c)->setText(valore_standard(s_, c, s_.dati_standard[static_cast<std::size_t>(c)]));
}

// ---- tooltip of the grid ---------------------------------------------------------------------

bool frmExplore::eventFilter(QObject* oggetto, QEvent* evento) {
    // The viewport position is mapped into grid coordinates and passed on in twips. The event goes
    // on to its usual handling.
    if (Grid1 && oggetto == Grid1->viewport() && evento->type() == QEvent::MouseMove) {
        const QPoint p = Grid1->viewport()->mapTo(Grid1, static_cast<QMouseEvent*>(evento)->position().toPoint());
        Grid1_MouseMove(p.x() * TWIP, p.y() * TWIP);
    }
    return QWidget::eventFilter(oggetto, evento);
}

void frmExplore::Grid1_MouseMove(double x, double y) {
    // The column under the pointer is the grid's own: the designation column
    // stretches with the window, so no fixed position names a value column.
    // A value column gives its tip from 140 twips after its left edge to 100
    // twips before its right one (its middle, at its design width of 600).
    const int xp = static_cast<int>(std::floor(x / TWIP));
    const int bordo = Grid1->frameWidth();
    const int colonna = Grid1->columnAt(xp - bordo);
    int scelta = -1;
    int inizio = 0;
    if (colonna >= 2 && colonna <= 13) {
        inizio = bordo + Grid1->columnViewportPosition(colonna);
        const double dentro = (x - inizio * TWIP) * 600.0 / (Grid1->columnWidth(colonna) * TWIP);
        if (dentro >= 140 && dentro <= 500) scelta = colonna - 2;
    }
    // The tip's left edge is 40 twips after the column's start, measured from the window.
    double a = 0;  // window units
    if (scelta >= 0) {
        Label1->setText(QLatin1Char(' ') + s_.testi.testi_dati_standard[scelta] + QLatin1Char(' '));
        Label1->adjustSize();
        a = (Grid1->x() + inizio) * TWIP + 40;
        const double larghezza = width() * TWIP;
        const double etichetta = Label1->width() * TWIP;
        // For the last two value columns, a tip that would come within 80 twips of the window's
        // right edge is moved left to end exactly 80 twips from it.
        if (scelta >= 10 && larghezza - a - etichetta - 80 < 0) a = std::round(larghezza - etichetta - 80);
    }
    if (scelta >= 0 && a > 0) {
        // Just above the grid.
        Tip1->setGeometry(px(a), Grid1->y() - Label1->height(), Label1->width(), Label1->height());
        // raise() keeps the tip above the widgets it covers.
        Tip1->setVisible(true);
        Tip1->raise();
    } else {
        Tip1->setVisible(false);
    }
    // The tip shows only while the pointer is between 10 and 400 twips (about 1 to 27 pixels)
    // below the grid's top.
    if (!(y > 10 && y < 400)) Tip1->setVisible(false);
}

// Hides the grid tip on every tick.
void frmExplore::Timer1_Timer() { Tip1->setVisible(false); }

}  // namespace soffil
