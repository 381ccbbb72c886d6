#include "Avvio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "Global.h"
#include "Impostazioni.h"
#include "LetturaFile.h"
#include "TraduzioniQt.h"
#include "ErroreAvvio.h"
#include "Subset.h"
#include "Servizi.h"
#include "Testi.h"
#include "Versione.h"
#include "platform/ConfinedFolder.h"
#include "platform/ProcessFiles.h"

namespace soffil {
namespace {

const QString kCartellaArchivi = QStringLiteral("Orvesta_it");
const QString kInstallatore = QStringLiteral("OrvPack_Setup.exe");

void erroreImpostazioni(const QString& descrizione) {
    // The settings file is read in one piece: its failures all count as a
    // damaged record (error 59, "Bad record length").
    mostra_errore_avvio(59, versione::titolo, descrizione);
}

// Language, user data, units and subset, asked on the first start; then the
// settings are written. False when the texts could not be built.
bool primoAvvio(Stato& s, const DialoghiAvvio& d) {
    if (d.licenza) d.licenza();
    if (d.lingua) d.lingua();
    if (s.lingua < 1 || s.lingua > kLinguaCustom) s.lingua = 2;
    if (!costruisci_testi(s)) return false;
    if (d.utente) d.utente();
    s.primo_avvio = true;
    if (d.unita) d.unita();
    s.primo_avvio = false;
    carica_subset(s, s.cartella_programma);
    if (d.subset) d.subset();
    salva_default_segnalando(s);
    return true;
}

// The installer runs before the settings are read: its messages speak the
// language that the settings file holds, English when there is none yet.
Testi testiInstallatore(const Stato& s) {
    auto letto = std::make_unique<Stato>();
    letto->cartella_programma = s.cartella_programma;
    const int lingua = leggi_default(*letto) ? letto->lingua : 2;
    Testi testi;
    carica_testi(lingua, versione::titolo, testi);
    carica_traduzioni_qt(lingua);
    return testi;
}

// "9 (SIGKILL)": the number and the name that every language writes alike.
QString nome_segnale(int segnale) {
    const char* nome = ::sigabbrev_np(segnale);
    return nome ? QStringLiteral("%1 (SIG%2)").arg(segnale).arg(QLatin1String(nome)) : QString::number(segnale);
}

}  // namespace

QString percorso_installatore(const QString& cartella_programma) {
    // Only a file of the archive folder itself: a link that leads out of it
    // (or a FIFO, a folder) is no installer and is never run.
    const QString archivi = cartella_archivio(cartella_programma);
    if (archivi.isEmpty()) return {};
    const auto trovato = platform::ConfinedFolder(QFile::encodeName(archivi).toStdString()).find(
        QFile::encodeName(kInstallatore).toStdString());
    return trovato ? QFile::decodeName(QByteArray::fromStdString(*trovato)) : QString();
}

bool esegui_installatore(Stato& s, const DialoghiAvvio& d, int tentativi) {
    const QString installatore = percorso_installatore(s.cartella_programma);
    if (installatore.isEmpty()) return true;
    // The installer's file is claimed before anything is decided, so that of
    // two starts at the same time exactly one runs it. One that has gone
    // meanwhile was run by another start, which has finished.
    Prenotazione prenotazione(installatore);
    if (prenotazione.esito() == Prenotazione::Esito::sparita) return true;
    const Testi testi = testiInstallatore(s);

    // An installer still at work (left by a start that was killed, or run
    // by a start still open) is not run beside itself, and its archives are
    // not read while it rewrites them.
    if (prenotazione.esito() == Prenotazione::Esito::occupata) {
        servizi().messaggio(testi.testi_messaggi[15], testi.titolo_avviso, Servizi::Pulsanti::Ok,
                            Servizi::Icona::Errore);
        return false;
    }

    std::unique_ptr<ProgrammaAvviato> programma;
    bool domanda = false;
    bool fermato = false;
    // Closing the busy indicator is the way out of an installer that never
    // ends: asked once at a time, and no more once it is being stopped.
    const auto chiusura = [&] {
        if (!programma || domanda || fermato) return;
        domanda = true;
        const Servizi::Risposta r = servizi().messaggio(testi.testi_messaggi[10], versione::titolo,
                                                        Servizi::Pulsanti::SiNo, Servizi::Icona::Domanda);
        domanda = false;
        if (r == Servizi::Risposta::Si && !fermato) {
            fermato = true;
            programma->ferma();
        }
    };
    if (d.installatore) d.installatore(true, chiusura);
    const QString cartellaArchivi = QFileInfo(installatore).absolutePath();
    QDir::setCurrent(cartellaArchivi);
    programma = servizi().avviaProgramma(installatore, {QStringLiteral("/Y")}, cartellaArchivi, std::move(prenotazione));
    if (programma)
        servizi().messaggio(QStringLiteral("Installing Archives\r\nPlease, Press OK to confirm"), QStringLiteral(" "));

    // Start-up goes on only once no process of the installer's group is left
    // (a helper it started may still rewrite the archives after it has
    // exited), the busy indicator playing meanwhile.
    std::optional<ProgrammaAvviato::Esito> esito;
    if (programma) esito = programma->attendiFine();
    if (esito && esito->riuscito()) {
        // Its file goes; one that can never go (read-only) ends the retries.
        for (int i = 0; i < tentativi && QFileInfo::exists(installatore); ++i) {
            if (QFile::remove(installatore)) break;
            QThread::msleep(100);
        }
    }
    programma.reset();
    QDir::setCurrent(s.cartella_programma);
    if (d.installatore) d.installatore(false, {});

    // Whatever did not end well keeps the installer's file, so that the
    // update runs again at the next start.
    QString rapporto;
    if (!esito)
        rapporto = testi.testi_messaggi[14].arg(installatore);
    else if (esito->modo == ProgrammaAvviato::Esito::Modo::fermato)
        rapporto = testi.testi_messaggi[11].arg(installatore);
    else if (esito->modo == ProgrammaAvviato::Esito::Modo::segnale)
        rapporto = testi.testi_messaggi[13].arg(nome_segnale(esito->codice), installatore);
    else if (esito->codice != 0)
        rapporto = testi.testi_messaggi[12].arg(QString::number(esito->codice), installatore);
    if (!rapporto.isEmpty()) {
        // The user's own stop is no error.
        const bool voluto = esito && esito->modo == ProgrammaAvviato::Esito::Modo::fermato;
        servizi().messaggio(rapporto, testi.titolo_avviso, Servizi::Pulsanti::Ok,
                            voluto ? Servizi::Icona::Avviso : Servizi::Icona::Errore);
    }
    return true;
}

bool inizializza_configurazione(Stato& s, const DialoghiAvvio& d) {
    if (s.cartella_programma.isEmpty()) s.cartella_programma = QDir::currentPath();
    s.cartella_archivi = QDir(s.cartella_programma).filePath(kCartellaArchivi);
    s.lingua_custom_presente = percorso_lingua_custom(s.cartella_programma).has_value();
    // What earlier runs left when they were killed: the temporary file of a
    // save cut short, the folder of the temporary drawing files.
    rimuovi_salvataggi_interrotti(s);
    platform::removeOrphanedDrawingFolders();

    if (!esegui_installatore(s, d)) return false;

    if (QFileInfo::exists(percorso_default(s))) {
        QString errore;
        int numero = 0;
        if (leggi_default(s, &errore, nullptr, &numero)) {
            if (!costruisci_testi(s)) return false;
        } else if (numero == EACCES || numero == EPERM) {
            // Another user's settings, which this one may not read: they are
            // asked for, and the file is kept (the first save says so).
            s.lingua = -1;
            if (!primoAvvio(s, d)) return false;
        } else {
            erroreImpostazioni(errore);
            servizi().messaggio(QStringLiteral("Configuration file Orv_def.ini was unreadable. It will be erased and "
                                               "re-written from scratch."),
                                QStringLiteral("Error"), Servizi::Pulsanti::Ok, Servizi::Icona::Errore);
            s.lingua = -1;
            if (!primoAvvio(s, d)) return false;
        }
    } else if (!primoAvvio(s, d)) {
        return false;
    }
    s.unita_imperiali = s.sistema_unita == 1;
    return true;
}

bool costruisci_testi(Stato& s) {
    // Built aside and taken only whole, so that a failed custom file leaves
    // the texts of the current language in place.
    Testi nuovi = s.testi;
    // Language codes and branch offices come with every language; for the
    // custom language the English texts underlie the file's labels, and they
    // stand alone when the custom file has gone since the language was chosen.
    carica_testi(s.lingua, versione::titolo, nuovi);
    if (s.lingua == kLinguaCustom && s.lingua_custom_presente) {
        const EsitoLinguaCustom esito = carica_testi_custom(s.cartella_programma, nuovi);
        if (!esito.ok()) {
            servizi().messaggio(esito.messaggio(), EsitoLinguaCustom::titolo(), Servizi::Pulsanti::Ok,
                                Servizi::Icona::Errore);
            return false;
        }
    }
    s.testi = std::move(nuovi);
    carica_traduzioni_qt(s.lingua);
    return true;
}

namespace {

// Says why a save wrote nothing, each reason as often as it tells the user
// something new.
void segnala_ostacolo(Stato& s, Ostacolo ostacolo, const QString& errore) {
    const QString file = QDir::toNativeSeparators(percorso_default(s));
    const auto avviso = [&](bool& segnalato, const QString& testo) {
        if (segnalato) return;
        segnalato = true;
        servizi().messaggio(testo, s.testi.titolo_avviso, Servizi::Pulsanti::Ok, Servizi::Icona::Avviso);
    };
    switch (ostacolo) {
    case Ostacolo::nessuno:
        return;
    // A settings file made read-only on purpose (a preset shared by an
    // administrator), one on a read-only mount, or a folder the user may not
    // write, is said once in the run; the settings hold until its end. So
    // are a file the user may not read, whose settings a save would lose,
    // and another user's link that a save does not follow.
    case Ostacolo::sola_lettura:
        avviso(s.impostazioni_sola_lettura_segnalate, s.testi.testi_messaggi[45].arg(file));
        return;
    case Ostacolo::cartella_protetta:
        avviso(s.impostazioni_cartella_segnalata,
               s.testi.testi_messaggi[46].arg(QDir::toNativeSeparators(QFileInfo(percorso_default(s)).path())));
        return;
    case Ostacolo::illeggibile:
        avviso(s.impostazioni_illeggibili_segnalate, s.testi.testi_messaggi[51].arg(file, errore));
        return;
    case Ostacolo::link_altrui:
        avviso(s.impostazioni_link_segnalato, s.testi.testi_messaggi[52].arg(file, errore));
        return;
    // Another run's save under way: said once; the save is tried again until
    // it gets through.
    case Ostacolo::occupato:
        avviso(s.impostazioni_occupate_segnalate, s.testi.testi_messaggi[47].arg(file));
        return;
    case Ostacolo::errore:
        break;
    }
    // A failure is reported once, and again only for settings that changed
    // since.
    const QByteArray record = s.record_default.byte();
    if (record == s.impostazioni_non_scritte) return;
    s.impostazioni_non_scritte = record;
    servizi().messaggio(s.testi.testi_messaggi[50].arg(file, errore), s.testi.titolo_avviso, Servizi::Pulsanti::Ok,
                        Servizi::Icona::Errore);
}

// A save that had to go on without a turn (no folder of the user's own for
// the turns): said once in the run, with why, whatever the save's outcome.
void segnala_senza_turni(Stato& s) {
    if (s.impostazioni_senza_turni.isEmpty() || s.impostazioni_senza_turni_segnalate) return;
    s.impostazioni_senza_turni_segnalate = true;
    servizi().messaggio(s.testi.testi_messaggi[55].arg(QDir::toNativeSeparators(percorso_default(s)),
                                                       s.impostazioni_senza_turni),
                        s.testi.titolo_avviso, Servizi::Pulsanti::Ok, Servizi::Icona::Avviso);
}

// How often a save that waits for another run's save is tried again.
constexpr int kRiprovaMs = 250;

QTimer* timer_riprova(Stato& s) { return qobject_cast<QTimer*>(s.riprova_impostazioni.timer.data()); }

void ferma_riprova(Stato& s) {
    if (QTimer* t = timer_riprova(s)) t->stop();
}

bool salva_e_segnala(Stato& s);

// The save that waits is tried again from the event loop, never waiting
// itself: the windows stay live meanwhile.
void riprova_piu_tardi(Stato& s) {
    if (!QCoreApplication::instance()) return;
    QTimer* t = timer_riprova(s);
    if (!t) {
        t = new QTimer(QCoreApplication::instance());
        t->setInterval(kRiprovaMs);
        QObject::connect(t, &QTimer::timeout, t, [&s] {
            if (!s.impostazioni_in_sospeso) {
                ferma_riprova(s);
                return;
            }
            salva_e_segnala(s);
        });
        s.riprova_impostazioni.timer = t;
    }
    if (!t->isActive()) t->start();
}

bool salva_e_segnala(Stato& s) {
    QString errore;
    Ostacolo ostacolo = Ostacolo::nessuno;
    const bool salvato = salva_default(s, &errore, &ostacolo);
    segnala_senza_turni(s);
    if (salvato) {
        ferma_riprova(s);
        s.impostazioni_non_scritte.clear();
        s.impostazioni_in_sospeso = false;
        s.impostazioni_occupate_segnalate = false;
        return true;
    }
    s.impostazioni_in_sospeso = true;
    // Only another run's save ends by itself; anything else waits for the
    // user's next change or the end. A message shows after the timer stops.
    if (ostacolo != Ostacolo::occupato) ferma_riprova(s);
    segnala_ostacolo(s, ostacolo, errore);
    if (ostacolo == Ostacolo::occupato) riprova_piu_tardi(s);
    return false;
}

}  // namespace

void salva_default_segnalando(Stato& s) { salva_e_segnala(s); }

void salva_impostazioni_al_termine(Stato& s) {
    ferma_riprova(s);
    // While another run's save keeps the lock, the user decides whether to
    // wait for it or to leave the changes unsaved. At the end by a signal (a
    // logout, a shutdown) nobody is there to answer: the settings are tried
    // once, and what another run's save still keeps waiting then is lost.
    const auto prova = [&s](QString& errore, Ostacolo& ostacolo) {
        const bool salvato = salva_default(s, &errore, &ostacolo, dettaglio::attesa_turno);
        if (!s.fine_per_segnale) segnala_senza_turni(s);
        if (!salvato) return false;
        s.impostazioni_in_sospeso = false;
        return true;
    };
    while (s.impostazioni_in_sospeso) {
        QString errore;
        Ostacolo ostacolo = Ostacolo::nessuno;
        if (prova(errore, ostacolo) || s.fine_per_segnale) return;
        if (ostacolo != Ostacolo::occupato) {
            segnala_ostacolo(s, ostacolo, errore);
            return;
        }
        const Servizi::Risposta risposta =
            servizi().messaggio(s.testi.testi_messaggi[48].arg(QDir::toNativeSeparators(percorso_default(s))),
                                s.testi.titolo_avviso, Servizi::Pulsanti::SiNo, Servizi::Icona::Domanda);
        if (s.fine_per_segnale) {
            // The signal came while the question was shown.
            prova(errore, ostacolo);
            return;
        }
        if (risposta != Servizi::Risposta::Si) return;
    }
}

void termina_programma() { QCoreApplication::exit(EXIT_FAILURE); }

}  // namespace soffil
