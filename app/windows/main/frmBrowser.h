// The local information page Info/index.html of the archive folder. Pages
// are shown only from inside the Info folder: no scripts, no network. A link
// that leads elsewhere is refused, or, for a web or mail address, handed to
// the desktop's browser after asking the user.
#pragma once

#include <QTextBrowser>
#include <QWidget>

#include "Global.h"

class QToolBar;

namespace soffil {

class BrowserConfinato : public QTextBrowser {
    Q_OBJECT
public:
    explicit BrowserConfinato(QWidget* parent = nullptr);

    void impostaRadice(const QString& cartella);  // the Info folder
    // True when url is a local file inside the Info folder.
    bool dentro(const QUrl& url) const;
    // A link followed: inside pages are shown, web and mail addresses
    // offered to the desktop, anything else refused.
    void segui(const QUrl& url);

    QVariant loadResource(int tipo, const QUrl& nome) override;

    // The last address offered to the desktop (tests).
    QUrl ultimo_esterno;

private:
    QString radice_;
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
