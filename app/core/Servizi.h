// What the program asks of its surroundings: message boxes, modal questions,
// the clipboard, starting another program and the current time. Windows use
// the desktop implementation; tests install a scripted one.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QDialog;
class QMimeData;

namespace soffil {

// A program that this one started (the archive installer). It runs in a
// process group of its own, so that the helpers it starts are waited for and
// ended with it.
class ProgrammaAvviato {
public:
    // How the program ended.
    struct Esito {
        enum class Modo {
            uscito,   // it exited by itself; codice is its exit code
            segnale,  // a signal ended it; codice is the signal's number
            fermato,  // ferma() ended it while it still ran
        };
        Modo modo = Modo::uscito;
        int codice = 0;
        bool riuscito() const { return modo == Modo::uscito && codice == 0; }
    };

    // Destroyed while a process of its group is left, it ends the group
    // (as ferma(), waiting for it), so that nothing outlives the program.
    virtual ~ProgrammaAvviato() = default;
    // Returns once no process of the program's group is left: the program
    // and every helper it started, even one that outlives it. The windows
    // are served meanwhile: a busy indicator plays, windows repaint, the
    // program stays responsive. An event loop that ends early (the
    // application quits) ends the group.
    virtual Esito attendiFine() = 0;
    // Asks every process of the group to end (SIGTERM) and returns at once;
    // what is left after a short grace is killed (SIGKILL) as attendiFine
    // waits, which then reports the program as stopped.
    virtual void ferma() = 0;
};

// The claim of one start on a program's file, a lock on it: while a start
// holds it, or the program it started and that program's helpers run, no
// other start (in this or in another process) runs the same program.
class Prenotazione {
public:
    enum class Esito {
        presa,        // this start holds the file
        occupata,     // another start, or what it started, holds it
        sparita,      // the file has gone (or another took its place) since it was found
        impossibile,  // the file cannot be opened
    };
    explicit Prenotazione(const QString& programma);
    Prenotazione(Prenotazione&& altra) noexcept;
    Prenotazione& operator=(Prenotazione&&) = delete;
    ~Prenotazione();
    Esito esito() const { return esito_; }
    // Hands the locked descriptor over to the caller; -1 when none is held.
    int cedi();

private:
    int fd_ = -1;
    Esito esito_ = Esito::impossibile;
};

// Starts programma with argomenti in the folder cartella, without waiting
// for it, in a process group of its own with the signals at their defaults;
// nothing when it could not be started or prenotazione is not held. The
// program's file stays claimed for as long as its group runs. Its input is
// empty and its output is discarded.
std::unique_ptr<ProgrammaAvviato> avvia_processo(const QString& programma, const QStringList& argomenti,
                                                 const QString& cartella, Prenotazione prenotazione);
// As above, claiming the file first: nothing when it runs already.
std::unique_ptr<ProgrammaAvviato> avvia_processo(const QString& programma, const QStringList& argomenti,
                                                 const QString& cartella);
// The program nome (a name without "/") as a shell finds it in PATH, but only
// in the folders of PATH that are absolute: an empty entry, "." or another
// relative one stands for the current folder, which is the program's folder
// and may be written by whoever can write the archives. The first regular
// file there that this process may run; empty when there is none.
QString cerca_programma(const QString& nome);
// Starts programma (looked up by cerca_programma when its name has no "/")
// with argomenti, each one argument as it is, and does not wait for it: in a
// session of its own, the signals at their defaults and none blocked, as a
// shell starts a program; its end is reaped aside. False when it could not
// be started, with the reason in errore (an errno value): ENOENT when no such
// program is found, else the start's own failure, its exec's included (such
// as E2BIG for arguments longer than the system takes). Every program that
// this one starts goes through here or through avvia_processo.
bool avvia_staccato(const QString& programma, const QStringList& argomenti, int* errore = nullptr);
// True while a program that avvia_processo started from that file, or a
// helper of its group, still runs (in this or in another process).
bool programma_in_esecuzione(const QString& programma);

class Servizi {
public:
    enum class Pulsanti { Ok, OkAnnulla, SiNo };
    enum class Risposta { Ok, Annulla, Si, No };
    enum class Icona { Nessuna, Informazione, Avviso, Errore, Domanda };

    virtual ~Servizi() = default;

    virtual Risposta messaggio(const QString& testo, const QString& titolo, Pulsanti pulsanti = Pulsanti::Ok,
                               Icona icona = Icona::Nessuna) = 0;
    virtual void copiaTesto(const QString& testo) = 0;
    virtual QString testoAppunti() = 0;
    // Starts a program in the folder cartella without waiting for it, its
    // file claimed by prenotazione (which it takes over); nothing when it
    // could not be started.
    virtual std::unique_ptr<ProgrammaAvviato> avviaProgramma(const QString& programma, const QStringList& argomenti,
                                                             const QString& cartella, Prenotazione prenotazione) = 0;
    virtual QDateTime adesso() = 0;
    // Puts several formats on the clipboard at once (an image with its
    // metafile); takes ownership of dati.
    virtual void copiaDati(QMimeData* dati) = 0;
    // Runs a modal dialog and returns its result (QDialog::Accepted or
    // Rejected); tests answer for the user instead of blocking.
    virtual int eseguiModale(QDialog* dialogo) = 0;
    // Asks for the name of a file to write; empty when the user cancelled.
    virtual QString fileDaSalvare(const QString& titolo, const QString& proposta, const QString& filtro) = 0;
    // The short warning sound of refused or doubtful input.
    virtual void segnaleAcustico() = 0;
};

// The services in force; never null (a silent default until one is set).
Servizi& servizi();
// Installs s (not owned) and returns the previous one; nullptr restores the default.
Servizi* impostaServizi(Servizi* s);

// Records every message and answers from a script; for tests.
class ServiziRegistrati : public Servizi {
public:
    struct Messaggio {
        QString testo;
        QString titolo;
        Pulsanti pulsanti;
    };
    QList<Messaggio> messaggi;
    QList<Risposta> risposte;  // taken in order; Ok/Si when empty
    QString appunti;
    QList<QStringList> programmiAvviati;
    bool avvioRiesce = true;
    bool avvioReale = false;  // start the program for real (a fixture script), else it has ended at once
    QDateTime ora = QDateTime(QDate(2026, 1, 15), QTime(10, 30));

    Risposta messaggio(const QString& testo, const QString& titolo, Pulsanti pulsanti, Icona) override {
        messaggi.append({testo, titolo, pulsanti});
        if (!risposte.isEmpty()) return risposte.takeFirst();
        return pulsanti == Pulsanti::SiNo ? Risposta::Si : Risposta::Ok;
    }
    void copiaTesto(const QString& testo) override { appunti = testo; }
    QString testoAppunti() override { return appunti; }
    std::unique_ptr<ProgrammaAvviato> avviaProgramma(const QString& programma, const QStringList& argomenti,
                                                     const QString& cartella, Prenotazione prenotazione) override;
    QDateTime adesso() override { return ora; }

    QList<QStringList> formatiCopiati;  // the formats of each copiaDati call
    QImage immagineAppunti;             // the picture of the last copiaDati that held one
    void copiaDati(QMimeData* dati) override;
    // Called for each modal dialog; without one the dialog is rejected at once.
    std::function<int(QDialog*)> rispostaModale;
    int dialoghiModali = 0;  // dialogs run so far
    int eseguiModale(QDialog* dialogo) override {
        ++dialoghiModali;
        return rispostaModale ? rispostaModale(dialogo) : 0;
    }
    QString fileSalvataggio;  // answer of fileDaSalvare; empty = cancelled
    QStringList fileProposti;  // the proposal of each fileDaSalvare call
    QString fileDaSalvare(const QString&, const QString& proposta, const QString&) override {
        fileProposti.append(proposta);
        return fileSalvataggio;
    }
    int segnali = 0;
    void segnaleAcustico() override { ++segnali; }
};

}  // namespace soffil
