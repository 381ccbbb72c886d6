#include "ServiziDesktop.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QClipboard>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <memory>

#include <unistd.h>

namespace soffil {

QMessageBox* scatola_messaggio(const QString& testo, const QString& titolo, Servizi::Pulsanti pulsanti,
                              Servizi::Icona icona, QWidget* padre) {
    using Icona = Servizi::Icona;
    using Pulsanti = Servizi::Pulsanti;
    auto* box = new QMessageBox(padre);
    box->setWindowTitle(titolo);
    // Texts carry CR LF line breaks; a lone CR would show as nothing.
    QString righe = testo;
    righe.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box->setText(righe);
    switch (icona) {
    case Icona::Nessuna: box->setIcon(QMessageBox::NoIcon); break;
    case Icona::Informazione: box->setIcon(QMessageBox::Information); break;
    case Icona::Avviso: box->setIcon(QMessageBox::Warning); break;
    case Icona::Errore: box->setIcon(QMessageBox::Critical); break;
    case Icona::Domanda: box->setIcon(QMessageBox::Question); break;
    }
    switch (pulsanti) {
    case Pulsanti::Ok: box->setStandardButtons(QMessageBox::Ok); break;
    case Pulsanti::OkAnnulla: box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Pulsanti::SiNo: box->setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    }
    return box;
}

Servizi::Risposta ServiziDesktop::messaggio(const QString& testo, const QString& titolo, Pulsanti pulsanti,
                                            Icona icona) {
    const std::unique_ptr<QMessageBox> box(
        scatola_messaggio(testo, titolo, pulsanti, icona, QApplication::activeWindow()));
    switch (box->exec()) {
    case QMessageBox::Cancel: return Risposta::Annulla;
    case QMessageBox::Yes: return Risposta::Si;
    case QMessageBox::No: return Risposta::No;
    default: return pulsanti == Pulsanti::OkAnnulla ? Risposta::Annulla : Risposta::Ok;
    case QMessageBox::Ok: return Risposta::Ok;
    }
}

void ServiziDesktop::copiaTesto(const QString& testo) {
    QClipboard* appunti = QApplication::clipboard();
    appunti->clear();
    appunti->setText(testo);
}

QString ServiziDesktop::testoAppunti() { return QApplication::clipboard()->text(); }

std::unique_ptr<ProgrammaAvviato> ServiziDesktop::avviaProgramma(const QString& programma,
                                                                 const QStringList& argomenti,
                                                                 const QString& cartella,
                                                                 Prenotazione prenotazione) {
    return avvia_processo(programma, argomenti, cartella, std::move(prenotazione));
}

QDateTime ServiziDesktop::adesso() { return QDateTime::currentDateTime(); }

void ServiziDesktop::copiaDati(QMimeData* dati) {
    QClipboard* appunti = QApplication::clipboard();
    appunti->clear();
    appunti->setMimeData(dati);
}

int ServiziDesktop::eseguiModale(QDialog* dialogo) { return dialogo->exec(); }

namespace {

// Qt's save dialog, which gives the program every name it can judge itself:
// a name ending in "/" that names no folder there and a name longer than its
// folder takes reach the program as the user typed them, where its own
// checks refuse them with a message that says why. Qt's dialog would add its
// suffix to the first ("report.pdf/.pdf", a name the user never typed), and
// it greys out Save for the second, each without a word. A folder that is
// there, typed, opens in the dialog.
class DialogoSalva : public QFileDialog {
public:
    DialogoSalva(QWidget* padre, const QString& titolo, const QString& cartella, const QString& filtro)
        : QFileDialog(padre, titolo, cartella) {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setNameFilter(filtro);
        // A name typed without the filter's extension gets it before the
        // dialog looks for the file, so that it asks before replacing the
        // very file that will be written.
        const QRegularExpressionMatch estensione = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filtro);
        if (estensione.hasMatch()) setDefaultSuffix(estensione.captured(1));
        nome_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (auto* pulsanti = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            salva_ = pulsanti->button(QDialogButtonBox::Save);
        if (salva_) salva_->installEventFilter(this);
    }

    // The file chosen: the name as typed where the program is to judge it.
    QString scelto() const { return scelto_.isEmpty() ? selectedFiles().value(0) : scelto_; }

    void accept() override {
        // A folder typed, with its "/" or without, opens in the dialog, as
        // Qt's button then says (Open); the print goes on with the file the
        // user chooses there. Qt's own would take a folder typed without
        // its path as a file of the program's folder, and one typed with
        // its "/" reaches the program, which refuses it.
        if (const QString cartella = percorso_digitato(); !cartella.isEmpty() && QFileInfo(cartella).isDir()) {
            setDirectory(QFileInfo(cartella).absoluteFilePath());
            nome_->clear();
            // The completions offered were the other folder's.
            if (QCompleter* completa = nome_->completer(); completa && completa->popup()) completa->popup()->hide();
            return;
        }
        if (const QString file = per_il_programma(); !file.isEmpty()) {
            scelto_ = file;
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Qt greys Save out for a name too long for its folder, whenever it
        // looks at the name: the program is to say why it refuses it.
        if (o == salva_ && e->type() == QEvent::EnabledChange && !salva_->isEnabled() &&
            !per_il_programma().isEmpty())
            salva_->setEnabled(true);
        return QFileDialog::eventFilter(o, e);
    }

private:
    // The file the name typed names, where the program's checks are to
    // refuse it; empty for every other name, which the dialog takes as Qt's
    // does (an existing folder typed without a "/" is entered).
    QString per_il_programma() const {
        const QString file = percorso_digitato();
        if (file.isEmpty()) return {};
        if (file.endsWith(QLatin1Char('/'))) return file;
        const qsizetype barra = file.lastIndexOf(QLatin1Char('/'));
        const QByteArray cartella = QFile::encodeName(barra > 0 ? file.left(barra) : QStringLiteral("/"));
        const long massimo = ::pathconf(cartella.constData(), _PC_NAME_MAX);
        if (massimo <= 0) return {};
        const QString nome = file.mid(barra + 1);
        if (QFile::encodeName(nome).size() > massimo) return file;
        // Too long only with the suffix the dialog adds: the name that would
        // be written, suffix and all.
        if (defaultSuffix().isEmpty() || nome.contains(QLatin1Char('.'))) return {};
        const QString con_suffisso = file + QLatin1Char('.') + defaultSuffix();
        return QFile::encodeName(nome).size() + 1 + QFile::encodeName(defaultSuffix()).size() > massimo ? con_suffisso
                                                                                                       : QString();
    }

    // The name typed as a path from the dialog's folder ("~" the home);
    // empty where none is typed, or several names in quotes, which are Qt's
    // to take apart.
    QString percorso_digitato() const {
        if (!nome_ || !nome_->isVisible()) return {};
        QString file = nome_->text();
        if (file.isEmpty() || file.contains(QLatin1Char('"'))) return {};
        if (file == QLatin1String("~") || file.startsWith(QLatin1String("~/"))) file = QDir::homePath() + file.mid(1);
        if (!QDir::isAbsolutePath(file)) file = directory().absolutePath() + QLatin1Char('/') + file;
        return file;
    }

    QLineEdit* nome_ = nullptr;
    QPushButton* salva_ = nullptr;
    QString scelto_;
};

}  // namespace

QString ServiziDesktop::fileDaSalvare(const QString& titolo, const QString& proposta, const QString& filtro) {
    // It opens in the proposal's folder, not in the one Qt's dialogs saw
    // last; like every file dialog of the program it reads no file it lists
    // (prepara_applicazione).
    DialogoSalva dialogo(QApplication::activeWindow(), titolo, QFileInfo(proposta).absolutePath(), filtro);
    dialogo.selectFile(proposta);
    if (dialogo.exec() != QDialog::Accepted) return {};
    return dialogo.scelto();
}

void ServiziDesktop::segnaleAcustico() { QApplication::beep(); }

}  // namespace soffil
