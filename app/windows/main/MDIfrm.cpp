#include "MDIfrm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

#include "Avvio.h"
#include "Finestre.h"
#include "Notifiche.h"
#include "Stampante.h"
#include "Subset.h"
#include "Versione.h"
#include "frmAbout.h"
#include "frmBrowser.h"
#include "frmExplore.h"
#include "frmGraphOptions.h"
#include "frmLanguage.h"
#include "frmSelezione.h"
#include "frmOrdine.h"
#include "frmUnitsData.h"
#include "frmUserData.h"

namespace soffil {

namespace {

// Where text marks its mnemonic, as Qt reads it: the first "&" before a
// printable character other than "&" ("&&" shows one "&"); -1 for none.
qsizetype segno_mnemonico(const QString& testo) {
    for (qsizetype i = 0; i + 1 < testo.size(); ++i) {
        if (testo[i] != QLatin1Char('&')) continue;
        if (testo[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if (testo[i + 1].isPrint()) return i;
    }
    return -1;
}

// Marks in testo its first letter (or digit) that no other item has taken
// (presi), and takes it; leaves testo as it is where none is free.
void segna_prima_libera(QString& testo, QSet<QChar>& presi) {
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo[i] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if (testo[i].isLetterOrNumber() && !presi.contains(testo[i].toUpper())) {
            presi.insert(testo[i].toUpper());
            testo.insert(i, QLatin1Char('&'));
            return;
        }
    }
}

// Alt and a letter open one menu of the bar, a letter gives one item of an
// open menu: an item whose text marks a letter that an item before it in
// the same menu already has (as a custom language's texts may) has its mark
// moved to its first letter still free, or left out where none is. An item
// whose text marks none (Plot, in every language) gets its first letter
// that no item of its menu marks, but for the items of menu nomi, names
// shown as their files write them. The words stay as they are.
void mnemonici_unici(QWidget* menu, const QWidget* nomi) {
    QSet<QChar> presi;
    QList<QAction*> senza;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        if (QMenu* sotto = a->menu()) mnemonici_unici(sotto, nomi);
        QString testo = a->text();
        const qsizetype segno = segno_mnemonico(testo);
        if (segno < 0) {
            if (menu != nomi) senza.append(a);
            continue;
        }
        const QChar lettera = testo[segno + 1].toUpper();
        if (!presi.contains(lettera)) {
            presi.insert(lettera);
            continue;
        }
        testo.remove(segno, 1);
        segna_prima_libera(testo, presi);
        a->setText(testo);
    }
    for (QAction* a : senza) {
        QString testo = a->text();
        segna_prima_libera(testo, presi);
        a->setText(testo);
    }
}

}  // namespace

QString MDIfrm::didascalia() {
    return QStringLiteral("ORVESTA Morsland - ") + versione::titolo + QStringLiteral(" Ver. ") + versione::numeri() +
           QStringLiteral(" - ") + versione::commenti;
}

MDIfrm::MDIfrm(Stato& s, QWidget* parent) : QMainWindow(parent), s_(s) {
    setObjectName(QStringLiteral("MDIfrm"));
    area = new QMdiArea(this);
    area->setObjectName(QStringLiteral("area"));
    area->setBackground(palette().brush(QPalette::Dark));
    // A child window the user moves past an edge stays within reach.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->installEventFilter(this);
    // Qt maximises the window activated after a maximised one (the next one
    // when the information page closes, the one Ctrl+Tab goes to), also one
    // with no button to restore it: its content, of fixed layout, would
    // fill the area with no frame and no way back. Each keeps its frame.
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(area);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    resize(sizeHint());

    auto azione = [this](QMenu* menu, const char* nome, void (MDIfrm::*gestore)()) {
        QAction* a = menu->addAction(QString());
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, gestore);
        return a;
    };
    mnu_File = menuBar()->addMenu(QString());
    mnu_File->setObjectName(QStringLiteral("mnu_File"));
    mnu_PrinterSet = azione(mnu_File, "mnu_PrinterSet", &MDIfrm::mnu_PrinterSet_Click);
    mnu_CloseAll = azione(mnu_File, "mnu_CloseAll", &MDIfrm::mnu_CloseAll_Click);
    mnu_FileExit = azione(mnu_File, "mnu_FileExit", &MDIfrm::mnu_FileExit_Click);

    mnu_View = menuBar()->addMenu(QString());
    mnu_View->setObjectName(QStringLiteral("mnu_View"));
    // The catalogue, selection and offer-request windows join the program
    // later; until then their commands stay disabled.
    mnu_Catalogo = mnu_View->addAction(QString());
    mnu_Catalogo->setObjectName(QStringLiteral("mnu_Catalogo"));
    mnu_Scelta = mnu_View->addAction(QString());
    mnu_Scelta->setObjectName(QStringLiteral("mnu_Scelta"));
    mnu_Ordine = mnu_View->addAction(QString());
    mnu_Ordine->setObjectName(QStringLiteral("mnu_Ordine"));
    for (QAction* a : {mnu_Catalogo, mnu_Scelta, mnu_Ordine}) a->setEnabled(false);
    connect(mnu_Catalogo, &QAction::triggered, this, &MDIfrm::mnu_Catalogo_Click);
    connect(mnu_Scelta, &QAction::triggered, this, &MDIfrm::mnu_Scelta_Click);
    connect(mnu_Ordine, &QAction::triggered, this, &MDIfrm::mnu_Ordine_Click);
    mnu_WebInfo = azione(mnu_View, "mnu_WebInfo", &MDIfrm::mnu_WebInfo_Click);
    mnu_WebInfo->setText(QStringLiteral("&Info"));

    mnu_Tools = menuBar()->addMenu(QString());
    mnu_Tools->setObjectName(QStringLiteral("mnu_Tools"));
    mnu_Lingua = azione(mnu_Tools, "mnu_Lingua", &MDIfrm::mnu_Lingua_Click);
    mnu_units = azione(mnu_Tools, "mnu_units", &MDIfrm::mnu_units_Click);
    mnu_Utente = azione(mnu_Tools, "mnu_Utente", &MDIfrm::mnu_Utente_Click);
    mnu_plot = azione(mnu_Tools, "mnu_plot", &MDIfrm::mnu_plot_Click);
    mnu_subsets = mnu_Tools->addMenu(QString());
    mnu_subsets->setObjectName(QStringLiteral("mnu_subsets"));
    for (int i = 0; i <= 10; ++i) {
        QAction* a = mnu_subsets->addAction(QString());
        a->setObjectName(QStringLiteral("mnu_subsets_subset_%1").arg(i));
        a->setCheckable(true);
        a->setVisible(i == 10);
        connect(a, &QAction::triggered, this, [this, i, a] {
            // The check mark moves only through the switch itself.
            a->setChecked(!a->isChecked());
            mnu_subsets_subset_Click(i);
        });
        mnu_subsets_subset[i] = a;
    }

    mnu_Help = menuBar()->addMenu(QString());
    mnu_Help->setObjectName(QStringLiteral("mnu_Help"));
    mnu_HelpAbout = azione(mnu_Help, "mnu_HelpAbout", &MDIfrm::mnu_HelpAbout_Click);

    setWindowTitle(didascalia());
    load_text();
    connect(&Notifiche::istanza(), &Notifiche::testi_cambiati, this, &MDIfrm::load_text);
}

MDIfrm::~MDIfrm() {
    for (const QPointer<QWidget>& w : libere_)
        if (w) delete w.data();
}

void MDIfrm::load_text() {
    const TabellaTesti& t = s_.testi.testi_menu;
    mnu_File->setTitle(t[0]);
    mnu_FileExit->setText(t[1]);
    mnu_PrinterSet->setText(t[2]);
    mnu_CloseAll->setText(t[3]);
    mnu_View->setTitle(t[10]);
    mnu_Catalogo->setText(t[11]);
    mnu_Scelta->setText(t[12]);
    mnu_Ordine->setText(t[13]);
    mnu_Tools->setTitle(t[20]);
    mnu_Lingua->setText(t[21]);
    mnu_Utente->setText(t[22]);
    mnu_units->setText(t[23]);
    mnu_Help->setTitle(t[30]);
    mnu_HelpAbout->setText(t[31]);
    mnu_plot->setText(t[33]);
    mnu_subsets->setTitle(t[38]);
    mnu_subsets_subset[10]->setText(s_.testi.testi_subset[2]);
    load_subsets_menu();
    mnemonici_unici(menuBar(), mnu_subsets);
}

void MDIfrm::load_subsets_menu() {
    for (int i = 0; i < s_.n_subset && i < 10; ++i) {
        mnu_subsets_subset[i]->setVisible(true);
        // A subset's name is its file's, shown as written: an "&" in it
        // ("R&D") marks no letter.
        QString nome = s_.subsets[i] ? s_.subsets[i]->get_name(sigla_lingua(s_.lingua)) : QString();
        mnu_subsets_subset[i]->setText(nome.replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
    if (s_.subset_corrente >= s_.n_subset && s_.subset_corrente != 10) s_.subset_corrente = 0;
    if (s_.subset_corrente >= 0 && s_.subset_corrente <= 10) mnu_subsets_subset[s_.subset_corrente]->setChecked(true);
}

QPrinter& MDIfrm::stampante() { return stampante_applicazione(); }

void MDIfrm::aggiungi_figlia(QWidget* w) {
    // As the area makes its own, in a frame that knows whether the user sized it.
    auto* finestra = new FinestraFiglia(area->viewport());
    finestra->setAttribute(Qt::WA_DeleteOnClose);
    finestra->setWidget(w);
    area->addSubWindow(finestra);
    finestra->installEventFilter(this);
    // In another language a window lays itself out again as at start, once
    // it has its new captions (it heard of them before this connection).
    connect(&Notifiche::istanza(), &Notifiche::testi_cambiati, finestra, [this, finestra] {
        ridisponi_figlia(finestra, isVisible() ? posto_figlia(finestra) : QRect());
    });
    finestra->show();
}

void MDIfrm::imposta_catalogo(frmExplore* catalogo) {
    catalogo_ = catalogo;
    mnu_Catalogo->setEnabled(catalogo != nullptr);
    // A fixed child window: a title, no buttons to close, shrink or grow it.
    for (QMdiSubWindow* f : area->subWindowList()) {
        if (f->widget() != catalogo) continue;
        f->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        f->setWindowIcon(QIcon(QPixmap(1, 1)));
        f->move(0, 0);
        f->adjustSize();
        f->show();
    }
}

void MDIfrm::contieni_figlie() {
    // On the primary screen, whose size chose the window's state, wherever
    // another screen lies: a window not yet shown belongs to the screen
    // under its place, which is none of the program's yet.
    const QScreen* schermo = QGuiApplication::primaryScreen();
    contieni_figlie(schermo ? schermo->availableGeometry() : QRect(QPoint(0, 0), sizeHint()));
}

void MDIfrm::contieni_figlie(const QRect& schermo) {
    // Only at start: later the size is the user's, whatever window a command
    // brings up. A maximised window gets these as the size and place it
    // returns to.
    if (isVisible()) return;
    // Each command cascades the shown child windows with its own last, one
    // step further down and right for each window before it: every child
    // window must fit there, and at the place it starts at.
    QList<QMdiSubWindow*> figlie;
    for (QMdiSubWindow* f : area->subWindowList())
        if (!f->isHidden() && !f->isMaximized()) figlie.append(f);
    QSize figlie_intere;
    for (QMdiSubWindow* f : figlie) {
        const int ultimo = passo_cascata(f) * static_cast<int>(figlie.size() - 1);
        figlie_intere = figlie_intere.expandedTo(f->size() + QSize(ultimo, ultimo));
        figlie_intere = figlie_intere.expandedTo(QSize(f->geometry().right() + 1, f->geometry().bottom() + 1));
    }
    const int bordo = 2 * area->frameWidth();
    const QSize serve(figlie_intere.width() + bordo, figlie_intere.height() + bordo + menuBar()->sizeHint().height() +
                                                         statusBar()->sizeHint().height());
    const QSize progetto = sizeHint();
    // The window manager's frame (title bar and borders) lies outside the
    // window's size: it too stays on the screen.
    const QMargins cornice = cornice_finestra(this);
    const QSize massima = schermo.size().shrunkBy(cornice);
    resize(progetto.expandedTo(serve).boundedTo(massima));
    const QRect intera(QPoint(), size().grownBy(cornice));
    move(schermo.center() - intera.center());
}

void MDIfrm::figlie_entro_area() {
    // Until the window is shown its area has no size of its own yet.
    if (!isVisible()) return;
    for (QMdiSubWindow* f : area->subWindowList()) entro_area(f, posto_figlia(f));
}

QRect MDIfrm::posto_figlia(QMdiSubWindow* f) {
    const QRect vista(QPoint(0, 0), area->maximumViewportSize());
    const auto fuori_posto = [](const QPointer<QMdiSubWindow>& c) {
        const auto* figlia = dynamic_cast<const FinestraFiglia*>(c.data());
        return !figlia || figlia->spostata() || figlia->dimensionata();
    };
    const qsizetype k = cascata_.indexOf(f);
    if (k < 0 || f->isMaximized() || f->isMinimized() || std::any_of(cascata_.cbegin(), cascata_.cend(), fuori_posto))
        return vista;
    const int passo = passo_cascata(f);
    const int posto = static_cast<int>(k) * passo;
    // Below a place too low to show more than its title bar the window
    // moves up instead, as anywhere else.
    if (posto + 3 * passo > vista.height() || posto + 3 * passo > vista.width()) return vista;
    // Whole rather than at its step: where the room below its step is too
    // low for the window to show without scrolling, but the area holds it,
    // it moves up and left as far as it must (as far as its own size asks,
    // where the area has room for that), as long as half a step of the
    // title bar of the window behind it still shows beside it or above it,
    // where the mouse takes it. Else it keeps its step, shortened.
    if (const QWidget* w = f->widget()) {
        const QSize bordi = f->size() - w->size();
        const QSize intera = dimensione_propria(f) + bordi;
        const QSize minima = dimensione_minima(f) + bordi;
        if (posto + minima.height() > vista.height() && minima.width() <= vista.width() &&
            minima.height() <= vista.height()) {
            const QPoint dove(std::clamp(vista.width() - intera.width(), 0, posto),
                              std::clamp(vista.height() - intera.height(), 0, posto));
            // The window behind lies where the cascade put it (moved up or
            // left itself, where it had to).
            const QPointer<QMdiSubWindow>& prima = cascata_[k > 0 ? k - 1 : 0];
            const QPoint dietro = (k > 0 && prima ? prima->pos() : QPoint(posto - passo, posto - passo)) +
                                  QPoint(passo / 2, passo / 2);
            if (k == 0 || dove.x() >= dietro.x() || dove.y() >= dietro.y()) {
                f->move(dove);
                return vista;
            }
        }
    }
    f->move(posto, posto);
    return vista.adjusted(0, posto, 0, 0);
}

void MDIfrm::showEvent(QShowEvent* evento) {
    QMainWindow::showEvent(evento);
    if (!evento->spontaneous()) figlie_entro_area();
}

bool MDIfrm::eventFilter(QObject* oggetto, QEvent* evento) {
    // A child window that closes while active (by its close box, the menu
    // bar's when maximised, the close key, its menu's Close) gives the
    // activation and the focus back to the one the user was in before it,
    // on the control he left there. Qt would give them to the next window in
    // load order, or to the control after the one that had the focus. Given
    // before the close, so that no other window takes them meanwhile (every
    // child window that the user can close goes when asked).
    if (evento->type() == QEvent::Close && !chiusura_in_corso_)
        if (auto* f = qobject_cast<QMdiSubWindow*>(oggetto); f && f == area->activeSubWindow() && f->isVisible()) {
            const QList<QMdiSubWindow*> storia = area->subWindowList(QMdiArea::ActivationHistoryOrder);
            for (auto i = storia.crbegin(); i != storia.crend(); ++i)
                if (*i != f && (*i)->isVisible() && !(*i)->isMinimized()) {
                    area->setActiveSubWindow(*i);
                    break;
                }
        }
    // Maximised, restored or resized, the area takes another size: the child
    // windows are laid out in it again (at start, on a small screen, the
    // window manager maximises the window once it is shown).
    // Once the area has laid out its own windows (a maximised one fills it).
    if (oggetto == area && evento->type() == QEvent::Resize && isVisible() && !isMinimized())
        QMetaObject::invokeMethod(this, &MDIfrm::figlie_entro_area, Qt::QueuedConnection);
    return QMainWindow::eventFilter(oggetto, evento);
}

void MDIfrm::changeEvent(QEvent* evento) {
    QMainWindow::changeEvent(evento);
    // Restored, the window takes back the place the window manager keeps
    // for it: for a window that started maximised, one it never saw framed.
    if (evento->type() == QEvent::WindowStateChange && isVisible())
        QTimer::singleShot(0, this, [this] { cornice_sullo_schermo(true); });
}

void MDIfrm::resizeEvent(QResizeEvent* evento) {
    QMainWindow::resizeEvent(evento);
    if (isVisible()) QTimer::singleShot(0, this, [this] { cornice_sullo_schermo(true); });
}

void MDIfrm::moveEvent(QMoveEvent* evento) {
    QMainWindow::moveEvent(evento);
    if (isVisible()) QTimer::singleShot(0, this, [this] { cornice_sullo_schermo(false); });
}

bool MDIfrm::come_massimizzata(int assi) const {
    const QRect dentro = geometry();
    const QMargins m = cornice_finestra(this);
    // Each axis on its own: a window manager maximises and restores one axis
    // at a time too (openbox's maximise button by the middle and the right
    // mouse button, a request for one of the two states), and Qt tells no
    // state of one axis.
    struct Asse {
        int inizio, lungo, utente, cornice;
        bool grande = false;    // at a size it has maximised to on this axis
        bool maxi_qui = false;  // where maximised on a screen's free area
    };
    Asse o{dentro.x(), dentro.width(), dentro_utente_.x(), m.left() + m.right()};
    Asse v{dentro.y(), dentro.height(), dentro_utente_.y(), m.top() + m.bottom()};
    for (const QSize& g : dimensioni_grandi_) {
        o.grande = o.grande || o.lungo == g.width();
        v.grande = v.grande || v.lungo == g.height();
    }
    // A place is read give or take the frame's border: the manager changes
    // the borders before it moves the frame or after (openbox takes the
    // side borders away as it maximises horizontally, and the border above
    // the title bar as it maximises both ways), and Qt reads the place with
    // either state's.
    const auto sullo_schermo = [this](Asse& a, int l_inizio, int l_lungo) {
        // On a screen it was never seen maximised on: as large as the
        // screen's free area less the frame Qt reads (either state's).
        a.grande = a.grande || (a.lungo <= l_lungo && a.lungo + a.cornice >= l_lungo);
        a.maxi_qui = a.maxi_qui || (a.inizio >= l_inizio - bordo_ && a.inizio + a.lungo <= l_inizio + l_lungo + bordo_);
    };
    for (const QScreen* schermo : QGuiApplication::screens()) {
        const QRect libera = schermo->availableGeometry();
        sullo_schermo(o, libera.x(), libera.width());
        sullo_schermo(v, libera.y(), libera.height());
    }
    // An axis lies as the user left it, or as maximised; anywhere, where the
    // program never saw the window placed in the normal state (it started
    // maximised).
    const auto a_posto = [this](const Asse& a) {
        return !dentro_utente_.isValid() || std::abs(a.inizio - a.utente) <= bordo_ || (a.grande && a.maxi_qui);
    };
    return a_posto(o) && a_posto(v) && int(o.grande) + int(v.grande) >= assi;
}

void MDIfrm::cornice_sullo_schermo(bool intera) {
    if (!isVisible()) return;
    const QMargins m = cornice_finestra(this);
    bordo_ = std::max({bordo_, m.left(), m.right()});
    // Maximised or minimised, the window manager places the window. Only a
    // frame as large as a screen's free area is the maximised one: a manager
    // may give the normal size back before it says so.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        if (come_massimizzata(2) && !dimensioni_grandi_.contains(size())) dimensioni_grandi_.append(size());
        return;
    }
    if (windowState() & Qt::WindowMinimized) return;
    // On its way into the maximised state and back a window manager reports
    // the window in steps, in an order of its own, each read on its own or
    // with others (X11: the state before the frame or after it, the
    // maximised size at the normal place, the normal frame's margins around
    // the maximised inside, one axis maximised or restored before the
    // other): a frame at a maximised size on one axis at least, lying on
    // each axis as maximised or where the user left the window, is none of
    // the user's. It is passed by, neither judged nor remembered nor moved,
    // since a move would ask the manager for that size as the window's own.
    // The frame the manager gives back at the end is judged as ever.
    // The first frame of a window never maximised nor placed yet is the
    // user's, whatever its size.
    if (come_massimizzata() && (dentro_utente_.isValid() || !dimensioni_grandi_.isEmpty())) return;
    // A frame across two screens lies on the desktop as well as one on one
    // of them; one that does not comes back inside its screen.
    if (intera && geometry() != dentro_utente_) {
        if (!sulla_scrivania(frameGeometry())) entro_lo_schermo(this);
        return;
    }
    // A move is the user's: he may take the window past the screens' sides
    // and from one screen onto another, but its title bar stays where the
    // mouse can reach it.
    const QPoint posto = posto_raggiungibile(frameGeometry(), cornice_finestra(this).top());
    if (posto != frameGeometry().topLeft()) move(posto);
    dentro_utente_ = geometry();
}

frmExplore* MDIfrm::catalogo() const { return catalogo_; }

void MDIfrm::mnu_Catalogo_Click() {
    if (!catalogo_) return;
    QTreeWidget* albero = catalogo_->tvSoffil;
    // Every node but the root closes, as the user's own collapse would.
    QList<QTreeWidgetItem*> nodi;
    for (QTreeWidgetItemIterator it(albero); *it; ++it) nodi.append(*it);
    // Each collapse selects its node; a shown tree would scroll to it and so
    // open its parent again, which was closed just before.
    const bool scorre = albero->hasAutoScroll();
    albero->setAutoScroll(false);
    for (qsizetype i = 1; i < nodi.size(); ++i) nodi[i]->setExpanded(false);
    albero->setAutoScroll(scorre);
    if (!nodi.isEmpty()) albero->setCurrentItem(nodi.first());
    catalogo_->clear_all();
    porta_davanti(catalogo_, catalogo_);
}

void MDIfrm::porta_davanti(QWidget* figlia, QWidget* fuoco) {
    // A maximised window (the information page) takes its frame back first:
    // the cascade's restore of it would activate it, and hide it for a
    // moment, and so move the focus on from the control that has it.
    senza_massimizzate();
    QMdiSubWindow* davanti = nullptr;
    for (QMdiSubWindow* f : area->subWindowList())
        if (f->widget() == figlia) davanti = f;
    if (!davanti) return;
    davanti->move(0, 0);
    davanti->show();
    figlia->show();
    area->setActiveSubWindow(davanti);
    cascata(davanti);
    fuoco->setFocus();
    fuoco_in_vista(figlia);
}

void MDIfrm::senza_massimizzate() {
    for (QMdiSubWindow* f : area->subWindowList())
        if (f->isMaximized()) f->showNormal();
}

void MDIfrm::cascata(QMdiSubWindow* davanti) {
    // The window the command brought up comes last, in front and lowest in
    // the cascade, so every window behind it shows its title bar. A
    // minimised window stays where it lies; a maximised one takes its frame
    // back.
    QList<QPointer<QMdiSubWindow>> ordine;
    for (QMdiSubWindow* f : area->subWindowList(QMdiArea::ActivationHistoryOrder))
        if (f->isVisible() && !f->isMinimized() && f != davanti) ordine.append(f);
    if (davanti && davanti->isVisible()) ordine.append(davanti);
    for (const QPointer<QMdiSubWindow>& f : ordine) {
        if (f->isMaximized()) f->showNormal();
        // The cascade gives each window its own size and place again: the
        // user's are gone.
        if (auto* figlia = dynamic_cast<FinestraFiglia*>(f.data())) figlia->disposta_dal_programma();
        f->raise();
    }
    cascata_ = ordine;
    for (const QPointer<QMdiSubWindow>& f : ordine) entro_area(f, posto_figlia(f));
    if (davanti) area->setActiveSubWindow(davanti);
}

int MDIfrm::passo_cascata(const QMdiSubWindow* f) {
    return std::max(20, f->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, f) + 4);
}

void MDIfrm::imposta_selezione(frmSelezione* selezione) {
    selezione_ = selezione;
    mnu_Scelta->setEnabled(selezione != nullptr);
    for (QMdiSubWindow* f : area->subWindowList()) {
        if (f->widget() != selezione) continue;
        f->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        f->setWindowIcon(QIcon(QPixmap(1, 1)));
        f->adjustSize();
        // At the left edge, below the catalogue window's title: the widest
        // child window fits the area of the main window's normal size.
        f->move(0, f->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, f) + 2);
        f->show();
    }
}

void MDIfrm::imposta_ordine(frmOrdine* ordine) {
    ordine_ = ordine;
    mnu_Ordine->setEnabled(ordine != nullptr);
    // A fixed child window; its close box only hides it.
    for (QMdiSubWindow* f : area->subWindowList()) {
        if (f->widget() != ordine) continue;
        f->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        f->setWindowIcon(QIcon(QPixmap(1, 1)));
        f->adjustSize();
        f->show();
    }
}

frmSelezione* MDIfrm::selezione() const { return selezione_; }

void MDIfrm::mnu_Scelta_Click() {
    if (selezione_) porta_davanti(selezione_, selezione_);
}

frmOrdine* MDIfrm::ordine() const { return ordine_; }

void MDIfrm::mnu_Ordine_Click() {
    if (ordine_) porta_davanti(ordine_, ordine_);
}

void MDIfrm::mostra_libera(QWidget* w) {
    libere_.removeAll(nullptr);
    if (!libere_.contains(w)) libere_.append(w);
    w->show();
    w->raise();
    w->activateWindow();
}

void MDIfrm::mnu_PrinterSet_Click() { scegli_stampante(this); }

void MDIfrm::mnu_CloseAll_Click() {
    // Every window but this one is hidden; each keeps its content and comes
    // back through its menu command, with the focus on the control the user
    // left in it. Qt would move the focus on from a control whose window
    // hides, through the hidden windows' controls: it leaves them first.
    if (QWidget* fuoco = QApplication::focusWidget(); fuoco && fuoco != this && fuoco->window() == this)
        setFocus(Qt::OtherFocusReason);
    const QList<QMdiSubWindow*> figlie = area->subWindowList(QMdiArea::CreationOrder);
    for (qsizetype i = figlie.size() - 1; i >= 0; --i) figlie[i]->hide();
    for (qsizetype i = libere_.size() - 1; i >= 0; --i)
        if (libere_[i]) libere_[i]->hide();
}

void MDIfrm::mnu_FileExit_Click() { close(); }

void MDIfrm::closeEvent(QCloseEvent* evento) {
    chiusura_in_corso_ = true;
    area->closeAllSubWindows();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible()) w->close();
    QMainWindow::closeEvent(evento);
    chiusura_in_corso_ = evento->isAccepted();
    if (evento->isAccepted()) emit programma_chiuso();
}

void MDIfrm::mnu_WebInfo_Click() {
    QMdiSubWindow* finestra = nullptr;
    if (!browser_) {
        browser_ = new frmBrowser(s_);
        browser_->setAttribute(Qt::WA_DeleteOnClose);
        // In a frame that knows whether the user sized or moved it, as every
        // child window.
        auto* figlia = new FinestraFiglia(area->viewport());
        figlia->setAttribute(Qt::WA_DeleteOnClose);
        figlia->setWidget(browser_);
        finestra = area->addSubWindow(figlia);
        finestra->installEventFilter(this);
    } else {
        for (QMdiSubWindow* f : area->subWindowList())
            if (f->widget() == browser_) finestra = f;
    }
    // The cascade of every command: each window at its own size again,
    // inside the area.
    cascata(finestra);
    // The information page fills the window area, over the cascade.
    if (finestra) {
        finestra->showMaximized();
        area->setActiveSubWindow(finestra);
    }
}

void MDIfrm::mnu_Lingua_Click() {
    frmLanguage dialogo(s_, this);
    mostra_form(&dialogo, 1);
}

void MDIfrm::mnu_units_Click() {
    frmUnitsData dialogo(s_, this);
    mostra_form(&dialogo, 1);
}

void MDIfrm::mnu_Utente_Click() {
    frmUserData dialogo(s_, this);
    mostra_form(&dialogo, 1);
}

void MDIfrm::mnu_plot_Click() {
    // One chart-options dialog at a time: a second would keep options that
    // the first has since changed.
    if (!opzioni_grafico_) {
        opzioni_grafico_ = new frmGraphOptions(s_, this);
        centra_form(opzioni_grafico_);
    }
    mostra_libera(opzioni_grafico_);
}

void MDIfrm::mnu_subsets_subset_Click(int indice) {
    if (indice == s_.subset_corrente || indice < 0 || indice > 10) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    mnu_View->setEnabled(false);
    if (s_.subset_corrente >= 0 && s_.subset_corrente <= 10) mnu_subsets_subset[s_.subset_corrente]->setChecked(false);
    s_.subset_corrente = static_cast<std::int16_t>(indice);
    mnu_subsets_subset[indice]->setChecked(true);
    // The catalogue and selection windows rebuild themselves for the new
    // subset, with the start-up's rules in force meanwhile.
    s_.avvio_in_corso = true;
    emit Notifiche::istanza().subset_cambiato();
    s_.avvio_in_corso = false;
    // The rebuilt windows appear again, also after Close All hid them: the
    // selection window, then the catalogue window in front of it.
    senza_massimizzate();
    for (QWidget* w : {static_cast<QWidget*>(selezione_.data()), static_cast<QWidget*>(catalogo_.data())}) {
        if (!w) continue;
        for (QMdiSubWindow* f : area->subWindowList()) {
            if (f->widget() != w) continue;
            f->show();
            f->raise();
            area->setActiveSubWindow(f);
        }
    }
    salva_default_segnalando(s_);
    for (int i = 1; i <= s_.n_serie && i <= 150; ++i) s_.lista_serie(i, 0) = 0;
    QApplication::processEvents();
    mnu_View->setEnabled(true);
    QGuiApplication::restoreOverrideCursor();
}

void MDIfrm::mnu_HelpAbout_Click() {
    if (!about_) about_ = new frmAbout(s_, this);
    mostra_libera(about_);
}

}  // namespace soffil
