#include "frmSelezione.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QStyle>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <optional>

#include "Accessibile.h"
#include "Avvio.h"
#include "Calcolo2.h"
#include "FiltriTasti.h"
#include "FinestreCollegate.h"
#include "GrigliaFerma.h"
#include "GruppoScelte.h"
#include "Notifiche.h"
#include "Numeri.h"
#include "RecordDat.h"
#include "RegolaNumerica.h"
#include "Servizi.h"
#include "Subset.h"
#include "Tastiera.h"
#include "Unita.h"

namespace soffil {
namespace {

constexpr int N_COLONNE = 9;
constexpr int TASTO_DECIMALE_TASTIERINO = 110;
constexpr int TASTO_INVIO = 13;

// Decimals of each input's display format; -1 for "0" (no separator).
constexpr int kDecimali[8] = {2, 2, 1, 0, 5, 2, -1, -1};
constexpr int kCaratteri[8] = {10, 10, 10, 10, 10, 10, 2, 2};

QIcon icona_spunta(bool spunta) {
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    // An empty box marks a series that can be ticked.
    g.setPen(QPen(QColor(160, 160, 160), 1));
    g.drawRect(1, 1, 11, 11);
    if (spunta) {
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(QColor(0, 128, 0), 2.2));
        g.drawLine(QPointF(2.5, 7.5), QPointF(5.5, 11));
        g.drawLine(QPointF(5.5, 11), QPointF(12, 3));
    }
    g.end();
    return QIcon(p);
}

// Texts that read as numbers compare as numbers, others as text.
bool precede(const QString& a, const QString& b, QChar separatore) {
    QString x = a.trimmed(), y = b.trimmed();
    x.replace(separatore, QLatin1Char('.'));
    y.replace(separatore, QLatin1Char('.'));
    bool na = false, nb = false;
    const double da = x.toDouble(&na), db = y.toDouble(&nb);
    if (na && nb) return da < db;
    if (na != nb) return na;  // numbers before texts
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// Text in lines of words no wider than larghezza (a word wider than that on a
// line of its own, whole).
QString a_capo(const QFontMetrics& m, const QString& testo, int larghezza) {
    QStringList righe;
    for (const QString& parola : testo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!righe.isEmpty() && m.horizontalAdvance(righe.last() + QLatin1Char(' ') + parola) <= larghezza)
            righe.last() += QLatin1Char(' ') + parola;
        else
            righe << parola;
    }
    return righe.join(QLatin1Char('\n'));
}

// The blank last row of the grid holds no fan: neither the mouse nor the
// keys make it the highlighted row, so Details always has a fan to open.
void riga_vuota(QTableWidget* griglia, int riga) {
    for (int c = 0; c < N_COLONNE; ++c) {
        auto* cella = new QTableWidgetItem;
        cella->setFlags(Qt::NoItemFlags);
        griglia->setItem(riga, c, cella);
    }
}

}  // namespace

frmSelezione::frmSelezione(Stato& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName(QStringLiteral("frmSelezione"));
    costruisci();
    carica();
    Notifiche& notifiche = Notifiche::istanza();
    connect(&notifiche, &Notifiche::testi_cambiati, this, &frmSelezione::inizializzazione_testi);
    connect(&notifiche, &Notifiche::unita_cambiate, this, [this](bool caselle) {
        // With "All units" the units dialog sets the unit boxes and takes each
        // as the unit of its input, so stored values follow their units;
        // without it no unit changes and no box handler runs.
        // The units dialog has written the settings: one action, one save.
        for (int i = 0; i < 5 && caselle; ++i) {
            const QSignalBlocker blocco(Combo1[i]);
            Combo1[i]->setCurrentIndex(s_.unita_scelte[static_cast<std::size_t>(i)]);
            cambia_unita(i);
        }
        ini_units();
        change_units();
    });
    connect(&notifiche, &Notifiche::subset_cambiato, this, &frmSelezione::ricarica);
}

void frmSelezione::costruisci() {
    auto nome = [](QObject* o, const QString& n) { o->setObjectName(n); };
    auto etichetta = [this, &nome](const QString& n) {
        auto* l = new QLabel(this);
        nome(l, n);
        return l;
    };
    auto opzione = [this, &nome](const QString& n, int i, void (frmSelezione::*gestore)(int)) {
        auto* b = new QRadioButton(this);
        nome(b, n + QStringLiteral("_%1").arg(i));
        connect(b, &QRadioButton::clicked, this, [this, gestore, i] { (this->*gestore)(i); });
        return b;
    };

    Label1 = etichetta(QStringLiteral("Label1"));
    Label1->setFrameShape(QFrame::Panel);
    Label1->setFrameShadow(QFrame::Sunken);
    Label1->setAlignment(Qt::AlignCenter);

    for (int i = 0; i < 8; ++i) {
        auto* e = new QLineEdit(this);
        nome(e, QStringLiteral("MaskEdBox1_%1").arg(i));
        e->setAlignment(Qt::AlignRight);
        // No length of its own: a value set into the box (a paste, a unit
        // change, the stored value on entry) shows whole, so the box never
        // shows a cut number while the run uses the whole one. Typing is held
        // to the input's own length by the key filter, other edits by the
        // numeric rule put on the box below.
        e->setMaxLength(32767);
        e->setFixedWidth(i >= 6 ? 44 : 84);
        e->installEventFilter(this);
        MaskEdBox1[static_cast<std::size_t>(i)] = e;
    }
    const QStringList unita[5] = {
        {QStringLiteral("m\u00B3/h"), QStringLiteral("m\u00B3/s"), QStringLiteral("l/s"), QStringLiteral("cfm")},
        {QStringLiteral("Pa"), QStringLiteral("N/m\u00B2"), QStringLiteral("mm wg"), QStringLiteral("in wg")},
        {QStringLiteral("\u00B0C"), QStringLiteral("\u00B0F")},
        {QStringLiteral("m"), QStringLiteral("ft")},
        {QStringLiteral("kg/m\u00B3"), QStringLiteral("lbm/ft\u00B3")}};
    for (int i = 0; i < 5; ++i) {
        auto* c = new QComboBox(this);
        nome(c, QStringLiteral("Combo1_%1").arg(i));
        c->addItems(unita[i]);
        c->setMinimumWidth(74);
        connect(c, &QComboBox::activated, this, [this, i] { Combo1_Click(i); });
        Combo1[static_cast<std::size_t>(i)] = c;
    }
    for (int i = 0; i < 3; ++i) Label2[static_cast<std::size_t>(i)] = etichetta(QStringLiteral("Label2_%1").arg(i));
    for (int i = 0; i < 3; ++i) Label_Ro[static_cast<std::size_t>(i)] = etichetta(QStringLiteral("Label_Ro_%1").arg(i));
    // Long captions of some languages take two lines rather than widen the window.
    for (QLabel* l : {Label2[0], Label2[1], Label2[2], Label_Ro[0], Label_Ro[1], Label_Ro[2]}) {
        l->setWordWrap(true);
        l->setMaximumWidth(175);
    }
    Pressione = etichetta(QStringLiteral("Pressione"));
    FattCP = etichetta(QStringLiteral("FattCP"));
    for (int i = 0; i < 8; ++i) {
        QLineEdit* e = MaskEdBox1[static_cast<std::size_t>(i)];
        FormaNumero forma;
        forma.separatore_decimale = s_.separatore_decimale;
        forma.segno = i == 2 || i == 3;
        forma.lunghezza = kCaratteri[i];
        const RegolaNumerica* regola = RegolaNumerica::applica(e, forma, s_.testi, [this, i] { return nome_ingresso(i); });
        connect(regola, &RegolaNumerica::presa, this, [this, e, i] {
            modificata_[static_cast<std::size_t>(i)] = true;
            // Dropped on a box without the focus: no key release nor leaving
            // the box will store it.
            if (!e->hasFocus()) MaskEdBox1_KeyUp(i);
        });
    }
    FConversione = etichetta(QStringLiteral("FConversione"));
    Frame3 = etichetta(QStringLiteral("Frame3"));
    for (QLabel* l : {FConversione, Frame3}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    Label3 = etichetta(QStringLiteral("Label3"));
    Label4 = etichetta(QStringLiteral("Label4"));
    Label5 = etichetta(QStringLiteral("Label5"));
    for (QLabel* l : {Label3, Label4, Label5}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(40);
    }
    Label4->setText(QStringLiteral(" %"));
    Label5->setText(QStringLiteral(" %"));
    for (int i = 0; i < 2; ++i) {
        Press_opt[static_cast<std::size_t>(i)] = opzione(QStringLiteral("Press_opt"), i, &frmSelezione::Press_opt_Click);
        RO_opt[static_cast<std::size_t>(i)] = opzione(QStringLiteral("RO_opt"), i, &frmSelezione::RO_opt_Click);
        FCP_opt[static_cast<std::size_t>(i)] = opzione(QStringLiteral("FCP_opt"), i, &frmSelezione::FCP_opt_Click);
        Outlet[static_cast<std::size_t>(i)] = opzione(QStringLiteral("Outlet"), i, &frmSelezione::Outlet_Click);
    }
    Command_Start = new QPushButton(this);
    nome(Command_Start, QStringLiteral("Command_Start"));
    C_soffilatore = new QPushButton(this);
    nome(C_soffilatore, QStringLiteral("C_soffilatore"));
    for (QPushButton* b : {Command_Start, C_soffilatore}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setMinimumWidth(110);
    }
    connect(Command_Start, &QPushButton::clicked, this, &frmSelezione::Command_Start_Click);
    connect(C_soffilatore, &QPushButton::clicked, this, &frmSelezione::C_soffilatore_Click);

    Grid1 = new GrigliaFerma(3, N_COLONNE, this);
    nome(Grid1, QStringLiteral("Grid1"));
    Grid1->verticalHeader()->hide();
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setWordWrap(false);
    Grid1->setMinimumHeight(190);
    Grid1->verticalHeader()->setDefaultSectionSize(20);
    // Titles and units stay above the fans however far the grid scrolls;
    // each column's title sorts the fans by it.
    righe_di_titolo(Grid1, 2);
    QHeaderView* testata = Grid1->horizontalHeader();
    testata->setSectionsClickable(true);
    testata->setHighlightSections(false);
    testata->setSectionResizeMode(QHeaderView::Interactive);
    testata->setSectionResizeMode(0, QHeaderView::Stretch);
    testata->setDefaultAlignment(Qt::AlignCenter);
    for (int c = 1; c < N_COLONNE - 1; ++c) Grid1->setColumnWidth(c, 84);
    Grid1->setColumnWidth(8, 26);
    connect(testata, &QHeaderView::sectionClicked, this, &frmSelezione::Ordina_Click);
    // The highlighted row: white on blue, also while the grid has no focus.
    QPalette tavolozza = Grid1->palette();
    for (auto gruppo : {QPalette::Active, QPalette::Inactive}) {
        tavolozza.setColor(gruppo, QPalette::Highlight, QColor(0, 0, 255));
        tavolozza.setColor(gruppo, QPalette::HighlightedText, QColor(255, 255, 255));
    }
    Grid1->setPalette(tavolozza);
    Grid1->installEventFilter(this);
    connect(Grid1, &QTableWidget::currentCellChanged, this, [this](int riga, int, int precedente, int) {
        if (s_.griglia_occupata) return;
        if (precedente >= 0) evidenzia_riga(false);
        if (riga >= 0) evidenzia_riga(true);
    });
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, [this](int riga, int) { Grid1_DblClick(riga); });

    testo_amca = new QTextEdit(this);
    nome(testo_amca, QStringLiteral("testo_amca"));
    testo_amca->setReadOnly(true);
    testo_amca->setFixedHeight(44);
    // Its place stays when it is hidden, so the note never squeezes the inputs.
    QSizePolicy politica = testo_amca->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    testo_amca->setSizePolicy(politica);
    testo_amca->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette p = testo_amca->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::Window));
    testo_amca->setPalette(p);

    ListSoffil = new QListWidget(this);
    nome(ListSoffil, QStringLiteral("ListSoffil"));
    ListSoffil->setIconSize(QSize(14, 14));
    connect(ListSoffil, &QListWidget::itemClicked, this, [this] { ListSoffil_Click(); });

    // ---- layout ------------------------------------------------------------
    InData = new QGroupBox(this);
    nome(InData, QStringLiteral("InData"));
    auto* ingressi = new QGridLayout(InData);
    ingressi->addWidget(FConversione, 0, 2);
    ingressi->addWidget(Label2[0], 1, 0);
    ingressi->addWidget(MaskEdBox1[0], 1, 1);
    ingressi->addWidget(Combo1[0], 1, 2);
    auto* prssione = new QWidget(InData);
    prssione->setObjectName(QStringLiteral("Prssione"));
    auto* pressione = new QHBoxLayout(prssione);
    pressione->setContentsMargins(0, 0, 0, 0);
    pressione->addWidget(Press_opt[0]);
    pressione->addWidget(Press_opt[1]);
    pressione->addStretch();
    ingressi->addWidget(Pressione, 2, 0);
    ingressi->addWidget(MaskEdBox1[1], 2, 1);
    ingressi->addWidget(Combo1[1], 2, 2);
    ingressi->addWidget(prssione, 3, 1, 1, 2);
    ingressi->addWidget(Label2[1], 4, 0);
    ingressi->addWidget(MaskEdBox1[5], 4, 1);
    ingressi->addWidget(Label3, 4, 2);
    ingressi->addWidget(Label2[2], 5, 0);
    ingressi->addWidget(MaskEdBox1[6], 5, 1, Qt::AlignRight);
    ingressi->addWidget(Label4, 5, 2);
    ingressi->setRowStretch(6, 1);

    Frame2 = new QGroupBox(this);
    nome(Frame2, QStringLiteral("Frame2"));
    auto* densita = new QGridLayout(Frame2);
    densita->addWidget(RO_opt[0], 0, 0);
    densita->addWidget(RO_opt[1], 0, 1);
    densita->addWidget(Frame3, 0, 2);
    for (int i = 0; i < 3; ++i) {
        densita->addWidget(Label_Ro[static_cast<std::size_t>(i)], i + 1, 0);
        densita->addWidget(MaskEdBox1[static_cast<std::size_t>(i + 2)], i + 1, 1);
        densita->addWidget(Combo1[static_cast<std::size_t>(i + 2)], i + 1, 2);
    }

    Frame4 = new QGroupBox(this);
    nome(Frame4, QStringLiteral("Frame4"));
    auto* correzione = new QGridLayout(Frame4);
    correzione->addWidget(FattCP, 0, 0, 1, 2);
    correzione->addWidget(MaskEdBox1[7], 0, 2);
    correzione->addWidget(Label5, 0, 3);
    correzione->addWidget(FCP_opt[0], 1, 0);
    correzione->addWidget(FCP_opt[1], 1, 1, 1, 3);

    Frame1 = new QGroupBox(this);
    nome(Frame1, QStringLiteral("Frame1"));
    auto* uscita = new QHBoxLayout(Frame1);
    uscita->addWidget(Outlet[0]);
    uscita->addWidget(Outlet[1]);
    uscita->addStretch();

    auto* serie = new QVBoxLayout;
    serie->addWidget(Label1);
    serie->addWidget(ListSoffil, 1);

    auto* destra = new QVBoxLayout;
    destra->addWidget(Frame2);
    destra->addWidget(Frame4);
    destra->addWidget(Frame1);
    destra->addStretch();

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command_Start);
    pulsanti->addWidget(C_soffilatore);

    auto* centro = new QVBoxLayout;
    centro->addWidget(InData, 1);
    centro->addLayout(pulsanti);

    auto* sopra = new QHBoxLayout;
    sopra->addLayout(serie, 2);
    sopra->addLayout(centro, 4);
    sopra->addLayout(destra, 4);

    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(sopra);
    tutto->addWidget(Grid1, 1);
    tutto->addWidget(testo_amca);
    resize(840, 560);

    // Tab goes round the form as it reads, from its top left: series,
    // inputs with their units, density, options, buttons, grid, note. A
    // window brought up before it was ever used starts where the round
    // begins, on the series to choose.
    const QList<QWidget*> ordine = {ListSoffil,    MaskEdBox1[0], Combo1[0],     MaskEdBox1[1], Combo1[1],
                                     Press_opt[0],  Press_opt[1],  MaskEdBox1[5], MaskEdBox1[6], RO_opt[0],
                                     RO_opt[1],     MaskEdBox1[2], Combo1[2],     MaskEdBox1[3], Combo1[3],
                                     MaskEdBox1[4], Combo1[4],     FCP_opt[0],    FCP_opt[1],    MaskEdBox1[7],
                                     Outlet[0],     Outlet[1],     Command_Start, C_soffilatore, Grid1,
                                     testo_amca};
    for (qsizetype k = 1; k < ordine.size(); ++k) setTabOrder(ordine[k - 1], ordine[k]);
    fuoco_su_un_controllo(this, ListSoffil);
    // Each pair of options is one group of choices to the keyboard.
    for (const auto& opzioni : {Press_opt, RO_opt, FCP_opt, Outlet}) new GruppoScelte({opzioni[0], opzioni[1]}, this);

    // Ctrl+V anywhere in the window pastes a duty point.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus && !MaskEdBox1.empty() &&
            std::find(MaskEdBox1.begin(), MaskEdBox1.end(), w) == MaskEdBox1.end() && w != Grid1)
            w->installEventFilter(this);
}

void frmSelezione::carica() {
    s_.griglia_occupata = false;
    ordine_colonne.fill(false);
    risultati_mostrati_ = false;
    // The inputs go back to their defaults: no density of the old ones stays.
    ultima_densita_auto_.reset();

    // Series list, with the subset in force.
    ListSoffil->clear();
    serie_in_lista.fill(0);
    int k = 0;
    const bool con_subset = s_.subset_corrente >= 0 && s_.subset_corrente <= 9 && s_.n_subset >= 1;
    for (int i = 1; i <= s_.n_serie && i <= 150; ++i) {
        const QString nome = s_.lista_serie(i, 1).toString();
        if (con_subset) {
            const auto& subset = s_.subsets[static_cast<std::size_t>(s_.subset_corrente)];
            if (!subset || !subset->exists(nome)) continue;
        }
        ++k;
        serie_in_lista[static_cast<std::size_t>(k)] = i;
        ListSoffil->addItem(new QListWidgetItem(icona_spunta(false), nome));
    }
    // As wide as its longest series with its tick and a scroll bar, no wider
    // than it must be: the window fits the area at 800x600.
    ListSoffil->setMinimumWidth(std::max(ListSoffil->sizeHintForColumn(0), 0) + 2 * ListSoffil->frameWidth() +
                                ListSoffil->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListSoffil));

    for (int i = 0; i < 8; ++i) {
        const auto u = static_cast<std::size_t>(i);
        s_.dati_input[u] = {s_.valori_default[u], 0};
        valore_entrata_[u] = s_.valori_default[u];
        if (i != 4) MaskEdBox1[u]->setText(formato(i, s_.valori_default[u]));
        modificata_[u] = false;
        non_numero_[u] = false;
    }
    MaskEdBox1[5]->setEnabled(false);
    Press_opt[0]->setChecked(true);
    Press_opt_Click(0);
    FCP_opt[0]->setChecked(true);
    FCP_opt_Click(0);
    RO_opt[0]->setChecked(true);
    RO_opt_Click(0);
    for (int i = 0; i < 5; ++i) {
        const int scelta = s_.unita_scelte[static_cast<std::size_t>(i)];
        Combo1[static_cast<std::size_t>(i)]->setCurrentIndex(scelta >= 0 && scelta < N_UNITA[i] ? scelta : 0);
        cambia_unita(i);
    }
    Outlet[0]->setChecked(true);
    Outlet_Click(0);
    svuota_griglia();
    scrivi_unita_griglia();
    inizializzazione_testi();
    testo_amca->hide();
    testo_amca->clear();
    C_soffilatore->setEnabled(false);
    aggiorna_vista();
}

void frmSelezione::ricarica() {
    // Pending edits of the old window are dropped with it.
    carica();
}

// ---- numbers ---------------------------------------------------------------

QString frmSelezione::formato(int indice, double valore) const {
    if (!std::isfinite(valore)) return {};
    const int d = kDecimali[indice];
    const double scala = std::pow(10.0, std::max(d, 0));
    double x = std::round(valore * scala) / scala;  // half away from zero
    if (x == 0) x = 0;                              // no "-0"
    QString testo = QString::number(x, 'f', std::max(d, 0));
    if (d > 0) {
        while (testo.endsWith(QLatin1Char('0'))) testo.chop(1);
    } else if (d == 0) {
        testo += QLatin1Char('.');
    }
    const QChar sep(static_cast<char16_t>(s_.separatore_decimale));
    testo.replace(QLatin1Char('.'), sep);
    return testo;
}

QString frmSelezione::nome_ingresso(int indice) const {
    const QLabel* etichette[8] = {Label2[0], Pressione, Label_Ro[0], Label_Ro[1],
                                  Label_Ro[2], Label2[1], Label2[2], FattCP};
    return indice >= 0 && indice < 8 ? etichette[indice]->text() : QString();
}

std::optional<double> frmSelezione::leggi_numero(const QString& testo) const {
    // The number as a paste takes it, with a minus allowed right before it.
    QString t = testo.trimmed();
    const bool meno = t.startsWith(QLatin1Char('-'));
    if (meno) t.remove(0, 1);
    if (meno && (t.isEmpty() || t.front().isSpace())) return std::nullopt;
    const std::optional<NumeroIncollato> x = leggi_incollato(t, s_.separatore_decimale);
    if (!x) return std::nullopt;
    return meno ? -x->valore : x->valore;
}

// ---- units -----------------------------------------------------------------

void frmSelezione::Combo1_Click(int indice) {
    if (cambia_unita(indice)) salva_default_segnalando(s_);
}

bool frmSelezione::cambia_unita(int indice) {
    if (indice < 0 || indice > 4) return false;
    const auto i = static_cast<std::size_t>(indice);
    const int nuova = Combo1[i]->currentIndex();
    if (nuova < 0) return false;
    s_.unita_scelte[i] = static_cast<std::int16_t>(nuova);
    if (indice == 0) Label3->setText(QStringLiteral(" ") + Combo1[0]->itemText(nuova));
    const int vecchia = static_cast<int>(s_.dati_input[i][1]);
    const double v = converti(s_, indice, vecchia, nuova, s_.dati_input[i][0]);
    s_.dati_input[i] = {v, static_cast<double>(nuova)};
    if (indice != 4) MaskEdBox1[i]->setText(formato(indice, v));
    modificata_[i] = false;
    non_numero_[i] = false;
    valore_entrata_[i] = v;
    if (indice == 0) {
        const double x = converti(s_, 0, vecchia, nuova, s_.dati_input[5][0]);
        MaskEdBox1[5]->setText(formato(5, x));
        s_.dati_input[5] = {x, static_cast<double>(nuova)};
        modificata_[5] = false;
        non_numero_[5] = false;
        valore_entrata_[5] = x;
    }
    // Temperature, altitude and density: the density shown follows, in the unit now shown.
    if (indice >= 2) mostra_densita();
    aggiorna_vista();
    return true;
}

void frmSelezione::ini_units() {
    auto scrivi = [this](int c, const QString& t) {
        if (!Grid1->item(1, c)) Grid1->setItem(1, c, new QTableWidgetItem);
        Grid1->item(1, c)->setText(t);
    };
    scrivi(3, QStringLiteral("    ") + (s_.unita_imperiali ? QStringLiteral("hp") : s_.nome_kw));
    scrivi(5, QStringLiteral("    ") + (s_.unita_imperiali ? QStringLiteral("fpm") : s_.nome_ms));
    aggiorna_intestazioni();
}

void frmSelezione::scrivi_unita_griglia() {
    auto scrivi = [this](int r, int c, const QString& t) {
        if (!Grid1->item(r, c)) Grid1->setItem(r, c, new QTableWidgetItem);
        Grid1->item(r, c)->setText(t);
    };
    scrivi(1, 0, QString());
    scrivi(1, 1, QStringLiteral("      %"));
    scrivi(1, 2, QStringLiteral("      %"));
    scrivi(1, 4, QStringLiteral("    ") + s_.nome_rpm);
    scrivi(1, 6, QStringLiteral("    ") + s_.nome_dba);
    scrivi(1, 7, s_.nome_sfp);
    scrivi(1, 8, QStringLiteral(" -  "));
    scrivi(0, 8, s_.testi.testi_selezione[28]);
    ini_units();
}

void frmSelezione::change_units() {
    if (Grid1->rowCount() <= 3) return;
    // Back to the order of risultati, then power and velocity in the units now in force.
    riempi_griglia_risultati();
    scrivi_unita_griglia();
    // The highlight is back on the first row: so is the note.
    mostra_nota();
}

// ---- texts -----------------------------------------------------------------

void frmSelezione::inizializzazione_testi() {
    const TabellaTesti& t = s_.testi.testi_selezione;
    setWindowTitle(t[-1]);
    Label1->setText(t[0]);
    InData->setTitle(t[1]);
    FConversione->setText(t[2]);
    Frame3->setText(t[2]);
    Frame2->setTitle(t[3]);
    for (int i = 0; i < 3; ++i) Label2[static_cast<std::size_t>(i)]->setText(t[4 + i]);
    Pressione->setText(t[7]);
    Press_opt[0]->setText(t[8]);
    Press_opt[1]->setText(t[9]);
    FattCP->setText(t[17]);
    FCP_opt[0]->setText(t[18]);
    FCP_opt[1]->setText(t[19]);
    RO_opt[0]->setText(t[10]);
    RO_opt[1]->setText(t[11]);
    for (int i = 0; i < 3; ++i) Label_Ro[static_cast<std::size_t>(i)]->setText(t[12 + i]);
    // A caption wraps between words only: its longest word must fit whole
    // ("Volumenstromreduzierung"). A caption up to its widest keeps one line,
    // and asks no more room than that line, so that the window fits the area
    // at 800x600 in every language, no sideways scrolling.
    for (QLabel* l : {Label2[0], Label2[1], Label2[2], Label_Ro[0], Label_Ro[1], Label_Ro[2]}) {
        int parola = 0;
        for (const QString& p : l->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            parola = std::max(parola, l->fontMetrics().horizontalAdvance(p));
        const int riga = l->fontMetrics().horizontalAdvance(l->text());
        const int margine = 2 * l->margin() + 2 * l->frameWidth() + 4;
        l->setMinimumWidth(std::max(parola, std::min(riga, 175 - margine)) + margine);
        l->setMaximumWidth(std::max(175, parola + margine));
    }
    // The series' title in lines no wider than its list, the power
    // correction's caption in lines as wide as the other captions at most
    // (French, Spanish): for the same reason. Broken where the text is set,
    // they take the same lines at every width.
    Label1->setText(a_capo(Label1->fontMetrics(), t[0], ListSoffil->minimumWidth() - 2 * Label1->frameWidth() - 4));
    FattCP->setText(a_capo(FattCP->fontMetrics(), t[17], 175 - 4));
    Outlet[0]->setText(t[15]);
    Outlet[1]->setText(t[16]);
    for (int i = 0; i < N_COLONNE; ++i) Grid1->horizontalHeaderItem(i)->setToolTip(t[30 + i]);
    Command_Start->setText(t[-2]);
    C_soffilatore->setText(t[-3]);
    // A screen reader names each box by its caption, the series list by its
    // title, the results by the window's and the statement below them as
    // the data sheet's button that shows it whole.
    for (int i = 0; i < 8; ++i) nomina(MaskEdBox1[static_cast<std::size_t>(i)], nome_ingresso(i));
    nomina(ListSoffil, t[0]);
    nomina(Grid1, t[-1]);
    nomina(testo_amca, s_.testi.testi_scheda[43]);
    if (Grid1->item(0, 8)) Grid1->item(0, 8)->setText(t[28]);
    aggiorna_intestazioni();
    // Also while the window is hidden or minimised: the note it shows again must be in the new language.
    if (!testo_amca->isHidden()) mostra_nota();
    aggiorna_vista();
}

void frmSelezione::aggiorna_intestazioni() {
    // Row 0 holds the column titles; each column's sort button shows them
    // with the unit of row 1 under them.
    const TabellaTesti& t = s_.testi.testi_selezione;
    for (int c = 0; c < N_COLONNE; ++c) {
        if (!Grid1->item(0, c)) Grid1->setItem(0, c, new QTableWidgetItem);
        Grid1->item(0, c)->setText(t[20 + c]);
    }
    // No narrower than its columns, where the window takes its least width:
    // the first as wide as its title and its fans' names, the others as
    // set, and room for the scroll bar of many fans.
    const QHeaderView* testata = Grid1->horizontalHeader();
    const int margini = 2 * testata->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, testata);
    int prima = testata->fontMetrics().horizontalAdvance(t[20]);
    for (int r = 2; r < Grid1->rowCount(); ++r)
        if (const QTableWidgetItem* i = Grid1->item(r, 0))
            prima = std::max(prima, QFontMetrics(i->font()).horizontalAdvance(i->text().trimmed()));
    int larghezza = 2 * Grid1->frameWidth() + prima + margini +
                    Grid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grid1);
    for (int c = 1; c < N_COLONNE; ++c) larghezza += Grid1->columnWidth(c);
    Grid1->setMinimumWidth(larghezza);
}

// ---- inputs ----------------------------------------------------------------

void frmSelezione::MaskEdBox1_GotFocus(int indice) {
    QLineEdit* e = MaskEdBox1[static_cast<std::size_t>(indice)];
    valore_entrata_[static_cast<std::size_t>(indice)] = s_.dati_input[static_cast<std::size_t>(indice)][0];
    e->setText(testo_numero_pieno(s_.dati_input[static_cast<std::size_t>(indice)][0], s_.separatore_decimale));
    e->selectAll();
    // A mouse click would drop the selection again when it ends.
    QTimer::singleShot(0, e, [e] {
        if (e->hasFocus()) e->selectAll();
    });
}

void frmSelezione::MaskEdBox1_KeyDown(int, int codice_tasto) {
    s_.decimale_tastierino =
        codice_tasto == TASTO_DECIMALE_TASTIERINO ? s_.separatore_decimale : static_cast<std::int16_t>(-1);
}

int frmSelezione::MaskEdBox1_KeyPress(int indice, int codice) {
    const QLineEdit* e = MaskEdBox1[static_cast<std::size_t>(indice)];
    const int sep = s_.separatore_decimale;
    if (s_.decimale_tastierino > 0) codice = sep;
    const QString testo = e->text();
    QString senza_blanchi = testo;
    while (senza_blanchi.endsWith(QLatin1Char(' '))) senza_blanchi.chop(1);
    const bool tutto_scelto = e->hasSelectedText() && e->selectedText().size() == testo.size();
    if (codice == sep && senza_blanchi.contains(QChar(static_cast<char16_t>(sep))) && !tutto_scelto) return 0;
    if (codice == TASTO_MENO && testo.contains(QLatin1Char('-'))) return 0;
    codice = (indice == 2 || indice == 3) ? filtro_tasto_segno(codice, sep) : filtro_tasto_decimale(codice, sep);
    // The input's own length, the characters a selection replaces aside.
    if (codice != 0 && codice != TASTO_BACKSPACE && codice != TASTO_TAB &&
        testo.size() - e->selectedText().size() >= kCaratteri[indice])
        return 0;
    return codice;
}

void frmSelezione::memorizza(int indice) {
    const auto i = static_cast<std::size_t>(indice);
    QLineEdit* e = MaskEdBox1[i];
    modificata_[i] = false;
    non_numero_[i] = false;
    QString t = e->text().trimmed();
    const qsizetype m = t.indexOf(QLatin1Char('-'));
    if (m > 0 && t.size() > 1) {
        // A minus only leads a number.
        t.remove(m, 1);
        e->setText(t);
    }
    // An empty box, a minus alone or the separator alone stand for 0.
    if (t.isEmpty() || t == QStringLiteral("-") || t == QString(QChar(static_cast<char16_t>(s_.separatore_decimale)))) {
        s_.dati_input[i][0] = 0;
        return;
    }
    // A text that is no number ("-," on the way to "-,5") stores nothing:
    // leaving the box or Start says so.
    if (const std::optional<double> x = leggi_numero(t)) s_.dati_input[i][0] = *x;
    else non_numero_[i] = true;
}

bool frmSelezione::rifiuta_non_numero(int indice, bool dopo) {
    const auto i = static_cast<std::size_t>(indice);
    if (!non_numero_[i]) return false;
    non_numero_[i] = false;
    FormaNumero forma;
    forma.separatore_decimale = s_.separatore_decimale;
    forma.segno = indice == 2 || indice == 3;
    forma.lunghezza = kCaratteri[indice];
    const CampoRifiutato campo{nome_ingresso(indice), MaskEdBox1[i]->text(), RifiutoNumero::non_numero, forma};
    // The box keeps its value from before the edit (a minus typed on the way
    // stored 0) and shows it: the value the run uses.
    s_.dati_input[i][0] = valore_entrata_[i];
    if (indice == 2 || indice == 3 || indice == 4) mostra_densita();
    if (indice != 4) MaskEdBox1[i]->setText(formato(indice, s_.dati_input[i][0]));
    aggiorna_vista();
    // Leaving a box: after the focus has moved, not in the middle of it.
    if (dopo)
        QMetaObject::invokeMethod(this, [this, campo] { avvisa_rifiuti(s_.testi, {campo}); }, Qt::QueuedConnection);
    else
        avvisa_rifiuti(s_.testi, {campo});
    return true;
}

void frmSelezione::MaskEdBox1_KeyUp(int indice) {
    const auto i = static_cast<std::size_t>(indice);
    if (!modificata_[i]) return;
    memorizza(indice);
    if (indice == 2 || indice == 3) mostra_densita();
    aggiorna_vista();
}

void frmSelezione::MaskEdBox1_LostFocus(int indice) {
    const auto i = static_cast<std::size_t>(indice);
    // Text put in by the box's own menu arrives without a key.
    if (modificata_[i]) MaskEdBox1_KeyUp(indice);
    if (rifiuta_non_numero(indice, true)) return;
    const double v = s_.dati_input[i][0];
    if (std::isfinite(v)) {
        if (indice == 4) mostra_densita();
        else MaskEdBox1[i]->setText(formato(indice, v));
    }
    aggiorna_vista();
}

void frmSelezione::mostra_densita() {
    const auto& d = s_.dati_input;
    if (RO_opt[1]->isChecked()) {
        MaskEdBox1[4]->setText(formato(4, d[4][0]));
        return;
    }
    // Outside the formula's range the last density computed stays until the
    // inputs are back in it; Start says which input is out.
    if (const std::optional<double> ro = densita_automatica()) ultima_densita_auto_ = ro;
    if (!ultima_densita_auto_) {
        MaskEdBox1[4]->clear();
        return;
    }
    const double mostrata = converti(s_, DENSITA, 0, static_cast<int>(d[4][1]), *ultima_densita_auto_);
    MaskEdBox1[4]->setText(formato(4, mostrata));
}

std::optional<double> frmSelezione::densita_automatica(int* fuori) const {
    const auto& d = s_.dati_input;
    const float t = static_cast<float>(converti(s_, TEMPERATURA, static_cast<int>(d[2][1]), 0, d[2][0]));
    const float h = static_cast<float>(converti(s_, LUNGHEZZA, static_cast<int>(d[3][1]), 0, d[3][0]));
    int campo = -1;
    if (!(t >= charts::kTemperaturaMinimaDensita) || !std::isfinite(t))
        campo = 2;
    else if (!(h >= charts::kAltitudineMinimaDensita && h <= charts::kAltitudineMassimaDensita))
        campo = 3;
    const std::optional<double> ro = campo < 0 ? charts::densita_aria(t, h) : std::nullopt;
    if (campo < 0 && !(ro && std::isfinite(*ro) && *ro > 0)) campo = 2;
    if (fuori) *fuori = campo;
    if (campo >= 0) return std::nullopt;
    return static_cast<float>(*ro);
}

void frmSelezione::rifiuta_fuori_intervallo(int casella) {
    const int unita = static_cast<int>(s_.dati_input[static_cast<std::size_t>(casella)][1]);
    const QString nome = Combo1[static_cast<std::size_t>(casella)]->itemText(unita);
    const auto testo = [&](double x) { return testo_numero(x, s_.separatore_decimale) + QLatin1Char(' ') + nome; };
    QString messaggio;
    if (casella == 2) {
        // -273 C is -459.4 F: one decimal, as the box shows temperatures.
        const double minima = converti(s_, TEMPERATURA, 0, unita, charts::kTemperaturaMinimaDensita);
        messaggio = s_.testi.testi_messaggi[30].arg(testo(arrotonda(minima, 1)));
    } else {
        // Whole units, rounded inward: both ends shown lie in the range.
        const double minima = converti(s_, LUNGHEZZA, 0, unita, charts::kAltitudineMinimaDensita);
        const double massima = converti(s_, LUNGHEZZA, 0, unita, charts::kAltitudineMassimaDensita);
        messaggio = s_.testi.testi_messaggi[31].arg(testo(std::ceil(minima)), testo(std::floor(massima)));
    }
    servizi().messaggio(messaggio, s_.testi.titolo_avviso, Servizi::Pulsanti::Ok, Servizi::Icona::Avviso);
    MaskEdBox1[static_cast<std::size_t>(casella)]->setFocus();
}

void frmSelezione::RO_opt_Click(int indice) {
    const bool fissa = indice == 1;
    RO_opt[fissa ? 1 : 0]->setChecked(true);
    MaskEdBox1[2]->setEnabled(!fissa);
    MaskEdBox1[3]->setEnabled(!fissa);
    Combo1[2]->setEnabled(!fissa);
    Combo1[3]->setEnabled(!fissa);
    MaskEdBox1[4]->setEnabled(fissa);
    Combo1[4]->setEnabled(fissa);
    mostra_densita();
    aggiorna_vista();
}

void frmSelezione::FCP_opt_Click(int indice) {
    FCP_opt[indice == 1 ? 1 : 0]->setChecked(true);
    if (indice == 1) {
        MaskEdBox1[7]->setEnabled(true);
    } else {
        MaskEdBox1[7]->setText(formato(7, s_.valori_default[7]));
        MaskEdBox1[7]->setEnabled(false);
    }
}

void frmSelezione::Press_opt_Click(int indice) { Press_opt[indice == 1 ? 1 : 0]->setChecked(true); }

void frmSelezione::Outlet_Click(int indice) {
    Outlet[indice == 1 ? 1 : 0]->setChecked(true);
    const double ultima = s_.vettore_input[1];
    if ((ultima == 2 && Outlet[1]->isChecked()) || (ultima == 1 && Outlet[0]->isChecked())) {
        // The results were computed for the other outlet.
        svuota_griglia();
        aggiorna_intestazioni();
        C_soffilatore->setEnabled(false);
        testo_amca->hide();
    }
    aggiorna_vista();
}

void frmSelezione::ListSoffil_Click() {
    QListWidgetItem* voce = ListSoffil->currentItem();
    if (!voce) return;
    const int k = ListSoffil->row(voce) + 1;
    if (k < 1 || k > 150) return;
    const int s = serie_in_lista[static_cast<std::size_t>(k)];
    if (s_.lista_serie(s, 0).toInt() != 0) {
        s_.lista_serie(s, 0) = 0;
        voce->setIcon(icona_spunta(false));
        return;
    }
    s_.lista_serie(s, 0) = 1;
    voce->setIcon(icona_spunta(true));
    if (voce->text().endsWith(QLatin1Char('I'))) MaskEdBox1[5]->setEnabled(true);
}

void frmSelezione::Form_KeyUp(int tasto, Qt::KeyboardModifiers modificatori) {
    if (tasto != Qt::Key_V || (modificatori & ~Qt::KeypadModifier) != Qt::ControlModifier) return;
    QString r = servizi().testoAppunti();
    QList<CampoRifiutato> rifiutati;
    if (!r.isNull()) {
        for (int campo = 0; campo < 2; ++campo) {
            const auto i = static_cast<std::size_t>(campo);
            const qsizetype a = r.indexOf(QLatin1Char('\t'));
            const qsizetype c = r.indexOf(QLatin1Char('\r'));
            QString testo;
            if (a >= 0 && (c < 0 || a < c)) {
                testo = r.left(a);
                r = r.mid(a + 1);
            } else if (c >= 0) {
                testo = r.left(c);
                r = r.mid(c);
            } else {
                // The last field of a text without a line break runs to its end.
                testo = r;
                r.clear();
            }
            // Only a plain number is taken: digits, at most one decimal
            // separator, blanks around them and between thousands groups
            // ("12 345"); the box shows its digits and separator. Anything
            // else ("8500,5" with the separator ".", "1234 m3/h", "1e5",
            // "-5000", "1000 500") would turn into another number if its
            // stray characters were dropped.
            RifiutoNumero perche = RifiutoNumero::non_numero;
            const std::optional<NumeroIncollato> x = leggi_incollato(testo, s_.separatore_decimale, &perche);
            if (x) {
                MaskEdBox1[i]->setText(x->cifre);
                s_.dati_input[i][0] = x->valore;
            } else {
                // Not taken: the stored value stays, and shows; an empty field is
                // simply no value, any other is named in the message.
                if (!testo.trimmed().isEmpty()) {
                    FormaNumero forma;
                    forma.separatore_decimale = s_.separatore_decimale;
                    rifiutati.append({nome_ingresso(campo), testo, perche, forma});
                }
                MaskEdBox1[i]->setText(formato(campo, s_.dati_input[i][0]));
            }
            modificata_[i] = false;
            non_numero_[i] = false;
            valore_entrata_[i] = s_.dati_input[i][0];
        }
    }
    // One message for the paste, naming each field not taken.
    avvisa_rifiuti(s_.testi, rifiutati);
    Command_Start->setFocus();
}

// ---- run -------------------------------------------------------------------

void frmSelezione::rifiuta(int testo, int casella) {
    servizi().messaggio(s_.testi.testi_messaggi[testo], s_.testi.titolo_avviso, Servizi::Pulsanti::Ok,
                        Servizi::Icona::Avviso);
    MaskEdBox1[static_cast<std::size_t>(casella)]->setFocus();
}

void frmSelezione::Command_Start_Click() {
    testo_amca->hide();
    // An edit still pending in a box counts as typed.
    for (int i = 0; i < 8; ++i)
        if (modificata_[static_cast<std::size_t>(i)]) MaskEdBox1_KeyUp(i);

    bool spuntata = false;
    for (int i = 1; i <= s_.n_serie && i <= 150; ++i)
        if (s_.lista_serie(i, 0).toInt() == 1) spuntata = true;
    if (!spuntata) {
        servizi().messaggio(s_.testi.testi_messaggi[3], s_.testi.titolo_avviso, Servizi::Pulsanti::Ok,
                            Servizi::Icona::Avviso);
        ListSoffil->setFocus();
        return;
    }
    // A box left holding no number (Start reached without leaving it).
    for (int i = 0; i < 8; ++i) {
        if (rifiuta_non_numero(i, false)) {
            MaskEdBox1[static_cast<std::size_t>(i)]->setFocus();
            return;
        }
    }
    const auto positivo = [](double x) { return std::isfinite(x) && x > 0; };
    const auto& d = s_.dati_input;
    if (!positivo(d[0][0])) return rifiuta(4, 0);
    if (!positivo(d[1][0])) return rifiuta(5, 1);
    if (RO_opt[1]->isChecked() && !positivo(d[4][0])) return rifiuta(6, 4);
    if (RO_opt[0]->isChecked()) {
        // The library derives the density itself from the same inputs: only
        // within the range in which the density shown was computed.
        int fuori = -1;
        if (!densita_automatica(&fuori)) return rifiuta_fuori_intervallo(fuori);
    }
    prepara_input();

    QStringList serie;
    for (int i = 1; i <= s_.n_serie && i <= 150; ++i)
        if (s_.lista_serie(i, 0).toInt() == 1) serie << s_.lista_serie(i, 1).toString();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    esegui_selezione(s_, serie);
    QGuiApplication::restoreOverrideCursor();

    riempi_griglia_risultati();
    risultati_mostrati_ = true;
    abilita_dettagli();
    scrivi_unita_griglia();
    testo_amca->hide();
    testo_amca->clear();
    if (Grid1->rowCount() > 3) mostra_nota();
}

void frmSelezione::prepara_input() {
    const auto& d = s_.dati_input;
    const auto u = [&](int i) { return static_cast<int>(d[static_cast<std::size_t>(i)][1]); };
    auto& v = s_.vettore_input;
    const double portata = converti(s_, PORTATA, u(0), 0, d[0][0]);
    const double pressione = converti(s_, PRESSIONE, u(1), 0, d[1][0]);
    double densita = 0, temperatura = 0, altitudine = 0;
    if (RO_opt[1]->isChecked()) {
        densita = converti(s_, DENSITA, u(4), 0, d[4][0]);
    } else {
        temperatura = converti(s_, TEMPERATURA, u(2), 0, d[2][0]);
        altitudine = converti(s_, LUNGHEZZA, u(3), 0, d[3][0]);
    }
    v.fill(0);
    const double correzione = d[7][0];
    v[12] = FCP_opt[0]->isChecked() || !std::isfinite(correzione) ? 0 : correzione / 100 + 1;
    const bool statica = Press_opt[0]->isChecked();
    v[0] = statica ? 1 : 2;
    v[6] = statica ? pressione : 0;
    v[7] = statica ? 0 : pressione;
    v[1] = Outlet[0]->isChecked() ? 2 : 1;
    v[2] = densita;
    v[3] = temperatura;
    v[4] = altitudine;
    v[5] = portata;
    // An efficiency of 0 (or none) leaves the SFP cells empty: nothing divides by it.
    const double rendimento = d[6][0] / 100;
    s_.rendimento_motore = std::isfinite(rendimento) && rendimento > 0 ? static_cast<float>(rendimento) : 0.0f;
}

void frmSelezione::svuota_griglia() {
    s_.griglia_occupata = true;
    Grid1->horizontalHeader()->setSortIndicatorShown(false);  // no rows, no order to show
    Grid1->clearContents();
    Grid1->setRowCount(3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < N_COLONNE; ++c) Grid1->setItem(r, c, new QTableWidgetItem);
    riga_vuota(Grid1, 2);
    s_.griglia_occupata = false;
}

void frmSelezione::riempi_griglia_risultati() {
    const std::vector<RigaRisultato> righe = righe_risultati(s_);
    s_.griglia_occupata = true;
    // Rows 0 and 1 stay; the result rows and the blank last row are rebuilt,
    // in the order of the results: no column's sort mark applies to them.
    Grid1->horizontalHeader()->setSortIndicatorShown(false);
    Grid1->setRowCount(2);
    Grid1->setRowCount(static_cast<int>(righe.size()) + 3);
    QFont grassetto = Grid1->font();
    grassetto.setBold(true);
    int r = 2;
    for (const RigaRisultato& riga : righe) {
        for (int c = 0; c < N_COLONNE; ++c) {
            auto* cella = new QTableWidgetItem(riga.celle[static_cast<std::size_t>(c)]);
            cella->setTextAlignment(c == 0 || c == 8 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            if (c == 8) cella->setForeground(QColor(255, 0, 0));
            if (c == 8 && riga.fuori_limiti) cella->setFont(grassetto);
            Grid1->setItem(r, c, cella);
        }
        Grid1->item(r, 0)->setData(Qt::UserRole, riga.indice);
        ++r;
    }
    riga_vuota(Grid1, r);
    aggiorna_intestazioni();
    if (!righe.empty()) {
        Grid1->setCurrentCell(2, 0);
        Grid1->selectRow(2);
        Grid1->scrollToItem(Grid1->item(2, 0));
    } else {
        Grid1->clearSelection();
        Grid1->setCurrentCell(-1, -1);
    }
    s_.griglia_occupata = false;
}

void frmSelezione::evidenzia_riga(bool si) {
    if (!si) return;  // the highlight moves with the grid's selection
    const int riga = Grid1->currentRow();
    s_.griglia_occupata = true;
    Grid1->setCurrentCell(riga, 0);
    Grid1->selectRow(riga);
    if (QTableWidgetItem* cella = Grid1->item(riga, 0)) Grid1->scrollToItem(cella);
    s_.griglia_occupata = false;
    mostra_nota();
}

void frmSelezione::mostra_nota() {
    testo_amca->hide();
    testo_amca->clear();
    const int riga = Grid1->currentRow();
    const QTableWidgetItem* cella = riga >= 2 ? Grid1->item(riga, 0) : nullptr;
    if (!cella || cella->text().isEmpty()) return;
    const int indice = cella->data(Qt::UserRole).toInt();
    if (indice < 0 || indice > s_.ultimo_risultato) return;
    leggi_record_dat(s_, s_.risultati[static_cast<std::size_t>(indice)]);
    const float codice = s_.record_dat.parametri_archivio[73];
    if (!std::isfinite(codice)) return;
    const double c = std::nearbyint(static_cast<double>(codice));  // half to even
    int testo = -1;
    if (c == 1) testo = 75;
    else if (c == 2 || c == 3) testo = 74;
    else if (c == 4 || c == 5) testo = 72;
    if (testo < 0) return;
    testo_amca->setPlainText(s_.testi.testi_scheda[testo]);
    testo_amca->show();
}

void frmSelezione::Ordina_Click(int indice) {
    if (indice < 0 || indice >= N_COLONNE || Grid1->rowCount() <= 3) return;
    s_.griglia_occupata = true;
    evidenzia_riga(false);
    struct Riga {
        std::array<QTableWidgetItem*, N_COLONNE> celle;
    };
    std::vector<Riga> righe;
    for (int r = 2; r <= Grid1->rowCount() - 2; ++r) {
        Riga riga;
        for (int c = 0; c < N_COLONNE; ++c) riga.celle[static_cast<std::size_t>(c)] = Grid1->takeItem(r, c);
        righe.push_back(riga);
    }
    const auto i = static_cast<std::size_t>(indice);
    ordine_colonne[i] = !ordine_colonne[i];
    const bool crescente = ordine_colonne[i];
    const QChar sep(static_cast<char16_t>(s_.separatore_decimale));
    std::stable_sort(righe.begin(), righe.end(), [&](const Riga& a, const Riga& b) {
        const QString ta = a.celle[i] ? a.celle[i]->text() : QString();
        const QString tb = b.celle[i] ? b.celle[i]->text() : QString();
        return crescente ? precede(ta, tb, sep) : precede(tb, ta, sep);
    });
    int r = 2;
    for (const Riga& riga : righe) {
        for (int c = 0; c < N_COLONNE; ++c) Grid1->setItem(r, c, riga.celle[static_cast<std::size_t>(c)]);
        ++r;
    }
    Grid1->horizontalHeader()->setSortIndicatorShown(true);
    Grid1->horizontalHeader()->setSortIndicator(indice, crescente ? Qt::AscendingOrder : Qt::DescendingOrder);
    Grid1->setCurrentCell(2, 0);
    s_.griglia_occupata = false;
    evidenzia_riga(true);
}

// ---- data sheet ------------------------------------------------------------

void frmSelezione::abilita_dettagli() {
    // Enabled by every run, also one that found no fan; without a data-sheet
    // window the button could never do anything.
    C_soffilatore->setEnabled(risultati_mostrati_ && static_cast<bool>(finestre_collegate().scheda));
}

void frmSelezione::apri_scheda(int indice) {
    if (!finestre_collegate().scheda || indice < 0 || indice > s_.ultimo_risultato) return;
    s_.risultato_corrente = static_cast<std::int16_t>(indice);
    finestre_collegate().scheda(s_, indice);
}

void frmSelezione::C_soffilatore_Click() {
    const int riga = Grid1->currentRow();
    const QTableWidgetItem* cella = riga >= 2 ? Grid1->item(riga, 0) : nullptr;
    if (cella && !cella->text().isEmpty()) apri_scheda(cella->data(Qt::UserRole).toInt());
    // No fan to open (a run that found none): the click is answered, not lost.
    else servizi().segnaleAcustico();
}

void frmSelezione::Grid1_DblClick(int riga) {
    const QTableWidgetItem* cella = riga >= 2 ? Grid1->item(riga, 0) : nullptr;
    if (cella && !cella->text().isEmpty()) apri_scheda(cella->data(Qt::UserRole).toInt());
}

void frmSelezione::Grid1_KeyUp(int tasto) {
    if (tasto != TASTO_INVIO) return;
    const int riga = Grid1->currentRow();
    const QTableWidgetItem* cella = riga >= 0 ? Grid1->item(riga, 0) : nullptr;
    if (riga >= 2 && cella && !cella->text().isEmpty()) apri_scheda(cella->data(Qt::UserRole).toInt());
}

// ---- what others read --------------------------------------------------------

void frmSelezione::aggiorna_vista() {
    VistaSelezione& v = s_.vista_selezione;
    v.uscita_libera = Outlet[1]->isChecked();
    v.densita_auto = !RO_opt[1]->isChecked();
    v.temperatura = MaskEdBox1[2]->text();
    v.altitudine = MaskEdBox1[3]->text();
    v.densita = MaskEdBox1[4]->text();
    v.rendimento_motore = MaskEdBox1[6]->text();
    v.unita_temperatura = Combo1[2]->currentText();
    v.unita_altitudine = Combo1[3]->currentText();
    v.unita_densita = Combo1[4]->currentText();
    v.indice_unita_densita = Combo1[4]->currentIndex();
    v.unita_rendimento = Label4->text();
    v.etichetta_temperatura = Label_Ro[0]->text();
    v.etichetta_altitudine = Label_Ro[1]->text();
    v.etichetta_densita = Label_Ro[2]->text();
    v.etichetta_rendimento = Label2[2]->text();
}

// ---- events ------------------------------------------------------------------

bool frmSelezione::eventFilter(QObject* oggetto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_V && (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            Form_KeyUp(k->key(), k->modifiers());
            return true;
        }
    }
    if (oggetto == Grid1 && tipo == QEvent::KeyRelease) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) Grid1_KeyUp(TASTO_INVIO);
        return false;
    }
    if (oggetto == ListSoffil && tipo == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            ListSoffil_Click();
            return true;
        }
        return false;
    }
    const auto it = std::find(MaskEdBox1.begin(), MaskEdBox1.end(), oggetto);
    if (it == MaskEdBox1.end()) return QWidget::eventFilter(oggetto, evento);
    const int indice = static_cast<int>(it - MaskEdBox1.begin());
    QLineEdit* e = *it;
    switch (tipo) {
    // A menu opened on the box (its Undo, Paste ..) takes the focus for a
    // while: the user is still in the box, and its text and undo history stay.
    case QEvent::FocusIn:
        if (entra_o_esce_davvero(static_cast<QFocusEvent*>(evento))) MaskEdBox1_GotFocus(indice);
        break;
    case QEvent::FocusOut:
        if (entra_o_esce_davvero(static_cast<QFocusEvent*>(evento))) MaskEdBox1_LostFocus(indice);
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(evento);
        // Ctrl+V pastes a duty point into the window, not text into the box.
        if (k->matches(QKeySequence::Paste)) return true;
        const bool tastierino = (k->modifiers() & Qt::KeypadModifier) &&
                                (k->key() == Qt::Key_Period || k->key() == Qt::Key_Comma);
        MaskEdBox1_KeyDown(indice, tastierino ? TASTO_DECIMALE_TASTIERINO : k->key());
        // Shortcuts (Undo, Redo, Copy ..) are the box's own, whatever text they carry.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const QString testo = k->text();
        int codice = testo.size() == 1 ? testo[0].unicode() : 0;
        if (tastierino) codice = '.';
        if (codice == 0 || (codice < 32 && codice != TASTO_BACKSPACE) || codice == 127) return false;
        const int preso = MaskEdBox1_KeyPress(indice, codice);
        if (preso == 0) return true;
        if (preso != codice) {
            e->insert(QString(QChar(static_cast<char16_t>(preso))));
            modificata_[static_cast<std::size_t>(indice)] = true;
            return true;
        }
        return false;
    }
    case QEvent::KeyRelease:
        MaskEdBox1_KeyUp(indice);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(oggetto, evento);
}

}  // namespace soffil
