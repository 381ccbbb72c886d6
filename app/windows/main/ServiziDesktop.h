// The services of the running program: message boxes, the system clipboard
// and process start on the desktop.
#pragma once

#include "Servizi.h"

class QMessageBox;
class QWidget;

namespace soffil {

// The message box that messaggio runs, over padre, not yet shown.
QMessageBox* scatola_messaggio(const QString& testo, const QString& titolo, Servizi::Pulsanti pulsanti,
                               Servizi::Icona icona, QWidget* padre);

class ServiziDesktop : public Servizi {
public:
    Risposta messaggio(const QString& testo, const QString& titolo, Pulsanti pulsanti, Icona icona) override;
    void copiaTesto(const QString& testo) override;
    QString testoAppunti() override;
    std::unique_ptr<ProgrammaAvviato> avviaProgramma(const QString& programma, const QStringList& argomenti,
                                                     const QString& cartella, Prenotazione prenotazione) override;
    QDateTime adesso() override;
    void copiaDati(QMimeData* dati) override;
    int eseguiModale(QDialog* dialogo) override;
    QString fileDaSalvare(const QString& titolo, const QString& proposta, const QString& filtro) override;
    void segnaleAcustico() override;
};

}  // namespace soffil
