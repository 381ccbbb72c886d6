#include "ArchiviInMemoria.h"

#include <sys/stat.h>
#include <time.h>

#include <list>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/RecordFile.h"

namespace orvesta {

namespace {

struct Chiave {
    dev_t device;
    ino_t inode;
    bool operator==(const Chiave&) const = default;
};

struct HashChiave {
    std::size_t operator()(const Chiave& c) const {
        return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(c.inode) * 0x9E3779B97F4A7C15ull ^
                                          static_cast<std::uint64_t>(c.device));
    }
};

// What must stay the same for a kept copy to serve: the file (size and
// times) and the way it is read (record length and count).
struct Identita {
    off_t dimensione;
    timespec modificato;
    timespec cambiato;
    std::size_t lunghezza;
    std::int64_t n_record;
};

bool stessoIstante(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool stessa(const Identita& a, const Identita& b) {
    return a.dimensione == b.dimensione && stessoIstante(a.modificato, b.modificato) &&
           stessoIstante(a.cambiato, b.cambiato) && a.lunghezza == b.lunghezza && a.n_record == b.n_record;
}

// A file changed less than this long ago is read but not kept: a second
// change within the same tick of the file system's clock (two seconds on
// FAT) would leave its times as they were.
constexpr double kSecondiPosa = 2.0;

bool posato(const struct stat& st) {
    timespec adesso{};
    ::clock_gettime(CLOCK_REALTIME, &adesso);
    const auto secondi = [&](const timespec& t) {
        return static_cast<double>(adesso.tv_sec - t.tv_sec) + 1e-9 * static_cast<double>(adesso.tv_nsec - t.tv_nsec);
    };
    return secondi(st.st_mtim) >= kSecondiPosa && secondi(st.st_ctim) >= kSecondiPosa;
}

// An archive is kept from its second read on while it stays the same: the
// first read only notes its identity (no bytes). An archive read once and
// never again (one fan looked up in a series) takes no memory, and the first
// selection after a start costs no more than reading its files.
struct Voce {
    Identita identita;
    ArchivioCondiviso dati;  // empty: seen once
    std::list<Chiave>::iterator posto;
};

// Entries, bytes kept or not: a bound on the notes of archives seen once.
constexpr std::size_t kVociMax = 4096;

struct Archivi {
    std::mutex mutex;
    std::unordered_map<Chiave, Voce, HashChiave> voci;
    std::list<Chiave> recenti;  // most recently used first
    std::size_t byte = 0;
    std::size_t conservati = 0;
    std::size_t limite = kLimiteArchiviInMemoria;

    void togli(std::unordered_map<Chiave, Voce, HashChiave>::iterator it) {
        if (it->second.dati) {
            byte -= it->second.dati->byte();
            --conservati;
        }
        recenti.erase(it->second.posto);
        voci.erase(it);
    }
    // Drops the least recently used until within the bounds.
    void rientra() {
        while ((byte > limite || voci.size() > kVociMax) && !recenti.empty()) togli(voci.find(recenti.back()));
    }
};

// Made once and never destroyed: a call in a thread that outlives the
// statics at exit still finds it.
Archivi& archivi() {
    static Archivi* a = new Archivi;
    return *a;
}

// Buffers of the reads that are not kept, reused by the thread that reads
// next (a selection holds a fan and a noise archive at once).
struct Scorta {
    std::unique_ptr<unsigned char[]> byte;
    std::size_t capacita = 0;
};
constexpr std::size_t kScorteMax = 4;
thread_local std::vector<Scorta> scorte;

std::unique_ptr<unsigned char[]> prendiScorta(std::size_t n, std::size_t& capacita) {
    std::size_t scelta = scorte.size();
    for (std::size_t i = 0; i < scorte.size(); ++i)
        if (scorte[i].capacita >= n && (scelta == scorte.size() || scorte[i].capacita < scorte[scelta].capacita))
            scelta = i;
    if (scelta == scorte.size()) {
        capacita = n;
        return std::make_unique_for_overwrite<unsigned char[]>(n);
    }
    Scorta s = std::move(scorte[scelta]);
    scorte.erase(scorte.begin() + static_cast<std::ptrdiff_t>(scelta));
    capacita = s.capacita;
    return std::move(s.byte);
}

void restituisciScorta(std::unique_ptr<unsigned char[]> byte, std::size_t capacita) {
    if (!byte) return;
    if (scorte.size() < kScorteMax) {
        scorte.push_back({std::move(byte), capacita});
        return;
    }
    // Full: keep the larger buffers, which serve every archive.
    auto minore = scorte.begin();
    for (auto it = scorte.begin(); it != scorte.end(); ++it)
        if (it->capacita < minore->capacita) minore = it;
    if (minore->capacita < capacita) *minore = {std::move(byte), capacita};
}

}  // namespace

ArchivioCondiviso leggiArchivio(const std::string& percorso, std::size_t lunghezzaRecord, std::int64_t maxRecord) {
    platform::RecordFile file;
    if (!file.open(percorso, lunghezzaRecord, maxRecord)) return nullptr;
    const struct stat& st = file.info();
    const Chiave chiave{st.st_dev, st.st_ino};
    const Identita identita{st.st_size, st.st_mtim, st.st_ctim, lunghezzaRecord, file.count()};
    const std::size_t serve = static_cast<std::size_t>(file.count()) * lunghezzaRecord;

    Archivi& a = archivi();
    bool ammetti = false;
    if (!posato(st)) {
        // Just changed: what was kept of it goes, and nothing is noted yet.
        const std::lock_guard lock(a.mutex);
        if (const auto it = a.voci.find(chiave); it != a.voci.end()) a.togli(it);
    } else {
        const std::lock_guard lock(a.mutex);
        auto it = a.voci.find(chiave);
        if (it != a.voci.end() && stessa(it->second.identita, identita)) {
            a.recenti.splice(a.recenti.begin(), a.recenti, it->second.posto);
            if (it->second.dati) return it->second.dati;
            ammetti = serve <= a.limite;
        } else {
            // New, or changed since it was seen: what was kept of it goes.
            if (it != a.voci.end()) a.togli(it);
            a.recenti.push_front(chiave);
            a.voci.emplace(chiave, Voce{identita, nullptr, a.recenti.begin()});
            a.rientra();
        }
    }

    if (ammetti) {
        auto byte = std::make_unique_for_overwrite<unsigned char[]>(serve);
        const std::int64_t letti = file.readRun(1, file.count(), byte.get());
        auto dati = std::make_shared<const ArchivioLetto>(std::move(byte), serve, letti, lunghezzaRecord);
        if (letti == file.count()) {
            const std::lock_guard lock(a.mutex);
            const auto it = a.voci.find(chiave);
            if (it != a.voci.end() && !it->second.dati && stessa(it->second.identita, identita)) {
                it->second.dati = dati;
                a.byte += dati->byte();
                ++a.conservati;
                a.rientra();
            }
        }
        return dati;
    }

    std::size_t capacita = 0;
    auto byte = prendiScorta(serve, capacita);
    const std::int64_t letti = file.readRun(1, file.count(), byte.get());
    return ArchivioCondiviso(new ArchivioLetto(std::move(byte), capacita, letti, lunghezzaRecord),
                             [](ArchivioLetto* l) {
                                 std::size_t c = 0;
                                 auto b = l->restituisci(c);
                                 restituisciScorta(std::move(b), c);
                                 delete l;
                             });
}

StatoArchiviInMemoria statoArchiviInMemoria() {
    Archivi& a = archivi();
    const std::lock_guard lock(a.mutex);
    return {a.conservati, a.byte};
}

void limitaArchiviInMemoria(std::size_t byte) {
    Archivi& a = archivi();
    const std::lock_guard lock(a.mutex);
    a.limite = byte;
    a.rientra();
}

void svuotaArchiviInMemoria() {
    Archivi& a = archivi();
    const std::lock_guard lock(a.mutex);
    a.voci.clear();
    a.recenti.clear();
    a.byte = 0;
    a.conservati = 0;
}

}  // namespace orvesta
