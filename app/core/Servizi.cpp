#include "Servizi.h"

#include <QEventLoop>
#include <QMimeData>
#include <QProcess>

#include "Processo.h"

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
    std::unique_ptr<ProgrammaAvviato> avviaProgramma(const QString&, const QStringList&, const QString&) override {
        return nullptr;
    }
    QDateTime adesso() override { return QDateTime::currentDateTime(); }
    void copiaDati(QMimeData* dati) override { delete dati; }
    int eseguiModale(QDialog*) override { return 0; }
    QString fileDaSalvare(const QString&, const QString&, const QString&) override { return {}; }
    void segnaleAcustico() override {}
};

ServiziMuti muti;

class Processo : public ProgrammaAvviato {
public:
    QProcess processo;
    void attendiFine() override {
        if (processo.state() == QProcess::NotRunning) return;
        // A local loop: the busy indicator and the windows go on meanwhile.
        QEventLoop attesa;
        QObject::connect(&processo, &QProcess::finished, &attesa, &QEventLoop::quit);
        attesa.exec();
    }
};

// Stands for a program that ended at once.
class ProgrammaFinito : public ProgrammaAvviato {
public:
    void attendiFine() override {}
};
Servizi* attuali = &muti;

}  // namespace

std::unique_ptr<ProgrammaAvviato> avvia_processo(const QString& programma, const QStringList& argomenti,
                                                 const QString& cartella) {
    auto p = std::make_unique<Processo>();
    p->processo.setWorkingDirectory(cartella);
    p->processo.setStandardInputFile(QProcess::nullDevice());
    p->processo.setStandardOutputFile(QProcess::nullDevice());
    p->processo.setStandardErrorFile(QProcess::nullDevice());
    p->processo.setChildProcessModifier(ripristina_segnali_figlio);
    p->processo.start(programma, argomenti, QIODevice::NotOpen);
    if (!p->processo.waitForStarted(-1)) return nullptr;
    return p;
}

Servizi& servizi() { return *attuali; }

Servizi* impostaServizi(Servizi* s) {
    Servizi* previous = attuali == &muti ? nullptr : attuali;
    attuali = s ? s : &muti;
    return previous;
}

std::unique_ptr<ProgrammaAvviato> ServiziRegistrati::avviaProgramma(const QString& programma,
                                                                    const QStringList& argomenti,
                                                                    const QString& cartella) {
    programmiAvviati.append(QStringList{programma} + argomenti);
    if (!avvioRiesce) return nullptr;
    if (avvioReale) return avvia_processo(programma, argomenti, cartella);
    return std::make_unique<ProgrammaFinito>();
}

void ServiziRegistrati::copiaDati(QMimeData* dati) {
    formatiCopiati.append(dati ? dati->formats() : QStringList{});
    if (dati && dati->hasText()) appunti = dati->text();
    if (dati && dati->hasImage()) immagineAppunti = qvariant_cast<QImage>(dati->imageData());
    delete dati;
}

}  // namespace soffil
