// Archives kept in memory between calls. A kept copy must give the rows of a
// fresh read bit for bit, and must never serve once its file changed: an
// archive rewritten in place with the same size (its modification time put
// back to the same second, or even to the same nanosecond), a fan or noise
// archive replaced by a rename, or another data folder chosen. Files changed
// within the last two seconds are never kept, so the fixture lets its files
// settle (a couple of seconds of sleep; no timing is measured).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ArchiveFixture.h"
#include "ArchiviInMemoria.h"
#include "CatalogoGenerato.h"
#include "Get_ini.h"
#include "orvesta.h"

namespace fs = std::filesystem;

namespace {

constexpr int kVentole = 12;

// Series s (even: with a .nse archive) in version v: the version moves the
// fans' pressure curves, or with rumore their noise tables, so that the
// rows differ; the files keep their sizes.
std::vector<ArchivioRecord> ventole(int s, int v) {
    std::vector<ArchivioRecord> r{fixture::fanRecord("HDR")};
    for (int i = 0; i < kVentole; ++i) {
        r.push_back(fixture::ventolaGenerata(s, i));
        r.back().coeff_pressione[0] += 0.5 * v;
    }
    return r;
}

std::vector<char> rumore(const std::vector<ArchivioRecord>& fan, int v) {
    std::vector<fixture::NoiseRecord> righe;
    for (const ArchivioRecord& r : fan) {
        auto t = fixture::tabellaGenerata(true, 10, 24);
        const auto base = t.value;
        t.value = [base, v](int i, int j) { return i > 1 && j > 1 ? base(i, j) + static_cast<float>(v) : base(i, j); };
        righe.push_back({std::string(r.nome, sizeof r.nome), {t, t, t, t}});
    }
    return fixture::noiseArchiveBytes(fixture::kNse, righe);
}

fs::path dat(const fs::path& archivio, int s) { return archivio / (fixture::nomeSerieGenerata(s) + ".DAT"); }
fs::path nse(const fs::path& archivio, int s) { return archivio / (fixture::nomeSerieGenerata(s) + ".nse"); }

void scriviSerie(const fs::path& archivio, int s, int versioneCurve, int versioneRumore) {
    const auto fan = ventole(s, versioneCurve);
    fixture::writeRecords(dat(archivio, s), fan);
    const auto byte = rumore(fan, versioneRumore);
    fixture::writeBytes(nse(archivio, s), byte.data(), byte.size());
}

void cartellaDati(const fs::path& cartella) {
    std::array<char, ORV_PATH_LEN> b;
    b.fill(' ');
    const std::string t = cartella.string();
    std::memcpy(b.data(), t.data(), t.size());
    b[t.size()] = '\0';
    SETDLLPATH(b.data());
}

// Every byte of the rows of a series at the generated catalogue's duty point.
std::string righe(int s) {
    auto in = fixture::ingressoCatalogo();
    std::vector<FanRecord> out(ORV_MAX_SELECTED);
    std::memset(out.data(), 0, out.size() * sizeof(FanRecord));
    char nome[ORV_NAME_LEN] = {};
    const std::string n = fixture::nomeSerieGenerata(s);
    std::memcpy(nome, n.data(), n.size());
    double codice = -1;
    GET_CALCULATION_MULTIFANS(nullptr, nullptr, in.data(), nome, nullptr, nullptr, &codice, out.data());
    EXPECT_EQ(codice, 0) << n;
    return std::string(reinterpret_cast<const char*>(out.data()), out.size() * sizeof(FanRecord));
}

// Rows of series s in the given versions, from young files of a folder of
// their own: those are read afresh, whatever is kept.
std::string atteso(int s, int versioneCurve, int versioneRumore) {
    fixture::TempFolder altrove;
    scriviSerie(altrove.archive(), s, versioneCurve, versioneRumore);
    const std::string prima = orvesta::dataFolder();  // ".../Orvesta_it/", or empty while unset
    orvesta::setDataFolder(altrove.path().string());
    const std::string r = righe(s);
    if (prima.empty())
        orvesta::resetDataFolder();
    else
        orvesta::setDataFolder(fs::path(prima).parent_path().parent_path().string());
    return r;
}

void aspettaCheSiPosino() { ::usleep(2'100'000); }

// Reads the series until it is kept in memory (from its second read on) and
// checks that copy gives the same rows.
void tieni(int s, const std::string& attese) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(righe(s), attese) << "read " << i;
}

// Rewrites a file in place (same inode, same size); then its modification
// time goes back to the old second, with the old nanoseconds or others.
void riscriviSulPosto(const fs::path& f, const std::vector<char>& byte, bool stessiNanosecondi) {
    struct stat prima {};
    ASSERT_EQ(::stat(f.c_str(), &prima), 0);
    fixture::writeBytes(f, byte.data(), byte.size());
    struct stat dopo {};
    ASSERT_EQ(::stat(f.c_str(), &dopo), 0);
    ASSERT_EQ(dopo.st_ino, prima.st_ino);
    ASSERT_EQ(dopo.st_size, prima.st_size);
    timespec tempi[2] = {prima.st_atim, prima.st_mtim};
    if (!stessiNanosecondi) tempi[1].tv_nsec = (prima.st_mtim.tv_nsec + 500'000'000) % 1'000'000'000;
    ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), tempi, 0), 0);
    ASSERT_EQ(::stat(f.c_str(), &dopo), 0);
    ASSERT_EQ(dopo.st_mtim.tv_sec, prima.st_mtim.tv_sec);
}

// Writes beside the file and renames over it: another inode.
void sostituisciConRinomina(const fs::path& f, const std::vector<char>& byte) {
    const fs::path nuovo = f.string() + ".new";
    fixture::writeBytes(nuovo, byte.data(), byte.size());
    fs::rename(nuovo, f);
}

std::vector<char> byteDat(int s, int v) {
    const auto fan = ventole(s, v);
    return std::vector<char>(reinterpret_cast<const char*>(fan.data()),
                             reinterpret_cast<const char*>(fan.data() + fan.size()));
}

}  // namespace

class ArchiviInMemoria : public ::testing::Test {
protected:
    fixture::TempFolder uno, due;
    void SetUp() override {
        orvesta::svuotaArchiviInMemoria();
        orvesta::limitaArchiviInMemoria(orvesta::kLimiteArchiviInMemoria);
    }
    void TearDown() override {
        orvesta::resetDataFolder();
        orvesta::svuotaArchiviInMemoria();
        orvesta::limitaArchiviInMemoria(orvesta::kLimiteArchiviInMemoria);
    }
};

TEST_F(ArchiviInMemoria, AChangedArchiveIsReadAgain) {
    enum class Modo { SulPostoStessoSecondo, SulPostoStessoIstante, Rinomina };
    struct Caso {
        const char* cosa;
        int serie;
        bool rumore;  // the noise archive changes, not the fan archive
        Modo modo;
        bool subito;  // also asked while the change is young
    };
    const Caso casi[] = {
        {"fan archive rewritten in place, same size, modified in the same second", 0, false,
         Modo::SulPostoStessoSecondo, false},
        {"fan archive rewritten in place, same size and modification time", 2, false, Modo::SulPostoStessoIstante,
         false},
        {"fan archive replaced by a rename", 4, false, Modo::Rinomina, false},
        {"noise archive rewritten in place, same size and modification time", 6, true, Modo::SulPostoStessoIstante,
         false},
        {"noise archive replaced by a rename", 8, true, Modo::Rinomina, false},
        {"fan archive rewritten in place and asked at once", 10, false, Modo::SulPostoStessoSecondo, true},
    };
    for (const Caso& c : casi) scriviSerie(uno.archive(), c.serie, 0, 0);
    aspettaCheSiPosino();
    orvesta::setDataFolder(uno.path().string());
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        tieni(c.serie, atteso(c.serie, 0, 0));
    }
    // Two archives per series, all kept.
    ASSERT_EQ(orvesta::statoArchiviInMemoria().archivi, 2 * std::size(casi));

    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        const fs::path f = c.rumore ? nse(uno.archive(), c.serie) : dat(uno.archive(), c.serie);
        const std::vector<char> byte = c.rumore ? rumore(ventole(c.serie, 0), 1) : byteDat(c.serie, 1);
        if (c.modo == Modo::Rinomina)
            sostituisciConRinomina(f, byte);
        else
            riscriviSulPosto(f, byte, c.modo == Modo::SulPostoStessoIstante);
        if (c.subito) {
            EXPECT_EQ(righe(c.serie), atteso(c.serie, 1, 0));
        }
    }
    // Settled again: only the identity of each file tells that it changed.
    aspettaCheSiPosino();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        const std::string nuove = c.rumore ? atteso(c.serie, 0, 1) : atteso(c.serie, 1, 0);
        ASSERT_NE(nuove, atteso(c.serie, 0, 0));
        tieni(c.serie, nuove);
    }
}

TEST_F(ArchiviInMemoria, TheFolderSwitchedByTheDataFolderCallIsFollowed) {
    // The same series in two folders, different in each.
    scriviSerie(uno.archive(), 0, 0, 0);
    scriviSerie(due.archive(), 0, 1, 1);
    aspettaCheSiPosino();
    const std::string inUno = atteso(0, 0, 0), inDue = atteso(0, 1, 1);
    ASSERT_NE(inUno, inDue);
    for (int giro = 0; giro < 2; ++giro) {
        cartellaDati(uno.path());
        tieni(0, inUno);
        cartellaDati(due.path());
        tieni(0, inDue);
    }
    EXPECT_EQ(orvesta::statoArchiviInMemoria().archivi, 4u);
}

TEST_F(ArchiviInMemoria, KeptBytesStayWithinTheBoundLeastRecentlyUsedFirst) {
    for (int s : {0, 2, 4}) scriviSerie(uno.archive(), s, 0, 0);
    aspettaCheSiPosino();
    orvesta::setDataFolder(uno.path().string());
    const std::size_t serie = fs::file_size(dat(uno.archive(), 0)) + fs::file_size(nse(uno.archive(), 0));
    // Room for two series of the three.
    orvesta::limitaArchiviInMemoria(2 * serie + serie / 2);
    const std::string attese[] = {atteso(0, 0, 0), atteso(2, 0, 0), atteso(4, 0, 0)};
    for (int i = 0; i < 3; ++i) tieni(2 * i, attese[i]);
    auto stato = orvesta::statoArchiviInMemoria();
    EXPECT_LE(stato.byte, 2 * serie + serie / 2);
    EXPECT_EQ(stato.archivi, 4u);
    // The first series went first; asked again, it is read and kept again,
    // and now the second goes.
    tieni(0, attese[0]);
    stato = orvesta::statoArchiviInMemoria();
    EXPECT_EQ(stato.archivi, 4u);
    EXPECT_EQ(stato.byte, 2 * serie);
    // Nothing is kept under a bound smaller than one archive; rows stay right.
    orvesta::limitaArchiviInMemoria(1000);
    EXPECT_EQ(orvesta::statoArchiviInMemoria().archivi, 0u);
    for (int i = 0; i < 3; ++i) tieni(2 * i, attese[i]);
    EXPECT_EQ(orvesta::statoArchiviInMemoria().byte, 0u);
}
