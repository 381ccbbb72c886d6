// Versions of the library and of every series' archives.
#include "Get_accessory.h"
#include "Get_ini.h"
#include "platform/RecordFile.h"

namespace orvesta {

// Version text of a series' fan archive (record 1's name).
std::string GET_DAT_VERSION(std::string_view nome_serie) {
    // The name is padded to 15, left-trimmed, uppercased, cut back to 15 and right-trimmed; base
    // is also passed to NOMEFILE as an output argument.
    std::string base = rtrim(UCASE(ltrim(fixed(nome_serie, 15))).substr(0, 15));
    const auto path = findDataPath(NOMEFILE(base, "DAT", base));
    if (!path) return "unknown";
    FanArchive archive;
    ArchivioRecord header;
    // A missing archive gives "unknown" and an unreadable first record gives " empty" with its
    // leading blank; otherwise the name is padded to 16.
    if (!archive.open(*path) || !archive.read(1, header)) return " empty";
    return fixed(ltrim(std::string_view(header.nome, sizeof header.nome)), 16);
}

}  // namespace orvesta

extern "C" ORVESTA_API void GET_ARC_VERSION(const int16_t* indice_lingua, char* testo_uscita) {
    using namespace orvesta;
    NomiArchivi nomi;
    // GET_INI fills nomi and returns how many series it found; 0 is reported as a missing INI
    // file.
    const int n = GET_INI(nomi);
    if (n == 0) {
        writeText(testo_uscita, ORV_TEXT_LEN, "INI file not found!\r\n");
        return;
    }
    std::string text = "ORVESTA v. 2.5.7\r\n";
    const std::string folder = dataFolder();
    for (int i = 0; i < n; ++i) {
        const std::string series = rtrim(nomi[static_cast<std::size_t>(i)]);
        std::string prd = "unknown";
        platform::RecordFile file;
        char record[30];
        if (const auto path = findDataFile(series + ".PRD"); path && file.open(*path, 30)) {
            // The PRD version is the first 20 bytes of the 30-byte record 1; a failed read gives
            // 20 blanks, which trim to nothing.
            prd = file.read(1, record) ? std::string(record, 20) : std::string(20, ' ');
        }
        std::string acs = "unknown";
        if (const auto path = accessoryArchivePath(folder + series + ".ACS", *indice_lingua))
            acs = accessoryArchiveVersion(*path);
        const std::string dat = GET_DAT_VERSION(series);
        std::string line = series + ", PRD " + rtrim(prd) + ", ACS " + rtrim(acs) + ", DAT " + rtrim(dat);
        line = rtrim(line.substr(0, std::min<std::size_t>(line.size(), 60)));
        // The trimmed text plus the new line must stay within 19978 characters; past that the
        // warning is appended and no later series are listed.
        if (rtrim(text).size() + line.size() > 19978) {
            text += "Too many archives!\r\n";
            break;
        }
        text += line + "\r\n";
    }
    writeText(testo_uscita, ORV_TEXT_LEN, text);
}
