// Readers of the noise archives .nse and .nsa.
#include "Archivi_rumore.h"

#include <cstring>
#include <vector>

#include "Get_ini.h"
#include "platform/RecordFile.h"

namespace orvesta {

namespace {

template <typename Record>
std::int16_t leggiRecordRumore(const std::string& percorso, std::int32_t n_record, std::string_view nome_dat,
                               Record& record) {
    record = Record{};
    platform::RecordFile file;
    std::vector<char> dati(Record::kLunghezza);
    // The file is counted in whole records, so a short or truncated archive
    // simply lacks the record.
    if (!file.open(rtrim(percorso), Record::kLunghezza) || !file.read(n_record, dati.data())) return kRumoreIllegibile;
    file.close();

    Record letto;
    const char* p = dati.data();
    std::memcpy(letto.nome.data(), p, kNomeRumoreLen);
    p += kNomeRumoreLen;
    for (auto& blocco : letto.blocchi) {
        std::memcpy(&blocco.n_righe, p, 2);
        std::memcpy(&blocco.n_colonne, p + 2, 2);
        std::memcpy(blocco.tabella.data(), p + 4, blocco.tabella.size() * sizeof(float));
        p += Record::Blocco::kLunghezza;
        if (!blocco.contaValide()) return kRumoreIllegibile;
    }
    record = letto;

    // Noise names are compared left-adjusted and in upper case, fan-archive
    // names as stored.
    const std::string memorizzato = rtrim(UCASE(ltrim(rtrim(std::string_view(letto.nome.data(), kNomeRumoreLen)))));
    return memorizzato == rtrim(nome_dat) ? kRumoreOk : kRecordAltraVentola;
}

}  // namespace

std::int16_t APRI_NSE(const std::string& percorso_rumore, std::int32_t n_record, std::string_view nome_dat,
                      RumoreNse& record_rumore) {
    return leggiRecordRumore(percorso_rumore, n_record, nome_dat, record_rumore);
}

std::int16_t APRI_NSA(const std::string& percorso_rumore, std::int32_t n_record, std::string_view nome_dat,
                      RumoreNsa& record_rumore) {
    return leggiRecordRumore(percorso_rumore, n_record, nome_dat, record_rumore);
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
