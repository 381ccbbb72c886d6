#include "CodaStampa.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>
#include <QVariant>

#include <dlfcn.h>

#include <cerrno>
#include <cstring>
#include <cups/cups.h>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "TestiStampa.h"

namespace soffil {

namespace {

// The print system's client library, bound at the first print to a printer:
// linked into the program it would load with its many dependencies at every
// start, for a job most runs never send.
struct Cups {
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::cupsServer) server = nullptr;
    decltype(&::cupsEncryption) encryption = nullptr;
    decltype(&::ippPort) port = nullptr;
    decltype(&::httpConnect2) connect = nullptr;
    decltype(&::httpClose) close = nullptr;
    decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&::cupsGetOption) getOption = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsAddOption) addOption = nullptr;
    decltype(&::cupsFreeOptions) freeOptions = nullptr;
    decltype(&::cupsPrintFile2) printFile = nullptr;
    decltype(&::cupsGetJobs2) getJobs = nullptr;
    decltype(&::cupsFreeJobs) freeJobs = nullptr;
    QString errore;  // why the library could not be bound
};

template <typename F>
bool lega(void* libreria, F& funzione, const char* nome) {
    funzione = reinterpret_cast<F>(::dlsym(libreria, nome));
    return funzione != nullptr;
}

const Cups& cups() {
    static const Cups c = [] {
        Cups legata;
        void* libreria = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!libreria) {
            legata.errore = QString::fromLocal8Bit(::dlerror());
            return legata;
        }
        const bool tutte = lega(libreria, legata.lastErrorString, "cupsLastErrorString") &&
                           lega(libreria, legata.lastError, "cupsLastError") &&
                           lega(libreria, legata.server, "cupsServer") &&
                           lega(libreria, legata.encryption, "cupsEncryption") &&
                           lega(libreria, legata.port, "ippPort") && lega(libreria, legata.connect, "httpConnect2") &&
                           lega(libreria, legata.close, "httpClose") &&
                           lega(libreria, legata.getNamedDest, "cupsGetNamedDest") &&
                           lega(libreria, legata.getOption, "cupsGetOption") &&
                           lega(libreria, legata.freeDests, "cupsFreeDests") &&
                           lega(libreria, legata.addOption, "cupsAddOption") &&
                           lega(libreria, legata.freeOptions, "cupsFreeOptions") &&
                           lega(libreria, legata.printFile, "cupsPrintFile2") &&
                           lega(libreria, legata.getJobs, "cupsGetJobs2") &&
                           lega(libreria, legata.freeJobs, "cupsFreeJobs");
        if (!tutte) legata.errore = QStringLiteral("libcups.so.2: ") + QString::fromLocal8Bit(::dlerror());
        return legata;
    }();
    return c;
}

// Qt keeps the options chosen in its printer dialog's properties under this
// key of its CUPS print engine, as name and value pairs.
constexpr auto kOpzioniDialogo = QPrintEngine::PrintEnginePropertyKey(0xfe00);

struct ChiudiConnessione {
    void operator()(http_t* h) const { cups().close(h); }
};
using Connessione = std::unique_ptr<http_t, ChiudiConnessione>;

// CUPS's own words for the last failure, without their full stop (the
// message that quotes them has its own).
QString ultimo_errore() {
    QString perche = QString::fromUtf8(cups().lastErrorString()).trimmed();
    while (perche.endsWith(QLatin1Char('.'))) perche.chop(1);
    return perche;
}

// Why the print system at server cannot be reached: for a local socket
// what connecting to it says, else what CUPS says.
QString perche_irraggiungibile(const char* server) {
    QString perche = ultimo_errore();
    if (server && server[0] == '/') {
        const int presa = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un indirizzo{};
        indirizzo.sun_family = AF_UNIX;
        std::strncpy(indirizzo.sun_path, server, sizeof indirizzo.sun_path - 1);
        if (presa >= 0 && ::connect(presa, reinterpret_cast<const sockaddr*>(&indirizzo), sizeof indirizzo) != 0)
            perche = qt_error_string(errno);
        if (presa >= 0) ::close(presa);
    }
    return QString::fromLocal8Bit(server ? server : "") + QStringLiteral(": ") + perche;
}

// A connection of our own to the print system, so that a scheduler that went
// away is seen as such and no cached connection stands in for it.
Connessione connetti(QString* errore) {
    const Cups& c = cups();
    if (!c.errore.isEmpty()) {
        *errore = testo_stampa(TestoStampa::sistema_assente).arg(c.errore);
        return nullptr;
    }
    const char* server = c.server();
    Connessione h(c.connect(server, c.port(), nullptr, AF_UNSPEC, c.encryption(), 1, 10000, nullptr));
    if (!h) *errore = testo_stampa(TestoStampa::sistema_assente).arg(perche_irraggiungibile(server));
    return h;
}


// A destination as the printer dialogs name it: "queue" or "queue/instance"
// (an instance being the queue with options of the user's own).
struct Destinazione {
    QByteArray coda, istanza;
    explicit Destinazione(const QString& nome) {
        const QByteArray tutto = nome.toUtf8();
        const qsizetype barra = tutto.indexOf('/');
        coda = barra < 0 ? tutto : tutto.left(barra);
        if (barra >= 0) istanza = tutto.mid(barra + 1);
    }
    cups_dest_t* cerca(http_t* h) const {
        return cups().getNamedDest(h, coda.constData(), istanza.isEmpty() ? nullptr : istanza.constData());
    }
};

}  // namespace

QString stampante_non_pronta(const QString& stampante) {
    QString errore;
    const Connessione h = connetti(&errore);
    if (!h) return errore;
    cups_dest_t* dest = Destinazione(stampante).cerca(h.get());
    if (!dest) {
        if (cups().lastError() == IPP_STATUS_ERROR_NOT_FOUND || cups().lastError() == IPP_STATUS_OK)
            return testo_stampa(TestoStampa::stampante_assente);
        return testo_stampa(TestoStampa::sistema_assente).arg(perche_irraggiungibile(cups().server()));
    }
    const auto opzione = [dest](const char* chiave) {
        return QString::fromUtf8(cups().getOption(chiave, dest->num_options, dest->options));
    };
    QString perche;
    if (opzione("printer-state").toInt() == IPP_PSTATE_STOPPED) {
        const QString messaggio = opzione("printer-state-message").trimmed();
        perche = testo_stampa(TestoStampa::stampante_ferma)
                     .arg(messaggio.isEmpty() ? QString() : QStringLiteral("(") + messaggio + QStringLiteral(")"))
                     .trimmed();
    } else if (opzione("printer-is-accepting-jobs") == QStringLiteral("false")) {
        perche = testo_stampa(TestoStampa::stampante_non_accetta);
    }
    cups().freeDests(1, dest);
    return perche;
}

OpzioniCoda opzioni_coda(const QPrinter& stampante) {
    OpzioniCoda o;
    const auto aggiungi = [&o](const QByteArray& nome, const QByteArray& valore) { o.append(qMakePair(nome, valore)); };
    const QPageLayout pagina = stampante.pageLayout();
    aggiungi("media", pagina.pageSize().key().toUtf8());
    if (stampante.copyCount() > 1) {
        aggiungi("copies", QByteArray::number(stampante.copyCount()));
        if (stampante.collateCopies()) aggiungi("Collate", "True");
    }
    switch (stampante.duplex()) {
    case QPrinter::DuplexNone: aggiungi("sides", "one-sided"); break;
    case QPrinter::DuplexLongSide: aggiungi("sides", "two-sided-long-edge"); break;
    case QPrinter::DuplexShortSide: aggiungi("sides", "two-sided-short-edge"); break;
    case QPrinter::DuplexAuto:
        aggiungi("sides", pagina.orientation() == QPageLayout::Portrait ? "two-sided-long-edge"
                                                                          : "two-sided-short-edge");
        break;
    }
    if (stampante.outputFormat() == QPrinter::NativeFormat && stampante.printEngine()) {
        const QStringList scelte = stampante.printEngine()->property(kOpzioniDialogo).toStringList();
        for (qsizetype i = 0; i + 1 < scelte.size(); i += 2) aggiungi(scelte[i].toUtf8(), scelte[i + 1].toUtf8());
    }
    return o;
}

InvioCoda invia_alla_coda(const QString& stampante, const QString& file, const QString& titolo,
                          const OpzioniCoda& opzioni) {
    InvioCoda r;
    const Connessione h = connetti(&r.errore);
    if (!h) return r;
    cups_option_t* scelte = nullptr;
    int n = 0;
    for (const auto& [nome, valore] : opzioni) n = cups().addOption(nome.constData(), valore.constData(), n, &scelte);
    // The destination's own defaults (the user's, an instance's) where the
    // dialog chose nothing, as the system's own print command sends them;
    // the job goes to the queue itself.
    const Destinazione destinazione(stampante);
    if (cups_dest_t* dest = destinazione.cerca(h.get())) {
        for (int i = 0; i < dest->num_options; ++i)
            if (!cups().getOption(dest->options[i].name, n, scelte))
                n = cups().addOption(dest->options[i].name, dest->options[i].value, n, &scelte);
        cups().freeDests(1, dest);
    }
    const QByteArray& coda = destinazione.coda;
    r.lavoro = cups().printFile(h.get(), coda.constData(), QFile::encodeName(file).constData(),
                              titolo.toUtf8().constData(), n, scelte);
    cups().freeOptions(n, scelte);
    if (r.lavoro <= 0) {
        r.lavoro = 0;
        r.errore = testo_stampa(TestoStampa::lavoro_rifiutato).arg(ultimo_errore());
        return r;
    }
    // Taken; a job that the system has already given up is not printed.
    cups_job_t* lavori = nullptr;
    const int quanti = cups().getJobs(h.get(), &lavori, coda.constData(), 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < quanti; ++i) {
        if (lavori[i].id != r.lavoro) continue;
        if (lavori[i].state == IPP_JSTATE_CANCELED || lavori[i].state == IPP_JSTATE_ABORTED)
            r.errore = testo_stampa(TestoStampa::lavoro_annullato);
    }
    cups().freeJobs(quanti, lavori);
    return r;
}

}  // namespace soffil
