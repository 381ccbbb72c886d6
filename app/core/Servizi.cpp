#include "Servizi.h"

#include <QMimeData>

namespace soffil {
namespace {

// Used before the program installs its own: says nothing, answers yes.
class ServiziMuti : public Servizi {
public:
    Risposta messaggio(const QString&, const QString&, Pulsanti pulsanti, Icona) override {
        return pulsanti == Pulsanti::SiNo ? Risposta::Si : Risposta::Ok;
    }
    void copiaTesto(const QString&) override {}
    QString testoAppunti() override { return {}; }
    bool avviaProgramma(const QString&, const QStringList&) override { return false; }
    QDateTime adesso() override { return QDateTime::currentDateTime(); }
    void copiaDati(QMimeData* dati) override { delete dati; }
    int eseguiModale(QDialog*) override { return 0; }
    QString fileDaSalvare(const QString&, const QString&, const QString&) override { return {}; }
    void segnaleAcustico() override {}
};

ServiziMuti muti;
Servizi* attuali = &muti;

}  // namespace

Servizi& servizi() { return *attuali; }

Servizi* impostaServizi(Servizi* s) {
    Servizi* previous = attuali == &muti ? nullptr : attuali;
    attuali = s ? s : &muti;
    return previous;
}

void ServiziRegistrati::copiaDati(QMimeData* dati) {
    formatiCopiati.append(dati ? dati->formats() : QStringList{});
    if (dati && dati->hasText()) appunti = dati->text();
    if (dati && dati->hasImage()) immagineAppunti = qvariant_cast<QImage>(dati->imageData());
    delete dati;
}

}  // namespace soffil
