// The local information page Info/index.html of the archive folder. Pages
// are shown only from inside the Info folder: no scripts, no network. A link
// that leads elsewhere is refused, or, for a web or mail address, handed to
// the desktop's browser after asking the user; a page that is missing or
// cannot be read is said so.
#pragma once

#include <QTextBrowser>
#include <QWidget>

#include "Global.h"
#include "platform/ConfinedFolder.h"

class QToolBar;

namespace soffil {

class BrowserConfinato : public QTextBrowser {
    Q_OBJECT
public:
    // testi: the texts of its messages, in the current language.
    explicit BrowserConfinato(const Testi& testi, QWidget* parent = nullptr);

    void impostaRadice(const QString& cartella);  // the Info folder

    // What an address of a page names: a page of the Info folder, read with
    // every check (letter case ignored), or why there is none.
    struct Pagina {
        bool fuori = false;  // the address lies outside the Info folder
        QString percorso;    // the file the address names (the one found, when found)
        platform::ExplainedRead lettura;
    };
    Pagina leggi(const QUrl& url) const;
    // What the message says of a page at url that leggi could not read.
    QString perche(const Pagina& pagina, const QUrl& url) const;

    // A link followed: inside pages are shown, web and mail addresses
    // offered to the desktop; anything else is said: a page that does not
    // exist, one that cannot be read (with the reason), a link that leads
    // outside the Info folder.
    void segui(const QUrl& url);

    QVariant loadResource(int tipo, const QUrl& nome) override;

    // The last address offered to the desktop (tests).
    QUrl ultimo_esterno;

protected:
    // A link is activated by a click or by Enter on it: its address is noted
    // as the page writes it, since one that is no valid address reaches
    // segui without it.
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    // The link that has the focus (Tab's) is Qt's selection, which Qt drops
    // as the focus leaves, but for another window: the focus taken by
    // another window of the program (one brought up, this one hidden by
    // Close All) leaves the link as another program's would, and the
    // page's Open gives the focus back to it. Tab and Shift+Tab leave it.
    void focusOutEvent(QFocusEvent* evento) override;

private:
    QString attivato_;  // the address of the link being activated, as written
    const Testi& testi_;
    QString radice_;          // the Info folder as found
    QString radiceCanonica_;  // the same with every link resolved
};

class frmBrowser : public QWidget {
    Q_OBJECT
public:
    explicit frmBrowser(Stato& s = stato(), QWidget* parent = nullptr);

    QToolBar* tbToolBar;
    BrowserConfinato* brwWebBrowser;
    QString StartingAddress;

    void tbToolBar_ButtonClick(const QString& chiave);
};

}  // namespace soffil
