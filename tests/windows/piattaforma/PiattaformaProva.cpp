#include "PiattaformaProva.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWindow>
#include <QtPlugin>

#include <QtGui/private/qgenericunixeventdispatcher_p.h>
#include <QtGui/private/qgenericunixfontdatabase_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qwindow_p.h>
#include <qpa/qplatformbackingstore.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatforminputcontextfactory_p.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qplatformintegrationplugin.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformservices.h>
#include <qpa/qplatformtheme.h>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <memory>

namespace piattaforma_prova {
namespace {

class Integrazione;

class SchermoProva : public QPlatformScreen {
public:
    SchermoProva(const Integrazione& integrazione, const Schermo& s) : integrazione_(integrazione), s_(s) {}
    QRect geometry() const override { return s_.geometria; }
    QRect availableGeometry() const override { return s_.libera.isEmpty() ? s_.geometria : s_.libera; }
    int depth() const override { return 32; }
    QImage::Format format() const override { return QImage::Format_RGB32; }
    QDpi logicalDpi() const override { return {96, 96}; }
    QDpi logicalBaseDpi() const override { return {96, 96}; }
    qreal devicePixelRatio() const override { return 1; }
    QString name() const override { return s_.nome; }
    QList<QPlatformScreen*> virtualSiblings() const override;
    void cambia(const Schermo& s) {
        s_ = s;
        QWindowSystemInterface::handleScreenGeometryChange(screen(), geometry(), availableGeometry());
    }

private:
    const Integrazione& integrazione_;
    Schermo s_;
};

// The offscreen platform's look: the Fusion style, its fonts.
class Tema : public QPlatformTheme {
public:
    QVariant themeHint(ThemeHint h) const override {
        if (h == StyleNames) return QStringList{QStringLiteral("Fusion")};
        return QPlatformTheme::themeHint(h);
    }
    const QFont* font(Font tipo) const override {
        static const QFont sistema(QStringLiteral("Sans Serif"), 9);
        static const QFont fisso(QStringLiteral("monospace"), 9);
        if (tipo == SystemFont) return &sistema;
        if (tipo == FixedFont) return &fisso;
        return nullptr;
    }
};

// What a window draws, kept in memory.
class Memoria : public QPlatformBackingStore {
public:
    using QPlatformBackingStore::QPlatformBackingStore;
    QPaintDevice* paintDevice() override { return &immagine_; }
    void flush(QWindow*, const QRegion&, const QPoint&) override {}
    void resize(const QSize& dimensione, const QRegion&) override {
        const QImage::Format formato =
            window()->format().hasAlpha() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        if (immagine_.size() != dimensione) immagine_ = QImage(dimensione, formato);
    }
    void beginPaint(const QRegion& regione) override {
        if (!immagine_.hasAlphaChannel()) return;
        QPainter p(&immagine_);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : regione) p.fillRect(r, Qt::transparent);
    }
    QImage toImage() const override { return immagine_; }

private:
    QImage immagine_;
};

class FinestraProva;

// What a test program asked for before the application existed.
struct Richiesta {
    QList<Schermo> schermi;
    QMargins cornice{4, 28, 4, 4};
};
Richiesta& richiesta() {
    static Richiesta r;
    return r;
}

class Integrazione : public QPlatformIntegration {
public:
    explicit Integrazione(const QStringList& parametri) : cornice_(richiesta().cornice) {
        for (const QString& p : parametri)
            if (p.startsWith(QLatin1String("configfile="))) leggi(p.mid(11));
        if (schermi_.isEmpty())
            for (const Schermo& s : richiesta().schermi) aggiungi(s);
        if (schermi_.isEmpty()) aggiungi({QStringLiteral("schermo"), QRect(0, 0, 800, 600), {}});
    }
    ~Integrazione() override {
        while (!schermi_.isEmpty()) QWindowSystemInterface::handleScreenRemoved(schermi_.takeLast());
    }
    void initialize() override { ingresso_.reset(QPlatformInputContextFactory::create()); }
    bool hasCapability(Capability c) const override {
        return c == ThreadedPixmaps || c == MultipleWindows || QPlatformIntegration::hasCapability(c);
    }
    QPlatformWindow* createPlatformWindow(QWindow* w) const override;
    QPlatformBackingStore* createPlatformBackingStore(QWindow* w) const override { return new Memoria(w); }
    QAbstractEventDispatcher* createEventDispatcher() const override { return createUnixEventDispatcher(); }
    QPlatformFontDatabase* fontDatabase() const override { return &caratteri_; }
    QPlatformInputContext* inputContext() const override { return ingresso_.get(); }
    QStringList themeNames() const override { return {QStringLiteral("schermiprova")}; }
    QPlatformTheme* createPlatformTheme(const QString& nome) const override {
        return nome == QLatin1String("schermiprova") ? new Tema : nullptr;
    }
    QPlatformServices* services() const override { return &servizi_; }

    const QList<SchermoProva*>& schermi() const { return schermi_; }
    QMargins cornice() const { return cornice_; }
    void imposta(const QList<Schermo>& nuovi) {
        QList<SchermoProva*> vecchi = schermi_;
        QList<SchermoProva*> restano;
        for (const Schermo& n : nuovi) {
            SchermoProva* presente = nullptr;
            for (SchermoProva* s : vecchi)
                if (s->name() == n.nome) presente = s;
            if (presente) {
                vecchi.removeOne(presente);
                presente->cambia(n);
            } else {
                presente = aggiungi(n);
            }
            restano.append(presente);
        }
        if (!restano.isEmpty() && QGuiApplication::primaryScreen() != restano.first()->screen())
            QWindowSystemInterface::handlePrimaryScreenChanged(restano.first());
        for (SchermoProva* v : vecchi) {
            schermi_.removeOne(v);
            QWindowSystemInterface::handleScreenRemoved(v);
        }
        schermi_ = restano;
    }

    // The windows activated, the last one last: where the focus goes when
    // the window that has it goes.
    void attivata(QWindow* w) {
        attivate_.removeAll(nullptr);
        attivate_.removeAll(w);
        if (w) attivate_.append(w);
    }
    QWindow* precedente(const QWindow* esclusa) const {
        for (qsizetype i = attivate_.size() - 1; i >= 0; --i) {
            QWindow* w = attivate_[i];
            if (w && w != esclusa && w->isVisible() && w->isTopLevel()) return w;
        }
        return nullptr;
    }
    // The first window activated that is still shown, but esclusa.
    QWindow* prima(const QWindow* esclusa) const {
        for (QWindow* w : attivate_)
            if (w && w != esclusa && w->isVisible() && w->isTopLevel()) return w;
        return nullptr;
    }
    // The window the manager gives the focus when andata, which had it, goes.
    QWindow* dopo_la_chiusura(const QWindow* andata) const {
        switch (dopo_la_chiusura_) {
        case FuocoDopoLaChiusura::appartiene: {
            QWindow* sotto = andata->transientParent();
            return sotto && sotto->isVisible() ? sotto : precedente(andata);
        }
        case FuocoDopoLaChiusura::prima_finestra: return prima(andata);
        }
        return nullptr;
    }
    FuocoDopoLaChiusura dopo_la_chiusura_ = FuocoDopoLaChiusura::appartiene;
    bool scelta_dopo_ = false;

private:
    void leggi(const QString& percorso) {
        QFile file(percorso);
        if (!file.open(QIODevice::ReadOnly)) qFatal("schermiprova: cannot read %s", qPrintable(percorso));
        const QJsonObject config = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonArray cornice = config.value(QLatin1String("cornice")).toArray();
        if (cornice.size() == 4)
            cornice_ = QMargins(cornice[0].toInt(), cornice[1].toInt(), cornice[2].toInt(), cornice[3].toInt());
        for (const QJsonValue v : config.value(QLatin1String("screens")).toArray()) {
            const QJsonObject o = v.toObject();
            Schermo s{o.value(QLatin1String("name")).toString(),
                      QRect(o.value(QLatin1String("x")).toInt(), o.value(QLatin1String("y")).toInt(),
                            o.value(QLatin1String("width")).toInt(640), o.value(QLatin1String("height")).toInt(480)),
                      {}};
            const QJsonArray libera = o.value(QLatin1String("libera")).toArray();
            if (libera.size() == 4)
                s.libera = QRect(libera[0].toInt(), libera[1].toInt(), libera[2].toInt(), libera[3].toInt());
            aggiungi(s);
        }
    }
    SchermoProva* aggiungi(const Schermo& s) {
        auto* schermo = new SchermoProva(*this, s);
        schermi_.append(schermo);
        QWindowSystemInterface::handleScreenAdded(schermo);
        return schermo;
    }

    QList<SchermoProva*> schermi_;
    QMargins cornice_;
    mutable QGenericUnixFontDatabase caratteri_;
    mutable QPlatformServices servizi_;
    std::unique_ptr<QPlatformInputContext> ingresso_;
    QList<QPointer<QWindow>> attivate_;
};

QList<QPlatformScreen*> SchermoProva::virtualSiblings() const {
    QList<QPlatformScreen*> tutti;
    for (SchermoProva* s : integrazione_.schermi()) tutti.append(s);
    return tutti;
}

class FinestraProva : public QPlatformWindow {
public:
    FinestraProva(QWindow* w, Integrazione& integrazione) : QPlatformWindow(w), integrazione_(integrazione) {
        static WId contatore = 0;
        id_ = ++contatore;
        if (w->windowStates() == Qt::WindowNoState) {
            setGeometry(windowGeometry());
        } else {
            // Mapped maximised, it keeps the place and size the window asks
            // for as the ones it restores to, as X11's managers do.
            normale_ = windowGeometry();
            if (qt_window_private(w)->positionPolicy == QWindowPrivate::WindowFrameInclusive) {
                const QMargins m = cornice_per(Qt::WindowNoState);
                normale_.translate(m.left(), m.top());
            }
            setWindowState(w->windowStates());
        }
    }
    WId winId() const override { return id_; }
    QMargins frameMargins() const override { return cornice_; }

    // A request of the program: the window's place (its frame's where the
    // program moved it), which the manager keeps until the window is maximised.
    // With one axis alone maximised the window moves along the other, and
    // the request is the frame it restores to.
    void setGeometry(const QRect& r) override {
        if (window()->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) {
            normale_ = r;
            return;
        }
        if (!assi_) cornice_ = cornice_per(window()->windowStates());
        QRect g(r.topLeft(), r.size().expandedTo(QSize(1, 1)));
        if (qt_window_private(window())->positionPolicy == QWindowPrivate::WindowFrameInclusive)
            g.translate(cornice_.left(), cornice_.top());
        normale_ = g;
        applica(assi_ ? disposta(assi_) : g);
    }

    // The manager keeps no size limits of its own.
    void propagateSizeHints() override {}

    void setWindowFlags(Qt::WindowFlags) override { cornice_ = cornice_per(window()->windowStates()); }

    void setWindowState(Qt::WindowStates stato) override {
        if (stato & Qt::WindowMaximized) assi_ = kEntrambi;
        else if (!(stato & (Qt::WindowMinimized | Qt::WindowFullScreen))) assi_ = 0;
        cornice_ = cornice_per(stato);
        if (stato & Qt::WindowMinimized) {
        } else if (stato & Qt::WindowFullScreen) {
            applica(schermo()->geometry());
        } else if (stato & Qt::WindowMaximized) {
            applica(schermo()->availableGeometry().marginsRemoved(cornice_));
        } else if (normale_.isValid()) {
            applica(normale_);
        }
        QWindowSystemInterface::handleWindowStateChanged(window(), stato);
    }

    void setVisible(bool visibile) override {
        if (visibile == visibile_) return;
        visibile_ = visibile;
        if (visibile) {
            if (in_sospeso_) {
                in_sospeso_ = false;
                QWindowSystemInterface::handleGeometryChange(window(), geometry());
            }
            QWindowSystemInterface::handleExposeEvent(window(), QRect(QPoint(), geometry().size()));
            if (window()->type() != Qt::ToolTip) attiva(window());
        } else {
            QWindowSystemInterface::handleExposeEvent(window(), QRegion());
            // The manager gives the focus to the window of its choice (by
            // default the one this one belongs to, else the one that had it
            // before), at once or once the program has handled what came
            // before.
            if (QGuiApplication::focusWindow() == window()) {
                const QPointer<QWindow> sotto = integrazione_.dopo_la_chiusura(window());
                if (!integrazione_.scelta_dopo_) {
                    attiva(sotto);
                } else {
                    Integrazione* i = &integrazione_;
                    QTimer::singleShot(0, [i, sotto] {
                        i->attivata(sotto);
                        QWindowSystemInterface::handleWindowActivated(sotto, Qt::ActiveWindowFocusReason);
                    });
                }
            }
        }
    }

    void requestActivateWindow() override {
        if (visibile_) attiva(window());
    }

    // The manager's own moves and states.
    void trascina(QPoint angolo) {
        if (window()->windowStates() != Qt::WindowNoState) return;
        const QRect g(angolo + QPoint(cornice_.left(), cornice_.top()), geometry().size());
        applica(g);
        normale_ = g;
    }
    void ridimensiona(QSize dimensione) {
        if (window()->windowStates() != Qt::WindowNoState) return;
        const QRect g(geometry().topLeft(), dimensione);
        applica(g);
        normale_ = g;
    }
    // Maximised (where it is not already) or restored, both axes at once or
    // one alone, in the steps of porta. The state first or last; each step
    // that a_parte marks reaches the program on its own, handled before the
    // next.
    void massimizza(bool stato_prima, unsigned a_parte) { porta(kEntrambi, stato_prima, a_parte); }
    void ripristina(bool stato_prima, unsigned a_parte) {
        if (!normale_.isValid()) {
            assi_ = 0;
            cornice_ = cornice_per(Qt::WindowNoState);
            return QWindowSystemInterface::handleWindowStateChanged(window(), Qt::WindowNoState);
        }
        porta(0, stato_prima, a_parte);
    }
    // One axis maximised, or restored, alone.
    void massimizza_asse(unsigned asse, bool stato_prima, unsigned a_parte) {
        porta(assi_ | asse, stato_prima, a_parte);
    }
    void ripristina_asse(unsigned asse, bool stato_prima, unsigned a_parte) {
        porta(assi_ & ~asse, stato_prima, a_parte);
    }

private:
    static constexpr unsigned kEntrambi = unsigned(Asse::orizzontale) | unsigned(Asse::verticale);

    // The window with the axes assi maximised: on those the screen's free
    // area, less the frame; on the others its normal place and size.
    QRect disposta(unsigned assi) const {
        if (!assi) return normale_;
        const QRect libera = schermo()->availableGeometry().marginsRemoved(cornice_);
        if (assi == kEntrambi) return libera;
        QRect g = normale_;
        if (assi & unsigned(Asse::orizzontale)) g.setRect(libera.x(), g.y(), libera.width(), g.height());
        if (assi & unsigned(Asse::verticale)) g.setRect(g.x(), libera.y(), g.width(), libera.height());
        return g;
    }

    // The manager takes the window from the axes it has maximised to nuovi:
    // first the window inside the frame with its new borders, the frame
    // still where it was (at the new size where an axis grows, else at the
    // old one); then the frame at its new place, where an axis goes back at
    // the old size first; then the new size. The state, which the program
    // sees where both axes are or were maximised, before or after the frame.
    // The program's own request meanwhile is the last the manager takes.
    void porta(unsigned nuovi, bool stato_prima, unsigned a_parte) {
        const unsigned vecchi = assi_;
        if (nuovi == vecchi) return;
        if (!vecchi) normale_ = geometry();
        assi_ = nuovi;
        const QPoint fuori = geometry().topLeft() - QPoint(cornice_.left(), cornice_.top());
        const Qt::WindowStates qt = nuovi == kEntrambi ? Qt::WindowMaximized : Qt::WindowNoState;
        cornice_ = cornice_per(qt);
        // Maximised on the horizontal axis alone, no borders at its sides
        // (openbox's).
        if (nuovi == unsigned(Asse::orizzontale)) cornice_ = QMargins(0, cornice_.top(), 0, cornice_.bottom());
        const auto stato = [this, qt, cambia = (vecchi == kEntrambi) != (nuovi == kEntrambi)] {
            if (cambia) QWindowSystemInterface::handleWindowStateChanged(window(), qt);
        };
        const bool cresce = (nuovi & vecchi) == vecchi;
        const auto bordi = [this, fuori, cresce] {
            const QPoint dentro = fuori + QPoint(cornice_.left(), cornice_.top());
            applica(QRect(dentro, cresce ? disposta(assi_).size() : geometry().size()));
        };
        if (cresce) return passi({bordi, [this] { applica(disposta(assi_)); }}, stato, stato_prima, a_parte);
        passi({bordi, [this] { applica(QRect(disposta(assi_).topLeft(), geometry().size())); },
               [this] { applica(disposta(assi_)); }},
              stato, stato_prima, a_parte);
    }

    // The frame's steps with the state before or after them; after step k,
    // bit k of a_parte set, the program handles what came so far.
    static void passi(QList<std::function<void()>> cornice, const std::function<void()>& stato, bool stato_prima,
                      unsigned a_parte) {
        if (stato_prima) cornice.prepend(stato);
        else cornice.append(stato);
        for (qsizetype k = 0; k < cornice.size(); ++k) {
            cornice[k]();
            if (k + 1 < cornice.size() && (a_parte & (1u << k))) {
                QWindowSystemInterface::flushWindowSystemEvents();
                QCoreApplication::processEvents();
            }
        }
    }

    void attiva(QWindow* w) {
        integrazione_.attivata(w);
        QWindowSystemInterface::handleWindowActivated(w, Qt::ActiveWindowFocusReason);
    }

    QPlatformScreen* schermo() const {
        QPlatformScreen* s = screen();
        return s ? s : integrazione_.schermi().value(0);
    }

    // A frame with a title bar around each window and dialog of its own
    // (a border alone where the window asks for no title bar); none around
    // menus, tips, splash windows and windows inside others.
    QMargins cornice_per(Qt::WindowStates stato) const {
        const QWindow* w = window();
        if (w->parent() || (stato & Qt::WindowFullScreen) || (w->flags() & Qt::FramelessWindowHint)) return {};
        switch (w->type()) {
            case Qt::Popup:
            case Qt::ToolTip:
            case Qt::SplashScreen:
            case Qt::Drawer:
            case Qt::Desktop:
            case Qt::ForeignWindow:
            case Qt::SubWindow:
                return {};
            default:
                break;
        }
        QMargins m = integrazione_.cornice();
        if ((w->flags() & Qt::CustomizeWindowHint) && !(w->flags() & Qt::WindowTitleHint)) m.setTop(m.left());
        // Maximised, the title bar alone, no borders, not the one above it
        // either (openbox): its inside is larger than the normal frame holds,
        // and starts higher.
        if (stato & Qt::WindowMaximized) m = QMargins(0, m.top() - m.left(), 0, 0);
        return m;
    }

    void applica(const QRect& g) {
        QPlatformWindow::setGeometry(g);
        // The window belongs to the screen its frame's middle lies on.
        if (QPlatformScreen* s = screenForGeometry(g.marginsAdded(cornice_)); s && s != screen())
            QWindowSystemInterface::handleWindowScreenChanged(window(), s->screen());
        if (!visibile_) {
            in_sospeso_ = true;
            return;
        }
        QWindowSystemInterface::handleGeometryChange(window(), g);
        QWindowSystemInterface::handleExposeEvent(window(), QRect(QPoint(), g.size()));
    }

    Integrazione& integrazione_;
    WId id_ = 0;
    QMargins cornice_;
    QRect normale_;
    // The axes the manager has maximised (Asse's bits).
    unsigned assi_ = 0;
    bool visibile_ = false;
    bool in_sospeso_ = true;
};

QPlatformWindow* Integrazione::createPlatformWindow(QWindow* w) const {
    return new FinestraProva(w, const_cast<Integrazione&>(*this));
}

Integrazione* integrazione() { return dynamic_cast<Integrazione*>(QGuiApplicationPrivate::platformIntegration()); }

FinestraProva* finestra(QWindow* w) { return w ? dynamic_cast<FinestraProva*>(w->handle()) : nullptr; }

}  // namespace

void usa(const QList<Schermo>& schermi, QMargins cornice) {
    richiesta() = {schermi, cornice};
    qputenv("QT_QPA_PLATFORM", "schermiprova");
}

bool in_uso() { return integrazione() != nullptr; }

QMargins cornice() {
    const Integrazione* i = integrazione();
    return i ? i->cornice() : richiesta().cornice;
}

void imposta_schermi(const QList<Schermo>& schermi) {
    if (Integrazione* i = integrazione()) i->imposta(schermi);
}

void trascina_cornice(QWindow* w, QPoint angolo) {
    if (FinestraProva* f = finestra(w)) f->trascina(angolo);
}

void ridimensiona_dal_gestore(QWindow* w, QSize dimensione) {
    if (FinestraProva* f = finestra(w)) f->ridimensiona(dimensione);
}

void fuoco_dopo_la_chiusura(FuocoDopoLaChiusura dove, bool dopo) {
    if (Integrazione* i = integrazione()) {
        i->dopo_la_chiusura_ = dove;
        i->scelta_dopo_ = dopo;
    }
}

void massimizza_dal_gestore(QWindow* w, Passi passi) {
    if (FinestraProva* f = finestra(w)) f->massimizza(passi.stato_prima, passi.a_parte);
}

void ripristina_dal_gestore(QWindow* w, Passi passi) {
    if (FinestraProva* f = finestra(w)) f->ripristina(passi.stato_prima, passi.a_parte);
}

void massimizza_asse_dal_gestore(QWindow* w, Asse asse, Passi passi) {
    if (FinestraProva* f = finestra(w)) f->massimizza_asse(unsigned(asse), passi.stato_prima, passi.a_parte);
}

void ripristina_asse_dal_gestore(QWindow* w, Asse asse, Passi passi) {
    if (FinestraProva* f = finestra(w)) f->ripristina_asse(unsigned(asse), passi.stato_prima, passi.a_parte);
}

}  // namespace piattaforma_prova

class PiattaformaProvaPlugin : public QPlatformIntegrationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformIntegrationFactoryInterface_iid FILE "schermiprova.json")
public:
    QPlatformIntegration* create(const QString& chiave, const QStringList& parametri) override {
        if (chiave.compare(QLatin1String("schermiprova"), Qt::CaseInsensitive) != 0) return nullptr;
        return new piattaforma_prova::Integrazione(parametri);
    }
};

// Linked into every test program that uses this platform (it calls the
// functions above), so that the program finds it by its name.
Q_IMPORT_PLUGIN(PiattaformaProvaPlugin)

#include "PiattaformaProva.moc"
