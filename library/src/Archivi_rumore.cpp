// Readers of the noise archives .nse and .nsa.
#include "Archivi_rumore.h"

#include <cstring>
#include "Get_ini.h"

namespace orvesta {

template <typename Record>
std::int16_t FileRumore::leggiRecord(const std::string& percorso, std::int32_t n_record, std::string_view nome_dat,
                                     Record& record) {
    record = Record{};
    const std::string nome = rtrim(percorso);
    if (!file_.isOpen() || percorso_ != nome || lunghezza_ != Record::kLunghezza) {
        percorso_.clear();
        // Record k belongs to fan record k: no more records than a fan archive.
        if (!file_.open(nome, Record::kLunghezza, kMaxFanRecords)) return kRumoreIllegibile;
        percorso_ = nome;
        lunghezza_ = Record::kLunghezza;
    }
    dati_.resize(Record::kLunghezza);
    // The file is counted in whole records, so a short or truncated archive
    // simply lacks the record.
    if (!file_.read(n_record, dati_.data())) return kRumoreIllegibile;

    const char* p = dati_.data();
    std::memcpy(record.nome.data(), p, kNomeRumoreLen);
    p += kNomeRumoreLen;
    for (auto& blocco : record.blocchi) {
        std::memcpy(&blocco.n_righe, p, 2);
        std::memcpy(&blocco.n_colonne, p + 2, 2);
        std::memcpy(blocco.tabella.data(), p + 4, blocco.tabella.size() * sizeof(float));
        p += Record::Blocco::kLunghezza;
        if (!blocco.contaValide()) {
            record = Record{};
            return kRumoreIllegibile;
        }
    }

    // Noise names are compared left-adjusted and in upper case, fan-archive
    // names as stored.
    const std::string memorizzato = rtrim(UCASE(ltrim(rtrim(std::string_view(record.nome.data(), kNomeRumoreLen)))));
    return memorizzato == rtrim(nome_dat) ? kRumoreOk : kRecordAltraVentola;
}

std::int16_t FileRumore::leggi(const std::string& percorso_rumore, std::int32_t n_record, std::string_view nome_dat,
                               RumoreNse& record_rumore) {
    return leggiRecord(percorso_rumore, n_record, nome_dat, record_rumore);
}

std::int16_t FileRumore::leggi(const std::string& percorso_rumore, std::int32_t n_record, std::string_view nome_dat,
                               RumoreNsa& record_rumore) {
    return leggiRecord(percorso_rumore, n_record, nome_dat, record_rumore);
}

std::int16_t APRI_NSE(const std::string& percorso_rumore, std::int32_t n_record, std::string_view nome_dat,
                      RumoreNse& record_rumore) {
    return FileRumore().leggi(percorso_rumore, n_record, nome_dat, record_rumore);
}

std::int16_t APRI_NSA(const std::string& percorso_rumore, std::int32_t n_record, std::string_view nome_dat,
                      RumoreNsa& record_rumore) {
    return FileRumore().leggi(percorso_rumore, n_record, nome_dat, record_rumore);
}

PercorsiRumore trovaArchiviRumore(std::string_view percorsoDat) {
    PercorsiRumore out;
    const std::string base = rtrim(percorsoDat);
    if (base.size() < 3) return out;
    const std::string radice = base.substr(0, base.size() - 3);
    out.nse = findDataPath(radice + "nse");
    out.nsa = findDataPath(radice + "nsa");
    return out;
}

}  // namespace orvesta
