#include "ServiziDesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QMessageBox>
#include <QRegularExpression>

#include <memory>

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

QString ServiziDesktop::fileDaSalvare(const QString& titolo, const QString& proposta, const QString& filtro) {
    // It opens in the proposal's folder, not in the one Qt's dialogs saw
    // last; like every file dialog of the program it reads no file it lists
    // (prepara_applicazione).
    QFileDialog dialogo(QApplication::activeWindow(), titolo, QFileInfo(proposta).absolutePath());
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setNameFilter(filtro);
    // A name typed without the filter's extension gets it before the dialog
    // looks for the file, so that it asks before replacing the very file
    // that will be written.
    const QRegularExpressionMatch estensione = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filtro);
    if (estensione.hasMatch()) dialogo.setDefaultSuffix(estensione.captured(1));
    dialogo.selectFile(proposta);
    if (dialogo.exec() != QDialog::Accepted) return {};
    return dialogo.selectedFiles().value(0);
}

void ServiziDesktop::segnaleAcustico() { QApplication::beep(); }

}  // namespace soffil
