// Accessories of one fan in one language.
#include <algorithm>
#include <cstring>

#include "Get_accessory.h"
#include "Get_ini.h"
#include "platform/RecordFile.h"

namespace {

#pragma pack(push, 1)
// One accessory line of a record, held as fixed-width blank-padded text fields; each field is
// right-trimmed when written out.
struct AccessorioVoce {
    char codice[20];
    char testo[80];
    char numero[5];
};
// One fan's record: nome is compared byte for byte against a 15-character padded key, and n_voci
// is clamped to 0..10 before any of voci is read.
struct AccessorioRecord {
    char nome[15];
    int16_t n_voci;
    AccessorioVoce voci[10];
};
#pragma pack(pop)
// Packing removes padding so the sizes match the file layout: 20+80+5 = 105, and 15+2+10*105 =
// 1067, the record length passed to RecordFile::open.
static_assert(sizeof(AccessorioVoce) == 105);
static_assert(sizeof(AccessorioRecord) == 1067);

}  // namespace

namespace orvesta {

// Three letters per language, so index 3 gives substr(6, 3) = "ESP"; an index of 0 is clamped to 1
// and gives "DEU".
std::string languageCode(int16_t indice_lingua) {
    static constexpr std::string_view kCodes = "DEUENUESPFRAITACUS";
    // An index outside 1..6 is bounded, never used to read past the table.
    const int index = std::clamp<int>(indice_lingua, 1, 6);
    return std::string(kCodes.substr(static_cast<std::size_t>(index - 1) * 3, 3));
}

// For example "X.ACS" with index 3 becomes "X_ESP.ACS". A path shorter than the 4-character
// extension gives nullopt.
std::optional<std::string> accessoryArchivePath(std::string path, int16_t indice_lingua) {
    if (path.size() < 4) return std::nullopt;
    const std::string code = languageCode(indice_lingua);
    path.replace(path.size() - 4, 4, "_" + code + ".ACS");
    if (auto found = findDataPath(path)) return found;
    if (code == "CUS") {
        // In "_CUS.ACS" the code starts 7 characters from the end, so only the code is swapped for
        // ENU before the second lookup.
        path.replace(path.size() - 7, 3, "ENU");
        return findDataPath(path);
    }
    return std::nullopt;
}

std::string accessoryArchiveVersion(const std::string& path) {
    platform::RecordFile file;
    AccessorioRecord record;
    // A failed open or a failed read of record 1 both give "unknown"; otherwise the version is
    // record 1's name, right-trimmed.
    if (!file.open(path, sizeof record) || !file.read(1, &record)) return "unknown";
    return rtrim(std::string_view(record.nome, sizeof record.nome));
}

}  // namespace orvesta

extern "C" ORVESTA_API void GET_ACCESSORY(const char* nome_ventola, const int16_t* indice_lingua,
                                          char* testo_uscita) {
    using namespace orvesta;
    // The key is cut at the first NUL, left-trimmed, uppercased and padded to 15 so it can be
    // compared with record.nome directly.
    const std::string search = fixed(UCASE(ltrim(fixed(upToNul(nome_ventola, ORV_NAME_LEN), 15))), 15);
    std::string base;
    const std::string acsPath = NOMEFILE(ltrim(std::string(nome_ventola, ORV_NAME_LEN)), "ACS", base);
    const auto path = accessoryArchivePath(acsPath, *indice_lingua);
    platform::RecordFile file;
    if (!path || !file.open(*path, sizeof(AccessorioRecord))) {
        writeText(testo_uscita, ORV_TEXT_LEN, "File not found!\r\n");
        return;
    }
    std::string text = "ORVESTA\r\n";
    AccessorioRecord record;
    bool found = false;
    // The scan runs from record 1 and stops at the first match; a failed read counts as no match
    // and does not stop it.
    for (int64_t k = 1; k <= file.count() && !found; ++k)
        found = file.read(k, &record) && std::string_view(record.nome, 15) == search;
    if (found) {
        const int count = std::clamp<int>(record.n_voci, 0, 10);
        const std::string designation = rtrim(std::string_view(record.nome, 15));
        for (int i = 0; i < count; ++i) {
            const AccessorioVoce& v = record.voci[i];
            text += designation + "," + rtrim(std::string_view(v.codice, 20)) + "," +
                    rtrim(std::string_view(v.testo, 80)) + "," + rtrim(std::string_view(v.numero, 5)) + "\r\n";
        }
    } else {
        // With no matching fan, one line is written with the name and three empty fields.
        text += rtrim(search) + ",,,\r\n";
    }
    writeText(testo_uscita, ORV_TEXT_LEN, text);
}
