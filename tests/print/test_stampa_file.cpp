// A print to a PDF file that cannot be written whole is never reported as
// printed: each of the six kinds printed under a file-size limit (a child
// process with RLIMIT_FSIZE lowered, set up by the program's own start-up)
// ends in a message naming the file and the reason, the old file as it was
// and no temporary file left; a document of many pages that stops at a new
// page, under the limit or on a full disk, says so with the system's reason;
// without the limit the same print replaces the old file with a whole PDF.
// And the check of a written PDF itself, on PDFs cut short. The targets a
// print may replace: a regular file or a new name, through links only where
// the kernel would follow them; anything else is refused before a page is
// drawn, with a message that names it, and nothing is written.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <atomic>
#include <thread>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <grp.h>
#include <sys/xattr.h>
#include <cstdint>
#include <tuple>
#include <unistd.h>

#include "AclProva.h"
#include "AppQt.h"
#include "BloccoAltrui.h"
#include "Canvas.h"
#include "FileStampa.h"
#include "FotografiaCartella.h"
#include "Global.h"
#include "OrdineFixture.h"
#include "PdfCheck.h"
#include "ProtezioniProva.h"
#include "Processo.h"
#include "Servizi.h"
#include "Stampa_curve.h"
#include "Stampa_disegno.h"
#include "Stampa_grafico.h"
#include "Stampa_ordine.h"
#include "Stampa_scheda.h"
#include "Stampa_trasmissione.h"
#include "StampaAPassi.h"
#include "SuperficieStampante.h"
#include "frm_printbox.h"
#include "platform/ReplacementFile.h"

using namespace soffil;
using fixture::campi;
using fixture::collega;
using fixture::EsitoPassi;
using fixture::fotografia;
using fixture::Momento;
using fixture::nome_momento;
using fixture::imposta_attributi;
using fixture::pagina_scheda;
using fixture::SenzaNomeRifiutato;
using fixture::stampa_a_passi;
using fixture::togli_attributi;

namespace {

// Each kind's page with a little of everything it prints: texts, lines,
// a chart, tables; the offer request over several sheets.
PaginaStampa pagina(int tipo) {
    switch (tipo) {
    case 1: {
        DatiGrafico d;
        d.titolo = QStringLiteral("Performance Curves - Fan CBR 400 S");
        d.disegno = [](charts::Canvas& c) {
            c.setScale(0, 1, 1, 0);
            for (int i = 0; i < 50; ++i) c.line(0, i / 50.0, 1, 1 - i / 50.0);
            return true;
        };
        d.dichiarazione_visibile = true;
        d.dichiarazione = QStringLiteral("Orvesta Morsland certifies that the fan shown herein is licensed.");
        return [d](Superficie& s, const CampiStampa& c) { stampa_grafico(s, d, c); };
    }
    case 2: {
        DisegnoVentola d;
        d.titolo = QStringLiteral("Dimensions - CBR 400 S");
        for (int i = 0; i < N_QUOTE; ++i) {
            d.lettere[i] = QString(QChar('A' + i));
            d.valori[i] = QString::number(100 + 7 * i);
        }
        d.riga_unita = QStringLiteral("All dimensions in [mm]");
        return [d](Superficie& s, const CampiStampa& c) { stampa_disegno(s, d, c); };
    }
    case 3:
        return pagina_scheda();
    case 4: {
        CurveVentola d;
        d.titolo = QStringLiteral("Curves - CBR 400 S");
        for (int r = 0; r < RIGHE_CURVE; ++r)
            for (int c = 0; c < COLONNE_CURVE; ++c) d.tabella[r][c] = QString::number(r * 100 + c);
        return [d](Superficie& s, const CampiStampa& c) { stampa_curve(s, d, c); };
    }
    case 5: {
        FoglioTrasmissione f;
        f.titolo = QStringLiteral("Belt Drive - CBR 400 S");
        for (std::size_t i = 0; i < f.nomi.size(); ++i) f.nomi[i] = QStringLiteral("Value %1").arg(i);
        return [f](Superficie& s, const CampiStampa& c) { stampa_trasmissione(s, f, c); };
    }
    default: {
        const DatiOrdine d = fixture::ordine(60, 20, 40);
        return [d](Superficie& s, const CampiStampa&) { stampa_ordine(s, d); };
    }
    }
}

// An offer request of many sheets: a write that fails halfway stops it at a new page.
PaginaStampa ordine_lungo() {
    const DatiOrdine d = fixture::ordine(400, 200, 120);
    return [d](Superficie& s, const CampiStampa&) { stampa_ordine(s, d); };
}

// The program's own set-up of its process, in a child that starts with the
// signals as a shell leaves them.
void avvio_del_programma() {
    std::signal(SIGXFSZ, SIG_DFL);
    prepara_processo();
}

// The files of a folder, hidden ones too.
QStringList file_in(const QString& cartella) {
    return QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray leggi(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class StampaFile : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::appQt();
        prima_ = impostaServizi(&registrati);
        carica_testi(2, "Soffil", s.testi);
    }
    void TearDown() override { impostaServizi(prima_); }

    // A folder of its own for case, holding an old file "old.pdf".
    QString cartella(const QString& caso) {
        const QString c = QStringLiteral(SOFFIL_TEST_TMP) + QStringLiteral("/print-file/") + caso;
        QDir(c).removeRecursively();
        QDir().mkpath(c);
        QFile f(c + QStringLiteral("/old.pdf"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kVecchio);
        return c;
    }

    bool stampa(int tipo, const QString& file) { return stampa(pagina(tipo), file); }
    bool stampa(const PaginaStampa& pagina, const QString& file) {
        auto p = pdfcheck::stampante_pdf(file);
        return stampa_documento(*p, pagina, campi(), s);
    }

    static inline const QByteArray kVecchio = "%PDF-1.4 the old document\n%%EOF\n";
    ServiziRegistrati registrati;
    Servizi* prima_ = nullptr;
    Stato s;
};

TEST_F(StampaFile, WithoutLimitEachKindReplacesTheOldFileWithAWholePdf) {
    for (int tipo = 1; tipo <= 6; ++tipo) {
        SCOPED_TRACE(testing::Message() << "kind " << tipo);
        const QString c = cartella(QStringLiteral("whole%1").arg(tipo));
        const QString file = c + QStringLiteral("/old.pdf");
        ::chmod(QFile::encodeName(file).constData(), 0640);
        registrati.messaggi.clear();
        ASSERT_TRUE(stampa(tipo, file)) << registrati.messaggi.value(0).testo.toStdString();
        EXPECT_TRUE(registrati.messaggi.isEmpty());
        EXPECT_EQ(file_in(c), QStringList{"old.pdf"});
        EXPECT_EQ(pdf_intero(file), QString());
        // The old file's permissions stay with the new one.
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0640u);
        const pdfcheck::Documento doc = pdfcheck::leggi_pdf(file);
        ASSERT_TRUE(doc.ok()) << doc.errore.toStdString();
        // The offer request runs over several sheets, the others take one.
        if (tipo == 6)
            EXPECT_GT(doc.pagine.size(), 1u);
        else
            EXPECT_EQ(doc.pagine.size(), 1u);
    }
}

// The targets of a print to a file. Each case has a folder of its own with
// "mine" (the user's folder, holding old.pdf) and "elsewhere" (holding
// victim.pdf, a file of the user's that nobody chose); the sticky cases add
// "common", another user's, open to everyone with the sticky bit.
struct CasoDestinazione {
    const char* nome;
    std::function<QString(const QString& base)> prepara;  // makes the case; the name chosen for the print
    QString sostituito;  // under base: the file that takes the document; empty: the print is refused
    QString nominato;    // the name the reason gives: under base, or absolute
    QString perche;      // a piece of the reason
};

// The owners of the sticky cases. The print runs as the test's own user
// (the superuser in CI, to whom the rule applies all the same): the shared
// folder belongs to a third user, and the planted link to him or to yet
// another one.
constexpr uid_t kProprietarioCartella = 65533;
constexpr uid_t kAltroUtente = 65534;

QString cartella_condivisa(const QString& base) {
    const QString c = base + QStringLiteral("/common");
    const QByteArray n = QFile::encodeName(c);
    EXPECT_EQ(::mkdir(n.constData(), 0777), 0);
    EXPECT_EQ(::chown(n.constData(), kProprietarioCartella, kProprietarioCartella), 0);
    EXPECT_EQ(::chmod(n.constData(), 01777), 0);
    return c;
}

// A link in the shared folder, owned by proprietario.
QString link_condiviso(const QString& base, const QString& bersaglio, uid_t proprietario,
                       const QString& nome = QStringLiteral("report.pdf")) {
    const QString link = collega(bersaglio, cartella_condivisa(base) + QLatin1Char('/') + nome);
    EXPECT_EQ(::lchown(QFile::encodeName(link).constData(), proprietario, proprietario), 0);
    return link;
}

class DestinazioneStampa : public StampaFile {
protected:
    void prova(const CasoDestinazione& caso) {
        SCOPED_TRACE(caso.nome);
        const QString base = QStringLiteral(SOFFIL_TEST_TMP "/print-target/") + QString::fromUtf8(caso.nome);
        QDir(base).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/mine")));
        ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/elsewhere")));
        for (const char* f : {"/mine/old.pdf", "/elsewhere/victim.pdf"}) {
            QFile vecchio(base + QLatin1String(f));
            ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
            vecchio.write(kVecchio);
        }
        const QString scelto = caso.prepara(base);
        QMap<QString, QByteArray> prima = fotografia(base);
        registrati.messaggi.clear();
        int disegnate = 0;
        const PaginaStampa scheda = pagina(3);
        const bool stampato = stampa(
            [&](Superficie& sup, const CampiStampa& c) {
                ++disegnate;
                scheda(sup, c);
            },
            scelto);
        QMap<QString, QByteArray> dopo = fotografia(base);
        if (caso.sostituito.isEmpty()) {
            // Refused before a page is drawn, with a message that names the
            // file and the reason; nothing written anywhere.
            EXPECT_FALSE(stampato);
            EXPECT_EQ(disegnate, 0);
            ASSERT_EQ(registrati.messaggi.size(), 1);
            const QString testo = registrati.messaggi[0].testo;
            const QString nominato = caso.nominato.startsWith('/') ? caso.nominato : base + '/' + caso.nominato;
            EXPECT_TRUE(testo.contains(QStringLiteral("\"PDF file %1\"").arg(scelto))) << testo.toStdString();
            EXPECT_TRUE(testo.contains('"' + nominato + '"')) << testo.toStdString();
            EXPECT_TRUE(testo.contains(caso.perche)) << testo.toStdString();
            EXPECT_EQ(dopo, prima);
        } else {
            // The file replaced holds the whole document; links stay links
            // and nothing else changed.
            EXPECT_TRUE(stampato) << registrati.messaggi.value(0).testo.toStdString();
            EXPECT_EQ(disegnate, 1);
            EXPECT_TRUE(registrati.messaggi.isEmpty());
            EXPECT_EQ(pdf_intero(base + '/' + caso.sostituito), QString());
            prima.remove(caso.sostituito);
            EXPECT_TRUE(dopo.remove(caso.sostituito));
            EXPECT_EQ(dopo, prima);
        }
    }
};

}  // namespace

// What any user can set up: the file itself, a new name, the user's own
// links, and what is not a regular file.
TEST_F(DestinazioneStampa, OnlyARegularFileOrANewNameTakesTheDocument) {
    const auto mia = [](const QString& base, const char* nome) { return base + QStringLiteral("/mine/") + nome; };
    const CasoDestinazione casi[] = {
        {"regular file", [&](const QString& b) { return mia(b, "old.pdf"); }, "mine/old.pdf", {}, {}},
        {"new name", [&](const QString& b) { return mia(b, "new.pdf"); }, "mine/new.pdf", {}, {}},
        {"own link", [&](const QString& b) { return collega("old.pdf", mia(b, "link.pdf")); }, "mine/old.pdf", {}, {}},
        {"chain of own links",
         [&](const QString& b) {
             collega("old.pdf", mia(b, "b.pdf"));
             return collega(b + "/mine/b.pdf", mia(b, "a.pdf"));
         },
         "mine/old.pdf", {}, {}},
        {"own link to another folder",
         [&](const QString& b) { return collega("../elsewhere/victim.pdf", mia(b, "link.pdf")); },
         "elsewhere/victim.pdf", {}, {}},
        {"link that leads nowhere", [&](const QString& b) { return collega("missing.pdf", mia(b, "link.pdf")); }, {},
         "mine/link.pdf", "leads to"},
        {"own link through a folder that is missing",
         [&](const QString& b) { return collega("none/new.pdf", mia(b, "link.pdf")); }, {}, "mine/none/new.pdf",
         "which does not exist"},
        {"a folder on the way that is missing", [&](const QString& b) { return mia(b, "none/new.pdf"); }, {},
         "mine/none", "No such file or directory"},
        {"a file where a folder should be", [&](const QString& b) { return mia(b, "old.pdf/new.pdf"); }, {},
         "mine/old.pdf", "Not a directory"},
        {"chain that ends nowhere",
         [&](const QString& b) {
             collega("../elsewhere/missing.pdf", mia(b, "b.pdf"));
             return collega("b.pdf", mia(b, "a.pdf"));
         },
         {}, "elsewhere/missing.pdf", "which does not exist"},
        {"links in a loop",
         [&](const QString& b) {
             collega("a.pdf", mia(b, "b.pdf"));
             return collega("b.pdf", mia(b, "a.pdf"));
         },
         {}, "mine/a.pdf", "Too many levels of symbolic links"},
        {"named pipe",
         [&](const QString& b) {
             EXPECT_EQ(::mkfifo(QFile::encodeName(mia(b, "pipe.pdf")).constData(), 0644), 0);
             return mia(b, "pipe.pdf");
         },
         {}, "mine/pipe.pdf", "is a named pipe, not a file"},
        {"folder",
         [&](const QString& b) {
             EXPECT_TRUE(QDir().mkpath(mia(b, "folder.pdf")));
             return mia(b, "folder.pdf");
         },
         {}, "mine/folder.pdf", "is a folder, not a file"},
        {"link to a folder", [&](const QString& b) { return collega("../elsewhere", mia(b, "link.pdf")); }, {},
         "elsewhere", "is a folder, not a file"},
        // A folder reached through the user's own link (a home or documents
        // folder that is a link): its names are the folder's own, new or not.
        {"new name in a folder reached through an own link",
         [&](const QString& b) { return collega("../elsewhere", mia(b, "docs")) + "/new.pdf"; }, "elsewhere/new.pdf",
         {}, {}},
        {"file in a folder reached through an own link",
         [&](const QString& b) { return collega("../elsewhere", mia(b, "docs")) + "/victim.pdf"; },
         "elsewhere/victim.pdf", {}, {}},
        {"new name in a folder reached through a chain of own links",
         [&](const QString& b) {
             collega(b + "/elsewhere", mia(b, "docs"));
             return collega("docs", mia(b, "papers")) + "/new.pdf";
         },
         "elsewhere/new.pdf", {}, {}},
        {"own link to a new name in a folder reached through a link",
         [&](const QString& b) {
             collega("../elsewhere", mia(b, "docs"));
             return collega("docs/new.pdf", mia(b, "link.pdf"));
         },
         {}, "elsewhere/new.pdf", "which does not exist"},
        // A folder missing below one that a link leads to is missing as it
        // is without the link; the link itself leads somewhere.
        {"a folder missing below a folder reached through an own link",
         [&](const QString& b) { return collega("../elsewhere", mia(b, "docs")) + "/none/new.pdf"; }, {},
         "mine/docs/none", "No such file or directory"},
        // A name ending in "/" names a folder: no file is made under the
        // name without it, nor is the file of that name replaced.
        {"a new name ending in a slash", [&](const QString& b) { return mia(b, "new.pdf/"); }, {}, "mine/new.pdf/",
         "ends with \"/\" and so names a folder, not a file"},
        {"a file's name ending in a slash", [&](const QString& b) { return mia(b, "old.pdf/"); }, {},
         "mine/old.pdf/", "ends with \"/\" and so names a folder, not a file"},
    };
    for (const CasoDestinazione& caso : casi) prova(caso);
    // A device of the test's own, never one of the system's: the terminal
    // that a pseudo-terminal pair gives to whoever opens it.
    const int terminale = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminale, 0) << std::strerror(errno);
    ASSERT_EQ(::grantpt(terminale), 0);
    ASSERT_EQ(::unlockpt(terminale), 0);
    const QString dispositivo = QFile::decodeName(::ptsname(terminale));
    prova({"link to a device", [&](const QString& b) { return collega(dispositivo, mia(b, "tty.pdf")); }, {},
           dispositivo, "is a device, not a file"});
    ::close(terminale);
}

// Links in a shared sticky folder, which only the superuser can give to
// other users for a test: only the user's own are followed (and root's: the
// superuser prints here, so his own links stand for both), not the folder
// owner's, which the kernel would follow. And a device node, which only the
// superuser makes.
TEST_F(DestinazioneStampa, ALinkInASharedStickyFolderIsFollowedOnlyWhereItIsTheUsersOwn) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a link to another user";
    const QString vittima = QStringLiteral("../elsewhere/victim.pdf");
    const CasoDestinazione casi[] = {
        {"own link in the shared folder",
         [&](const QString& b) { return link_condiviso(b, vittima, ::geteuid()); }, "elsewhere/victim.pdf", {}, {}},
        // The kernel would follow the folder owner's link; he is another
        // user all the same, and his link may lead to the user's file.
        {"the shared folder owner's link",
         [&](const QString& b) { return link_condiviso(b, vittima, kProprietarioCartella); }, {},
         "common/report.pdf", "another user's link"},
        {"the shared folder owner's link to a new name",
         [&](const QString& b) { return link_condiviso(b, "../elsewhere/new.pdf", kProprietarioCartella); }, {},
         "common/report.pdf", "another user's link"},
        {"another user's link", [&](const QString& b) { return link_condiviso(b, vittima, kAltroUtente); }, {},
         "common/report.pdf", "another user's link"},
        {"another user's link to a new name",
         [&](const QString& b) { return link_condiviso(b, "../elsewhere/new.pdf", kAltroUtente); }, {},
         "common/report.pdf", "another user's link"},
        {"own link that leads through another user's link",
         [&](const QString& b) {
             link_condiviso(b, vittima, kAltroUtente);
             return collega("../common/report.pdf", b + "/mine/link.pdf");
         },
         {}, "common/report.pdf", "another user's link"},
        // Sticky, but only a team may write it: the kernel follows the link
        // there, yet a member may put one under a name not yet taken.
        {"another user's link in a sticky folder not open to everyone",
         [&](const QString& b) {
             const QString link = link_condiviso(b, vittima, kAltroUtente);
             EXPECT_EQ(::chmod(QFile::encodeName(b + "/common").constData(), 01775), 0);
             return link;
         },
         {}, "common/report.pdf", "is another user's link in a folder that other users may write to"},
        // The rule holds for every link a path follows, not only its last
        // name: a folder on the way that is another user's link.
        {"another user's link to a folder on the way",
         [&](const QString& b) { return link_condiviso(b, "../elsewhere", kAltroUtente, "docs") + "/victim.pdf"; },
         {}, "common/docs", "another user's link"},
        {"own link that leads through another user's link to a folder",
         [&](const QString& b) {
             link_condiviso(b, "../elsewhere", kAltroUtente, "docs");
             return collega("../common/docs", b + "/mine/docs") + "/victim.pdf";
         },
         {}, "common/docs", "another user's link"},
        {"own link to a folder on the way",
         [&](const QString& b) { return link_condiviso(b, "../elsewhere", ::geteuid(), "docs") + "/victim.pdf"; },
         "elsewhere/victim.pdf", {}, {}},
        {"the shared folder owner's link to a folder on the way",
         [&](const QString& b) {
             return link_condiviso(b, "../elsewhere", kProprietarioCartella, "docs") + "/victim.pdf";
         },
         {}, "common/docs", "another user's link"},
    };
    for (const CasoDestinazione& caso : casi) prova(caso);

    // A device node of the test's own (1, 3: what /dev/null is), chosen as
    // the file and through a link.
    const auto nodo = [](const QString& b) {
        const QString n = b + QStringLiteral("/elsewhere/device");
        EXPECT_EQ(::mknod(QFile::encodeName(n).constData(), S_IFCHR | 0666, makedev(1, 3)), 0) << std::strerror(errno);
        return n;
    };
    const CasoDestinazione dispositivi[] = {
        {"device node", nodo, {}, "elsewhere/device", "is a device, not a file"},
        {"link to a device node",
         [&](const QString& b) {
             nodo(b);
             return collega("../elsewhere/device", b + "/mine/link.pdf");
         },
         {}, "elsewhere/device", "is a device, not a file"},
    };
    const QByteArray prova_nodo = QFile::encodeName(QStringLiteral(SOFFIL_TEST_TMP "/print-target/node-probe"));
    ::unlink(prova_nodo.constData());
    if (::mknod(prova_nodo.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        std::printf("the device nodes are left out: %s\n", std::strerror(errno));
        return;
    }
    ::unlink(prova_nodo.constData());
    for (const CasoDestinazione& caso : dispositivi) prova(caso);
}

namespace {

constexpr gid_t kGruppoCondiviso = 4242;

// Runs azione in a child process as another user (nobody, a member of the
// team kGruppoCondiviso); true when it succeeded.
bool come_altro_utente(const std::function<bool()>& azione) {
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        const gid_t gruppi[] = {kGruppoCondiviso};
        if (::setgroups(1, gruppi) != 0 || ::setresgid(kAltroUtente, kAltroUtente, kAltroUtente) != 0 ||
            ::setresuid(kAltroUtente, kAltroUtente, kAltroUtente) != 0)
            std::_Exit(2);
        std::_Exit(azione() ? 0 : 1);
    }
    int stato_figlio = 0;
    return figlio > 0 && ::waitpid(figlio, &stato_figlio, 0) == figlio && WIFEXITED(stato_figlio) &&
           WEXITSTATUS(stato_figlio) == 0;
}

}  // namespace

namespace {

using fixture::acl;
using fixture::acl_di;
using fixture::imposta_acl;
using fixture::kAclAccesso;
using fixture::kAclPredefinito;

constexpr std::uint16_t kRWX = ACL_READ | ACL_WRITE | ACL_EXECUTE;

// An ACL that lets the user uid read, write and enter as well as the owner.
QByteArray acl_aperta_a(uid_t uid) {
    return acl({{ACL_USER_OBJ, kRWX}, {ACL_USER, kRWX, uid}, {ACL_GROUP_OBJ, ACL_READ | ACL_EXECUTE},
                {ACL_MASK, kRWX}, {ACL_OTHER, ACL_READ | ACL_EXECUTE}});
}

// A link named nome to bersaglio, owned by proprietario, in the folder
// "common" under base: made the first time with mode, owner and group.
QString link_in_cartella(const QString& base, mode_t modo, uid_t padrone, gid_t gruppo, const QString& bersaglio,
                         uid_t proprietario, const QString& nome = QStringLiteral("report.pdf")) {
    const QString c = base + QStringLiteral("/common");
    const QByteArray n = QFile::encodeName(c);
    if (!QFileInfo::exists(c)) {
        EXPECT_EQ(::mkdir(n.constData(), 0700), 0);
        EXPECT_EQ(::chown(n.constData(), padrone, gruppo), 0);
        EXPECT_EQ(::chmod(n.constData(), modo), 0);
    }
    const QString link = collega(bersaglio, c + QLatin1Char('/') + nome);
    EXPECT_EQ(::lchown(QFile::encodeName(link).constData(), proprietario, proprietario), 0);
    return link;
}

}  // namespace

// A folder without the sticky bit that someone besides the user may write
// (open to everyone, a team's, another user's, one that an ACL opens to
// another user): there another user may put a link, under the name the user
// then chooses, that leads to a file of his. Only the user's own links and
// root's are followed there (the superuser prints here: his own links stand
// for both), for the chosen name and every folder on the way; in a folder
// that only the user may write, every link.
TEST_F(DestinazioneStampa, AnotherUsersLinkInAFolderOthersMayWriteIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a link and a folder to another user";
    const QString vittima = QStringLiteral("../elsewhere/victim.pdf");
    const QString perche = QStringLiteral("is another user's link in a folder that other users may write to");
    const uid_t io = ::geteuid();
    const CasoDestinazione casi[] = {
        {"another user's link in a folder open to everyone",
         [&](const QString& b) { return link_in_cartella(b, 0777, io, 0, vittima, kAltroUtente); }, {},
         "common/report.pdf", perche},
        {"another user's link in a team's folder",
         [&](const QString& b) { return link_in_cartella(b, 02775, io, kGruppoCondiviso, vittima, kAltroUtente); }, {},
         "common/report.pdf", perche},
        {"another user's link to a new name",
         [&](const QString& b) { return link_in_cartella(b, 0777, io, 0, "../elsewhere/new.pdf", kAltroUtente); }, {},
         "common/report.pdf", perche},
        {"the folder owner's link in his folder open to everyone",
         [&](const QString& b) {
             return link_in_cartella(b, 0777, kProprietarioCartella, 0, vittima, kProprietarioCartella);
         },
         {}, "common/report.pdf", perche},
        {"another user's link in his own folder",
         [&](const QString& b) { return link_in_cartella(b, 0755, kAltroUtente, 0, vittima, kAltroUtente); }, {},
         "common/report.pdf", perche},
        {"another user's link to a folder on the way",
         [&](const QString& b) {
             return link_in_cartella(b, 0777, io, 0, "../elsewhere", kAltroUtente, "docs") + "/victim.pdf";
         },
         {}, "common/docs", perche},
        {"own link that leads through another user's link",
         [&](const QString& b) {
             link_in_cartella(b, 0777, io, 0, vittima, kAltroUtente);
             return collega("../common/report.pdf", b + "/mine/link.pdf");
         },
         {}, "common/report.pdf", perche},
        {"own link in a folder open to everyone",
         [&](const QString& b) { return link_in_cartella(b, 0777, io, 0, vittima, io); }, "elsewhere/victim.pdf", {},
         {}},
        {"another user's link in a folder only the user may write",
         [&](const QString& b) { return link_in_cartella(b, 0755, io, 0, vittima, kAltroUtente); },
         "elsewhere/victim.pdf", {}, {}},
    };
    for (const CasoDestinazione& caso : casi) prova(caso);

    // The user's own folder, which an ACL lets another user write.
    const QString sonda = QStringLiteral(SOFFIL_TEST_TMP "/print-target/acl-probe");
    QDir(sonda).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(sonda));
    if (!imposta_acl(sonda, acl_aperta_a(kAltroUtente))) {
        std::printf("the folder with an ACL is left out: %s\n", std::strerror(errno));
        return;
    }
    prova({"another user's link in the user's folder that an ACL opens to him",
           [&](const QString& b) {
               const QString link = link_in_cartella(b, 0755, io, 0, vittima, kAltroUtente);
               EXPECT_TRUE(imposta_acl(b + "/common", acl_aperta_a(kAltroUtente))) << std::strerror(errno);
               return link;
           },
           {}, "common/report.pdf", perche});
}

// Another user who may write a folder without the sticky bit leaves a file
// of his there under the name the user then chooses: set-user-ID and
// set-group-ID, open to all, with an ACL that names a third user. The
// user's new file takes none of it: it gets the rights of any file he makes
// in that folder (his umask, the folder's default ACL, the folder's group
// where the folder is set-group-ID), as a file made there beside it shows.
// So does a file of the user's own that another user gave that name by a
// hard link (a file of his open to all, kept elsewhere): its rights were
// given for that other place. A file of the user's own keeps its
// permissions, group and ACL, but never a set-ID bit. And the new file
// never gives the group or others a right that the file it replaces did not
// give: a file of the user's kept private (or to his group) that has a
// second name of his own, or another user's file kept so, is replaced by
// one no more open than it.
TEST_F(StampaFile, APrintOverAnotherUsersFileTakesTheRightsOfANewFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can act as another user in a shared folder";
    enum class Vecchio {
        suo,          // the user's own file
        altrui,       // another user's file, set-ID and with an ACL
        link_altrui,  // another user's hard link to a file of the user's own
        due_nomi,     // a file of the user's own with a second name that he gave it there
        privato_altrui,  // another user's file without an ACL
    };
    struct Caso {
        const char* nome;
        mode_t modo_cartella;
        gid_t gruppo_cartella;
        bool acl_predefinita;
        Vecchio vecchio;
        mode_t modo = 0;    // due_nomi, privato_altrui: the old file's
        mode_t al_piu = 0;  // and the most of a new file's rights that the new one may have
    };
    const Caso casi[] = {
        {"another user's file in a folder open to everyone", 0777, 0, false, Vecchio::altrui},
        {"another user's file in a team's folder", 02775, kGruppoCondiviso, false, Vecchio::altrui},
        {"another user's file in a folder with a default ACL", 0777, 0, true, Vecchio::altrui},
        {"the user's own file in a team's folder", 02775, kGruppoCondiviso, false, Vecchio::suo},
        {"the user's own file in a folder with a default ACL", 0777, 0, true, Vecchio::suo},
        {"another user's hard link to the user's file in a folder open to everyone", 0777, 0, false,
         Vecchio::link_altrui},
        {"another user's hard link to the user's file in a sticky folder", 01777, 0, false, Vecchio::link_altrui},
        {"the user's private file with a second name in a folder open to everyone", 0777, 0, false,
         Vecchio::due_nomi, 0600, 0700},
        {"the user's file for his group with a second name in a sticky folder", 01777, 0, false, Vecchio::due_nomi,
         0640, 0740},
        {"the user's private file with a second name in a folder with a default ACL", 0777, 0, true,
         Vecchio::due_nomi, 0600, 0700},
        // Its group is not the user's: its members got nothing, as others.
        {"another user's file for his group in a folder open to everyone", 0777, 0, false, Vecchio::privato_altrui,
         0660, 0700},
        {"another user's file for the team in a team's folder", 02775, kGruppoCondiviso, false,
         Vecchio::privato_altrui, 0660, 0760},
    };
    int n = 0;
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        const QString c = QStringLiteral(SOFFIL_TEST_TMP "/print-rights/%1").arg(n++);
        const QString altrove = c + QStringLiteral("-kept");
        QDir(c).removeRecursively();
        QDir(altrove).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(c));
        ASSERT_TRUE(QDir().mkpath(altrove));
        const QByteArray cn = QFile::encodeName(c);
        ASSERT_EQ(::chown(cn.constData(), 0, k.gruppo_cartella), 0);
        ASSERT_EQ(::chmod(cn.constData(), k.modo_cartella), 0);
        if (k.acl_predefinita && !imposta_acl(c, acl_aperta_a(kProprietarioCartella), kAclPredefinito)) {
            std::printf("%s is left out: %s\n", k.nome, std::strerror(errno));
            continue;
        }
        const QString file = c + QStringLiteral("/report.pdf");
        const QByteArray fn = QFile::encodeName(file);
        const QByteArray sua_acl = acl_aperta_a(kProprietarioCartella);
        const auto lascia = [&](const QByteArray& dove, mode_t modo, bool con_acl) {
            const int fd = ::open(dove.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            const bool ok = fd >= 0 && ::write(fd, kVecchio.constData(), static_cast<size_t>(kVecchio.size())) ==
                                           static_cast<ssize_t>(kVecchio.size()) &&
                            (!con_acl || ::fsetxattr(fd, kAclAccesso, sua_acl.constData(),
                                                     static_cast<size_t>(sua_acl.size()), 0) == 0) &&
                            ::fchmod(fd, modo) == 0;
            if (fd >= 0) ::close(fd);
            return ok;
        };
        const QByteArray tenuto = QFile::encodeName(altrove + QStringLiteral("/kept.pdf"));
        switch (k.vecchio) {
        case Vecchio::altrui:
            ASSERT_TRUE(come_altro_utente([&] { return lascia(fn, 06777, true); }));
            break;
        case Vecchio::suo:
            ASSERT_TRUE(lascia(fn, 06754, true));
            break;
        case Vecchio::link_altrui:
            ASSERT_TRUE(lascia(tenuto, 0666, false));
            ASSERT_TRUE(come_altro_utente([&] { return ::link(tenuto.constData(), fn.constData()) == 0; }));
            break;
        case Vecchio::due_nomi:
            ASSERT_TRUE(lascia(fn, k.modo, false));
            ASSERT_EQ(::link(fn.constData(), QFile::encodeName(c + QStringLiteral("/report-copy.pdf")).constData()), 0);
            break;
        case Vecchio::privato_altrui:
            ASSERT_TRUE(come_altro_utente([&] { return lascia(fn, k.modo, false); }));
            break;
        }
        struct stat prima {};
        ASSERT_EQ(::stat(fn.constData(), &prima), 0);
        const QByteArray acl_prima = acl_di(file);
        if (k.vecchio == Vecchio::altrui || k.vecchio == Vecchio::suo) {
            ASSERT_EQ(prima.st_mode & 06000, 06000u);
            ASSERT_FALSE(acl_prima.isEmpty());
        }

        // A file the user makes there himself.
        const QString fatto = c + QStringLiteral("/made.pdf");
        const int fd = ::open(QFile::encodeName(fatto).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        ::close(fd);
        struct stat nuovo {};
        ASSERT_EQ(::stat(QFile::encodeName(fatto).constData(), &nuovo), 0);

        registrati.messaggi.clear();
        ASSERT_TRUE(stampa(3, file)) << registrati.messaggi.value(0).testo.toStdString();
        EXPECT_EQ(pdf_intero(file), QString());
        struct stat dopo {};
        ASSERT_EQ(::stat(fn.constData(), &dopo), 0);
        EXPECT_EQ(dopo.st_uid, ::geteuid());
        EXPECT_EQ(dopo.st_mode & 07000, 0u);
        if (k.vecchio == Vecchio::suo) {
            EXPECT_EQ(dopo.st_mode & 07777, prima.st_mode & 0777);
            EXPECT_EQ(dopo.st_gid, prima.st_gid);
            EXPECT_EQ(acl_di(file).toHex(), acl_prima.toHex());
        } else if (k.modo != 0) {
            EXPECT_EQ(dopo.st_mode & 07777, nuovo.st_mode & k.al_piu) << std::oct << dopo.st_mode;
            EXPECT_EQ(dopo.st_gid, nuovo.st_gid);
        } else {
            EXPECT_EQ(dopo.st_mode & 07777, nuovo.st_mode & 07777);
            EXPECT_EQ(dopo.st_gid, nuovo.st_gid);
            EXPECT_EQ(acl_di(file).toHex(), acl_di(fatto).toHex());
        }
        if (k.vecchio == Vecchio::link_altrui) {
            // The file kept elsewhere is as it was, with its other name gone.
            struct stat tenuto_dopo {};
            ASSERT_EQ(::stat(tenuto.constData(), &tenuto_dopo), 0);
            EXPECT_EQ(tenuto_dopo.st_mode & 07777, 0666u);
            EXPECT_EQ(tenuto_dopo.st_nlink, 1u);
            EXPECT_EQ(leggi(QFile::decodeName(tenuto)), kVecchio);
        }
    }
}

// A folder that another user may write and that has no sticky bit (open to
// everyone, or a team's shared through its group): at each moment between
// the temporary file's making and its rename, that user would replace it by
// a link to a private file of the user who prints. Where the file system
// makes files without a name, the temporary file has none to replace until
// the print puts it in place. Elsewhere (here: nameless files refused) the
// print fails with a message that names the temporary file; the private
// file, the chosen one and the link stay as they were.
TEST_F(StampaFile, ItsTemporaryFileIsNeverReopenedByName) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can act as another user in a shared folder";
    struct Cartella {
        const char* nome;
        mode_t modo;
        gid_t gruppo;
    };
    const Cartella cartelle[] = {{"open to everyone", 0777, 0}, {"a team's", 02775, kGruppoCondiviso}};
    const QByteArray segreto = "%PDF-1.4 the user's private document\n%%EOF\n";
    int n = 0;
    for (const bool senza_nome : {true, false})
        for (const Cartella& c : cartelle)
            for (const Momento m :
                 {Momento::dopo_la_creazione, Momento::dopo_la_scrittura, Momento::dopo_il_controllo}) {
                SCOPED_TRACE(std::string(senza_nome ? "nameless" : "named") + ", " + c.nome + ", " + nome_momento(m));
                const SenzaNomeRifiutato rifiuto(senza_nome ? 0 : EOPNOTSUPP);
                const QString base = QStringLiteral(SOFFIL_TEST_TMP "/print-swap/%1").arg(n++);
                QDir(base).removeRecursively();
                ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/private")));
                ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/shared")));
                ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0755), 0);
                ASSERT_EQ(::chmod(QFile::encodeName(base + "/private").constData(), 0700), 0);
                const QByteArray condivisa = QFile::encodeName(base + "/shared");
                ASSERT_EQ(::chown(condivisa.constData(), 0, c.gruppo), 0);
                ASSERT_EQ(::chmod(condivisa.constData(), c.modo), 0);
                const QString privato = base + QStringLiteral("/private/secret.pdf");
                const QString scelto = base + QStringLiteral("/shared/report.pdf");
                for (const auto& [file, contenuto, modo] :
                     {std::tuple{privato, segreto, 0600}, std::tuple{scelto, kVecchio, 0644}}) {
                    QFile f(file);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write(contenuto);
                    f.close();
                    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), static_cast<mode_t>(modo)), 0);
                }

                QString temporaneo;
                const auto scambia = [&] {
                    const QStringList nascosti = QDir(base + "/shared").entryList(
                        {".report.pdf.*"}, QDir::Files | QDir::Hidden | QDir::System);
                    if (senza_nome) {
                        EXPECT_EQ(nascosti, QStringList{});
                        return;
                    }
                    ASSERT_EQ(nascosti.size(), 1);
                    temporaneo = base + QStringLiteral("/shared/") + nascosti[0];
                    const QByteArray t = QFile::encodeName(temporaneo);
                    const QByteArray v = QFile::encodeName(privato);
                    ASSERT_TRUE(come_altro_utente(
                        [&] { return ::unlink(t.constData()) == 0 && ::symlink(v.constData(), t.constData()) == 0; }));
                };
                const EsitoPassi e = stampa_a_passi(scelto, m, scambia);

                EXPECT_EQ(leggi(privato), segreto);
                struct stat info {};
                ASSERT_EQ(::stat(QFile::encodeName(privato).constData(), &info), 0);
                EXPECT_EQ(info.st_mode & 07777, 0600u);
                ASSERT_EQ(::lstat(QFile::encodeName(scelto).constData(), &info), 0);
                EXPECT_TRUE(S_ISREG(info.st_mode));
                if (senza_nome) {
                    EXPECT_TRUE(e.sostituito) << e.errore.toStdString();
                    EXPECT_EQ(pdf_intero(scelto), QString());
                    EXPECT_EQ(file_in(base + "/shared"), QStringList{"report.pdf"});
                    continue;
                }
                EXPECT_FALSE(e.sostituito);
                EXPECT_TRUE(e.errore.contains('"' + temporaneo + '"')) << e.errore.toStdString();
                EXPECT_TRUE(e.errore.contains(QStringLiteral("replaced by another file"))) << e.errore.toStdString();
                EXPECT_EQ(leggi(scelto), kVecchio);
                EXPECT_EQ(QFile::symLinkTarget(temporaneo), privato);
            }
}

// Where the file system makes no file without a name, the temporary file is
// named at once, in a folder that others may write: it is the user's alone
// from its making to the end (no one else may open it, to read the document
// or to hold its lock), and then gets the rights of any file the user makes
// there (his umask, the folder's default ACL, its set-group-ID group).
TEST_F(StampaFile, ANamedTemporaryFileIsTheUsersAloneUntilTheEnd) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can act as another user in a shared folder";
    struct Cartella {
        const char* nome;
        mode_t modo;
        gid_t gruppo;
        bool acl_predefinita;
    };
    const Cartella cartelle[] = {{"open to everyone", 0777, 0, false},
                                 {"a team's", 02775, kGruppoCondiviso, false},
                                 {"open to everyone, with a default ACL", 0777, 0, true}};
    int n = 0;
    for (const Cartella& k : cartelle) {
        SCOPED_TRACE(k.nome);
        const SenzaNomeRifiutato rifiuto(EOPNOTSUPP);
        const QString c = QStringLiteral(SOFFIL_TEST_TMP "/print-private/%1").arg(n++);
        QDir(c).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(c));
        const QByteArray cn = QFile::encodeName(c);
        ASSERT_EQ(::chown(cn.constData(), 0, k.gruppo), 0);
        ASSERT_EQ(::chmod(cn.constData(), k.modo), 0);
        if (k.acl_predefinita && !imposta_acl(c, acl_aperta_a(kAltroUtente), kAclPredefinito)) {
            std::printf("%s is left out: %s\n", k.nome, std::strerror(errno));
            continue;
        }
        const QString scelto = c + QStringLiteral("/report.pdf");
        const auto guarda = [&] {
            const QStringList nascosti =
                QDir(c).entryList({".report.pdf.*"}, QDir::Files | QDir::Hidden | QDir::System);
            ASSERT_EQ(nascosti.size(), 1);
            const QByteArray t = QFile::encodeName(c + QLatin1Char('/') + nascosti[0]);
            struct stat info {};
            ASSERT_EQ(::stat(t.constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0600u);
            EXPECT_FALSE(come_altro_utente([&] {
                const int fd = ::open(t.constData(), O_RDONLY | O_CLOEXEC);
                return fd >= 0 && ::close(fd) == 0;
            }));
        };
        for (const Momento m : {Momento::dopo_la_creazione, Momento::dopo_la_scrittura, Momento::dopo_il_controllo}) {
            SCOPED_TRACE(nome_momento(m));
            QFile::remove(scelto);
            const EsitoPassi e = stampa_a_passi(scelto, m, guarda);
            EXPECT_TRUE(e.sostituito) << e.errore.toStdString();
        }
        const QString fatto = c + QStringLiteral("/made.pdf");
        const int fd = ::open(QFile::encodeName(fatto).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        ::close(fd);
        struct stat nuovo {};
        struct stat stampato {};
        ASSERT_EQ(::stat(QFile::encodeName(fatto).constData(), &nuovo), 0);
        ASSERT_EQ(::stat(QFile::encodeName(scelto).constData(), &stampato), 0);
        EXPECT_EQ(stampato.st_mode & 07777, nuovo.st_mode & 07777);
        EXPECT_EQ(stampato.st_gid, nuovo.st_gid);
        EXPECT_EQ(acl_di(scelto).toHex(), acl_di(fatto).toHex());
    }
}

// The chosen name is looked at once: a name that turns between a file and
// the user's own link to a file while prints check it is judged as it was
// found, and never taken for what it is not (a socket).
TEST_F(StampaFile, ANameThatChangesWhileItIsCheckedIsJudgedAsItWasFound) {
    const QString c = cartella(QStringLiteral("turning"));
    const QByteArray scelto = QFile::encodeName(c + QStringLiteral("/report.pdf"));
    const QByteArray altro = QFile::encodeName(c + QStringLiteral("/turn"));
    QFile f(QFile::decodeName(scelto));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kVecchio);
    f.close();
    ASSERT_EQ(::symlink("old.pdf", altro.constData()), 0);
    std::atomic<bool> fine = false;
    std::thread scambia([&] {
        while (!fine) ::renameat2(AT_FDCWD, scelto.constData(), AT_FDCWD, altro.constData(), RENAME_EXCHANGE);
    });
    QStringList errori;
    for (int i = 0; i < 2000 && errori.size() < 5; ++i) {
        FileStampa file(QFile::decodeName(scelto));
        if (!file.crea()) errori << file.errore();
    }
    fine = true;
    scambia.join();
    EXPECT_EQ(errori.join(QLatin1Char('\n')).toStdString(), "");
}

// What takes the chosen file's place after the check and before the rename
// (a pipe, a folder) is refused at the rename as it is before anything is
// drawn; it stays, and no temporary file is left.
TEST_F(StampaFile, APipeOrFolderPutInTheFilesPlaceAfterTheCheckIsRefused) {
    struct Caso {
        const char* nome;
        std::function<void(const QByteArray&)> metti;
        QString perche;
    };
    const Caso casi[] = {
        {"named pipe", [](const QByteArray& f) { ASSERT_EQ(::mkfifo(f.constData(), 0644), 0); },
         QStringLiteral("is a named pipe, not a file")},
        {"folder", [](const QByteArray& f) { ASSERT_EQ(::mkdir(f.constData(), 0755), 0); },
         QStringLiteral("is a folder, not a file")},
    };
    for (const Caso& k : casi)
        for (const bool nuovo : {false, true}) {
            SCOPED_TRACE(std::string(k.nome) + (nuovo ? " in place of a new name" : " in place of the old file"));
            const QString c = cartella(QStringLiteral("swapped-%1-%2").arg(k.nome).arg(nuovo));
            const QString scelto = c + (nuovo ? QStringLiteral("/new.pdf") : QStringLiteral("/old.pdf"));
            const QByteArray nome = QFile::encodeName(scelto);
            const EsitoPassi e = stampa_a_passi(scelto, Momento::dopo_il_controllo, [&] {
                ::unlink(nome.constData());
                k.metti(nome);
            });
            EXPECT_FALSE(e.sostituito);
            EXPECT_TRUE(e.errore.contains('"' + scelto + '"')) << e.errore.toStdString();
            EXPECT_TRUE(e.errore.contains(k.perche)) << e.errore.toStdString();
            struct stat info {};
            ASSERT_EQ(::lstat(nome.constData(), &info), 0);
            EXPECT_FALSE(S_ISREG(info.st_mode));
            // No temporary file left behind.
            EXPECT_EQ(QDir(c).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                      QStringList{});
        }
}

// Every name that the file system takes is printed, whatever its length
// (its temporary name beside it is cut to fit, with files without a name
// and where the file system has none); a name longer than it takes is
// refused with the system's reason before anything is drawn.
TEST_F(DestinazioneStampa, EveryNameTheFileSystemTakesIsPrinted) {
    const long piu_lungo = ::pathconf(SOFFIL_TEST_TMP, _PC_NAME_MAX);
    ASSERT_GT(piu_lungo, 20);
    const int massimo = static_cast<int>(piu_lungo);
    const auto nome = [](int lunghezza) { return QString(lunghezza - 4, QLatin1Char('n')) + QStringLiteral(".pdf"); };
    for (const bool senza_nome : {true, false}) {
        const SenzaNomeRifiutato rifiuto(senza_nome ? 0 : EOPNOTSUPP);
        for (const int lunghezza : {233, 234, 247, massimo}) {
            const QString n = nome(lunghezza);
            const std::string caso = (senza_nome ? "nameless " : "named ") + std::to_string(lunghezza);
            prova({caso.c_str(), [&](const QString& b) { return b + QStringLiteral("/mine/") + n; },
                   QStringLiteral("mine/") + n, {}, {}});
        }
        const std::string caso = (senza_nome ? "nameless " : "named ") + std::to_string(massimo + 1);
        prova({caso.c_str(), [&](const QString& b) { return b + QStringLiteral("/mine/") + nome(massimo + 1); }, {},
               "mine", QString::fromLocal8Bit(std::strerror(ENAMETOOLONG))});
    }
}

// Where a folder takes shorter names than its file system's look-up
// refuses (as its status says), a name longer than it takes is refused
// before anything is drawn, with its length and the longest the folder
// takes, and nothing is made; a name it takes is printed.
TEST_F(DestinazioneStampa, ANameLongerThanItsFolderTakesIsRefusedBeforeAnythingIsDrawn) {
    const fixture::NomiFinoA limite(100);
    const auto nome = [](int lunghezza) { return QString(lunghezza - 4, QLatin1Char('n')) + QStringLiteral(".pdf"); };
    const QString base = QStringLiteral(SOFFIL_TEST_TMP "/print-target/shorter-names");
    QDir(base).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(base));
    registrati.messaggi.clear();
    int disegnate = 0;
    const PaginaStampa scheda = pagina(3);
    const auto disegna = [&](Superficie& sup, const CampiStampa& c) {
        ++disegnate;
        scheda(sup, c);
    };
    EXPECT_FALSE(stampa(disegna, base + QLatin1Char('/') + nome(101)));
    EXPECT_EQ(disegnate, 0);
    ASSERT_EQ(registrati.messaggi.size(), 1);
    const QString testo = registrati.messaggi[0].testo;
    EXPECT_TRUE(testo.contains(QStringLiteral("\"%1\" is 101 bytes long; its folder takes names of at most 100 bytes")
                                   .arg(nome(101))))
        << testo.toStdString();
    EXPECT_TRUE(QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(stampa(disegna, base + QLatin1Char('/') + nome(100))) << registrati.messaggi.value(1).testo.toStdString();
    EXPECT_EQ(pdf_intero(base + QLatin1Char('/') + nome(100)), QString());
}

namespace {

// Why the attributes that keep a file or folder from change cannot be given
// here; empty where they can.
QString attributi_assenti() { return fixture::attributi_assenti(QStringLiteral(SOFFIL_TEST_TMP "/print-kept/probe")); }

}  // namespace

// What the file system keeps from change: an immutable folder takes no
// file, an append-only one lets none go (a file in it is not replaced, and
// a new name takes the file itself, without a temporary one, where the file
// system makes files without a name), an immutable or append-only file is
// not replaced. Each refusal is said with its reason before anything is
// drawn, and nothing is left.
TEST_F(DestinazioneStampa, WhatTheFileSystemKeepsFromChangeIsSaidBeforeDrawing) {
    if (const QString perche = attributi_assenti(); !perche.isEmpty()) GTEST_SKIP() << perche.toStdString();
    // The case's folder or file marked so, and the name chosen, under base.
    const auto segnato = [](const char* voce, int attributi, const char* scelto) {
        return [=](const QString& b) {
            EXPECT_TRUE(imposta_attributi(b + QLatin1Char('/') + QLatin1String(voce), attributi)) << std::strerror(errno);
            return b + QLatin1Char('/') + QLatin1String(scelto);
        };
    };
    const QString aggiunte = QStringLiteral("is append-only: nothing there can be replaced or removed");
    const QString immutabile = QStringLiteral("is immutable: nothing there can be changed");
    // A new name there, where no file can be made without one: a temporary name would stay.
    const QString senza_nome = QStringLiteral(
        "is append-only and its file system makes no file without a name: the file could only be written under a "
        "temporary name, which the folder would never let go");
    const struct {
        CasoDestinazione destinazione;
        bool senza_nome;  // files without a name made
    } casi[] = {
        {{"a file in an append-only folder", segnato("mine", FS_APPEND_FL, "mine/old.pdf"), {}, "mine", aggiunte},
         true},
        {{"a new name in an append-only folder", segnato("mine", FS_APPEND_FL, "mine/new.pdf"), "mine/new.pdf", {}, {}},
         true},
        {{"a new name in an append-only folder where no file is without a name",
          segnato("mine", FS_APPEND_FL, "mine/new.pdf"), {}, "mine", senza_nome},
         false},
        {{"a new name in an immutable folder", segnato("mine", FS_IMMUTABLE_FL, "mine/new.pdf"), {}, "mine",
          immutabile},
         true},
        {{"a file in an immutable folder", segnato("mine", FS_IMMUTABLE_FL, "mine/old.pdf"), {}, "mine", immutabile},
         true},
        {{"an append-only file", segnato("mine/old.pdf", FS_APPEND_FL, "mine/old.pdf"), {}, "mine/old.pdf",
          aggiunte},
         true},
        {{"an immutable file", segnato("mine/old.pdf", FS_IMMUTABLE_FL, "mine/old.pdf"), {}, "mine/old.pdf",
          immutabile},
         true},
    };
    for (const auto& k : casi) {
        const QString base = QStringLiteral(SOFFIL_TEST_TMP "/print-target/") + QString::fromUtf8(k.destinazione.nome);
        togli_attributi(base);
        const SenzaNomeRifiutato rifiuto(k.senza_nome ? 0 : EOPNOTSUPP);
        prova(k.destinazione);
        togli_attributi(base);
    }
}

// Where the temporary file's name cannot go after a failure (its folder
// made append-only after the check), the message says so once, naming it,
// and the file is left empty: no copy of the document stays, and nothing
// else is left. With files without a name and where the file system has
// none.
TEST_F(StampaFile, ATemporaryFileThatCannotGoIsSaidOnceAndLeftEmpty) {
    if (const QString perche = attributi_assenti(); !perche.isEmpty()) GTEST_SKIP() << perche.toStdString();
    for (const bool senza_nome : {true, false}) {
        SCOPED_TRACE(senza_nome ? "nameless" : "named");
        const SenzaNomeRifiutato rifiuto(senza_nome ? 0 : EOPNOTSUPP);
        togli_attributi(QStringLiteral(SOFFIL_TEST_TMP "/print-file/stays-%1").arg(senza_nome));
        const QString c = cartella(QStringLiteral("stays-%1").arg(senza_nome));
        const QString scelto = c + QStringLiteral("/old.pdf");
        const EsitoPassi e = stampa_a_passi(scelto, Momento::dopo_il_controllo, [&] {
            EXPECT_TRUE(imposta_attributi(c, FS_APPEND_FL)) << std::strerror(errno);
        });
        const QStringList rimasti = file_in(c);
        togli_attributi(c);
        EXPECT_FALSE(e.sostituito);
        EXPECT_EQ(leggi(scelto), kVecchio);
        ASSERT_EQ(rimasti.size(), 2) << rimasti.join(", ").toStdString();
        ASSERT_EQ(rimasti[1], QStringLiteral("old.pdf"));
        const QString temporaneo = c + QLatin1Char('/') + rimasti[0];
        EXPECT_TRUE(rimasti[0].startsWith(QStringLiteral(".old.pdf."))) << rimasti[0].toStdString();
        EXPECT_EQ(QFileInfo(temporaneo).size(), 0);
        EXPECT_TRUE(e.errore.contains(QStringLiteral("could not take the place of the old one (%1)")
                                          .arg(QString::fromLocal8Bit(std::strerror(EPERM)))))
            << e.errore.toStdString();
        EXPECT_EQ(e.errore.count('"' + temporaneo + '"'), 1) << e.errore.toStdString();
        EXPECT_TRUE(e.errore.contains(QStringLiteral("could not be removed"))) << e.errore.toStdString();
    }
}

namespace {

// The hooks the child needs.
class StampaFileLimite : public StampaFile {
public:
    bool stampa_pubblica(int tipo, const QString& file) { return stampa(tipo, file); }
    bool stampa_lunga(const QString& file) { return stampa(ordine_lungo(), file); }
    const QList<ServiziRegistrati::Messaggio>& messaggi() const { return registrati.messaggi; }
    static QByteArray vecchio() { return kVecchio; }
};

// The file-size limits: nothing at all, one block, most of the page.
struct Limite {
    qint64 byte;       // a fixed limit, or
    double frazione;   // one at this part of the page's whole size
};

// In a child (the death-test style runs the test binary anew): the page
// printed once without a limit to learn its size, then under RLIMIT_FSIZE. Exits 0 when the print
// failed as it must: false, one message naming the file and the reason, the
// old file as it was, nothing else in the folder.
void sotto_limite(StampaFileLimite* t, int tipo, Limite l, const QString& c) {
    const auto fallisce = [](const std::string& perche) {
        std::fprintf(stderr, "%s\n", perche.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    };
    const QString prova = c + QStringLiteral("/probe.pdf");
    if (!t->stampa_pubblica(tipo, prova)) fallisce("the print without a limit failed");
    const qint64 intero = QFileInfo(prova).size();
    QFile::remove(prova);
    const rlim_t limite = static_cast<rlim_t>(l.frazione > 0 ? intero * l.frazione : l.byte);
    if (limite >= static_cast<rlim_t>(intero)) fallisce("the page is too small to cut: " + std::to_string(intero));

    const QString file = c + QStringLiteral("/old.pdf");
    avvio_del_programma();
    rlimit r{};
    ::getrlimit(RLIMIT_FSIZE, &r);
    const rlim_t vecchio = r.rlim_cur;
    r.rlim_cur = limite;
    if (::setrlimit(RLIMIT_FSIZE, &r) != 0) fallisce("setrlimit");
    const bool stampato = t->stampa_pubblica(tipo, file);
    r.rlim_cur = vecchio;  // the soft limit goes back up: the checks write again
    ::setrlimit(RLIMIT_FSIZE, &r);

    if (stampato) fallisce("reported as printed under a limit of " + std::to_string(limite) + " bytes");
    const auto& m = t->messaggi();
    if (m.size() != 1) fallisce("messages: " + std::to_string(m.size()));
    const QString testo = m[0].testo;
    if (!testo.contains(QDir::toNativeSeparators(file)) || !testo.contains(QStringLiteral("File too large")) ||
        !testo.contains(QStringLiteral("could not be written completely")))
        fallisce("message: " + testo.toStdString());
    if (leggi(file) != StampaFileLimite::vecchio()) fallisce("the old file was changed");
    if (file_in(c) != QStringList{"old.pdf"}) fallisce("left in the folder: " + file_in(c).join(", ").toStdString());
    std::_Exit(0);
}

// In a child: the long offer request printed over c/old.pdf under a
// file-size limit of limite bytes (none when 0: the disk fills up). Exits 0
// when the print stopped at a new page and said so with the system's reason
// (motivo), the old file as it was and nothing else in the folder.
void fermo_a_una_pagina(StampaFileLimite* t, const QString& c, rlim_t limite, const QString& motivo) {
    const auto fallisce = [](const std::string& perche) {
        std::fprintf(stderr, "%s\n", perche.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    };
    avvio_del_programma();
    rlimit r{};
    ::getrlimit(RLIMIT_FSIZE, &r);
    const rlim_t vecchio = r.rlim_cur;
    r.rlim_cur = limite > 0 ? limite : vecchio;
    if (::setrlimit(RLIMIT_FSIZE, &r) != 0) fallisce("setrlimit");
    const QString file = c + QStringLiteral("/old.pdf");
    const bool stampato = t->stampa_lunga(file);
    r.rlim_cur = vecchio;
    ::setrlimit(RLIMIT_FSIZE, &r);

    if (stampato) fallisce("reported as printed");
    const auto& m = t->messaggi();
    if (m.size() != 1) fallisce("messages: " + std::to_string(m.size()));
    const QString atteso = QStringLiteral("a new page could not be started (%1)").arg(motivo);
    if (!m[0].testo.contains(QDir::toNativeSeparators(file)) || !m[0].testo.contains(atteso))
        fallisce("message: " + m[0].testo.toStdString());
    if (leggi(file) != StampaFileLimite::vecchio()) fallisce("the old file was changed");
    if (file_in(c) != QStringList{"old.pdf"}) fallisce("left in the folder: " + file_in(c).join(", ").toStdString());
    std::_Exit(0);
}

// In a child as a user who may not write the file (the tests may run as the
// superuser, whom no permission stops): a file protected from writing is
// not replaced; the print fails with the reason and leaves nothing behind.
void protetto_figlio(StampaFileLimite* t, const QString& c) {
    const auto fallisce = [](const std::string& perche) {
        std::fprintf(stderr, "%s\n", perche.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    };
    const QString file = c + QStringLiteral("/old.pdf");
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) fallisce("no other user");
    if (t->stampa_pubblica(3, file)) fallisce("a protected file was replaced");
    const auto& m = t->messaggi();
    if (m.size() != 1 || !m[0].testo.contains(QStringLiteral("Permission denied")))
        fallisce("message: " + (m.isEmpty() ? std::string() : m[0].testo.toStdString()));
    if (leggi(file) != StampaFileLimite::vecchio()) fallisce("the old file was changed");
    if (file_in(c) != QStringList{"old.pdf"}) fallisce("left in the folder: " + file_in(c).join(", ").toStdString());
    std::_Exit(0);
}

}  // namespace

TEST_F(StampaFileLimite, AFileProtectedFromWritingStaysAsItWas) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString c = cartella(QStringLiteral("protected"));
    // The folder open to everyone, the file to no one's writing.
    ASSERT_EQ(::chmod(QFile::encodeName(c).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(c + QStringLiteral("/old.pdf")).constData(), 0444), 0);
    EXPECT_EXIT(protetto_figlio(this, c), ::testing::ExitedWithCode(0), "");
}

TEST_F(StampaFileLimite, UnderAFileSizeLimitEachKindFailsWithAMessageAndKeepsTheOldFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int tipo = 1; tipo <= 6; ++tipo) {
        for (const Limite l : {Limite{0, 0}, Limite{4096, 0}, Limite{0, 0.9}}) {
            SCOPED_TRACE(testing::Message() << "kind " << tipo << ", limit " << l.byte << " bytes or " << l.frazione
                                            << " of the page");
            const QString c = cartella(QStringLiteral("limit%1-%2-%3").arg(tipo).arg(l.byte).arg(l.frazione));
            EXPECT_EXIT(sotto_limite(this, tipo, l, c), ::testing::ExitedWithCode(0), "");
        }
    }
}

// A document of many sheets whose file stops growing halfway: under a
// file-size limit and on a full disk (a small file system of its own, which
// only the superuser may make) the message says that a new page could not be
// started, and why, in the system's words.
TEST_F(StampaFileLimite, ADocumentStoppedAtANewPageSaysWhy) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString prova = cartella(QStringLiteral("long-probe")) + QStringLiteral("/probe.pdf");
    ASSERT_TRUE(stampa_lunga(prova)) << messaggi().value(0).testo.toStdString();
    const qint64 intero = QFileInfo(prova).size();
    ASSERT_GT(pdfcheck::leggi_pdf(prova).pagine.size(), 10u);
    struct Arresto {
        const char* nome;
        bool disco_pieno;
        QString motivo;
    };
    for (const Arresto& a : {Arresto{"file-size limit", false, QStringLiteral("File too large")},
                             Arresto{"full disk", true, QStringLiteral("No space left on device")}}) {
        SCOPED_TRACE(a.nome);
        const QString nome = a.disco_pieno ? QStringLiteral("long-disk") : QStringLiteral("long-limit");
        const QByteArray punto = QFile::encodeName(QStringLiteral(SOFFIL_TEST_TMP "/print-file/") + nome);
        // The death test's child runs this test again up to its statement:
        // the file system is the parent's to make and to remove, once.
        constexpr const char* kMontato = "SOFFIL_TEST_DISCO_PIENO";
        const bool figlio = qEnvironmentVariableIsSet(kMontato);
        if (a.disco_pieno && !figlio)
            while (::umount(punto.constData()) == 0) {
            }  // one left by a run that was stopped
        const QString c = cartella(nome);
        if (a.disco_pieno && !figlio) {
            const QByteArray opzioni = "size=" + QByteArray::number((intero / 2 / 4096 + 1) * 4096);
            if (::geteuid() != 0 || ::mount("tmpfs", punto.constData(), "tmpfs", 0, opzioni.constData()) != 0) {
                std::printf("the full disk is left out: no file system of its own can be made here\n");
                continue;
            }
            qputenv(kMontato, "1");
            QFile f(c + QStringLiteral("/old.pdf"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(kVecchio);
        }
        EXPECT_EXIT(fermo_a_una_pagina(this, c, a.disco_pieno ? 0 : static_cast<rlim_t>(intero / 2), a.motivo),
                    ::testing::ExitedWithCode(0), "");
        if (a.disco_pieno && !figlio) {
            qunsetenv(kMontato);
            EXPECT_EQ(::umount(punto.constData()), 0) << std::strerror(errno);
        }
    }
}

namespace {

// In a child: a print to c/report.pdf, with files without a name (or, with
// senza_nome false, refused as where a file system has none), ended by
// segnale once it has written part of its document.
void stampa_interrotta(const QString& c, int segnale, bool senza_nome) {
    avvio_del_programma();
    platform::detail::namelessRefused = senza_nome ? 0 : EOPNOTSUPP;
    FileStampa file(c + QStringLiteral("/report.pdf"));
    if (!file.crea()) std::_Exit(1);
    auto p = pdfcheck::stampante_pdf(file.percorso());
    SuperficieStampante sup(*p);
    ordine_lungo()(sup, campi());
    if (QFileInfo(file.percorso()).size() == 0) std::_Exit(2);
    ::raise(segnale);
    std::_Exit(3);
}

}  // namespace

// A print killed while it draws its document leaves nothing in the folder:
// its temporary file had no name yet.
TEST_F(StampaFileLimite, APrintKilledWhileDrawingLeavesNothingBehind) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int segnale : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(sigabbrev_np(segnale));
        const QString c = cartella(QStringLiteral("killed-%1").arg(segnale));
        EXPECT_EXIT(stampa_interrotta(c, segnale, true), ::testing::KilledBySignal(segnale), "");
        EXPECT_EQ(file_in(c), QStringList{"old.pdf"});
        EXPECT_EQ(leggi(c + QStringLiteral("/old.pdf")), kVecchio);
    }
}

// Where the file system makes no file without a name, a print killed while
// it draws leaves its temporary file, named after its process; the next
// print of that file removes it, and any other such file of the user's
// whose process has ended. Nothing else goes: a file of the user's own
// that only looks like one (the temporary names of other programs), the
// file of a print still at work (its process alive, or its lock held),
// another user's, a link, a FIFO. Where the file system makes files
// without a name, a print leaves nothing and looks for nothing.
TEST_F(StampaFileLimite, WithoutNamelessFilesTheNextPrintRemovesWhatAKilledOneLeft) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString c = cartella(QStringLiteral("killed-named"));
    EXPECT_EXIT(stampa_interrotta(c, SIGKILL, false), ::testing::KilledBySignal(SIGKILL), "");
    const QStringList lasciati = QDir(c).entryList({".report.pdf.*"}, QDir::Files | QDir::Hidden | QDir::System);
    ASSERT_EQ(lasciati.size(), 1);
    EXPECT_GT(QFileInfo(c + QLatin1Char('/') + lasciati[0]).size(), 0);
    // .report.pdf.<pid>.print-XXXXXX, of a process that has ended.
    const QRegularExpressionMatch forma =
        QRegularExpression(QStringLiteral("^\\.report\\.pdf\\.([0-9]+)\\.print-[A-Za-z0-9]{6}$")).match(lasciati[0]);
    ASSERT_TRUE(forma.hasMatch()) << lasciati[0].toStdString();
    const QString finito = forma.captured(1);
    const auto di = [](const QString& pid, const char* coda) {
        return QStringLiteral(".report.pdf.") + pid + QLatin1String(coda);
    };
    const auto file = [&](const QString& nome) {
        QFile f(c + QLatin1Char('/') + nome);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
        return nome;
    };
    const QString vecchio_lasciato = file(di(finito, ".print-Old123"));

    // Where files without a name are made, nothing is looked for.
    ASSERT_TRUE(stampa(3, c + QStringLiteral("/report.pdf"))) << messaggi().value(0).testo.toStdString();
    EXPECT_TRUE(QFileInfo::exists(c + QLatin1Char('/') + vecchio_lasciato));
    EXPECT_TRUE(QFileInfo::exists(c + QLatin1Char('/') + lasciati[0]));

    const QString al_lavoro = di(finito, ".print-Wrk123");
    QStringList restano = {"old.pdf", "report.pdf"};
    for (const QString& nome :
         {QStringLiteral(".report.pdf.backup"), QStringLiteral(".report.pdf.Xy12Ab"),
          QStringLiteral(".report.pdf.abc12"),
          al_lavoro, di(QString::number(::getppid()), ".print-Liv123"), di(finito, ".print-abc12"),
          di(finito, ".print-abc1234"), di(finito, ".print-ab-123"), di(finito, ".save-AbC123"),
          di(QStringLiteral("0") + finito, ".print-AbC123"), di(finito, ".print-AbC123.bak"),
          QStringLiteral("report.pdf.") + finito + QStringLiteral(".print-AbC123"),
          QStringLiteral(".other.pdf.") + finito + QStringLiteral(".print-AbC123")})
        restano << file(nome);
    restano << QString(collega("old.pdf", c + QLatin1Char('/') + di(finito, ".print-Lnk123")).section('/', -1));
    const QString fifo = di(finito, ".print-Fif123");
    ASSERT_EQ(::mkfifo(QFile::encodeName(c + QLatin1Char('/') + fifo).constData(), 0600), 0);
    restano << fifo;
    if (::geteuid() == 0) {
        const QString suo = file(di(finito, ".print-Oth123"));
        ASSERT_EQ(::chown(QFile::encodeName(c + QLatin1Char('/') + suo).constData(), kAltroUtente, kAltroUtente), 0);
        restano << suo;
    }
    BloccoAltrui custode(QFile::encodeName(c + QLatin1Char('/') + al_lavoro));
    ASSERT_TRUE(custode.preso());

    {
        const SenzaNomeRifiutato rifiuto(EOPNOTSUPP);
        ASSERT_TRUE(stampa(3, c + QStringLiteral("/report.pdf"))) << messaggi().value(0).testo.toStdString();
    }
    EXPECT_EQ(pdf_intero(c + QStringLiteral("/report.pdf")), QString());
    restano.sort();
    QStringList trovati = QDir(c).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    trovati.sort();
    EXPECT_EQ(trovati, restano);
}

TEST(PdfIntero, APdfCutAnywhereIsNotWhole) {
    fixture::appQt();
    const QString file = pdfcheck::pdf_temporaneo(QStringLiteral("whole_check"));
    {
        auto p = pdfcheck::stampante_pdf(file);
        SuperficieStampante s(*p);
        s.impostaPunti(12);
        for (int i = 0; i < 40; ++i) s.stampaRiga(QStringLiteral("Line %1 of the document").arg(i));
        s.nuovaPagina();
        s.stampaRiga(QStringLiteral("Second page"));
        ASSERT_TRUE(s.fine());
    }
    const QByteArray intero = leggi(file);
    ASSERT_EQ(pdf_intero(file), QString());
    const QString taglio = pdfcheck::pdf_temporaneo(QStringLiteral("whole_check_cut"));
    for (const double frazione : {0.0, 0.01, 0.3, 0.6, 0.95, 0.999}) {
        SCOPED_TRACE(frazione);
        QFile f(taglio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(intero.left(static_cast<qsizetype>(intero.size() * frazione)));
        f.close();
        EXPECT_NE(pdf_intero(taglio), QString());
    }
    // An object lost from the middle, the end still in place.
    QByteArray bucato = intero;
    const qsizetype oggetto = bucato.indexOf(" 0 obj", bucato.size() / 3);
    ASSERT_GT(oggetto, 0);
    bucato[oggetto - 1] = 'x';
    QFile f(taglio);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bucato);
    f.close();
    EXPECT_NE(pdf_intero(taglio), QString());
}
