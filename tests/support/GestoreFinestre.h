// The main window as the user meets it through an X11 window manager, which
// the offscreen platform (no manager) leaves out: how the manager shows a
// window that asks to be maximised, how it maximises and restores it, the
// user's changes of its size. And what must hold once the program has
// answered: the main window's frame on the screen, every child window shown
// inside its area, laid out as an Open command lays the windows out.
#pragma once

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QString>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Finestre.h"
#include "MDIfrm.h"

namespace fixture {

// Every event handled, also those that handling one asks for later (the
// frame's check after a resize, the layout of the area that it resizes in
// turn): the program as the user sees it once it is idle.
inline void eventi() {
    for (int giro = 0; giro < 5; ++giro) QApplication::processEvents();
}

inline std::string testo(const QRect& r) {
    std::ostringstream o;
    o << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return o.str();
}

// The manager maximises the window: it gives it the screen's free area, its
// frame included, and only afterwards says it is maximised.
inline void massimizza_dal_gestore(soffil::MDIfrm& m) {
    m.setGeometry(m.screen()->availableGeometry().marginsRemoved(soffil::cornice_finestra(&m)));
    eventi();
    m.setWindowState(m.windowState() | Qt::WindowMaximized);
    eventi();
}

// Shown as the manager shows it: a window that asks to be maximised is
// mapped in its normal state first, then maximised by the manager.
inline void mostra_dal_gestore(soffil::MDIfrm& m) {
    const bool massimizzata = m.windowState() & Qt::WindowMaximized;
    if (massimizzata) m.setWindowState(m.windowState() & ~Qt::WindowMaximized);
    m.show();
    eventi();
    if (massimizzata) massimizza_dal_gestore(m);
}

// What the user and the manager do to the main window's size.
struct GestoPrincipale {
    const char* nome;
    std::function<void(soffil::MDIfrm&)> fai;
};

inline const std::vector<GestoPrincipale>& gesti_principale() {
    static const std::vector<GestoPrincipale> gesti = {
        // The platform's own maximise and restore, size and state at once.
        // A window that started maximised is restored to the size it had
        // when its platform window was made, before the program sized it at
        // start: on a small screen its frame reaches past the screen, as
        // with a manager that keeps no better size.
        {"maximise", [](soffil::MDIfrm& m) { m.showMaximized(); }},
        {"maximise, restore",
         [](soffil::MDIfrm& m) {
             m.showMaximized();
             eventi();
             m.showNormal();
         }},
        // As X11's window managers do with a window that started maximised:
        // they give back the client's place, its title bar above the screen.
        {"maximise, restore where the window manager keeps it",
         [](soffil::MDIfrm& m) {
             m.showMaximized();
             eventi();
             m.showNormal();
             eventi();
             m.move(m.x(), m.screen()->availableGeometry().top() - 20);
         }},
        {"resize smaller",
         [](soffil::MDIfrm& m) {
             m.showNormal();
             eventi();
             m.resize(560, 400);
         }},
        // The user's size back after a maximise.
        {"resize smaller, maximise, restore",
         [](soffil::MDIfrm& m) {
             m.showNormal();
             eventi();
             m.resize(560, 400);
             eventi();
             m.showMaximized();
             eventi();
             m.showNormal();
         }},
        {"resize smaller, then as large as the screen",
         [](soffil::MDIfrm& m) {
             m.showNormal();
             eventi();
             m.resize(560, 400);
             eventi();
             const QRect libera = m.screen()->availableGeometry();
             m.resize(libera.size().shrunkBy(soffil::cornice_finestra(&m)));
             m.move(libera.topLeft());
         }},
        {"resize smaller, maximise by the window manager",
         [](soffil::MDIfrm& m) {
             m.showNormal();
             eventi();
             m.resize(560, 400);
             eventi();
             massimizza_dal_gestore(m);
         }},
    };
    return gesti;
}

// A child window's name: its content's object name, else its class.
inline QString nome_figlia(const QMdiSubWindow* f) {
    const QWidget* w = f->widget();
    if (!w) return QStringLiteral("QMdiSubWindow");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// What lies out of place, each with the window it concerns: the main
// window's frame past the screen's free area, a child window shown past the
// area's view, the area's scroll bars (a child window reaching past it).
struct FuoriPosto {
    QString finestra;
    std::string cosa;
};
inline std::vector<FuoriPosto> fuori_posto(const soffil::MDIfrm& m) {
    std::vector<FuoriPosto> fuori;
    const QRect libera = m.screen()->availableGeometry();
    if (!libera.contains(m.frameGeometry()))
        fuori.push_back({QStringLiteral("MDIfrm"), "its frame " + testo(m.frameGeometry()) +
                                                       " is not on the screen " + testo(libera)});
    const QRect vista = m.area->viewport()->rect();
    for (QMdiSubWindow* f : m.area->subWindowList()) {
        if (!f->isVisible() || vista.contains(f->geometry())) continue;
        fuori.push_back({nome_figlia(f), "it lies at " + testo(f->geometry()) + ", outside the main window's area " +
                                             std::to_string(vista.width()) + "x" + std::to_string(vista.height())});
    }
    if (m.area->horizontalScrollBar()->maximum() > 0 || m.area->verticalScrollBar()->maximum() > 0)
        fuori.push_back({QStringLiteral("MDIfrm"), "its area scrolls"});
    return fuori;
}

// Where each child window lies, and in which state.
inline std::map<QString, std::string> disposizione(const soffil::MDIfrm& m) {
    std::map<QString, std::string> d;
    for (QMdiSubWindow* f : m.area->subWindowList())
        d[nome_figlia(f)] = !f->isVisible()   ? "hidden"
                            : f->isMaximized() ? "maximised"
                            : f->isMinimized() ? "minimised"
                                               : testo(f->geometry()) + (soffil::scorrimento(f->widget()) ? " scrolling" : "");
    return d;
}

}  // namespace fixture
