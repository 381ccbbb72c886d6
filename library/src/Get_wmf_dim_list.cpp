// GET_WMF_DIM_LIST: a fan's series drawing with its path, and the 28
// dimension labels and values in slot order or in the series' .SRT order.
#include <cstring>

#include "Drawings.h"
#include "Handles.h"
#include "platform/FormatError.h"

namespace orvesta {
namespace {

constexpr std::size_t kMaxOrderFile = 64 * 1024;

// The slot of one .SRT line: an integer in the first two columns, blanks
// ignored (an all-blank field is 0). Nothing for any other text or a slot
// outside 0..27.
std::optional<int> orderSlot(std::string_view line) {
    std::string digits;
    for (const char c : line.substr(0, 2))
        if (c != ' ') digits += c;
    std::size_t i = 0;
    bool negative = false;
    if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) negative = digits[i++] == '-';
    if (i > 0 && i == digits.size()) return std::nullopt;  // a sign without digits
    int value = 0;
    for (; i < digits.size(); ++i) {
        if (digits[i] < '0' || digits[i] > '9') return std::nullopt;
        value = value * 10 + (digits[i] - '0');
    }
    if (negative) value = -value;
    if (value < 0 || value >= kDimensionSlots) return std::nullopt;
    return value;
}

// The lines of a small text file (CR LF or LF); nothing when it cannot be read.
std::optional<std::vector<std::string>> readLines(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = platform::readFileBytes(path, kMaxOrderFile);
    } catch (const platform::FormatError&) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::string line;
    for (const std::uint8_t b : bytes) {
        if (b == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line += static_cast<char>(b);
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));  // a last line without its line end
    return lines;
}

void setDimension(char* etichette_quote, double* valori_quote, int position, const ArchivioRecord& record,
                  int slot) {
    std::memcpy(etichette_quote + 2 * position, kDimensionLabels[static_cast<std::size_t>(slot)].data(), 2);
    valori_quote[position] = dimensionValue(record, slot);
}

// Fills the outputs; false where the routine fails.
bool dimensionList(const char* nome_ventola, std::optional<MetafileObject>& drawing, char* percorso_emf,
                   const int16_t* usa_ordine, char* etichette_quote, double* valori_quote) {
    FoundFan fan;
    if (findFanStandard(nome_ventola, fan) != Lookup::Found) return false;

    const std::string built = seriesFilePath(nome_ventola, "EMF");
    const auto path = findDataPath(built);
    // The file's own name, so that the path opens on a case-sensitive system.
    writeText(percorso_emf, ORV_FILE_PATH_LEN, ltrim(path ? *path : built));
    if (!path) return false;
    try {
        drawing = MetafileObject{platform::emf::Metafile::load(*path), *path, nullptr};
    } catch (const platform::FormatError&) {
        // A damaged drawing gives no metafile; the dimensions still follow.
    }

    if (*usa_ordine > 0) {
        const auto orderPath = existingSeriesFile(nome_ventola, "SRT");
        if (!orderPath) return false;
        const auto lines = readLines(*orderPath);
        if (!lines) return false;
        for (int p = 0; p < kDimensionSlots; ++p) {
            if (static_cast<std::size_t>(p) >= lines->size()) return false;
            const auto slot = orderSlot((*lines)[static_cast<std::size_t>(p)]);
            if (!slot) return false;
            setDimension(etichette_quote, valori_quote, p, fan.record, *slot);
        }
    } else {
        for (int p = 0; p < kDimensionSlots; ++p) setDimension(etichette_quote, valori_quote, p, fan.record, p);
    }
    return true;
}

}  // namespace
}  // namespace orvesta

extern "C" ORVESTA_API void GET_WMF_DIM_LIST(const char* nome_ventola, int32_t* metafile, char* percorso_emf,
                                             const int16_t* usa_ordine, char* etichette_quote, double* valori_quote) {
    using namespace orvesta;
    std::optional<MetafileObject> drawing;
    *metafile = 0;
    // The handle is made only on success, so a failure never leaves one behind.
    if (dimensionList(nome_ventola, drawing, percorso_emf, usa_ordine, etichette_quote, valori_quote) && drawing)
        *metafile = addHandle(std::move(*drawing));
}
