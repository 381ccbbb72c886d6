// Noise archives <series>.nse and <series>.nsa: one record per fan, record k
// belonging to record k of the series' fan archive, with four tables of sound
// data (installation 0 free / 2 ducted outlet, side 1 inlet / 2 outlet; block
// number = installation + side).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiviInMemoria.h"

namespace orvesta {

// Codes of the noise records and spectra. 111 to 112 and 107 to 110 are the
// system's; 114 marks a record that cannot be used at all.
enum CodiceRumore : std::int16_t {
    kRumoreOk = 0,
    kKSottoTabella = 107,        // K below the first K of the block
    kKSopraTabella = 108,        // K above the last K of the block
    kBandaSottoTabella = 109,    // 63 Hz below the first frequency value
    kBandaSopraTabella = 110,    // 8 kHz above the last frequency value
    kRecordAltraVentola = 111,   // the record belongs to another fan
    kInterpolazioneVuota = 112,  // no interval to interpolate in (equal or unordered values)
    kRumoreIllegibile = 114,     // record missing, file short, counts beyond the table, bad installation
};

constexpr std::size_t kNomeRumoreLen = 25;

// One table of a noise record: n_righe rows and n_colonne columns in use of a
// R × C table stored row index fastest.
template <int R, int C>
struct BloccoRumore {
    static constexpr int kRighe = R;
    static constexpr int kColonne = C;
    std::int16_t n_righe = 0;    // the axis row included; 0: no data
    std::int16_t n_colonne = 0;  // the K column included
    std::array<float, static_cast<std::size_t>(R * C)> tabella{};

    // T(i, j), rows and columns from 1; the caller keeps within R × C.
    float T(int i, int j) const { return tabella[static_cast<std::size_t>((i - 1) + R * (j - 1))]; }
    float& T(int i, int j) { return tabella[static_cast<std::size_t>((i - 1) + R * (j - 1))]; }

    // The counts fit the table (a damaged file must not send a reader past it).
    bool contaValide() const { return n_righe >= 0 && n_righe <= R && n_colonne >= 0 && n_colonne <= C; }

    static constexpr std::size_t kLunghezza = 4 + 4 * static_cast<std::size_t>(R * C);
};

template <int R, int C>
struct RumoreRecord {
    using Blocco = BloccoRumore<R, C>;
    std::array<char, kNomeRumoreLen> nome{};
    std::array<Blocco, 4> blocchi{};  // block b at index b - 1

    const Blocco& blocco(int b) const { return blocchi[static_cast<std::size_t>(b - 1)]; }
    Blocco& blocco(int b) { return blocchi[static_cast<std::size_t>(b - 1)]; }

    static constexpr std::size_t kLunghezza = kNomeRumoreLen + 4 * Blocco::kLunghezza;
};

// BS 848 tables: 25 rows (K axis of the level half and of the speed half),
// 30 columns. AMCA 301 tables: 13 rows, 31 columns.
using RumoreNse = RumoreRecord<25, 30>;
using RumoreNsa = RumoreRecord<13, 31>;
static_assert(RumoreNse::kLunghezza == 12041, ".nse record length");
static_assert(RumoreNsa::kLunghezza == 6489, ".nsa record length");
static_assert(RumoreNse::Blocco::kLunghezza == 3004 && RumoreNsa::Blocco::kLunghezza == 1616, "block length");

// A noise record used in place in the bytes of its archive, with the
// interface of RumoreRecord: its tables are read where they lie, never copied.
template <int R, int C>
class VistaBlocco {
public:
    static constexpr int kRighe = R;
    static constexpr int kColonne = C;
    std::int16_t n_righe = 0;
    std::int16_t n_colonne = 0;

    explicit VistaBlocco(const char* byte) : byte_(byte) {
        std::memcpy(&n_righe, byte, 2);
        std::memcpy(&n_colonne, byte + 2, 2);
    }
    float T(int i, int j) const {
        float v;
        std::memcpy(&v, byte_ + 4 + 4 * static_cast<std::size_t>((i - 1) + R * (j - 1)), 4);
        return v;
    }
    bool contaValide() const { return n_righe >= 0 && n_righe <= R && n_colonne >= 0 && n_colonne <= C; }

private:
    const char* byte_;
};

template <int R, int C>
class VistaRumore {
public:
    using Blocco = VistaBlocco<R, C>;
    static constexpr std::size_t kLunghezza = RumoreRecord<R, C>::kLunghezza;

    explicit VistaRumore(const char* byte = nullptr) : byte_(byte) {}
    std::string_view nome() const { return {byte_, kNomeRumoreLen}; }
    Blocco blocco(int b) const {
        return Blocco(byte_ + kNomeRumoreLen + BloccoRumore<R, C>::kLunghezza * static_cast<std::size_t>(b - 1));
    }

private:
    const char* byte_;
};

using VistaNse = VistaRumore<25, 30>;
using VistaNsa = VistaRumore<13, 31>;

// True when a noise record's stored name names the fan nome_dat (its
// fan-archive name as stored): noise names are compared left-adjusted and
// in upper case, fan-archive names as stored.
bool stessoNomeRumore(std::string_view memorizzato, std::string_view nome_dat);

// A whole noise archive, read with one read (or found kept in memory); its
// records are then used in place.
class ArchivioRumore {
public:
    // Reads the archive at the resolved path, taken as records of the given
    // length (.nse or .nsa); false when it cannot be read.
    bool apri(const std::string& percorso_rumore, std::size_t lunghezza);
    bool aperto() const { return dati_ != nullptr; }

    // Record n_record in place, checked as APRI_NSE / APRI_NSA check it:
    // kRumoreOk, kRecordAltraVentola (the view is set all the same) or
    // kRumoreIllegibile (no such record, counts that do not fit the table).
    template <int R, int C>
    std::int16_t record(std::int32_t n_record, std::string_view nome_dat, VistaRumore<R, C>& vista) const {
        using V = VistaRumore<R, C>;
        if (!dati_ || dati_->lunghezzaRecord() != V::kLunghezza || n_record < 1 || n_record > dati_->nRecord())
            return kRumoreIllegibile;
        const V v(reinterpret_cast<const char*>(dati_->record(n_record)));
        for (int b = 1; b <= 4; ++b)
            if (!v.blocco(b).contaValide()) return kRumoreIllegibile;
        vista = v;
        return stessoNomeRumore(v.nome(), nome_dat) ? kRumoreOk : kRecordAltraVentola;
    }

private:
    ArchivioCondiviso dati_;
};

// APRI_NSE / APRI_NSA: reads record n_record of the archive at the resolved
// path percorso_rumore and checks it belongs to the fan named nome_dat (its
// fan-archive name as stored). Returns kRumoreOk, kRecordAltraVentola (the
// record is filled all the same) or kRumoreIllegibile (file not readable,
// no such record, or counts that do not fit the table: record left zeroed).
std::int16_t APRI_NSE(const std::string& percorso_rumore, std::int32_t n_record, std::string_view nome_dat,
                      RumoreNse& record_rumore);
std::int16_t APRI_NSA(const std::string& percorso_rumore, std::int32_t n_record, std::string_view nome_dat,
                      RumoreNsa& record_rumore);

// Reads many records of one noise archive in one call, opening it once.
class FileRumore {
public:
    std::int16_t leggi(const std::string& percorso_rumore, std::int32_t n_record, std::string_view nome_dat,
                       RumoreNse& record_rumore);
    std::int16_t leggi(const std::string& percorso_rumore, std::int32_t n_record, std::string_view nome_dat,
                       RumoreNsa& record_rumore);

private:
    template <typename Record>
    std::int16_t leggiRecord(const std::string& percorso, std::int32_t n_record, std::string_view nome_dat,
                             Record& record);
    ArchivioCondiviso archivio_;
    std::string percorso_;
};

// The noise archives beside a series' fan archive: the fan-archive path as
// NOMEFILE built it, its last three characters replaced by "nse" and "nsa",
// each resolved in the data folder (nothing when missing).
struct PercorsiRumore {
    std::optional<std::string> nse;
    std::optional<std::string> nsa;
};
PercorsiRumore trovaArchiviRumore(std::string_view percorsoDat);
// The fan archive at the path NOMEFILE built and its noise archives, with
// one look at the data folder.
struct ArchiviSerie {
    std::optional<std::string> dat;
    PercorsiRumore rumore;
};
ArchiviSerie trovaArchiviSerie(std::string_view percorsoDat);

}  // namespace orvesta
