// Readers of the noise archives .nse and .nsa.
#include "Archivi_rumore.h"

#include <cstring>
#include "Get_ini.h"

namespace orvesta {

// The archive from the previous call on this object is used again when the trimmed path and the
// record length both match. Otherwise leggiArchivio supplies it, either kept in memory or read
// now. Fields are then copied one by one: first the name, then each block's two counts and its
// table.
template <typename Record>
std::int16_t FileRumore::leggiRecord(const std::string& percorso, std::int32_t n_record, std::string_view nome_dat,
                                     Record& record) {
    // Zeroed first so that every kRumoreIllegibile return leaves the record empty.
    record = Record{};
    const std::string nome = rtrim(percorso);
    // The length check stops a held .nse archive (12041-byte records) from filling a RumoreNsa
    // (6489) under the same path.
    if (!archivio_ || percorso_ != nome || archivio_->lunghezzaRecord() != Record::kLunghezza) {
        // Cleared before the read: on failure archivio_ becomes null, so neither the old archive
        // nor its path survives.
        percorso_.clear();
        // Record k belongs to fan record k: no more records than a fan archive.
        archivio_ = leggiArchivio(nome, Record::kLunghezza, kMaxFanRecords);
        if (!archivio_) return kRumoreIllegibile;
        percorso_ = nome;
    }
    // The file is counted in whole records, so a short or truncated archive
    // simply lacks the record.
    if (n_record < 1 || n_record > archivio_->nRecord()) return kRumoreIllegibile;

    // For .nse the name takes bytes 0–24, block 1 starts at 25, block 2 at 25 + 3004 = 3029, and
    // so on up to 12041.
    const char* p = reinterpret_cast<const char*>(archivio_->record(n_record));
    std::memcpy(record.nome.data(), p, kNomeRumoreLen);
    p += kNomeRumoreLen;
    for (auto& blocco : record.blocchi) {
        // memcpy is used because the counts sit at unaligned offsets such as 25.
        std::memcpy(&blocco.n_righe, p, 2);
        std::memcpy(&blocco.n_colonne, p + 2, 2);
        std::memcpy(blocco.tabella.data(), p + 4, blocco.tabella.size() * sizeof(float));
        p += Record::Blocco::kLunghezza;
        // On the first block whose counts overflow the table, the record is wiped and the later
        // blocks are not read.
        if (!blocco.contaValide()) {
            record = Record{};
            return kRumoreIllegibile;
        }
    }

    // The name is checked only after every block is valid, so kRecordAltraVentola still returns a
    // filled record.
    return stessoNomeRumore(std::string_view(record.nome.data(), kNomeRumoreLen), nome_dat) ? kRumoreOk
                                                                                             : kRecordAltraVentola;
}

// The stored name is trimmed on both sides and its a–z letters are raised to upper case. nome_dat
// loses only trailing spaces and is not case-folded. Example: "  ab12 " against "AB12  " gives
// lengths 4 and 4, matching characters, and true.
bool stessoNomeRumore(std::string_view memorizzato, std::string_view nome_dat) {
    // Without building texts: this runs for every fan of a selection.
    std::size_t fine = memorizzato.size(), inizio = 0;
    while (fine > 0 && memorizzato[fine - 1] == ' ') --fine;
    while (inizio < fine && memorizzato[inizio] == ' ') ++inizio;
    std::size_t fineDat = nome_dat.size();
    while (fineDat > 0 && nome_dat[fineDat - 1] == ' ') --fineDat;
    if (fine - inizio != fineDat) return false;
    for (std::size_t i = 0; i < fineDat; ++i) {
        char c = memorizzato[inizio + i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != nome_dat[i]) return false;
    }
    return true;
}

// On failure dati_ is null, so aperto() is false and any archive held before is released.
bool ArchivioRumore::apri(const std::string& percorso_rumore, std::size_t lunghezza) {
    // Record k belongs to fan record k: no more records than a fan archive.
    dati_ = leggiArchivio(rtrim(percorso_rumore), lunghezza, kMaxFanRecords);
    return dati_ != nullptr;
}

std::int16_t FileRumore::leggi(const std::string& percorso_rumore, std::int32_t n_record, std::string_view nome_dat,
                               RumoreNse& record_rumore) {
    return leggiRecord(percorso_rumore, n_record, nome_dat, record_rumore);
}

std::int16_t FileRumore::leggi(const std::string& percorso_rumore, std::int32_t n_record, std::string_view nome_dat,
                               RumoreNsa& record_rumore) {
    return leggiRecord(percorso_rumore, n_record, nome_dat, record_rumore);
}

// A new FileRumore is made for each call, so between calls only the in-memory archive store is
// reused.
std::int16_t APRI_NSE(const std::string& percorso_rumore, std::int32_t n_record, std::string_view nome_dat,
                      RumoreNse& record_rumore) {
    return FileRumore().leggi(percorso_rumore, n_record, nome_dat, record_rumore);
}

std::int16_t APRI_NSA(const std::string& percorso_rumore, std::int32_t n_record, std::string_view nome_dat,
                      RumoreNsa& record_rumore) {
    return FileRumore().leggi(percorso_rumore, n_record, nome_dat, record_rumore);
}

// The last three characters are replaced, so "…ABC-1.dat" becomes "…ABC-1.nse" and "…ABC-1.nsa".
// All three are resolved together and their results are taken in the order requested.
ArchiviSerie trovaArchiviSerie(std::string_view percorsoDat) {
    ArchiviSerie out;
    const std::string base = rtrim(percorsoDat);
    // Under three characters there is no extension to replace, so only the fan archive is
    // resolved.
    if (base.size() < 3) {
        out.dat = findDataPath(base);
        return out;
    }
    const std::string radice = base.substr(0, base.size() - 3);
    auto trovati = findDataPaths({base, radice + "nse", radice + "nsa"});
    out.dat = std::move(trovati[0]);
    out.rumore.nse = std::move(trovati[1]);
    out.rumore.nsa = std::move(trovati[2]);
    return out;
}

PercorsiRumore trovaArchiviRumore(std::string_view percorsoDat) {
    PercorsiRumore out;
    const std::string base = rtrim(percorsoDat);
    // A path too short to carry an extension leaves both noise paths empty.
    if (base.size() < 3) return out;
    const std::string radice = base.substr(0, base.size() - 3);
    auto trovati = findDataPaths({radice + "nse", radice + "nsa"});
    out.nse = std::move(trovati[0]);
    out.nsa = std::move(trovati[1]);
    return out;
}

}  // namespace orvesta
