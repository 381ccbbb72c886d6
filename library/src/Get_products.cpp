// Product list of every series.
#include "Get_ini.h"
#include "platform/RecordFile.h"

extern "C" ORVESTA_API void GET_PRODUCTS(char* prodotti) {
    using namespace orvesta;
    NomiArchivi nomi;
    const int n = GET_INI(nomi);
    static constexpr std::string_view kNotFound = "File not found!\r\n";
    // With no series listed, the output is only the not-found text.
    if (n == 0) {
        writeText(prodotti, ORV_PRODUCTS_LEN, kNotFound);
        return;
    }
    std::string text = "ORVESTA\r\n";
    for (int i = 0; i < n; ++i) {
        const std::string series = rtrim(nomi[static_cast<std::size_t>(i)]);
        platform::RecordFile file;
        char record[30];
        const auto path = findDataFile(series + ".PRD");
        // One missing or unopenable archive discards every line already built, and the whole
        // output becomes the not-found text.
        if (!path || !file.open(*path, 30)) {
            writeText(prodotti, ORV_PRODUCTS_LEN, kNotFound);
            return;
        }
        // A product archive needs its version and description records.
        if (!file.read(1, record) || !file.read(2, record)) continue;
        // The buffer still holds record 2 here, whose 30 bytes, trimmed, become the description
        // added to each product line; record 1 is only checked for.
        const std::string description = rtrim(std::string_view(record, 30));
        for (int64_t k = 3; k <= file.count(); ++k) {
            if (!file.read(k, record)) break;
            // Each product record gives one line: its first 20 bytes and next 10, each trimmed,
            // then the series description, comma-separated.
            text += rtrim(std::string_view(record, 20)) + "," + rtrim(std::string_view(record + 20, 10)) + "," +
                    description + "\r\n";
        }
    }
    writeText(prodotti, ORV_PRODUCTS_LEN, text);
}
