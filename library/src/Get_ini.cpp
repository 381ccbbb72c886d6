// Library frame: data folder, archive list, series file names, fan archive.
#include "Get_ini.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

#include "platform/ConfinedFolder.h"

namespace orvesta {

// ---- fixed-length texts ----------------------------------------------------

std::string fixed(std::string_view s, std::size_t n) {
    // Cuts to n characters, then pads with blanks to exactly n: ("AB", 4) gives "AB  " and
    // ("ABCDE", 4) gives "ABCD".
    std::string out(s.substr(0, std::min(s.size(), n)));
    out.resize(n, ' ');
    return out;
}

std::string rtrim(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && s[e - 1] == ' ') --e;
    return std::string(s.substr(0, e));
}

std::string ltrim(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return std::string(s.substr(b));
}

bool isBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

// The result is always 255 characters long. Only the part up to the last non-blank is upper-cased,
// and only a-z changes, so accented or other bytes pass unchanged.
std::string UCASE(std::string_view testo) {
    std::string out = fixed(testo, 255);
    const std::size_t last = rtrim(out).size();
    for (std::size_t i = 0; i < last; ++i)
        if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 32);
    return out;
}

// memchr stops at n, so a buffer without a NUL is never read past its n bytes.
std::string upToNul(const char* buffer, std::size_t n) {
    const void* nul = std::memchr(buffer, 0, n);
    const std::size_t len = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - buffer) : n;
    return std::string(buffer, len);
}

// No terminator is written; the caller's n bytes are filled completely, with the text first and
// blanks after.
void writeText(char* buffer, std::size_t n, std::string_view text) {
    const std::size_t len = std::min(n, text.size());
    std::memcpy(buffer, text.data(), len);
    std::memset(buffer + len, ' ', n - len);
}

// Resizes to 256, padding with blanks or cutting. The backward scan over NULs and blanks always
// stops, because the first character is known to be significant. For "ABC" the scan stops at index
// 2, the result is 3 and index 3 becomes NUL. With 256 significant characters the result is 255
// and the last character is overwritten by the NUL.
std::int16_t LUNGHEZZA_STRINGA(std::string& testo) {
    testo.resize(256, ' ');
    // A leading blank or NUL counts as an empty text, even when significant characters follow it.
    if (testo[0] == '\0' || testo[0] == ' ') return 0;
    std::size_t last = 255;
    while (testo[last] == '\0' || testo[last] == ' ') --last;
    const auto length = static_cast<std::int16_t>(std::min<std::size_t>(last + 1, 255));
    if (static_cast<std::size_t>(length) < testo.size()) testo[static_cast<std::size_t>(length)] = '\0';
    return length;
}

// Both inputs are changed too: each is resized to 256 and gets a NUL after its length.
void FOR_STRCAT(std::string& testo_1, std::string& testo_2, std::string& testo_unito) {
    testo_unito.resize(256, ' ');
    const std::int16_t la = LUNGHEZZA_STRINGA(testo_1);
    const std::int16_t lb = LUNGHEZZA_STRINGA(testo_2);
    // A joined text over 255 characters is not cut; the result becomes empty, with a NUL as its
    // first character.
    if (la + lb > 255) {
        testo_unito[0] = '\0';
        return;
    }
    testo_unito.replace(0, static_cast<std::size_t>(la), testo_1, 0, static_cast<std::size_t>(la));
    testo_unito.replace(static_cast<std::size_t>(la), static_cast<std::size_t>(lb), testo_2, 0,
                        static_cast<std::size_t>(lb));
    // Sets the NUL after the joined text, e.g. "AB" + "CD" gives "ABCD" then NUL.
    LUNGHEZZA_STRINGA(testo_unito);
}

// ---- data folder -----------------------------------------------------------

namespace {

// Unset is filled from the current directory at the next use. Set and Refused are left alone, so a
// refused folder makes every lookup fail until SETDLLPATH sets another folder.
enum class FolderState { Unset, Set, Refused };

// The only value the library keeps from one call to the next. SETDLLPATH may
// replace it while other exports run in other threads: it is only read and
// written under its lock, and readers take a copy of the path.
struct DataFolder {
    FolderState state = FolderState::Unset;
    std::string path;  // ends in "Orvesta_it/"
};

struct SharedFolder {
    std::mutex mutex;
    DataFolder value;
};

// A function-local static, so it is built on first use and its construction is synchronised by the
// language.
SharedFolder& folderState() {
    static SharedFolder folder;
    return folder;
}

constexpr std::string_view kArchiveFolder = "Orvesta_it/";
// The folder, "Orvesta_it/" and a NUL fit in 260 characters.
constexpr std::size_t kFolderMax = ORV_PATH_LEN - 1;

// Adds '/' when it is missing, then the archive folder: "/opt/data" gives "/opt/data/Orvesta_it/".
// Any result over kFolderMax is Refused, and its path stays empty.
DataFolder makeFolder(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    folder += kArchiveFolder;
    if (folder.size() > kFolderMax) return DataFolder{FolderState::Refused, {}};
    return DataFolder{FolderState::Set, std::move(folder)};
}

// The default folder from the current directory; Unset when it cannot be had.
DataFolder folderFromCurrentDirectory() {
    std::vector<char> buffer(PATH_MAX + 1, '\0');
    // A failed getcwd, for example on a directory deeper than the buffer, leaves the state Unset,
    // so the next call tries again.
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) return {};
    std::string cwd = rtrim(buffer.data());
    if (cwd.empty() || cwd.size() > ORV_PATH_LEN) return {};
    if (cwd.back() != '/') cwd += '/';
    // A current directory that is too long stays Unset rather than Refused, unlike a folder that
    // was set explicitly.
    if (cwd.size() + kArchiveFolder.size() > kFolderMax) return {};  // stays unset
    return makeFolder(std::move(cwd));
}

}  // namespace

void CONTROLLA_PERCORSO() {
    auto& shared = folderState();
    const std::lock_guard lock(shared.mutex);
    // The check and the fill both happen under the lock, so concurrent first calls compute the
    // folder only once.
    if (shared.value.state == FolderState::Unset) shared.value = folderFromCurrentDirectory();
}

std::string dataFolder() {
    auto& shared = folderState();
    const std::lock_guard lock(shared.mutex);
    // Returns a copy, so the caller keeps a stable path even if SETDLLPATH replaces the folder
    // afterwards.
    return shared.value.state == FolderState::Set ? shared.value.path : std::string();
}

void setDataFolder(std::string_view folder) {
    // The new value is built before the lock is taken, keeping the locked section to a single
    // assignment.
    DataFolder next = makeFolder(std::string(folder));
    auto& shared = folderState();
    const std::lock_guard lock(shared.mutex);
    shared.value = std::move(next);
}

void resetDataFolder() {
    auto& shared = folderState();
    const std::lock_guard lock(shared.mutex);
    shared.value = DataFolder{};
}

std::optional<std::string> findDataFile(std::string_view fileName) {
    // Makes sure a folder that was never set falls back to the current directory before the
    // lookup.
    CONTROLLA_PERCORSO();
    const std::string folder = dataFolder();
    // The limit applies to folder plus name, measured against kPathMax (255).
    if (folder.empty() || folder.size() + fileName.size() > kPathMax) return std::nullopt;
    return platform::ConfinedFolder(folder).find(fileName);
}

std::optional<std::string> findDataPath(std::string_view path) {
    const std::string folder = dataFolder();
    const std::string trimmed = rtrim(path);
    // The path must start with the current folder and name something after it. A path built under
    // a folder that has since been replaced therefore yields nothing instead of a file in the old
    // folder.
    if (folder.empty() || trimmed.size() <= folder.size() || trimmed.compare(0, folder.size(), folder) != 0)
        return std::nullopt;
    return findDataFile(std::string_view(trimmed).substr(folder.size()));
}

std::vector<std::optional<std::string>> findDataPaths(std::initializer_list<std::string_view> paths) {
    // One entry per input, in input order; every entry stays empty when the folder is unset or
    // cannot be viewed.
    std::vector<std::optional<std::string>> found(paths.size());
    CONTROLLA_PERCORSO();
    const std::string folder = dataFolder();
    if (folder.empty()) return found;
    // The folder is looked at once, and each name is then found in that single view.
    const auto view = platform::ConfinedFolder(folder).view();
    if (!view) return found;
    std::size_t i = 0;
    for (const std::string_view path : paths) {
        const std::string trimmed = rtrim(path);
        // The same prefix test as findDataPath, with the trimmed full path also held to kPathMax.
        if (trimmed.size() > folder.size() && trimmed.size() <= kPathMax && trimmed.compare(0, folder.size(), folder) == 0)
            found[i] = view->find(std::string_view(trimmed).substr(folder.size()));
        ++i;
    }
    return found;
}

// ---- archive list ----------------------------------------------------------

int GET_INI(NomiArchivi& nomi) {
    const auto path = findDataFile("ORV_INI.INI");
    // A missing or unopenable list counts as zero archives, not as an error.
    if (!path) return 0;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return 0;
    int n = 0;
    std::string line;
    while (std::getline(in, line)) {
        // Removes a carriage return, so lines with CRLF endings read the same as LF lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only the first ORV_SERIES_NAME_LEN characters count; leading blanks are dropped and
        // blank lines are neither stored nor counted.
        const std::string name = ltrim(fixed(line, ORV_SERIES_NAME_LEN));
        if (isBlank(name)) continue;
        // The first non-blank line past ORV_MAX_ARCHIVES ends the reading, and the count is set
        // back to the maximum.
        if (++n > ORV_MAX_ARCHIVES) {
            n = ORV_MAX_ARCHIVES;
            break;
        }
        nomi[static_cast<std::size_t>(n - 1)] = fixed(name, ORV_SERIES_NAME_LEN);
    }
    return n;
}

std::string NOMEFILE(std::string_view nome, std::string_view estensione, std::string& nome_file) {
    // A blank nome_file means the base is derived from the designation and written back. Otherwise
    // the given series name is used as it stands.
    if (isBlank(nome_file)) {
        // 1-based positions as the designation rule counts them.
        const std::size_t nul = nome.find('\0');
        // e is one past the name's end. For "YY 250 A" without a NUL, e is 9.
        const std::size_t e = nul != std::string_view::npos ? nul + 1 : rtrim(nome).size() + 1;
        const std::size_t blank1 = nome.find(' ');
        const std::size_t b1 = blank1 == std::string_view::npos ? 0 : blank1 + 1;
        std::size_t b2 = 0;
        if (b1 > 0 && b1 + 1 < e) {
            const std::string_view rest = nome.substr(b1, e - 1 - b1);
            const std::size_t blank2 = rest.find(' ');
            if (blank2 != std::string_view::npos) b2 = b1 + blank2 + 1;
        }
        std::string base;
        // The text before the first blank is the series. It is followed by "-" and the text after
        // the second blank: "YY 250 A" gives "YY-A", while "YY 250" ending in a NUL gives "YY". A
        // name without a blank gives no base, and the result is empty.
        if (b1 > 0) base = std::string(nome.substr(0, b1 - 1));
        if (b2 > 0) base += "-" + std::string(nome.substr(b2, e - 1 - b2));
        nome_file = fixed(base, 20);
    }
    if (isBlank(nome_file)) return std::string();
    // Name and extension are cut to 20 characters together, e.g. "YY-A.DAT".
    const std::string file = fixed(rtrim(nome_file) + "." + std::string(estensione), 20);
    CONTROLLA_PERCORSO();
    const std::string folder = dataFolder();
    if (folder.empty()) return std::string();
    const std::string path = folder + rtrim(file);
    // A path that does not fit is refused, never cut into another name.
    if (path.size() > kPathMax) return std::string();
    return path;
}

// ---- fan archive -----------------------------------------------------------

bool FanArchive::open(const std::string& resolvedPath) {
    // Returns false when leggiArchivio gives nothing. At most kMaxFanRecords records of
    // kFanRecordLength bytes are requested.
    dati_ = leggiArchivio(resolvedPath, kFanRecordLength, kMaxFanRecords);
    return dati_ != nullptr;
}

bool FanArchive::read(std::int32_t k, ArchivioRecord& record) const {
    // Valid k runs from 1 to count(). The record is copied out, so it does not depend on the
    // archive staying open.
    if (k < 1 || k > count()) return false;
    std::memcpy(&record, dati_->record(k), sizeof record);
    return true;
}

std::string standardSearchName(const char* nome_ventola) {
    // Only the bytes up to the first NUL within ORV_NAME_LEN are read; the name is cut to 15,
    // left-aligned, upper-cased and its trailing blanks removed.
    const std::string name = fixed(upToNul(nome_ventola, ORV_NAME_LEN), 15);
    return rtrim(UCASE(ltrim(name)).substr(0, 15));
}

std::string secondRuleSearchText(const char* nome_ventola) {
    // Reads all ORV_NAME_LEN bytes whether or not a NUL comes earlier, so the caller's buffer must
    // be that long.
    const std::string raw(nome_ventola, ORV_NAME_LEN);
    std::string text = UCASE(fixed(ltrim(raw), ORV_NAME_LEN)).substr(0, ORV_NAME_LEN);
    text += '\0';
    return text;
}

bool matchesStandard(const ArchivioRecord& record, std::string_view searchName) {
    const std::string_view name(record.nome, sizeof record.nome);
    // A record name of 15 characters followed by three blanks matches; a longer designation in the
    // record does not.
    return name.substr(0, 15) == fixed(searchName, 15) && isBlank(name.substr(15, 3));
}

std::string secondRuleKey(std::string_view searchText) {
    // The backward scan skips the appended NUL and the padding, so only the significant text is
    // kept, padded to 17: "AB 1" gives "AB 1" and 13 blanks. A text starting with a blank gives 17
    // blanks.
    std::string padded = fixed(searchText, 256);
    const std::int16_t len = LUNGHEZZA_STRINGA(padded);
    return fixed(std::string_view(padded).substr(0, static_cast<std::size_t>(len)), 17);
}

bool matchesSecondRule(const ArchivioRecord& record, std::string_view searchText) {
    return std::string_view(record.nome, 17) == secondRuleKey(searchText);
}

std::optional<std::string> fanArchivePath(const char* nome_ventola) {
    std::string base;
    // An empty base makes NOMEFILE derive the file from the designation. findDataPath then checks
    // that the path lies in the current folder and finds it there.
    return findDataPath(NOMEFILE(ltrim(std::string(nome_ventola, ORV_NAME_LEN)), "DAT", base));
}

std::optional<std::string> fanArchivePathSecondRule(const char* nome_ventola) {
    std::string base;
    // The file name is derived from the upper-cased search text, so it is in upper case.
    return findDataPath(NOMEFILE(ltrim(secondRuleSearchText(nome_ventola)), "DAT", base));
}

namespace {

// The archive read whole (or kept); the matching record is copied out once.
template <typename Match>
Lookup findFan(const std::optional<std::string>& path, Match matches, FoundFan& found, std::int32_t first) {
    // An archive that exists but cannot be read is reported the same way as a missing one.
    if (!path) return Lookup::FileMissing;
    FanArchive archive;
    if (!archive.open(*path)) return Lookup::FileMissing;
    const std::int32_t total = archive.count();
    for (std::int32_t k = first; k <= total; ++k) {
        // Only a first record below 1 reaches this line, on the first pass. A start past the end,
        // or an empty archive, ends as NotFound instead.
        if (k < 1) return Lookup::PastEnd;
        const ArchivioRecord& r = archive.record(k);
        if (matches(r)) {
            // A copy, because r points into the archive data, which ends with this function.
            found.record = r;
            found.number = k;
            return Lookup::Found;
        }
    }
    return Lookup::NotFound;
}

}  // namespace

Lookup findFanStandard(const char* nome_ventola, FoundFan& found, std::int32_t firstRecord) {
    // The record text to meet, built once rather than for every record.
    const std::string key = fixed(standardSearchName(nome_ventola), 15);
    return findFan(
        fanArchivePath(nome_ventola),
        [&](const ArchivioRecord& r) {
            return std::string_view(r.nome, 15) == key && isBlank(std::string_view(r.nome + 15, 3));
        },
        found, firstRecord);
}

Lookup findFanSecondRule(const char* nome_ventola, FoundFan& found, std::int32_t firstRecord) {
    const std::string search = secondRuleSearchText(nome_ventola);
    // The 17-character key depends only on the search text, so it is computed before the scan.
    const std::string key = secondRuleKey(search);
    return findFan(
        fanArchivePathSecondRule(nome_ventola),
        [&](const ArchivioRecord& r) { return std::string_view(r.nome, 17) == key; }, found, firstRecord);
}

}  // namespace orvesta

// ---- exports ---------------------------------------------------------------

extern "C" ORVESTA_API void SETDLLPATH(char* percorso) {
    const void* nul = std::memchr(percorso, 0, ORV_PATH_LEN);
    // A NUL after the first byte means the buffer holds a folder to set. A leading NUL, or no NUL
    // within ORV_PATH_LEN, means a query, and the buffer is overwritten with the answer.
    if (nul != nullptr && nul != percorso) {
        orvesta::setDataFolder(std::string_view(percorso, static_cast<std::size_t>(static_cast<char*>(
                                                                 const_cast<void*>(nul)) - percorso)));
        return;
    }
    orvesta::CONTROLLA_PERCORSO();
    const std::string folder = orvesta::dataFolder();
    if (folder.empty()) {
        // With no usable folder, the whole buffer is zeroed, so the caller reads an empty text.
        std::memset(percorso, 0, ORV_PATH_LEN);
        return;
    }
    orvesta::writeText(percorso, ORV_PATH_LEN, folder);
    // The folder is at most kFolderMax long, so this NUL always falls inside the ORV_PATH_LEN
    // bytes.
    percorso[folder.size()] = '\0';
}

// Names go into consecutive fields of ORV_SERIES_NAME_LEN bytes, blank-padded and without NULs.
// The caller's buffer must hold ORV_MAX_ARCHIVES such fields.
extern "C" ORVESTA_API void GET_INI_CONFIG(int32_t* n_archivi, char* nomi_archivi) {
    orvesta::NomiArchivi nomi;
    const int n = orvesta::GET_INI(nomi);
    *n_archivi = n;
    for (int i = 0; i < n; ++i)
        orvesta::writeText(nomi_archivi + i * ORV_SERIES_NAME_LEN, ORV_SERIES_NAME_LEN, nomi[static_cast<std::size_t>(i)]);
}
