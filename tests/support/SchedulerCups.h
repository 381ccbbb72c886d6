// A private CUPS scheduler for one test process: cupsd in the foreground
// with its own configuration, spool, logs and socket in a folder of its own
// (no system service, no network port), run as the unprivileged lp user when
// the tests run as root, as themselves otherwise. Its printers are virtual PDF
// printers: a PDF printer's description and a file: device, so a job goes
// through the scheduler's filters as on an office printer and the sheet it
// would print lands in a file. The program and the tests reach it through
// CUPS_SERVER, set here for the whole process. Stopped by its process id and
// its folder removed when the fixture goes, also after a failed test; if the
// test process dies, the scheduler gets SIGTERM with it.
//
//     fixture::SchedulerCups cups("road");
//     ASSERT_TRUE(cups.ok()) << cups.errore();
//     ASSERT_TRUE(cups.aggiungi("Office_A4", "A4", true));
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cups/cups.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fixture {

class SchedulerCups {
public:
    // Starts the scheduler in <test-tmp>/cups/<nome>-<pid>.
    explicit SchedulerCups(const QString& nome) {
        cartella_ = QStringLiteral(SOFFIL_TEST_TMP) + QStringLiteral("/cups/%1-%2").arg(nome).arg(::getpid());
        // The socket's path must fit a socket address; a deep build folder
        // gets a short one in the temporary folder.
        if (!avvia_in(cartella_) || !ok()) {
            if (errore_.contains(QStringLiteral("cannot reach")) || errore_.contains(QStringLiteral("too long"))) {
                rimuovi();
                errore_.clear();
                cartella_ = QDir::tempPath() + QStringLiteral("/soffil-cups-%1-%2").arg(nome).arg(::getpid());
                avvia_in(cartella_);
            }
        }
    }
    ~SchedulerCups() {
        ferma();
        rimuovi();
    }
    SchedulerCups(const SchedulerCups&) = delete;
    SchedulerCups& operator=(const SchedulerCups&) = delete;

    bool ok() const { return errore_.isEmpty(); }
    QString errore() const { return errore_; }
    QString cartella() const { return cartella_; }
    QString socket() const { return cartella_ + QStringLiteral("/cups.sock"); }
    pid_t pid() const { return pid_; }
    bool attivo() const { return pid_ > 0; }

    // A virtual PDF printer named nome whose own paper is carta ("A4",
    // "Letter"); the system's default destination when predefinita.
    bool aggiungi(const QString& nome, const QString& carta, bool predefinita) {
        if (!comando(QStringLiteral("lpadmin"), {"-p", nome, "-E", "-v", "file://" + uscita(nome), "-P",
                                                  cartella_ + QStringLiteral("/pdf-printer.ppd"), "-o",
                                                  "PageSize=" + carta}))
            return false;
        return !predefinita || comando(QStringLiteral("lpadmin"), {"-d", nome});
    }

    // The file where the printer nome puts the sheets of its last job.
    QString uscita(const QString& nome) const { return cartella_ + QStringLiteral("/out/") + nome + ".pdf"; }

    // Runs a CUPS command (lpadmin, cupsdisable, lpstat, ...) against this
    // scheduler; false with errore() when it fails.
    bool comando(const QString& programma, const QStringList& argomenti, QString* uscita = nullptr) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), socket());
        env.insert(QStringLiteral("PATH"), env.value(QStringLiteral("PATH")) + QStringLiteral(":/usr/sbin:/sbin"));
        p.setProcessEnvironment(env);
        p.start(programma, argomenti);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            errore_ = programma + " " + argomenti.join(' ') + ": " + QString::fromLocal8Bit(p.readAllStandardError()) +
                      p.errorString();
            return false;
        }
        if (uscita) *uscita = QString::fromLocal8Bit(p.readAllStandardOutput());
        return true;
    }

    // The jobs of printer (all of them, finished ones too), as the print
    // system lists them.
    std::vector<cups_job_t> lavori(const QString& stampante) {
        std::vector<cups_job_t> r;
        http_t* h = httpConnect2(socket().toUtf8().constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                 10000, nullptr);
        if (!h) return r;
        cups_job_t* l = nullptr;
        const int n = cupsGetJobs2(h, &l, stampante.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
        for (int i = 0; i < n; ++i) {
            cups_job_t j = l[i];
            j.dest = j.title = j.user = j.format = nullptr;  // freed below
            r.push_back(j);
        }
        cupsFreeJobs(n, l);
        httpClose(h);
        return r;
    }

    // Waits until the job id of printer has ended (printed, cancelled or
    // aborted) and returns its state; 0 when it never appeared or never ended.
    ipp_jstate_t attendi_lavoro(const QString& stampante, int id) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000) {
            for (const cups_job_t& j : lavori(stampante))
                if (j.id == id && j.state >= IPP_JSTATE_CANCELED) return j.state;
            QThread::msleep(50);
        }
        return static_cast<ipp_jstate_t>(0);
    }

    // Stops the scheduler: SIGTERM to its process id, SIGKILL when it has not
    // ended after a while; waits for it.
    void ferma() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            QThread::msleep(50);
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    bool errore(const QString& e) {
        if (errore_.isEmpty()) errore_ = e;
        return false;
    }

    void rimuovi() {
        if (!cartella_.isEmpty()) QDir(cartella_).removeRecursively();
    }

    static bool scrivi(const QString& file, const QByteArray& testo) {
        QFile f(file);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(testo) == testo.size() && f.flush();
    }

    bool avvia_in(const QString& cartella) {
        QDir(cartella).removeRecursively();
        for (const char* sotto : {"spool/tmp", "log", "cache", "state", "out"})
            if (!QDir().mkpath(cartella + "/" + sotto)) return errore("cannot make " + cartella);
        const QByteArray presa = QFile::encodeName(cartella + QStringLiteral("/cups.sock"));
        if (presa.size() >= static_cast<qsizetype>(sizeof(sockaddr_un{}.sun_path)))
            return errore("socket path too long: " + QString::fromLocal8Bit(presa));
        const QByteArray c = QFile::encodeName(cartella);
        // Local socket only; everyone who reaches the folder may use it: it
        // lies in a folder of the tests.
        const QByteArray cupsd = "Listen " + presa +
                                 "\nBrowsing No\nDefaultShared No\nWebInterface No\nLogLevel info\n"
                                 "MaxLogSize 0\nErrorPolicy abort-job\nPreserveJobFiles No\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
                                 "  </Limit>\n</Policy>\n";
        const QByteArray file = "ServerRoot " + c + "\nStateDir " + c + "/state\nCacheDir " + c +
                                "/cache\nRequestRoot " + c + "/spool\nTempDir " + c + "/spool/tmp\nAccessLog " + c +
                                "/log/access_log\nErrorLog " + c + "/log/error_log\nPageLog " + c +
                                "/log/page_log\nPrintcap " + c + "/state/printcap\nFileDevice Yes\n";
        if (!scrivi(cartella + "/cupsd.conf", cupsd) || !scrivi(cartella + "/cups-files.conf", file) ||
            !scrivi(cartella + "/pdf-printer.ppd", descrizione_stampante()))
            return errore("cannot write the configuration in " + cartella);

        // As root the scheduler runs as lp, which must own its folder.
        uid_t utente = ::getuid();
        gid_t gruppo = ::getgid();
        if (utente == 0) {
            const passwd* lp = ::getpwnam("lp");
            if (!lp) return errore("no lp user");
            utente = lp->pw_uid;
            gruppo = lp->pw_gid;
            QProcess::execute(QStringLiteral("chown"),
                              {QStringLiteral("-R"), QStringLiteral("%1:%2").arg(utente).arg(gruppo), cartella});
        }
        const QByteArray programma = QFile::exists("/usr/sbin/cupsd") ? QByteArray("/usr/sbin/cupsd") : "cupsd";
        const QByteArray conf = c + "/cupsd.conf", files = c + "/cups-files.conf", log = c + "/log/cupsd.out";
        const pid_t genitore = ::getpid();
        pid_ = ::fork();
        if (pid_ < 0) return errore("fork: " + qt_error_string(errno));
        if (pid_ == 0) {
            // The child: only async-signal-safe calls up to exec.
            ::setpgid(0, 0);
            const int out = ::open(log.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (out >= 0) {
                ::dup2(out, 1);
                ::dup2(out, 2);
            }
            if (::getuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(gruppo) != 0 || ::setuid(utente) != 0))
                ::_exit(125);
            // Ends with the test process, however that ends.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != genitore) ::_exit(124);
            if (::access(c.constData(), R_OK | W_OK | X_OK) != 0) ::_exit(126);
            const char* argv[] = {"cupsd", "-f", "-c", conf.constData(), "-s", files.constData(), nullptr};
            ::execvp(programma.constData(), const_cast<char* const*>(argv));
            ::_exit(127);
        }
        // Ready when its socket answers.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000) {
            int stato = 0;
            if (::waitpid(pid_, &stato, WNOHANG) == pid_) {
                pid_ = -1;
                const int codice = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
                return errore(codice == 126 ? QStringLiteral("the scheduler's user cannot reach ") + cartella
                              : codice == 127
                                  ? QStringLiteral("cupsd not found (Debian package cups-daemon)")
                                  : QStringLiteral("cupsd ended with %1: ").arg(codice) + registro(cartella));
            }
            if (risponde(presa)) break;
            QThread::msleep(20);
        }
        if (!risponde(presa)) return errore("cupsd does not answer on " + QString::fromLocal8Bit(presa));
        // The program and the tests of this process use this scheduler only.
        qputenv("CUPS_SERVER", presa);
        cupsSetServer(presa.constData());
        return true;
    }

    static bool risponde(const QByteArray& presa) {
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0) return false;
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::memcpy(a.sun_path, presa.constData(), static_cast<std::size_t>(presa.size()));
        const bool r = ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        return r;
    }

    static QString registro(const QString& cartella) {
        QFile f(cartella + "/log/error_log");
        QFile g(cartella + "/log/cupsd.out");
        QString r;
        if (f.open(QIODevice::ReadOnly)) r += QString::fromLocal8Bit(f.readAll().right(2000));
        if (g.open(QIODevice::ReadOnly)) r += QString::fromLocal8Bit(g.readAll().right(2000));
        return r;
    }

    // A printer that takes PDF and gives PDF: the scheduler's pdftopdf filter
    // lays each page on the sheet as for an office printer, and the device
    // receives the result. A4 and US Letter, 12 pt unprintable edges.
    static QByteArray descrizione_stampante() {
        return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
               "*LanguageEncoding: ISOLatin1\n*PCFileName: \"SOFFPDF.PPD\"\n*Manufacturer: \"Soffil\"\n"
               "*Product: \"(Soffil test PDF printer)\"\n*ModelName: \"Soffil test PDF printer\"\n"
               "*ShortNickName: \"Soffil test PDF printer\"\n*NickName: \"Soffil test PDF printer\"\n"
               "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n"
               "*DefaultColorSpace: RGB\n*FileSystem: False\n*Throughput: \"10\"\n"
               "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n*cupsVersion: 1.0\n"
               "*cupsManualCopies: True\n*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n"
               "*OpenUI *PageSize/Page Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
               "*DefaultPageSize: A4\n*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
               "*PageSize Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n*CloseUI: *PageSize\n"
               "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
               "*DefaultPageRegion: A4\n*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
               "*PageRegion Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
               "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"12 12 583 830\"\n"
               "*ImageableArea Letter/US Letter: \"12 12 600 780\"\n*DefaultPaperDimension: A4\n"
               "*PaperDimension A4/A4: \"595 842\"\n*PaperDimension Letter/US Letter: \"612 792\"\n";
    }

    QString cartella_;
    QString errore_;
    pid_t pid_ = -1;
};

}  // namespace fixture
