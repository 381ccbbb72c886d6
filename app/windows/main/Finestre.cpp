#include "Finestre.h"

#include "Logo.h"
#include "Servizi.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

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
    if (w->isWindow() && !w->windowTitle().isEmpty()) {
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

}  // namespace

void cornice_fissa(QWidget* w) {
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    new MisuraFissa(w);
}

void prepara_applicazione() {
    QApplication::setWindowIcon(icona_programma());
    static SenzaRiduzione* guardia = nullptr;
    if (!guardia && qApp) {
        guardia = new SenzaRiduzione(qApp);
        qApp->installEventFilter(guardia);
    }
}

}  // namespace soffil
