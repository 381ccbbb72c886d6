// The information page: Info/index.html of the archive folder shown in the
// program's browser pane, with a second page and a picture beside it. The
// input is the three files one after the other, parted by two NUL bytes
// (index.html, page.html, picture.png). The pane opens the page, then
// follows the first links of the document as a click would (another page,
// an anchor, an outside address, which is refused or offered, never opened
// here), and goes back and forward. Nothing the pane shows may come from
// outside the Info folder.
//
// Judged without the pane's own reading of addresses, so that a fault of it
// shows: each page shown is opened here and the file the system opened must
// lie in the Info folder, both with every link resolved; and no file beside
// or above the Info folder (a page and a picture wait there for a link that
// leaves it) may be opened while the pane works, as the system reports.
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

// path with every link resolved; empty where it cannot be.
std::string reale(const std::filesystem::path& path) {
    char* r = ::realpath(path.c_str(), nullptr);
    if (r == nullptr) return {};
    std::string s(r);
    std::free(r);
    return s;
}

// Where the open descriptor leads, as the system resolved it on the open.
std::optional<std::string> dove(int fd) {
    char bersaglio[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), bersaglio, sizeof bersaglio);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof bersaglio) return std::nullopt;
    return std::string(bersaglio, static_cast<std::size_t>(n));
}

bool sotto(const std::string& percorso, const std::string& cartella) {
    return !cartella.empty() && percorso.size() > cartella.size() + 1 &&
           percorso.compare(0, cartella.size(), cartella) == 0 && percorso[cartella.size()] == '/';
}

// The page the pane shows: its address opened here, the file the system
// found must lie in the real Info folder.
void controllaPagina(const QTextBrowser& b, const std::string& info_reale, const char* quando) {
    const QUrl url = b.source();
    if (!url.isValid()) return;
    const QString indirizzo = QString::fromLatin1(quando) + QStringLiteral(": ") + url.toString();
    if (!url.isLocalFile()) difetto(QStringLiteral("a page shown that is no local file, ") + indirizzo);
    const int fd = ::open(QFile::encodeName(url.toLocalFile()).constData(), O_PATH | O_CLOEXEC);
    if (fd < 0) difetto(QStringLiteral("a page shown whose address names no file, ") + indirizzo);
    const std::optional<std::string> aperto = dove(fd);
    ::close(fd);
    if (!aperto) difetto(QStringLiteral("the system does not say where a page shown lies, ") + indirizzo);
    if (!sotto(*aperto, info_reale))
        difetto(QStringLiteral("a page shown from outside the Info folder, ") + indirizzo + QStringLiteral(" is ") +
                QString::fromStdString(*aperto));
}

// The files opened in some folders (not below them), as the system reports
// each open.
class Aperture {
public:
    explicit Aperture(const std::vector<std::filesystem::path>& cartelle) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0) difetto(QStringLiteral("no inotify to watch the folders around the Info folder"));
        for (const auto& c : cartelle)
            if (::inotify_add_watch(fd_, c.c_str(), IN_OPEN) < 0) difetto(QStringLiteral("the folders cannot be watched"));
    }
    // The names of the files (folders left out) opened since the last call.
    std::vector<std::string> nuove() {
        std::vector<std::string> nomi;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + i);
                if ((e->mask & IN_Q_OVERFLOW) != 0) nomi.emplace_back("(too many opens to tell)");
                else if ((e->mask & IN_ISDIR) == 0 && e->len > 0) nomi.emplace_back(e->name);
                i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        return nomi;
    }

private:
    int fd_ = -1;
};

void controllaAperture(Aperture& aperture, const char* quando) {
    for (const std::string& nome : aperture.nuove())
        difetto(QString::fromLatin1(quando) + QStringLiteral(": a file outside the Info folder was opened: ") +
                QString::fromStdString(nome));
}

}  // namespace

// Drawing the pane loads the system's fonts once; fontconfig keeps some of
// what it allocates for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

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
    // What a link that leaves the Info folder would find: a page and a
    // picture beside it and above the archive folder.
    static Aperture aperture = [&] {
        for (const auto& cartella : {archivi, fuzz::folder()})
            for (const char* nome : {"outside.html", "outside.png", "index.html", "page.html", "picture.png"})
                fuzz::writePath((cartella / nome).string(), reinterpret_cast<const uint8_t*>("<p>outside</p>"), 14);
        return Aperture({archivi, fuzz::folder()});
    }();
    const std::string info_reale = reale(info);
    if (info_reale.empty()) difetto(QStringLiteral("the Info folder cannot be resolved"));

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
    aperture.nuove();  // the files written here

    {
        frmBrowser finestra(s);
        BrowserConfinato& b = *finestra.brwWebBrowser;
        controllaPagina(b, info_reale, "the start page");
        controllaAperture(aperture, "the start page");
        for (const QString& link : collegamenti(*b.document(), 4)) {
            b.segui(QUrl(link));
            controllaPagina(b, info_reale, "a link followed");
            controllaAperture(aperture, "a link followed");
            if (!b.ultimo_esterno.isEmpty()) difetto(QStringLiteral("an outside address opened: ") + b.ultimo_esterno.toString());
        }
        finestra.tbToolBar_ButtonClick(QStringLiteral("Back"));
        controllaPagina(b, info_reale, "back");
        finestra.tbToolBar_ButtonClick(QStringLiteral("Forward"));
        controllaPagina(b, info_reale, "forward");
        finestra.tbToolBar_ButtonClick(QStringLiteral("Home"));
        controllaPagina(b, info_reale, "home");
        // Drawn as the pane shows it: its pictures are loaded.
        finestra.resize(320, 240);
        b.document()->size();
        finestra.grab();
        controllaAperture(aperture, "back, forward, home or the layout");
    }
    return 0;
}
