// The settings file in a program folder that other users may write, without
// the sticky bit (open to everyone, a team's through its group): another
// user may put a link there under its name that leads to a file of the
// user's, one he keeps in a folder no one else may enter.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "Global.h"
#include "Impostazioni.h"

namespace soffil {
namespace {

QByteArray leggiFile(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A whole settings file of language lingua (its other fields zero), with
// something of the user's after record 1 that a save would keep.
QByteArray fileImpostazioni(std::int16_t lingua) {
    QByteArray b(LUNGHEZZA_SLOT_DEFAULT, '\0');
    b[0] = static_cast<char>(lingua & 0xFF);
    b[1] = static_cast<char>((lingua >> 8) & 0xFF);
    b.replace(2, 20, "the user's own notes");
    return b + "and what follows them, private too";
}

constexpr uid_t kAltroUtente = 65534;
constexpr gid_t kGruppoCondiviso = 4242;

}  // namespace

// Neither the start nor a save follows another user's link: the read fails
// and the save writes nothing, each with the reason naming the link; the
// user's file and the link stay as they were, and nothing of the file
// reaches the shared folder. The user's own link there is followed as before.
TEST(SharedProgramFolder, AnotherUsersLinkUnderTheSettingsNameIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a link to another user";
    struct Cartella {
        const char* nome;
        mode_t modo;
        gid_t gruppo;
    };
    const Cartella cartelle[] = {{"open to everyone", 0777, 0}, {"a team's", 02775, kGruppoCondiviso}};
    for (const Cartella& c : cartelle)
        for (const bool altrui : {true, false}) {
            SCOPED_TRACE(std::string(c.nome) + (altrui ? ", another user's link" : ", the user's own link"));
            QTemporaryDir base;
            ASSERT_TRUE(base.isValid());
            const QString programma = base.filePath(QStringLiteral("program"));
            const QString privato = base.filePath(QStringLiteral("private/settings.ini"));
            ASSERT_TRUE(QDir().mkpath(programma));
            ASSERT_TRUE(QDir().mkpath(base.filePath(QStringLiteral("private"))));
            ASSERT_EQ(::chmod(QFile::encodeName(base.filePath(QStringLiteral("private"))).constData(), 0700), 0);
            const QByteArray cp = QFile::encodeName(programma);
            ASSERT_EQ(::chown(cp.constData(), 0, c.gruppo), 0);
            ASSERT_EQ(::chmod(cp.constData(), c.modo), 0);
            const QByteArray suo = fileImpostazioni(3);
            {
                QFile f(privato);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                ASSERT_EQ(f.write(suo), suo.size());
            }
            ASSERT_EQ(::chmod(QFile::encodeName(privato).constData(), 0644), 0);
            const QString link = programma + QStringLiteral("/orv_def.ini");
            const QByteArray ln = QFile::encodeName(link);
            ASSERT_EQ(::symlink("../private/settings.ini", ln.constData()), 0) << std::strerror(errno);
            if (altrui) {
                ASSERT_EQ(::lchown(ln.constData(), kAltroUtente, kAltroUtente), 0);
            }

            auto s = std::make_unique<Stato>();
            s->cartella_programma = programma;
            s->lingua = 4;
            QString errore;
            const bool letto = leggi_default(*s, &errore);
            if (!altrui) {
                EXPECT_TRUE(letto) << errore.toStdString();
                EXPECT_EQ(s->lingua, 3);
                continue;
            }
            EXPECT_FALSE(letto);
            EXPECT_EQ(s->lingua, 4);
            const QString perche =
                QStringLiteral("\"%1\" is another user's link in a folder that other users may write to")
                    .arg(QDir::toNativeSeparators(link));
            EXPECT_TRUE(errore.contains(perche)) << errore.toStdString();

            errore.clear();
            Ostacolo ostacolo = Ostacolo::nessuno;
            EXPECT_FALSE(salva_default(*s, &errore, &ostacolo));
            EXPECT_EQ(ostacolo, Ostacolo::errore);
            EXPECT_TRUE(errore.contains(perche)) << errore.toStdString();

            EXPECT_EQ(QFile::symLinkTarget(link), privato);
            EXPECT_EQ(leggiFile(privato), suo);
            struct stat info {};
            ASSERT_EQ(::stat(QFile::encodeName(privato).constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0644u);
            EXPECT_EQ(QDir(programma).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                      QStringList{"orv_def.ini"});
        }
}

}  // namespace soffil
