#include "frmBrowser.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "Servizi.h"
#include "Versione.h"
#include "platform/ConfinedFolder.h"

namespace soffil {

BrowserConfinato::BrowserConfinato(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("brwWebBrowser"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &BrowserConfinato::segui);
}

void BrowserConfinato::impostaRadice(const QString& cartella) {
    const QFileInfo info(cartella);
    radice_ = info.exists() ? info.canonicalFilePath() : QString();
    setSearchPaths(radice_.isEmpty() ? QStringList() : QStringList{radice_});
}

bool BrowserConfinato::dentro(const QUrl& url) const {
    if (radice_.isEmpty() || !url.isLocalFile()) return false;
    const QString percorso = QFileInfo(url.toLocalFile()).canonicalFilePath();
    return !percorso.isEmpty() && percorso.startsWith(radice_ + QLatin1Char('/'));
}

void BrowserConfinato::segui(const QUrl& link) {
    const QUrl url = source().resolved(link);
    if (dentro(url)) {
        if (url.hasFragment() && url.adjusted(QUrl::RemoveFragment) == source().adjusted(QUrl::RemoveFragment))
            scrollToAnchor(url.fragment());
        else
            setSource(url);
        return;
    }
    const QString schema = url.scheme().toLower();
    if (schema == QLatin1String("http") || schema == QLatin1String("https") || schema == QLatin1String("mailto")) {
        const auto risposta = servizi().messaggio(
            QStringLiteral("Open this address with the desktop's browser?\r\n%1").arg(url.toString()), QStringLiteral("INFO"),
            Servizi::Pulsanti::SiNo, Servizi::Icona::Domanda);
        if (risposta == Servizi::Risposta::Si) {
            ultimo_esterno = url;
            QDesktopServices::openUrl(url);
        }
        return;
    }
    servizi().messaggio(QStringLiteral("This link leads outside the information pages and is not opened:\r\n%1")
                            .arg(url.toString()),
                        QStringLiteral("INFO"), Servizi::Pulsanti::Ok, Servizi::Icona::Avviso);
}

QVariant BrowserConfinato::loadResource(int tipo, const QUrl& nome) {
    // Pictures and style sheets too come only from the Info folder.
    const QUrl url = source().isValid() ? source().resolved(nome) : nome;
    if (!dentro(url)) return {};
    return QTextBrowser::loadResource(tipo, url);
}

frmBrowser::frmBrowser(Stato& s, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(QStringLiteral("INFO"));
    tbToolBar = new QToolBar(this);
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const std::pair<const char*, QStyle::StandardPixmap> pulsanti[] = {
        {"Back", QStyle::SP_ArrowBack},         {"Forward", QStyle::SP_ArrowForward},
        {"Stop", QStyle::SP_BrowserStop},       {"Refresh", QStyle::SP_BrowserReload},
        {"Home", QStyle::SP_DirHomeIcon},       {"Search", QStyle::SP_FileDialogContentsView}};
    for (const auto& [chiave, icona] : pulsanti) {
        const QString k = QString::fromLatin1(chiave);
        QAction* azione = tbToolBar->addAction(style()->standardIcon(icona), k);
        azione->setObjectName(k);
        connect(azione, &QAction::triggered, this, [this, k] { tbToolBar_ButtonClick(k); });
    }
    brwWebBrowser = new BrowserConfinato(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tbToolBar);
    layout->addWidget(brwWebBrowser, 1);

    const auto info = platform::findBelow(QFile::encodeName(s.cartella_archivi).toStdString(), "Info");
    const auto pagina = platform::findBelow(QFile::encodeName(s.cartella_archivi).toStdString(), "Info/index.html");
    if (info) brwWebBrowser->impostaRadice(QFile::decodeName(QByteArray::fromStdString(*info)));
    else if (pagina) brwWebBrowser->impostaRadice(QFileInfo(QFile::decodeName(QByteArray::fromStdString(*pagina))).absolutePath());
    StartingAddress = pagina ? QFile::decodeName(QByteArray::fromStdString(*pagina))
                             : QDir(s.cartella_archivi).filePath(QStringLiteral("Info/index.html"));
    if (pagina) {
        brwWebBrowser->setSource(QUrl::fromLocalFile(StartingAddress));
    } else {
        brwWebBrowser->setHtml(QStringLiteral("<p>The information page %1 was not found.</p>").arg(StartingAddress.toHtmlEscaped()));
    }
    resize(800, 600);
}

void frmBrowser::tbToolBar_ButtonClick(const QString& chiave) {
    if (chiave == QLatin1String("Back")) brwWebBrowser->backward();
    else if (chiave == QLatin1String("Forward")) brwWebBrowser->forward();
    else if (chiave == QLatin1String("Refresh")) brwWebBrowser->reload();
    else if (chiave == QLatin1String("Home") && brwWebBrowser->dentro(QUrl::fromLocalFile(StartingAddress)))
        brwWebBrowser->setSource(QUrl::fromLocalFile(StartingAddress));
}

}  // namespace soffil
