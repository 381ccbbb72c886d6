// Internals shared by the library's units: fixed-length texts, the data
// folder, the archive list, series file names and the fan archive reader.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiviInMemoria.h"
#include "orvesta.h"

namespace orvesta {

// ---- fixed-length texts ----------------------------------------------------
std::string fixed(std::string_view s, std::size_t n);  // cut or pad with blanks
std::string rtrim(std::string_view s);                 // trailing blanks removed
std::string ltrim(std::string_view s);                 // leading blanks removed
bool isBlank(std::string_view s);
std::string UCASE(std::string_view testo);             // 255 characters, a-z upper-cased
// Caller's name buffer of n bytes, up to its first NUL (all n when none).
std::string upToNul(const char* buffer, std::size_t n);
// Writes text into a caller buffer of n bytes, cut at n, the rest blank.
void writeText(char* buffer, std::size_t n, std::string_view text);
// LUNGHEZZA_STRINGA on a 256-character text: the number of significant
// characters (0 when the first is NUL or blank); the one after becomes NUL.
std::int16_t LUNGHEZZA_STRINGA(std::string& testo);
// FOR_STRCAT on 256-character texts.
void FOR_STRCAT(std::string& testo_1, std::string& testo_2, std::string& testo_unito);

// Truncation toward zero into a 4-byte integer, saturated (NaN gives 0): a
// damaged archive value never overflows the conversion.
inline std::int32_t troncaInt(double x) {
    if (!(x == x)) return 0;
    return static_cast<std::int32_t>(std::clamp(std::trunc(x), -2147483648.0, 2147483647.0));
}

// ---- data folder -----------------------------------------------------------
constexpr std::size_t kPathMax = 255;
// Sets the data folder from the current directory when it is unset.
void CONTROLLA_PERCORSO();
// The data-folder path ending in "Orvesta_it/", or empty while unset or refused.
std::string dataFolder();
// Sets the data folder to <folder>/Orvesta_it/; a folder too long to fit is
// refused and every archive then counts as missing.
void setDataFolder(std::string_view folder);
// Resets to the state of a freshly loaded library (tests only).
void resetDataFolder();

// Full path of an existing file of the data folder, found ignoring letter
// case. Nothing for an unset folder, an unsafe or too long name, or a
// missing file.
std::optional<std::string> findDataFile(std::string_view fileName);
// The same for a path that NOMEFILE built (data folder + file name).
std::optional<std::string> findDataPath(std::string_view path);
// The same for several such paths with one look at the data folder.
std::vector<std::optional<std::string>> findDataPaths(std::initializer_list<std::string_view> paths);

// ---- archive list and series file names ------------------------------------
using NomiArchivi = std::array<std::string, ORV_MAX_ARCHIVES>;
// Reads ORV_INI.INI; returns the number of names (0..100) placed from index 0.
int GET_INI(NomiArchivi& nomi);
// Path of a series file from a fan designation (nome_file blank on entry) or a
// series name (nome_file given). Blank when no base name results or the path
// would not fit in 255 characters.
std::string NOMEFILE(std::string_view nome, std::string_view estensione, std::string& nome_file);

// ---- fan archive -----------------------------------------------------------
constexpr std::size_t kFanRecordLength = sizeof(ArchivioRecord);
// The header and at most 1000 fans: ten times what one selection can rank, so
// no real series is cut, while a huge or sparse file is never scanned whole.
constexpr std::int64_t kMaxFanRecords = 1001;

// A fan archive, read whole (or found kept in memory) when it is opened;
// its records are then used where they lie.
class FanArchive {
public:
    bool open(const std::string& resolvedPath);
    std::int32_t count() const { return dati_ ? static_cast<std::int32_t>(dati_->nRecord()) : 0; }
    void close() { dati_.reset(); }
    // False for a record past the end (LEGGI_ARCHIVIO's errore 1).
    bool read(std::int32_t k, ArchivioRecord& record) const;
    // Record k, 1 .. count().
    const ArchivioRecord& record(std::int32_t k) const {
        return *reinterpret_cast<const ArchivioRecord*>(dati_->record(k));
    }

private:
    ArchivioCondiviso dati_;
};

enum class Lookup { Found, FileMissing, PastEnd, NotFound };

// Standard rule: the name up to its NUL in 15 characters, left-aligned,
// upper case; a record matches on its first 15 characters with 3 blanks after.
std::string standardSearchName(const char* nome_ventola);
// Second rule: 17-character search text (upper case, NUL as 17th).
std::string secondRuleSearchText(const char* nome_ventola);

struct FoundFan {
    ArchivioRecord record{};
    std::int32_t number = 0;
};
// Finds a fan in its series' archive from the given first record on.
Lookup findFanStandard(const char* nome_ventola, FoundFan& found, std::int32_t firstRecord = 1);
Lookup findFanSecondRule(const char* nome_ventola, FoundFan& found, std::int32_t firstRecord = 1);
// Record match of the two rules.
bool matchesStandard(const ArchivioRecord& record, std::string_view searchName);
bool matchesSecondRule(const ArchivioRecord& record, std::string_view searchText);
// The 17 characters a record's name must hold to match the second rule.
std::string secondRuleKey(std::string_view searchText);
// Archive path of the second rule (file name in upper case).
std::optional<std::string> fanArchivePathSecondRule(const char* nome_ventola);
// Path of the series archive for a fan designation buffer (16 bytes).
std::optional<std::string> fanArchivePath(const char* nome_ventola);

}  // namespace orvesta
