#include "frmOrdine.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "Accessibile.h"
#include "Avvio.h"
#include "EditorGriglia.h"
#include "Finestre.h"
#include "GruppoScelte.h"
#include "ListaSelezionati.h"
#include "Notifiche.h"
#include "CasellaLimitata.h"
#include "Servizi.h"
#include "Stampa.h"
#include "Tastiera.h"
#include "Testo1252.h"
#include "frmConferma.h"
#include "frmUserData.h"

namespace soffil {
namespace {

constexpr int kSedi = 12;
constexpr int kLunghezzaNota = 100;

QTableWidget* griglia(QWidget* padre, const char* nome, std::initializer_list<int> larghezze) {
    auto* g = new QTableWidget(1, static_cast<int>(larghezze.size()), padre);
    g->setObjectName(QString::fromLatin1(nome));
    g->verticalHeader()->setVisible(false);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().lineSpacing() + 8);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    int c = 0;
    for (int l : larghezze) g->setColumnWidth(c++, l);
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Long titles ("Actual Quantity") wrap onto a second line.
    g->horizontalHeader()->setDefaultAlignment(Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWordWrap));
    g->setMinimumSize(480, 100);
    return g;
}

// The window's two columns (receiver, sender and prescription on the left,
// the requested products on the right) side by side, and the row of buttons
// under them. Where the window's content scrolls (an area too narrow for the
// window, 800x600) and its view does not hold both columns side by side,
// they stand one under the other, full width: the content scrolls up and
// down, never sideways, and cuts no caption nor product at its right. Its
// least width is then the wider column's, its height follows its width;
// elsewhere it is that of both columns side by side, as the user sizes it.
class ColonneOPila : public QLayout {
public:
    ColonneOPila(QWidget* padre, QLayout* sinistra, QWidget* destra, QLayout* sotto) : QLayout(padre) {
        for (QLayout* l : {sinistra, sotto}) addChildLayout(l);
        addChildWidget(destra);
        voci_ = {sinistra, new QWidgetItem(destra), sotto};
    }
    ~ColonneOPila() override {
        while (QLayoutItem* v = takeAt(0)) delete v;
    }
    void addItem(QLayoutItem* voce) override { voci_.append(voce); }
    int count() const override { return static_cast<int>(voci_.size()); }
    QLayoutItem* itemAt(int i) const override { return voci_.value(i); }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < voci_.size() ? voci_.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int larghezza) const override { return altezza(larghezza, true); }
    QSize minimumSize() const override {
        const QMargins m = contentsMargins();
        int l = 0;
        for (QLayoutItem* v : voci_) l = std::max(l, v->minimumSize().width());
        return QSize(in_scorrimento() ? l + m.left() + m.right() : affiancate_da(), altezza(affiancate_da(), false));
    }
    QSize sizeHint() const override {
        const QMargins m = contentsMargins();
        if (voci_.size() < 3) return {};
        const QSize s = voci_[0]->sizeHint(), d = voci_[1]->sizeHint();
        return QSize(std::max(s.width() + spacing() + d.width(), voci_[2]->sizeHint().width()) + m.left() + m.right(),
                     altezza(affiancate_da(), true));
    }
    void setGeometry(const QRect& r) override {
        QLayout::setGeometry(r);
        if (voci_.size() < 3) return;
        const QRect dentro = r.marginsRemoved(contentsMargins());
        QLayoutItem *sinistra = voci_[0], *destra = voci_[1], *sotto = voci_[2];
        const int h_sotto = sotto->sizeHint().height();
        const int h_sopra = std::max(0, dentro.height() - spacing() - h_sotto);
        if (affiancate(r.width())) {
            const int l = std::clamp(sinistra->sizeHint().width(), sinistra->minimumSize().width(),
                                     dentro.width() - spacing() - destra->minimumSize().width());
            sinistra->setGeometry(QRect(dentro.left(), dentro.top(), l, h_sopra));
            destra->setGeometry(
                QRect(dentro.left() + l + spacing(), dentro.top(), dentro.width() - l - spacing(), h_sopra));
        } else {
            const int h_sinistra = sinistra->minimumSize().height();
            sinistra->setGeometry(QRect(dentro.left(), dentro.top(), dentro.width(), h_sinistra));
            destra->setGeometry(QRect(dentro.left(), dentro.top() + h_sinistra + spacing(), dentro.width(),
                                      std::max(0, h_sopra - h_sinistra - spacing())));
        }
        sotto->setGeometry(QRect(dentro.left(), dentro.top() + h_sopra + spacing(), dentro.width(), h_sotto));
    }

private:
    // Whether the window's content lies in a scroll area (the viewport's).
    bool in_scorrimento() const {
        const QWidget* contenuto = parentWidget();
        const QWidget* vista = contenuto ? contenuto->parentWidget() : nullptr;
        return vista && qobject_cast<const QAbstractScrollArea*>(vista->parentWidget());
    }
    // The least width, margins in, that holds both columns side by side.
    int affiancate_da() const {
        const QMargins m = contentsMargins();
        return voci_[0]->minimumSize().width() + spacing() + voci_[1]->minimumSize().width() + m.left() + m.right();
    }
    bool affiancate(int larghezza) const { return voci_.size() >= 3 && larghezza >= affiancate_da(); }
    // The height at that width: each column's least (or wished) height,
    // side by side or one under the other, and the buttons'.
    int altezza(int larghezza, bool voluta) const {
        if (voci_.size() < 3) return 0;
        const auto h = [voluta](const QLayoutItem* v) {
            return voluta ? v->sizeHint().height() : v->minimumSize().height();
        };
        const QMargins m = contentsMargins();
        const int colonne = affiancate(larghezza) ? std::max(h(voci_[0]), h(voci_[1]))
                                                  : h(voci_[0]) + spacing() + h(voci_[1]);
        return m.top() + colonne + spacing() + voci_[2]->sizeHint().height() + m.bottom();
    }

    QList<QLayoutItem*> voci_;
};

// Fills grid row r; the description stands left, everything else centred.
void riga(QTableWidget* g, int r, const QStringList& testi) {
    for (int c = 0; c < g->columnCount(); ++c) {
        auto* i = new QTableWidgetItem(c < testi.size() ? testi[c] : QString());
        i->setTextAlignment(c == 1 ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) : Qt::Alignment(Qt::AlignCenter));
        if (c == 1) i->setToolTip(i->text());  // a long description is cut in its column
        g->setItem(r, c, i);
    }
}

QString cella(const QTableWidget* g, int r, int c) {
    const QTableWidgetItem* i = g->item(r, c);
    return i ? i->text() : QString();
}

// The product rows of a grid (its blank last row left out), with an edit
// still open in it.
QList<QStringList> righe_prodotti(const QTableWidget* g, const EditorGriglia* e) {
    QList<QStringList> righe;
    for (int r = 0; r + 1 < g->rowCount(); ++r) {
        QStringList riga;
        for (int c = 0; c < g->columnCount(); ++c) riga << cella(g, r, c);
        righe << riga;
    }
    if (e->aperto()) {
        const QModelIndex i = e->cella();
        if (i.row() < righe.size()) righe[i.row()][i.column()] = e->editor()->text();
    }
    return righe;
}

QStringList intestazioni(const QTableWidget* g) {
    QStringList t;
    for (int c = 0; c < g->columnCount(); ++c) t << g->horizontalHeaderItem(c)->text();
    return t;
}

// Today in the locale's short format, or in ISO form where that takes more
// than the date box's 10 characters ("14 Dec 2026").
QString data_breve(const QDate& oggi) {
    const QString breve = QLocale().toString(oggi, QLocale::ShortFormat);
    return breve.size() <= 10 ? breve : oggi.toString(Qt::ISODate);
}

QString una_riga(QString testo) { return senzaBlanchiFinali(testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))); }

}  // namespace

frmOrdine::frmOrdine(Stato& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName(QStringLiteral("frmOrdine"));

    // ---- receiver and sender ----
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label1 = new QLabel(Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    TextBox2 = new QPlainTextEdit(Frame1);
    TextBox2->setObjectName(QStringLiteral("TextBox2"));
    TextBox2->setReadOnly(true);
    Label2 = new QLabel(Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    TextBox3 = new QPlainTextEdit(Frame1);
    TextBox3->setObjectName(QStringLiteral("TextBox3"));
    TextBox3->setReadOnly(true);
    for (QPlainTextEdit* t : {TextBox2, TextBox3}) {
        t->setFixedHeight(t->fontMetrics().lineSpacing() * 5 + 10);
        t->setTabChangesFocus(true);
        t->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    Label8 = new QLabel(Frame1);
    Label8->setObjectName(QStringLiteral("Label8"));
    Data = new QLineEdit(Frame1);
    Data->setObjectName(QStringLiteral("Data"));
    CasellaLimitata::applica(Data, RegoleCasella{10});
    Data->setMaximumWidth(110);
    Command4 = new QPushButton(Frame1);
    Command4->setObjectName(QStringLiteral("Command4"));
    Label7 = new QLabel(Frame1);
    Label7->setObjectName(QStringLiteral("Label7"));
    Compilatore = new QLineEdit(Frame1);
    Compilatore->setObjectName(QStringLiteral("Compilatore"));
    CasellaLimitata::applica(Compilatore, RegoleCasella{30});

    auto* g1 = new QGridLayout(Frame1);
    g1->addWidget(Label1, 0, 0);
    g1->addWidget(Combo1, 0, 1, 1, 2);
    g1->addWidget(TextBox2, 1, 0, 1, 3);
    g1->addWidget(Label2, 2, 0, 1, 3);
    g1->addWidget(TextBox3, 3, 0, 1, 3);
    g1->addWidget(Label8, 4, 0);
    g1->addWidget(Data, 4, 1);
    g1->addWidget(Command4, 4, 2);
    g1->addWidget(Label7, 5, 0);
    g1->addWidget(Compilatore, 5, 1, 1, 2);
    g1->setColumnStretch(2, 1);

    // ---- prescription and annexes ----
    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    // The check boxes stand, and Tab takes them, in the order 1, 0, 2, 3.
    auto* caselle = new QVBoxLayout;
    for (int i : {1, 0, 2, 3}) {
        Check1[static_cast<std::size_t>(i)] = new QCheckBox(Frame3);
        Check1[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        caselle->addWidget(Check1[static_cast<std::size_t>(i)]);
    }
    caselle->addStretch();
    auto* linea = new QFrame(Frame3);
    linea->setObjectName(QStringLiteral("Line1"));
    linea->setFrameShape(QFrame::VLine);
    linea->setFrameShadow(QFrame::Sunken);
    Label5 = new QLabel(Frame3);
    Label5->setObjectName(QStringLiteral("Label5"));
    auto* allegati = new QVBoxLayout;
    allegati->addWidget(Label5);
    for (int i = 0; i < 2; ++i) {
        Option1[static_cast<std::size_t>(i)] = new QRadioButton(Frame3);
        Option1[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        allegati->addWidget(Option1[static_cast<std::size_t>(i)]);
    }
    new GruppoScelte({Option1[0], Option1[1]}, this);  // one group of choices to the keyboard
    allegati->addStretch();
    auto* g3 = new QHBoxLayout(Frame3);
    g3->addLayout(caselle, 1);
    g3->addWidget(linea);
    g3->addLayout(allegati);

    // ---- requested products ----
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Label3 = new QLabel(Frame2);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    MSFlexGrid1 = griglia(Frame2, "MSFlexGrid1", {90, 190, 80, 90});
    Label4 = new QLabel(Frame2);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAlignment(Qt::AlignCenter);
    MSFlexGrid2 = griglia(Frame2, "MSFlexGrid2", {90, 170, 80, 80, 90});
    MSFlexGrid2->horizontalHeader()->setFixedHeight(MSFlexGrid2->fontMetrics().lineSpacing() * 2 + 10);
    Label6 = new QLabel(Frame2);
    Label6->setObjectName(QStringLiteral("Label6"));
    Text1 = new QPlainTextEdit(Frame2);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFixedHeight(Text1->fontMetrics().lineSpacing() * 2 + 14);
    Text1->setTabChangesFocus(true);
    Text1->setReadOnly(true);
    CasellaLimitata::applica(Text1, RegoleCasella{kLunghezzaNota});
    txtEdit = new EditorGriglia(MSFlexGrid1, EditorGriglia::Modo::testo, {3}, s_);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit1 = new EditorGriglia(MSFlexGrid2, EditorGriglia::Modo::testo, {3, 4}, s_);
    txtEdit1->setObjectName(QStringLiteral("txtEdit1"));
    // What is typed in the blank last row would belong to no product.
    txtEdit->riga_modificabile = [this](int riga) { return riga + 1 < MSFlexGrid1->rowCount(); };
    txtEdit1->riga_modificabile = [this](int riga) { return riga + 1 < MSFlexGrid2->rowCount(); };
    auto* g2 = new QVBoxLayout(Frame2);
    g2->addWidget(Label3);
    g2->addWidget(MSFlexGrid1, 1);
    g2->addWidget(Label4);
    g2->addWidget(MSFlexGrid2, 1);
    g2->addWidget(Label6);
    g2->addWidget(Text1);

    // ---- buttons ----
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(this);
    Command3->setObjectName(QStringLiteral("Command3"));
    auto* pulsanti = new QHBoxLayout;
    for (QPushButton* p : {Command1, Command2, Command3}) {
        p->setAutoDefault(false);
        pulsanti->addWidget(p);
    }
    pulsanti->addStretch();

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(Frame1);
    sinistra->addWidget(Frame3, 1);
    new ColonneOPila(this, sinistra, Frame2, pulsanti);

    connect(Combo1, &QComboBox::activated, this, &frmOrdine::Combo1_Click);
    connect(Command1, &QPushButton::clicked, this, &frmOrdine::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmOrdine::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmOrdine::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmOrdine::Command4_Click);
    connect(MSFlexGrid2, &QTableWidget::currentCellChanged, this, [this](int riga, int, int, int) {
        if (ricostruzione_) return;
        save_note();
        update_note(riga);
    });
    connect(&Notifiche::istanza(), &Notifiche::testi_cambiati, this, [this] {
        // A note being typed stays, stored and shown again under the new captions.
        const int aperta = riga_nota_;
        txtEdit->conferma();
        txtEdit1->conferma();
        save_note();
        load_testi();
        carica_mittente();
        if (aperta >= 0) update_note(aperta);
    });

    // ---- load ----
    for (int k = 0; k < kSedi; ++k) Combo1->addItem(s_.testi.nomi_sedi[k]);
    Option1[1]->setChecked(true);
    load_testi();
    CasellaLimitata::carica(Data, data_breve(servizi().adesso().date()), Caricamento::tagliato);
    // A copy of the user name of the settings file's 80 characters for the
    // page, cut as the box keeps it.
    CasellaLimitata::carica(Compilatore, senzaBlanchiFinali(s_.dati_utente[1]), Caricamento::tagliato);
    carica_mittente();
    riga(MSFlexGrid1, 0, {});
    riga(MSFlexGrid2, 0, {});
    MSFlexGrid1->setCurrentCell(-1, -1);
    MSFlexGrid2->setCurrentCell(-1, -1);
    // The saved office is chosen as the user would choose it: its address
    // shows and the settings are written.
    Combo1_Click(s_.sede_scelta);
    resize(sizeHint());
    // Brought up never used, the window starts on its first control.
    fuoco_su_un_controllo(this, Combo1);
}

void frmOrdine::load_testi() {
    const TabellaTesti& t = s_.testi.testi_ordine;
    setWindowTitle(t[-1]);
    Frame1->setTitle(t[0]);
    Label1->setText(t[1]);
    Label2->setText(t[2]);
    Frame2->setTitle(t[3]);
    Label3->setText(t[4]);
    Label4->setText(t[5]);
    Frame3->setTitle(t[6]);
    for (int i = 0; i < 4; ++i) Check1[static_cast<std::size_t>(i)]->setText(t[7 + i]);
    Label5->setText(t[11]);
    Option1[0]->setText(t[12]);
    Option1[1]->setText(t[13]);
    Command1->setText(t[14]);
    Command2->setText(t[15]);
    Command3->setText(t[16]);
    Command4->setText(t[15] + QLatin1Char(' ') + t[2]);
    Label7->setText(s_.testi.testi_utente[1]);
    Label8->setText(t[-2]);
    MSFlexGrid1->setHorizontalHeaderLabels({t[20], t[21], t[19], t[24]});
    MSFlexGrid2->setHorizontalHeaderLabels({t[20], t[21], t[22], t[23], t[24]});
    didascalia_nota();
    if (riga_nota_ < 0) Text1->setReadOnly(true);
    // A screen reader names each box and grid by the caption above or beside
    // it, not by its frame's title, which several share.
    nomina(TextBox2, t[1]);
    nomina(TextBox3, t[2]);
    nomina(Data, t[-2]);
    nomina(Compilatore, s_.testi.testi_utente[1]);
    nomina(MSFlexGrid1, t[4]);
    nomina(MSFlexGrid2, t[5]);
    nomina(Text1, t[17]);
}

void frmOrdine::didascalia_nota() {
    // A note shown, open or locked, goes with its product's name.
    const QString titolo = s_.testi.testi_ordine[17];
    const bool prodotto = !chiave_nota(riga_mostrata_).isEmpty();
    Label6->setText(prodotto ? titolo + QLatin1Char(' ') + cella(MSFlexGrid2, riga_mostrata_, 1) : titolo);
}

void frmOrdine::carica_mittente() {
    const auto d = [this](int i) { return una_riga(s_.dati_utente[static_cast<std::size_t>(i)]); };
    const TabellaTesti& u = s_.testi.testi_utente;
    const QString righe[5] = {
        d(0),
        d(5) + QStringLiteral(" - ") + d(6) + QLatin1Char(' ') + d(3) + QStringLiteral(" (") + d(4) + QStringLiteral(") "),
        d(2),
        u[7] + QLatin1Char(' ') + d(7) + QStringLiteral(" - ") + u[8] + QLatin1Char(' ') + d(8),
        u[9] + QStringLiteral(": ") + d(9),
    };
    QString blocco;
    for (const QString& r : righe) blocco += r + QLatin1Char('\n');
    TextBox3->setPlainText(blocco);
}

void frmOrdine::Combo1_Click(int indice) {
    // A number from an old or foreign settings file that names no office.
    if (indice < 0 || indice >= kSedi) indice = kSedeCentrale;
    s_.sede_scelta = static_cast<std::int16_t>(indice);
    const bool bloccato = Combo1->blockSignals(true);
    Combo1->setCurrentIndex(indice);
    Combo1->blockSignals(bloccato);
    TextBox2->setPlainText(una_riga(s_.testi.nomi_sedi[indice] + QStringLiteral("\r\n") + s_.testi.indirizzi_sedi[indice]));
    salva_default_segnalando(s_);
}

QString frmOrdine::chiave_nota(int riga) const {
    return riga >= 0 && riga < chiavi_speciali_.size() ? chiavi_speciali_[riga] : QString();
}

void frmOrdine::update_note(int i) {
    const QString chiave = chiave_nota(i);
    if (chiave.isEmpty()) {
        // The blank last row is no product: nothing to note.
        riga_nota_ = -1;
        riga_mostrata_ = -1;
        didascalia_nota();
        Text1->clear();
        Text1->setReadOnly(true);
        return;
    }
    riga_nota_ = i;
    riga_mostrata_ = i;
    didascalia_nota();
    CasellaLimitata::carica(Text1, s_.note_speciali.value(chiave), Caricamento::tagliato);
    Text1->setReadOnly(false);
}

void frmOrdine::save_note() {
    // Only an open box holds a note: a locked one never overwrites a stored note.
    const QString chiave = chiave_nota(riga_nota_);
    if (!chiave.isEmpty()) {
        const QString nota = Text1->toPlainText();
        if (nota.isEmpty())
            s_.note_speciali.remove(chiave);
        else
            s_.note_speciali.insert(chiave, nota);
    }
    riga_nota_ = -1;
    // The note stays in view, locked (Print), and its caption with it.
    didascalia_nota();
    Text1->setReadOnly(true);
}

void frmOrdine::chiudi_modifiche() {
    txtEdit->conferma();
    txtEdit1->conferma();
    save_note();
    Text1->clear();
    riga_mostrata_ = -1;
    didascalia_nota();
}

void frmOrdine::carica_lista(bool tieni_digitate) {
    ricostruzione_ = true;
    const ProdottiOrdine prodotti = prodotti_ordine(s_);
    // What the user typed in each grid (dates, and for special products
    // annual quantities), by product, the columns after the quantity.
    const auto digitate_in = [tieni_digitate](const QTableWidget* g, const QStringList& chiavi) {
        QHash<QString, QStringList> digitate;
        for (int r = 0; tieni_digitate && r < chiavi.size() && r + 1 < g->rowCount(); ++r) {
            QStringList celle;
            for (int c = 3; c < g->columnCount(); ++c) celle << cella(g, r, c);
            digitate.insert(chiavi[r], celle);
        }
        return digitate;
    };
    const QHash<QString, QStringList> standard = digitate_in(MSFlexGrid1, chiavi_standard_);
    const QHash<QString, QStringList> speciali = digitate_in(MSFlexGrid2, chiavi_speciali_);
    // A product that stays in its grid keeps its cells; one that moves to the
    // other grid takes its date there (the date is the last column of both);
    // an annual quantity, as a note, belongs to a special product only.
    const auto celle_di = [&](const QTableWidget* g, const QString& chiave) {
        const bool speciale = g == MSFlexGrid2;
        const QHash<QString, QStringList>& stessa = speciale ? speciali : standard;
        if (const auto i = stessa.constFind(chiave); i != stessa.constEnd()) return *i;
        const QHash<QString, QStringList>& altra = speciale ? standard : speciali;
        const auto i = altra.constFind(chiave);
        if (i == altra.constEnd() || i->isEmpty()) return QStringList{};
        QStringList celle(g->columnCount() - 3);
        celle.last() = i->last();
        return celle;
    };
    const auto riempi = [&](QTableWidget* g, QStringList& chiavi, const QList<RigaProdotto>& righe) {
        g->setCurrentCell(-1, -1);
        g->setRowCount(static_cast<int>(righe.size()) + 1);
        chiavi.clear();
        for (int r = 0; r < righe.size(); ++r) {
            const RigaProdotto& p = righe[r];
            riga(g, r, QStringList{p.codice, p.descrizione, p.quantita} + celle_di(g, p.chiave));
            chiavi << p.chiave;
        }
        riga(g, static_cast<int>(righe.size()), {});
    };
    riempi(MSFlexGrid1, chiavi_standard_, prodotti.standard);
    riempi(MSFlexGrid2, chiavi_speciali_, prodotti.speciali);
    // Notes of products no longer requested as special go with them.
    const QSet<QString> listati(chiavi_speciali_.begin(), chiavi_speciali_.end());
    for (auto it = s_.note_speciali.begin(); it != s_.note_speciali.end();)
        it = listati.contains(it.key()) ? std::next(it) : s_.note_speciali.erase(it);
    ricostruzione_ = false;
}

void frmOrdine::Command1_Click() {
    chiudi_modifiche();
    carica_lista();
}

void frmOrdine::Command2_Click() {
    chiudi_modifiche();
    s_.modifica_da_ordine = true;
    {
        frmConferma lista(s_, {}, this);
        mostra_form(&lista, 1);
    }
    carica_lista(true);
    s_.modifica_da_ordine = false;
}

void frmOrdine::Command3_Click() {
    txtEdit->conferma();
    txtEdit1->conferma();
    save_note();
    // The page prints what the window shows now, whatever happens to it meanwhile.
    apri_stampa(6, [d = dati_ordine()](Superficie& s, const CampiStampa&) { stampa_ordine(s, d); }, this, s_);
}

void frmOrdine::Command4_Click() {
    frmUserData dialogo(s_, this);
    mostra_form(&dialogo, 1);
    carica_mittente();
}

DatiOrdine frmOrdine::dati_ordine() const {
    DatiOrdine d;
    d.titolo = windowTitle();
    d.etichetta_destinatario = Label1->text();
    d.destinatario = TextBox2->toPlainText();
    d.etichetta_mittente = Label2->text();
    d.mittente = TextBox3->toPlainText();
    d.etichetta_compilatore = Label7->text();
    d.compilatore = Compilatore->text();
    d.etichetta_data = Label8->text();
    d.data = Data->text();
    d.titolo_prodotti = Frame2->title();
    d.standard = {Label3->text(), intestazioni(MSFlexGrid1), righe_prodotti(MSFlexGrid1, txtEdit)};
    d.speciali = {Label4->text(), intestazioni(MSFlexGrid2), righe_prodotti(MSFlexGrid2, txtEdit1)};
    for (int r = 0; r < d.speciali.righe.size(); ++r)
        d.note << (r == riga_nota_ ? Text1->toPlainText() : s_.note_speciali.value(chiave_nota(r)));
    d.titolo_prescrizioni = Frame3->title();
    for (std::size_t i = 0; i < 4; ++i) d.prescrizioni[i] = {Check1[i]->text(), Check1[i]->isChecked()};
    d.titolo_allegati = Label5->text();
    for (std::size_t i = 0; i < 2; ++i) d.allegati[i] = {Option1[i]->text(), Option1[i]->isChecked()};
    testi_pagina_ordine(d, s_.testi);
    return d;
}

void frmOrdine::closeEvent(QCloseEvent* evento) {
    evento->ignore();
    if (auto* finestra = qobject_cast<QMdiSubWindow*>(parentWidget()))
        finestra->hide();
    else
        hide();
}

}  // namespace soffil
