// The file dialogs of the program list any folder the user can reach without
// waiting on its files: /proc, whose kmsg never answers a read (the tests run
// as root, as CI, so the file is there to be read), is listed whole and the
// dialog closes. The program's own question for the print's file and the file
// chooser of Qt's printer dialog alike, after the program's own set-up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPointer>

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

}  // namespace
