// The services of the running program: message boxes, the system clipboard
// and process start on the desktop.
#pragma once

#include "Servizi.h"

namespace soffil {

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
