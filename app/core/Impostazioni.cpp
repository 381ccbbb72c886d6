#include "Impostazioni.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "Global.h"
#include "Unita.h"

namespace soffil {
namespace {

void segnala(QString* errore, const QString& testo) {
    if (errore) *errore = testo;
}

// The values that index tables elsewhere in the program; one out of its
// range means the file is damaged.
QString fuoriLimite(const DefaultRecord& r) {
    if (r.lingua < 1 || r.lingua > 6) return QStringLiteral("language %1 out of range").arg(r.lingua);
    if (r.sede_scelta < 0 || r.sede_scelta > 11)
        return QStringLiteral("branch office %1 out of range").arg(r.sede_scelta);
    if (r.sistema_unita != 0 && r.sistema_unita != 1)
        return QStringLiteral("unit system %1 out of range").arg(r.sistema_unita);
    for (std::size_t q = 0; q < r.unita_scelte.size(); ++q)
        if (r.unita_scelte[q] < 0 || r.unita_scelte[q] >= N_UNITA[q])
            return QStringLiteral("unit %1 of quantity %2 out of range").arg(r.unita_scelte[q]).arg(q);
    if (r.subset_corrente < 0 || r.subset_corrente > 10)
        return QStringLiteral("product subset %1 out of range").arg(r.subset_corrente);
    return {};
}

}  // namespace

QString percorso_default(const Stato& s) {
    return QDir(s.cartella_programma).filePath(QStringLiteral("orv_def.ini"));
}

bool salva_default(Stato& s, QString* errore) {
    DefaultRecord& r = s.record_default;
    r.lingua = s.lingua;
    for (std::size_t i = 0; i < r.dati_utente.size(); ++i) r.dati_utente[i] = s.dati_utente[i];
    r.sede_scelta = s.sede_scelta;
    r.sistema_unita = s.sistema_unita;
    r.unita_scelte = s.unita_scelte;
    r.bilog = s.opzioni_grafico.bilog ? -1 : 0;
    r.totale = s.opzioni_grafico.totale ? -1 : 0;
    r.subset_corrente = s.subset_corrente;

    const QString percorso = percorso_default(s);

    // Only record 1 changes: what the file holds after it stays.
    QByteArray contenuto = r.byte();
    contenuto.append(LUNGHEZZA_SLOT_DEFAULT - DefaultRecord::kLunghezza, '\0');
    QFile vecchio(percorso);
    if (vecchio.exists() && vecchio.open(QIODevice::ReadOnly)) {
        if (vecchio.size() > LUNGHEZZA_SLOT_DEFAULT && vecchio.seek(LUNGHEZZA_SLOT_DEFAULT))
            contenuto.append(vecchio.readAll());
        vecchio.close();
    }

    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly)) {
        segnala(errore, file.errorString());
        return false;
    }
    if (file.write(contenuto) != contenuto.size()) {
        segnala(errore, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        segnala(errore, file.errorString());
        return false;
    }
    return true;
}

bool leggi_default(Stato& s, QString* errore) {
    QFile file(percorso_default(s));
    if (!file.open(QIODevice::ReadOnly)) {
        segnala(errore, file.errorString());
        return false;
    }
    const QByteArray byte = file.read(DefaultRecord::kLunghezza);
    file.close();
    const std::optional<DefaultRecord> letto = DefaultRecord::daByte(byte);
    if (!letto) {
        segnala(errore, QStringLiteral("the file holds %1 bytes, fewer than the %2 of the settings")
                            .arg(byte.size())
                            .arg(DefaultRecord::kLunghezza));
        return false;
    }
    if (const QString motivo = fuoriLimite(*letto); !motivo.isEmpty()) {
        segnala(errore, motivo);
        return false;
    }

    const DefaultRecord& r = s.record_default = *letto;
    s.lingua = r.lingua;
    for (std::size_t i = 0; i < r.dati_utente.size(); ++i) s.dati_utente[i] = r.dati_utente[i];
    s.sede_scelta = r.sede_scelta;
    s.sistema_unita = r.sistema_unita;
    s.unita_scelte = r.unita_scelte;
    s.opzioni_grafico.bilog = r.bilog != 0;
    s.opzioni_grafico.totale = r.totale != 0;
    s.subset_corrente = r.subset_corrente;
    return true;
}

}  // namespace soffil
