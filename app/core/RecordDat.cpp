#include "RecordDat.h"

#include <cstring>
#include <optional>
#include <string>

#include "Global.h"
#include "Testo1252.h"
#include "platform/ConfinedFolder.h"
#include "platform/RecordFile.h"

namespace soffil {
namespace {

// The fan archive of the designation's series, found in the archive folder
// ignoring letter case. Keys that would leave the folder find nothing.
bool apriArchivio(const Stato& s, const QString& designazione, platform::RecordFile& file) {
    const QString chiave = nome_serie_da_ventola(designazione);
    if (chiave.isEmpty()) return false;
    const platform::ConfinedFolder cartella(s.cartella_archivi.toStdString());
    const std::optional<std::string> percorso = cartella.find((chiave + QStringLiteral(".DAT")).toStdString());
    if (!percorso) return false;
    // A partial record at the end of the file is never read.
    return file.open(*percorso, sizeof(ArchivioRecord));
}

// Reads record k into record_dat; on a failed read record_dat stays cleared.
bool leggi(Stato& s, platform::RecordFile& file, std::int64_t k) {
    ArchivioRecord letto;
    if (!file.read(k, &letto)) return false;
    s.record_dat = letto;
    return true;
}

}  // namespace

QString nome_serie_da_ventola(const QString& designazione) {
    const qsizetype p1 = designazione.indexOf(QLatin1Char(' '));
    if (p1 < 0) return {};
    const QString gamma = designazione.left(p1);
    const QString resto = designazione.mid(p1 + 1);
    const qsizetype p2 = resto.indexOf(QLatin1Char(' '));
    QString chiave = senzaBlanchiFinali(gamma + QLatin1Char('-') + (p2 < 0 ? resto : resto.mid(p2 + 1)));
    const qsizetype p3 = chiave.indexOf(QLatin1Char(' '));
    if (p3 >= 0) chiave[p3] = QLatin1Char('-');
    return senzaBlanchiFinali(chiave);
}

bool leggi_record_dat(Stato& s, FanRecord& record) {
    // Whatever the outcome, the previous fan's record never stays to be
    // charted or computed as this fan's.
    s.record_dat = ArchivioRecord{};
    platform::RecordFile file;
    if (!apriArchivio(s, record.nome, file)) return false;
    const std::int64_t n = file.count();

    if (record.n_record == 0) {
        const QByteArray nome = nomeFisso(record.nome);
        ArchivioRecord letto;
        for (std::int64_t k = 1; k <= n; ++k) {
            if (!file.read(k, &letto)) break;
            if (std::memcmp(letto.nome, nome.constData(), sizeof letto.nome) == 0) {
                record.n_record = static_cast<std::int32_t>(k);
                break;
            }
        }
    }
    return record.n_record > 0 && record.n_record <= n && leggi(s, file, record.n_record);
}

bool cerca_record_dat(Stato& s, const QString& designazione) {
    s.record_dat = ArchivioRecord{};
    platform::RecordFile file;
    if (!apriArchivio(s, designazione, file)) return false;
    const QString cercato = senzaBlanchi(designazione).toUpper();
    ArchivioRecord letto;
    for (std::int64_t k = 1; k <= file.count(); ++k) {
        if (!file.read(k, &letto)) break;
        if (senzaBlanchi(da1252(letto.nome, sizeof letto.nome)) == cercato) {
            s.record_dat = letto;
            return true;
        }
    }
    return false;
}

}  // namespace soffil
