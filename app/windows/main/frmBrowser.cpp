#include "frmBrowser.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextCursor>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>

#include "Accessibile.h"
#include "LetturaFile.h"
#include "Servizi.h"
#include "Versione.h"
#include "platform/ConfinedFolder.h"

namespace soffil {
namespace {

// Pages and what they show are small; a larger file is not one of them.
constexpr qint64 kMassimaRisorsa = 32 << 20;

// An address as a message shows it: whole up to 300 characters, a longer
// one without its middle; with an invisible break allowed every 60
// characters, since an address may have nowhere else to break and the box
// would cut it off at its edge.
QString indirizzo_da_mostrare(const QString& indirizzo) {
    constexpr qsizetype kMostrati = 300, kInizio = 200, kRiga = 60;
    const QString mostrato = indirizzo.size() <= kMostrati
                                 ? indirizzo
                                 : indirizzo.left(kInizio) + QStringLiteral(" \u2026 ") +
                                       indirizzo.right(kMostrati - kInizio);
    QString spezzato;
    for (qsizetype i = 0; i < mostrato.size(); i += kRiga) {
        if (i > 0) spezzato += QChar(0x200B);
        spezzato += mostrato.mid(i, kRiga);
    }
    return spezzato;
}

// Why a web address cannot go to the browser, in the user's language; empty
// when it can. scritto is the address as the page writes it.
QString web_non_valido(const QUrl& url, const QString& scritto, const TabellaTesti& t) {
    const bool web = url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0;
    if (url.isValid() && (!web || !url.host().isEmpty())) return {};
    if (!web) return t[59];
    // The host as written: after "//" and any user, before the port, path,
    // query or fragment.
    static const QRegularExpression kHost(
        QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://(?:[^/?#@]*@)?(\\[[^\\]/?#]*\\]|[^/?#:]*)"));
    const QRegularExpressionMatch m = kHost.match(scritto);
    QUrl host;
    host.setScheme(url.scheme());
    if (m.hasMatch()) host.setHost(m.captured(1));
    // The rest may be at fault only where the host is a valid one.
    return !m.hasMatch() || host.host().isEmpty() || !host.isValid() ? t[58] : t[59];
}

// An address that is no valid one, as the page wrote it: QUrl keeps it only
// in its error text ("...; source was "<address>"; scheme = ...").
QString scritto_in_errore(const QUrl& url) {
    const QString errore = url.errorString();
    const QString prima = QStringLiteral("source was \"");
    const qsizetype inizio = errore.indexOf(prima);
    if (inizio < 0) return {};
    const qsizetype da = inizio + prima.size();
    const qsizetype fine = errore.lastIndexOf(QStringLiteral("\"; scheme = "));
    return fine > da ? errore.mid(da, fine - da) : errore.mid(da);
}

}  // namespace

void BrowserConfinato::mouseReleaseEvent(QMouseEvent* evento) {
    attivato_ = anchorAt(evento->position().toPoint());
    QTextBrowser::mouseReleaseEvent(evento);
    attivato_.clear();
}

void BrowserConfinato::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        // The link that Tab selected: its first character carries it.
        const QTextCursor cursore = textCursor();
        QTextCursor primo(document());
        primo.setPosition(cursore.selectionStart());
        primo.movePosition(QTextCursor::NextCharacter);
        attivato_ = primo.charFormat().anchorHref();
    }
    QTextBrowser::keyPressEvent(evento);
    attivato_.clear();
}

void BrowserConfinato::focusOutEvent(QFocusEvent* evento) {
    if (evento->reason() == Qt::TabFocusReason || evento->reason() == Qt::BacktabFocusReason)
        return QTextBrowser::focusOutEvent(evento);
    QFocusEvent altra_finestra(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QTextBrowser::focusOutEvent(&altra_finestra);
}

BrowserConfinato::BrowserConfinato(const Testi& testi, QWidget* parent) : QTextBrowser(parent), testi_(testi) {
    setObjectName(QStringLiteral("brwWebBrowser"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &BrowserConfinato::segui);
}

void BrowserConfinato::impostaRadice(const QString& cartella) {
    const QFileInfo info(cartella);
    radice_ = info.exists() ? QDir::cleanPath(info.absoluteFilePath()) : QString();
    radiceCanonica_ = info.exists() ? info.canonicalFilePath() : QString();
    setSearchPaths(radice_.isEmpty() ? QStringList() : QStringList{radice_});
}

BrowserConfinato::Pagina BrowserConfinato::leggi(const QUrl& url) const {
    Pagina p;
    if (!url.isLocalFile()) {
        p.fuori = true;
        return p;
    }
    p.percorso = QDir::cleanPath(url.toLocalFile());
    // Where the address lies is judged on its words first: a page of a
    // sub-folder may link up to the Info folder ("../page.html"), not above
    // it. The page is then looked up below the Info folder segment by
    // segment, letter case ignored, and read only where every link on the
    // way stays inside.
    for (const QString& radice : {radice_, radiceCanonica_}) {
        if (radice.isEmpty()) continue;
        if (p.percorso == radice) {
            p.lettura.refusal = platform::Refusal::Folder;
            return p;
        }
        if (!p.percorso.startsWith(radice + QLatin1Char('/'))) continue;
        const QString relativo = p.percorso.mid(radice.size() + 1);
        p.lettura = platform::readBelowExplained(QFile::encodeName(radice).toStdString(),
                                                 QFile::encodeName(relativo).toStdString(),
                                                 static_cast<std::size_t>(kMassimaRisorsa));
        if (!p.lettura.path.empty()) p.percorso = QFile::decodeName(QByteArray::fromStdString(p.lettura.path));
        return p;
    }
    // Outside the Info folder; or there is no Info folder, and so no page.
    p.fuori = !radice_.isEmpty();
    p.lettura.refusal = platform::Refusal::Missing;
    return p;
}

void BrowserConfinato::segui(const QUrl& link) {
    const QUrl url = source().resolved(link);
    const QString schema = url.scheme().toLower();
    if (schema == QLatin1String("http") || schema == QLatin1String("https") || schema == QLatin1String("mailto")) {
        const TabellaTesti& t = testi_.testi_messaggi;
        // One that is no valid address, or a web address without a host,
        // would reach the opener empty or as something else: it is said
        // as the page writes it, and nothing is started.
        const QString scritto = link.isValid() ? link.toString() : !attivato_.isEmpty() ? attivato_ : scritto_in_errore(link);
        if (const QString perche = web_non_valido(url, scritto, t); !perche.isEmpty()) {
            servizi().messaggio(t[32].arg(indirizzo_da_mostrare(scritto), perche), QStringLiteral("INFO"),
                                Servizi::Pulsanti::Ok, Servizi::Icona::Avviso);
            return;
        }
        // Asked and said as it goes to the browser: an international domain
        // name as it is sent, every character that could pass for another
        // encoded.
        const QString indirizzo = QString::fromLatin1(url.toEncoded());
        const auto risposta = servizi().messaggio(t[19].arg(indirizzo_da_mostrare(indirizzo)), QStringLiteral("INFO"),
                                                  Servizi::Pulsanti::SiNo, Servizi::Icona::Domanda);
        if (risposta != Servizi::Risposta::Si) return;
        ultimo_esterno = url;
        // Started as every program of ours is, not through the toolkit's
        // desktop services, whose start passes on the signals ignored and
        // blocked here. The address is one argument, never a shell's.
        const QString apritore = QStringLiteral("xdg-open");
        int errore = 0;
        if (avvia_staccato(apritore, {indirizzo}, &errore)) return;
        QString ragione;
        if (errore == ENOENT && cerca_programma(apritore).isEmpty())
            ragione = t[33].arg(apritore);
        else if (errore == E2BIG)
            ragione = t[34];
        else
            ragione = QStringLiteral("%1: %2").arg(cerca_programma(apritore), QString::fromLocal8Bit(std::strerror(errore)));
        servizi().messaggio(t[32].arg(indirizzo_da_mostrare(indirizzo), ragione), QStringLiteral("INFO"), Servizi::Pulsanti::Ok,
                            Servizi::Icona::Avviso);
        return;
    }
    if (url.hasFragment() && url.adjusted(QUrl::RemoveFragment) == source().adjusted(QUrl::RemoveFragment)) {
        scrollToAnchor(url.fragment());
        return;
    }
    const Pagina p = leggi(url);
    if (p.lettura.bytes) {
        // The page as found (its letter case may differ from the link's).
        QUrl trovata = QUrl::fromLocalFile(p.percorso);
        trovata.setFragment(url.fragment());
        setSource(trovata);
        return;
    }
    servizi().messaggio(perche(p, url), QStringLiteral("INFO"), Servizi::Pulsanti::Ok, Servizi::Icona::Avviso);
}

QString BrowserConfinato::perche(const Pagina& p, const QUrl& url) const {
    const QString dove = url.isLocalFile() ? QDir::toNativeSeparators(p.percorso) : url.toString();
    const TabellaTesti& t = testi_.testi_messaggi;
    using R = platform::Refusal;
    switch (p.fuori ? R::Outside : p.lettura.refusal) {
    case R::None: return {};
    case R::Missing: return t[16].arg(dove);
    case R::Outside: return t[17].arg(dove);
    case R::Folder: return t[18].arg(dove, t[20]);
    case R::NotRegular: return t[18].arg(dove, t[21]);
    case R::TooLarge: return t[18].arg(dove, t[22].arg(kMassimaRisorsa >> 20));
    case R::System: return t[18].arg(dove, QString::fromLocal8Bit(std::strerror(p.lettura.error)));
    }
    return {};
}

QVariant BrowserConfinato::loadResource(int tipo, const QUrl& nome) {
    // Pages, pictures and style sheets come only from the Info folder, and
    // are read as every file of the archive folder is: a FIFO or a device
    // there, or a link that leaves its folder, is no page. Never nothing,
    // though: for a resource given nothing the document reads the file
    // itself, wherever it lies, and a picture it cannot decode it loads again
    // by its bare name from the current folder. A page refused is empty; a
    // picture refused or damaged shows as a missing picture.
    const QUrl url = source().isValid() ? source().resolved(nome) : nome;
    const Pagina p = leggi(url);
    const bool letta = !p.fuori && p.lettura.bytes;
    if (tipo == QTextDocument::ImageResource) {
        QImage immagine;
        if (letta)
            immagine.loadFromData(QByteArrayView(p.lettura.bytes->data(), static_cast<qsizetype>(p.lettura.bytes->size())));
        if (immagine.isNull()) immagine.load(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
        if (immagine.isNull()) {
            immagine = QImage(1, 1, QImage::Format_ARGB32);
            immagine.fill(Qt::transparent);
        }
        return immagine;
    }
    if (!letta) return QByteArray("");
    return QByteArray(p.lettura.bytes->data(), static_cast<qsizetype>(p.lettura.bytes->size()));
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
    brwWebBrowser = new BrowserConfinato(s.testi, this);
    nomina(brwWebBrowser, windowTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tbToolBar);
    layout->addWidget(brwWebBrowser, 1);

    const QString info = cartella_sotto(s.cartella_archivi, QStringLiteral("Info"));
    if (!info.isEmpty()) brwWebBrowser->impostaRadice(info);
    const auto pagina = platform::findBelow(QFile::encodeName(s.cartella_archivi).toStdString(), "Info/index.html");
    StartingAddress = pagina ? QFile::decodeName(QByteArray::fromStdString(*pagina))
                             : QDir(s.cartella_archivi).filePath(QStringLiteral("Info/index.html"));
    const QUrl inizio = QUrl::fromLocalFile(StartingAddress);
    const BrowserConfinato::Pagina pagina_iniziale = brwWebBrowser->leggi(inizio);
    if (pagina_iniziale.lettura.bytes) {
        brwWebBrowser->setSource(inizio);
    } else {
        // Said in the page itself: the window opens on what happened.
        QString testo = brwWebBrowser->perche(pagina_iniziale, inizio).toHtmlEscaped();
        testo.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
        brwWebBrowser->setHtml(QStringLiteral("<p>%1</p>").arg(testo));
    }
    resize(800, 600);
}

void frmBrowser::tbToolBar_ButtonClick(const QString& chiave) {
    if (chiave == QLatin1String("Back")) brwWebBrowser->backward();
    else if (chiave == QLatin1String("Forward")) brwWebBrowser->forward();
    else if (chiave == QLatin1String("Refresh")) brwWebBrowser->reload();
    else if (chiave == QLatin1String("Home")) brwWebBrowser->segui(QUrl::fromLocalFile(StartingAddress));
}

}  // namespace soffil
