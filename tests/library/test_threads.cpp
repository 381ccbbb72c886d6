// The exports called from several threads while another thread moves the data
// folder between two paths of the same archive folder. Every call must give
// its single-thread result or, when the folder moved under it, an archive
// counted as missing; never a crash or a read of freed memory, also while
// the archives kept in memory are dropped under it. Built and run
// under ThreadSanitizer as well (make test).
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ArchiveFixture.h"
#include "ArchiviInMemoria.h"
#include "Get_ini.h"
#include "orvesta.h"

namespace {

namespace fs = std::filesystem;

std::array<char, ORV_PATH_LEN> pathBuffer(const std::string& folder) {
    std::array<char, ORV_PATH_LEN> b;
    b.fill(' ');
    std::memcpy(b.data(), folder.data(), folder.size());
    b[folder.size()] = '\0';
    return b;
}

void setFolder(const std::string& folder) {
    auto b = pathBuffer(folder);
    SETDLLPATH(b.data());
}

std::vector<double> dutyPoint() {
    std::vector<double> v(13, 0.0);
    v[0] = 2;  // total pressure
    v[1] = 2;  // ducted outlet
    v[2] = 1.2;
    v[3] = 15;
    v[5] = 3000;
    v[7] = 600;
    return v;
}

struct Results {
    std::array<double, ORV_STANDARD_VALUES> standard{};
    std::int32_t archives = 0;
    double selectionCode = -1;
    std::vector<FanRecord> rows = std::vector<FanRecord>(ORV_MAX_SELECTED);
    std::int16_t noiseCode = -1;
    std::array<std::array<float, 10>, 4> noise{};
    bool drawing = false;
};

Results callAll(const FanRecord* noiseFan) {
    Results r;
    GET_STANDARDS_FANALONE(fixture::Name("CBR 400 S"), nullptr, nullptr, r.standard.data());
    std::vector<char> names(ORV_MAX_ARCHIVES * ORV_SERIES_NAME_LEN);
    GET_INI_CONFIG(&r.archives, names.data());
    const auto in = dutyPoint();
    std::memset(r.rows.data(), 0, r.rows.size() * sizeof(FanRecord));
    GET_CALCULATION_MULTIFANS(nullptr, nullptr, in.data(), fixture::Name("CBR-S"), nullptr, nullptr, &r.selectionCode,
                              r.rows.data());
    if (noiseFan) {
        std::int16_t installazione = 2;
        float riservato[10];
        GET_NOISE_DATA(r.noise[0].data(), r.noise[1].data(), r.noise[2].data(), r.noise[3].data(), riservato,
                       &installazione, &r.noiseCode, noiseFan);
    }
    std::int32_t handle = 0;
    GET_WMF(fixture::Name("CBR 400 S"), &handle);
    r.drawing = handle != 0;
    ORV_DELETE_HANDLE(&handle);
    return r;
}

TEST(Threads, ExportsRunWhileTheDataFolderIsReplaced) {
    fixture::TempFolder other;
    fs::create_directory_symlink(fs::path(SOFFIL_BIN_DIR) / "Orvesta_it", other.path() / "Orvesta_it");
    const std::array<std::string, 2> folders{SOFFIL_BIN_DIR, other.path().string()};

    setFolder(folders[0]);
    const Results reference = callAll(nullptr);
    ASSERT_EQ(reference.standard[0], 0);
    ASSERT_GT(reference.archives, 0);
    ASSERT_EQ(reference.selectionCode, 0);
    ASSERT_NE(reference.rows[0].nome[0], '\0');
    ASSERT_TRUE(reference.drawing);
    const FanRecord noiseFan = reference.rows[0];
    const Results withNoise = callAll(&noiseFan);

    std::atomic<bool> stop{false};
    std::atomic<int> mismatches{0};
    std::thread mover([&] {
        for (int i = 0; !stop; ++i) {
            setFolder(folders[static_cast<std::size_t>(i % 2)]);
            std::array<char, ORV_PATH_LEN> query{};
            SETDLLPATH(query.data());  // the query form, NUL first
            const std::string got = orvesta::upToNul(query.data(), query.size());
            if (got != folders[0] + "/Orvesta_it/" && got != folders[1] + "/Orvesta_it/") ++mismatches;
            // Archives kept in memory are dropped while the workers use them.
            orvesta::limitaArchiviInMemoria(i % 3 == 0 ? 100000 : orvesta::kLimiteArchiviInMemoria);
            std::this_thread::yield();
        }
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 15; ++i) {
                const Results r = callAll(&noiseFan);
                // Equal to the single-thread result, or a failure code.
                if (r.standard[0] == 0 && r.standard != reference.standard) ++mismatches;
                if (r.archives != 0 && r.archives != reference.archives) ++mismatches;
                // A noise archive found missing mid-selection ends the rows
                // early and leaves the last one without sound values.
                for (std::size_t k = 0; r.selectionCode == 0 && k < r.rows.size() && r.rows[k].nome[0] != '\0'; ++k)
                    if (std::memcmp(r.rows[k].nome, reference.rows[k].nome, sizeof r.rows[k].nome) != 0 ||
                        r.rows[k].rendimento != reference.rows[k].rendimento || r.rows[k].giri != reference.rows[k].giri)
                        ++mismatches;
                if (r.noiseCode == 0 && r.noise != withNoise.noise) ++mismatches;
            }
        });
    }
    for (auto& w : workers) w.join();
    stop = true;
    mover.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(withNoise.noiseCode, 0);
    orvesta::limitaArchiviInMemoria(orvesta::kLimiteArchiviInMemoria);
    orvesta::resetDataFolder();
}

}  // namespace
