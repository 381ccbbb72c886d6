// The file dialogs of the program list any folder the user can reach without
// waiting on its files: /proc, whose kmsg never answers a read (the tests run
// as root, as CI, so the file is there to be read), is listed whole and the
// dialog closes. The program's own question for the print's file and the file
// chooser of Qt's printer dialog alike, after the program's own set-up. The
// print's file question hands the program the names its own checks refuse,
// as the user typed them, so its message says why in his words.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <thread>

#include "AppQt.h"
#include "Global.h"
#include "Servizi.h"
#include "Stampante.h"
#include "frm_printbox.h"
#include "Finestre.h"
#include "ServiziDesktop.h"

namespace {

// Qt's file dialogs remember their last folder in the user's settings: this
// run keeps its own, so that it neither reads nor leaves one there.
const bool kImpostazioniProprie = [] {
    const std::filesystem::path cartella = std::filesystem::path(SOFFIL_TEST_TMP) / "dialogo-file-config";
    std::filesystem::remove_all(cartella);
    std::filesystem::create_directories(cartella);
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(cartella.string()));
    return true;
}();

// A window's thread that waits on a file for good answers no signal: a test
// that met such a wait would never end. This one ends the test program with
// a failure when the case it watches has not ended in its time.
class Sorvegliante {
public:
    Sorvegliante(std::string caso, std::chrono::seconds tempo)
        : filo_([this, caso = std::move(caso), tempo] {
              std::unique_lock blocco(mutex_);
              if (fine_.wait_for(blocco, tempo, [this] { return finito_; })) return;
              std::fprintf(stderr, "FAILED: %s: the window's thread still waits after %lld s\n", caso.c_str(),
                           static_cast<long long>(tempo.count()));
              std::fflush(stderr);
              std::_Exit(1);
          }) {}
    ~Sorvegliante() {
        {
            std::lock_guard blocco(mutex_);
            finito_ = true;
        }
        fine_.notify_one();
        filo_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable fine_;
    bool finito_ = false;
    std::thread filo_;
};

// Once the next file dialog shown has listed the folder cartella whole, the
// user cancels it. Its list is watched from the moment it shows.
class AnnullaQuandoElencata : public QObject {
public:
    explicit AnnullaQuandoElencata(QString cartella) : cartella_(std::move(cartella)) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* dialogo = qobject_cast<QFileDialog*>(o);
        if (!dialogo || e->type() != QEvent::Show) return false;
        auto* modello = dialogo->findChild<QFileSystemModel*>();
        if (!modello) return false;
        qApp->removeEventFilter(this);
        QPointer<QFileDialog> d(dialogo);
        connect(modello, &QFileSystemModel::directoryLoaded, this, [this, d](const QString& elencata) {
            if (d && QDir(elencata) == QDir(cartella_)) d->reject();
        });
        return false;
    }

private:
    QString cartella_;
};

TEST(DialogoFile, EveryFileDialogListsProcWholeAndCloses) {
    fixture::appQt();
    ASSERT_TRUE(kImpostazioniProprie);
    soffil::prepara_applicazione();
    const QString proc = QStringLiteral("/proc");
    ASSERT_TRUE(QDir(proc).exists());
    const struct {
        const char* nome;
        std::function<QString()> apri;
    } casi[] = {
        {"the print's file question",
         [&] {
             soffil::ServiziDesktop desktop;
             return desktop.fileDaSalvare(QStringLiteral("PDF"), proc + QStringLiteral("/page.pdf"),
                                          QStringLiteral("PDF (*.pdf)"));
         }},
        {"the file chooser of Qt's printer dialog",
         [&] {
             return QFileDialog::getSaveFileName(nullptr, QStringLiteral("Print To File ..."),
                                                 proc + QStringLiteral("/page.pdf"), QString(), nullptr,
                                                 QFileDialog::DontConfirmOverwrite);
         }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const Sorvegliante sorvegliante(c.nome, std::chrono::seconds(60));
        const AnnullaQuandoElencata utente(proc);
        EXPECT_TRUE(c.apri().isEmpty());
    }
}

// Once the next file dialog shows, the user answers it in its own window,
// with the focus where it asks for the file's name; what the answer did not
// take closes unanswered.
class AllaProssimaDomandaDelFile : public QObject {
public:
    AllaProssimaDomandaDelFile() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* dialogo = qobject_cast<QFileDialog*>(o);
        if (!dialogo || e->type() != QEvent::Show) return false;
        qApp->removeEventFilter(this);
        QPointer<QFileDialog> d(dialogo);
        QTimer::singleShot(0, this, [this, d] {
            if (!d) return;
            auto* nome = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* pulsanti = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QPushButton* salva = pulsanti ? pulsanti->button(QDialogButtonBox::Save) : nullptr;
            if (nome && salva) {
                // The user types in the dialog's window, where it has the focus.
                d->activateWindow();
                (void)QTest::qWaitForWindowActive(d);
                nome->setFocus();
                risponde(d, nome, salva);
            }
            if (d && d->isVisible()) d->reject();
        });
        return false;
    }

protected:
    virtual void risponde(const QPointer<QFileDialog>& d, QLineEdit* nome, QPushButton* salva) = 0;
};

// The user types nome where the dialog asks for the file's name and presses
// Save, where he can: whether he could is kept.
class ScriveEPremeSalva : public AllaProssimaDomandaDelFile {
public:
    explicit ScriveEPremeSalva(QString nome) : nome_(std::move(nome)) {}
    bool salva_attivo = false;

private:
    void risponde(const QPointer<QFileDialog>&, QLineEdit* nome, QPushButton* salva) override {
        nome->setText(nome_);
        QApplication::processEvents();
        salva_attivo = salva->isEnabled();
        if (salva_attivo) salva->click();
    }
    QString nome_;
};

// The services of a print to a file: the file question is the program's
// own dialog, the messages are recorded.
class ServiziDialogoFile : public soffil::ServiziRegistrati {
public:
    QString fileDaSalvare(const QString& titolo, const QString& proposta, const QString& filtro) override {
        return soffil::ServiziDesktop().fileDaSalvare(titolo, proposta, filtro);
    }
};

TEST(DialogoFile, ThePrintsFileQuestionHandsTheProgramTheNamesItRefusesAsTyped) {
    fixture::appQt();
    ASSERT_TRUE(kImpostazioniProprie);
    soffil::prepara_applicazione();
    // No printer: the print goes to a PDF file, which the dialog asks for.
    qputenv("CUPS_SERVER", QByteArray(SOFFIL_TEST_TMP) + "/no-cups.sock");
    const std::filesystem::path cartella = std::filesystem::path(SOFFIL_TEST_TMP) / "dialogo-file-nomi";
    std::filesystem::remove_all(cartella);
    std::filesystem::create_directories(cartella / "Documents");
    const QString in = QString::fromStdString(cartella.string()) + QLatin1Char('/');
    soffil::ricorda_file_pdf(in + QStringLiteral("Soffil.pdf"));
    ServiziDialogoFile servizi;
    soffil::Servizi* precedenti = soffil::impostaServizi(&servizi);
    const QString n256(256, QLatin1Char('n')), n253(253, QLatin1Char('n')), n251(251, QLatin1Char('n'));
    const struct {
        const char* caso;
        QString digitato;  // what the user types
        QString file;      // the file the program prints to, or names in its refusal
        bool rifiutato;
    } casi[] = {
        {"a name without the suffix gets it", QStringLiteral("report"), QStringLiteral("report.pdf"), false},
        {"a name of 255 bytes with its suffix", n251 + QStringLiteral(".pdf"), n251 + QStringLiteral(".pdf"), false},
        {"a name ending in \"/\"", QStringLiteral("report.pdf/"), QStringLiteral("report.pdf/"), true},
        {"a name without a suffix ending in \"/\"", QStringLiteral("report/"), QStringLiteral("report/"), true},
        {"a name of 256 bytes", n256, n256, true},
        {"a name of 256 bytes with its suffix", n256 + QStringLiteral(".pdf"), n256 + QStringLiteral(".pdf"), true},
        {"a name of 253 bytes, too long with the suffix", n253, n253 + QStringLiteral(".pdf"), true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const Sorvegliante sorvegliante(c.caso, std::chrono::seconds(60));
        ScriveEPremeSalva utente(c.digitato);
        servizi.messaggi.clear();
        soffil::Stato s;
        const bool stampato = soffil::stampa_documento(soffil::PaginaStampa{}, soffil::CampiStampa{}, s);
        EXPECT_TRUE(utente.salva_attivo) << "Save is greyed out";
        EXPECT_EQ(stampato, !c.rifiutato);
        if (!c.rifiutato) {
            EXPECT_TRUE(QFileInfo::exists(in + c.file));
            continue;
        }
        // The refusal names the file as the user typed it, and says why.
        EXPECT_EQ(servizi.messaggi.size(), 1);
        const QString messaggio = servizi.messaggi.value(0).testo;
        EXPECT_TRUE(messaggio.contains(in + c.file + QLatin1Char('"'))) << messaggio.toStdString();
        EXPECT_FALSE(messaggio.contains(QStringLiteral(".pdf/.pdf"))) << messaggio.toStdString();
    }
    soffil::impostaServizi(precedenti);
    soffil::ricorda_file_pdf(QString());
    std::filesystem::remove_all(cartella);
}

// The user types cartella where the dialog asks for the file's name and
// gives it, by the dialog's button (which Qt names Open for a folder) or by
// Enter; he looks at what the dialog shows then, types the file's name there
// and presses Save.
class ApreLaCartella : public AllaProssimaDomandaDelFile {
public:
    ApreLaCartella(QString cartella, bool invio) : cartella_(std::move(cartella)), invio_(invio) {}
    bool aperta = false;  // the dialog still asks after the folder was given
    QString mostrata;     // the folder it shows then
    bool nome_vuoto = false;

private:
    void risponde(const QPointer<QFileDialog>& d, QLineEdit* nome, QPushButton* salva) override {
        nome->setText(cartella_);
        QApplication::processEvents();
        if (invio_) QTest::keyClick(nome, Qt::Key_Return);
        else salva->click();
        QApplication::processEvents();
        aperta = d && d->isVisible();
        if (aperta) {
            mostrata = d->directory().absolutePath();
            nome_vuoto = nome->text().isEmpty();
            nome->setText(QStringLiteral("report"));
            QApplication::processEvents();
            salva->click();
        }
    }
    QString cartella_;
    bool invio_;
};

// In the print's file question a folder that is there, typed with its path or
// without, with its "/" or without, and given by Open or Enter, opens in the
// dialog: the print goes on, to the file the user then names there.
TEST(DialogoFile, AFolderTypedInThePrintsFileQuestionOpensThereAndThePrintGoesOn) {
    fixture::appQt();
    ASSERT_TRUE(kImpostazioniProprie);
    soffil::prepara_applicazione();
    qputenv("CUPS_SERVER", QByteArray(SOFFIL_TEST_TMP) + "/no-cups.sock");
    const std::filesystem::path cartella = std::filesystem::path(SOFFIL_TEST_TMP) / "dialogo-file-cartelle";
    std::filesystem::remove_all(cartella);
    std::filesystem::create_directories(cartella / "Start" / "Documents" / "Offers");
    // The dialog opens in Start, which the last file printed lay in.
    const QString in = QString::fromStdString((cartella / "Start").string()) + QLatin1Char('/');
    ServiziDialogoFile servizi;
    soffil::Servizi* precedenti = soffil::impostaServizi(&servizi);
    const struct {
        const char* caso;
        QString digitato;
        QString aperta;  // the folder the dialog then shows
        bool invio;
    } casi[] = {
        {"its name", QStringLiteral("Documents"), in + QStringLiteral("Documents"), false},
        {"its name, by Enter", QStringLiteral("Documents"), in + QStringLiteral("Documents"), true},
        {"its name with its \"/\"", QStringLiteral("Documents/"), in + QStringLiteral("Documents"), false},
        {"its name with its \"/\", by Enter", QStringLiteral("Documents/"), in + QStringLiteral("Documents"), true},
        {"its path with its \"/\"", in + QStringLiteral("Documents/"), in + QStringLiteral("Documents"), false},
        {"a folder in it", QStringLiteral("Documents/Offers"), in + QStringLiteral("Documents/Offers"), false},
        {"the folder above", QStringLiteral(".."), QString::fromStdString(cartella.string()), true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const Sorvegliante sorvegliante(c.caso, std::chrono::seconds(60));
        // Each case starts from no file printed but Start's.
        soffil::stampante_applicazione().setOutputFileName(QString());
        soffil::ricorda_file_pdf(in + QStringLiteral("Soffil.pdf"));
        ApreLaCartella utente(c.digitato, c.invio);
        servizi.messaggi.clear();
        soffil::Stato s;
        const bool stampato = soffil::stampa_documento(soffil::PaginaStampa{}, soffil::CampiStampa{}, s);
        EXPECT_TRUE(utente.aperta) << "the folder given ended the question";
        EXPECT_EQ(utente.mostrata, c.aperta);
        EXPECT_TRUE(utente.nome_vuoto);
        EXPECT_TRUE(servizi.messaggi.isEmpty()) << servizi.messaggi.value(0).testo.toStdString();
        EXPECT_TRUE(stampato);
        EXPECT_TRUE(QFileInfo::exists(c.aperta + QStringLiteral("/report.pdf")));
        QFile::remove(c.aperta + QStringLiteral("/report.pdf"));
    }
    soffil::impostaServizi(precedenti);
    soffil::ricorda_file_pdf(QString());
    soffil::stampante_applicazione().setOutputFileName(QString());
    std::filesystem::remove_all(cartella);
}

}  // namespace
