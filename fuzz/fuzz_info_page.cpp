// The information page: Info/index.html of the archive folder shown in the
// program's browser pane, with a second page and a picture beside it. The
// input is the three files one after the other, parted by two NUL bytes
// (index.html, page.html, picture.png). The pane opens the page, then
// follows the first links of the document as a click would (another page,
// an anchor, an outside address, which is refused or offered, never opened
// here), and goes back and forward. Nothing the pane shows may come from
// outside the Info folder.
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <filesystem>

#include "FuzzArchive.h"
#include "FuzzInput.h"
#include "Global.h"
#include "Servizi.h"
#include "frmBrowser.h"

using namespace soffil;

namespace {

[[noreturn]] void difetto(const QString& cosa) {
    std::fprintf(stderr, "information page: %s\n", cosa.toLocal8Bit().constData());
    std::abort();
}

// Answers No to every question: an outside address is never handed to the desktop.
class ServiziNo : public ServiziRegistrati {
public:
    Risposta messaggio(const QString&, const QString&, Pulsanti pulsanti, Icona) override {
        return pulsanti == Pulsanti::SiNo ? Risposta::No : Risposta::Ok;
    }
};

// The first links of the document shown.
QStringList collegamenti(const QTextDocument& doc, int massimo) {
    QStringList r;
    for (QTextBlock b = doc.begin(); b.isValid() && r.size() < massimo; b = b.next())
        for (auto it = b.begin(); !it.atEnd() && r.size() < massimo; ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (!href.isEmpty() && !r.contains(href)) r.append(href);
        }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::application("fuzz_info_page");
    static ServiziNo servizi_no;
    impostaServizi(&servizi_no);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto stato = std::make_unique<Stato>();
    Stato& s = *stato;
    const auto archivi = fuzz::folder() / "Orvesta_it";
    const auto info = archivi / "Info";
    std::filesystem::create_directories(info);
    s.cartella_archivi = QString::fromStdString(archivi.string());

    // The three files, parted by two NUL bytes.
    const std::string tutto(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parti;
    for (std::size_t da = 0;;) {
        const std::size_t a = tutto.find(std::string("\0\0", 2), da);
        if (a == std::string::npos || parti.size() == 2) {
            parti.push_back(tutto.substr(da));
            break;
        }
        parti.push_back(tutto.substr(da, a - da));
        da = a + 2;
    }
    const char* nomi[] = {"index.html", "page.html", "picture.png"};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& p = i < parti.size() ? parti[i] : std::string();
        fuzz::writePath((info / nomi[i]).string(), reinterpret_cast<const uint8_t*>(p.data()), p.size());
    }

    {
        frmBrowser finestra(s);
        BrowserConfinato& b = *finestra.brwWebBrowser;
        const auto dentro = [&b](const QUrl& url) { return !b.leggi(url).fuori; };
        if (b.source().isValid() && !dentro(b.source())) difetto(QStringLiteral("a page shown from outside: ") + b.source().toString());
        for (const QString& link : collegamenti(*b.document(), 4)) {
            b.segui(QUrl(link));
            if (b.source().isValid() && !dentro(b.source()))
                difetto(QStringLiteral("a link followed outside: ") + b.source().toString());
            if (!b.ultimo_esterno.isEmpty()) difetto(QStringLiteral("an outside address opened: ") + b.ultimo_esterno.toString());
        }
        finestra.tbToolBar_ButtonClick(QStringLiteral("Back"));
        finestra.tbToolBar_ButtonClick(QStringLiteral("Forward"));
        finestra.tbToolBar_ButtonClick(QStringLiteral("Home"));
        if (b.source().isValid() && !dentro(b.source())) difetto(QStringLiteral("back, forward or home led outside"));
        b.document()->size();  // laid out as the pane shows it
    }
    return 0;
}
