#include "frmBrowser.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "LetturaFile.h"
#include "Servizi.h"
#include "Versione.h"
#include "platform/ConfinedFolder.h"

namespace soffil {
namespace {

// Pages and what they show are small; a larger file is not one of them.
constexpr qint64 kMassimaRisorsa = 32 << 20;

}  // namespace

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
        else if (!loadResource(QTextDocument::HtmlResource, url).isNull())
            setSource(url);
        else
            // A FIFO, a device or a file too large: the page in view stays.
            servizi().messaggio(QStringLiteral("This page cannot be read:\r\n%1").arg(url.toLocalFile()),
                                QStringLiteral("INFO"), Servizi::Pulsanti::Ok, Servizi::Icona::Avviso);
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

QVariant BrowserConfinato::loadResource(int, const QUrl& nome) {
    // Pages, pictures and style sheets come only from the Info folder, and
    // are read as every file of the archive folder is: a FIFO or a device
    // there, or a link that leaves its folder, is no page.
    const QUrl url = source().isValid() ? source().resolved(nome) : nome;
    if (!dentro(url)) return {};
    const auto byte = leggi_file_trovato(url.toLocalFile(), kMassimaRisorsa);
    if (!byte) return {};
    return *byte;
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

    const QString info = cartella_sotto(s.cartella_archivi, QStringLiteral("Info"));
    const auto pagina = platform::findBelow(QFile::encodeName(s.cartella_archivi).toStdString(), "Info/index.html");
    if (!info.isEmpty()) brwWebBrowser->impostaRadice(info);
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
