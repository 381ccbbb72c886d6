#include "Avvio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdlib>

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

void esegui_installatore(Stato& s, const DialoghiAvvio& d, int tentativi) {
    const QString installatore = percorso_installatore(s.cartella_programma);
    if (installatore.isEmpty()) return;

    if (d.installatore) d.installatore(true);
    const QString cartellaArchivi = QFileInfo(installatore).absolutePath();
    QDir::setCurrent(cartellaArchivi);
    const std::unique_ptr<ProgrammaAvviato> programma =
        servizi().avviaProgramma(installatore, {QStringLiteral("/Y")}, cartellaArchivi);
    if (programma)
        servizi().messaggio(QStringLiteral("Installing Archives\r\nPlease, Press OK to confirm"), QStringLiteral(" "));
    else
        // Nothing was installed: the file stays for the next start.
        servizi().messaggio(QStringLiteral("The archive installer %1 could not be started.").arg(installatore),
                            QStringLiteral("Error"), Servizi::Pulsanti::Ok, Servizi::Icona::Errore);

    if (programma) {
        // The file of a running program can be deleted here, so a deleted
        // file does not say that the installer has finished: start-up waits
        // for its process to end (the busy indicator playing) before the
        // archives it rewrites are read. Then its file goes; one that can
        // never go (read-only) ends the retries.
        programma->attendiFine();
        for (int i = 0; i < tentativi && QFileInfo::exists(installatore); ++i) {
            if (QFile::remove(installatore)) break;
            QThread::msleep(100);
        }
    }
    QDir::setCurrent(s.cartella_programma);
    if (d.installatore) d.installatore(false);
}

bool inizializza_configurazione(Stato& s, const DialoghiAvvio& d) {
    if (s.cartella_programma.isEmpty()) s.cartella_programma = QDir::currentPath();
    s.cartella_archivi = QDir(s.cartella_programma).filePath(kCartellaArchivi);
    s.lingua_custom_presente = percorso_lingua_custom(s.cartella_programma).has_value();
    // What earlier runs left when they were killed: the temporary file of a
    // save cut short, the folder of the temporary drawing files.
    rimuovi_salvataggi_interrotti(s);
    platform::removeOrphanedDrawingFolders();

    esegui_installatore(s, d);

    if (QFileInfo::exists(percorso_default(s))) {
        QString errore;
        if (leggi_default(s, &errore)) {
            if (!costruisci_testi(s)) return false;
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

void salva_default_segnalando(Stato& s) {
    QString errore;
    if (salva_default(s, &errore)) {
        s.impostazioni_non_scritte.clear();
        return;
    }
    // One user action may write the same settings several times (the units
    // dialog and each unit box it sets): a failure is reported once, and
    // again only for settings that changed since.
    const QByteArray record = s.record_default.byte();
    if (record == s.impostazioni_non_scritte) return;
    s.impostazioni_non_scritte = record;
    servizi().messaggio(QStringLiteral("The settings could not be written to %1:\r\n%2").arg(percorso_default(s), errore),
                        QStringLiteral("Error"), Servizi::Pulsanti::Ok, Servizi::Icona::Errore);
}

void termina_programma() { QCoreApplication::exit(EXIT_FAILURE); }

}  // namespace soffil
