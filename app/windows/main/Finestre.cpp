#include "Finestre.h"

#include "Accessibile.h"
#include "GrigliaFerma.h"

#include "Logo.h"
#include "Servizi.h"
#include "Suggerimenti.h"
#include "Tastiera.h"

#include <algorithm>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpacerItem>
#include <QTextDocument>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace soffil {

int larghezza_titolo(const QWidget* w) {
    QFont carattere = QApplication::font();
    carattere.setBold(true);
    if (carattere.pointSizeF() > 0) carattere.setPointSizeF(carattere.pointSizeF() * 1.2);
    else if (carattere.pixelSize() > 0) carattere.setPixelSize(carattere.pixelSize() * 6 / 5);
    constexpr int kIconaEPulsanti = 120;  // icon, close box and padding of a title bar
    return QFontMetrics(carattere).horizontalAdvance(w->windowTitle()) + kIconaEPulsanti;
}

void centra_form(QWidget* w) {
    QScreen* schermo = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!schermo) return;
    w->adjustSize();
    // A dialog, of fixed size too, as wide as its title needs before it
    // shows: the size it is placed at is the one it shows at.
    if (w->isWindow() && w->windowType() == Qt::Dialog) {
        largo_quanto_il_titolo(w);
    } else if (w->isWindow() && !w->windowTitle().isEmpty()) {
        const int titolo = std::min(larghezza_titolo(w), schermo->availableGeometry().width());
        if (w->width() < titolo && w->maximumWidth() >= titolo) {
            w->setMinimumWidth(titolo);
            w->resize(titolo, w->height());
        }
    }
    const QRect area = schermo->availableGeometry();
    const QSize dimensione = w->frameGeometry().size();
    w->move(area.x() + (area.width() - dimensione.width()) / 2, area.y() + (area.height() - dimensione.height()) / 2);
}

void mostra_form(QWidget* w, int modalita) {
    centra_form(w);
    if (modalita == 1) {
        if (auto* dialogo = qobject_cast<QDialog*>(w)) {
            servizi().eseguiModale(dialogo);
            return;
        }
        w->setWindowModality(Qt::ApplicationModal);
    }
    w->show();
}

namespace {

// The scroll area a window's content moves into when the window must be cut;
// it remembers the size the window had, to grow back to it, and the least
// size it had, to take it back once whole again. The window asks for the
// size its content asks for.
class Scorrimento : public QScrollArea {
public:
    Scorrimento(QWidget* finestra, QSize intera) : QScrollArea(finestra), intera(intera), minima(finestra->minimumSize()) {
        setObjectName(QStringLiteral("scorrimento"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        // Tab goes on from control to control as before; the area follows
        // the focus to the control that takes it.
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override {
        const QWidget* c = widget();
        return c ? c->sizeHint().expandedTo(c->minimumSize()).boundedTo(c->maximumSize()) : QScrollArea::sizeHint();
    }
    QSize intera;
    QSize minima;
};

bool fissa(const QWidget* w) { return w->minimumSize() == w->maximumSize(); }

Scorrimento* scorrimento_di(const QWidget* w) {
    return w->findChild<Scorrimento*>(QStringLiteral("scorrimento"), Qt::FindDirectChildrenOnly);
}

// Moves every control of da, with its layout, into a, keeping each one's
// place and visibility and the tab order (the same window).
void trasloca(QWidget* da, QWidget* a) {
    QList<QPair<QWidget*, bool>> figli;
    for (QObject* o : da->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && c != a && !c->isWindow() && c->objectName() != QLatin1String("scorrimento"))
            figli.append({c, c->isVisibleTo(da)});
    if (QLayout* disposizione = da->layout()) a->setLayout(disposizione);
    for (const auto& [c, visibile] : figli) {
        const QPoint posto = c->pos();
        c->setParent(a);
        c->move(posto);
        c->setVisible(visibile);
    }
}

// The control of w that has the focus, none where the focus is elsewhere.
QWidget* fuoco_in(const QWidget* w) {
    QWidget* fuoco = QApplication::focusWidget();
    return fuoco && w->isAncestorOf(fuoco) ? fuoco : nullptr;
}

// The control with the focus lets it go before its window's content moves:
// Qt would move it on from each control the move hides, as a Tab does, and
// a child window's frame would keep that Tab as the way the focus came in,
// to send the focus one control on from where the user left it when the
// window shows again. The frame cannot hold it meanwhile: Qt gives it at
// once to a control inside.
QWidget* lascia_fuoco(QWidget* w) {
    QWidget* fuoco = fuoco_in(w);
    if (fuoco) fuoco->clearFocus();
    return fuoco;
}

// The focus back on the control that had it before its window's content
// moved, once it shows again; one moved out of sight keeps none, out of the
// keyboard's way.
void rendi_fuoco(QWidget* fuoco) {
    if (fuoco && fuoco->isVisible()) fuoco->setFocus(Qt::OtherFocusReason);
}

// Moves w's content (its layout and every control) into a scroll area that
// fills w. The controls stay the same objects in the same window, with their
// places, visibility and tab order.
Scorrimento* avvolgi(QWidget* w) {
    if (Scorrimento* s = scorrimento_di(w)) return s;
    QWidget* fuoco = lascia_fuoco(w);
    auto* contenuto = new QWidget(w);
    contenuto->setObjectName(QStringLiteral("contenuto"));
    // The content of a window of fixed size, or with its controls placed by
    // position, keeps the window's own size; a layout that may shrink does
    // so down to its least before the content scrolls.
    if (fissa(w) || !w->layout()) contenuto->setFixedSize(w->size());
    trasloca(w, contenuto);
    auto* s = new Scorrimento(w, w->size());
    s->setWidget(contenuto);
    auto* tutto = new QVBoxLayout(w);
    tutto->setContentsMargins(0, 0, 0, 0);
    tutto->addWidget(s);
    s->show();
    rendi_fuoco(fuoco);
    return s;
}

// Takes w's content out of its scroll area again, once w holds it whole: w
// is the window it was before avvolgi.
void svolgi(QWidget* w) {
    Scorrimento* s = scorrimento_di(w);
    if (!s) return;
    QWidget* fuoco = lascia_fuoco(w);
    QWidget* contenuto = s->takeWidget();
    const bool era_fissa = fissa(contenuto);
    const QSize intera = contenuto->size(), minima = s->minima;
    delete w->layout();
    delete s;
    contenuto->setParent(w);
    trasloca(contenuto, w);
    delete contenuto;
    if (era_fissa) w->setFixedSize(intera);
    else w->setMinimumSize(minima);
    rendi_fuoco(fuoco);
}

// The size below which w's layout cannot shrink it.
QSize minimo(const QWidget* w) {
    QSize m = w->minimumSize();
    if (w->layout()) m = m.expandedTo(w->minimumSizeHint());
    return m;
}

// Fits window content w, whose frame now lies at cornice (in area's
// coordinates), into area: w takes its new size, and the place of its frame
// is returned. The content's size is voluta where given, else its own (the
// size it had before it scrolled).
QRect adatta(QWidget* w, QRect cornice, const QRect& area, bool scorrevole = true, QSize voluta = {}) {
    const QSize bordi = cornice.size() - w->size();
    Scorrimento* s = scorrimento_di(w);
    if (!voluta.isValid()) voluta = s ? s->intera : w->size();
    const QSize nuova = voluta.boundedTo(area.size() - bordi).expandedTo(QSize(1, 1));
    // Whole again at its own size: no scrolling.
    if (s && nuova == voluta && nuova.width() >= minimo(s->widget()).width() &&
        nuova.height() >= minimo(s->widget()).height()) {
        svolgi(w);
        s = nullptr;
    }
    if (nuova != w->size()) {
        const bool era_fissa = fissa(w);
        if (!s && scorrevole && (era_fissa || nuova.width() < minimo(w).width() || nuova.height() < minimo(w).height()))
            s = avvolgi(w);
        if (era_fissa) {
            w->setFixedSize(nuova);
        } else {
            // The scroll area holds the content: the window may be as small
            // as the area makes it, and no larger than its own size.
            if (s) w->setMinimumSize(0, 0);
            w->resize(nuova);
        }
    }
    cornice.setSize(nuova + bordi);
    // In from the right and bottom edges, then from the left and top ones.
    if (cornice.right() > area.right()) cornice.moveRight(area.right());
    if (cornice.bottom() > area.bottom()) cornice.moveBottom(area.bottom());
    if (cornice.left() < area.left()) cornice.moveLeft(area.left());
    if (cornice.top() < area.top()) cornice.moveTop(area.top());
    return cornice;
}

QMargins margini(const QWidget* w) {
    const QRect fuori = w->frameGeometry(), dentro = w->geometry();
    return {dentro.left() - fuori.left(), dentro.top() - fuori.top(), fuori.right() - dentro.right(),
            fuori.bottom() - dentro.bottom()};
}

bool senza_cornice(const QWidget* w) {
    return w->windowFlags().testFlag(Qt::FramelessWindowHint) || w->windowType() == Qt::SplashScreen;
}

}  // namespace

QMargins cornice_finestra(const QWidget* w) {
    if (senza_cornice(w)) return {};
    if (w->isVisible() && !margini(w).isNull()) return margini(w);
    // Before a window is first shown the window manager has not framed it
    // yet: a window of the program it has framed tells what it will add.
    for (const QWidget* altra : QApplication::topLevelWidgets())
        if (altra != w && altra->isVisible() && !altra->isMaximized() && !altra->isFullScreen() &&
            !senza_cornice(altra) && !margini(altra).isNull())
            return margini(altra);
    const int titolo = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return {4, std::max(titolo, 24) + 6, 4, 4};
}

void entro_lo_schermo(QWidget* w) {
    if (!w || !w->isWindow() || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    const QScreen* schermo = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!schermo) return;
    const QMargins cornice = cornice_finestra(w);
    // The main window's own area scrolls: it only takes the screen's size.
    const bool scorrevole = !qobject_cast<QMainWindow*>(w);
    const QRect posto =
        adatta(w, QRect(w->pos(), w->size().grownBy(cornice)), schermo->availableGeometry(), scorrevole);
    if (posto.topLeft() != w->pos()) w->move(posto.topLeft());
}

QRegion scrivania() {
    QRegion libera;
    for (const QScreen* schermo : QGuiApplication::screens()) libera += schermo->availableGeometry();
    return libera;
}

bool sulla_scrivania(const QRect& rettangolo) { return QRegion(rettangolo).subtracted(scrivania()).isEmpty(); }

bool titolo_raggiungibile(const QRect& cornice, int titolo) {
    const QRect barra(cornice.left(), cornice.top(), cornice.width(), std::max(titolo, 1));
    const QRegion desktop = scrivania();
    // A column of the bar wholly on the desktop begins at the left edge of
    // one of the pieces of the bar that lie on it.
    for (const QRect& pezzo : QRegion(barra).intersected(desktop))
        if (QRegion(pezzo.left(), barra.top(), 1, barra.height()).subtracted(desktop).isEmpty()) return true;
    return false;
}

QPoint posto_raggiungibile(const QRect& cornice, int titolo) {
    if (titolo_raggiungibile(cornice, titolo)) return cornice.topLeft();
    titolo = std::max(titolo, 1);
    QPoint migliore = cornice.topLeft();
    qint64 distanza = -1;
    for (const QScreen* schermo : QGuiApplication::screens()) {
        const QRect libera = schermo->availableGeometry();
        if (libera.height() < titolo) continue;
        // Its whole height within the free area, one column of it at least.
        const QPoint posto(std::clamp(cornice.left(), libera.left() - cornice.width() + 1, libera.right()),
                           std::clamp(cornice.top(), libera.top(), libera.bottom() - titolo + 1));
        const QPoint passo = posto - cornice.topLeft();
        const qint64 d = qint64(passo.x()) * passo.x() + qint64(passo.y()) * passo.y();
        if (distanza < 0 || d < distanza) {
            distanza = d;
            migliore = posto;
        }
    }
    return migliore;
}

namespace {

// The width-giving strut a layout that fixes its window's size holds for the
// window's title; none yet where it has been given none.
constexpr char kStrutTitolo[] = "strut_titolo";

QSpacerItem* strut_titolo(QBoxLayout* l) {
    auto* strut = static_cast<QSpacerItem*>(l->parentWidget()->property(kStrutTitolo).value<void*>());
    return strut && l->indexOf(strut) >= 0 ? strut : nullptr;
}

}  // namespace

void largo_quanto_il_titolo(QWidget* w) {
    if (!w || !w->isWindow() || w->windowType() != Qt::Dialog || w->windowTitle().isEmpty()) return;
    const QScreen* schermo = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!schermo) return;
    const QMargins cornice = cornice_finestra(w);
    const int titolo = std::min(larghezza_titolo(w),
                                schermo->availableGeometry().width() - cornice.left() - cornice.right());
    // Shrunk to the screen already, it is as wide as the screen lets it be.
    if (scorrimento_di(w)) return;
    QLayout* disposizione = w->layout();
    if (auto* m = qobject_cast<QMessageBox*>(w)) {
        // A message box takes its size as it shows, from its text and
        // buttons: its row of buttons, which spans the box, takes the width.
        auto* pulsanti = m->findChild<QDialogButtonBox*>();
        if (!pulsanti || !disposizione) return;
        const QMargins margini = disposizione->contentsMargins() + m->contentsMargins();
        pulsanti->setMinimumWidth(std::max(0, titolo - margini.left() - margini.right()));
        return;
    }
    if (disposizione && disposizione->sizeConstraint() == QLayout::SetFixedSize) {
        // Its layout fixes it at what its content asks for: a strut across
        // a column of rows asks for the width.
        auto* colonna = qobject_cast<QBoxLayout*>(disposizione);
        if (!colonna || (colonna->direction() != QBoxLayout::TopToBottom &&
                         colonna->direction() != QBoxLayout::BottomToTop))
            return;
        const QMargins margini = disposizione->contentsMargins() + w->contentsMargins();
        const int larghezza = std::max(0, titolo - margini.left() - margini.right());
        QSpacerItem* strut = strut_titolo(colonna);
        if (strut && strut->sizeHint().width() >= larghezza) return;
        if (!strut) {
            strut = new QSpacerItem(larghezza, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
            colonna->addItem(strut);
            w->setProperty(kStrutTitolo, QVariant::fromValue<void*>(strut));
        }
        strut->changeSize(larghezza, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        disposizione->invalidate();
        disposizione->activate();
        return;
    }
    const int manca = titolo - w->width();
    if (manca <= 0) return;
    if (w->minimumWidth() == w->maximumWidth()) {
        // A fixed size: wider by what the title lacks. Controls placed by
        // hand keep their places across the middle of the wider window.
        if (!disposizione)
            for (QObject* o : w->children())
                if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow()) c->move(c->x() + manca / 2, c->y());
        w->setFixedWidth(titolo);
        return;
    }
    w->setMinimumWidth(std::max(w->minimumWidth(), titolo));
    if (w->maximumWidth() < titolo) w->setMaximumWidth(titolo);
    w->resize(titolo, w->height());
}

QSize dimensione_propria(const QMdiSubWindow* f) {
    const QWidget* w = f ? f->widget() : nullptr;
    if (!w) return {};
    // His size holds where the content fits it; a content that scrolls fits
    // any size.
    if (const auto* figlia = dynamic_cast<const FinestraFiglia*>(f); figlia && figlia->dimensionata())
        return figlia->dimensione_utente().expandedTo(minimo(w));
    // The content as it asks to be laid out (a window of fixed size: that
    // size), also once it has moved into a scroll area; no narrower than the
    // frame's title needs.
    const Scorrimento* s = scorrimento_di(w);
    const QWidget* contenuto = s ? s->widget() : w;
    const QSize propria = s && fissa(contenuto) ? contenuto->size()
                                                 : w->sizeHint().expandedTo(minimo(contenuto)).boundedTo(w->maximumSize());
    return propria.expandedTo(f->minimumSizeHint() - (f->size() - w->size()));
}

QSize dimensione_minima(const QMdiSubWindow* f) {
    const QWidget* w = f ? f->widget() : nullptr;
    if (!w) return {};
    // A content of fixed size, or with its controls placed by position,
    // shows whole only at its size; a layout down to its least.
    const Scorrimento* s = scorrimento_di(w);
    const QWidget* contenuto = s ? s->widget() : w;
    if (fissa(contenuto) || !contenuto->layout()) return dimensione_propria(f);
    return minimo(contenuto).boundedTo(dimensione_propria(f));
}

void entro_area(QMdiSubWindow* f, const QRect& area) {
    QWidget* w = f ? f->widget() : nullptr;
    if (!w || f->isHidden() || f->isMaximized() || f->isMinimized()) return;
    // The content's size as the child window's frame holds it now.
    if (f->layout()) f->layout()->activate();
    const QRect posto = adatta(w, f->geometry(), area, true, dimensione_propria(f));
    if (posto != f->geometry()) f->setGeometry(posto);
    // A content whose least size changed while the window was hidden (in
    // another language) takes it now, though the window keeps its size.
    if (QScrollArea* s = scorrimento_di(w)) s->setWidgetResizable(true);
    fuoco_in_vista(w);
}

void fuoco_in_vista(QWidget* w) {
    Scorrimento* s = w ? scorrimento_di(w) : nullptr;
    QWidget* c = s && s->widget() ? fuoco_in(s->widget()) : nullptr;
    if (!c) return;
    // At the size the window has now: its layouts, from the frame in, have
    // only asked to be laid out later.
    if (QWidget* cornice = w->parentWidget(); cornice && cornice->layout()) cornice->layout()->activate();
    if (w->layout()) w->layout()->activate();
    // (Qt's own follows a table's current cell, not the table.)
    parte_in_vista(c, c->rect());
}

void parte_in_vista(QWidget* c, const QRect& parte) {
    // The scroll area that holds the content of c's window, child window of
    // the main window or window of its own.
    Scorrimento* s = nullptr;
    for (QWidget* p = c ? c->parentWidget() : nullptr; p && !s; p = p->isWindow() ? nullptr : p->parentWidget())
        s = p->objectName() == QLatin1String("scorrimento") ? dynamic_cast<Scorrimento*>(p) : nullptr;
    if (!s || !s->widget() || !s->widget()->isAncestorOf(c)) return;
    // The whole part where the view holds it, else from its top left corner.
    const QRect posto(c->mapTo(s->widget(), parte.topLeft()), parte.size());
    const auto in_vista = [](QScrollBar* barra, int inizio, int fine, int vista) {
        if (fine >= barra->value() + vista) barra->setValue(std::min(inizio, fine + 1 - vista));
        if (inizio < barra->value()) barra->setValue(inizio);
    };
    in_vista(s->horizontalScrollBar(), posto.left(), posto.right(), s->viewport()->width());
    in_vista(s->verticalScrollBar(), posto.top(), posto.bottom(), s->viewport()->height());
}

FinestraFiglia::FinestraFiglia(QWidget* parent) : QMdiSubWindow(parent) {
    // Qt's frame keeps the way the focus last came into it. Taken by Tab
    // (round the window's controls), the frame passes it on in Tab's
    // direction at once; the way is over then. Kept, every later activation
    // of the window with the focus elsewhere (its Open after Close all, which
    // hid it while active) would pass the focus on again, one control
    // further from where the user left it each time. Connected after the
    // frame's own handling of the same change, which passes the focus on.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ora) {
        if (!di_passaggio_ || ora == this) return;
        di_passaggio_ = false;
        QFocusEvent altra_via(QEvent::FocusIn, Qt::OtherFocusReason);
        QMdiSubWindow::focusInEvent(&altra_via);
    });
}

void FinestraFiglia::focusInEvent(QFocusEvent* evento) {
    QMdiSubWindow::focusInEvent(evento);
    di_passaggio_ = evento->reason() == Qt::TabFocusReason || evento->reason() == Qt::BacktabFocusReason;
}

void FinestraFiglia::nota_dimensione_e_posto(const Prima& prima) {
    // A change of state resizes the window on its own (maximised it fills
    // the area, minimised it shrinks to its title bar, restored it takes back
    // the size it had): a size or a place is the user's only where the window
    // was in its normal state before the event and still is after it.
    constexpr Qt::WindowStates stati = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    if ((windowState() & stati) || (prima.stato & stati)) return;
    if (size() != prima.dimensione && widget()) {
        dimensionata_ = true;
        dimensione_utente_ = widget()->size();
    }
    spostata_ = spostata_ || pos() != prima.posto;
}

void FinestraFiglia::mouseMoveEvent(QMouseEvent* evento) {
    const Prima prima = adesso();
    QMdiSubWindow::mouseMoveEvent(evento);
    nota_dimensione_e_posto(prima);
}

void FinestraFiglia::mouseReleaseEvent(QMouseEvent* evento) {
    const Prima prima = adesso();
    QMdiSubWindow::mouseReleaseEvent(evento);
    nota_dimensione_e_posto(prima);
}

void FinestraFiglia::keyPressEvent(QKeyEvent* evento) {
    const Prima prima = adesso();
    QMdiSubWindow::keyPressEvent(evento);
    nota_dimensione_e_posto(prima);
}

void ridisponi_figlia(QMdiSubWindow* f, const QRect& area) {
    QWidget* w = f ? f->widget() : nullptr;
    if (!w || f->isMaximized() || f->isMinimized()) return;
    // The new captions have only asked for a layout later: every layout of
    // the window lays out now, innermost first, so each measures what the
    // ones inside it ask for with the new captions.
    const QList<QWidget*> controlli = w->findChildren<QWidget*>();
    for (auto c = controlli.rbegin(); c != controlli.rend(); ++c)
        if (QLayout* l = (*c)->layout()) l->activate();
    if (QLayout* l = w->layout()) l->activate();
    if (area.isValid()) entro_area(f, area);
    else f->resize(f->size() - w->size() + dimensione_propria(f));
}

QScrollArea* scorrimento(const QWidget* w) { return w ? scorrimento_di(w) : nullptr; }

std::int16_t classe_schermo(int w, int h) {
    std::int16_t classe = 0;
    if (w == 800 && h == 600) classe = 1;
    if (w > 1024 && h > 768) classe = 2;
    if (w > 1152 && h > 864) classe = 3;
    if (w > 1280 && h > 1024) classe = 4;
    if (w > 1600 && h > 1200) classe = 5;
    return classe;
}

std::int16_t classe_schermo() {
    const QScreen* schermo = QGuiApplication::primaryScreen();
    if (!schermo) return 0;
    const QSize dimensione = schermo->size();
    return classe_schermo(dimensione.width(), dimensione.height());
}

namespace {

// Fixes its window's size at the first show, once it is laid out and placed.
class MisuraFissa : public QObject {
public:
    explicit MisuraFissa(QWidget* w) : QObject(w) { w->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o == parent()) {
            auto* w = static_cast<QWidget*>(o);
            w->setFixedSize(w->size());
            w->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

// Brings back a top-level window that was minimised or maximised though it
// has no button for it.
class SenzaRiduzione : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::WindowStateChange || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow()) return false;
        // A window back from minimised brings back the windows of its own
        // that went with it.
        if (!w->isMinimized())
            for (QWidget* altra : QApplication::topLevelWidgets())
                if (altra != w && altra->isVisible() && altra->isMinimized() && altra->parentWidget() &&
                    altra->parentWidget()->window() == w && (stati_vietati(altra) & Qt::WindowMinimized))
                    riporta(altra, Qt::WindowMinimized);
        const Qt::WindowStates vietati = stati_vietati(w);
        if (!(w->windowState() & vietati)) return false;
        riporta(w, vietati);
        return false;
    }
    // Takes the states vietati off w once the change that set them is done.
    static void riporta(QWidget* w, Qt::WindowStates vietati) {
        QTimer::singleShot(0, w, [w, vietati] {
            if (!(w->windowState() & vietati)) return;
            // Minimised with the window it belongs to (the main window, by
            // its own button): it comes back with that window. Brought back
            // alone, the window manager would bring its owner back too.
            const QWidget* padre = w->parentWidget() ? w->parentWidget()->window() : nullptr;
            if ((w->windowState() & Qt::WindowMinimized) && padre && padre->isMinimized()) return;
            w->setWindowState(w->windowState() & ~vietati);
            if (w->isVisible()) {
                w->show();
                w->raise();
                w->activateWindow();
            }
        });
    }
    static Qt::WindowStates stati_vietati(const QWidget* w) {
        const Qt::WindowFlags f = w->windowFlags();
        Qt::WindowStates stati;
        if (!f.testFlag(Qt::WindowMinimizeButtonHint)) stati |= Qt::WindowMinimized;
        if (!f.testFlag(Qt::WindowMaximizeButtonHint) && w->minimumSize() == w->maximumSize())
            stati |= Qt::WindowMaximized | Qt::WindowFullScreen;
        return stati;
    }
};

// What a file dialog shows of each file it lists, told by its name and kind
// alone. Qt's own provider reads a file whose name does not tell its type, in
// the window's thread, which then waits for good on a file that never answers
// (/proc/kmsg, a file of a network folder that is gone): nothing here opens a
// file.
class IconeDaiNomi : public QFileIconProvider {
public:
    QIcon icon(IconType tipo) const override { return QFileIconProvider::icon(tipo); }
    QIcon icon(const QFileInfo& file) const override {
        if (file.isDir()) return QFileIconProvider::icon(Folder);
        const QMimeType genere = mime().mimeTypeForFile(file.fileName(), QMimeDatabase::MatchExtension);
        return QIcon::fromTheme(genere.iconName(), QFileIconProvider::icon(File));
    }
    QString type(const QFileInfo& file) const override {
        if (file.isDir()) return QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms");
        if (!file.isFile()) return QCoreApplication::translate("QAbstractFileIconProvider", "Unknown");
        const QMimeType genere = mime().mimeTypeForFile(file.fileName(), QMimeDatabase::MatchExtension);
        return genere.comment().isEmpty() ? genere.name() : genere.comment();
    }

private:
    static const QMimeDatabase& mime() {
        static const QMimeDatabase database;
        return database;
    }
};

// Whether w is a top-level window of the program: a window, a dialog, a
// tool window or the splash; not a menu, a list that drops down or a tip.
bool finestra_del_programma(const QWidget* w) {
    if (!w->isWindow()) return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
    case Qt::SplashScreen: return true;
    default: return false;
    }
}

// The top-level window of the program that the program shows with event e,
// or none. The show event comes before the window is mapped, so what is set
// then holds from its first appearance.
QWidget* finestra_che_appare(QObject* o, QEvent* e) {
    if (e->type() != QEvent::Show || e->spontaneous() || !o->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(o);
    return finestra_del_programma(w) ? w : nullptr;
}

// After a screen has gone (Qt has given its windows another screen by then):
// each window shown whose title bar lay on it comes back inside its screen.
void sugli_schermi_rimasti() {
    const QList<QWidget*> finestre = QApplication::topLevelWidgets();
    const QList<QPointer<QWidget>> vive(finestre.cbegin(), finestre.cend());
    for (const QPointer<QWidget>& w : vive) {
        if (!w || !w->isVisible() || !finestra_del_programma(w)) continue;
        if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) continue;
        if (!titolo_raggiungibile(w->frameGeometry(), cornice_finestra(w).top())) entro_lo_schermo(w);
    }
}

// A message box whose text holds a word wider than a third of its screen (a
// file's path, a name of 255 bytes) shows that word shortened in the middle,
// and its whole text in its details: a message box cannot wrap a word
// inside, and would run it past its edge or cut the lines after it.
void parole_accorciate(QMessageBox* m) {
    auto* etichetta = m->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* schermo = m->screen() ? m->screen() : QGuiApplication::primaryScreen();
    if (!etichetta || !schermo || m->textFormat() == Qt::RichText) return;
    const QString intero = m->text();
    if (m->textFormat() == Qt::AutoText && Qt::mightBeRichText(intero)) return;
    const QFontMetrics metrica(etichetta->font());
    const int massima = schermo->availableGeometry().width() / 3;
    QString testo;
    qsizetype da = 0;
    static const QRegularExpression parola(QStringLiteral("\\S+"));
    for (const QRegularExpressionMatch& p : parola.globalMatch(intero)) {
        testo += intero.mid(da, p.capturedStart() - da);
        testo += metrica.elidedText(p.captured(), Qt::ElideMiddle, massima);
        da = p.capturedEnd();
    }
    testo += intero.mid(da);
    if (testo == intero) return;
    m->setText(testo);
    if (m->detailedText().isEmpty()) m->setDetailedText(intero);
}

// What every top-level window of the program gets as it first appears:
// - the program's icon (not the one of the window it belongs to, such as
//   the blank icon of a child window of the main window);
// - a dialog (a message box too), its title whole in the title bar;
// - a message box, its words within the screen (parole_accorciate);
// - a file dialog (the program's own, or the printer dialog's file
//   chooser), files told by their names, before its event loop handles the
//   first files found;
// - its place inside the screen, its size being set by then.
class AllaComparsa : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        QWidget* w = finestra_che_appare(o, e);
        if (!w) return false;
        const QIcon icona = icona_programma();
        if (w->windowIcon().cacheKey() != icona.cacheKey()) w->setWindowIcon(icona);
        if (auto* m = qobject_cast<QMessageBox*>(w)) parole_accorciate(m);
        largo_quanto_il_titolo(w);
        if (auto* dialogo = qobject_cast<QFileDialog*>(w); dialogo && dialogo->iconProvider() != &icone_)
            dialogo->setIconProvider(&icone_);
        entro_lo_schermo(w);
        return false;
    }

private:
    IconeDaiNomi icone_;
};

// A window of the program that goes while it has the focus (a dialog closed
// by its button, Escape or the window manager) gives the focus back to the
// window it was opened over, where that one is still shown, and so to the
// control there that had it. The window manager chooses the window that gets
// the focus then: the one the window that went belongs to (openbox), or the
// program's main window (xfwm4, once it has handled what came before: a
// request of the program's at the window's going would come first and be
// undone). Its choice is the first change of the focus after the window
// went; where it is another window of the program, the window opened over
// takes the focus back, unless the user pressed a key or a button
// meanwhile (a click that chose that window). A choice of none is left as
// it is, and a window that comes up meanwhile takes the focus as ever.
class RitornoAllApritore : public QObject {
public:
    explicit RitornoAllApritore(QObject* padre) : QObject(padre) {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* ora) {
            if (!apritore_) return;
            if (!ora || ora == apritore_->windowHandle()) {
                apritore_ = nullptr;
                return;
            }
            // After the events that came with it (the press of a click).
            QTimer::singleShot(0, this, [this] {
                const QPointer<QWidget> apritore = apritore_;
                apritore_ = nullptr;
                if (apritore && apritore->isVisible() && !apritore->isMinimized()) apritore->activateWindow();
            });
        });
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (e->spontaneous()) apritore_ = nullptr;
            return false;
        case QEvent::Show:
        case QEvent::Hide: break;
        default: return false;
        }
        if (e->spontaneous() || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!finestra_del_programma(w)) return false;
        if (e->type() == QEvent::Show) {
            apritore_ = nullptr;
            // Opened over the window that has the focus as it comes up (also
            // a window of the program's with no parent, the licence's).
            QWidget* sopra = nullptr;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t != w && t->windowHandle() && t->windowHandle() == QGuiApplication::focusWindow()) sopra = t;
            aperta_su_.insert(w, sopra);
            return false;
        }
        const QPointer<QWidget> sopra = aperta_su_.take(w);
        if (!w->windowHandle() || QGuiApplication::focusWindow() != w->windowHandle()) return false;
        QWidget* apritore = sopra ? sopra.data() : w->parentWidget() ? w->parentWidget()->window() : nullptr;
        apritore_ = apritore && apritore->isVisible() && !apritore->isMinimized() ? apritore : nullptr;
        return false;
    }

private:
    // The window that gets the focus back, until the manager has chosen.
    QPointer<QWidget> apritore_;
    // Each window shown, with the window it was opened over.
    QHash<const QWidget*, QPointer<QWidget>> aperta_su_;
};

// The caption bar of a dialog that the window manager gives no title bar:
// the program's icon and the window's title, in the colours of a selected
// caption; a drag on it moves the window.
class BarraTitolo : public QWidget {
public:
    explicit BarraTitolo(QWidget* finestra) : QWidget(finestra) {
        setObjectName(QStringLiteral("barra_titolo"));
        setAutoFillBackground(true);
        QPalette colori = palette();
        colori.setColor(QPalette::Window, colori.color(QPalette::Active, QPalette::Highlight));
        colori.setColor(QPalette::WindowText, colori.color(QPalette::Active, QPalette::HighlightedText));
        setPalette(colori);
        auto* icona = new QLabel(this);
        icona->setObjectName(QStringLiteral("icona_titolo"));
        icona->setPixmap(icona_programma().pixmap(16, 16));
        testo = new QLabel(finestra->windowTitle(), this);
        testo->setObjectName(QStringLiteral("testo_titolo"));
        QFont grassetto = testo->font();
        grassetto.setBold(true);
        testo->setFont(grassetto);
        testo->setAlignment(Qt::AlignCenter);
        auto* riga = new QHBoxLayout(this);
        riga->setContentsMargins(4, 3, 4 + 16, 3);
        riga->addWidget(icona);
        riga->addWidget(testo, 1);
    }
    QLabel* testo;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        // The window manager moves it where it can, as by a title bar.
        if (window()->windowHandle() && window()->windowHandle()->startSystemMove()) return;
        presa_ = e->globalPosition().toPoint() - window()->pos();
        trascina_ = true;
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (trascina_) window()->move(e->globalPosition().toPoint() - presa_);
    }
    void mouseReleaseEvent(QMouseEvent*) override { trascina_ = false; }

private:
    bool trascina_ = false;
    QPoint presa_;
};

// The caption bar across the top of its window, inside its border.
void metti_barra(QWidget* barra) {
    barra->setGeometry(1, 1, barra->parentWidget()->width() - 2, barra->sizeHint().height());
}

// Keeps the caption bar across the top of its dialog with the dialog's
// title, and refuses to close the dialog but by its button.
class SoloPulsante : public QObject {
public:
    SoloPulsante(QDialog* d, BarraTitolo* barra, QAbstractButton* uscita)
        : QObject(d), barra_(barra), uscita_(uscita) {
        d->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* d = static_cast<QWidget*>(o);
        switch (e->type()) {
        case QEvent::KeyPress:
            // Escape reaches the dialog when no control wanted it: it closes
            // nothing here, and says so as a refused close request does.
            if (static_cast<QKeyEvent*>(e)->matches(QKeySequence::Cancel)) {
                servizi().segnaleAcustico();
                return true;
            }
            break;
        case QEvent::Resize: metti_barra(barra_); break;
        case QEvent::Paint: {
            // The single border that the manager does not draw; the
            // background is already there, the controls come after.
            QPainter p(d);
            p.setPen(d->palette().color(QPalette::Shadow));
            p.drawRect(d->rect().adjusted(0, 0, -1, -1));
            break;
        }
        case QEvent::WindowTitleChange: barra_->testo->setText(d->windowTitle()); break;
        case QEvent::Close:
            // The user's request through the window manager; the program's
            // own close (at its end) is the dialog's to take.
            if (!e->spontaneous()) break;
            e->ignore();
            if (uscita_) uscita_->setFocus(Qt::OtherFocusReason);
            servizi().segnaleAcustico();
            return true;
        default: break;
        }
        return false;
    }

private:
    BarraTitolo* barra_;
    QPointer<QAbstractButton> uscita_;
};

}  // namespace

void cornice_senza_pulsanti(QDialog* d, QAbstractButton* uscita) {
    // A border and no title bar: the manager has nowhere to put a button.
    // Its size is fixed where it is first shown.
    d->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    new MisuraFissa(d);
    auto* barra = new BarraTitolo(d);
    new SoloPulsante(d, barra, uscita);
    // The content begins below the bar, the bar's width is the window's least.
    if (QLayout* l = d->layout()) {
        QMargins margini = l->contentsMargins();
        margini.setTop(margini.top() + 1 + barra->sizeHint().height());
        l->setContentsMargins(margini);
    }
    d->setMinimumWidth(std::max(d->minimumWidth(), barra->sizeHint().width() + 2));
    metti_barra(barra);
}

void prepara_applicazione() {
    QApplication::setWindowIcon(icona_programma());
    regole_tastiera();
    righe_intere_in_fondo();
    tabelle_accessibili();
    bus_accessibile();
    suggerimenti_nello_schermo();
    static SenzaRiduzione* guardia = nullptr;
    if (!guardia && qApp) {
        guardia = new SenzaRiduzione(qApp);
        qApp->installEventFilter(guardia);
        qApp->installEventFilter(new AllaComparsa(qApp));
        qApp->installEventFilter(new RitornoAllApritore(qApp));
        QObject::connect(qApp, &QGuiApplication::screenRemoved, guardia,
                         [] { QTimer::singleShot(0, qApp, sugli_schermi_rimasti); });
    }
}

}  // namespace soffil
