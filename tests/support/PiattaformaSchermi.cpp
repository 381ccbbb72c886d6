// The test platform of PiattaformaSchermi.h: Qt's platform interface for a
// raster desktop of several screens, no window system behind it.
#include "PiattaformaSchermi.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QtPlugin>

#include <qpa/qplatformbackingstore.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qplatformintegrationplugin.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformtheme.h>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>
#include <QtGui/private/qgenericunixeventdispatcher_p.h>
#include <QtGui/private/qgenericunixfontdatabase_p.h>
#include <QtGui/private/qwindow_p.h>

#include <memory>

namespace fixture {
namespace {

// Holds the monitors that usa_monitor records before the application exists;
// Integrazione::initialize turns them into screens once, and later changes go through
// cambia_monitor instead.
QList<Monitor>& richiesti() {
    static QList<Monitor> monitor;
    return monitor;
}

// One screen whose geometry, free area and name all come from its Monitor; cambia_monitor rewrites
// that Monitor in place, so a kept screen keeps its QScreen.
class Schermo : public QPlatformScreen {
public:
    explicit Schermo(const Monitor& m) : monitor(m) {}
    QRect geometry() const override { return monitor.geometria; }
    // An empty free area means no panels. For example, geometry 0,0 1920x1080 with libera empty
    // gives all 1920x1080 as available.
    QRect availableGeometry() const override { return monitor.libera.isEmpty() ? monitor.geometria : monitor.libera; }
    int depth() const override { return 32; }
    QImage::Format format() const override { return QImage::Format_RGB32; }
    QDpi logicalDpi() const override { return {96, 96}; }
    QDpi logicalBaseDpi() const override { return {96, 96}; }
    QString name() const override { return monitor.nome; }
    // One desktop: a window moves from one screen to another.
    QList<QPlatformScreen*> virtualSiblings() const override;
    Monitor monitor;
};

// The live screens, shared by virtualSiblings, schermo_normale, cambia_monitor and the
// integration's destructor; after each cambia_monitor they are in the order of the list it was
// given.
QList<Schermo*>& schermi() {
    static QList<Schermo*> elenco;
    return elenco;
}

// Every screen lists all screens, itself included, so they form a single virtual desktop.
QList<QPlatformScreen*> Schermo::virtualSiblings() const {
    return {schermi().cbegin(), schermi().cend()};
}

// A top-level window as the manager frames and places it.
class Finestra : public QPlatformWindow {
public:
    // The ids start at 1 and the counter is shared by all windows. The first geometry goes through
    // setGeometry so that a frame-inclusive position is shifted; a non-normal initial state is
    // applied at once.
    explicit Finestra(QWindow* w) : QPlatformWindow(w) {
        static WId contatore = 0;
        id_ = ++contatore;
        setGeometry(windowGeometry());
        if (w->windowStates() != Qt::WindowNoState) setWindowState(w->windowStates());
    }
    WId winId() const override { return id_; }
    // Child, full-screen and frameless windows, and popups, tooltips, splash screens, desktops and
    // subwindows get no frame. A window that customises its hints without a title gets the border
    // alone; every other window gets border plus title bar.
    QMargins frameMargins() const override {
        const QWindow* w = window();
        const Qt::WindowFlags f = w->flags();
        if (w->parent() || (w->windowStates() & Qt::WindowFullScreen) || f.testFlag(Qt::FramelessWindowHint))
            return {};
        switch (w->type()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::SplashScreen:
        case Qt::Desktop:
        case Qt::SubWindow: return {};
        default: break;
        }
        if (f.testFlag(Qt::CustomizeWindowHint) && !f.testFlag(Qt::WindowTitleHint))
            return {kBordoGestore, kBordoGestore, kBordoGestore, kBordoGestore};
        return kCorniceGestore;
    }
    // With margins {4,24,4,4}, a frame-inclusive request at 100,100 places the window itself at
    // 104,124.
    void setGeometry(const QRect& r) override {
        QRect dentro = r;
        // A place asked for the frame: the window lies inside it.
        if (qt_window_private(window())->positionPolicy == QWindowPrivate::WindowFrameInclusive)
            dentro.translate(frameMargins().left(), frameMargins().top());
        // Maximised, the window keeps its place; the new one is where a
        // restore takes it.
        normale_ = dentro;
        // In any other state the request is only remembered in normale_, and the window does not
        // move.
        if (window()->windowStates() == Qt::WindowNoState) poni(dentro);
    }
    // A minimised window keeps its geometry. Maximised, the window fills its screen's free area
    // less its frame: for example, free 0,0 1920x1040 less {4,24,4,4} gives 4,24 1912x1012.
    void setWindowState(Qt::WindowStates stato) override {
        const QMargins cornice = frameMargins();
        if (stato & Qt::WindowMinimized)
            ;
        else if (stato & Qt::WindowFullScreen)
            poni(schermo_normale()->geometry());
        else if (stato & Qt::WindowMaximized)
            poni(schermo_normale()->availableGeometry().marginsRemoved(cornice));
        else
            poni(normale_);
        // Reported after poni, so a visible window has already received its new geometry when the
        // state change arrives.
        QWindowSystemInterface::handleWindowStateChanged(window(), stato);
    }
    // Repeated calls with the same value do nothing. Showing activates the window (tooltips
    // excepted), then reports its geometry and exposes its whole area; hiding sends an empty
    // expose.
    void setVisible(bool visibile) override {
        if (visibile == visibile_) return;
        visibile_ = visibile;
        if (visibile) {
            if (window()->type() != Qt::ToolTip)
                QWindowSystemInterface::handleWindowActivated(window(), Qt::ActiveWindowFocusReason);
            QWindowSystemInterface::handleGeometryChange(window(), geometry());
            QWindowSystemInterface::handleExposeEvent(window(), QRect(QPoint(), geometry().size()));
        } else {
            QWindowSystemInterface::handleExposeEvent(window(), QRegion());
        }
    }
    // Sizes and the stacking order are the manager's own business.
    void propagateSizeHints() override {}
    void raise() override {}
    void lower() override {}
    // A hidden window is never activated.
    void requestActivateWindow() override {
        if (visibile_) QWindowSystemInterface::handleWindowActivated(window(), Qt::ActiveWindowFocusReason);
    }

private:
    // The screen that the window's place in the normal state lies on, where
    // the manager maximises it.
    const QPlatformScreen* schermo_normale() const {
        // Takes the first screen in list order that contains the centre of the normal place. For
        // example, with screens at x 0–1919 and 1920–3839, a centre at x=2500 picks the second. If
        // none contains it, the window's current screen is used.
        for (const Schermo* s : schermi())
            if (s->geometry().contains(normale_.center())) return s;
        return screen();
    }
    void poni(QRect r) {
        // Sizes are kept at least 1x1, so a 0x0 request becomes 1x1.
        r.setSize(r.size().expandedTo(QSize(1, 1)));
        QPlatformWindow::setGeometry(r);
        // A hidden window only stores its geometry; setVisible reports it when the window is
        // shown.
        if (!visibile_) return;
        QWindowSystemInterface::handleGeometryChange(window(), r);
        QWindowSystemInterface::handleExposeEvent(window(), QRect(QPoint(), r.size()));
    }
    WId id_;
    bool visibile_ = false;
    QRect normale_;
};

// The backing store is a QImage in RGB32 that is reallocated only when its size changes; flush
// shows nothing, and toImage hands the painted pixels to the tests.
class Memoria : public QPlatformBackingStore {
public:
    using QPlatformBackingStore::QPlatformBackingStore;
    QPaintDevice* paintDevice() override { return &immagine_; }
    void flush(QWindow*, const QRegion&, const QPoint&) override {}
    void resize(const QSize& dimensione, const QRegion&) override {
        if (immagine_.size() != dimensione) immagine_ = QImage(dimensione, QImage::Format_RGB32);
    }
    QImage toImage() const override { return immagine_; }

private:
    QImage immagine_;
};

// The offscreen platform's look, so that windows take the sizes they take
// in the other tests: the Fusion style, a 9 pt sans-serif face.
class Tema : public QPlatformTheme {
public:
    QVariant themeHint(ThemeHint h) const override {
        if (h == StyleNames) return QStringList(QStringLiteral("Fusion"));
        return QPlatformTheme::themeHint(h);
    }
    // Only the system and fixed fonts are given; every other role gets nullptr from here.
    const QFont* font(Font tipo) const override {
        static const QFont sistema(QStringLiteral("Sans Serif"), 9);
        static const QFont fisso(QStringLiteral("monospace"), 9);
        if (tipo == SystemFont) return &sistema;
        if (tipo == FixedFont) return &fisso;
        return nullptr;
    }
};

class Integrazione : public QPlatformIntegration {
public:
    Integrazione() = default;
    // Removes screens from last to first; takeLast drops each from the list before Qt destroys it.
    ~Integrazione() override {
        while (!schermi().isEmpty()) QWindowSystemInterface::handleScreenRemoved(schermi().takeLast());
    }
    // Builds the screens from the monitors recorded by usa_monitor.
    void initialize() override { cambia_monitor(richiesti()); }
    bool hasCapability(Capability c) const override {
        return c == ThreadedPixmaps || c == MultipleWindows || QPlatformIntegration::hasCapability(c);
    }
    QPlatformWindow* createPlatformWindow(QWindow* w) const override {
        auto* f = new Finestra(w);
        f->requestActivateWindow();
        return f;
    }
    QPlatformBackingStore* createPlatformBackingStore(QWindow* w) const override { return new Memoria(w); }
    QAbstractEventDispatcher* createEventDispatcher() const override { return createUnixEventDispatcher(); }
    // Mutable because this const method hands out a non-const pointer.
    QPlatformFontDatabase* fontDatabase() const override { return &caratteri_; }
    // This theme name must match the one that createPlatformTheme accepts.
    QStringList themeNames() const override { return {QStringLiteral("soffilschermi")}; }
    QPlatformTheme* createPlatformTheme(const QString& nome) const override {
        return nome == QLatin1String("soffilschermi") ? new Tema : nullptr;
    }

private:
    mutable QGenericUnixFontDatabase caratteri_;
};

}  // namespace

// The plugin key is compared without regard to case; any other key gets nullptr.
QPlatformIntegration* integrazione(const QString& chiave) {
    return chiave.compare(QLatin1String("soffilschermi"), Qt::CaseInsensitive) == 0 ? new Integrazione : nullptr;
}

// Must run before the QGuiApplication is created: the environment variable makes Qt load this
// plugin, and initialize then reads richiesti.
void usa_monitor(const QList<Monitor>& monitor) {
    richiesti() = monitor;
    qputenv("QT_QPA_PLATFORM", "soffilschermi");
}

// Screens are matched by name. For example, going from [A,B] to [B,C] keeps B with its new
// geometry, adds C (not primary, since it is not first), makes B primary and removes A. A name
// repeated in the new list gets a fresh screen for its second entry, because the first match has
// already been taken out of vecchi.
void cambia_monitor(const QList<Monitor>& monitor) {
    QList<Schermo*> vecchi = schermi();
    QList<Schermo*> nuovi;
    for (qsizetype i = 0; i < monitor.size(); ++i) {
        const Monitor& m = monitor[i];
        Schermo* s = nullptr;
        // If old screens share a name, the last of them is the one reused.
        for (Schermo* v : vecchi)
            if (v->monitor.nome == m.nome) s = v;
        if (s) {
            vecchi.removeOne(s);
            s->monitor = m;
            QWindowSystemInterface::handleScreenGeometryChange(s->screen(), s->geometry(), s->availableGeometry());
        } else {
            s = new Schermo(m);
            schermi().append(s);
            // A new screen at index 0 enters as the primary.
            QWindowSystemInterface::handleScreenAdded(s, i == 0);
        }
        nuovi.append(s);
    }
    if (!nuovi.isEmpty() && QGuiApplication::primaryScreen() != nuovi.first()->screen())
        QWindowSystemInterface::handlePrimaryScreenChanged(nuovi.first());
    for (Schermo* v : vecchi) {
        // Taken out of the list before handleScreenRemoved destroys it, so virtualSiblings never
        // returns a removed screen.
        schermi().removeOne(v);
        QWindowSystemInterface::handleScreenRemoved(v);
    }
    // Puts the list in the requested order, the primary first.
    schermi() = nuovi;
}

}  // namespace fixture

class PiattaformaSchermi : public QPlatformIntegrationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformIntegrationFactoryInterface_iid FILE "PiattaformaSchermi.json")
public:
    // Ignores the platform arguments.
    QPlatformIntegration* create(const QString& chiave, const QStringList&) override {
        return fixture::integrazione(chiave);
    }
};

// Registers the plugin statically, so a test program that links this file can load the platform by
// its key.
Q_IMPORT_PLUGIN(PiattaformaSchermi)

#include "PiattaformaSchermi.moc"
