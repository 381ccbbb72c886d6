// Archives kept in memory between calls. A selection reads the same fan and
// noise archives again at every duty point; while an archive file stays the
// same, its bytes are read once and shared by every call (and thread) that
// needs them.
//
// A file is known by its identity: device, inode, size, and modification and
// change times to the nanosecond. Every call looks at the file once (the
// open's own status); a kept copy serves only while all of these are
// unchanged, so a file rewritten in place, replaced by another (a rename
// over it) or found through another data folder is read afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace orvesta {

// An archive's whole records as read, never changed once made.
class ArchivioLetto {
public:
    ArchivioLetto(std::unique_ptr<unsigned char[]> byte, std::size_t capacita, std::int64_t n_record,
                  std::size_t lunghezza)
        : byte_(std::move(byte)), capacita_(capacita), n_record_(n_record), lunghezza_(lunghezza) {}

    std::int64_t nRecord() const { return n_record_; }
    std::size_t lunghezzaRecord() const { return lunghezza_; }
    // Record k (1 .. nRecord()), lunghezzaRecord() bytes where they lie.
    const unsigned char* record(std::int64_t k) const {
        return byte_.get() + static_cast<std::size_t>(k - 1) * lunghezza_;
    }
    std::size_t byte() const { return static_cast<std::size_t>(n_record_) * lunghezza_; }

    // The buffer back, for reuse (only by the one who made it).
    std::unique_ptr<unsigned char[]> restituisci(std::size_t& capacita) {
        capacita = capacita_;
        return std::move(byte_);
    }

private:
    std::unique_ptr<unsigned char[]> byte_;
    std::size_t capacita_;
    std::int64_t n_record_;
    std::size_t lunghezza_;
};

using ArchivioCondiviso = std::shared_ptr<const ArchivioLetto>;

// The records of the regular file at the resolved path, taken as records of
// the given length (whole records only, at most maxRecord): the kept copy
// while the file is unchanged, else read now. Nothing when the file cannot
// be opened. The copy stays valid for as long as the caller holds it, even
// if the file changes or the copy is dropped meanwhile.
ArchivioCondiviso leggiArchivio(const std::string& percorso, std::size_t lunghezzaRecord, std::int64_t maxRecord);

// What is kept, and its bound (256 MB unless changed): past it the archives
// used least recently are dropped first.
struct StatoArchiviInMemoria {
    std::size_t archivi = 0;  // archives whose bytes are kept
    std::size_t byte = 0;
};
StatoArchiviInMemoria statoArchiviInMemoria();
constexpr std::size_t kLimiteArchiviInMemoria = std::size_t{256} << 20;
void limitaArchiviInMemoria(std::size_t byte);
// Forgets every archive, as at load (tests and benchmarks).
void svuotaArchiviInMemoria();

}  // namespace orvesta
